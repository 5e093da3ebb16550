// The expression builder through its widgets: constants (a string keeps its quotes readable by
// the evaluator), operators and undo, data fields of the root's data sets, function categories,
// functions whose arguments come from nested builders, and bracketed sub-expressions.

#include "../../shell/shellfixture.h"

#include "editors/expressionbuilder.h"
#include "platform/components/datamodule.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/report/evaluator.h"
#include "platform/report/functions.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// The scripted dialog handler passes each open form as a plain QWidget. The static_cast checks
// nothing at run time, so use this only on forms known to be expression builders.
TKelExprBuilder* Builder(QWidget* form)
{
    return static_cast<TKelExprBuilder*>(form);
}

// Picks the constant type before the text is set and the add button clicked. Type 0 inserts the
// text as typed, so tests also use it to insert a field name such as Freight; type 1 puts the text
// in quotes.
void AddConstant(TKelExprBuilder* builder, const QString& text, int type = 0)
{
    builder->ConstantType->setCurrentIndex(type);
    builder->aConstant->setText(text);
    QTest::mouseClick(builder->AddNumeric, Qt::LeftButton);
}

// Finds the button by its object name. The name is only a string here, so renaming a button in the
// form compiles without complaint but leaves findChild with null.
void Click(TKelExprBuilder* builder, const char* button)
{
    QTest::mouseClick(builder->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
}

// Searches the function list as the current category has filled it, so the function must belong to
// that category. A failed QVERIFY marks the test as failed but returns only from this helper; the
// caller still goes on.
void ChooseFunction(TKelExprBuilder* builder, const QString& name)
{
    // The exact match keeps a longer name that merely contains the wanted one from being chosen.
    const QList<QListWidgetItem*> items = builder->AvailableFunc->findItems(name, Qt::MatchExactly);
    QVERIFY(!items.isEmpty());
    builder->AvailableFunc->setCurrentItem(items.first());
}

// A root with two tables whose fields are field objects, so nothing needs opening.
struct TDataRoot
{
    // Passed to the constructor of each table and field added below. Builders keep a pointer to it
    // in FRoot, so a TDataRoot is declared before the builder that uses it and is destroyed after
    // it.
    TDataModule root;

    TDataRoot()
    {
        root.SetName("ReportRoot");
        // Added in the reverse of alphabetical order, so a test can tell a sorted list of data
        // sets from one in order of creation.
        AddTable("Orders", {"OrderNo", "Freight"});
        AddTable("Customers", {"Company", "City"});
    }

    void AddTable(const QString& name, const QStringList& fields)
    {
        auto* table = new TTable(&root);
        table->SetName(name);
        for (const QString& fieldName : fields) {
            auto* field = new TStringField(&root);
            // The component name joins table and field, as in Orders_Freight, which keeps it
            // distinct when two tables share a field name. The builder lists the plain field name
            // set on the next line.
            field->SetName(name + "_" + fieldName);
            field->SetFieldName(fieldName);
            field->SetDataSet(table);
        }
    }
};

} // namespace

// Most tests work on a builder that is never shown and drive it through its child widgets. Nested
// builders open modally inside a click, so their answers must be queued in the scripted handler
// before that click.
class TestExpressionBuilder : public QObject
{
    Q_OBJECT

private slots:
    void constants_data();
    void constants();
    void operatorsAndUndo();
    void clearThenUndoBringsBackTheTextBeforeTheLastInsertion();
    void dataFieldsOfTheRootsDataSets();
    void categories_data();
    void categories();
    void functionCategoryOfItsData_data();
    void functionCategoryOfItsData();
    void functionArgumentsFromNestedBuilders();
    void cancelledArgumentAppendsNothing();
    void bracketedSubExpression();
    void resultAndTextAfterOkAndCancel();
    void screenshot();
};

