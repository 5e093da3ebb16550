// The whole road a report author takes with nothing but the program: a grouped list made from a
// new report, stored, found again after a restart; a master-detail report through a data module;
// the wizard's reports and a label sheet started part way; a rich text edited and kept. Each step
// goes through the main window's commands, the docked panels and the dialogs, and is checked
// where the user would see it: on the printed pages and in the saved file.

#include "roadfixture.h"

#include "data/datawindow.h"
#include "data/labelstart.h"
#include "data/masterdetaildialog.h"
#include "data/parameditor.h"
#include "data/paramprompt.h"
#include "data/reportsetup.h"
#include "data/reportwizard.h"
#include "design/keldatamodule.h"
#include "design/qrheader.h"
#include "editors/componentsettingsdialog.h"
#include "editors/expressionbuilder.h"
#include "editors/rtfeditor.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/report/qrbands.h"
#include "platform/report/qrlabels.h"
#include "platform/report/qrrichtext.h"
#include "platform/report/quickrep.h"
#include "platform/richtext/rtfreader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The grouped list's query: orders with their customer's company, up to an asked-for customer.
const QStringList kGroupedSql = {
    QStringLiteral("SELECT o.OrderNo, o.CustNo, c.Company, o.Freight"),
    QStringLiteral("FROM Orders o JOIN Customers c ON c.CustNo = o.CustNo"),
    QStringLiteral("WHERE o.CustNo <= :LastCustomer"),
    QStringLiteral("ORDER BY o.CustNo, o.OrderNo")};
// Kept as text because it is both typed into the parameter prompt and pasted into the checking
// SQL. It differs on purpose from the 1001 given to the parameter at design time, so a print that
// runs up to 1004 can only come from the prompt's answer.
const QString kLastCustomer = QStringLiteral("1004");

// Rows of an SQL statement on DEMO, each row's columns joined by a bar.
QStringList DemoRows(const QString& sql)
{
    // The expected values are read through the program's own query class on the same DEMO data the
    // reports use. The query has no owner and lives on the stack, so it is gone when the function
    // returns.
    TQuery query(nullptr);
    query.SetDatabaseName(QStringLiteral("DEMO"));
    query.SetSQL({sql});
    query.Open();
    QStringList rows;
    // A statement without rows gives an empty list. A one-column row is the bare value with no
    // bar, so such lists can be compared with printed texts directly.
    for (query.First(); !query.Eof(); query.Next()) {
        QStringList columns;
        for (int i = 0; i < query.FieldCount(); ++i)
            columns.append(query.Fields(i)->AsString());
        rows.append(columns.join(QLatin1Char('|')));
    }
    query.Close();
    return rows;
}

// The band of the report with `type`, the first one.
TQRCustomBand* BandOfType(TQuickRep* report, TQRBandType type)
{
    // Only direct children of the report are looked at, in child order. With two bands of one type
    // the earlier child wins; with none the result is null.
    for (QObject* child : report->children())
        if (auto* band = qobject_cast<TQRCustomBand*>(child); band && band->BandType() == type)
            return band;
    return nullptr;
}

// The bottom of the lowest band, where a click on the report lands on the report itself.
QPoint BelowTheBands(TQuickRep* report)
{
    // Measured anew on each call, since every band added moves the free area down. With the lowest
    // band ending at y 200 the click goes to (60, 240); on a report without bands it goes to (60,
    // 40).
    int bottom = 0;
    for (QObject* child : report->children())
        if (auto* band = qobject_cast<TQRCustomBand*>(child))
            bottom = std::max(bottom, band->geometry().bottom());
    return {60, bottom + 40};
}

// A run whose box starts within the control's box, left to right.
bool StartsIn(const TQRTextRun& run, double left, double width)
{
    // Only the left edge of the run counts, so a text running out of its box on the right still
    // belongs to it. For a control at 1500 with a width of 300, runs starting from 1498 to 1800
    // are taken; the 2 absorbs rounding.
    return run.rect.left() >= left - 2 && run.rect.left() <= left + width;
}

QByteArray FileBytes(const QString& fileName)
{
    // A file that can't be opened reads as empty bytes, so a missing file shows up as a failed
    // check on its content and not as an error here.
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A saved report without the design window's own place on the screen, which follows the screen
// it is opened on: the report's components and properties.
QByteArray ReportText(const QByteArray& bytes)
{
    // The prefixes have exactly two spaces, the indent of the outermost object's own properties. A
    // line such as "    Left = 5" of a nested component has a space where the prefix has its L, so
    // it stays and the places of bands and texts are still compared.
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeIf([](const QByteArray& line) {
        for (const char* place : {"  Left = ", "  Top = ", "  Width = ", "  Height = "})
            if (line.startsWith(place))
                return true;
        return false;
    });
    return lines.join('\n');
}

// The data-module windows of the application, oldest first.
QList<TfrmKelDataBase*> ModuleWindows()
{
    // One window class serves both a report's data window and a data module, so the cast alone is
    // not enough and IsDataModule sorts them apart. The order of the application's components is
    // kept, which lets callers take last() as the newest module.
    QList<TfrmKelDataBase*> windows;
    for (TComponent* component : ApplicationComponents())
        if (auto* window = dynamic_cast<TfrmKelDataBase*>(component);
            window && window->IsDataModule())
            windows.append(window);
    return windows;
}

// Chooses the entry of an editable box that ends with `text`, as the user picks it from the list.
bool ChooseEnding(QComboBox* box, const QString& text)
{
    // The first entry with the ending wins and case is ignored. Without a match the box keeps its
    // current entry and the caller gets false to check.
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).endsWith(text, Qt::CaseInsensitive)) {
            box->setCurrentIndex(i);
            return true;
        }
    return false;
}

// The entry of a panel's list that ends with `text` (a field or data set with its owners' names).
QString EntryEnding(const TDropDown* list, const QString& text)
{
    // Like ChooseEnding but without choosing: the full entry is returned so the caller can set it
    // on the list. An empty string means no entry matched, which callers test before using it.
    for (const QString& item : list->Items())
        if (item.endsWith(text, Qt::CaseInsensitive))
            return item;
    return {};
}

// A click on the node of `dataSet` in the data window's tree.
void SelectNode(TfrmKelDataBase* window, TDataSet* dataSet)
{
    // An empty tree has no top-level item, so root can be null and the loop condition covers that.
    // Nodes are matched by the data set they point to, not by their text, so a renamed or still
    // unnamed table is found too.
    QTreeWidgetItem* root = window->Files->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i)
        if (static_cast<TDataSetNode*>(root->child(i))->Data == dataSet)
            window->Files->setCurrentItem(root->child(i));
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and the members carry state from
// one to the next. The running program is handed on, and the first test leaves its file, text and
// pages for the second. The later tests start the program themselves when none is running, so each
// can also be run alone.
class TestRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void groupedListFromANewReport();
    // Must stay directly after groupedListFromANewReport in this list: it needs that test's file
    // and expects it to be the first entry of the reopen menu.
    void restartFindsTheReportAgain();
    void masterDetailThroughADataModule();
    void wizardListAndLabelsStartedPartWay();
    void richTextEditedPrintedAndKept();

private:
    // Drops a control of `className` on `band` at `x` and docks its panel.
    TControl* DropOn(const QString& className, QWidget* band, int x, int y = 4);
    // A new band on the report, its type chosen in the band panel.
    TQRCustomBand* AddBand(const QString& className, const QString& typeText);
    // A label's caption, and the font size, bold and alignment typed and clicked in its panel.
    TQRLabel* AddLabel(QWidget* band, int x, const QString& caption, const QString& size = {},
                       bool bold = false, const QString& alignment = {});
    // Previews the active report answering the parameter prompt with `lastCustomer`; the pages.
    TQRPageList Preview(const QString& lastCustomer, const QString& shotName);

    // Holds no shell until a test calls Start, so Main() and Dialogs() must not be used before
    // that.
    TRoadProgram m_program;
    // One story for all tests, so the picture numbers run on from test to test instead of starting
    // again at 01.
    TRoadStory m_story;
    QTemporaryDir m_folder;
    // Stays empty until the first test reaches its save step; the restart test takes an empty path
    // as its sign to skip.
    QString m_groupedFile;
    // The bytes of the first save, kept in memory as the reference for the save made after the
    // restart.
    QByteArray m_groupedText;
    // One list of texts for each printed page, in print order, so a text that moves to another
    // page counts as a difference.
    QList<QStringList> m_groupedPages;
};

void TestRoad::initTestCase()
{
    // The tests type and compare numbers with a decimal point, such as "15.00" and the sums from
    // printf('%.2f'). Under a default locale with a decimal comma, text formatted through QLocale
    // would no longer match.
    QLocale::setDefault(QLocale::c());
    QVERIFY(m_folder.isValid());
    ClearClassRegistry();
}

