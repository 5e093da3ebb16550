/*
 * Keeps the database aliases in the settings and shares one TDatabase per alias among its users.
 * OpenDatabase looks up the alias, finds or makes its entry in m_databases, connects it if needed
 * and adds a reference; each such call needs a matching CloseDatabase. An entry without references
 * is dropped at once, or kept for reuse while m_keepConnections is set. Changing or deleting an
 * alias also discards its idle connection, while one in use goes on with the settings it was made
 * with.
 */
#include "session.h"

#include "dberrors.h"
#include "demodb.h"

#include "platform/settings/reginifile.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// This section holds one value per alias, its name with the driver as content. The other settings
// of an alias are in a section of its own below it, such as "Aliases\Orders".
const QString kAliasSection = QStringLiteral("Aliases");

QString aliasSection(const QString& name)
{
    return kAliasSection + u'\\' + name;
}

// Lookups in m_databases must go through this, so that " Orders " and "ORDERS" share one
// connection.
QString key(const QString& name)
{
    return name.trimmed().toUpper();
}

bool isDemo(const QString& name)
{
    return name.trimmed().compare(QLatin1String(TSession::DemoAliasName), Qt::CaseInsensitive) == 0;
}

[[noreturn]] void unknownAlias(const QString& name)
{
    throw EDatabaseError(
        QStringLiteral("Alias '%1' does not exist. Choose a database from the list, or define "
                       "the alias in the settings.")
            .arg(name));
}

} // namespace

TSession::TSession() = default;

TSession::~TSession()
{
    m_databases.clear();
}

