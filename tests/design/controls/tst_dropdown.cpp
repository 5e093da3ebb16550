/*
 * Tests a drop-down control built from an edit, a painted button and a popup list. State, layout
 * and painting are checked on a bare control, while focus, mouse and popup tests put it in a shown
 * Window beside a second edit that can take the focus. The table-driven tests read their
 * expectations from rows; textAndIndex() turns each row's action string into a call or key press
 * through perform() and counts the resulting events with a ChangeLog. Tests that depend on the
 * focus must activate the window first.
 */
#include "design/dropdown.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QtTest>

namespace {

// Three items give a first, a middle and a last index: 0, 1 and 2.
const QStringList greek = {"Alpha", "Beta", "Gamma"};

// Text and index as they were during one OnChange call; index -1 means that no item is current.
struct Seen
{
    QString text;
    int index;
};

// Every OnChange, with the state the handler saw.
class ChangeLog
{
public:
    // Takes over the control's OnChange handler, so attach it after the set-up if set-up events
    // are not to count. The handler keeps references to both objects, so neither may be gone when
    // an event comes.
    explicit ChangeLog(TDropDown& dropDown)
    {
        dropDown.OnChange = [this, &dropDown](TComponent* sender) {
            // A failed comparison returns only from the handler. The event is then not recorded,
            // and the count falls short as well.
            QCOMPARE(sender, &dropDown);
            seen.append({dropDown.Text(), dropDown.ItemIndex()});
        };
    }
    QList<Seen> seen;
};

// A window holding one drop-down at the forms' size, shown and active.
struct Window
{
    // Both controls are children of the window and are deleted with it. A test may delete the
    // drop-down earlier, since a deleted child leaves its parent's list.
    Window()
    {
        window.resize(320, 120);
        dropDown = new TDropDown(nullptr, &window);
        dropDown->setGeometry(10, 10, 89, 21);
        other = new QLineEdit(&window);
        other->setGeometry(10, 60, 100, 21);
        window.show();
    }
    // Returns false if the window does not become active in time. Focus tests stop there, because
    // setFocus() gives no real focus in an inactive window.
    bool activate()
    {
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    QWidget window;
    TDropDown* dropDown = nullptr;
    QLineEdit* other = nullptr;
};

// Splits the action at the first colon: "index:-3" calls SetItemIndex(-3), "items:X,Y" assigns two
// items and "type:Ze" sends two key clicks to the edit. Any other verb is taken as a key, which
// must be Down or Up. QFAIL returns only from this helper, so the calling test goes on after
// recording the failure.
void perform(TDropDown& dd, const QString& action)
{
    const QString verb = action.section(':', 0, 0);
    const QString arg = action.section(':', 1);
    if (verb == "text")
        dd.SetText(arg);
    else if (verb == "index")
        dd.SetItemIndex(arg.toInt());
    else if (verb == "items")
        dd.SetItems(arg.split(','));
    else if (verb == "type")
        QTest::keyClicks(dd.Edit(), arg);
    else if (arg == "Down")
        QTest::keyClick(dd.Edit(), Qt::Key_Down);
    else if (arg == "Up")
        QTest::keyClick(dd.Edit(), Qt::Key_Up);
    else
        QFAIL(qPrintable("unknown action " + action));
}

// Renders the widget into an image, so it need not be on screen. The coordinates match image
// pixels only at a device pixel ratio of 1.
QColor pixel(QWidget& widget, int x, int y)
{
    return widget.grab().toImage().pixelColor(x, y);
}

} // namespace

// There is no init() or shared member: each test builds its own control, so the tests do not
// depend on their order.
class TestDropDown : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void layout_data();
    void layout();
    void textAndIndex_data();
    void textAndIndex();
    void changeHandlerMaySetTheText();
    void paint_data();
    void paint();
    void mouseInside();
    void focusEntryAndExit();
    void selectionShowsOnlyWithTheFocus();
    void popupGeometry();
    void popupStaysOnScreen();
    void popupKeys_data();
    void popupKeys();
    void arrowKeysInTheListCarryTheSelection();
    void popupMouse();
    void dropButtonOpensTheList();
    void pressOnDropButtonWhileOpenOpensANewList();
    void onlyOneListAtATime();
    void destroyedWithOpenList();
};

