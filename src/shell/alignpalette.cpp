/*
 * Builds a fixed palette of twelve buttons and passes each click to the active design form as an
 * alignment mode. One numbering ties a button's place, glyph, hint and mode together, so these
 * must stay in the same order. The buttons have to exist before the language and glyph steps run
 * over them.
 */
#include "alignpalette.h"

#include "design/designform.h"
#include "design/language.h"
#include "design/speedbutton.h"
#include "platform/resources/glyphs.h"

QPointer<TFrmAlign> FrmAlign;

namespace {

constexpr int ButtonSize = 28;

// Left, top of SB1 to SB12.
constexpr QPoint ButtonPlaces[12] = {
    {0, 0},   {28, 0},  {56, 0},  {84, 0},   {112, 0}, {0, 28},
    {28, 28}, {56, 28}, {84, 28}, {112, 28}, {140, 0}, {140, 28},
};

} // namespace

TFrmAlign::TFrmAlign(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("FrmAlign"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    // Six columns and two rows of 28-pixel buttons: 6 * 28 = 168 wide, 2 * 28 = 56 high.
    setFixedSize(168, 56);
    for (int i = 0; i < 12; ++i) {
        auto* button = new TSpeedButton(this, this);
        button->SetName(QStringLiteral("SB%1").arg(i + 1));
        button->SetTag(i + 1);
        button->SetBounds(ButtonPlaces[i].x(), ButtonPlaces[i].y(), ButtonSize, ButtonSize);
        button->SetFlat(true);
        button->setIconSize(QSize(24, 24));
        connect(button, &QToolButton::clicked, this, [this, button] { SBClick(button); });
        SB[i] = button;
    }
    Language1 = new TLanguage(this);
    Language1->SetName(QStringLiteral("Language1"));
    Language1->OnInit = [this](TComponent*) { Language1Init(); };
    Language1->Loaded();
    FormCreate();
}

void TFrmAlign::FormCreate()
{
    for (int i = 0; i < 12; ++i)
        SB[i]->SetGlyph(GlyphIcon(QStringLiteral("ALLIGN%1").arg(i + 1)));
}

void TFrmAlign::Language1Init()
{
    SetCaptionText(this, 32254);
    // Texts 32255 to 32266 belong to SB1 to SB12.
    for (int i = 0; i < 12; ++i)
        SetHintText(SB[i], 32255 + i);
}

void TFrmAlign::FormShow()
{
    if (!MainForm)
        return;
    const QRect main = MainForm->frameGeometry();
    move(main.left() + main.width() - frameGeometry().width(), main.top() + 20);
}

void TFrmAlign::SBClick(TSpeedButton* sender)
{
    // Tags start at 1 and modes at 0, so SB5 asks for mode 4.
    if (sender && MainForm && MainForm->ActiveDesignForm)
        MainForm->ActiveDesignForm->AlignSelection(sender->Tag() - 1);
}

void TFrmAlign::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    FormShow();
}
