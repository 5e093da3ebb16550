#pragma once

// The designer hook: one per program, installed as an event filter on every designing widget
// of every design window. It turns their mouse and key input into selecting, inserting,
// dragging, deleting and the design popup menu.

#include "platform/components/graphics.h"

#include <QObject>
#include <QPoint>

class QEvent;
class TComponent;
class TControl;
class TCustomKelDesignForm;

// A pointer this close to the top of a report brings an auto-hidden main window back.
constexpr int AutoHideMargin = 10;

class TKelDesigner : public QObject
{
    Q_OBJECT

public:
    explicit TKelDesigner(QObject* parent = nullptr);

    // Handles one input event of a designing control; true when the event is consumed.
    bool IsDesignMsg(TControl* sender, QEvent* event);
    // Marks the active report modified.
    virtual void NotifyModified();

    // Starts filtering `widget` (a designing control or the window's scroll area).
    void Attach(QWidget* widget);
    void Detach(QWidget* widget);

    bool MouseDown = false;
    int DownX = 0, DownY = 0;
    bool Moving = false;
    int OriginX = 0, OriginY = 0;
    int OffsetX = 0, OffsetY = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Insert(TControl* sender, QPoint local);
    void EmptyAreaPressed(QWidget* area);
};

// The window a component belongs to: the design window among its owners, or null.
TCustomKelDesignForm* OwnerDesignForm(const TComponent* component);

// Climbs from a control owned by another control (a band-name label) to the control that the
// design window owns; `offset` collects the negated positions climbed past.
void FindOwnerControl(TControl*& control, int& offsetX, int& offsetY);

// Marks a control tree designing and enabled (installing its window's designer), or clears it.
void SetDesignMode(TControl* control);
void ClearDesignMode(TControl* control);

// A table or query dropped on a report: its data window lists it.
void DataSetInserted(TCustomKelDesignForm* form, TComponent* component);

// Slide an auto-hidden main window down and up again.
void ShowMainForm();
void HideMainForm();

// A colour dialog preset to `color`; the chosen colour, or `color` when cancelled.
TColor ExecuteColorDialog(TColor color);
