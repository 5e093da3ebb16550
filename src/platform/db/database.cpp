/*
 * Opens one alias as a read-only SQLite or PostgreSQL connection and answers questions about its
 * tables, columns and indexes. Open registers a Qt connection under a name unique to the object,
 * and the other methods fetch it by that name instead of holding a handle. Table lists and
 * TTableInfo entries are read on first use and kept until FlushSchemaCache, which Open and Close
 * call. On PostgreSQL, catalogue reads run between BeginReadOnly and EndReadOnly; both do nothing
 * while m_snapshotDepth is above zero, so those reads join the transaction of an outer
 * BeginSnapshot.
 */
#include "database.h"

#include "columntypes.h"
#include "dberrors.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Raised for each TDatabase constructed, so two objects on the same alias still get different
// connection names.
int connectionSerial = 0;

QString errorText(const QSqlError& error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

// libpq's words for a refused login.
bool isLoginFailure(const QSqlError& error)
{
    const QString text = error.text();
    return text.contains(QLatin1String("password authentication failed")) ||
           text.contains(QLatin1String("no password supplied")) ||
           text.contains(QLatin1String("authentication failed")) ||
           text.contains(QLatin1String("password is required"));
}

// A PostgreSQL name as schema and table: bare names live in "public", as the driver's
// table list shows them.
std::pair<QString, QString> splitSchema(const QString& name)
{
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0)
        return {QStringLiteral("public"), name};
    // The split is at the first point: "sales.orders.old" is table "orders.old" in schema "sales".
    return {name.left(dot), name.mid(dot + 1)};
}

} // namespace

// The arguments are moved from, so the kind and the connection name are computed from the members;
// m_params and m_aliasName must therefore stay declared before m_kind and m_connectionName. A
// driver other than QPSQL counts as SQLite.
TDatabase::TDatabase(QString aliasName, TAliasParams params)
    : m_aliasName(std::move(aliasName)), m_params(std::move(params)),
      m_kind(m_params.Driver.compare(QLatin1String("QPSQL"), Qt::CaseInsensitive) == 0
                 ? TDriverKind::Postgres
                 : TDriverKind::Sqlite),
      m_connectionName(QStringLiteral("kel-db-%1-%2").arg(m_aliasName).arg(++connectionSerial))
{
}

TDatabase::~TDatabase()
{
    Close();
}

