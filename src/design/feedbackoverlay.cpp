#include "design/feedbackoverlay.h"

#include <QBackingStore>
#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

namespace {

// The part of `widget` its ancestors leave inside the window, in its own coordinates.
QRect ShownRect(const QWidget* widget)
{
    QRect shown = widget->rect();
    QPoint offset;
    for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        offset += w->pos();
        shown &= w->parentWidget()->rect().translated(-offset);
    }
    return shown;
}

// Two nested rectangles, the second 1 pixel inside the first, each a black dotted line over a
// white one, which keeps the outline visible on light and dark bands alike.
void PaintOutline(QPainter& painter, const QRect& r)
{
    static const QPen light(Qt::white, 1, Qt::SolidLine);
    static const QPen dots(Qt::black, 1, Qt::DotLine);
    for (const QRect& ring : {r, r.adjusted(1, 1, -1, -1)}) {
        if (ring.width() < 1 || ring.height() < 1)
            continue;
        const QRect edge = ring.adjusted(0, 0, -1, -1);
        painter.setPen(light);
        painter.drawRect(edge);
        painter.setPen(dots);
        painter.drawRect(edge);
    }
}

quint64 SizeKey(QSize size)
{
    return (quint64(quint32(size.width())) << 32) | quint32(size.height());
}

} // namespace

TFeedbackOverlay::TFeedbackOverlay(QWidget* host) : QWidget(host)
{
    setObjectName(QStringLiteral("FeedbackOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(host->rect());
    // The host does not change under a drag: a picture of it, taken once, stands in for its
    // controls and grab handles, so that a move repaints none of them.
    TakeSnapshot();
    // A scroll moves the host or one of its parents: the picture no longer sits where it was
    // taken, and parts of the host it does not hold may come into view.
    for (QWidget* w = host; w && !w->isWindow(); w = w->parentWidget())
        w->installEventFilter(this);
    raise();
    show();
}

void TFeedbackOverlay::SetScreenRects(const QList<QRect>& rects)
{
    QList<QRect> local;
    local.reserve(rects.size());
    for (const QRect& r : rects)
        local.append(QRect(mapFromGlobal(r.topLeft()), r.size()));
    Show(local);
}

void TFeedbackOverlay::SetRects(QWidget* widget, const QList<QRect>& rects)
{
    QList<QRect> local;
    local.reserve(rects.size());
    for (const QRect& r : rects)
        local.append(QRect(mapFromGlobal(widget->mapToGlobal(r.topLeft())), r.size()));
    Show(local);
}

void TFeedbackOverlay::Clear()
{
    Show({});
}

void TFeedbackOverlay::Show(const QList<QRect>& rects)
{
    // Only where rectangles were and where they are now needs painting again.
    QRect bounds;
    for (const QRect& r : rects)
        bounds |= r;
    update(m_bounds);
    update(bounds);
    m_rects = rects;
    m_bounds = bounds;
    // Sizes more than one rectangle has are stamped; stamps of sizes gone are dropped, so that a
    // resize, whose rectangle changes size at each move, leaves none behind.
    QHash<quint64, int> counts;
    for (const QRect& r : rects)
        ++counts[SizeKey(r.size())];
    m_shared.clear();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > 1)
            m_shared.insert(it.key());
    for (auto it = m_stamps.begin(); it != m_stamps.end();)
        it = m_shared.contains(it.key()) ? std::next(it) : m_stamps.erase(it);
}

void TFeedbackOverlay::TakeSnapshot()
{
    QWidget* host = parentWidget();
    QWidget* window = host->window();
    // Painting every control and grab handle again costs tens of milliseconds with a few
    // hundred selected; the window's raster backing store already holds them, once the
    // updates still pending (a selection just made, handles just hidden) are painted.
    if (host->isVisible() && window->windowHandle() && window->windowHandle()->isExposed()) {
        // Widgets just shown ask for their area to be painted by a posted event; the window
        // then paints everything marked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
        QEvent paintPending(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(window, &paintPending);
        QBackingStore* store = host->backingStore();
        QPaintDevice* device = store ? store->paintDevice() : nullptr;
        const QRect shown = ShownRect(host);
        if (device && device->devType() == QInternal::Image && !shown.isEmpty()) {
            const auto* image = static_cast<const QImage*>(device);
            const qreal ratio = image->devicePixelRatio();
            const QPoint at = host->mapTo(window, shown.topLeft());
            const QRect source(
                QPoint(qRound(at.x() * ratio), qRound(at.y() * ratio)),
                QSize(qRound(shown.width() * ratio), qRound(shown.height() * ratio)));
            if (ratio == host->devicePixelRatio() && image->rect().contains(source)) {
                m_snapshot = image->copy(source);
                m_snapshot.setDevicePixelRatio(ratio);
                m_covered = shown;
            }
        }
    }
    if (m_snapshot.isNull()) {
        m_snapshot = host->grab().toImage();
        m_covered = host->rect();
    }
    if (!m_snapshot.isNull())
        setAttribute(Qt::WA_OpaquePaintEvent);
}

void TFeedbackOverlay::DropSnapshot()
{
    m_snapshot = QImage();
    m_covered = QRect();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    update();
}

bool TFeedbackOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            DropSnapshot(); // no longer the host's picture
        } else if (event->type() == QEvent::ChildAdded) {
            raise();
        }
    }
    if (event->type() == QEvent::Move && !m_snapshot.isNull())
        DropSnapshot();
    return QWidget::eventFilter(watched, event);
}

void TFeedbackOverlay::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    if (!m_snapshot.isNull()) {
        const qreal ratio = m_snapshot.devicePixelRatio();
        const QRect part = area & m_covered;
        painter.drawImage(part, m_snapshot,
                          QRectF((part.x() - m_covered.x()) * ratio,
                                 (part.y() - m_covered.y()) * ratio, part.width() * ratio,
                                 part.height() * ratio));
        // Only what could not be seen is missing; should it come into view, the host paints
        // itself again under transparent feedback.
        if (!m_covered.contains(area))
            DropSnapshot();
    }
    // Controls dragged together are mostly of a few sizes: their outlines are stamped from one
    // picture per size, much cheaper than stroking dotted lines again for each one. A fractional
    // pixel ratio would not keep the stamp's pixels where direct painting puts them.
    const qreal ratio = devicePixelRatio();
    const bool stamping = ratio == qRound(ratio);
    if (ratio != m_stampRatio) {
        m_stamps.clear();
        m_stampRatio = ratio;
    }
    for (const QRect& r : std::as_const(m_rects)) {
        if (!r.intersects(area))
            continue;
        const quint64 key = SizeKey(r.size());
        if (!stamping || !m_shared.contains(key)) {
            PaintOutline(painter, r);
            continue;
        }
        QImage& stamp = m_stamps[key];
        if (stamp.isNull()) {
            stamp = QImage(r.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            stamp.setDevicePixelRatio(ratio);
            stamp.fill(Qt::transparent);
            QPainter stampPainter(&stamp);
            PaintOutline(stampPainter, QRect(QPoint(), r.size()));
        }
        painter.drawImage(r.topLeft(), stamp);
    }
}
