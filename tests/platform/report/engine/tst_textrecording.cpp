// Texts as pages record them: a label that prints one plain line is drawn from glyphs shaped
// once for the run, and must land exactly where the text layout would have put it.

#include "platform/report/bandplan.h"
#include "platform/report/displaylist.h"
#include "platform/report/lineshaper.h"
#include "platform/report/pagerecorder.h"
#include "platform/report/qrlabels.h"
#include "platform/report/qrrichtext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTest>

namespace {

// An A4 sheet, 210 by 297 mm, in tenths of a millimetre.
constexpr QSizeF kPaper(2100, 2970);
const QRectF kBox(300, 400, 600, 50); // tenths of a millimetre

// The label printed into a fresh page list, as the engine prints it.
void printLabel(TQRPageList& pages, const TQRLabel& label, const QString& text,
                const QRectF& box = kBox)
{
    // Each recorder adds one page to the list, so a second call for the same list prints page 1.
    // The painter is declared after the recorder and so is destroyed first, as a painter must
    // finish before its device goes.
    TQRPageRecorder recorder(pages, kPaper);
    QPainter painter(&recorder);
    label.PaintContents(painter, box, text, QRTenthMMPerPixel, TQRPaintMode::Print);
}

// The tenths of a millimetre per pixel printed text is laid out in.
constexpr double kTextScale = QRTenthMMPerPixel / QRTextPixelsPerDesignPixel;

// The same text drawn the way labels drew it before: the rectangle drawText and its layout.
void layOutLabel(TQRPageList& pages, const TQRLabel& label, const QString& text)
{
    TQRPageRecorder recorder(pages, kPaper);
    QPainter painter(&recorder);
    painter.setClipRect(kBox, Qt::IntersectClip);
    painter.translate(kBox.topLeft());
    painter.scale(kTextScale, kTextScale);
    painter.setFont(QRPrintFont(*label.Font()));
    painter.setPen(Qt::black);
    const QRectF box(0, 0, kBox.width() / kTextScale, kBox.height() / kTextScale);
    painter.drawText(box, label.TextFlags(), text);
}

} // namespace

class TestTextRecording : public QObject
{
    Q_OBJECT

private slots:
    void lineLandsWhereTheLayoutPutsIt_data();
    void lineLandsWhereTheLayoutPutsIt();
    void repeatedTextIsKeptAndShapedOnce();
    void copiedPagesKeepTheirGlyphs();
    void farItemsKeepTheirPlaces();
    void clipsAndTransformsFollowTheirItems();
    void textsTakeTheirRunsMeasureOrTheirOwn();
    void everyRoadSharesOneText();
    void glyphPlacesAreKept_data();
    void glyphPlacesAreKept();
};

