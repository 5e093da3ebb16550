// Typed parameter values from typed text: each data type read in the user's locale, ranges
// checked, and values that no longer fit a changed data type refused when the query binds them.

#include "data/paramtext.h"
#include "platform/db/dberrors.h"
#include "platform/db/params.h"
#include "platform/db/query.h"

#include <QLineEdit>
#include <QtTest>

namespace {

// A marker for "the text is refused and the earlier value stays".
const QVariant Refused = QVariant(QStringLiteral("<refused>"));
// Doubles as the expected result of types that take no text. A row whose text really converts to 7
// would be mistaken for one that keeps its value, so such a row must not be added.
const QVariant Earlier = QVariant(7);

// Returns the message of the Exception the action throws, or an empty string when it finishes.
// Exceptions of other types are not caught and pass through to the caller.
QString failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

// Covers the way from text to database in steps: ParamFromText and ParamDisplayText with an
// explicit locale, SetParamFromText on an edit, then BindValue and the opening of a query. The
// first steps refuse by returning false, the last two by throwing.
class TestParamText : public QObject
{
    Q_OBJECT

private slots:
    void textByTypeAndLocale_data();
    void textByTypeAndLocale();
    void shownTextReadsBack_data();
    void shownTextReadsBack();
    void emptyEditKeepsTheValue();
    void valueThatNoLongerFitsItsTypeIsRefusedOnBinding_data();
    void valueThatNoLongerFitsItsTypeIsRefusedOnBinding();
    void queryOpenNamesTheParameterThatDoesNotFit();
};

void TestParamText::textByTypeAndLocale_data()
{
    // Field types travel as int, which the test table can store without registering the
    // enumeration with Qt's type system.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("expected");

    // Chosen because they disagree on the decimal mark and on the date order, so the same text can
    // be valid in one and refused in the other.
    const QString en = "en_US", de = "de_DE";
    QTest::newRow("string kept as typed, blanks too")
        << int(ftString) << en << " Oslo " << QVariant(" Oslo ");
    QTest::newRow("integer") << int(ftInteger) << en << "1001" << QVariant(1001);
    // Blanks around a number are ignored, whereas the string row above keeps them as part of the
    // value.
    QTest::newRow("integer with sign and blanks")
        << int(ftInteger) << de << " -12 " << QVariant(-12);
    QTest::newRow("integer 12a beeps") << int(ftInteger) << en << "12a" << Refused;
    QTest::newRow("integer with a fraction") << int(ftInteger) << en << "3.5" << Refused;
    // One more than 2147483647, the largest signed 32-bit value.
    QTest::newRow("integer past 32 bits") << int(ftInteger) << en << "2147483648" << Refused;
    QTest::newRow("small integer at its bottom")
        << int(ftSmallint) << en << "-32768" << QVariant(-32768);
    // Cut to 16 bits it would be 4464.
    QTest::newRow("small integer 70000 refused") << int(ftSmallint) << en << "70000" << Refused;
    // A word is unsigned and runs from 0 to 65535; the two rows after this one step just outside
    // either end.
    QTest::newRow("word at its top") << int(ftWord) << en << "65535" << QVariant(65535);
    QTest::newRow("word below zero") << int(ftWord) << en << "-1" << Refused;
    QTest::newRow("word 65536 refused") << int(ftWord) << en << "65536" << Refused;
    QTest::newRow("float 3,5 under a comma locale") << int(ftFloat) << de << "3,5" << QVariant(3.5);
    QTest::newRow("float 3.5 under a point locale") << int(ftFloat) << en << "3.5" << QVariant(3.5);
    QTest::newRow("float 3,5 under a point locale beeps") << int(ftFloat) << en << "3,5" << Refused;
    QTest::newRow("float 3.5 under a comma locale beeps") << int(ftFloat) << de << "3.5" << Refused;
    QTest::newRow("float with an exponent") << int(ftFloat) << en << "1E3" << QVariant(1000.0);
    QTest::newRow("float infinity refused") << int(ftFloat) << en << "inf" << Refused;
    // The fifth decimal is 7, so 12.345678 rounds up to 12.3457.
    QTest::newRow("currency to four decimals")
        << int(ftCurrency) << de << "12,345678" << QVariant(12.3457);
    // With four decimals the number is scaled by 10000; 1e16 becomes 1e20, far above the 64-bit
    // limit of about 9.22e18.
    QTest::newRow("currency past the fixed-point range")
        << int(ftCurrency) << en << "1e16" << Refused;
    QTest::newRow("BCD rounds to four decimals")
        << int(ftBCD) << en << "1.23456" << QVariant(1.2346);
    QTest::newRow("BCD rounds in a comma locale")
        << int(ftBCD) << de << "1,23456" << QVariant(1.2346);
    // Times 10000 this is 9223372036854770000, just below the 64-bit limit of 9223372036854775807.
    QTest::newRow("BCD near the top of the range")
        << int(ftBCD) << en << "922337203685477" << QVariant(922337203685477.0);
    // Times 10000 it overflows 64 bits: refused, never wrapped to a negative value.
    QTest::newRow("BCD overflow refused") << int(ftBCD) << en << "1e15" << Refused;
    QTest::newRow("Boolean true") << int(ftBoolean) << en << "True" << QVariant(true);
    // The English word is accepted under the German locale too.
    QTest::newRow("Boolean no") << int(ftBoolean) << de << "no" << QVariant(false);
    QTest::newRow("Boolean that is neither") << int(ftBoolean) << en << "maybe" << Refused;
    QTest::newRow("date month first")
        << int(ftDate) << en << "3/5/2024" << QVariant(QDate(2024, 3, 5));
    QTest::newRow("date day first")
        << int(ftDate) << de << "5.3.2024" << QVariant(QDate(2024, 3, 5));
    // The two-digit year 24 is taken as 2024, not 1924.
    QTest::newRow("date two-digit year")
        << int(ftDate) << de << "05.03.24" << QVariant(QDate(2024, 3, 5));
    // Accepted although it is not the German order: the ISO form is read in addition to the
    // locale's own.
    QTest::newRow("date in ISO form")
        << int(ftDate) << de << "2024-03-05" << QVariant(QDate(2024, 3, 5));
    // The form is right but February has no 31st day; it is refused and not moved on into March.
    QTest::newRow("date that does not exist") << int(ftDate) << de << "31.2.2024" << Refused;
    QTest::newRow("date in another locale's order") << int(ftDate) << de << "3/5/2024" << Refused;
    QTest::newRow("time") << int(ftTime) << de << "14:30" << QVariant(QTime(14, 30));
    QTest::newRow("time with seconds and PM")
        << int(ftTime) << en << "2:30:15 PM" << QVariant(QTime(14, 30, 15));
    // The fraction uses the locale's decimal mark, and ,5 is half a second, so 500 milliseconds
    // rather than 5.
    QTest::newRow("time with a fraction of a second")
        << int(ftTime) << de << "14:30:15,5" << QVariant(QTime(14, 30, 15, 500));
    QTest::newRow("time past the day") << int(ftTime) << de << "25:00" << Refused;
    QTest::newRow("date and time") << int(ftDateTime) << de << "5.3.2024 14:30"
                                   << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    // A missing time means midnight.
    QTest::newRow("date and time, date only")
        << int(ftDateTime) << en << "3/5/2024"
        << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    // The date part alone would be valid, but 75 minutes spoils the whole text; it does not fall
    // back to midnight.
    QTest::newRow("date and time with a bad time")
        << int(ftDateTime) << en << "3/5/2024 2:75" << Refused;
    // No text form: whatever is typed, the value stays, and nothing beeps.
    QTest::newRow("blob keeps its value") << int(ftBlob) << en << "abc" << Earlier;
    QTest::newRow("unknown type keeps its value") << int(ftUnknown) << en << "abc" << Earlier;
}

// Starts from a parameter that already has a value, so a refusal can be told from a conversion
// that leaves it null or partly changed.
void TestParamText::textByTypeAndLocale()
{
    QFETCH(int, type);
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QVariant, expected);

