// The frame picker: each button flips its parts of the frame by exclusive or and confirms, the
// buttons show what is chosen, inside lines only for a graphic-table header, and the window
// opens under the clicked button without leaving its screen.

#include "../../shell/shellfixture.h"

#include "design/speedbutton.h"
#include "editors/framepicker.h"
#include "platform/report/qrframe.h"

#include <QScreen>

namespace {

// Writes all four sides, so a side whose bit is missing is switched off. Top is 1, bottom 2, left
// 4 and right 8: 5 means top and left, 15 the whole frame.
void SetSides(TQRFrame& frame, quint16 bits)
{
    frame.SetDrawTop(bits & TfrmFrame::fbTop);
    frame.SetDrawBottom(bits & TfrmFrame::fbBottom);
    frame.SetDrawLeft(bits & TfrmFrame::fbLeft);
    frame.SetDrawRight(bits & TfrmFrame::fbRight);
}

// The reverse of SetSides: reads the four flags back into the same bits, so a frame can be
// compared with one number.
quint16 Sides(const TQRFrame& frame)
{
    return (frame.DrawTop() ? TfrmFrame::fbTop : 0) |
           (frame.DrawBottom() ? TfrmFrame::fbBottom : 0) |
           (frame.DrawLeft() ? TfrmFrame::fbLeft : 0) |
           (frame.DrawRight() ? TfrmFrame::fbRight : 0);
}

// Answers the picker with a click on button `number`.
void ClickButton(TScriptedDialogHandler& dialogs, int number)
{
    // Queues the click, so it has to run before the picker is executed, which blocks until it is
    // answered. Button numbers start at 1.
    dialogs.AnswerModal(
        mrOk,
        [number](QWidget* form) { static_cast<TfrmFrame*>(form)->FrameButton(number)->click(); },
        "frmFrame");
}

} // namespace

// Each test queues its answer first and then runs the picker modally. The result is read from the
// caller's frame and, for a table, from the two booleans passed along with it.
class TestFramePicker : public QObject
{
    Q_OBJECT

private slots:
    void buttonFlipsItsSides_data();
    void buttonFlipsItsSides();
    void tableButtonsFlipInsideLines_data();
    void tableButtonsFlipInsideLines();
    void buttonsShowTheChosenParts();
    void closedWithoutAClickChangesNothing();
    void opensBelowTheButtonOnItsScreen();
    void texts();
    void screenshot();
};

void TestFramePicker::buttonFlipsItsSides_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("after");

    // Button 1 flips all four bits: 1 xor 15 is 14, which leaves bottom, left and right.
    QTest::newRow("all sides on top only: the other three") << 1 << 1 << 14;
    QTest::newRow("all sides on none: all four") << 0 << 1 << 15;
    QTest::newRow("all sides on all four: none") << 15 << 1 << 0;
    // Button 2 flips the top bit only: 5 xor 1 is 4.
    QTest::newRow("top on top and left: left only") << 5 << 2 << 4;
    // Button 5 flips the right bit: 2 xor 8 is 10, so the bottom line stays.
    QTest::newRow("right on bottom: bottom and right") << 2 << 5 << 10;
    QTest::newRow("none on all four: none") << 15 << 10 << 0;
}

void TestFramePicker::buttonFlipsItsSides()
{
    QFETCH(int, before);
    QFETCH(int, button);
    QFETCH(int, after);
    TScriptedDialogHandler dialogs;
    TQRFrame frame;
    SetSides(frame, quint16(before));
    // Width, colour and style get values of their own here, so that a picker resetting them would
    // be noticed below.
    frame.SetWidth(4);
    frame.SetColor(clRed);
    frame.SetStyle(TPen::psDot);
    ClickButton(dialogs, button);

    TfrmFrame picker(nullptr);
    // Execute returns true although no OK button is involved: a click on a frame button is the
    // confirmation.
    QVERIFY(picker.Execute(nullptr, &frame));
    QVERIFY2(dialogs.Problems().isEmpty(), qPrintable(dialogs.Problems().join(';')));
    QCOMPARE(int(Sides(frame)), after);
    // Only the sides are the picker's.
    QCOMPARE(frame.Width(), 4);
    QCOMPARE(frame.Color(), TColor(clRed));
    QCOMPARE(frame.Style(), TPen::psDot);
}

