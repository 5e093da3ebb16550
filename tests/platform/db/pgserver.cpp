/*
 * Runs a private PostgreSQL server for the length of one test program. RunWithPostgresServer
 * drives a TPostgresServer in a fixed order: FindBinaries sets the program folder that later
 * commands are built from, Start makes the cluster, launches the server and loads the demo data,
 * and Stop ends it. Failures travel as std::runtime_error from fail, except that StartServer
 * returns its error text so that Start can decide on another try. Setting up goes through the
 * socket folder, while the tests log in over TCP as the reader role.
 */
#include "pgserver.h"

#include "platform/db/demodb.h"
#include "platform/db/session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>
#include <QtTest>
#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

// When the test runs as root, initdb and the server run as postgres and must be able to write in
// these folders. Changing the owner needs root, so Start calls this in that case alone.
void giveToUser(const QString& path, const passwd* user)
{
    if (::chown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid) != 0)
        fail(QStringLiteral("cannot hand %1 to the postgres user").arg(path));
}

// A port nobody listens on: the kernel's pick for a socket bound to port 0.
int FreeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        fail(QStringLiteral("no socket for finding a free port"));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    // bind does not write the chosen port back, so getsockname has to fetch it into address.
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(fd);
    if (!ok)
        fail(QStringLiteral("no free port"));
    // The port is held in network byte order: without ntohs, 5433 would read as 14613 on a
    // little-endian machine.
    return ntohs(address.sin_port);
}

} // namespace

// A UUID without braces has just hex digits and hyphens, so Setup can put it between single quotes
// in SQL as it stands.
TPostgresServer::TPostgresServer() : m_password(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

// The body runs before the members are destroyed, so the data folder still exists while pg_ctl
// needs it. After an earlier Stop this does nothing.
TPostgresServer::~TPostgresServer()
{
    Stop();
}

bool TPostgresServer::FindBinaries(QString* why)
{
    if (qEnvironmentVariableIsSet("KEL_TEST_NO_POSTGRES")) {
        *why = QStringLiteral("KEL_TEST_NO_POSTGRES is set");
        return false;
    }
    QStringList candidates;
    QDir lib(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compared as numbers, newest first: as text, 9 would come before 16. A name that is not a
    // whole number counts as 0 and goes last.
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : versions)
        candidates.append(lib.filePath(v + QStringLiteral("/bin")));
    for (const QString& dir : candidates)
        if (QFileInfo(dir + QStringLiteral("/initdb")).isExecutable() &&
            QFileInfo(dir + QStringLiteral("/postgres")).isExecutable()) {
            m_bin = dir;
            break;
        }
    if (m_bin.isEmpty()) {
        const QString initdb = QStandardPaths::findExecutable(QStringLiteral("initdb"));
        const QString postgres = QStandardPaths::findExecutable(QStringLiteral("postgres"));
        if (!initdb.isEmpty() && !postgres.isEmpty())
            m_bin = QFileInfo(initdb).absolutePath();
    }
    if (m_bin.isEmpty()) {
        *why = QStringLiteral("no PostgreSQL server binaries (initdb, postgres) are installed");
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        *why = QStringLiteral("the Qt PostgreSQL driver (libqt6sql6-psql) is not installed");
        return false;
    }
    // PostgreSQL refuses to run as root, so root needs another user to run it as.
    if (::geteuid() == 0 && !::getpwnam("postgres")) {
        *why = QStringLiteral("running as root and there is no postgres user to run the server");
        return false;
    }
    return true;
}

QString TPostgresServer::SocketDir() const
{
    return m_dir.filePath(QStringLiteral("socket"));
}

// Relies on m_asRoot, which Start sets before its first command. As root the result reads runuser
// -u postgres -- followed by the program, where the double dash keeps runuser from taking the
// program's options as its own.
QStringList TPostgresServer::AsServerUser(const QString& program, const QStringList& args) const
{
    QStringList command;
    if (m_asRoot)
        command << QStringLiteral("/usr/sbin/runuser") << QStringLiteral("-u")
                << QStringLiteral("postgres") << QStringLiteral("--");
    command << m_bin + u'/' + program;
    command << args;
    return command;
}

void TPostgresServer::Run(const QString& program, const QStringList& args)
{
    const QStringList command = AsServerUser(program, args);
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(command.first(), command.mid(1));
    // waitForFinished is also false when the program could not be started. The exit code means
    // something only after a normal exit, so that is asked first.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        fail(QStringLiteral("%1 failed: %2")
                 .arg(program, QString::fromLocal8Bit(process.readAll())));
}