void TestDropDown::defaults()
{
    TDropDown dd(nullptr);
    QCOMPARE(dd.size(), QSize(100, 17));
    QCOMPARE(dd.BorderWidth(), 2);
    QCOMPARE(dd.ButtonWidth(), 9);
    QCOMPARE(dd.ItemIndex(), -1);
    QVERIFY(dd.Items().isEmpty());
    QVERIFY(dd.Text().isEmpty());
    QVERIFY(!dd.Edit()->hasFrame());
    // From the 100 x 17 default size: 100 - 2 * 2 - 9 - 4 = 83 wide and 17 - 2 * 2 - 2 = 11 high.
    QCOMPARE(dd.Edit()->geometry(), QRect(4, 3, 83, 11));
    QCOMPARE(dd.PopupForm(), nullptr);
    QVERIFY(!dd.MouseInside());

    // Published in the stored order, after the inherited ones.
    const QMetaObject* meta = dd.metaObject();
    const QStringList order = {"Name", "Tag",         "Left",      "Top",         "Width", "Height",
                               "Text", "BorderWidth", "ItemIndex", "ButtonWidth", "Items"};
    // Indexes must rise strictly, though other properties may lie between them. An unknown name
    // gives -1, which is not above the starting value and so fails too.
    int last = -1;
    for (const QString& name : order) {
        const int index = meta->indexOfProperty(qPrintable(name));
        QVERIFY2(index > last, qPrintable(name));
        last = index;
    }
}

// The expected edit starts at border + 2 across and border + 1 down. Its width is the control's
// less two borders, the button and 4; its height is the control's less two borders and 2. With
// border 4 at 89 x 21 that gives 89 - 8 - 9 - 4 = 68 by 21 - 8 - 2 = 11.
void TestDropDown::layout_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("borderWidth");
    QTest::addColumn<int>("buttonWidth");
    QTest::addColumn<QRect>("edit");
    QTest::newRow("forms' size") << QSize(89, 21) << 2 << 9 << QRect(4, 3, 72, 15);
    QTest::newRow("border 4 moves and shrinks the edit")
        << QSize(89, 21) << 4 << 9 << QRect(6, 5, 68, 11);
    QTest::newRow("border 1 is ignored") << QSize(89, 21) << 1 << 9 << QRect(4, 3, 72, 15);
    QTest::newRow("border 0 is ignored") << QSize(89, 21) << 0 << 9 << QRect(4, 3, 72, 15);
    QTest::newRow("wider button") << QSize(89, 21) << 2 << 15 << QRect(4, 3, 66, 15);
    // The sums come out negative here (10 - 4 - 9 - 4 = -7 and 5 - 4 - 2 = -1), and the edit must
    // stop at 0 by 0.
    QTest::newRow("too small for an edit") << QSize(10, 5) << 2 << 9 << QRect(4, 3, 0, 0);
}

void TestDropDown::layout()
{
    QFETCH(QSize, size);
    QFETCH(int, borderWidth);
    QFETCH(int, buttonWidth);
    QFETCH(QRect, edit);
    TDropDown dd(nullptr);
    dd.SetBounds(0, 0, size.width(), size.height());
    // The bounds are set first, so each of these setters has to lay out the edit again by itself.
    dd.SetBorderWidth(borderWidth);
    dd.SetButtonWidth(buttonWidth);
    QCOMPARE(dd.Edit()->geometry(), edit);
    // Widths below 2 read back as 2, the default.
    QCOMPARE(dd.BorderWidth(), borderWidth < 2 ? 2 : borderWidth);
}

