// A font prints at its size in points, as a printer canvas sizes it: the page, the measuring of
// self-sizing and stretching controls and the PDF agree with a plain point-size font on a device
// of the page's resolution, while the design surface keeps the screen's pixel size.

#include "enginefixture.h"

#include "platform/report/bandplan.h"
#include "platform/report/pagerecorder.h"
#include "platform/report/qrprinter.h"
#include "platform/report/qrrichtext.h"
#include "platform/report/qrunits.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

using namespace enginefixture;

namespace {

// A device of the resolution printed text is laid out at, whatever the screen's.
const QImage& textDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMetre = int(std::lround(QRTextPixelsPerInch / 0.0254));
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    Q_ASSERT(device.logicalDpiY() == QRTextPixelsPerInch);
    return device;
}

// A font of `points` in the family of `font`, resolved against that device.
QFont pointFont(const TFont& font, double points)
{
    QFont plain(TFont::SubstituteFamily(font.Name()));
    plain.setPointSizeF(points);
    plain.setBold(font.Style().testFlag(fsBold));
    return QFont(plain, &textDevice());
}

QFontMetricsF pointMetrics(const TFont& font, double points)
{
    return QFontMetricsF(pointFont(font, points), &textDevice());
}

// Tenths of a millimetre per pixel of that device.
constexpr double kTenthMMPerTextPixel = 254.0 / QRTextPixelsPerInch;

const TQRTextRun* findRun(const QList<TQRTextRun>& runs, const QString& text)
{
    for (const TQRTextRun& run : runs)
        if (run.text == text)
            return &run;
    return nullptr;
}
// The result points into `runs`: a temporary list would leave it dangling.
const TQRTextRun* findRun(QList<TQRTextRun>&& runs, const QString& text) = delete;

// The filled rectangles of page `index` (backgrounds), in page coordinates.
QList<QRectF> filledRects(const TQRPageList& pages, int index)
{
    QList<QRectF> rects;
    const TQRDisplayPage& page = pages.Page(index);
    for (const TQRDisplayItem& item : page.items)
        if (item.kind == TQRDisplayItem::Rect && item.brush >= 0)
            rects.append(pages.PageRect(page, item));
    return rects;
}

QString outputDir()
{
    const QString dir = QStringLiteral(KEL_BUILD_DIR "/report-output");
    QDir().mkpath(dir);
    return dir;
}

// The width in points of each word `pdftotext -bbox` finds in `pdf`.
QHash<QString, double> pdfWordWidths(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QHash<QString, double> widths;
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return widths;
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" "
                       "yMax=\"[0-9.]+\">([^<]*)</word>"));
    const QString xml = QString::fromUtf8(process.readAllStandardOutput());
    for (auto it = word.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        widths.insert(m.captured(3), m.captured(2).toDouble() - m.captured(1).toDouble());
    }
    return widths;
}

} // namespace

class TestPrintFont : public QObject
{
    Q_OBJECT

private slots:
    void printedTextHasItsPointSize_data();
    void printedTextHasItsPointSize();
    void selfSizingBoxIsAsWideAsItsPrintedText_data();
    void selfSizingBoxIsAsWideAsItsPrintedText();
    void stretchingMemoGrowsByItsPrintedLines();
    void richTextPrintsAtItsPointSizes();
    void stretchingRichTextHoldsItsPrintedLines();
    void designSurfaceKeepsTheScreenFont();
    void pdfWordIsAsWideAsAPointSizeDrawText();
};

void TestPrintFont::printedTextHasItsPointSize_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<double>("points"); // the character height the printer canvas gives
    QTest::newRow("-13: 10 pt") << -13 << false << 10.0;
    QTest::newRow("-11: 8 pt") << -11 << false << 8.0;
    QTest::newRow("-16: 12 pt") << -16 << false << 12.0;
    QTest::newRow("-13 bold: 10 pt") << -13 << true << 10.0;
    // A positive height is the cell: 20 pixels are 15 points, the character 80% of them.
    QTest::newRow("20: cell of 15 pt") << 20 << false << 12.0;
}