void TPostgresServer::Start()
{
    if (!m_dir.isValid())
        fail(QStringLiteral("no temporary folder"));
    m_asRoot = ::geteuid() == 0;
    const QString data = m_dir.filePath(QStringLiteral("data"));
    QDir().mkpath(SocketDir());
    if (m_asRoot) {
        // A QTemporaryDir is open to its owner alone, so its mode and owner change before initdb,
        // as postgres, makes the data folder inside. FindBinaries has already turned down a root
        // run without this user.
        const passwd* user = ::getpwnam("postgres");
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
        giveToUser(m_dir.path(), user);
        giveToUser(SocketDir(), user);
    }
    Run(QStringLiteral("initdb"),
        {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("postgres"),
         QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=scram-sha-256"),
         QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-locale"),
         QStringLiteral("--no-sync")});

    // The port is free when picked, but another suite's server or any other program may take
    // it before this server binds it: then the server is started again on another port.
    for (int attempt = 1;; ++attempt) {
        m_port = FreeLoopbackPort();
        const QString failure = StartServer(data);
        if (failure.isEmpty())
            break;
        const bool portTaken = failure.contains(QLatin1String("could not bind")) ||
                               failure.contains(QLatin1String("Address already in use"));
        // Another port helps only when the port was the trouble; other failures end at once, and
        // so does the fifth lost try.
        if (!portTaken || attempt == 5)
            fail(failure);
    }
    Setup();
}

