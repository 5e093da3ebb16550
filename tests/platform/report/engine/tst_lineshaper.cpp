// The recorder's shaping of one-line texts: the direct road must give exactly the glyphs and
// positions the text layout gives, or leave the text to the layout.

#include "platform/report/bandplan.h"
#include "platform/report/displaylist.h"
#include "platform/report/lineshaper.h"
#include "platform/report/pagerecorder.h"
#include "platform/report/qrlabels.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTest>

namespace {

// Checks three things about shaped lines: that the direct road agrees with the layout text by
// text, that labels printed on a page store those same glyphs, and that copied page lists stay
// independent in their fonts. TQRLineShaper::LayOut supplies the reference result in the first two
// tests, and plain font metrics supply it in the third. Recorders over otherwise empty page lists
// act as the device to measure on. The paper is A4 in tenths of a millimetre, the unit the label
// boxes below use too.
constexpr QSizeF kPaper(2100, 2970);

// What a data row demands of ShapeDirect: Direct means it must accept the text, Layout that it
// must refuse. Either allows both answers, but an accepted line is still compared with the
// layout's.
enum Road { Direct, Layout, Either };

QString describe(const TQRShapedLine& line)
{
    QStringList parts;
    for (size_t i = 0; i < line.glyphs.size(); ++i)
        parts << QStringLiteral("%1@%2").arg(line.glyphs[i]).arg(line.x[i], 0, 'f', 6);
    return parts.join(u' ') + QStringLiteral(" | %1").arg(line.advance, 0, 'f', 6);
}

// The same glyphs at the same places, within a millionth of a pixel.
bool sameLine(const TQRShapedLine& got, const TQRShapedLine& want)
{
    // The counts have to agree before the loop, which indexes want.x by the size of got.x.
    if (!(got.font == want.font) || got.glyphs != want.glyphs || got.x.size() != want.x.size())
        return false;
    for (size_t i = 0; i < got.x.size(); ++i)
        if (std::abs(got.x[i] - want.x[i]) > 1e-6)
            return false;
    return std::abs(got.advance - want.advance) <= 1e-6 &&
           std::abs(got.ascent - want.ascent) <= 1e-6 &&
           std::abs(got.descent - want.descent) <= 1e-6;
}

// A font of an installed family, or none when the family is not installed here.
std::optional<QFont> installedFont(const QString& family)
{
    if (!QFontDatabase::families().contains(family))
        return std::nullopt;
    QFont font(family);
    // Font matching may still resolve a listed name to another family, so the resolved name has to
    // match as well. Otherwise a row would test a substitute under the wrong name.
    if (QFontInfo(font).family() != family)
        return std::nullopt;
    return font;
}

} // namespace

class TestLineShaper : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this slot with the test by its _data suffix and calls the test once for each
    // row added here.
    void directRoadGivesTheLayoutsGlyphs_data();
    void directRoadGivesTheLayoutsGlyphs();
    void printedLabelsCarryTheLayoutsGlyphs();
    void copiedPageListsShapeInTheirOwnFonts();
};

