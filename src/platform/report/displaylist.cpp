/*
 * Keeps a report's pages as lists of small drawing items and plays them back on a painter. Items
 * hold indexes instead of objects: fonts, pens, brushes, images and texts are filed in tables that
 * the pages share, while clips, transforms, paths and boxes belong to the page. A text enters
 * through TextIndex, then SetShape stores its glyphs or SetUnshapeable marks it, and Replay draws
 * the glyphs or has the painter lay the text out. Table indexes stay good until Clear, which
 * empties pages and tables together, since an item means nothing without its tables.
 */
#include "displaylist.h"

#include "pagerecorder.h"

#include <QPainter>
#include <algorithm>
#include <bit>
#include <cmath>

// The reference points into a vector, so the next AddPage may leave it dangling: look the page up
// again by index after adding another.
TQRDisplayPage& TQRPageList::AddPage(QSizeF size)
{
    m_pages.emplace_back();
    TQRDisplayPage& page = m_pages.back();
    page.size = size;
    // The pages of a run tend to hold alike: room for what the page before holds spares most
    // of the growing.
    if (m_pages.size() > 1)
        page.items.reserve(m_pages[m_pages.size() - 2].items.size());
    return page;
}

void TQRPageList::Clear()
{
    m_pages.clear();
    m_fonts.clear();
    m_fontIndex.clear();
    m_pens.clear();
    m_brushes.clear();
    m_images.clear();
    m_imageIndex.clear();
    m_texts.clear();
    m_textSlots.clear();
    m_glyphBlocks.clear();
    // Goes back to 0 with the blocks: SetShape takes it as the first free place of the last block.
    m_glyphsInLastBlock = 0;
    m_rawFonts.clear();
    m_metrics.clear();
    // Gives up this list's share of the shaper; a copy of the list that holds it too keeps it.
    m_shaper.reset();
}

TQRLineShaper& TQRPageList::Shaper()
{
    // Made on first use, so a copy of the list taken before that makes a shaper of its own.
    if (!m_shaper)
        m_shaper = std::make_shared<TQRLineShaper>();
    return *m_shaper;
}

qint16 TQRPageList::FontIndex(const QFont& font)
{
    const QString key = font.key();
    const auto found = m_fontIndex.constFind(key);
    if (found != m_fontIndex.constEnd())
        return found.value();
    // With 4096 fonts filed, a new one is given index 4095 and is not entered in the hash, so it
    // prints in the last font filed.
    if (m_fonts.size() >= MaxStateEntries)
        return qint16(m_fonts.size() - 1);
    m_fonts.append(font);
    const qint16 index = qint16(m_fonts.size() - 1);
    m_fontIndex.insert(key, index);
    return index;
}

qint16 TQRPageList::PenIndex(const QPen& pen)
{
    // Few distinct pens per report: a scan from the newest is quicker than hashing.
    for (qsizetype i = m_pens.size() - 1; i >= 0; --i)
        if (m_pens.at(i) == pen)
            return qint16(i);
    // The last index, 4095, is also the highest that an item's signed 13-bit pen and brush fields
    // can hold, so a larger table would need wider fields.
    if (m_pens.size() >= MaxStateEntries)
        return qint16(m_pens.size() - 1);
    m_pens.append(pen);
    return qint16(m_pens.size() - 1);
}

qint16 TQRPageList::BrushIndex(const QBrush& brush)
{
    for (qsizetype i = m_brushes.size() - 1; i >= 0; --i)
        if (m_brushes.at(i) == brush)
            return qint16(i);
    if (m_brushes.size() >= MaxStateEntries)
        return qint16(m_brushes.size() - 1);
    m_brushes.append(brush);
    return qint16(m_brushes.size() - 1);
}

// Finds an image by its cache key, not by its pixels: copies of one QImage share an entry, while
// the same picture loaded twice takes two. Unlike the state tables this one has no upper limit.
qint32 TQRPageList::ImageIndex(const QImage& image)
{
    const qint64 key = image.cacheKey();
    const auto found = m_imageIndex.constFind(key);
    if (found != m_imageIndex.constEnd())
        return found.value();
    m_images.append(image);
    const qint32 index = qint32(m_images.size() - 1);
    m_imageIndex.insert(key, index);
    return index;
}

namespace {

// The font is part of the hash because the same words in two fonts are two entries. TextIndex and
// GrowTextSlots must both use this function, or a text filed by one is not found by the other.
size_t textHash(qint16 font, const QString& text)
{
    return qHashMulti(0, text, font);
}

} // namespace