// Start with `items`, then `startText` and `startIndex`, then do `action`; the rows say what the
// edit shows, which item is current, how many OnChange events came and whether the text is
// all selected.
void TestDropDown::textAndIndex_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<int>("startIndex");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("changes");
    QTest::addColumn<bool>("allSelected");

    QTest::newRow("index past the end does nothing") << greek << "" << -1 << "index:5"
                                                     << "" << -1 << 0 << false;
    QTest::newRow("index -1 empties the edit") << greek << "" << 2 << "index:-1"
                                               << "" << -1 << 1 << false;
    // Unlike an index past the end, a negative one is stored as given, but it shows no item.
    QTest::newRow("other negative index is kept, edit emptied") << greek << "" << 1 << "index:-3"
                                                                << "" << -3 << 1 << false;
    // "ARIAL" matches both items when case is ignored, and a search from the top would find item
    // 0. The chosen index 1 must survive.
    QTest::newRow("later of two case twins stays current")
        << QStringList{"Arial", "ARIAL"} << "Other" << -1 << "index:1"
        << "ARIAL" << 1 << 1 << true;
    QTest::newRow("text of another item makes it current") << greek << "" << 0 << "text:Beta"
                                                           << "Beta" << 1 << 1 << true;
    // The edit ends up with the item's "Beta" instead of the given "beta", and that correction
    // must not raise a second event.
    QTest::newRow("other case of another item takes its spelling in one change")
        << greek << "" << 0 << "text:beta"
        << "Beta" << 1 << 1 << true;
    // Item 1 is already current, so the text stays as given and is not replaced by the item's
    // spelling.
    QTest::newRow("other case of the current item keeps the value")
        << greek << "" << 1 << "text:BETA"
        << "BETA" << 1 << 1 << false;
    QTest::newRow("no item while none is current") << greek << "" << -1 << "text:Delta"
                                                   << "Delta" << -1 << 1 << false;
    QTest::newRow("no item while one is current keeps the text") << greek << "" << 0 << "text:Delta"
                                                                 << "Delta" << -1 << 1 << false;
    QTest::newRow("the same text again changes nothing") << greek << "" << 0 << "text:Alpha"
                                                         << "Alpha" << 0 << 0 << true;
    // The new item 1 is "Y", but assigning items does not bring the text into line with it.
    QTest::newRow("assigning items keeps index and text") << greek << "" << 1 << "items:X,Y"
                                                          << "Beta" << 1 << 0 << true;
    // Choosing an item selects its text, so the first key replaces "Alpha" as a whole.
    QTest::newRow("typing over a chosen item keeps what was typed") << greek << "" << 0 << "type:Z"
                                                                    << "Z" << -1 << 1 << false;
    QTest::newRow("typing on into no item") << greek << "" << 0 << "type:Ze"
                                            << "Ze" << -1 << 2 << false;
    // Four keys give four events. The last key completes "beta", which then takes the item's
    // capital.
    QTest::newRow("typing an item in other case makes it current, caret kept")
        << greek << "" << -1 << "type:beta"
        << "Beta" << 1 << 4 << false;
    // After five keys the text is the item "Alpha"; the x then leads away from it. The capital
    // stays, and six keys make six events.
    QTest::newRow("typing on past an item") << greek << "" << -1 << "type:alphax"
                                            << "Alphax" << -1 << 6 << false;
    QTest::newRow("down with no current item takes the first") << greek << "" << -1 << "key:Down"
                                                               << "Alpha" << 0 << 1 << true;
    // Down from -1 reaches 0, a valid index, but Up would lead to -2, so nothing changes.
    QTest::newRow("up with no current item beeps") << greek << "" << -1 << "key:Up"
                                                   << "" << -1 << 0 << false;
    QTest::newRow("down at the last item beeps") << greek << "" << 2 << "key:Down"
                                                 << "Gamma" << 2 << 0 << true;
    QTest::newRow("up steps back") << greek << "" << 2 << "key:Up"
                                   << "Beta" << 1 << 1 << true;
    // One step down from -3 is -2, still no item, so the index stays where it was.
    QTest::newRow("down from a kept negative index beeps") << greek << "" << -3 << "key:Down"
                                                           << "" << -3 << 0 << false;
    QTest::newRow("down in an empty list beeps") << QStringList{} << "" << -1 << "key:Down"
                                                 << "" << -1 << 0 << false;
}