TControl* TestRoad::DropOn(const QString& className, QWidget* band, int x, int y)
{
    // The position is in pixels of the band. The result is null when the class has no button on
    // the component bar, or when the click did not leave exactly one selected control of that
    // class.
    TControl* made = Drop(m_program.Main(), className, band, QPoint(x, y));
    // The new control is the window's selection at this point. The panel has to be brought up to
    // date with it before a caller writes into panel controls, or the values would not be meant
    // for this control.
    if (made)
        m_program.Main()->UpdateEditor();
    return made;
}

TQRCustomBand* TestRoad::AddBand(const QString& className, const QString& typeText)
{
    // The click must land on the bare report, because a click on an existing band would be a drop
    // on that band. That is why the point comes from BelowTheBands each time.
    TfrmKelDesign* form = m_program.ActiveDesign();
    auto* band = qobject_cast<TQRCustomBand*>(
        Drop(m_program.Main(), className, form->Report, BelowTheBands(form->Report)));
    if (!band)
        return nullptr;
    // The panel writes to the selected band, which is the one just dropped, so the type has to be
    // set before anything else is selected. An empty typeText leaves the type the class brings
    // along, as TQRGroup and TQRSubDetail need.
    if (!typeText.isEmpty())
        PanelControl<TDropDown>(QStringLiteral("edQrBand"), QStringLiteral("QrBandBandType"))
            ->SetText(typeText);
    return band;
}

TQRLabel* TestRoad::AddLabel(QWidget* band, int x, const QString& caption, const QString& size,
                             bool bold, const QString& alignment)
{
    // Everything after the drop goes through the label's panel, which works on the current
    // selection. Nothing in between may select another control, or the caption and font would end
    // up there.
    auto* label = qobject_cast<TQRLabel*>(DropOn(QStringLiteral("TQRLabel"), band, x));
    if (!label)
        return nullptr;
    const QString panel = QStringLiteral("edQrLabel");
    TypeOver(PanelControl<QLineEdit>(panel, QStringLiteral("QrLabelCaption")), caption);
    if (!size.isEmpty())
        PanelControl<TDropDown>(panel, QStringLiteral("QrLabelFontSize"))->SetText(size);
    // The button is a toggle, so one click gives bold only because the label is new and not bold
    // yet.
    if (bold)
        QTest::mouseClick(PanelControl<TKelButton>(panel, QStringLiteral("QrLabelFontBold")),
                          Qt::LeftButton);
    // The letter completes the name of the button: "C" presses QrLabelAlignmentC, which centres,
    // and "R" presses QrLabelAlignmentR, which aligns right. A letter without a button stops the
    // run in PanelControl.
    if (!alignment.isEmpty())
        QTest::mouseClick(
            PanelControl<TKelButton>(panel, QStringLiteral("QrLabelAlignment") + alignment),
            Qt::LeftButton);
    return label;
}

TQRPageList TestRoad::Preview(const QString& lastCustomer, const QString& shotName)
{
    // Filled from inside the second callback below. It stays empty when the preview never opens,
    // so callers check the page count or the texts afterwards.
    TQRPageList pages;
    TfrmKelmar* main = m_program.Main();
    // Both answers are queued before the command runs, in the order the dialogs appear: first the
    // parameter prompt, then the preview. The command opens them modally, so there is no chance to
    // answer once it has started.
    m_program.Dialogs().AnswerModal(
        mrOk,
        [&](QWidget* window) {
            auto* prompt = qobject_cast<TfrmParamSet*>(window);
            // A failing check here leaves only the callback, not Preview or the test. The failure
            // is still recorded, and the code after the command runs on with whatever was filled
            // in by then.
            QVERIFY(prompt);
            QCOMPARE(prompt->Edits().size(), 1);
            QLineEdit* edit = prompt->Edits().first();
            // The enter handler is called directly, so the edit is prepared the way it is when the
            // cursor moves into it. Clearing it afterwards makes the typed number the whole value,
            // whatever the prompt offered.
            prompt->EditEnter(edit);
            edit->clear();
            QTest::keyClicks(edit, lastCustomer);
            m_story.Shot(shotName + QStringLiteral("-prompt"), prompt, main, false);
            prompt->btnOk->click();
        },
        QStringLiteral("frmParamSet"));
    m_program.Dialogs().AnswerModal(
        mrCancel,
        [&](QWidget* window) {
            auto* preview = qobject_cast<TQRPreview*>(window);
            QVERIFY(preview);
            // The pages are copied out because the preview window is only within reach during this
            // callback, while the caller examines them after it has closed.
            pages = preview->Pages();
            preview->resize(900, 700);
            m_story.Shot(shotName + QStringLiteral("-preview"), preview, main, false);
            m_story.ShotImage(shotName + QStringLiteral("-page1"), PageImage(pages, 0), nullptr);
        },
        QStringLiteral("QRPreview"));
    // Runs the whole sequence and returns after the preview is closed; only then do the references
    // captured above hold their results.
    main->KelPreviewClick();
    return pages;
}