void TestLineShaper::directRoadGivesTheLayoutsGlyphs_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("points");
    QTest::addColumn<bool>("hinted");
    QTest::addColumn<QString>("text");
    // The enum travels as an int, which QFETCH can read without a metatype declaration for Road.
    QTest::addColumn<int>("road");

    // The expected road belongs to the text alone: it has to hold for each family, size and
    // hinting combined with it below.
    const struct
    {
        const char* name;
        QString text;
        Road road;
    } texts[] = {
        {"digits", QStringLiteral("0123456789"), Direct},
        {"money", QStringLiteral("1,234,567.89"), Direct},
        {"negative", QStringLiteral("-0.50"), Direct},
        {"date", QStringLiteral("31.12.2024"), Direct},
        {"kerning pairs", QStringLiteral("AVAWAY To"), Direct},
        {"more pairs", QStringLiteral("Yo, Ta. We Tr LT"), Direct},
        {"ligature candidates", QStringLiteral("fi ffl office"), Direct},
        {"accented Latin", QStringLiteral("\u00c4rger \u00fcber Stra\u00dfe \u2013 \u0152uvre"),
         Direct},
        {"outer spaces", QStringLiteral("  12.00  "), Direct},
        {"no-break space", QStringLiteral("12\u00a0kg"), Direct},
        {"signs", QStringLiteral("\u20ac 5 % \u00a7 \u00b0 \u00b1 \u00d7"), Direct},
        {"long line", QStringLiteral("Order lines ").repeated(40), Direct},
        {"Greek", QStringLiteral("\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1"), Either},
        {"Cyrillic", QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442"), Either},
        {"beyond the font", QStringLiteral("Tokyo \u6771\u4eac"), Layout},
        {"Arabic", QStringLiteral("\u0645\u0631\u062d\u0628\u0627"), Layout},
        {"mixed directions", QStringLiteral("No. \u05e9\u05dc\u05d5\u05dd 5"), Layout},
        {"combining mark", QStringLiteral("Cafe\u0301"), Layout},
        {"tab", QStringLiteral("a\tb"), Layout},
        {"soft hyphen", QStringLiteral("co\u00adop"), Layout},
    };
    // Three families, four sizes, two hintings and 20 texts make 480 rows, named like "DejaVu Sans
    // 8.5pt hinted, tab".
    const struct
    {
        double size;
        bool points;
    } sizes[] = {{13, false}, {35, false}, {10, true}, {8.5, true}};
    // A fully hinted font rounds its advances to whole pixels.
    for (const char* family : {"DejaVu Sans", "Liberation Sans", "Liberation Serif"})
        for (const auto& size : sizes)
            for (const bool hinted : {false, true})
                for (const auto& text : texts)
                    QTest::addRow("%s %g%s%s, %s", family, size.size, size.points ? "pt" : "px",
                                  hinted ? " hinted" : "", text.name)
                        << QString::fromLatin1(family) << size.size << size.points << hinted
                        << text.text << int(text.road);
}

void TestLineShaper::directRoadGivesTheLayoutsGlyphs()
{
    QFETCH(QString, family);
    QFETCH(double, size);
    QFETCH(bool, points);
    QFETCH(bool, hinted);
    QFETCH(QString, text);
    QFETCH(int, road);
    std::optional<QFont> font = installedFont(family);
    if (!font)
        QSKIP("the font family is not installed here");
    // Pixel sizes are whole numbers in QFont, so a fractional size like 8.5 has to be a point
    // size; int() would cut it to 8.
    if (points)
        font->setPointSizeF(size);
    else
        font->setPixelSize(int(size));
    if (hinted)
        font->setHintingPreference(QFont::PreferFullHinting);

    // Both roads measure on the same recorder, so a point size is resolved at one resolution for
    // both.
    TQRPageList pages;
    TQRPageRecorder device(pages, kPaper);
    TQRShapedLine want;
    const bool laidOut = TQRLineShaper::LayOut(*font, &device, text, want);
    TQRLineShaper shaper;
    TQRShapedLine got;
    const bool direct = shaper.ShapeDirect(0, *font, &device, text, got);
    if (road == Direct) {
        QVERIFY(laidOut);
        QVERIFY2(direct, "a plain line in one font is shaped directly");
    } else if (road == Layout) {
        QVERIFY2(!direct, "the text is left to the layout");
    }
    // Reached for Either rows too: whenever the direct road takes a text, its result has to match
    // the layout's.
    if (direct) {
        QVERIFY(laidOut);
        QVERIFY2(
            sameLine(got, want),
            qPrintable(QStringLiteral("direct %1\nlayout %2").arg(describe(got), describe(want))));
    }
    // Both roads together give the layout's result whichever road the text takes.
    TQRShapedLine shaped;
    // The shaper has already met font number 0 in ShapeDirect, so the number must go on standing
    // for the same font here.
    QCOMPARE(shaper.Shape(0, *font, &device, text, shaped), laidOut || direct);
    if (laidOut)
        QVERIFY(sameLine(shaped, want));
}

