#pragma once

#include "database.h"
#include "datasource.h"
#include "dbdataset.h"
#include "indexdefs.h"

#include <QPointer>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <memory>

// A table of a database, in the order of an index, optionally following a master: with
// MasterSource and MasterFields set, it shows the rows whose index fields equal the master's
// fields, and re-reads them whenever the master moves.
class TTable : public TDBDataSet
{
    Q_OBJECT
    Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE SetDatabaseName)
    Q_PROPERTY(bool Exclusive READ Exclusive WRITE SetExclusive)
    Q_PROPERTY(QString IndexFieldNames READ IndexFieldNames WRITE SetIndexFieldNames)
    Q_PROPERTY(QString IndexName READ IndexName WRITE SetIndexName)
    Q_PROPERTY(QString MasterFields READ MasterFields WRITE SetMasterFields)
    Q_PROPERTY(TDataSource* MasterSource READ MasterSource WRITE SetMasterSource)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(QString SessionName READ SessionName WRITE SetSessionName)
    Q_PROPERTY(QString TableName READ TableName WRITE SetTableName)
    Q_PROPERTY(TTableType TableType READ TableType WRITE SetTableType)

public:
    enum TTableType { ttDefault, ttParadox, ttDBase, ttFoxPro, ttASCII };
    Q_ENUM(TTableType)

    explicit TTable(TComponent* owner = nullptr);
    ~TTable() override;

    QString TableName() const { return m_tableName; }
    // Refused while the table is open.
    void SetTableName(const QString& name);
    TTableType TableType() const { return m_tableType; }
    void SetTableType(TTableType type) { m_tableType = type; }
    // "" is the primary index. Setting it clears IndexFieldNames.
    QString IndexName() const { return m_indexName; }
    void SetIndexName(const QString& name);
    // Fields to order by, ";"-separated; setting it clears IndexName.
    QString IndexFieldNames() const { return m_indexFieldNames; }
    void SetIndexFieldNames(const QString& names);
    // Master fields, ";"-separated, matched in order with the fields of the current index.
    QString MasterFields() const { return m_masterFields; }
    void SetMasterFields(const QString& names);
    TDataSource* MasterSource() const { return m_masterLink.DataSource(); }
    // Throws EDatabaseError "Circular datalinks are not allowed".
    void SetMasterSource(TDataSource* source);
    bool Exclusive() const { return m_exclusive; }
    void SetExclusive(bool value) { m_exclusive = value; }
    // Tables are always read here; the flag is kept for the files that store it.
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value) { m_readOnly = value; }

    TIndexDefs& IndexDefs() { return m_indexDefs; }
    // The names of the indexes other than the primary one, as the catalogue spells them.
    QStringList GetIndexNames();
    // The fields of the current index (IndexFieldNames, IndexName or the primary key).
    QStringList IndexFieldList();

    TDataSource* MasterDataSource() const override { return MasterSource(); }

protected:
    void InternalOpen(TRowBuffer& rows, QStringList& columnNames) override;
    void InternalClose() override;
    void InternalInitFieldDefs() override;
    void InternalReread(TRowBuffer& rows) override;

private:
    friend class TIndexDefs;
    // The table's catalogue entry (the connection is opened when needed). Throws when the
    // table does not exist.
    TTableInfo CatalogueInfo();
    // The catalogue spelling of each name, or a clear error naming `what`.
    QStringList ResolveFields(const TTableInfo& info, const QStringList& names, const char* what);
    QStringList OrderFields(const TTableInfo& info);
    void PrepareSelect(bool filtered);
    void ExecuteSelect(TRowBuffer& rows);
    void MasterChanged();
    void Reorder();
    bool WantsMasterFilter() const;
    QVariantList MasterValues();

    QString m_tableName;
    QString m_indexName;
    QString m_indexFieldNames;
    QString m_masterFields;
    TTableType m_tableType = ttDefault;
    bool m_exclusive = false;
    bool m_readOnly = false;
    TIndexDefs m_indexDefs{this};
    TMasterDataLink m_masterLink;

    // While open.
    std::unique_ptr<QSqlQuery> m_select;
    TTableInfo m_info;
    QVariantList m_lastMasterValues;
    // The master's fields named by MasterFields, found once per master data set.
    QList<QPointer<TField>> m_masterFieldRefs;
    const TDataSet* m_masterFieldsOf = nullptr;
    bool m_filtered = false;
    bool m_hasPendingValues = false; // m_lastMasterValues are the ones to bind next
};
