/*
 * Keeps a printable's box in tenths of a millimetre, turns it into widget pixels at the report's
 * zoom, and paints background, contents and frame through one routine. Pixel edits enter at
 * SetBounds, go into the stored size and come back out through DesignBox, PixelBox and
 * UpdateGeometry. With no report above it, zoom 100 and millimetres apply. While a file is being
 * read, alignment and self-sizing stand still; Loaded then settles font and placement. Two flags,
 * m_syncingFont and m_placing, keep the printable's own updates from being taken for outside
 * changes.
 */
#include "qrprintable.h"

#include "qrbands.h"
#include "qrunits.h"
#include "quickrep.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

TQRPrintable::TQRPrintable(TComponent* owner)
    : TControl(owner), m_frame(new TQRFrame(this)), m_size(new TQRSize(this, false, this)),
      m_font(new TFont(this))
{
    connect(m_frame, &TPersistent::Changed, this, [this] { update(); });
    // The lambda calls the virtual FontChanged when the signal arrives, so a subclass's override
    // runs even though the connection is made here.
    connect(m_font, &TPersistent::Changed, this, [this] { FontChanged(); });
    // The order is height, left, top, width. The default 65 by 17 pixels come to about 172 by 45
    // tenths of a millimetre.
    m_size->SetValues(QRUnits::PixelsToTenthMM(DefaultHeight, 100), 0, 0,
                      QRUnits::PixelsToTenthMM(DefaultWidth, 100));
}

TQRPrintable::~TQRPrintable()
{
    // Runs while this class's members and overrides are still in force; by the time the base
    // destructor runs, virtual calls no longer reach them.
    DestroyComponents();
}

TQRCustomBand* TQRPrintable::ParentBand() const
{
    return qobject_cast<TQRCustomBand*>(parentWidget());
}

