/*
 * Runs expressions through the report evaluator and compares the kind and text of the result, or
 * the error message, with what is expected. Names reach an expression through resolvers or data
 * sets handed over before Prepare, which compiles the text and binds the names; Value then works
 * out the result from whatever those names give at that moment. Aggregates add a third step,
 * DoAggregate once per record, and Reset to start over. Errors come back as results or as
 * ErrorText, so the tests inspect them instead of catching exceptions. The last test checks that
 * the table of library functions agrees with itself.
 */
#include "platform/components/datamodule.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/report/evaluator.h"
#include "platform/report/exprparser.h"
#include "platform/report/functions.h"
#include "platform/report/nameresolver.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

// Makes the enum usable as a column type of the test data, where values travel inside a QVariant.
Q_DECLARE_METATYPE(TQREvResultType)

namespace {

using Kind = TQREvResultType;

// A fixed record: the values an expression over "Orders" and a data module sees.
class RecordFixture
{
public:
    RecordFixture()
    {
        // Each name is bound to a getter that makes the value when asked, so an expression reads
        // it at evaluation and not when the name is registered.
        names.Add(QStringLiteral("Orders.Amount"), [] { return TQREvResult::Double(12.5); });
        names.Add(QStringLiteral("Orders.Qty"), [] { return TQREvResult::Int(3); });
        names.Add(QStringLiteral("Orders.Name"), [] { return TQREvResult::String("O'Brien"); });
        names.Add(QStringLiteral("Orders.Date"),
                  [] { return TQREvResult::Date(DateToNumber(QDate(2024, 3, 15))); });
        // The null still carries a kind, here a float, which decides the kind of a result such as
        // Orders.Empty + 1.
        names.Add(QStringLiteral("Orders.Empty"),
                  [] { return TQREvResult::Null(TQREvResultType::resDouble); });
        // A name with a space can be written in an expression only inside brackets, as
        // Orders.[Unit Price].
        names.Add(QStringLiteral("Orders.Unit Price"), [] { return TQREvResult::Int(7); });
        names.Add(QStringLiteral("DM.Customers.City"), [] { return TQREvResult::String("Paris"); });
        names.Add(QStringLiteral("Flag"), [] { return TQREvResult::Bool(true); });
        // The C locale and the fixed moment below make number formats, NOW and DATE give the same
        // text on any machine and any day.
        info.Locale = QLocale::c();
        info.PageNumber = 4;
        info.ReportTitle = QStringLiteral("Sales");
        info.Now = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9));
    }

    // Every call uses a fresh evaluator, so nothing carries over between expressions. It borrows
    // the fixture's names and run information by address, and it is gone before they are.
    TQREvResult calculate(const QString& expression)
    {
        TQREvaluator evaluator;
        evaluator.AddResolver(&names);
        evaluator.SetRunInfo(&info);
        return evaluator.Calculate(expression);
    }

    TQRMapResolver names;
    TQRRunInfo info;
};

QString repeated(const char* piece, int count)
{
    return QString::fromLatin1(piece).repeated(count);
}

} // namespace

class TestEvaluator : public QObject
{
    Q_OBJECT

private slots:
    void values_data();
    void values();
    void errors_data();
    void errors();
    void boundedInput_data();
    void boundedInput();
    void aggregates();
    void aggregateErrorsAndNulls();
    void preparedOnceEvaluatedMany();
    void dataSetFields();
    void library();
};

