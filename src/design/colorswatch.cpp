/*
 * Paints a patch in its colour; a changed colour repaints it and signals.
 */
#include "design/colorswatch.h"

#include <QPainter>

TColorSwatch::TColorSwatch(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
}

void TColorSwatch::SetColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit ColorChanged();
}

void TColorSwatch::paintEvent(QPaintEvent* event)
{
    {
        // This painter must end before QFrame paints on the same widget.
        QPainter painter(this);
        painter.fillRect(contentsRect(), m_color.ToQColor(Qt::black));
    }
    QFrame::paintEvent(event);
}
