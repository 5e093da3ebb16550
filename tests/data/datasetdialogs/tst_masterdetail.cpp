// The master-detail link dialog: the pairs it reads from MasterFields, Add, Delete and Clear,
// another index, and what OK and Cancel leave in the detail table.

#include "../demotables.h"

#include "data/masterdetaildialog.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/dialogs/scripteddialoghandler.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

// Returns the rows from top to bottom, so comparing with a list checks the order as well as the
// content.
QStringList Texts(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

// Clicks the entry `text` of a list as the user would.
void Click(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(text));
    // setCurrentItem alone emits no itemClicked, so the signal follows by hand once the item is
    // current.
    list->setCurrentItem(items.first());
    emit list->itemClicked(items.first());
}

void ChooseIndex(QComboBox* indexes, const QString& name)
{
    const int index = indexes->findText(name);
    QVERIFY2(index >= 0, qPrintable(name));
    // A QComboBox reports a change only when the index differs from the current one, so choosing
    // the entry that is already shown triggers nothing.
    indexes->setCurrentIndex(index);
}

// Customers as master, Orders as its detail, on the demo data.
struct TLinkFixture
{
    // The owner has to stay the first member: members are initialised in the order of their
    // declaration, and the initialisers of customers and orders call Table(), which uses it.
    TObjectComponent owner;
    TTable* customers = Table("Customers", "Customers");
    TTable* orders = Table("Orders", "Orders");
    TScriptedDialogHandler dialogs;

    TTable* Table(const char* name, const char* tableName)
    {
        return NewDemoTable(&owner, QLatin1String(name), QLatin1String(tableName));
    }
    // The master's fields in the master list's order.
    QStringList SortedMasterFields(TDataSet* master, const QStringList& without)
    {
        // Opens the master for a moment to read its column names and closes it again, so this has
        // to be called before Run and not while the dialog is using the master.
        master->Open();
        QStringList names = master->GetFieldNames();
        master->Close();
        for (const QString& name : without)
            names.removeAll(name);
        // The dialog lists the master's fields alphabetically without regard to case, so the
        // expected names get the same order here. The names in `without` are those already used in
        // a pair.
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        return names;
    }
    // Runs the dialog; `act` plays the user on it before it closes with `result`.
    void Run(TDataSet* master, TTable* detail, TModalResult result,
             const std::function<void(TfrmMasterDetail&)>& act)
    {
        // The answer is registered before Execute, which runs the dialog to its end. Capturing act
        // by reference works because the answer is used up before Run returns.
        dialogs.AnswerModal(
            result,
            [&](QWidget* window) {
                auto* form = qobject_cast<TfrmMasterDetail*>(window);
                QVERIFY(form);
                // The master is open while the dialog runs.
                QVERIFY(master->Active());
                act(*form);
            },
            QStringLiteral("frmMasterDetail"));
        TfrmMasterDetail form(nullptr);
        form.Execute(master, detail);
        QVERIFY2(dialogs.Problems().isEmpty(), qPrintable(dialogs.Problems().join('\n')));
        // A dialog that did not appear would leave its answer pending, and the checks in act would
        // be skipped unnoticed.
        QCOMPARE(dialogs.PendingAnswers(), 0);
        // Execute opened the master itself and must close it again, whatever the result was.
        QVERIFY(!master->Active());
    }
};

} // namespace

// Apart from the NextToken tests and the two with a master that is null or cannot be opened, the
// tests prepare the detail table, let Run play the user and then compare. Checks inside the answer
// look at the dialog's lists and buttons, while checks after Run look at what reached the table.
class TestMasterDetail : public QObject
{
    Q_OBJECT

private slots:
    void nextTokenCutsAtSemicolons_data();
    void nextTokenCutsAtSemicolons();
    void opensWithThePairsOfMasterFields();
    void okWritesThePairsAndTheIndex_data();
    void okWritesThePairsAndTheIndex();
    void cancelLeavesTheDetailAsItWas();
    void deleteAndClearGiveTheFieldsBack();
    void anotherIndexDropsThePairs();
    void withoutMasterOnlyAMessage();
    void masterThatCannotOpenStillShowsTheDialog();
    void screenshot();
};