void TestEvaluator::values_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("text");

    // Precedence, loosest first: OR, AND, NOT, comparison, + -, * /, unary minus.
    QTest::newRow("multiplication before addition") << "1 + 2 * 3" << Kind::resInt << "7";
    QTest::newRow("parentheses first") << "(1 + 2) * 3" << Kind::resInt << "9";
    QTest::newRow("subtraction is left associative") << "10 - 4 - 3" << Kind::resInt << "3";
    // Equal precedence is worked from the left: 2 * 3 is 6, and 6 / 4 is 1.5. A division gives a
    // float, so the kind changes here too.
    QTest::newRow("division gives a float") << "2 * 3 / 4" << Kind::resDouble << "1.5";
    QTest::newRow("unary minus binds tightest") << "-2 * 3" << Kind::resInt << "-6";
    QTest::newRow("double negation") << "- -2" << Kind::resInt << "2";
    QTest::newRow("arithmetic before comparison") << "1 + 2 = 3" << Kind::resBool << "True";
    QTest::newRow("comparison before AND") << "1 < 2 AND 3 < 4" << Kind::resBool << "True";
    // Grouped as TRUE OR (FALSE AND FALSE), which is true. Grouping from the left would give (TRUE
    // OR FALSE) AND FALSE, which is false.
    QTest::newRow("AND before OR") << "TRUE OR FALSE AND FALSE" << Kind::resBool << "True";
    // Read as NOT (1 = 2). If NOT bound tighter, it would meet the number 1 and give an error.
    QTest::newRow("NOT below comparison") << "NOT 1 = 2" << Kind::resBool << "True";
    // Read as (NOT TRUE) AND FALSE, which is false. NOT (TRUE AND FALSE) would be true, so the row
    // tells the two apart.
    QTest::newRow("NOT above AND") << "NOT TRUE AND FALSE" << Kind::resBool << "False";
    QTest::newRow("keywords in any case")
        << "not false and true or false" << Kind::resBool << "True";
    QTest::newRow("float literal with exponent") << "2E3 + 0.5" << Kind::resDouble << "2000.5";
    // The first number is the largest signed 64-bit integer. Adding 1 must not wrap round to a
    // negative value, so the result moves to a float, shown with 15 significant digits.
    QTest::newRow("integer overflow turns float")
        << "9223372036854775807 + 1" << Kind::resDouble << "9.22337203685478e+18";
    // The chain has 5000 additions but no nesting, so a limit on depth must not count it as deep.
    QTest::newRow("long flat chain") << repeated("1+", 5000) + "1" << Kind::resInt << "5001";

    // Strings.
    QTest::newRow("doubled quote is one quote") << "'It''s'" << Kind::resString << "It's";
    // The outer two quotes delimit the string and the inner two stand for one quote.
    QTest::newRow("string of one quote") << "''''" << Kind::resString << "'";
    QTest::newRow("empty string") << "''" << Kind::resString << "";
    QTest::newRow("concatenation") << "'a' + 'b'" << Kind::resString << "ab";
    QTest::newRow("text plus number") << "'Page ' + 3" << Kind::resString << "Page 3";
    // The second half shows that upper and lower case differ in string comparison, unlike in
    // names.
    QTest::newRow("strings compare exactly")
        << "'a' < 'b' AND 'x' <> 'X'" << Kind::resBool << "True";

    // Comparisons of mixed kinds.
    QTest::newRow("integer equals float") << "1 = 1.0" << Kind::resBool << "True";
    QTest::newRow("integer against float") << "2 > 1.5" << Kind::resBool << "True";
    // The text is read as a number for the comparison. Text that cannot be read that way is an
    // error, as the run-time rows below show with 'abc' = 1.
    QTest::newRow("text holding a number") << "'10' = 10" << Kind::resBool << "True";
    QTest::newRow("date against ISO text")
        << "Orders.Date = '2024-03-15'" << Kind::resBool << "True";
    QTest::newRow("date against date")
        << "Orders.Date > ENCODEDATE(2024, 1, 1)" << Kind::resBool << "True";
    QTest::newRow("Booleans") << "TRUE > FALSE" << Kind::resBool << "True";

    // Lazy evaluation: the side not needed is not evaluated, so its error does not show.
    QTest::newRow("AND stops at false") << "FALSE AND 1 / 0 = 1" << Kind::resBool << "False";
    QTest::newRow("OR stops at true") << "TRUE OR 1 / 0 = 1" << Kind::resBool << "True";
    QTest::newRow("IF takes its true branch only") << "IF(TRUE, 1, 1 / 0)" << Kind::resInt << "1";
    QTest::newRow("IF takes its false branch")
        << "IF(1 > 2, 'yes', 'no')" << Kind::resString << "no";
    // The inner IF gives 2, and the sum of 12 shows that a call can be an operand like any other.
    QTest::newRow("nested IF") << "IF(FALSE, 1, IF(TRUE, 2, 3)) + 10" << Kind::resInt << "12";

    // Names.
    QTest::newRow("field times field") << "Orders.Amount * Orders.Qty" << Kind::resDouble << "37.5";
    QTest::newRow("names without regard to case") << "orders.AMOUNT" << Kind::resDouble << "12.5";
    QTest::newRow("module, data set and field")
        << "DM.Customers.City" << Kind::resString << "Paris";
    QTest::newRow("field holding a quote") << "Orders.Name" << Kind::resString << "O'Brien";
    QTest::newRow("bracketed field name") << "Orders.[Unit Price] * 2" << Kind::resInt << "14";
    QTest::newRow("bare name") << "Flag AND TRUE" << Kind::resBool << "True";
    QTest::newRow("null field is null") << "ISNULL(Orders.Empty)" << Kind::resBool << "True";
    // Null acts as 0 in the sum, while its kind remains: the result is the float 1, not an
    // integer.
    QTest::newRow("null field counts as 0") << "Orders.Empty + 1" << Kind::resDouble << "1";
    // STR of null is a null string. It prints as empty text, not as 0.
    QTest::newRow("null passes through functions") << "STR(Orders.Empty)" << Kind::resString << "";
    QTest::newRow("IFNULL replaces null")
        << "IFNULL(Orders.Empty, 'none')" << Kind::resString << "none";

    // Functions.
    QTest::newRow("COPY") << "COPY('Hello', 2, 3)" << Kind::resString << "ell";
    // A start below 1 counts as 1 and the length is kept: two characters from the first give "He",
    // not just "H".
    QTest::newRow("COPY before the start") << "COPY('Hello', 0, 2)" << Kind::resString << "He";
    QTest::newRow("COPY past the end") << "COPY('Hello', 9, 2)" << Kind::resString << "";
    QTest::newRow("UPPER of a number") << "UPPER(1)" << Kind::resString << "1";
    QTest::newRow("LOWER") << "LOWER('ABC')" << Kind::resString << "abc";
    // The letter after a hyphen becomes a capital, the letter after an apostrophe does not.
    QTest::newRow("PRETTY") << "PRETTY('jOHN o''brien-SMITH')" << Kind::resString
                            << "John O'brien-Smith";
    QTest::newRow("STR of a float") << "STR(1.5)" << Kind::resString << "1.5";
    QTest::newRow("FORMATNUMERIC")
        << "FORMATNUMERIC('#,##0.00', 1234.5)" << Kind::resString << "1,234.50";
    // The double nearest to 2.675 lies slightly below it, so rounding the stored value as it
    // stands would give 2.67. The half has to be taken as the decimal text shows it.
    QTest::newRow("ROUND halves away from zero") << "ROUND(2.675, 2)" << Kind::resDouble << "2.68";
    // With 0 places the result is an integer, and a negative half moves away from zero, to -3.
    QTest::newRow("ROUND to a whole number") << "ROUND(-2.5, 0)" << Kind::resInt << "-3";
    // The fraction is dropped toward zero. Rounding down would give -4.
    QTest::newRow("INT truncates") << "INT(-3.7)" << Kind::resInt << "-3";
    QTest::newRow("MOD") << "MOD(17, 5)" << Kind::resInt << "2";
    // LENGTH gives 3 and POS, counting from 1, gives 3, so 3 * 10 + 3 is 33. A position counted
    // from 0 would show as 32.
    QTest::newRow("LENGTH and POS")
        << "LENGTH('abc') * 10 + POS('c', 'abc')" << Kind::resInt << "33";
    QTest::newRow("VAL") << "VAL('12.5') * 2" << Kind::resDouble << "25";
    // The floating-point kind is called Float in texts.
    QTest::newRow("TYPEOF") << "TYPEOF(1.5) + TYPEOF(Orders.Date)" << Kind::resString
                            << "FloatDate";
    QTest::newRow("date parts") << "YEAR(Orders.Date) * 100 + MONTH(Orders.Date)" << Kind::resInt
                                << "202403";
    QTest::newRow("FORMATDATETIME")
        << "FORMATDATETIME('dd-mm-yyyy', Orders.Date)" << Kind::resString << "15-03-2024";
    // Adding a number to a date adds days: 15 March plus 17 would be 32 March, which is 1 April.
    QTest::newRow("date plus days")
        << "FORMATDATETIME('yyyy-mm-dd', Orders.Date + 17)" << Kind::resString << "2024-04-01";
    // The difference of two dates is a plain number of days, 14, and no longer a date.
    QTest::newRow("date minus date")
        << "Orders.Date - ENCODEDATE(2024, 3, 1)" << Kind::resDouble << "14";
    QTest::newRow("text read as a date") << "DAY('2024-02-29')" << Kind::resInt << "29";
    // One month after 31 January there is no 31 February, so the day drops to the last of the
    // month, 29 in the leap year 2024.
    QTest::newRow("INCMONTH keeps to the month")
        << "DAY(INCMONTH(ENCODEDATE(2024, 1, 31), 1))" << Kind::resInt << "29";
    // Minutes are written nn, because mm stands for the month.
    QTest::newRow("run date and time")
        << "FORMATDATETIME('yyyy-mm-dd hh:nn', NOW)" << Kind::resString << "2024-05-06 07:08";
    // The run's moment is 07:08:09 on that day. The dates are equal only because DATE leaves the
    // time out.
    QTest::newRow("DATE has no time") << "DATE = ENCODEDATE(2024, 5, 6)" << Kind::resBool << "True";
    QTest::newRow("page number") << "'Page ' + STR(PAGENUMBER)" << Kind::resString << "Page 4";
    QTest::newRow("report title") << "REPORTTITLE" << Kind::resString << "Sales";
    QTest::newRow("zero-argument call with parentheses") << "PAGENUMBER()" << Kind::resInt << "4";
}

