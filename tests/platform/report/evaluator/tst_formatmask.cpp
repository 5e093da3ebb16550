/*
 * Checks number and date masks by formatting fixed values and comparing the exact text. Two tables
 * feed the numbers and dates tests row by row in the C locale, so a row depends only on its mask
 * and value, and all date rows share one moment. The last test switches to a German locale to show
 * which mask characters give way to locale symbols.
 */
#include "platform/report/evresult.h"
#include "platform/report/formatmask.h"

#include <QtTest>

class TestFormatMask : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a test slot with its table by the _data suffix, so both have to be renamed
    // together.
    void numbers_data();
    void numbers();
    void dates_data();
    void dates();
    void localeSeparators();
};

void TestFormatMask::numbers_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("grouping and two decimals") << "#,##0.00" << 1234567.891 << "1,234,567.89";
    QTest::newRow("grouping below a thousand") << "#,##0.00" << 12.0 << "12.00";
    QTest::newRow("hashes before the point") << "########.00" << 12.5 << "12.50";
    // The double nearest to 2.675 lies just below it, so rounding the exact binary value would
    // give 2.67; 2.68 needs rounding on the short decimal form.
    QTest::newRow("decimal rounding, not binary") << "0.00" << 2.675 << "2.68";
    QTest::newRow("halves away from zero") << "0" << 2.5 << "3";
    QTest::newRow("negative halves away from zero") << "0" << -2.5 << "-3";
    QTest::newRow("rounding carries into a new digit") << "0.0" << 9.96 << "10.0";
    // The sign has to be settled after rounding: -0.001 becomes 0.00 and loses its minus.
    QTest::newRow("negative rounding to zero has no sign") << "0.00" << -0.001 << "0.00";
    QTest::newRow("negative section") << "0.00;(0.00)" << -5.0 << "(5.00)";
    QTest::newRow("zero section") << "0.00;(0.00);'nil'" << 0.0 << "nil";
    // The fallback to the first section brings the minus back, unlike a filled negative section.
    // -1.25 is an exact half and goes away from zero to -1.3.
    QTest::newRow("empty negative section uses the first") << "0.0;;'nil'" << -1.25 << "-1.3";
    QTest::newRow("optional leading digit") << "#.##" << 0.5 << ".5";
    QTest::newRow("leading zeros") << "000" << 7.0 << "007";
    QTest::newRow("more digits than places") << "00" << 12345.0 << "12345";
    QTest::newRow("optional decimals shown") << "0.0#" << 1.25 << "1.25";
    QTest::newRow("optional decimal dropped") << "0.0#" << 1.2 << "1.2";
    QTest::newRow("required decimal kept") << "0.0#" << 1.0 << "1.0";
    QTest::newRow("currency prefix") << "$#,##0" << 1234.0 << "$1,234";
    QTest::newRow("quoted text") << "'Total: '0\" EUR\"" << 3.0 << "Total: 3 EUR";
    QTest::newRow("sign in front of the prefix") << "$0.00" << -1.5 << "-$1.50";
    QTest::newRow("scientific") << "0.00E+00" << 12345.0 << "1.23E+04";
    QTest::newRow("scientific, negative exponent") << "0.0E-0" << 0.00123 << "1.2E-3";
    // 9.96 rounds to 10.0, one digit too many before the point, so the mantissa drops to 1.0 and
    // the exponent rises from 0 to 1.
    QTest::newRow("scientific, rounding carries") << "0.0E+00" << 9.96 << "1.0E+01";
    // 1e20 is beyond the 64-bit integer range, so the digits cannot come from such an integer.
    QTest::newRow("large number") << "0" << 1e20 << "100000000000000000000";
    // Digits fill the places from the right across the literal: 34 behind the hyphen, 12 before
    // it.
    QTest::newRow("literal between digits") << "00-00" << 1234.0 << "12-34";
    QTest::newRow("empty mask is the plain form") << "" << 1.5 << "1.5";
}

void TestFormatMask::numbers()
{
    QFETCH(QString, mask);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(TQRNumberMask(mask).Format(value, QLocale::c()), text);
}

void TestFormatMask::dates_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("text");

    // All at Tuesday 5 March 2024, 14:07:09.045.
    QTest::newRow("day month year") << "dd/mm/yyyy" << "05/03/2024";
    QTest::newRow("short forms") << "d/m/yy" << "5/3/24";
    QTest::newRow("ISO with time") << "yyyy-mm-dd hh:nn:ss" << "2024-03-05 14:07:09";
    // The month is 3 and the minute 7, so taking mm for the month would give 14:03.
    QTest::newRow("m after h is minutes") << "hh:mm" << "14:07";
    QTest::newRow("twelve-hour clock") << "h:nn am/pm" << "2:07 pm";
    QTest::newRow("a/p marker") << "hh a/p" << "02 p";
    QTest::newRow("month and day names") << "dddd d mmmm yyyy" << "Tuesday 5 March 2024";
    QTest::newRow("short names") << "ddd mmm" << "Tue Mar";
    QTest::newRow("milliseconds") << "ss.zzz" << "09.045";
    QTest::newRow("quoted text") << "'Day' d" << "Day 5";
    QTest::newRow("letters in any case") << "DD-MM-YYYY" << "05-03-2024";
}

void TestFormatMask::dates()
{
    QFETCH(QString, mask);
    QFETCH(QString, text);
    const double moment = DateTimeToNumber(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 45)));
    QCOMPARE(TQRDateMask(mask).Format(moment, QLocale::c()), text);
}

void TestFormatMask::localeSeparators()
{
    // The mask's point and comma stand for the locale's separators.
    const QLocale german(QLocale::German, QLocale::Germany);
    QCOMPARE(TQRNumberMask(QStringLiteral("#,##0.00")).Format(1234.5, german),
             QStringLiteral("1.234,50"));
    // The slash is a placeholder too: it prints as a slash in the C locale and as a point here.
    const double day = DateToNumber(QDate(2024, 3, 5));
    QCOMPARE(TQRDateMask(QStringLiteral("dd/mm/yyyy")).Format(day, german),
             QStringLiteral("05.03.2024"));
    // Out-of-range date numbers print nothing rather than garbage.
    QCOMPARE(TQRDateMask(QStringLiteral("dd/mm/yyyy")).Format(1e12, german), QString());
}

QTEST_GUILESS_MAIN(TestFormatMask)
#include "tst_formatmask.moc"
