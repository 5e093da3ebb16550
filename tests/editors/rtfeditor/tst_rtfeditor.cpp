/*
 * Drives the rich text editor as a user would and checks the RTF it gives back. Most tests load a
 * text with SetRichText, put the selection in place through a QTextCursor, work a marker, button
 * or menu item, and then compare RichText, the strip or the status line. Where a dialog is
 * expected, its answers are queued in a TScriptedDialogHandler beforehand, in the order in which
 * the editor will ask. One test goes further and runs the edited text through the report engine to
 * see it on a page.
 */
#include "design/speedbutton.h"
#include "editors/rtfeditor.h"
#include "editors/rtfruler.h"
#include "platform/dialogs/scripteddialoghandler.h"
#include "platform/report/engine.h"
#include "platform/report/qrbands.h"
#include "platform/report/qrrichtext.h"
#include "platform/report/quickrep.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>

namespace {

// The base font handed to SetRichText for text that names none. RTF counts sizes in half points,
// so its 10 points are the \fs20 seen in the expected strings.
QFont textFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    return font;
}

void sendMouse(QWidget* widget, QEvent::Type type, QPoint at)
{
    // A mouse event lists the buttons still down after it, so the left button is held during press
    // and move but no longer at the release.
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    // sendEvent returns only after the widget has handled the event, so a test can check the
    // outcome at once without running the event loop.
    QApplication::sendEvent(widget, &event);
}

// Presses a marker at its centre, moves the mouse by `dx` and lets go.
void drag(TRulerMarker* marker, int dx)
{
    // With a dx of 0 all three events fall on the same point, which makes the drag a plain click.
    const QPoint centre(marker->width() / 2, marker->height() / 2);
    sendMouse(marker, QEvent::MouseButtonPress, centre);
    sendMouse(marker, QEvent::MouseMove, centre + QPoint(dx, 0));
    sendMouse(marker, QEvent::MouseButtonRelease, centre + QPoint(dx, 0));
}

QString screenshotPath(const QString& name)
{
    // KEL_BUILD_DIR has to be a string literal, because it is joined to the folder name at compile
    // time.
    const QString folder = QStringLiteral(KEL_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    return folder + u'/' + name;
}

} // namespace

// Every test builds its own TfrmRTFEdit, so none depends on what an earlier one left behind. A
// slot with a partner ending in _data runs once per row of that table.
class TestRtfEditor : public QObject
{
    Q_OBJECT

private slots:
    void markersStandWhereTheIndentsSay();
    void draggingAMarkerSetsItsIndent_data();
    void draggingAMarkerSetsItsIndent();
    void styleToggles_data();
    void styleToggles();
    void stripFollowsTheSelection();
    void fontDialogStartsAtTheSelectionAndAppliesToIt();
    void statusLine();
    void openAsksAboutUnsavedText_data();
    void openAsksAboutUnsavedText();
    void saveAsAsksBeforeReplacing_data();
    void saveAsAsksBeforeReplacing();
    void openShowsDamagedTextAndSays();
    void openedWithTheReadOnlyBoxTickedTheTextIsReadOnly();
    void okGivesRtfThatPrints();
    void screenshot();
};

void TestRtfEditor::markersStandWhereTheIndentsSay()
{
    TfrmRTFEdit editor(nullptr);
    editor.show();
    editor.SetRichText(QStringLiteral("plain"), textFont());
    const int width = editor.Ruler->width();
    // With no indent a marker stands at 0 - 4 + 6 = 2; the sums below put the indent's pixels in
    // place of the 0.
    QCOMPARE(editor.FirstInd->x(), 2);
    QCOMPARE(editor.LeftInd->x(), 2);
    // The right marker is measured from the ruler's far end. An indent of 240 twips is 12 points
    // or 16 pixels, which turns the 8 here into the 24 of the last check.
    QCOMPARE(editor.RightInd->x(), width - 6 - 8);
    // A hanging indent: the first line at 15 points, the other lines at 30.
    editor.SetRichText(QStringLiteral("{\\rtf1\\fi-300\\li600\\ri240 text}"), textFont());
    // RTF indents are in twips, 20 to a point, and \fi counts from \li: 600 - 300 = 300 twips, 15
    // points, 20 pixels at 96 dots per inch.
    QCOMPARE(editor.FirstInd->x(), 20 - 4 + 6);
    QCOMPARE(editor.LeftInd->x(), 40 - 4 + 6);
    editor.SetRichText(QStringLiteral("{\\rtf1\\fi600\\li300\\ri240 text}"), textFont());
    // Here the first line lies further in than the others: 300 + 600 = 900 twips, 45 points, 60
    // pixels.
    QCOMPARE(editor.FirstInd->x(), 60 - 4 + 6);
    QCOMPARE(editor.LeftInd->x(), 20 - 4 + 6);
    QCOMPARE(editor.RightInd->x(), width - 6 - 24);
}

