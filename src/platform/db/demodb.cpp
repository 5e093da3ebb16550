/*
 * Finds, checks and if need be builds the SQLite file of demo data. Ensure is the way in: it lets
 * Inspect sort the file into one of four states and calls Build only for a file that is missing,
 * or that carries our id but is stale or damaged. Build runs the script into a temporary file and
 * renames it into place. Both reach SQLite through withConnection, which leaves no connection
 * behind.
 */
#include "demodb.h"

#include "dberrors.h"
#include "sqltext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtEndian>
#include <cstdio>

namespace {

// Runs `body` on a connection of its own, removed afterwards.
template <class Body> void withConnection(const QString& fileName, bool readOnly, Body body)
{
    static int serial = 0;
    // Qt keeps connections by name and replaces one when its name is used again, so each call
    // takes a new number.
    const QString name = QStringLiteral("kel-demo-%1").arg(++serial);
    {
        // The handle lives in this inner block because removeDatabase expects that no QSqlDatabase
        // for the name is left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(fileName);
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        try {
            body(db);
        } catch (...) {
            db.close();
            // Here the handle is still in scope, so it is emptied by hand before the name is
            // removed.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

QString TDemoDatabase::FileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Brisko/QrKelmar/demo.sqlite");
}

QStringList TDemoDatabase::ScriptStatements()
{
    QFile script(QStringLiteral(":/demo/demo.sql"));
    if (!script.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral(
            "The demo database script is missing from the program; reinstall the program."));
    return SplitSqlStatements(QString::fromUtf8(script.readAll()));
}

// The file's own header is read first, so SQLite opens the file only once its id and version have
// matched.
TDemoDatabase::TState TDemoDatabase::Inspect(const QString& fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return TState::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return TState::NotOurs;
    const QByteArray header = file.read(100);
    file.close();
    // An SQLite file starts with a 100-byte header whose first 16 bytes are this text with its
    // closing zero byte.
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return TState::NotOurs;
    // The header keeps its numbers in big-endian order, the application id at byte 68 and the user
    // version at byte 60.
    const quint32 applicationId = qFromBigEndian<quint32>(header.constData() + 68);
    const quint32 userVersion = qFromBigEndian<quint32>(header.constData() + 60);
    if (applicationId != ApplicationId)
        return TState::NotOurs;
    if (userVersion != quint32(ScriptVersion))
        return TState::OursDamaged;
    bool sound = false;
    try {
        withConnection(fileName, true, [&](QSqlDatabase& db) {
            if (!db.open())
                return;
            QSqlQuery check(db);
            // quick_check answers with a single row "ok" when it finds nothing wrong; otherwise
            // the rows describe the damage.
            sound = check.exec(QStringLiteral("PRAGMA quick_check")) && check.next() &&
                    check.value(0).toString() == u"ok";
        });
    } catch (...) {
        sound = false;
    }
    return sound ? TState::Sound : TState::OursDamaged;
}

void TDemoDatabase::Build(const QString& fileName)
{
    // Read before anything is written, so a missing script throws with the disk untouched.
    const QStringList statements = ScriptStatements();
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    // Built beside the target and renamed over it, so a half-made file is never left under
    // the real name.
    const QString temporary =
        fileName + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    QFile::remove(temporary);
    auto fail = [&](const QString& why) {
        QFile::remove(temporary);
        throw EDatabaseError(
            QStringLiteral("Cannot make the demo database %1: %2").arg(fileName, why));
    };
    // Errors are carried out of the body as text, so the connection is closed before fail deletes
    // the temporary file and throws.
    QString error;
    withConnection(temporary, false, [&](QSqlDatabase& db) {
        if (!db.open()) {
            error = db.lastError().text();
            return;
        }
        QSqlQuery q(db);
        // One transaction for the whole script spares a disk sync for each statement.
        db.transaction();
        for (const QString& statement : statements)
            if (!q.exec(statement)) {
                error = q.lastError().text() + QStringLiteral(" in: ") + statement.left(80);
                db.rollback();
                return;
            }
        db.commit();
        // The two header values that Inspect looks for.
        q.exec(QStringLiteral("PRAGMA application_id = %1").arg(ApplicationId));
        q.exec(QStringLiteral("PRAGMA user_version = %1").arg(ScriptVersion));
    });
    if (!error.isEmpty())
        fail(error);
    // POSIX rename replaces an existing file in one step, whereas QFile::rename refuses when the
    // target exists.
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(fileName).constData()) != 0)
        fail(QStringLiteral("the file cannot be written (check the folder's permissions)"));
}

QString TDemoDatabase::Ensure()
{
    const QString fileName = FileName();
    switch (Inspect(fileName)) {
    case TState::Sound:
        break;
    case TState::Missing:
        Build(fileName);
        break;
    case TState::OursDamaged:
        qWarning("The demo database %s was damaged or out of date; it is made again.",
                 qPrintable(fileName));
        Build(fileName);
        break;
    case TState::NotOurs:
        throw EDatabaseError(
            QStringLiteral("The demo database file %1 is damaged or was not made by this "
                           "program, so it is left untouched. Move it elsewhere and open the "
                           "DEMO database again to get a new one.")
                .arg(fileName));
    }
    return fileName;
}
