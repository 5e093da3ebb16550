#pragma once

#include "dataset.h"

#include <QList>
#include <QString>

class TDatabase;

// A data set on a database of the default session: DatabaseName is an alias.
class TDBDataSet : public TDataSet
{
    Q_OBJECT

public:
    explicit TDBDataSet(TComponent* owner = nullptr);
    ~TDBDataSet() override;

    QString DatabaseName() const { return m_databaseName; }
    // Refused while the data set is open.
    void SetDatabaseName(const QString& name);
    QString SessionName() const { return m_sessionName; }
    void SetSessionName(const QString& name) { m_sessionName = name; }
    // The connection while open, else null.
    TDatabase* Database() const { return m_database; }

protected:
    // Opens the alias's shared connection (once) and returns it.
    TDatabase* OpenDatabase();
    void CloseDatabase();

private:
    QString m_databaseName;
    QString m_sessionName;
    TDatabase* m_database = nullptr;
};

// While it lives, the databases of the given open data sets each run one read transaction
// (TDatabase::BeginSnapshot): a report run sees one state of the data, and master-detail
// reading takes SQLite's lock once. Data sets that are not open, or not on a database, are
// passed over.
class TReadSnapshot
{
public:
    explicit TReadSnapshot(const QList<TDataSet*>& dataSets);
    ~TReadSnapshot();
    TReadSnapshot(const TReadSnapshot&) = delete;
    TReadSnapshot& operator=(const TReadSnapshot&) = delete;

private:
    QList<TDatabase*> m_databases;
};