void TestRtfEditor::draggingAMarkerSetsItsIndent_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("marker");
    // In pixels, negative to the left. One pixel is 15 twips, so a drag of 40 changes an indent by
    // 600.
    QTest::addColumn<int>("dx");
    QTest::addColumn<QString>("indents"); // the paragraph's RTF after the drag
    const QString none = QStringLiteral("plain");
    // The first-line marker's centre 30 pixels right of the gutter: 22 points, left stays.
    QTest::newRow("first line moves alone") << none << "FirstInd" << 29 << "\\fi440 ";
    // The first line starts level with the others at 600 twips, or 40 pixels. Twenty pixels to the
    // left puts it at 300, and since \li stays 600, \fi has to become 300 - 600 = -300.
    QTest::newRow("first line keeps the other lines where they stand")
        << QStringLiteral("{\\rtf1\\li600 x}") << "FirstInd" << -20 << "\\fi-300\\li600 ";
    // The left indent goes from 0 to 600 while the first line stays at 400 twips from the margin,
    // so \fi is rewritten as 400 - 600 = -200.
    QTest::newRow("left marker moves the other lines only")
        << QStringLiteral("{\\rtf1\\fi400 x}") << "LeftInd" << 40 << "\\fi-200\\li600 ";
    QTest::newRow("right marker") << none << "RightInd" << -40 << "\\ri600 ";
    QTest::newRow("a click on the right marker changes nothing")
        << QStringLiteral("{\\rtf1\\ri200 x}") << "RightInd" << 0 << "\\ri200 ";
    // The marker stops at an indent of 0, and a zero indent is not written, so \pard is followed
    // directly by the space that ends it.
    QTest::newRow("first line cannot go left of the margin")
        << none << "FirstInd" << -100 << "\\pard ";
    // The left indent stops at 0 and the first line keeps its place at 300 twips, which now has to
    // be said by \fi300.
    QTest::newRow("left marker cannot go left of the margin")
        << QStringLiteral("{\\rtf1\\li300 x}") << "LeftInd" << -200 << "\\fi300 ";
    QTest::newRow("right marker cannot leave the ruler") << none << "RightInd" << 300 << "\\pard ";
}

void TestRtfEditor::draggingAMarkerSetsItsIndent()
{
    QFETCH(QString, start);
    QFETCH(QString, marker);
    QFETCH(int, dx);
    QFETCH(QString, indents);
    TfrmRTFEdit editor(nullptr);
    editor.show();
    editor.SetRichText(start, textFont());
    auto* widget = editor.findChild<TRulerMarker*>(marker);
    QVERIFY(widget);
    drag(widget, dx);
    // Holds in every row, also in those that pull the marker far past either end of the ruler.
    QVERIFY(widget->x() >= 0 && widget->x() + widget->width() <= editor.Ruler->width());
    const QString rtf = editor.RichText();
    const QString paragraph = rtf.mid(rtf.indexOf(QLatin1String("\\pard")));
    // An entry such as "\\fi440 " is looked for right behind \pard, while the "\\pard " entry is
    // taken as it stands. The space at the end of each entry matters: it shows that no further
    // paragraph word, such as a changed \li, follows.
    QVERIFY2(paragraph.startsWith(indents.startsWith(u'\\') && indents != u"\\pard "
                                      ? QStringLiteral("\\pard") + indents
                                      : indents),
             qPrintable(paragraph));
}

