// The parameter prompt before printing and the parameter editor of a query: rows, accelerators
// and geometry of the prompt, values stored when an edit is left, refusals, Cancel giving the
// values back, and the editor's changes on every selected parameter.

#include "data/parameditor.h"
#include "data/paramprompt.h"
#include "design/datahelpers.h"
#include "platform/components/application.h"
#include "platform/db/query.h"
#include "platform/dialogs/scripteddialoghandler.h"

#include "../../modaldriver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>
#include <memory>

namespace {

// KEL_BUILD_DIR has to be a macro holding a string literal, because it is joined to the folder
// name when compiling. mkpath() also makes missing parent folders and is content when the folder
// exists already.
QString ScreenshotPath(const QString& name)
{
    const QString folder = QStringLiteral(KEL_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

// Queries with parameters of their own, owned by one owner, and the prompt's list of them.
struct TParamsFixture
{
    // Owns the queries and is declared before the list, so it is destroyed after it. The list only
    // points to parameters that belong to these queries.
    TObjectComponent owner;
    TParamList list;

    // `count` queries' parameters, Query1 P1, Query2 P2, ...: integers holding their number.
    explicit TParamsFixture(int count = 0)
    {
        // Runs for a count of 0 as well, since those tests add their own queries with AddQuery(),
        // which appends to this list.
        list.Create();
        // Counting from 1 keeps query name, parameter name and value in step: the second pass
        // makes Query2 with P2 holding 2. A test can therefore tell from a value which row it came
        // from.
        for (int i = 1; i <= count; ++i) {
            TParam* param =
                AddQuery(QStringLiteral("SELECT OrderNo FROM Orders WHERE CustNo = :P%1").arg(i))
                    ->Params()
                    .Items(0);
            param->SetAsInteger(i);
        }
    }
    // Makes a query whose parameters come from the `:Name` marks in the SQL, and lists each of
    // them as "Query1 CustNo". The parameters have no value yet; the caller sets type, value and
    // bound state.
    TQuery* AddQuery(const QString& sql)
    {
        auto* query = new TQuery(&owner);
        // The new query already counts among the owner's components here, so the first one is
        // named Query1, not Query0.
        query->SetName(QStringLiteral("Query%1").arg(owner.ComponentCount()));
        query->SetDatabaseName(QStringLiteral("DEMO"));
        // The SQL has to be set before the loop below, which walks the parameters found in that
        // text.
        query->SetSQL({sql});
        for (int i = 0; i < query->ParamCount(); ++i)
            list.Add(query->Name() + u' ' + query->Params().Items(i)->Name(),
                     query->Params().Items(i));
        return query;
    }
};

// Types `text` into an edit as the user would (the edit then counts as changed).
void Type(QLineEdit* edit, const QString& text)
{
    edit->clear();
    // An empty text sends no key at all, so then only clear() acts. The test of an emptied edit
    // sets the modified flag itself for that reason.
    QTest::keyClicks(edit, text);
}

} // namespace

// Qt Test runs the private slots as tests, and a slot with a `_data` partner once for each row of
// that table. The tests build their own fixtures and forms; the one global they touch,
// ParamPrompt, is reset by the test that installs it.
class TestParamDialogs : public QObject
{
    Q_OBJECT

private slots:
    void promptRowsAndGeometry_data();
    void promptRowsAndGeometry();
    void promptStoresWhatIsTypedAndKeepsWhatIsNot();
    void promptOkStaysOpenOnATextThatIsRefused();
    void promptCancelGivesTheValuesBack_data();
    void promptCancelGivesTheValuesBack();
    void printRunAsksThroughThePrompt();
    void promptRunsInItsOwnModalLoop();
    void refusedTextKeepsTheFocusInItsEdit();
    void editorShowsEachParameter();
    void editorFieldFromMasterClearsEverySelectedParameter();
    void editorChangesEverySelectedParameter();
    void editorOkStaysOpenOnAValueThatIsRefused();
    void screenshots();
};

// The height is 4 above the rows, 20 for each row and 65 below them, up to a limit of 465.
// Nineteen rows need 449 and still fit; twenty would need 469 and are held at 465, yet do not
// scroll.
void TestParamDialogs::promptRowsAndGeometry_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("accelerators");
    QTest::addColumn<bool>("scrolls");

    QTest::newRow("three rows") << 3 << 4 + 3 * 20 + 65 << "123" << false;
    QTest::newRow("nine rows keep digits") << 9 << 4 + 9 * 20 + 65 << "123456789" << false;
    QTest::newRow("ten rows run from A") << 10 << 4 + 10 * 20 + 65 << "ABCDEFGHIJ" << false;
    QTest::newRow("nineteen rows still grow")
        << 19 << 4 + 19 * 20 + 65 << "ABCDEFGHIJKLMNOPQRS" << false;
    QTest::newRow("twenty rows stop at 465") << 20 << 465 << "ABCDEFGHIJKLMNOPQRST" << false;
    // After Z the accelerators simply go on through the character codes. Thirty rows read as far
    // as `^`; the last two characters of this text are not looked at.
    QTest::newRow("thirty rows scroll") << 30 << 465 << "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`" << true;
}

void TestParamDialogs::promptRowsAndGeometry()
{
    QFETCH(int, rows);
    QFETCH(int, height);
    QFETCH(QString, accelerators);
    QFETCH(bool, scrolls);
    TParamsFixture f(rows);
    TfrmParamSet form(nullptr);
    form.SetParams(&f.list);
    form.show();
    QCOMPARE(form.height(), height);
    // The form becomes wider than 333 just in the case where the rows scroll.
    QCOMPARE(form.width() > 333, scrolls);
    const QList<QLabel*> labels = form.Labels();
    const QList<QLineEdit*> edits = form.Edits();
    QCOMPARE(labels.size(), rows);
    QCOMPARE(edits.size(), rows);
    for (int i = 0; i < rows; ++i) {
        // The second arg() fills both places of %2, so the second of three rows reads "&2 Query2
        // P2". The ampersand makes the character after it the accelerator, which moves the focus
        // to the label's buddy.
        QCOMPARE(labels[i]->text(),
                 QStringLiteral("&%1 Query%2 P%2").arg(accelerators.at(i)).arg(i + 1));
        QCOMPARE(labels[i]->buddy(), edits[i]);
        // A label sits 4 lower than the top of its edit: in the third row the edit starts at 44
        // and the label at 48.
        QCOMPARE(labels[i]->geometry().topLeft(), QPoint(4, 4 + 20 * i + 4));
        QCOMPARE(edits[i]->geometry(), QRect(170, 4 + 20 * i, 150, 20));
        QCOMPARE(edits[i]->text(), QString::number(i + 1));
    }
    // Asks the form for its own focus child, which does not depend on the window being the active
    // one.
    QCOMPARE(form.focusWidget(), edits.first());
    QCOMPARE(form.sbInput->verticalScrollBar()->maximum() > 0, scrolls);
    // Every row can be reached: the last edit lies within the scrolled area.
    QVERIFY(edits.last()->geometry().bottom() < form.sbInput->widget()->height());
    // A new list replaces the rows.
    TParamsFixture two(2);
    // The labels and edits fetched above belong to the old rows, so the edits are asked for again.
    // The form shrinks as well, here to 4 + 40 + 65 = 109.
    form.SetParams(&two.list);
    QCOMPARE(form.Edits().size(), 2);
    QCOMPARE(form.height(), 4 + 2 * 20 + 65);
}

// Calls EditEnter() and EditExit() directly in place of real focus changes. EditExit() returns
// false only for the text that is refused; an edit left alone or emptied counts as accepted
// although nothing is stored.
void TestParamDialogs::promptStoresWhatIsTypedAndKeepsWhatIsNot()
{
    TParamsFixture f;
    TQuery* query = f.AddQuery(
        QStringLiteral("SELECT OrderNo FROM Orders WHERE CustNo = :CustNo AND Freight > :Freight"));
    TParam* custNo = query->ParamByName(QStringLiteral("CustNo"));
    TParam* freight = query->ParamByName(QStringLiteral("Freight"));
    // The type decides how the typed text is read: "1001" has to arrive as the integer 1001.
    custNo->SetDataType(ftInteger);
    custNo->SetBound(true); // bound, but null
    freight->SetAsFloat(12.5);
    TfrmParamSet form(nullptr);
    form.SetParams(&f.list);
    QLineEdit* custEdit = form.Edits().at(0);
    QLineEdit* freightEdit = form.Edits().at(1);

    // A null parameter shows an empty edit; left empty it stays null.
    form.EditEnter(custEdit);
    QCOMPARE(custEdit->text(), QString());
    QVERIFY(form.EditExit(custEdit));
    QVERIFY(custNo->IsNull());
    // Passing through an edit keeps its value exactly.
    form.EditEnter(freightEdit);
    QCOMPARE(freightEdit->text(), QStringLiteral("12.5"));
    QVERIFY(form.EditExit(freightEdit));
    QCOMPARE(freight->Value(), QVariant(12.5));
    // Typed values are stored when the edit is left.
    Type(custEdit, QStringLiteral("1001"));
    QVERIFY(form.EditExit(custEdit));
    QCOMPARE(custNo->Value(), QVariant(1001));
    // A text that does not convert keeps the value.
    Type(freightEdit, QStringLiteral("12a"));
    // The whole text must convert. The leading 12 is not taken as a value, and the parameter stays
    // at 12.5.
    QVERIFY(!form.EditExit(freightEdit));
    QCOMPARE(freight->Value(), QVariant(12.5));
    // An emptied edit keeps the value too.
    Type(freightEdit, QString());
    // Marks the edit as changed by the user, so that leaving it is tested as an edit somebody
    // emptied and not as one merely passed through.
    freightEdit->setModified(true);
    QVERIFY(form.EditExit(freightEdit));
    QCOMPARE(freight->Value(), QVariant(12.5));
}

// OK has to store every row before it may close the prompt. One refused text leaves ModalResult at
// 0, which means the prompt is still open.
void TestParamDialogs::promptOkStaysOpenOnATextThatIsRefused()
{
    TParamsFixture f(2);
    TfrmParamSet form(nullptr);
    form.SetParams(&f.list);
    Type(form.Edits().at(0), QStringLiteral("70000x"));
    Type(form.Edits().at(1), QStringLiteral("42"));
    form.btnOk->click();
    QCOMPARE(form.ModalResult(), 0);
    // Enter in an edit is OK as well, refused the same way.
    QTest::keyClick(form.Edits().at(0), Qt::Key_Return);
    QCOMPARE(form.ModalResult(), 0);
    // Neither attempt touched the first parameter, which holds the 1 the fixture gave it.
    QCOMPARE(f.list.at(0).Param->Value(), QVariant(1));
    Type(form.Edits().at(0), QStringLiteral("7"));
    form.btnOk->click();
    QCOMPARE(form.ModalResult(), int(mrOk));
    QCOMPARE(f.list.at(0).Param->Value(), QVariant(7));
    // The 42 was typed before the first refusal and not again, so a refused OK must not lose what
    // stands in the other rows.
    QCOMPARE(f.list.at(1).Param->Value(), QVariant(42));
    // Escape is Cancel.
    TfrmParamSet other(nullptr);
    // A prompt of its own is needed, because the first one already carries mrOk as its result.
    other.SetParams(&f.list);
    QTest::keyClick(other.Edits().at(0), Qt::Key_Escape);
    QCOMPARE(other.ModalResult(), int(mrCancel));
}

void TestParamDialogs::promptCancelGivesTheValuesBack_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("kept");
    QTest::newRow("OK keeps what was typed") << int(mrOk) << true;
    QTest::newRow("Cancel gives the values back") << int(mrCancel) << false;
    // mrNone stands for a window that is closed without either button, and has to count as Cancel.
    QTest::newRow("closing the window gives them back") << int(mrNone) << false;
}

