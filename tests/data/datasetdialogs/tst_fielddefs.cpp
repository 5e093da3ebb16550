// The field-definition dialog: persistent fields named by data set and column, kept on a second
// run, freed when their column is gone, kept when the columns cannot be read; the edits the
// field's class allows.

#include "../demotables.h"

#include "data/fielddefdialog.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/dialogs/scripteddialoghandler.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QtTest>

namespace {

// Stands in for the report: the owner holds the data sets and the fields the dialog makes for
// them, while the scripted handler records each message.
struct TFieldsFixture
{
    TObjectComponent owner;
    TScriptedDialogHandler dialogs;

    TTable* Table(const char* name, const char* tableName)
    {
        return NewDemoTable(&owner, QLatin1String(name), QLatin1String(tableName));
    }
    // The field objects the owner holds for `dataSet`, by component name.
    QStringList FieldNames(TDataSet* dataSet) const
    {
        // The names come in the owner's component order, so a comparison with a fixed list also
        // checks the order in which the fields were made. Data sets and fields of other data sets
        // are skipped.
        QStringList names;
        for (TComponent* component : owner.ComponentList())
            if (auto* field = qobject_cast<TField*>(component->object());
                field && field->DataSet() == dataSet)
                names.append(field->Name());
        return names;
    }
    // Runs the dialog on `dataSet` as the field button does.
    QList<TField*> Run(TDataSet* dataSet)
    {
        // The form is not shown, as SetDataSet already does the work. It is destroyed on return,
        // so the returned pointers are usable only because the fields belong to the data set's
        // owner and not to the form.
        TfrmFieldDef form(nullptr);
        form.SetDataSet(dataSet);
        return form.ListedFields();
    }
};

// Making an item current from code emits no itemClicked, so the signal is sent by hand. The row is
// made current first, so that a slot reading the current row finds the clicked one. A name that is
// not listed fails the test but returns only from this helper.
void ClickField(TfrmFieldDef& form, const QString& fieldName)
{
    const QList<QListWidgetItem*> items = form.Fields->findItems(fieldName, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(fieldName));
    form.Fields->setCurrentItem(items.first());
    emit form.Fields->itemClicked(items.first());
}

} // namespace

// Most tests go through Run, where SetDataSet matches the owner's field objects with the columns:
// it makes what is lacking, keeps what fits and frees what has no column. The tests of the edits
// keep a form of their own, because they need its widgets after SetDataSet.
class TestFieldDefs : public QObject
{
    Q_OBJECT

private slots:
    void fieldsAreNamedAfterDataSetAndColumn();
    void secondRunCreatesNothing();
    void fieldOfADroppedColumnIsFreed();
    void failedReadKeepsThePersistentFields();
    void editsFollowTheFieldClass_data();
    void editsFollowTheFieldClass();
    void screenshot();
};

void TestFieldDefs::fieldsAreNamedAfterDataSetAndColumn()
{
    TFieldsFixture f;
    auto* query = new TQuery(&f.owner);
    // A query named Table1 shows that the prefix is the component's name and has nothing to do
    // with its class.
    query->SetName(QStringLiteral("Table1"));
    query->SetDatabaseName(QStringLiteral("DEMO"));
    query->SetSQL({QStringLiteral(
        "SELECT CustNo AS \"Cust No\", Company AS \"Name-Of Firm\", City FROM Customers")});
    // The owner already holds the first name a field would get.
    auto* taken = new TTable(&f.owner);
    // The holder of the name is a table, not a field: a field name has to be unique among all the
    // owner's components. "Cust No" would give Table1_Cust_No, which is taken, so a 1 is appended.
    taken->SetName(QStringLiteral("Table1_Cust_No"));
    const QList<TField*> fields = f.Run(query);
    QCOMPARE(fields.size(), 3);
    // Only the component name is adapted. FieldName keeps the column's name with its blank, since
    // it has to match the column.
    QCOMPARE(fields[0]->FieldName(), QStringLiteral("Cust No"));
    QCOMPARE(fields[0]->Name(), QStringLiteral("Table1_Cust_No1"));
    // Characters no name may hold become "_" as blanks do.
    QCOMPARE(fields[1]->Name(), QStringLiteral("Table1_Name_Of_Firm"));
    QCOMPARE(fields[2]->Name(), QStringLiteral("Table1_City"));
    for (TField* field : fields) {
        QCOMPARE(field->Owner(), static_cast<TComponent*>(&f.owner));
        QCOMPARE(field->DataSet(), query);
    }
    QVERIFY(!query->Active());
    // With field objects of its own, the query no longer works with default fields.
    QVERIFY(!query->DefaultFields());
    QVERIFY2(f.dialogs.Requests().isEmpty(), "no message");
}