// Equal positions mean a caret without a selection. The body is everything between \pard and \par,
// so stray formatting anywhere in the line fails the row. One space after a control word only ends
// that word, which is why a body may begin with a space and why \b0 is followed by two.
void TestRtfEditor::styleToggles_data()
{
    QTest::addColumn<int>("selectFrom");
    QTest::addColumn<int>("selectTo");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("body");
    QTest::newRow("bold on a selection")
        << 0 << 5 << "BoldButton" << QString() << "\\b Hello\\b0  world";
    QTest::newRow("italic on a selection")
        << 6 << 11 << "ItalicButton" << QString() << " Hello \\i world";
    QTest::newRow("underline on a selection")
        << 0 << 5 << "UnderlineButton" << QString() << "\\ul Hello\\ulnone  world";
    // Without a selection the text stays as it is; what is typed next takes the style.
    QTest::newRow("bold without a selection")
        << 11 << 11 << "BoldButton" << QString() << " Hello world";
    QTest::newRow("bold without a selection, then typing") << 11 << 11 << "BoldButton"
                                                           << "!"
                                                           << " Hello world\\b !";
}

void TestRtfEditor::styleToggles()
{
    QFETCH(int, selectFrom);
    QFETCH(int, selectTo);
    QFETCH(QString, button);
    QFETCH(QString, typed);
    QFETCH(QString, body);
    TfrmRTFEdit editor(nullptr);
    editor.show();
    editor.SetRichText(QStringLiteral("Hello world"), textFont());
    QTextCursor cursor = editor.Editor->textCursor();
    cursor.setPosition(selectFrom);
    cursor.setPosition(selectTo, QTextCursor::KeepAnchor);
    editor.Editor->setTextCursor(cursor);
    // The button is found by its object name, so the names in the table must match those in the
    // form. The click has to come after setTextCursor, since the style belongs to the selection or
    // caret in place at that moment.
    editor.findChild<TSpeedButton*>(button)->click();
    if (!typed.isEmpty())
        editor.Editor->insertPlainText(typed);
    const QString rtf = editor.RichText();
    QVERIFY2(rtf.contains(QStringLiteral("\\pard") + body + QStringLiteral("\\par")),
             qPrintable(rtf));
}

// Follows the strip in both directions: first it must show the format under the selection or
// caret, then each control must change the text. The document reads "both none" and "item", so
// positions 0 to 4 cover "both" and 5 to 9 cover "none"; the steps build on one another and cannot
// be reordered freely.
void TestRtfEditor::stripFollowsTheSelection()
{
    TfrmRTFEdit editor(nullptr);
    editor.show();
    editor.SetRichText(QStringLiteral("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}{\\f1 DejaVu Serif;}}"
                                      "\\pard\\qc\\b\\i\\f1\\fs28 both\\b0\\i0\\f0\\fs20  none\\par"
                                      "\\pard{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}\\li360 item}"),
                       textFont());
    QTextCursor cursor = editor.Editor->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    editor.Editor->setTextCursor(cursor);
    QVERIFY(editor.BoldButton->Down());
    QVERIFY(editor.ItalicButton->Down());
    QVERIFY(!editor.UnderlineButton->Down());
    QVERIFY(editor.CenterAlign->Down());
    // \fs28 is in half points, hence 14.
    QCOMPARE(editor.FontSize->value(), 14);
    QCOMPARE(editor.FontName->currentText(), QStringLiteral("DejaVu Serif"));
    QVERIFY(!editor.BulletsButton->Down());
    // Releasing bold takes bold away and keeps italic.
    editor.BoldButton->click();
    const QString rtf = editor.RichText();
    // The style words come after font and size, so \i directly behind \fs28 shows that bold is
    // gone and italic has stayed.
    QVERIFY2(rtf.contains(QLatin1String("\\f1\\fs28\\i both")) &&
                 !rtf.contains(QLatin1String("\\b both")),
             qPrintable(rtf));
    // The strip shows the paragraph of the caret.
    cursor.setPosition(editor.Editor->document()->lastBlock().position() + 1);
    editor.Editor->setTextCursor(cursor);
    QVERIFY(editor.BulletsButton->Down());
    QVERIFY(editor.LeftAlign->Down());
    QCOMPARE(editor.FontSize->value(), 10);
    // Bullets off, then on again for a plain paragraph, which gets room for its bullet.
    editor.BulletsButton->click();
    QVERIFY(!editor.Editor->textCursor().currentList());
    cursor.setPosition(0);
    editor.Editor->setTextCursor(cursor);
    editor.BulletsButton->click();
    QVERIFY(editor.Editor->textCursor().currentList());
    QVERIFY(editor.RichText().contains(QLatin1String("\\pnlvlblt")));
    // Left chosen on the strip stays left whatever the printable's alignment.
    editor.CenterAlign->click();
    QVERIFY(editor.RichText().contains(QLatin1String("\\pard\\qc")));
    editor.LeftAlign->click();
    // \ql is written out once left has been chosen; a paragraph whose alignment was never set
    // carries no such word, as the bodies in styleToggles show.
    QVERIFY(editor.RichText().contains(QLatin1String("\\pard\\ql")));
    // Font size typed on the strip goes to the selection; the font list likewise.
    cursor.setPosition(5);
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    editor.Editor->setTextCursor(cursor);
    editor.FontSize->setValue(20);
    // The place of a font in the list depends on what is installed, so the index is looked up, and
    // the font must be there for the test to pass.
    const int serif = editor.FontName->findText(QStringLiteral("DejaVu Serif"));
    QVERIFY(serif >= 0);
    editor.FontName->setCurrentIndex(serif);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is raised by hand.
    QMetaObject::invokeMethod(editor.FontName, "activated", Q_ARG(int, serif));
    QVERIFY2(editor.RichText().contains(QLatin1String("\\f1\\fs40 none")),
             qPrintable(editor.RichText()));
}