// Sets up the start state, performs one action and compares the outcome with the row.
void TestDropDown::textAndIndex()
{
    QFETCH(QStringList, items);
    QFETCH(QString, startText);
    QFETCH(int, startIndex);
    QFETCH(QString, action);
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(int, changes);
    QFETCH(bool, allSelected);

    TDropDown dd(nullptr);
    // Items come before the index, because an index past the end of the list is ignored.
    dd.SetItems(items);
    if (!startText.isEmpty())
        dd.SetText(startText);
    dd.SetItemIndex(startIndex);
    // Attached only now, so events from the set-up are not counted.
    ChangeLog log(dd);
    perform(dd, action);

    QCOMPARE(dd.Text(), text);
    QCOMPARE(dd.ItemIndex(), index);
    QCOMPARE(int(log.seen.size()), changes);
    // An empty text never counts as all selected, even though the empty selection equals it.
    QCOMPARE(!text.isEmpty() && dd.Edit()->selectedText() == text, allSelected);
    // A selected text longer than the list shows from its start.
    if (allSelected)
        QCOMPARE(dd.Edit()->cursorPosition(), 0);
    // The last handler saw the final state, never an intermediate one.
    if (changes > 0) {
        QCOMPARE(log.seen.last().text, text);
        QCOMPARE(log.seen.last().index, index);
    }
    // Taking over the item's spelling must leave the caret behind the fourth letter, so that
    // typing can go on.
    if (action == "type:beta")
        QCOMPARE(dd.Edit()->cursorPosition(), 4);
}

// A handler that sets the text again (here: in capitals) ends after one more round.
void TestDropDown::changeHandlerMaySetTheText()
{
    TDropDown dd(nullptr);
    dd.SetItems(greek);
    int calls = 0;
    dd.OnChange = [&](TComponent*) {
        ++calls;
        dd.SetText(dd.Text().toUpper());
    };
    dd.SetText("gamma");
    QCOMPARE(dd.Text(), QString("GAMMA"));
    QCOMPARE(dd.ItemIndex(), 2);
    QCOMPARE(calls, 2);
}

// Pixels of a drop-down at the forms' size 89 x 21, flat and hot, in a palette of distinct
// colours: w window, f button face, t button text, d shadow, l highlight, e edit colour.
void TestDropDown::paint_data()
{
    // With border 2 and button width 9 the button covers columns 89 - 2 - 9 = 78 to 86 and rows 2
    // to 18. The points sit on the ends and corners of lines, where a line one pixel too long or
    // too short shows.
    QTest::addColumn<bool>("hot");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<char>("colour");

    QTest::newRow("flat: margin") << false << QPoint(0, 5) << 'w';
    QTest::newRow("flat: right margin") << false << QPoint(88, 10) << 'w';
    QTest::newRow("flat: button face") << false << QPoint(80, 5) << 'f';
    QTest::newRow("flat: arrow left corner") << false << QPoint(80, 8) << 't';
    QTest::newRow("flat: arrow right corner") << false << QPoint(84, 8) << 't';
    QTest::newRow("flat: arrow tip") << false << QPoint(82, 11) << 't';
    QTest::newRow("flat: below the arrow") << false << QPoint(82, 13) << 'f';
    // Flat, the button has an outline in the edit's colour, one column outside it: 77 on the left
    // and 87 on the right.
    QTest::newRow("flat: outline top from the edit's side") << false << QPoint(77, 2) << 'e';
    QTest::newRow("flat: outline right") << false << QPoint(87, 10) << 'e';
    QTest::newRow("flat: outline bottom right") << false << QPoint(87, 18) << 'e';
    QTest::newRow("flat: outline bottom left end") << false << QPoint(77, 18) << 'e';
    QTest::newRow("flat: edit surround top left") << false << QPoint(3, 2) << 'e';
    QTest::newRow("flat: edit surround bottom right") << false << QPoint(76, 18) << 'e';
    // Hot, the outer frame looks sunken: dark at the left and top, light at the right and bottom.
    // The dark left line keeps the bottom left corner, and the light right line keeps the top
    // right one.
    QTest::newRow("hot: outer left") << true << QPoint(0, 20) << 'd';
    QTest::newRow("hot: outer top") << true << QPoint(87, 0) << 'd';
    QTest::newRow("hot: outer right") << true << QPoint(88, 0) << 'l';
    QTest::newRow("hot: outer bottom") << true << QPoint(1, 20) << 'l';
    // The hot button looks raised, with light and dark the other way round from the outer frame.
    QTest::newRow("hot: button left edge") << true << QPoint(78, 10) << 'l';
    QTest::newRow("hot: button top edge") << true << QPoint(85, 2) << 'l';
    QTest::newRow("hot: button right edge") << true << QPoint(86, 2) << 'd';
    QTest::newRow("hot: button bottom edge") << true << QPoint(79, 18) << 'd';
    // The light left line ends above this corner and the dark bottom line starts one pixel to its
    // right, so neither covers it.
    QTest::newRow("hot: button bottom left corner is face") << true << QPoint(78, 18) << 'f';
    // The same point has the edit's colour when flat, so the outline must go when the control
    // turns hot.
    QTest::newRow("hot: no flat outline") << true << QPoint(87, 10) << 'w';
}

