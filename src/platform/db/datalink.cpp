/*
 * Ties a follower to a data source and keeps a cached active flag for the pair. The link registers
 * with the source, which sends its events to DataEvent; from there they go to the virtual
 * notifications. UpdateActive works the flag out again after a change of source or an active
 * event, while row, scroll and layout events are dropped as long as the flag is false.
 */
#include "datalink.h"

#include "datasource.h"

TDataLink::TDataLink()
    : m_dataSource([this] {
          // The data source is gone: we follow nothing any more. This runs inside the
          // source's destruction, where an error has nowhere to go.
          if (m_active) {
              m_active = false;
              try {
                  ActiveChanged();
              } catch (...) {
              }
          }
      })
{
}

TDataLink::~TDataLink()
{
    if (TDataSource* source = m_dataSource.get())
        source->RemoveDataLink(this);
}

void TDataLink::SetDataSource(TDataSource* dataSource)
{
    if (dataSource == m_dataSource.get())
        return;
    if (TDataSource* old = m_dataSource.get())
        old->RemoveDataLink(this);
    m_dataSource = dataSource;
    if (dataSource)
        dataSource->AddDataLink(this);
    UpdateActive();
}

TDataSet* TDataLink::DataSet() const
{
    return m_dataSource ? m_dataSource->DataSet() : nullptr;
}

void TDataLink::UpdateActive()
{
    const bool active = m_dataSource && m_dataSource->Enabled() && m_dataSource->DataSet() &&
                        m_dataSource->DataSet()->Active();
    if (active != m_active) {
        // Stored before the call, so an override that asks Active() already gets the new state.
        m_active = active;
        ActiveChanged();
    }
}

void TDataLink::DataEvent(TDataEvent event, int info)
{
    switch (event) {
    case TDataEvent::deActiveChanged:
        UpdateActive();
        break;
    case TDataEvent::deDataSetChanged:
        if (m_active)
            DataSetChanged();
        break;
    case TDataEvent::deDataSetScrolled:
        if (m_active)
            DataSetScrolled(info);
        break;
    case TDataEvent::deLayoutChanged:
        if (m_active)
            LayoutChanged();
        break;
    }
}