void TestEvaluator::values()
{
    QFETCH(QString, expression);
    QFETCH(Kind, kind);
    QFETCH(QString, text);
    RecordFixture fixture;
    const TQREvResult result = fixture.calculate(expression);
    // The error is checked first, so a failing expression reports its own message and not just a
    // wrong kind.
    QVERIFY2(!result.IsError(), qPrintable(result.ErrorText()));
    // The kinds are compared by name so that a failure prints readable words. The kind matters
    // besides the text: "7" could come from an integer, a float or a string.
    QCOMPARE(TQREvResult::KindName(result.Kind()), TQREvResult::KindName(kind));
    QCOMPARE(result.AsString(QLocale::c()), text);
}

void TestEvaluator::errors_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("message"); // a regular expression the error must match

    // Compile errors.
    QTest::newRow("empty expression") << "   "
                                      << "^Empty expression$";
    // Positions in messages count from 1, and the name is given whole, with its data set.
    QTest::newRow("unknown field") << "Orders.Missing + 1"
                                   << "^Unknown field or name 'Orders.Missing' at position 1$";
    QTest::newRow("unknown data set") << "Nothing.Amount"
                                      << "Unknown field or name";
    // FOO starts at the fifth character. The position is that of the name, not of the expression's
    // start.
    QTest::newRow("unknown function") << "1 + FOO(1)"
                                      << "^Unknown function 'FOO' at position 5$";
    QTest::newRow("too few arguments") << "COPY('abc', 1)"
                                       << "COPY needs 3 arguments, not 2";
    QTest::newRow("too many arguments") << "UPPER('a', 'b')"
                                        << "UPPER needs 1 argument, not 2";
    QTest::newRow("IF with two arguments") << "IF(TRUE, 1)"
                                           << "IF needs 3 arguments, not 2";
    QTest::newRow("IF with four arguments") << "IF(TRUE, 1, 2, 3)"
                                            << "IF needs 3 arguments, not 4";
    // A function name without parentheses is a call with no arguments, so UPPER alone is refused
    // for the same reason as UPPER() would be.
    QTest::newRow("function without its argument") << "UPPER"
                                                   << "UPPER needs 1 argument, not 0";
    QTest::newRow("argument to COUNT") << "COUNT(1)"
                                       << "COUNT needs 0 arguments, not 1";
    // An aggregate takes its argument in once per record, so an aggregate inside it has no
    // finished value to offer.
    QTest::newRow("nested aggregate") << "SUM(SUM(1))"
                                      << "cannot hold another aggregate";
    // The text has three characters; the end is reported one past the last, at 4.
    QTest::newRow("dangling operator") << "1 +"
                                       << "Unexpected end of expression at position 4";
    QTest::newRow("missing parenthesis") << "(1 + 2"
                                         << "^Missing \\)";
    QTest::newRow("unterminated string") << "'abc"
                                         << "Missing closing quote";
    QTest::newRow("two values in a row") << "1 2"
                                         << "Unexpected number 2 at position 3";
    QTest::newRow("stray character") << "1 # 2"
                                     << "Unexpected character '#'";
    QTest::newRow("point without a name") << "Orders."
                                          << "A name must follow the point";
    QTest::newRow("unclosed bracket") << "Orders.[Unit"
                                      << "Missing \\]";

    // Run-time errors.
    QTest::newRow("division by zero") << "1 / 0"
                                      << "^Division by zero$";
    // The field holds 3, so the divisor becomes zero only when the record is read. The expression
    // compiles and fails in evaluation.
    QTest::newRow("division by a zero field") << "Orders.Qty / (Orders.Qty - 3)"
                                              << "^Division by zero$";
    QTest::newRow("MOD by zero") << "MOD(7, 0)"
                                 << "^Division by zero$";
    QTest::newRow("text that is no number") << "'abc' = 1"
                                            << "Cannot compare Integer with 'abc'";
    QTest::newRow("Boolean against number") << "TRUE = 1"
                                            << "Cannot compare Boolean and Integer";
    QTest::newRow("number argument given text") << "ABS('x')"
                                                << "ABS: argument 1 must be a number, not String";
    QTest::newRow("IF on a number") << "IF(1, 2, 3)"
                                    << "IF needs a Boolean condition";
    QTest::newRow("AND on a number, left") << "1 AND TRUE"
                                           << "AND needs Boolean values";
    // TRUE on the left does not settle an AND, so the right side is evaluated and its kind is
    // checked. The wording differs from the row above, where the left side fails.
    QTest::newRow("AND on a number, right") << "TRUE AND 1"
                                            << "need Boolean values";
    QTest::newRow("NOT on text") << "NOT 'x'"
                                 << "NOT needs a Boolean value";
    QTest::newRow("adding Booleans") << "TRUE + TRUE"
                                     << "Cannot add Boolean and Boolean";
    // The division fails two calls deep. STR and UPPER have to hand the error on unchanged,
    // neither turning it into text nor replacing it with one of their own.
    QTest::newRow("error passes through a call") << "UPPER(STR(1 / 0))"
                                                 << "^Division by zero$";
    QTest::newRow("impossible date") << "ENCODEDATE(2024, 2, 30)"
                                     << "is not a date";
    QTest::newRow("square root of a negative") << "SQRT(-1)"
                                               << "SQRT of a negative";
    QTest::newRow("logarithm of zero") << "LN(0)"
                                       << "LN needs a number above zero";
    // The power, 10 to the 400th, is beyond the largest double, about 1.8e308. It has to be
    // reported and not returned as infinity.
    QTest::newRow("power out of range") << "POWER(10, 400)"
                                        << "out of range";
    QTest::newRow("text that is no number for VAL") << "VAL('x')"
                                                    << "is not a number";
    // The width is refused before a string of a hundred million characters is built.
    QTest::newRow("huge padding refused") << "PADLEFT('x', 100000000)"
                                          << "width too large";
    // The same range limit as for POWER, met while the number is read from the text.
    QTest::newRow("number literal out of range") << "1E999"
                                                 << "Number out of range";
}