void TestFieldDefs::secondRunCreatesNothing()
{
    TFieldsFixture f;
    TTable* orders = f.Table("Orders", "Orders");
    const QList<TField*> first = f.Run(orders);
    QCOMPARE(f.FieldNames(orders),
             (QStringList{"Orders_OrderNo", "Orders_CustNo", "Orders_SaleDate", "Orders_ShipDate",
                          "Orders_ShipVia", "Orders_Freight", "Orders_Paid"}));
    auto* freight = qobject_cast<TNumericField*>(orders->FindField(QStringLiteral("Freight")));
    QVERIFY(freight);
    // The format serves as a mark: a field that was freed and made anew would come back without
    // it.
    freight->SetDisplayFormat(QStringLiteral("#,##0.00"));
    const int components = f.owner.ComponentCount();
    const QList<TField*> second = f.Run(orders);
    // This compares pointers, so the second run must list the very same objects and in the same
    // order. The component count shows that no extra ones were added beside them.
    QCOMPARE(second, first);
    QCOMPARE(f.owner.ComponentCount(), components);
    QCOMPARE(freight->DisplayFormat(), QStringLiteral("#,##0.00"));
    QVERIFY(!orders->Active());
}

void TestFieldDefs::fieldOfADroppedColumnIsFreed()
{
    TFieldsFixture f;
    TTable* customers = f.Table("Customers", "Customers");
    // The first run makes the fields for the real columns, so the Fax field added next is the only
    // one without a column.
    f.Run(customers);
    // A field whose column the table no longer has, as after a column was dropped.
    auto* fax = new TStringField(&f.owner);
    fax->SetName(QStringLiteral("Customers_Fax"));
    fax->SetFieldName(QStringLiteral("Fax"));
    fax->SetDataSet(customers);
    // A QPointer turns null when its object is destroyed, which tells a freed field from one that
    // was merely taken off the list.
    QPointer<TField> dropped(fax);
    const int components = f.owner.ComponentCount();
    const QList<TField*> listed = f.Run(customers);
    QVERIFY(!dropped);
    QCOMPARE(f.owner.ComponentCount(), components - 1);
    // The freed field must not leave a null entry behind, nor push CustNo from the first place.
    QVERIFY(!listed.contains(nullptr));
    QCOMPARE(listed.first()->FieldName(), QStringLiteral("CustNo"));
    QVERIFY(!customers->FindField(QStringLiteral("Fax")));
    // Without it the table opens again.
    customers->Open();
    QVERIFY(customers->RecordCount() > 0);
    customers->Close();
    QVERIFY2(f.dialogs.Requests().isEmpty(), "no message");
}

void TestFieldDefs::failedReadKeepsThePersistentFields()
{
    TFieldsFixture f;
    TTable* table = f.Table("Archive", "NoSuchTable");
    auto* amount = new TFloatField(&f.owner);
    amount->SetName(QStringLiteral("Archive_Amount"));
    amount->SetFieldName(QStringLiteral("Amount"));
    amount->SetDisplayFormat(QStringLiteral("0.00"));
    amount->SetDataSet(table);
    QPointer<TField> kept(amount);
    // Neither opening nor reading the columns works: the reason is shown, nothing is freed.
    f.dialogs.AnswerMessage(mrOk, QStringLiteral("NoSuchTable"));
    const QList<TField*> listed = f.Run(table);
    QVERIFY2(f.dialogs.Problems().isEmpty(), qPrintable(f.dialogs.Problems().join('\n')));
    // Nothing pending means that the message did come. Without this check a read that failed
    // silently would pass.
    QCOMPARE(f.dialogs.PendingAnswers(), 0);
    QVERIFY(kept);
    QCOMPARE(amount->DisplayFormat(), QStringLiteral("0.00"));
    // With no columns to go by, the list falls back on the fields the data set already has.
    QCOMPARE(listed, QList<TField*>{amount});
}

