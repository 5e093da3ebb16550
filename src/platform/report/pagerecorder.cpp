#include "pagerecorder.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

// Records the painter's primitives with their state. It claims every feature, so the painter
// hands over text as text and untransformed coordinates with the transform beside them.
class TQRRecordingEngine : public QPaintEngine
{
public:
    TQRRecordingEngine(TQRPageList& pages, int pageIndex, QPaintDevice* device)
        : QPaintEngine(QPaintEngine::AllFeatures), m_pages(pages), m_pageIndex(pageIndex),
          m_device(device)
    {
    }

    bool begin(QPaintDevice*) override
    {
        m_pen = m_pages.PenIndex(QPen(Qt::black));
        m_brush = -1;
        m_transform = QTransform();
        m_transformIndex = -1;
        m_offset = QPointF();
        m_clip = QRectF();
        m_hasClip = false;
        m_clipOn = false;
        m_clipIndex = -1;
        return true;
    }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override
    {
        const DirtyFlags flags = state.state();
        if (flags & DirtyTransform) {
            m_transform = state.transform();
            m_offset = QPointF();
            if (m_transform.type() > QTransform::TxTranslate) {
                // A scale keeps only its factors; the shift moves into the item coordinates,
                // so the labels of a band share one transform and the replay seldom changes it.
                QTransform kept = m_transform;
                if (m_transform.type() == QTransform::TxScale) {
                    m_offset = QPointF(m_transform.dx() / m_transform.m11(),
                                       m_transform.dy() / m_transform.m22());
                    kept = QTransform::fromScale(m_transform.m11(), m_transform.m22());
                }
                std::vector<QTransform>& transforms = page().transforms;
                if (transforms.empty() || transforms.back() != kept)
                    transforms.push_back(kept);
                m_transformIndex = qint32(transforms.size() - 1);
            } else {
                m_transformIndex = -1;
            }
        }
        if (flags & DirtyPen)
            m_pen = state.pen().style() == Qt::NoPen ? qint16(-1) : m_pages.PenIndex(state.pen());
        if (flags & DirtyBrush)
            m_brush = state.brush().style() == Qt::NoBrush ? qint16(-1)
                                                           : m_pages.BrushIndex(state.brush());
        if (flags & (DirtyClipRegion | DirtyClipPath)) {
            QRectF rect;
            if (flags & DirtyClipPath)
                rect = m_transform.map(state.clipPath()).boundingRect();
            else
                rect = m_transform.mapRect(QRectF(state.clipRegion().boundingRect()));
            switch (state.clipOperation()) {
            case Qt::NoClip:
                m_clip = QRectF();
                m_hasClip = false;
                break;
            case Qt::ReplaceClip:
                m_clip = rect;
                m_hasClip = true;
                break;
            case Qt::IntersectClip:
                m_clip = m_hasClip ? m_clip.intersected(rect) : rect;
                m_hasClip = true;
                break;
            }
            m_clipOn = m_hasClip && state.isClipEnabled();
            m_clipIndex = -1;
        }
        if (flags & DirtyClipEnabled) {
            // Enabling brings back the clip that was set, if any.
            m_clipOn = state.isClipEnabled() && m_hasClip;
            m_clipIndex = -1;
        }
    }

    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            add(TQRDisplayItem::Rect, rects[i]);
            dropIfHidden();
        }
    }

    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            TQRDisplayItem& item = add(TQRDisplayItem::Line, QRectF());
            const QLineF line =
                m_transformIndex < 0 ? m_transform.map(lines[i]) : lines[i].translated(m_offset);
            setBox(item, QRectF(line.p1(), line.p2()));
            dropIfHidden();
        }
    }

    void drawEllipse(const QRectF& rect) override
    {
        add(TQRDisplayItem::Ellipse, rect);
        dropIfHidden();
    }

    void drawPath(const QPainterPath& path) override { addPath(TQRDisplayItem::Path, path); }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        if (mode == PolylineMode) {
            addPath(TQRDisplayItem::Polyline, path);
            return;
        }
        path.closeSubpath();
        path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
        addPath(TQRDisplayItem::Polygon, path);
    }

    void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override
    {
        addImage(rect, pixmap.toImage(), source);
    }

    void drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags) override
    {
        addImage(rect, image, source);
    }

    void drawTextItem(const QPointF& position, const QTextItem& textItem) override
    {
        if (m_pending >= 0) {
            // The glyphs of a text shaped for the run, drawn through the painter so that its
            // state reaches this engine first.
            const TQRRunText& text = m_pages.RunText(m_pending);
            addText(m_pendingOrigin, m_pending, m_pages.Ascent(text), text.advance,
                    m_pages.Ascent(text) + m_pages.Descent(text));
            m_pending = -1;
            return;
        }
        const QString text = textItem.text();
        if (text.isEmpty())
            return;
        // Underlines and strike-outs reach the device as rectangles of their own.
        QFont font = textItem.font();
        font.setUnderline(false);
        font.setStrikeOut(false);
        font.setOverline(false);
        // A layout's font leaves unset what it took from its document's default font; the replay
        // must not fill those from the output device's font (its family, for one), or the text
        // would be drawn wider or narrower than it was laid out.
        font.setResolveMask(QFont::AllPropertiesResolved);
        const qint16 fontIndex = fontIndexOf(font);
        const qint32 textIndex = shaped(fontIndex, font, text);
        const double ascent = textItem.ascent();
        addText(position, textIndex, ascent, textItem.width(),
                ascent + textItem.descent());
    }

    // The run's entry for `text` in `font`, shaped into glyphs the first time it is seen.
    qint32 shaped(qint16 fontIndex, const QFont& font, const QString& text)
    {
        const qint32 index = m_pages.TextIndex(fontIndex, text);
        if (m_pages.RunText(index).firstGlyph != TQRRunText::NotShaped)
            return index;
        if (m_pages.Shaper().Shape(fontIndex, font, m_device, text, m_line))
            m_pages.SetShape(index, m_line);
        else
            m_pages.SetUnshapeable(index);
        return index;
    }

    qint16 fontIndexOf(const QFont& font)
    {
        if (m_fontIndex < 0 || !(font == m_lastFont)) {
            m_lastFont = font;
            m_fontIndex = m_pages.FontIndex(font);
        }
        return m_fontIndex;
    }

    // Draws text `index` through `painter` with its baseline starting at `origin`.
    void drawShaped(QPainter& painter, const QPointF& origin, qint32 index)
    {
        const TQRRunText& text = m_pages.RunText(index);
        m_pages.GlyphRun(text, m_glyphRun, m_glyphs, m_glyphPositions);
        m_pending = index;
        m_pendingOrigin = origin;
        painter.drawGlyphRun(origin, m_glyphRun);
        m_pending = -1;
    }

