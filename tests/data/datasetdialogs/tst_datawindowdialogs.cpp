// The data window's buttons run the parameter editor, the master-detail dialog and the field
// dialog on the data set of the selected node, and what the dialogs change marks the report.

#include "../datawindow/datawindowfixture.h"

#include "data/fielddefdialog.h"
#include "data/masterdetaildialog.h"
#include "data/parameditor.h"
#include "platform/db/field.h"

#include <QListWidget>
#include <QtTest>

namespace {

// A report with Customers (Table1), Orders (Table2) following Customers, and a query with a
// parameter.
struct TReportSetup : TReportDataSets
{
    // The tree is refreshed after the SQL and the link are set, so the nodes the tests select
    // belong to the finished report.
    explicit TReportSetup(TDataWindowFixture& fixture) : TReportDataSets(fixture)
    {
        query1->SetDatabaseName(QStringLiteral("DEMO"));
        table2->SetMasterSource(FindDataSourceOf(table1));
        query1->SetSQL({QStringLiteral("SELECT OrderNo FROM Orders WHERE CustNo = :CustNo")});
        window->RefreshTree();
        // Cleared as the last step, because the setup above may itself mark the report. Each test
        // then reads Modified as the work of its dialog alone.
        design->Modified = false;
    }
};

} // namespace

// Each test selects a node, registers a scripted answer and clicks a button. The answer must be
// registered first, since click() runs the button's slot before it returns and a modal dialog
// would already be waiting by then. A QVERIFY that fails inside an answer leaves only that lambda,
// so the test body goes on to its own checks.
class TestDataWindowDialogs : public QObject
{
    Q_OBJECT

private slots:
    void parameterButtonEditsTheQueryParameters();
    void masterDetailButtonLinksTheTable();
    void fieldsButtonMakesPersistentFields();
};

void TestDataWindowDialogs::parameterButtonEditsTheQueryParameters()
{
    TDataWindowFixture fixture;
    TReportSetup setup(fixture);
    SelectNode(setup.window, setup.query1);
    fixture.dialogs.AnswerModal(
        mrOk,
        [](QWidget* window) {
            auto* editor = qobject_cast<TfrmSQLParams*>(window);
            QVERIFY(editor);
            QCOMPARE(editor->Param->count(), 1);
            editor->Param->item(0)->setSelected(true);
            editor->cbDataType->setCurrentIndex(6);
            // Setting the index from code does not emit activated(), which a QComboBox sends only
            // for a user's choice, so it is emitted by hand. Entry 6 is the one expected to give
            // ftInteger below.
            emit editor->cbDataType->activated(6);
            editor->edValue->setText(QStringLiteral("1001"));
            // setText() resets the modified flag of a QLineEdit, so the flag has to be set after
            // the text to make the value look typed. edValueExit() then stands in for the edit
            // losing the focus.
            editor->edValue->setModified(true);
            QVERIFY(editor->edValueExit());
        },
        QStringLiteral("frmSQLParams"));
    setup.window->SQLParams->click();
    QVERIFY2(fixture.dialogs.Problems().isEmpty(),
             qPrintable(fixture.dialogs.Problems().join('\n')));
    TParam* custNo = setup.query1->ParamByName(QStringLiteral("CustNo"));
    QCOMPARE(int(custNo->DataType()), int(ftInteger));
    QCOMPARE(custNo->Value(), QVariant(1001));
    QVERIFY(custNo->Bound());
    QVERIFY(setup.design->Modified);
}

void TestDataWindowDialogs::masterDetailButtonLinksTheTable()
{
    TDataWindowFixture fixture;
    TReportSetup setup(fixture);
    SelectNode(setup.window, setup.table2);
    fixture.dialogs.AnswerModal(
        mrOk,
        [](QWidget* window) {
            auto* dialog = qobject_cast<TfrmMasterDetail*>(window);
            QVERIFY(dialog);
            // The index goes first, because another index drops the pairs and changes which detail
            // fields are offered.
            dialog->Indexes->setCurrentIndex(
                dialog->Indexes->findText(QStringLiteral("ByCustomer")));
            // No detail row is picked here, so the call works with the row that is current after
            // the index change.
            dialog->DetailClick();
            const QList<QListWidgetItem*> custNo =
                dialog->Master->findItems(QStringLiteral("CustNo"), Qt::MatchExactly);
            QVERIFY(!custNo.isEmpty());
            dialog->Master->setCurrentItem(custNo.first());
            dialog->btnAdd->click();
        },
        QStringLiteral("frmMasterDetail"));
    setup.window->Button2->click();
    QVERIFY2(fixture.dialogs.Problems().isEmpty(),
             qPrintable(fixture.dialogs.Problems().join('\n')));
    // An answer still pending would mean that the click opened no dialog.
    QCOMPARE(fixture.dialogs.PendingAnswers(), 0);
    QCOMPARE(setup.table2->MasterFields(), QStringLiteral("CustNo"));
    QCOMPARE(setup.table2->IndexName(), QStringLiteral("ByCustomer"));
    QVERIFY(setup.design->Modified);
    // The dialog opens the master to read its fields and has to close it again afterwards.
    QVERIFY(!setup.table1->Active());
}

void TestDataWindowDialogs::fieldsButtonMakesPersistentFields()
{
    TDataWindowFixture fixture;
    TReportSetup setup(fixture);
    SelectNode(setup.window, setup.table1);
    // Declared outside the answer and captured by reference, because the dialog is to be read
    // while it runs and the list is compared after the click.
    QStringList listed;
    fixture.dialogs.AnswerModal(
        mrOk,
        [&](QWidget* window) {
            auto* dialog = qobject_cast<TfrmFieldDef*>(window);
            QVERIFY(dialog);
            for (int row = 0; row < dialog->Fields->count(); ++row)
                listed.append(dialog->Fields->item(row)->text());
        },
        QStringLiteral("frmFieldDef"));
    setup.window->btnFields->click();
    QVERIFY2(fixture.dialogs.Problems().isEmpty(),
             qPrintable(fixture.dialogs.Problems().join('\n')));
    QCOMPARE(listed.first(), QStringLiteral("CustNo"));
    // The field objects belong to the report and go with it into its file.
    TComponent* field = setup.design->FindComponent(QStringLiteral("Table1_CustNo"));
    // The name is the data set's name, "_" and the column, here Table1 and CustNo. FindComponent
    // gives the component, and the field itself is reached through object().
    QVERIFY(field && qobject_cast<TField*>(field->object()));
    QCOMPARE(qobject_cast<TField*>(field->object())->DataSet(), setup.table1);
    QVERIFY(setup.design->Modified);
    QVERIFY(!setup.table1->Active());
}

QTEST_MAIN(TestDataWindowDialogs)
#include "tst_datawindowdialogs.moc"