void TestRoad::groupedListFromANewReport()
{
    // A first start, so the settings begin fresh and nothing is left from an earlier run that
    // could change a default or the reopen menu.
    m_program.Start(true);
    TfrmKelmar* main = m_program.Main();
    // The dialog handler collects what went wrong with dialogs instead of stopping. The check is
    // repeated after each command that opens one, so a failure is reported next to the step that
    // caused it and in the handler's own words.
    QVERIFY2(m_program.Problems().isEmpty(), qPrintable(m_program.Problems()));

    // File New.
    main->KelNewClick();
    TfrmKelDesign* form = m_program.ActiveDesign();
    QVERIFY(form);
    TShellFixture::Activate(form);
    form->resize(1000, 760);
    TQuickRep* report = form->Report;
    // A new report starts unmodified. Checking it here gives the later check of Modified its
    // meaning: the change came from the report options.
    QVERIFY(!form->Modified);
    m_story.Shot(QStringLiteral("new-report"), form, main);

    // Report options: A4 portrait, margins in millimetres, the report font.
    QString fontName;
    // The answer is queued before miRptSetupClick opens the dialog. The callback captures by
    // reference, which works because the command does not return until the dialog is closed.
    m_program.Dialogs().AnswerModal(
        mrOk,
        [&](QWidget* window) {
            auto* setup = qobject_cast<TfrmReportSetUp*>(window);
            QVERIFY(setup);
            // The unit is chosen before the margins are typed, so that the numbers below stand for
            // millimetres.
            setup->PUnits->setCurrentText(QStringLiteral("MM"));
            setup->pPaperSize->setCurrentText(QStringLiteral("A4 210 x 297 mm"));
            setup->pOrientation->setCurrentText(QStringLiteral("Portrait"));
            setup->MTop->setText(QStringLiteral("15.00"));
            setup->MBottom->setText(QStringLiteral("12.00"));
            setup->MLeft->setText(QStringLiteral("20.00"));
            setup->MRight->setText(QStringLiteral("10.00"));
            // The list's first font is the fallback. DejaVu Sans is preferred, then Arial, and the
            // loop stops at the first one the list has, so the test doesn't depend on the fonts
            // installed on a machine.
            fontName = setup->FontName->itemText(0);
            for (const QString& wanted : {QStringLiteral("DejaVu Sans"), QStringLiteral("Arial")})
                if (setup->FontName->findText(wanted) >= 0) {
                    fontName = wanted;
                    break;
                }
            setup->FontName->setCurrentText(fontName);
            setup->FontSize->setCurrentText(QStringLiteral("10"));
            m_story.Shot(QStringLiteral("report-setup"), setup, main, false);
        },
        QStringLiteral("frmReportSetUp"));
    main->miRptSetupClick();
    QVERIFY2(m_program.Problems().isEmpty(), qPrintable(m_program.Problems()));
    // The page keeps its measures in tenths of a millimetre whatever unit was typed: 15.00 mm at
    // the top becomes 150.0 and 20.00 mm on the left becomes 200.0.
    TQRPage* page = report->Page();
    QCOMPARE(page->PaperSize(), QRTypes::A4);
    QCOMPARE(int(page->Orientation()), int(poPortrait));
    QCOMPARE(double(page->Value(TQRPage::TopMarginIndex)), 150.0);
    QCOMPARE(double(page->Value(TQRPage::BottomMarginIndex)), 120.0);
    QCOMPARE(double(page->Value(TQRPage::LeftMarginIndex)), 200.0);
    QCOMPARE(double(page->Value(TQRPage::RightMarginIndex)), 100.0);
    QCOMPARE(report->Font()->Name(), fontName);
    QCOMPARE(report->Font()->Size(), 10);
    QVERIFY(form->Modified);

    // The bands, each dropped from the component bar and typed in the band panel.
    const QList<std::pair<TQRBandType, QString>> plainBands = {
        {rbTitle, QStringLiteral("Title band")},
        {rbPageHeader, QStringLiteral("Header of page")},
        {rbColumnHeader, QStringLiteral("Column header")},
        {rbDetail, QStringLiteral("Detail band")},
        {rbPageFooter, QStringLiteral("Page footer")},
        {rbSummary, QStringLiteral("Summary band")},
        {rbGroupFooter, QStringLiteral("Group footer")}};
    // Each text picked in the panel has to give the band type beside it, for example "Header of
    // page" gives rbPageHeader. This ties the wording of the list to the types, so a swapped entry
    // is caught at once.
    for (const auto& [type, text] : plainBands) {
        TQRCustomBand* band = AddBand(QStringLiteral("TQRBand"), text);
        QVERIFY2(band, qPrintable(text));
        QCOMPARE(int(band->BandType()), int(type));
    }
    // The group has a component class of its own, so no type is chosen for it. Its footer is an
    // ordinary band typed as group footer, and the two are not connected until the group's panel
    // names the footer further down.
    auto* group = qobject_cast<TQRGroup*>(AddBand(QStringLiteral("TQRGroup"), QString()));
    QVERIFY(group);
    TQRCustomBand* groupFooter = BandOfType(report, rbGroupFooter);
    QVERIFY(groupFooter);
    m_story.Shot(QStringLiteral("bands"), form, main);

    // The data: a query joining orders to customers, asking for the last customer.
    main->KelDbFilesClick();
    // The report's data window exists once the data command has run, and it is reached through the
    // form that it belongs to.
    auto* data = dynamic_cast<TfrmKelDataBase*>(form->DataForm.data());
    QVERIFY(data);
    QVERIFY(data->isVisible());
    data->btnQuery->click();
    // The query is found by the name it gets on creation. That name is then used in every field
    // entry and expression, such as Query1.CustNo, so a different default name would break all of
    // the steps below.
    auto* query = dynamic_cast<TQuery*>(form->FindComponent(QStringLiteral("Query1")));
    QVERIFY(query);
    // The page on the right follows the node chosen in the tree. Only with the query's node
    // current do the database box and the SQL edit belong to this query.
    SelectNode(data, query);
    QCOMPARE(data->Panel2->currentWidget(), data->pnlTQuery);
    data->SqlDataBaseName->setCurrentIndex(data->SqlDataBaseName->findText(QStringLiteral("DEMO")));
    QCOMPARE(query->DatabaseName(), QStringLiteral("DEMO"));
    // Setting the text from code does not leave the edit, and the query takes over the SQL on
    // leaving. SQLSQLExit is therefore called directly, and the comparison after it shows that the
    // four lines arrived one by one.
    data->SQLSQL->setFocus();
    data->SQLSQL->setPlainText(kGroupedSql.join(QLatin1Char('\n')));
    data->SQLSQLExit();
    QCOMPARE(query->SQL(), kGroupedSql);
    // Makes this query the data set the report runs through; without it the detail band would have
    // no records to print.
    data->lbPrimaryTableSQL->click();
    QCOMPARE(report->DataSet(), static_cast<TDataSet*>(query));
    m_program.Dialogs().AnswerModal(
        mrOk,
        [&](QWidget* window) {
            auto* editor = qobject_cast<TfrmSQLParams*>(window);
            QVERIFY(editor);
            // The single entry is LastCustomer, taken from the :LastCustomer mark in the SQL. That
            // is why the SQL has to be committed before this dialog is opened.
            QCOMPARE(editor->Param->count(), 1);
            editor->Param->item(0)->setSelected(true);
            const int integer = editor->cbDataType->findText(QStringLiteral("Integer"));
            QVERIFY(integer >= 0);
            // A combo box sends activated only for a choice made by a user, not for
            // setCurrentIndex, so the signal is sent by hand to let the editor react to the new
            // type.
            editor->cbDataType->setCurrentIndex(integer);
            emit editor->cbDataType->activated(integer);
            editor->edValue->setFocus();
            QTest::keyClicks(editor->edValue, QStringLiteral("1001"));
            // Leaving the value edit checks and stores what was typed, and false would mean the
            // value was refused. The type has to be chosen first, since the value is read as an
            // integer.
            QVERIFY(editor->edValueExit());
            m_story.Shot(QStringLiteral("query-parameter"), editor, main, false);
        },
        QStringLiteral("frmSQLParams"));
    data->SQLParams->click();
    QVERIFY2(m_program.Problems().isEmpty(), qPrintable(m_program.Problems()));
    QCOMPARE(int(query->ParamByName(QStringLiteral("LastCustomer"))->DataType()), int(ftInteger));
    m_story.Shot(QStringLiteral("data-window"), data, main);
    // The data window gives way to the design window, which must be active again before the next
    // clicks and key strokes are sent to it.
    data->hide();
    TShellFixture::Activate(form);

    // Texts: a title, the page header, column captions, the group's customer, the order lines.
    TQRCustomBand* title = BandOfType(report, rbTitle);
    // The texts of one column share their x position across bands: 10 for order and customer
    // number, 120 for the company, 400 for the freight. The group total goes to 500, away from the
    // freight column, so it can be picked out by its position on the page.
    TQRLabel* titleLabel = AddLabel(title, 200, QStringLiteral("Orders by customer"),
                                    QStringLiteral("14"), true, QStringLiteral("C"));
    QVERIFY(titleLabel);
    QCOMPARE(titleLabel->Caption(), QStringLiteral("Orders by customer"));
    QCOMPARE(titleLabel->Font()->Size(), 14);
    QVERIFY(titleLabel->Font()->Style().testFlag(TFont::fsBold));
    QCOMPARE(int(titleLabel->Alignment()), int(QRTypes::taCenter));
    QVERIFY(
        AddLabel(BandOfType(report, rbPageHeader), 10, QStringLiteral("Order list, continued")));
    TQRCustomBand* columns = BandOfType(report, rbColumnHeader);
    QVERIFY(AddLabel(columns, 10, QStringLiteral("Order"), {}, true));
    QVERIFY(AddLabel(columns, 120, QStringLiteral("Customer"), {}, true));
    TQRLabel* freightCaption =
        AddLabel(columns, 400, QStringLiteral("Freight"), {}, true, QStringLiteral("R"));
    QVERIFY(freightCaption);
    QCOMPARE(int(freightCaption->Alignment()), int(QRTypes::taRightJustify));

    // Database texts: the field chosen from the data text panel's field list.
    auto dbText = [&](QWidget* band, int x, const QString& field) -> TQRDBText* {
        // Returns the text control after its field was chosen in the panel. An entry missing from
        // the list only logs a warning with the entries there are; the comparisons after the call
        // decide whether the field was really set.
        auto* text = qobject_cast<TQRDBText*>(DropOn(QStringLiteral("TQRDBText"), band, x));
        if (!text)
            return nullptr;
        auto* list =
            PanelControl<TDropDown>(QStringLiteral("edQrDbText"), QStringLiteral("QrDbTextField"));
        if (!list->Items().contains(field))
            qWarning("%s is not in the field list: %s", qPrintable(field),
                     qPrintable(list->Items().join(QLatin1Char(','))));
        list->SetText(field);
        return text;
    };
    for (const auto& [band, x, field] : QList<std::tuple<QWidget*, int, QString>>{
             {group, 10, QStringLiteral("Query1.CustNo")},
             {group, 120, QStringLiteral("Query1.Company")},
             {BandOfType(report, rbDetail), 10, QStringLiteral("Query1.OrderNo")},
             {BandOfType(report, rbDetail), 400, QStringLiteral("Query1.Freight")}}) {
        TQRDBText* text = dbText(band, x, field);
        QVERIFY2(text, qPrintable(field));
        // One choice in the panel sets two properties: "Query1.CustNo" gives the data set Query1
        // and the field CustNo. Both halves are checked, as the field name alone would not show
        // which data set it belongs to.
        QCOMPARE(text->DataSet(), static_cast<TDataSet*>(query));
        QCOMPARE(QStringLiteral("Query1.") + text->DataField(), field);
    }

    // The group: on the customer number, its footer the group-footer band.
    ClickOn(group);
    main->UpdateEditor();
    TypeOver(
        PanelControl<QLineEdit>(QStringLiteral("edQrGroup"), QStringLiteral("QrGroupExpression")),
        QStringLiteral("Query1.CustNo"));
    PanelControl<TDropDown>(QStringLiteral("edQrGroup"), QStringLiteral("QrGroupFooterBand"))
        ->SetText(groupFooter->Name());
    // The footer was chosen by its name but is held as a band, so the second comparison is on the
    // object. This link is what makes the footer print at each change of customer number.
    QCOMPARE(group->Expression(), QStringLiteral("Query1.CustNo"));
    QCOMPARE(group->FooterBand(), qobject_cast<TQRBand*>(groupFooter));
    m_story.Shot(QStringLiteral("group-panel"), form, main);

    // The group total: SUM built in the expression builder, its argument in a nested builder.
    auto* total = qobject_cast<TQRExpr*>(DropOn(QStringLiteral("TQRExpr"), groupFooter, 500));
    QVERIFY(total);
    auto chooseFunction = [](TKelExprBuilder* builder, const QString& name) {
        const QList<QListWidgetItem*> items =
            builder->AvailableFunc->findItems(name, Qt::MatchExactly);
        QVERIFY2(!items.isEmpty(), qPrintable(name));
        builder->AvailableFunc->setCurrentItem(items.first());
    };
    // Two answers are queued for the same dialog name. The first serves the outer builder. Adding
    // SUM there asks for its argument in a second builder, opened while this callback is still
    // running, and that one takes the second answer.
    m_program.Dialogs().AnswerModal(
        mrOk,
        [&](QWidget* window) {
            auto* builder = qobject_cast<TKelExprBuilder*>(window);
            QVERIFY(builder);
            chooseFunction(builder, QStringLiteral("SUM"));
            // This click does not return until the nested builder has been answered and closed, so
            // the picture taken next already shows the function with its argument.
            QTest::mouseClick(builder->AddFunction, Qt::LeftButton);
            m_story.Shot(QStringLiteral("expression-builder"), builder, main, false);
        },
        QStringLiteral("KelExprBuilder"));
    m_program.Dialogs().AnswerModal(
        mrOk,
        [&](QWidget* window) {
            auto* builder = qobject_cast<TKelExprBuilder*>(window);
            QVERIFY(builder);
            // The data set comes first because the list of fields shown beside it belongs to the
            // data set chosen.
            builder->DataSet->setCurrentIndex(builder->DataSet->findText(QStringLiteral("Query1")));
            const QList<QListWidgetItem*> fields =
                builder->DataField->findItems(QStringLiteral("Freight"), Qt::MatchExactly);
            QVERIFY(!fields.isEmpty());
            builder->DataField->setCurrentItem(fields.first());
            QTest::mouseClick(builder->AddDatafield, Qt::LeftButton);
        },
        QStringLiteral("KelExprBuilder"));
    // Opens the outer builder and with it the whole chain, so it has to come after both answers
    // are queued. SUM from the first and Query1.Freight from the second together give
    // SUM(Query1.Freight).
    QTest::mouseClick(
        PanelControl<TKelButton>(QStringLiteral("edQrExpr"), QStringLiteral("QrExprBuilder")),
        Qt::LeftButton);
    QVERIFY2(m_program.Problems().isEmpty(), qPrintable(m_program.Problems()));
    QCOMPARE(total->Expression(), QStringLiteral("SUM(Query1.Freight)"));
    TypeOver(PanelControl<QLineEdit>(QStringLiteral("edQrExpr"), QStringLiteral("QrExprMask")),
             QStringLiteral("0.00"));
    auto* reset = PanelControl<TKelButton>(QStringLiteral("edQrExpr"),
                                           QStringLiteral("QrExprResetAfterPrint"));
    // The button toggles, so it is pressed only while the property is off. The reset matters for
    // the totals: with groups of 10.00 and 5.00, a sum that is not reset would print 10.00 and
    // 15.00 instead of 10.00 and 5.00.
    if (!total->ResetAfterPrint())
        QTest::mouseClick(reset, Qt::LeftButton);
    QVERIFY(total->ResetAfterPrint());
    // Two decimals with a point, the same form that printf('%.2f') gives the expected sums, so the
    // two can be compared as text.
    QCOMPARE(total->Mask(), QStringLiteral("0.00"));

    // Page n at the foot of every page.
    auto* pageNumber = qobject_cast<TQRSysData*>(
        DropOn(QStringLiteral("TQRSysData"), BandOfType(report, rbPageFooter), 10));
    QVERIFY(pageNumber);
    auto* sysData =
        PanelControl<TDropDown>(QStringLiteral("edQrSysData"), QStringLiteral("QrSysDataData"));
    // The entry is looked up by content, with either "PageNumber" or "Page number" accepted, so
    // the test does not depend on the full wording. If nothing fits, the string stays empty and
    // the next check prints the entries there are.
    QString pageNumberEntry;
    for (const QString& item : sysData->Items())
        if (item.contains(QLatin1String("PageNumber"), Qt::CaseInsensitive) ||
            item.contains(QLatin1String("Page number"), Qt::CaseInsensitive))
            pageNumberEntry = item;
    QVERIFY2(!pageNumberEntry.isEmpty(), qPrintable(sysData->Items().join(QLatin1Char(','))));
    sysData->SetText(pageNumberEntry);
    TypeOver(
        PanelControl<QLineEdit>(QStringLiteral("edQrSysData"), QStringLiteral("QrSysDataText")),
        QStringLiteral("Page "));
    // The text is put in front of the number, so its trailing space matters: "Page " and 1 print
    // as "Page 1", which is looked up on the first page below.
    QCOMPARE(int(pageNumber->Data()), int(QRTypes::qrsPageNumber));
    QCOMPARE(pageNumber->Text(), QStringLiteral("Page "));

    // The page header prints from the second page on: its condition in the component settings.
    TQRCustomBand* pageHeader = BandOfType(report, rbPageHeader);
    // The click falls well to the right of the label dropped at x 10, so the band itself becomes
    // the selection. The settings command acts on the selection, and the callback confirms that
    // the dialog was opened for this band.
    QTest::mouseClick(pageHeader, Qt::RightButton, Qt::NoModifier, QPoint(300, 5));
    m_program.Dialogs().AnswerModal(
        mrOk,
        [&](QWidget* window) {
            auto* settings = qobject_cast<TfrmProperties*>(window);
            QVERIFY(settings);
            QCOMPARE(settings->Component(), static_cast<TControl*>(pageHeader));
            settings->Expression->setFocus();
            QTest::keyClicks(settings->Expression, QStringLiteral("PAGENUMBER > 1"));
            m_story.Shot(QStringLiteral("print-condition"), settings, main, false);
        },
        QStringLiteral("frmProperties"));
    main->KelPropertiesClick();
    QVERIFY2(m_program.Problems().isEmpty(), qPrintable(m_program.Problems()));
    // The print condition is kept in the band's Hint property, so anything that writes a hint on a
    // band also changes when it prints.
    QCOMPARE(pageHeader->Hint(), QStringLiteral("PAGENUMBER > 1"));
    m_story.Shot(QStringLiteral("designed"), form, main);

    // Preview: the prompt asks for the last customer, the pages show the list.
    const TQRPageList pages = Preview(kLastCustomer, QStringLiteral("grouped"));
    QVERIFY2(m_program.Problems().isEmpty(), qPrintable(m_program.Problems()));
    QVERIFY(pages.PageCount() >= 1);
    // The parameter was 1001 at design time. Finding 1004 in it now shows that the prompt's answer
    // reached the query before the pages were made.
    QCOMPARE(query->ParamByName(QStringLiteral("LastCustomer"))->AsString(), kLastCustomer);
    const QList<TQRTextRun> first = RunsOf(pages, 0);
    // Page places in tenths of a millimetre; the report's own sizes are in its unit, millimetres.
    const double top = 150, left = 200, length = 2970;
    // The title at the top of the first page, centred in its box.
    const TQRTextRun titleRun = RunWithText(first, titleLabel->Caption());
    // RunWithText returns an empty run when the text is missing, and its rectangle would make the
    // comparisons of places meaningless. The text is therefore checked first, with all texts of
    // the page as the message.
    QVERIFY2(!titleRun.text.isEmpty(), qPrintable(TextsOf(first).join(QLatin1Char('|'))));
    // The title band is the first thing below the top margin. A label 3 mm down in it is expected
    // at 150 + 10 * 3 = 180 tenths, and may be off by less than 15, that is 1.5 mm.
    QVERIFY(std::abs(titleRun.rect.top() - (top + 10 * titleLabel->Size()->Top())) < 15);
    // For a label 50 mm from the left and 40 mm wide the centre is at 200 + 10 * (50 + 20) = 900
    // tenths. The middle of the run is compared with this, because the text is narrower than its
    // box.
    const double titleCentre =
        left + 10 * (titleLabel->Size()->Left() + titleLabel->Size()->Width() / 2);
    QVERIFY(std::abs(titleRun.rect.center().x() - titleCentre) < 15);
    // No page header on page 1 (its condition), the column captions under the title.
    QVERIFY(!TextsOf(first).contains(QStringLiteral("Order list, continued")));
    const TQRTextRun orderCaption = RunWithText(first, QStringLiteral("Order"));
    QVERIFY(orderCaption.rect.top() > titleRun.rect.bottom());
    // The orders in the query's order, each under the one before.
    const QStringList orders = DemoRows(
        QStringLiteral("SELECT OrderNo FROM Orders WHERE CustNo <= %1 ORDER BY CustNo, OrderNo")
            .arg(kLastCustomer));
    // An empty list would let the later comparison of orders succeed on nothing, and first() on it
    // is not allowed.
    QVERIFY(!orders.isEmpty());
    const TQRTextRun firstOrder = RunWithText(first, orders.first());
    QVERIFY(firstOrder.rect.top() > orderCaption.rect.bottom());
    QVERIFY(std::abs(firstOrder.rect.left() - left) < 40);
    // Page n at the foot of the page.
    const TQRTextRun footer = RunWithText(first, QStringLiteral("Page 1"));
    QVERIFY2(!footer.text.isEmpty(), qPrintable(TextsOf(first).join(QLatin1Char('|'))));
    // The page is measured from its lower edge: with a footer band 10 mm high, the text must start
    // below 2970 - 120 - 100 - 15 = 2735 tenths.
    QVERIFY(footer.rect.top() >
            length - 120 - 10 * BandOfType(report, rbPageFooter)->Size()->Height() - 15);
    // The group totals are those of a GROUP BY on the same data.
    const QStringList sums =
        DemoRows(QStringLiteral("SELECT printf('%.2f', SUM(Freight)) FROM Orders "
                                "WHERE CustNo <= %1 GROUP BY CustNo ORDER BY CustNo")
                     .arg(kLastCustomer));
    // Totals are recognised by their column and order numbers by their text. Both are collected
    // over all pages in print order, so a missing, repeated or misplaced entry makes the
    // comparison below fail, also when a group runs over a page break.
    QStringList printedSums, allOrders;
    for (int i = 0; i < pages.PageCount(); ++i)
        for (const TQRTextRun& run : pages.TextRuns(i)) {
            if (StartsIn(run, left + 10 * total->Size()->Left(), 10 * total->Size()->Width()))
                printedSums.append(run.text);
            if (orders.contains(run.text))
                allOrders.append(run.text);
        }
    QCOMPARE(printedSums, sums);
    QCOMPARE(allOrders, orders);
    // Index 1 is the second page, the first one for which PAGENUMBER > 1 holds. Together with the
    // check on the first page this covers both sides of the condition.
    for (int i = 1; i < pages.PageCount(); ++i)
        QVERIFY(TextsOf(RunsOf(pages, i)).contains(QStringLiteral("Order list, continued")));
    // Kept for the test after the restart, which has to print the same texts on the same pages.
    for (int i = 0; i < pages.PageCount(); ++i)
        m_groupedPages.append(TextsOf(RunsOf(pages, i)));

    // Save as a text report.
    m_groupedFile = m_folder.filePath(QStringLiteral("Grouped orders.KTX"));
    // The file name is queued for the dialog that the save command opens. The path lies in the
    // temporary folder, which is removed with its contents when the test object goes.
    m_program.Dialogs().AnswerFile(m_groupedFile, 1);
    main->KelSaveAsClick();
    QVERIFY2(m_program.Problems().isEmpty(), qPrintable(m_program.Problems()));
    QCOMPARE(form->FileName, m_groupedFile);
    // Saving clears the mark that the report options and all later edits had set.
    QVERIFY(!form->Modified);
    m_groupedText = FileBytes(m_groupedFile);
    QVERIFY(m_groupedText.startsWith("object "));
    // One piece from each part of the design has to be in the text: the group band, the
    // expression, the condition kept as a hint, and the query's parameter.
    for (const char* part : {"TQRGroup", "SUM(Query1.Freight)", "PAGENUMBER > 1", "LastCustomer"})
        QVERIFY2(m_groupedText.contains(part), part);
    m_story.Shot(QStringLiteral("saved"), form, main);
}

