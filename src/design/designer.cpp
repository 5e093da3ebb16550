/*
 * Catches the mouse and key events of a design window before its widgets see them and turns them
 * into editing actions. eventFilter sends the events of designing controls to IsDesignMsg and
 * treats a left press elsewhere as a click on empty space. A press records its screen position and
 * selects or inserts; moves then draw feedback through the form, and the release places the
 * controls, with MouseDown and Moving carrying the state between events. Controls take part once
 * SetDesignMode or the form's MarkDesigning has attached them.
 */
#include "design/designer.h"

#include "design/designform.h"
#include "design/kelbasic.h"
#include "design/selection.h"
#include "platform/components/graphics.h"
#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMetaProperty>
#include <QMouseEvent>

namespace {

// What the designer may select, move, delete or insert into: the report, its bands and its
// printables. Anything else on a design window (the scroll area, a stray widget) is not.
bool IsSelectable(const TControl* control)
{
    return control && (control->inherits("TQRBasePanel") || control->inherits("TQRPrintable"));
}

// Pressing one of these alone must not send the focus to the main window, since Shift and Ctrl are
// held down while clicking to change the selection.
bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

} // namespace

// The walk starts at the component itself, so a design form passed in is its own answer; null in
// gives null out.
TCustomKelDesignForm* OwnerDesignForm(const TComponent* component)
{
    for (const TComponent* c = component; c; c = c->Owner())
        if (auto* form = dynamic_cast<const TCustomKelDesignForm*>(c))
            return const_cast<TCustomKelDesignForm*>(form);
    return nullptr;
}

// The climb ends at the first control whose owner is a form or no control at all. A label at Left
// 5, Top 3 owned by a band becomes the band with offsets -5 and -3; a control the form owns
// directly keeps 0 and 0.
void FindOwnerControl(TControl*& control, int& offsetX, int& offsetY)
{
    offsetX = 0;
    offsetY = 0;
    while (control) {
        auto* owner = control->Owner() ? dynamic_cast<TControl*>(control->Owner()) : nullptr;
        if (!owner || dynamic_cast<TForm*>(owner))
            break;
        offsetX -= control->Left();
        offsetY -= control->Top();
        control = owner;
    }
}

TKelDesigner::TKelDesigner(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DesignerHook"));
}

void TKelDesigner::Attach(QWidget* widget)
{
    if (!widget)
        return;
    // Attach runs again on widgets it has already seen, for example at each activation of the
    // window; one registration per widget keeps an event from being handled twice.
    widget->removeEventFilter(this);
    widget->installEventFilter(this);
    // Moves without a button keep the status line and the auto-hidden main window current.
    widget->setMouseTracking(true);
}

void TKelDesigner::Detach(QWidget* widget)
{
    if (widget)
        widget->removeEventFilter(this);
}

// Returning true keeps the event from the widget. Outside the designing controls that applies to
// left presses and double clicks, so scrolling and painting go on as usual.
bool TKelDesigner::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    if (auto* control = qobject_cast<TControl*>(widget); control && control->Designing())
        return IsDesignMsg(control, event);
    // The window's empty area around the report (the scroll area and its viewport).
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            EmptyAreaPressed(widget);
            return true;
        }
        return false;
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

void TKelDesigner::NotifyModified()
{
    if (MainForm)
        MainForm->ActiveFormModified();
}

void TKelDesigner::EmptyAreaPressed(QWidget* area)
{
    // Climbs by parent widget, not by owner, because the scroll area and its viewport are plain Qt
    // widgets without a component owner.
    for (QWidget* w = area; w; w = w->parentWidget())
        if (auto* form = dynamic_cast<TCustomKelDesignForm*>(w)) {
            if (MainForm && MainForm->IsInsertPending())
                MessageBeep(); // nothing can be placed outside the report
            if (!form->Selection->IsEmpty()) {
                form->BeginUpdate();
                form->Selection->Clear();
                form->EndUpdate();
                form->UpdateEditCommands();
                if (MainForm)
                    MainForm->UpdateEditor();
            }
            return;
        }
}