void TestEvaluator::errors()
{
    QFETCH(QString, expression);
    QFETCH(QString, message);
    RecordFixture fixture;
    const TQREvResult result = fixture.calculate(expression);
    QVERIFY(result.IsError());
    // The patterns are searched for within the message. Rows with ^ and $ fix the whole text, the
    // others just the part that matters.
    QVERIFY2(result.ErrorText().contains(QRegularExpression(message)),
             qPrintable(result.ErrorText()));
}

void TestEvaluator::boundedInput_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("compiles");

    // Hostile nesting must give an error, never a stack overflow.
    QTest::newRow("100000 parentheses")
        << repeated("(", 100000) + "1" + repeated(")", 100000) << false;
    // Signs and NOTs nest without any parenthesis: each one takes the rest as its operand, so they
    // need the same bound on depth.
    QTest::newRow("100000 minus signs") << repeated("-", 100000) + "1" << false;
    QTest::newRow("100000 NOTs") << repeated("NOT ", 100000) + "TRUE" << false;
    QTest::newRow("100000 nested calls")
        << repeated("ABS(", 100000) + "1" + repeated(")", 100000) << false;
    // The closing parentheses are missing too, but the depth must be noticed first: the test below
    // expects the message about a limit.
    QTest::newRow("unbalanced opening parentheses") << repeated("(", 100000) << false;
    QTest::newRow("50 levels are fine") << repeated("(", 50) + "1" + repeated(")", 50) << true;
    // The letters alone reach the limit, and the two quotes put the text over it by two
    // characters.
    QTest::newRow("text over the length limit")
        << "'" + QString(TQRExpressionParser::MaxLength, QLatin1Char('a')) + "'" << false;
}

