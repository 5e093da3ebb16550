/*
 * Builds one fixed-size window from a sunken panel holding a picture, captions and a read-only
 * memo, and can reframe that same window as an about box. The constructor lays everything out in
 * pixels first and creates the language component last, because its init handler writes into the
 * finished labels and the memo. Each show event recentres the memo in the panel.
 */
#include "splash.h"

#include "design/language.h"
#include "platform/resources/glyphs.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>

namespace {

// A `pixelSize` of 0 or less keeps the label's default font size; the text is bold either way.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QRect& bounds, int pixelSize)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(bounds);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

} // namespace

TfrmSplash::TfrmSplash(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(337, 256);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setLineWidth(3);
    // The panel takes its size from `rect()`, so the fixed size has to be set before this line.
    panel->setGeometry(rect());
    panel->setAutoFillBackground(true);

    Image1 = new QLabel(panel);
    Image1->setObjectName(QStringLiteral("Image1"));
    const QPixmap picture =
        GlyphPixmap(QStringLiteral("TKELMAR"), QSize(36, 36), devicePixelRatioF());
    Image1->setPixmap(picture);
    Image1->setGeometry(20, 10, 36, 36);

    lbName = MakeLabel(panel, QStringLiteral("lbName"), QRect(72, 8, 249, 25), 21);
    lbVersion = MakeLabel(panel, QStringLiteral("lbVersion"), QRect(72, 38, 129, 15), 11);
    lbQrVersion = MakeLabel(panel, QStringLiteral("lbQrVersion"), QRect(200, 38, 121, 15), 11);
    // The version of the report components the program prints with.
    lbQrVersion->setText(QStringLiteral("Reports 2.0"));

    Memo1 = new QPlainTextEdit(panel);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setGeometry(12, 56, 313, 153);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    lbLoading = MakeLabel(panel, QStringLiteral("lbLoading"), QRect(8, 224, 313, 25), 16);
    // Starting from the label's own font keeps the bold 16 pixel setting while only the families
    // change.
    QFont loading = lbLoading->font();
    loading.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    lbLoading->setFont(loading);

    Language1 = new TLanguage(this);
    Language1->SetName(QStringLiteral("Language1"));
    // The handler is assigned before `Loaded()`, so it is in place for whatever that call
    // triggers.
    Language1->OnInit = [this](TComponent*) { Language1Init(); };
    Language1->Loaded();

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmSplash::Language1Init()
{
    SetCaptionText(this, 32003);
    SetCaptionText(lbName, 32000);
    SetCaptionText(lbVersion, 32001);
    SetCaptionText(lbLoading, 32012);
    Memo1->clear();
}

void TfrmSplash::MakeAboutBox()
{
    // Qt hides a window whose flags change, so the caller has to show the form after this method.
    // The 25 added pixels make it 337 by 281, and the panel is stretched to match.
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedSize(width(), height() + 25);
    if (auto* panel = findChild<QFrame*>(QStringLiteral("Panel1")))
        panel->setGeometry(rect());
    lbLoading->clear();
}

void TfrmSplash::FormShow()
{
    QWidget* panel = Memo1->parentWidget();
    // With the panel 337 wide and the memo 313, the memo lands at x = 12.
    Memo1->move((panel->width() - Memo1->width()) / 2, Memo1->y());
}

void TfrmSplash::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    FormShow();
}
