#pragma once

#include "lineshaper.h"

#include <QBrush>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QRawFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <deque>
#include <memory>
#include <vector>

class QPainter;

// Pages of a prepared report as device-independent drawing primitives. Coordinates are
// tenths of a millimetre from the paper's top left corner; fonts keep their point size.
// Preview, printer, PDF and text export only replay these lists.

// Kept by the hundred thousand, so it holds only what the replay needs, in 24 bytes: the
// drawing state as indexes, the geometry in floats (a tenth of a millimetre is
// 254 / inch; a float keeps a position on a page of 100 metres to a micrometre), and a text
// measured as its run text is (the most of them) has no box of its own.
struct TQRDisplayItem
{
    enum Kind : quint8 { Text, Line, Rect, Ellipse, Path, Polygon, Polyline, Image };
    static constexpr int StateBits = 13; // pens and brushes: TQRPageList::MaxStateEntries

    Kind kind : 3 = Text;
    qint32 pen : StateBits = -1;   // TQRPageList::Pens; -1 is no pen
    qint32 brush : StateBits = -1; // TQRPageList::Brushes; -1 is no brush
    qint32 state = -1; // TQRDisplayPage::states: its clip and transform; -1 is neither
    // TQRDisplayPage::paths (Path, Polygon, Polyline), TQRPageList::Images or, for a Text,
    // TQRPageList::RunText (which holds its font)
    qint32 shape = -1;
    // TQRDisplayPage::boxes; -1 for a text whose box is its run text's (its advance, ascent
    // and descent)
    qint32 box = -1;
    // With a box: its top left. A text without one: the start of its baseline.
    float x = 0, y = 0;
};
static_assert(sizeof(TQRDisplayItem) <= 24);

// The size of an item's box from its top left (Text: the run, advance by ascent + descent,
// with the baseline `baseline` below its top; Line: to the bottom right point; others: the
// bounds).
struct TQRItemBox
{
    float width = 0;
    float height = 0;
    float baseline = 0;
};

// A distinct text of a run in one font, kept once however often it prints, with the glyphs it
// was shaped into: the devices draw those, so no text is shaped again for each page or device.
struct TQRRunText
{
    static constexpr qint32 NotShaped = -1; // not tried yet
    static constexpr qint32 NoGlyphs = -2;  // needs more than one run of glyphs: laid out anew

    QString text;
    qint16 font = -1;              // TQRPageList::Fonts
    qint16 rawFont : 15 = -1;      // the font the glyphs are in, when shaped
    quint16 exactX : 1 = 0;        // the glyphs' places are kept as floats, not 64ths of a pixel
    qint32 firstGlyph = NotShaped; // into the run's glyphs, when shaped
    qint16 glyphCount = 0;
    qint16 metrics = -1; // TQRPageList::Ascent and Descent, when shaped
    float advance = 0;   // pen advance to the end of the text

    bool Shaped() const { return firstGlyph >= 0; }
};
static_assert(sizeof(TQRRunText) <= 40);

// A text item as it lies on the page, for tests and the text export.
struct TQRTextRun
{
    QString text;
    QRectF rect; // on the page, tenths of a millimetre
    QPointF origin;
    const TQRDisplayItem* item = nullptr;
};

struct TQRDisplayPage
{
    QSizeF size; // the paper, tenths of a millimetre
    std::vector<TQRDisplayItem> items;
    std::vector<QRectF> clips;
    std::vector<QTransform> transforms;
    std::vector<QPainterPath> paths;
    // The clip and transform of items, kept once for the items in a row that share them.
    struct TState
    {
        qint32 clip = -1;      // clips, in page coordinates; -1 is none
        qint32 transform = -1; // transforms for rotated or scaled items; -1 is none
    };
    std::vector<TState> states;
    std::vector<TQRItemBox> boxes;

    qint32 Clip(const TQRDisplayItem& item) const
    {
        return item.state < 0 ? -1 : states[size_t(item.state)].clip;
    }
    qint32 Transform(const TQRDisplayItem& item) const
    {
        return item.state < 0 ? -1 : states[size_t(item.state)].transform;
    }
    // The state of `clip` and `transform`, added unless one of the last states is it.
    qint32 StateIndex(qint32 clip, qint32 transform);
};

class TQRPageList
{
public:
    int PageCount() const { return int(m_pages.size()); }
    TQRDisplayPage& Page(int index) { return m_pages.at(size_t(index)); }
    const TQRDisplayPage& Page(int index) const { return m_pages.at(size_t(index)); }
    TQRDisplayPage& AddPage(QSizeF size);
    void Clear();

