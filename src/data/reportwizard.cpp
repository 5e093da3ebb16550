/*
 * Runs a modal wizard that gathers a data source, fields, fonts and page settings and then has a
 * report built from them. Progress is one number, FStep: 0 is the first page, and 100, 110, 300
 * and 310 start the four ranges for table or query source, report or labels. The buttons go
 * through SetStep, which lets LeaveStep store what the current page holds and possibly refuse, and
 * then lets EnterStep fill and show the next page. FDataSet tells which source is in use, and
 * several change handlers do nothing unless it is their own. Closing the dialog destroys the
 * wizard after its result has been read.
 */
#include "data/reportwizard.h"

#include "data/lengthedit.h"
#include "data/parameditor.h"
#include "data/reportsetup.h"
#include "design/dropdown.h"
#include "design/kelbasic.h"
#include "design/kelbutton.h"
#include "design/language.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/modalresult.h"
#include "platform/report/qrlabels.h"
#include "platform/resources/glyphs.h"
#include "platform/resources/stringtable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Where a step's offset from the first step of its range leads.
constexpr int kSourceOffset = 0;
// Added to the start of any range, so 101, 111, 301 and 311 all lead to the fields page.
constexpr int kFieldsOffset = 1;
constexpr int kFontsOffset = 2;
constexpr int kTitleOffset = 3;
constexpr int kLayoutOffset = 4;
constexpr int kFinalOffset = 5;

// A valid step is a range start plus an offset of 0 to 5: 304 gives range 300 and offset 4 and
// passes, while 99 (range 90) and 109 (offset 9) fail. EnterStep relies on those failures to
// return to the first page.
bool IsStep(int step)
{
    const int range = step - step % 10;
    return (range == 100 || range == 110 || range == 300 || range == 310) && step % 10 <= 5;
}

int StepOffset(int step)
{
    return step % 10;
}

// Releases the shared connection a list was read through, whatever happens in between.
class TSessionDatabaseUse
{
public:
    // If opening throws, the object never exists and its destructor does not run, so there is
    // nothing to close. Callers use this to try out a database name.
    explicit TSessionDatabaseUse(const QString& name) : m_database(OpenSessionDatabase(name)) {}
    ~TSessionDatabaseUse()
    {
        if (m_database)
            Session().CloseDatabase(m_database);
    }
    // A copy would close the same connection a second time.
    TSessionDatabaseUse(const TSessionDatabaseUse&) = delete;
    TSessionDatabaseUse& operator=(const TSessionDatabaseUse&) = delete;

private:
    TDatabase* m_database = nullptr;
};

// Programmatic fills of drop-downs that must not reach their change handlers.
class TChangeMute
{
public:
    // Name each list only once: a second entry would save the handler already emptied by the
    // first, and the destructor would put that empty one back last. Nested scopes over the same
    // list are fine, as the outer one restores the real handler.
    explicit TChangeMute(std::initializer_list<TDropDown*> lists)
    {
        for (TDropDown* list : lists)
            m_saved.append({list, std::exchange(list->OnChange, {})});
    }
    ~TChangeMute()
    {
        for (auto& [list, handler] : m_saved)
            list->OnChange = handler;
    }
    TChangeMute(const TChangeMute&) = delete;
    TChangeMute& operator=(const TChangeMute&) = delete;

private:
    QList<QPair<TDropDown*, TDropDown::TNotifyEvent>> m_saved;
};

} // namespace

// ---- TWizardRadioGroup

TWizardRadioGroup::TWizardRadioGroup(const char* name, int itemCount, QWidget* parent)
    : QGroupBox(parent), m_group(new QButtonGroup(this))
{
    setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < itemCount; ++i) {
        auto* item = new QRadioButton(this);
        item->setObjectName(QStringLiteral("%1Item%2").arg(QLatin1String(name)).arg(i));
        // The row number is the button's id, which lets ItemIndex and SetItemIndex work with plain
        // rows.
        m_group->addButton(item, i);
        layout->addWidget(item);
    }
    // One item is checked from the start, so ItemIndex gives -1 only for a group without items.
    if (QAbstractButton* first = m_group->button(0))
        first->setChecked(true);
    // idClicked comes from a click and not from setChecked, so SetItemIndex does not run OnClick.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int) {
        if (OnClick)
            OnClick();
    });
}

