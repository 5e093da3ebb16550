/*
 * Reads one table through a SELECT built from its catalogue entry, ordered by the current index
 * and, with a master linked, limited to the rows that match the master's fields. On opening,
 * PrepareSelect builds the statement from m_info and ExecuteSelect binds the master's values and
 * fills the row buffer. While the table is open, property changes go through Reorder or
 * MasterChanged, which reload the rows with a new statement or the kept one. MasterChanged hands
 * the values it has compared to ExecuteSelect in m_lastMasterValues, marked by m_hasPendingValues.
 */
#include "table.h"

#include "dberrors.h"
#include "field.h"
#include "session.h"
#include "sqlvalues.h"

#include <QSqlError>

TTable::TTable(TComponent* owner) : TDBDataSet(owner), m_masterLink([this] { MasterChanged(); }) {}

TTable::~TTable()
{
    // Closing is done here because a base class destructor could no longer reach this class's
    // InternalClose. Once the table is closed, MasterChanged returns at once if the unlinking
    // below calls it.
    Close();
    InternalClose();
    m_masterLink.SetDataSource(nullptr);
}

void TTable::SetTableName(const QString& name)
{
    if (name == m_tableName)
        return;
    CheckInactive("TableName");
    m_tableName = name;
    // The definitions describe the former table's indexes.
    m_indexDefs.Clear();
}

void TTable::SetIndexName(const QString& name)
{
    // The same name still counts as a change while IndexFieldNames is set, since that list must be
    // cleared for the index to take effect.
    if (name == m_indexName && m_indexFieldNames.isEmpty())
        return;
    m_indexName = name;
    m_indexFieldNames.clear();
    Reorder();
}

void TTable::SetIndexFieldNames(const QString& names)
{
    if (names == m_indexFieldNames && m_indexName.isEmpty())
        return;
    m_indexFieldNames = names;
    m_indexName.clear();
    Reorder();
}

void TTable::SetMasterFields(const QString& names)
{
    if (names == m_masterFields)
        return;
    m_masterFields = names;
    if (Active())
        Reorder();
}

void TTable::SetMasterSource(TDataSource* source)
{
    if (source == MasterSource())
        return;
    // Tested before the link changes, so a refused source leaves the old one in place.
    if (source && WouldLinkCircularly(source))
        throw EDatabaseError(QStringLiteral("Circular datalinks are not allowed"));
    m_masterLink.SetDataSource(source);
    if (Active())
        MasterChanged();
}

TTableInfo TTable::CatalogueInfo()
{
    if (m_tableName.trimmed().isEmpty())
        throw EDatabaseError(
            QStringLiteral("%1: no table name given; choose a table of the database.")
                .arg(DisplayName()));
    // A closed table borrows the shared connection for the look-up.
    TDatabase* database = Database();
    const bool borrowed = !database;
    if (borrowed)
        database = Session().OpenDatabase(DatabaseName());
    // A borrowed connection must be given back once on either path, before the result is returned
    // or the error is passed on. The table's own connection is left alone.
    try {
        const QString resolved = database->ResolveTableName(m_tableName);
        if (resolved.isEmpty())
            throw EDatabaseError(
                QStringLiteral("%1: Table '%2' does not exist in database %3. Choose a table from "
                               "the list.")
                    .arg(DisplayName(), m_tableName, database->DatabaseName()));
        TTableInfo info = database->TableInfo(resolved);
        if (borrowed)
            Session().CloseDatabase(database);
        return info;
    } catch (...) {
        if (borrowed)
            Session().CloseDatabase(database);
        throw;
    }
}

// Looks for the exact spelling first and then ignores case, so with columns "Id" and "ID" the name
// "ID" finds the second. The catalogue's spelling is returned because PrepareSelect quotes these
// names in the SQL.
QStringList TTable::ResolveFields(const TTableInfo& info, const QStringList& names,
                                  const char* what)
{
    QStringList resolved;
    for (const QString& name : names) {
        const QString wanted = name.trimmed();
        QString found;
        for (const TFieldDef& column : info.Columns)
            if (column.Name() == wanted) {
                found = column.Name();
                break;
            }
        if (found.isEmpty())
            for (const TFieldDef& column : info.Columns)
                if (column.Name().compare(wanted, Qt::CaseInsensitive) == 0) {
                    found = column.Name();
                    break;
                }
        if (found.isEmpty())
            throw EDatabaseError(
                QStringLiteral("%1: Field '%2' not found (%3). The table %4 has no such column.")
                    .arg(DisplayName(), wanted, QLatin1String(what), info.Name));
        resolved.append(found);
    }
    return resolved;
}