void TestExpressionBuilder::constants_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("appended");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("number as typed") << 0 << "5"
                                     << "5" << QVariant(5);
    QTest::newRow("string in quotes") << 1 << "Paid"
                                      << "'Paid'" << QVariant("Paid");
    // The typed quote is written twice, giving 'O''Brien' in the expression; the evaluator turns
    // the pair back into one quote, giving O'Brien.
    QTest::newRow("inner quote doubled, read back as typed") << 1 << "O'Brien"
                                                             << "'O''Brien'" << QVariant("O'Brien");
    QTest::newRow("empty string") << 1 << ""
                                  << "''" << QVariant("");
}

void TestExpressionBuilder::constants()
{
    QFETCH(int, type);
    QFETCH(QString, typed);
    QFETCH(QString, appended);
    QFETCH(QVariant, value);
    TKelExprBuilder builder(nullptr);
    // Starting from a non-empty text shows that a constant is appended and does not replace what
    // is there.
    builder.SetText("X = ");
    AddConstant(&builder, typed, type);
    QCOMPARE(builder.Text(), "X = " + appended);
    // The edit must be empty after adding, or the next constant would be typed behind the old one.
    QVERIFY(builder.aConstant->text().isEmpty());

    // Enter in the constant's edit adds it the same way.
    builder.aConstant->setText(typed);
    QTest::keyClick(builder.aConstant, Qt::Key_Return);
    // Nothing is put between two constants: adding 5 twice gives X = 55.
    QCOMPARE(builder.Text(), "X = " + appended + appended);

    TQREvaluator evaluator;
    // Only the single appended constant is evaluated, because the builder's text now holds two of
    // them run together.
    const TQREvResult result = evaluator.Calculate(appended);
    // Both sides are compared as strings, so one check serves numbers and texts alike.
    QCOMPARE(result.AsString(), value.toString());
}

void TestExpressionBuilder::operatorsAndUndo()
{
    TKelExprBuilder builder(nullptr);
    builder.SetText("Total");
    // SetText leaves no undo step, so the text a builder starts with cannot be undone.
    QVERIFY(!builder.Undo->isEnabled());
    Click(&builder, "AddPlus");
    AddConstant(&builder, "5");
    QCOMPARE(builder.Text(), QStringLiteral("Total + 5"));
    // Button2 inserts the less-or-equal operator, as the text expected below shows.
    Click(&builder, "Button2");
    Click(&builder, "AddNot");
    // The two blanks before NOT are intended: each operator brings its own blanks on both sides,
    // so one ends and the next begins with a blank.
    QCOMPARE(builder.Text(), QStringLiteral("Total + 5 <=  NOT "));

    // The four insertions come off one by one, last first: NOT, then the comparison, then 5, then
    // the plus.
    for (const char* expected : {"Total + 5 <= ", "Total + 5", "Total + ", "Total"}) {
        QVERIFY(builder.Undo->isEnabled());
        Click(&builder, "Undo");
        QCOMPARE(builder.Text(), QLatin1String(expected));
    }
    QVERIFY(!builder.Undo->isEnabled());
    // Called directly because a disabled button ignores mouse clicks. With no step left, the call
    // must leave the text alone.
    builder.UndoClick();
    QCOMPARE(builder.Text(), QStringLiteral("Total"));
}

void TestExpressionBuilder::clearThenUndoBringsBackTheTextBeforeTheLastInsertion()
{
    TKelExprBuilder builder(nullptr);
    builder.SetText("A");
    Click(&builder, "AddAnd");
    // Clear leaves no undo step of its own. The only step was saved before AND was inserted, so
    // the next Undo gives A and not the text with AND that was just cleared.
    Click(&builder, "Clear");
    QCOMPARE(builder.Text(), QString());
    Click(&builder, "Undo");
    QCOMPARE(builder.Text(), QStringLiteral("A"));
}

