/*
 * Loads a report from its text form file, lays it out, and checks the rich text at three points:
 * the stored lines, the printed words and the object written back. A second test builds a report
 * in code, lays it out, replays the page into an image and measures where the ink ends. Both
 * depend on the engine's Prepare succeeding before its pages are read. The component classes have
 * to be registered before a reader can create them by name, which is why initTestCase does that
 * first.
 */
#include "platform/components/objecttext.h"
#include "platform/components/reader.h"
#include "platform/components/writer.h"
#include "platform/report/engine.h"
#include "platform/report/qrbands.h"
#include "platform/report/qrrichtext.h"
#include "platform/report/quickrep.h"
#include "platform/report/reportclasses.h"

#include <QPainter>
#include <QtTest>

// Rich texts as report files store them: their lines hold plain text or RTF source.
class TestRichTextFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterReportClasses(); }
    void readPrintAndSaveBack_data();
    void readPrintAndSaveBack();
    void drawnInTheFontItWasLaidOutIn();
};

void TestRichTextFiles::readPrintAndSaveBack_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("printed");
    // Braces and \par in a plain text have to print as typed, not act as RTF. The empty last line
    // counts in the stored lines but leaves no trace in the printed text.
    QTest::newRow("plain lines")
        << QStringLiteral("richtext-plain.dfm")
        << QStringList{QStringLiteral("Delivery on weekdays only,"),
                       QStringLiteral("caf\u00e9 open from 8, fee \u20ac 5 {no RTF} \\par"),
                       QString()}
        << QStringLiteral("Delivery on weekdays only, caf\u00e9 open from 8, fee \u20ac 5 {no RTF} "
                          "\\par");
    QTest::newRow("RTF source")
        << QStringLiteral("richtext-rtf.dfm")
        << QStringList{QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{"
                                      "\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset0 "
                                      "Times New Roman;}}"),
                       QStringLiteral("{\\colortbl ;\\red255\\green0\\blue0;}"),
                       QStringLiteral("\\viewkind4\\uc1\\pard\\f0\\fs20 Terms: \\b net 30\\b0  "
                                      "days, caf\\'e9 \\u8364?"),
                       QStringLiteral("5\\par"),
                       QStringLiteral("\\pard\\qc\\cf1\\f1\\fs24 Thank you\\cf0\\par"),
                       QStringLiteral("}"),
                       QString()}
        << QStringLiteral("Terms: net 30 days, caf\u00e9 \u20ac5 Thank you");
}

void TestRichTextFiles::readPrintAndSaveBack()
{
    QFETCH(QString, file);
    QFETCH(QStringList, lines);
    QFETCH(QString, printed);
    QFile f(QStringLiteral(KEL_TEST_DATA_DIR "/") + file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    auto report = std::make_unique<TQuickRep>();
    TReader reader(ObjectTextToBinary(text));
    reader.ReadRootComponent(report.get());
    auto* rich =
        qobject_cast<TQRRichText*>(report->FindComponent(QStringLiteral("Terms"))->object());
    QVERIFY(rich);
    QCOMPARE(rich->Lines(), lines);

    TQRReportEngine engine(report.get());
    QVERIFY2(engine.Prepare(), qPrintable(engine.ErrorText()));
    QStringList words;
    // Runs are joined by spaces and the white space simplified, so where the layout breaks lines
    // or changes fonts inside the sentence does not matter to the comparison.
    for (const TQRTextRun& run : engine.Pages().TextRuns(0))
        words << run.text;
    QCOMPARE(words.join(u' ').simplified(), printed);

    QByteArray written;
    TWriter writer(written);
    writer.WriteRootComponent(report.get());
    // The rich text's object is written back as the file had it, lines and all.
    auto richBlock = [](const QByteArray& form) {
        // The block ends at the first "end" indented by exactly four spaces, the level of this
        // object. An "end" nested deeper has more spaces in front and does not match.
        const qsizetype start = form.indexOf("object Terms: TQRRichText");
        return QString::fromLatin1(form.mid(start, form.indexOf("\n    end", start) - start));
    };
    QCOMPARE(richBlock(ObjectBinaryToText(written)), richBlock(text));
}

// Words that take their font from the document's default are drawn in that font, whatever the
// output device's own font is, so a bold word never runs into the next one.
void TestRichTextFiles::drawnInTheFontItWasLaidOutIn()
{
    const QFont applicationFont = QGuiApplication::font();
    QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 14));
    // The guard puts the application font back even when a failing check returns early, so other
    // tests do not inherit the monospaced font.
    const auto restore = qScopeGuard([&] { QGuiApplication::setFont(applicationFont); });

    auto report = std::make_unique<TQuickRep>();
    auto* band = new TQRBand(report.get());
    band->SetParent(report.get());
    band->SetBandType(rbTitle);
    auto* rich = new TQRRichText(report.get());
    rich->SetParent(band);
    rich->Size()->SetWidth(150);
    rich->Size()->SetHeight(30);
    // The source names a font in its table but never selects it with \f0, so both words depend on
    // the default font.
    rich->SetRichText(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil MS Sans Serif;}}"
                                     "\\pard\\b Terms\\b0  of delivery\\par}"));
    TQRReportEngine engine(report.get());
    QVERIFY2(engine.Prepare(), qPrintable(engine.ErrorText()));
    const TQRPageList& pages = engine.Pages();
    const QList<TQRTextRun> runs = pages.TextRuns(0);
    // Two runs, because the weight changes after "Terms". The indexing below relies on this count.
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs.at(0).text, QStringLiteral("Terms"));
    const QRectF laidOut = runs.at(0).rect.united(runs.at(1).rect);

    const double scale = 2.0; // page units to image pixels
    // The image reaches 100 units past the laid-out words, so text drawn too wide leaves ink that
    // can be measured instead of being cut off at the edge.
    QImage image((laidOut.right() + 100) * scale, (laidOut.bottom() + 20) * scale,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    pages.Replay(0, painter, image.logicalDpiY());
    painter.end();
    int inkRight = 0;
    // Finds the rightmost dark pixel. The threshold of 160 passes over the faint pixels that
    // antialiasing leaves around letters.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                inkRight = std::max(inkRight, x);
    // The ink ends within the laid-out words (the last letter's side bearing at most).
    QVERIFY2(inkRight / scale <= laidOut.right() + 2,
             qPrintable(QStringLiteral("ink to %1, laid out to %2")
                            .arg(inkRight / scale)
                            .arg(laidOut.right())));
    // The lower bound catches a page that drew nothing, where inkRight stays 0, and text drawn
    // much too narrow.
    QVERIFY(inkRight / scale > laidOut.right() - 15);
}

QTEST_MAIN(TestRichTextFiles)
#include "tst_richtextfiles.moc"