private:
    TQRDisplayPage& page() { return m_pages.Page(m_pageIndex); }

    void addText(const QPointF& origin, qint32 textIndex, double ascent,
                 double advance, double height)
    {
        TQRDisplayItem& item =
            add(TQRDisplayItem::Text, QRectF(origin.x(), origin.y() - ascent, advance, height));
        item.shape = textIndex;
        item.brush = -1;
        // A text measured as its run text is (every text shaped for the run, and those the
        // layout measures the same) needs no box of its own.
        const TQRRunText& text = m_pages.RunText(textIndex);
        TQRItemBox& box = page().boxes.back();
        box.baseline = float(ascent);
        if (text.Shaped() && box.baseline == m_pages.Ascent(text) &&
            float(advance) == text.advance &&
            float(height) == m_pages.Ascent(text) + m_pages.Descent(text)) {
            item.y = float(double(item.y) + ascent);
            item.box = -1;
            page().boxes.pop_back();
        }
        dropIfHidden();
    }

    // The clip an item needs: none when the item lies inside it anyway (most labels clip to
    // their box and their text fits), which keeps the replay free of clip changes.
    // Items that the clip hides whole are not kept: they would never show.
    void dropIfHidden()
    {
        std::vector<TQRDisplayItem>& items = page().items;
        if (!m_clipOn || items.empty())
            return;
        const TQRDisplayItem& item = items.back();
        const QRectF bounds = m_pages.PageRect(page(), item).normalized().adjusted(-0.5, -0.5, 0.5, 0.5);
        if (m_clip.isEmpty() || !m_clip.intersects(bounds)) {
            if (item.box >= 0 && size_t(item.box) + 1 == page().boxes.size())
                page().boxes.pop_back();
            items.pop_back();
        }
    }

    // Gives `item` a box of its own at `rect` (in the coordinates it is drawn in).
    void setBox(TQRDisplayItem& item, const QRectF& rect)
    {
        std::vector<TQRItemBox>& boxes = page().boxes;
        if (item.box < 0) {
            boxes.emplace_back();
            item.box = qint32(boxes.size() - 1);
        }
        TQRItemBox& box = boxes[size_t(item.box)];
        box.width = float(rect.width());
        box.height = float(rect.height());
        item.x = float(rect.left());
        item.y = float(rect.top());
    }

    qint32 clipIndex(const QRectF& rect)
    {
        if (!m_clipOn)
            return -1;
        const QRectF bounds =
            m_transformIndex < 0 ? rect
                                 : page().transforms.at(size_t(m_transformIndex)).mapRect(rect);
        if (m_clip.adjusted(-0.5, -0.5, 0.5, 0.5).contains(bounds.normalized()))
            return -1;
        if (m_clipIndex < 0) {
            std::vector<QRectF>& clips = page().clips;
            if (clips.empty() || clips.back() != m_clip)
                clips.push_back(m_clip);
            m_clipIndex = qint32(clips.size() - 1);
        }
        return m_clipIndex;
    }

    TQRDisplayItem& add(TQRDisplayItem::Kind kind, const QRectF& rect)
    {
        std::vector<TQRDisplayItem>& items = page().items;
        items.emplace_back();
        TQRDisplayItem& item = items.back();
        item.kind = kind;
        item.pen = m_pen;
        item.brush = m_brush;
        const QRectF stored =
            m_transformIndex < 0 ? m_transform.mapRect(rect) : rect.translated(m_offset);
        setBox(item, stored);
        item.state = page().StateIndex(clipIndex(stored), m_transformIndex);
        return item;
    }

    void addPath(TQRDisplayItem::Kind kind, const QPainterPath& path)
    {
        const QPainterPath stored =
            m_transformIndex < 0 ? m_transform.map(path) : path.translated(m_offset);
        page().paths.push_back(stored);
        TQRDisplayItem& item = add(kind, QRectF());
        setBox(item, stored.boundingRect());
        item.shape = qint32(page().paths.size() - 1);
        if (kind == TQRDisplayItem::Polyline)
            item.brush = -1;
        dropIfHidden();
    }

    void addImage(const QRectF& rect, const QImage& image, const QRectF& source)
    {
        if (image.isNull())
            return;
        const QRect sourceRect = source.toAlignedRect();
        const QImage part =
            sourceRect.isEmpty() || sourceRect == image.rect() ? image : image.copy(sourceRect);
        TQRDisplayItem& item = add(TQRDisplayItem::Image, rect);
        item.shape = m_pages.ImageIndex(part);
        dropIfHidden();
    }

    TQRPageList& m_pages;
    int m_pageIndex;
    qint16 m_pen = -1;
    qint16 m_brush = -1;
    QTransform m_transform;
    qint32 m_transformIndex = -1;
    QPointF m_offset; // added to item coordinates under a kept transform
    QRectF m_clip;
    bool m_hasClip = false; // a clip is set (it may be switched off)
    bool m_clipOn = false;  // and in force
    qint32 m_clipIndex = -1;
    QFont m_lastFont;
    qint16 m_fontIndex = -1;
    QPaintDevice* m_device;
    // A shaped text on its way through the painter (drawShaped).
    qint32 m_pending = -1;
    QPointF m_pendingOrigin;
    QGlyphRun m_glyphRun;
    std::vector<quint32> m_glyphs;
    std::vector<QPointF> m_glyphPositions;
    TQRShapedLine m_line; // the buffers of the last text shaped
};

