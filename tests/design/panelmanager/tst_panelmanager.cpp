// The panel manager: stacking and height, tab hit tests on both strips, click against drag,
// reordering, floating and docking back with the owner asked and told, colours, hot tab.

#include "design/floatpanel.h"
#include "design/panelmanager.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

struct TActionLog
{
    QList<std::pair<QString, pnlAction>> actions;
    QStringList changes;
    QSet<pnlAction> refuse;

    void Attach(TPanelManager* manager)
    {
        manager->OnPanelAction = [this](QWidget* panel, pnlAction action, bool& canDo) {
            actions.append({panel->objectName(), action});
            if (refuse.contains(action))
                canDo = false;
        };
        manager->OnPanelChange = [this](QWidget* panel) { changes << panel->objectName(); };
    }
};

// A shown manager 300 wide holding panels of the given heights, named P1, P2, ...
struct TManagerFixture
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    TPanelManager* manager = nullptr;
    QList<TMPanel*> panels;
    TActionLog log;

    explicit TManagerFixture(const QList<int>& heights, int tabHeight = 15, int border = 1)
    {
        window->resize(320, 300);
        manager = new TPanelManager(window.get());
        manager->setGeometry(0, 0, 300, 10);
        manager->SetTabHeight(tabHeight);
        manager->SetBorderWidth(border);
        for (int i = 0; i < heights.size(); ++i) {
            auto* panel = new TMPanel(manager);
            panel->setObjectName(QStringLiteral("P%1").arg(i + 1));
            panel->resize(200, heights.at(i));
            panel->move(0, 1000 + i); // creation order is the stacking order
            panels << panel;
        }
        manager->ArrangePanels();
        log.Attach(manager);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    QStringList Order() const
    {
        QStringList names;
        for (QFrame* panel : manager->StackedPanels())
            names << panel->objectName();
        return names;
    }

    // A press at `from`, a move and a release at `to`, in manager coordinates.
    void Drag(QPoint from, QPoint to)
    {
        QTest::mousePress(manager, Qt::LeftButton, {}, from);
        QTest::mouseMove(manager, (from + to) / 2);
        QTest::mouseMove(manager, to);
        QTest::mouseRelease(manager, Qt::LeftButton, {}, to);
    }
};

