/*
 * Runs one read-only SELECT and copies its rows into a TRowBuffer. SetSQL takes the parameters
 * from the text; Prepare checks that text, readies the statement on the shared connection and
 * notes in m_bindOrder which name belongs to each placeholder. Execute binds what ParamValues
 * collects, fetches the rows and leaves the result's description in m_record and m_declaredTypes,
 * from which ReadFieldDefs makes the field definitions. It also stores the bound values in
 * m_lastValues, so that MasterChanged can tell whether a move of the master needs a new run.
 */
#include "query.h"

#include "columntypes.h"
#include "dberrors.h"
#include "field.h"
#include "session.h"
#include "sqlitetypes.h"
#include "sqltext.h"
#include "sqlvalues.h"

#include <QSqlError>
#include <QSqlField>

TQuery::TQuery(TComponent* owner) : TDBDataSet(owner), m_masterLink([this] { MasterChanged(); }) {}

// Virtual calls made from a base destructor no longer reach this class, so closing has to happen
// here, while InternalClose can still run.
TQuery::~TQuery()
{
    Close();
    UnPrepare();
    m_masterLink.SetDataSource(nullptr);
}

void TQuery::SetSQL(const QStringList& sql)
{
    // Setting the same text again leaves an open or prepared query as it is.
    if (sql == m_sql)
        return;
    Close();
    UnPrepare();
    m_sql = sql;
    if (m_paramCheck)
        m_params.Rebuild(ParamNames(ScanSql(Text())));
}

void TQuery::SetParamCheck(bool value)
{
    if (value == m_paramCheck)
        return;
    // Turning this off drops the parameters with their values; turning it on again builds them
    // from the text as new, unbound ones.
    m_paramCheck = value;
    if (value)
        m_params.Rebuild(ParamNames(ScanSql(Text())));
    else
        m_params.Clear();
}

void TQuery::SetDataSource(TDataSource* source)
{
    if (source == DataSource())
        return;
    // Checked before the link changes, so a refused source leaves the former one in place. A null
    // source only detaches and needs no check.
    if (source && WouldLinkCircularly(source))
        throw EDatabaseError(QStringLiteral("Circular datalinks are not allowed"));
    m_masterLink.SetDataSource(source);
}

void TQuery::ExecSQL()
{
    throw EDatabaseError(
        QStringLiteral("%1: statements that change data cannot run here; queries only read.")
            .arg(DisplayName()));
}

void TQuery::Prepare()
{
    if (m_prepared)
        return;
    const QString text = Text();
    const TSqlScan scan = ScanSql(text);
    // The checks on the text all come before OpenDatabase, so a refused statement never opens a
    // connection.
    if (scan.statementCount == 0)
        throw EDatabaseError(QStringLiteral("%1: the SQL text is empty; write a SELECT statement.")
                                 .arg(DisplayName()));
    if (scan.unterminated)
        throw EDatabaseError(
            QStringLiteral("%1: the SQL text has a string, quoted name or comment that is not "
                           "closed.")
                .arg(DisplayName()));
    if (scan.statementCount > 1)
        throw EDatabaseError(
            QStringLiteral("%1: the SQL text holds more than one statement; a query runs one "
                           "SELECT statement.")
                .arg(DisplayName()));
    static const QStringList readers{QStringLiteral("SELECT"), QStringLiteral("WITH"),
                                     QStringLiteral("VALUES")};
    // The comparison is case-sensitive and relies on ScanSql giving the keyword in upper case.
    if (!readers.contains(scan.firstKeyword))
        throw EDatabaseError(
            QStringLiteral("%1: only SELECT statements can run in a query (this one starts with "
                           "%2); the database is only read here.")
                .arg(DisplayName(), scan.firstKeyword.isEmpty() ? QStringLiteral("no keyword")
                                                                : scan.firstKeyword));
    // Named parameters are themselves sent as "?", so a handwritten one would have no name in
    // m_bindOrder and would shift the values after it.
    if (scan.hasPlaceholder && m_paramCheck)
        throw EDatabaseError(
            QStringLiteral("%1: '?' placeholders are not supported; name the parameters "
                           "(:CustNo).")
                .arg(DisplayName()));

    TDatabase* database = OpenDatabase();
    auto statement = std::make_unique<QSqlQuery>(database->Connection());
    // FetchAll reads strictly forward and keeps its own copy of the rows, so the driver need not
    // cache them for moving back.
    statement->setForwardOnly(true);
    const QString sql = m_paramCheck ? scan.positional : text;
    if (!statement->prepare(sql)) {
        const QString error = statement->lastError().text();
        // The statement uses the connection, so it goes before CloseDatabase may drop that
        // connection; its error text was copied first.
        statement.reset();
        if (!Active())
            CloseDatabase();
        throw EDatabaseError(QStringLiteral("%1: %2").arg(DisplayName(), error));
    }
    // One entry per placeholder, not per parameter: "a = :Id OR b = :Id" gives Id twice here,
    // though m_params holds it once. With ParamCheck off the list stays empty and nothing is
    // bound.
    m_bindOrder.clear();
    if (m_paramCheck)
        for (const auto& param : scan.params)
            m_bindOrder.append(param.name);
    m_statement = std::move(statement);
    m_prepared = true;
}

void TQuery::UnPrepare()
{
    if (Active())
        Close();
    m_statement.reset();
    m_bindOrder.clear();
    m_prepared = false;
    m_preparedByOpen = false;
    CloseDatabase();
}

