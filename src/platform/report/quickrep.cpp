/*
 * Lays out and paints a report page with its bands, in pixels derived from the page's tenths of a
 * millimetre and the zoom. Page, zoom and band changes all lead to TQuickRep::ArrangeBands, which
 * resizes the widget to the page and stacks the bands from the top margin down. Calls made while
 * loading, destroying or already arranging return without effect, so Loaded does the first layout
 * of a report read from a stream. Changes in the child list go through a zero timer instead.
 * TQuickRepBands keeps no list of its own and searches the report's children on each call.
 */
#include "quickrep.h"

#include "bandorder.h"
#include "qrunits.h"

#include <QChildEvent>
#include <QPainter>
#include <QTimer>
#include <cmath>

// ---- TQuickRepBands

TQuickRepBands::TQuickRepBands(TQuickRep* report) : TPersistent(report), m_report(report) {}

TQRBand* TQuickRepBands::Band(TQRBandType type) const
{
    // The first match in child order wins, which need not be the order on the page. A band whose
    // link is cleared is passed over as if it were absent.
    for (QObject* child : m_report->children()) {
        auto* band = qobject_cast<TQRBand*>(child);
        if (band && band->BandType() == type && band->ReportLinked())
            return band;
    }
    return nullptr;
}

void TQuickRepBands::SetHas(TQRBandType type, bool value)
{
    // Setting the present state again does nothing. An unlinked band does not count, so true then
    // creates a second band of that type beside it.
    TQRBand* band = Band(type);
    if (value && !band)
        m_report->CreateBand(type);
    else if (!value && band)
        delete band;
}

// ---- TQuickRep