void TestRoad::restartFindsTheReportAgain()
{
    // Without the first test's file there is nothing to look for, for example when this test is
    // chosen on its own. It is then skipped rather than failed.
    if (m_groupedFile.isEmpty())
        QSKIP("reopens the grouped list that groupedListFromANewReport makes before it");
    // The program is ended and started on the settings it stored; false keeps them. All pointers
    // to forms and controls of the earlier run are dead from here on, so only the strings and
    // lists held in the members are used.
    m_program.Stop();
    m_program.Start(false);
    TfrmKelmar* main = m_program.Main();
    // No report is open after the start, so the active design found below can only have come from
    // the menu entry.
    QVERIFY(!main->ActiveDesignForm);
    // The menu is filled on request, so it is rebuilt by hand before its entries are read.
    main->RebuildReopenMenu();
    // File > Reopen names the report first.
    auto* reopen = main->findChild<QMenu*>(QStringLiteral("miReOpen"));
    QVERIFY(reopen);
    QVERIFY(!reopen->actions().isEmpty());
    QAction* item = reopen->actions().first();
    // The full path is read from the entry's tool tip; the visible text is not relied on.
    QCOMPARE(item->toolTip(), m_groupedFile);
    item->trigger();
    QVERIFY2(m_program.Problems().isEmpty(), qPrintable(m_program.Problems()));
    TfrmKelDesign* form = m_program.ActiveDesign();
    QVERIFY(form);
    QCOMPARE(form->FileName, m_groupedFile);
    TShellFixture::Activate(form);
    form->resize(1000, 760);
    m_story.Shot(QStringLiteral("reopened"), form, main);

    // Saved again under another name, the text is the same.
    const QString again = m_folder.filePath(QStringLiteral("Grouped again.KTX"));
    m_program.Dialogs().AnswerFile(again, 1);
    main->KelSaveAsClick();
    QVERIFY2(m_program.Problems().isEmpty(), qPrintable(m_program.Problems()));
    // Both texts go through ReportText, because the window was resized in this test and its place
    // may differ. Everything else, down to the places of the components, has to be the same.
    QCOMPARE(ReportText(FileBytes(again)), ReportText(m_groupedText));

    // The same customer is entered as in the first test, otherwise the number of groups and pages
    // would differ for reasons that have nothing to do with saving and loading.
    const TQRPageList pages = Preview(kLastCustomer, QStringLiteral("reopened"));
    QVERIFY2(m_program.Problems().isEmpty(), qPrintable(m_program.Problems()));
    QList<QStringList> texts;
    for (int i = 0; i < pages.PageCount(); ++i)
        texts.append(TextsOf(RunsOf(pages, i)));
    QCOMPARE(texts, m_groupedPages);
}

