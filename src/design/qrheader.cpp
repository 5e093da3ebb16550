/*
 * Draws a report table from separate printables: a header that holds the columns, colours and
 * pens, and rows and a footer that link to it and read those settings while they paint. Header
 * setters that affect the rows end in changed(), which re-adjusts and repaints the linked
 * printables. Adjust takes geometry from the header and the band, and runs on Realign and before a
 * widget paint. Column boundaries are stored as percentages in one string, turned into design
 * pixels and then scaled to the target rectangle. Prepare has to come before a printed run,
 * because printed rows advance a colour state kept in the header.
 */
#include "qrheader.h"

#include "platform/report/qrbands.h"
#include "platform/report/qrunits.h"

#include <QLocale>
#include <QPainter>
#include <cmath>
#include <limits>

namespace {

// The scaled width is held at 1 or more, so a frame of width 1 at scale 0.5 is drawn 1 wide
// instead of 0.5.
QPen framePen(const TQRFrame* frame, double scale)
{
    QPen pen(frame->Color().ToQColor(), std::max(1.0, frame->Width() * scale),
             TPen::ToQtStyle(frame->Style()), Qt::FlatCap, Qt::MiterJoin);
    return pen;
}

QPen tablePen(const TPen* source, double scale)
{
    QPen pen(source->Color().ToQColor(), std::max(1.0, source->Width() * scale),
             TPen::ToQtStyle(source->Style()), Qt::FlatCap, Qt::MiterJoin);
    return pen;
}

// Both corners are inclusive: x0 = 0 and x1 = 9 fill 10 units. Neighbouring columns therefore
// share the unit at their boundary, and the one filled later shows there.
void fill(QPainter& painter, double x0, double y0, double x1, double y1, const QColor& color)
{
    // A column whose right boundary lies left of its left one is not filled.
    if (x1 < x0 || y1 < y0)
        return;
    painter.fillRect(QRectF(x0, y0, x1 - x0 + 1, y1 - y0 + 1), color);
}

// Round half to even, bounded to int: a damaged width or percentage cannot overflow.
int roundEven(double value)
{
    // NaN and the infinities become 0 here, and the clamp comes before the cast because converting
    // an out-of-range double to int is undefined.
    if (!std::isfinite(value))
        return 0;
    value = std::clamp(value, double(std::numeric_limits<int>::min()),
                       double(std::numeric_limits<int>::max()));
    return int(std::nearbyint(value));
}

// Design pixels (zoom 100) of a stored length, without the last bits of conversion noise, so
// that 100 pixels stored as tenths of a millimetre read back as exactly 100.
double designPixels(long double tenthMM)
{
    return std::round(QRUnits::TenthMMToPixels(double(tenthMM), 100) * 1e6) / 1e6;
}

} // namespace

// ---- TQRBaseHeader

TQRBaseHeader::TQRBaseHeader(TComponent* owner)
    : TQRPrintable(owner), m_header([this] { update(); })
{
    Size()->SetValues(QRUnits::PixelsToTenthMM(20, 100), 0, 0, QRUnits::PixelsToTenthMM(100, 100));
    SetAlignToBand(true);
    // The table draws its own background.
    SetTransparent(true);
}

TQRBaseHeader::~TQRBaseHeader() = default;

void TQRBaseHeader::SetHeader(TQrHeader* value)
{
    if (value == m_header.get())
        return;
    // While a file is being read the link is accepted without the owner check; Loaded makes that
    // check afterwards. Null passes and simply unlinks.
    if (value && !ComponentState().testFlag(csReading) && value->Owner() != Owner())
        return;
    m_header = value;
    // During reading the geometry is left alone, so the link does not overwrite it. A footer gets
    // the band's height only here, as its Adjust never sets the height.
    if (value && !ComponentState().testFlag(csReading)) {
        Size()->SetLeftValue(value->Size()->LeftValue());
        Size()->SetWidthValue(value->Size()->WidthValue());
        if (TQRCustomBand* band = ParentBand())
            Size()->SetHeightValue(band->Size()->HeightValue());
        update();
    }
}

void TQRBaseHeader::Loaded()
{
    TQRPrintable::Loaded();
    // A reference read from a file must name a header of the same owner.
    if (TQrHeader* header = m_header.get(); header && header->Owner() != Owner())
        m_header = nullptr;
}

// Does nothing for a header; lines and footers override it to drop their link.
void TQRBaseHeader::HeaderRemoved(TQrHeader*) {}

