// The main window: start-up order, command enabling per window kind, edit flags, the height
// rule, the speed bar, menus and shortcuts, the design popup, the docked editor panel, and
// inserting a control from the component bar onto a band.

#include "../shellfixture.h"

#include "data/reportsetup.h"
#include "design/kelbutton.h"
#include "design/kelpanel.h"
#include "design/panelmanager.h"
#include "design/regclasses.h"
#include "design/selection.h"
#include "design/yncdialog.h"
#include "editors/editorcontainer.h"
#include "shell/alignpalette.h"
#include "shell/clipboardform.h"
#include "shell/debugform.h"
#include "shell/speedbareditor.h"
#include "shell/splash.h"
#include "shell/vclbar.h"
#include "shell/vclconfig.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>

namespace {

// A data-module window as the data windows make it: answers IsDataModule with true.
class TDataModuleWindow : public TCustomKelDBForm
{
public:
    using TCustomKelDBForm::TCustomKelDBForm;
    // Called while the object is still a TDataModuleWindow, so virtual calls made from there reach
    // the overrides below. Once this destructor has finished, they would resolve to the base
    // class.
    ~TDataModuleWindow() override { BeforeDestruction(); }
    void RefreshTree() override {}
    bool AddDataSet(TDataSet*) override { return false; }
    bool IsDataModule() override { return true; }
};

// Nine commands, each under two names: mi for the menu item and sb for the speed button. Both must
// switch together, so the tests check all 18 names.
const QStringList ReportCommandControls = {
    "miSave",   "sbSave",    "miSaveAs",  "sbSaveAs",  "miClose",    "sbClose",
    "miPrint",  "sbPrint",   "miPreview", "sbPreview", "miTables",   "sbTables",
    "miZoomIn", "miZoomOut", "sbZoomIn",  "sbZoomOut", "miRptSetup", "sbRptSetup"};
// A subset of the report commands. Taking these 6 names from the 18 above leaves the 12 that a
// data-module window must switch off.
const QStringList FileCommandControls = {"miSave",   "sbSave",  "miSaveAs",
                                         "sbSaveAs", "miClose", "sbClose"};
// Expected to be enabled in every row of commandEnabling, including the one without a window.
const QStringList NeverDisabled = {"miWizard",    "sbWizard",        "miNew",      "sbNew",
                                   "miOpen",      "sbOpen",          "miCloseAll", "sbCloseAll",
                                   "miExit",      "sbExit",          "miPrtSetup", "miNewReport",
                                   "sbNewReport", "miConfiguration", "sbSetup"};

// Tries the menu items first and the speed buttons second, so one list of names can mix both
// kinds.
bool IsEnabled(TfrmKelmar* main, const QString& name)
{
    if (QAction* item = main->MenuItem(name))
        return item->isEnabled();
    if (TKelButton* button = main->SpeedButton(name))
        return button->isEnabled();
    // An unknown name ends the run instead of returning false. Otherwise a misspelt name would
    // pass every check that a command is disabled.
    qFatal("no command control %s", qPrintable(name));
}

// A component that is not a control, as the data-access classes are.
class TQRNonVisual : public TObjectComponent
{
    Q_OBJECT

public:
    explicit TQRNonVisual(TComponent* owner = nullptr) : TObjectComponent(owner) {}
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void startUpCreatesTheLongLivedFormsInOrder();
    void commandEnabling_data();
    void commandEnabling();
    void destroyingAWindowDisablesTheReportCommands();
    void editCommandsFollowTheSelection();
    void menuItems_data();
    void menuItems();
    void speedBarDefaultLayout();
    void moveSpeedButtonSnaps_data();
    void moveSpeedButtonSnaps();
    void heightRuleKeepsAStrip();
    void designPopupDropsItemsAboveFirstElement();
    void editorPanelDocking();
    void insertLabelOntoBand();
    void stickyPickInsertsRepeatedly();
    void insertionWithoutAClass();
    void insertingANonVisualClass();
    void exitAsksEveryReportNewestFirst();
    void speedBarEditorAndAlignmentPalette();
    void splashAndAboutBox();
    void screenshot();
};

void TestMainWindow::initTestCase()
{
    InitKelBasic();
}

void TestMainWindow::init()
{
    // Qt Test calls this before each test function and each data row, so the palette is registered
    // before the test builds its fixture, even after a test that changed the class registry.
    RegisterShellTestPalette();
}

void TestMainWindow::cleanupTestCase()
{
    ClearClassRegistry();
}

void TestMainWindow::startUpCreatesTheLongLivedFormsInOrder()
{
    TShellFixture fixture;
    QStringList classes;
    // The list is compared whole, so an extra, missing or reordered form fails the test. A new
    // long-lived form has to be entered below at its place in the start-up order.
    for (TComponent* component : fixture.application->ComponentList())
        classes << component->ClassName();
    QCOMPARE(classes,
             (QStringList{"TfrmKelmar", "TfrmKelEditors", "TfrmSpeedBarEditor", "TFrmAlign",
                          "Tfrmtest", "TfrmDebug", "TfrmVCLConfig", "TfrmReportSetUp"}));
    // QCOMPARE takes two values of the same type, hence the casts to the base class here and in
    // the tests below.
    QCOMPARE(fixture.application->MainForm(), static_cast<TForm*>(fixture.main));
    QCOMPARE(MainForm.data(), static_cast<TCustomKelForm*>(fixture.main));
    QVERIFY(frmKelEditors && frmSpeedBarEditor && FrmAlign && frmtest && frmDebug && frmVCLConfig &&
            frmReportSetUp);
    // The clipboard memo lives on the clipboard text form.
    QCOMPARE(fixture.main->ClipboardMemo->window(), static_cast<QWidget*>(frmtest.data()));
    // Only the main window is shown.
    QVERIFY(!frmKelEditors->isVisible() && !frmDebug->isVisible() && !FrmAlign->isVisible());
    QCOMPARE(fixture.main->windowTitle(), CaptionPrefix + AppTitle);
}

void TestMainWindow::commandEnabling_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("disabled");
    // Starts with all 18 report command names and drops the 6 file commands; the remaining 12
    // cover print, preview, tables, zoom and report setup.
    QStringList notFile = ReportCommandControls;
    for (const QString& name : FileCommandControls)
        notFile.removeAll(name);
    QTest::newRow("no window: report commands off")
        << "none" << NeverDisabled << ReportCommandControls;
    QTest::newRow("design window: all report commands on")
        << "design" << (ReportCommandControls + NeverDisabled) << QStringList();
    QTest::newRow("data-module window: only save, save as and close")
        << "datamodule" << (FileCommandControls + NeverDisabled) << notFile;
    // The design window comes first and switches everything on; activating the data module
    // afterwards has to switch 12 names off again. The row above cannot show this, because there
    // they were never on.
    QTest::newRow("data module after a report: print and zoom off again")
        << "design+datamodule" << (FileCommandControls + NeverDisabled) << notFile;
}

