#include "speedbutton.h"

#include <QResizeEvent>

TSpeedButton::TSpeedButton(TComponent* owner, QWidget* parent)
    : QToolButton(parent), TComponent(this, owner)
{
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setFocusPolicy(Qt::NoFocus); // speed buttons never take the focus
    resize(25, 25);
    FitGlyph(size());
}

TSpeedButton::~TSpeedButton()
{
    DestroyComponents();
}

void TSpeedButton::SetBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, std::max(0, width), std::max(0, height));
    FitGlyph(size());
}

// The glyph fills the button but for a small margin for the button's own frame.
void TSpeedButton::FitGlyph(const QSize& buttonSize)
{
    const int side = std::max(1, std::min(buttonSize.width(), buttonSize.height()) - 5);
    setIconSize(QSize(side, side));
}

QList<TSpeedButton*> TSpeedButton::GroupMembers() const
{
    QList<TSpeedButton*> members;
    if (m_groupIndex == 0 || !parentWidget())
        return members;
    const auto siblings = parentWidget()->findChildren<TSpeedButton*>(Qt::FindDirectChildrenOnly);
    for (TSpeedButton* sibling : siblings)
        if (sibling != this && sibling->m_groupIndex == m_groupIndex)
            members.append(sibling);
    return members;
}

void TSpeedButton::ReleaseOthers()
{
    for (TSpeedButton* other : GroupMembers())
        other->setChecked(false);
}

void TSpeedButton::SetAllowAllUp(bool value)
{
    m_allowAllUp = value;
    for (TSpeedButton* other : GroupMembers())
        other->m_allowAllUp = value;
}

void TSpeedButton::SetGroupIndex(int value)
{
    if (value == m_groupIndex)
        return;
    m_groupIndex = value;
    if (value == 0) {
        setChecked(false);
        setCheckable(false);
        return;
    }
    setCheckable(true);
    if (isChecked())
        ReleaseOthers();
}

void TSpeedButton::SetDown(bool value)
{
    if (m_groupIndex == 0)
        value = false;
    if (value == isChecked())
        return;
    if (!value && !m_allowAllUp)
        return;
    setChecked(value);
    if (value)
        ReleaseOthers();
}

// A click on a group member: an up button goes down; the down button comes up only when the
// group allows all up. The click itself is reported either way.
void TSpeedButton::nextCheckState()
{
    if (m_groupIndex == 0)
        return;
    SetDown(!isChecked());
}

void TSpeedButton::resizeEvent(QResizeEvent* event)
{
    QToolButton::resizeEvent(event);
    FitGlyph(event->size());
}