void TQRBaseHeader::UpdateLinked()
{
    if (!Owner())
        return;
    // Null for a line or a footer, so the loop then changes nothing. Links are found by searching
    // the owner's components, so there is no separate list to keep in step.
    auto* self = qobject_cast<TQrHeader*>(this);
    for (TComponent* c : Owner()->ComponentList()) {
        auto* other = dynamic_cast<TQRBaseHeader*>(c);
        if (other && other != this && self && other->Header() == self) {
            other->Adjust();
            other->update();
        }
    }
}

void TQRBaseHeader::Realign()
{
    // Adjust changes sizes, so a call that leads back here while it runs must return at once
    // instead of recursing.
    if (m_inAdjust)
        return;
    m_inAdjust = true;
    Adjust();
    m_inAdjust = false;
}

double TQRBaseHeader::DesignWidth() const
{
    // BoundaryX divides by this value, so it must not reach 0.
    return std::max(1.0, designPixels(Size()->WidthValue()));
}

double TQRBaseHeader::BoundaryX(const QRectF& rect, double position) const
{
    // With a design width of 200 and a rect 400 wide starting at 0, position 50 lands at x = 100.
    return rect.left() + position * rect.width() / DesignWidth();
}

void TQRBaseHeader::Draw(QPainter&, const QRectF&, double, TQRPaintMode) const {}

void TQRBaseHeader::PaintContents(QPainter& painter, const QRectF& rect, const QString& text,
                                  double scale, TQRPaintMode mode) const
{
    TQRPrintable::PaintContents(painter, rect, text, scale, mode);
    // Draw changes the painter's pen; the save and restore keep that from reaching whatever is
    // painted next.
    painter.save();
    Draw(painter, rect, scale, mode);
    painter.restore();
}

void TQRBaseHeader::paintEvent(QPaintEvent* event)
{
    // Adjusting before the paint picks up header or band changes that reached this printable in no
    // other way. The flag is the one Realign tests, so a Realign during this step does nothing.
    if (!m_inAdjust) {
        m_inAdjust = true;
        Adjust();
        m_inAdjust = false;
    }
    TQRPrintable::paintEvent(event);
}

// Paints in layers: the fill first, then the column and row lines, and the header's frame last, so
// that later parts cover earlier ones.
void TQRBaseHeader::DrawRow(QPainter& painter, const QRectF& rect, double scale, TQRPaintMode mode,
                            bool footer) const
{
    const TQrHeader* header = Header();
    if (!header)
        return;
    const double x0 = rect.left(), y0 = rect.top();
    // The last unit inside the rect: one that starts at 0 and is 100 wide gives x1 = 99.
    const double x1 = rect.right() - 1, y1 = rect.bottom() - 1;
    if (header->LineColors()) {
        // Only printing advances the alternation. Other modes use LineColor1, so repainting the
        // design view does not disturb the row order.
        const TColor color =
            mode == TQRPaintMode::Print ? header->NextLineColor() : header->LineColor1();
        fill(painter, x0, y0, x1, y1, color.ToQColor());
    }
    const int count = header->ColumnCount();
    if (header->ColumnColors()) {
        for (int i = 0; i < count; ++i)
            fill(painter, BoundaryX(rect, header->ColumnPos(i)), y0,
                 BoundaryX(rect, header->ColumnPos(i + 1)), y1,
                 header->ColumnColor(i + 1).ToQColor());
    }
    if (header->LineVert()) {
        painter.setPen(tablePen(header->LineVertPen(), scale));
        // Only inner boundaries get a line. Columns "50" makes two columns and so a single line in
        // the middle; the outer edges belong to the frame.
        for (int i = 1; i < count; ++i) {
            const double x = BoundaryX(rect, header->ColumnPos(i));
            painter.drawLine(QPointF(x, y0), QPointF(x, y1));
        }
    }
    if (header->LineHorz()) {
        painter.setPen(tablePen(header->LineHorzPen(), scale));
        painter.drawLine(QPointF(x0, y1), QPointF(x1, y1));
        // The upper line lies one unit above the rect, on the lower line of a row directly above:
        // a row over 0 to 19 draws its lower line at 19, and the next, starting at 20, draws its
        // upper one at 19 too.
        painter.drawLine(QPointF(x0, y0 - 1), QPointF(x1, y0 - 1));
    }
    const TQRFrame* frame = header->Frame();
    painter.setPen(framePen(frame, scale));
    // The top edge is not drawn here, as the header draws it; the bottom edge is left to the
    // footer.
    if (frame->DrawLeft())
        painter.drawLine(QPointF(x0, y0), QPointF(x0, y1));
    if (frame->DrawRight())
        painter.drawLine(QPointF(x1, y0), QPointF(x1, y1));
    if (footer && frame->DrawBottom())
        painter.drawLine(QPointF(x0, y1), QPointF(x1, y1));
}