void TestMainWindow::commandEnabling()
{
    QFETCH(QString, window);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, disabled);
    TShellFixture fixture;
    // Declared after the fixture, so the window is destroyed first, while the application that
    // owns it still exists.
    std::unique_ptr<TDataModuleWindow> module;
    // The row's text steers the setup: "design+datamodule" passes both this test and the next, so
    // both windows are made in that order, while "none" passes neither.
    if (window.startsWith("design"))
        QVERIFY(fixture.NewDesignWindow());
    if (window.endsWith("datamodule")) {
        module = std::make_unique<TDataModuleWindow>(fixture.application.get());
        TShellFixture::Activate(module.get());
        // The command checks mean something only if the main window has really taken the module as
        // its current form.
        QCOMPARE(fixture.main->CurrentForm.data(), static_cast<TForm*>(module.get()));
    }
    for (const QString& name : enabled)
        QVERIFY2(IsEnabled(fixture.main, name), qPrintable(name + " should be enabled"));
    for (const QString& name : disabled)
        QVERIFY2(!IsEnabled(fixture.main, name), qPrintable(name + " should be disabled"));
    // Reopen follows the recent report list, whatever the window.
    QVERIFY(!IsEnabled(fixture.main, "sbReopen"));
}

void TestMainWindow::destroyingAWindowDisablesTheReportCommands()
{
    TShellFixture fixture;
    // A QPointer turns null when the window is deleted, so it does not dangle after the delete
    // below.
    QPointer<TfrmKelDesign> form = fixture.NewDesignWindow();
    // Establishes that the commands were on, so finding them off at the end shows a change.
    QVERIFY(IsEnabled(fixture.main, "miPrint"));
    // Gives the recent list an entry, so Reopen can be enabled at the end although no window is
    // left. The test never opens this path.
    fixture.main->UpdateRecentFiles(rkReport, QString(), "/tmp/closed.ktx");
    // Deletes the window directly instead of through miClose: the main window must notice the
    // destruction by itself, clear ActiveDesignForm and update its commands.
    delete form.data();
    QVERIFY(!fixture.main->ActiveDesignForm);
    for (const QString& name : ReportCommandControls)
        QVERIFY2(!IsEnabled(fixture.main, name), qPrintable(name));
    QVERIFY(IsEnabled(fixture.main, "sbReopen"));
}

void TestMainWindow::editCommandsFollowTheSelection()
{
    TShellFixture fixture;
    // The order matters: the first six names are Cut, Copy and Delete, which mid(0, 6) picks for
    // the start-up check, leaving out the two z-order items. Paste is not listed, as it is not
    // expected to follow the selection.
    const QStringList edit = {"miCut",    "sbCut",    "miCopy",       "sbCopy",
                              "miDelete", "sbDelete", "miSentToBack", "miBringToFront"};
    // Cut, Copy, Paste and Delete start disabled.
    for (const QString& name : edit.mid(0, 6) + QStringList{"miPaste", "sbPaste"})
        QVERIFY2(!IsEnabled(fixture.main, name), qPrintable(name));
    TfrmKelDesign* form = fixture.NewDesignWindow();
    TQRBand* band = TShellFixture::AddBand(form);
    auto* label = new TQRLabel(form);
    label->SetName("QRLabel1");
    label->SetParentComponent(band);
    form->Selection->AddControl(label);
    // The selection was changed from code, so the test asks for the update itself, here and after
    // Clear().
    fixture.main->UpdateEditCommands();
    for (const QString& name : edit)
        QVERIFY2(IsEnabled(fixture.main, name), qPrintable(name));
    // The popup's z-order items are never switched.
    QVERIFY(fixture.main->MenuItem("Front")->isEnabled());
    form->Selection->Clear();
    fixture.main->UpdateEditCommands();
    for (const QString& name : edit)
        QVERIFY2(!IsEnabled(fixture.main, name), qPrintable(name));
    QVERIFY(fixture.main->MenuItem("Back")->isEnabled());
}