TQuickRep::TQuickRep(TComponent* owner)
    : TQRBasePanel(owner), m_dataSet(), m_functions(new TQRFunctions(this)),
      m_page(new TQRPage(this, this)), m_printerSettings(new TQuickRepPrinterSettings(this)),
      m_bands(new TQuickRepBands(this))
{
    Font()->SetName(QStringLiteral("Arial"));
    Font()->SetHeight(-13);
    const QSize size = PagePixelSize();
    resize(size);
    // Qt does not clear the background before painting, so PaintDesign must cover the whole
    // widget; its white fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TQuickRep::~TQuickRep()
{
    m_arranging = true; // bands going away need no new layout
    DestroyComponents();
}

void TQuickRep::SetUnits(TQRUnit value)
{
    // A number outside the enumeration leaves the old unit in place.
    if (int(value) < int(QRTypes::MM) || int(value) > int(QRTypes::Native))
        return;
    m_units = value;
    update();
}

void TQuickRep::SetZoom(int value)
{
    value = std::clamp(value, MinZoom, MaxZoom);
    if (value == m_zoom)
        return;
    m_zoom = value;
    // This places and sizes the bands; what stands on them is rescaled by UpdateChildGeometry in
    // the loop below.
    ArrangeBands();
    for (TQRCustomBand* band : BandList(false)) {
        band->UpdateChildGeometry();
        band->update();
    }
    update();
}

bool TQuickRep::SizeReading() const
{
    return ComponentState().testFlag(csReading);
}

void TQuickRep::SizeChanged()
{
    // A changed page gives every band the page's width.
    if (!ComponentState().testFlag(csReading))
        for (TQRCustomBand* band : BandList(false))
            band->FollowPageWidth();
    ArrangeBands();
    update();
}

QSize TQuickRep::PagePixelSize() const
{
    const long double width = m_page->Value(TQRPage::WidthIndex);
    const long double length = m_page->Value(TQRPage::LengthIndex);
    // Rounded to the nearest pixel: at zoom 100 a page 2100 wide is 793.7 pixels and becomes 794.
    return QSize(int(std::lround(QRUnits::TenthMMToPixels(double(width), m_zoom))),
                 int(std::lround(QRUnits::TenthMMToPixels(double(length), m_zoom))));
}

QRect TQuickRep::ContentPixelRect() const
{
    auto px = [this](TQRPage::ValueIndex index) {
        return int(std::lround(QRUnits::TenthMMToPixels(double(m_page->Value(index)), m_zoom)));
    };
    const QSize page = PagePixelSize();
    const int left = px(TQRPage::LeftMarginIndex);
    const int top = px(TQRPage::TopMarginIndex);
    const int right = page.width() - px(TQRPage::RightMarginIndex);
    const int bottom = page.height() - px(TQRPage::BottomMarginIndex);
    // QRect takes its bottom right corner as inclusive, hence the -1: edges 38 and 756 give a
    // corner at 755 and a width of 718. Margins that overlap give an empty rectangle, not a
    // negative one.
    return QRect(QPoint(left, top), QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
}

QList<TQRCustomBand*> TQuickRep::BandList(bool linkedOnly) const
{
    QList<TQRCustomBand*> bands;
    for (QObject* child : children()) {
        auto* band = qobject_cast<TQRCustomBand*>(child);
        if (band && (!linkedOnly || band->ReportLinked()))
            bands.append(band);
    }
    // The global function that sorts bands; without the :: the member ArrangeBands would hide it.
    return ::ArrangeBands(this, bands);
}

TQRBand* TQuickRep::CreateBand(TQRBandType type)
{
    auto* band = new TQRBand(Owner() ? Owner() : this);
    band->SetBandType(type);
    band->SetParent(this);
    // Laid out at once, so that the caller gets a band already in its place.
    ArrangeBands();
    return band;
}

void TQuickRep::ArrangeBands()
{
    if (m_arranging || ComponentState().testFlag(csLoading) ||
        ComponentState().testFlag(csDestroying))
        return;
    m_arranging = true;
    const QSize page = PagePixelSize();
    // The widget's size follows from the page and zoom alone, the reason SetBounds ignores the
    // size it is given.
    QWidget::resize(page);
    const QRect content = ContentPixelRect();
    // Band widths are cut to whole pixels, as report files made elsewhere store them.
    const int columnWidth =
        int(QRUnits::TenthMMToPixels(double(m_page->ColumnWidth()), m_zoom) + 1e-6);
    // The next top comes from the band's height after PlaceBand, so the bands touch without gaps.
    int top = content.top();
    for (TQRCustomBand* band : BandList(false)) {
        // Bands that print once per column are a column wide; the others span the page.
        TQRBandType type = band->BandType();
        // A child band takes the width rule of its parent: under a title it spans the page, under
        // a detail band it is a column wide.
        if (auto* child = qobject_cast<TQRChildBand*>(band); child && child->ParentBand())
            type = child->ParentBand()->BandType();
        const bool perColumn = m_page->Columns() > 1 && type != rbTitle && type != rbPageHeader &&
                               type != rbPageFooter && type != rbSummary && type != rbOverlay;
        band->PlaceBand(content.left(), top, perColumn ? columnWidth : content.width());
        top += band->height();
    }
    m_arranging = false;
    update();
}

void TQuickRep::scheduleArrange()
{
    if (m_arrangePending)
        return;
    // Several changes before the event loop runs again share one layout. The flag is cleared
    // before arranging, so a change made during the layout can schedule another.
    m_arrangePending = true;
    QTimer::singleShot(0, this, [this] {
        m_arrangePending = false;
        ArrangeBands();
    });
}

void TQuickRep::SetBounds(int left, int top, int, int)
{
    // The page decides the size; only the place is the caller's.
    move(left, top);
}

int TQuickRep::StreamedBound(TBound bound) const
{
    if (bound == TBound::Left)
        return m_streamedPlace.x();
    if (bound == TBound::Top)
        return m_streamedPlace.y();
    // A size stored beside the page (another program's report on its form) stays until the
    // page changes.
    const std::optional<int>& stored = bound == TBound::Width ? m_streamedWidth : m_streamedHeight;
    // A zoom change alters the size too, and the stored value is then passed over until the size
    // matches again.
    if (stored && size() == m_sizeAsRead)
        return *stored;
    return TQRBasePanel::StreamedBound(bound);
}

void TQuickRep::SetStreamedBound(TBound bound, int value)
{
    if (bound == TBound::Left)
        m_streamedPlace.setX(value);
    else if (bound == TBound::Top)
        m_streamedPlace.setY(value);
    else if (ComponentState().testFlag(csReading))
        (bound == TBound::Width ? m_streamedWidth : m_streamedHeight) = value;
    TQRBasePanel::SetStreamedBound(bound, value);
}

void TQuickRep::Loaded()
{
    TQRBasePanel::Loaded();
    ArrangeBands();
    // Taken last, since StreamedBound compares against the size the finished layout gave.
    m_sizeAsRead = size();
}

void TQuickRep::Notification(TComponent* component, TOperation operation)
{
    TQRBasePanel::Notification(component, operation);
}

void TQuickRep::childEvent(QChildEvent* event)
{
    TQRBasePanel::childEvent(event);
    // A band put on or taken off the report: stack again once the change is complete.
    if ((event->added() || event->removed()) && event->child()->isWidgetType() &&
        !ComponentState().testFlag(csDestroying))
        scheduleArrange();
}

void TQuickRep::PaintDesign(QPainter& painter, const QRectF& rect, double scale) const
{
    painter.save();
    painter.fillRect(rect, Qt::white);
    auto px = [&](TQRPage::ValueIndex index) {
        // Converted at zoom 100 because the scale argument already carries the zoom.
        return QRUnits::TenthMMToPixels(double(m_page->Value(index)), 100) * scale;
    };
    const QRectF content(
        rect.left() + px(TQRPage::LeftMarginIndex), rect.top() + px(TQRPage::TopMarginIndex),
        rect.width() - px(TQRPage::LeftMarginIndex) - px(TQRPage::RightMarginIndex),
        rect.height() - px(TQRPage::TopMarginIndex) - px(TQRPage::BottomMarginIndex));
    // Margins as a light dotted outline.
    QPen marginPen(QColor(0xC8, 0xCE, 0xDA), 1, Qt::DotLine);
    marginPen.setCosmetic(true);
    painter.setPen(marginPen);
    painter.drawRect(content.adjusted(-0.5, -0.5, 0.5, 0.5));
    // Column boundaries of a multi-column report.
    if (m_page->Columns() > 1) {
        const double column = QRUnits::TenthMMToPixels(double(m_page->ColumnWidth()), 100) * scale;
        const double space = px(TQRPage::ColumnSpaceIndex);
        for (int c = 1; c < m_page->Columns(); ++c) {
            // Right edge of column c; the next column starts one space further. With columns of
            // 300 and a space of 20, c = 2 gives 620 and 640.
            const double x = content.left() + c * column + (c - 1) * space;
            painter.drawLine(QPointF(x, content.top()), QPointF(x, content.bottom()));
            if (space > 0)
                painter.drawLine(QPointF(x + space, content.top()),
                                 QPointF(x + space, content.bottom()));
        }
    }
    if (m_page->Ruler()) {
        // Ticks along the top and left margins: millimetres (each 10th long) or tenth inches.
        const bool inches = m_units == QRTypes::Inches;
        // Units other than inches get millimetre ticks.
        const double step = (inches ? 25.4 / 10.0 : 1.0) * 10.0; // tenths of a millimetre
        const int major = 10;
        QPen tick(QColor(0x70, 0x78, 0x88));
        tick.setCosmetic(true);
        painter.setPen(tick);
        QFont font(TFont::SubstituteFamily(QStringLiteral("Arial")));
        font.setPixelSize(std::max(6, int(std::lround(8 * scale))));
        painter.setFont(font);
        const double stepPx = QRUnits::TenthMMToPixels(step, 100) * scale;
        const double topEdge = content.top();
        const double leftEdge = content.left();
        // Ticks closer than this are left out: a millimetre is 3.78 pixels at scale 1 but 0.94 at
        // 0.25. A step of zero, which would never end the loops, is kept out as well.
        if (stepPx >= 1.5) {
            for (int i = 0; leftEdge + i * stepPx <= content.right() + 0.5; ++i) {
                const double x = leftEdge + i * stepPx;
                const double len = (i % major == 0 ? 8 : (i % 5 == 0 ? 5 : 3)) * scale;
                painter.drawLine(QPointF(x, topEdge - len - 1), QPointF(x, topEdge - 1));
                // Every tenth tick is numbered in centimetres or inches, so tick 20 reads 2; zero
                // has no label.
                if (i % major == 0 && i > 0)
                    painter.drawText(QPointF(x + 2 * scale, topEdge - 6 * scale),
                                     QString::number(i / major));
            }
            for (int i = 0; topEdge + i * stepPx <= content.bottom() + 0.5; ++i) {
                const double y = topEdge + i * stepPx;
                const double len = (i % major == 0 ? 8 : (i % 5 == 0 ? 5 : 3)) * scale;
                painter.drawLine(QPointF(leftEdge - len - 1, y), QPointF(leftEdge - 1, y));
            }
        }
    }
    Frame()->Paint(painter, content, scale);
    painter.restore();
}

void TQuickRep::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintDesign(painter, QRectF(rect()), ZoomScale());
}
