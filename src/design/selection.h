#pragma once

// The selection of a design window: one entry per selected control, in selection order. The
// first entry's control is the reference of alignment and of the editor panel; a report or a
// band is only ever selected alone.

#include <memory>
#include <vector>

class TControl;
class TGrabHandles;

class TKelSelList
{
public:
    TKelSelList();
    ~TKelSelList();
    TKelSelList(const TKelSelList&) = delete;
    TKelSelList& operator=(const TKelSelList&) = delete;

    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    TGrabHandles* Items(int index) const { return m_items.at(index).get(); }
    // The control of entry `index`; null when that control has been destroyed.
    TControl* ControlAt(int index) const;

    // Appends a new entry for `control` (a report or band replaces the whole selection; nothing
    // joins a report or band).
    void AddControl(TControl* control);
    // Appends without the report/band rule; used by click selection, which applies it itself.
    void Append(TControl* control);
    int IndexOfControl(const TControl* control) const;
    void Delete(int index);
    void Clear();
    void UpdateHandles();
    void RecreateHandles();
    void FreeHandles();
    // Drops entries whose control has been destroyed.
    void Purge();

private:
    std::vector<std::unique_ptr<TGrabHandles>> m_items;
};

// A report or a band: selected alone, sized only in height.
bool IsReportOrBand(const TControl* control);
bool IsReport(const TControl* control);