void TestDropDown::paint()
{
    QFETCH(bool, hot);
    QFETCH(QPoint, at);
    QFETCH(char, colour);
    // No two roles share a colour, so one pixel is enough to tell which role painted it.
    const QMap<char, QColor> colours = {{'w', "#aa0000"}, {'f', "#00aa00"}, {'t', "#0000aa"},
                                        {'d', "#555500"}, {'l', "#ffff00"}, {'e', "#00ffff"}};
    QPalette pal;
    pal.setColor(QPalette::Window, colours['w']);
    pal.setColor(QPalette::Button, colours['f']);
    pal.setColor(QPalette::ButtonText, colours['t']);
    pal.setColor(QPalette::Dark, colours['d']);
    pal.setColor(QPalette::Light, colours['l']);
    pal.setColor(QPalette::Base, colours['e']);
    TDropDown dd(nullptr);
    dd.setPalette(pal);
    dd.SetBounds(0, 0, 89, 21);
    if (hot) {
        // The event is sent directly to the control, so the real pointer plays no part. The point
        // lies on the button.
        QEnterEvent enter(QPointF(80, 10), QPointF(80, 10), QPointF(80, 10));
        QApplication::sendEvent(&dd, &enter);
    }
    QCOMPARE(pixel(dd, at.x(), at.y()).name(), colours[colour].name());
}

// Over the margins or the button the control is hot; over the edit it is not.
void TestDropDown::mouseInside()
{
    Window w;
    TDropDown& dd = *w.dropDown;
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&dd, &enter);
    QVERIFY(dd.MouseInside());
    // This enter event goes to the edit, a child of the control, and must end the hot state.
    QEnterEvent enterEdit(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(dd.Edit(), &enterEdit);
    QVERIFY(!dd.MouseInside());
    // Back from the edit onto the margin.
    QCursor::setPos(dd.mapToGlobal(QPoint(85, 10)));
    // A leave event carries no position, so the pointer had to be placed over the control
    // beforehand. At x 85 it is past the edit, which ends at x 75.
    QEvent leaveEdit(QEvent::Leave);
    QApplication::sendEvent(dd.Edit(), &leaveEdit);
    QVERIFY(dd.MouseInside());
    // The pointer has not moved since, but a leave event sent to the control itself ends the hot
    // state all the same.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&dd, &leave);
    QVERIFY(!dd.MouseInside());
}

// Entering selects the whole text and paints the control hot; opening the popup list is no exit.
void TestDropDown::focusEntryAndExit()
{
    Window w;
    QVERIFY(w.activate());
    TDropDown& dd = *w.dropDown;
    dd.SetItems(greek);
    dd.SetItemIndex(1);
    // The focus starts elsewhere and the handlers are set afterwards, so both counts begin at
    // zero.
    w.other->setFocus();
    int enters = 0, exits = 0;
    dd.OnEnter = [&](TComponent*) { ++enters; };
    dd.OnExit = [&](TComponent*) { ++exits; };

    dd.setFocus(Qt::TabFocusReason);
    // Focus given to the control is passed on to its edit.
    QVERIFY(dd.Edit()->hasFocus());
    QCOMPARE(enters, 1);
    QCOMPARE(dd.Edit()->selectedText(), QString("Beta"));
    // The caret stands at the start of the selection, so a long text shows from its beginning.
    QCOMPARE(dd.Edit()->cursorPosition(), 0);
    // Column 0 is the outer left edge: dark when hot, window colour when flat. No enter event is
    // sent here, so the focus alone must make it hot.
    QCOMPARE(pixel(dd, 0, 5).rgb(), dd.palette().color(QPalette::Dark).rgb());

    dd.DropDown();
    QVERIFY(dd.PopupForm());
    QTest::keyClick(dd.PopupList(), Qt::Key_Return);
    QCOMPARE(dd.PopupForm(), nullptr);
    // The focus may come back only once events have been processed, hence the waiting check.
    QTRY_VERIFY(dd.Edit()->hasFocus());
    QCOMPARE(exits, 0);
    // Neither count moves while the list opens and closes, since for the control's user the focus
    // never left.
    QCOMPARE(enters, 1);

    w.other->setFocus(Qt::TabFocusReason);
    QCOMPARE(exits, 1);
    QCOMPARE(pixel(dd, 0, 5).rgb(), dd.palette().color(QPalette::Window).rgb());
}