// Mouse and key events are consumed even when they lead to no action, so a control being designed
// does not react as it would at run time. The sender may be replaced by the control that owns it,
// and the form can be null, which the branches below check.
bool TKelDesigner::IsDesignMsg(TControl* sender, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseMove || type == QEvent::MouseButtonDblClick;
    const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
    // The wheel is left to the scroll area so that a long report can be scrolled.
    if (!mouse && !key)
        return false;

    int offX = 0, offY = 0;
    FindOwnerControl(sender, offX, offY);
    if (offX > 0)
        MessageBeep();
    TCustomKelDesignForm* form = OwnerDesignForm(sender);

    if (mouse) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (form)
            form->ShowStatus(sender);
        const QPoint screen = me->globalPosition().toPoint();
        // FindOwnerControl may have changed the sender, and the event's own position is relative
        // to the widget first hit, so the point is mapped again from the screen.
        const QPoint local = sender ? sender->mapFromGlobal(screen) : me->position().toPoint();
        // At y 6 on the report the main window slides in; at y 6 on a band it is left as it is.
        // During a drag it is kept out of the way whatever the position.
        if (!Moving && local.y() < AutoHideMargin) {
            if (IsReport(sender))
                ShowMainForm();
        } else {
            HideMainForm();
        }

        if (type == QEvent::MouseButtonPress && me->button() == Qt::RightButton) {
            QMenu* menu = MainForm ? MainForm->GetDesignPopupMenu() : nullptr;
            if (menu && form && IsSelectable(sender)) {
                // Selecting comes before the popup, so the menu opens on a selection that already
                // includes the clicked control.
                form->SelectComponent(sender);
                MainForm->PopupComponent = sender;
                menu->popup(screen);
            }
        } else if (type == QEvent::MouseButtonPress && me->button() == Qt::LeftButton) {
            DownX = screen.x();
            DownY = screen.y();
            OffsetX = offX;
            OffsetY = offY;
            MouseDown = true;
            Moving = false;
            // A pending insert takes precedence over selecting, so a press on an existing control
            // then places the new one there.
            if (MainForm && MainForm->IsInsertPending())
                Insert(sender, local);
            else if (form && IsSelectable(sender))
                form->SelectComponent(sender);
            else if (sender)
                EmptyAreaPressed(sender);
        } else if (type == QEvent::MouseMove) {
            if (MouseDown && form) {
                // Global positions are exact whatever control received the press, so the
                // delta is measured from the press itself.
                const int dx = screen.x() - DownX, dy = screen.y() - DownY;
                // The first move after a press starts the drag, without a minimum distance. Deltas
                // are totals, not steps: a press at 100,200 and a pointer now at 112,195 give 12
                // and -5. Only the feedback moves here; the controls stay put until the release.
                if (Moving) {
                    form->DragMove(dx, dy);
                } else {
                    OriginX = DownX;
                    OriginY = DownY;
                    form->StartDrag(dx, dy);
                    Moving = true;
                }
            }
        } else if (type == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton) {
            if (Moving && form) {
                // MoveSelection returns false when no control ended up elsewhere, as when all are
                // locked or snap back to their old place, and the report is then not marked
                // modified.
                if (form->MoveSelection(screen.x() - OriginX, screen.y() - OriginY))
                    form->SetModified();
            }
            Moving = false;
            if (form && MainForm)
                MainForm->UpdateEditor();
            MouseDown = false;
        }
        return true;
    }

    if (type == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Tab || k == Qt::Key_Backtab) {
            MessageBeep();
        } else if (k == Qt::Key_Delete) {
            // When the sender belongs to no design form, the key acts on the active one.
            TCustomKelDesignForm* target = form;
            if (!target && MainForm)
                target = MainForm->ActiveDesignForm;
            if (target)
                target->DeleteSelection();
        } else if (!IsModifierKey(k) && MainForm) {
            // Typing goes to the docked editor panel.
            MainForm->UpdateEditor();
            MainForm->activateWindow();
            MainForm->setFocus();
        }
    }
    return true;
}