void TestRoad::masterDetailThroughADataModule()
{
    // Goes on with the program the earlier tests left running and starts one only when this test
    // runs alone. Reports and settings from before may therefore exist, and nothing below relies
    // on an empty program.
    if (!m_program.shell)
        m_program.Start(true);
    TfrmKelmar* main = m_program.Main();
    TScriptedDialogHandler& dialogs = m_program.Dialogs();

    // File New data module: customers with their orders linked in the master-detail dialog.
    main->KelNewDmClick();
    // Read after the command, so the list already contains the new module, and it is the last one.
    const QList<TfrmKelDataBase*> before = ModuleWindows();
    QVERIFY(!before.isEmpty());
    TfrmKelDataBase* module = before.last();
    QVERIFY(module->isVisible());
    TypeOver(module->edDMName, QStringLiteral("Sales"));
    QCOMPARE(module->GetDataModuleName(), QStringLiteral("Sales"));
    // Adds a table and fills in its name, database and table. Null means that no new table
    // appeared or that the list had no such entry.
    auto addTable = [&](const QString& name, const QString& table) -> TTable* {
        module->btnTable->click();
        TTable* made = nullptr;
        // The new table is recognised by having neither a table nor a database name yet. Each
        // table must therefore be filled in completely before the next is added, or the two could
        // be mixed up.
        for (TComponent* component : module->DataOwner->ComponentList())
            if (auto* t = dynamic_cast<TTable*>(component);
                t && t->TableName().isEmpty() && t->DatabaseName().isEmpty())
                made = t;
        if (!made)
            return nullptr;
        SelectNode(module, made);
        TypeOver(module->TblName, name);
        module->TblDataBaseName->setCurrentIndex(
            module->TblDataBaseName->findText(QStringLiteral("DEMO")));
        // Entering the box is what offers the tables, and they depend on the database, so the
        // database is set first and the choice from the list comes last.
        module->tblTableNameEnter();
        if (!ChooseEnding(module->tblTableName, table))
            return nullptr;
        return made;
    };
    TTable* customers = addTable(QStringLiteral("Customers"), QStringLiteral("Customers"));
    QVERIFY(customers);
    TTable* orders = addTable(QStringLiteral("Orders"), QStringLiteral("Orders"));
    QVERIFY(orders);
    QCOMPARE(customers->Name(), QStringLiteral("Customers"));
    QCOMPARE(orders->TableName(), QStringLiteral("Orders"));
    // The node of Orders is still the current one, so the master chosen here is set on Orders. The
    // table points to its master through a data source, which is why the check goes over
    // MasterSource to reach Customers.
    module->tblMasterTableEnter(module->tblMasterTable);
    QVERIFY(ChooseEnding(module->tblMasterTable, QStringLiteral("Customers")));
    QVERIFY(orders->MasterSource());
    QCOMPARE(orders->MasterSource()->DataSet(), static_cast<TDataSet*>(customers));
    dialogs.AnswerModal(
        mrOk,
        [&](QWidget* window) {
            auto* link = qobject_cast<TfrmMasterDetail*>(window);
            QVERIFY(link);
            // The index is chosen before the fields, and ByCustomer is the one that covers the
            // linking field CustNo of the orders.
            link->Indexes->setCurrentIndex(link->Indexes->findText(QStringLiteral("ByCustomer")));
            for (QListWidget* list : {link->Detail, link->Master}) {
                const QList<QListWidgetItem*> items =
                    list->findItems(QStringLiteral("CustNo"), Qt::MatchExactly);
                QVERIFY(!items.isEmpty());
                list->setCurrentItem(items.first());
                // setCurrentItem does not send itemClicked, so the signal is sent by hand. The
                // dialog has to learn of a choice in both lists before its add button can be used,
                // as the next check shows.
                emit list->itemClicked(items.first());
            }
            QVERIFY(link->btnAdd->isEnabled());
            link->btnAdd->click();
            QCOMPARE(link->JoinedFields->count(), 1);
            m_story.Shot(QStringLiteral("master-detail"), link, main, false);
        },
        QStringLiteral("frmMasterDetail"));
    module->Button2->click();
    QVERIFY2(m_program.Problems().isEmpty(), qPrintable(m_program.Problems()));
    QCOMPARE(orders->MasterFields(), QStringLiteral("CustNo"));
    QCOMPARE(orders->IndexName(), QStringLiteral("ByCustomer"));
    m_story.Shot(QStringLiteral("data-module"), module, main);
    const QString moduleFile = m_folder.filePath(QStringLiteral("Sales.KDM"));
    // The name is given without an extension, and the comparison below shows that saving adds
    // ".KDM". The report finds the module again through this file.
    dialogs.AnswerFile(m_folder.filePath(QStringLiteral("Sales")));
    QVERIFY(module->Save());
    QVERIFY2(m_program.Problems().isEmpty(), qPrintable(m_program.Problems()));
    QCOMPARE(module->GetFileName(), moduleFile);
    QVERIFY(QFile::exists(moduleFile));

    // A report on the module: a customer per detail, the customer's orders in a sub-detail.
    main->KelNewClick();
    TfrmKelDesign* form = m_program.ActiveDesign();
    QVERIFY(form);
    TShellFixture::Activate(form);
    form->resize(1000, 600);
    TQuickRep* report = form->Report;
    main->KelDbFilesClick();
    auto* data = dynamic_cast<TfrmKelDataBase*>(form->DataForm.data());
    QVERIFY(data);
    TShellFixture::Activate(data);
    data->Files->setCurrentItem(data->Files->topLevelItem(0));
    // Collected only for the message, so that a failed choice shows what the list did offer.
    QStringList moduleEntries;
    for (int i = 0; i < data->cbDataModules->count(); ++i)
        moduleEntries.append(data->cbDataModules->itemText(i));
    QVERIFY2(ChooseEnding(data->cbDataModules, QStringLiteral(":  Sales.KDM")),
             qPrintable(moduleEntries.join(QLatin1Char('|'))));
    // The same object and not a copy: the report works directly on the tables of the module
    // window. The comparisons of data sets below rest on this.
    QCOMPARE(form->DataModule.get(), module->DataOwner.get());
    // The same enter handler serves several boxes that list tables, so the box to fill is passed
    // along.
    data->tblMasterTableEnter(data->cbPrimaryReportTable);
    QVERIFY(ChooseEnding(data->cbPrimaryReportTable, QStringLiteral("Customers")));
    QCOMPARE(report->DataSet(), static_cast<TDataSet*>(customers));
    m_story.Shot(QStringLiteral("report-on-module"), data, main);
    data->hide();
    TShellFixture::Activate(form);

    TQRCustomBand* detail = AddBand(QStringLiteral("TQRBand"), QStringLiteral("Detail band"));
    QVERIFY(detail);
    auto* orderLines = qobject_cast<TQRSubDetail*>(AddBand(QStringLiteral("TQRSubDetail"), {}));
    QVERIFY(orderLines);
    auto* subMaster = PanelControl<TDropDown>(QStringLiteral("edQrSubDetail"),
                                              QStringLiteral("QrSubDetailMaster"));
    // With the report as its master, the sub-detail runs once for each customer record. The link
    // between the tables then limits the orders to that customer.
    subMaster->SetText(report->Name());
    auto* subData = PanelControl<TDropDown>(QStringLiteral("edQrSubDetail"),
                                            QStringLiteral("QrSubDetailDataSet"));
    const QString ordersEntry = EntryEnding(subData, QStringLiteral("Orders"));
    QVERIFY2(!ordersEntry.isEmpty(), qPrintable(subData->Items().join(QLatin1Char(','))));
    subData->SetText(ordersEntry);
    QCOMPARE(orderLines->Master(), static_cast<TQRBasePanel*>(report));
    QCOMPARE(orderLines->DataSet(), static_cast<TDataSet*>(orders));

    auto dbText = [&](QWidget* band, int x, const QString& field) -> TQRDBText* {
        // Here the entries are found by their ending, since the field names carry the names of
        // their owners in front. A missing entry gives null, which the caller checks.
        auto* text = qobject_cast<TQRDBText*>(DropOn(QStringLiteral("TQRDBText"), band, x));
        if (!text)
            return nullptr;
        auto* list =
            PanelControl<TDropDown>(QStringLiteral("edQrDbText"), QStringLiteral("QrDbTextField"));
        const QString entry = EntryEnding(list, field);
        if (entry.isEmpty())
            return nullptr;
        list->SetText(entry);
        return text;
    };
    TQRDBText* company = dbText(detail, 10, QStringLiteral("Customers.Company"));
    QVERIFY(company);
    QCOMPARE(company->DataSet(), static_cast<TDataSet*>(customers));
    TQRDBText* orderNo = dbText(orderLines, 60, QStringLiteral("Orders.OrderNo"));
    QVERIFY(orderNo);
    QCOMPARE(orderNo->DataSet(), static_cast<TDataSet*>(orders));
    QVERIFY(dbText(orderLines, 200, QStringLiteral("Orders.SaleDate")));
    m_story.Shot(QStringLiteral("master-detail-report"), form, main);

    // Every customer, each followed by its own orders.
    const QStringList customerRows =
        DemoRows(QStringLiteral("SELECT CustNo, Company FROM Customers ORDER BY CustNo"));
    // Built in print order: a company, then its order numbers, then the next company. A customer
    // 1001 with orders 5 and 9 adds its name, "5" and "9"; a customer without orders adds just the
    // name.
    QStringList expected;
    for (const QString& row : customerRows) {
        const QString custNo = row.section(QLatin1Char('|'), 0, 0);
        // Everything after the first bar is taken, so a company name that itself contains a bar
        // stays whole.
        expected.append(row.section(QLatin1Char('|'), 1));
        for (const QString& order : DemoRows(
                 QStringLiteral("SELECT OrderNo FROM Orders WHERE CustNo = %1 ORDER BY OrderNo")
                     .arg(custNo)))
            expected.append(order);
    }
    // Calculated once as a plain number, because the control it is read from goes away when the
    // report is closed, while the preview after reopening still needs the value.
    const double orderLeft = 200 + 10 * orderNo->Size()->Left();
    auto preview = [&](const QString& shot) {
        QStringList printed;
        dialogs.AnswerModal(
            mrCancel,
            [&](QWidget* window) {
                auto* view = qobject_cast<TQRPreview*>(window);
                QVERIFY(view);
                const TQRPageList& pages = view->Pages();
                // Only runs that start less than 10 mm to the right of the order number's left
                // edge are kept. With Left at 16 mm, orderLeft is 360 and the limit 460, which
                // leaves out the sale date further right and keeps company and order number.
                for (int i = 0; i < pages.PageCount(); ++i)
                    for (const TQRTextRun& run : pages.TextRuns(i))
                        if (run.rect.left() < orderLeft + 100)
                            printed.append(run.text);
                m_story.ShotImage(shot, PageImage(pages, 0), nullptr);
            },
            QStringLiteral("QRPreview"));
        main->KelPreviewClick();
        return printed;
    };
    // Texts left of the order's date: companies and order numbers in print order.
    QCOMPARE(preview(QStringLiteral("master-detail-page1")), expected);

    // Saved, closed with its module, and opened again: the module comes back in a hidden window.
    const QString reportFile = m_folder.filePath(QStringLiteral("Customer orders.KTX"));
    // This is the first save of the report; its bytes are kept to be compared with a save made
    // after the report has been loaded again.
    dialogs.AnswerFile(reportFile, 1);
    main->KelSaveAsClick();
    QVERIFY2(m_program.Problems().isEmpty(), qPrintable(m_program.Problems()));
    const QByteArray saved = FileBytes(reportFile);
    // The guarded pointer turns null once the form is really destroyed, which is what the check
    // after closing looks at. The plain pointer would still hold the old address.
    const QPointer<TfrmKelDesign> closing = form;
    form->CloseWindow();
    // Windows closed here are deleted later, and a deferred delete waits for the event loop.
    // Sending these events by hand makes the deletion happen now, so the next steps start without
    // the old objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!closing);
    // The report is closed before the module whose tables it uses. With both gone, the module
    // found after opening the file can only have been loaded by the report.
    module->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(m_program.Problems().isEmpty(), qPrintable(m_program.Problems()));
    QVERIFY(ModuleWindows().isEmpty());

    QVERIFY(main->KelOpenFile(reportFile));
    QVERIFY2(m_program.Problems().isEmpty(), qPrintable(m_program.Problems()));
    // From here on the pointers to the old module, its tables and the old controls are no longer
    // valid. The checks use names, paths and freshly looked-up objects instead.
    const QList<TfrmKelDataBase*> loaded = ModuleWindows();
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(loaded.first()->GetDataModuleName(), QStringLiteral("Sales"));
    QVERIFY(!loaded.first()->isVisible());
    QCOMPARE(loaded.first()->GetFileName(), moduleFile);
    form = m_program.ActiveDesign();
    QVERIFY(form);
    QCOMPARE(form->DataModule.get(), loaded.first()->DataOwner.get());
    m_story.Shot(QStringLiteral("master-detail-reopened"), form, main);
    QCOMPARE(preview(QStringLiteral("master-detail-reopened-page1")), expected);
    const QString again = m_folder.filePath(QStringLiteral("Customer orders again.KTX"));
    dialogs.AnswerFile(again, 1);
    main->KelSaveAsClick();
    QVERIFY2(m_program.Problems().isEmpty(), qPrintable(m_program.Problems()));
    // Every queued answer was taken by a dialog. One left over would mean that an expected dialog
    // did not open, and the next test would meet it.
    QCOMPARE(dialogs.PendingAnswers(), 0);
    // The first save against the one made after loading, again without the window's own place.
    QCOMPARE(ReportText(FileBytes(again)), ReportText(saved));
}