// Looks for a pixel in the exact highlight colour. It examines what is painted because
// selectedText() reports a selection even while it is not shown.
bool showsHighlight(TDropDown& dd)
{
    const QImage image = dd.Edit()->grab().toImage();
    const QRgb highlight = dd.palette().color(QPalette::Active, QPalette::Highlight).rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == highlight)
                return true;
    return false;
}

// An item chosen from outside selects its text for typing over; the selection shows only while
// the control has the focus, so a panel's lists do not all look selected.
void TestDropDown::selectionShowsOnlyWithTheFocus()
{
    Window w;
    QVERIFY(w.activate());
    TDropDown& dd = *w.dropDown;
    dd.SetItems(greek);
    w.other->setFocus();
    dd.SetItemIndex(1);
    QCOMPARE(dd.Edit()->selectedText(), QString("Beta"));
    // The text is selected already, but without the focus it must not look so.
    QVERIFY(!showsHighlight(dd));

    dd.setFocus(Qt::TabFocusReason);
    QCOMPARE(dd.Edit()->selectedText(), QString("Beta"));
    QVERIFY(showsHighlight(dd));

    w.other->setFocus(Qt::TabFocusReason);
    // Choosing another item while unfocused must not bring the highlight back either.
    dd.SetItemIndex(2);
    QCOMPARE(dd.Edit()->selectedText(), QString("Gamma"));
    QVERIFY(!showsHighlight(dd));
}

void TestDropDown::popupGeometry()
{
    Window w;
    TDropDown& dd = *w.dropDown;
    dd.resize(100, 21);
    const QStringList items = {"short", "an item a good deal wider than the control"};
    dd.SetItems(items);
    dd.SetItemIndex(1);
    dd.DropDown();
    QFrame* popup = dd.PopupForm();
    QVERIFY(popup);
    QVERIFY(popup->isVisible());
    const QFontMetrics metrics(dd.font());
    // The widest item is measured with one extra "X" as room to spare.
    const int widest = metrics.horizontalAdvance(items[1] + "X");
    // Makes sure the items really need more than the control's 100 pixels; otherwise the next
    // check could not tell the two widths apart.
    QVERIFY(widest + 20 > 100);
    // The list starts 2 pixels below the control (21 + 2 = 23), is 100 high and adds 20 to the
    // measured width.
    QCOMPARE(popup->geometry(), QRect(dd.mapToGlobal(QPoint(0, 23)), QSize(widest + 20, 100)));
    QListWidget* list = dd.PopupList();
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(1)->text(), items[1]);
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(list->font(), dd.font());
    QCOMPARE(list->geometry(), popup->rect());

    // Narrow items: the list is as wide as the control; no current item, no current row.
    dd.SetItems({"a", "b"});
    dd.SetItemIndex(-1);
    dd.DropDown();
    // The popup is fetched again, because each DropDown() call makes a new one.
    QCOMPARE(dd.PopupForm()->width(), 100);
    QCOMPARE(dd.PopupList()->currentRow(), -1);
}

void TestDropDown::popupStaysOnScreen()
{
    Window w;
    TDropDown& dd = *w.dropDown;
    const QRect screen = dd.screen()->geometry();
    // The drop-down starts 10 pixels into a window whose left edge is 60 pixels from the screen's
    // right side. A list at least 89 wide cannot fit there and has to move left.
    w.window.move(screen.x() + screen.width() - 60, screen.y() + 100);
    // A window system may carry out the move later, and the popup's place depends on it.
    QTRY_COMPARE(w.window.x(), screen.x() + screen.width() - 60);
    dd.DropDown();
    const QRect popup = dd.PopupForm()->geometry();
    // Uses x + width, since QRect::right() lies one pixel short of that sum.
    QCOMPARE(popup.x() + popup.width(), screen.x() + screen.width());
    // Only the horizontal place is corrected; the list stays 2 pixels below the control.
    QCOMPARE(popup.y(), dd.mapToGlobal(QPoint(0, 23)).y());
}

