#include "displaylist.h"

#include "pagerecorder.h"

#include <QPainter>
#include <algorithm>

TQRDisplayPage& TQRPageList::AddPage(QSizeF size)
{
    m_pages.emplace_back();
    m_pages.back().size = size;
    return m_pages.back();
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
}

qint16 TQRPageList::FontIndex(const QFont& font)
{
    const QString key = font.key();
    const auto found = m_fontIndex.constFind(key);
    if (found != m_fontIndex.constEnd())
        return found.value();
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

void TQRPageList::Replay(int index, QPainter& painter, double deviceDpiY) const
{
    const TQRDisplayPage& page = Page(index);
    // A point-size font resolves against the device's resolution and is then scaled with the
    // painter, so it is shrunk by the same factor the painter grows it.
    const double fontScale = deviceDpiY > 0 ? QRRecordDpi / deviceDpiY : 1.0;
    std::vector<QFont> fonts;
    fonts.reserve(size_t(m_fonts.size()));
    for (QFont font : m_fonts) {
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * fontScale);
        fonts.push_back(font);
    }

    painter.save();
    const QTransform base = painter.worldTransform();
    qint32 clip = -1;
    qint32 transform = -1;
    qint16 pen = -2;
    qint16 brush = -2;
    qint16 font = -2;
    bool clipSaved = false;
    for (const TQRDisplayItem& item : page.items) {
        if (item.clip != clip || item.transform != transform) {
            // An item's clip narrows whatever clip the caller set (the preview's sheet).
            if (item.clip != clip) {
                if (clipSaved) {
                    painter.restore();
                    clipSaved = false;
                    pen = brush = font = -2;
                }
                if (item.clip >= 0) {
                    painter.save();
                    clipSaved = true;
                    painter.setWorldTransform(base);
                    painter.setClipRect(page.clips.at(size_t(item.clip)), Qt::IntersectClip);
                }
            }
            painter.setWorldTransform(
                item.transform >= 0 ? page.transforms.at(size_t(item.transform)) * base : base);
            clip = item.clip;
            transform = item.transform;
        }
        if (item.pen != pen) {
            painter.setPen(item.pen >= 0 ? m_pens.at(item.pen) : QPen(Qt::NoPen));
            pen = item.pen;
        }
        if (item.brush != brush && item.kind != TQRDisplayItem::Text) {
            painter.setBrush(item.brush >= 0 ? m_brushes.at(item.brush) : QBrush(Qt::NoBrush));
            brush = item.brush;
        }
        switch (item.kind) {
        case TQRDisplayItem::Text:
            if (item.font >= 0 && item.font != font) {
                painter.setFont(fonts.at(size_t(item.font)));
                font = item.font;
            }
            painter.drawText(item.origin(), item.text);
            break;
        case TQRDisplayItem::Line:
            painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            break;
        case TQRDisplayItem::Rect:
            painter.drawRect(item.rect);
            break;
        case TQRDisplayItem::Ellipse:
            painter.drawEllipse(item.rect);
            break;
        case TQRDisplayItem::Path:
        case TQRDisplayItem::Polygon:
            painter.drawPath(page.paths.at(size_t(item.shape)));
            break;
        case TQRDisplayItem::Polyline:
            painter.strokePath(page.paths.at(size_t(item.shape)), painter.pen());
            break;
        case TQRDisplayItem::Image:
            painter.drawImage(item.rect, m_images.at(item.shape));
            break;
        }
    }
    if (clipSaved)
        painter.restore();
    painter.restore();
}

qint64 TQRPageList::MemoryUse() const
{
    qint64 bytes = 0;
    for (const TQRDisplayPage& page : m_pages) {
        bytes += qint64(sizeof(TQRDisplayPage));
        bytes += qint64(page.items.capacity() * sizeof(TQRDisplayItem));
        for (const TQRDisplayItem& item : page.items)
            bytes += item.text.capacity() * qint64(sizeof(QChar));
        bytes += qint64(page.clips.capacity() * sizeof(QRectF));
        bytes += qint64(page.transforms.capacity() * sizeof(QTransform));
        for (const QPainterPath& path : page.paths)
            bytes += qint64(sizeof(QPainterPath)) + path.elementCount() * 24;
    }
    for (const QImage& image : m_images)
        bytes += image.sizeInBytes();
    return bytes;
}

QRectF TQRDisplayPage::PageRect(const TQRDisplayItem& item) const
{
    if (item.transform < 0)
        return item.rect;
    return transforms.at(size_t(item.transform)).mapRect(item.rect);
}

QPointF TQRDisplayPage::PageOrigin(const TQRDisplayItem& item) const
{
    if (item.transform < 0)
        return item.origin();
    return transforms.at(size_t(item.transform)).map(item.origin());
}

QList<TQRTextRun> TQRPageList::TextRuns(int index) const
{
    const TQRDisplayPage& page = Page(index);
    QList<TQRTextRun> runs;
    for (const TQRDisplayItem& item : page.items)
        if (item.kind == TQRDisplayItem::Text)
            runs.append({item.text, page.PageRect(item), page.PageOrigin(item), &item});
    std::stable_sort(runs.begin(), runs.end(), [](const TQRTextRun& a, const TQRTextRun& b) {
        if (std::abs(a.origin.y() - b.origin.y()) > 1.0)
            return a.origin.y() < b.origin.y();
        return a.origin.x() < b.origin.x();
    });
    return runs;
}