void TestRtfEditor::fontDialogStartsAtTheSelectionAndAppliesToIt()
{
    TfrmRTFEdit editor(nullptr);
    editor.SetRichText(QStringLiteral("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}{\\f1 DejaVu Serif;}}"
                                      "\\f1\\fs28\\i Heading\\f0\\fs20\\i0  body}"),
                       textFont());
    QTextCursor cursor = editor.Editor->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    editor.Editor->setTextCursor(cursor);
    QFont chosen(QStringLiteral("DejaVu Sans Mono"));
    chosen.setPointSize(16);
    chosen.setBold(true);
    TScriptedDialogHandler dialogs;
    // Two dialogs are answered in turn: the menu item gets the chosen font, and the later
    // SelectFont call gets the cancel.
    dialogs.AnswerFont(chosen).CancelFont();
    editor.miEditFont->trigger();
    // The first request holds the font the dialog was opened with, which must be that of "Heading"
    // and not the editor's base font.
    QCOMPARE(dialogs.Requests().at(0).font.families().value(0), QStringLiteral("DejaVu Serif"));
    QCOMPARE(dialogs.Requests().at(0).font.pointSize(), 14);
    QVERIFY(dialogs.Requests().at(0).font.italic());
    const QString rtf = editor.RichText();
    // The chosen font is bold but not italic, so the heading loses its \i, while "body" outside
    // the selection goes back to \f0, 10 points and no bold.
    QVERIFY2(rtf.contains(QLatin1String("\\fs32\\b Heading\\f0\\fs20\\b0  body")), qPrintable(rtf));
    // A cancelled dialog changes nothing.
    editor.SelectFont();
    QCOMPARE(editor.RichText(), rtf);
}

void TestRtfEditor::statusLine()
{
    TfrmRTFEdit editor(nullptr);
    editor.show();
    editor.SetRichText(QStringLiteral("first\nsecond\nthird line"), textFont());
    // Loading a text counts neither as a change nor as a step to undo.
    QCOMPARE(editor.StatusModified->text(), QString());
    QVERIFY(!editor.UndoButton->isEnabled());
    QTextCursor cursor = editor.Editor->textCursor();
    cursor.setPosition(editor.Editor->document()->findBlockByNumber(2).position());
    editor.Editor->setTextCursor(cursor);
    QCOMPARE(editor.StatusPosition->text(), QStringLiteral("Line:   3   Col:   1"));
    QVERIFY(!editor.CopyButton->isEnabled());
    QVERIFY(!editor.EditCutItem->isEnabled());
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 5);
    editor.Editor->setTextCursor(cursor);
    QVERIFY(editor.CopyButton->isEnabled());
    QVERIFY(editor.EditCutItem->isEnabled());
    // The caret stays behind "third", 5 characters into the line. The typed x moves it to offset
    // 6, shown as column 7.
    cursor.clearSelection();
    editor.Editor->setTextCursor(cursor);
    editor.Editor->insertPlainText(QStringLiteral("x"));
    QCOMPARE(editor.StatusModified->text(), QStringLiteral("Modified"));
    QCOMPARE(editor.StatusPosition->text(), QStringLiteral("Line:   3   Col:   7"));
    QVERIFY(editor.UndoButton->isEnabled());
    QVERIFY(editor.EditUndoItem->isEnabled());
    QCOMPARE(editor.windowTitle().section(u' ', 0, 0), QStringLiteral("Untitled"));
}

