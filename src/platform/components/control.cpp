#include "control.h"

#include <QFocusEvent>
#include <algorithm>

TControl::TControl(TComponent* owner, QWidget* parent) : QWidget(parent), TComponent(this, owner) {}

TControl::~TControl()
{
    DestroyComponents();
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    // A window's Left and Top are the place of its frame, as x() and y() give them back; placing
    // its inside there would move it by the frame at every open and save of its file.
    if (isWindow()) {
        move(left, top);
        resize(std::max(0, width), std::max(0, height));
        return;
    }
    setGeometry(left, top, std::max(0, width), std::max(0, height));
}

int TControl::StreamedBound(TBound bound) const
{
    switch (bound) {
    case TBound::Left:
        return Left();
    case TBound::Top:
        return Top();
    case TBound::Width:
        return Width();
    case TBound::Height:
        return Height();
    }
    return 0;
}

void TControl::SetStreamedBound(TBound bound, int value)
{
    switch (bound) {
    case TBound::Left:
        SetLeft(value);
        break;
    case TBound::Top:
        SetTop(value);
        break;
    case TBound::Width:
        SetWidth(value);
        break;
    case TBound::Height:
        SetHeight(value);
        break;
    }
}

TControl* TControl::Parent() const
{
    return qobject_cast<TControl*>(parentWidget());
}

void TControl::SetParent(TControl* parent)
{
    if (parent == Parent())
        return;
    // Controls are visible unless they were hidden on purpose, as in the class library.
    const bool hiddenOnPurpose = testAttribute(Qt::WA_WState_ExplicitShowHide) && isHidden();
    setParent(parent);
    if (parent && !hiddenOnPurpose)
        show();
}

void TControl::SetParentComponent(TComponent* parent)
{
    if (auto* control = parent ? qobject_cast<TControl*>(parent->object()) : nullptr)
        SetParent(control);
}

void TControl::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root)
{
    for (QObject* child : children()) {
        auto* control = qobject_cast<TControl*>(child);
        if (control && control->Owner() == root && control->HasParent())
            proc(control);
    }
    // A control that is the root also writes what it owns that sits on no parent (data sets,
    // data sources), after its child controls.
    if (root == this)
        TComponent::GetChildren(proc, root);
}

void TControl::SetChildOrder(TComponent* child, int order)
{
    auto* control = child ? qobject_cast<TControl*>(child->object()) : nullptr;
    if (!control || control->parentWidget() != this)
        return;
    QList<TControl*> siblings;
    for (QObject* object : children())
        if (auto* sibling = qobject_cast<TControl*>(object); sibling && sibling != control)
            siblings.append(sibling);
    order = std::clamp(order, 0, int(siblings.size()));
    if (order < siblings.size())
        control->stackUnder(siblings.at(order));
    else
        control->raise();
}

bool IsWindowSwitch(const QEvent* event)
{
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}