void TestMasterDetail::nextTokenCutsAtSemicolons_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tokens");
    QTest::newRow("one name") << "CustNo" << QStringList{"CustNo"};
    QTest::newRow("two names") << "CustNo;OrderNo" << QStringList{"CustNo", "OrderNo"};
    // An empty name in the middle counts as a token, so the names after it keep their position.
    QTest::newRow("empty name between") << "A;;B" << QStringList{"A", "", "B"};
    // No empty token follows the last semicolon, because cutting off "A;" leaves an empty text and
    // the loop in the test ends there.
    QTest::newRow("trailing semicolon") << "A;" << QStringList{"A"};
    // Far past 255 characters: nothing is cut off.
    QStringList many;
    // Ten names of 18 characters, fifty of 19 and 59 semicolons make 1189 characters.
    for (int i = 0; i < 60; ++i)
        many.append(QStringLiteral("MasterFieldNumber%1").arg(i));
    QTest::newRow("a list of 1200 characters") << many.join(';') << many;
}

void TestMasterDetail::nextTokenCutsAtSemicolons()
{
    QFETCH(QString, text);
    QFETCH(QStringList, tokens);
    QStringList got;
    // NextToken takes the text by reference and removes the token with its semicolon, and the loop
    // ends only because of that. "A;;B" gives "A" and leaves ";B", gives "" and leaves "B", then
    // gives "B" and leaves nothing.
    while (!text.isEmpty())
        got.append(NextToken(text));
    QCOMPARE(got, tokens);
}

void TestMasterDetail::opensWithThePairsOfMasterFields()
{
    TLinkFixture f;
    f.orders->SetIndexName(QStringLiteral("ByCustomer")); // CustNo;OrderNo
    // One name for an index of two fields: CustNo is paired with the first index field, and
    // OrderNo stays free in the detail list.
    f.orders->SetMasterFields(QStringLiteral("CustNo"));
    // A paired field is gone from the master list, so CustNo is left out of the expected names.
    const QStringList master = f.SortedMasterFields(f.customers, {"CustNo"});
    f.Run(f.customers, f.orders, mrCancel, [&](TfrmMasterDetail& form) {
        QCOMPARE(form.Indexes->currentText(), QStringLiteral("ByCustomer"));
        QCOMPARE(form.Indexes->itemText(0), QStringLiteral("Primary"));
        QCOMPARE(Texts(form.JoinedFields), QStringList{"CustNo -> CustNo"});
        QCOMPARE(Texts(form.Detail), QStringList{"OrderNo"});
        QCOMPARE(Texts(form.Master), master);
        // Add waits for a choice in both lists and Delete for a chosen pair. Clear needs only that
        // there are pairs.
        QVERIFY(!form.btnAdd->isEnabled());
        QVERIFY(!form.btnDelete->isEnabled());
        QVERIFY(form.btnClear->isEnabled());
    });
}

void TestMasterDetail::okWritesThePairsAndTheIndex_data()
{
    QTest::addColumn<QString>("index");
    QTest::addColumn<QStringList>("pairs");
    QTest::addColumn<QString>("masterFields");
    QTest::addColumn<QString>("indexName");
    QTest::newRow("two pairs on ByCustomer")
        << "ByCustomer" << QStringList{"CustNo", "OrderNo"} << "CustNo;OrderNo"
        << "ByCustomer";
    // Primary is merely the text of the first entry. The table names its primary index by an empty
    // IndexName, so the text must not be written to it.
    QTest::newRow("primary index gives an empty IndexName")
        << "Primary" << QStringList{"OrderNo"} << "OrderNo"
        << "";
    // The index is written even when there are no pairs, and MasterFields becomes empty.
    QTest::newRow("no pairs") << "BySaleDate" << QStringList{} << ""
                              << "BySaleDate";
}