QStringList TSession::GetDatabaseNames() const
{
    // The built-in alias comes first even with empty settings. A stored entry of that name is
    // skipped, as are names that differ only in case.
    QStringList names{QLatin1String(DemoAliasName)};
    const TRegIniFile ini;
    for (const QString& name : ini.ReadSection(kAliasSection))
        if (!isDemo(name) && !names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    return names;
}

bool TSession::IsAlias(const QString& name) const
{
    return GetDatabaseNames().contains(name.trimmed(), Qt::CaseInsensitive);
}

TAliasParams TSession::GetAliasParams(const QString& name) const
{
    // Answered before the settings are read, so a stored entry cannot redefine the built-in alias.
    if (isDemo(name))
        return {QStringLiteral("QSQLITE"), TDemoDatabase::FileName(), {}, 0, {}};
    const TRegIniFile ini;
    const QString driver = ini.ReadString(kAliasSection, name.trimmed(), QString());
    // An alias that is not stored reads as an empty driver, which is how it is recognized as
    // unknown.
    if (name.trimmed().isEmpty() || driver.isEmpty())
        unknownAlias(name);
    const QString section = aliasSection(name.trimmed());
    TAliasParams params;
    params.Driver = driver.trimmed().toUpper();
    params.Database = ini.ReadString(section, QStringLiteral("Database"), QString());
    params.Host = ini.ReadString(section, QStringLiteral("Host"), QString());
    // A missing port reads as 0; a stored 70000 becomes 65535 and -1 becomes 0.
    params.Port = std::clamp(ini.ReadInteger(section, QStringLiteral("Port"), 0), 0, 65535);
    params.User = ini.ReadString(section, QStringLiteral("User"), QString());
    return params;
}

void TSession::CheckAliasName(const QString& name)
{
    // One leading character plus up to 63 more gives the limit of 64. A backslash is refused,
    // because aliasSection uses it to separate the section levels.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_ -]{0,63}$"));
    if (!valid.match(name).hasMatch())
        throw EDatabaseError(
            QStringLiteral("'%1' is not a valid alias name: use up to 64 letters, digits, blanks, "
                           "'_' or '-'.")
                .arg(name));
    if (isDemo(name))
        throw EDatabaseError(QStringLiteral(
            "The alias DEMO is built in and cannot be changed; choose another name."));
}

void TSession::CheckParams(const QString& name, const TAliasParams& params)
{
    // Compared in upper case, so "qsqlite" passes; ModifyAlias stores it as "QSQLITE".
    const QString driver = params.Driver.trimmed().toUpper();
    if (driver != u"QSQLITE" && driver != u"QPSQL")
        throw EDatabaseError(
            QStringLiteral("Alias '%1': the driver '%2' is not supported; use QSQLITE or QPSQL.")
                .arg(name, params.Driver));
    if (params.Database.trimmed().isEmpty())
        throw EDatabaseError(
            QStringLiteral("Alias '%1' needs a database: a file for QSQLITE, a database name for "
                           "QPSQL.")
                .arg(name));
}

void TSession::AddAlias(const QString& name, const TAliasParams& params)
{
    // Comes before the IsAlias check, so DEMO gets the message that it is built in rather than
    // that it already exists.
    CheckAliasName(name);
    if (IsAlias(name))
        throw EDatabaseError(
            QStringLiteral("Alias '%1' already exists; choose another name or change that alias.")
                .arg(name));
    ModifyAlias(name, params);
}

// Does not require the alias to exist; AddAlias relies on this to create one. Both checks run
// before the first write, so refused input changes no settings.
void TSession::ModifyAlias(const QString& name, const TAliasParams& params)
{
    CheckAliasName(name);
    CheckParams(name, params);
    TRegIniFile ini;
    ini.WriteString(kAliasSection, name, params.Driver.trimmed().toUpper());
    const QString section = aliasSection(name);
    ini.WriteString(section, QStringLiteral("Database"), params.Database);
    ini.WriteString(section, QStringLiteral("Host"), params.Host);
    ini.WriteInteger(section, QStringLiteral("Port"), params.Port);
    ini.WriteString(section, QStringLiteral("User"), params.User);
    if (!ini.UpdateFile())
        throw EDatabaseError(
            QStringLiteral("Alias '%1' was not saved: %2").arg(name, ini.ErrorString()));
    // A connection made with the old settings is not reused.
    auto it = m_databases.find(key(name));
    if (it != m_databases.end() && it->second->RefCount() == 0)
        m_databases.erase(it);
}

void TSession::DeleteAlias(const QString& name)
{
    // Needed before the IsAlias check, which accepts DEMO as an existing name.
    if (isDemo(name))
        throw EDatabaseError(QStringLiteral("The alias DEMO is built in and cannot be deleted."));
    if (!IsAlias(name))
        unknownAlias(name);
    TRegIniFile ini;
    ini.DeleteKey(kAliasSection, name);
    ini.EraseSection(aliasSection(name));
    if (!ini.UpdateFile())
        throw EDatabaseError(
            QStringLiteral("Alias '%1' was not deleted: %2").arg(name, ini.ErrorString()));
    auto it = m_databases.find(key(name));
    // A connection still in use stays in the map, since its users hold plain pointers to it.
    if (it != m_databases.end() && it->second->RefCount() == 0)
        m_databases.erase(it);
}

// The unnamed flag has no effect. The database is held only while the names are read, and is
// released on failure too.
QStringList TSession::GetTableNames(const QString& databaseName, const QString& pattern, bool,
                                    bool systemTables)
{
    TDatabase* database = OpenDatabase(databaseName);
    QStringList names;
    try {
        names = database->TableNames(systemTables);
    } catch (...) {
        CloseDatabase(database);
        throw;
    }
    CloseDatabase(database);
    const QString p = pattern.trimmed();
    // As a wildcard, "*.*" would demand a dot and lose a table such as CUSTOMER, so it counts as
    // no filter, like "*" and an empty pattern.
    if (!p.isEmpty() && p != u"*" && p != u"*.*") {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p),
                                    QRegularExpression::CaseInsensitiveOption);
        names = names.filter(re);
    }
    return names;
}

// Returns a borrowed pointer without adding a reference, or null when the map has no entry.
TDatabase* TSession::FindDatabase(const QString& databaseName) const
{
    auto it = m_databases.find(key(databaseName));
    return it == m_databases.end() ? nullptr : it->second.get();
}