// IndexFieldNames wins, then a named index, then the first index of the catalogue. A table without
// indexes gives an empty list, and PrepareSelect then leaves out ORDER BY.
QStringList TTable::OrderFields(const TTableInfo& info)
{
    if (!m_indexFieldNames.trimmed().isEmpty())
        return ResolveFields(info, m_indexFieldNames.split(u';', Qt::SkipEmptyParts),
                             "IndexFieldNames");
    const QList<TIndexDef>& indexes = info.Indexes;
    const TIndexDef* index = indexes.isEmpty() ? nullptr : &indexes.first();
    if (!m_indexName.trimmed().isEmpty()) {
        index = nullptr;
        for (const TIndexDef& def : indexes)
            if (!def.Name().isEmpty() &&
                def.Name().compare(m_indexName.trimmed(), Qt::CaseInsensitive) == 0)
                index = &def;
        if (!index)
            throw EDatabaseError(
                QStringLiteral("%1: Index '%2' not found. Choose an index of the table %3.")
                    .arg(DisplayName(), m_indexName, info.Name));
        if (index->Options().testFlag(ixExpression))
            throw EDatabaseError(
                QStringLiteral("%1: Index '%2' is built on an expression and cannot order the "
                               "table; choose another index or set IndexFieldNames.")
                    .arg(DisplayName(), m_indexName));
    }
    return index ? ResolveFields(info, index->FieldList(), "IndexName") : QStringList();
}

QStringList TTable::IndexFieldList()
{
    // An open table answers from the entry it was opened with; a closed one looks it up anew.
    return OrderFields(Active() ? m_info : CatalogueInfo());
}

QStringList TTable::GetIndexNames()
{
    m_indexDefs.Update();
    QStringList names;
    // Entry 0 is passed over as the primary index, the same one OrderFields takes when no name is
    // set.
    for (int i = 1; i < m_indexDefs.Count(); ++i)
        if (!m_indexDefs[i].Name().isEmpty())
            names.append(m_indexDefs[i].Name());
    return names;
}

bool TTable::WantsMasterFilter() const
{
    return m_masterLink.Active() && !m_masterFields.trimmed().isEmpty();
}

void TTable::InternalInitFieldDefs()
{
    const TTableInfo info = CatalogueInfo();
    FieldDefs().Clear();
    for (const TFieldDef& def : info.Columns)
        FieldDefs().Add(def);
}

void TTable::InternalOpen(TRowBuffer& rows, QStringList& columnNames)
{
    // Must come before CatalogueInfo, which then uses this table's connection instead of borrowing
    // one; PrepareSelect needs it as well.
    OpenDatabase();
    m_info = CatalogueInfo();
    FieldDefs().Clear();
    columnNames.clear();
    for (const TFieldDef& def : std::as_const(m_info.Columns)) {
        FieldDefs().Add(def);
        // Same order as the columns of the SELECT, so a name's position is also its value's
        // position in a row.
        columnNames.append(def.Name());
    }
    m_indexDefs.Clear();
    for (const TIndexDef& def : std::as_const(m_info.Indexes))
        m_indexDefs.Add(def);
    PrepareSelect(WantsMasterFilter());
    rows.Reset(int(columnNames.size()));
    ExecuteSelect(rows);
}

void TTable::InternalClose()
{
    // The statement runs on the connection, so it is released before the connection is given back.
    m_select.reset();
    m_lastMasterValues.clear();
    m_filtered = false;
    CloseDatabase();
}

void TTable::InternalReread(TRowBuffer& rows)
{
    // No values are pending here, so a filtered table reads the master's current values again.
    ExecuteSelect(rows);
}

// Builds the statement without running it. With the order "OrderNo;ItemNo" and one master field,
// the SQL ends in WHERE OrderNo = ? ORDER BY OrderNo, ItemNo, with the names quoted.
void TTable::PrepareSelect(bool filtered)
{
    TDatabase* database = Database();
    const QStringList order = OrderFields(m_info);
    QStringList detailFields;
    if (filtered) {
        const QStringList masterFields = m_masterFields.split(u';', Qt::SkipEmptyParts);
        if (masterFields.size() > order.size())
            throw EDatabaseError(
                QStringLiteral("%1: MasterFields names %2 fields but the table's index has %3. "
                               "Choose an index (IndexName or IndexFieldNames) that starts with "
                               "the detail fields.")
                    .arg(DisplayName())
                    .arg(masterFields.size())
                    .arg(order.size()));
        // Fields pair up by position, not by name: the first master field filters the first index
        // field, and so on. Hence the index needs at least as many fields as MasterFields names.
        detailFields = order.mid(0, masterFields.size());
    }

    QStringList columns;
    for (const TFieldDef& def : std::as_const(m_info.Columns))
        columns.append(database->QuoteField(def.Name()));
    QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM ") + database->QuoteTable(m_info.Name);
    if (!detailFields.isEmpty()) {
        QStringList conditions;
        for (const QString& field : std::as_const(detailFields))
            conditions.append(database->QuoteField(field) + QStringLiteral(" = ?"));
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    }
    if (!order.isEmpty()) {
        QStringList terms;
        for (const QString& field : order)
            terms.append(database->QuoteField(field));
        sql += QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
    }

    auto select = std::make_unique<QSqlQuery>(database->Connection());
    // FetchAll copies the rows into the buffer, so the result is walked just once.
    select->setForwardOnly(true);
    if (!select->prepare(sql))
        throw EDatabaseError(QStringLiteral("%1: cannot read table %2: %3")
                                 .arg(DisplayName(), m_info.Name, select->lastError().text()));
    // Members change only after a successful prepare; an error above leaves the earlier statement
    // and its state in use. Clearing the rest makes the next run look up the master's fields and
    // values afresh.
    m_select = std::move(select);
    m_filtered = !detailFields.isEmpty();
    m_lastMasterValues.clear();
    m_masterFieldRefs.clear();
    m_hasPendingValues = false;
}