// The saveAsChosen column counts only where the answer is Yes; in the other rows no Save As dialog
// is expected.
void TestRtfEditor::openAsksAboutUnsavedText_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saveAsChosen");
    QTest::addColumn<bool>("opened");
    QTest::newRow("Cancel stops the open") << int(mrCancel) << false << false;
    QTest::newRow("No opens without saving") << int(mrNo) << false << true;
    // Yes runs Save As for an untitled text; cancelling it keeps the text.
    QTest::newRow("Yes, Save As cancelled: nothing opened") << int(mrYes) << false << false;
    QTest::newRow("Yes, saved: then opened") << int(mrYes) << true << true;
}

void TestRtfEditor::openAsksAboutUnsavedText()
{
    QFETCH(int, answer);
    QFETCH(bool, saveAsChosen);
    QFETCH(bool, opened);
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("other.rtf"));
    {
        QFile f(other);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1 from the file}");
    }
    const QString saved = dir.filePath(QStringLiteral("saved.rtf"));
    TScriptedDialogHandler dialogs;
    // The answers are queued in the order of the questions: first whether to save, then the file
    // for Save As, and last the file to open. That last one is left out where the open must be
    // given up before its dialog.
    dialogs.AnswerMessage(answer, QStringLiteral("Save changes to Untitled?"));
    if (answer == mrYes) {
        if (saveAsChosen)
            dialogs.AnswerFile(saved);
        else
            dialogs.CancelFile();
    }
    if (opened)
        dialogs.AnswerFile(other);
    TfrmRTFEdit editor(nullptr);
    editor.SetRichText(QStringLiteral("typed"), textFont());
    // SetRichText leaves the document unmodified, so this insertion is what brings up the
    // question. It goes in at the start, which gives "more typed".
    editor.Editor->insertPlainText(QStringLiteral("more "));
    editor.FileOpen();
    QVERIFY2(dialogs.Problems().isEmpty(), qPrintable(dialogs.Problems().join(u'\n')));
    // Would show an answer left over because the editor never asked the question it was meant for.
    QCOMPARE(dialogs.PendingAnswers(), 0);
    QCOMPARE(editor.Editor->toPlainText(),
             opened ? QStringLiteral("from the file") : QStringLiteral("more typed"));
    QCOMPARE(editor.DocName(), opened ? other : QStringLiteral("Untitled"));
    QCOMPARE(QFileInfo::exists(saved), saveAsChosen);
    // The opened file starts unmodified, while a text that was kept still has its unsaved change,
    // even after a Yes whose Save As was cancelled.
    QCOMPARE(editor.Editor->document()->isModified(), !opened);
}

void TestRtfEditor::saveAsAsksBeforeReplacing_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("written");
    QTest::newRow("Yes replaces") << int(mrYes) << true;
    QTest::newRow("No keeps the file") << int(mrNo) << false;
    QTest::newRow("Cancel keeps the file") << int(mrCancel) << false;
}