QString ScreenshotPath(const QString& name)
{
    const QString folder = QStringLiteral(KEL_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

} // namespace

class TestPanelManager : public QObject
{
    Q_OBJECT

private slots:
    void heightFitsTheShownPanels_data();
    void heightFitsTheShownPanels();
    void collapsedTabSpansAndSlant_data();
    void collapsedTabSpansAndSlant();
    void clickAgainstDrag_data();
    void clickAgainstDrag();
    void dragReorders_data();
    void dragReorders();
    void refusalsAreHonoured();
    void floatAndDockBack();
    void dockedBackPanelStacksFirst_data();
    void dockedBackPanelStacksFirst();
    void panelFillsItsFloatWindow();
    void releaseAtTheEdgeStaysInside();
    void floatWindowGoesWithItsManager();
    void escapeAndLostGrabEndTheDrag();
    void coloursAndHotTab();
    void anyNumberOfPanels();
    void panelSizeAndButtonRow();
    void screenshot();
};

void TestPanelManager::heightFitsTheShownPanels_data()
{
    QTest::addColumn<QList<int>>("heights");
    QTest::addColumn<QList<bool>>("hidden");
    QTest::addColumn<int>("bevels");
    QTest::addColumn<int>("height");
    // The main window's manager: border 1, no bevels, the bevel width of 1 below the panels.
    QTest::newRow("one shown") << QList<int>{40} << QList<bool>{false} << 0 << 41;
    QTest::newRow("one collapsed: the strip") << QList<int>{40} << QList<bool>{true} << 0 << 16;
    QTest::newRow("two shown") << QList<int>{40, 25} << QList<bool>{false, false} << 0 << 66;
    QTest::newRow("shown and collapsed")
        << QList<int>{40, 25} << QList<bool>{false, true} << 0 << 56;
    // Each bevel takes its width at the top and once more below.
    QTest::newRow("raised outer bevel") << QList<int>{40} << QList<bool>{false} << 1 << 42;
    QTest::newRow("both bevels") << QList<int>{40} << QList<bool>{false} << 2 << 43;
}

void TestPanelManager::heightFitsTheShownPanels()
{
    QFETCH(QList<int>, heights);
    QFETCH(QList<bool>, hidden);
    QFETCH(int, bevels);
    QFETCH(int, height);
    TManagerFixture f(heights);
    if (bevels > 0)
        f.manager->SetBevelOuter(bvRaised);
    if (bevels > 1)
        f.manager->SetBevelInner(bvLowered);
    for (int i = 0; i < hidden.size(); ++i)
        f.panels.at(i)->setVisible(!hidden.at(i));
    QCOMPARE(f.manager->height(), height);
    // Shown panels stack right of the left strip, inside the border and bevels.
    const int inset = 1 + bevels;
    int y = inset;
    for (int i = 0; i < heights.size(); ++i) {
        if (hidden.at(i))
            continue;
        QCOMPARE(f.panels.at(i)->geometry(),
                 QRect(inset + 10, y, 300 - 2 * inset - 10, heights.at(i)));
        y += heights.at(i);
    }
    QCOMPARE(f.manager->LeftStripRight(), hidden.contains(false) ? bevels + 10 : 0);
}

void TestPanelManager::collapsedTabSpansAndSlant_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("hit");
    // Two collapsed panels 40 and 30 high without captions: spans 0..40 and 40..70 on a strip
    // from y 1 to 16 of a manager 16 high. One pixel below the strip's top a span is shifted
    // one pixel left, ten pixels below ten; the first tab keeps its left end at 0.
    QTest::newRow("top row, first tab left end") << 1 << 0 << 0;
    QTest::newRow("top row, shared edge is the first tab") << 1 << 40 << 0;
    QTest::newRow("top row, second tab") << 1 << 41 << 1;
    QTest::newRow("top row, second tab right end") << 1 << 70 << 1;
    QTest::newRow("top row, past the tabs") << 1 << 71 << -1;
    QTest::newRow("one below the top: shifted by one") << 2 << 69 << 1;
    QTest::newRow("one below the top: right end shifted") << 2 << 70 << -1;
    QTest::newRow("ten below the top: second tab starts at 30") << 11 << 30 << 0;
    QTest::newRow("ten below the top: 31 is the second tab") << 11 << 31 << 1;
    QTest::newRow("ten below the top: first still at 0") << 11 << 0 << 0;
    QTest::newRow("above the strip") << 0 << 20 << -1;
}

void TestPanelManager::collapsedTabSpansAndSlant()
{
    QFETCH(int, y);
    QFETCH(int, x);
    QFETCH(int, hit);
    TManagerFixture f({40, 30});
    f.panels.at(0)->hide();
    f.panels.at(1)->hide();
    QCOMPARE(f.manager->height(), 16);
    QCOMPARE(f.manager->BottomStripTop(), 1);
    QCOMPARE(f.manager->HitTest(x, y, false), hit);
}

void TestPanelManager::clickAgainstDrag_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("firstCollapsed");
    QTest::addColumn<bool>("secondCollapsed");
    // Panels 40 and 30 high: left tabs span 0..40 and 40..70.
    QTest::newRow("still") << QPoint(5, 20) << QPoint(5, 20) << true << false;
    QTest::newRow("four pixels both ways is a click")
        << QPoint(3, 20) << QPoint(7, 24) << true << false;
    QTest::newRow("five pixels is a drag") << QPoint(3, 20) << QPoint(8, 20) << false << false;
    QTest::newRow("boundary of two tabs is the upper one")
        << QPoint(5, 40) << QPoint(5, 40) << true << false;
    QTest::newRow("second tab") << QPoint(5, 50) << QPoint(5, 52) << false << true;
    QTest::newRow("over the panels") << QPoint(50, 20) << QPoint(50, 20) << false << false;
}

