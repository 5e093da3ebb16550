/*
 * Checks the program's string table from three sides: that the embedded file parses without
 * problems, that the ids used in the source tree have texts, and that the parser and the text
 * functions treat odd input as callers expect. TStringTable::Parse is given raw bytes and lists
 * what it rejects, while LoadText and LoadMessageText work on the shared table from
 * TStringTable::Resource. The tests need no order among themselves. The source scan reads the tree
 * named by KEL_SOURCE_DIR, so that folder must be present when the tests run.
 */
#include "platform/resources/stringtable.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// The three blocks include both ends. The same test serves two purposes: a table id outside them
// is an error, and a five-digit number in the source counts as a string id only inside them.
bool InStringRanges(int id)
{
    return (id >= 31001 && id <= 31011) || (id >= 32000 && id <= 32459) ||
           (id >= 36096 && id <= 36275);
}

// Returns an empty array when the resource cannot be opened, which the caller reports as a table
// that is not compiled in.
QByteArray ResourceBytes()
{
    QFile file(QStringLiteral(":/strings/strings.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

class TestStringTable : public QObject
{
    Q_OBJECT

private slots:
    void tableParsesCleanly();
    void everyIdTheCodeAsksForHasAText();
    void blocksTheCodeWalksAreComplete_data();
    void blocksTheCodeWalksAreComplete();
    void textsKeepTheirExactSpelling_data();
    void textsKeepTheirExactSpelling();
    void messageText_data();
    void messageText();
    void loadingFromTheTable();
    void damagedLinesAreSkipped_data();
    void damagedLinesAreSkipped();
};

void TestStringTable::tableParsesCleanly()
{
    const QByteArray bytes = ResourceBytes();
    QVERIFY2(!bytes.isEmpty(), "the string table is not compiled in");
    QStringList problems;
    // The bytes are parsed again here to get the list of problems. Comparing the count with the
    // shared table afterwards shows that the program works with the same number of texts.
    const TStringTable table = TStringTable::Parse(bytes, &problems);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    for (int id : table.Ids())
        QVERIFY2(InStringRanges(id),
                 qPrintable(QStringLiteral("id %1 is outside the string ranges").arg(id)));
    QCOMPARE(TStringTable::Resource().Count(), table.Count());
}

// Finds the ids in the source tree: the text routines' arguments (a caption-and-hint call asks
// for N and N + 1) and every number in the string ranges, such as id constants and tables.
void TestStringTable::everyIdTheCodeAsksForHasAText()
{
    // Captures a five-digit number that is the last argument of either call. Excluding semicolons
    // keeps the match from running on into a later statement on the line.
    static const QRegularExpression pairCall(
        QStringLiteral(R"(\b(?:SetCaptionAndHint|SetMenuText)\s*\([^;]*?,\s*(\d{5})\s*\))"));
    // Takes numbers of exactly five digits that stand alone. The checks on both sides reject
    // digits that are part of a name, a longer number or a decimal fraction, such as 320001 or
    // 1.32000.
    static const QRegularExpression number(QStringLiteral(R"((?<![\w.])(\d{5})(?![\w.]))"));

    QMap<int, QString> asked; // id -> first place asking for it
    QDirIterator it(QStringLiteral(KEL_SOURCE_DIR "/src"),
                    {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        ++files;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        const QString shortPath = path.mid(int(qstrlen(KEL_SOURCE_DIR)) + 1);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString where = QStringLiteral("%1:%2").arg(shortPath).arg(i + 1);
            // Every line is searched, comments included. The first place found is kept for the
            // report, and later uses of the same id are passed over.
            for (const auto& m : number.globalMatch(lines.at(i))) {
                const int id = m.captured(1).toInt();
                if (InStringRanges(id) && !asked.contains(id))
                    asked.insert(id, where);
            }
            // The number pass has already noted the caption's id, so only the hint is added here.
            // A call ending in 32100 asks for 32100 through the first loop and for 32101 through
            // this one.
            for (const auto& m : pairCall.globalMatch(lines.at(i))) {
                const int hint = m.captured(1).toInt() + 1;
                if (!asked.contains(hint))
                    asked.insert(hint, where + QStringLiteral(" (hint)"));
            }
        }
    }
    // A wrong source path would give no files and so no missing ids, and the test would pass
    // without having checked anything.
    QVERIFY(files > 0);
    // The start-up texts are asked for by number, so the scan must see them.
    QVERIFY2(asked.contains(32000) && asked.contains(32037), "the source scan found no string ids");

    // All missing ids are gathered before the test fails, so one run shows the complete list with
    // the place that asks for each.
    QStringList missing;
    for (auto entry = asked.cbegin(); entry != asked.cend(); ++entry)
        if (!TStringTable::Resource().Contains(entry.key()))
            missing.append(
                QStringLiteral("%1 asked for at %2").arg(entry.key()).arg(entry.value()));
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("ids without a text:\n") + missing.join(u'\n')));
}

void TestStringTable::blocksTheCodeWalksAreComplete_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("pattern");
    // The band type list reads all eleven as "identifier|text".
    QTest::newRow("band types 31001-31011") << 31001 << 31011 << QStringLiteral(R"(^rb\w+\|.+$)");
    // The report setup adds all 28 paper names of the report's paper sizes.
    QTest::newRow("paper names 36096-36123") << 36096 << 36123 << QStringLiteral(".+");
    // The alignment palette's twelve hints.
    QTest::newRow("alignment hints 32255-32266") << 32255 << 32266 << QStringLiteral(".+");
    // Parameter data types fill the type list in id order.
    QTest::newRow("parameter types 32438-32448") << 32438 << 32448 << QStringLiteral(".+");
}