void TestTextRecording::lineLandsWhereTheLayoutPutsIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("wrap");
    // The alignments travel through the data table as plain int and are cast back to the enum in
    // the test.
    const int left = QRTypes::taLeftJustify, right = QRTypes::taRightJustify,
              centre = QRTypes::taCenter;
    const QString wide = QStringLiteral("a text far wider than the box it is printed in, by words");
    QTest::newRow("left") << QStringLiteral("Order total") << left << true;
    QTest::newRow("right") << QStringLiteral("1,234.50") << right << true;
    QTest::newRow("centre") << QStringLiteral("Page 3 of 12") << centre << false;
    // Kerning makes pairs such as AV narrower than the sum of their single letters. With right
    // alignment an error in the width shows as a shifted origin.
    QTest::newRow("kerned pairs") << QStringLiteral("AVATAR Ta Yo") << right << true;
    QTest::newRow("Latin-1") << QStringLiteral("\u00c4rger \u00fcber \u00df") << centre << true;
    // Spaces at either end count differently in a width and in an aligned line, so the same text
    // is tried at both sides.
    QTest::newRow("outer spaces, right") << QStringLiteral("  12.00  ") << right << true;
    QTest::newRow("outer spaces, left") << QStringLiteral("  12.00  ") << left << true;
    // The wide text overflows the box. Wrapped, it may give several runs; unwrapped, it has to
    // start where the layout starts it, even if that is left of the box when right aligned.
    QTest::newRow("too wide, wrapping") << wide << left << true;
    QTest::newRow("too wide, one line") << wide << left << false;
    QTest::newRow("too wide, right") << wide << right << false;
    QTest::newRow("line break") << QStringLiteral("first\nsecond") << left << true;
    QTest::newRow("tab") << QStringLiteral("a\tb") << left << false;
    // Qt reads U+009C as the mark between a text and its shorter alternatives, so this is not one
    // plain line. Like the line break and the tab, it must still match the layout.
    QTest::newRow("alternatives") << QStringLiteral("a long one\u009cshort") << right << false;
    QTest::newRow("right to left") << QStringLiteral("\u05e9\u05dc\u05d5\u05dd") << right << true;
    // With Hebrew inside left-to-right text the visual order differs from the stored order, so the
    // runs have to agree in both text and place.
    QTest::newRow("mixed directions")
        << QStringLiteral("No. \u05e9\u05dc\u05d5\u05dd 5") << left << true;
    QTest::newRow("combining mark") << QStringLiteral("Cafe\u0301 e\u0308") << centre << true;
    // Characters the font may lack can come from a fallback font, which may split the line into
    // several runs.
    QTest::newRow("beyond the font") << QStringLiteral("Tokyo \u6771\u4eac") << right << true;
}

void TestTextRecording::lineLandsWhereTheLayoutPutsIt()
{
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(bool, wrap);
    TQRLabel label;
    label.SetAutoSize(false);
    label.SetAlignment(QRTypes::TAlignment(alignment));
    label.SetWordWrap(wrap);

    TQRPageList printed, laidOut;
    printLabel(printed, label, text);
    layOutLabel(laidOut, label, text);
    const QList<TQRTextRun> got = printed.TextRuns(0);
    const QList<TQRTextRun> want = laidOut.TextRuns(0);
    QCOMPARE(got.size(), want.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        QCOMPARE(got[i].text, want[i].text);
        QVERIFY2(std::abs(got[i].origin.x() - want[i].origin.x()) < 1e-3 &&
                     std::abs(got[i].origin.y() - want[i].origin.y()) < 1e-3,
                 qPrintable(QStringLiteral("run %1 at %2,%3, the layout puts it at %4,%5")
                                .arg(i)
                                .arg(got[i].origin.x())
                                .arg(got[i].origin.y())
                                .arg(want[i].origin.x())
                                .arg(want[i].origin.y())));
        QVERIFY(std::abs(got[i].rect.width() - want[i].rect.width()) < 1e-3);
        QCOMPARE(got[i].item->pen, want[i].item->pen);
        QCOMPARE(bool(printed.Page(0).Clip(*got[i].item) >= 0),
                 bool(laidOut.Page(0).Clip(*want[i].item) >= 0));
    }

    // A self-sizing label's box takes this measure: it must be the font metrics' own.
    TQRPageList measured;
    TQRPageRecorder recorder(measured, kPaper);
    const QFont font = QRPrintFont(*label.Font());
    const std::optional<double> advance = recorder.TextAdvance(font, text);
    if (advance)
        QCOMPARE(*advance, QFontMetricsF(font).horizontalAdvance(text));
    const bool latin1 = std::all_of(text.begin(), text.end(), [](QChar ch) {
        return ch.unicode() >= 0xa0 ? ch.unicode() <= 0xff
                                    : ch.unicode() >= 0x20 && ch.unicode() < 0x7f;
    });
    if (latin1)
        QVERIFY(advance);
}