// ---- TQrHeader

TQrHeader::TQrHeader(TComponent* owner)
    : TQRBaseHeader(owner), m_lineVertPen(new TPen(this)), m_lineHorzPen(new TPen(this))
{
    // The pens can be edited in place through their getters, without a setter of this class, so
    // their own signal has to trigger the refresh.
    connect(m_lineVertPen, &TPersistent::Changed, this, [this] { changed(); });
    connect(m_lineHorzPen, &TPersistent::Changed, this, [this] { changed(); });
}

TQrHeader::~TQrHeader()
{
    // Lines and footers of the same owner forget this header.
    if (Owner())
        for (TComponent* c : Owner()->ComponentList())
            if (auto* other = dynamic_cast<TQRBaseHeader*>(c); other && other != this)
                other->HeaderRemoved(this);
}

void TQrHeader::changed()
{
    UpdateLinked();
    update();
}

void TQrHeader::SetLineHorz(bool value)
{
    if (value == m_lineHorz)
        return;
    m_lineHorz = value;
    changed();
}

void TQrHeader::SetLineVert(bool value)
{
    if (value == m_lineVert)
        return;
    m_lineVert = value;
    changed();
}

void TQrHeader::SetLineColor1(TColor value)
{
    if (value == m_lineColor1)
        return;
    m_lineColor1 = value;
    changed();
}

void TQrHeader::SetLineColor2(TColor value)
{
    if (value == m_lineColor2)
        return;
    m_lineColor2 = value;
    changed();
}

void TQrHeader::SetColumnColor1(TColor value)
{
    if (value == m_columnColor1)
        return;
    m_columnColor1 = value;
    changed();
}

void TQrHeader::SetColumnColor2(TColor value)
{
    if (value == m_columnColor2)
        return;
    m_columnColor2 = value;
    changed();
}

void TQrHeader::SetLineColors(bool value)
{
    if (value == m_lineColors)
        return;
    m_lineColors = value;
    // The other flag is cleared directly, not through its setter, so there is one refresh.
    // Switching a flag off does not switch the other on.
    if (value)
        m_columnColors = false;
    changed();
}

void TQrHeader::SetColumnColors(bool value)
{
    if (value == m_columnColors)
        return;
    m_columnColors = value;
    if (value)
        m_lineColors = false;
    changed();
}

void TQrHeader::SetHeaderStyle(TQrHeaderStyle value)
{
    // Values outside the two known styles are ignored and the old style stays.
    if (value == m_headerStyle || (value != hsDefault && value != hsColor))
        return;
    m_headerStyle = value;
    // Rows and footers do not use the header style or colour, so only the header is repainted.
    update();
}

void TQrHeader::SetHeaderColor(TColor value)
{
    if (value == m_headerColor)
        return;
    m_headerColor = value;
    update();
}

void TQrHeader::SetLineVertPen(const TPen* pen)
{
    // The pen object itself stays, so the signal connection made in the constructor remains valid.
    m_lineVertPen->Assign(pen);
    changed();
}

void TQrHeader::SetLineHorzPen(const TPen* pen)
{
    m_lineHorzPen->Assign(pen);
    changed();
}

void TQrHeader::SetColumns(const QString& value)
{
    if (value == m_columns)
        return;
    m_columns = value;
    changed();
}

// One more than the number of entries: "30;60" gives 3 and an empty string gives 1. An empty entry
// between two separators counts, but a separator at the very end adds nothing. The result stops at
// MaxColumns.
int TQrHeader::ColumnCount() const
{
    QStringView rest(m_columns);
    int count = 1;
    while (!rest.isEmpty() && count < MaxColumns) {
        ++count;
        const qsizetype p = rest.indexOf(u';');
        rest = p < 0 ? QStringView() : rest.mid(p + 1);
    }
    return count;
}

double TQrHeader::ParseColumnValue(const QString& entry)
{
    const QString text = entry.trimmed();
    bool ok = false;
    // The C locale is tried first, so text written with a point reads the same under any user
    // locale.
    double value = QLocale::c().toDouble(text, &ok);
    if (!ok)
        value = QLocale().toDouble(text, &ok);
    if (!ok) {
        // The other separator, whichever locale wrote it.
        QString swapped = text;
        swapped.replace(u',', u'.');
        value = QLocale::c().toDouble(swapped, &ok);
    }
    // Unreadable or non-finite text gives 0, which places that boundary on the left edge.
    return ok && std::isfinite(value) ? value : 0.0;
}