void TestParamDialogs::promptCancelGivesTheValuesBack()
{
    QFETCH(int, result);
    QFETCH(bool, kept);
    TParamsFixture f(2);
    TParam* second = f.list.at(1).Param;
    second->SetDataType(ftFloat); // the typed value changes the type as well
    TScriptedDialogHandler dialogs;
    // The answer has to be registered before the prompt runs, because ExecuteParamPrompt() returns
    // only when the prompt is done. The function acts as the user, then the handler ends the
    // dialog with the given result.
    dialogs.AnswerModal(
        TModalResult(result),
        [](QWidget* window) {
            auto* form = qobject_cast<TfrmParamSet*>(window);
            QVERIFY(form);
            Type(form->Edits().at(0), QStringLiteral("1001"));
            // Leaving the edit writes 1001 into the parameter while the prompt is still open.
            // Cancel thus has a real change to undo, not just a text to forget.
            QVERIFY(form->EditExit(form->Edits().at(0)));
            Type(form->Edits().at(1), QStringLiteral("5"));
            QVERIFY(form->EditExit(form->Edits().at(1)));
        },
        QStringLiteral("frmParamSet"));
    QCOMPARE(ExecuteParamPrompt(f.list), kept);
    // A failed check inside the function above only leaves that function, so the handler's own
    // list of problems is looked at here and printed with the failure.
    QVERIFY2(dialogs.Problems().isEmpty(), qPrintable(dialogs.Problems().join('\n')));
    QCOMPARE(f.list.at(0).Param->Value(), kept ? QVariant(1001) : QVariant(1));
    QCOMPARE(second->Value(), kept ? QVariant(5.0) : QVariant(2));
    // The type set before the prompt has to hold either way, after OK with the typed 5 and after
    // Cancel with the old 2.
    QCOMPARE(int(second->DataType()), int(ftFloat));
    QVERIFY(second->Bound());
}