    // Shared drawing state, found again when it was used before. A report with more distinct
    // fonts, pens or brushes than a table holds reuses the last entry.
    static constexpr int MaxStateEntries = 4096;
    static_assert(MaxStateEntries <= 1 << (TQRDisplayItem::StateBits - 1));
    qint16 FontIndex(const QFont& font);
    qint16 PenIndex(const QPen& pen);
    qint16 BrushIndex(const QBrush& brush);
    qint32 ImageIndex(const QImage& image);

    const QList<QFont>& Fonts() const { return m_fonts; }
    const QList<QPen>& Pens() const { return m_pens; }
    const QList<QBrush>& Brushes() const { return m_brushes; }
    const QList<QImage>& Images() const { return m_images; }

    // The run's texts: `TextIndex` finds a text in a font or adds it, not yet shaped.
    qint32 TextIndex(qint16 font, const QString& text);
    const TQRRunText& RunText(qint32 index) const { return m_texts.at(size_t(index)); }
    int RunTextCount() const { return int(m_texts.size()); }
    // The text a Text item shows.
    const QString& Text(const TQRDisplayItem& item) const;
    // An item's box (see TQRItemBox) and, for a text, the start of its baseline, in the
    // coordinates it is drawn in, and in page coordinates (through its transform).
    QRectF ItemRect(const TQRDisplayPage& page, const TQRDisplayItem& item) const;
    QPointF ItemOrigin(const TQRDisplayPage& page, const TQRDisplayItem& item) const;
    QRectF PageRect(const TQRDisplayPage& page, const TQRDisplayItem& item) const;
    QPointF PageOrigin(const TQRDisplayPage& page, const TQRDisplayItem& item) const;
    // Keeps the glyphs text `index` was shaped into and its metrics. A line of thousands of
    // glyphs is marked to be laid out instead.
    void SetShape(qint32 index, const TQRShapedLine& line);
    // The ascent and descent of a shaped text, which the texts of a font share.
    float Ascent(const TQRRunText& text) const { return m_metrics.at(text.metrics).ascent; }
    float Descent(const TQRRunText& text) const { return m_metrics.at(text.metrics).descent; }
    // Marks text `index` as one that needs the text layout to be drawn.
    void SetUnshapeable(qint32 index);
    // Sets `run` to the glyphs of a shaped text; it refers to the two buffers, which must
    // outlive its use.
    void GlyphRun(const TQRRunText& text, QGlyphRun& run, std::vector<quint32>& glyphs,
                  std::vector<QPointF>& positions) const;

    // Draws page `index` on `painter`, whose coordinates are tenths of a millimetre (the
    // caller scales for its device). `deviceDpiY` is the painter device's logical resolution,
    // used to keep point-size fonts at their size under the caller's scale.
    void Replay(int index, QPainter& painter, double deviceDpiY) const;

    // The run's shaping of its texts, shared by copies of the list.
    TQRLineShaper& Shaper();

    // Rough bytes held by the pages and their shared state, for the benchmarks.
    qint64 MemoryUse() const;

    // The text of a page in reading order (by baseline, then left to right).
    QList<TQRTextRun> TextRuns(int index) const;

private:
    std::vector<TQRDisplayPage> m_pages;
    QList<QFont> m_fonts;
    QHash<QString, qint16> m_fontIndex;
    QList<QPen> m_pens;
    QList<QBrush> m_brushes;
    QList<QImage> m_images;
    QHash<qint64, qint32> m_imageIndex;

    void GrowTextSlots();
    // Texts and glyphs live in blocks that never move: a run that grows frees nothing the
    // allocator would go on holding.
    std::deque<TQRRunText> m_texts;
    // Open addressing over m_texts by text and font (-1 is free): a few bytes a text, where
    // a hash of keys would take more than the text itself.
    std::vector<qint32> m_textSlots;
    // Glyphs of the shaped texts: an index and the step from the glyph before, in 64ths of a
    // pixel, the grid shapers place glyphs on. A text placed off that grid keeps its places
    // as floats, in the steps of twice its glyphs.
    static constexpr qint32 GlyphBlockSize = 4096;
    struct GlyphBlock
    {
        quint16 glyphs[GlyphBlockSize];
        quint16 steps[GlyphBlockSize];
    };
    // Copies of the list share the blocks; neither writes into a shared one.
    std::vector<std::shared_ptr<GlyphBlock>> m_glyphBlocks;
    qint32 m_glyphsInLastBlock = 0;
    QList<QRawFont> m_rawFonts;
    struct TMetrics
    {
        float ascent = 0;
        float descent = 0;
        bool operator==(const TMetrics&) const = default;
    };
    QList<TMetrics> m_metrics;
    std::shared_ptr<TQRLineShaper> m_shaper;
};