// Walks the entries from the start on each call. With a width of 200 and Columns "25;60", index 1
// gives 50 and index 2 gives 120; index 3 has no entry and gives the right edge, 200.
int TQrHeader::ColumnPos(int index) const
{
    const double width = designPixels(Size()->WidthValue());
    const int widthPixels = roundEven(width);
    if (index <= 0)
        return 0;
    QStringView rest(m_columns);
    int entry = 0;
    while (!rest.isEmpty()) {
        ++entry;
        const qsizetype p = rest.indexOf(u';');
        const QStringView item = p < 0 ? rest : rest.left(p);
        if (entry == index)
            return roundEven(width * ParseColumnValue(item.toString()) * 0.01);
        rest = p < 0 ? QStringView() : rest.mid(p + 1);
        if (entry >= MaxColumns)
            break;
    }
    return widthPixels;
}

TColor TQrHeader::ColumnColor(int column) const
{
    return column % 2 == 1 ? m_columnColor1 : m_columnColor2;
}

TColor TQrHeader::NextLineColor() const
{
    // The state is the number of the colour handed out last. It starts at 1, so the first row gets
    // LineColor2. It is mutable because rows reach it through const drawing methods.
    if (m_lineColorState == 1) {
        m_lineColorState = 2;
        return m_lineColor2;
    }
    m_lineColorState = 1;
    return m_lineColor1;
}

void TQrHeader::Prepare()
{
    TQRBaseHeader::Prepare();
    // Without this reset, a run after an odd number of coloured rows would start with LineColor1.
    m_lineColorState = 1;
}

void TQrHeader::Adjust()
{
    if (TQRCustomBand* band = ParentBand()) {
        // Puts the header at the bottom of its band: a band height of 100 and a header height of
        // 20 give a top of 80. The comparison below avoids writing an unchanged value on every
        // paint.
        const long double top = band->Size()->HeightValue() - Size()->HeightValue();
        if (Size()->TopValue() != top)
            Size()->SetTopValue(top);
    }
}

void TQrHeader::Draw(QPainter& painter, const QRectF& rect, double scale, TQRPaintMode) const
{
    const double x0 = rect.left(), y0 = rect.top();
    const double x1 = rect.right() - 1, y1 = rect.bottom() - 1;
    const int count = ColumnCount();
    // The header's own colour replaces both the line and the column fills.
    if (m_headerStyle == hsColor) {
        fill(painter, x0, y0, x1, y1, m_headerColor.ToQColor());
    } else {
        // Takes LineColor1 directly, not NextLineColor, so that printing the heading does not
        // shift the alternation of the rows.
        if (m_lineColors)
            fill(painter, x0, y0, x1, y1, m_lineColor1.ToQColor());
        if (m_columnColors)
            for (int i = 0; i < count; ++i)
                fill(painter, BoundaryX(rect, ColumnPos(i)), y0, BoundaryX(rect, ColumnPos(i + 1)),
                     y1, ColumnColor(i + 1).ToQColor());
    }
    if (m_lineVert) {
        painter.setPen(tablePen(m_lineVertPen, scale));
        for (int i = 1; i < count; ++i) {
            const double x = BoundaryX(rect, ColumnPos(i));
            painter.drawLine(QPointF(x, y0), QPointF(x, y1));
        }
    }
    painter.setPen(framePen(Frame(), scale));
    if (Frame()->DrawTop())
        painter.drawLine(QPointF(x0, y0), QPointF(x1, y0));
    if (Frame()->DrawBottom())
        painter.drawLine(QPointF(x0, y1), QPointF(x1, y1));
    if (Frame()->DrawLeft())
        painter.drawLine(QPointF(x0, y0), QPointF(x0, y1));
    if (Frame()->DrawRight())
        painter.drawLine(QPointF(x1, y0), QPointF(x1, y1));
}

void TQrHeader::paintEvent(QPaintEvent* event)
{
    // A header that was moved or resized passes this on when it repaints. Doing so before its own
    // Adjust is fine, as that changes only the top, which lines and footers do not copy.
    UpdateLinked();
    TQRBaseHeader::paintEvent(event);
}

// ---- TQrLine

