/*
 * Shows the parameters of a query in a list beside controls for type, value source and value, and
 * writes edits straight into the parameter objects. Two notions of "chosen" run side by side: the
 * current row decides what the controls display, the selected rows decide what a change is written
 * to. Moving in the list refills the controls through ParamEnter, which writes nothing; user
 * actions on the controls go to the selected parameters and then call Changed. A typed value is
 * stored when the edit loses the focus or OK is clicked. The list rows and m_params run in
 * parallel, so both must be filled and cleared together.
 */
#include "data/parameditor.h"

#include "data/buttonpanel.h"
#include "data/dialogkeys.h"
#include "data/paramtext.h"
#include "design/language.h"
#include "platform/components/application.h"
#include "platform/components/control.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/modalresult.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Panel2 keeps this width at any form size; its widest child, rgValue, ends at 4 + 149 = 153.
constexpr int kSideWidth = 157;

// cbDataType's entries: their texts are 32438 onwards in this order.
constexpr TFieldType kEntryTypes[] = {ftBCD,      ftBoolean, ftCurrency, ftDate,
                                      ftDateTime, ftFloat,   ftInteger,  ftSmallint,
                                      ftString,   ftTime,    ftWord};
// The text number is this plus the entry's index, so ftBCD has 32438 and ftWord, at index 10, has
// 32448. Inserting or moving a type in kEntryTypes shifts the captions against the types.
constexpr int kFirstTypeText = 32438;

} // namespace

// An index outside the list, such as the -1 of a combo box with nothing chosen, gives ftUnknown.
TFieldType TfrmSQLParams::DataTypeOfEntry(int index)
{
    if (index < 0 || index >= int(std::size(kEntryTypes)))
        return ftUnknown;
    return kEntryTypes[index];
}

int TfrmSQLParams::EntryOfDataType(TFieldType type)
{
    for (int i = 0; i < int(std::size(kEntryTypes)); ++i)
        if (kEntryTypes[i] == type)
            return i;
    return -1;
}

TfrmSQLParams::TfrmSQLParams(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmSQLParams"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetHelpContext(1150);
    SetPosition(poScreenCenter);

    Param = new QListWidget(this);
    Param->setObjectName(QStringLiteral("Param"));
    Param->setSelectionMode(QAbstractItemView::ExtendedSelection);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lbDataType = new QLabel(Panel2);
    lbDataType->setObjectName(QStringLiteral("lbDataType"));
    lbDataType->setGeometry(8, 8, 141, 16);
    cbDataType = new QComboBox(Panel2);
    cbDataType->setObjectName(QStringLiteral("cbDataType"));
    cbDataType->setGeometry(8, 26, 141, 24);
    lbDataType->setBuddy(cbDataType);

    rgValue = new QGroupBox(Panel2);
    rgValue->setObjectName(QStringLiteral("rgValue"));
    rgValue->setGeometry(4, 58, 149, 64);
    rbRuntime = new QRadioButton(rgValue);
    rbRuntime->setObjectName(QStringLiteral("rbRuntime"));
    rbMaster = new QRadioButton(rgValue);
    rbMaster->setObjectName(QStringLiteral("rbMaster"));
    auto* choices = new QVBoxLayout(rgValue);
    choices->setContentsMargins(6, 6, 2, 6);
    choices->addWidget(rbRuntime);
    choices->addWidget(rbMaster);
    m_valueGroup = new QButtonGroup(this);
    m_valueGroup->addButton(rbRuntime, 0);
    m_valueGroup->addButton(rbMaster, 1);

    lbValue = new QLabel(Panel2);
    lbValue->setObjectName(QStringLiteral("lbValue"));
    lbValue->setGeometry(8, 132, 141, 16);
    edValue = new QLineEdit(Panel2);
    edValue->setObjectName(QStringLiteral("edValue"));
    edValue->setGeometry(8, 150, 141, 22);
    lbValue->setBuddy(edValue);

    Panel1 = CreateButtonPanel(this);
    btnOk = CreatePanelButton(Panel1, "btnOk");
    btnOk->setDefault(true);
    btnHelp = CreatePanelButton(Panel1, "btnHelp");

    connect(Param, &QListWidget::itemClicked, this, [this] { ParamEnter(); });
    connect(Param, &QListWidget::itemDoubleClicked, this, [this] { ParamEnter(); });
    connect(Param, &QListWidget::currentRowChanged, this, [this] { ParamEnter(); });
    Param->installEventFilter(this);
    // activated and buttonClicked come from the user only: filling the controls writes nothing.
    connect(cbDataType, &QComboBox::activated, this, [this] { cbDataTypeChange(); });
    connect(m_valueGroup, &QButtonGroup::idClicked, this, [this](int id) { rgValueClick(id); });
    edValue->installEventFilter(this);
    // A value that is refused keeps the editor open on it.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        if (edValueExit())
            SetModalResult(mrOk);
    });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });

    Language1 = new TLanguage(this);
    Language1->SetName(QStringLiteral("Language1"));
    Language1->OnInit = [this](TComponent*) { Language1Init(); };
    Language1->Loaded();
    FormCreate();
    resize(315, 230);
}