bool TDatabase::Connected() const
{
    // The false argument keeps Qt from opening the connection as a side effect of the question.
    return QSqlDatabase::contains(m_connectionName) &&
           QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase TDatabase::Connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void TDatabase::Open(const QString& userName, const QString& password)
{
    // An open connection is kept as it is, and the user name and password passed here are then
    // ignored.
    if (Connected())
        return;
    m_loginFailed = false;
    const QString driver =
        m_kind == TDriverKind::Postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    if (!QSqlDatabase::isDriverAvailable(driver))
        throw EDatabaseError(
            QStringLiteral("Cannot open database %1: the %2 database driver is not installed. "
                           "Install the Qt SQL driver package for it.")
                .arg(m_aliasName, driver));
    {
        // A failed attempt leaves the name registered, so a retry picks up that connection instead
        // of adding it a second time.
        QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                              ? QSqlDatabase::database(m_connectionName, false)
                              : QSqlDatabase::addDatabase(driver, m_connectionName);
        db.setDatabaseName(m_params.Database);
        if (m_kind == TDriverKind::Sqlite) {
            // Checked ahead of open() so that a wrong path gets a message naming the file. It also
            // refuses directories and special names such as ":memory:".
            if (!QFileInfo(m_params.Database).isFile())
                throw EDatabaseError(
                    QStringLiteral("Cannot open database %1: the file %2 does not exist. "
                                   "Correct the alias or restore the file.")
                        .arg(m_aliasName, m_params.Database));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        } else {
            db.setHostName(m_params.Host);
            // A port of zero or less leaves the driver's default in force.
            if (m_params.Port > 0)
                db.setPort(m_params.Port);
            db.setUserName(userName);
            db.setPassword(password);
            db.setConnectOptions(QStringLiteral("connect_timeout=10"));
        }
        const bool ok = db.open();
        // The password is not kept once the connection has used it.
        db.setPassword(QString());
        if (!ok) {
            const QSqlError error = db.lastError();
            // Set before the throw, so it can still be read once the exception is caught. Other
            // failures, such as an unreachable host, leave it false.
            m_loginFailed = m_kind == TDriverKind::Postgres && isLoginFailure(error);
            db.close();
            throw EDatabaseError(
                QStringLiteral("Cannot open database %1: %2").arg(m_aliasName, errorText(error)));
        }
        if (m_kind == TDriverKind::Postgres) {
            QSqlQuery setup(db);
            // Makes read-only the default for later transactions of this session, as the open
            // option does for SQLite.
            if (!setup.exec(
                    QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"))) {
                // The text is copied first because the next line replaces the query that holds the
                // error; that replacement also lets go of the connection before it is closed.
                const QString why = errorText(setup.lastError());
                setup = QSqlQuery();
                db.close();
                throw EDatabaseError(
                    QStringLiteral("Cannot open database %1: %2").arg(m_aliasName, why));
            }
        }
    }
    // A table list requested while an SQLite alias was closed is cached as empty; it must not
    // answer for the new connection.
    FlushSchemaCache();
}

void TDatabase::Close()
{
    FlushSchemaCache();
    // An open transaction ends with the connection, so an EndSnapshot that arrives later must find
    // nothing to end.
    m_snapshotDepth = 0;
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            // This handle has to be destroyed before removeDatabase, which expects no QSqlDatabase
            // copy or query to be using the connection; hence the inner block.
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

void TDatabase::FlushSchemaCache()
{
    m_tableNames.reset();
    m_systemTableNames.reset();
    m_tableInfo.clear();
}

QStringList TDatabase::TableNames(bool systemTables)
{
    // The optional tells a list not read yet from one that was read and is empty. The system list
    // holds the ordinary tables and views as well.
    std::optional<QStringList>& cache = systemTables ? m_systemTableNames : m_tableNames;
    if (!cache) {
        QSql::TableType types = QSql::TableType(QSql::Tables | QSql::Views);
        if (systemTables)
            types = QSql::TableType(types | QSql::SystemTables);
        BeginReadOnly();
        cache = Connection().tables(types);
        EndReadOnly();
    }
    return *cache;
}

// Finds the catalogue's spelling of a name: first an exact match, then one that ignores case, then
// the same without a .DB or .DBF ending. "Orders.DB" finds "orders" if no other table differs from
// it only in case. An empty result means not found or ambiguous.
QString TDatabase::ResolveTableName(const QString& name)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return QString();
    for (int pass = 0; pass < 2; ++pass) {
        // A table may have been made since the list was read: read it again once.
        if (pass == 1)
            m_tableNames.reset();
        const QStringList names = TableNames();
        if (names.contains(wanted))
            return wanted;
        QString stripped = wanted;
        for (const QLatin1String suffix : {QLatin1String(".DBF"), QLatin1String(".DB")})
            if (stripped.endsWith(suffix, Qt::CaseInsensitive)) {
                stripped.chop(suffix.size());
                // One ending at most is removed: "A.DB.DBF" becomes "A.DB".
                break;
            }
        for (const QString& candidate : {wanted, stripped}) {
            QString found;
            int matches = 0;
            for (const QString& n : names)
                if (n.compare(candidate, Qt::CaseInsensitive) == 0) {
                    found = n;
                    ++matches;
                }
            if (matches == 1)
                return found;
            // With both "Orders" and "ORDERS" present, "Orders.DB" still gives "Orders", while
            // "orders" gives no result. The exact test above has already settled the unstripped
            // name, so this can succeed only for the stripped one.
            if (matches > 1 && names.contains(candidate))
                return candidate;
        }
    }
    return QString();
}

// Takes the name as ResolveTableName returns it. The reference points into the cache, so copy the
// entry if it is needed after a flush. A failed read throws and stores nothing, so the next call
// tries again.
const TTableInfo& TDatabase::TableInfo(const QString& catalogueName)
{
    auto it = m_tableInfo.find(catalogueName);
    if (it != m_tableInfo.end())
        return it.value();
    TTableInfo info;
    info.Name = catalogueName;
    BeginReadOnly();
    try {
        ReadTableInfo(info);
    } catch (...) {
        // Without this a failed read would leave its PostgreSQL transaction open, and the server
        // refuses further statements in a transaction that has had an error.
        EndReadOnly();
        throw;
    }
    EndReadOnly();
    return m_tableInfo.insert(catalogueName, info).value();
}

void TDatabase::ReadTableInfo(TTableInfo& info)
{
    if (m_kind == TDriverKind::Sqlite)
        ReadSqliteTableInfo(info);
    else
        ReadPostgresTableInfo(info);
    // The catalogue queries return no rows for an unknown table rather than failing, so this is
    // where a missing table is noticed.
    if (info.Columns.isEmpty())
        throw EDatabaseError(QStringLiteral("%1: Table '%2' does not exist or has no columns.")
                                 .arg(m_aliasName, info.Name));
    // Field numbers start at 1 and follow the catalogue's column order.
    for (int i = 0; i < info.Columns.size(); ++i)
        info.Columns[i].SetFieldNo(i + 1);
}

void TDatabase::ReadSqliteTableInfo(TTableInfo& info)
{
    QSqlDatabase db = Connection();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Each call prepares q again and drops its previous result, so a caller must finish reading
    // one result before running the next statement.
    auto run = [&](const QString& sql, const QVariantList& values) {
        if (!q.prepare(sql))
            throw EDatabaseError(QStringLiteral("%1: cannot read the catalogue of %2: %3")
                                     .arg(m_aliasName, info.Name, errorText(q.lastError())));
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec())
            throw EDatabaseError(QStringLiteral("%1: cannot read the catalogue of %2: %3")
                                     .arg(m_aliasName, info.Name, errorText(q.lastError())));
    };

    QMap<int, QString> primaryColumns; // pk position -> name
    run(QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?)"),
        {info.Name});
    while (q.next()) {
        const QString name = q.value(0).toString();
        info.Columns.append(
            ColumnFieldDef(name, q.value(1).toString(), -1, -1, -1, q.value(2).toInt() != 0));
        // Zero means the column is not in the key. The map sorts by position, so PRIMARY KEY (b,
        // a) gives "b;a" whatever the column order.
        if (q.value(3).toInt() > 0)
            primaryColumns.insert(q.value(3).toInt(), name);
    }

    // Index rows are copied out in full first, because reading each index's columns reuses q.
    struct IndexRow
    {
        QString name;
        bool unique;
        QString origin;
    };
    QList<IndexRow> indexRows;
    run(QStringLiteral("SELECT name, \"unique\", origin FROM pragma_index_list(?)"), {info.Name});
    while (q.next())
        indexRows.append({q.value(0).toString(), q.value(1).toInt() != 0, q.value(2).toString()});

    // Built from the columns because SQLite lists no index for an INTEGER PRIMARY KEY. A "pk" row
    // found below adds only its name; without a primary key the fields stay empty.
    TIndexDef primary(QString(), QStringList(primaryColumns.values()).join(u';'),
                      TIndexOptions(ixPrimary | ixUnique));
    QList<TIndexDef> others;
    for (const IndexRow& row : std::as_const(indexRows)) {
        QStringList fields;
        bool expression = false;
        run(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {row.name});
        while (q.next()) {
            // A part that is an expression has no column name. One such part makes the whole index
            // an expression index, with no field list and the index name stored as its expression.
            if (q.value(0).isNull())
                expression = true;
            else
                fields.append(q.value(0).toString());
        }
        if (row.origin == u"pk") {
            primary.SetName(row.name);
            continue;
        }
        TIndexOptions options;
        if (row.unique)
            options |= ixUnique;
        TIndexDef def(row.name, expression ? QString() : fields.join(u';'), options);
        if (expression) {
            def.SetOptions(options | ixExpression);
            def.SetExpression(row.name);
        }
        others.append(def);
    }
    std::sort(others.begin(), others.end(), [](const TIndexDef& a, const TIndexDef& b) {
        return a.Name().compare(b.Name(), Qt::CaseInsensitive) < 0;
    });
    // The primary entry comes first even when it is empty, and the PostgreSQL reader keeps the
    // same order.
    info.Indexes.append(primary);
    info.Indexes.append(others);
}