void TestParamDialogs::printRunAsksThroughThePrompt()
{
    // The design window's gathering of parameters reaches the prompt once it is installed.
    InitParamPrompt();
    TParamsFixture f;
    TQuery* query = f.AddQuery(
        QStringLiteral("SELECT OrderNo FROM Orders WHERE CustNo = :CustNo AND OrderNo > :From"));
    // Setting a value also binds the parameter, so this one is asked for.
    query->ParamByName(QStringLiteral("CustNo"))->SetAsInteger(1001);
    // Unbound: it comes from a master and is not asked for.
    TScriptedDialogHandler dialogs;
    QStringList asked;
    dialogs.AnswerModal(mrOk, [&](QWidget* window) {
        for (QLabel* label : qobject_cast<TfrmParamSet*>(window)->Labels())
            asked.append(label->text());
    });
    // A separate list, not the fixture's: EditQueryParams() fills it from the queries of the
    // owner. The fixture's list holds both parameters and would hide whether the unbound one was
    // left out.
    TParamList list;
    QVERIFY(EditQueryParams(&f.owner, list));
    QCOMPARE(asked, QStringList{QStringLiteral("&1 Query1 CustNo")});
    // Takes back what InitParamPrompt() installed, so the tests that follow do not run with the
    // prompt in place.
    ParamPrompt = nullptr;
}