TQrLine::TQrLine(TComponent* owner) : TQRBaseHeader(owner) {}

void TQrLine::SetColumnLeft(int value)
{
    if (value >= 0)
        m_columnLeft = value;
}

// Works on design pixels. For a line at 0, 200 wide, with m_columnLeft 4 and printables at 4, 54
// and 104, the first is skipped and the others give (54 - 4) / 200 = 25% and 50%, so Columns
// becomes "25.000;50.000".
void TQrLine::SetAutoColumns(bool)
{
    TQRCustomBand* band = ParentBand();
    if (!band || ComponentState().testFlag(csReading))
        return;
    auto px = [](long double tenthMM) { return designPixels(tenthMM); };
    const double left = px(Size()->LeftValue());
    const double width = px(Size()->WidthValue());
    if (width <= 0)
        return;
    QList<std::pair<double, QString>> entries;
    int counted = 0;
    for (QObject* child : band->children()) {
        auto* printable = qobject_cast<TQRPrintable*>(child);
        if (!printable || printable == this)
            continue;
        const double x = px(printable->Size()->LeftValue());
        // Both ends are included, and the small tolerance keeps rounding noise from excluding a
        // printable that stands exactly on an edge.
        if (x < left - 1e-9 || x > left + width + 1e-9)
            continue;
        // The first printable in child order gives no entry, as the left edge of the first column
        // is fixed at 0.
        if (++counted == 1)
            continue;
        const double percent = (x - left - m_columnLeft) / width * 100.0;
        // Written with a point whatever the locale, so the file reads back anywhere.
        const QString text = QString::number(percent, 'f', 3);
        bool present = false;
        // Compared as text, so positions that agree to three decimals make one boundary.
        for (const auto& e : entries)
            present = present || e.second == text;
        if (!present)
            entries.append({percent, text});
    }
    // Children need not come in left-to-right order, while ColumnPos takes the entries as they
    // stand. Sorting by number matters: as text, "100.000" would come before "25.000".
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList texts;
    for (const auto& e : entries)
        texts.append(e.second);
    const QString columns = texts.join(u';');
    // When no boundary was found, the header keeps its present columns.
    if (!columns.isEmpty())
        if (TQrHeader* header = Header())
            header->SetColumns(columns);
}

// A line covers the full height of its band and copies its left and width from the header, so its
// columns match the heading. Without a header or a band its geometry stays as it is.
void TQrLine::Adjust()
{
    TQrHeader* header = Header();
    TQRCustomBand* band = ParentBand();
    if (!header || !band)
        return;
    TQRSize* size = Size();
    if (size->TopValue() != 0)
        size->SetTopValue(0);
    if (size->HeightValue() != band->Size()->HeightValue())
        size->SetHeightValue(band->Size()->HeightValue());
    if (size->LeftValue() != header->Size()->LeftValue())
        size->SetLeftValue(header->Size()->LeftValue());
    if (size->WidthValue() != header->Size()->WidthValue())
        size->SetWidthValue(header->Size()->WidthValue());
}

void TQrLine::HeaderRemoved(TQrHeader* header)
{
    // Called from the header's destructor, so the link must go now; a line linked to another
    // header is not affected.
    if (Header() == header)
        SetHeader(nullptr);
}

void TQrLine::Draw(QPainter& painter, const QRectF& rect, double scale, TQRPaintMode mode) const
{
    DrawRow(painter, rect, scale, mode, false);
}

// ---- TQrFooter

TQrFooter::TQrFooter(TComponent* owner) : TQRBaseHeader(owner) {}

// Unlike a line, a footer keeps its own height; only its top, left and width are set.
void TQrFooter::Adjust()
{
    TQrHeader* header = Header();
    if (!header || !ParentBand())
        return;
    TQRSize* size = Size();
    if (size->TopValue() != 0)
        size->SetTopValue(0);
    if (size->LeftValue() != header->Size()->LeftValue())
        size->SetLeftValue(header->Size()->LeftValue());
    if (size->WidthValue() != header->Size()->WidthValue())
        size->SetWidthValue(header->Size()->WidthValue());
}

void TQrFooter::HeaderRemoved(TQrHeader* header)
{
    if (Header() == header)
        SetHeader(nullptr);
}

void TQrFooter::Draw(QPainter& painter, const QRectF& rect, double scale, TQRPaintMode mode) const
{
    // True adds the bottom edge of the frame. With LineColors on, a printed footer also takes the
    // next colour of the alternation, like a row.
    DrawRow(painter, rect, scale, mode, true);
}