// Gives one value per placeholder, in m_bindOrder order. A bound parameter wins over the master's
// field. With forDescription a missing value becomes null instead of an error, since only the
// columns matter then.
QVariantList TQuery::ParamValues(bool forDescription) const
{
    QVariantList values;
    const TDatabase::TDriverKind kind = Database()->DriverKind();
    TDataSet* master = m_masterLink.Active() ? m_masterLink.DataSet() : nullptr;
    for (const QString& name : m_bindOrder) {
        const TParam* param = m_params.FindParam(name);
        QVariant value;
        if (param && param->Bound()) {
            value = param->BindValue();
        } else if (master) {
            TField* field = master->FindField(name);
            if (!field && !forDescription)
                throw EDatabaseError(
                    QStringLiteral("%1: parameter '%2' has no value: the master data set %3 has "
                                   "no field %2.")
                        .arg(DisplayName(), name, master->Name()));
            if (field)
                value = field->Value();
        } else if (!DataSource() && !forDescription) {
            throw EDatabaseError(
                QStringLiteral("%1: parameter '%2' has no value. Give it a value, or set the "
                               "query's DataSource to a master with a field %2.")
                    .arg(DisplayName(), name));
        }
        values.append(ToDatabaseValue(value, kind));
    }
    return values;
}

void TQuery::Execute(TRowBuffer& rows, QStringList* columnNames, int maxRows)
{
    TDatabase* database = Database();
    // A row limit marks a run that only describes the columns, as InternalInitFieldDefs makes it.
    // The values are collected before BeginReadOnly, so an error here leaves nothing to end.
    const QVariantList values = ParamValues(maxRows >= 0);
    for (int i = 0; i < values.size(); ++i)
        m_statement->bindValue(i, values.at(i));
    database->BeginReadOnly();
    const bool ok = m_statement->exec();
    QString error;
    if (ok) {
        m_record = m_statement->record();
        m_declaredTypes = SqliteDeclaredTypes(*m_statement);
        if (columnNames) {
            columnNames->clear();
            for (int i = 0; i < m_record.count(); ++i)
                columnNames->append(m_record.fieldName(i));
            rows.Reset(int(columnNames->size()));
        }
        // A new buffer has 0 columns, and FetchAll would then store nothing.
        if (!columnNames && rows.ColumnCount() != m_record.count())
            rows.Reset(m_record.count());
        rows.FetchAll(*m_statement, maxRows);
    } else {
        error = m_statement->lastError().text();
    }
    // Ends the result but keeps the statement prepared, so the next run only binds new values. The
    // record, column types and error text are read before this.
    m_statement->finish();
    database->EndReadOnly();
    // Thrown only now, so that EndReadOnly also follows a failed exec.
    if (!ok)
        throw EDatabaseError(QStringLiteral("%1: %2").arg(DisplayName(), error));
    m_lastValues = values;
}

void TQuery::ReadFieldDefs(const TRowBuffer& rows)
{
    FieldDefs().Clear();
    for (int c = 0; c < m_record.count(); ++c) {
        const QSqlField field = m_record.field(c);
        // A column straight from a table keeps the type the table declares.
        const QString declared = c < m_declaredTypes.size() ? m_declaredTypes.at(c) : QString();
        if (!declared.isEmpty()) {
            FieldDefs().Add(ColumnFieldDef(field.name(), declared));
            continue;
        }
        // Without a declared type, the first non-null value helps to choose one: for null, null, 7
        // the sample is 7. If all rows hold null, the sample stays invalid.
        QVariant sample;
        for (int r = 0; r < rows.RowCount(); ++r)
            if (!rows.Value(r, c).isNull()) {
                sample = rows.Value(r, c);
                break;
            }
        FieldDefs().Add(ResultFieldDef(field, sample));
    }
}

void TQuery::InternalOpen(TRowBuffer& rows, QStringList& columnNames)
{
    if (!m_prepared) {
        Prepare();
        // Marks the preparation as made by opening, so InternalClose undoes it; one made by an
        // explicit Prepare outlives closing.
        m_preparedByOpen = true;
    }
    Execute(rows, &columnNames);
    ReadFieldDefs(rows);
}

void TQuery::InternalClose()
{
    m_lastValues.clear();
    m_record = QSqlRecord();
    if (m_preparedByOpen) {
        // Repeats the steps of UnPrepare rather than calling it, because UnPrepare calls Close on
        // an active query.
        m_statement.reset();
        m_bindOrder.clear();
        m_prepared = false;
        m_preparedByOpen = false;
        CloseDatabase();
    }
}

void TQuery::InternalReread(TRowBuffer& rows)
{
    Execute(rows, nullptr);
}

void TQuery::InternalInitFieldDefs()
{
    const bool wasPrepared = m_prepared;
    Prepare();
    TRowBuffer rows;
    try {
        // One row is enough for a type sample. Whether this succeeds or throws, a query that was
        // not prepared before is unprepared again.
        Execute(rows, nullptr, 1);
    } catch (...) {
        if (!wasPrepared)
            UnPrepare();
        throw;
    }
    ReadFieldDefs(rows);
    if (!wasPrepared)
        UnPrepare();
}

void TQuery::MasterChanged()
{
    // A master that closed leaves the rows as they are, as the class library does.
    if (!Active() || IsDestroying() || !m_masterLink.Active())
        return;
    // For example, moving between two orders of customer 1221 gives the same CustNo and needs no
    // new run.
    if (ParamValues(false) == m_lastValues)
        return; // the master moved to a record with the same values: same rows
    ReloadRows([this](TRowBuffer& rows) { Execute(rows, nullptr); });
}