void TestFramePicker::tableButtonsFlipInsideLines_data()
{
    QTest::addColumn<bool>("horzBefore");
    QTest::addColumn<bool>("vertBefore");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("horzAfter");
    QTest::addColumn<bool>("vertAfter");
    QTest::addColumn<int>("sidesAfter");

    // Button 7 flips both inside lines, each for itself: off and on become on and off. The sides
    // stay at 15.
    QTest::newRow("all inside lines on vertical only: horizontal only")
        << false << true << 7 << true << false << 15;
    // Button 6 flips the four sides and both inside lines together.
    QTest::newRow("everything on everything: nothing") << true << true << 6 << false << false << 0;
    QTest::newRow("none clears sides and lines") << true << true << 10 << false << false << 0;
    QTest::newRow("horizontal lines on none: horizontal")
        << false << false << 8 << true << false << 15;
}

void TestFramePicker::tableButtonsFlipInsideLines()
{
    QFETCH(bool, horzBefore);
    QFETCH(bool, vertBefore);
    QFETCH(int, button);
    QFETCH(bool, horzAfter);
    QFETCH(bool, vertAfter);
    QFETCH(int, sidesAfter);
    TScriptedDialogHandler dialogs;
    TQRFrame frame;
    // Every row starts with all four sides on, so the expected sides are 15 unless the button
    // touches them too.
    SetSides(frame, TfrmFrame::fbSides);
    // ExecuteTable writes its answer into these two variables, so the values from the data row are
    // copied first.
    bool horz = horzBefore;
    bool vert = vertBefore;
    ClickButton(dialogs, button);

    TfrmFrame picker(nullptr);
    QVERIFY(picker.ExecuteTable(nullptr, &frame, horz, vert));
    QCOMPARE(horz, horzAfter);
    QCOMPARE(vert, vertAfter);
    QCOMPARE(int(Sides(frame)), sidesAfter);
}

void TestFramePicker::buttonsShowTheChosenParts()
{
    TScriptedDialogHandler dialogs;
    TQRFrame frame;
    SetSides(frame, TfrmFrame::fbTop | TfrmFrame::fbLeft);
    QList<bool> down;
    QList<bool> shown;
    // Used for both pickers, so it empties the lists before filling them. Button 1 lands at index
    // 0.
    auto record = [&](QWidget* form) {
        auto* picker = static_cast<TfrmFrame*>(form);
        down.clear();
        shown.clear();
        for (int i = 1; i <= 10; ++i) {
            down.append(picker->FrameButton(i)->Down());
            // isHidden tells whether the button itself was hidden. isVisible would also depend on
            // whether the form is on screen.
            shown.append(!picker->FrameButton(i)->isHidden());
        }
    };
    dialogs.AnswerModal(mrCancel, record);
    TfrmFrame picker(nullptr);
    QVERIFY(!picker.Execute(nullptr, &frame));
    // Only Top (2) and Left (4) are down. Button 1 stays up because it stands for all four sides,
    // and here just two are set.
    QCOMPARE(down,
             (QList<bool>{false, true, false, true, false, false, false, false, false, false}));
    // The inside-line buttons are a graphic table's.
    QCOMPARE(shown, (QList<bool>{true, true, true, true, true, false, false, false, false, true}));

    SetSides(frame, TfrmFrame::fbSides);
    bool horz = true;
    bool vert = true;
    dialogs.AnswerModal(mrCancel, record);
    TfrmFrame table(nullptr);
    QVERIFY(!table.ExecuteTable(nullptr, &frame, horz, vert));
    // With every side and both lines set, all buttons are down but the last, None.
    QCOMPARE(down, (QList<bool>{true, true, true, true, true, true, true, true, true, false}));
    QCOMPARE(shown, QList<bool>(10, true));
}