void TestMainWindow::menuItems_data()
{
    // Each row names one action and the exact caption, hint and shortcut it must show. Ampersands
    // mark the access keys and are part of the compared text.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("shortcut");
    QTest::newRow("save") << "miSave"
                          << "&Save"
                          << "Save the report"
                          << "Ctrl+S";
    QTest::newRow("preview") << "miPreview"
                             << "Pre&view"
                             << "Preview the report as it is printed"
                             << "Shift+F7";
    QTest::newRow("print") << "miPrint"
                           << "&Print"
                           << "Print the active report"
                           << "F7";
    QTest::newRow("exit") << "miExit"
                          << "&Exit"
                          << "Exit report kelmar"
                          << "F10";
    QTest::newRow("cut") << "miCut"
                         << "Cu&t"
                         << "Cut to the clipboard"
                         << "Ctrl+X";
    QTest::newRow("copy") << "miCopy"
                          << "&Copy"
                          << "Copy to clipboard"
                          << "Ctrl+C";
    QTest::newRow("paste") << "miPaste"
                           << "&Paste"
                           << "Copy from the clipboard to the report"
                           << "Ctrl+V";
    QTest::newRow("delete") << "miDelete"
                            << "&Delete"
                            << "Delete selected controls from the report"
                            << "Ctrl+Del";
    QTest::newRow("zoom in") << "miZoomIn"
                             << "Zoom &In"
                             << "Zoom in on report"
                             << "Ctrl+I";
    QTest::newRow("zoom out is Ctrl+O, not Open") << "miZoomOut"
                                                  << "Zoom &Out"
                                                  << "Zoom out on report"
                                                  << "Ctrl+O";
    QTest::newRow("open has no shortcut") << "miOpen"
                                          << "&Open..."
                                          << "Open an existing file"
                                          << "";
    QTest::newRow("tables") << "miTables"
                            << "&Tables..."
                            << "Show the tables dialog"
                            << "Ctrl+D";
    QTest::newRow("alignment palette") << "miAlignmentPalette"
                                       << "&Alignment palette"
                                       << "Show the alignmentpalette on the screen"
                                       << "Ctrl+A";
    // The misspelt hint is the expected text; correcting it only here would make the row fail.
    QTest::newRow("typo kept") << "miNewReport"
                               << "&New report settings"
                               << "Configurartion for all new created reports"
                               << "";
    // Popup entries are found through the same MenuItem lookup as those of the main menu, so they
    // can share this table.
    QTest::newRow("popup properties") << "FirstElement"
                                      << "&Properties"
                                      << "Name, expression and blocking"
                                      << "";
    QTest::newRow("component bar popup hints") << "miVCLHints"
                                               << "&Show hints"
                                               << "Show hints"
                                               << "";
}

void TestMainWindow::menuItems()
{
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QString, shortcut);
    TShellFixture fixture;
    // Checked before use, so a row with a wrong item name fails here and does not follow a null
    // pointer.
    QAction* action = fixture.main->MenuItem(item);
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->toolTip(), hint);
    // Compared as key sequences, not as text, so the spelling in the table only has to parse to
    // the same keys.
    QCOMPARE(action->shortcut(), QKeySequence(shortcut));
}

void TestMainWindow::speedBarDefaultLayout()
{
    TShellFixture fixture;
    TfrmKelmar* main = fixture.main;
    // Name, left and top of the buttons in the default bar. The rows start at y 3 and y 28, one
    // button height apart. Neighbours may overlap: sbNew covers x 0 to 24, and sbOpen starts at
    // 20.
    const QList<std::tuple<QString, int, int>> onBar = {
        {"sbNew", 0, 3},   {"sbOpen", 20, 3},    {"sbClose", 45, 3},  {"sbExit", 95, 3},
        {"sbSave", 0, 28}, {"sbSaveAs", 20, 28}, {"sbPrint", 45, 28}, {"sbPreview", 70, 28}};
    for (const auto& [name, left, top] : onBar) {
        TKelButton* button = main->SpeedButton(name);
        QCOMPARE(button->parentWidget(), static_cast<QWidget*>(main->SpeedBar));
        QCOMPARE(button->pos(), QPoint(left, top));
        QCOMPARE(button->size(), QSize(25, 25));
        QVERIFY2(!button->Glyph().isNull(), qPrintable(name));
    }
    // The others wait in SpeedDummy, in their two setup rows.
    QCOMPARE(main->SpeedButton("sbCut")->parentWidget(), main->SpeedDummy);
    // Setup columns are 25 pixels wide, so 13 * 25 = 325 is the fourteenth place of the first row.
    // The second row starts at 27, which is 2 plus one button height.
    QCOMPARE(main->SpeedButton("sbZoomIn")->pos(), QPoint(13 * 25, 2));
    QCOMPARE(main->SpeedButton("sbReopen")->pos(), QPoint(0, 27));
    // A speed button shows the hint of its menu item.
    QCOMPARE(main->SpeedButton("sbAlign")->toolTip(),
             QString("Show the alignmentpalette on the screen"));
    // Categories in the order of their first button, buttons in setup order.
    QStringList categories;
    // The order is compared as well, since the speed-bar editor test reaches categories and
    // commands by row number.
    for (const TSpeedCategory& category : main->SpeedCategories)
        categories << category.Name;
    QCOMPARE(categories, (QStringList{"File", "Edit", "View", "Tools"}));
    // 14 File commands give the indexes 0 to 13; Reopen stands at 9, and Exit is expected last, at
    // 13, in the speed-bar editor.
    QCOMPARE(main->SpeedCategories.at(0).Buttons.size(), 14);
    QCOMPARE(main->SpeedCategories.at(0).Buttons.at(9).first,
             QString("Reopen an recently closed report"));
    QCOMPARE(main->SpeedBarPanel.data(), static_cast<QWidget*>(main->SpeedBar));
}