void TestExpressionBuilder::dataFieldsOfTheRootsDataSets()
{
    TDataRoot data;
    TKelExprBuilder builder(nullptr);
    // The root must be set before FormActivate, which fills the data set and field lists from it.
    // It is called by hand since the form is never shown.
    builder.FRoot = &data.root;
    builder.FormActivate();
    // Sorted by name, the first one chosen.
    QCOMPARE(builder.DataSet->count(), 2);
    QCOMPARE(builder.DataSet->itemText(0), QStringLiteral("Customers"));
    QCOMPARE(builder.DataSet->currentIndex(), 0);
    QCOMPARE(builder.DataField->count(), 2);
    QCOMPARE(builder.DataField->item(0)->text(), QStringLiteral("Company"));

    // Adding without a chosen field adds nothing.
    Click(&builder, "AddDatafield");
    QCOMPARE(builder.Text(), QString());
    // Changing the data set refills the field list. Unlike the data sets, the fields keep their
    // order of creation: Freight stays second after OrderNo, though sorting would put it first.
    builder.DataSet->setCurrentIndex(1);
    QCOMPARE(builder.DataField->item(1)->text(), QStringLiteral("Freight"));
    builder.DataField->setCurrentRow(1);
    Click(&builder, "AddDatafield");
    // The inserted field is qualified with its data set's name.
    QCOMPARE(builder.Text(), QStringLiteral("Orders.Freight"));
}

void TestExpressionBuilder::categories_data()
{
    // The category is the row in the FunctionType combo box as well as the number that
    // FunctionCategoryOf returns, with row 0 standing for every function.
    QTest::addColumn<int>("category");

    QTest::newRow("All") << 0;
    QTest::newRow("Math & trig") << 2;
    QTest::newRow("Logical") << 5;
    QTest::newRow("Other") << 7;
}

void TestExpressionBuilder::categories()
{
    QFETCH(int, category);
    TKelExprBuilder builder(nullptr);
    // Ties the row number to its label, since the rest of the test relies on row 2 being category
    // 2.
    QCOMPARE(builder.FunctionType->itemText(2), QStringLiteral("Math & trig"));
    builder.FunctionType->setCurrentIndex(category);
    QStringList expected;
    // The expected names come from the function library itself, so a newly registered function
    // needs no change here.
    for (const TQRFunctionEntry& entry : QRFunctionLibrary())
        if (category == 0 || FunctionCategoryOf(entry.DataText()) == category)
            expected.append(entry.NameText());
    // Sorted with QString's own comparison, which is case-sensitive; the builder's list has to
    // follow the same order.
    std::sort(expected.begin(), expected.end());
    QStringList listed;
    for (int i = 0; i < builder.AvailableFunc->count(); ++i)
        listed.append(builder.AvailableFunc->item(i)->text());
    // Without this check, a category that matched no function would pass as two equal empty lists.
    QVERIFY(!listed.isEmpty());
    QCOMPARE(listed, expected);
    // The first listed function is described at once, split at its bar.
    const TQRFunctionEntry& first = QRFunctionLibrary().at(FindQRFunction(listed.first()));
    // The library keeps signature and explanation in one string with a bar between them. Joining
    // the two labels with a bar must give that string back.
    QCOMPARE(builder.FunctionName->text() + "|" + builder.FunctionDescript->text(),
             first.DescriptionText());
}

void TestExpressionBuilder::functionCategoryOfItsData_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("category");

    // The leading digit alone decides the category, so the letters after it do not matter: 2NN
    // gives 2.
    QTest::newRow("digit and arguments") << "2NN" << 2;
    QTest::newRow("digit alone") << "1" << 1;
    QTest::newRow("a letter first counts as Other") << "XN" << 7;
    QTest::newRow("empty counts as Other") << "" << 7;
    // The first character is the Arabic-Indic digit three. QChar::isDigit accepts it, so a test by
    // isDigit would not be enough to send it to category 7.
    QTest::newRow("a non-ASCII digit counts as Other") << QString::fromUtf8("٣N") << 7;
}

void TestExpressionBuilder::functionCategoryOfItsData()
{
    QFETCH(QString, data);
    QFETCH(int, category);
    QCOMPARE(FunctionCategoryOf(data), category);
}

