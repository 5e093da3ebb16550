#pragma once

#include "component.h"

#include <QWidget>

// A visual component: a QWidget whose visual parent is also its parent component in the stream.
// Left/Top/Width/Height are pixels; subclasses that keep their own geometry (report controls)
// override SetBounds.
class TControl : public QWidget, public TComponent
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName STORED false)
    Q_PROPERTY(qint32 Tag READ Tag WRITE SetTag)
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)

public:
    explicit TControl(TComponent* owner, QWidget* parent = nullptr);
    ~TControl() override;

    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetLeft(int value) { SetBounds(value, Top(), Width(), Height()); }
    void SetTop(int value) { SetBounds(Left(), value, Width(), Height()); }
    void SetWidth(int value) { SetBounds(Left(), Top(), value, Height()); }
    void SetHeight(int value) { SetBounds(Left(), Top(), Width(), value); }
    virtual void SetBounds(int left, int top, int width, int height);

    // The parent in the component sense: the parent widget when it is a control.
    TControl* Parent() const;
    virtual void SetParent(TControl* parent);

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override { return Parent(); }
    void SetParentComponent(TComponent* parent) override;
    // Child controls owned by `root`, in z-order (bottom first), which is stream order.
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
    // Moves `child` to place `order` among this control's child controls (z-order).
    void SetChildOrder(TComponent* child, int order) override;
};

// A focus event of the focus moving between windows (another window activated, a popup list
// opened or closed): the window keeps its focused control, so it is no entry into or exit from
// that control.
bool IsWindowSwitch(const QEvent* event);