void TestMainWindow::moveSpeedButtonSnaps_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("drop");
    QTest::addColumn<QPoint>("placed");
    // 37 / 5 is 7 in whole numbers, and 7 * 5 gives 35. The drop at y 30 falls in the lower row,
    // whose top is 28.
    QTest::newRow("left snaps to 5, lower row") << "sbPrint" << QPoint(37, 30) << QPoint(35, 28);
    // This row and the next pin the border between the two rows: y 16 still goes to top 3, y 17
    // already goes to top 28.
    QTest::newRow("y 16 is the upper row") << "sbCut" << QPoint(12, 16) << QPoint(10, 3);
    QTest::newRow("y 17 is the lower row") << "sbCut" << QPoint(12, 17) << QPoint(10, 28);
    // Integer division gives -7 / 5 = -1 and so x -5; rounding down would give -10.
    QTest::newRow("negative x truncates toward zero") << "sbCopy" << QPoint(-7, 0) << QPoint(-5, 3);
}

void TestMainWindow::moveSpeedButtonSnaps()
{
    QFETCH(QString, name);
    QFETCH(QPoint, drop);
    QFETCH(QPoint, placed);
    TShellFixture fixture;
    // The rows cover both starting points: sbPrint is on the bar already and only moves, while
    // sbCut and sbCopy have to be brought in from SpeedDummy.
    fixture.main->MoveSpeedButton(name, drop.x(), drop.y());
    TKelButton* button = fixture.main->SpeedButton(name);
    QCOMPARE(button->parentWidget(), static_cast<QWidget*>(fixture.main->SpeedBar));
    QCOMPARE(button->pos(), placed);
    // Hiding does not delete the button; it goes back to SpeedDummy and can be placed again.
    fixture.main->HideSpeedButton(name);
    QCOMPARE(button->parentWidget(), fixture.main->SpeedDummy);
    // Names that are no speed button are ignored.
    fixture.main->MoveSpeedButton("miSave", 0, 0);
    fixture.main->HideSpeedButton("Language1");
    // miSave names an action, not a button, so the call must not have given it another parent.
    QCOMPARE(fixture.main->findChild<QAction*>("miSave")->parent(), fixture.main);
}

void TestMainWindow::heightRuleKeepsAStrip()
{
    TShellFixture fixture;
    TfrmKelmar* main = fixture.main;
    // Lets pending layout and resize events run, so the sizes read below are the settled ones.
    QCoreApplication::processEvents();
    QCOMPARE(main->pos(), QPoint(0, 0));
    QCOMPARE(main->height(), main->MainHeight());
    QCOMPARE(main->PanelManager1->height(), 41); // the empty editors area, 40, and the border
    // The editors area stands right of the 10-pixel tab strip, inside the one-pixel border.
    QCOMPARE(main->pnlEditors->geometry().topLeft(), QPoint(11, 1));
    // Reference height for the rest of the test, measured with the editors area open and empty.
    const int strip = main->height();
    // Asks for a new width and 200 pixels more height at once; the height has to fall back to the
    // strip.
    main->resize(main->width() - 100, strip + 200);
    QCoreApplication::processEvents();
    QCOMPARE(main->height(), strip);
    // The bars get their room: component-bar buttons and both speed rows fit.
    QVERIFY(main->Splitter1->height() >= 56);
    TKelVCLBar* page = main->ActivePalettePage();
    QVERIFY(page);
    QVERIFY(page->height() >= 32);
    // A click on the Control Editors tab collapses the area; the strip follows.
    QTest::mouseClick(main->PanelManager1, Qt::LeftButton, {}, QPoint(5, 20));
    // The click at x 5 hit the 10-pixel tab strip on the left, which is there only while the area
    // is open.
    QVERIFY(main->pnlEditors->isHidden());
    QCOMPARE(main->PanelManager1->height(), 16); // the bottom tab strip, 15, and the border
    // The panel shrinks from 41 to 16 pixels, so the window must lose exactly those 25.
    QCOMPARE(main->height(), strip - 41 + 16);
    // When collapsed, the tab strip lies along the bottom and is 15 pixels high, so the click to
    // open the area again goes to y 8.
    QTest::mouseClick(main->PanelManager1, Qt::LeftButton, {}, QPoint(20, 8));
    QVERIFY(!main->pnlEditors->isHidden());
    QCOMPARE(main->height(), strip);
    // Auto-hide slides the window up; the mouse brings it back.
    main->move(0, 4 - main->height());
    // The window was moved up until only its lowest 4 pixels remained on screen. The enter event
    // is sent straight to the speed bar, so the test does not depend on the real mouse pointer.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(main->SpeedBar, &enter);
    QCOMPARE(main->y(), 0);
}