void TestParamDialogs::promptRunsInItsOwnModalLoop()
{
    // Shown for real: the first row has the focus, typing and Enter store it and close with OK.
    TParamsFixture f(2);
    bool typed = false;
    // The driver must be set up before ExecuteParamPrompt() blocks in its modal loop, and must
    // stay alive until that returns.
    auto driver =
        WhenModal<TfrmParamSet>(QStringLiteral("the parameter prompt"), [&](TfrmParamSet* prompt) {
            // Waits for the focus, since the window system activates a new window some time after
            // it is shown.
            QTRY_COMPARE(QApplication::focusWidget(), prompt->Edits().at(0));
            auto* edit = prompt->Edits().at(0);
            // Without the selection the 77 would be added to the 1 already in the edit.
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("77"));
            QTest::keyClick(edit, Qt::Key_Return);
            typed = prompt->ModalResult() == mrOk;
        });
    QVERIFY(ExecuteParamPrompt(f.list));
    // `typed` stays false if the function never ran or left early at a failed check, so this
    // catches both.
    QVERIFY(typed);
    QCOMPARE(f.list.at(0).Param->Value(), QVariant(77));
    QCOMPARE(f.list.at(1).Param->Value(), QVariant(2));
}

void TestParamDialogs::refusedTextKeepsTheFocusInItsEdit()
{
    TParamsFixture f(2);
    TfrmParamSet form(nullptr);
    form.SetParams(&f.list);
    form.show();
    form.activateWindow();
    // Focus changes reach the edits only in an active window, so the test must not go on before
    // that.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QLineEdit* first = form.Edits().at(0);
    QLineEdit* second = form.Edits().at(1);
    first->setFocus();
    Type(first, QStringLiteral("12a"));
    // Leaving it for the next row: the beep, the focus back, the value kept.
    second->setFocus();
    // Tried repeatedly, because the focus may come back only after further events have been
    // handled.
    QTRY_COMPARE(QApplication::focusWidget(), first);
    QCOMPARE(f.list.at(0).Param->Value(), QVariant(1));
    Type(first, QStringLiteral("33"));
    second->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), second);
    QCOMPARE(f.list.at(0).Param->Value(), QVariant(33));
}