int TWizardRadioGroup::ItemIndex() const
{
    return m_group->checkedId();
}

// An index without a button is ignored and the current choice stays.
void TWizardRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton* item = m_group->button(index))
        item->setChecked(true);
}

QList<QAbstractButton*> TWizardRadioGroup::Items() const
{
    return m_group->buttons();
}

// ---- TfrmReportWizard

TfrmReportWizard::TfrmReportWizard(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmReportWizard"));
    Language1 = new TLanguage(this);
    Language1->SetName(QStringLiteral("Language1"));
    Language1->OnInit = [this](TComponent*) { Language1Init(); };
    TblM = new TTable(this);
    TblM->SetName(QStringLiteral("TblM"));
    SqlM = new TQuery(this);
    SqlM->SetName(QStringLiteral("SqlM"));
    TblD = new TTable(this);
    TblD->SetName(QStringLiteral("TblD"));
    SqlD = new TQuery(this);
    SqlD->SetName(QStringLiteral("SqlD"));
    m_lengthFilter = new TLengthEditFilter(this);
    // The fonts have to exist before FormCreate, which sets them up through SampleFont.
    for (auto& f : m_sampleFonts)
        f = std::make_unique<TFont>();
    // The controls come first because Language1Init writes their captions and FormCreate fills
    // them.
    BuildPages();
    Language1->Loaded();
    FormCreate();
}

// An exception leaving a destructor would end the program, so a failing close is swallowed here.
TfrmReportWizard::~TfrmReportWizard()
{
    // The wizard's own data sets give their connections back before they go.
    try {
        TblM->Close();
        SqlM->Close();
    } catch (const std::exception&) {
    }
}

void TfrmReportWizard::Language1Init()
{
    SetCaptionText(this, 32382);
    SetCaptionAndHint(btnHelp, 32389);
    SetCaptionAndHint(btnCancel, 32391);
    SetCaptionAndHint(btnPrev, 32385);
    SetCaptionAndHint(btnNext, 32383);
    SetCaptionText(ROCaption, 32393);
    // The title takes text `id` and the items take consecutive texts from `first`: row 1 of
    // ReportOptions gets 32395 + 1 = 32396. The ids of a group's items must therefore stay in row
    // order.
    auto group = [](TWizardRadioGroup* g, int id, int first) {
        g->setTitle(LoadMessageText(id));
        const QList<QAbstractButton*> items = g->Items();
        for (int i = 0; i < items.size(); ++i)
            items.at(i)->setText(LoadText(first + i));
    };
    group(ReportOptions, 32394, 32395);
    group(MainDataSet, 32397, 32398);
    group(DetaildataSet, 32400, 32401);
    SetCaptionText(TblCaption, 32403);
    SetCaptionText(lbDatabase, 32404);
    SetCaptionText(lbTableName, 32405);
    SetCaptionText(lbIndex, 32406);
    SetCaptionText(SQLCaption, 32407);
    SetCaptionText(lbSqlDataBase, 32404);
    SetCaptionText(SQLStatements, 32408);
    SetCaptionText(FieldsCaption, 32409);
    group(PrintArrange, 32410, 32411);
    ExtraBands->setTitle(LoadMessageText(32413));
    SetCaptionText(Summary, 32414);
    SetCaptionText(Pagefooter, 32415);
    SetCaptionText(lbAvailibleFields, 32416);
    SetCaptionText(lbFieldsToPrint, 32417);
    SetCaptionText(FontsCaption, 32418);
    gbMargins->setTitle(LoadMessageText(32328));
    // The two arrays run in parallel, so entry i of one must describe the same label as entry i of
    // the other.
    const int marginIds[] = {32329, 32331, 32333, 32335};
    const char* const marginNames[] = {"lbMTop", "lbMBottom", "lbMLeft", "lbMRight"};
    // These labels are looked up by object name; renaming one elsewhere would leave it without its
    // caption, with no error.
    for (int i = 0; i < 4; ++i)
        if (auto* label = findChild<QLabel*>(QLatin1String(marginNames[i])))
            SetCaptionAndHint(label, marginIds[i]);
    SetHintText(MTop, 32329);
    SetHintText(MBottom, 32331);
    SetHintText(MLeft, 32333);
    SetHintText(MRight, 32335);
    gbColumns->setTitle(LoadMessageText(32337));
    if (auto* label = findChild<QLabel*>(QStringLiteral("lbCColumns")))
        SetCaptionAndHint(label, 32338);
    if (auto* label = findChild<QLabel*>(QStringLiteral("lbCSpace")))
        SetCaptionAndHint(label, 32340);
    SetHintText(CColumns, 32338);
    SetHintText(CSpace, 32340);
    SetCaptionText(lbLabels, 32420);
    SetCaptionText(Orientation, 32419);
    SetCaptionText(lbReportSettings, 32421);
    SetCaptionText(lbReportTitle, 32422);
    SetCaptionText(lbReportFrame, 32423);
    SetCaptionText(lbFinal, 32424);
}