// display and precision tell whether the matching edit is enabled for the field. Strings and dates
// have neither property, integers have only the display format, and currency and float fields have
// both.
void TestFieldDefs::editsFollowTheFieldClass_data()
{
    QTest::addColumn<QString>("tableName");
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<bool>("display");
    QTest::addColumn<bool>("precision");
    QTest::newRow("string field: neither") << "Customers"
                                           << "Company" << false << false;
    QTest::newRow("date field: neither") << "Customers"
                                         << "CustomerSince" << false << false;
    QTest::newRow("integer field: display format") << "Customers"
                                                   << "CustNo" << true << false;
    QTest::newRow("currency field: both") << "Customers"
                                          << "CreditLimit" << true << true;
    QTest::newRow("float field: both") << "OrderLines"
                                       << "Discount" << true << true;
}

void TestFieldDefs::editsFollowTheFieldClass()
{
    QFETCH(QString, tableName);
    QFETCH(QString, fieldName);
    QFETCH(bool, display);
    QFETCH(bool, precision);
    TFieldsFixture f;
    TTable* table = f.Table("Table1", qPrintable(tableName));
    TfrmFieldDef form(nullptr);
    form.SetDataSet(table);
    // The first entry is selected; the edits wait for a click.
    QCOMPARE(form.Fields->currentRow(), 0);
    // A selected row is not enough to enable the edits, which is why the test goes on with
    // ClickField.
    QVERIFY(!form.edDisplay->isEnabled() && !form.edPrecision->isEnabled());
    ClickField(form, fieldName);
    TField* field = form.SelectedField();
    QVERIFY(field);
    QCOMPARE(field->FieldName(), fieldName);
    QCOMPARE(form.edDisplay->isEnabled(), display);
    QCOMPARE(form.edPrecision->isEnabled(), precision);
    QCOMPARE(form.edDisplay->text(), QString());
    // A new currency or float field shows 15. A field without a precision shows 0.
    QCOMPARE(form.edPrecision->value(), precision ? 15 : 0);
    // Typing writes at once, where the class has the property.
    form.edDisplay->setText(QStringLiteral("#,##0"));
    // Both edits are written for each row, even where they are disabled, since a disabled widget
    // still takes values from code. The casts below then check only the properties the class has.
    form.edPrecision->setValue(6);
    if (auto* numeric = qobject_cast<TNumericField*>(field))
        QCOMPARE(numeric->DisplayFormat(), QStringLiteral("#,##0"));
    if (auto* floating = qobject_cast<TFloatField*>(field))
        QCOMPARE(floating->Precision(), 6);
    // Coming back to the field shows what it holds now.
    const QString other = form.Fields->item(0)->text() == fieldName ? form.Fields->item(1)->text()
                                                                    : form.Fields->item(0)->text();
    // A detour over another entry makes the dialog fill the edits again from the field. CustNo is
    // the first entry of Customers, so its own row takes the second entry for this, while Company
    // takes the first.
    ClickField(form, other);
    ClickField(form, fieldName);
    // What was typed for a field without the property is lost: Company comes back with an empty
    // format and precision 0, although "#,##0" and 6 were entered.
    QCOMPARE(form.edDisplay->text(), display ? QStringLiteral("#,##0") : QString());
    QCOMPARE(form.edPrecision->value(), precision ? 6 : 0);
}

void TestFieldDefs::screenshot()
{
    TFieldsFixture f;
    TTable* table = f.Table("OrderLines", "OrderLines");
    TfrmFieldDef form(nullptr);
    form.SetDataSet(table);
    // Discount is a float field, so the picture shows both edits enabled.
    ClickField(form, QStringLiteral("Discount"));
    form.show();
    const QString folder = QStringLiteral(KEL_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    // grab() renders the form into a pixmap. mkpath() also succeeds when the folder exists, so a
    // repeated run replaces the picture.
    QVERIFY(form.grab().save(folder + QStringLiteral("/fielddef.png")));
}

QTEST_MAIN(TestFieldDefs)
#include "tst_fielddefs.moc"
