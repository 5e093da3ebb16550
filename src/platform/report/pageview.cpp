/*
 * Draws one page of a page list, converting tenths of a millimetre to pixels by the zoom and the
 * screen's logical dpi. A change of list, page or zoom resizes the widget to its size hint, so
 * that a scroll area around it gets the right range, and repaints. The fitting methods only
 * calculate; their result takes effect through SetZoom.
 */
#include "pageview.h"

#include "displaylist.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

TQRPageView::TQRPageView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PageView"));
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);
}

void TQRPageView::SetPages(const TQRPageList* pages)
{
    // The list is kept by pointer and not owned; null leaves a blank sheet.
    m_pages = pages;
    m_pageIndex = 0;
    updateGeometry();
    adjustSize();
    update();
}

void TQRPageView::SetPageIndex(int index)
{
    if (!m_pages || m_pages->PageCount() == 0)
        return;
    // An empty list has returned above, as clamp needs an upper bound of at least 0.
    index = std::clamp(index, 0, m_pages->PageCount() - 1);
    if (index == m_pageIndex)
        return;
    m_pageIndex = index;
    // Pages of one report may differ in size (orientation, custom sizes).
    updateGeometry();
    adjustSize();
    update();
}

void TQRPageView::SetZoom(double percent)
{
    percent = std::clamp(percent, MinZoom, MaxZoom);
    if (std::abs(percent - m_zoom) < 0.01)
        return;
    m_zoom = percent;
    updateGeometry();
    adjustSize();
    update();
}

QSizeF TQRPageView::PageSize() const
{
    // Without pages the view takes the size of an A4 sheet.
    if (!m_pages || m_pages->PageCount() == 0)
        return QSizeF(2100, 2970);
    return m_pages->Page(m_pageIndex).size;
}

double TQRPageView::PixelsPerUnit() const
{
    // At 100 % and 96 dpi a unit is 96 / 254 = 0.378 pixels, so 2100 units take about 794.
    return m_zoom / 100.0 * logicalDpiX() / 254.0;
}

namespace {

// The zoom at which `units` tenths of a millimetre take `pixels` at `dpi`; a hair below, so
// the view rounded up to whole pixels still fits.
double zoomFor(int pixels, double units, int dpi)
{
    return pixels * 254.0 / (dpi * units) * 100.0 * (1 - 1e-9);
}

} // namespace

double TQRPageView::ZoomForWidth(int areaWidth) const
{
    const double units = PageSize().width();
    if (units <= 0)
        return 100;
    // An area narrower than the margins gives a negative zoom, which the clamp lifts to MinZoom.
    return std::clamp(zoomFor(areaWidth - 2 * Margin, units, logicalDpiX()), MinZoom, MaxZoom);
}

double TQRPageView::ZoomToFit(QSize area) const
{
    const QSizeF units = PageSize();
    if (units.isEmpty())
        return 100;
    const double byWidth = zoomFor(area.width() - 2 * Margin, units.width(), logicalDpiX());
    const double byHeight = zoomFor(area.height() - 2 * Margin, units.height(), logicalDpiX());
    return std::clamp(std::min(byWidth, byHeight), MinZoom, MaxZoom);
}

QSize TQRPageView::SizeAt(double percent) const
{
    const QSizeF units = PageSize();
    // The scale of PixelsPerUnit for a zoom not yet set, so a caller can measure before applying
    // it.
    const double scale = std::clamp(percent, MinZoom, MaxZoom) / 100.0 * logicalDpiX() / 254.0;
    return QSize(int(std::ceil(units.width() * scale)) + 2 * Margin,
                 int(std::ceil(units.height() * scale)) + 2 * Margin);
}

QSize TQRPageView::sizeHint() const
{
    return SizeAt(m_zoom);
}

void TQRPageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF units = PageSize();
    const double scale = PixelsPerUnit();
    const QRectF sheet(Margin, Margin, units.width() * scale, units.height() * scale);
    painter.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 60));
    painter.fillRect(sheet, Qt::white);
    painter.setPen(QPen(QColor(160, 160, 160), 0));
    painter.drawRect(sheet);
    if (!m_pages || m_pages->PageCount() == 0)
        return;
    // Set before the transform, because both rectangles are in widget pixels.
    painter.setClipRect(sheet.intersected(QRectF(event->rect())));
    painter.translate(sheet.topLeft());
    painter.scale(scale, scale);
    m_pages->Replay(m_pageIndex, painter, logicalDpiY());
}