void TestLineShaper::printedLabelsCarryTheLayoutsGlyphs()
{
    // Labels printed on a page keep, for each text, the glyphs the layout gives it, at the
    // place the label puts the line.
    const QStringList texts = {QStringLiteral("Order total"), QStringLiteral("1,234.50"),
                               QStringLiteral("AVAWAY To fi"), QStringLiteral("31.12.2024"),
                               QStringLiteral("\u00c4rger \u00fcber \u00df")};
    TQRLabel label;
    label.SetAutoSize(false);
    label.SetAlignment(QRTypes::taRightJustify);
    TQRPageList pages;
    {
        // The inner scope ends the painter first and then the recorder, before the pages are read.
        TQRPageRecorder recorder(pages, kPaper);
        QPainter painter(&recorder);
        for (qsizetype i = 0; i < texts.size(); ++i)
            label.PaintContents(painter, QRectF(300, 400 + 60 * i, 600, 50), texts[i],
                                QRTenthMMPerPixel, TQRPaintMode::Print);
    }
    const QList<TQRTextRun> runs = pages.TextRuns(0);
    QCOMPARE(runs.size(), texts.size());
    // Reference lines are measured on a page list of their own, which leaves the printed pages
    // untouched.
    TQRPageList measured;
    TQRPageRecorder device(measured, kPaper);
    // The labels were painted in Print mode, so the reference needs the printing font rather than
    // the label's own.
    const QFont font = QRPrintFont(*label.Font());
    for (qsizetype i = 0; i < runs.size(); ++i) {
        QCOMPARE(runs[i].text, texts[i]);
        const TQRRunText& text = pages.RunText(runs[i].item->shape);
        QVERIFY(text.Shaped());
        QGlyphRun run;
        std::vector<quint32> glyphs;
        std::vector<QPointF> positions;
        pages.GlyphRun(text, run, glyphs, positions);
        TQRShapedLine want;
        QVERIFY(TQRLineShaper::LayOut(font, &device, texts[i], want));
        QCOMPARE(run.rawFont(), want.font);
        QCOMPARE(QList<quint32>(glyphs.begin(), glyphs.end()),
                 QList<quint32>(want.glyphs.begin(), want.glyphs.end()));
        for (size_t g = 0; g < positions.size(); ++g)
            QVERIFY(std::abs(positions[g].x() - want.x[g]) < 1e-3);
        // Right-aligned: the line ends at the box's right edge, on the layout's grid.
        const double right =
            (900 - runs[i].rect.left()) / QRTenthMMPerPixel * QRTextPixelsPerDesignPixel;
        QVERIFY(std::abs(right - want.advance) < 1.0 / 64 + 1e-6);
        QVERIFY(std::abs(text.advance - want.advance) < 1e-4);
    }
}

void TestLineShaper::copiedPageListsShapeInTheirOwnFonts()
{
    // A copy of a run's pages (the preview keeps one) goes on with fonts of its own: the same
    // font number may stand for another font on either side.
    QFont first, second, third;
    // Pixel sizes do not depend on a device's resolution, so the plain QFontMetricsF below can
    // serve as the reference.
    first.setPixelSize(13);
    second.setPixelSize(20);
    third.setPixelSize(30);
    const QString text = QStringLiteral("Hello");
    TQRPageList original;
    // The advance is dropped; the call only makes the list meet a font before it is copied.
    TQRPageRecorder(original, kPaper).TextAdvance(first, text);
    TQRPageList copy = original;
    // After the copy each side meets a different new font, 20 pixels here and 30 in the copy. If
    // they shared their fonts by number, one side could return the other's width.
    const std::optional<double> inOriginal =
        TQRPageRecorder(original, kPaper).TextAdvance(second, text);
    const std::optional<double> inCopy = TQRPageRecorder(copy, kPaper).TextAdvance(third, text);
    QVERIFY(inOriginal && inCopy);
    QCOMPARE(*inOriginal, QFontMetricsF(second).horizontalAdvance(text));
    QCOMPARE(*inCopy, QFontMetricsF(third).horizontalAdvance(text));
}

// Fonts and painters need the application object this macro creates. The moc output is included
// below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestLineShaper)
#include "tst_lineshaper.moc"
