// The main window among the other windows: the Control Editors panel floating in its own
// window, design windows kept clear of a strip that grows, the View menu's bar items, the
// window titles the system puts on the frames, and the main caption after windows go.

#include "../shellfixture.h"

#include "data/datawindow.h"
#include "design/floatpanel.h"
#include "design/kelpanel.h"
#include "design/panelmanager.h"
#include "shell/alignpalette.h"
#include "shell/configdialog.h"
#include "shell/speedbareditor.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QWindow>

namespace {

// What the X11 platform puts on a window's frame: the title, and the application's display
// name after it unless the title ends with that name already.
QString FrameTitle(QWidget* window)
{
    QWindow* handle = window->windowHandle();
    QString title = handle ? handle->title() : QString();
    const QString name = QGuiApplication::applicationDisplayName();
    if (!name.isEmpty() && !title.endsWith(name))
        title += QStringLiteral(" \u2014 ") + name;
    return title;
}

// Drags the tab of the Control Editors panel out of the strip, as the user floats it.
TFloatPanel* FloatEditors(TfrmKelmar* main)
{
    TPanelManager* manager = main->PanelManager1;
    const QPoint tab(5, manager->height() / 2);
    const QPoint below(5, manager->height() + 120);
    QTest::mousePress(manager, Qt::LeftButton, {}, tab);
    QTest::mouseMove(manager, below);
    QTest::mouseRelease(manager, Qt::LeftButton, {}, below);
    return qobject_cast<TFloatPanel*>(main->pnlEditors->window());
}

// Clicks a control on a design window, as the user selects it.
void ClickSelect(QWidget* control)
{
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(4, 4));
}

// The windows drawn where they stand on the screen.
QPixmap ScreenPicture(const QList<QWidget*>& windows)
{
    QRect area;
    for (QWidget* window : windows)
        area |= window->frameGeometry();
    QPixmap picture(area.size());
    picture.fill(Qt::darkGray);
    QPainter painter(&picture);
    for (QWidget* window : windows)
        painter.drawPixmap(window->frameGeometry().topLeft() - area.topLeft(), window->grab());
    return picture;
}

} // namespace

class TestMainLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void floatingEditorsPanelFillsItsWindow();
    void growingStripMovesCoveredDesignWindowsDown();
    void viewBarItemsStayChecked_data();
    void viewBarItemsStayChecked();
    void windowTitlesAreTheirCaptions_data();
    void windowTitlesAreTheirCaptions();
    void mainCaptionFollowsTheActiveWindow();
    void speedBarEditorHelp();
};

void TestMainLayout::initTestCase()
{
    InitKelBasic();
    // Each design window makes its report's data window.
    InitDataWindows();
}

void TestMainLayout::init()
{
    RegisterShellTestPalette();
}

void TestMainLayout::cleanupTestCase()
{
    ClearClassRegistry();
}

void TestMainLayout::floatingEditorsPanelFillsItsWindow()
{
    TShellFixture fixture;
    TfrmKelmar* main = fixture.main;
    TfrmKelDesign* form = fixture.NewDesignWindow();
    TQRBand* band = TShellFixture::AddBand(form);
    auto* label = new TQRLabel(form);
    label->SetName("QRLabel1");
    label->SetParentComponent(band);
    label->SetBounds(20, 4, 80, 16);
    SetDesignMode(label);

    // Floated while no control is selected: the window is as small as the notice.
    TFloatPanel* window = FloatEditors(main);
    QVERIFY(window);
    QVERIFY(main->pnlEditors->Floating());
    QVERIFY(window->width() < 300);
    QCOMPARE(main->pnlEditors->geometry(), window->rect());

    // The label panel is far wider: the window grows to it and the panel fills the window.
    ClickSelect(label);
    TKelPanel* panel = main->EditorPanel;
    QVERIFY(panel);
    QCOMPARE(panel->parentWidget(), static_cast<QWidget*>(main->pnlEditors));
    int w = 0;
    int h = 0;
    main->pnlEditors->GetPanelSize(w, h);
    QVERIFY(w > 300);
    QCOMPARE(window->size(), QSize(w, h));
    QCOMPARE(main->pnlEditors->geometry(), window->rect());
    QVERIFY(main->pnlEditors->rect().contains(panel->geometry()));
    QVERIFY(window->grab().save(ShellScreenshotPath("editors-floating.png")));

    // The two-row group panel after it: the window follows again.
    auto* group = TShellFixture::AddBandOf<TQRGroup>(form, "QRGroup1");
    ClickSelect(group);
    QVERIFY(main->EditorPanel && main->EditorPanel != panel);
    main->pnlEditors->GetPanelSize(w, h);
    QCOMPARE(window->size(), QSize(w, h));
    QCOMPARE(main->pnlEditors->geometry(), window->rect());
    QVERIFY(main->pnlEditors->rect().contains(main->EditorPanel->geometry()));
}