QString TPostgresServer::StartServer(const QString& data)
{
    const QStringList command = AsServerUser(
        QStringLiteral("postgres"),
        {QStringLiteral("-D"), data, QStringLiteral("-p"), QString::number(m_port),
         QStringLiteral("-k"), SocketDir(), QStringLiteral("-c"),
         QStringLiteral("listen_addresses=127.0.0.1"), QStringLiteral("-c"),
         QStringLiteral("fsync=off"), QStringLiteral("-c"), QStringLiteral("max_connections=20")});
    m_server = std::make_unique<QProcess>();
    m_server->setProcessChannelMode(QProcess::MergedChannels);
    // A test killed before it could stop the server takes the server with it: the server (or
    // the runuser that forwards the signal to it) gets SIGTERM when the test process goes.
    m_server->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_server->start(command.first(), command.mid(1));
    if (!m_server->waitForStarted(10000))
        return QStringLiteral("the server did not start");

    const QString probe = QStringLiteral("kel-pg-probe");
    QString error;
    {
        // The handle has its own block because removeDatabase must not run while a copy of the
        // connection is alive.
        QSqlDatabase db = AdminConnection(probe);
        QElapsedTimer waited;
        waited.start();
        while (!db.open()) {
            // A server that has exited, say because its port was taken, ends the wait at once
            // instead of after a minute.
            if (waited.elapsed() > 60000 || m_server->state() != QProcess::Running) {
                // Lets a dying server finish, so that readAll holds its last lines; Start searches
                // them for the signs of a taken port.
                m_server->waitForFinished(5000);
                error = QStringLiteral("the server does not answer: ") + db.lastError().text() +
                        QString::fromLocal8Bit(m_server->readAll());
                break;
            }
            QThread::msleep(100);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(probe);
    // Clears m_server and ends the process, so the next try starts afresh on the same data folder.
    if (!error.isEmpty())
        Stop();
    return error;
}

// libpq takes a host that begins with a slash as a socket folder, so this counts as a local login
// and needs no password. The port still matters, as it is part of the socket's file name. The
// connection comes back closed.
QSqlDatabase TPostgresServer::AdminConnection(const QString& connection) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    db.setHostName(SocketDir());
    db.setPort(m_port);
    db.setUserName(QStringLiteral("postgres"));
    db.setDatabaseName(QStringLiteral("postgres"));
    return db;
}

// Works in two steps on one connection name: the database and role are made from the postgres
// database, then the connection is reopened on the new one, since a PostgreSQL session stays in
// its database. Errors are kept as text until the connection is removed, and thrown after that.
void TPostgresServer::Setup()
{
    const QString setup = QStringLiteral("kel-pg-setup");
    QString error;
    {
        QSqlDatabase db = AdminConnection(setup);
        if (!db.open())
            error = db.lastError().text();
        if (error.isEmpty()) {
            QSqlQuery q(db);
            const QStringList statements{
                QStringLiteral("CREATE DATABASE kelmar"),
                QStringLiteral("CREATE ROLE kel_reader LOGIN PASSWORD '%1'").arg(m_password)};
            for (const QString& s : statements)
                if (!q.exec(s))
                    error = s + QStringLiteral(": ") + q.lastError().text();
        }
        db.close();
        if (error.isEmpty()) {
            db.setDatabaseName(DatabaseName());
            if (!db.open())
                error = db.lastError().text();
        }
        if (error.isEmpty()) {
            QSqlQuery q(db);
            // The grant covers the tables that exist when it runs, so it has to follow the script
            // that creates them.
            QStringList statements = TDemoDatabase::ScriptStatements();
            statements << QStringLiteral(
                "GRANT SELECT ON ALL TABLES IN SCHEMA public TO kel_reader");
            for (const QString& s : std::as_const(statements))
                if (!q.exec(s)) {
                    error = s.left(80) + QStringLiteral(": ") + q.lastError().text();
                    break;
                }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(setup);
    if (!error.isEmpty())
        fail(error);
}

void TPostgresServer::Stop()
{
    if (!m_server)
        return;
    if (m_server->state() == QProcess::Running) {
        // Run throws on failure, and Stop also runs in the destructor, where an escaping exception
        // would end the program. The fallback is a plain SIGTERM.
        try {
            Run(QStringLiteral("pg_ctl"),
                {QStringLiteral("stop"), QStringLiteral("-D"),
                 m_dir.filePath(QStringLiteral("data")), QStringLiteral("-m"),
                 QStringLiteral("fast"), QStringLiteral("-w")});
        } catch (const std::exception&) {
            m_server->terminate();
        }
        // Waits for the server process itself, and kills it if it is still there after 20 seconds.
        if (!m_server->waitForFinished(20000)) {
            m_server->kill();
            m_server->waitForFinished(5000);
        }
    }
    m_server.reset();
}

namespace {

// Says why the server tests did not run, in the test log, as a skip.
class TSkipped : public QObject
{
    Q_OBJECT
public:
    explicit TSkipped(QString why) : m_why(std::move(why)) {}
private slots:
    void postgresServer() { QSKIP(qPrintable(m_why)); }

private:
    QString m_why;
};

} // namespace

int RunWithPostgresServer(int argc, char** argv, const QString& alias,
                          const std::function<int(TPostgresServer& server)>& tests)
{
    TPostgresServer server;
    QString why;
    if (!server.FindBinaries(&why)) {
        TSkipped skipped(why);
        // The result is dropped: the skip is shown in the log, and 77 tells the caller.
        QTest::qExec(&skipped, argc, argv);
        return 77;
    }
    try {
        server.Start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "FAIL: the PostgreSQL server could not be set up: %s\n", e.what());
        return 1;
    }
    Session().ModifyAlias(alias, {"QPSQL", TPostgresServer::DatabaseName(), "127.0.0.1",
                                  server.Port(), server.ReaderRole()});
    // The alias holds the role but no password, so the handler supplies it when a login asks.
    Session().LoginHandler = [&server](const QString&, QString&, QString& password) {
        password = server.ReaderPassword();
        return true;
    };
    const int failures = tests(server);
    // Connections are let go while the server still answers.
    Session().DropConnections();
    server.Stop();
    // An exit status keeps eight bits, so a plain count of 256 would pass as success and 77 as
    // skipped.
    return failures == 0 ? 0 : 1;
}

#include "pgserver.moc"
