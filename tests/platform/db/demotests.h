#pragma once

#include <QObject>
#include <QString>

// The table, master-detail and bookmark tests, run on any alias holding the demo data: the
// built-in SQLite DEMO and, in tst_dbpostgres, a PostgreSQL server started for the run.
class TDemoDataTests : public QObject
{
    Q_OBJECT

public:
    explicit TDemoDataTests(QString alias) : m_alias(std::move(alias)) {}

private slots:
    void tableOpensInIndexOrder_data();
    void tableOpensInIndexOrder();
    void tableFieldsAreTyped();
    void navigationAndCounts();
    void bookmarksReturnAndExpire();
    void masterDetailByMasterFields();
    void masterDetailByQueryDataSource();
    void detailOfDetailFollows();
    void queryParametersOfEachType_data();
    void queryParametersOfEachType();
    void unknownNamesAreRefused_data();
    void unknownNamesAreRefused();
    void writeStatementsAreRefused_data();
    void writeStatementsAreRefused();
    void indexDefsFlagThePrimaryKey();

private:
    QString m_alias;
};
