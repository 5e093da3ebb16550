/*
 * Compares the results of FormatFloat, FloatToStrGeneral, FormatDateTime and ScanSql with fixed
 * expected values, and tests the mask cache directly. In the table-driven tests a function ending
 * in _data fills rows, and Qt Test then runs the slot of the same name once per row, where QFETCH
 * picks the columns by name. The mask reference test instead reads its cases from a JSON file and
 * walks through them in one run per kind of mask. Apart from that test, formatting uses one fixed
 * English locale, so the results do not depend on the machine.
 */
#include "platform/db/dateformat.h"
#include "platform/db/maskcache.h"
#include "platform/db/numberformat.h"
#include "platform/db/sqltext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cstring>

namespace {
// Settles the decimal point, the grouping comma and the month and day names that the expected
// texts contain.
const QLocale english(QLocale::English, QLocale::UnitedStates);
}

// The pure text routines of the data layer: number and date masks, SQL scanning.
class TstDbText : public QObject
{
    Q_OBJECT

private slots:
    void formatFloat_data();
    void formatFloat();
    void formatFloatOddMasks_data();
    void formatFloatOddMasks();
    void floatToStrGeneral_data();
    void floatToStrGeneral();
    void formatDateTime_data();
    void formatDateTime();
    void maskReference_data();
    void maskReference();
    void maskCache();
    void sqlScan_data();
    void sqlScan();
};

// ---- number masks

void TstDbText::formatFloat_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // The class library's own table of masks for 1234, -1234, 0.5 and 0.
    struct Row
    {
        const char* mask;
        // One text for each entry of the values array below, in the same order.
        const char* texts[4];
    };
    // Semicolons part the sections for positive, negative and zero values. An empty negative
    // section falls back to the first one with a minus sign: "#,##0.00;;Zero" gives "-1,234.00"
    // for -1234. A "0" prints a digit in any case, a "#" only where there is one, so "#.##" turns
    // 0.5 into ".5" and 0 into nothing. "E+" writes the sign of a positive exponent, "E-" leaves
    // it out.
    const Row table[] = {
        {"", {"1234", "-1234", "0.5", "0"}},
        {"0", {"1234", "-1234", "1", "0"}},
        {"0.00", {"1234.00", "-1234.00", "0.50", "0.00"}},
        {"#.##", {"1234", "-1234", ".5", ""}},
        {"#,##0.00", {"1,234.00", "-1,234.00", "0.50", "0.00"}},
        {"#,##0.00;(#,##0.00)", {"1,234.00", "(1,234.00)", "0.50", "0.00"}},
        {"#,##0.00;;Zero", {"1,234.00", "-1,234.00", "0.50", "Zero"}},
        {"0.000E+00", {"1.234E+03", "-1.234E+03", "5.000E-01", "0.000E+00"}},
        {"#.###E-0", {"1.234E3", "-1.234E3", "5E-1", "0E0"}},
    };
    // Nine masks with four values each make 36 rows, named after their mask and value.
    const double values[4] = {1234, -1234, 0.5, 0};
    for (const Row& row : table)
        for (int i = 0; i < 4; ++i)
            QTest::addRow("\"%s\" with %g", row.mask, values[i])
                << QString::fromLatin1(row.mask) << values[i] << QString::fromLatin1(row.texts[i]);

    // The double nearest to 1.005 lies slightly below it, so rounding the binary value would give
    // 1.00. The expected texts fit a value first taken to 15 significant decimal digits:
    // 1.00500000000000 then rounds to 1.01.
    QTest::newRow("rounding is decimal, not binary") << "0.00" << 1.005 << "1.01";
    QTest::newRow("rounding carries into a new digit") << "#,##0.00" << 999.996 << "1,000.00";
    QTest::newRow("grouping of millions") << "#,##0.00" << 1234567.891 << "1,234,567.89";
    QTest::newRow("leading zeros") << "000000" << 1234.0 << "001234";
    QTest::newRow("quoted literal text") << "#,##0.00 'EUR'" << 12.5 << "12.50 EUR";
    QTest::newRow("double-quoted literal keeps mask letters") << "\"#\"0" << 7.0 << "#7";
    // Digits are dealt out to the placeholders across literal text: 12 puts its 1 before the
    // quoted semicolon and its 2 after it.
    QTest::newRow("a semicolon inside quotes is text") << "0 ';' 0" << 12.0 << "1 ; 2";
    QTest::newRow("digits between literals") << "###-####" << 5551234.0 << "555-1234";
    // The section depends on the rounded value, not the given one: -0.04 with one decimal is 0.0,
    // so neither the negative section nor a sign may appear.
    QTest::newRow("a value that rounds to zero uses the zero section")
        << "0.0;-0.0;nil" << -0.04 << "nil";
    QTest::newRow("a value that rounds to zero without zero section has no sign")
        << "0.0;(0.0)" << -0.04 << "0.0";
    QTest::newRow("optional decimals") << "0.0##" << 2.5 << "2.5";
    // From this size on the mask is dropped altogether, grouping included.
    QTest::newRow("1E18 and more: general form") << "#,##0" << 1e18 << "1E18";
    // A negative section brings its own sign, here the trailing minus, so no leading one is added.
    QTest::newRow("negative section drops the sign") << "0;0-" << -5.0 << "5-";
    // 6151150809369.085 is stored as 6151150809369.08496...: near a half, yet below it.
    QTest::newRow("a value just below a half rounds down")
        << "#,##0.00" << 6151150809369.085 << "6,151,150,809,369.08";
    // This number has 16 digits. Cut to 15 it ends in a half, which rounds away from zero and
    // turns the final 5 into 10.
    QTest::newRow("a value exactly at a half rounds up")
        << "#,##0" << 1000000000000005.0 << "1,000,000,000,000,010";
}

