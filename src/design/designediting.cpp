// The editing operations of a design window: click selection, deleting, moving with feedback,
// aligning and spacing, z-order and the edit-command flags.

#include "design/clipboardtext.h"
#include "design/designer.h"
#include "design/designform.h"

#include "design/feedbackoverlay.h"
#include "design/grabhandles.h"
#include "design/kelbasic.h"
#include "design/selection.h"
#include "platform/report/quickrep.h"
#include <QScopeGuard>

#include <QClipboard>
#include <QGuiApplication>
#include <QScopeGuard>
#include <climits>

namespace {

bool IsLocked(const TControl* control, qint32 bit)
{
    return (control->Tag() & bit) != 0;
}

// An entry that a drag moves: not the report or a band (the report lays bands out), not locked.
bool IsMovable(const TControl* control)
{
    return control && !IsReportOrBand(control) && !IsLocked(control, TagNoMove);
}

// Truncating toward zero, so -7 snaps to 0 and -15 to -10 with a step of 10.
int Snap(int value, int step)
{
    step = std::max(1, step);
    return (value / step) * step;
}

// Sets a control's place; true when it changed.
bool PlaceControl(TControl* control, int left, int top)
{
    const QPoint before(control->Left(), control->Top());
    if (before == QPoint(left, top))
        return false;
    control->SetBounds(left, top, control->Width(), control->Height());
    return QPoint(control->Left(), control->Top()) != before;
}

} // namespace

bool CanDeleteControl(const TControl* control)
{
    if (!control || IsLocked(control, TagNoDelete))
        return false;
    // Deleting a control frees what is placed on it, so a locked control anywhere below it
    // keeps it.
    for (const TControl* child : control->findChildren<TControl*>())
        if (child->Owner() == control->Owner() && IsLocked(child, TagNoDelete))
            return false;
    return true;
}

// The paste flag: the clipboard holds controls as component text.
static bool ClipboardHasComponents()
{
    // The same test as Paste's, on the text Clipboard Info shows.
    const QString text = ClipboardComponentText();
    return !ParseObjectLine(text.section(QLatin1Char('\n'), 0, 0).trimmed()).isEmpty();
}

void TCustomKelDesignForm::SelectComponent(TControl* control)
{
    if (!control)
        return;
    Selection->Purge();
    if (IsReportOrBand(control) || control->inherits("TQRName"))
        Selection->Clear();
    if (!Selection->IsEmpty() && IsReportOrBand(Selection->ControlAt(0)))
        Selection->Clear();
    const int index = Selection->IndexOfControl(control);
    const bool shift = IsShiftDown(), ctrl = IsCtrlDown();
    // A plain press on a selected control, as at the start of a drag, keeps the selection: the
    // lock would repaint the whole report for nothing.
    if (index >= 0 && !shift && !ctrl) {
        UpdateEditCommands();
        return;
    }
    {
        // The edit commands follow, after the bracket, whatever part of the change was made.
        const auto updateCommands = qScopeGuard([this] { UpdateEditCommands(); });
        TDesignUpdateLock lock(this);
        if (index < 0) {
            if (!shift)
                Selection->Clear();
            Selection->Append(control);
        } else if (ctrl) {
            Selection->Clear();
            Selection->Append(control);
        } else if (shift) {
            Selection->Delete(index);
        }
    }
}

void TCustomKelDesignForm::DeleteSelection()
{
    bool deleted = false;
    BeginUpdate();
    while (!Selection->IsEmpty()) {
        QPointer<TControl> control = Selection->ControlAt(0);
        Selection->Delete(0);
        if (!control || IsReport(control) || !CanDeleteControl(control))
            continue;
        // Entries of controls placed on the one going would point at freed controls.
        delete control.data();
        Selection->Purge();
        deleted = true;
    }
    if (deleted)
        SetModified();
    EndUpdate();
    UpdateEditCommands();
    if (MainForm)
        MainForm->UpdateEditor();
}

