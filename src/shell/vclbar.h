#pragma once

// One page of the component bar: an arrow button, two scroll buttons and one flat button per
// class of a palette category. The class button that is down is the class pending for
// insertion; a class picked with Shift held stays pending after each insertion.

#include "platform/components/control.h"

#include <QList>

class TKelButton;

class TKelVCLBar : public TControl
{
    Q_OBJECT

public:
    explicit TKelVCLBar(TComponent* owner, QWidget* parent = nullptr);
    ~TKelVCLBar() override;

    // Appends a class button for `className` (hint: the name without its first letter).
    TKelButton* AddButton(const QString& className);
    virtual void AddGap();
    virtual void AddSeparator();
    // The left edge for the next appended item.
    int NextX() const;
    // Lays the items out from ScrollIndex and sets the scroll buttons' state.
    void Arrange();
    void ScrollLeft();
    void ScrollRight();
    void ButtonClick();
    // The arrow goes down (nothing pending).
    void SelectArrow();
    // After an insertion: the arrow goes down unless the class was picked with Shift.
    void ResetSelection();
    // The class name of the class button that is down; "" when none is.
    QString GetSelectedClassName() const;

    // Items left to right: class buttons, separators, null for a gap. The page owns them.
    const QList<QWidget*>& ItemList() const { return m_items; }
    TKelButton* ArrowButton = nullptr;
    TKelButton* LeftButton = nullptr;
    TKelButton* RightButton = nullptr;
    int ScrollIndex = 0;
    bool Sticky = false;
    int StartX = 53;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TKelButton* MakeFixedButton(const QString& name, const QString& hint, const QString& glyph,
                                int left, int width);
    void LoadClassGlyph(TKelButton* button, const QString& resourceName);

    QList<QWidget*> m_items;
};