void TfrmSQLParams::FormCreate()
{
    FQuery = nullptr;
}

void TfrmSQLParams::Language1Init()
{
    SetCaption(QStringLiteral("SQL Parameters"));
    SetCaptionText(lbDataType, 32450);
    SetCaptionText(lbValue, 32451);
    SetCaptionAndHint(btnOk, 32229);
    SetCaptionAndHint(btnHelp, 32233);
    const QSignalBlocker blocker(cbDataType);
    cbDataType->clear();
    for (int i = 0; i < int(std::size(kEntryTypes)); ++i)
        cbDataType->addItem(LoadText(kFirstTypeText + i));
    // Adding the first item to an empty combo box makes it current; -1 takes that back, so no type
    // is shown until a parameter is.
    cbDataType->setCurrentIndex(-1);
    SetWidgetCaption(rbRuntime, LoadText(32452));
    SetWidgetCaption(rbMaster, LoadText(32453));
}

void TfrmSQLParams::SetQuery(TQuery* query)
{
    FQuery = query;
    {
        // Clearing the list would otherwise emit currentRowChanged and run ParamEnter while the
        // rows and m_params are out of step.
        const QSignalBlocker blocker(Param);
        Param->clear();
        m_params.clear();
    }
    ClearValue();
    if (query) {
        const QSignalBlocker blocker(Param);
        for (int i = 0; i < query->ParamCount(); ++i) {
            TParam* param = query->Params().Items(i);
            Param->addItem(param->Name());
            m_params.append(param);
        }
    }
    if (Param->count() > 0) {
        // The row is set silently because ParamEnter is called once below, which also covers the
        // empty list by returning early.
        const QSignalBlocker blocker(Param);
        Param->setCurrentRow(0);
    }
    ParamEnter();
}

TQuery* TfrmSQLParams::Query() const
{
    return FQuery;
}

TParam* TfrmSQLParams::CurrentParam() const
{
    const int row = Param->currentRow();
    // The row is -1 when nothing is current. The QPointer gives null once its parameter has been
    // destroyed, so callers must test the result even for a valid row.
    return row >= 0 && row < m_params.size() ? m_params.at(row).data() : nullptr;
}

QList<TParam*> TfrmSQLParams::SelectedParams() const
{
    QList<TParam*> result;
    // Rows whose parameter no longer exists are left out, so the loops over this result need no
    // null test.
    for (int row = 0; row < Param->count() && row < m_params.size(); ++row)
        if (Param->item(row)->isSelected() && m_params.at(row))
            result.append(m_params.at(row));
    return result;
}

void TfrmSQLParams::ClearValue()
{
    {
        const QSignalBlocker blocker(cbDataType);
        cbDataType->setCurrentIndex(-1);
    }
    // With -1 neither radio button is checked, the state for no parameter.
    ChooseValue(-1);
    edValue->clear();
}

void TfrmSQLParams::ChooseValue(int choice)
{
    // An exclusive group keeps one button checked; unchecking all needs it open for a moment.
    m_valueGroup->setExclusive(false);
    rbRuntime->setChecked(choice == 0);
    rbMaster->setChecked(choice == 1);
    m_valueGroup->setExclusive(true);
}

