/*
 * Holds which sides of a control are framed and with which pen, and paints them. The setters share
 * one helper that emits Changed only for a value that differs, and the panel owning the frame
 * answers that signal.
 */
#include "qrframe.h"

#include <QPainter>

TQRFrame::TQRFrame(QObject* parent) : TPersistent(parent)
{
    RegisterGraphicsTypes();
}

template <class T> void TQRFrame::change(T& field, T value)
{
    if (field == value)
        return;
    field = value;
    emit Changed();
}

void TQRFrame::SetColor(TColor value)
{
    change(m_color, value);
}
void TQRFrame::SetDrawTop(bool value)
{
    change(m_top, value);
}
void TQRFrame::SetDrawBottom(bool value)
{
    change(m_bottom, value);
}
void TQRFrame::SetDrawLeft(bool value)
{
    change(m_left, value);
}
void TQRFrame::SetDrawRight(bool value)
{
    change(m_right, value);
}
void TQRFrame::SetStyle(TPenStyle value)
{
    change(m_style, value);
}
void TQRFrame::SetWidth(int value)
{
    // Clamping comes before the comparison: 150 on a width of 100 emits nothing.
    change(m_width, std::clamp(value, 0, 100));
}

void TQRFrame::Paint(QPainter& painter, const QRectF& rect, double scale) const
{
    if (!AnyFrame() || m_style == TPen::psClear)
        return;
    // Never thinner than one device unit: width 1 at scale 0.5 gives 1, and width 0 counts as 1.
    const double width = std::max(1.0, std::max(1, m_width) * scale);
    QPen pen(m_color.ToQColor(), width, TPen::ToQtStyle(m_style), Qt::FlatCap, Qt::MiterJoin);
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Lines sit half their width inside the box so that wide frames are not clipped.
    const double h = width / 2.0;
    const QRectF r = rect.adjusted(h, h, -h, -h);
    // Lines run the full length of `rect`, not of `r`, so flat-capped sides still fill the
    // corners.
    if (m_top)
        painter.drawLine(QPointF(rect.left(), r.top()), QPointF(rect.right(), r.top()));
    if (m_bottom)
        painter.drawLine(QPointF(rect.left(), r.bottom()), QPointF(rect.right(), r.bottom()));
    if (m_left)
        painter.drawLine(QPointF(r.left(), rect.top()), QPointF(r.left(), rect.bottom()));
    if (m_right)
        painter.drawLine(QPointF(r.right(), rect.top()), QPointF(r.right(), rect.bottom()));
    painter.restore();
}