void TestDropDown::popupKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");
    QTest::newRow("enter closes") << int(Qt::Key_Return) << 0 << true;
    QTest::newRow("keypad enter closes") << int(Qt::Key_Enter) << 0 << true;
    QTest::newRow("tab closes") << int(Qt::Key_Tab) << 0 << true;
    QTest::newRow("space closes") << int(Qt::Key_Space) << 0 << true;
    QTest::newRow("alt up closes") << int(Qt::Key_Up) << int(Qt::AltModifier) << true;
    QTest::newRow("escape leaves it open") << int(Qt::Key_Escape) << 0 << false;
    QTest::newRow("a letter leaves it open") << int(Qt::Key_G) << 0 << false;
}

void TestDropDown::popupKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, closes);
    Window w;
    TDropDown& dd = *w.dropDown;
    dd.SetItems(greek);
    dd.SetItemIndex(0);
    // Alt+Down in the edit opens the list, where plain Down would step to the next item.
    QTest::keyClick(dd.Edit(), Qt::Key_Down, Qt::AltModifier);
    QVERIFY(dd.PopupForm());
    QTest::keyClick(dd.PopupList(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // PopupForm() is null exactly when no list is open.
    QCOMPARE(dd.PopupForm() == nullptr, closes);
}

// Key-down takes the index the list had, key-up the one the key moved it to.
void TestDropDown::arrowKeysInTheListCarryTheSelection()
{
    Window w;
    TDropDown& dd = *w.dropDown;
    dd.SetItems(greek);
    dd.SetItemIndex(0);
    ChangeLog log(dd);
    dd.DropDown();
    QListWidget* list = dd.PopupList();
    // Press and release are sent separately to see the state between them: the list's row is
    // already 1 while the control still has index 0.
    QTest::keyPress(list, Qt::Key_Down);
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(dd.ItemIndex(), 0);
    QTest::keyRelease(list, Qt::Key_Down);
    QCOMPARE(dd.ItemIndex(), 1);
    QCOMPARE(dd.Text(), QString("Beta"));
    QCOMPARE(int(log.seen.size()), 1);
    QVERIFY(dd.PopupForm());
    // A whole click this time. The key-down takes index 1, which is current already and raises
    // nothing; the key-up takes 2 and raises the second event.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(dd.Text(), QString("Gamma"));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(dd.PopupForm(), nullptr);
    QCOMPARE(dd.ItemIndex(), 2);
    // Return only closes the list. The item was taken before, so no third event comes.
    QCOMPARE(int(log.seen.size()), 2);
}

void TestDropDown::popupMouse()
{
    Window w;
    TDropDown& dd = *w.dropDown;
    dd.SetItems(greek);
    dd.SetItemIndex(0);
    dd.DropDown();
    // The list's mouse events are handled on its viewport, and visualItemRect() uses the
    // viewport's coordinates, so the presses below go there.
    QListWidget* list = dd.PopupList();
    // A press on the current item does nothing.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    QVERIFY(dd.PopupForm());
    QCOMPARE(dd.ItemIndex(), 0);
    // A press on another item, with any button, chooses it and closes the list.
    QTest::mousePress(list->viewport(), Qt::RightButton, {},
                      list->visualItemRect(list->item(2)).center());
    QCOMPARE(dd.PopupForm(), nullptr);
    QCOMPARE(dd.ItemIndex(), 2);
    QCOMPARE(dd.Text(), QString("Gamma"));
    // A double click closes it.
    dd.DropDown();
    // The earlier pointer belonged to the closed popup and must not be used again.
    list = dd.PopupList();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       list->visualItemRect(list->item(2)).center());
    QCOMPARE(dd.PopupForm(), nullptr);
    QCOMPARE(dd.ItemIndex(), 2);
}