void TestPrintFont::printedTextHasItsPointSize()
{
    QFETCH(int, height);
    QFETCH(bool, bold);
    QFETCH(double, points);
    Report r;
    TQRBand* detail = r.Band(rbDetail, 400);
    const QString word = QStringLiteral("Quantity");
    const QString wrapped = QStringLiteral("Shipped on\nthe date");
    TQRLabel* label = r.Label(detail, word, 0, 0, 1500);
    TQRLabel* twoLines = r.Label(detail, wrapped, 0, 100, 1500);
    twoLines->Size()->SetHeightValue(200);
    for (TQRLabel* each : {label, twoLines}) {
        each->Font()->SetHeight(height);
        each->Font()->SetStyle(bold ? TFontStyles(fsBold) : TFontStyles());
    }
    QVERIFY2(r.Prepare(), qPrintable(r.engine->ErrorText()));
    const QList<TQRTextRun> runs = r.Pages().TextRuns(0);
    const QFontMetricsF metrics = pointMetrics(*label->Font(), points);

    // Drawn from its glyphs: their font is `points` as a device of the page's resolution
    // resolves them (whole pixels).
    const TQRTextRun* run = findRun(runs, word);
    QVERIFY(run);
    const TQRRunText& text = r.Pages().RunText(run->item->shape);
    QVERIFY(text.Shaped());
    QGlyphRun glyphRun;
    std::vector<quint32> glyphs;
    std::vector<QPointF> positions;
    r.Pages().GlyphRun(text, glyphRun, glyphs, positions);
    const TQRDisplayPage& page = r.Pages().Page(0);
    const double scale =
        page.Transform(*run->item) < 0 ? 1.0
                                       : page.transforms.at(size_t(page.Transform(*run->item))).m22();
    const double pixels = glyphRun.rawFont().pixelSize() * scale / kTenthMMPerTextPixel;
    const double wantPixels = QRawFont::fromFont(pointFont(*label->Font(), points)).pixelSize();
    QVERIFY2(std::abs(pixels - wantPixels) < 1e-3 &&
                 std::abs(wantPixels - points * QRTextPixelsPerInch / 72) <= 0.5,
             qPrintable(QStringLiteral("%1 px, want %2").arg(pixels).arg(wantPixels)));
    // Its advance is what a drawText of that point size gives on such a device.
    const double want = metrics.horizontalAdvance(word) * kTenthMMPerTextPixel;
    QVERIFY2(std::abs(run->rect.width() - want) < want * 1e-3,
             qPrintable(QStringLiteral("%1 wide, want %2").arg(run->rect.width()).arg(want)));

    // Lines the text layout prints take the same size.
    const TQRTextRun* second = findRun(runs, QStringLiteral("the date"));
    QVERIFY(second);
    const double wantSecond =
        metrics.horizontalAdvance(QStringLiteral("the date")) * kTenthMMPerTextPixel;
    QVERIFY2(
        std::abs(second->rect.width() - wantSecond) < wantSecond * 1e-3,
        qPrintable(QStringLiteral("%1 wide, want %2").arg(second->rect.width()).arg(wantSecond)));
}

void TestPrintFont::selfSizingBoxIsAsWideAsItsPrintedText_data()
{
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << int(QRTypes::taLeftJustify);
    QTest::newRow("right") << int(QRTypes::taRightJustify);
}

void TestPrintFont::selfSizingBoxIsAsWideAsItsPrintedText()
{
    QFETCH(int, alignment);
    // A coloured self-sizing label shows its box: it is sized to the text as it prints, one
    // pixel beyond its last one, not to the text as the screen shows it.
    Report r;
    TQRBand* detail = r.Band(rbDetail, 100);
    const QString text = QStringLiteral("Order total for the month");
    auto* label = r.Add<TQRLabel>(detail, 200, 0, 300, 45);
    label->SetAlignment(TAlignment(alignment));
    label->SetColor(clYellow);
    label->SetCaption(text);
    label->Font()->SetHeight(-13);
    const QRectF stored = label->TQRPrintable::DesignBox();
    QVERIFY2(r.Prepare(), qPrintable(r.engine->ErrorText()));

    const QList<QRectF> boxes = filledRects(r.Pages(), 0);
    QCOMPARE(boxes.size(), 1);
    const QList<TQRTextRun> runs = r.Pages().TextRuns(0);
    const TQRTextRun* run = findRun(runs, text);
    QVERIFY(run);
    const double advance =
        pointMetrics(*label->Font(), 10).horizontalAdvance(text) * kTenthMMPerTextPixel;
    QVERIFY(std::abs(run->rect.width() - advance) < advance * 1e-3);
    const double width = QRUnits::PixelsToTenthMM(std::ceil(advance / QRTenthMMPerPixel) + 1, 100);
    QVERIFY2(
        std::abs(boxes.first().width() - width) < 0.01,
        qPrintable(QStringLiteral("box %1 wide, want %2").arg(boxes.first().width()).arg(width)));
    if (alignment == QRTypes::taRightJustify)
        QVERIFY(std::abs(boxes.first().right() - (kMargin + stored.right())) < 0.01);
    else
        QVERIFY(std::abs(boxes.first().left() - (kMargin + stored.left())) < 0.01);
    QVERIFY(boxes.first().contains(run->rect.adjusted(0.01, 0.01, -0.01, -0.01)));
}

