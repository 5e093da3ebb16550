#pragma once

#include "datalink.h"
#include "dataset.h"

#include "platform/components/component.h"

#include <QList>
#include <functional>

// Connects a data set to what follows it: detail data sets, report bands, data views.
class TDataSource : public TObjectComponent
{
    Q_OBJECT
    Q_PROPERTY(bool AutoEdit READ AutoEdit WRITE SetAutoEdit)
    Q_PROPERTY(TDataSet* DataSet READ DataSet WRITE SetDataSet)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)

public:
    explicit TDataSource(TComponent* owner = nullptr);
    ~TDataSource() override;

    TDataSet* DataSet() const { return m_dataSet; }
    // Throws EDatabaseError "Circular datalinks are not allowed" when the data set follows
    // this source, directly or through its masters.
    void SetDataSet(TDataSet* dataSet);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    bool AutoEdit() const { return m_autoEdit; }
    void SetAutoEdit(bool value) { m_autoEdit = value; }
    TDataSetState State() const;
    const QList<TDataLink*>& DataLinks() const { return m_links; }

    // Called after each notice has reached the links (for code that needs no link class).
    std::function<void(TDataEvent)> OnDataEvent;

    // Used by TDataSet and TDataLink.
    void DataEvent(TDataEvent event, int info);
    void AddDataLink(TDataLink* link);
    void RemoveDataLink(TDataLink* link);

private:
    TComponentRef<TDataSet> m_dataSet;
    QList<TDataLink*> m_links;
    bool m_enabled = true;
    bool m_autoEdit = true;
};

// FindDataSourceOf: the first data source owned by the data set's owner whose DataSet is
// this data set; null for a null data set or when there is none.
TDataSource* FindDataSourceOf(TDataSet* dataSet);
