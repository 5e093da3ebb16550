/*
 * Converts form streams between their binary and text shapes and checks that nothing is lost on
 * the way there and back. Fixture files are sorted by their first bytes into two tests, one
 * starting from text and one from binary. The remaining tests build tiny one-property forms by
 * hand to reach names, floating-point values and characters that ordinary files seldom hold. Where
 * text cannot hold a name, the conversion has to refuse with a read error instead of writing text
 * that cannot be parsed again.
 */
#include "fixtureforms.h"
#include "platform/components/exceptions.h"
#include "platform/components/objecttext.h"

#include <QTest>
#include <limits>

class TestObjectText : public QObject
{
    Q_OBJECT

private slots:
    void textFixtureRoundTrip_data();
    void textFixtureRoundTrip();
    void binaryFixtureRoundTrip_data();
    void binaryFixtureRoundTrip();
    void namesTheTextCannotHold_data();
    void namesTheTextCannotHold();
    void extendedValuesReadBack_data();
    void extendedValuesReadBack();
    void stringsKeepEveryCharacter_data();
    void stringsKeepEveryCharacter();
};

void TestObjectText::textFixtureRoundTrip_data()
{
    QTest::addColumn<QString>("file");
    // The binary test uses the opposite condition, so each fixture runs in exactly one of the two.
    for (const QString& file : fixtureforms::allFiles())
        if (!fixtureforms::isBinary(fixtureforms::read(file)))
            QTest::newRow(qPrintable(file)) << file;
}

void TestObjectText::textFixtureRoundTrip()
{
    QFETCH(QString, file);
    // The converter writes plain line feeds, so a fixture with CR LF ends would otherwise differ
    // on every line.
    const QByteArray text = fixtureforms::withLf(fixtureforms::read(file));
    QByteArray binary;
    try {
        binary = ObjectTextToBinary(text);
    } catch (const Exception& e) {
        QFAIL(qPrintable(e.Message()));
    }
    const QByteArray back = ObjectBinaryToText(binary);
    if (back != text) {
        // Reports the first line that differs, since a comparison of whole forms would be
        // unreadable.
        const QList<QByteArray> a = text.split('\n'), b = back.split('\n');
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
            if (a[i] != b[i])
                QFAIL(qPrintable(QStringLiteral("line %1:\n%2\n%3")
                                     .arg(i + 1)
                                     .arg(QString::fromLatin1(a[i]), QString::fromLatin1(b[i]))));
        // Reached when all shared lines agree and one text merely has more of them; a missing
        // final line feed also shows here, as one part fewer.
        QCOMPARE(b.size(), a.size());
    }
}

void TestObjectText::binaryFixtureRoundTrip_data()
{
    QTest::addColumn<QString>("file");
    for (const QString& file : fixtureforms::allFiles())
        if (fixtureforms::isBinary(fixtureforms::read(file)))
            QTest::newRow(qPrintable(file)) << file;
}

void TestObjectText::binaryFixtureRoundTrip()
{
    QFETCH(QString, file);
    // A damaged resource header gives empty data, which the next check turns into a failure.
    const QByteArray binary = fixtureforms::resourceData(fixtureforms::read(file));
    QVERIFY(IsBinaryComponentStream(binary));
    QByteArray text;
    try {
        // Starting at 0, the conversion must end exactly at the size of the data, so no bytes are
        // left unread behind the form.
        QCOMPARE(ObjectBinaryToText(binary, 0, text), binary.size());
        QCOMPARE(ObjectTextToBinary(text), binary);
    } catch (const Exception& e) {
        QFAIL(qPrintable(e.Message()));
    }
}

namespace {

// One length byte and then the characters: "Tag" becomes 3, T, a, g. The length has to fit into
// that byte, so at most 255 characters.
QByteArray ShortString(const QByteArray& s)
{
    return char(s.size()) + s;
}

// A form with one property, each part given as it stands in the stream.
QByteArray OneProperty(const QByteArray& className, const QByteArray& name,
                       const QByteArray& property, const QByteArray& value)
{
    // The parts are joined without any check, so that rows can hold names no real form would have.
    // The two zero bytes at the end close the list of properties and then the list of child
    // objects.
    return "TPF0" + ShortString(className) + ShortString(name) + ShortString(property) + value +
           QByteArray(2, '\0');
}

} // namespace

