/*
 * Runs the preview command on a report whose query has parameters, and checks that what is typed
 * into the parameter prompt decides which orders are printed. The fixture builds the design
 * window, the query and a one-field report; each test gives the parameters starting values, queues
 * the answers for the windows it expects and then starts the command. The expected orders come
 * from a second query with the condition written out as plain SQL, so they do not depend on the
 * parameter code. Answers must be queued before the command, since it shows its windows and
 * returns only when they are closed.
 */
#include "paramprinttests.h"

#include "../../shell/shellfixture.h"

#include "data/paramprompt.h"
#include "design/datahelpers.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/report/displaylist.h"
#include "platform/report/preview.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// A design window whose report lists the orders its query selects by two asked-for parameters.
struct TPromptFixture : TShellFixture
{
    // Leaves the query closed and its parameters unset; each test sets them before it starts the
    // run, and some check that the query is closed again afterwards.
    explicit TPromptFixture(const QString& alias, const QString& sql) : alias(alias)
    {
        RegisterShellTestPalette();
        form = NewDesignWindow();
        orders = new TQuery(form);
        orders->SetName(QStringLiteral("Orders"));
        orders->SetDatabaseName(alias);
        orders->SetSQL({sql});
        form->Report->SetDataSet(orders);
        TQRBand* detail = AddBand(form);
        detail->Size()->SetHeightValue(50);
        auto* text = new TQRDBText(form);
        text->SetName(QStringLiteral("OrderNoText"));
        text->SetParentComponent(detail);
        text->SetDataSet(orders);
        text->SetDataField(QStringLiteral("OrderNo"));
        SetDesignMode(text);
    }

    // The order numbers on the preview's pages.
    static QStringList Printed(QWidget* window)
    {
        QStringList texts;
        auto* preview = qobject_cast<TQRPreview*>(window);
        // A marker text instead of an empty list, because an empty list is a valid result:
        // typedTextIsBoundNotSpliced expects no orders at all.
        if (!preview)
            return {QStringLiteral("<no preview>")};
        for (int i = 0; i < preview->Pages().PageCount(); ++i)
            for (const TQRTextRun& run : preview->Pages().TextRuns(i))
                texts.append(run.text);
        return texts;
    }

    // The order numbers of `where`, written out by the test itself.
    QStringList Expected(const QString& where)
    {
        // A query of its own, so the report's query keeps its parameters and stays closed. The
        // condition is SQL text and needs a decimal point even where the test types a comma.
        TQuery check(form);
        check.SetDatabaseName(alias);
        check.SetSQL(
            {QStringLiteral("SELECT OrderNo FROM Orders WHERE %1 ORDER BY OrderNo").arg(where)});
        QStringList values;
        check.Open();
        for (check.First(); !check.Eof(); check.Next())
            values.append(check.FieldByName(QStringLiteral("OrderNo"))->AsString());
        check.Close();
        return values;
    }

    // Types `values` into the prompt's rows, in order, and presses OK.
    static std::function<void(QWidget*)> Typing(const QStringList& values, int* rows = nullptr)
    {
        // The list is copied into the function because it runs later, when the caller's temporary
        // list is gone. `rows` is a bare pointer, so the caller's variable must live until the
        // command has returned.
        return [values, rows](QWidget* window) {
            auto* prompt = qobject_cast<TfrmParamSet*>(window);
            QVERIFY(prompt);
            const QList<QLineEdit*> edits = prompt->Edits();
            if (rows)
                *rows = int(edits.size());
            // Stops at the shorter list, so a missing row does not crash here; the caller sees it
            // in the `rows` count.
            for (int i = 0; i < values.size() && i < edits.size(); ++i) {
                // Calls the enter handler directly and does not rely on real keyboard focus. The
                // old text is cleared before typing; an empty value types nothing and so leaves
                // the row empty.
                prompt->EditEnter(edits[i]);
                edits[i]->clear();
                QTest::keyClicks(edits[i], values[i]);
            }
            prompt->btnOk->click();
            QCOMPARE(prompt->ModalResult(), int(mrOk));
        };
    }

    QString alias;
    TfrmKelDesign* form = nullptr;
    TQuery* orders = nullptr;
};

// The prompt's rows are filled by position, so CustNo must stay before Freight to match the order
// of the values given to Typing.
const QString byCustomerAndFreight = QStringLiteral(
    "SELECT OrderNo FROM Orders WHERE CustNo = :CustNo AND Freight > :Freight ORDER BY OrderNo");

} // namespace

// Qt Test calls this before each test function and each data row, and cleanup after it, so every
// row gets a newly set up prompt.
void TParamPrintTests::init()
{
    InitParamPrompt();
}

void TParamPrintTests::cleanup()
{
    ParamPrompt = nullptr;
    // The rows change the default locale for the whole process; without this the German decimal
    // comma would carry over into the tests that follow.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TParamPrintTests::typedValuesReachThePrintedReport_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("custNo");
    QTest::addColumn<QString>("freight");
    QTest::addColumn<QString>("where");

    QTest::newRow("point locale") << "en_US"
                                  << "1014"
                                  << "20.5"
                                  << "CustNo = 1014 AND Freight > 20.5";
    // The typed 12,75 has to arrive as the number 12.75, as the written condition shows.
    QTest::newRow("comma locale") << "de_DE"
                                  << "1001"
                                  << "12,75"
                                  << "CustNo = 1001 AND Freight > 12.75";
    // A row left empty keeps the value it had.
    QTest::newRow("empty keeps the value") << "en_US"
                                           << "1001"
                                           << ""
                                           << "CustNo = 1001 AND Freight > 0";
}