// MainForm must not be null here; the one caller has checked it while testing for a pending
// insert.
void TKelDesigner::Insert(TControl* sender, QPoint local)
{
    TCustomKelDesignForm* form = OwnerDesignForm(sender);
    // Controls go onto the report or a band; a printable passes the press to its parent.
    TControl* parent = nullptr;
    QPoint position = local;
    if (IsReportOrBand(sender)) {
        parent = sender;
    } else if (sender && sender->inherits("TQRPrintable")) {
        parent = sender->Parent();
        // The press is relative to the printable and must become relative to its parent: a press
        // at 3,4 on a printable at 40,12 inserts at 43,16.
        position += QPoint(sender->Left(), sender->Top());
    }
    if (!form || !parent) {
        MessageBeep();
        return;
    }
    TComponent* created = MainForm->InsertComponent(form, parent, position.x(), position.y());
    if (!created)
        return;
    auto* control = dynamic_cast<TControl*>(created);
    // The label is added before SetDesignMode runs on the band, which then reaches the label as
    // one of its children.
    if (control && IsReportOrBand(control))
        CreateBandNameLabel(control);
    // The name has to be set first, because the caption below is copied from it.
    SetUniqueName(created);
    const int caption = created->object()->metaObject()->indexOfProperty("Caption");
    if (caption >= 0 && created->object()->metaObject()->property(caption).isWritable())
        created->object()->setProperty("Caption", created->Name());
    if (control) {
        SetDesignMode(control);
        form->BeginUpdate();
        // SelectComponent adds to the selection while Shift is held; clearing first leaves the new
        // control as the sole entry.
        form->Selection->Clear();
        form->SelectComponent(control);
        form->EndUpdate();
    } else {
        DataSetInserted(form, created);
    }
    form->SetModified();
}

void DataSetInserted(TCustomKelDesignForm* form, TComponent* component)
{
    if (auto* dataSet = dynamic_cast<TDataSet*>(component); dataSet && form && form->DataForm)
        form->DataForm->AddDataSet(dataSet);
}

// Recurses through the child controls. A disabled Qt widget handles no mouse or key input, hence
// the enabling. Without a form or a designer the controls are marked but not attached;
// MarkDesigning can attach them later.
void SetDesignMode(TControl* control)
{
    if (!control)
        return;
    control->SetDesigning(true, false);
    control->setEnabled(true);
    if (TCustomKelDesignForm* form = OwnerDesignForm(control))
        if (TKelDesigner* designer = form->Designer())
            designer->Attach(control);
    for (QObject* child : control->children())
        if (auto* c = qobject_cast<TControl*>(child))
            SetDesignMode(c);
}

void ClearDesignMode(TControl* control)
{
    if (!control)
        return;
    control->SetDesigning(false, false);
    control->setEnabled(true);
    if (TCustomKelDesignForm* form = OwnerDesignForm(control))
        if (TKelDesigner* designer = form->Designer())
            designer->Detach(control);
    for (QObject* child : control->children())
        if (auto* c = qobject_cast<TControl*>(child))
            ClearDesignMode(c);
}

void ShowMainForm()
{
    // A negative y is the sign that HideMainForm has moved the window away, so repeated calls do
    // nothing.
    if (AutoHide && MainForm && MainForm->y() < 0) {
        MainForm->move(MainForm->x(), 0);
        MainForm->activateWindow();
        MainForm->setFocus();
    }
}

void HideMainForm()
{
    // A main window 120 high goes to y -116. The y test keeps the stream of mouse moves from
    // moving it again.
    if (AutoHide && MainForm && MainForm->y() >= 0)
        MainForm->move(MainForm->x(), 4 - MainForm->height());
}

TColor ExecuteColorDialog(TColor color)
{
    const std::optional<QColor> chosen = ColorDialog(color.ToQColor());
    return chosen ? TColor::FromQColor(*chosen) : color;
}
