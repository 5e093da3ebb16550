#pragma once

#include "fielddefs.h"
#include "indexdefs.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// Where an alias points. No password: it is asked at login or taken from the database
// client's own password file.
struct TAliasParams
{
    QString Driver;   // "QSQLITE" or "QPSQL"
    QString Database; // SQLite file or server database name
    QString Host;
    int Port = 0;
    QString User;
    bool operator==(const TAliasParams&) const = default;
};

// What the catalogue says about one table, read once per connection.
struct TTableInfo
{
    QString Name; // as the catalogue spells it
    QList<TFieldDef> Columns;
    QList<TIndexDef> Indexes; // primary first, see TIndexDefs
};

// One open connection to an alias, shared by every data set on it and released by the
// session. Always read-only: SQLite is opened read-only, PostgreSQL statements run in
// read-only transactions.
class TDatabase
{
public:
    enum class TDriverKind { Sqlite, Postgres };

    TDatabase(QString aliasName, TAliasParams params);
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    QString DatabaseName() const { return m_aliasName; }
    const TAliasParams& Params() const { return m_params; }
    TDriverKind DriverKind() const { return m_kind; }
    bool Connected() const;
    QSqlDatabase Connection() const;
    QString ConnectionName() const { return m_connectionName; }

    // Opens the connection; `password` is used once and not kept. Throws EDatabaseError.
    void Open(const QString& userName, const QString& password);
    void Close();
    // True when the last failed Open was refused for its credentials.
    bool LastFailureWasLogin() const { return m_loginFailed; }

    // The catalogue: table names as the database spells them (cached per connection).
    QStringList TableNames(bool systemTables = false);
    // The catalogue spelling of a table name: an exact match first, then one without regard
    // to case, then the same without a ".DB" or ".DBF" suffix; "" when there is none.
    QString ResolveTableName(const QString& name);
    // Columns and indexes of a table named as the catalogue spells it. Throws when unknown.
    const TTableInfo& TableInfo(const QString& catalogueName);
    void FlushSchemaCache();

    // Quotes a catalogue name with the driver's own quoting.
    QString QuoteTable(const QString& name) const;
    QString QuoteField(const QString& name) const;

    // Brackets every statement: on PostgreSQL a read-only transaction (inside a snapshot,
    // nothing more).
    void BeginReadOnly();
    void EndReadOnly();
    // One read transaction over many statements (nesting): every statement sees the same
    // data, and SQLite takes its read lock once instead of per statement. Keep it short: on
    // SQLite a writer waits while it lasts.
    void BeginSnapshot();
    void EndSnapshot();
    bool InSnapshot() const { return m_snapshotDepth > 0; }

    int RefCount() const { return m_refCount; }
    void AddRef() { ++m_refCount; }
    void Release() { --m_refCount; }

private:
    void ReadTableInfo(TTableInfo& info);
    void ReadSqliteTableInfo(TTableInfo& info);
    void ReadPostgresTableInfo(TTableInfo& info);

    QString m_aliasName;
    TAliasParams m_params;
    TDriverKind m_kind;
    QString m_connectionName;
    int m_refCount = 0;
    int m_snapshotDepth = 0;
    bool m_loginFailed = false;
    std::optional<QStringList> m_tableNames;
    std::optional<QStringList> m_systemTableNames;
    QHash<QString, TTableInfo> m_tableInfo;
};
