#include "speedbareditor.h"

#include "design/kelbutton.h"
#include "design/language.h"
#include "design/windowcontracts.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

QPointer<TfrmSpeedBarEditor> frmSpeedBarEditor;

TfrmSpeedBarEditor::TfrmSpeedBarEditor(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmSpeedBarEditor"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedSize(353, 273);
    SetHelpContext(1055);

    lbCategorie = new QLabel(this);
    lbCategorie->setObjectName(QStringLiteral("lbCategorie"));
    lbCategorie->setGeometry(8, 8, 120, 16);
    Categories = new QListWidget(this);
    Categories->setObjectName(QStringLiteral("Categories"));
    Categories->setGeometry(8, 26, 120, 160);
    lbCategorie->setBuddy(Categories);
    lbCommands = new QLabel(this);
    lbCommands->setObjectName(QStringLiteral("lbCommands"));
    lbCommands->setGeometry(136, 8, 209, 16);
    Commands = new QListWidget(this);
    Commands->setObjectName(QStringLiteral("Commands"));
    Commands->setGeometry(136, 26, 209, 160);
    Commands->setIconSize(QSize(20, 20));
    lbCommands->setBuddy(Commands);
    msgSpeedInfo = new QLabel(this);
    msgSpeedInfo->setObjectName(QStringLiteral("msgSpeedInfo"));
    msgSpeedInfo->setWordWrap(true);
    msgSpeedInfo->setGeometry(8, 192, 337, 40);

    btnReset = new QPushButton(this);
    btnReset->setObjectName(QStringLiteral("btnReset"));
    btnReset->setGeometry(104, 240, 75, 25);
    btnReset->setEnabled(false);
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(186, 240, 75, 25);
    btnHelp = new QPushButton(this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setGeometry(268, 240, 75, 25);

    connect(Categories, &QListWidget::currentRowChanged, this, [this] { ShowCategory(); });
    connect(Commands, &QListWidget::itemDoubleClicked, this, [this] { CommandsDblClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { Close(); });

    Language1 = new TLanguage(this);
    Language1->SetName(QStringLiteral("Language1"));
    Language1->OnInit = [this](TComponent*) { Language1Init(); };
    Language1->Loaded();
}

void TfrmSpeedBarEditor::Language1Init()
{
    SetCaptionText(this, 32253);
    SetCaptionText(lbCategorie, 32251);
    SetCaptionText(lbCommands, 32252);
    SetCaptionText(msgSpeedInfo, 32250);
    SetCaptionText(btnReset, 32236);
    SetCaptionText(btnClose, 32235);
    SetCaptionText(btnHelp, 32233);
}

void TfrmSpeedBarEditor::FormActivate()
{
    FLastCategory = -1;
    const QSignalBlocker blocker(Categories);
    Categories->clear();
    Commands->clear();
    if (MainForm)
        for (const TSpeedCategory& category : MainForm->SpeedCategories)
            Categories->addItem(category.Name);
    if (Categories->count() > 0) {
        Categories->setCurrentRow(0);
        ShowCategory();
    }
}

void TfrmSpeedBarEditor::ShowCategory()
{
    const int index = Categories->currentRow();
    if (index == FLastCategory)
        return;
    Commands->clear();
    if (MainForm && index >= 0 && index < MainForm->SpeedCategories.size()) {
        for (const auto& [hint, button] : MainForm->SpeedCategories.at(index).Buttons) {
            auto* item = new QListWidgetItem(hint, Commands);
            if (auto* kelButton = qobject_cast<TKelButton*>(button.data())) {
                item->setIcon(kelButton->Glyph());
                item->setData(Qt::UserRole, kelButton->Name());
            }
        }
    }
    FLastCategory = index;
}

void TfrmSpeedBarEditor::CommandsDblClick()
{
    QApplication::beep();
    if (QListWidgetItem* item = Commands->currentItem(); item && MainForm)
        MainForm->HideSpeedButton(item->data(Qt::UserRole).toString());
}

void TfrmSpeedBarEditor::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    FormActivate();
}