// Brings the wizard to its starting state: first page, name lists, sample fonts and the page
// defaults taken from frmReportSetUp.
void TfrmReportWizard::FormCreate()
{
    Pages->setCurrentIndex(pgFirst);
    QStringList databases = Session().GetDatabaseNames();
    databases.sort(Qt::CaseInsensitive);
    tblDataBase->SetItems(databases);
    SqlDataBase->SetItems(databases);
    // A provisional range until SetStep picks the real one. It keeps FLastStep above 0, so that
    // Next on the first page moves on instead of building the report.
    FFirstStep = 100;
    FLastStep = 105;
    SetStep(0);
    FTablesLoaded = false;
    FIndexesLoaded = false;
    FArrange = 0;
    const QStringList families = QFontDatabase::families();
    for (TDropDown* size : {FSizeM1, FSizeM2, FSizeD1, FSizeD2})
        FillFontSizes(size);
    for (TDropDown* name : {FNameM1, FNameM2, FNameD1, FNameD2})
        name->SetItems(families);
    // Odd tags are the caption samples and start bold; even tags are the field samples and start
    // plain.
    for (int tag = 1; tag <= 4; ++tag) {
        TFont* f = SampleFont(tag);
        f->SetName(QStringLiteral("Arial"));
        f->SetStyle(tag % 2 == 1 ? TFontStyles(fsBold) : TFontStyles());
        ShowSample(tag);
    }
    // The caption rows start bold, as their samples are.
    StyleButtons.at(0)->SetDown(true);
    // Positions 0 and 6 must be the bold buttons of samples 1 and 3, the two set bold above.
    StyleButtons.at(6)->SetDown(true);
    const QList<QPair<TDropDown*, TDropDown*>> rows = {
        {FNameM1, FSizeM1}, {FNameM2, FSizeM2}, {FNameD1, FSizeD1}, {FNameD2, FSizeD2}};
    for (const auto& [name, size] : rows) {
        // The boxes only display what the fonts already hold, so the change handlers need not run.
        const TChangeMute mute{name, size};
        const TFont* f = SampleFont(name->Tag());
        name->SetText(f->Name());
        size->SetText(QString::number(f->Size()));
    }
    if (frmReportSetUp) {
        // The edits copied below hold the stored defaults only after FormInit.
        if (frmReportSetUp->NeedInit)
            frmReportSetUp->FormInit();
        // The texts are copied without conversion, so they are right only together with the unit
        // name taken from the same dialog below.
        MTop->setText(frmReportSetUp->MTop->text());
        MBottom->setText(frmReportSetUp->MBottom->text());
        MLeft->setText(frmReportSetUp->MLeft->text());
        MRight->setText(frmReportSetUp->MRight->text());
        CSpace->setText(frmReportSetUp->CSpace->text());
        for (QLabel* label : UnitLabels)
            label->setText(frmReportSetUp->PUnits->currentText());
    }
    // Selecting the page that is already current emits no signal in Qt, so the buttons are set
    // directly.
    PagesPageChanged();
}

// `step` is also an output: the caller's requested step is replaced by the first of the range.
void TfrmReportWizard::SetStepRange(int first, int last, int& step)
{
    FFirstStep = first;
    FLastStep = last;
    step = first;
}

int TfrmReportWizard::PageIndex() const
{
    return Pages->currentIndex();
}

bool TfrmReportWizard::IsTableStep(int step) const
{
    return (step == 100 || step == 300);
}

bool TfrmReportWizard::IsQueryStep(int step) const
{
    return (step == 110 || step == 310);
}

// The fields page is 101, 111, 301 or 311; the IsStep test keeps out numbers such as 201 that
// merely end in 1.
bool TfrmReportWizard::IsFieldsStep(int step) const
{
    return IsStep(step) && StepOffset(step) == kFieldsOffset;
}