void TestTextRecording::repeatedTextIsKeptAndShapedOnce()
{
    // A value printed on every line of every page is one text of the run, shaped once; its
    // items only point at it.
    TQRLabel label;
    label.SetAutoSize(false);
    TQRPageList pages;
    for (int page = 0; page < 3; ++page) {
        TQRPageRecorder recorder(pages, kPaper);
        QPainter painter(&recorder);
        for (int line = 0; line < 40; ++line) {
            const QRectF box = kBox.translated(0, line * 50);
            label.PaintContents(painter, box, QStringLiteral("12.00"), QRTenthMMPerPixel,
                                TQRPaintMode::Print);
            label.PaintContents(painter, box.translated(700, 0), QString::number(line),
                                QRTenthMMPerPixel, TQRPaintMode::Print);
        }
    }
    QCOMPARE(pages.RunTextCount(), 41);
    for (int page = 0; page < 3; ++page) {
        const TQRDisplayPage& recorded = pages.Page(page);
        QCOMPARE(recorded.items.size(), size_t(80));
        QCOMPARE(recorded.items.capacity(), size_t(80)); // a finished page keeps no spare room
        for (size_t i = 0; i < recorded.items.size(); i += 2)
            QCOMPARE(recorded.items[i].shape, recorded.items[0].shape);
    }
    const TQRRunText& value = pages.RunText(pages.Page(0).items[0].shape);
    QCOMPARE(value.text, QStringLiteral("12.00"));
    QVERIFY(value.Shaped());
    QCOMPARE(int(value.glyphCount), 5);
}

void TestTextRecording::copiedPagesKeepTheirGlyphs()
{
    // A copy of a run's pages (the preview keeps one) shares the glyphs; more texts added to
    // either side must not overwrite what the other draws.
    TQRLabel label;
    label.SetAutoSize(false);
    TQRPageList original;
    printLabel(original, label, QStringLiteral("ABC"));
    TQRPageList copy = original;
    printLabel(original, label, QStringLiteral("xyz"));
    printLabel(copy, label, QStringLiteral("WWWW"));

    const auto glyphs = [](const TQRPageList& pages, int page) {
        const TQRRunText& text = pages.RunText(pages.Page(page).items.front().shape);
        QGlyphRun run;
        std::vector<quint32> indexes;
        std::vector<QPointF> positions;
        pages.GlyphRun(text, run, indexes, positions);
        return QList<quint32>(indexes.begin(), indexes.end());
    };
    const QRawFont raw = QRawFont::fromFont(QRPrintFont(*label.Font()));
    QCOMPARE(glyphs(original, 0), raw.glyphIndexesForString(QStringLiteral("ABC")));
    QCOMPARE(glyphs(copy, 0), raw.glyphIndexesForString(QStringLiteral("ABC")));
    QCOMPARE(glyphs(original, 1), raw.glyphIndexesForString(QStringLiteral("xyz")));
    QCOMPARE(glyphs(copy, 1), raw.glyphIndexesForString(QStringLiteral("WWWW")));
}

