/*
 * Ties a data set to a shared connection of the session, and keeps connections in one read
 * transaction for a while. OpenDatabase takes the connection once and CloseDatabase gives it back,
 * as does the destructor.
 */
#include "dbdataset.h"

#include "dberrors.h"
#include "session.h"

TDBDataSet::TDBDataSet(TComponent* owner) : TDataSet(owner) {}

TDBDataSet::~TDBDataSet()
{
    CloseDatabase();
}

void TDBDataSet::SetDatabaseName(const QString& name)
{
    if (name == m_databaseName)
        return;
    CheckInactive("DatabaseName");
    CloseDatabase();
    m_databaseName = name;
}

TDatabase* TDBDataSet::OpenDatabase()
{
    if (!m_database)
        m_database = Session().OpenDatabase(m_databaseName);
    return m_database;
}

void TDBDataSet::CloseDatabase()
{
    if (m_database) {
        TDatabase* database = m_database;
        // Cleared before the session is called, so a second close, or one after a failure, cannot
        // give the connection back twice.
        m_database = nullptr;
        Session().CloseDatabase(database);
    }
}

TReadSnapshot::TReadSnapshot(const QList<TDataSet*>& dataSets)
{
    for (TDataSet* dataSet : dataSets) {
        auto* db = dynamic_cast<TDBDataSet*>(dataSet);
        TDatabase* database = db ? db->Database() : nullptr;
        // Data sets sharing a connection count once, so each BeginSnapshot meets one EndSnapshot.
        if (!database || m_databases.contains(database))
            continue;
        database->BeginSnapshot();
        database->AddRef(); // the connection stays while the snapshot does
        m_databases.append(database);
    }
}

TReadSnapshot::~TReadSnapshot()
{
    for (TDatabase* database : std::as_const(m_databases)) {
        // A destructor must not throw, and the reference has to be released even when ending the
        // snapshot fails.
        try {
            database->EndSnapshot();
        } catch (...) {
        }
        Session().CloseDatabase(database);
    }
}