void TDatabase::ReadPostgresTableInfo(TTableInfo& info)
{
    // Named copies: lambdas cannot capture structured bindings in every compiler we build with.
    const auto [schemaName, tableName] = splitSchema(info.Name);
    const QString schema = schemaName;
    const QString table = tableName;
    QSqlQuery q(Connection());
    q.setForwardOnly(true);
    auto run = [&](const QString& sql) {
        if (!q.prepare(sql))
            throw EDatabaseError(QStringLiteral("%1: cannot read the catalogue of %2: %3")
                                     .arg(m_aliasName, info.Name, errorText(q.lastError())));
        // Both statements below take exactly these two values, schema first.
        q.addBindValue(schema);
        q.addBindValue(table);
        if (!q.exec())
            throw EDatabaseError(QStringLiteral("%1: cannot read the catalogue of %2: %3")
                                     .arg(m_aliasName, info.Name, errorText(q.lastError())));
    };
    run(QStringLiteral(
        "SELECT column_name, data_type, character_maximum_length, numeric_precision, "
        "numeric_scale, is_nullable FROM information_schema.columns "
        "WHERE table_schema = ? AND table_name = ? ORDER BY ordinal_position"));
    while (q.next()) {
        // Null becomes -1, which ColumnFieldDef takes as not given; a text column without a length
        // thus gets the default size.
        auto intOr = [](const QVariant& v) { return v.isNull() ? -1 : v.toInt(); };
        const int length = intOr(q.value(2));
        info.Columns.append(ColumnFieldDef(q.value(0).toString(), q.value(1).toString(), length,
                                           intOr(q.value(3)), intOr(q.value(4)),
                                           q.value(5).toString() == u"NO"));
    }

    // The ordinality keeps the columns in index order, so an index on (b, a) gives "b;a", the same
    // form as for SQLite. Expression parts have attribute number 0 and match no column.
    run(QStringLiteral(
        "SELECT i.relname, ix.indisprimary, ix.indisunique, ix.indexprs IS NOT NULL, "
        "(SELECT string_agg(a.attname, ';' ORDER BY k.ord) "
        "   FROM unnest(ix.indkey::int2[]) WITH ORDINALITY AS k(attnum, ord) "
        "   JOIN pg_attribute a ON a.attrelid = ix.indrelid AND a.attnum = k.attnum) "
        "FROM pg_index ix JOIN pg_class t ON t.oid = ix.indrelid "
        "JOIN pg_class i ON i.oid = ix.indexrelid "
        "JOIN pg_namespace n ON n.oid = t.relnamespace "
        "WHERE n.nspname = ? AND t.relname = ? ORDER BY i.relname"));
    TIndexDef primary(QString(), QString(), TIndexOptions(ixPrimary | ixUnique));
    QList<TIndexDef> others;
    while (q.next()) {
        const QString name = q.value(0).toString();
        const bool expression = q.value(3).toBool();
        const QString fields = q.value(4).toString();
        if (q.value(1).toBool()) {
            primary.SetName(name);
            primary.SetFields(fields);
            continue;
        }
        TIndexOptions options;
        if (q.value(2).toBool())
            options |= ixUnique;
        TIndexDef def(name, expression ? QString() : fields, options);
        if (expression) {
            def.SetOptions(options | ixExpression);
            def.SetExpression(name);
        }
        others.append(def);
    }
    info.Indexes.append(primary);
    info.Indexes.append(others);
}