void TestExpressionBuilder::functionArgumentsFromNestedBuilders()
{
    TScriptedDialogHandler dialogs;
    // Each answer records the caption its builder shows, which tells how far the outer expression
    // had come when that builder opened.
    QStringList captions;
    // The first argument is itself a function, whose own argument comes from a third builder.
    dialogs.AnswerModal(mrOk, [&](QWidget* form) {
        captions.append(Builder(form)->CurrentExpr->text());
        ChooseFunction(Builder(form), "ABS");
        Click(Builder(form), "AddFunction");
    });
    // Answers the builder that ABS opens from inside the first answer. It has to be queued second,
    // since it opens before ROUND asks for its second argument.
    dialogs.AnswerModal(mrOk, [&](QWidget* form) {
        captions.append(Builder(form)->CurrentExpr->text());
        AddConstant(Builder(form), "Freight");
    });
    // Reached only after ABS(Freight) has been handed back as the first argument of ROUND.
    dialogs.AnswerModal(mrOk, [&](QWidget* form) {
        captions.append(Builder(form)->CurrentExpr->text());
        AddConstant(Builder(form), "2");
    });
    TKelExprBuilder builder(nullptr);
    builder.SetText("Sum = ");
    ChooseFunction(&builder, "ROUND");
    // Each part in angle brackets is one argument to ask for, so ROUND opens two builders of its
    // own.
    QCOMPARE(builder.FunctionName->text(), QStringLiteral("ROUND(<X>, <Decimals>)"));
    Click(&builder, "AddFunction");
    QVERIFY2(dialogs.Problems().isEmpty(), qPrintable(dialogs.Problems().join(';')));
    QCOMPARE(builder.Text(), QStringLiteral("Sum = ROUND(ABS(Freight), 2)"));
    // The captions follow the order of opening. Finished arguments appear in full and the one
    // being asked for stands as <Expr>, with no closing bracket yet.
    QCOMPARE(captions, (QStringList{"ROUND(<Expr>", "ABS(<Expr>", "ROUND(ABS(Freight), <Expr>"}));
    // One insertion, one undo step.
    QCOMPARE(builder.UndoCount(), 1);

    // A function without arguments asks nothing.
    ChooseFunction(&builder, "PI");
    Click(&builder, "AddFunction");
    // PI is appended without brackets and without an operator; separating it from the text before
    // is left to the user.
    QCOMPARE(builder.Text(), QStringLiteral("Sum = ROUND(ABS(Freight), 2)PI"));
    // Still the three dialogs from ROUND and ABS, so PI opened none.
    QCOMPARE(dialogs.Requests().size(), 3);
}

void TestExpressionBuilder::cancelledArgumentAppendsNothing()
{
    TScriptedDialogHandler dialogs;
    dialogs.AnswerModal(mrOk, [](QWidget* form) { AddConstant(Builder(form), "Freight"); });
    // The cancelled builder does hold a text, 2, so the test shows that the result of the dialog
    // decides and not whether something was entered.
    dialogs.AnswerModal(mrCancel, [](QWidget* form) { AddConstant(Builder(form), "2"); });
    TKelExprBuilder builder(nullptr);
    builder.SetText("A");
    ChooseFunction(&builder, "ROUND");
    Click(&builder, "AddFunction");
    QCOMPARE(builder.Text(), QStringLiteral("A"));
    // The first argument was confirmed but is dropped with the second: the function goes in whole
    // or not at all, and no undo step is left behind.
    QCOMPARE(builder.UndoCount(), 0);
    QVERIFY(!builder.Undo->isEnabled());
}