void TestParamDialogs::editorShowsEachParameter()
{
    TParamsFixture f;
    TQuery* query = f.AddQuery(QStringLiteral(
        "SELECT * FROM Orders WHERE CustNo = :CustNo AND SaleDate > :Since AND ShipVia = :Via"));
    query->ParamByName(QStringLiteral("CustNo"))->SetAsInteger(1001);
    query->ParamByName(QStringLiteral("Since"))->SetDataType(ftDate); // from the master
    query->ParamByName(QStringLiteral("Via"))->SetDataType(ftBlob);   // a type the list lacks
    query->ParamByName(QStringLiteral("Via"))->SetBound(true);
    TfrmSQLParams form(nullptr);
    form.SetQuery(query);
    QCOMPARE(form.Param->count(), 3);
    QCOMPARE(form.Param->item(0)->text(), QStringLiteral("CustNo"));
    QCOMPARE(form.cbDataType->count(), 11);
    QCOMPARE(form.cbDataType->itemText(0), QStringLiteral("Binary Coded Decimal"));
    QCOMPARE(form.cbDataType->itemText(10), QStringLiteral("Word"));

    // What the editor should display for one parameter. An entry of -1 means that no data type is
    // selected in the box.
    struct Shown
    {
        int entry;
        QString value;
        bool runtime;
        bool master;
    };
    // In the order of the SQL: an integer with a value, an unbound date that comes from the
    // master, and a bound blob. The radio buttons follow the bound state, not whether there is a
    // value.
    const Shown expected[] = {
        {6, "1001", true, false}, {3, "", false, true}, {-1, "", true, false}};
    for (int row = 0; row < 3; ++row) {
        form.Param->setCurrentRow(row);
        QCOMPARE(form.cbDataType->currentIndex(), expected[row].entry);
        QCOMPARE(form.edValue->text(), expected[row].value);
        QCOMPARE(form.rbRuntime->isChecked(), expected[row].runtime);
        QCOMPARE(form.rbMaster->isChecked(), expected[row].master);
    }
    // Showing writes nothing.
    QCOMPARE(query->ParamByName(QStringLiteral("Since"))->Bound(), false);
    // ftBlob has no entry in the box, so writing the box back while showing the row would lose the
    // type.
    QCOMPARE(int(query->ParamByName(QStringLiteral("Via"))->DataType()), int(ftBlob));
    // No query: an empty editor.
    form.SetQuery(nullptr);
    QCOMPARE(form.Param->count(), 0);
    QCOMPARE(form.cbDataType->currentIndex(), -1);
    QVERIFY(!form.rbRuntime->isChecked() && !form.rbMaster->isChecked());
}

void TestParamDialogs::editorFieldFromMasterClearsEverySelectedParameter()
{
    TParamsFixture f;
    TQuery* query = f.AddQuery(
        QStringLiteral("SELECT * FROM Orders WHERE CustNo = :A AND OrderNo > :B AND OrderNo < :C"));
    // Gives the values 10, 11 and 12, so the third parameter can be recognised later by its 12.
    for (int i = 0; i < 3; ++i)
        query->Params().Items(i)->SetAsInteger(10 + i);
    TfrmSQLParams form(nullptr);
    int changes = 0;
    form.OnChange = [&] { ++changes; };
    form.SetQuery(query);
    form.Param->item(0)->setSelected(true);
    form.Param->item(1)->setSelected(true);
    form.rbMaster->click();
    // One click is one change, although it alters two parameters. Setting the query and selecting
    // rows before it did not count.
    QCOMPARE(changes, 1);
    for (int i = 0; i < 2; ++i) {
        QVERIFY(query->Params().Items(i)->IsNull());
        QVERIFY(!query->Params().Items(i)->Bound());
    }
    QCOMPARE(form.edValue->text(), QString());
    // The one not selected keeps its value.
    QCOMPARE(query->Params().Items(2)->Value(), QVariant(12));
    QVERIFY(query->Params().Items(2)->Bound());
    // Value at runtime binds them again, still null.
    form.rbRuntime->click();
    QVERIFY(query->Params().Items(0)->Bound() && query->Params().Items(1)->Bound());
    QVERIFY(query->Params().Items(0)->IsNull());
}