void TestStringTable::blocksTheCodeWalksAreComplete()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, pattern);
    const QRegularExpression re(pattern);
    // An id without a text loads as an empty string, and both patterns need at least one
    // character, so a gap in a block fails here just as a malformed entry does. The message names
    // the id and shows its text.
    for (int id = first; id <= last; ++id)
        QVERIFY2(re.match(LoadText(id)).hasMatch(),
                 qPrintable(QStringLiteral("%1: \"%2\"").arg(id).arg(LoadText(id))));
}

void TestStringTable::textsKeepTheirExactSpelling_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    // Trailing and doubled blanks are part of the texts; an editor that strips them breaks these.
    QTest::newRow("trailing blank after the band type")
        << 31006 << QStringLiteral("rbGroupHeader|Group header ");
    QTest::newRow("two blanks inside") << 32134 << QStringLiteral("Control  editors");
    QTest::newRow("trailing blank of a caption") << 32433 << QStringLiteral("Component settings ");
    QTest::newRow("typo kept") << 32246 << QStringLiteral("Save repor");
    QTest::newRow("quotes inside")
        << 32424
        << QStringLiteral("You have completed the report design. Click on "
                          "the \"Create\" button to create the report.");
    QTest::newRow("not Latin-1 only") << 36118 << QStringLiteral("Envelope #12 4 \u00be x 11");
    QTest::newRow("message with a line break mark")
        << 32027 << QStringLiteral("Report has changed ! <>Save report now ?");
    QTest::newRow("stated empty hint") << 32117 << QString();
}

void TestStringTable::textsKeepTheirExactSpelling()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    // LoadText gives an empty string for a missing id as well, so the comparison alone would pass
    // for 32117 even if its line were deleted. Contains tells a stated empty text from an absent
    // one.
    QVERIFY(TStringTable::Resource().Contains(id));
    QCOMPARE(LoadText(id), text);
}