qint32 TQRPageList::TextIndex(qint16 font, const QString& text)
{
    // Growing before the search keeps at least half the slots free, so the probing below is sure
    // to meet a free one and end. The first text makes 1024 slots (0 >= 0); with 512 texts filed,
    // 512 * 2 >= 1024 and the table goes to 2048.
    if (m_texts.size() * 2 >= m_textSlots.size())
        GrowTextSlots();
    // Works as a remainder because the number of slots is a power of two: 1024 at first, then
    // doubled.
    const size_t mask = m_textSlots.size() - 1;
    // A taken slot sends the search to the next one, and past the end back to the start: with 1024
    // slots, (1023 + 1) & 1023 is 0.
    for (size_t slot = textHash(font, text) & mask;; slot = (slot + 1) & mask) {
        qint32& index = m_textSlots[slot];
        if (index < 0) {
            TQRRunText entry;
            entry.text = text;
            // Kept for the run: without the room a formatter reserved for a longer text.
            if (entry.text.capacity() - entry.text.size() >= 8)
                entry.text.squeeze();
            entry.font = font;
            m_texts.push_back(std::move(entry));
            // `index` refers to the slot itself, so this assignment files the text; adding to
            // m_texts does not move the slots.
            index = qint32(m_texts.size() - 1);
            return index;
        }
        const TQRRunText& entry = m_texts[size_t(index)];
        if (entry.font == font && entry.text == text)
            return index;
    }
}

// Doubles the slots and files each text anew, as its place depends on the mask. No texts are
// compared: those in m_texts are already distinct, so the first free slot will do.
void TQRPageList::GrowTextSlots()
{
    m_textSlots.assign(std::max<size_t>(1024, m_textSlots.size() * 2), -1);
    const size_t mask = m_textSlots.size() - 1;
    for (size_t i = 0; i < m_texts.size(); ++i) {
        size_t slot = textHash(m_texts[i].font, m_texts[i].text) & mask;
        while (m_textSlots[slot] >= 0)
            slot = (slot + 1) & mask;
        m_textSlots[slot] = qint32(i);
    }
}

// Gives an empty string for an item that is no text or whose index is outside the table. The
// reference to a stored text stays good while texts are added, because a deque does not move its
// elements when it grows at the end.
const QString& TQRPageList::Text(const TQRDisplayItem& item) const
{
    static const QString none;
    if (item.kind != TQRDisplayItem::Text || item.shape < 0 || size_t(item.shape) >= m_texts.size())
        return none;
    return m_texts[size_t(item.shape)].text;
}

namespace {

// The index of `value` in `list` of the few a run has, added when it is new; -1 when the list
// is full.
template <typename T>
qsizetype sharedIndex(QList<T>& list, const T& value)
{
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        if (list.at(i) == value)
            return i;
    if (list.size() >= TQRPageList::MaxStateEntries)
        return -1;
    list.append(value);
    return list.size() - 1;
}

} // namespace