// The button and the margin right of it open the list; the edit and the left margin do not.
void TestDropDown::dropButtonOpensTheList()
{
    Window w;
    QVERIFY(w.activate());
    TDropDown& dd = *w.dropDown;
    dd.SetItems(greek);
    // With the focus elsewhere, the first click also shows that the left margin hands it to the
    // edit.
    w.other->setFocus();
    QTest::mouseClick(&dd, Qt::LeftButton, {}, QPoint(1, 10));
    QVERIFY(dd.Edit()->hasFocus());
    QCOMPARE(dd.PopupForm(), nullptr);
    QTest::mouseClick(dd.Edit(), Qt::LeftButton, {}, QPoint(10, 5));
    QCOMPARE(dd.PopupForm(), nullptr);
    // x = 77 is the last column before the button and must not open the list.
    QTest::mouseClick(&dd, Qt::LeftButton, {}, QPoint(88 - 2 - 9, 10));
    QCOMPARE(dd.PopupForm(), nullptr);
    // x = 78 is the button's first column, so this pair of clicks pins down the left limit.
    QTest::mouseClick(&dd, Qt::LeftButton, {}, QPoint(89 - 2 - 9, 10));
    QVERIFY(dd.PopupForm());
    dd.PopupForm()->close();
    QCOMPARE(dd.PopupForm(), nullptr);
    // The last column lies right of the button but still counts as part of it.
    QTest::mouseClick(&dd, Qt::LeftButton, {}, QPoint(88, 10));
    QVERIFY(dd.PopupForm());
}

// While a list is open a press on the drop button closes it and opens a new one; a press on the
// edit only closes it. (Counted, not looked at afterwards: the offscreen platform hands the
// activation around between popups, which closes the new one in tests.)
void TestDropDown::pressOnDropButtonWhileOpenOpensANewList()
{
    // DropDown() is virtual, so openings started by the control's own mouse handling are counted
    // along with the test's direct calls.
    class CountingDropDown : public TDropDown
    {
    public:
        using TDropDown::TDropDown;
        void DropDown() override
        {
            ++opened;
            TDropDown::DropDown();
        }
        int opened = 0;
    };
    QWidget window;
    window.resize(200, 60);
    auto* dd = new CountingDropDown(nullptr, &window);
    dd->SetBounds(10, 10, 89, 21);
    dd->SetItems(greek);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    dd->DropDown();
    QPointer<QFrame> first = dd->PopupForm();
    // The press must find the popup active, or it would go straight to the control below.
    QTRY_COMPARE(QApplication::activePopupWidget(), first.data());
    // Sent to the native window and not to the widget, so that Qt routes it through the open popup
    // like a real press. x = 83 lies on the button.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      dd->mapTo(&window, QPoint(83, 10)));
    // The old popup may be deleted already or merely hidden; either will do.
    QVERIFY(!first || !first->isVisible());
    // One opening by the direct call and one by the press.
    QCOMPARE(dd->opened, 2);

    dd->DropDown();
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      dd->mapTo(&window, QPoint(20, 10)));
    // Only the direct call has added to the count. x = 20 lies on the edit, where the press closes
    // the list without opening another.
    QCOMPARE(dd->opened, 3);
    QTRY_COMPARE(dd->PopupForm(), nullptr);
}

void TestDropDown::onlyOneListAtATime()
{
    Window w;
    QVERIFY(w.activate());
    TDropDown& dd = *w.dropDown;
    dd.SetItems(greek);
    dd.DropDown();
    QPointer<QFrame> first = dd.PopupForm();
    dd.DropDown();
    QVERIFY(dd.PopupForm());
    QVERIFY(dd.PopupForm() != first);
    // The first popup is hidden at once but still exists here. It goes only when events are
    // processed, so the next check has to wait.
    QVERIFY(!first->isVisible());
    QTRY_VERIFY(first.isNull());
}

void TestDropDown::destroyedWithOpenList()
{
    Window w;
    w.dropDown->SetItems(greek);
    w.dropDown->DropDown();
    QPointer<QFrame> popup = w.dropDown->PopupForm();
    QVERIFY(popup);
    delete w.dropDown;
    // Checked before any events run: the popup must go together with the control, not later.
    QVERIFY(popup.isNull());
    // Lets events left over from the popup run while the window still exists, so that a late use
    // of the deleted control would show in this test.
    QCoreApplication::processEvents();
}

// Supplies main() with the application object the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestDropDown)
#include "tst_dropdown.moc"