TQuickRep* TQRPrintable::ParentReport() const
{
    // The report is usually not the direct parent, since a band lies between, so the whole chain
    // is searched. ParentBand looks one step up only.
    for (QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (auto* report = qobject_cast<TQuickRep*>(p))
            return report;
    return nullptr;
}

int TQRPrintable::ReportZoom() const
{
    const TQuickRep* report = ParentReport();
    return report ? report->Zoom() : 100;
}

TQRUnit TQRPrintable::SizeUnits() const
{
    const TQuickRep* report = ParentReport();
    return report ? report->Units() : QRTypes::MM;
}

bool TQRPrintable::SizeReading() const
{
    return Reading();
}

void TQRPrintable::SetParentFont(bool value)
{
    if (value == m_parentFont)
        return;
    m_parentFont = value;
    // Switching to False copies nothing: the printable keeps the font it last followed as its own.
    if (value)
        ParentFontChanged();
}

void TQRPrintable::ParentFontChanged()
{
    if (!m_parentFont)
        return;
    TFont* source = ParentPanelFont(this);
    if (!source || source->SameAs(*m_font))
        return;
    // Assigning can raise Changed and so run FontChanged, which without this flag would take the
    // parent's font for one set by hand and clear m_parentFont.
    m_syncingFont = true;
    m_font->Assign(source);
    m_syncingFont = false;
}

void TQRPrintable::FontChanged()
{
    // A font set by hand or read from a file (Font.* or FontSize lines that differ from the
    // parent's) is the printable's own, whether or not the file says ParentFont = False.
    if (!m_syncingFont)
        m_parentFont = false;
    if (!Reading())
        AdjustSize();
    update();
}

void TQRPrintable::SetAlignment(TAlignment value)
{
    if (value == m_alignment)
        return;
    m_alignment = value;
    Realign();
    // A label that sizes itself keeps the edge its alignment names.
    if (!Reading())
        UpdateGeometry();
    update();
}

void TQRPrintable::SetAlignToBand(bool value)
{
    if (value == m_alignToBand)
        return;
    m_alignToBand = value;
    Realign();
}

void TQRPrintable::SetAutoSize(bool value)
{
    if (value == m_autoSize)
        return;
    m_autoSize = value;
    if (Reading())
        return;
    if (value)
        AdjustSize();
    // Needed when switching off too: a subclass's DesignBox may show another box for a label that
    // sizes itself.
    UpdateGeometry();
}

void TQRPrintable::SetAutoStretch(bool value)
{
    if (value == m_autoStretch)
        return;
    m_autoStretch = value;
    if (Reading())
        return;
    // A stretching label keeps its width: whether it sizes itself changes.
    AdjustSize();
    UpdateGeometry();
}

void TQRPrintable::SetColor(TColor value)
{
    if (value == m_color)
        return;
    m_color = value;
    update();
}

void TQRPrintable::SetTransparent(bool value)
{
    if (value == m_transparent)
        return;
    m_transparent = value;
    update();
}

void TQRPrintable::SetBounds(int left, int top, int width, int height)
{
    const int zoom = ReportZoom();
    auto px = [zoom](long double v) {
        return std::lround(QRUnits::TenthMMToPixels(double(v), zoom));
    };
    auto value = [zoom](int pixels) { return QRUnits::PixelsToTenthMM(pixels, zoom); };
    // Negative sizes become 0 before the comparisons below, so they are never stored.
    width = std::max(0, width);
    height = std::max(0, height);
    // A coordinate that still gives the same pixels keeps its exact stored value.
    const long double h =
        px(m_size->HeightValue()) == height ? m_size->HeightValue() : value(height);
    // At zoom 100 a left of 100 shows at pixel 38 (100 * 96 / 254 = 37.8). When 38 comes back the
    // 100 stays; converting it would give about 100.5, and values would drift with each drag.
    const long double l = px(m_size->LeftValue()) == left ? m_size->LeftValue() : value(left);
    const long double t = px(m_size->TopValue()) == top ? m_size->TopValue() : value(top);
    const long double w = px(m_size->WidthValue()) == width ? m_size->WidthValue() : value(width);
    m_size->SetValues(h, l, t, w);
    // Places the widget from the stored values rather than the arguments, so an overridden
    // DesignBox still decides what is shown.
    UpdateGeometry();
}

QRect TQRPrintable::PixelBox(const QRectF& box) const
{
    const int zoom = ReportZoom();
    auto px = [zoom](double v) { return int(std::lround(QRUnits::TenthMMToPixels(v, zoom))); };
    // Width and height are rounded by themselves, not from the far edge, so a box keeps its pixel
    // size wherever it is moved.
    return QRect(px(box.left()), px(box.top()), std::max(0, px(box.width())),
                 std::max(0, px(box.height())));
}

void TQRPrintable::UpdateGeometry()
{
    const QRect box = PixelBox(DesignBox());
    // A size change raised from inside setGeometry comes back through SizeChanged, which does
    // nothing while this is set; otherwise placing could nest.
    m_placing = true;
    setGeometry(box);
    m_placing = false;
}

QRectF TQRPrintable::DesignBox() const
{
    return QRectF(double(m_size->LeftValue()), double(m_size->TopValue()),
                  double(m_size->WidthValue()), double(m_size->HeightValue()));
}

void TQRPrintable::SizeChanged()
{
    if (!m_placing)
        UpdateGeometry();
}

void TQRPrintable::BandResized()
{
    Realign();
}

void TQRPrintable::Realign()
{
    if (!m_alignToBand || Reading())
        return;
    const TQRCustomBand* band = ParentBand();
    if (!band)
        return;
    const long double bandWidth = band->Size()->WidthValue();
    const long double width = m_size->WidthValue();
    long double left = m_size->LeftValue();
    switch (m_alignment) {
    case taLeftJustify:
        left = 0;
        break;
    case taRightJustify:
        left = bandWidth - width;
        break;
    case taCenter:
        left = (bandWidth - width) / 2;
        break;
    }
    // On a band 1900 wide, a printable of 500 goes to 1400 when right-aligned and 700 when
    // centred. One wider than the band would get a negative left and is held at 0, running over
    // the right edge instead.
    m_size->SetLeftValue(std::max(0.0L, left));
}

void TQRPrintable::SetParentComponent(TComponent* parent)
{
    // The base call comes first because the font and the zoom below are looked up through the
    // parent.
    TControl::SetParentComponent(parent);
    ParentFontChanged();
    UpdateGeometry();
}

void TQRPrintable::Loaded()
{
    TControl::Loaded();
    ParentFontChanged();
    UpdateGeometry();
}

QString TQRPrintable::DesignText() const
{
    return Name();
}

void TQRPrintable::PaintBackground(QPainter& painter, const QRectF& rect) const
{
    if (!m_transparent && m_color != clNone)
        painter.fillRect(rect, m_color.ToQColor(Qt::white));
}

bool TQRPrintable::WhiteBackground() const
{
    return !m_transparent && m_color != clNone && m_color.ToQColor(Qt::white) == QColor(Qt::white);
}

void TQRPrintable::Paint(QPainter& painter, const QRectF& rect, const QString& text, double scale,
                         TQRPaintMode mode, bool background) const
{
    if (background)
        PaintBackground(painter, rect);
    PaintContents(painter, rect, text, scale, mode);
    // The frame comes last so that contents reaching the edge cannot cover its lines.
    m_frame->Paint(painter, rect, scale);
}

void TQRPrintable::PaintContents(QPainter&, const QRectF&, const QString&, double,
                                 TQRPaintMode) const
{
}

double TQRPrintable::ContentHeight(const QString&, double) const
{
    // Always converted at zoom 100, since callers expect design pixels whatever the report's zoom.
    return QRUnits::TenthMMToPixels(double(m_size->HeightValue()), 100);
}

void TQRPrintable::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The widget's rect is already zoomed; the scale, 1.5 at zoom 150, is for what is drawn inside
    // it.
    Paint(painter, QRectF(rect()), DesignText(), ReportZoom() / 100.0, TQRPaintMode::Design);
}

TFont* TQRPrintable::StreamedFont() const
{
    // m_parentFont starts out true, so without the csReading test font lines in a file would find
    // no font to set.
    return m_parentFont && !ComponentState().testFlag(csReading) ? nullptr : m_font;
}

bool TQRPrintable::event(QEvent* event)
{
    const bool result = TControl::event(event);
    if (event->type() == QEvent::ParentChange) {
        ParentFontChanged();
        UpdateGeometry();
    }
    return result;
}