void TestTextRecording::farItemsKeepTheirPlaces()
{
    // Items keep their geometry in floats: on a page twenty metres wide they still land within
    // a micrometre of where they were drawn, under a transform and a clip, and a replay draws
    // them there again.
    const QSizeF paper(200000, 200000);
    const QPointF far(199000.37, 198500.61);
    const QRectF box(far + QPointF(0, 200), QSizeF(600, 50));
    TQRLabel label;
    label.SetAutoSize(false);
    TQRPageList pages;
    {
        TQRPageRecorder recorder(pages, paper);
        QPainter painter(&recorder);
        painter.setPen(Qt::red);
        painter.drawRect(QRectF(far, QSizeF(123.45, 67.89)));
        painter.drawLine(far, far + QPointF(500.25, -300.5));
        painter.save();
        painter.setClipRect(QRectF(far, QSizeF(40, 100)));
        painter.translate(far);
        painter.scale(0.5, 2);
        painter.drawEllipse(QRectF(10.5, 20.25, 300, 40));
        painter.restore();
        label.PaintContents(painter, box, QStringLiteral("Far away"), QRTenthMMPerPixel,
                            TQRPaintMode::Print);
    }
    const TQRDisplayPage& page = pages.Page(0);
    QCOMPARE(page.items.size(), size_t(4));
    const auto near = [](const QRectF& a, const QRectF& b) {
        return std::abs(a.left() - b.left()) < 0.01 && std::abs(a.top() - b.top()) < 0.01 &&
               std::abs(a.right() - b.right()) < 0.01 && std::abs(a.bottom() - b.bottom()) < 0.01;
    };
    QVERIFY(near(pages.PageRect(page, page.items[0]), QRectF(far, QSizeF(123.45, 67.89))));
    QVERIFY(near(pages.PageRect(page, page.items[1]), QRectF(far, far + QPointF(500.25, -300.5))));
    QVERIFY(near(pages.PageRect(page, page.items[2]), QRectF(far + QPointF(5.25, 40.5), QSizeF(150, 80))));
    QVERIFY(page.Clip(page.items[2]) >= 0);
    QVERIFY(near(page.clips.at(size_t(page.Clip(page.items[2]))), QRectF(far, QSizeF(40, 100))));
    const QList<TQRTextRun> runs = pages.TextRuns(0);
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs[0].text, QStringLiteral("Far away"));
    TQRPageList nearPages;
    printLabel(nearPages, label, QStringLiteral("Far away"), box.translated(-far));
    const QPointF nearOrigin = nearPages.TextRuns(0).value(0).origin;
    QVERIFY(std::abs(runs[0].origin.x() - far.x() - nearOrigin.x()) < 0.01);
    QVERIFY(std::abs(runs[0].origin.y() - far.y() - nearOrigin.y()) < 0.01);

    // Replayed onto a page of its own, the shapes come out where they were.
    TQRPageList replayed;
    {
        TQRPageRecorder recorder(replayed, paper);
        QPainter painter(&recorder);
        pages.Replay(0, painter, QRRecordDpi);
    }
    const TQRDisplayPage& again = replayed.Page(0);
    QCOMPARE(again.items.size(), size_t(3)); // glyphs reach a recorder as no text of their own
    for (size_t i = 0; i < again.items.size(); ++i) {
        QCOMPARE(TQRDisplayItem::Kind(again.items[i].kind), TQRDisplayItem::Kind(page.items[i].kind));
        QVERIFY2(near(replayed.PageRect(again, again.items[i]), pages.PageRect(page, page.items[i])),
                 qPrintable(QString::number(i)));
    }
}

void TestTextRecording::clipsAndTransformsFollowTheirItems()
{
    // Items keep their clip and transform as one shared state; items that take turns between
    // states find theirs again, and a replay draws each under its own.
    const QRectF clip(100, 100, 200, 200);
    TQRPageList pages;
    {
        TQRPageRecorder recorder(pages, kPaper);
        QPainter painter(&recorder);
        painter.drawRect(QRectF(150, 150, 400, 50)); // no clip
        painter.setClipRect(clip);
        painter.drawRect(QRectF(150, 150, 400, 50)); // clipped
        painter.setClipping(false);
        painter.drawRect(QRectF(150, 250, 400, 50)); // not clipped again
        painter.setClipping(true);
        painter.drawRect(QRectF(150, 250, 400, 50)); // the same clip back
        painter.save();
        painter.translate(120, 130);
        painter.rotate(30);
        painter.drawEllipse(QRectF(0, 0, 300, 40)); // rotated and clipped
        painter.restore();
        painter.drawLine(QPointF(0, 120), QPointF(500, 120)); // clipped, not rotated
    }
    const TQRDisplayPage& page = pages.Page(0);
    QCOMPARE(page.items.size(), size_t(6));
    const QList<bool> clipped{false, true, false, true, true, true};
    const QList<bool> turned{false, false, false, false, true, false};
    for (size_t i = 0; i < page.items.size(); ++i) {
        const TQRDisplayItem& item = page.items[i];
        QCOMPARE(page.Clip(item) >= 0, clipped[qsizetype(i)]);
        if (page.Clip(item) >= 0)
            QCOMPARE(page.clips.at(size_t(page.Clip(item))), clip);
        QCOMPARE(page.Transform(item) >= 0, turned[qsizetype(i)]);
    }
    QCOMPARE(page.items[3].state, page.items[1].state);
    QCOMPARE(page.items[5].state, page.items[1].state);

    TQRPageList replayed;
    {
        TQRPageRecorder recorder(replayed, kPaper);
        QPainter painter(&recorder);
        pages.Replay(0, painter, QRRecordDpi);
    }
    const TQRDisplayPage& again = replayed.Page(0);
    QCOMPARE(again.items.size(), page.items.size());
    for (size_t i = 0; i < page.items.size(); ++i) {
        const TQRDisplayItem& item = again.items[i];
        QCOMPARE(again.Clip(item) >= 0, clipped[qsizetype(i)]);
        if (again.Clip(item) >= 0)
            QCOMPARE(again.clips.at(size_t(again.Clip(item))), clip);
        QCOMPARE(again.Transform(item) >= 0, turned[qsizetype(i)]);
        const QRectF want = pages.PageRect(page, page.items[i]);
        const QRectF got = replayed.PageRect(again, item);
        QVERIFY2(std::abs(got.left() - want.left()) < 1e-3 &&
                     std::abs(got.bottom() - want.bottom()) < 1e-3,
                 qPrintable(QString::number(i)));
    }
}