void TestMasterDetail::okWritesThePairsAndTheIndex()
{
    QFETCH(QString, index);
    QFETCH(QStringList, pairs);
    QFETCH(QString, masterFields);
    QFETCH(QString, indexName);
    TLinkFixture f;
    // A query serves as master here, so the dialog must not depend on the master being a table.
    auto* master = new TQuery(&f.owner);
    master->SetName(QStringLiteral("OrderList"));
    master->SetDatabaseName(QStringLiteral("DEMO"));
    master->SetSQL({QStringLiteral("SELECT CustNo, OrderNo, SaleDate FROM Orders")});
    // The detail starts with an order given by IndexFieldNames. OK has to replace it with the
    // chosen IndexName, which is why IndexFieldNames is expected to be empty at the end.
    f.orders->SetIndexFieldNames(QStringLiteral("SaleDate"));
    f.Run(master, f.orders, mrOk, [&](TfrmMasterDetail& form) {
        ChooseIndex(form.Indexes, index);
        for (const QString& name : pairs) {
            // The first row is the right one each time, because Add takes the paired field out of
            // the detail list. On ByCustomer that is CustNo in the first round and OrderNo in the
            // second.
            Click(form.Detail, form.Detail->item(0)->text());
            Click(form.Master, name);
            QVERIFY(form.btnAdd->isEnabled());
            form.btnAdd->click();
            // Add uses up both choices, so the button stays disabled until a new field is picked
            // on each side.
            QVERIFY(!form.btnAdd->isEnabled());
        }
    });
    QCOMPARE(f.orders->MasterFields(), masterFields);
    QCOMPARE(f.orders->IndexName(), indexName);
    QCOMPARE(f.orders->IndexFieldNames(), QString());
}

void TestMasterDetail::cancelLeavesTheDetailAsItWas()
{
    TLinkFixture f;
    f.orders->SetIndexFieldNames(QStringLiteral("CustNo"));
    f.orders->SetMasterFields(QStringLiteral("CustNo"));
    // Both the index and the pairs are changed before Cancel, so the checks below would notice
    // either of them being written while the dialog is still open.
    f.Run(f.customers, f.orders, mrCancel, [&](TfrmMasterDetail& form) {
        ChooseIndex(form.Indexes, QStringLiteral("BySaleDate"));
        form.btnClear->click();
    });
    QCOMPARE(f.orders->MasterFields(), QStringLiteral("CustNo"));
    QCOMPARE(f.orders->IndexFieldNames(), QStringLiteral("CustNo"));
    QCOMPARE(f.orders->IndexName(), QString());
}

void TestMasterDetail::deleteAndClearGiveTheFieldsBack()
{
    TLinkFixture f;
    auto* master = new TQuery(&f.owner);
    master->SetName(QStringLiteral("OrderList"));
    master->SetDatabaseName(QStringLiteral("DEMO"));
    // The columns are selected in reverse alphabetical order, so the sorted master list expected
    // below cannot come from the column order by chance.
    master->SetSQL({QStringLiteral("SELECT SaleDate, OrderNo, CustNo FROM Orders")});
    f.orders->SetIndexName(QStringLiteral("ByCustomer"));
    f.orders->SetMasterFields(QStringLiteral("CustNo;OrderNo"));
    f.Run(master, f.orders, mrCancel, [&](TfrmMasterDetail& form) {
        QCOMPARE(Texts(form.JoinedFields), (QStringList{"CustNo -> CustNo", "OrderNo -> OrderNo"}));
        // Both fields of ByCustomer are in pairs, so none is left to link.
        QCOMPARE(Texts(form.Detail), QStringList());
        Click(form.JoinedFields, QStringLiteral("CustNo -> CustNo"));
        QVERIFY(form.btnDelete->isEnabled());
        form.btnDelete->click();
        // Back on top of the detail list, and in its sorted place among the master's fields.
        QCOMPARE(Texts(form.Detail), QStringList{"CustNo"});
        // OrderNo is still in a pair and therefore not listed.
        QCOMPARE(Texts(form.Master), (QStringList{"CustNo", "SaleDate"}));
        QCOMPARE(Texts(form.JoinedFields), QStringList{"OrderNo -> OrderNo"});
        // The chosen pair is gone and no other takes its place, so a second Delete needs a new
        // click.
        QVERIFY(!form.btnDelete->isEnabled());
        // Clear puts the remaining pair back the same way: first the one deleted last on top.
        form.btnClear->click();
        // Delete had put CustNo back, and Clear now puts OrderNo above it. The list is therefore
        // not in the order of the index, which is CustNo, OrderNo.
        QCOMPARE(Texts(form.Detail), (QStringList{"OrderNo", "CustNo"}));
        QCOMPARE(Texts(form.Master), (QStringList{"CustNo", "OrderNo", "SaleDate"}));
        QCOMPARE(form.JoinedFields->count(), 0);
        QVERIFY(!form.btnClear->isEnabled() && !form.btnDelete->isEnabled());
    });
}

