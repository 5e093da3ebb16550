/*
 * Builds the dialog in code, shows the design settings in its controls and copies them back when
 * OK is clicked. The constructor makes the widgets first, then attaches the language texts, then
 * loads the values through FormCreate and last fixes the window size. Edits stay in the controls
 * until btnOkClick, so Cancel has nothing to undo. OK and Cancel both set a modal result, and call
 * Close themselves only when the form is not modal.
 */
#include "configdialog.h"

#include "design/kelbasic.h"
#include "design/language.h"
#include "platform/dialogs/modalresult.h"
#include "shell/helpwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

namespace {

// The grid steps divide when controls snap: the edits offer no step below 1, and every step
// above it that the settings accept.
constexpr int MaxGrid = std::numeric_limits<qint32>::max();

QCheckBox* MakeCheckBox(QWidget* parent, const QString& name)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    // The text stands at the left of the box.
    box->setLayoutDirection(Qt::RightToLeft);
    return box;
}

QSpinBox* MakeGridEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(name);
    // QSpinBox stops at 99 unless given a range, and it clamps: a stored step of 0 would show as 1
    // and be saved as 1 on OK.
    edit->setRange(1, MaxGrid);
    return edit;
}

QPushButton* MakeButton(QWidget* parent, const QString& name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setMinimumWidth(75);
    return button;
}

} // namespace

TfrmConfig::TfrmConfig(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmConfig"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);

    lbMainSettings = new QGroupBox(this);
    lbMainSettings->setObjectName(QStringLiteral("lbMainSettings"));
    auto* grid = new QGridLayout(lbMainSettings);
    cbAutoHide = MakeCheckBox(lbMainSettings, QStringLiteral("cbAutoHide"));
    cbKeepInParent = MakeCheckBox(lbMainSettings, QStringLiteral("cbKeepInParent"));
    cbShowNames = MakeCheckBox(lbMainSettings, QStringLiteral("cbShowNames"));
    cbGridOn = MakeCheckBox(lbMainSettings, QStringLiteral("cbGridOn"));
    lbGridX = new QLabel(lbMainSettings);
    lbGridX->setObjectName(QStringLiteral("lbGridX"));
    aGridX = MakeGridEdit(lbMainSettings, QStringLiteral("aGridX"));
    // With a buddy set, a mnemonic in the label's caption moves the focus to the edit.
    lbGridX->setBuddy(aGridX);
    lbGridY = new QLabel(lbMainSettings);
    lbGridY->setObjectName(QStringLiteral("lbGridY"));
    aGridY = MakeGridEdit(lbMainSettings, QStringLiteral("aGridY"));
    lbGridY->setBuddy(aGridY);
    grid->addWidget(cbAutoHide, 0, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(cbKeepInParent, 1, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(cbShowNames, 2, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(cbGridOn, 3, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(lbGridX, 4, 0);
    grid->addWidget(aGridX, 4, 1, Qt::AlignLeft);
    grid->addWidget(lbGridY, 5, 0);
    grid->addWidget(aGridY, 5, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    layout->addWidget(lbMainSettings);

    gbCharSet = new QGroupBox(this);
    gbCharSet->setObjectName(QStringLiteral("gbCharSet"));
    auto* charSetLayout = new QVBoxLayout(gbCharSet);
    cbCharSet = new QComboBox(gbCharSet);
    cbCharSet->setObjectName(QStringLiteral("cbCharSet"));
    charSetLayout->addWidget(cbCharSet);
    layout->addWidget(gbCharSet);
    layout->addStretch(1);

    pnlButtons = new QFrame(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    pnlButtons->setFrameShape(QFrame::Panel);
    pnlButtons->setFrameShadow(QFrame::Sunken);
    auto* buttons = new QHBoxLayout(pnlButtons);
    buttons->setContentsMargins(4, 3, 4, 3);
    buttons->addStretch(1);
    btnOk = MakeButton(pnlButtons, QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = MakeButton(pnlButtons, QStringLiteral("btnCancel"));
    btnHelp = MakeButton(pnlButtons, QStringLiteral("btnHelp"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnHelp);
    layout->addWidget(pnlButtons);

    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        SetModalResult(mrCancel);
        if (!Modal())
            Close();
    });
    // The help context is read at the click, so a value set after construction counts.
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpContext(HelpContext()); });

    Language1 = new TLanguage(this);
    Language1->SetName(QStringLiteral("Language1"));
    // Assigned before Loaded(), so that the handler is in place if the texts are set from there.
    Language1->OnInit = [this](TComponent*) { Language1Init(); };
    Language1->Loaded();
    FormCreate();
    // Comes last because sizeHint() depends on the captions and on the character set names. The
    // width is at least 320 and the height is the layout's own: a hint of 280 x 300 gives 320 x
    // 300.
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
}

// The ids do not follow the order of the controls (cbShowNames has 32302, cbGridOn 32296), so look
// them up rather than count on. Each grid edit takes the id after its label's, such as 32299 after
// 32298.
void TfrmConfig::Language1Init()
{
    SetCaptionText(this, 32289);
    SetCaptionText(lbMainSettings, 32290);
    SetCaptionAndHint(cbAutoHide, 32291);
    SetCaptionAndHint(cbKeepInParent, 32293);
    SetCaptionAndHint(cbShowNames, 32302);
    SetCaptionAndHint(cbGridOn, 32296);
    SetCaptionAndHint(lbGridX, 32298);
    SetHintText(aGridX, 32299);
    SetCaptionAndHint(lbGridY, 32300);
    SetHintText(aGridY, 32301);
    SetCaptionText(gbCharSet, 32304);
    SetCaptionAndHint(btnOk, 32229);
    SetCaptionAndHint(btnCancel, 32231);
    SetCaptionAndHint(btnHelp, 32233);
}

void TfrmConfig::FormCreate()
{
    cbAutoHide->setChecked(AutoHide);
    cbKeepInParent->setChecked(KeepInParent);
    cbShowNames->setChecked(ShowBandNames);
    cbGridOn->setChecked(GridOn);
    aGridX->setValue(GridX);
    aGridY->setValue(GridY);
    QStringList names = DesignCharsetIdents();
    names.sort();
    cbCharSet->clear();
    cbCharSet->addItems(names);
    // Adding items to an empty combo box selects the first one. Without this reset, a DefCharSet
    // that is not in the list would show as that first name, and OK would store it.
    cbCharSet->setCurrentIndex(-1);
    // The match ignores case, so OK may store the listed spelling in place of the one DefCharSet
    // had.
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(DefCharSet, Qt::CaseInsensitive) == 0)
            cbCharSet->setCurrentIndex(i);
}

// With no character set selected (index -1) DefCharSet keeps its value, even one the list does not
// know.
void TfrmConfig::btnOkClick()
{
    AutoHide = cbAutoHide->isChecked();
    KeepInParent = cbKeepInParent->isChecked();
    GridOn = cbGridOn->isChecked();
    GridX = aGridX->value();
    GridY = aGridY->value();
    ShowBandNames = cbShowNames->isChecked();
    // The character set too applies only on OK.
    if (cbCharSet->currentIndex() >= 0)
        DefCharSet = cbCharSet->currentText();
    // Set after the settings are taken over, so whoever acts on mrOk finds the new values.
    SetModalResult(mrOk);
    if (!Modal())
        Close();
}