void TestFramePicker::closedWithoutAClickChangesNothing()
{
    TScriptedDialogHandler dialogs;
    TQRFrame frame;
    SetSides(frame, TfrmFrame::fbBottom);
    bool horz = false;
    // The two values differ, so swapping horizontal and vertical on the way back would be noticed.
    bool vert = true;
    dialogs.AnswerModal(mrCancel);
    TfrmFrame picker(nullptr);
    QVERIFY(!picker.ExecuteTable(nullptr, &frame, horz, vert));
    QCOMPARE(int(Sides(frame)), int(TfrmFrame::fbBottom));
    QVERIFY(!horz);
    QVERIFY(vert);
}

void TestFramePicker::opensBelowTheButtonOnItsScreen()
{
    TScriptedDialogHandler dialogs;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget window;
    window.setGeometry(screen.x() + 100, screen.y() + 100, 60, 40);
    auto* button = new QWidget(&window);
    button->setGeometry(10, 5, 25, 25);
    window.show();
    TQRFrame frame;
    dialogs.AnswerModal(mrCancel);
    // One answer for each of the two pickers run below.
    dialogs.AnswerModal(mrCancel);

    TfrmFrame picker(nullptr);
    picker.Execute(button, &frame);
    // The picker's left edge lines up with the button's, and its top lies 2 pixels under it: 25 +
    // 2 = 27 pixels below the button's top.
    QCOMPARE(picker.pos(), button->mapToGlobal(QPoint(0, button->height() + 2)));

    // Near the right edge: moved left so that it ends at the edge.
    window.move(screen.right() - 40, screen.y() + 100);
    TfrmFrame right(nullptr);
    right.Execute(button, &frame);
    // Uses x plus width, because QRect::right() is the last column inside the rectangle and so one
    // less.
    QCOMPARE(right.x() + right.width(), screen.x() + screen.width());
    // Only the horizontal position is corrected; the picker still opens 2 pixels below the button.
    QCOMPARE(right.y(), button->mapToGlobal(QPoint(0, 0)).y() + button->height() + 2);
}

void TestFramePicker::texts()
{
    TfrmFrame picker(nullptr);
    QCOMPARE(picker.windowTitle(), QStringLiteral("Frames"));
    QVERIFY(picker.windowFlags().testFlag(Qt::Tool));
    QCOMPARE(picker.FrameButton(1)->toolTip(), QStringLiteral("All sides"));
    QCOMPARE(picker.FrameButton(5)->toolTip(), QStringLiteral("Right"));
    // The blank at the end is part of the text.
    QCOMPARE(picker.FrameButton(7)->toolTip(), QStringLiteral("All inside lines "));
    QCOMPARE(picker.FrameButton(10)->toolTip(), QStringLiteral("None"));
    // The tag holds the bits a button flips: button 3 has 2, the bottom side. The inside lines use
    // bits above the sides' total of 15, such as 16 for button 9.
    QCOMPARE(picker.FrameButton(3)->Tag(), 2);
    QCOMPARE(picker.FrameButton(9)->Tag(), 16);
    QCOMPARE(picker.FrameButton(10)->GroupIndex(), 0);
}

void TestFramePicker::screenshot()
{
    TScriptedDialogHandler dialogs;
    TQRFrame frame;
    SetSides(frame, TfrmFrame::fbTop | TfrmFrame::fbBottom);
    bool horz = true;
    bool vert = false;
    QPixmap picture;
    // The picture is taken inside the answer, while the picker is still open.
    dialogs.AnswerModal(mrCancel, [&picture](QWidget* form) {
        form->show();
        picture = form->grab();
    });
    TfrmFrame picker(nullptr);
    picker.ExecuteTable(nullptr, &frame, horz, vert);
    const QString path = ShellScreenshotPath("frame-picker.png");
    QVERIFY(picture.save(path));
    qInfo("frame picker: %s", qPrintable(path));
}

QTEST_MAIN(TestFramePicker)
#include "tst_framepicker.moc"