void TestObjectText::namesTheTextCannotHold_data()
{
    QTest::addColumn<QByteArray>("binary");
    QTest::addColumn<bool>("converts");
    // Sizes are given wherever a literal may hold zero bytes, as it would otherwise be cut at the
    // first one.
    const QByteArray int5("\x02\x05", 2);
    QTest::newRow("plain names convert")
        << OneProperty("TForm1", "Form1", "Font.Size", int5) << true;
    QTest::newRow("a reference with a point converts")
        << OneProperty("TForm1", "Form1", "DataSet", "\x07" + ShortString("DM.Table1")) << true;
    // Found by fuzzing: the text would hold a name that the text parser refuses.
    QTest::newRow("control bytes in a property name")
        << OneProperty("TForm1", "Form1", QByteArray("F\x01\x00\x00\x00X", 6), int5) << false;
    QTest::newRow("a blank in a component name")
        << OneProperty("TForm1", "Form 1", "Tag", int5) << false;
    QTest::newRow("a colon in a class name")
        << OneProperty("TForm:1", "Form1", "Tag", int5) << false;
    // The elements of a set follow one another as short strings and a zero byte ends them; the
    // empty set in the next row is just its kind byte and that zero.
    QTest::newRow("a blank in a set element")
        << OneProperty("TForm1", "Form1", "Style", "\x0b" + ShortString("fs Bold") + '\0') << false;
    QTest::newRow("an empty set converts")
        << OneProperty("TForm1", "Form1", "Style", QByteArray("\x0b\0", 2)) << true;
    QTest::newRow("a form without a name converts")
        << OneProperty("TForm1", "", "Tag", int5) << true;
    QTest::newRow("a property name with a point first converts")
        << OneProperty("TForm1", "Form1", ".Tag", int5) << true;
    QTest::newRow("a property name that starts with a digit")
        << OneProperty("TForm1", "Form1", "1Tag", int5) << false;
    QTest::newRow("an empty property name") << OneProperty("TForm1", "Form1", "", int5) << false;
    // Written as text, "End = 5" would begin with the word that closes an object. The row below
    // does the same with a word that opens one.
    QTest::newRow("a property named like the end of an object")
        << OneProperty("TForm1", "Form1", "End", int5) << false;
    QTest::newRow("a property named like the start of an object")
        << OneProperty("TForm1", "Form1", "inherited", int5) << false;
    QTest::newRow("an empty class name") << OneProperty("", "Form1", "Tag", int5) << false;
    QTest::newRow("an empty identifier")
        << OneProperty("TForm1", "Form1", "Color", QByteArray("\x07\0", 2)) << false;
    QTest::newRow("an identifier that starts with a digit")
        << OneProperty("TForm1", "Form1", "Color", "\x07" + ShortString("9clRed")) << false;
}

void TestObjectText::namesTheTextCannotHold()
{
    QFETCH(QByteArray, binary);
    QFETCH(bool, converts);
    QByteArray text;
    try {
        ObjectBinaryToText(binary, 0, text);
        // A row that should be refused fails here and shows the text that was produced. One that
        // converts must also parse back to the same bytes.
        QVERIFY2(converts, text.constData());
        QCOMPARE(ObjectTextToBinary(text), binary);
    } catch (const EReadError&) {
        // Covers both directions: a read error from parsing the produced text also fails a row
        // that should convert.
        QVERIFY(!converts);
    }
}

void TestObjectText::extendedValuesReadBack_data()
{
    QTest::addColumn<QByteArray>("binary");
    using limits = std::numeric_limits<long double>;
    const auto row = [](const char* name, long double value) {
        QByteArray extended(1, '\x05');
        // Takes the first 10 bytes of the long double as the stream's extended value. This relies
        // on the 80-bit x87 format in little-endian order, where the rest of the variable is
        // padding.
        extended.append(reinterpret_cast<const char*>(&value), 10);
        QTest::newRow(name) << OneProperty("TForm1", "Form1", "Value", extended);
    };
    row("a band's height", 105.8333333333333l);
    row("the largest value", limits::max());
    row("the smallest normal value", limits::min());
    // Found by fuzzing: the text held a spelling the parser refused as out of range.
    row("a subnormal value", 3.86265174841487702277E-4937l);
    // The negative sign has to survive as well, on the value closest to zero.
    row("the smallest subnormal value", -limits::denorm_min());
}

void TestObjectText::extendedValuesReadBack()
{
    QFETCH(QByteArray, binary);
    try {
        const QByteArray text = ObjectBinaryToText(binary);
        // Bytes are compared, not numbers, so the text must carry enough digits to restore the
        // last bit.
        QCOMPARE(ObjectTextToBinary(text), binary);
    } catch (const EReadError& e) {
        QFAIL(qPrintable(e.Message()));
    }
}

void TestObjectText::stringsKeepEveryCharacter_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("letters beyond ASCII") << QByteArray("'Gr'#252'n'") << QByteArray("'Gr'#252'n'");
    // Input may give codes in hexadecimal but the text is written in decimal: $D83D is 55357 and
    // $DE00 is 56832. A pair stays two codes and is not merged into one.
    QTest::newRow("a pair of surrogates")
        << QByteArray("#$D83D#$DE00") << QByteArray("#55357#56832");
    // Found by fuzzing: a surrogate without its partner has no UTF-8 form and became "?".
    QTest::newRow("a lone low surrogate") << QByteArray("#$DDCD") << QByteArray("#56781");
    QTest::newRow("a lone high surrogate in text")
        << QByteArray("'ab'#55357'c'") << QByteArray("'ab'#55357'c'");
    // A low surrogate followed by a high one forms no pair, so each has to be kept as a character
    // by itself.
    QTest::newRow("surrogates in the wrong order")
        << QByteArray("#56832#55357") << QByteArray("#56832#55357");
}

void TestObjectText::stringsKeepEveryCharacter()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, written);
    try {
        const QByteArray binary =
            ObjectTextToBinary("object Form1: TForm1\n  Value = " + value + "\nend\n");
        const QByteArray text = ObjectBinaryToText(binary);
        // The property stands on the second line, between the object's header and its end;
        // trimming drops the indent. With too few lines, value(1) is empty and the comparison
        // fails normally.
        QCOMPARE(text.split('\n').value(1).trimmed(), "Value = " + written);
        // The new spelling may differ from the input, as with hexadecimal codes, but it has to
        // mean the same bytes.
        QCOMPARE(ObjectTextToBinary(text), binary);
    } catch (const EReadError& e) {
        QFAIL(qPrintable(e.Message()));
    }
}

QTEST_GUILESS_MAIN(TestObjectText)
#include "tst_objecttext.moc"