void TestMainWindow::designPopupDropsItemsAboveFirstElement()
{
    TShellFixture fixture;
    QMenu* popup = fixture.main->ElPopUpMenu;
    auto* extra = new QAction("extra", popup);
    popup->insertAction(popup->actions().first(), extra);
    // Inserted in front of "extra", so the menu now reads another, extra, FirstElement, separator,
    // Front, Back: six entries.
    popup->insertAction(extra, new QAction("another", popup));
    QCOMPARE(popup->actions().size(), 6);
    // Fetching the menu is also what cleans it: the same menu comes back, and whatever stood above
    // FirstElement is gone.
    QCOMPARE(fixture.main->GetDesignPopupMenu(), popup);
    QStringList names;
    for (QAction* action : popup->actions())
        names << (action->isSeparator() ? "-" : action->objectName());
    QCOMPARE(names, (QStringList{"FirstElement", "-", "Front", "Back"}));
}

void TestMainWindow::editorPanelDocking()
{
    TShellFixture fixture;
    TfrmKelmar* main = fixture.main;
    // A stand-in panel for labels on the editor container, in place of the real one.
    auto* panel = new TKelPanel(frmKelEditors, frmKelEditors);
    // Owner and parent are both frmKelEditors. That form is the panel's home, to which the main
    // window must return it after use.
    panel->SetName("StandInLabelPanel");
    // The height of 60 is the figure the editors area must take over when the panel is docked.
    panel->resize(300, 60);
    auto* child = new QLabel("label panel", panel);
    child->setGeometry(0, 0, 290, 56);
    int inits = 0;
    // Counts how often the panel is told to read a control, which tells a fresh reading apart from
    // a panel merely left in place.
    panel->OnInit = [&inits](TKelPanel*) { ++inits; };
    SetClassEditor("TQRLabel", panel);

    TfrmKelDesign* form = fixture.NewDesignWindow();
    TQRBand* band = TShellFixture::AddBand(form);
    // Builds the label by hand instead of through the component bar, so the selection is changed
    // only where the test does it.
    auto makeLabel = [&](const QString& name) {
        auto* label = new TQRLabel(form);
        label->SetName(name);
        label->SetParentComponent(band);
        return label;
    };
    TQRLabel* first = makeLabel("QRLabel1");
    TQRLabel* second = makeLabel("QRLabel2");

    form->Selection->AddControl(first);
    main->UpdateEditor();
    QCOMPARE(main->EditorPanel.data(), panel);
    QCOMPARE(panel->parentWidget(), static_cast<QWidget*>(main->pnlEditors));
    // The main window remembers where the panel came from; this is the parent it gets back below.
    QCOMPARE(main->FEditorParent.data(), static_cast<QWidget*>(frmKelEditors.data()));
    QVERIFY(main->lbNoControls->isHidden());
    QCOMPARE(main->pnlEditors->height(), 60);
    // The taller editors area must be passed on to the window height, or the fixed strip would cut
    // it off.
    QCOMPARE(main->height(), main->MainHeight());
    QCOMPARE(inits, 1);

    // Another control of the same class: the panel only reads it again.
    form->Selection->Clear();
    form->Selection->AddControl(second);
    main->UpdateEditor();
    // The panel stayed docked, but the count rose from 1 to 2: the second label was read although
    // its class was the same.
    QCOMPARE(inits, 2);
    QCOMPARE(panel->parentWidget(), static_cast<QWidget*>(main->pnlEditors));

    // A class without a panel: the panel goes home, the notice shows, the height stays.
    SetClassEditor("TQRBand", nullptr);
    form->Selection->Clear();
    form->Selection->AddControl(band);
    main->UpdateEditor();
    QVERIFY(!main->EditorPanel);
    QCOMPARE(panel->parentWidget(), static_cast<QWidget*>(frmKelEditors.data()));
    QVERIFY(!main->lbNoControls->isHidden());
    // The area keeps the departed panel's 60 pixels, so the window does not jump while the user
    // moves between controls. ClearEditor below is what brings it back to 40.
    QCOMPARE(main->pnlEditors->height(), 60);

    form->Selection->Clear();
    form->Selection->AddControl(first);
    main->UpdateEditor();
    // The label was selected again first, so there is a docked panel for ClearEditor to send home.
    main->ClearEditor();
    QVERIFY(!main->EditorPanel);
    QCOMPARE(panel->parentWidget(), static_cast<QWidget*>(frmKelEditors.data()));
    QCOMPARE(main->pnlEditors->height(), 40);
    // The panel belongs to this test's fixture, so its entry is emptied before the fixture goes.
    SetClassEditor("TQRLabel", nullptr);
}

namespace {

// Picks the page by its caption and searches only there. It returns null both for an unknown page
// and for a page without that class, so a class on the wrong page is not found.
TKelButton* ClassButton(TfrmKelmar* main, const QString& page, const QString& className)
{
    for (int i = 0; i < main->VCLPages->count(); ++i)
        if (main->VCLPages->tabText(i) == page) {
            main->VCLPages->setCurrentIndex(i);
            return main->VCLPages->widget(i)->findChild<TKelButton*>("VCL_" + className);
        }
    return nullptr;
}

} // namespace