    TParam param(QStringLiteral("P"), TFieldType(type));
    param.SetValue(Earlier);
    // Comes after SetValue, because storing a value can bind the parameter. From here on, a bound
    // parameter shows that ParamFromText stored something.
    param.SetBound(false);
    const bool refused = expected == Refused;
    QCOMPARE(ParamFromText(text, param, QLocale(locale)), !refused);
    // Both cases must leave value, type and binding untouched. They differ only in the return
    // value checked above: false for a refused text, true for a type that takes no text.
    if (refused || expected == Earlier) {
        QCOMPARE(param.Value(), Earlier);
        QCOMPARE(int(param.DataType()), type);
        QVERIFY(!param.Bound());
        return;
    }
    QVERIFY(param.Bound());
    QVERIFY(!param.IsNull());
    QCOMPARE(int(param.DataType()), type);
    // Compared as doubles because QCOMPARE then allows for tiny rounding differences, which
    // rounded amounts such as 12.3457 can have.
    if (expected.typeId() == QMetaType::Double)
        QCOMPARE(param.Value().toDouble(), expected.toDouble());
    else
        QCOMPARE(param.Value(), expected);
}

void TestParamText::shownTextReadsBack_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("value");
    // Used in both directions: the text the value must be shown as, and the text that is read
    // back.
    QTest::addColumn<QString>("shown");

    QTest::newRow("float in a comma locale") << "de_DE" << int(ftFloat) << QVariant(3.5) << "3,5";
    // A thousands separator would make it 1,234,567.25, which the user would then have to edit
    // around.
    QTest::newRow("large float has no separators")
        << "en_US" << int(ftFloat) << QVariant(1234567.25) << "1234567.25";
    // The short US form would show 01, which cannot tell 1901 from 2001 when it is read back.
    QTest::newRow("date keeps a four-digit year")
        << "en_US" << int(ftDate) << QVariant(QDate(1901, 2, 3)) << "2/3/1901";
    QTest::newRow("time with seconds")
        << "de_DE" << int(ftTime) << QVariant(QTime(9, 5, 7)) << "09:05:07";
    // The milliseconds go before the PM marker, directly after the seconds.
    QTest::newRow("time with milliseconds")
        << "en_US" << int(ftTime) << QVariant(QTime(14, 5, 7, 250)) << "2:05:07.250 PM";
    // Seconds of zero are left out of the text and come back as zero.
    QTest::newRow("date and time")
        << "de_DE" << int(ftDateTime) << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 30)))
        << "05.03.2024 14:30";
    QTest::newRow("Boolean") << "en_US" << int(ftBoolean) << QVariant(false) << "False";
}

