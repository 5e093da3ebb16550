// The memo editor: it shows the lines it is given, gives back what was written only on OK, and
// its open button loads a text file into the memo.

#include "../../shell/shellfixture.h"

#include "design/kelbutton.h"
#include "editors/memoeditor.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

// Qt Test runs each slot once for every row that the slot of the same name ending in _data adds.
// No state passes between tests: each builds its own editor or has ExecuteMemoEditor open one, and
// the dialog answers are queued before the action that asks for them.
class TestMemoEditor : public QObject
{
    Q_OBJECT

private slots:
    void okGivesTheLinesCancelKeepsThem_data();
    void okGivesTheLinesCancelKeepsThem();
    void linesComeBackAsGiven_data();
    void linesComeBackAsGiven();
    void openLoadsATextFile_data();
    void openLoadsATextFile();
    void texts();
    void screenshot();
};

void TestMemoEditor::okGivesTheLinesCancelKeepsThem_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("after");

    // Must equal the lines the test itself hands to the editor, since the rows that do not end in
    // OK expect them back unchanged.
    const QStringList before{"Dear customer,", "regards"};
    QTest::newRow("OK: the edited lines")
        << "sbOk" << int(mrOk) << QStringList{"Dear customer,", "", "thank you."};
    QTest::newRow("Cancel: the lines as they were") << "sbCancel" << int(mrCancel) << before;
    // An empty button name means no click: the handler's mrCancel alone stands for the closed
    // window, so the button's own result is not compared in this row.
    QTest::newRow("closed by its title bar: Cancel") << "" << int(mrCancel) << before;
}

// The scripted handler runs the lambda on the form in place of a user and then answers the modal
// call with the row's result. The values seen inside are copied out and compared afterwards,
// because a failing QCOMPARE in the lambda would leave only the lambda.
void TestMemoEditor::okGivesTheLinesCancelKeepsThem()
{
    QFETCH(QString, button);
    QFETCH(int, result);
    QFETCH(QStringList, after);
    TScriptedDialogHandler dialogs;
    QStringList shown;
    int buttonResult = mrNone;
    dialogs.AnswerModal(
        TModalResult(result),
        [&](QWidget* form) {
            auto* editor = static_cast<TfrmKelMemo*>(form);
            shown = editor->Lines();
            // The memo is changed in the Cancel rows too, so they prove that an edit is dropped
            // and not merely that nothing was typed.
            editor->Memo->setPlainText("Dear customer,\n\nthank you.");
            if (!button.isEmpty())
                editor->findChild<TKelButton*>(button)->click();
            // Read straight after the click, this shows that the button sets the result itself;
            // the value ExecuteMemoEditor works with comes from the handler's answer.
            buttonResult = editor->ModalResult();
        },
        "frmKelMemo");

    QStringList lines{"Dear customer,", "regards"};
    QCOMPARE(ExecuteMemoEditor(lines), result == mrOk);
    QVERIFY2(dialogs.Problems().isEmpty(), qPrintable(dialogs.Problems().join(';')));
    QCOMPARE(shown, (QStringList{"Dear customer,", "regards"}));
    if (!button.isEmpty())
        QCOMPARE(buttonResult, result);
    QCOMPARE(lines, after);
}

void TestMemoEditor::linesComeBackAsGiven_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QString>("typed"); // at the end of the text; empty: untouched
    QTest::addColumn<QStringList>("expected");

    // A list with one empty line and a list with no line both look like an empty memo, so the text
    // alone cannot tell them apart, yet each must come back as it was.
    QTest::newRow("one empty line") << QStringList{""} << "" << QStringList{""};
    QTest::newRow("no line") << QStringList() << "" << QStringList();
    QTest::newRow("empty lines around a line")
        << QStringList{"", "total", ""} << "" << QStringList{"", "total", ""};
    QTest::newRow("a carriage return inside a line")
        << QStringList{"a\rb", "c"} << "" << QStringList{"a\rb", "c"};
    QTest::newRow("a carriage return kept while another line is edited")
        << QStringList{"a\rb", "c"} << "d" << QStringList{"a\rb", "cd"};
    // QPlainTextEdit gives a no-break space back as a plain space in toPlainText, so a line taken
    // from there would differ from the one given even though only the last line was typed into.
    QTest::newRow("a no-break space kept while another line is edited")
        << QStringList{QString::fromUtf8("5\u00a0kg"), "c"} << "d"
        << QStringList{QString::fromUtf8("5\u00a0kg"), "cd"};
    QTest::newRow("one empty line typed into") << QStringList{""} << "x" << QStringList{"x"};
}