void TestTextRecording::textsTakeTheirRunsMeasureOrTheirOwn()
{
    // A text that measures what its run text measures keeps no box of its own; one the layout
    // measures otherwise (a text laid out anew, right to left) keeps its own. Both lie where
    // the layout put them, as wide as the font measures them.
    const QFont font = QRPrintFont(*TQRLabel().Font());
    const QString plain = QStringLiteral("Order total");
    const QString rightToLeft = QStringLiteral("\u05e9\u05dc\u05d5\u05dd");
    TQRPageList pages;
    {
        TQRPageRecorder recorder(pages, kPaper);
        QPainter painter(&recorder);
        painter.setFont(font);
        painter.drawText(QPointF(300, 400), plain);
        painter.drawText(QPointF(300, 500), rightToLeft);
        painter.drawText(QPointF(300, 600), plain);
    }
    const TQRDisplayPage& page = pages.Page(0);
    QCOMPARE(page.items.size(), size_t(3));
    QVERIFY(page.items[1].box >= 0);
    // A label's line is drawn from its run text's glyphs: always its measure.
    TQRLabel label;
    label.SetAutoSize(false);
    TQRPageList labels;
    printLabel(labels, label, plain);
    QCOMPARE(labels.Page(0).items.size(), size_t(1));
    QCOMPARE(labels.Page(0).items[0].box, -1);
    QVERIFY(labels.Page(0).boxes.empty());
    QCOMPARE(labels.PageRect(labels.Page(0), labels.Page(0).items[0]).width(),
             double(labels.RunText(labels.Page(0).items[0].shape).advance));
    TQRPageList scratch;
    TQRPageRecorder device(scratch, kPaper);
    const QFontMetricsF metrics(font, &device);
    const QList<QString> texts{plain, rightToLeft, plain};
    const QList<double> baselines{400, 500, 600};
    for (size_t i = 0; i < 3; ++i) {
        const QRectF rect = pages.PageRect(page, page.items[i]);
        const QPointF origin = pages.PageOrigin(page, page.items[i]);
        const QString& text = texts[qsizetype(i)];
        QCOMPARE(pages.Text(page.items[i]), text);
        QVERIFY(std::abs(origin.x() - 300) < 1e-3);
        QVERIFY(std::abs(origin.y() - baselines[qsizetype(i)]) < 1e-3);
        QVERIFY2(std::abs(rect.width() - metrics.horizontalAdvance(text)) < 0.05,
                 qPrintable(QStringLiteral("%1: %2, the font measures %3")
                                .arg(text)
                                .arg(rect.width())
                                .arg(metrics.horizontalAdvance(text))));
        QVERIFY(std::abs(rect.top() - (origin.y() - metrics.ascent())) < 0.05);
        QVERIFY(std::abs(rect.height() - (metrics.ascent() + metrics.descent())) < 0.05);
    }
}