void TestExpressionBuilder::bracketedSubExpression()
{
    TScriptedDialogHandler dialogs;
    QString caption;
    dialogs.AnswerModal(mrOk, [&](QWidget* form) {
        caption = Builder(form)->CurrentExpr->text();
        AddConstant(Builder(form), "B");
        Click(Builder(form), "AddMinus");
        AddConstant(Builder(form), "C");
    });
    dialogs.AnswerModal(mrCancel, [](QWidget* form) { AddConstant(Builder(form), "D"); });
    TKelExprBuilder builder(nullptr);
    builder.SetText("A");
    Click(&builder, "AddMul");
    Click(&builder, "AddParentese");
    QCOMPARE(builder.Text(), QStringLiteral("A * (B - C)"));
    // The caption shows the outer text with a placeholder at the spot where the sub-expression
    // will go.
    QCOMPARE(caption, QStringLiteral("A * (<Expression>)"));
    // A cancelled sub-expression adds nothing.
    Click(&builder, "AddParentese");
    QCOMPARE(builder.Text(), QStringLiteral("A * (B - C)"));
    // The brackets keep no undo step of their own: Undo takes back the operator too.
    Click(&builder, "Undo");
    // The only saved step is the text before the multiplication sign, so a single Undo goes from A
    // * (B - C) straight back to A.
    QCOMPARE(builder.Text(), QStringLiteral("A"));
}

void TestExpressionBuilder::resultAndTextAfterOkAndCancel()
{
    TScriptedDialogHandler dialogs;
    TDataRoot data;
    QString caption;
    QStringList dataSets;
    dialogs.AnswerModal(mrOk, [&](QWidget* form) {
        caption = Builder(form)->CurrentExpr->text();
        for (int i = 0; i < Builder(form)->DataSet->count(); ++i)
            dataSets.append(Builder(form)->DataSet->itemText(i));
        Click(Builder(form), "AddOr");
    });
    dialogs.AnswerModal(mrCancel, [](QWidget* form) { Click(Builder(form), "AddAnd"); });
    QString expr = "Paid";
    QVERIFY(EditExpression("Create an expression", expr, &data.root));
    // The trailing blank belongs to the operator; the expression is not trimmed on its way back.
    QCOMPARE(expr, QStringLiteral("Paid OR "));
    QCOMPARE(caption, QStringLiteral("Create an expression"));
    // Shows that the root given to EditExpression reaches the builder and fills its data sets
    // without a call to FormActivate here.
    QCOMPARE(dataSets, (QStringList{"Customers", "Orders"}));
    // After Cancel the text is the builder's too; callers only use it after OK.
    QVERIFY(!EditExpression("Create an expression", expr, &data.root));
    // OR ends with a blank and AND begins with one, hence the two blanks between them.
    QCOMPARE(expr, QStringLiteral("Paid OR  AND "));
}

void TestExpressionBuilder::screenshot()
{
    TDataRoot data;
    TScriptedDialogHandler dialogs;
    dialogs.AnswerModal(mrOk, [](QWidget* form) { AddConstant(Builder(form), "Freight"); });
    dialogs.AnswerModal(mrOk, [](QWidget* form) { AddConstant(Builder(form), "2"); });
    TKelExprBuilder builder(nullptr);
    builder.FRoot = &data.root;
    builder.FormActivate();
    builder.CurrentExpr->setText("Create an expression");
    ChooseFunction(&builder, "ROUND");
    Click(&builder, "AddFunction");
    Click(&builder, "AddPlus");
    // The first data set, Customers, is current, so row 1 is City and the picture shows
    // ROUND(Freight, 2) + Customers.City.
    builder.DataField->setCurrentRow(1);
    Click(&builder, "AddDatafield");
    // The normal window state comes first so that the size set next is the one in the picture.
    builder.setWindowState(Qt::WindowNoState);
    builder.resize(560, 480);
    builder.show();
    // Lets the pending show and layout events run before the window is grabbed.
    QApplication::processEvents();
    const QString path = ShellScreenshotPath("expression-builder.png");
    QVERIFY(builder.grab().save(path));
    qInfo("expression builder: %s", qPrintable(path));
}

QTEST_MAIN(TestExpressionBuilder)
#include "tst_expressionbuilder.moc"
