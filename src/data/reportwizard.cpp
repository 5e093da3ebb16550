/*
 * Runs a step-by-step dialog that gathers a data source, a field list, fonts, a title and a page
 * layout, and builds a report from them at the last step. FStep holds the position: 0 is the
 * opening page, and the choices made there select one of four ranges of six steps. SetStep drives
 * the movement: LeaveStep stores what the page being left holds and may refuse to go on, then
 * EnterStep fills and shows the next page. FDataSet points at the table or the query in use, and
 * the change handlers check it before they touch that data set. FFieldList and FArrange carry the
 * field choices between visits. The constructor must build the pages before it loads texts and
 * start values.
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

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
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
// The offset is the last digit of a step, so 112 is the fonts step of the range that starts at
// 110. The order of the offsets is the order in which the user sees the pages, which is not their
// order in the stack: the title comes before the layout, although its page is added later.
constexpr int kFieldsOffset = 1;
constexpr int kFontsOffset = 2;
constexpr int kTitleOffset = 3;
constexpr int kLayoutOffset = 4;
constexpr int kFinalOffset = 5;

// Accepts the four ranges and their offsets 0 to 5. For 113 the range is 110 and the digit 3, so
// it passes; 109 has a known range but the digit 9, and 99 gives the range 90, so both fail.
// EnterStep relies on this to turn a step back past the start of a range into the first page.
bool IsStep(int step)
{
    const int range = step - step % 10;
    return (range == 100 || range == 110 || range == 300 || range == 310) && step % 10 <= 5;
}

// Meaningful only for a number that IsStep accepts, since 0 and 100 both give offset 0.
int StepOffset(int step)
{
    return step % 10;
}

// The label starts without text; Language1Init fills in most captions later. The object name
// matters, because labels that have no member of their own are found again through it.
QLabel* CaptionLabel(const char* name, QWidget* parent, bool wrap = true)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(wrap);
    return label;
}

// Releases the shared connection a list was read through, whatever happens in between.
class TSessionDatabaseUse
{
public:
    // If opening throws, the object was never constructed and its destructor does not run, so
    // there is nothing to give back. The caller then handles the exception.
    explicit TSessionDatabaseUse(const QString& name) : m_database(OpenSessionDatabase(name)) {}
    ~TSessionDatabaseUse()
    {
        if (m_database)
            Session().CloseDatabase(m_database);
    }
    // A copy would hold the same pointer and close the connection a second time, so copying is
    // ruled out.
    TSessionDatabaseUse(const TSessionDatabaseUse&) = delete;
    TSessionDatabaseUse& operator=(const TSessionDatabaseUse&) = delete;

private:
    TDatabase* m_database = nullptr;
};

// Programmatic fills of drop-downs that must not reach their change handlers.
class TChangeMute
{
public:
    // Takes the handler out of the list and keeps it here, leaving an empty one in its place. The
    // lists are held by plain pointer and must outlive this object.
    explicit TChangeMute(std::initializer_list<TDropDown*> lists)
    {
        for (TDropDown* list : lists)
            m_saved.append({list, std::exchange(list->OnChange, {})});
    }
    // Handlers come back at the end of the enclosing block, also when an exception leaves it.
    // Mutes nested on the same list work too: the inner one puts back the empty handler, then the
    // outer one the real handler.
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
    // The buttons get the ids 0 to itemCount - 1, so the id of the checked button is also its
    // position. OnClick follows idClicked, which Qt sends for a click by the user and not for
    // setChecked; SetItemIndex therefore changes the choice without running OnClick.
    setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < itemCount; ++i) {
        auto* item = new QRadioButton(this);
        item->setObjectName(QStringLiteral("%1Item%2").arg(QLatin1String(name)).arg(i));
        m_group->addButton(item, i);
        layout->addWidget(item);
    }
    if (QAbstractButton* first = m_group->button(0))
        first->setChecked(true);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int) {
        if (OnClick)
            OnClick();
    });
}

// Gives -1 when nothing is checked. As the constructor checks the first button and the group is
// exclusive, that happens just for a group made with no items.
int TWizardRadioGroup::ItemIndex() const
{
    return m_group->checkedId();
}

// An index without a button leaves the current choice as it is.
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
    // The order of the steps below matters. Language1Init writes to controls that BuildPages
    // creates, and FormCreate needs both those controls and the sample fonts.
    setObjectName(QStringLiteral("frmReportWizard"));
    Language1 = new TLanguage(this);
    Language1->SetName(QStringLiteral("Language1"));
    Language1->OnInit = [this](TComponent*) { Language1Init(); };
    TblM = new TTable(this);
    TblM->SetName(QStringLiteral("TblM"));
    SqlM = new TQuery(this);
    SqlM->SetName(QStringLiteral("SqlM"));
    m_lengthFilter = new TLengthEditFilter(this);
    for (auto& f : m_sampleFonts)
        f = std::make_unique<TFont>();
    BuildPages();
    Language1->Loaded();
    FormCreate();
}

TfrmReportWizard::~TfrmReportWizard()
{
    // The wizard's own data sets give their connections back before they go.
    try {
        // An exception that escapes a destructor ends the program, so a failure to close is
        // dropped here.
        TblM->Close();
        SqlM->Close();
    } catch (const std::exception&) {
    }
}

// The new page's index is the number of pages added before it. Pages are later selected by index,
// so the order of these calls must stay in step with the pg constants, and pages that are never
// shown still have to be added to keep the later indexes right.
QWidget* TfrmReportWizard::AddPage(const char* name)
{
    auto* page = new QWidget(Pages);
    page->setObjectName(QLatin1String(name));
    Pages->addWidget(page);
    return page;
}

// Creates the controls and connects their handlers, but loads no data. The page blocks run in
// index order, and the button bar comes last because the page-change handler uses its buttons.
void TfrmReportWizard::BuildPages()
{
    resize(600, 400);
    auto* root = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);

    pnlImages = new QLabel(this);
    pnlImages->setObjectName(QStringLiteral("pnlImages"));
    pnlImages->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlImages->setFixedWidth(120);
    pnlImages->setAlignment(Qt::AlignCenter);
    pnlImages->setAutoFillBackground(true);
    pnlImages->setBackgroundRole(QPalette::Base);
    pnlImages->setPixmap(GlyphPixmap(QStringLiteral("BWIZARD"), QSize(72, 72)));
    body->addWidget(pnlImages);

    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    body->addWidget(Pages, 1);

    // Page 0: the kind of report and of its main data set.
    {
        QWidget* page = AddPage("First");
        auto* layout = new QVBoxLayout(page);
        ROCaption = CaptionLabel("ROCaption", page);
        ReportOptions = new TWizardRadioGroup("ReportOptions", 2, page);
        MainDataSet = new TWizardRadioGroup("MainDataSet", 2, page);
        DetaildataSet = new TWizardRadioGroup("DetaildataSet", 2, page);
        // The group is built but kept disabled and hidden; ReportOptionsExit disables it again
        // whenever the kind of report is clicked.
        DetaildataSet->setEnabled(false);
        DetaildataSet->setVisible(false);
        ReportOptions->OnClick = [this] { ReportOptionsExit(); };
        layout->addWidget(ROCaption);
        layout->addWidget(ReportOptions);
        layout->addWidget(MainDataSet);
        layout->addWidget(DetaildataSet);
        layout->addStretch();
    }
    // Page 1: the table.
    {
        QWidget* page = AddPage("Table");
        auto* layout = new QGridLayout(page);
        TblCaption = CaptionLabel("TblCaption", page);
        layout->addWidget(TblCaption, 0, 0, 1, 2);
        // Label and list are passed as references to the member pointers, so the helper fills in
        // the members themselves. The buddy is the inner edit, which makes the label's shortcut
        // key put the focus where the user types.
        auto addList = [&](const char* labelName, QLabel*& label, const char* name,
                           TDropDown*& list, int row) {
            label = CaptionLabel(labelName, page, false);
            list = new TDropDown(this, page);
            list->setObjectName(QLatin1String(name));
            list->setMinimumWidth(220);
            label->setBuddy(list->Edit());
            layout->addWidget(label, row, 0);
            layout->addWidget(list, row, 1);
        };
        addList("lbDatabase", lbDatabase, "tblDataBase", tblDataBase, 1);
        addList("lbTableName", lbTableName, "TblName", TblName, 2);
        addList("lbIndex", lbIndex, "TblIndex", TblIndex, 3);
        layout->setRowStretch(4, 1);
        layout->setColumnStretch(1, 1);
        tblDataBase->OnChange = [this](TComponent*) { tblDataBaseChange(); };
        TblName->OnChange = [this](TComponent*) { TblNameChange(); };
        // The tables and indexes are read when their list is entered, not when the page is shown.
        // A database is therefore asked for names once the user needs them, and the FTablesLoaded
        // and FIndexesLoaded flags prevent repeated reading.
        TblName->OnEnter = [this](TComponent*) { TblNameEnter(); };
        TblIndex->OnEnter = [this](TComponent*) { TblIndexEnter(); };
    }
    // Page 2: the query.
    {
        QWidget* page = AddPage("Query");
        auto* layout = new QGridLayout(page);
        SQLCaption = CaptionLabel("SQLCaption", page);
        lbSqlDataBase = CaptionLabel("lbSqlDataBase", page, false);
        SqlDataBase = new TDropDown(this, page);
        SqlDataBase->setObjectName(QStringLiteral("SqlDataBase"));
        lbSqlDataBase->setBuddy(SqlDataBase->Edit());
        SQLStatements = CaptionLabel("SQLStatements", page, false);
        SQLMemo = new QPlainTextEdit(page);
        SQLMemo->setObjectName(QStringLiteral("SQLMemo"));
        SQLMemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        // The filter reports when the memo gains and loses focus, which is how the typed text
        // reaches SqlM and how the Params button is kept up to date.
        SQLMemo->installEventFilter(this);
        SQLStatements->setBuddy(SQLMemo);
        Params = new QPushButton(page);
        Params->setObjectName(QStringLiteral("Params"));
        Params->setText(QStringLiteral("Params..."));
        Params->setEnabled(false);
        layout->addWidget(SQLCaption, 0, 0, 1, 3);
        layout->addWidget(lbSqlDataBase, 1, 0);
        layout->addWidget(SqlDataBase, 1, 1);
        layout->addWidget(Params, 1, 2);
        layout->addWidget(SQLStatements, 2, 0, 1, 3);
        layout->addWidget(SQLMemo, 3, 0, 1, 3);
        layout->setColumnStretch(1, 1);
        SqlDataBase->OnChange = [this](TComponent*) { SqlDataBaseChange(); };
        connect(Params, &QPushButton::clicked, this, [this] { ParamsClick(); });
    }
    // Page 3: the fields and their order.
    {
        QWidget* page = AddPage("Fields");
        auto* layout = new QGridLayout(page);
        FieldsCaption = CaptionLabel("FieldsCaption", page);
        PrintArrange = new TWizardRadioGroup("PrintArrange", 2, page);
        ExtraBands = new QGroupBox(page);
        ExtraBands->setObjectName(QStringLiteral("ExtraBands"));
        // The extra bands have no effect; the group stays as the page shows it.
        ExtraBands->setVisible(false);
        lbAvailibleFields = CaptionLabel("lbAvailibleFields", page, false);
        lbFieldsToPrint = CaptionLabel("lbFieldsToPrint", page, false);
        AvailibleFields = new QListWidget(page);
        AvailibleFields->setObjectName(QStringLiteral("AvailibleFields"));
        // Several fields can be selected and added in one go, as btnAddOneClick moves all selected
        // rows. The list of fields to print allows one selected row, which is what removing and
        // moving work on.
        AvailibleFields->setSelectionMode(QAbstractItemView::ExtendedSelection);
        PrintFields = new QListWidget(page);
        PrintFields->setObjectName(QStringLiteral("PrintFields"));
        PrintFields->setSelectionMode(QAbstractItemView::SingleSelection);
        lbAvailibleFields->setBuddy(AvailibleFields);
        lbFieldsToPrint->setBuddy(PrintFields);
        auto button = [&](const char* name, const char* text) {
            auto* b = new QPushButton(QLatin1String(text), page);
            b->setObjectName(QLatin1String(name));
            b->setFixedWidth(40);
            return b;
        };
        btnAddOne = button("btnAddOne", ">");
        btnAddAll = button("btnAddAll", ">>");
        btnDeleteOne = button("btnDeleteOne", "<");
        BtnDeleteAll = button("BtnDeleteAll", "<<");
        MoveUp = new TKelButton(this, page);
        MoveUp->setObjectName(QStringLiteral("MoveUp"));
        MoveUp->LoadGlyph(QStringLiteral("BMOVEUP"));
        MoveUp->setFixedSize(25, 25);
        MoveDown = new TKelButton(this, page);
        MoveDown->setObjectName(QStringLiteral("MoveDown"));
        MoveDown->LoadGlyph(QStringLiteral("BMOVEDOWN"));
        MoveDown->setFixedSize(25, 25);
        auto* middle = new QVBoxLayout;
        middle->addStretch();
        for (QPushButton* b : {btnAddOne, btnAddAll, btnDeleteOne, BtnDeleteAll})
            middle->addWidget(b);
        middle->addStretch();
        auto* right = new QVBoxLayout;
        right->addStretch();
        right->addWidget(MoveUp);
        right->addWidget(MoveDown);
        right->addStretch();
        layout->addWidget(FieldsCaption, 0, 0, 1, 4);
        layout->addWidget(PrintArrange, 1, 0, 1, 4);
        layout->addWidget(lbAvailibleFields, 2, 0);
        layout->addWidget(lbFieldsToPrint, 2, 2);
        layout->addWidget(AvailibleFields, 3, 0);
        layout->addLayout(middle, 3, 1);
        layout->addWidget(PrintFields, 3, 2);
        layout->addLayout(right, 3, 3);
        layout->setRowStretch(3, 1);
        connect(btnAddOne, &QPushButton::clicked, this, [this] { btnAddOneClick(); });
        connect(btnAddAll, &QPushButton::clicked, this, [this] { btnAddAllClick(); });
        connect(btnDeleteOne, &QPushButton::clicked, this, [this] { btnDeleteOneClick(); });
        connect(BtnDeleteAll, &QPushButton::clicked, this, [this] { BtnDeleteAllClick(); });
        connect(MoveUp, &QAbstractButton::clicked, this, [this] { MoveUpClick(); });
        connect(MoveDown, &QAbstractButton::clicked, this, [this] { MoveDownClick(); });
        connect(AvailibleFields, &QListWidget::itemDoubleClicked, this,
                [this] { btnAddOneClick(); });
        connect(PrintFields, &QListWidget::itemDoubleClicked, this,
                [this] { btnDeleteOneClick(); });
    }
    // Page 4: the fonts of captions and fields.
    {
        QWidget* page = AddPage("Fonts");
        auto* layout = new QVBoxLayout(page);
        FontsCaption = CaptionLabel("FontsCaption", page);
        layout->addWidget(FontsCaption);
        // Builds one group of two rows, the first for captions and the second for fields. The
        // first group gets the tags 1 and 2, the second 3 and 4, and a tag selects the font and
        // sample label that a row's controls change.
        auto group = [&](const char* name, QGroupBox*& box, int firstTag, int firstButton,
                         TDropDown*& name1, TDropDown*& size1, QLabel*& sample1, const char* n1,
                         const char* s1, const char* l1, TDropDown*& name2, TDropDown*& size2,
                         QLabel*& sample2, const char* n2, const char* s2, const char* l2) {
            box = new QGroupBox(page);
            box->setObjectName(QLatin1String(name));
            auto* grid = new QGridLayout(box);
            auto row = [&](int r, int tag, TDropDown*& fontName, TDropDown*& fontSize,
                           QLabel*& sample, const char* nn, const char* sn, const char* ln) {
                fontName = new TDropDown(this, box);
                fontName->setObjectName(QLatin1String(nn));
                fontName->SetTag(tag);
                fontName->setMinimumWidth(160);
                fontSize = new TDropDown(this, box);
                fontSize->setObjectName(QLatin1String(sn));
                fontSize->SetTag(tag);
                fontSize->setFixedWidth(50);
                // The capture copies the pointer, although fontName is a reference to a member, so
                // the handler must be set after the list has been created. All four name lists
                // share one handler and all four size lists another; the tag of the sender tells
                // them apart.
                fontName->OnChange = [this, fontName](TComponent*) { FNameM1Change(fontName); };
                fontSize->OnChange = [this, fontSize](TComponent*) { FSizeD1Change(fontSize); };
                grid->addWidget(fontName, r, 0);
                grid->addWidget(fontSize, r, 1);
                // Three consecutive tags belong to a row, one per style. Row tag 2 gives the
                // button tags 3, 4 and 5, and SpeedButton1Click divides by 3 to get back to the
                // row.
                const int buttonTag = (tag - 1) * 3;
                static const char* const glyphs[] = {"KEL_FONTB", "KEL_FONTI", "KEL_FONTU"};
                for (int s = 0; s < 3; ++s) {
                    auto* b = new TKelButton(this, box);
                    b->setObjectName(QStringLiteral("SpeedButton%1").arg(firstButton + s));
                    b->SetTag(buttonTag + s);
                    // A group number of its own lets a button go down without releasing its
                    // neighbours, and allowing all up lets a second click release it. The numbers
                    // 100 to 111 also stay clear of groups 1 and 2, used for the orientation and
                    // the frame.
                    b->SetGroupIndex(100 + buttonTag + s);
                    b->SetAllowAllUp(true);
                    b->LoadGlyph(QLatin1String(glyphs[s]));
                    b->setFixedSize(25, 25);
                    connect(b, &QAbstractButton::clicked, this,
                            [this, b] { SpeedButton1Click(b); });
                    grid->addWidget(b, r, 2 + s);
                    // Buttons are appended in tag order, so a button's position in the list equals
                    // its tag. Code that uses fixed positions depends on it: 0 and 6 are the bold
                    // buttons of the two caption rows, and 3 to 5 and 9 to 11 are the second rows.
                    StyleButtons.append(b);
                }
                sample = CaptionLabel(ln, box, false);
                sample->setText(QStringLiteral("ABCDE abcde"));
                sample->setAutoFillBackground(true);
                // The sample is black on white whatever the desktop colours are. The background
                // colour is painted because the label fills its own background.
                QPalette palette = sample->palette();
                palette.setColor(QPalette::Window, Qt::white);
                palette.setColor(QPalette::WindowText, Qt::black);
                sample->setPalette(palette);
                sample->setMinimumHeight(36);
                grid->addWidget(sample, r, 5);
                grid->setColumnStretch(5, 1);
            };
            row(0, firstTag, name1, size1, sample1, n1, s1, l1);
            row(1, firstTag + 1, name2, size2, sample2, n2, s2, l2);
            firstButton += 4;
            layout->addWidget(box);
        };
        group("MasterSettings", MasterSettings, 1, 1, FNameM1, FSizeM1, MFontCaption, "FNameM1",
              "FSizeM1", "MFontCaption", FNameM2, FSizeM2, MFontFields, "FNameM2", "FSizeM2",
              "MFontFields");
        group("DetailSettings", DetailSettings, 3, 9, FNameD1, FSizeD1, DFontCaption, "FNameD1",
              "FSizeD1", "DFontCaption", FNameD2, FSizeD2, DFontFields, "FNameD2", "FSizeD2",
              "DFontFields");
        // The second group stays hidden, yet its controls exist and FormCreate sets them up, so
        // code that loops over the tags 1 to 4 needs no special case.
        DetailSettings->setVisible(false);
        layout->addStretch();
        // The buttons of the second rows are numbered past the first rows' (5-7, 13-15).
        StyleButtons.at(3)->setObjectName(QStringLiteral("SpeedButton5"));
        StyleButtons.at(4)->setObjectName(QStringLiteral("SpeedButton6"));
        StyleButtons.at(5)->setObjectName(QStringLiteral("SpeedButton7"));
        StyleButtons.at(9)->setObjectName(QStringLiteral("SpeedButton13"));
        StyleButtons.at(10)->setObjectName(QStringLiteral("SpeedButton14"));
        StyleButtons.at(11)->setObjectName(QStringLiteral("SpeedButton15"));
    }
    // Page 5: the page layout.
    {
        QWidget* page = AddPage("Labels");
        auto* layout = new QGridLayout(page);
        lbLabels = CaptionLabel("lbLabels", page);
        layout->addWidget(lbLabels, 0, 0, 1, 2);
        gbMargins = new QGroupBox(page);
        gbMargins->setObjectName(QStringLiteral("gbMargins"));
        auto* margins = new QGridLayout(gbMargins);
        // The two arrays run in parallel: entry i of the first names the edit whose pointer goes
        // to entry i of the second. A change of order must be made in both.
        const char* const edits[] = {"MTop", "MBottom", "MLeft", "MRight"};
        QLineEdit** targets[] = {&MTop, &MBottom, &MLeft, &MRight};
        for (int i = 0; i < 4; ++i) {
            // The bytes behind constData live until the end of this call. That is long enough,
            // because CaptionLabel makes the object name a string of its own. The names formed
            // here, such as lbMTop, are those Language1Init searches for.
            auto* label = CaptionLabel(
                QStringLiteral("lb%1").arg(QLatin1String(edits[i])).toLatin1().constData(),
                gbMargins, false);
            auto* edit = new QLineEdit(gbMargins);
            edit->setObjectName(QLatin1String(edits[i]));
            edit->setFixedWidth(70);
            // The filter is attached to the four margin edits and to the column space edit, the
            // fields that hold a length.
            m_lengthFilter->Attach(edit);
            label->setBuddy(edit);
            auto* unit = CaptionLabel(QStringLiteral("Label%1").arg(i + 1).toLatin1().constData(),
                                      gbMargins, false);
            // The four labels here and Label5 beside the column space are collected so that
            // FormCreate can write the same unit name to all of them.
            UnitLabels.append(unit);
            margins->addWidget(label, i, 0);
            margins->addWidget(edit, i, 1);
            margins->addWidget(unit, i, 2);
            *targets[i] = edit;
        }
        layout->addWidget(gbMargins, 1, 0, 2, 1);
        gbColumns = new QGroupBox(page);
        gbColumns->setObjectName(QStringLiteral("gbColumns"));
        auto* columns = new QGridLayout(gbColumns);
        auto* lbCColumns = CaptionLabel("lbCColumns", gbColumns, false);
        CColumns = new QSpinBox(gbColumns);
        CColumns->setObjectName(QStringLiteral("CColumns"));
        CColumns->setRange(1, 10);
        CColumns->setValue(1);
        lbCColumns->setBuddy(CColumns);
        auto* lbCSpace = CaptionLabel("lbCSpace", gbColumns, false);
        CSpace = new QLineEdit(gbColumns);
        CSpace->setObjectName(QStringLiteral("CSpace"));
        CSpace->setFixedWidth(70);
        m_lengthFilter->Attach(CSpace);
        lbCSpace->setBuddy(CSpace);
        UnitLabels.append(CaptionLabel("Label5", gbColumns, false));
        columns->addWidget(lbCColumns, 0, 0);
        columns->addWidget(CColumns, 0, 1);
        columns->addWidget(lbCSpace, 1, 0);
        columns->addWidget(CSpace, 1, 1);
        columns->addWidget(UnitLabels.last(), 1, 2);
        layout->addWidget(gbColumns, 1, 1);
        auto* orientation = new QHBoxLayout;
        Orientation = CaptionLabel("Orientation", page, false);
        Portrait = new TKelButton(this, page);
        Portrait->setObjectName(QStringLiteral("Portrait"));
        Portrait->LoadGlyph(QStringLiteral("BPORTRAIT"));
        LandScape = new TKelButton(this, page);
        LandScape->setObjectName(QStringLiteral("LandScape"));
        LandScape->LoadGlyph(QStringLiteral("BLANDSCAPE"));
        for (TKelButton* b : {Portrait, LandScape}) {
            b->SetGroupIndex(1);
            b->setFixedSize(32, 32);
        }
        // One button of the pair starts down, so an orientation is chosen even if the user never
        // touches it.
        Portrait->SetDown(true);
        orientation->addWidget(Orientation);
        orientation->addWidget(Portrait);
        orientation->addWidget(LandScape);
        orientation->addStretch();
        layout->addLayout(orientation, 2, 1);
        layout->setRowStretch(3, 1);
    }
    // Page 6: never shown.
    AddPage("MasterDetail");
    // Page 7: title and frame.
    {
        QWidget* page = AddPage("ReportSettings");
        auto* layout = new QGridLayout(page);
        lbReportSettings = CaptionLabel("lbReportSettings", page);
        lbReportTitle = CaptionLabel("lbReportTitle", page, false);
        ReportTitle = new QLineEdit(page);
        ReportTitle->setObjectName(QStringLiteral("ReportTitle"));
        lbReportTitle->setBuddy(ReportTitle);
        Frame = new QGroupBox(page);
        Frame->setObjectName(QStringLiteral("Frame"));
        auto* frame = new QHBoxLayout(Frame);
        lbReportFrame = CaptionLabel("lbReportFrame", Frame, false);
        Framed = new TKelButton(this, Frame);
        Framed->setObjectName(QStringLiteral("Framed"));
        Framed->LoadGlyph(QStringLiteral("FRAME6"));
        SpeedButton8 = new TKelButton(this, Frame);
        SpeedButton8->setObjectName(QStringLiteral("SpeedButton8"));
        SpeedButton8->LoadGlyph(QStringLiteral("FRAME10"));
        for (TKelButton* b : {Framed, SpeedButton8}) {
            b->SetGroupIndex(2);
            b->setFixedSize(32, 32);
        }
        Framed->SetDown(true);
        frame->addWidget(lbReportFrame);
        frame->addWidget(Framed);
        frame->addWidget(SpeedButton8);
        frame->addStretch();
        layout->addWidget(lbReportSettings, 0, 0, 1, 2);
        layout->addWidget(lbReportTitle, 1, 0);
        layout->addWidget(ReportTitle, 1, 1);
        layout->addWidget(Frame, 2, 0, 1, 2);
        layout->setRowStretch(3, 1);
    }
    // Page 8: never shown; the builder's measuring labels.
    {
        QWidget* page = AddPage("Dummy");
        auto label = [&](const char* name, const char* text) {
            // The wizard is passed as the owner, while setParent makes the label a child widget of
            // the page that is never shown.
            auto* l = new TQRLabel(this);
            l->setParent(page);
            l->setObjectName(QLatin1String(name));
            l->SetAutoSize(true);
            l->SetCaption(QLatin1String(text));
            return l;
        };
        WidthLabel = label("WidthLabel", "X");
        CWidthLabel = label("CWidthLabel", "X");
        // The text has a capital as well as letters that reach below the baseline, so its height
        // covers a full line.
        HeightLabel = label("HeightLabel", "Qpq");
        CHeightLabel = label("CHeightLabel", "Qpq");
    }
    // Page 9: the last word.
    {
        QWidget* page = AddPage("FinalPage");
        auto* layout = new QVBoxLayout(page);
        lbFinal = CaptionLabel("lbFinal", page);
        layout->addWidget(lbFinal);
        layout->addStretch();
    }

    auto* bar = new QHBoxLayout;
    auto button = [&](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        bar->addWidget(b);
        return b;
    };
    btnHelp = button("btnHelp");
    bar->addStretch();
    btnPrev = button("btnPrev");
    btnNext = button("btnNext");
    btnCancel = button("btnCancel");
    // Pressing Enter in a one-line edit goes to the next step, or builds the report on the last
    // page.
    btnNext->setDefault(true);
    root->addLayout(bar);
    connect(btnPrev, &QPushButton::clicked, this, [this] { btnPrevClick(); });
    connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    // Connected last on purpose. Adding the first page to an empty stack already changes the
    // current page, and the handler would then use btnPrev and btnNext before they exist.
    connect(Pages, &QStackedWidget::currentChanged, this, [this] { PagesPageChanged(); });
}

// Loads the texts by number. It touches captions, titles and hints, not the values the user has
// entered.
void TfrmReportWizard::Language1Init()
{
    SetCaptionText(this, 32382);
    SetCaptionAndHint(btnHelp, 32389);
    SetCaptionAndHint(btnCancel, 32391);
    SetCaptionAndHint(btnPrev, 32385);
    SetCaptionAndHint(btnNext, 32383);
    SetCaptionText(ROCaption, 32393);
    // The title has a number of its own and the items take consecutive numbers from first, so
    // ReportOptions has its title at 32394 and its two items at 32395 and 32396. New items need
    // free numbers directly after the last one.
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
    SetCaptionText(lbAvailibleFields, 32416);
    SetCaptionText(lbFieldsToPrint, 32417);
    SetCaptionText(FontsCaption, 32418);
    gbMargins->setTitle(LoadMessageText(32328));
    // The numbers and names are matched by position. The labels are looked up by object name
    // because BuildPages keeps no member for them, and a label that is not found is skipped.
    const int marginIds[] = {32329, 32331, 32333, 32335};
    const char* const marginNames[] = {"lbMTop", "lbMBottom", "lbMLeft", "lbMRight"};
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

// Sets the start values once the controls exist: database lists, the default step range, the
// sample fonts, and the margins taken from the report defaults.
void TfrmReportWizard::FormCreate()
{
    Pages->setCurrentIndex(pgFirst);
    QStringList databases = Session().GetDatabaseNames();
    databases.sort(Qt::CaseInsensitive);
    tblDataBase->SetItems(databases);
    SqlDataBase->SetItems(databases);
    // A valid range has to stand even on the opening page, because btnNextClick compares FStep
    // with FLastStep. It is replaced as soon as that page is left.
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
    // Odd tags are the caption rows and get bold; even tags are the field rows and stay plain. Tag
    // 3, for instance, leaves remainder 1 and is bold.
    for (int tag = 1; tag <= 4; ++tag) {
        TFont* f = SampleFont(tag);
        f->SetName(QStringLiteral("Arial"));
        f->SetStyle(tag % 2 == 1 ? TFontStyles(fsBold) : TFontStyles());
        ShowSample(tag);
    }
    // The caption rows start bold, as their samples are.
    StyleButtons.at(0)->SetDown(true);
    StyleButtons.at(6)->SetDown(true);
    const QList<QPair<TDropDown*, TDropDown*>> rows = {
        {FNameM1, FSizeM1}, {FNameM2, FSizeM2}, {FNameD1, FSizeD1}, {FNameD2, FSizeD2}};
    // The lists are filled from the fonts, so their handlers are muted: otherwise the text just
    // read from a font would be written straight back to it.
    for (const auto& [name, size] : rows) {
        const TChangeMute mute{name, size};
        const TFont* f = SampleFont(name->Tag());
        name->SetText(f->Name());
        size->SetText(QString::number(f->Size()));
    }
    // The pointer becomes null when the defaults form is destroyed; the length edits and unit
    // labels then stay as they were built.
    if (frmReportSetUp) {
        // FormInit loads the stored defaults. Without it the edits copied below could still hold
        // values from before loading.
        if (frmReportSetUp->NeedInit)
            frmReportSetUp->FormInit();
        MTop->setText(frmReportSetUp->MTop->text());
        MBottom->setText(frmReportSetUp->MBottom->text());
        MLeft->setText(frmReportSetUp->MLeft->text());
        MRight->setText(frmReportSetUp->MRight->text());
        CSpace->setText(frmReportSetUp->CSpace->text());
        // The lengths are copied as text with no conversion, so the unit shown beside them must be
        // the one selected in the defaults form.
        for (QLabel* label : UnitLabels)
            label->setText(frmReportSetUp->PUnits->currentText());
    }
    // Called directly because selecting a page that is already current sends no signal, and the
    // buttons would miss their first state.
    PagesPageChanged();
}

// Sets both ends and moves the caller's step to the start of the range, whatever value it had.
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

// The first step of a range picks the source. The ranges at 100 and 300 start with a table, those
// at 110 and 310 with a query.
bool TfrmReportWizard::IsTableStep(int step) const
{
    return (step == 100 || step == 300);
}

bool TfrmReportWizard::IsQueryStep(int step) const
{
    return (step == 110 || step == 310);
}

bool TfrmReportWizard::IsFieldsStep(int step) const
{
    return IsStep(step) && StepOffset(step) == kFieldsOffset;
}

// Reports a failure to the user and returns false instead of throwing. Whether the failure blocks
// the move is for LeaveStep to decide.
bool TfrmReportWizard::OpenSource(TDBDataSet* dataSet)
{
    try {
        dataSet->Open();
        return true;
    } catch (const std::exception& e) {
        QApplication::beep();
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK);
        return false;
    }
}

// Copies the page's controls into the data set or the wizard's fields. It sets stay when the
// source fails to open and the move is forward, so a wrong table or query never stops the user
// from going back. Steps with no branch here keep their values in their own controls.
void TfrmReportWizard::LeaveStep(int newStep, bool& stay)
{
    stay = false;
    if (FStep == 0) {
        return;
    }
    if (IsTableStep(FStep)) {
        ExtraBands->setVisible(false);
        TblM->Close();
        TblM->SetDatabaseName(tblDataBase->Text());
        // Position 0 is the entry for the primary index that TblIndexEnter puts in front, and a
        // negative position means no entry is selected. Both give an empty index name; from
        // position 1 on, the text is the name of an index.
        TblM->SetIndexName(TblIndex->ItemIndex() <= 0 ? QString() : TblIndex->Text());
        TblM->SetTableName(TblName->Text());
        // A source that does not open keeps the user on its page when going forward.
        if (!OpenSource(TblM) && newStep > FStep)
            stay = true;
        return;
    }
    if (IsQueryStep(FStep)) {
        // Takes over the memo's text now, without relying on the focus having left the memo, so
        // that the query opened next is the one on screen.
        SQLMemoExit();
        if (!OpenSource(SqlM) && newStep > FStep)
            stay = true;
        return;
    }
    if (IsFieldsStep(FStep)) {
        // EnterStep rebuilds both field lists from these copies, so fields chosen earlier survive
        // a visit to other pages.
        FArrange = PrintArrange->ItemIndex();
        FFieldList = ListItems(PrintFields);
    }
}

// Moves to another step, or stays when LeaveStep refuses. Coming from the opening page the
// requested number is ignored: btnNextClick asks for 1, and the choices on the page decide the
// real step. Asking for the current step does nothing.
void TfrmReportWizard::SetStep(int step)
{
    if (step == FStep)
        return;
    if (FStep == 0) {
        // Leaving the first page chooses the range; the new step is its first.
        const bool labels = ReportOptions->ItemIndex() == 1;
        // The two choices add up to the start of the range. Labels from a query give 300 + 10, so
        // the steps run from 310 to 315; an ordinary report from a table runs from 100 to 105.
        const bool query = MainDataSet->ItemIndex() == 1;
        const int first = (labels ? 300 : 100) + (query ? 10 : 0);
        SetStepRange(first, first + 5, step);
        DetailSettings->setVisible(false);
    } else {
        bool stay = false;
        LeaveStep(step, stay);
        if (stay)
            return;
    }
    // FStep must be set first, because EnterStep reads it to find the page and may reset it to 0.
    FStep = step;
    EnterStep();
}

// Shows the page of FStep and fills it from the stored values. On a source step it also sets
// FDataSet, which decides whether the table or the query handlers take effect.
void TfrmReportWizard::EnterStep()
{
    // This is how Back leaves a range: from 100 it arrives as 99 and from 110 as 109. Neither is a
    // step, so the wizard returns to the opening page, where a new range can be chosen.
    if (!IsStep(FStep)) {
        FStep = 0;
        Pages->setCurrentIndex(pgFirst);
        return;
    }
    if (IsTableStep(FStep)) {
        FDataSet = TblM;
        FLayoutFields = &FFieldList;
        // The table may still be open from a later step. It is closed here and opened again when
        // the page is left.
        TblM->Close();
        {
            // The three lists are refilled from the table's own properties. The mute keeps these
            // writes from being taken for choices by the user, which would clear the table or
            // index name.
            const TChangeMute mute{tblDataBase, TblName, TblIndex};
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
        // The button depends on the parameters SqlM has now, which may come from an earlier visit
        // to this page.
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
    // Brings the stored choice in line with the current source, which may have changed since. With
    // the fields A, B and C and a stored list of B and D, D is dropped, B stays to be printed, and
    // A and C remain available.
    case kFieldsOffset: {
        PrintArrange->SetItemIndex(FArrange);
        PrintFields->clear();
        PrintFields->addItems(FFieldList);
        AvailibleFields->clear();
        // If the field names cannot be read, the available list stays as far as it was filled, and
        // the loop below removes stored fields that are not in it.
        try {
            if (FDataSet)
                AvailibleFields->addItems(FDataSet->GetFieldNames());
        } catch (const std::exception&) {
            QApplication::beep();
        }
        const QStringList available = ListItems(AvailibleFields);
        // Runs from the bottom because removing a row moves the later ones up. takeItem hands the
        // item over to the caller, so it has to be deleted.
        for (int i = PrintFields->count() - 1; i >= 0; --i)
            if (!available.contains(PrintFields->item(i)->text()))
                delete PrintFields->takeItem(i);
        const QStringList printed = ListItems(PrintFields);
        // A field stands in one of the two lists, not in both, so those already chosen for
        // printing are taken out here.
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

// On the last step it builds the report and closes the wizard if that succeeded; otherwise the
// wizard stays open with its settings. On earlier steps it moves on by one.
void TfrmReportWizard::btnNextClick()
{
    if (FStep >= FLastStep) {
        if (CreateReport())
            Close();
        return;
    }
    SetStep(FStep + 1);
}

// From the first step of a range this asks for the number just before it, which EnterStep turns
// into the opening page.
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

// Keeps the buttons in line with the page shown: there is no way back from the opening page, and
// Next gets a different caption and hint on the final page.
void TfrmReportWizard::PagesPageChanged()
{
    btnPrev->setEnabled(Pages->currentIndex() != pgFirst);
    if (Pages->currentIndex() == pgFinal)
        SetCaptionAndHint(btnNext, 32387);
    else
        SetCaptionAndHint(btnNext, 32383);
}

// Labels fix the arrangement at 1 and hide the frame choice. FArrange is set along with the
// control because EnterStep later sets the control from it. Going back to an ordinary report
// unlocks the arrangement but leaves it at 1 until the user changes it.
void TfrmReportWizard::ReportOptionsExit()
{
    DetaildataSet->setEnabled(false);
    if (ReportOptions->ItemIndex() == 1) {
        FArrange = 1;
        PrintArrange->SetItemIndex(1);
        PrintArrange->setEnabled(false);
        Frame->setVisible(false);
    } else {
        PrintArrange->setEnabled(true);
        Frame->setVisible(true);
    }
}

// Passes a newly chosen database to the table. The old table and index names belong to the
// previous database, so they are cleared in the lists and in TblM before the new name is set.
void TfrmReportWizard::tblDataBaseChange()
{
    if (!FDataSet || FDataSet != TblM)
        return;
    const QString chosen = tblDataBase->Text();
    // The comparison ignores case, so retyping the same name in other letters keeps the table and
    // index already chosen.
    if (FDataSet->DatabaseName().compare(chosen, Qt::CaseInsensitive) == 0)
        return;
    {
        // Clearing the table name would otherwise run TblNameChange in the middle of this change.
        const TChangeMute mute{TblName, TblIndex};
        TblName->SetItems({});
        TblName->SetText(QString());
        TblIndex->SetItems({});
        TblIndex->SetText(QString());
    }
    // Clearing the flags makes both lists read their names again the next time they are entered.
    FTablesLoaded = false;
    FIndexesLoaded = false;
    TblM->Close();
    TblM->SetTableName(QString());
    TblM->SetIndexName(QString());
    FDataSet->SetDatabaseName(chosen);
    if (chosen.isEmpty())
        return;
    try {
        // Opens the database and releases it at once, so that a failure is reported when it is
        // chosen rather than at the next step. The new name stays set in TblM even when this
        // fails.
        const TSessionDatabaseUse use(chosen);
    } catch (const std::exception& e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK);
    }
}

// Passes a newly chosen table to TblM and drops the index, since index names belong to one table.
// As with the database, a difference in case alone does not count as a change.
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
    // Set before the names are read, so a database that fails is not asked again on each entry.
    // Choosing another database clears it.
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
        // The index names are read for the table shown in the list, so its name is handed over
        // first.
        TblM->SetTableName(TblName->Text());
        QStringList names = TblM->GetIndexNames();
        // The entry for the primary index must stay at position 0, because LeaveStep recognises it
        // by position and not by its text.
        names.prepend(QStringLiteral("[ ") + PrimaryText + QStringLiteral(" ]"));
        TblIndex->SetItems(names);
    } catch (const std::exception&) {
        // After a failure the list and its text are emptied, which LeaveStep turns into no index
        // name.
        const TChangeMute mute{TblIndex};
        TblIndex->SetItems({});
        TblIndex->SetText(QString());
    }
}

// Tests the chosen database before accepting it, unlike tblDataBaseChange, which sets the name
// first. An empty name skips the test and is stored as it is.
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

// Runs when the memo gains focus and does nothing while the table is the source.
void TfrmReportWizard::SQLMemoEnter()
{
    if (FDataSet == SqlM)
        UpdateParamsButton();
}

// Hands the memo's text to SqlM. It runs when the memo loses focus, before the query is opened and
// before its parameters are edited.
void TfrmReportWizard::SQLMemoExit()
{
    if (FDataSet != SqlM)
        return;
    // Splitting an empty text gives one empty line, not an empty list. It is reduced to no lines,
    // so that an empty memo equals a query without SQL.
    QStringList lines = SQLMemo->toPlainText().split(QLatin1Char('\n'));
    if (lines.size() == 1 && lines.first().isEmpty())
        lines.clear();
    // An unchanged text leaves the query as it is, open or closed; merely passing through the memo
    // does not reset it.
    if (lines != SqlM->SQL()) {
        SqlM->Close();
        SqlM->SetSQL(lines);
    }
    UpdateParamsButton();
}

void TfrmReportWizard::ParamsClick()
{
    // Takes over the memo first, so the dialog works on the parameters of the text on screen.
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

// Moves the selected rows to the end of the print list. The rows are taken from the bottom up and
// put at the front of moved, which restores their order: with rows 1 and 3 selected, 3 is taken
// first, then 1, and they arrive as 1, 3.
void TfrmReportWizard::btnAddOneClick()
{
    QStringList moved;
    for (int i = AvailibleFields->count() - 1; i >= 0; --i)
        if (AvailibleFields->item(i)->isSelected()) {
            moved.prepend(AvailibleFields->item(i)->text());
            delete AvailibleFields->takeItem(i);
        }
    PrintFields->addItems(moved);
}

void TfrmReportWizard::btnAddAllClick()
{
    PrintFields->addItems(ListItems(AvailibleFields));
    AvailibleFields->clear();
}

// The current row can be -1 in an empty list, and a current row need not be selected, so both are
// checked. The field goes to the end of the available list; the data set's own order returns when
// the step is entered again.
void TfrmReportWizard::btnDeleteOneClick()
{
    const int row = PrintFields->currentRow();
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

// Does nothing on the top row or without a current row. The moved row is made current again, so
// repeated clicks keep moving the same field.
void TfrmReportWizard::MoveUpClick()
{
    const int row = PrintFields->currentRow();
    if (row <= 0)
        return;
    PrintFields->insertItem(row - 1, PrintFields->takeItem(row));
    PrintFields->setCurrentRow(row - 1);
}

void TfrmReportWizard::MoveDownClick()
{
    const int row = PrintFields->currentRow();
    if (row < 0 || row >= PrintFields->count() - 1)
        return;
    // The row is taken out before it is put back, so row + 1 counts in the shortened list. With A,
    // B, C and row 0, taking A leaves B, C, and inserting at 1 gives B, A, C.
    PrintFields->insertItem(row + 1, PrintFields->takeItem(row));
    PrintFields->setCurrentRow(row + 1);
}

// Tags 1 to 4 follow the rows of the fonts page from top to bottom; a value outside 1 to 3 gives
// the last label.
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

// Tags start at 1 and the array at 0. A tag outside 1 to 4 is moved to the nearest end, so the
// index stays within the array. The wizard keeps ownership of the font.
TFont* TfrmReportWizard::SampleFont(int tag) const
{
    return m_sampleFonts[std::clamp(tag, 1, 4) - 1].get();
}

void TfrmReportWizard::ShowSample(int tag)
{
    SampleOfTag(tag)->setFont(SampleFont(tag)->ToQFont());
}

// Serves all four font name lists. While the text is blank, as when the user is retyping a name,
// the font keeps its last name.
void TfrmReportWizard::FNameM1Change(TDropDown* sender)
{
    const QString name = sender->Text().trimmed();
    if (name.isEmpty())
        return;
    SampleFont(sender->Tag())->SetName(name);
    ShowSample(sender->Tag());
}

// Serves all four size lists; the sender's tag picks the font whose size and sample change.
void TfrmReportWizard::FSizeD1Change(TDropDown* sender)
{
    // A size without digits, or below 1, would give printables no width: it is ignored.
    const int size = LeadingInteger(sender->Text());
    if (size < 1)
        return;
    SampleFont(sender->Tag())->SetSize(size);
    ShowSample(sender->Tag());
}

// The tag holds both the row and the style. Tag 7 gives 7 / 3 + 1 = 3, the third sample, and the
// remainder 1, italic. Only that style is set or cleared, so the others of the font stay.
void TfrmReportWizard::SpeedButton1Click(TKelButton* sender)
{
    const int tag = sender->Tag();
    const int sample = tag / 3 + 1;
    const TFontStyle style = tag % 3 == 0 ? fsBold : tag % 3 == 1 ? fsItalic : fsUnderline;
    TFont* f = SampleFont(sample);
    TFontStyles styles = f->Style();
    styles.setFlag(style, sender->Down());
    f->SetStyle(styles);
    ShowSample(sample);
}

// Only observes the memo's focus. The event goes on to the base class, so the memo still handles
// it as usual.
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
    // Returns once the wizard has been closed. The result is then read from the wizard while it
    // still exists, as the return value is worked out before the local pointer deletes the form.
    wizard->ShowModal();
    return wizard->BuiltReport();
}