void TestTextRecording::everyRoadSharesOneText()
{
    // A text keeps one copy for the run whichever road printed it: a label's line, the text
    // layout of a painter's drawText, a wrapped text laid out line by line, a memo's lines or
    // a rich text's document.
    TQRLabel label;
    label.SetAutoSize(false);
    const QString text = QStringLiteral("Order total");
    TQRPageList pages;
    printLabel(pages, label, text);
    layOutLabel(pages, label, text);
    {
        TQRPageRecorder recorder(pages, kPaper);
        QPainter painter(&recorder);
        painter.setFont(QRPrintFont(*label.Font()));
        painter.drawText(QPointF(300, 400), text);
        painter.drawText(QRectF(300, 500, 1000, 400), Qt::TextWordWrap, text + u'\n' + text);
        TQRMemo memo;
        memo.SetAutoSize(false);
        memo.SetWordWrap(true);
        memo.PaintContents(painter, QRectF(300, 1000, 1000, 400), text + u'\n' + text,
                           QRTenthMMPerPixel, TQRPaintMode::Print);
        TQRRichText rich;
        rich.SetLines({text});
        rich.PaintContents(painter, QRectF(300, 1500, 1000, 400), QString(), QRTenthMMPerPixel,
                           TQRPaintMode::Print);
    }
    QCOMPARE(pages.TextRuns(2).size(), 6); // drawText 3, the memo 2, the rich text 1
    QCOMPARE(pages.RunTextCount(), 1);
    QCOMPARE(pages.RunText(0).text, text);
}

void TestTextRecording::glyphPlacesAreKept_data()
{
    QTest::addColumn<QList<double>>("places");
    QTest::newRow("on the grid") << QList<double>{0, 10.5, 21.015625, 40};
    QTest::newRow("off the grid") << QList<double>{0, 10.3, 21.7, 33.33};
    QTest::newRow("steps wider than the grid holds") << QList<double>{0, 1500, 3000.25};
    QTest::newRow("a step back") << QList<double>{5, 3, 10};
    QTest::newRow("far along the line") << QList<double>{0.5, 250000.25, 250001};
}

void TestTextRecording::glyphPlacesAreKept()
{
    // Glyph places are kept as steps of 64ths of a pixel, or as floats where a shaper put
    // them off that grid: either way they read back as they were handed over.
    QFETCH(QList<double>, places);
    TQRPageList pages;
    const QFont font = QRPrintFont(*TQRLabel().Font());
    TQRShapedLine line;
    line.font = QRawFont::fromFont(font);
    for (qsizetype i = 0; i < places.size(); ++i) {
        line.glyphs.push_back(quint32(3 + i));
        line.x.push_back(places[i]);
    }
    line.advance = places.back() + 10;
    // Texts before and after, so that the glyphs share their block with others.
    const qint16 fontIndex = pages.FontIndex(font);
    TQRShapedLine other = line;
    other.x = std::vector<double>(line.x.size(), 0.0);
    pages.SetShape(pages.TextIndex(fontIndex, QStringLiteral("before")), other);
    const qint32 index = pages.TextIndex(fontIndex, QStringLiteral("text"));
    pages.SetShape(index, line);
    pages.SetShape(pages.TextIndex(fontIndex, QStringLiteral("after")), other);

    const TQRRunText& text = pages.RunText(index);
    QVERIFY(text.Shaped());
    QGlyphRun run;
    std::vector<quint32> glyphs;
    std::vector<QPointF> positions;
    pages.GlyphRun(text, run, glyphs, positions);
    QCOMPARE(positions.size(), size_t(places.size()));
    for (qsizetype i = 0; i < places.size(); ++i) {
        QCOMPARE(glyphs[size_t(i)], quint32(3 + i));
        QCOMPARE(positions[size_t(i)].x(), double(float(places[i])));
        QCOMPARE(positions[size_t(i)].y(), 0.0);
    }
}

QTEST_MAIN(TestTextRecording)
#include "tst_textrecording.moc"
