// The controls of the data window's four panels and how they are laid out and connected; what
// the controls do is in datapanels.cpp.

#include "data/datawindow.h"
#include "platform/resources/glyphs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The frame starts without a parent. It gets one, and with it an owner that deletes it, when the
// caller adds it to Panel2 or to a layout that is already installed on a widget.
QFrame* NewPanel(const char* name)
{
    auto* panel = new QFrame;
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return panel;
}

// T needs a constructor that takes just the parent. The parent then owns the widget and deletes
// it, so the pointers the window keeps need no delete of their own.
template <class T> T* Named(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QComboBox* NewCombo(QWidget* parent, const char* name, bool editable)
{
    auto* box = Named<QComboBox>(parent, name);
    box->setEditable(editable);
    // Typed text is a value of its own, never a new entry.
    box->setInsertPolicy(QComboBox::NoInsert);
    // The width hint follows the minimum length of eight characters plus an icon, not the longest
    // entry, so filling the list with long table names does not widen the panel.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(8);
    return box;
}

QToolButton* NewViewButton(QWidget* parent, const char* name, const char* glyph)
{
    auto* button = Named<QToolButton>(parent, name);
    button->setIcon(GlyphIcon(QLatin1String(glyph)));
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    return button;
}

// Labels on the left, their fields stretching on the right.
QGridLayout* NewFieldGrid(QWidget* panel)
{
    // Passing the panel to the constructor installs the grid as its layout, so a panel may go
    // through here once and must not have another layout.
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    return grid;
}

// A label beside its field, the label's accelerator going to the field.
void AddRow(QGridLayout* grid, int row, QLabel* label, QWidget* field)
{
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
}

} // namespace

