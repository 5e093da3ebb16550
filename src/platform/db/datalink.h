#pragma once

#include "platform/components/component.h"

#include <functional>

class TDataSet;
class TDataSource;
class TField;

// What a data set tells its data sources, and they their links.
enum class TDataEvent {
    deActiveChanged,   // opened or closed
    deDataSetChanged,  // rows replaced (re-read, master moved)
    deDataSetScrolled, // the current record moved
    deLayoutChanged,   // fields added, removed or moved
};

// Something that follows a data source: a detail data set, a report band, a data view.
// Subclasses override the notifications they need.
class TDataLink
{
public:
    TDataLink();
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return m_dataSource; }
    void SetDataSource(TDataSource* dataSource);
    // The data set of the data source, if any.
    TDataSet* DataSet() const;
    // The data source is enabled and its data set is open.
    bool Active() const { return m_active; }

protected:
    virtual void ActiveChanged() {}
    virtual void DataSetChanged() {}
    // `distance` is how many records the cursor moved (0 when unknown).
    virtual void DataSetScrolled(int /*distance*/) { DataSetChanged(); }
    virtual void LayoutChanged() { DataSetChanged(); }

private:
    friend class TDataSource;
    void DataEvent(TDataEvent event, int info);
    void UpdateActive();

    TComponentRef<TDataSource> m_dataSource;
    bool m_active = false;
};

// The link of a detail data set to its master: any move or change of the master calls back.
class TMasterDataLink final : public TDataLink
{
public:
    explicit TMasterDataLink(std::function<void()> onMasterChanged)
        : m_onMasterChanged(std::move(onMasterChanged))
    {
    }

protected:
    void ActiveChanged() override { m_onMasterChanged(); }
    void DataSetChanged() override { m_onMasterChanged(); }
    void DataSetScrolled(int) override { m_onMasterChanged(); }

private:
    std::function<void()> m_onMasterChanged;
};