void TestMainWindow::insertLabelOntoBand()
{
    TShellFixture fixture;
    TfrmKelmar* main = fixture.main;
    TfrmKelDesign* form = fixture.NewDesignWindow();
    TQRBand* band = TShellFixture::AddBand(form);
    QVERIFY(!main->IsInsertPending());

    TKelButton* labelButton = ClassButton(main, "Controls", "TQRLabel");
    QVERIFY(labelButton);
    QTest::mouseClick(labelButton, Qt::LeftButton);
    QVERIFY(labelButton->Down());
    // The pick alone creates nothing; the main window only remembers that an insertion is waiting
    // for a click on a design window.
    QVERIFY(main->IsInsertPending());

    QTest::mouseClick(band, Qt::LeftButton, {}, QPoint(40, 8));
    // mouseClick has already sent a press and a release. This further release must not disturb the
    // result: one label, still selected.
    QTest::mouseRelease(band, Qt::LeftButton, {}, QPoint(40, 8));
    auto* label = dynamic_cast<TQRLabel*>(form->FindComponent("QRLabel1"));
    QVERIFY(label);
    // Owner and parent differ on purpose: the form owns the label and finds it by name, while the
    // band contains it and gives it its coordinates.
    QCOMPARE(label->Owner(), static_cast<TComponent*>(form));
    QCOMPARE(label->parentWidget(), static_cast<QWidget*>(band));
    QCOMPARE(label->pos(), QPoint(40, 8));
    QVERIFY(label->Designing());
    QCOMPARE(form->Selection->Count(), 1);
    QCOMPARE(form->Selection->ControlAt(0), static_cast<TControl*>(label));
    QVERIFY(form->Modified);
    // A single pick is released by the insertion.
    QVERIFY(!main->IsInsertPending());
    // Releasing the pick means the page's arrow button is down again.
    QVERIFY(main->ActivePalettePage()->ArrowButton->Down());
    // The test has not called UpdateEditCommands, so the insertion itself must have updated the
    // commands for the newly selected label.
    QVERIFY(IsEnabled(main, "miDelete"));
}

void TestMainWindow::stickyPickInsertsRepeatedly()
{
    TShellFixture fixture;
    TfrmKelmar* main = fixture.main;
    TfrmKelDesign* form = fixture.NewDesignWindow();
    TQRBand* band = TShellFixture::AddBand(form);
    TKelButton* labelButton = ClassButton(main, "Controls", "TQRLabel");
    // Shift on the palette button makes the pick sticky, so it outlasts an insertion.
    QTest::mouseClick(labelButton, Qt::LeftButton, Qt::ShiftModifier);
    for (int i = 0; i < 3; ++i) {
        // The clicks go to x 10, 70 and 130, one label each; the pick must still be waiting after
        // every one.
        QTest::mouseClick(band, Qt::LeftButton, {}, QPoint(10 + 60 * i, 5));
        QVERIFY(main->IsInsertPending());
    }
    for (const char* name : {"QRLabel1", "QRLabel2", "QRLabel3"})
        QVERIFY2(dynamic_cast<TQRLabel*>(form->FindComponent(name)), name);
    QVERIFY(labelButton->Down());
    // A sticky pick is not ended by inserting, so the arrow button has to end it.
    QTest::mouseClick(main->ActivePalettePage()->ArrowButton, Qt::LeftButton);
    QVERIFY(!main->IsInsertPending());
}

void TestMainWindow::insertionWithoutAClass()
{
    TShellFixture fixture;
    TfrmKelmar* main = fixture.main;
    TfrmKelDesign* form = fixture.NewDesignWindow();
    TQRBand* band = TShellFixture::AddBand(form);
    // Arrow down: nothing is created.
    QCOMPARE(main->InsertComponent(form, band, 0, 0), nullptr);
    // A pick of a class the registry no longer knows: nothing, and the pick stays.
    TKelVCLBar* page = main->ActivePalettePage();
    // The button can be made although the class was never registered; its missing picture causes
    // the message expected at the end.
    TKelButton* unknown = page->AddButton("TQRNoSuchClass");
    unknown->SetDown(true);
    QVERIFY(main->IsInsertPending());
    QCOMPARE(main->InsertComponent(form, band, 0, 0), nullptr);
    QVERIFY(unknown->Down());
    // The missing picture is all that was reported; the insertion that found no class failed
    // without a message.
    QCOMPARE(fixture.dialogs.MessageTexts(),
             QStringList{"BITMAP TQRNoSuchClass not found in resource"});
}