void TestEvaluator::boundedInput()
{
    QFETCH(QString, expression);
    QFETCH(bool, compiles);
    TQREvaluator evaluator;
    QCOMPARE(evaluator.Prepare(expression), compiles);
    // The refusals by depth and by length share the word "too", which tells them from an ordinary
    // syntax error.
    if (!compiles)
        QVERIFY(evaluator.ErrorText().contains(QLatin1String("too")));
    else
        QCOMPARE(evaluator.Value().AsInt(), 1);
}

void TestEvaluator::aggregates()
{
    // The "record" is a variable the getters read; DoAggregate takes it in.
    TQREvResult current;
    TQRMapResolver names;
    // The getter holds a reference to current, so assigning that variable is what moving to
    // another record means here.
    names.Add(QStringLiteral("T.X"), [&current] { return current; });
    TQRRunInfo info;
    info.Locale = QLocale::c();

    // The values add up to 12. Doubled and divided by COUNT they give 24 / 3 = 8, and with the IF
    // only 4 and 7 count, which makes 11. After a Reset, sums and counts are 0, while MIN, MAX and
    // AVERAGE have no value and print empty. The ratio then divides by zero, and the text of that
    // error is its message.
    struct Case
    {
        const char* expression;
        const char* afterThree; // after the values 4, 1, 7
        const char* empty;      // after a Reset
    } cases[] = {
        {"SUM(T.X)", "12", "0"},
        {"COUNT", "3", "0"},
        {"COUNT()", "3", "0"},
        {"MIN(T.X)", "1", ""},
        {"MAX(T.X)", "7", ""},
        {"AVERAGE(T.X)", "4", ""},
        {"SUM(T.X * 2) / COUNT", "8", "Division by zero"},
        {"'Total ' + STR(SUM(T.X)) + ' of ' + STR(COUNT)", "Total 12 of 3", "Total 0 of 0"},
        {"SUM(IF(T.X > 2, T.X, 0))", "11", "0"},
        {"SUM(T.X) + T.X", "19", "7"}, // the plain part reads the record at Value time
    };
    for (const Case& c : cases) {
        TQREvaluator evaluator;
        evaluator.AddResolver(&names);
        evaluator.SetRunInfo(&info);
        QVERIFY2(evaluator.Prepare(QString::fromLatin1(c.expression)),
                 qPrintable(evaluator.ErrorText()));
        QVERIFY(evaluator.IsAggregate());
        // The loop leaves current at 7. SUM(T.X) + T.X therefore gives 12 + 7 = 19, and 0 + 7 = 7
        // after the Reset, which clears the sum but not the record.
        for (int v : {4, 1, 7}) {
            current = TQREvResult::Int(v);
            evaluator.DoAggregate();
        }
        QCOMPARE(evaluator.Value().AsString(QLocale::c()), QString::fromLatin1(c.afterThree));
        evaluator.Reset();
        QCOMPARE(evaluator.Value().AsString(QLocale::c()), QString::fromLatin1(c.empty));
    }

    // Sums of integers stay integers; a float turns them into a float.
    TQREvaluator sum;
    sum.AddResolver(&names);
    QVERIFY(sum.Prepare(QStringLiteral("SUM(T.X)")));
    current = TQREvResult::Int(2);
    sum.DoAggregate();
    // The kind is checked between the two steps, because the later float changes it: 2 is still an
    // integer, 2 + 0.5 is not.
    QCOMPARE(sum.Value().Kind(), TQREvResultType::resInt);
    current = TQREvResult::Double(0.5);
    sum.DoAggregate();
    QCOMPARE(sum.Value().Kind(), TQREvResultType::resDouble);
    QCOMPARE(sum.Value().AsDouble(), 2.5);

    // MIN and MAX order texts and dates as well as numbers.
    TQREvaluator minimum;
    minimum.AddResolver(&names);
    minimum.SetRunInfo(&info);
    // One expression holds two aggregates, each with its own state, and one DoAggregate feeds
    // both.
    QVERIFY(minimum.Prepare(QStringLiteral("MIN(T.X) + '-' + MAX(T.X)")));
    for (const char* s : {"pear", "apple", "quince"}) {
        current = TQREvResult::String(QString::fromLatin1(s));
        minimum.DoAggregate();
    }
    QCOMPARE(minimum.Value().AsString(), QStringLiteral("apple-quince"));
}

