#pragma once

#include "database.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

// Asks the user for a login: `userName` comes filled with the alias's user and may be
// changed. False when the user cancelled.
using TLoginHandler =
    std::function<bool(const QString& databaseName, QString& userName, QString& password)>;

// The default session: the aliases and one shared connection per alias. The alias DEMO is
// built in: the demo SQLite database under the data folder, made on first use. Other aliases
// live in the settings: section "Aliases" names each alias with its driver, and section
// "Aliases\<name>" holds Database, Host, Port and User.
class TSession
{
public:
    static constexpr const char* DemoAliasName = "DEMO";

    TSession();
    ~TSession();
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    // Alias names: DEMO first, then the stored ones in stored order.
    QStringList GetDatabaseNames() const;
    QStringList GetAliasNames() const { return GetDatabaseNames(); }
    bool IsAlias(const QString& name) const;
    // Throws EDatabaseError when the alias does not exist.
    TAliasParams GetAliasParams(const QString& name) const;
    // Stored in the settings at once. Throws for an invalid name, an unknown driver or DEMO.
    void AddAlias(const QString& name, const TAliasParams& params);
    void ModifyAlias(const QString& name, const TAliasParams& params);
    void DeleteAlias(const QString& name);

    // Table names of an alias, as the database spells them. `pattern` is a wildcard
    // ("*.*" and "" match everything); `extensions` is accepted for callers that pass it
    // (server tables have no file extensions).
    QStringList GetTableNames(const QString& databaseName, const QString& pattern = QString(),
                              bool extensions = false, bool systemTables = false);

    // The shared connection of an alias, opened (with a login when the server asks for one)
    // on first use; each call must be matched by CloseDatabase.
    TDatabase* OpenDatabase(const QString& databaseName);
    void CloseDatabase(TDatabase* database);
    TDatabase* FindDatabase(const QString& databaseName) const;
    // Idle connections stay open (no second login) while this is true.
    bool KeepConnections() const { return m_keepConnections; }
    void SetKeepConnections(bool value);
    // Closes every connection no data set uses.
    void DropConnections();

    // Replaceable: the application installs its login dialog here.
    TLoginHandler LoginHandler;

private:
    void Connect(TDatabase& database);
    static void CheckAliasName(const QString& name);
    static void CheckParams(const QString& name, const TAliasParams& params);

    std::map<QString, std::unique_ptr<TDatabase>> m_databases; // key: upper-case alias name
    bool m_keepConnections = true;
};

// The default session, made on first use and closed when the application ends.
TSession& Session();
