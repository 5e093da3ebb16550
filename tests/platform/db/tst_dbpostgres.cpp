/*
 * Runs two test classes against one PostgreSQL server: the shared demo-data tests on the alias
 * PGDEMO, then login tests on the alias PGLOGIN. The helper from pgserver.h hands the server to a
 * callback, and the callback adds up the failures of both runs. The login tests steer the data
 * layer through the shared Session(): its alias, its login hook and its open connections. That
 * state and the .pgpass file outlast a single test, so they are reset before each one.
 */
#include "demotests.h"
#include "pgserver.h"

#include "platform/db/dberrors.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/settings/reginifile.h"

#include <QCoreApplication>
#include <QtTest>

namespace {

// Turns a thrown Exception into its message and success into a null string, so a test can check
// the text directly. Other exception types pass through to the caller.
QString failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

// Logging in: the login hook, its cancel, wrong passwords, the client's own password file.
class TPostgresLoginTests : public QObject
{
    Q_OBJECT
public:
    explicit TPostgresLoginTests(TPostgresServer& server) : m_server(server) {}

private slots:
    // Qt Test calls this before each test function. A connection left open by the test before
    // would be reused without a login, and the counts of hook calls below would then be wrong.
    void init()
    {
        Session().DropConnections();
        Session().LoginHandler = nullptr;
        QFile::remove(QDir::home().filePath(".pgpass"));
        Session().ModifyAlias("PGLOGIN", {"QPSQL", TPostgresServer::DatabaseName(), "127.0.0.1",
                                          m_server.Port(), m_server.ReaderRole()});
    }

    void theLoginHookIsAskedAndItsAnswerUsed()
    {
        int asked = 0;
        QString askedFor, userOffered;
        // The hook fills in the password and leaves the offered user as it is; returning true lets
        // the login go on.
        Session().LoginHandler = [&](const QString& database, QString& user, QString& password) {
            ++asked;
            askedFor = database;
            userOffered = user;
            password = m_server.ReaderPassword();
            return true;
        };
        TTable table;
        table.SetDatabaseName("PGLOGIN");
        table.SetTableName("Customers");
        table.Open();
        QCOMPARE(table.RecordCount(), 40);
        QCOMPARE(asked, 1);
        QCOMPARE(askedFor, QString("PGLOGIN"));
        QCOMPARE(userOffered, m_server.ReaderRole());
        // The shared connection stays: a second data set does not ask again.
        TTable orders;
        // Spelled in lower case on purpose: the count staying at 1 shows that both spellings reach
        // the same connection.
        orders.SetDatabaseName("pglogin");
        orders.SetTableName("Orders");
        orders.Open();
        QCOMPARE(asked, 1);
        // Nothing of the password was written anywhere.
        const QByteArray settings = [] {
            // An unreadable file gives an empty array, which the check for emptiness rejects.
            // Otherwise the search for the password could pass without having read anything.
            QFile f(TRegIniFile::DefaultFileName());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(!settings.isEmpty());
        QVERIFY(!settings.contains(m_server.ReaderPassword().toUtf8()));
    }

    void aCancelledLoginOpensNothing()
    {
        Session().LoginHandler = [](const QString&, QString&, QString&) { return false; };
        TTable table;
        table.SetDatabaseName("PGLOGIN");
        table.SetTableName("Customers");
        QCOMPARE(failureOf([&] { table.Open(); }),
                 QString("Login to database PGLOGIN was cancelled."));
        QVERIFY(!table.Active());
    }

    void wrongPasswordsFailClearly()
    {
        int asked = 0;
        Session().LoginHandler = [&](const QString&, QString&, QString& password) {
            ++asked;
            password = "wrong";
            return true;
        };
        TTable table;
        table.SetDatabaseName("PGLOGIN");
        table.SetTableName("Customers");
        const QString failure = failureOf([&] { table.Open(); });
        QVERIFY2(failure.startsWith("Login failed for database PGLOGIN"), qPrintable(failure));
        QVERIFY(failure.contains("Check the user name and password"));
        // The hook is asked again after a refused password; the third refusal ends the attempt
        // with the failure.
        QCOMPARE(asked, 3);
    }

    void withoutHookThePasswordFileIsUsed()
    {
        TTable table;
        table.SetDatabaseName("PGLOGIN");
        table.SetTableName("Customers");
        QVERIFY(failureOf([&] { table.Open(); }).contains("~/.pgpass"));

        QFile pgpass(QDir::home().filePath(".pgpass"));
        QVERIFY(pgpass.open(QIODevice::WriteOnly));
        // The fields are host, port, database, user and password. The three strings go in through
        // one arg() call, so a percent sign within one of them is not taken for a placeholder.
        pgpass.write(QStringLiteral("127.0.0.1:%1:%2:%3:%4\n")
                         .arg(m_server.Port())
                         .arg(TPostgresServer::DatabaseName(), m_server.ReaderRole(),
                              m_server.ReaderPassword())
                         .toUtf8());
        pgpass.close();
        // On Unix, libpq ignores a password file that group or others may access.
        pgpass.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        table.Open();
        QCOMPARE(table.RecordCount(), 40);
    }

    void cleanupTestCase()
    {
        Session().DropConnections();
        QFile::remove(QDir::home().filePath(".pgpass"));
    }

private:
    TPostgresServer& m_server;
};

// The demo-data tests against a real PostgreSQL server started for the run. Exit code 77
// (reported by CTest as skipped) when no server can be run here.
int RunServerTests(int argc, char** argv, TPostgresServer& server)
{
    // qExec returns 0 when its tests pass, so the sum is 0 only if both runs did. The blocks
    // destroy the first test object before the login tests begin.
    int failures = 0;
    {
        TDemoDataTests tests(QStringLiteral("PGDEMO"));
        failures += QTest::qExec(&tests, argc, argv);
    }
    {
        TPostgresLoginTests login(server);
        failures += QTest::qExec(&login, argc, argv);
    }
    return failures;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunWithPostgresServer(
        argc, argv, QStringLiteral("PGDEMO"),
        [&](TPostgresServer& server) { return RunServerTests(argc, argv, server); });
}

#include "tst_dbpostgres.moc"