// Reports a failure to the user itself, so callers need only decide whether to stay on the page.
bool TfrmReportWizard::OpenSource(TDBDataSet* dataSet)
{
    try {
        dataSet->Open();
        return true;
    } catch (const std::exception& e) {
        MessageBeep();
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK);
        return false;
    }
}

// Stores what the page being left holds. `stay` becomes true only when moving forward from a
// source that would not open; going back is possible with an unusable source.
void TfrmReportWizard::LeaveStep(int newStep, bool& stay)
{
    stay = false;
    if (FStep == 0) {
        return;
    }
    if (IsTableStep(FStep)) {
        ExtraBands->setVisible(ReportOptions->ItemIndex() != 1);
        TblM->Close();
        TblM->SetDatabaseName(tblDataBase->Text());
        // Row 0 is the primary entry that TblIndexEnter puts first. It and a row below 0 both mean
        // an empty index name.
        TblM->SetIndexName(TblIndex->ItemIndex() <= 0 ? QString() : TblIndex->Text());
        TblM->SetTableName(TblName->Text());
        // A source that does not open keeps the user on its page when going forward.
        if (!OpenSource(TblM) && newStep > FStep)
            stay = true;
        return;
    }
    if (IsQueryStep(FStep)) {
        // Brings the memo's current text into the query before it is opened.
        SQLMemoExit();
        if (!OpenSource(SqlM) && newStep > FStep)
            stay = true;
        return;
    }
    if (IsFieldsStep(FStep)) {
        // EnterStep refills the page from these two, so the choice and the field order survive
        // moving between steps.
        FArrange = PrintArrange->ItemIndex();
        FFieldList = ListItems(PrintFields);
    }
}

// The only way to change step. From the first page the requested number merely means "go on": Next
// asks for 1, and SetStepRange turns that into the start of the chosen range.
void TfrmReportWizard::SetStep(int step)
{
    if (step == FStep)
        return;
    if (FStep == 0) {
        // Leaving the first page chooses the range; the new step is its first.
        const bool labels = ReportOptions->ItemIndex() == 1;
        const bool query = MainDataSet->ItemIndex() == 1;
        // Labels from a query give 300 + 10 = 310, so the range is 310 to 315.
        const int first = (labels ? 300 : 100) + (query ? 10 : 0);
        SetStepRange(first, first + 5, step);
        DetailSettings->setVisible(false);
    } else {
        bool stay = false;
        LeaveStep(step, stay);
        // Returning before FStep changes leaves both the step and the visible page as they were.
        if (stay)
            return;
    }
    // Must precede EnterStep, which reads FStep and may set it back to 0.
    FStep = step;
    EnterStep();
}

void TfrmReportWizard::EnterStep()
{
    // Going back from the first step of a range lands here: 100 - 1 = 99 and 310 - 1 = 309 are no
    // steps, so the first page is shown.
    if (!IsStep(FStep)) {
        FStep = 0;
        Pages->setCurrentIndex(pgFirst);
        return;
    }
    if (IsTableStep(FStep)) {
        // Set before the user can touch the page, since the table handlers ignore changes while
        // another source is current.
        FDataSet = TblM;
        FLayoutFields = &FFieldList;
        // The table stays closed while its page is shown; LeaveStep opens it again with the names
        // chosen.
        TblM->Close();
        {
            const TChangeMute mute{tblDataBase, TblName, TblIndex};
            // TblM itself remembers the earlier choice, so a return to this page shows it again.
            tblDataBase->SetText(TblM->DatabaseName());
            TblName->SetText(TblM->TableName());
            TblIndex->SetText(TblM->IndexName());
        }
        Pages->setCurrentIndex(pgTable);
        return;
    }
    if (IsQueryStep(FStep)) {
        FDataSet = SqlM;
        FLayoutFields = &FFieldList;
        UpdateParamsButton();
        SqlM->Close();
        {
            const TChangeMute mute{SqlDataBase};
            SqlDataBase->SetText(SqlM->DatabaseName());
        }
        Pages->setCurrentIndex(pgQuery);
        return;
    }
    switch (StepOffset(FStep)) {
    case kFieldsOffset: {
        PrintArrange->SetItemIndex(FArrange);
        // The printed list is restored first and then matched against the source, which may have
        // changed since the fields were chosen.
        PrintFields->clear();
        PrintFields->addItems(FFieldList);
        AvailibleFields->clear();
        try {
            if (FDataSet)
                AvailibleFields->addItems(FDataSet->GetFieldNames());
        } catch (const std::exception&) {
            MessageBeep();
        }
        const QStringList available = ListItems(AvailibleFields);
        // Printed fields the source does not have are dropped. The loop runs downwards because
        // taking a row shifts those after it, and takeItem hands the item over, so it must be
        // deleted here.
        for (int i = PrintFields->count() - 1; i >= 0; --i)
            if (!available.contains(PrintFields->item(i)->text()))
                delete PrintFields->takeItem(i);
        const QStringList printed = ListItems(PrintFields);
        // A field stands in one list only: with A, B, C in the source and B printed, A and C
        // remain available.
        for (int i = AvailibleFields->count() - 1; i >= 0; --i)
            if (printed.contains(AvailibleFields->item(i)->text()))
                delete AvailibleFields->takeItem(i);
        Pages->setCurrentIndex(pgFields);
        break;
    }
    case kFontsOffset:
        Pages->setCurrentIndex(pgFonts);
        break;
    case kTitleOffset:
        Pages->setCurrentIndex(pgReportSettings);
        break;
    case kLayoutOffset:
        Pages->setCurrentIndex(pgLabels);
        break;
    case kFinalOffset:
        Pages->setCurrentIndex(pgFinal);
        break;
    default:
        break;
    }
}