// A pair of brackets becomes a line break, a single ampersand is dropped and a doubled one leaves
// one. Reading goes from left to right: in "&&&x" the first two give "&" and the third disappears,
// leaving "&x". "<&>" shows that brackets which meet only after the ampersand is dropped are not
// taken for a break.
void TestStringTable::messageText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("line break") << QStringLiteral("Report has changed ! <>Save report now ?")
                                << QStringLiteral("Report has changed ! \nSave report now ?");
    QTest::newRow("two breaks in a row") << QStringLiteral("a<><>b") << QStringLiteral("a\n\nb");
    QTest::newRow("accelerator dropped") << QStringLiteral("&File") << QStringLiteral("File");
    QTest::newRow("doubled ampersand kept as one")
        << QStringLiteral("Bread&&Butter") << QStringLiteral("Bread&Butter");
    QTest::newRow("three ampersands") << QStringLiteral("&&&x") << QStringLiteral("&x");
    QTest::newRow("ampersand at the end") << QStringLiteral("a&") << QStringLiteral("a");
    QTest::newRow("ampersand between the brackets is no break")
        << QStringLiteral("<&>") << QStringLiteral("<>");
    QTest::newRow("lone brackets stay")
        << QStringLiteral("a < b > c") << QStringLiteral("a < b > c");
    QTest::newRow("empty") << QString() << QString();
}

void TestStringTable::messageText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(MessageText(text), expected);
}

void TestStringTable::loadingFromTheTable()
{
    QCOMPARE(LoadText(32000), QStringLiteral("QReport Kelmar"));
    QCOMPARE(LoadStr(32001), QStringLiteral("2.0.0.10S English"));
    QCOMPARE(LoadMessageText(32038), QStringLiteral("File"));
    // The same id keeps its bracket pair when loaded with LoadText; the message form turns it into
    // a line break and leaves the blank before it.
    QCOMPARE(LoadMessageText(32027), QStringLiteral("Report has changed ! \nSave report now ?"));
    // An id without a text gives the empty text, whichever way it is loaded.
    QCOMPARE(LoadText(32002), QString());
    // 32002 lies inside the string ranges but has no text, while -1 and 99999 lie outside them.
    // Callers get an empty string in all three cases and no error.
    QCOMPARE(LoadMessageText(-1), QString());
    QCOMPARE(LoadText(99999), QString());
}

// A line is an id, a tab and the text. Each damaged row pairs one bad line with a good one for
// 32000, to show that the bad line is counted once and does not stop the parsing. Comments and
// blank lines are not problems, and a carriage return at the line end must not become part of the
// text.
void TestStringTable::damagedLinesAreSkipped_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("problems");
    QTest::addColumn<QString>("textOf32000");
    QTest::newRow("clean, CRLF line ends")
        << QByteArray("# comment\r\n32000\tA\r\n\r\n") << 0 << QStringLiteral("A");
    QTest::newRow("no tab") << QByteArray("32001 B\n32000\tA\n") << 1 << QStringLiteral("A");
    QTest::newRow("no number") << QByteArray("x\tB\n32000\tA\n") << 1 << QStringLiteral("A");
    QTest::newRow("negative id") << QByteArray("-3\tB\n32000\tA\n") << 1 << QStringLiteral("A");
    // The second line for an id is counted as a problem and ignored, so a duplicate cannot replace
    // a text that was read earlier.
    QTest::newRow("twice: the first holds")
        << QByteArray("32000\tA\n32000\tB\n") << 1 << QStringLiteral("A");
    QTest::newRow("empty text is a text") << QByteArray("32000\t\n") << 0 << QStringLiteral("");
    // The length of 12 is given because the data begins with a zero byte, which would otherwise
    // end it at once. The last line has no line end and must still be read.
    QTest::newRow("binary junk") << QByteArray("\x00\xff\t\x01\n32000\tA", 12) << 1
                                 << QStringLiteral("A");
}

void TestStringTable::damagedLinesAreSkipped()
{
    QFETCH(QByteArray, data);
    QFETCH(int, problems);
    QFETCH(QString, textOf32000);
    QStringList found;
    const TStringTable table = TStringTable::Parse(data, &found);
    QCOMPARE(found.size(), problems);
    // Contains is checked before the text because the row with an empty text would otherwise look
    // the same as one whose line was skipped.
    QVERIFY(table.Contains(32000));
    QCOMPARE(table.Text(32000), textOf32000);
}

// No window is opened here, so a main function with a QCoreApplication is enough and the tests run
// without a display.
QTEST_GUILESS_MAIN(TestStringTable)
#include "tst_stringtable.moc"