void TestParamDialogs::editorChangesEverySelectedParameter()
{
    TParamsFixture f;
    TQuery* query = f.AddQuery(
        QStringLiteral("SELECT * FROM Orders WHERE CustNo = :A AND OrderNo > :B AND OrderNo < :C"));
    TfrmSQLParams form(nullptr);
    form.SetQuery(query);
    form.Param->item(0)->setSelected(true);
    // The middle parameter is left out on purpose, so a change applied to the whole range between
    // the two would show.
    form.Param->item(2)->setSelected(true);
    form.cbDataType->setCurrentIndex(7);
    // Qt sends activated() only when a user picks an entry. setCurrentIndex() alone does not, so
    // the test sends it.
    emit form.cbDataType->activated(7);
    QCOMPARE(int(query->Params().Items(0)->DataType()), int(ftSmallint));
    QCOMPARE(int(query->Params().Items(1)->DataType()), int(ftUnknown));
    QCOMPARE(int(query->Params().Items(2)->DataType()), int(ftSmallint));
    // A typed value goes into both and makes them asked for before printing.
    Type(form.edValue, QStringLiteral("1001"));
    QVERIFY(form.edValueExit());
    QCOMPARE(query->Params().Items(0)->Value(), QVariant(1001));
    QCOMPARE(query->Params().Items(2)->Value(), QVariant(1001));
    QVERIFY(query->Params().Items(0)->Bound() && query->Params().Items(2)->Bound());
    QVERIFY(!query->Params().Items(1)->Bound());
    QVERIFY(form.rbRuntime->isChecked());
    // Too large for a small integer: refused for both, nothing cut to 16 bits.
    Type(form.edValue, QStringLiteral("70000"));
    // A small integer ends at 32767. Cut to 16 bits, 70000 would become 4464 and look like a
    // proper value.
    QVERIFY(!form.edValueExit());
    QCOMPARE(query->Params().Items(0)->Value(), QVariant(1001));
    QCOMPARE(query->Params().Items(2)->Value(), QVariant(1001));
}

// The value is typed but the edit is not left explicitly, so OK itself has to try to store it. A
// refusal keeps ModalResult at 0 and the parameter null.
void TestParamDialogs::editorOkStaysOpenOnAValueThatIsRefused()
{
    TParamsFixture f;
    TQuery* query = f.AddQuery(QStringLiteral("SELECT * FROM Orders WHERE SaleDate = :Day"));
    query->Params().Items(0)->SetDataType(ftDate);
    TfrmSQLParams form(nullptr);
    form.SetQuery(query);
    form.Param->item(0)->setSelected(true);
    Type(form.edValue, QStringLiteral("not a date"));
    form.btnOk->click();
    QCOMPARE(form.ModalResult(), 0);
    QVERIFY(query->Params().Items(0)->IsNull());
    Type(form.edValue, QStringLiteral("2024-03-05"));
    form.btnOk->click();
    QCOMPARE(form.ModalResult(), int(mrOk));
    QCOMPARE(query->Params().Items(0)->Value(), QVariant(QDate(2024, 3, 5)));
}

void TestParamDialogs::screenshots()
{
    TParamsFixture f(4);
    TfrmParamSet prompt(nullptr);
    prompt.SetParams(&f.list);
    prompt.show();
    QVERIFY(prompt.grab().save(ScreenshotPath("paramprompt.png")));
    // Twenty-four rows would need 4 + 480 + 65 = 549, above the limit of 465, so this picture
    // shows the prompt at its full height.
    TParamsFixture many(24);
    TfrmParamSet scrolling(nullptr);
    scrolling.SetParams(&many.list);
    scrolling.show();
    QApplication::processEvents();
    QVERIFY(scrolling.grab().save(ScreenshotPath("paramprompt-scrolling.png")));

    TParamsFixture g;
    TQuery* query = g.AddQuery(
        QStringLiteral("SELECT * FROM Orders WHERE CustNo = :CustNo AND SaleDate > :Since"));
    // Only the first parameter gets a value; the second stays unbound, as one that comes from a
    // master.
    query->Params().Items(0)->SetAsInteger(1001);
    TfrmSQLParams editor(nullptr);
    editor.SetQuery(query);
    editor.show();
    QVERIFY(editor.grab().save(ScreenshotPath("parameditor.png")));
}

// Makes the QApplication that the widgets need and runs the slots. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestParamDialogs)
#include "tst_paramdialogs.moc"