void TestEvaluator::aggregateErrorsAndNulls()
{
    TQREvResult current;
    TQRMapResolver names;
    names.Add(QStringLiteral("T.X"), [&current] { return current; });

    // Nulls are skipped, as SQL does: the average of 2, null, 4 is 3 and COUNT(records) is 3.
    TQREvaluator average;
    average.AddResolver(&names);
    QVERIFY(average.Prepare(QStringLiteral("AVERAGE(T.X)")));
    TQREvaluator count;
    // COUNT reads no names, so this evaluator works without a resolver.
    QVERIFY(count.Prepare(QStringLiteral("COUNT")));
    for (const TQREvResult& v :
         {TQREvResult::Int(2), TQREvResult::Null(TQREvResultType::resInt), TQREvResult::Int(4)}) {
        current = v;
        average.DoAggregate();
        count.DoAggregate();
    }
    // The sum 6 is divided by the two values that were present. Dividing by all three records
    // would give 2.
    QCOMPARE(average.Value().AsDouble(), 3.0);
    QCOMPARE(count.Value().AsInt(), 3);

    // A value SUM cannot add makes the sum an error until the next reset.
    TQREvaluator sum;
    sum.AddResolver(&names);
    QVERIFY(sum.Prepare(QStringLiteral("SUM(T.X)")));
    current = TQREvResult::String(QStringLiteral("x"));
    sum.DoAggregate();
    current = TQREvResult::Int(5);
    // The valid 5 after the bad text must not repair or hide the error.
    sum.DoAggregate();
    QVERIFY(sum.Value().IsError());
    QVERIFY(sum.Value().ErrorText().contains(QLatin1String("SUM needs numbers")));
    sum.Reset();
    // current is still 5, so this one record makes the whole sum after the Reset.
    sum.DoAggregate();
    QCOMPARE(sum.Value().AsInt(), 5);

    // An expression without aggregates ignores DoAggregate and Reset.
    TQREvaluator plain;
    QVERIFY(plain.Prepare(QStringLiteral("1 + 1")));
    QVERIFY(!plain.IsAggregate());
    plain.DoAggregate();
    plain.Reset();
    QCOMPARE(plain.Value().AsInt(), 2);
}

