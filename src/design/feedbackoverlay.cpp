#include "design/feedbackoverlay.h"

#include <QChildEvent>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

TFeedbackOverlay::TFeedbackOverlay(QWidget* host) : QWidget(host)
{
    setObjectName(QStringLiteral("FeedbackOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(host->rect());
    // The host does not change under a drag: a picture of it, taken once, stands in for its
    // controls and grab handles, so that a move repaints none of them.
    m_snapshot = host->grab();
    if (!m_snapshot.isNull())
        setAttribute(Qt::WA_OpaquePaintEvent);
    host->installEventFilter(this);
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
}

void TFeedbackOverlay::DropSnapshot()
{
    m_snapshot = QPixmap();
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
    return QWidget::eventFilter(watched, event);
}

void TFeedbackOverlay::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    if (!m_snapshot.isNull()) {
        const qreal ratio = m_snapshot.devicePixelRatio();
        painter.drawPixmap(area, m_snapshot,
                           QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio,
                                  area.height() * ratio));
    }
    // White under black dots keeps the outline visible on light and dark bands alike.
    QPen light(Qt::white, 1, Qt::SolidLine);
    QPen dots(Qt::black, 1, Qt::DotLine);
    for (const QRect& r : std::as_const(m_rects)) {
        if (!r.intersects(area))
            continue;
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
}
