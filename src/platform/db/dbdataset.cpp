#include "dbdataset.h"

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
        m_database = nullptr;
        Session().CloseDatabase(database);
    }
}
