#include "control.h"

TControl::TControl(TComponent* owner, QWidget* parent) : QWidget(parent), TComponent(this, owner) {}

TControl::~TControl()
{
    DestroyComponents();
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, std::max(0, width), std::max(0, height));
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
        if (control && control->Owner() == root)
            proc(control);
    }
}