void TstDbText::formatFloat()
{
    QFETCH(QString, mask);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(FormatFloat(mask, value, english), expected);
}

// Masks are outside input (a report file or a typed format): placeholders past the exponent,
// a second exponent or none before it once made the writer index past the number's digits.
void TstDbText::formatFloatOddMasks_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    // The mantissa gets one digit, padded to "01", and the exponent is 3. The second E is copied
    // as text, and the placeholders behind it write nothing.
    QTest::newRow("placeholders after a second exponent")
        << "00E-E000#000#00###" << 1234.5678 << "01E3E";
    QTest::newRow("placeholders after the exponent digits")
        << "0E+0 000000000000000000" << 1234.5678 << "1E+3 ";
    // The exponent here has no placeholder of its own, because "1" is plain text. The result is
    // "E+", the exponent 3 and the literal 1, while the two zeros after it write nothing. With the
    // value 0 the exponent is 0, hence "E+01" in the next row.
    QTest::newRow("exponent with no placeholder before it") << "E+100" << 1234.5678 << "E+31";
    QTest::newRow("exponent with no placeholder, zero") << "E+100" << 0.0 << "E+01";
    // The point after the exponent is copied as text, but no decimals follow it.
    QTest::newRow("decimals after the exponent") << "0.0E+0.00" << 1234.5678 << "1.2E+3.";
    QTest::newRow("an exponent sign at the very end") << "0E-" << 1234.5 << "1E3";
    QTest::newRow("a lone quote") << "'" << 5.0 << "";
    // Unlike a wholly empty mask, which gives the general form, a mask of empty sections gives an
    // empty text.
    QTest::newRow("only separators") << ";;" << 5.0 << "";
    // A missing integer placeholder must not cut digits off: 1234 stays in front of the point.
    QTest::newRow("no integer placeholder keeps the integer part")
        << ".00" << 1234.5678 << "1234.57";
    QTest::newRow("no integer placeholder, negative") << ".00" << -1.0 << "-1.00";
}

void TstDbText::formatFloatOddMasks()
{
    QFETCH(QString, mask);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(FormatFloat(mask, value, english), expected);
}

void TstDbText::floatToStrGeneral_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("expected");
    // The sum is stored as about 0.30000000000000004; 15 significant digits hide the last part.
    QTest::newRow("binary noise is not shown") << 0.1 + 0.2 << 15 << "0.3";
    QTest::newRow("large numbers go scientific") << 1e20 << 15 << "1E20";
    QTest::newRow("small numbers go scientific") << 1.5e-7 << 15 << "1.5E-7";
    QTest::newRow("0.00001 stays fixed") << 0.00001 << 15 << "0.00001";
    // Four digits of 1234.5 leave a half to round, and it goes up to 1235.
    QTest::newRow("precision limits the digits") << 1234.5 << 4 << "1235";
    QTest::newRow("negative") << -0.5 << 15 << "-0.5";
    QTest::newRow("integral") << 42.0 << 15 << "42";
    QTest::newRow("just below a half") << 5.722186447562365e-7 << 15 << "5.72218644756236E-7";
    // Sixteen integer digits do not fit a precision of 15, so the result turns scientific, and the
    // half in the last place rounds up.
    QTest::newRow("exactly a half") << 1000000000000005.0 << 15 << "1.00000000000001E15";
}

