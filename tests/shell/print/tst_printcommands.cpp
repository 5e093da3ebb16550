// The print and preview commands: the run's guard, the design state taken and given back, the
// print conditions of bands, the data opened and closed, and the window the run started with.

#include "../shellfixture.h"

#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/report/displaylist.h"
#include "platform/report/preview.h"
#include "shell/printcommands.h"

#include <QStatusBar>
#include <QtTest>

namespace {

// A design window whose report lists orders, with a print condition on the detail band.
struct PrintFixture : TShellFixture
{
    PrintFixture()
    {
        RegisterShellTestPalette();
        form = NewDesignWindow();
        orders = new TQuery(form);
        orders->SetName(QStringLiteral("Orders"));
        orders->SetDatabaseName(QStringLiteral("DEMO"));
        orders->SetSQL({QStringLiteral("SELECT OrderNo, Freight FROM Orders WHERE OrderNo < 5030 "
                                       "ORDER BY OrderNo")});
        form->Report->SetDataSet(orders);
        detail = AddBand(form);
        detail->Size()->SetHeightValue(50);
        auto* text = new TQRDBText(form);
        text->SetName(QStringLiteral("OrderNoText"));
        text->SetParentComponent(detail);
        text->SetDataSet(orders);
        text->SetDataField(QStringLiteral("OrderNo"));
        SetDesignMode(text);
    }

    // The order numbers the preview shows.
    static QStringList Printed(const TQRPreview& preview)
    {
        QStringList texts;
        for (int i = 0; i < preview.Pages().PageCount(); ++i)
            for (const TQRTextRun& run : preview.Pages().TextRuns(i))
                texts.append(run.text);
        return texts;
    }

    QStringList Expected(const QString& where)
    {
        TQuery check(form);
        check.SetDatabaseName(QStringLiteral("DEMO"));
        check.SetSQL({QStringLiteral("SELECT OrderNo FROM Orders WHERE OrderNo < 5030 AND %1 "
                                     "ORDER BY OrderNo")
                          .arg(where)});
        QStringList values;
        check.Open();
        for (check.First(); !check.Eof(); check.Next())
            values.append(check.FieldByName(QStringLiteral("OrderNo"))->AsString());
        return values;
    }

    TfrmKelDesign* form = nullptr;
    TQuery* orders = nullptr;
    TQRBand* detail = nullptr;
};

} // namespace

class TestPrintCommands : public QObject
{
    Q_OBJECT

private slots:
    void previewRunsWithConditionAndGivesEverythingBack();
    void conditionsThatDoNotDecide_data();
    void conditionsThatDoNotDecide();
    void dataSetThatFailsStopsTheRun();
    void printWithoutPrinterAsksForAFile();
};

void TestPrintCommands::previewRunsWithConditionAndGivesEverythingBack()
{
    PrintFixture f;
    QVERIFY(f.form);
    f.detail->SetHint(QStringLiteral("Orders.Freight > 50"));
    int earlierHandlerCalls = 0;
    f.detail->BeforePrint = [&](TQRCustomBand*, bool&) { ++earlierHandlerCalls; };
    // Each control's design state before the run, the status bar's included.
    QHash<TControl*, bool> before;
    for (TComponent* c : f.form->ComponentList())
        if (auto* control = qobject_cast<TControl*>(c->object()))
            before.insert(control, control->Designing());
    QVERIFY(before.value(f.detail));

    bool ran = false;
    f.dialogs.AnswerModal(
        mrOk,
        [&](QWidget* window) {
            ran = true;
            auto* preview = qobject_cast<TQRPreview*>(window);
            QVERIFY(preview);
            QCOMPARE(PrintFixture::Printed(*preview), f.Expected(QStringLiteral("Freight > 50")));
            // While the run is on: the guard is set, the controls do not design, the band has
            // the condition's handler, the data is open.
            QVERIFY(f.main->FPrinting);
            QVERIFY(!f.detail->Designing());
            QVERIFY(f.orders->Active());
            // A second command does nothing; the window will not close.
            const int requests = int(f.dialogs.Requests().size());
            f.main->KelPrintClick();
            f.main->KelPreviewClick();
            QCOMPARE(int(f.dialogs.Requests().size()), requests);
            QVERIFY(!f.form->close());
            QVERIFY(f.form->isVisible());
        },
        QStringLiteral("QRPreview"));
    f.main->KelPreviewClick();
    QVERIFY(ran);
    QVERIFY2(f.dialogs.Problems().isEmpty(), qPrintable(f.dialogs.Problems().join('\n')));

    // Afterwards: guard clear, data closed, every control as it was, the earlier handler back.
    QVERIFY(!f.main->FPrinting);
    QVERIFY(!f.orders->Active());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(it.key()->Designing(), it.value());
    QVERIFY(f.detail->BeforePrint);
    QCOMPARE(earlierHandlerCalls, 0); // replaced for the run
    bool print = true;
    f.detail->BeforePrint(f.detail, print);
    QCOMPARE(earlierHandlerCalls, 1);
}