// Checks the whole line first and writes the entry last, so a line that cannot be stored ends as
// unshapeable and not half filled. A line fits when its glyph numbers take 16 bits and its steps
// take one block or less.
void TQRPageList::SetShape(qint32 index, const TQRShapedLine& line)
{
    TQRRunText& entry = m_texts.at(size_t(index));
    const qsizetype rawIndex = sharedIndex(m_rawFonts, line.font);
    const qsizetype metricsIndex =
        sharedIndex(m_metrics, TMetrics{float(line.ascent), float(line.descent)});
    if (rawIndex < 0 || metricsIndex < 0) {
        SetUnshapeable(index);
        return;
    }
    const qsizetype count = qsizetype(std::min(line.glyphs.size(), line.x.size()));
    bool plain = count <= GlyphBlockSize;
    bool onGrid = true;
    for (qsizetype i = 0; plain && i < count; ++i) {
        plain = line.glyphs[size_t(i)] <= 0xffff;
        // The step from the glyph before, the first one from 0, in 64ths: places 0, 5.5 and 11.25
        // give steps 0, 352 and 368. A step that is negative, above 65535 or not whole puts the
        // whole line off the grid.
        const double step = (line.x[size_t(i)] - (i > 0 ? line.x[size_t(i) - 1] : 0.0)) * 64;
        onGrid = onGrid && step >= 0 && step <= 0xffff && step == std::floor(step);
    }
    // A float takes two of the 16-bit steps, so an off-grid line may have at most 2048 glyphs
    // where one on the grid may have 4096.
    const qint32 taken = qint32(onGrid ? count : 2 * count);
    if (!plain || taken > GlyphBlockSize) {
        SetUnshapeable(index);
        return;
    }
    // A line lies in one block from start to end, as GlyphRun reads from a single block. When the
    // last block is too full, or a copy of the list holds it as well, the rest of it stays unused.
    if (m_glyphBlocks.empty() || m_glyphsInLastBlock + taken > GlyphBlockSize ||
        m_glyphBlocks.back().use_count() > 1) {
        m_glyphBlocks.push_back(std::make_shared<GlyphBlock>());
        m_glyphsInLastBlock = 0;
    }
    GlyphBlock& block = *m_glyphBlocks.back();
    const qint32 first = m_glyphsInLastBlock;
    for (qsizetype i = 0; i < count; ++i) {
        block.glyphs[first + i] = quint16(line.glyphs[size_t(i)]);
        if (onGrid) {
            const double before = i > 0 ? line.x[size_t(i) - 1] : 0.0;
            block.steps[first + i] = quint16((line.x[size_t(i)] - before) * 64);
        } else {
            // The float's low half goes at the glyph's place and its high half `count` places
            // further on; GlyphRun joins them in the same order.
            const quint32 bits = std::bit_cast<quint32>(float(line.x[size_t(i)]));
            block.steps[first + i] = quint16(bits);
            block.steps[first + count + i] = quint16(bits >> 16);
        }
    }
    m_glyphsInLastBlock += taken;
    entry.rawFont = qint16(rawIndex);
    entry.exactX = onGrid ? 0 : 1;
    // Block and place in one number: place 100 of block 2 is 2 * 4096 + 100 = 8292. A value of 0
    // or more is also what makes the text count as shaped.
    entry.firstGlyph = qint32(m_glyphBlocks.size() - 1) * GlyphBlockSize + first;
    entry.glyphCount = qint16(count);
    entry.advance = float(line.advance);
    entry.metrics = qint16(metricsIndex);
}

void TQRPageList::SetUnshapeable(qint32 index)
{
    TQRRunText& entry = m_texts.at(size_t(index));
    // Being negative, the mark makes Shaped() false, so Replay goes through drawText. The metrics
    // stay unset, which is why such a text needs a box on its item.
    entry.firstGlyph = TQRRunText::NoGlyphs;
    entry.glyphCount = 0;
}

// For shaped texts only, as firstGlyph is taken apart into block and place: 8292 gives block 2,
// place 100. Steps are added up as whole 64ths, so no rounding builds up along the line.
void TQRPageList::GlyphRun(const TQRRunText& text, QGlyphRun& run, std::vector<quint32>& glyphs,
                           std::vector<QPointF>& positions) const
{
    const GlyphBlock& block = *m_glyphBlocks.at(size_t(text.firstGlyph / GlyphBlockSize));
    const size_t first = size_t(text.firstGlyph % GlyphBlockSize);
    const size_t count = size_t(text.glyphCount);
    glyphs.resize(count);
    positions.resize(count);
    quint32 x = 0; // 64ths of a pixel
    for (size_t i = 0; i < count; ++i) {
        glyphs[i] = block.glyphs[first + i];
        if (text.exactX) {
            const quint32 bits = block.steps[first + i] | quint32(block.steps[first + count + i]) << 16;
            positions[i] = QPointF(std::bit_cast<float>(bits), 0);
        } else {
            x += block.steps[first + i];
            positions[i] = QPointF(x / 64.0, 0);
        }
    }
    if (!(run.rawFont() == m_rawFonts.at(text.rawFont)))
        run.setRawFont(m_rawFonts.at(text.rawFont));
    run.setRawData(glyphs.data(), positions.data(), int(count));
}