void TestRoad::wizardListAndLabelsStartedPartWay()
{
    if (!m_program.shell)
        m_program.Start(true);
    TfrmKelmar* main = m_program.Main();
    TScriptedDialogHandler& dialogs = m_program.Dialogs();
    auto selectFields = [](QListWidget* list, const QStringList& names) {
        // Leaves exactly the named entries selected, whatever the wizard had selected before.
        list->clearSelection();
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(names.contains(list->item(i)->text()));
    };
    // Runs the wizard command: a report of `kind` (0 a list, 1 labels) on a demo table.
    auto runWizard = [&](int kind, const QString& table, const QStringList& fields,
                         const QString& title, int columns, const QString& shot) {
        dialogs.AnswerModal(
            mrOk,
            [&](QWidget* window) {
                auto* wizard = qobject_cast<TfrmReportWizard*>(window);
                QVERIFY(wizard);
                wizard->ReportOptions->SetItemIndex(kind);
                // Setting the index from code does not leave the group, so the exit handler is
                // called directly to let the wizard act on the kind of report.
                wizard->ReportOptionsExit();
                wizard->MainDataSet->SetItemIndex(0);
                m_story.Shot(shot + QStringLiteral("-kind"), wizard, main, false);
                wizard->btnNextClick();
                wizard->tblDataBase->SetText(QStringLiteral("DEMO"));
                // The list of tables is prepared on entering the box and needs the database, so
                // the order is database, enter, table.
                wizard->TblNameEnter();
                wizard->TblName->SetText(table);
                wizard->btnNextClick();
                selectFields(wizard->AvailibleFields, fields);
                wizard->btnAddOneClick();
                m_story.Shot(shot + QStringLiteral("-fields"), wizard, main, false);
                wizard->btnNextClick(); // fonts
                wizard->btnNextClick(); // title and frame
                wizard->ReportTitle->setText(title);
                // Framed belongs to the list report, so it is not looked at for labels.
                if (kind == 0)
                    QVERIFY(wizard->Framed->Down()); // the graphic-table frame
                wizard->btnNextClick();              // page layout
                wizard->CColumns->setValue(columns);
                m_story.Shot(shot + QStringLiteral("-layout"), wizard, main, false);
                // The number of remaining steps is not fixed here, so the wizard is moved on until
                // it reports its last one. The guard ends the loop after 10 tries, so a step that
                // refuses to go on fails the test instead of hanging it.
                for (int guard = 0; guard < 10 && wizard->GetStep() < wizard->LastStep(); ++guard)
                    wizard->btnNextClick();
                wizard->btnNextClick(); // Create
            },
            QStringLiteral("frmReportWizard"));
        const int before = int(main->DesignForms.size());
        main->KelWizardClick();
        // Exactly one more design form counts as success, and the new one is the active one. In
        // any other case null is returned, and the caller's check catches it.
        return int(main->DesignForms.size()) == before + 1 ? m_program.ActiveDesign() : nullptr;
    };
    auto previewTexts = [&](const QString& shot) {
        // The runs are copied page by page, because the preview they come from closes when the
        // command returns.
        QList<QList<TQRTextRun>> pages;
        dialogs.AnswerModal(
            mrCancel,
            [&](QWidget* window) {
                auto* preview = qobject_cast<TQRPreview*>(window);
                QVERIFY(preview);
                for (int i = 0; i < preview->Pages().PageCount(); ++i)
                    pages.append(preview->Pages().TextRuns(i));
                m_story.ShotImage(shot, PageImage(preview->Pages(), 0), nullptr);
            },
            QStringLiteral("QRPreview"));
        main->KelPreviewClick();
        return pages;
    };

    // A simple list of the products in a graphic table.
    TfrmKelDesign* list = runWizard(
        0, QStringLiteral("Products"),
        {QStringLiteral("ProductNo"), QStringLiteral("Description"), QStringLiteral("UnitPrice")},
        QStringLiteral("Price list"), 1, QStringLiteral("wizard-list"));
    QVERIFY2(m_program.Problems().isEmpty(), qPrintable(m_program.Problems()));
    QVERIFY(list);
    // The header and line components are the traces of the graphic-table frame in the finished
    // design; plain labels and texts alone would not have them.
    QVERIFY(list->findChild<TQrHeader*>());
    QVERIFY(list->findChild<TQrLine*>());
    TShellFixture::Activate(list);
    m_story.Shot(QStringLiteral("wizard-list-design"), list, main);
    const QList<QList<TQRTextRun>> listPages = previewTexts(QStringLiteral("wizard-list-page1"));
    QVERIFY2(m_program.Problems().isEmpty(), qPrintable(m_program.Problems()));
    QVERIFY(!listPages.isEmpty());
    const QStringList firstTexts = TextsOf(listPages.first());
    for (const QString& caption : {QStringLiteral("Price list"), QStringLiteral("ProductNo"),
                                   QStringLiteral("Description"), QStringLiteral("UnitPrice")})
        QVERIFY2(firstTexts.contains(caption), qPrintable(caption));
    QStringList printedProducts;
    const QStringList products =
        DemoRows(QStringLiteral("SELECT ProductNo FROM Products ORDER BY ProductNo"));
    // Product numbers are recognised by their text among everything that is printed. Comparing the
    // list in order shows that each was printed once, sorted, and over all pages.
    for (const QList<TQRTextRun>& page : listPages)
        for (const TQRTextRun& run : page)
            if (products.contains(run.text))
                printedProducts.append(run.text);
    QCOMPARE(printedProducts, products);

    // Mailing labels, three across, and the label start dialog from the report options.
    TfrmKelDesign* labels = runWizard(1, QStringLiteral("Customers"),
                                      {QStringLiteral("Company"), QStringLiteral("City")},
                                      QString(), 3, QStringLiteral("wizard-labels"));
    QVERIFY2(m_program.Problems().isEmpty(), qPrintable(m_program.Problems()));
    QVERIFY(labels);
    TShellFixture::Activate(labels);
    m_story.Shot(QStringLiteral("wizard-labels-design"), labels, main);
    // The sheet printed from the first label is the reference against which the shifted sheet is
    // measured.
    const QList<QList<TQRTextRun>> allLabels = previewTexts(QStringLiteral("wizard-labels-all"));
    QVERIFY(!allLabels.isEmpty());
    // Bit 8 of the report's Tag stands for asking where to start: a Tag of 9 has it, a Tag of 1
    // does not. The options are opened only when it is missing, since ticking the box would
    // otherwise have nothing to change.
    if (!(labels->Report->Tag() & 8)) {
        dialogs.AnswerModal(
            mrOk,
            [](QWidget* window) {
                auto* setup = qobject_cast<TfrmReportSetUp*>(window);
                QVERIFY(setup);
                setup->StartingEtiket->setChecked(true);
            },
            QStringLiteral("frmReportSetUp"));
        main->miRptSetupClick();
    }
    QVERIFY(labels->Report->Tag() & 8);
    // Queued before previewTexts adds its own answer, because the start dialog comes before the
    // preview when the command runs.
    dialogs.AnswerModal(
        mrOk,
        [&](QWidget* window) {
            auto* start = qobject_cast<TfrmEtiket*>(window);
            QVERIFY(start);
            TEtikShape* fifth = nullptr;
            // The places of the sheet carry their number in Tag, counted from 1, so the cell is
            // found by number and not by its position on the screen.
            for (TEtikShape* cell : start->Cells())
                if (cell->Tag() == 5)
                    fifth = cell;
            QVERIFY(fifth);
            QTest::mouseClick(fifth, Qt::LeftButton);
            QCOMPARE(start->Start(), 5);
            m_story.Shot(QStringLiteral("label-start"), start, main, false);
        },
        QStringLiteral("frmEtiket"));
    const QList<QList<TQRTextRun>> fromFive = previewTexts(QStringLiteral("labels-from-5-page1"));
    QVERIFY2(m_program.Problems().isEmpty(), qPrintable(m_program.Problems()));
    // The same labels in the same order, the first one now on the fifth place of the sheet:
    // labels run down each column, so place 5 is the fifth row of the first column.
    QVERIFY(!fromFive.isEmpty());
    const TQRTextRun firstAll = allLabels.first().first();
    QStringList allTexts, fiveTexts;
    for (const QList<TQRTextRun>& page : allLabels)
        allTexts += TextsOf(page);
    for (const QList<TQRTextRun>& page : fromFive)
        fiveTexts += TextsOf(page);
    // Compared as sets, because the shift may move labels to another page and so change the
    // sequence of the runs. A text that occurs more than once, such as a city shared by two
    // customers, counts once.
    QCOMPARE(QSet<QString>(fiveTexts.begin(), fiveTexts.end()),
             QSet<QString>(allTexts.begin(), allTexts.end()));
    const TQRTextRun firstFive = RunWithText(fromFive.first(), firstAll.text);
    QVERIFY(!firstFive.text.isEmpty());
    QCOMPARE(firstFive.rect.left(), firstAll.rect.left());
    const double labelHeight = 10 * BandOfType(labels->Report, rbDetail)->Size()->Height();
    // Place 5 is four rows below place 1 in the same column. With labels 25 mm high and the first
    // text at 150 tenths, it is expected at 150 + 4 * 250 = 1150, within 0.2 mm.
    QVERIFY2(std::abs(firstFive.rect.top() - (firstAll.rect.top() + 4 * labelHeight)) < 2,
             qPrintable(QStringLiteral("%1 %2 %3")
                            .arg(firstFive.rect.top())
                            .arg(firstAll.rect.top())
                            .arg(labelHeight)));
}