void TestEvaluator::preparedOnceEvaluatedMany()
{
    // Names are bound at Prepare; each Value reads the current values through them.
    int lookups = 0;
    // The getter reads this variable through a reference, and the loop below uses it as its
    // counter.
    qint64 value = 0;
    class CountingResolver : public TQRNameResolver
    {
    public:
        CountingResolver(int& lookups, qint64& value) : m_lookups(lookups), m_value(value) {}
        TQRValueGetter Resolve(const QStringList& path) const override
        {
            ++m_lookups;
            // An empty getter tells the evaluator that this resolver does not know the name. The
            // comparison ignores case, as names in expressions do.
            if (path.join('.').compare("T.N", Qt::CaseInsensitive) != 0)
                return {};
            // The getter keeps a pointer to the resolver, which must outlive the compiled
            // expression. Here it does, being declared before the evaluator.
            return [this] { return TQREvResult::Int(m_value); };
        }

    private:
        int& m_lookups;
        qint64& m_value;
    } resolver(lookups, value);

    TQREvaluator evaluator;
    evaluator.AddResolver(&resolver);
    QVERIFY(evaluator.Prepare(QStringLiteral("T.N * T.N + 1")));
    // T.N stands twice in the expression and is looked up once for each place.
    QCOMPARE(lookups, 2);
    for (value = 0; value < 1000; ++value)
        QCOMPARE(evaluator.Value().AsInt(), value * value + 1);
    // A thousand evaluations later the count is unchanged, so Value did no lookups of its own.
    QCOMPARE(lookups, 2);

    // Constant parts are worked out at compile time.
    QVERIFY(evaluator.Prepare(QStringLiteral("'a' + 'b' + STR(1)")));
    // The call to STR keeps the whole from being one constant, although its argument is fixed.
    QVERIFY(!evaluator.IsConstant());
    QVERIFY(evaluator.Prepare(QStringLiteral("(1 + 2) * -3 = -9 AND 'x' + 'y' = 'xy'")));
    QVERIFY(!evaluator.IsConstant()); // AND is not folded, but both sides are constants
    QVERIFY(evaluator.Prepare(QStringLiteral("2 * (3 + 4) - -1")));
    // Arithmetic on literals, with the parentheses and the unary minus, folds to a single value: 2
    // * 7 + 1 = 15.
    QVERIFY(evaluator.IsConstant());
    QCOMPARE(evaluator.Value().AsInt(), 15);

    // A failed Prepare leaves no program behind.
    QVERIFY(!evaluator.Prepare(QStringLiteral("1 +")));
    // The evaluator held a working expression just before. If the failure left it in place, Value
    // would still answer 15.
    QVERIFY(!evaluator.Prepared());
    QVERIFY(evaluator.Value().IsError());
}

void TestEvaluator::dataSetFields()
{
    // A design window with a table of its own, and a data module with another.
    TObjectComponent window;
    // The names of the owners matter: they are the first part of Window.Customers.City and
    // DM.Orders.ShipVia.
    window.SetName(QStringLiteral("Window"));
    TDataModule module;
    module.SetName(QStringLiteral("DM"));
    auto* customers = new TTable(&window);
    customers->SetName(QStringLiteral("Customers"));
    customers->SetDatabaseName(QStringLiteral("DEMO"));
    customers->SetTableName(QStringLiteral("Customers"));
    auto* orders = new TTable(&module);
    orders->SetName(QStringLiteral("Orders"));
    orders->SetDatabaseName(QStringLiteral("DEMO"));
    orders->SetTableName(QStringLiteral("Orders"));

    TQREvaluator evaluator;
    // The data sets have to be known before Prepare, since that is when names are bound to their
    // fields.
    evaluator.SetDataSets({customers, orders});
    QCOMPARE(evaluator.DataSets().size(), 2);

    // Names are checked against the columns even while the data is closed; reading waits
    // for it to open.
    const QString expression = QStringLiteral("Customers.Company + ' / ' + DM.Orders.ShipVia");
    QVERIFY2(evaluator.Prepare(expression), qPrintable(evaluator.ErrorText()));
    // The expression compiled, yet its value is an error until both tables are open.
    QVERIFY(evaluator.Value().ErrorText().contains(QLatin1String("is not open")));
    customers->Open();
    orders->Open();
    // The expected text is read from the field itself, so this check does not depend on what the
    // first order holds. The evaluator has to find the same field by its written name.
    const QString shipVia = orders->FieldByName(QStringLiteral("ShipVia"))->AsString();
    QCOMPARE(evaluator.Value().AsString(), QStringLiteral("Blue Trading Ltd / ") + shipVia);

    // Field types become result kinds; an empty field is null.
    const struct
    {
        const char* expression;
        const char* result;
    } cases[] = {
        {"TYPEOF(Customers.CustNo)", "Integer"},     {"TYPEOF(Customers.Active)", "Boolean"},
        {"TYPEOF(Customers.CustomerSince)", "Date"}, {"TYPEOF(Customers.Company)", "String"},
        {"YEAR(Customers.CustomerSince)", "2015"},   {"Customers.CustNo + 1", "1002"},
        {"Window.Customers.City", "Oslo"},           {"Company", "Blue Trading Ltd"},
        {"ISNULL(Customers.Notes)", "False"},
    };
    for (const auto& c : cases) {
        QVERIFY2(evaluator.Prepare(QString::fromLatin1(c.expression)), c.expression);
        QCOMPARE(evaluator.Value().AsString(QLocale::c()), QString::fromLatin1(c.result));
    }
    customers->Next(); // 1002 has no notes
    QVERIFY(evaluator.Prepare(QStringLiteral("ISNULL(Customers.Notes)")));
    // The cursor moved before this evaluation, so the answer differs from the first record's: the
    // null is read from the current one.
    QVERIFY(evaluator.Value().AsBool());

    // The owners in front must match; unknown columns are refused at once.
    for (const char* bad :
         {"Customers.Nope", "Other.Orders.ShipVia", "DM.Customers.Company", "Nope"}) {
        QVERIFY2(!evaluator.Prepare(QString::fromLatin1(bad)), bad);
        QVERIFY(evaluator.ErrorText().contains(QLatin1String("Unknown field or name")));
    }

    // Reopening remakes the default fields; the compiled expression finds them again.
    QVERIFY(evaluator.Prepare(QStringLiteral("Customers.City")));
    customers->Close();
    customers->Open();
    // There is no new Prepare after the reopening. The city is Oslo again because opening puts the
    // cursor back on the first record.
    QCOMPARE(evaluator.Value().AsString(), QStringLiteral("Oslo"));
    // A data set that goes away gives an error, not a crash.
    QVERIFY(evaluator.Prepare(expression));
    // The expression was compiled while the table existed and still refers to it. The first half,
    // from Customers, could be read, yet the result as a whole has to be an error.
    delete orders;
    QVERIFY(evaluator.Value().ErrorText().contains(QLatin1String("no longer exists")));
}

