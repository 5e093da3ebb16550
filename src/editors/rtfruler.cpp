/*
 * Paints the editor's ruler and the triangular markers dragged along it. Neither class acts on
 * input itself: the markers pass mouse presses, moves and releases to callbacks, the ruler reports
 * its resizing, and an unset callback is skipped. The ruler's only state of its own is the origin,
 * from which each repaint measures the ticks afresh.
 */
#include "editors/rtfruler.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

TRulerMarker::TRulerMarker(TShape shape, QWidget* parent) : QWidget(parent), m_shape(shape)
{
    setCursor(Qt::SizeHorCursor);
}

void TRulerMarker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel outline on pixels, which keeps it sharp under
    // antialiasing and inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    if (m_shape == PointDown) {
        path.moveTo(r.topLeft());
        path.lineTo(r.topRight());
        path.lineTo(r.center().x(), r.bottom());
    } else {
        path.moveTo(r.center().x(), r.top());
        path.lineTo(r.bottomRight());
        path.lineTo(r.bottomLeft());
    }
    path.closeSubpath();
    painter.setPen(QPen(QColor(0x2b, 0x2f, 0x36), 1));
    painter.setBrush(QColor(0xdf, 0xe9, 0xf7));
    painter.drawPath(path);
}

void TRulerMarker::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(*this, int(event->position().x()));
}

// Mouse tracking is left off, so moves arrive only while a button is held. The x is relative to
// the marker, not the ruler: moving the marker during a drag shifts the base of the next value.
void TRulerMarker::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove)
        OnMouseMove(*this, int(event->position().x()));
}

void TRulerMarker::mouseReleaseEvent(QMouseEvent*)
{
    if (OnMouseUp)
        OnMouseUp(*this);
}

TRuler::TRuler(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(1);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    setFont(font);
    // Without this the white Window colour set below would not be painted.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void TRuler::SetOrigin(int x)
{
    m_origin = x;
    update();
}

void TRuler::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(0x2b, 0x2f, 0x36));
    const QRect inner = contentsRect();
    const int bottom = inner.bottom();
    constexpr int inch = 96;
    for (int step = 0;; ++step) {
        // Multiplying before dividing keeps the step exact: 96 / 8 gives 12 pixels, so with origin
        // 6 step 8 falls on x = 102.
        const int x = m_origin + step * inch / 8;
        if (x > inner.right())
            break;
        // Full inches show their number in place of a tick; step 0 is excluded and gets a long
        // tick instead.
        if (step % 8 == 0 && step > 0) {
            const QString number = QString::number(step / 8);
            const int w = painter.fontMetrics().horizontalAdvance(number);
            // The box reaches one text width to either side of x, so the centred number stands
            // exactly on its inch.
            painter.drawText(QRect(x - w, inner.top(), 2 * w, 12), Qt::AlignCenter, number);
        } else {
            const int length = step % 4 == 0 ? 6 : 3;
            painter.drawLine(x, bottom - length, x, bottom);
        }
    }
}

void TRuler::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    if (OnResize)
        OnResize();
}