void TestMasterDetail::anotherIndexDropsThePairs()
{
    TLinkFixture f;
    f.orders->SetIndexName(QStringLiteral("ByCustomer"));
    f.orders->SetMasterFields(QStringLiteral("CustNo"));
    // Nothing is left out, because dropping the pairs must return CustNo to the master list.
    const QStringList master = f.SortedMasterFields(f.customers, {});
    f.Run(f.customers, f.orders, mrOk, [&](TfrmMasterDetail& form) {
        ChooseIndex(form.Indexes, QStringLiteral("BySaleDate"));
        QCOMPARE(form.JoinedFields->count(), 0);
        // BySaleDate has a single field, and the fields of ByCustomer must not linger in the list.
        QCOMPARE(Texts(form.Detail), QStringList{"SaleDate"});
        QCOMPARE(Texts(form.Master), master);
        QVERIFY(!form.btnClear->isEnabled());
    });
    // The dialog ends with OK, so the dropped pairs also clear the old MasterFields: a link made
    // for ByCustomer does not pass to the new index.
    QCOMPARE(f.orders->MasterFields(), QString());
    QCOMPARE(f.orders->IndexName(), QStringLiteral("BySaleDate"));
}

void TestMasterDetail::withoutMasterOnlyAMessage()
{
    TLinkFixture f;
    f.dialogs.AnswerMessage(mrOk, QStringLiteral("Master not assigned"));
    TfrmMasterDetail form(nullptr);
    form.Execute(nullptr, f.orders);
    QVERIFY2(f.dialogs.Problems().isEmpty(), qPrintable(f.dialogs.Problems().join('\n')));
    // Exactly one request, the message, shows that Execute returned without running the dialog.
    QCOMPARE(f.dialogs.Requests().size(), 1);
}

void TestMasterDetail::masterThatCannotOpenStillShowsTheDialog()
{
    TLinkFixture f;
    TTable* broken = f.Table("Broken", "NoSuchTable");
    f.orders->SetIndexName(QStringLiteral("ByCustomer"));
    f.orders->SetMasterFields(QStringLiteral("CustNo"));
    // Two answers are registered, for the message about the table and for the dialog that follows
    // it. Run cannot be used here, because it demands an active master while the dialog is up.
    f.dialogs.AnswerMessage(mrOk, QStringLiteral("NoSuchTable"));
    f.dialogs.AnswerModal(mrCancel, [](QWidget* window) {
        auto* form = qobject_cast<TfrmMasterDetail*>(window);
        QCOMPARE(form->Master->count(), 0);
        // With no master fields to pair with, the CustNo of MasterFields forms no pair, so both
        // index fields stay in the detail list.
        QCOMPARE(Texts(form->Detail), (QStringList{"CustNo", "OrderNo"}));
        QCOMPARE(form->JoinedFields->count(), 0);
    });
    TfrmMasterDetail form(nullptr);
    form.Execute(broken, f.orders);
    QVERIFY2(f.dialogs.Problems().isEmpty(), qPrintable(f.dialogs.Problems().join('\n')));
    // The dialog could not show the link, yet Cancel must leave it in the table.
    QCOMPARE(f.orders->MasterFields(), QStringLiteral("CustNo"));
}

void TestMasterDetail::screenshot()
{
    TLinkFixture f;
    f.orders->SetIndexName(QStringLiteral("ByCustomer"));
    f.orders->SetMasterFields(QStringLiteral("CustNo"));
    f.Run(f.customers, f.orders, mrCancel, [](TfrmMasterDetail& form) {
        // A chosen pair enables Delete, so the picture shows the dialog with a link selected. It
        // is taken inside the answer, as the form no longer exists once Run returns.
        Click(form.JoinedFields, QStringLiteral("CustNo -> CustNo"));
        form.show();
        const QString folder = QStringLiteral(KEL_BUILD_DIR "/screenshots");
        QDir().mkpath(folder);
        QVERIFY(form.grab().save(folder + QStringLiteral("/masterdetail.png")));
    });
}

// Supplies main() with the application object that the widgets need. The moc file has to be
// included below because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestMasterDetail)
#include "tst_masterdetail.moc"