TQRPageRecorder::TQRPageRecorder(TQRPageList& pages, QSizeF size)
    : m_pages(pages), m_size(size), m_pageIndex(pages.PageCount())
{
    pages.AddPage(size);
    m_engine = std::make_unique<TQRRecordingEngine>(pages, m_pageIndex, this);
}

TQRPageRecorder::TQRPageRecorder(TQRPageList& pages, int pageIndex)
    : m_pages(pages), m_size(pages.Page(pageIndex).size), m_pageIndex(pageIndex)
{
    m_engine = std::make_unique<TQRRecordingEngine>(pages, m_pageIndex, this);
}

TQRPageRecorder::~TQRPageRecorder()
{
    // A finished page gives back what its lists reserved for growth.
    TQRDisplayPage& page = m_pages.Page(m_pageIndex);
    page.items.shrink_to_fit();
    page.clips.shrink_to_fit();
    page.transforms.shrink_to_fit();
    page.states.shrink_to_fit();
    page.boxes.shrink_to_fit();
    page.paths.shrink_to_fit();
}

namespace {

// Controls: line breaks and tabs, and the C1 range, where U+009C ends the first of the
// alternatives a text may carry for the layout to choose from.
bool needsLayout(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar ch) {
        const char16_t code = ch.unicode();
        return code < 0x20 || (code >= 0x7f && code < 0xa0);
    });
}

} // namespace