void TestMainLayout::growingStripMovesCoveredDesignWindowsDown()
{
    TShellFixture fixture;
    TfrmKelmar* main = fixture.main;
    // A window placed lower by the user stays where it is.
    TfrmKelDesign* lower = fixture.NewDesignWindow();
    lower->move(lower->x() + 40, main->frameGeometry().bottom() + 150);
    const QPoint lowerPlace = lower->pos();
    TfrmKelDesign* form = fixture.NewDesignWindow();
    const int stripBefore = main->frameGeometry().height();
    QCOMPARE(form->y(), stripBefore);
    // Placed before it had a frame, it is still as high as the screen leaves, frame included.
    const QRect screen = form->screen()->geometry();
    QCOMPARE(form->frameGeometry().bottom(), screen.bottom());
    TQRBand* title = TShellFixture::AddBand(form);
    title->SetBandType(rbTitle);
    auto* group = TShellFixture::AddBandOf<TQRGroup>(form, "QRGroup1");
    group->SetExpression("Orders.CustNo");

    // The group panel has two rows: the strip grows, the window under it moves down.
    ClickSelect(group);
    QVERIFY(main->EditorPanel);
    QCOMPARE(main->EditorPanel->Name(), QString("edQrGroup"));
    const int strip = main->frameGeometry().height();
    QVERIFY(strip > stripBefore);
    QCOMPARE(form->y(), strip);
    QVERIFY(!form->frameGeometry().intersects(main->frameGeometry()));
    // Its height follows the rule it was placed by: down to the screen's bottom.
    QCOMPARE(form->frameGeometry().bottom(), screen.bottom());
    QCOMPARE(lower->pos(), lowerPlace);
    QVERIFY(ScreenPicture({main, form}).save(ShellScreenshotPath("mainwindow-tworow-panel.png")));

    // A smaller panel again leaves the window where it is now.
    ClickSelect(title);
    QCOMPARE(form->y(), strip);
}

void TestMainLayout::viewBarItemsStayChecked_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("speed bar") << "miViewSpeedbar";
    QTest::newRow("component bar") << "miViewComponentBar";
}

void TestMainLayout::viewBarItemsStayChecked()
{
    QFETCH(QString, item);
    TShellFixture fixture;
    TfrmKelmar* main = fixture.main;
    QAction* action = main->MenuItem(item);
    QVERIFY(action && action->isCheckable());
    QVERIFY(action->isChecked());
    auto* view = main->findChild<QMenu*>("miView");
    QVERIFY(view);
    // Clicked twice in the opened menu: both bars stay, and so does the tick.
    for (int click = 0; click < 2; ++click) {
        view->popup(main->mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QTest::mouseClick(view, Qt::LeftButton, {}, view->actionGeometry(action).center());
        QTRY_VERIFY(!view->isVisible());
        QVERIFY2(action->isChecked(), qPrintable(item));
    }
    QVERIFY(main->SpeedBar->isVisible());
    QVERIFY(main->VCLPages->isVisible());
}

void TestMainLayout::windowTitlesAreTheirCaptions_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::newRow("main window") << "main" << QString();
    QTest::newRow("design window") << "design"
                                   << "Untitled ";
    QTest::newRow("report data window") << "data"
                                        << "Table setup";
    QTest::newRow("configuration dialog") << "config"
                                          << "Configuration";
    QTest::newRow("speed-bar editor") << "speedbar"
                                      << "Speedbar Editor";
    QTest::newRow("alignment palette") << "align"
                                       << "Alignment pallette";
}

