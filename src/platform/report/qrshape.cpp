/*
 * Draws a shape inside the box a printable is given, and repaints the control when its pen, brush,
 * shape or vertical adjustment changes. PaintContents builds a pen and brush for the scale, turns
 * the pen mode into either a composition mode or plain colours, and only then strokes the chosen
 * shape. The brush fills just the rectangle and the circle; the line shapes use the pen alone.
 */
#include "qrshape.h"

#include "qrunits.h"

#include <QPaintEngine>
#include <QPainter>

TQRShape::TQRShape(TComponent* owner)
    : TQRPrintable(owner), m_brush(new TBrush(this)), m_pen(new TPen(this))
{
    connect(m_brush, &TPersistent::Changed, this, [this] { update(); });
    connect(m_pen, &TPersistent::Changed, this, [this] { update(); });
    // 65 design pixels come to 65 * 254 / 96, about 172 tenths of a millimetre, used for height
    // and width alike.
    const long double size = QRUnits::PixelsToTenthMM(DefaultSize, 100);
    Size()->SetValues(size, 0, 0, size);
    // A shape has no background of its own: its brush fills it.
    SetTransparent(true);
}

void TQRShape::SetShape(TQRShapeType value)
{
    // A value outside the enumeration is ignored rather than clamped: the switch in PaintContents
    // has no case for it and would draw nothing.
    if (int(value) < int(qrsRectangle) || int(value) > int(qrsRightAndLeft) || value == m_shape)
        return;
    m_shape = value;
    update();
}

void TQRShape::SetVertAdjust(int value)
{
    value = std::clamp(value, -10000, 10000);
    if (value == m_vertAdjust)
        return;
    m_vertAdjust = value;
    update();
}

void TQRShape::PaintContents(QPainter& painter, const QRectF& rect, const QString&, double scale,
                             TQRPaintMode) const
{
    painter.save();
    QPen pen = m_pen->ToQPen(scale);
    // A pen of width 0 keeps the width ToQPen gave it and counts as one unscaled pixel for the
    // inset below.
    const double penWidth = m_pen->Width() <= 0 ? 1.0 : m_pen->Width() * scale;
    if (m_pen->Width() > 0)
        pen.setWidthF(penWidth);
    QBrush brush = m_brush->ToQBrush();
    const TPenMode penMode = m_pen->Mode();
    if (penMode != TPen::pmCopy) {
        // Only the screen's raster engine honours raster operations; pages (and so PDF files
        // and printers) get the colours the mode gives on white paper.
        const QPaintEngine* engine = painter.paintEngine();
        if (engine && engine->type() == QPaintEngine::Raster &&
            engine->hasFeature(QPaintEngine::RasterOpModes)) {
            // The save and restore around the painting keep this mode, and the circle's
            // antialiasing, from reaching whatever is painted next.
            painter.setCompositionMode(TPen::ToCompositionMode(penMode));
        } else {
            pen.setColor(TPen::PlainModeColor(penMode, pen.color()));
            if (brush.style() != Qt::NoBrush)
                brush.setColor(TPen::PlainModeColor(penMode, brush.color()));
        }
    }
    painter.setPen(pen);
    // Lines and outlines stay inside the box: the pen's middle runs half a width in.
    const double inset = m_pen->Style() == TPen::psClear ? 0.0 : penWidth / 2.0;
    // A pen 2 wide at scale 1.5 is drawn 3 wide, so the outline runs 1.5 inside each edge. A clear
    // pen has no inset, so the brush fills the whole box.
    const QRectF inner = rect.adjusted(inset, inset, -inset, -inset);
    const double adjust = m_vertAdjust * scale;
    switch (m_shape) {
    case qrsRectangle:
        painter.setBrush(brush);
        painter.drawRect(inner);
        break;
    case qrsCircle:
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(brush);
        painter.drawEllipse(inner);
        break;
    case qrsVertLine: {
        const double x = rect.center().x();
        painter.drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
        break;
    }
    case qrsHorLine: {
        const double y = rect.center().y() + adjust;
        painter.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
        break;
    }
    case qrsTopAndBottom:
        // The adjustment moves the upper line only; the lower one stays at the bottom of the box.
        painter.drawLine(QPointF(rect.left(), inner.top() + adjust),
                         QPointF(rect.right(), inner.top() + adjust));
        painter.drawLine(QPointF(rect.left(), inner.bottom()),
                         QPointF(rect.right(), inner.bottom()));
        break;
    case qrsRightAndLeft:
        painter.drawLine(QPointF(inner.left(), rect.top()), QPointF(inner.left(), rect.bottom()));
        painter.drawLine(QPointF(inner.right(), rect.top()), QPointF(inner.right(), rect.bottom()));
        break;
    }
    painter.restore();
}