void TParamPrintTests::typedValuesReachThePrintedReport()
{
    QFETCH(QString, locale);
    QFETCH(QString, custNo);
    QFETCH(QString, freight);
    QFETCH(QString, where);
    // Set before the fixture is built, since widgets take the default locale when they are
    // created.
    QLocale::setDefault(QLocale(locale));
    TPromptFixture f(m_alias, byCustomerAndFreight);
    // Customer 1 is in none of the rows, so a typed number that got lost would show as a wrong
    // list. The freight of 0 is the value the empty row must keep, hence its condition Freight >
    // 0.
    f.orders->ParamByName(QStringLiteral("CustNo"))->SetAsInteger(1);
    f.orders->ParamByName(QStringLiteral("Freight"))->SetAsFloat(0);
    const QStringList expected = f.Expected(where);
    // Guards against a hollow pass: if the condition chose no orders, a report that prints nothing
    // would match it.
    QVERIFY(!expected.isEmpty());

    int rows = 0;
    QStringList printed;
    f.dialogs.AnswerModal(mrOk, TPromptFixture::Typing({custNo, freight}, &rows),
                          QStringLiteral("frmParamSet"));
    f.dialogs.AnswerModal(
        mrOk, [&](QWidget* window) { printed = TPromptFixture::Printed(window); },
        QStringLiteral("QRPreview"));
    f.main->KelPreviewClick();
    QVERIFY2(f.dialogs.Problems().isEmpty(), qPrintable(f.dialogs.Problems().join('\n')));
    QCOMPARE(rows, 2);
    QCOMPARE(printed, expected);
    // The values stay for the next run, and the data is closed again.
    QCOMPARE(f.orders->ParamByName(QStringLiteral("CustNo"))->AsString(), custNo);
    QVERIFY(!f.orders->Active());
}

void TParamPrintTests::typedTextIsBoundNotSpliced()
{
    TPromptFixture f(
        m_alias,
        QStringLiteral("SELECT OrderNo FROM Orders WHERE ShipVia = :Via ORDER BY OrderNo"));
    f.orders->ParamByName(QStringLiteral("Via"))->SetAsString(QStringLiteral("Air"));
    QStringList printed;
    // Spliced into the statement this would select every order.
    f.dialogs.AnswerModal(mrOk, TPromptFixture::Typing({QStringLiteral("x' OR 'a' = 'a")}),
                          QStringLiteral("frmParamSet"));
    f.dialogs.AnswerModal(
        mrOk, [&](QWidget* window) { printed = TPromptFixture::Printed(window); },
        QStringLiteral("QRPreview"));
    f.main->KelPreviewClick();
    QVERIFY2(f.dialogs.Problems().isEmpty(), qPrintable(f.dialogs.Problems().join('\n')));
    // As a bound value the whole text, quotes included, is compared with ShipVia and matches no
    // order. Put between quotes in the statement it would read ShipVia = 'x' OR 'a' = 'a', which
    // is true for each row.
    QCOMPARE(printed, QStringList());
    QCOMPARE(f.orders->ParamByName(QStringLiteral("Via"))->AsString(),
             QStringLiteral("x' OR 'a' = 'a"));
}

void TParamPrintTests::cancelStopsTheRunAndGivesTheValuesBack()
{
    TPromptFixture f(m_alias, byCustomerAndFreight);
    f.orders->ParamByName(QStringLiteral("CustNo"))->SetAsInteger(1001);
    f.orders->ParamByName(QStringLiteral("Freight"))->SetAsFloat(10);
    f.dialogs.AnswerModal(
        mrCancel,
        [](QWidget* window) {
            auto* prompt = qobject_cast<TfrmParamSet*>(window);
            QVERIFY(prompt);
            // The first row is CustNo, the first parameter in the statement.
            QLineEdit* edit = prompt->Edits().at(0);
            edit->clear();
            QTest::keyClicks(edit, QStringLiteral("1014"));
            // Leaving the row makes the prompt take the typed 1014 before Cancel is pressed.
            // Without this step the value might never have changed, and there would be nothing to
            // give back.
            QVERIFY(prompt->EditExit(edit));
        },
        QStringLiteral("frmParamSet"));
    f.main->KelPreviewClick();
    QVERIFY2(f.dialogs.Problems().isEmpty(), qPrintable(f.dialogs.Problems().join('\n')));
    // No preview was asked for.
    QCOMPARE(f.dialogs.PendingAnswers(), 0);
    // The prompt was the single window asked for, so the run stopped there.
    QCOMPARE(int(f.dialogs.Requests().size()), 1);
    // Compared as a value and not as text: the parameter must hold the number 1001 from before the
    // prompt.
    QCOMPARE(f.orders->ParamByName(QStringLiteral("CustNo"))->Value(), QVariant(1001));
    QVERIFY(!f.main->FPrinting);
    QVERIFY(!f.orders->Active());
}