void TestPrintFont::stretchingMemoGrowsByItsPrintedLines()
{
    // A stretching memo of many lines grows to what its lines take as they print.
    Report r;
    TQRBand* detail = r.Band(rbDetail, 50);
    QStringList lines;
    for (int i = 1; i <= 24; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    auto* memo = r.Add<TQRMemo>(detail, 0, 0, 800, 45);
    memo->SetLines(lines);
    memo->SetColor(clYellow);
    memo->SetAutoStretch(true);
    memo->Font()->SetHeight(-13);
    QVERIFY2(r.Prepare(), qPrintable(r.engine->ErrorText()));

    const QList<TQRTextRun> runs = r.Pages().TextRuns(0);
    QCOMPARE(runs.size(), lines.size());
    // What a plain 10 point drawText of the lines takes.
    const QFontMetricsF metrics = pointMetrics(*memo->Font(), 10);
    const auto laidOut = [&](qsizetype count) {
        const QRectF room(0, 0, 800 / kTenthMMPerTextPixel, 1e7);
        return metrics.boundingRect(room, memo->TextFlags(), lines.mid(0, count).join(u'\n'))
                   .height() *
               kTenthMMPerTextPixel;
    };
    // The lines lie one printed line apart ...
    const double pitch = (runs.last().origin.y() - runs.first().origin.y()) / (runs.size() - 1);
    const double lineHeight = laidOut(2) - laidOut(1);
    QVERIFY2(std::abs(pitch - lineHeight) < 0.01,
             qPrintable(QStringLiteral("%1 apart, want %2").arg(pitch).arg(lineHeight)));
    // ... and the memo grows to hold them all, to the next whole pixel.
    const QList<QRectF> boxes = filledRects(r.Pages(), 0);
    QCOMPARE(boxes.size(), 1);
    const double height = laidOut(lines.size());
    QVERIFY2(
        boxes.first().height() >= height - 0.01 &&
            boxes.first().height() < height + QRTenthMMPerPixel,
        qPrintable(QStringLiteral("%1 high, want %2").arg(boxes.first().height()).arg(height)));
    QVERIFY(boxes.first().bottom() >= runs.last().rect.bottom());
}

void TestPrintFont::richTextPrintsAtItsPointSizes()
{
    // Sizes the RTF sets and the printable's own size for text that sets none.
    Report r;
    TQRBand* detail = r.Band(rbDetail, 300);
    auto* rich = r.Add<TQRRichText>(detail, 0, 0, 1800, 200);
    rich->Font()->SetHeight(-13);
    rich->SetRichText(QStringLiteral("{\\rtf1 Plain {\\fs16 Eight} {\\fs24 Twelve}\\par}"));
    QVERIFY2(r.Prepare(), qPrintable(r.engine->ErrorText()));
    const QList<TQRTextRun> runs = r.Pages().TextRuns(0);
    const QList<std::pair<QString, double>> sizes{{QStringLiteral("Plain"), 10.0},
                                                  {QStringLiteral("Eight"), 8.0},
                                                  {QStringLiteral("Twelve"), 12.0}};
    for (const auto& [word, points] : sizes) {
        const auto run = std::find_if(runs.begin(), runs.end(), [&](const TQRTextRun& each) {
            return each.text.trimmed() == word;
        });
        QVERIFY2(run != runs.end(), qPrintable(word));
        const double want =
            pointMetrics(*rich->Font(), points).horizontalAdvance(run->text) * kTenthMMPerTextPixel;
        QVERIFY2(
            std::abs(run->rect.width() - want) < want * 1e-3,
            qPrintable(
                QStringLiteral("%1: %2 wide, want %3").arg(word).arg(run->rect.width()).arg(want)));
    }
}

void TestPrintFont::stretchingRichTextHoldsItsPrintedLines()
{
    Report r;
    TQRBand* detail = r.Band(rbDetail, 50);
    auto* rich = r.Add<TQRRichText>(detail, 0, 0, 1000, 45);
    rich->Font()->SetHeight(-13);
    rich->SetColor(clYellow);
    rich->SetAutoStretch(true);
    QString rtf = QStringLiteral("{\\rtf1 ");
    for (int i = 1; i <= 20; ++i)
        rtf += QStringLiteral("{\\fs%1 paragraph %2}\\par ").arg(i % 2 ? 20 : 28).arg(i);
    rich->SetRichText(rtf + u'}');
    QVERIFY2(r.Prepare(), qPrintable(r.engine->ErrorText()));
    const QList<TQRTextRun> runs = r.Pages().TextRuns(0);
    QCOMPARE(runs.size(), 20);
    const QList<QRectF> boxes = filledRects(r.Pages(), 0);
    QCOMPARE(boxes.size(), 1);
    const double bottom = runs.last().rect.bottom();
    QVERIFY2(boxes.first().bottom() >= bottom - 0.01 &&
                 boxes.first().bottom() < bottom + 2 * QRTenthMMPerPixel,
             qPrintable(QStringLiteral("box to %1, the last line to %2")
                            .arg(boxes.first().bottom())
                            .arg(bottom)));
}

void TestPrintFont::designSurfaceKeepsTheScreenFont()
{
    // On the design surface a -13 font is 13 pixels, and a self-sizing label's box is sized
    // by it, as before.
    Report r;
    TQRBand* detail = r.Band(rbDetail, 100);
    auto* label = r.Add<TQRLabel>(detail, 200, 0, 300, 45);
    label->Font()->SetHeight(-13);
    label->SetCaption(QStringLiteral("Order total for the month"));
    QCOMPARE(label->Font()->ToQFont().pixelSize(), 13);
    const QRectF want = QRTextSizedBox(label->TQRPrintable::DesignBox(), label->Caption(),
                                       QFontMetricsF(label->Font()->ToQFont()), label->Alignment());
    QCOMPARE(label->DesignBox(), want);
}

void TestPrintFont::pdfWordIsAsWideAsAPointSizeDrawText()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // A 10 point label in the PDF against a plain 10 point drawText on a PDF writer.
    Report r;
    TQRBand* title = r.Band(rbTitle, 100);
    TQRLabel* label = r.Label(title, QStringLiteral("Quantity"), 0, 0, 1500);
    label->Font()->SetName(QStringLiteral("Arial"));
    label->Font()->SetSize(10);
    QVERIFY2(r.Prepare(), qPrintable(r.engine->ErrorText()));
    const QString printed = outputDir() + QStringLiteral("/point-size-label.pdf");
    QString error;
    QVERIFY2(QRExportPdf(r.Pages(), printed, {}, &error), qPrintable(error));

    const QString plain = outputDir() + QStringLiteral("/point-size-drawtext.pdf");
    {
        QPdfWriter writer(plain);
        writer.setResolution(QRTextPixelsPerInch);
        QPainter painter(&writer);
        QFont font(TFont::SubstituteFamily(QStringLiteral("Arial")));
        font.setPointSize(10);
        painter.setFont(font);
        painter.drawText(QPointF(500, 500), QStringLiteral("Quantity"));
    }
    const double got = pdfWordWidths(printed).value(QStringLiteral("Quantity"));
    const double want = pdfWordWidths(plain).value(QStringLiteral("Quantity"));
    QVERIFY(want > 0);
    QVERIFY2(std::abs(got - want) < want * 0.001,
             qPrintable(QStringLiteral("%1 pt wide, a 10 point drawText %2").arg(got).arg(want)));
}

QTEST_MAIN(TestPrintFont)
#include "tst_printfont.moc"