void TestRtfEditor::saveAsAsksBeforeReplacing()
{
    QFETCH(int, answer);
    QFETCH(bool, written);
    QTemporaryDir dir;
    // The target exists beforehand, otherwise there would be nothing to overwrite and no question.
    const QString target = dir.filePath(QStringLiteral("old.rtf"));
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    TScriptedDialogHandler dialogs;
    // Save on an untitled text runs Save As.
    dialogs.AnswerFile(target).AnswerMessage(answer, QStringLiteral("OK to overwrite"));
    TfrmRTFEdit editor(nullptr);
    editor.SetRichText(QStringLiteral("new text"), textFont());
    editor.Editor->insertPlainText(QStringLiteral("x"));
    // FileSave reports whether the file was really written, so a refused overwrite gives false
    // just as a cancel does.
    QCOMPARE(editor.FileSave(), written);
    QVERIFY2(dialogs.Problems().isEmpty(), qPrintable(dialogs.Problems().join(u'\n')));
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray content = f.readAll();
    if (written) {
        QVERIFY(content.startsWith("{\\rtf1"));
        QVERIFY(content.contains("xnew text"));
        QCOMPARE(editor.DocName(), target);
        QVERIFY(!editor.Editor->document()->isModified());
        QCOMPARE(editor.StatusModified->text(), QString());
    } else {
        QCOMPARE(content, QByteArray("old"));
        QCOMPARE(editor.DocName(), QStringLiteral("Untitled"));
        // After a refusal the text must still count as unsaved and untitled, or a later open would
        // drop it without asking.
        QVERIFY(editor.Editor->document()->isModified());
    }
}

void TestRtfEditor::openShowsDamagedTextAndSays()
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.rtf"));
    {
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The closing brace is missing, so the group never ends. What could be read is still
        // shown, with \'e9 as é.
        f.write("{\\rtf1 caf\\'e9 cut sh");
    }
    TScriptedDialogHandler dialogs;
    dialogs.AnswerFile(broken).AnswerMessage(mrOk, QStringLiteral("could not be read completely"));
    // No answer to a save question is queued in between: the damaged text counts as unmodified
    // after loading, so the second open goes straight to its file dialog.
    dialogs.AnswerFile(dir.filePath(QStringLiteral("missing.rtf")))
        .AnswerMessage(mrOk, QStringLiteral("Cannot open"));
    TfrmRTFEdit editor(nullptr);
    editor.FileOpen();
    QCOMPARE(editor.Editor->toPlainText(), QStringLiteral("caf\u00e9 cut sh"));
    // A file that is not there: the text stays.
    editor.FileOpen();
    QVERIFY2(dialogs.Problems().isEmpty(), qPrintable(dialogs.Problems().join(u'\n')));
    QCOMPARE(dialogs.PendingAnswers(), 0);
    QCOMPARE(editor.Editor->toPlainText(), QStringLiteral("caf\u00e9 cut sh"));
    // A failed open must not change the name either, or the next save would go to a file whose
    // text is not the one shown.
    QCOMPARE(editor.DocName(), broken);
}

void TestRtfEditor::openedWithTheReadOnlyBoxTickedTheTextIsReadOnly()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.rtf"));
    const QString second = dir.filePath(QStringLiteral("second.rtf"));
    // Both files hold the same text, so the checks further down tell them apart by DocName.
    for (const QString& name : {first, second}) {
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1 kept}");
    }
    TScriptedDialogHandler dialogs;
    // Serves three opens in turn: one with the box ticked, one of a missing file followed by its
    // message, and one with the box unticked.
    dialogs.AnswerFileReadOnly(first)
        .AnswerFileReadOnly(dir.filePath(QStringLiteral("missing.rtf")))
        .AnswerMessage(mrOk, QStringLiteral("Cannot open"))
        .AnswerFile(second);
    TfrmRTFEdit editor(nullptr);
    editor.show();
    QVERIFY(!editor.Editor->isReadOnly());

    // The strip's open button; the box ticked: what is typed changes nothing.
    editor.SpeedButton1->click();
    QCOMPARE(editor.DocName(), first);
    QVERIFY(editor.Editor->isReadOnly());
    editor.Editor->setFocus();
    // Real key presses are needed here, because read-only stops only the user's input;
    // insertPlainText would still change the text.
    QTest::keyClicks(editor.Editor, QStringLiteral("typed"));
    QCOMPARE(editor.Editor->toPlainText(), QStringLiteral("kept"));
    QVERIFY(!editor.Editor->document()->isModified());
    // A file that does not open leaves the text as it was, read-only.
    editor.FileOpenItem->trigger();
    QCOMPARE(editor.DocName(), first);
    QVERIFY(editor.Editor->isReadOnly());
    // The next file opened with the box unticked can be written in again.
    editor.FileOpenItem->trigger();
    QCOMPARE(editor.DocName(), second);
    QVERIFY(!editor.Editor->isReadOnly());
    QVERIFY2(dialogs.Problems().isEmpty(), qPrintable(dialogs.Problems().join(u'\n')));
    QCOMPARE(dialogs.PendingAnswers(), 0);
    for (const TScriptedDialogHandler::TRequest& request : dialogs.Requests())
        if (request.kind == TScriptedDialogHandler::TKind::File)
            QVERIFY(request.file.offerReadOnly);
}