void TfrmReportWizard::btnNextClick()
{
    if (FStep >= FLastStep) {
        // The wizard stays open when no report was built, so the user can go back and change the
        // settings.
        if (CreateReport())
            Close();
        return;
    }
    SetStep(FStep + 1);
}

void TfrmReportWizard::btnPrevClick()
{
    if (FStep < FFirstStep)
        SetStep(0);
    else
        SetStep(FStep - 1);
}

void TfrmReportWizard::btnCancelClick()
{
    Close();
}

// Keeps the buttons in line with the page: no way back from the first one, and another caption for
// Next on the last, where it builds the report.
void TfrmReportWizard::PagesPageChanged()
{
    btnPrev->setEnabled(Pages->currentIndex() != pgFirst);
    if (Pages->currentIndex() == pgFinal)
        SetCaptionAndHint(btnNext, 32387);
    else
        SetCaptionAndHint(btnNext, 32383);
}

void TfrmReportWizard::ReportOptionsExit()
{
    DetaildataSet->setEnabled(false);
    if (ReportOptions->ItemIndex() == 1) {
        // FArrange is set along with the control because EnterStep restores the control from it
        // and would otherwise undo the choice. For labels the arrangement is fixed to 1.
        FArrange = 1;
        PrintArrange->SetItemIndex(1);
        PrintArrange->setEnabled(false);
        Frame->setVisible(false);
    } else {
        PrintArrange->setEnabled(true);
        Frame->setVisible(true);
    }
}

// A new database makes the table and index choices meaningless, so both are emptied in the boxes
// and in TblM. A name differing only in case counts as unchanged and keeps them.
void TfrmReportWizard::tblDataBaseChange()
{
    if (!FDataSet || FDataSet != TblM)
        return;
    const QString chosen = tblDataBase->Text();
    if (FDataSet->DatabaseName().compare(chosen, Qt::CaseInsensitive) == 0)
        return;
    {
        // Without the mute, emptying the boxes could call TblNameChange halfway through the reset.
        const TChangeMute mute{TblName, TblIndex};
        TblName->SetItems({});
        TblName->SetText(QString());
        TblIndex->SetItems({});
        TblIndex->SetText(QString());
    }
    // Makes TblNameEnter and TblIndexEnter read their lists again for the new database.
    FTablesLoaded = false;
    FIndexesLoaded = false;
    TblM->Close();
    TblM->SetTableName(QString());
    TblM->SetIndexName(QString());
    FDataSet->SetDatabaseName(chosen);
    if (chosen.isEmpty())
        return;
    try {
        // Opens the database and lets it go at once, just to tell the user now if it fails. The
        // chosen name stays in TblM either way.
        const TSessionDatabaseUse use(chosen);
    } catch (const std::exception& e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK);
    }
}