// Panel2 must exist before this runs. The signals are connected after the controls are built and
// placed, so nothing set during construction reaches a handler.
void TfrmKelDataBase::BuildTablePanel()
{
    pnlTTable = NewPanel("pnlTTable");
    QGridLayout* grid = NewFieldGrid(pnlTTable);
    lbName = Named<QLabel>(pnlTTable, "lbName");
    TblName = Named<QLineEdit>(pnlTTable, "TblName");
    lbDatabase = Named<QLabel>(pnlTTable, "lbDatabase");
    TblDataBaseName = NewCombo(pnlTTable, "TblDataBaseName", true);
    lbTableName = Named<QLabel>(pnlTTable, "lbTableName");
    tblTableName = NewCombo(pnlTTable, "tblTableName", true);
    lbIndex = Named<QLabel>(pnlTTable, "lbIndex");
    tblIndexName = NewCombo(pnlTTable, "tblIndexName", true);
    lbPrimaryTable = Named<QCheckBox>(pnlTTable, "lbPrimaryTable");
    lbMaster = Named<QLabel>(pnlTTable, "lbMaster");
    tblMasterTable = NewCombo(pnlTTable, "tblMasterTable", true);
    lbMasterClient = Named<QLabel>(pnlTTable, "lbMasterClient");
    Button2 = Named<QPushButton>(pnlTTable, "Button2");
    Button2->setText(QStringLiteral("..."));
    // The width is that of four dots, one more than the caption, plus 12 pixels: where four dots
    // measure 16 pixels, the button is 28 wide. It follows the font but stays narrow.
    Button2->setFixedWidth(Button2->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 12);
    // In a dialog, an auto-default button can be pressed by Enter typed in a neighbouring field;
    // this one has to be clicked.
    Button2->setAutoDefault(false);
    TblExecute = NewViewButton(pnlTTable, "TblExecute", "BDATAVIEW");
    AddRow(grid, 0, lbName, TblName);
    AddRow(grid, 1, lbDatabase, TblDataBaseName);
    AddRow(grid, 2, lbTableName, tblTableName);
    AddRow(grid, 3, lbIndex, tblIndexName);
    grid->addWidget(lbPrimaryTable, 4, 1);
    AddRow(grid, 5, lbMaster, tblMasterTable);
    auto* client = new QHBoxLayout;
    // The label takes the spare width of the row, which pushes the fixed-width button to the right
    // edge.
    client->addWidget(lbMasterClient, 1);
    client->addWidget(Button2);
    grid->addLayout(client, 6, 1);
    // Row 7 holds no widget and absorbs the spare height: rows 0 to 6 stay together at the top and
    // the button in row 8 sits at the bottom.
    grid->setRowStretch(7, 1);
    grid->addWidget(TblExecute, 8, 1, Qt::AlignRight);
    Panel2->addWidget(pnlTTable);

    // textChanged fires at each keystroke and also on setText, so the rename is tried while the
    // user types, and code that fills the box has to block its signals first.
    connect(TblName, &QLineEdit::textChanged, this, [this] { TblNameExit(); });
    // currentTextChanged covers both typing and picking from the list, so the handler sees
    // unfinished names too.
    connect(TblDataBaseName, &QComboBox::currentTextChanged, this,
            [this] { TblDataBaseNameChange(); });
    connect(tblTableName, &QComboBox::currentTextChanged, this, [this] { tblTableNameChange(); });
    connect(tblIndexName, &QComboBox::currentTextChanged, this, [this] { tblIndexNameChange(); });
    connect(tblMasterTable, &QComboBox::currentTextChanged, this,
            [this] { tblMasterTableChange(); });
    // clicked is not emitted by setChecked, so showing a data set does not change the report's
    // primary data set; a user's click does.
    connect(lbPrimaryTable, &QCheckBox::clicked, this, [this] { lbPrimaryTableClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(TblExecute, &QToolButton::clicked, this, [this] { TblExecuteClick(); });
    // The casts give the braced list a single element type, without which the loop would not
    // compile. The window itself receives the events of these fields.
    for (QWidget* watched :
         {static_cast<QWidget*>(TblName), static_cast<QWidget*>(tblTableName),
          static_cast<QWidget*>(tblIndexName), static_cast<QWidget*>(tblMasterTable)})
        watched->installEventFilter(this);
}

// Like the table panel, this needs Panel2 to exist. Panel3 and Panel4 have no parent until the
// outer layout takes them in below.
void TfrmKelDataBase::BuildQueryPanel()
{
    pnlTQuery = NewPanel("pnlTQuery");
    Panel3 = NewPanel("Panel3");
    QGridLayout* grid = NewFieldGrid(Panel3);
    lbSqlName = Named<QLabel>(Panel3, "lbSqlName");
    SqlName = Named<QLineEdit>(Panel3, "SqlName");
    lbSQLDatabase = Named<QLabel>(Panel3, "lbSQLDatabase");
    SqlDataBaseName = NewCombo(Panel3, "SqlDataBaseName", true);
    lbMasterSql = Named<QLabel>(Panel3, "lbMasterSql");
    SqlMasterTable = NewCombo(Panel3, "SqlMasterTable", true);
    lbPrimaryTableSQL = Named<QCheckBox>(Panel3, "lbPrimaryTableSQL");
    AddRow(grid, 0, lbSqlName, SqlName);
    AddRow(grid, 1, lbSQLDatabase, SqlDataBaseName);
    AddRow(grid, 2, lbMasterSql, SqlMasterTable);
    grid->addWidget(lbPrimaryTableSQL, 3, 1);

    lbSQLStatements = Named<QLabel>(pnlTQuery, "lbSQLStatements");
    SQLSQL = Named<QPlainTextEdit>(pnlTQuery, "SQLSQL");
    SQLSQL->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    SQLSQL->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the next control, so the keyboard can leave the editor; a tab character
    // cannot be typed into the statement.
    SQLSQL->setTabChangesFocus(true);
    lbSQLStatements->setBuddy(SQLSQL);

    Panel4 = NewPanel("Panel4");
    auto* bar = new QHBoxLayout(Panel4);
    bar->setContentsMargins(2, 2, 2, 2);
    SQLParams = Named<QPushButton>(Panel4, "SQLParams");
    SQLParams->setAutoDefault(false);
    SqlExecute = NewViewButton(Panel4, "SqlExecute", "BSQLEXEC");
    bar->addWidget(SQLParams);
    bar->addStretch();
    bar->addWidget(SqlExecute);

    auto* layout = new QVBoxLayout(pnlTQuery);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(2);
    layout->addWidget(Panel3);
    layout->addWidget(lbSQLStatements);
    // The editor is the one row with a stretch factor and takes the height the others leave.
    layout->addWidget(SQLSQL, 1);
    layout->addWidget(Panel4);
    Panel2->addWidget(pnlTQuery);

    connect(SqlName, &QLineEdit::textChanged, this, [this] { SQLNameExit(); });
    connect(SqlDataBaseName, &QComboBox::currentTextChanged, this,
            [this] { SqlDataBaseNameChange(); });
    connect(SqlMasterTable, &QComboBox::currentTextChanged, this,
            [this] { SqlMasterTableChange(); });
    connect(lbPrimaryTableSQL, &QCheckBox::clicked, this, [this] { lbPrimaryTableSQLClick(); });
    connect(SQLParams, &QPushButton::clicked, this, [this] { SQLParamsClick(); });
    connect(SqlExecute, &QToolButton::clicked, this, [this] { SqlExecuteClick(); });
    // SQLSQL has an event filter but no change signal connected above: its text is not written at
    // each keystroke but in SQLSQLExit, which the handlers of SqlExecute and SQLParams call first.
    for (QWidget* watched : {static_cast<QWidget*>(SqlName), static_cast<QWidget*>(SQLSQL),
                             static_cast<QWidget*>(SqlMasterTable)})
        watched->installEventFilter(this);
}

void TfrmKelDataBase::BuildModulePanel()
{
    pnlDM = NewPanel("pnlDM");
    auto* layout = new QVBoxLayout(pnlDM);
    layout->setContentsMargins(6, 6, 6, 6);
    lbDMName = Named<QLabel>(pnlDM, "lbDMName");
    edDMName = Named<QLineEdit>(pnlDM, "edDMName");
    lbDMName->setBuddy(edDMName);
    layout->addWidget(lbDMName);
    layout->addWidget(edDMName);
    layout->addStretch();
    Panel2->addWidget(pnlDM);
    // Each keystroke is a rename attempt, so edDMNameChange has to cope with half-typed and empty
    // names.
    connect(edDMName, &QLineEdit::textChanged, this, [this] { edDMNameChange(); });
}

void TfrmKelDataBase::BuildReportPanel()
{
    pnlReport = NewPanel("pnlReport");
    auto* layout = new QVBoxLayout(pnlReport);
    layout->setContentsMargins(6, 6, 6, 6);
    lbDM = Named<QLabel>(pnlReport, "lbDM");
    // This box is not editable, so its choice is known by the index alone, and the index signal is
    // the one connected below.
    cbDataModules = NewCombo(pnlReport, "cbDataModules", false);
    lbPrimaryReportTable = Named<QLabel>(pnlReport, "lbPrimaryReportTable");
    cbPrimaryReportTable = NewCombo(pnlReport, "cbPrimaryReportTable", true);
    lbDM->setBuddy(cbDataModules);
    lbPrimaryReportTable->setBuddy(cbPrimaryReportTable);
    layout->addWidget(lbDM);
    layout->addWidget(cbDataModules);
    layout->addSpacing(8);
    layout->addWidget(lbPrimaryReportTable);
    layout->addWidget(cbPrimaryReportTable);
    layout->addStretch();
    Panel2->addWidget(pnlReport);
    // The index also moves when the list is cleared or refilled, so FormActivate blocks the
    // signals of this box while it rebuilds the entries.
    connect(cbDataModules, &QComboBox::currentIndexChanged, this,
            [this] { cbDataModulesChange(); });
    connect(cbPrimaryReportTable, &QComboBox::currentTextChanged, this,
            [this] { cbPrimaryReportTableChange(); });
    cbPrimaryReportTable->installEventFilter(this);
    // Focus coming back from another window or from a popup list is no entry into the panel.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // The signal is application-wide, hence the tests: old is null when the application
        // regains focus, and the old widget must lie in this window but outside the panel. Going
        // from cbDataModules to cbPrimaryReportTable therefore does not count as entering.
        if (old && now && old->window() == this && pnlReport->isAncestorOf(now) &&
            !pnlReport->isAncestorOf(old))
            pnlReportEnter();
    });
}
