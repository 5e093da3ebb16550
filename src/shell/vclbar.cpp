/*
 * Keeps a row of class buttons, separators and gaps in one list and scrolls through it an entry at
 * a time. New entries are appended at the position computed from the last one, while the layout
 * pass recomputes the positions from the scroll index on, hides what does not fit and switches the
 * scroll buttons. That pass runs after each scroll step and each resize, but not after an append.
 * The pending class is not stored anywhere: it is read back from the name of the button that is
 * down.
 */
#include "vclbar.h"

#include "design/kelbasic.h"
#include "design/kelbutton.h"
#include "platform/dialogs/dialogs.h"
#include "platform/resources/glyphs.h"

#include <QFrame>
#include <QResizeEvent>

namespace {

constexpr int ButtonTop = 2;
constexpr int ButtonSize = 28;
constexpr int ScrollWidth = 16;
constexpr int GapWidth = 10;
constexpr int ClassGroup = 255;
const QString ClassButtonPrefix = QStringLiteral("VCL_");

} // namespace

TKelVCLBar::TKelVCLBar(TComponent* owner, QWidget* parent) : TControl(owner, parent)
{
    // Construction goes on after a missing glyph: each button still works without one.
    ArrowButton = MakeFixedButton(QStringLiteral("ArrowButton"), QStringLiteral("Arrow"),
                                  QStringLiteral("BARROW"), 5, ButtonSize);
    LeftButton = MakeFixedButton(QStringLiteral("LeftButton"), QStringLiteral("Left"),
                                 QStringLiteral("BLEFT"), 34, ScrollWidth);
    // The position is provisional: `Arrange` puts the button 20 pixels from the right edge
    // whenever the bar is resized.
    RightButton = MakeFixedButton(QStringLiteral("RightButton"), QStringLiteral("Right"),
                                  QStringLiteral("BRIGHT"), width() - 20, ScrollWidth);
    LeftButton->setEnabled(false);
    RightButton->setEnabled(false);
    connect(LeftButton, &QToolButton::clicked, this, [this] { ScrollLeft(); });
    connect(RightButton, &QToolButton::clicked, this, [this] { ScrollRight(); });
}

TKelVCLBar::~TKelVCLBar()
{
    // The list is emptied first, so that it holds no pointers to buttons while the components are
    // destroyed.
    m_items.clear();
    DestroyComponents();
}

TKelButton* TKelVCLBar::MakeFixedButton(const QString& name, const QString& hint,
                                        const QString& glyph, int left, int width)
{
    auto* button = new TKelButton(this, this);
    button->SetName(name);
    button->SetBounds(left, ButtonTop, width, ButtonSize);
    button->setToolTip(hint);
    button->SetFlat(true);
    LoadClassGlyph(button, glyph);
    return button;
}

void TKelVCLBar::LoadClassGlyph(TKelButton* button, const QString& resourceName)
{
    const QIcon glyph = GlyphIcon(resourceName);
    if (glyph.isNull()) {
        ShowMessage(GlyphMissingMessage(resourceName));
        return;
    }
    button->SetGlyph(glyph);
    // The size depends on the button's width, so the bounds must be set before the glyph is
    // loaded. A 28 pixel button gets a 24 by 24 icon, a 16 pixel scroll button 12 by 24.
    button->setIconSize(QSize(button->width() - 4, ButtonSize - 4).boundedTo(QSize(24, 24)));
}

TKelButton* TKelVCLBar::AddButton(const QString& className)
{
    auto* button = new TKelButton(this, this);
    button->SetBounds(NextX(), ButtonTop, ButtonSize, ButtonSize);
    button->setToolTip(className.mid(1, 255));
    button->SetFlat(true);
    LoadClassGlyph(button, className);
    // `GetSelectedClassName` cuts this prefix off again to recover the class, so the two must
    // change together.
    button->SetName(ClassButtonPrefix + className);
    button->SetGroupIndex(ClassGroup);
    connect(button, &QToolButton::clicked, this, [this] { ButtonClick(); });
    button->show();
    m_items.append(button);
    return button;
}

void TKelVCLBar::AddGap()
{
    // The null entry has no widget; `NextX` and `Arrange` each count it as 10 pixels.
    m_items.append(nullptr);
}

void TKelVCLBar::AddSeparator()
{
    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::VLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(NextX(), ButtonTop, 5, ButtonSize);
    bevel->show();
    m_items.append(bevel);
}

int TKelVCLBar::NextX() const
{
    // Walks back to the last real item, adding up the gaps behind it. A button at 53 followed by
    // one gap gives 53 + 28 + 1 + 10 = 92; an empty list gives `StartX`.
    int gaps = 0;
    for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
        const QWidget* item = m_items.at(i);
        if (!item) {
            gaps += GapWidth;
            continue;
        }
        return item->x() + item->width() + 1 + gaps;
    }
    return StartX + gaps;
}

void TKelVCLBar::Arrange()
{
    RightButton->move(width() - 20, RightButton->y());
    int x = StartX;
    ArrowButton->SetGroupIndex(ClassGroup);
    LeftButton->setEnabled(ScrollIndex > 0);
    RightButton->setEnabled(false);
    for (int i = 0; i < m_items.size() && i < ScrollIndex; ++i)
        if (QWidget* item = m_items.at(i))
            item->setVisible(false);
    // On a bar 200 wide the right button stands at 180. Buttons go to 53, 81, 109 and 137, the
    // last ending at 165; the next would end at 193, so it is hidden and the right button is
    // enabled.
    for (qsizetype i = std::max(0, ScrollIndex); i < m_items.size(); ++i) {
        QWidget* item = m_items.at(i);
        if (!item) {
            x += GapWidth;
            continue;
        }
        item->move(x, item->y());
        x += item->width();
        const bool fits = item->x() + item->width() <= RightButton->x();
        item->setVisible(fits);
        if (!fits)
            RightButton->setEnabled(true);
    }
}

void TKelVCLBar::ScrollLeft()
{
    if (ScrollIndex <= 0)
        return;
    --ScrollIndex;
    Arrange();
    update();
}

void TKelVCLBar::ScrollRight()
{
    // The right button is enabled only while an item is hidden at the right, so the index
    // stays below the number of items.
    if (ScrollIndex >= m_items.size())
        return;
    ++ScrollIndex;
    Arrange();
    update();
}

void TKelVCLBar::ButtonClick()
{
    // Shift is sampled at the click, and `ResetSelection` uses the stored answer later, when the
    // key may be up again.
    Sticky = IsShiftDown();
}

void TKelVCLBar::SelectArrow()
{
    ArrowButton->SetDown(true);
}

void TKelVCLBar::ResetSelection()
{
    if (!Sticky)
        ArrowButton->SetDown(true);
}

QString TKelVCLBar::GetSelectedClassName() const
{
    for (QWidget* item : m_items) {
        // Gaps and separators give null here and are skipped. The arrow is not in the list, so
        // when it alone is down the result is empty.
        auto* button = qobject_cast<TKelButton*>(item);
        if (button && button->Down())
            return button->Name().mid(ClassButtonPrefix.size(), 255);
    }
    return {};
}

void TKelVCLBar::resizeEvent(QResizeEvent* event)
{
    TControl::resizeEvent(event);
    Arrange();
}

QSize TKelVCLBar::sizeHint() const
{
    return {NextX() + 20, ButtonTop + ButtonSize + 2};
}

QSize TKelVCLBar::minimumSizeHint() const
{
    return {StartX + 20, ButtonTop + ButtonSize + 2};
}