// A different table drops the index chosen for the previous one and has the index list read again
// on the next entry.
void TfrmReportWizard::TblNameChange()
{
    if (!FDataSet || FDataSet != TblM)
        return;
    const QString chosen = TblName->Text();
    if (TblM->TableName().compare(chosen, Qt::CaseInsensitive) == 0)
        return;
    {
        const TChangeMute mute{TblIndex};
        TblIndex->SetItems({});
        TblIndex->SetText(QString());
    }
    FIndexesLoaded = false;
    TblM->Close();
    TblM->SetIndexName(QString());
    TblM->SetTableName(chosen);
}

void TfrmReportWizard::TblNameEnter()
{
    if (FTablesLoaded || !FDataSet)
        return;
    // Set before reading, so a failed or empty read is not repeated each time the box is entered;
    // choosing another database clears it.
    FTablesLoaded = true;
    if (FDataSet->DatabaseName().isEmpty())
        return;
    try {
        TblName->SetItems(
            Session().GetTableNames(FDataSet->DatabaseName(), QString(), true, false));
    } catch (const std::exception&) {
        TblName->SetItems({});
    }
}

void TfrmReportWizard::TblIndexEnter()
{
    if (FIndexesLoaded || !FDataSet)
        return;
    FIndexesLoaded = true;
    try {
        TblM->SetTableName(TblName->Text());
        QStringList names = TblM->GetIndexNames();
        // The primary entry must stay in row 0, which LeaveStep turns into an empty index name.
        names.prepend(QStringLiteral("[ ") + PrimaryText + QStringLiteral(" ]"));
        TblIndex->SetItems(names);
    } catch (const std::exception&) {
        const TChangeMute mute{TblIndex};
        TblIndex->SetItems({});
        TblIndex->SetText(QString());
    }
}

// Tries the database before handing it to the query. An empty choice skips the trial and is passed
// on as it is.
void TfrmReportWizard::SqlDataBaseChange()
{
    const QString chosen = SqlDataBase->Text();
    if (!chosen.isEmpty()) {
        try {
            const TSessionDatabaseUse use(chosen);
        } catch (const std::exception& e) {
            // The query keeps its database when the chosen one does not open.
            MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK);
            return;
        }
    }
    if (FDataSet == SqlM) {
        SqlM->Close();
        SqlM->SetDatabaseName(chosen);
    }
}

void TfrmReportWizard::UpdateParamsButton()
{
    Params->setEnabled(SqlM->Params().Count() > 0);
}

void TfrmReportWizard::SQLMemoEnter()
{
    if (FDataSet == SqlM)
        UpdateParamsButton();
}

// Carries the memo's text into SqlM. It runs when the memo loses focus and again before the query
// is opened or its parameters are edited.
void TfrmReportWizard::SQLMemoExit()
{
    if (FDataSet != SqlM)
        return;
    QStringList lines = SQLMemo->toPlainText().split(QLatin1Char('\n'));
    // Splitting an empty text yields one empty line; clearing it makes an empty memo equal to a
    // query without SQL, so nothing is reassigned.
    if (lines.size() == 1 && lines.first().isEmpty())
        lines.clear();
    // Unchanged text leaves the query as it is, open or closed.
    if (lines != SqlM->SQL()) {
        SqlM->Close();
        SqlM->SetSQL(lines);
    }
    UpdateParamsButton();
}

void TfrmReportWizard::ParamsClick()
{
    // The parameters offered must belong to the text now in the memo.
    SQLMemoExit();
    TfrmSQLParams dialog(ApplicationOwner());
    if (FDataSet == SqlM) {
        dialog.SetQuery(SqlM);
        dialog.ShowModal();
    }
}