void TestParamText::shownTextReadsBack()
{
    QFETCH(QString, locale);
    QFETCH(int, type);
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    TParam param(QStringLiteral("P"), TFieldType(type));
    param.SetValue(value);
    QCOMPARE(ParamDisplayText(param, QLocale(locale)), shown);
    // A fresh parameter without a value, so what is compared at the end can only have come from
    // the shown text.
    TParam back(QStringLiteral("P"), TFieldType(type));
    QVERIFY(ParamFromText(shown, back, QLocale(locale)));
    QCOMPARE(back.Value(), value);
}

// The result true means the edit may be left, not that something was stored: an empty edit returns
// true with the parameter unchanged, whether it is null or holds 5.
void TestParamText::emptyEditKeepsTheValue()
{
    QLineEdit edit;
    TParam param(QStringLiteral("P"), ftInteger);
    // A null parameter stays null; one with a value keeps it.
    QVERIFY(SetParamFromText(&edit, &param));
    QVERIFY(param.IsNull());
    QVERIFY(!param.Bound());
    param.SetAsInteger(5);
    QVERIFY(SetParamFromText(&edit, &param));
    QCOMPARE(param.Value(), QVariant(5));
    edit.setText(QStringLiteral("12a"));
    QVERIFY(!SetParamFromText(&edit, &param));
    QCOMPARE(param.Value(), QVariant(5));
    // The refused text stays in the edit, so the user can correct it instead of typing it again.
    QCOMPARE(edit.text(), QStringLiteral("12a"));
}