void TstDbText::floatToStrGeneral()
{
    QFETCH(double, value);
    QFETCH(int, precision);
    QFETCH(QString, expected);
    QCOMPARE(FloatToStrGeneral(value, precision, english), expected);
}

void TstDbText::formatDateTime_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("expected");
    QTest::newRow("day month year") << "dd/mm/yyyy"
                                    << "05/03/2024";
    QTest::newRow("short forms") << "d/m/yy"
                                 << "5/3/24";
    QTest::newRow("month names") << "d mmm yyyy, mmmm"
                                 << "5 Mar 2024, March";
    QTest::newRow("day names") << "ddd dddd"
                               << "Tue Tuesday";
    // The same letters mean the month in "dd/mm/yyyy" above. After an hour they give the minute,
    // so 07 is expected here and not 03.
    QTest::newRow("m after h is minutes") << "hh:mm"
                                          << "14:07";
    QTest::newRow("n is minutes anywhere") << "nn"
                                           << "07";
    QTest::newRow("12-hour clock") << "h:nn am/pm"
                                   << "2:07 pm";
    QTest::newRow("upper-case marker") << "h:nn AM/PM"
                                       << "2:07 PM";
    QTest::newRow("seconds and milliseconds") << "ss.zzz"
                                              << "09.045";
    QTest::newRow("quoted text is kept") << "'Day' d"
                                         << "Day 5";
    QTest::newRow("letters without regard to case") << "YYYY-MM-DD"
                                                    << "2024-03-05";
    QTest::newRow("an unterminated quote runs to the end") << "d 'of"
                                                           << "5 of";
    QTest::newRow("a marker cut short is text") << "hh a/"
                                                << "14 a/";
    // Runs longer than a known form are split: "zzzzz" becomes zzz, z and z, giving 045, 45 and
    // 45, and "ssss" becomes ss twice.
    QTest::newRow("over-long runs") << "zzzzz ssss"
                                    << "0454545 0909";
}

void TstDbText::formatDateTime()
{
    QFETCH(QString, mask);
    QFETCH(QString, expected);
    // Month 3, day 5, hour 14, minute 7 and second 9 all differ, so a mix-up of two fields shows
    // in the text. The 45 milliseconds test the padding to 045.
    const QDateTime value(QDate(2024, 3, 5), QTime(14, 7, 9, 45));
    QCOMPARE(FormatDateTime(mask, value, english), expected);
}

// ---- every mask against texts captured from the formatting as it was before masks were parsed
// once and kept: curated masks against many values, then random masks (quotes, sections, exponents,
// long masks past what the cache keeps) against random values, in four locales.