QVariantList TTable::MasterValues()
{
    TDataSet* master = m_masterLink.DataSet();
    // The found fields are reused until the master is another data set, or a field was destroyed
    // (its QPointer is then null) or moved elsewhere. m_masterFieldsOf is only compared, never
    // followed.
    bool stale = master != m_masterFieldsOf || m_masterFieldRefs.isEmpty();
    for (const QPointer<TField>& field : std::as_const(m_masterFieldRefs))
        stale = stale || !field || field->DataSet() != master;
    if (stale) {
        m_masterFieldRefs.clear();
        m_masterFieldsOf = master;
        for (const QString& name : m_masterFields.split(u';', Qt::SkipEmptyParts)) {
            TField* field = master ? master->FindField(name.trimmed()) : nullptr;
            if (!field) {
                // A half-filled list would pass for complete on the next call; an empty one forces
                // a new search.
                m_masterFieldRefs.clear();
                throw EDatabaseError(
                    QStringLiteral("%1: the master data set %2 has no field '%3' (MasterFields).")
                        .arg(DisplayName(), master ? master->Name() : QString(), name.trimmed()));
            }
            m_masterFieldRefs.append(field);
        }
    }
    QVariantList values;
    values.reserve(m_masterFieldRefs.size());
    const TDatabase::TDriverKind kind = Database()->DriverKind();
    // Converted here, so that MasterChanged compares the same form that is bound later.
    for (const QPointer<TField>& field : std::as_const(m_masterFieldRefs))
        values.append(ToDatabaseValue(field->Value(), kind));
    return values;
}

void TTable::ExecuteSelect(TRowBuffer& rows)
{
    TDatabase* database = Database();
    if (m_filtered) {
        // Pending values come from MasterChanged, which has just read them; otherwise the master
        // is read now.
        if (!m_hasPendingValues)
            m_lastMasterValues = MasterValues();
        m_hasPendingValues = false;
        for (int i = 0; i < m_lastMasterValues.size(); ++i)
            m_select->bindValue(i, m_lastMasterValues.at(i));
    }
    database->BeginReadOnly();
    const bool ok = m_select->exec();
    if (ok)
        rows.FetchAll(*m_select);
    // The error text is taken before finish(), and the exception waits until EndReadOnly has
    // matched BeginReadOnly.
    const QString error = ok ? QString() : m_select->lastError().text();
    m_select->finish();
    database->EndReadOnly();
    if (!ok)
        throw EDatabaseError(
            QStringLiteral("%1: cannot read table %2: %3").arg(DisplayName(), m_info.Name, error));
}

void TTable::MasterChanged()
{
    if (!Active() || IsDestroying())
        return;
    const bool wanted = WantsMasterFilter();
    // The filter was gained or lost, for example when the master opened or closed. The SQL itself
    // differs then, so it is prepared again; otherwise new values for the kept statement are
    // enough.
    if (wanted != m_filtered) {
        PrepareSelect(wanted);
    } else if (!wanted) {
        return;
    } else {
        QVariantList values = MasterValues();
        if (values == m_lastMasterValues)
            return; // the master moved to a record with the same key: same rows
        m_lastMasterValues = std::move(values);
        m_hasPendingValues = true;
    }
    ReloadRows([this](TRowBuffer& rows) { ExecuteSelect(rows); });
}

void TTable::Reorder()
{
    // On a closed table the new settings are just stored; InternalOpen applies them, and a wrong
    // index name is reported there.
    if (!Active())
        return;
    PrepareSelect(WantsMasterFilter());
    ReloadRows([this](TRowBuffer& rows) { ExecuteSelect(rows); });
}
