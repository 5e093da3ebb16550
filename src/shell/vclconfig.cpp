#include "vclconfig.h"

#include "design/classregistry.h"
#include "design/language.h"
#include "design/windowcontracts.h"
#include "platform/resources/glyphs.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

QPointer<TfrmVCLConfig> frmVCLConfig;

namespace {

QPushButton* MakeButton(QWidget* parent, const QString& name, int left, int top)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setGeometry(left, top, 75, 25);
    return button;
}

} // namespace

TfrmVCLConfig::TfrmVCLConfig(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmVCLConfig"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedSize(408, 306);

    lbPages = new QLabel(this);
    lbPages->setObjectName(QStringLiteral("lbPages"));
    lbPages->move(8, 0);
    lbComponents = new QLabel(this);
    lbComponents->setObjectName(QStringLiteral("lbComponents"));
    lbComponents->move(144, 0);
    Pages = new QListWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    Pages->setGeometry(0, 17, 136, 227);
    lbPages->setBuddy(Pages);
    Components = new QListWidget(this);
    Components->setObjectName(QStringLiteral("Components"));
    Components->setGeometry(145, 17, 263, 227);
    Components->setIconSize(QSize(24, 24));
    lbComponents->setBuddy(Components);

    btnPRename = MakeButton(this, QStringLiteral("btnPRename"), 8, 248);
    btnPNew = MakeButton(this, QStringLiteral("btnPNew"), 88, 248);
    btnPHide = MakeButton(this, QStringLiteral("btnPHide"), 168, 248);
    for (QPushButton* button : {btnPRename, btnPNew, btnPHide})
        button->setEnabled(false);
    BtnCDown = MakeButton(this, QStringLiteral("BtnCDown"), 248, 248);
    btnCUp = MakeButton(this, QStringLiteral("btnCUp"), 328, 248);
    BtnCDown->setEnabled(false);
    btnCUp->setEnabled(false);

    auto* buttons = new QFrame(this);
    buttons->setObjectName(QStringLiteral("pnlButtons"));
    buttons->setFrameShape(QFrame::Panel);
    buttons->setFrameShadow(QFrame::Sunken);
    buttons->setGeometry(0, 277, 408, 29);
    btnCancel = MakeButton(buttons, QStringLiteral("btnCancel"), 168, 2);
    btnApply = MakeButton(buttons, QStringLiteral("btnApply"), 248, 2);
    btnhelp = MakeButton(buttons, QStringLiteral("btnhelp"), 328, 2);

    connect(Pages, &QListWidget::currentRowChanged, this, [this] { ShowPage(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(btnApply, &QPushButton::clicked, this, [this] { btnApplyClick(); });

    Language1 = new TLanguage(this);
    Language1->SetName(QStringLiteral("Language1"));
    Language1->OnInit = [this](TComponent*) { Language1Init(); };
    Language1->Loaded();
    FormCreate();
}

void TfrmVCLConfig::Language1Init()
{
    SetCaptionText(this, 32354);
    SetCaptionAndHint(lbPages, 32355);
    SetCaptionAndHint(lbComponents, 32356);
    SetCaptionAndHint(btnCancel, 32231);
    SetCaptionAndHint(btnApply, 32237);
    SetCaptionAndHint(btnhelp, 32233);
    SetCaptionAndHint(btnPRename, 32239);
    SetCaptionAndHint(btnPNew, 32241);
    SetCaptionAndHint(btnPHide, 32243);
    SetCaptionAndHint(btnCUp, 32359);
    SetCaptionAndHint(BtnCDown, 32357);
    lbPages->adjustSize();
    lbComponents->adjustSize();
}

void TfrmVCLConfig::FormCreate()
{
    const QSignalBlocker blocker(Pages);
    Pages->clear();
    CurrentPage = -1;
    for (int i = 0; i < CategoryCount(); ++i) {
        QString name;
        GetCategoryName(i, name);
        Pages->addItem(name);
    }
}

void TfrmVCLConfig::ShowPage()
{
    const int page = Pages->currentRow();
    if (page == CurrentPage)
        return;
    CurrentPage = page;
    Components->clear();
    for (int j = 0; j < CategoryClassCount(page); ++j) {
        QString className;
        GetCategoryClassName(page, j, className);
        bool registered = false;
        QString hint;
        GetClassHint(className, registered, hint);
        auto* item = new QListWidgetItem(GlyphIcon(className), hint, Components);
        item->setData(Qt::UserRole, className);
    }
}

void TfrmVCLConfig::btnCancelClick()
{
    Close();
}

void TfrmVCLConfig::btnApplyClick()
{
    Close();
    if (MainForm)
        MainForm->BuildPalette();
}
