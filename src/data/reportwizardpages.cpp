// The wizard's pages and buttons: which controls each page holds and how they are laid out and
// connected; what they do is in reportwizard.cpp.

#include "data/lengthedit.h"
#include "data/reportwizard.h"
#include "design/dropdown.h"
#include "design/kelbasic.h"
#include "design/kelbutton.h"
#include "platform/report/qrlabels.h"
#include "platform/resources/glyphs.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Gives the label a name but no text. The name is copied into a QString, so callers may pass a
// buffer that lives only for the call.
QLabel* CaptionLabel(const char* name, QWidget* parent, bool wrap = true)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(wrap);
    return label;
}

} // namespace

// A page's index is simply the order of the AddPage calls, and it must agree with TWizardPage:
// "Labels" is the sixth call and so gets index 5, pgLabels. A page added or moved in between
// shifts those after it.
QWidget* TfrmReportWizard::AddPage(const char* name)
{
    auto* page = new QWidget(Pages);
    page->setObjectName(QLatin1String(name));
    Pages->addWidget(page);
    return page;
}

// Builds the pages in index order, then the button bar, and fills the public control pointers on
// the way. m_lengthFilter must exist before the call, as page 5 attaches its edits to it. Call it
// once: a second run would append to StyleButtons and UnitLabels again, and their positions count.
void TfrmReportWizard::BuildPages()
{
    resize(600, 400);
    auto* root = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    // The stretch of 1 gives spare height to the pages, while the button bar added at the end
    // keeps its own.
    root->addLayout(body, 1);

    pnlImages = new QLabel(this);
    pnlImages->setObjectName(QStringLiteral("pnlImages"));
    pnlImages->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlImages->setFixedWidth(120);
    pnlImages->setAlignment(Qt::AlignCenter);
    // A label paints no background of its own by default; without this the Base role set next
    // would not show.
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
        // The group is still created and placed in the layout, so the pointer is valid; a hidden
        // widget takes no room there.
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
        // The label and list arguments are references to the members, so each call fills in a pair
        // of them. The handlers below use these members and can only be set after the calls.
        auto addList = [&](const char* labelName, QLabel*& label, const char* name,
                           TDropDown*& list, int row) {
            label = CaptionLabel(labelName, page, false);
            list = new TDropDown(this, page);
            list->setObjectName(QLatin1String(name));
            list->setMinimumWidth(220);
            // The buddy is the drop-down's inner edit, so a shortcut in the label's text leads to
            // where the user types.
            label->setBuddy(list->Edit());
            layout->addWidget(label, row, 0);
            layout->addWidget(list, row, 1);
        };
        addList("lbDatabase", lbDatabase, "tblDataBase", tblDataBase, 1);
        addList("lbTableName", lbTableName, "TblName", TblName, 2);
        addList("lbIndex", lbIndex, "TblIndex", TblIndex, 3);
        // Row 4 holds nothing and takes up the spare height, which keeps the three lists together
        // at the top.
        layout->setRowStretch(4, 1);
        layout->setColumnStretch(1, 1);
        // The three lists listen to different events: the database only to a change, the index
        // only to being entered, the table name to both.
        tblDataBase->OnChange = [this](TComponent*) { tblDataBaseChange(); };
        TblName->OnChange = [this](TComponent*) { TblNameChange(); };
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
        // A fixed-width font keeps the columns of an indented statement aligned.
        SQLMemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        // QPlainTextEdit has no signal for gaining or losing the focus, so the form watches the
        // memo's events in its eventFilter.
        SQLMemo->installEventFilter(this);
        SQLStatements->setBuddy(SQLMemo);
        Params = new QPushButton(page);
        Params->setObjectName(QStringLiteral("Params"));
        Params->setText(QStringLiteral("Params..."));
        // Starts disabled, and nothing in this function enables it.
        Params->setEnabled(false);
        layout->addWidget(SQLCaption, 0, 0, 1, 3);
        layout->addWidget(lbSqlDataBase, 1, 0);
        layout->addWidget(SqlDataBase, 1, 1);
        layout->addWidget(Params, 1, 2);
        layout->addWidget(SQLStatements, 2, 0, 1, 3);
        layout->addWidget(SQLMemo, 3, 0, 1, 3);
        // Only the middle column grows, so the database list widens while its label and the Params
        // button keep their size.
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
        // The extra bands have no effect on the report. Hidden until a table is chosen for a
        // simple report.
        ExtraBands = new QGroupBox(page);
        ExtraBands->setObjectName(QStringLiteral("ExtraBands"));
        // Hiding the group hides both check boxes with it, as they are its children.
        ExtraBands->setVisible(false);
        Summary = new QCheckBox(ExtraBands);
        Summary->setObjectName(QStringLiteral("Summary"));
        Pagefooter = new QCheckBox(ExtraBands);
        Pagefooter->setObjectName(QStringLiteral("Pagefooter"));
        auto* extra = new QVBoxLayout(ExtraBands);
        extra->addWidget(Summary);
        extra->addWidget(Pagefooter);
        lbAvailibleFields = CaptionLabel("lbAvailibleFields", page, false);
        lbFieldsToPrint = CaptionLabel("lbFieldsToPrint", page, false);
        AvailibleFields = new QListWidget(page);
        AvailibleFields->setObjectName(QStringLiteral("AvailibleFields"));
        // Several available fields can be selected at once, while the print list allows one, so
        // there is at most one selected row to move up or down.
        AvailibleFields->setSelectionMode(QAbstractItemView::ExtendedSelection);
        PrintFields = new QListWidget(page);
        PrintFields->setObjectName(QStringLiteral("PrintFields"));
        PrintFields->setSelectionMode(QAbstractItemView::SingleSelection);
        lbAvailibleFields->setBuddy(AvailibleFields);
        lbFieldsToPrint->setBuddy(PrintFields);
        // Makes the four transfer buttons with one fixed width, so that "<" and "<<" line up in
        // their column.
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
        // One stretch above and one below the buttons centre them against the lists; the move
        // buttons on the right are done the same way.
        middle->addStretch();
        for (QPushButton* b : {btnAddOne, btnAddAll, btnDeleteOne, BtnDeleteAll})
            middle->addWidget(b);
        middle->addStretch();
        auto* right = new QVBoxLayout;
        right->addStretch();
        right->addWidget(MoveUp);
        right->addWidget(MoveDown);
        right->addStretch();
        // The grid's columns are the available fields, the transfer buttons, the fields to print
        // and the move buttons. Row 3 holds the lists and is the only one that grows.
        layout->addWidget(FieldsCaption, 0, 0, 1, 4);
        layout->addWidget(PrintArrange, 1, 0);
        layout->addWidget(ExtraBands, 1, 2, 1, 2);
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
        // A double click does the same as the ">" button. The clicked item is not passed on, so
        // the handler must find out for itself which fields are meant.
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
        // Makes one box with two font rows, whose tags are firstTag and firstTag + 1. The pointer
        // references stand for the members to fill; the strings are the object names that go with
        // them.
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
                // Both drop-downs of a row carry the same tag, which is how a shared handler can
                // tell which sample and font they belong to.
                fontName->SetTag(tag);
                fontName->setMinimumWidth(160);
                fontSize = new TDropDown(this, box);
                fontSize->setObjectName(QLatin1String(sn));
                fontSize->SetTag(tag);
                fontSize->setFixedWidth(50);
                // `fontName` is a reference parameter, but capturing it by value copies the
                // pointer itself, so the handler stays valid after this lambda has returned. For
                // the same reason the drop-down must be created before this line.
                fontName->OnChange = [this, fontName](TComponent*) { FNameM1Change(fontName); };
                fontSize->OnChange = [this, fontSize](TComponent*) { FSizeD1Change(fontSize); };
                grid->addWidget(fontName, r, 0);
                grid->addWidget(fontSize, r, 1);
                // Three tags per row: row 1 has 0 to 2, row 2 has 3 to 5, row 4 has 9 to 11.
                // Dividing a button's tag by 3 gives the row counted from 0, the remainder the
                // style in the order of the glyphs.
                const int buttonTag = (tag - 1) * 3;
                static const char* const glyphs[] = {"KEL_FONTB", "KEL_FONTI", "KEL_FONTU"};
                for (int s = 0; s < 3; ++s) {
                    auto* b = new TKelButton(this, box);
                    // firstButton is the same for both rows of a box, so the second row's buttons
                    // bear the first row's names until they are renamed at the end of this page.
                    b->setObjectName(QStringLiteral("SpeedButton%1").arg(firstButton + s));
                    b->SetTag(buttonTag + s);
                    // Each button gets a group to itself, 100 to 111, and may be up, so bold,
                    // italic and underline switch independently of each other.
                    b->SetGroupIndex(100 + buttonTag + s);
                    b->SetAllowAllUp(true);
                    b->LoadGlyph(QLatin1String(glyphs[s]));
                    b->setFixedSize(25, 25);
                    connect(b, &QAbstractButton::clicked, this,
                            [this, b] { SpeedButton1Click(b); });
                    grid->addWidget(b, r, 2 + s);
                    // The order of appending counts: positions 0 to 5 are the two rows of the
                    // first box and 6 to 11 those of the second. The position equals the button's
                    // tag, and the renaming below relies on it.
                    StyleButtons.append(b);
                }
                // Printables the wizard makes are always transparent: this one has no effect.
                auto* transparent = new TKelButton(this, box);
                transparent->setObjectName(QStringLiteral("MTransparent%1").arg(tag));
                // Groups 201 to 204, apart from those of the style buttons.
                transparent->SetGroupIndex(200 + tag);
                transparent->SetAllowAllUp(true);
                transparent->LoadGlyph(QStringLiteral("KEL_TRANSPARENT"));
                transparent->setFixedSize(25, 25);
                grid->addWidget(transparent, r, 5);
                TransparentButtons.append(transparent);
                sample = CaptionLabel(ln, box, false);
                sample->setText(QStringLiteral("ABCDE abcde"));
                // The white set in the palette below is painted only because the label fills its
                // background. Fixed colours keep the sample black on white under any desktop
                // theme.
                sample->setAutoFillBackground(true);
                QPalette palette = sample->palette();
                palette.setColor(QPalette::Window, Qt::white);
                palette.setColor(QPalette::WindowText, Qt::black);
                sample->setPalette(palette);
                // Keeps the row from shrinking to a small font's height; a larger sample can still
                // make it taller.
                sample->setMinimumHeight(36);
                grid->addWidget(sample, r, 6);
                grid->setColumnStretch(6, 1);
            };
            row(0, firstTag, name1, size1, sample1, n1, s1, l1);
            row(1, firstTag + 1, name2, size2, sample2, n2, s2, l2);
            firstButton += 4;
            layout->addWidget(box);
        };
        // Tags 1 and 2 belong to this box. The builder takes its caption font from tag 1 and its
        // field font from tag 2.
        group("MasterSettings", MasterSettings, 1, 1, FNameM1, FSizeM1, MFontCaption, "FNameM1",
              "FSizeM1", "MFontCaption", FNameM2, FSizeM2, MFontFields, "FNameM2", "FSizeM2",
              "MFontFields");
        group("DetailSettings", DetailSettings, 3, 9, FNameD1, FSizeD1, DFontCaption, "FNameD1",
              "FSizeD1", "DFontCaption", FNameD2, FSizeD2, DFontFields, "FNameD2", "FSizeD2",
              "DFontFields");
        // Hidden but fully built: the renaming below reaches into positions 9 to 11 of
        // StyleButtons, which are this box's second row.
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
        // Names and targets are parallel arrays: the same index must mean the same margin in both,
        // and it is also the row in the grid.
        const char* const edits[] = {"MTop", "MBottom", "MLeft", "MRight"};
        QLineEdit** targets[] = {&MTop, &MBottom, &MLeft, &MRight};
        for (int i = 0; i < 4; ++i) {
            // The temporary byte array behind constData() lives until the end of this statement,
            // which is enough because CaptionLabel copies the name. For "MTop" the label is called
            // "lbMTop".
            auto* label = CaptionLabel(
                QStringLiteral("lb%1").arg(QLatin1String(edits[i])).toLatin1().constData(),
                gbMargins, false);
            auto* edit = new QLineEdit(gbMargins);
            edit->setObjectName(QLatin1String(edits[i]));
            edit->setFixedWidth(70);
            // The four margins and the column space share one filter object.
            m_lengthFilter->Attach(edit);
            label->setBuddy(edit);
            auto* unit = CaptionLabel(QStringLiteral("Label%1").arg(i + 1).toLatin1().constData(),
                                      gbMargins, false);
            // Positions 0 to 3 are the margins' units. The unit of the column space is appended
            // after the loop and fetched with last(), so nothing may be appended between those two
            // steps.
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
        // The builder passes this value to the page unchecked; the range guarantees 1 to 10
        // columns.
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
            // Sharing a group makes the two orientations exclusive.
            b->SetGroupIndex(1);
            b->setFixedSize(32, 32);
        }
        // Gives the pair a choice from the start; with neither button down the builder would take
        // landscape.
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
        // The empty page added just before this one keeps it at index 7, pgReportSettings.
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
            // Group 2 makes the two frame buttons exclusive, separately from the orientation pair
            // in group 1.
            b->SetGroupIndex(2);
            b->setFixedSize(32, 32);
        }
        // A frame is the default. The builder asks only this button, so pressing SpeedButton8
        // means no frame because it releases Framed.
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
            // The form owns the label as a component, while the page becomes its parent widget and
            // keeps it out of sight.
            auto* l = new TQRLabel(this);
            l->setParent(page);
            l->setObjectName(QLatin1String(name));
            // Automatic size has to stay on: the builder reads the label's width and height after
            // giving it a new font.
            l->SetAutoSize(true);
            l->SetCaption(QLatin1String(text));
            return l;
        };
        // Must stay a single character: the builder multiplies this width by a field's size or a
        // caption's length, so a second character would double every such width.
        WidthLabel = label("WidthLabel", "X");
        CWidthLabel = label("CWidthLabel", "X");
        // A capital and letters with descenders, so that the measured height covers a full line of
        // text.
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
    // Each button joins the bar when it is made, so the order of the calls is the order on screen.
    // The stretch added between them leaves Help at the left and pushes the other three to the
    // right.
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
    btnNext->setDefault(true);
    root->addLayout(bar);
    connect(btnPrev, &QPushButton::clicked, this, [this] { btnPrevClick(); });
    connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    // Connected last on purpose of order: a stacked widget makes its first page current as soon as
    // it is added and signals that, which would run the handler before the other controls exist.
    connect(Pages, &QStackedWidget::currentChanged, this, [this] { PagesPageChanged(); });
}
