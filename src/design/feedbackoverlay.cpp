#include "design/feedbackoverlay.h"

#include <QChildEvent>
#include <QEvent>
#include <QPainter>

TFeedbackOverlay::TFeedbackOverlay(QWidget* host) : QWidget(host)
{
    setObjectName(QStringLiteral("FeedbackOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(host->rect());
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
    m_rects = local;
    update();
}

void TFeedbackOverlay::SetRects(QWidget* widget, const QList<QRect>& rects)
{
    QList<QRect> local;
    local.reserve(rects.size());
    for (const QRect& r : rects)
        local.append(QRect(mapFromGlobal(widget->mapToGlobal(r.topLeft())), r.size()));
    m_rects = local;
    update();
}

void TFeedbackOverlay::Clear()
{
    m_rects.clear();
    update();
}

bool TFeedbackOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (event->type() == QEvent::ChildAdded)
            raise();
    }
    return QWidget::eventFilter(watched, event);
}

void TFeedbackOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // White under black dots keeps the outline visible on light and dark bands alike.
    QPen light(Qt::white, 1, Qt::SolidLine);
    QPen dots(Qt::black, 1, Qt::DotLine);
    for (const QRect& r : std::as_const(m_rects)) {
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