QStringList TfrmReportWizard::ListItems(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

void TfrmReportWizard::btnAddOneClick()
{
    QStringList moved;
    // Rows are taken from the end so the remaining indexes stay valid, and prepending restores the
    // order: with B and D selected in A, B, C, D, D is taken first, then B, giving B, D.
    for (int i = AvailibleFields->count() - 1; i >= 0; --i)
        if (AvailibleFields->item(i)->isSelected()) {
            moved.prepend(AvailibleFields->item(i)->text());
            delete AvailibleFields->takeItem(i);
        }
    PrintFields->addItems(moved);
}

void TfrmReportWizard::btnAddAllClick()
{
    // The names must be read before the list is cleared.
    PrintFields->addItems(ListItems(AvailibleFields));
    AvailibleFields->clear();
}

void TfrmReportWizard::btnDeleteOneClick()
{
    const int row = PrintFields->currentRow();
    // The current row can be unselected in a list widget; then nothing is moved. A removed field
    // goes to the end of the available list, not to its former place.
    if (row < 0 || !PrintFields->item(row)->isSelected())
        return;
    AvailibleFields->addItem(PrintFields->item(row)->text());
    delete PrintFields->takeItem(row);
}

void TfrmReportWizard::BtnDeleteAllClick()
{
    AvailibleFields->addItems(ListItems(PrintFields));
    PrintFields->clear();
}

void TfrmReportWizard::MoveUpClick()
{
    const int row = PrintFields->currentRow();
    if (row <= 0)
        return;
    // For A, B, C with row 2 current, C is taken out and inserted at 1, giving A, C, B.
    PrintFields->insertItem(row - 1, PrintFields->takeItem(row));
    // The selection follows the moved field, so pressing again moves the same one further.
    PrintFields->setCurrentRow(row - 1);
}

void TfrmReportWizard::MoveDownClick()
{
    const int row = PrintFields->currentRow();
    if (row < 0 || row >= PrintFields->count() - 1)
        return;
    // Taking the row out shifts the rest up, so row + 1 is right: A in A, B, C goes into B, C at
    // 1, giving B, A, C.
    PrintFields->insertItem(row + 1, PrintFields->takeItem(row));
    PrintFields->setCurrentRow(row + 1);
}

QLabel* TfrmReportWizard::SampleOfTag(int tag) const
{
    switch (tag) {
    case 1:
        return MFontCaption;
    case 2:
        return MFontFields;
    case 3:
        return DFontCaption;
    default:
        return DFontFields;
    }
}

TFont* TfrmReportWizard::SampleFont(int tag) const
{
    // Tags 1 to 4 map to positions 0 to 3; a tag outside that range uses the nearest font instead
    // of reading past the array.
    return m_sampleFonts[std::clamp(tag, 1, 4) - 1].get();
}

void TfrmReportWizard::ShowSample(int tag)
{
    SampleOfTag(tag)->setFont(SampleFont(tag)->ToQFont());
}

// The sender's tag picks the sample, so one handler can serve several boxes. A blank name is
// ignored and the sample keeps its last font.
void TfrmReportWizard::FNameM1Change(TDropDown* sender)
{
    const QString name = sender->Text().trimmed();
    if (name.isEmpty())
        return;
    SampleFont(sender->Tag())->SetName(name);
    ShowSample(sender->Tag());
}

void TfrmReportWizard::FSizeD1Change(TDropDown* sender)
{
    // A size without digits, or below 1, would give printables no width: it is ignored.
    const int size = LeadingInteger(sender->Text());
    if (size < 1)
        return;
    SampleFont(sender->Tag())->SetSize(size);
    ShowSample(sender->Tag());
}

void TfrmReportWizard::SpeedButton1Click(TKelButton* sender)
{
    const int tag = sender->Tag();
    // Each sample has three consecutive tags, for bold, italic and underline: tag 7 gives 7 / 3 +
    // 1 = 3 and 7 % 3 = 1, italic on sample 3.
    const int sample = tag / 3 + 1;
    const TFontStyle style = tag % 3 == 0 ? fsBold : tag % 3 == 1 ? fsItalic : fsUnderline;
    TFont* f = SampleFont(sample);
    TFontStyles styles = f->Style();
    // Changes just this one style, so the sample's other styles stay.
    styles.setFlag(style, sender->Down());
    f->SetStyle(styles);
    ShowSample(sample);
}

// Only watches the memo's focus; the event is still passed on, so the memo handles it as usual.
bool TfrmReportWizard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == SQLMemo) {
        if (event->type() == QEvent::FocusIn)
            SQLMemoEnter();
        else if (event->type() == QEvent::FocusOut)
            SQLMemoExit();
    }
    return TForm::eventFilter(watched, event);
}

TCustomKelDesignForm* RunReportWizard(TComponent* owner)
{
    // Freed when it closes, whether it built a report or not.
    const std::unique_ptr<TfrmReportWizard> wizard(new TfrmReportWizard(owner));
    wizard->ShowModal();
    // The result is read before the unique_ptr destroys the wizard on return.
    return wizard->BuiltReport();
}