// Walks the items in drawing order and touches the painter's state only where it differs from the
// item before. The caller's painter state is put back at the end.
void TQRPageList::Replay(int index, QPainter& painter, double deviceDpiY) const
{
    const TQRDisplayPage& page = Page(index);
    // A point-size font resolves against the device's resolution and is then scaled with the
    // painter, so it is shrunk by the same factor the painter grows it.
    const double fontScale = deviceDpiY > 0 ? QRRecordDpi / deviceDpiY : 1.0;
    std::vector<QFont> fonts;
    fonts.reserve(size_t(m_fonts.size()));
    for (QFont font : m_fonts) {
        // A font sized in pixels reports a point size of -1 and is left as it is.
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * fontScale);
        fonts.push_back(font);
    }

    painter.save();
    const QTransform base = painter.worldTransform();
    qint32 clip = -1;
    qint32 transform = -1;
    // -2 is neither an index nor the -1 of "none", so the first item sets its pen and brush
    // whatever they are.
    qint16 pen = -2;
    qint16 brush = -2;
    qint16 font = -2;
    bool clipSaved = false;
    QGlyphRun glyphRun;
    std::vector<quint32> glyphs;
    std::vector<QPointF> positions;
    for (const TQRDisplayItem& item : page.items) {
        const qint32 itemClip = page.Clip(item);
        const qint32 itemTransform = page.Transform(item);
        if (itemClip != clip || itemTransform != transform) {
            // An item's clip narrows whatever clip the caller set (the preview's sheet).
            if (itemClip != clip) {
                if (clipSaved) {
                    painter.restore();
                    clipSaved = false;
                    // restore() also brought back the pen, brush and font from before the clip, so
                    // what was last set is no longer known.
                    pen = brush = font = -2;
                }
                if (itemClip >= 0) {
                    painter.save();
                    clipSaved = true;
                    // Clips are in page coordinates, so the rectangle is set under the caller's
                    // transform before the item's own is applied.
                    painter.setWorldTransform(base);
                    painter.setClipRect(page.clips.at(size_t(itemClip)), Qt::IntersectClip);
                }
            }
            painter.setWorldTransform(
                itemTransform >= 0 ? page.transforms.at(size_t(itemTransform)) * base : base);
            clip = itemClip;
            transform = itemTransform;
        }
        if (item.pen != pen) {
            painter.setPen(item.pen >= 0 ? m_pens.at(item.pen) : QPen(Qt::NoPen));
            pen = item.pen;
        }
        // A text leaves the brush and its record alone, so the next shape still sees the true last
        // brush.
        if (item.brush != brush && item.kind != TQRDisplayItem::Text) {
            painter.setBrush(item.brush >= 0 ? m_brushes.at(item.brush) : QBrush(Qt::NoBrush));
            brush = item.brush;
        }
        switch (item.kind) {
        case TQRDisplayItem::Text: {
            if (item.shape < 0 || size_t(item.shape) >= m_texts.size())
                break;
            const TQRRunText& text = m_texts[size_t(item.shape)];
            // The glyphs are in the font at the size it had while recording, which the
            // painter's scale then brings to the device, as it does any other coordinate.
            if (text.Shaped()) {
                GlyphRun(text, glyphRun, glyphs, positions);
                painter.drawGlyphRun(ItemOrigin(page, item), glyphRun);
                break;
            }
            if (text.font >= 0 && text.font != font) {
                painter.setFont(fonts.at(size_t(text.font)));
                font = text.font;
            }
            painter.drawText(ItemOrigin(page, item), text.text);
            break;
        }
        case TQRDisplayItem::Line:
            painter.drawLine(ItemRect(page, item).topLeft(), ItemRect(page, item).bottomRight());
            break;
        case TQRDisplayItem::Rect:
            painter.drawRect(ItemRect(page, item));
            break;
        case TQRDisplayItem::Ellipse:
            painter.drawEllipse(ItemRect(page, item));
            break;
        case TQRDisplayItem::Path:
        case TQRDisplayItem::Polygon:
            painter.drawPath(page.paths.at(size_t(item.shape)));
            break;
        case TQRDisplayItem::Polyline:
            // Only the line is drawn: drawPath would also fill the area an open polyline encloses.
            painter.strokePath(page.paths.at(size_t(item.shape)), painter.pen());
            break;
        case TQRDisplayItem::Image:
            painter.drawImage(ItemRect(page, item), m_images.at(item.shape));
            break;
        }
    }
    // The last item's clip has a save of its own, so two restores may be due.
    if (clipSaved)
        painter.restore();
    painter.restore();
}

