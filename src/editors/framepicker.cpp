/*
 * Shows a small modal window of frame buttons and turns one click into changes of a TQRFrame.
 * Execute and ExecuteTable start FFrameBits afresh, Run adds the frame's current sides, places the
 * window, shows the buttons the mask allows and waits, and a click handler changes the bits and
 * closes with mrOk. Only then are the bits written back, so closing the window any other way
 * leaves the caller's frame and flags as they were. FFrameBits has to be cleared before Run,
 * because Run only adds bits to it.
 */
#include "framepicker.h"

#include "design/language.h"
#include "design/speedbutton.h"
#include "platform/dialogs/modalresult.h"
#include "platform/report/qrframe.h"
#include "platform/resources/glyphs.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr int ButtonSize = 25;

// One button of the table: its grid cell, the frame bits it stands for and the string id of its
// hint. The order of the entries counts too, as the constructor numbers the buttons by it and
// Language1Init pairs hints with buttons by the same index.
struct TFrameButtonInfo
{
    int row;
    int column;
    quint16 bits;
    int hintId;
};

// Frame1 .. Frame10 in their places.
constexpr TFrameButtonInfo FrameButtons[] = {
    {0, 0, TfrmFrame::fbSides, 32307},
    {0, 1, TfrmFrame::fbTop, 32308},
    {0, 2, TfrmFrame::fbBottom, 32309},
    {0, 3, TfrmFrame::fbLeft, 32311},
    {0, 4, TfrmFrame::fbRight, 32310},
    {1, 0, TfrmFrame::fbAll, 32312},
    {1, 1, 48, 32313},
    {1, 2, TfrmFrame::fbHorzLines, 32314},
    {1, 3, TfrmFrame::fbVertLines, 32315},
    {1, 4, 0, 32316},
};

} // namespace

TfrmFrame::TfrmFrame(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmFrame"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFrameShape(QFrame::Panel);
    Panel->setFrameShadow(QFrame::Sunken);
    int number = 1;
    for (const TFrameButtonInfo& info : FrameButtons) {
        auto* button = new TSpeedButton(this, Panel);
        button->SetName(QStringLiteral("Frame%1").arg(number));
        button->SetTag(info.bits);
        button->SetFlat(true);
        button->SetBounds(2 + info.column * ButtonSize, 2 + info.row * ButtonSize, ButtonSize,
                          ButtonSize);
        // Frame10 has no bits, so it stays out of the groups and gets the handler that clears
        // everything instead of flipping a tag.
        if (number < 10) {
            // Each a group of its own that may be all up: it shows its own pressed state.
            button->SetGroupIndex(number);
            button->SetAllowAllUp(true);
            connect(button, &QAbstractButton::clicked, this,
                    [this, button] { FrameClick(button); });
        } else {
            connect(button, &QAbstractButton::clicked, this, [this] { Frame10Click(); });
        }
        m_buttons.append(button);
        ++number;
    }
    // This follows the loop because Language1Init walks m_buttons and needs the buttons to exist.
    Language1 = new TLanguage(this);
    Language1->SetName(QStringLiteral("Language1"));
    Language1->OnInit = [this](TComponent*) { Language1Init(); };
    Language1->Loaded();
    FormCreate();
}

void TfrmFrame::FormCreate()
{
    FFrameBits = 0;
    // With 25-pixel buttons side is 129, which makes the panel and the fixed window 131 by 56
    // pixels.
    const int side = 2 + 5 * ButtonSize + 2;
    Panel->setGeometry(0, 0, side + 2, 2 + 2 * ButtonSize + 2 + 2);
    setFixedSize(Panel->size());
}

void TfrmFrame::Language1Init()
{
    SetCaptionText(this, 32306);
    for (int i = 0; i < m_buttons.size(); ++i)
        SetHintText(m_buttons.at(i), FrameButtons[i].hintId);
}

TSpeedButton* TfrmFrame::FrameButton(int number) const
{
    return number >= 1 && number <= m_buttons.size() ? m_buttons.at(number - 1) : nullptr;
}

void TfrmFrame::PlaceBelow(QWidget* control)
{
    if (!control)
        return;
    QPoint topLeft = control->mapToGlobal(QPoint(0, control->height() + 2));
    QScreen* screen = control->screen() ? control->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        // On a screen 1920 pixels wide starting at 0, a 131-pixel window wanted at 1850 would end
        // at 1981 and moves to 1789.
        if (topLeft.x() + width() > area.x() + area.width())
            topLeft.setX(area.x() + area.width() - width());
        // Checked after the right edge, so the left edge wins when the window is wider than the
        // screen.
        if (topLeft.x() < area.x())
            topLeft.setX(area.x());
    }
    move(topLeft);
}

void TfrmFrame::UpdateButtons(quint16 mask)
{
    for (TSpeedButton* button : m_buttons) {
        const quint16 tag = quint16(button->Tag());
        const QIcon glyph = GlyphIcon(button->Name());
        if (glyph.isNull()) {
            button->SetCaption(button->Name());
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        } else {
            button->SetGlyph(glyph);
        }
        // Visible only if the tag adds nothing to the mask: under fbSides (15) tag 8 stays 15 and
        // shows, while tag 48 gives 63 and hides. Tag 0 passes under every mask.
        button->setVisible((mask | tag) == mask);
        // Without this test Frame10 would be set down each time, since its tag of 0 is contained
        // in any bits.
        if (button->GroupIndex() != 0)
            button->SetDown((FFrameBits & tag) == tag);
    }
}

bool TfrmFrame::Run(QWidget* control, TQRFrame* frame, quint16 mask)
{
    PlaceBelow(control);
    if (frame->DrawTop())
        FFrameBits |= fbTop;
    if (frame->DrawBottom())
        FFrameBits |= fbBottom;
    if (frame->DrawLeft())
        FFrameBits |= fbLeft;
    if (frame->DrawRight())
        FFrameBits |= fbRight;
    UpdateButtons(mask);
    if (ShowModal() != mrOk)
        return false;
    frame->SetDrawTop(FFrameBits & fbTop);
    frame->SetDrawBottom(FFrameBits & fbBottom);
    frame->SetDrawLeft(FFrameBits & fbLeft);
    frame->SetDrawRight(FFrameBits & fbRight);
    return true;
}

bool TfrmFrame::Execute(QWidget* control, TQRFrame* frame)
{
    FFrameBits = 0;
    return frame && Run(control, frame, fbSides);
}

bool TfrmFrame::ExecuteTable(QWidget* control, TQRFrame* frame, bool& horzLines, bool& vertLines)
{
    if (!frame)
        return false;
    FFrameBits = 0;
    if (vertLines)
        FFrameBits |= fbVertLines;
    if (horzLines)
        FFrameBits |= fbHorzLines;
    if (!Run(control, frame, fbAll))
        return false;
    // With all sides and vertical lines set the bits are 31; a click on the button tagged 48 makes
    // them 47, so vertLines becomes false and horzLines true.
    vertLines = FFrameBits & fbVertLines;
    horzLines = FFrameBits & fbHorzLines;
    return true;
}

void TfrmFrame::FrameClick(TSpeedButton* sender)
{
    // Exclusive or flips each part by itself: with only the top set (1), the button for all sides
    // (15) gives 14, which is the other three sides without the top.
    FFrameBits ^= quint16(sender->Tag());
    SetModalResult(mrOk);
}

void TfrmFrame::Frame10Click()
{
    FFrameBits = 0;
    SetModalResult(mrOk);
}
