#pragma once

#include "datasource.h"
#include "dbdataset.h"
#include "params.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <memory>

// One SELECT statement. Parameters are ":name" outside literals and comments; with a
// DataSource set, every unbound parameter takes the master's field of the same name and the
// query runs again whenever the master moves. A query only reads: write statements and more
// than one statement are refused before anything reaches the database.
class TQuery : public TDBDataSet
{
    Q_OBJECT
    Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE SetDatabaseName)
    Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(bool ParamCheck READ ParamCheck WRITE SetParamCheck)
    Q_PROPERTY(bool RequestLive READ RequestLive WRITE SetRequestLive)
    Q_PROPERTY(QString SessionName READ SessionName WRITE SetSessionName)
    Q_PROPERTY(QStringList SQL READ SQL WRITE SetSQL)
    Q_PROPERTY(bool UniDirectional READ UniDirectional WRITE SetUniDirectional)
    Q_PROPERTY(TParams* ParamData READ ParamData)

public:
    explicit TQuery(TComponent* owner = nullptr);
    ~TQuery() override;

    QStringList SQL() const { return m_sql; }
    // Closes and unprepares the query and parses the parameters again (values of parameters
    // that keep their names are kept).
    void SetSQL(const QStringList& sql);
    QString Text() const { return m_sql.join(QLatin1Char('\n')); }
    TDataSource* DataSource() const { return m_masterLink.DataSource(); }
    // Throws EDatabaseError "Circular datalinks are not allowed".
    void SetDataSource(TDataSource* source);
    // Parse parameters from the SQL (true by default).
    bool ParamCheck() const { return m_paramCheck; }
    void SetParamCheck(bool value);
    bool RequestLive() const { return m_requestLive; }
    void SetRequestLive(bool value) { m_requestLive = value; }
    bool UniDirectional() const { return m_uniDirectional; }
    void SetUniDirectional(bool value) { m_uniDirectional = value; }

    TParams& Params() { return m_params; }
    const TParams& Params() const { return m_params; }
    TParams* ParamData() { return &m_params; }
    int ParamCount() const { return m_params.Count(); }
    TParam* ParamByName(const QString& name) const { return m_params.ParamByName(name); }

    // Checks the statement and readies it on the connection. Throws EDatabaseError.
    void Prepare();
    void UnPrepare();
    bool Prepared() const { return m_prepared; }
    void SetPrepared(bool value) { value ? Prepare() : UnPrepare(); }
    // Write statements are refused: always throws.
    void ExecSQL();

    TDataSource* MasterDataSource() const override { return DataSource(); }

protected:
    void InternalOpen(TRowBuffer& rows, QStringList& columnNames) override;
    void InternalClose() override;
    void InternalInitFieldDefs() override;
    void InternalReread(TRowBuffer& rows) override;

private:
    void MasterChanged();
    QVariantList ParamValues(bool forDescription) const;
    void Execute(TRowBuffer& rows, QStringList* columnNames, int maxRows = -1);
    void ReadFieldDefs(const TRowBuffer& rows);

    QStringList m_sql;
    TParams m_params;
    TMasterDataLink m_masterLink;
    bool m_paramCheck = true;
    bool m_requestLive = false;
    bool m_uniDirectional = false;

    bool m_prepared = false;
    bool m_preparedByOpen = false;
    std::unique_ptr<QSqlQuery> m_statement;
    QStringList m_bindOrder; // parameter name of each "?" in the statement
    QVariantList m_lastValues;
    QSqlRecord m_record;
    QStringList m_declaredTypes;
};