// Our own quoting, not the driver's: the driver leaves a name that already starts and ends
// with a quote as it is, and splits every name at its points. Catalogue names may hold both.
QString TDatabase::QuoteTable(const QString& name) const
{
    // Only PostgreSQL names are split: sales.orders becomes "sales"."orders", while in SQLite the
    // point is part of one quoted name. A bare name gets no schema added.
    if (m_kind == TDriverKind::Postgres && name.contains(u'.')) {
        const auto [schema, table] = splitSchema(name);
        return QuoteField(schema) + u'.' + QuoteField(table);
    }
    return QuoteField(name);
}

QString TDatabase::QuoteField(const QString& name) const
{
    QString quoted = name;
    // Doubling keeps an inner quote from ending the identifier: a"b becomes "a""b".
    quoted.replace(u'"', QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

void TDatabase::BeginReadOnly()
{
    // Within a snapshot the outer transaction already covers the read. These calls are not counted
    // themselves, so pairs must not be nested: the inner EndReadOnly would end the outer
    // transaction.
    if (m_kind != TDriverKind::Postgres || m_snapshotDepth > 0)
        return;
    QSqlQuery q(Connection());
    if (!q.exec(QStringLiteral("BEGIN READ ONLY")))
        throw EDatabaseError(QStringLiteral("%1: cannot start a read-only transaction: %2")
                                 .arg(m_aliasName, errorText(q.lastError())));
}

void TDatabase::EndReadOnly()
{
    if (m_kind != TDriverKind::Postgres || m_snapshotDepth > 0)
        return;
    QSqlQuery q(Connection());
    // Only reads ran in the transaction, so rolling back loses nothing.
    q.exec(QStringLiteral("ROLLBACK"));
}

void TDatabase::BeginSnapshot()
{
    // Calls nest by count: two begins and two ends take the depth through 1, 2, 1, 0, and only the
    // first and last reach the server.
    if (m_snapshotDepth++ > 0 || !Connected())
        return;
    QSqlQuery q(Connection());
    // Repeatable read makes all statements see the same data. In both databases that view is fixed
    // by the first read, not by this statement.
    const QString begin = m_kind == TDriverKind::Postgres
                              ? QStringLiteral("BEGIN READ ONLY ISOLATION LEVEL REPEATABLE READ")
                              : QStringLiteral("BEGIN");
    if (!q.exec(begin)) {
        // Only the outermost call gets here, so zero undoes its increment; a caller that catches
        // the exception has no snapshot to end.
        m_snapshotDepth = 0;
        throw EDatabaseError(QStringLiteral("%1: cannot start a read transaction: %2")
                                 .arg(m_aliasName, errorText(q.lastError())));
    }
}

void TDatabase::EndSnapshot()
{
    // The test for zero comes before the decrement, so a surplus call, for instance after Close,
    // cannot take the depth below zero.
    if (m_snapshotDepth == 0 || --m_snapshotDepth > 0 || !Connected())
        return;
    QSqlQuery q(Connection());
    q.exec(m_kind == TDriverKind::Postgres ? QStringLiteral("ROLLBACK") : QStringLiteral("COMMIT"));
}
