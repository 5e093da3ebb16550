#pragma once

#include <QProcess>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// A throw-away PostgreSQL server for one test run: initdb into a temporary folder (as the
// postgres user when we are root), started on a free loopback port, stopped and removed at
// the end. Local socket connections are trusted (for setting up); TCP logins need a password.
class TPostgresServer
{
public:
    TPostgresServer();
    ~TPostgresServer();

    // False with `why` set when no server binary is installed (or KEL_TEST_NO_POSTGRES is
    // set): the caller skips.
    bool FindBinaries(QString* why);
    // Starts the server and loads the demo data into database "kelmar", readable by the role
    // ReaderRole() with the password ReaderPassword(). Throws std::runtime_error on failure.
    void Start();
    void Stop();

    int Port() const { return m_port; }
    QString SocketDir() const;
    QString ReaderRole() const { return QStringLiteral("kel_reader"); }
    QString ReaderPassword() const { return m_password; }
    static QString DatabaseName() { return QStringLiteral("kelmar"); }

private:
    QStringList AsServerUser(const QString& program, const QStringList& args) const;
    void Run(const QString& program, const QStringList& args);
    // Starts the server on m_port and waits until it answers; what went wrong, or empty.
    QString StartServer(const QString& data);
    void Setup();
    // A connection named `connection` to the server's own database, as its superuser.
    QSqlDatabase AdminConnection(const QString& connection) const;

    QString m_bin;
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_server;
    int m_port = 0;
    QString m_password;
    bool m_asRoot = false;
};

// The main of a server test, run inside the test's application object: starts a server, makes
// `alias` the demo data on it (logins answered with the reader's password), runs `tests` (their
// count of failures) and stops the server. Gives 77, reported by CTest as skipped, when no
// server can run here; 1 when it cannot be set up or a test failed.
int RunWithPostgresServer(int argc, char** argv, const QString& alias,
                          const std::function<int(TPostgresServer& server)>& tests);