void TestMainLayout::windowTitlesAreTheirCaptions()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    TShellFixture fixture;
    // As the program starts: the application is given its title.
    fixture.application->SetTitle("QReport Kelmar");
    TfrmKelmar* main = fixture.main;
    std::unique_ptr<TfrmConfig> config;
    QWidget* shown = main;
    if (window == "main") {
        caption = CaptionPrefix + AppTitle;
    } else if (window == "design" || window == "data") {
        TfrmKelDesign* form = fixture.NewDesignWindow();
        QVERIFY(form);
        shown = form;
        if (window == "data") {
            main->KelDbFilesClick();
            shown = form->DataForm;
        }
        QCOMPARE(FrameTitle(main), CaptionPrefix + AppTitle + " [Untitled ]");
    } else if (window == "config") {
        config = std::make_unique<TfrmConfig>(fixture.application.get());
        config->show();
        shown = config.get();
    } else if (window == "speedbar") {
        frmSpeedBarEditor->show();
        shown = frmSpeedBarEditor;
    } else if (window == "align") {
        main->miAlignClick();
        shown = FrmAlign;
    }
    QVERIFY(shown && shown->isVisible());
    QCOMPARE(FrameTitle(shown), caption);
}

void TestMainLayout::mainCaptionFollowsTheActiveWindow()
{
    TShellFixture fixture;
    TfrmKelmar* main = fixture.main;
    const QString base = CaptionPrefix + AppTitle;
    QPointer<TfrmKelDesign> orders = fixture.NewDesignWindow();
    orders->Report->SetReportTitle("Orders");
    orders->UpdateCaption();
    QVERIFY(QTest::qWaitForWindowActive(orders));
    QCOMPARE(main->windowTitle(), base + " [Orders]");

    // A file that cannot be read: its window goes and the caption names the active one again,
    // which takes the commands back as well.
    QTemporaryDir folder;
    const QString broken = folder.filePath("broken.ktx");
    {
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("object Nothing: TNoSuchClass\n  Left = \n");
    }
    fixture.dialogs.AnswerMessage(mrOk, "broken.ktx cannot be opened");
    QVERIFY(!main->KelOpenFile(broken));
    QCOMPARE(fixture.dialogs.PendingAnswers(), 0);
    QTRY_COMPARE(main->windowTitle(), base + " [Orders]");
    QCOMPARE(main->ActiveDesignForm.data(), static_cast<TCustomKelDesignForm*>(orders.data()));
    QVERIFY(main->MenuItem("miPrint")->isEnabled());

    // Close all, with the older report kept by Cancel: the caption names the one left.
    QPointer<TfrmKelDesign> customers = fixture.NewDesignWindow();
    customers->Report->SetReportTitle("Customers");
    customers->UpdateCaption();
    QVERIFY(QTest::qWaitForWindowActive(customers));
    QCOMPARE(main->windowTitle(), base + " [Customers]");
    orders->SetModified();
    fixture.dialogs.AnswerModal(mrCancel, {}, "frmYNC");
    main->KelCloseAllClick();
    QCOMPARE(fixture.dialogs.PendingAnswers(), 0);
    QVERIFY(!customers);
    QVERIFY(orders);
    QTRY_COMPARE(main->windowTitle(), base + " [Orders]");

    // Close all, all of them: the caption is the program's alone.
    orders->Modified = false;
    main->KelCloseAllClick();
    QVERIFY(!orders);
    QCOMPARE(main->windowTitle(), base);
    QCOMPARE(fixture.dialogs.Problems(), QStringList());
}

void TestMainLayout::speedBarEditorHelp()
{
    TShellFixture fixture;
    QCOMPARE(frmSpeedBarEditor->HelpContext(), 1055);
    QVERIFY(!HelpPagePath(1055).isEmpty());
    frmSpeedBarEditor->show();
    QTest::mouseClick(frmSpeedBarEditor->btnHelp, Qt::LeftButton);
    THelpWindow* help = HelpWindowShown();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->Browser->source().toString(), QString("qrc:/help/1055.html"));
    QVERIFY(help->Browser->toPlainText().contains("drag its command"));
}

QTEST_MAIN(TestMainLayout)
#include "tst_mainlayout.moc"