std::optional<double> TQRPageRecorder::TextAdvance(const QFont& font, const QString& text)
{
    // Only a pixel size is the same on this device as on the screen the metrics measure for.
    if (text.isEmpty() || font.pixelSize() <= 0 || font.underline() || font.strikeOut() ||
        font.overline())
        return std::nullopt;
    if (needsLayout(text))
        return std::nullopt;
    const TQRRunText& shaped =
        m_pages.RunText(m_engine->shaped(m_engine->fontIndexOf(font), font, text));
    if (!shaped.Shaped())
        return std::nullopt;
    return shaped.advance;
}

bool TQRPageRecorder::DrawTextLine(QPainter& painter, const QFont& font, const QRectF& box,
                                   Qt::Alignment alignment, bool wrap, const QString& text)
{
    if (text.isEmpty() || painter.device() != this || !painter.isActive())
        return false;
    if (font.underline() || font.strikeOut() || font.overline())
        return false;
    if (needsLayout(text))
        return false;
    const qint32 index = m_engine->shaped(m_engine->fontIndexOf(font), font, text);
    const TQRRunText& shaped = m_pages.RunText(index);
    if (!shaped.Shaped())
        return false;
    // A line the layout would wrap, even by a hair, is left to it.
    if (wrap && shaped.advance + 1.0 / 64 > box.width())
        return false;
    double x = box.left();
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal & (Qt::AlignRight | Qt::AlignHCenter)) {
        // The layout aligns a line without its outer spaces.
        if (text.front().isSpace() || text.back().isSpace())
            return false;
        const double room = box.width() - shaped.advance;
        x += horizontal & Qt::AlignRight ? room : room / 2;
        // Where the layout puts the line: on its grid of 64ths of a pixel, cut toward zero.
        x = std::trunc(x * 64) / 64;
    }
    if (painter.pen().style() != Qt::NoPen)
        m_engine->drawShaped(painter, QPointF(x, box.top() + m_pages.Ascent(shaped)), index);
    return true;
}

QPaintEngine* TQRPageRecorder::paintEngine() const
{
    return m_engine.get();
}

int TQRPageRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return int(std::ceil(m_size.width()));
    case PdmHeight:
        return int(std::ceil(m_size.height()));
    case PdmWidthMM:
        return int(std::ceil(m_size.width() / 10));
    case PdmHeightMM:
        return int(std::ceil(m_size.height() / 10));
    case PdmNumColors:
        return 0x7fffffff;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return int(QRRecordDpi);
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return 0;
    }
}