void TestPrintCommands::conditionsThatDoNotDecide_data()
{
    QTest::addColumn<QString>("condition");
    QTest::newRow("number") << "Orders.Freight";
    QTest::newRow("text") << "'yes'";
    QTest::newRow("syntax error") << "Orders.Freight >";
    QTest::newRow("no condition") << "";
}

void TestPrintCommands::conditionsThatDoNotDecide()
{
    QFETCH(QString, condition);
    PrintFixture f;
    f.detail->SetHint(condition);
    QStringList printed;
    f.dialogs.AnswerModal(mrOk, [&](QWidget* window) {
        printed = PrintFixture::Printed(*qobject_cast<TQRPreview*>(window));
        // Only a band with a condition is given a handler.
        QCOMPARE(bool(f.detail->BeforePrint), !condition.isEmpty());
    });
    f.main->KelPreviewClick();
    QCOMPARE(printed, f.Expected(QStringLiteral("1 = 1")));
    QVERIFY(!f.detail->BeforePrint);
}

void TestPrintCommands::dataSetThatFailsStopsTheRun()
{
    PrintFixture f;
    auto* broken = new TTable(f.form);
    broken->SetName(QStringLiteral("Broken"));
    broken->SetDatabaseName(QStringLiteral("DEMO"));
    broken->SetTableName(QStringLiteral("NoSuchTable"));
    // The opener's message, then nothing: no preview is shown.
    f.dialogs.AnswerMessage(mrOk, QStringLiteral("Broken"));
    f.main->KelPreviewClick();
    QVERIFY2(f.dialogs.Problems().isEmpty(), qPrintable(f.dialogs.Problems().join('\n')));
    QCOMPARE(f.dialogs.PendingAnswers(), 0);
    for (const auto& request : f.dialogs.Requests())
        QVERIFY(request.kind != TScriptedDialogHandler::TKind::Modal);
    // The data that did open is closed again, the design state is back.
    QVERIFY(!f.orders->Active());
    QVERIFY(!f.main->FPrinting);
    QVERIFY(f.detail->Designing());
}

void TestPrintCommands::printWithoutPrinterAsksForAFile()
{
    PrintFixture f;
    f.form->Report->SetTag(8); // the label bit: the label dialog comes first
    const QString file = QStringLiteral(KEL_BUILD_DIR "/print-command.pdf");
    QFile::remove(file);
    f.dialogs.AnswerModal(mrOk, {}, QStringLiteral("frmEtiket"));
    f.dialogs.AnswerFile(file);
    f.main->KelPrintClick();
    QVERIFY2(f.dialogs.Problems().isEmpty(), qPrintable(f.dialogs.Problems().join('\n')));
    QVERIFY(QFileInfo(file).size() > 1000);
    QVERIFY(!f.orders->Active());
}

QTEST_MAIN(TestPrintCommands)
#include "tst_printcommands.moc"