// Capacity is counted for the pages' vectors, since reserved room is held too. Fonts, pens and
// brushes are left out, and glyph blocks shared with a copy count in full.
qint64 TQRPageList::MemoryUse() const
{
    qint64 bytes = 0;
    for (const TQRDisplayPage& page : m_pages) {
        bytes += qint64(sizeof(TQRDisplayPage));
        bytes += qint64(page.items.capacity() * sizeof(TQRDisplayItem));
        bytes += qint64(page.clips.capacity() * sizeof(QRectF));
        bytes += qint64(page.transforms.capacity() * sizeof(QTransform));
        bytes += qint64(page.states.capacity() * sizeof(TQRDisplayPage::TState));
        bytes += qint64(page.boxes.capacity() * sizeof(TQRItemBox));
        for (const QPainterPath& path : page.paths)
            bytes += qint64(sizeof(QPainterPath)) + path.elementCount() * 24;
    }
    for (const QImage& image : m_images)
        bytes += image.sizeInBytes();
    bytes += qint64(m_texts.size() * sizeof(TQRRunText));
    for (const TQRRunText& text : m_texts)
        bytes += text.text.capacity() * qint64(sizeof(QChar));
    bytes += qint64(m_textSlots.capacity() * sizeof(qint32));
    bytes += qint64(m_glyphBlocks.size() * sizeof(GlyphBlock));
    return bytes;
}

QRectF TQRPageList::ItemRect(const TQRDisplayPage& page, const TQRDisplayItem& item) const
{
    if (item.box >= 0) {
        const TQRItemBox& box = page.boxes.at(size_t(item.box));
        return QRectF(item.x, item.y, box.width, box.height);
    }
    if (item.kind != TQRDisplayItem::Text || item.shape < 0 || size_t(item.shape) >= m_texts.size())
        return QRectF(item.x, item.y, 0, 0);
    // A text without a box must be shaped, since its height comes from the metrics SetShape filed.
    // With a baseline at 100, ascent 30 and descent 8 the box runs from 70 to 108.
    const TQRRunText& text = m_texts[size_t(item.shape)];
    return QRectF(item.x, double(item.y) - double(Ascent(text)), text.advance,
                  Ascent(text) + Descent(text));
}

QPointF TQRPageList::ItemOrigin(const TQRDisplayPage& page, const TQRDisplayItem& item) const
{
    if (item.box >= 0)
        return QPointF(item.x, double(item.y) + double(page.boxes.at(size_t(item.box)).baseline));
    return QPointF(item.x, item.y);
}

// For a rotated item this is the upright rectangle around the turned box, so it can be larger than
// the item.
QRectF TQRPageList::PageRect(const TQRDisplayPage& page, const TQRDisplayItem& item) const
{
    const qint32 transform = page.Transform(item);
    if (transform < 0)
        return ItemRect(page, item);
    return page.transforms.at(size_t(transform)).mapRect(ItemRect(page, item));
}

QPointF TQRPageList::PageOrigin(const TQRDisplayPage& page, const TQRDisplayItem& item) const
{
    const qint32 transform = page.Transform(item);
    if (transform < 0)
        return ItemOrigin(page, item);
    return page.transforms.at(size_t(transform)).map(ItemOrigin(page, item));
}

qint32 TQRDisplayPage::StateIndex(qint32 clip, qint32 transform)
{
    if (clip < 0 && transform < 0)
        return -1;
    // Items often take turns between two states (a label clipped to its box beside one that
    // is not): a look at the last few finds those again.
    const size_t count = states.size();
    // A pair further back than four is added again. The duplicate does no harm, because states are
    // looked up by index alone.
    for (size_t back = 1; back <= std::min<size_t>(count, 4); ++back) {
        const TState& state = states[count - back];
        if (state.clip == clip && state.transform == transform)
            return qint32(count - back);
    }
    states.push_back({clip, transform});
    return qint32(states.size() - 1);
}

// The runs copy the texts but point to the items, so they must not outlive a change to the page's
// item list.
QList<TQRTextRun> TQRPageList::TextRuns(int index) const
{
    const TQRDisplayPage& page = Page(index);
    QList<TQRTextRun> runs;
    for (const TQRDisplayItem& item : page.items)
        if (item.kind == TQRDisplayItem::Text)
            runs.append({Text(item), PageRect(page, item), PageOrigin(page, item), &item});
    std::stable_sort(runs.begin(), runs.end(), [](const TQRTextRun& a, const TQRTextRun& b) {
        if (std::abs(a.origin.y() - b.origin.y()) > 1.0)
            return a.origin.y() < b.origin.y();
        return a.origin.x() < b.origin.x();
    });
    return runs;
}