void TestParamText::valueThatNoLongerFitsItsTypeIsRefusedOnBinding_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("newType");
    // Part of the expected message; an empty string means that binding must succeed.
    QTest::addColumn<QString>("failure");

    QTest::newRow("70000 as a small integer")
        << QVariant(70000) << int(ftSmallint) << "does not fit a small integer";
    QTest::newRow("-1 as a word") << QVariant(-1) << int(ftWord) << "does not fit a word";
    QTest::newRow("3.5 as an integer") << QVariant(3.5) << int(ftInteger) << "not a valid integer";
    // A whole number, but far outside the integer range, so it is refused like the fraction above.
    QTest::newRow("1e300 as an integer")
        << QVariant(1e300) << int(ftInteger) << "not a valid integer";
    QTest::newRow("a text as a date") << QVariant("next week") << int(ftDate) << "not a valid date";
    QTest::newRow("a date as a Boolean")
        << QVariant(QDate(2024, 1, 1)) << int(ftBoolean) << "not a valid Boolean";
    QTest::newRow("1e16 as currency")
        << QVariant(1e16) << int(ftCurrency) << "does not fit a currency";
    QTest::newRow("1e20 as BCD") << QVariant(1e20) << int(ftBCD) << "does not fit a BCD";
    // Values that fit pass.
    QTest::newRow("32767 as a small integer") << QVariant(32767) << int(ftSmallint) << "";
    // A double without a fraction counts as an integer, unlike 3.5.
    QTest::newRow("4.0 as an integer") << QVariant(4.0) << int(ftInteger) << "";
    QTest::newRow("a number as a string") << QVariant(12) << int(ftString) << "";
}

void TestParamText::valueThatNoLongerFitsItsTypeIsRefusedOnBinding()
{
    QFETCH(QVariant, value);
    QFETCH(int, newType);
    QFETCH(QString, failure);
    TParam param(QStringLiteral("CustNo"));
    // The order matters: changing the type afterwards leaves the stored value as it is, so the
    // mismatch exists until BindValue checks it.
    param.SetValue(value);
    param.SetDataType(TFieldType(newType));
    const QString message = failureOf([&] { param.BindValue(); });
    if (failure.isEmpty()) {
        QCOMPARE(message, QString());
        return;
    }
    QVERIFY2(message.contains(failure), qPrintable(message));
    // The parameter's name has to be in the message, as a query may have several.
    QVERIFY2(message.contains("CustNo"), qPrintable(message));
}

// Repeats the mismatch through a whole query: Open binds the parameters, so the error from binding
// must come out of it with the parameter's name intact.
void TestParamText::queryOpenNamesTheParameterThatDoesNotFit()
{
    TQuery query;
    query.SetName(QStringLiteral("Orders"));
    query.SetDatabaseName(QStringLiteral("DEMO"));
    query.SetSQL({QStringLiteral("SELECT OrderNo FROM Orders WHERE CustNo = :CustNo")});
    query.ParamByName(QStringLiteral("CustNo"))->SetAsInteger(70000);
    query.ParamByName(QStringLiteral("CustNo"))->SetDataType(ftSmallint);
    const QString message = failureOf([&] { query.Open(); });
    QVERIFY2(message.contains("CustNo") && message.contains("does not fit a small integer"),
             qPrintable(message));
    // The failed Open leaves the query closed, so it can be corrected and opened again without a
    // Close.
    QVERIFY(!query.Active());
    // Given a value that fits, the same query opens.
    query.ParamByName(QStringLiteral("CustNo"))->SetAsSmallInt(1001);
    query.Open();
    // Needs at least one order of customer 1001 in the DEMO data.
    QVERIFY(query.RecordCount() > 0);
}

QTEST_MAIN(TestParamText)
#include "tst_paramtext.moc"