void TCustomKelDesignForm::AlignSelection(int mode)
{
    if (mode < 0 || mode > 11)
        return;
    if (mode == 10) {
        SendSelectionToBack();
        return;
    }
    if (mode == 11) {
        BringSelectionToFront();
        return;
    }
    QList<TControl*> controls;
    SelectionReset();
    while (TControl* c = SelectionNext())
        controls.append(c);
    if (controls.isEmpty())
        return;
    TControl* first = controls.first();
    bool changed = false;
    BeginUpdate();
    // Locked controls keep their place; the first control still serves as the reference.
    auto place = [&](TControl* c, int left, int top) {
        if (!IsLocked(c, TagNoMove) && !IsReportOrBand(c))
            changed |= PlaceControl(c, left, top);
    };
    const auto others = controls.mid(1);
    switch (mode) {
    case 0:
        for (TControl* c : others)
            place(c, first->Left(), c->Top());
        break;
    case 1: {
        const int center = first->Left() + first->Width() / 2;
        for (TControl* c : others)
            place(c, center - c->Width() / 2, c->Top());
        break;
    }
    case 2:
        if (const QWidget* parent = first->parentWidget()) {
            const int center = parent->width() / 2;
            for (TControl* c : controls)
                place(c, center - c->Width() / 2, c->Top());
        }
        break;
    case 4: {
        const int right = first->Left() + first->Width();
        for (TControl* c : others)
            place(c, right - c->Width(), c->Top());
        break;
    }
    case 5:
        for (TControl* c : others)
            place(c, c->Left(), first->Top());
        break;
    case 6: {
        const int center = first->Top() + first->Height() / 2;
        for (TControl* c : others)
            place(c, c->Left(), center - c->Height() / 2);
        break;
    }
    case 7:
        for (TControl* c : controls)
            if (const QWidget* parent = c->parentWidget())
                place(c, c->Left(), parent->height() / 2 - c->Height() / 2);
        break;
    case 9: {
        const int bottom = first->Top() + first->Height();
        for (TControl* c : others)
            place(c, c->Left(), bottom - c->Height());
        break;
    }
    case 3:
    case 8: {
        const bool horizontal = mode == 3;
        int lo = INT_MAX, hi = INT_MIN;
        for (TControl* c : controls) {
            const int v = horizontal ? c->Left() : c->Top();
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        const int count = controls.size() < 2 ? 2 : int(controls.size());
        // Vertical spacing divides by the count, horizontal by one less, as the palette does.
        const int step = (hi - lo) / (horizontal ? count - 1 : count);
        for (int k = 0; k < controls.size(); ++k) {
            TControl* c = controls.at(k);
            const int v = lo + k * step;
            place(c, horizontal ? v : c->Left(), horizontal ? c->Top() : v);
        }
        break;
    }
    default:
        break;
    }
    Selection->UpdateHandles();
    EndUpdate();
    if (changed)
        SetModified();
}

namespace {

// The position of a control among its parent's child controls (bottom first).
int StackIndex(const TControl* control)
{
    const QWidget* parent = control->parentWidget();
    if (!parent)
        return -1;
    int index = 0;
    for (const QObject* child : parent->children()) {
        if (child == control)
            return index;
        if (qobject_cast<const TControl*>(child))
            ++index;
    }
    return -1;
}

} // namespace

void TCustomKelDesignForm::RestackSelection(void (QWidget::*restack)())
{
    bool changed = false;
    {
        TDesignUpdateLock lock(this);
        for (int i = 0; i < Selection->Count(); ++i)
            if (TControl* c = Selection->ControlAt(i)) {
                const int before = StackIndex(c);
                (c->*restack)();
                changed |= StackIndex(c) != before;
            }
        // Handles stay above the controls whatever was raised.
        Selection->UpdateHandles();
    }
    if (changed)
        SetModified();
}

void TCustomKelDesignForm::SendSelectionToBack()
{
    RestackSelection(&QWidget::lower);
}

void TCustomKelDesignForm::BringSelectionToFront()
{
    RestackSelection(&QWidget::raise);
}

int TCustomKelDesignForm::GetEditFlags()
{
    Selection->Purge();
    if (Selection->IsEmpty())
        return 0;
    int flags = efCopy | efDelete | efCut | efSendToBack | efBringToFront;
    if (ClipboardHasComponents())
        flags |= efPaste;
    return flags;
}

void TCustomKelDesignForm::RefreshHandles()
{
    BeginUpdate();
    Selection->Purge();
    Selection->UpdateHandles();
    EndUpdate();
}

// --- moving ---

namespace {

// One delta for the whole selection: clamped by every movable control so that the spacing
// between them is kept.
void ClampSelectionDelta(const TKelSelList& selection, int& dx, int& dy)
{
    int loX = INT_MIN, hiX = INT_MAX, loY = INT_MIN, hiY = INT_MAX;
    for (int i = 0; i < selection.Count(); ++i) {
        if (!IsMovable(selection.ControlAt(i)))
            continue;
        int minX, maxX, minY, maxY;
        selection.Items(i)->MoveLimits(minX, maxX, minY, maxY);
        loX = std::max(loX, minX);
        hiX = std::min(hiX, maxX);
        loY = std::max(loY, minY);
        hiY = std::min(hiY, maxY);
    }
    if (dx > 0 && dx > hiX)
        dx = hiX;
    else if (dx < 0 && dx < loX)
        dx = loX;
    if (dy > 0 && dy > hiY)
        dy = hiY;
    else if (dy < 0 && dy < loY)
        dy = loY;
}

} // namespace

TFeedbackOverlay* TCustomKelDesignForm::Overlay()
{
    if (!m_overlay) {
        QWidget* host = Report ? static_cast<QWidget*>(Report.data()) : ReportParentWidget();
        m_overlay = new TFeedbackOverlay(host);
    }
    return m_overlay;
}

void TCustomKelDesignForm::ReleaseOverlay()
{
    delete m_overlay.data();
}

void TCustomKelDesignForm::DrawMoveFeedback(int dx, int dy)
{
    ClampSelectionDelta(*Selection, dx, dy);
    QList<QRect> rects;
    for (int i = 0; i < Selection->Count(); ++i) {
        if (!IsMovable(Selection->ControlAt(i)))
            continue;
        int x = dx, y = dy; // already within every control's limits
        rects.append(Selection->Items(i)->CalcMoveRect(x, y));
    }
    Overlay()->SetScreenRects(rects);
}

void TCustomKelDesignForm::EraseMoveFeedback()
{
    if (m_overlay)
        m_overlay->Clear();
}

void TCustomKelDesignForm::StartDrag(int dx, int dy)
{
    Selection->Purge();
    DrawMoveFeedback(dx, dy);
}

void TCustomKelDesignForm::DragMove(int dx, int dy)
{
    Selection->Purge();
    EraseMoveFeedback();
    DrawMoveFeedback(dx, dy);
}

bool TCustomKelDesignForm::MoveSelection(int dx, int dy)
{
    Selection->Purge();
    bool changed = false;
    BeginUpdate();
    EraseMoveFeedback();
    ClampSelectionDelta(*Selection, dx, dy);
    for (int i = Selection->Count() - 1; i >= 0; --i) {
        TControl* c = Selection->ControlAt(i);
        if (!IsMovable(c))
            continue;
        int left = c->Left() + dx, top = c->Top() + dy;
        if (GridOn) {
            left = Snap(left, GridX);
            top = Snap(top, GridY);
        }
        changed |= PlaceControl(c, left, top);
        Selection->Items(i)->FollowControl();
    }
    EndUpdate();
    ReleaseOverlay();
    return changed;
}
