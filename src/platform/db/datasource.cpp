/*
 * Relays notices from one data set to the links registered here, so that what follows the data can
 * be moved to another data set or switched off in one place. Notices enter through DataEvent,
 * which tells the links first and the OnDataEvent callback last. Changing the data set or the
 * enabled flag sends deActiveChanged, since either can change what State reports.
 */
#include "datasource.h"

#include "dberrors.h"

TDataSource::TDataSource(TComponent* owner)
    : TObjectComponent(owner), m_dataSet([this] {
          // The data set is being destroyed: the links hear it is gone, and an error while
          // they do has nowhere to go.
          try {
              DataEvent(TDataEvent::deActiveChanged, 0);
          } catch (...) {
          }
      })
{
}

TDataSource::~TDataSource()
{
    if (TDataSet* dataSet = m_dataSet.get())
        dataSet->DetachDataSource(this);
    m_dataSet = nullptr;
    // The links' references clear themselves through free notification.
}

void TDataSource::SetDataSet(TDataSet* dataSet)
{
    if (dataSet == m_dataSet.get())
        return;
    if (dataSet && dataSet->FollowsSource(this))
        throw EDatabaseError(QStringLiteral("Circular datalinks are not allowed"));
    if (TDataSet* old = m_dataSet.get())
        old->DetachDataSource(this);
    // The new data set is stored before it is attached and before the notice goes out, so a link
    // that asks for State while it is told already sees the new one.
    m_dataSet = dataSet;
    if (dataSet)
        dataSet->AttachDataSource(this);
    DataEvent(TDataEvent::deActiveChanged, 0);
}

void TDataSource::SetEnabled(bool value)
{
    if (value == m_enabled)
        return;
    m_enabled = value;
    DataEvent(TDataEvent::deActiveChanged, 0);
}

TDataSetState TDataSource::State() const
{
    return m_dataSet && m_enabled ? m_dataSet->State() : dsInactive;
}

void TDataSource::DataEvent(TDataEvent event, int info)
{
    // deActiveChanged passes even when disabled; otherwise the links would not hear of
    // SetEnabled(false) itself.
    if (!m_enabled && event != TDataEvent::deActiveChanged)
        return;
    // Copy: a link may detach itself while it is told.
    const QList<TDataLink*> links = m_links;
    // The live list is checked again because an earlier link may have removed, or even destroyed,
    // a later one in the copy.
    for (TDataLink* link : links)
        if (m_links.contains(link))
            link->DataEvent(event, info);
    if (OnDataEvent)
        OnDataEvent(event);
}

void TDataSource::AddDataLink(TDataLink* link)
{
    if (!m_links.contains(link))
        m_links.append(link);
}

void TDataSource::RemoveDataLink(TDataLink* link)
{
    m_links.removeAll(link);
}

TDataSource* FindDataSourceOf(TDataSet* dataSet)
{
    if (!dataSet || !dataSet->Owner())
        return nullptr;
    for (TComponent* component : dataSet->Owner()->ComponentList())
        if (auto* source = dynamic_cast<TDataSource*>(component))
            if (source->DataSet() == dataSet)
                return source;
    return nullptr;
}