void TestMainWindow::exitAsksEveryReportNewestFirst()
{
    TShellFixture fixture;
    // QPointers, because leaving the program destroys these windows while the test still asks
    // about them.
    QPointer<TfrmKelDesign> older = fixture.NewDesignWindow();
    QPointer<TfrmKelDesign> newer = fixture.NewDesignWindow();
    // Marked as changed, so that leaving has something to ask about.
    older->SetModified();
    newer->SetModified();
    const QString question = "Report has changed !";
    // The save question is its own dialog; its text is what the user reads.
    const auto asks = [question](QWidget* dialog) {
        // The cast relies on the dialog name "frmYNC" given with every queued answer that uses
        // this check.
        QVERIFY(static_cast<TfrmYNC*>(dialog)->Text->text().contains(question));
    };
    // No for the newest, Cancel for the older: the program keeps running with the older one.
    fixture.dialogs.AnswerModal(mrNo, asks, "frmYNC").AnswerModal(mrCancel, asks, "frmYNC");
    // Answers are used in the order they were queued, so No goes to the newer window and Cancel to
    // the older one, if the newest is asked first. The window checks below confirm that order.
    fixture.main->ExitKelmar();
    // Zero left over shows that both questions were really asked.
    QCOMPARE(fixture.dialogs.PendingAnswers(), 0);
    QVERIFY(!fixture.application->Terminated());
    QVERIFY(fixture.main->isVisible());
    // The closed window frees itself once control is back in the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(newer.isNull());
    QVERIFY(older && older->isVisible());
    QCOMPARE(fixture.main->DesignForms.size(), 1);
    // Now No: every window goes and the program ends.
    fixture.dialogs.AnswerModal(mrNo, asks, "frmYNC");
    // One report is left, so a single answer is enough, and after No nothing holds the program
    // back.
    fixture.main->ExitKelmar();
    QVERIFY(fixture.application->Terminated());
    // The closed window may still be waiting for its deferred deletion, so hidden counts as gone
    // too.
    QVERIFY(older.isNull() || older->isHidden());
    QCOMPARE(fixture.dialogs.Problems(), QStringList());
}

void TestMainWindow::speedBarEditorAndAlignmentPalette()
{
    TShellFixture fixture;
    TfrmKelmar* main = fixture.main;
    // The speed-bar editor lists the main window's categories afresh each time it is shown.
    for (int round = 0; round < 2; ++round) {
        // The first round leaves category row 3 selected; only a refill on show can bring the
        // second round back to row 0 and its 14 commands.
        frmSpeedBarEditor->show();
        QCOMPARE(frmSpeedBarEditor->Categories->count(), 4);
        QCOMPARE(frmSpeedBarEditor->Categories->currentRow(), 0);
        QCOMPARE(frmSpeedBarEditor->Commands->count(), 14);
        QCOMPARE(frmSpeedBarEditor->Commands->item(13)->text(), QString("Exit report kelmar"));
        frmSpeedBarEditor->Categories->setCurrentRow(3);
        // Row 3 is Tools, the last of the four categories, with three commands.
        QCOMPARE(frmSpeedBarEditor->Commands->count(), 3);
        frmSpeedBarEditor->hide();
    }
    // A double click takes the command's button off the bar; the command stays listed.
    frmSpeedBarEditor->show();
    frmSpeedBarEditor->Commands->setCurrentRow(13);
    // Calls the handler directly for the current row. Row 13 is Exit, whose button is on the bar
    // by default, so its move to SpeedDummy can be observed.
    frmSpeedBarEditor->CommandsDblClick();
    QCOMPARE(main->SpeedButton("sbExit")->parentWidget(), main->SpeedDummy);
    QCOMPARE(frmSpeedBarEditor->Commands->count(), 14);
    frmSpeedBarEditor->hide();

    // The alignment palette sits at the main window's top right and aligns the selection.
    TfrmKelDesign* form = fixture.NewDesignWindow();
    TQRBand* band = TShellFixture::AddBand(form);
    QList<TQRLabel*> labels;
    for (int i = 0; i < 2; ++i) {
        auto* label = new TQRLabel(form);
        label->SetName(QString("QRLabel%1").arg(i + 1));
        label->SetParentComponent(band);
        // The labels start at (20, 4) and (120, 14), so their left edges differ and aligning has
        // something to do.
        label->SetBounds(20 + 100 * i, 4 + 10 * i, 60, 16);
        form->Selection->Append(label);
        labels << label;
    }
    main->miAlignClick();
    QVERIFY(FrmAlign->isVisible());
    QCOMPARE(FrmAlign->frameGeometry().right(), main->frameGeometry().right());
    QCOMPARE(FrmAlign->y(), main->y() + 20);
    QCOMPARE(FrmAlign->SB[0]->toolTip(), QString("Align left edges"));
    QTest::mouseClick(FrmAlign->SB[0], Qt::LeftButton);
    // The first label was 100 pixels further left before the click. The check asks only for equal
    // edges, not which label moved.
    QCOMPARE(labels.at(1)->Left(), labels.at(0)->Left());
}

void TestMainWindow::splashAndAboutBox()
{
    TShellFixture fixture;
    // Declared after the fixture, so it is destroyed before the application that owns it.
    TfrmSplash splash(fixture.application.get());
    QCOMPARE(splash.lbName->text(), QString("QReport Kelmar"));
    QCOMPARE(splash.lbVersion->text(), QString("2.0.0.10S English"));
    QCOMPARE(splash.lbLoading->text(), QString("Please wait while loading ........"));
    QCOMPARE(splash.windowTitle(), QString("About this program"));
    QCOMPARE(splash.size(), QSize(337, 256));
    splash.show();
    // Centring is checked in whole pixels: half of the width left over beside the memo, rounded
    // down.
    QCOMPARE(splash.Memo1->x(), (splash.width() - splash.Memo1->width()) / 2);
    QVERIFY(splash.grab().save(ShellScreenshotPath("splash.png")));
    splash.hide();
    // The about box: a dialog 25 pixels higher, without the loading notice.
    fixture.dialogs.AnswerModal(mrOk, {}, "frmSplash");
    // Opens a modal dialog and returns only once that is answered, so the answer was queued
    // beforehand.
    fixture.main->miAboutClick();
    QCOMPARE(fixture.dialogs.Problems(), QStringList());
    // The dialog from the menu is over when the call returns, so its layout is checked on a second
    // one prepared the same way.
    TfrmSplash about(fixture.application.get());
    about.MakeAboutBox();
    QCOMPARE(about.height(), 256 + 25);
    QVERIFY(about.lbLoading->text().isEmpty());
}