void TestPanelManager::clickAgainstDrag()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, firstCollapsed);
    QFETCH(bool, secondCollapsed);
    TManagerFixture f({40, 30});
    f.Drag(from, to);
    QCOMPARE(f.panels.at(0)->isHidden(), firstCollapsed);
    QCOMPARE(f.panels.at(1)->isHidden(), secondCollapsed);
    QVERIFY(!f.manager->MouseIsDown());
    QCOMPARE(f.manager->cursor().shape(), Qt::ArrowCursor);
    if (firstCollapsed || secondCollapsed) {
        const QString name = firstCollapsed ? "P1" : "P2";
        QCOMPARE(f.log.actions,
                 (QList<std::pair<QString, pnlAction>>{{name, pnlBeforeHide}, {name, pnlHidden}}));
        QCOMPARE(f.log.changes, QStringList{name});
    } else {
        QVERIFY(f.log.actions.isEmpty());
    }
}

void TestPanelManager::dragReorders_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QStringList>("order");
    // Three shown panels 30 high: tabs 0..30, 30..60, 60..90.
    QTest::newRow("third onto first")
        << QPoint(5, 75) << QPoint(5, 10) << QStringList{"P3", "P1", "P2"};
    QTest::newRow("first onto third")
        << QPoint(5, 10) << QPoint(5, 75) << QStringList{"P2", "P1", "P3"};
    QTest::newRow("second onto first")
        << QPoint(5, 45) << QPoint(5, 5) << QStringList{"P2", "P1", "P3"};
    QTest::newRow("dropped over the panels: no change")
        << QPoint(5, 75) << QPoint(100, 10) << QStringList{"P1", "P2", "P3"};
}

void TestPanelManager::dragReorders()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QStringList, order);
    TManagerFixture f({30, 30, 30});
    f.Drag(from, to);
    QCOMPARE(f.Order(), order);
    for (TMPanel* panel : f.panels)
        QVERIFY(!panel->isHidden());
    // Moving shown panels asks nothing and reports nothing.
    QVERIFY(f.log.actions.isEmpty());
    QCOMPARE(f.manager->height(), 91);
    // The stack has no gaps.
    QCOMPARE(f.manager->StackedPanels().at(0)->y(), 1);
    QCOMPARE(f.manager->StackedPanels().at(2)->y(), 61);
}

void TestPanelManager::refusalsAreHonoured()
{
    TManagerFixture f({40, 30});
    f.log.refuse = {pnlBeforeHide, pnlBeforeShow, pnlBeforeFloat};
    QTest::mouseClick(f.manager, Qt::LeftButton, {}, QPoint(5, 20));
    QVERIFY(!f.panels.at(0)->isHidden());
    QCOMPARE(f.log.actions, (QList<std::pair<QString, pnlAction>>{{"P1", pnlBeforeHide}}));
    QVERIFY(f.log.changes.isEmpty());

    // A collapsed panel dragged onto a shown tab is moved there only when it may show.
    f.log.refuse.clear();
    f.panels.at(1)->hide();
    f.log.actions.clear();
    f.log.changes.clear();
    f.log.refuse = {pnlBeforeShow};
    QCOMPARE(f.manager->height(), 56);
    f.Drag(QPoint(10, 50), QPoint(5, 10));
    QVERIFY(f.panels.at(1)->isHidden());
    QCOMPARE(f.log.actions, (QList<std::pair<QString, pnlAction>>{{"P2", pnlBeforeShow}}));
    f.log.refuse.clear();
    f.log.actions.clear();
    f.Drag(QPoint(10, 50), QPoint(5, 10));
    QVERIFY(!f.panels.at(1)->isHidden());
    QCOMPARE(f.Order(), (QStringList{"P2", "P1"}));
    QCOMPARE(f.log.actions,
             (QList<std::pair<QString, pnlAction>>{{"P2", pnlBeforeShow}, {"P2", pnlShown}}));
    QCOMPARE(f.log.changes, QStringList{"P2"});

    // A refused float leaves the panel docked and opens no window.
    f.log.actions.clear();
    f.log.refuse = {pnlBeforeFloat};
    f.Drag(QPoint(5, 10), QPoint(400, 10));
    QCOMPARE(f.panels.at(1)->parentWidget(), static_cast<QWidget*>(f.manager));
    QVERIFY(f.manager->FloatWindows().isEmpty());
    QCOMPARE(f.log.actions, (QList<std::pair<QString, pnlAction>>{{"P2", pnlBeforeFloat}}));
}

