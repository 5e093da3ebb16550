#pragma once

#include <QBrush>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <vector>

class QPainter;

// Pages of a prepared report as device-independent drawing primitives. Coordinates are
// tenths of a millimetre from the paper's top left corner; fonts keep their point size.
// Preview, printer, PDF and text export only replay these lists.

struct TQRDisplayItem
{
    enum Kind : quint8 { Text, Line, Rect, Ellipse, Path, Polygon, Polyline, Image };

    Kind kind = Text;
    qint16 font = -1;      // TQRPageList::Fonts
    qint16 pen = -1;       // TQRPageList::Pens; -1 is no pen
    qint16 brush = -1;     // TQRPageList::Brushes; -1 is no brush
    qint32 clip = -1;      // TQRDisplayPage::clips, in page coordinates; -1 is none
    qint32 transform = -1; // TQRDisplayPage::transforms for rotated or scaled items; -1 is none
    qint32 shape = -1;     // TQRDisplayPage::paths (Path, Polygon, Polyline) or TQRPageList::Images
    // Text: the box of the run (left, top of the ascent, advance, ascent + descent) with the
    // baseline `baseline` below its top. Line: from top left to bottom right. Others: bounds.
    QRectF rect;
    float baseline = 0;
    QString text;

    QPointF origin() const { return QPointF(rect.left(), rect.top() + baseline); }
};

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

    // An item's box and origin in page coordinates (through its transform).
    QRectF PageRect(const TQRDisplayItem& item) const;
    QPointF PageOrigin(const TQRDisplayItem& item) const;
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
    qint16 FontIndex(const QFont& font);
    qint16 PenIndex(const QPen& pen);
    qint16 BrushIndex(const QBrush& brush);
    qint32 ImageIndex(const QImage& image);

    const QList<QFont>& Fonts() const { return m_fonts; }
    const QList<QPen>& Pens() const { return m_pens; }
    const QList<QBrush>& Brushes() const { return m_brushes; }
    const QList<QImage>& Images() const { return m_images; }

    // Draws page `index` on `painter`, whose coordinates are tenths of a millimetre (the
    // caller scales for its device). `deviceDpiY` is the painter device's logical resolution,
    // used to keep point-size fonts at their size under the caller's scale.
    void Replay(int index, QPainter& painter, double deviceDpiY) const;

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
};