void TestMainWindow::insertingANonVisualClass()
{
    // Must come before the fixture, since the component bar is filled when the main window is
    // built. Category 2 is the page shown as Extra.
    RegisterKelClass<TQRNonVisual>(PaletteCategoryNames[2]);
    TShellFixture fixture;
    TfrmKelmar* main = fixture.main;
    TfrmKelDesign* form = fixture.NewDesignWindow();
    TQRBand* band = TShellFixture::AddBand(form);
    TKelButton* button = ClassButton(main, "Extra", "TQRNonVisual");
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    // Calls the insertion directly with the pick in place, so the test receives the created
    // component itself.
    TComponent* created = main->InsertComponent(form, band, 5, 5);
    QVERIFY(dynamic_cast<TQRNonVisual*>(created));
    // With no widget to place on the band, the component still has to belong to the form, and the
    // pick is released as for a control.
    QCOMPARE(created->Owner(), static_cast<TComponent*>(form));
    QVERIFY(!main->IsInsertPending());
}

void TestMainWindow::screenshot()
{
    // The palette of a real start.
    ClearClassRegistry();
    // init() had registered the test palette; with the registry cleared first, the page counts
    // below cover only the start-up classes.
    RegisterKelStartupClasses();
    TShellFixture fixture;
    QStringList pages;
    // Writes each page as caption and number of classes, such as Bands:4, so one comparison covers
    // the order, the captions and the counts.
    for (int i = 0; i < fixture.main->VCLPages->count(); ++i)
        pages << QString("%1:%2")
                     .arg(fixture.main->VCLPages->tabText(i))
                     .arg(static_cast<TKelVCLBar*>(fixture.main->VCLPages->widget(i))
                              ->ItemList()
                              .size());
    QCOMPARE(pages, (QStringList{"Bands:4", "Controls:10", "Extra:4"}));
    QCOMPARE(fixture.dialogs.MessageTexts(), QStringList());
    TfrmKelmar* main = fixture.main;
    TfrmKelDesign* form = fixture.NewDesignWindow();
    form->resize(main->width(), 420);
    TQRBand* title = TShellFixture::AddBand(form);
    title->SetBandType(rbTitle);
    auto* detail = new TQRBand(form);
    detail->SetName("DetailBand2");
    detail->SetBandType(rbDetail);
    detail->SetParentComponent(form->Report);
    // This band was not made by AddBand, so the test switches it to design mode itself.
    SetDesignMode(detail);
    // Controls placed from the component bar, as the user places them.
    auto place = [&](const QString& page, const QString& className, QWidget* band, QPoint at) {
        QTest::mouseClick(ClassButton(main, page, className), Qt::LeftButton);
        QTest::mouseClick(band, Qt::LeftButton, {}, at);
    };
    // Names are numbered over the whole form, not per band: this label becomes QRLabel1 and the
    // one on the detail band QRLabel2.
    place("Controls", "TQRLabel", title, QPoint(30, 12));
    place("Controls", "TQRSysData", title, QPoint(560, 12));
    place("Controls", "TQRLabel", detail, QPoint(30, 10));
    place("Controls", "TQRExpr", detail, QPoint(220, 10));
    place("Controls", "TQRShape", detail, QPoint(460, 6));
    auto* expr = dynamic_cast<TQRExpr*>(form->FindComponent("QRExpr1"));
    QVERIFY(expr);
    expr->SetAutoSize(true);
    expr->SetExpression("'Total: ' + STR(COUNT)");
    auto* shape = dynamic_cast<TControl*>(form->FindComponent("QRShape1"));
    QVERIFY(shape);
    // Keeps the position the click gave and changes only the size.
    shape->SetBounds(shape->Left(), shape->Top(), 90, 26);
    // Three of them selected: Shift adds to the selection.
    for (const char* name : {"QRLabel2", "QRExpr1"}) {
        auto* control = dynamic_cast<TControl*>(form->FindComponent(name));
        QVERIFY2(control, name);
        // The click lands 3 pixels inside the control, so it hits the control and not the band
        // beneath.
        QTest::mouseClick(control, Qt::LeftButton, Qt::ShiftModifier, QPoint(3, 3));
    }
    // The shape was inserted last and is still selected; the two Shift clicks add the label and
    // the expression, which makes three.
    QCOMPARE(form->Selection->Count(), 3);
    form->RefreshHandles();
    QCoreApplication::processEvents();

    const QPixmap strip = main->grab();
    const QPixmap design = form->grab();
    // As wide as the wider picture and as high as both together; the design window starts right
    // below the strip.
    QPixmap picture(std::max(strip.width(), design.width()), strip.height() + design.height());
    picture.fill(Qt::darkGray);
    {
        // The inner block ends the painter before the picture is saved, so all drawing is finished
        // by then.
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, strip);
        painter.drawPixmap(0, strip.height(), design);
    }
    const QString path = ShellScreenshotPath("mainwindow.png");
    QVERIFY(picture.save(path));
    qInfo("main window strip above a design window: %s", qPrintable(path));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
