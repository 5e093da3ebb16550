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
    Q_PROPERTY(int Left READ StreamedLeft WRITE SetStreamedLeft)
    Q_PROPERTY(int Top READ StreamedTop WRITE SetStreamedTop)
    Q_PROPERTY(int Width READ StreamedWidth WRITE SetStreamedWidth)
    Q_PROPERTY(int Height READ StreamedHeight WRITE SetStreamedHeight)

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

    // Left, Top, Width and Height as streams read and write them: the control's place and size,
    // unless the control keeps what its file said (a self-sizing label, a report on its form).
    enum class TBound { Left, Top, Width, Height };
    virtual int StreamedBound(TBound bound) const;
    virtual void SetStreamedBound(TBound bound, int value);
    int StreamedLeft() const { return StreamedBound(TBound::Left); }
    int StreamedTop() const { return StreamedBound(TBound::Top); }
    int StreamedWidth() const { return StreamedBound(TBound::Width); }
    int StreamedHeight() const { return StreamedBound(TBound::Height); }
    void SetStreamedLeft(int value) { SetStreamedBound(TBound::Left, value); }
    void SetStreamedTop(int value) { SetStreamedBound(TBound::Top, value); }
    void SetStreamedWidth(int value) { SetStreamedBound(TBound::Width, value); }
    void SetStreamedHeight(int value) { SetStreamedBound(TBound::Height, value); }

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