void TestEvaluator::library()
{
    const QList<TQRFunctionEntry>& library = QRFunctionLibrary();
    QSet<QString> names;
    QSet<int> categories;
    for (const TQRFunctionEntry& entry : library) {
        const QString name = entry.NameText();
        // Names have to be unique, because FindQRFunction gives one index for a name.
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.insert(name);
        // "heading|text", the heading showing the call form.
        const QStringList parts = entry.DescriptionText().split('|');
        QCOMPARE(parts.size(), 2);
        QVERIFY2(parts[0].startsWith(name), qPrintable(name));
        QVERIFY2(!parts[1].isEmpty(), qPrintable(name));
        // The heading shows parentheses only for functions that take arguments, with one opening
        // angle bracket for each argument. A change in the number of arguments has to be made in
        // the heading as well.
        QCOMPARE(parts[0].contains('('), entry.ArgumentCount() > 0);
        QCOMPARE(parts[0].count('<'), entry.ArgumentCount());
        // Category digit, then one kind letter per argument.
        const QString data = entry.DataText();
        QVERIFY2(entry.Category() >= 1 && entry.Category() <= 7, qPrintable(name));
        QVERIFY2(QRegularExpression("^[1-7][NSDBX]*$").match(data).hasMatch(), qPrintable(name));
        categories.insert(entry.Category());
        // The entry's index is its distance from the start of the list, which works because the
        // loop takes references to the stored entries and not copies. Searching in lower case also
        // proves that the lookup ignores case.
        QCOMPARE(FindQRFunction(name.toLower()), int(&entry - library.constData()));
    }
    // Each digit from 1 to 7 is used by at least one function, so no category is empty.
    QCOMPARE(categories.size(), 7);
    QCOMPARE(QRFunctionCategories().size(), 8);
    QCOMPARE(QRFunctionCategories().at(2), QStringLiteral("Math & trig"));

    // The digit is the category and the letters give the arguments in order, so "5BXX" is category
    // 5 with three arguments. COUNT has just its digit, as it takes none.
    const struct
    {
        const char* name;
        const char* data;
    } required[] = {{"SUM", "3N"},     {"COUNT", "3"},   {"MIN", "3X"},           {"MAX", "3X"},
                    {"AVERAGE", "3N"}, {"IF", "5BXX"},   {"STR", "7N"},           {"UPPER", "7S"},
                    {"LOWER", "7S"},   {"COPY", "7SNN"}, {"FORMATNUMERIC", "7SN"}};
    for (const auto& r : required) {
        const int index = FindQRFunction(QString::fromLatin1(r.name));
        // A missing name gives -1, which must stop the test before it is used as an index into the
        // list.
        QVERIFY2(index >= 0, r.name);
        QCOMPARE(library.at(index).DataText(), QString::fromLatin1(r.data));
    }
    QCOMPARE(FindQRFunction(QStringLiteral("NOSUCH")), -1);
}

// No fonts or painting are involved, so the tests run without a GUI application and need no
// display.
QTEST_GUILESS_MAIN(TestEvaluator)
#include "tst_evaluator.moc"