namespace {

// The reference file holds numbers as the hexadecimal bits of a double, so reading them back
// involves no decimal rounding. For example, 3FF0000000000000 gives 1.0. The memcpy copies the
// bits without breaking the aliasing rules, as a pointer cast would.
double DoubleFromBits(const QString& hex)
{
    const quint64 bits = hex.toULongLong(nullptr, 16);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A JSON null stands for an invalid date-time. Otherwise the value is a pair of Julian day and
// milliseconds since midnight: [2460375, 50829045] is 5 March 2024, 14:07:09.045. UTC has no
// daylight-saving gap that could shift a time.
QDateTime DateTimeFromJson(const QJsonValue& value)
{
    if (value.isNull())
        return QDateTime();
    const QJsonArray parts = value.toArray();
    return QDateTime(QDate::fromJulianDay(qint64(parts.at(0).toDouble())),
                     QTime::fromMSecsSinceStartOfDay(parts.at(1).toInt()), Qt::UTC);
}

// Writes a text as a JSON array of one element, since a JSON document needs an array or object at
// its top. Quotes, blanks and control characters thereby become visible in a failure message.
QString Shown(const QString& text)
{
    return QString::fromLatin1(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
}

} // namespace

void TstDbText::maskReference_data()
{
    QTest::addColumn<bool>("dates");
    QTest::newRow("number masks") << false;
    QTest::newRow("date masks") << true;
}

void TstDbText::maskReference()
{
    QFETCH(bool, dates);
    QFile file(QStringLiteral(KEL_TEST_DATA_DIR "/maskreference.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    // The prefix selects one of two parallel sets of keys, such as numberValues and dateValues.
    const QString prefix = dates ? QStringLiteral("date") : QStringLiteral("number");
    const QJsonArray values = root.value(prefix + QStringLiteral("Values")).toArray();
    const QJsonArray table = root.value(prefix + QStringLiteral("Table")).toArray();
    const QJsonArray cases = root.value(prefix + QStringLiteral("Cases")).toArray();
    // A missing key yields an empty array, and the loops below would then pass without checking
    // anything.
    QVERIFY(!values.isEmpty() && !table.isEmpty() && !cases.isEmpty());

    QStringList failures;
    int checked = 0;
    int failed = 0;
    // Formats one value and counts the outcome. It records mismatches rather than stopping, so one
    // run shows how widely a change affects the results.
    auto check = [&](const QString& localeName, const QString& mask, const QJsonValue& value,
                     const QString& expected) {
        const QLocale locale(localeName);
        const QString actual = dates ? FormatDateTime(mask, DateTimeFromJson(value), locale)
                                     : FormatFloat(mask, DoubleFromBits(value.toString()), locale);
        ++checked;
        if (actual == expected)
            return;
        // Messages stop at 20 to keep the report readable, while the count goes on and appears in
        // the final line.
        if (++failed <= 20)
            failures << QStringLiteral("%1 %2 %3: %4, expected %5")
                            .arg(localeName, Shown(mask),
                                 dates ? DateTimeFromJson(value).toString(Qt::ISODateWithMs)
                                       : QString::number(DoubleFromBits(value.toString()), 'g', 17),
                                 Shown(actual), Shown(expected));
    };
    // Twice: the second round formats from masks the first one left behind.
    for (int round = 0; round < 2; ++round) {
        // A table row holds a locale, a mask and a list of texts, where text i belongs to entry i
        // of the shared values. The size check guards that pairing.
        for (const QJsonValue& rowValue : table) {
            const QJsonArray row = rowValue.toArray();
            const QJsonArray texts = row.at(2).toArray();
            QCOMPARE(texts.size(), values.size());
            for (qsizetype i = 0; i < values.size(); ++i)
                check(row.at(0).toString(), row.at(1).toString(), values.at(i),
                      texts.at(i).toString());
        }
        // A case row carries its own value: locale, mask, value and expected text.
        for (const QJsonValue& rowValue : cases) {
            const QJsonArray row = rowValue.toArray();
            check(row.at(0).toString(), row.at(1).toString(), row.at(2), row.at(3).toString());
        }
    }
    QVERIFY2(failures.isEmpty(),
             qPrintable(QStringLiteral("%1 of %2 checked:\n").arg(failed).arg(checked) +
                        failures.join(u'\n')));
}

// A mask is parsed once and then shared; masks from a hostile file, many or huge, leave the
// cache no bigger than its bound.
void TstDbText::maskCache()
{
    TMaskCache<TNumberMask> cache;
    const TNumberMask* first = cache.Find(QStringLiteral("#,##0.00"));
    QVERIFY(first);
    // The same address shows that the second lookup found the parsed mask and did not parse it
    // anew.
    QCOMPARE(cache.Find(QStringLiteral("#,##0.00")), first);
    QCOMPARE(first->Format(1234.5, english), QStringLiteral("1,234.50"));

    // The number in the quoted text makes each mask distinct. The size is checked after each
    // lookup, so the cache may not exceed its bound even for a moment.
    for (int i = 0; i < 1000; ++i) {
        QVERIFY(cache.Find(QStringLiteral("0.00 'no. %1'").arg(i)));
        QVERIFY(cache.Size() <= TMaskCache<TNumberMask>::Capacity);
    }
    // The point makes this mask one character longer than the limit, so Find returns null.
    // FormatFloat must still fill its MaxMaskLength zeros: the value 7 takes the last place, and
    // the trailing point prints nothing.
    const QString huge = QString(TMaskCache<TNumberMask>::MaxMaskLength, u'0') + u'.';
    QVERIFY(!cache.Find(huge));
    QVERIFY(cache.Size() <= TMaskCache<TNumberMask>::Capacity);
    // Too long to keep, yet formatted all the same.
    QCOMPARE(FormatFloat(huge, 7, english),
             QString(TMaskCache<TNumberMask>::MaxMaskLength - 1, u'0') + u'7');

    TMaskCache<TDateMask> dates;
    for (int i = 0; i < 1000; ++i)
        QVERIFY(dates.Find(QStringLiteral("dd/mm/yyyy '%1'").arg(i)));
    QVERIFY(dates.Size() <= TMaskCache<TDateMask>::Capacity);
}

// ---- SQL scanning

void TstDbText::sqlScan_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<int>("statements");
    QTest::addColumn<QString>("firstKeyword");

    QTest::newRow("parameters in order of use")
        << "SELECT * FROM T WHERE A = :First AND B > :second" << QStringList{"First", "second"} << 1
        << "SELECT";
    // A repeated parameter is listed once per use and in the spelling of that use; the two entries
    // are not merged.
    QTest::newRow("one parameter used twice")
        << "SELECT :P, :p FROM T" << QStringList{"P", "p"} << 1 << "SELECT";
    // The doubled quote belongs to the literal and does not end it, so :b stays text.
    QTest::newRow("not in string literals")
        << "SELECT ':a', 'it''s :b' FROM T WHERE X = :c" << QStringList{"c"} << 1 << "SELECT";
    QTest::newRow("not in quoted names")
        << "SELECT \":a\", `:b`, [:c] FROM T" << QStringList{} << 1 << "SELECT";
    // The inner comment end must not close the outer comment, or the semicolon after it would
    // count as a statement break.
    QTest::newRow("not in comments")
        << "SELECT 1 -- :a ;\n/* :b /* nested :c */ ; */ FROM T" << QStringList{} << 1 << "SELECT";
    QTest::newRow("a cast is no parameter")
        << "SELECT x::int FROM T" << QStringList{} << 1 << "SELECT";
    QTest::newRow("not in dollar quoting")
        << "SELECT $tag$ :a ; $tag$ FROM T WHERE Y = :b" << QStringList{"b"} << 1 << "SELECT";
    // The SQL reads E'\' :a', where the backslash keeps the second quote inside the literal. If
    // that quote ended it, :a would become a parameter and the last quote would open a new
    // literal.
    QTest::newRow("escape string with a backslashed quote")
        << "SELECT E'\\' :a' FROM T WHERE Z = :b" << QStringList{"b"} << 1 << "SELECT";
    QTest::newRow("quoted parameter name")
        << "SELECT :\"My Param\"" << QStringList{"My Param"} << 1 << "SELECT";
    QTest::newRow("a trailing semicolon makes no second statement")
        << "SELECT 1;  -- done\n"
        << QStringList{} << 1 << "SELECT";
    QTest::newRow("two statements") << "SELECT 1; DELETE FROM T" << QStringList{} << 2 << "SELECT";
    QTest::newRow("first word after parentheses and a comment")
        << "/* why */ ((SELECT 1))" << QStringList{} << 1 << "SELECT";
    QTest::newRow("write statement")
        << "  update T set A = :v" << QStringList{"v"} << 1 << "UPDATE";
}

void TstDbText::sqlScan()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, params);
    QFETCH(int, statements);
    QFETCH(QString, firstKeyword);
    const TSqlScan scan = ScanSql(sql);
    QStringList found;
    for (const auto& p : scan.params)
        found.append(p.name);
    QCOMPARE(found, params);
    QCOMPARE(scan.statementCount, statements);
    QCOMPARE(scan.firstKeyword, firstKeyword);
    QVERIFY(!scan.unterminated);
    // Every parameter became one "?", and comments went.
    QCOMPARE(scan.positional.count(u'?'), params.size());
    QVERIFY(!scan.positional.contains(QLatin1String("--")));
}

// Creates a QCoreApplication rather than a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(TstDbText)
#include "tst_dbtext.moc"