// Refills the controls from the current parameter, whatever else is selected. Without a current
// parameter they stay as they are, which is why SetQuery calls ClearValue first.
void TfrmSQLParams::ParamEnter()
{
    TParam* param = CurrentParam();
    if (!param)
        return;
    ClearValue();
    {
        const QSignalBlocker blocker(cbDataType);
        // A type the list does not offer gives -1 and leaves the combo box blank; the parameter
        // keeps its type.
        cbDataType->setCurrentIndex(EntryOfDataType(param->DataType()));
    }
    if (param->Bound()) {
        // A value that cannot be turned into text only costs its display: after the beep the edit
        // stays empty and the radio buttons are still set.
        try {
            if (!param->IsNull())
                edValue->setText(ParamDisplayText(*param));
        } catch (...) {
            MessageBeep();
        }
        ChooseValue(0);
    } else {
        ChooseValue(1);
    }
}

void TfrmSQLParams::cbDataTypeChange()
{
    // The new type goes to all selected parameters, but OnChange is called once for the whole
    // batch and not at all when nothing is selected.
    const TFieldType type = DataTypeOfEntry(cbDataType->currentIndex());
    const QList<TParam*> params = SelectedParams();
    for (TParam* param : params)
        param->SetDataType(type);
    if (!params.isEmpty())
        Changed();
}

void TfrmSQLParams::rgValueClick(int choice)
{
    const QList<TParam*> params = SelectedParams();
    for (TParam* param : params) {
        if (choice == 0) {
            // Binding leaves the value alone. The other choice drops it as well, matching
            // ParamEnter, which shows a value for bound parameters only.
            param->SetBound(true);
        } else {
            param->Clear();
            param->SetBound(false);
        }
    }
    if (choice != 0)
        edValue->clear();
    if (!params.isEmpty())
        Changed();
}

bool TfrmSQLParams::edValueExit()
{
    // Only a typed value is stored; passing through the edit changes nothing.
    if (!edValue->isModified())
        return true;
    // Each selected parameter converts the text by its own data type, so one text can be taken and
    // refused at once. With a string and an integer parameter selected, "abc" is stored in the
    // first and refused by the second: the change is reported, yet the result is false and OK does
    // not close the editor.
    const QList<TParam*> params = SelectedParams();
    // An empty edit stores nothing and counts as accepted; the parameters keep their values.
    if (edValue->text().isEmpty()) {
        edValue->clear();
        return true;
    }
    bool refused = false;
    bool stored = false;
    for (TParam* param : params) {
        if (ParamFromText(edValue->text(), *param))
            stored = true;
        else
            refused = true;
    }
    if (refused) {
        MessageBeep();
        edValue->setFocus();
    } else {
        // Without this reset the next focus loss or OK would store the same text again and report
        // another change.
        edValue->setModified(false);
    }
    if (stored) {
        // Storing a value binds the parameter: it is asked for before printing now.
        if (TParam* current = CurrentParam(); current && current->Bound())
            ChooseValue(0);
        Changed();
    }
    return !refused;
}

void TfrmSQLParams::Changed()
{
    // OnChange may be unset, and calling an empty std::function throws.
    if (OnChange)
        OnChange();
}

void TfrmSQLParams::btnHelpClick()
{
    if (Application)
        Application->HelpContext(HelpContext());
}

bool TfrmSQLParams::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends FocusOut to the old widget before FocusIn to the new one, so a click from the edit
    // into the list stores the typed value before ParamEnter overwrites the edit.
    if (watched == Param &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::KeyRelease))
        ParamEnter();
    else if (watched == edValue && event->type() == QEvent::FocusOut && !IsWindowSwitch(event))
        edValueExit();
    return TForm::eventFilter(watched, event);
}

void TfrmSQLParams::resizeEvent(QResizeEvent* event)
{
    TForm::resizeEvent(event);
    const int body = PlaceButtonPanel(this, Panel1);
    // The list takes what Panel2 leaves, 315 - 157 = 158 at the initial size; the lower bound
    // keeps a very narrow form from giving a negative width.
    Param->setGeometry(0, 0, std::max(0, width() - kSideWidth), body);
    Panel2->setGeometry(width() - kSideWidth, 0, kSideWidth, body);
}

void TfrmSQLParams::keyPressEvent(QKeyEvent* event)
{
    // There is no cancel button to name here, as changes are already in the parameters when the
    // editor closes.
    if (!HandleDialogKey(event, btnOk, nullptr))
        TForm::keyPressEvent(event);
}
