/*
 * Keeps the selected controls as an ordered vector in which each entry owns the grab handles of
 * one control. AddControl applies the rule that a report or band stands alone, then hands over to
 * Append. An entry can outlive its control, so ControlAt may give null until Purge has run.
 */
#include "design/selection.h"

#include "design/grabhandles.h"

bool IsReportOrBand(const TControl* control)
{
    return control && control->inherits("TQRBasePanel");
}

bool IsReport(const TControl* control)
{
    return control && control->inherits("TQuickRep");
}

TKelSelList::TKelSelList() = default;

TKelSelList::~TKelSelList()
{
    Clear();
}

TControl* TKelSelList::ControlAt(int index) const
{
    return m_items.at(index)->Control();
}

void TKelSelList::AddControl(TControl* control)
{
    if (!control)
        return;
    if (IsReportOrBand(control))
        Clear();
    // The clearing comes first, as a new band would otherwise be refused here because of the band
    // it replaces. A label added while a band is selected is dropped.
    if (!m_items.empty() && IsReportOrBand(ControlAt(0)))
        return;
    Append(control);
}

void TKelSelList::Append(TControl* control)
{
    if (control)
        m_items.push_back(std::make_unique<TGrabHandles>(control));
}

int TKelSelList::IndexOfControl(const TControl* control) const
{
    // A null `control` matches the first entry whose control has been destroyed.
    for (int i = 0; i < Count(); ++i)
        if (ControlAt(i) == control)
            return i;
    return -1;
}

void TKelSelList::Delete(int index)
{
    if (index >= 0 && index < Count())
        m_items.erase(m_items.begin() + index);
}

void TKelSelList::Clear()
{
    // First to last, each entry freeing its handles as it goes.
    while (!m_items.empty())
        m_items.erase(m_items.begin());
}

void TKelSelList::UpdateHandles()
{
    for (const auto& item : std::as_const(m_items))
        item->UpdateHandles();
}

void TKelSelList::RecreateHandles()
{
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        (*it)->CreateHandles();
}

void TKelSelList::FreeHandles()
{
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        (*it)->FreeHandles();
}

void TKelSelList::Purge()
{
    std::erase_if(m_items,
                  [](const std::unique_ptr<TGrabHandles>& item) { return !item->Control(); });
}