void TestPanelManager::floatAndDockBack()
{
    TManagerFixture f({40, 30, 20});
    f.panels.at(1)->SetTabCaption("Fonts");
    new QLabel("font tools", f.panels.at(1));
    f.panels.at(1)->findChild<QLabel*>()->setGeometry(4, 4, 120, 20);
    f.panels.at(1)->SetFloatX(6);
    f.panels.at(1)->hide(); // a collapsed panel floats shown
    f.log.actions.clear();
    f.log.changes.clear();
    // The collapsed tab of P2 sits at the left of the bottom strip.
    const int stripY = f.manager->height() - 8;
    f.Drag(QPoint(10, stripY), QPoint(f.manager->width() + 30, stripY));
    TMPanel* panel = f.panels.at(1);
    QVERIFY(panel->Floating());
    auto* window = qobject_cast<TFloatPanel*>(panel->window());
    QVERIFY(window);
    QCOMPARE(f.manager->FloatWindows(), QList<TFloatPanel*>{window});
    QVERIFY(window->isVisible());
    QVERIFY(!panel->isHidden());
    QCOMPARE(window->windowTitle(), QString("Fonts"));
    QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(window->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    QCOMPARE(window->size(), QSize(124 + 6, 24));
    QCOMPARE(f.log.actions,
             (QList<std::pair<QString, pnlAction>>{{"P2", pnlBeforeFloat}, {"P2", pnlFloated}}));
    // The manager fits what is left.
    QCOMPARE(f.Order(), (QStringList{"P1", "P3"}));
    QCOMPARE(f.manager->height(), 61);

    // Closing the window docks the panel back, first in the stack; nothing is asked.
    f.log.actions.clear();
    QPointer<TFloatPanel> guard(window);
    QVERIFY(window->Close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
    QCOMPARE(panel->parentWidget(), static_cast<QWidget*>(f.manager));
    QVERIFY(!panel->Floating());
    QVERIFY(!panel->isHidden());
    QCOMPARE(f.Order(), (QStringList{"P2", "P1", "P3"}));
    // It keeps the height it had in the window.
    QCOMPARE(panel->height(), 24);
    QCOMPARE(f.manager->height(), 40 + 24 + 20 + 1);
    QCOMPARE(f.log.actions, (QList<std::pair<QString, pnlAction>>{{"P2", pnlDocked}}));

    // A window without a caption says "Tools"; a plain frame does not float at all.
    f.log.actions.clear();
    f.Drag(QPoint(5, 50), QPoint(5, 500));
    QCOMPARE(f.panels.at(0)->window()->windowTitle(), QString("Tools"));
    auto* plain = new QFrame(f.manager);
    plain->setObjectName("Plain");
    plain->resize(100, 20);
    plain->move(0, 2000);
    plain->show();
    f.log.actions.clear();
    const int plainTab = f.manager->height() - 10;
    f.Drag(QPoint(5, plainTab), QPoint(5, 800));
    QCOMPARE(plain->parentWidget(), static_cast<QWidget*>(f.manager));
    QVERIFY(f.log.actions.isEmpty());
}

void TestPanelManager::dockedBackPanelStacksFirst_data()
{
    QTest::addColumn<int>("border");
    QTest::addColumn<int>("floated");
    // With a border the stack starts below 0; without one the first panel sits at 0 as well.
    QTest::newRow("border 1, middle panel") << 1 << 1;
    QTest::newRow("no border, middle panel") << 0 << 1;
    QTest::newRow("no border, last panel") << 0 << 2;
    QTest::newRow("no border, first panel") << 0 << 0;
}

void TestPanelManager::dockedBackPanelStacksFirst()
{
    QFETCH(int, border);
    QFETCH(int, floated);
    TManagerFixture f({40, 30, 20}, 15, border);
    QStringList order = f.Order();
    const QString name = order.takeAt(floated);
    order.prepend(name);
    // The left tab of the panel, dragged well below the manager.
    const int tabY = f.panels.at(floated)->y() + 10;
    f.Drag(QPoint(5, tabY), QPoint(5, f.manager->height() + 200));
    TMPanel* panel = f.panels.at(floated);
    QVERIFY(panel->Floating());
    auto* window = qobject_cast<TFloatPanel*>(panel->window());
    QVERIFY(window);
    QVERIFY(window->Close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(panel->parentWidget(), static_cast<QWidget*>(f.manager));
    QCOMPARE(f.Order(), order);
    QCOMPARE(panel->y(), border);
    QCOMPARE(f.log.actions.last(), (std::pair<QString, pnlAction>{name, pnlDocked}));
}

void TestPanelManager::panelFillsItsFloatWindow()
{
    TManagerFixture f({40});
    auto* narrow = new QLabel("narrow", f.panels.at(0));
    narrow->setGeometry(0, 0, 80, 30);
    f.Drag(QPoint(5, 20), QPoint(5, -50));
    TMPanel* panel = f.panels.at(0);
    QWidget* window = panel->window();
    QVERIFY(panel->Floating());
    QCOMPARE(panel->geometry(), window->rect());
    // A wider child arrives (a wider editor panel docks): the owner grows the window to the
    // panel's new size, and the panel grows with it, showing the whole child.
    auto* wide = new QLabel("wide", panel);
    wide->setGeometry(0, 0, 420, 52);
    wide->show();
    int w = 0;
    int h = 0;
    panel->GetPanelSize(w, h);
    window->resize(w, h);
    QCOMPARE(window->size(), QSize(420, 52));
    QCOMPARE(panel->geometry(), window->rect());
    QVERIFY(panel->rect().contains(wide->geometry()));
    // The user resizing the window resizes the panel too.
    window->resize(500, 70);
    QCOMPARE(panel->geometry(), window->rect());
}

void TestPanelManager::releaseAtTheEdgeStaysInside()
{
    TManagerFixture f({40});
    // X = Width counts as inside: a drop on no tab changes nothing.
    f.Drag(QPoint(5, 20), QPoint(f.manager->width(), 20));
    QCOMPARE(f.panels.at(0)->parentWidget(), static_cast<QWidget*>(f.manager));
    QVERIFY(f.log.actions.isEmpty());
    f.Drag(QPoint(5, 20), QPoint(f.manager->width() + 1, 20));
    QVERIFY(f.panels.at(0)->Floating());
    // The manager holds no shown panel now: only its bevel width is left.
    QCOMPARE(f.manager->height(), 1);
    // The window opens at the release point.
    QCOMPARE(f.panels.at(0)->window()->pos(),
             f.manager->mapToGlobal(QPoint(f.manager->width() + 1, 20)));
}

void TestPanelManager::floatWindowGoesWithItsManager()
{
    TManagerFixture f({40, 30});
    f.Drag(QPoint(5, 20), QPoint(5, -50));
    QPointer<TMPanel> panel = f.panels.at(0);
    QPointer<TFloatPanel> window = qobject_cast<TFloatPanel*>(panel->window());
    QVERIFY(window);
    delete f.manager;
    QVERIFY(!window);
    QVERIFY(!panel);

    // A panel taken out of its float window by its owner leaves the window empty; closing it
    // docks nothing and frees the window alone.
    TManagerFixture g({40});
    g.Drag(QPoint(5, 20), QPoint(5, -50));
    QPointer<TFloatPanel> second = qobject_cast<TFloatPanel*>(g.panels.at(0)->window());
    QVERIFY(second);
    std::unique_ptr<TMPanel> taken(g.panels.at(0));
    taken->setParent(nullptr);
    QVERIFY(second->Close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!second);
    QVERIFY(g.manager->StackedPanels().isEmpty());
}

void TestPanelManager::escapeAndLostGrabEndTheDrag()
{
    TManagerFixture f({40, 30});
    QTest::mousePress(f.manager, Qt::LeftButton, {}, QPoint(5, 20));
    QTest::mouseMove(f.manager, QPoint(5, 200));
    QVERIFY(f.manager->MouseIsDown());
    QCOMPARE(f.manager->cursor().shape(), Qt::DragMoveCursor);
    QTest::keyClick(f.manager, Qt::Key_Escape);
    QVERIFY(!f.manager->MouseIsDown());
    QCOMPARE(f.manager->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseRelease(f.manager, Qt::LeftButton, {}, QPoint(5, 200));
    QCOMPARE(f.panels.at(0)->parentWidget(), static_cast<QWidget*>(f.manager));
    QVERIFY(f.log.actions.isEmpty());

    // The window losing the activation ends the drag as well.
    QTest::mousePress(f.manager, Qt::LeftButton, {}, QPoint(5, 20));
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(f.manager, &deactivate);
    QVERIFY(!f.manager->MouseIsDown());
    QTest::mouseRelease(f.manager, Qt::LeftButton, {}, QPoint(5, 20));
    QVERIFY(!f.panels.at(0)->isHidden());
    QVERIFY(f.log.actions.isEmpty());

    // A right button press and release does nothing.
    QTest::mouseClick(f.manager, Qt::RightButton, {}, QPoint(5, 20));
    QVERIFY(!f.panels.at(0)->isHidden());
    QVERIFY(!f.manager->MouseIsDown());
}

void TestPanelManager::coloursAndHotTab()
{
    TManagerFixture f({40, 30});
    QCOMPARE(f.manager->TabColor(), TColor(0xFF0000));
    QCOMPARE(f.manager->TabHighColor(), TColor(0xFFC0C0));
    f.manager->SetTabColor(0x000080);
    QCOMPARE(f.manager->TabHighColor(), TColor(0xC0C0FF));
    f.manager->SetTabHighColor(0x00FF00);
    QCOMPARE(f.manager->TabHighColor(), TColor(0x00FF00));
    QCOMPARE(f.manager->TabColor(), TColor(0x000080));

    // The hot tab follows the mouse only with TabHighLight, and is painted in the hot colour.
    QTest::mouseMove(f.manager, QPoint(5, 50));
    QCOMPARE(f.manager->HotTab(), -1);
    f.manager->SetTabHighLight(true);
    QTest::mouseMove(f.manager, QPoint(6, 50));
    QCOMPARE(f.manager->HotTab(), 1);
    QImage image = f.manager->grab().toImage();
    QCOMPARE(image.pixelColor(5, 60), QColor(0, 255, 0));
    QTest::mouseMove(f.manager, QPoint(100, 50));
    QCOMPARE(f.manager->HotTab(), -1);
    QTest::mouseMove(f.manager, QPoint(5, 10));
    QCOMPARE(f.manager->HotTab(), 0);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.manager, &leave);
    QCOMPARE(f.manager->HotTab(), -1);
    // No hot tracking between a press and the release; none left after it.
    QTest::mousePress(f.manager, Qt::LeftButton, {}, QPoint(5, 10));
    QTest::mouseMove(f.manager, QPoint(5, 50));
    QCOMPARE(f.manager->HotTab(), -1);
    QTest::mouseRelease(f.manager, Qt::LeftButton, {}, QPoint(5, 50));
    QCOMPARE(f.manager->HotTab(), -1);

    // A panel with its own colours paints with them.
    f.panels.at(1)->SetTabHighColor(0x0000FF);
    f.panels.at(1)->SetParentTabColor(false);
    f.manager->SetHotTab(1);
    image = f.manager->grab().toImage();
    QCOMPARE(image.pixelColor(5, 60), QColor(255, 0, 0));
}

void TestPanelManager::anyNumberOfPanels()
{
    QList<int> heights;
    for (int i = 0; i < 60; ++i)
        heights << 4;
    TManagerFixture f(heights);
    QCOMPARE(f.manager->Tabs().size(), 60);
    QCOMPARE(f.manager->height(), 60 * 4 + 1);
    QCOMPARE(f.manager->HitTest(5, 59 * 4 + 2, false), 59);
    QVERIFY(f.manager->HitTest(5, 59 * 4 + 2, true) == 59 && f.panels.at(59)->isHidden());
}

void TestPanelManager::panelSizeAndButtonRow()
{
    TMPanel panel;
    int w = 0;
    int h = 0;
    panel.GetPanelSize(w, h);
    QCOMPARE(QSize(w, h), QSize(10, 10));
    auto* first = new QToolButton(&panel);
    first->setGeometry(50, 30, 25, 25);
    auto* hidden = new QToolButton(&panel);
    hidden->setGeometry(5, 60, 25, 25);
    hidden->hide();
    auto* second = new QToolButton(&panel);
    second->setGeometry(0, 0, 30, 25);
    panel.SetFloatY(3);
    // Hidden children count for the size.
    panel.GetPanelSize(w, h);
    QCOMPARE(QSize(w, h), QSize(75, 88));
    // Setting ArangeButtons lays out the shown buttons from x 20 at top 2, either way.
    panel.SetArangeButtons(true);
    QCOMPARE(first->pos(), QPoint(20, 2));
    QCOMPARE(second->pos(), QPoint(45, 2));
    QCOMPARE(hidden->pos(), QPoint(5, 60));
    second->move(0, 0);
    panel.SetArangeButtons(false);
    QCOMPARE(second->pos(), QPoint(45, 2));
}

void TestPanelManager::screenshot()
{
    TManagerFixture f({40, 30, 30, 26});
    f.manager->SetTabHighLight(true);
    f.panels.at(0)->SetTabCaption("Text tools");
    f.panels.at(1)->SetTabCaption("Font");
    f.panels.at(2)->SetTabCaption("Paragraph");
    f.panels.at(3)->SetTabCaption("Colours");
    for (TMPanel* panel : f.panels) {
        panel->setFrameShape(QFrame::StyledPanel);
        auto* label = new QLabel(panel->TabCaption(), panel);
        label->setGeometry(6, 4, 150, 18);
        label->show();
    }
    f.panels.at(1)->hide();
    f.panels.at(2)->hide();
    f.Drag(QPoint(5, 20), QPoint(5, 400));
    auto* window = qobject_cast<TFloatPanel*>(f.panels.at(0)->window());
    QVERIFY(window);
    f.manager->SetHotTab(f.manager->Tabs().last().ChildIndex);
    QVERIFY(f.manager->grab().save(ScreenshotPath("panelmanager.png")));
    QVERIFY(window->grab().save(ScreenshotPath("panelmanager-float.png")));
}

QTEST_MAIN(TestPanelManager)
#include "tst_panelmanager.moc"