TDatabase* TSession::OpenDatabase(const QString& databaseName)
{
    const QString name = databaseName.trimmed();
    if (name.isEmpty())
        throw EDatabaseError(
            QStringLiteral("No database given: choose a database (alias) for the data set."));
    const TAliasParams params = GetAliasParams(name); // throws for an unknown alias
    TDatabase* database = FindDatabase(name);
    // Only an idle connection is replaced. One in use is shared as it is, even if the alias has
    // changed meanwhile, because erasing it would leave its users with a dangling pointer.
    if (database && database->RefCount() <= 0 && !(database->Params() == params)) {
        // The alias was changed since this idle connection was made.
        m_databases.erase(key(name));
        database = nullptr;
    }
    if (!database) {
        // Every spelling of the built-in name becomes DemoAliasName here, because Connect compares
        // it exactly.
        auto made =
            std::make_unique<TDatabase>(isDemo(name) ? QLatin1String(DemoAliasName) : name, params);
        database = made.get();
        m_databases.emplace(key(name), std::move(made));
    }
    // If this throws, no reference is added. The unconnected entry stays in the map, and the next
    // call tries to connect it again.
    if (!database->Connected())
        Connect(*database);
    database->AddRef();
    return database;
}

void TSession::Connect(TDatabase& database)
{
    // The demo database has to be in place before it is opened.
    if (database.DatabaseName() == QLatin1String(DemoAliasName))
        TDemoDatabase::Ensure();
    if (database.DriverKind() != TDatabase::TDriverKind::Postgres) {
        database.Open(QString(), QString());
        return;
    }
    // First without a password: the client library may have one in its own password file,
    // or the server may not ask.
    QString userName = database.Params().User;
    try {
        database.Open(userName, QString());
        return;
    } catch (const EDatabaseError&) {
        // Only a refused login leads on to asking for a password; other failures go straight to
        // the caller.
        if (!database.LastFailureWasLogin())
            throw;
    }
    constexpr int attempts = 3;
    // The loop has no end condition because each round returns, throws or goes on to the next; the
    // third refused login throws.
    for (int attempt = 1;; ++attempt) {
        if (!LoginHandler)
            throw EDatabaseError(
                QStringLiteral("Login failed for database %1: the server wants a password. Put it "
                               "in the client's password file (~/.pgpass) or log in from the "
                               "program.")
                    .arg(database.DatabaseName()));
        QString password;
        // False from the handler means the user gave up, which ends the attempts at once.
        if (!LoginHandler(database.DatabaseName(), userName, password))
            throw EDatabaseError(
                QStringLiteral("Login to database %1 was cancelled.").arg(database.DatabaseName()));
        try {
            database.Open(userName, password);
            // The local password string is overwritten after the attempt, here and in the failure
            // branch.
            password.fill(QChar(0));
            return;
        } catch (const EDatabaseError& error) {
            password.fill(QChar(0));
            if (!database.LastFailureWasLogin())
                throw;
            if (attempt == attempts)
                throw EDatabaseError(
                    QStringLiteral("Login failed for database %1: %2 Check the user name and "
                                   "password.")
                        .arg(database.DatabaseName(), error.Message()));
        }
    }
}

void TSession::CloseDatabase(TDatabase* database)
{
    if (!database)
        return;
    database->Release();
    // With m_keepConnections set, the idle connection stays for the next OpenDatabase. Otherwise
    // the erase destroys the TDatabase, and the caller's pointer must not be used again.
    if (database->RefCount() <= 0 && !m_keepConnections)
        for (auto it = m_databases.begin(); it != m_databases.end(); ++it)
            if (it->second.get() == database) {
                m_databases.erase(it);
                break;
            }
}

void TSession::SetKeepConnections(bool value)
{
    // Turning this off also closes the connections that are idle already, not just those released
    // later.
    m_keepConnections = value;
    if (!value)
        DropConnections();
}

void TSession::DropConnections()
{
    // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
    // Connections in use are left alone.
    for (auto it = m_databases.begin(); it != m_databases.end();)
        if (it->second->RefCount() <= 0)
            it = m_databases.erase(it);
        else
            ++it;
}

TSession& Session()
{
    // Never deleted, so no destructor closes connections during static destruction, when Qt's SQL
    // drivers may be gone. The post routine drops the idle ones while QCoreApplication shuts down.
    static TSession* session = [] {
        auto* made = new TSession;
        // Connections go before the application (and the SQL drivers) do.
        qAddPostRoutine([] { Session().DropConnections(); });
        return made;
    }();
    return *session;
}