void TestMemoEditor::linesComeBackAsGiven()
{
    QFETCH(QStringList, given);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    TScriptedDialogHandler dialogs;
    dialogs.AnswerModal(
        mrOk,
        [&](QWidget* form) {
            auto* editor = static_cast<TfrmKelMemo*>(form);
            // Typing goes to the very end, so only the last line changes: "c" with "d" typed
            // becomes "cd" and the lines before it must stay exact.
            editor->Memo->moveCursor(QTextCursor::End);
            QTest::keyClicks(editor->Memo, typed);
            editor->sbOk->click();
        },
        "frmKelMemo");
    QStringList lines = given;
    QVERIFY(ExecuteMemoEditor(lines));
    QVERIFY2(dialogs.Problems().isEmpty(), qPrintable(dialogs.Problems().join(';')));
    QCOMPARE(lines, expected);
}

void TestMemoEditor::openLoadsATextFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // The two bytes c3 a9 are one é in UTF-8. Each CR LF pair becomes a single line break, and the
    // one at the end of the file stays as a last empty line.
    QTest::newRow("UTF-8 with Windows line ends")
        << QByteArray("Caf\xc3\xa9\r\nline 2\r\n") << QString::fromUtf8("Café\nline 2\n");
    // A lone byte 80 is not valid UTF-8; in Windows-1252 it is the euro sign.
    QTest::newRow("8-bit text is read as Windows-1252")
        << QByteArray("Price: 5 \x80") << QString::fromUtf8("Price: 5 €");
}

void TestMemoEditor::openLoadsATextFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QTemporaryDir folder;
    const QString fileName = folder.filePath("letter.txt");
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing writes out the buffered bytes, so the editor finds the whole file when it opens it
    // by name.
    file.close();
    TScriptedDialogHandler dialogs;
    dialogs.AnswerFile(fileName);
    TfrmKelMemo editor(nullptr);
    // The old text must be gone after loading: the comparison below is with the file's text alone,
    // so a load that appended would fail.
    editor.SetLines({"old"});
    editor.sbOpen->click();
    QCOMPARE(editor.Memo->toPlainText(), text);

    // A missing file says so and keeps the text.
    dialogs.AnswerFile(folder.filePath("missing.txt"));
    // Queued after the file answer because the message comes only once the chosen file has failed
    // to open.
    dialogs.AnswerMessage(mrOk, "missing.txt");
    editor.sbOpen->click();
    QCOMPARE(editor.Memo->toPlainText(), text);
    QVERIFY2(dialogs.Problems().isEmpty(), qPrintable(dialogs.Problems().join(';')));
}

void TestMemoEditor::texts()
{
    TfrmKelMemo editor(nullptr);
    QCOMPARE(editor.windowTitle(), QStringLiteral("Memo editor"));
    QCOMPARE(editor.size(), QSize(345, 306));
    QCOMPARE(editor.sbOpen->toolTip(), QStringLiteral("Open an existing file"));
    QCOMPARE(editor.sbOk->toolTip(), QStringLiteral("Save memo to report"));
    QCOMPARE(editor.sbCancel->toolTip(), QStringLiteral("Cancel memo settings"));
    QCOMPARE(editor.sbOk->GlyphName(), QStringLiteral("BBOK"));
    QVERIFY(!editor.sbCancel->Glyph().isNull());
    // The buttons' places are checked as fixed pixel positions, 24 apart, so moving or resizing
    // them in the form means changing these numbers too.
    QCOMPARE(editor.sbOk->x(), 48);
    QCOMPARE(editor.sbCancel->x(), 72);
}

void TestMemoEditor::screenshot()
{
    TfrmKelMemo editor(nullptr);
    // A carriage return inside a line shows as a sign of its own.
    editor.SetLines({"Dear customer,", "", "thank you for your order.", "Total:\r100"});
    editor.show();
    // Lets the pending layout and paint events run before the window is grabbed.
    QApplication::processEvents();
    const QString path = ShellScreenshotPath("memo-editor.png");
    QVERIFY(editor.grab().save(path));
    qInfo("memo editor: %s", qPrintable(path));
}

QTEST_MAIN(TestMemoEditor)
#include "tst_memoeditor.moc"