void TestRoad::richTextEditedPrintedAndKept()
{
    if (!m_program.shell)
        m_program.Start(true);
    TfrmKelmar* main = m_program.Main();
    TScriptedDialogHandler& dialogs = m_program.Dialogs();
    main->KelNewClick();
    TfrmKelDesign* form = m_program.ActiveDesign();
    QVERIFY(form);
    TShellFixture::Activate(form);
    form->resize(1000, 500);
    TQRCustomBand* title = AddBand(QStringLiteral("TQRBand"), QStringLiteral("Title band"));
    QVERIFY(title);
    // The band is made higher than the box on it, 40 against 30 in the report's unit, so the box
    // and its three lines fit inside the band.
    title->Size()->SetHeight(40);
    auto* terms = qobject_cast<TQRRichText*>(DropOn(QStringLiteral("TQRRichText"), title, 10));
    QVERIFY(terms);
    terms->Size()->SetWidth(150);
    terms->Size()->SetHeight(30);

    // Lines: a heading with one bold word, centred; two bullet points below it.
    dialogs.AnswerModal(
        mrOk,
        [&](QWidget* window) {
            auto* editor = qobject_cast<TfrmRTFEdit*>(window);
            QVERIFY(editor);
            editor->resize(700, 400);
            QTextEdit* text = editor->Editor;
            // The typed text replaces whatever the editor holds at the start, so the checks on the
            // number of paragraphs hold.
            text->selectAll();
            QTest::keyClicks(text, QStringLiteral("Terms of delivery"));
            // textCursor gives a copy, so moving it changes nothing in the editor until it is
            // handed back with setTextCursor. That is why each move below is followed by such a
            // call.
            QTextCursor cursor = text->textCursor();
            cursor.setPosition(0);
            cursor.setPosition(5, QTextCursor::KeepAnchor); // "Terms"
            text->setTextCursor(cursor);
            // Bold applies to the selected word only, while the alignment applies to the whole
            // paragraph the cursor is in.
            editor->BoldButton->click();
            editor->CenterAlign->click();
            // Moving without an anchor also drops the selection. If "Terms" were still selected,
            // the Return key would replace it.
            cursor.movePosition(QTextCursor::End);
            text->setTextCursor(cursor);
            QTest::keyClick(text, Qt::Key_Return);
            // A new paragraph takes over the centring of the one above, so it is set back to the
            // left before the bullets are switched on. The next Return carries the bullet on to
            // the second point by itself.
            editor->LeftAlign->click();
            editor->BulletsButton->click();
            QTest::keyClicks(text, QStringLiteral("Paid within 30 days"));
            QTest::keyClick(text, Qt::Key_Return);
            QTest::keyClicks(text, QStringLiteral("Goods stay ours until paid"));
            m_story.Shot(QStringLiteral("rich-text-editor"), editor, main, false);
        },
        QStringLiteral("frmRTFEdit"));
    QTest::mouseClick(
        PanelControl<TKelButton>(QStringLiteral("edQrRichText"), QStringLiteral("QrRichTextLines")),
        Qt::LeftButton);
    QVERIFY2(m_program.Problems().isEmpty(), qPrintable(m_program.Problems()));
    // The control holds its content as an RTF string. It is read back into a document, so the
    // checks look at paragraphs and formats and not at the exact RTF codes; the string itself is
    // kept for the comparison after reopening.
    const QString rtf = terms->RichText();
    const TRtfReadResult read = ReadRichText(rtf);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QCOMPARE(read.document->blockCount(), 3);
    const QTextBlock heading = read.document->begin();
    QCOMPARE(heading.text(), QStringLiteral("Terms of delivery"));
    QVERIFY(heading.blockFormat().alignment() & Qt::AlignHCenter);
    // A fragment is a stretch of text with one format. That the first one is "Terms" and no more
    // shows that bold ends after this word.
    QCOMPARE(heading.begin().fragment().text(), QStringLiteral("Terms"));
    QVERIFY(heading.begin().fragment().charFormat().fontWeight() >= QFont::Bold);
    // textList is null for a paragraph outside a list, so these checks show that both points
    // really are list items and not just text with a bullet typed in front.
    QVERIFY(heading.next().textList());
    QVERIFY(heading.next().next().textList());
    QCOMPARE(heading.next().text(), QStringLiteral("Paid within 30 days"));
    QVERIFY(form->Modified);
    m_story.Shot(QStringLiteral("rich-text-designed"), form, main);

    // Printed: the words on the page, the heading's centred across the box.
    auto preview = [&](const QString& shot) {
        QList<TQRTextRun> runs;
        dialogs.AnswerModal(
            mrCancel,
            [&](QWidget* window) {
                auto* view = qobject_cast<TQRPreview*>(window);
                QVERIFY(view);
                // Only the first page is taken, as the report is a single title band; without any
                // page the list is empty.
                runs = RunsOf(view->Pages(), 0);
                m_story.ShotImage(shot, PageImage(view->Pages(), 0), nullptr);
            },
            QStringLiteral("QRPreview"));
        main->KelPreviewClick();
        return runs;
    };
    const QList<TQRTextRun> printed = preview(QStringLiteral("rich-text-page1"));
    QVERIFY2(m_program.Problems().isEmpty(), qPrintable(m_program.Problems()));
    // The heading may be printed in several runs, since its format changes after the first word.
    // Joining all the texts and looking for single words of it keeps the check independent of
    // where it is split.
    const QString all = TextsOf(printed).join(QLatin1Char(' '));
    for (const QString& words :
         {QStringLiteral("Terms"), QStringLiteral("delivery"),
          QStringLiteral("Paid within 30 days"), QStringLiteral("Goods stay ours until paid")})
        QVERIFY2(all.contains(words), qPrintable(all));

    // Saved, closed, opened: the same rich text and the same print.
    const QString file = m_folder.filePath(QStringLiteral("Terms.KTX"));
    dialogs.AnswerFile(file, 1);
    main->KelSaveAsClick();
    QVERIFY2(m_program.Problems().isEmpty(), qPrintable(m_program.Problems()));
    const QPointer<TfrmKelDesign> closing = form;
    form->CloseWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // With the form gone, the control behind terms is gone as well; only the rtf string taken from
    // it is used after this.
    QVERIFY(!closing);
    QVERIFY(main->KelOpenFile(file));
    QVERIFY2(m_program.Problems().isEmpty(), qPrintable(m_program.Problems()));
    form = m_program.ActiveDesign();
    QVERIFY(form);
    auto* reread = form->findChild<TQRRichText*>();
    QVERIFY(reread);
    // The text must come back character for character, which is stricter than having the same
    // look.
    QCOMPARE(reread->RichText(), rtf);
    m_story.Shot(QStringLiteral("rich-text-reopened"), form, main);
    const QList<TQRTextRun> again = preview(QStringLiteral("rich-text-reopened-page1"));
    // The texts are compared first, which also makes sure that both lists are equally long before
    // the places are compared one by one. The places have to match exactly, without a tolerance.
    QCOMPARE(TextsOf(again), TextsOf(printed));
    for (int i = 0; i < again.size() && i < printed.size(); ++i)
        QCOMPARE(again.at(i).rect, printed.at(i).rect);
}

// Supplies main with the application object that the widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestRoad)
#include "tst_road.moc"