// Takes a text the whole way from the report's control into the editor, through OK, back into the
// control and onto a prepared page, to see that bold set in the editor arrives in print.
void TestRtfEditor::okGivesRtfThatPrints()
{
    TQuickRep report;
    report.SetName(QStringLiteral("Report"));
    TQRBand* band = report.CreateBand(rbDetail);
    band->Size()->SetHeightValue(200);
    auto* rich = new TQRRichText(&report);
    rich->SetParent(band);
    rich->Size()->SetValues(150, 0, 0, 1500);
    rich->SetRichText(QStringLiteral("Total due"));

    TScriptedDialogHandler dialogs;
    dialogs.AnswerModal(mrOk, [](QWidget* form) {
        auto* editor = static_cast<TfrmRTFEdit*>(form);
        QTextCursor cursor = editor->Editor->textCursor();
        // Positions 6 to 9 cover "due", so "Total" keeps its normal weight.
        cursor.setPosition(6);
        cursor.setPosition(9, QTextCursor::KeepAnchor);
        editor->Editor->setTextCursor(cursor);
        editor->BoldButton->click();
    });
    TfrmRTFEdit editor(nullptr);
    editor.SetRichText(rich->RichText(), rich->Font()->ToQFont());
    QCOMPARE(editor.ShowModal(), mrOk);
    // ShowModal only returns the result; the caller has to carry the edited text back to the
    // control itself.
    rich->SetRichText(editor.RichText());

    TQRReportEngine engine(&report);
    QVERIFY2(engine.Prepare(), qPrintable(engine.ErrorText()));
    const QList<TQRTextRun> runs = engine.Pages().TextRuns(0);
    QStringList words;
    bool boldDue = false;
    for (const TQRTextRun& run : runs) {
        // The bold word becomes a run of its own, and spaces may fall on either side of the split,
        // so each run is trimmed and the joined text simplified before comparing.
        words << run.text.trimmed();
        // The flag stays false if "due" never appears as a separate run, so text printed in one
        // piece without the style fails as well. The font is reached through the run's shape,
        // whose text entry holds an index into the page list's fonts.
        if (run.text.trimmed() == QLatin1String("due"))
            boldDue = engine.Pages().Fonts().at(engine.Pages().RunText(run.item->shape).font).bold();
    }
    QCOMPARE(words.join(u' ').simplified(), QStringLiteral("Total due"));
    QVERIFY(boldDue);
}

void TestRtfEditor::screenshot()
{
    TfrmRTFEdit editor(nullptr);
    editor.SetRichText(
        QStringLiteral("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}{\\f1 DejaVu Serif;}}"
                       "{\\colortbl ;\\red200\\green30\\blue30;\\red255\\green240\\blue120;}"
                       "\\pard\\qc\\f1\\fs32\\b Delivery terms\\b0\\par"
                       "\\pard\\fi360\\li0\\f0\\fs20 Goods travel at the \\i buyer's\\i0  risk "
                       "once they leave our store. Payment is due \\cf1\\b within 30 days"
                       "\\cf0\\b0  of the invoice date; later payment bears \\highlight2 "
                       "interest\\highlight0 .\\par"
                       "\\pard{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}\\li360 Returns within 14 days\\par"
                       "\\pard{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}\\li360 Prices in \\u8364? "
                       "without tax\\par\\pard\\qr\\ul Brisko Ltd.\\ulnone\\par}"),
        textFont());
    editor.show();
    QTextCursor cursor = editor.Editor->textCursor();
    // Puts the caret inside the second paragraph, so the strip and the ruler show that paragraph's
    // format in the picture.
    cursor.setPosition(editor.Editor->document()->findBlockByNumber(1).position() + 4);
    editor.Editor->setTextCursor(cursor);
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QVERIFY(editor.grab().save(screenshotPath(QStringLiteral("rtfeditor.png"))));
}

QTEST_MAIN(TestRtfEditor)
#include "tst_rtfeditor.moc"
