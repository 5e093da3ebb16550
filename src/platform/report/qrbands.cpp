/*
 * Implements the report bands: their size, font, links to other bands and look on the design
 * surface. The size is held in tenths of a millimetre in m_size, and pixels are derived from it at
 * the report's zoom. Changes of height, type or links ask the report to arrange its bands, and
 * PlaceBand gives a band its final geometry. While m_placing is set, size changes made by that
 * placement do not start another layout. Parent and child bands point at each other, and
 * SetParentBand keeps both ends in step.
 */
#include "qrbands.h"

#include "platform/resources/stringtable.h"
#include "qrprintable.h"
#include "qrunits.h"
#include "quickrep.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

// ---- TQRCustomBand

TQRCustomBand::TQRCustomBand(TComponent* owner)
    : TQRBasePanel(owner), m_size(new TQRSize(this, true, this)), m_childBand([this] { update(); })
{
    // The band is not on a report yet, so its default pixels are converted at zoom 100.
    m_size->SetHeightValue(QRUnits::PixelsToTenthMM(DefaultHeight, 100));
    resize(200, DefaultHeight);
    setAutoFillBackground(false);
}

TQRCustomBand::~TQRCustomBand()
{
    // Done here, while the band's own members still exist for components that reach back to it as
    // they go.
    DestroyComponents();
}

void TQRCustomBand::SetColor(TColor value)
{
    if (value == m_color)
        return;
    m_color = value;
    update();
}

void TQRCustomBand::SetTransparentBand(bool value)
{
    m_transparentBand = value;
    update();
}

void TQRCustomBand::SetBandEnabled(bool value)
{
    m_enabled = value;
    update();
}

void TQRCustomBand::SetBandType(TQRBandType value)
{
    // A value outside the known band types is ignored and the old type stays.
    if (int(value) < int(rbTitle) || int(value) > int(rbChild) || value == m_bandType)
        return;
    m_bandType = value;
    requestLayout();
    update();
}

QString TQRCustomBand::BandTypeText() const
{
    // "rbDetail|Detail band": the text after the bar.
    const QString entry = LoadText(31001 + int(m_bandType));
    // An entry without a bar is used whole, and an empty one gives way to the class name, so the
    // caption is never empty.
    const qsizetype bar = entry.indexOf(u'|');
    QString text = bar >= 0 ? entry.mid(bar + 1).trimmed() : entry.trimmed();
    if (text.isEmpty())
        text = QString::fromLatin1(metaObject()->className());
    return text;
}

void TQRCustomBand::SetParentFont(bool value)
{
    if (value == m_parentFont)
        return;
    // Set before the copy, because ParentFontChanged does nothing while it is false. Switching it
    // off keeps the font the band has at that moment.
    m_parentFont = value;
    if (value)
        ParentFontChanged();
}

void TQRCustomBand::ParentFontChanged()
{
    if (!m_parentFont)
        return;
    TFont* source = ParentPanelFont(this);
    if (!source || source->SameAs(*Font()))
        return;
    // Tells FontChanged that this change is a copy. Without it the assignment would clear
    // m_parentFont and the band would stop following after the first copy.
    m_syncingFont = true;
    Font()->Assign(source);
    m_syncingFont = false;
}

void TQRCustomBand::FontChanged()
{
    // A font set by hand or read from a file is the band's own; one copied from the report
    // keeps it following.
    if (!m_syncingFont)
        m_parentFont = false;
    TQRBasePanel::FontChanged();
}

TQuickRep* TQRCustomBand::ReportWidget() const
{
    // Null while the band stands on anything other than a report; callers test for that.
    return qobject_cast<TQuickRep*>(parentWidget());
}

TQuickRep* TQRCustomBand::ParentReport() const
{
    return ReportWidget();
}

void TQRCustomBand::SetReportLinked(bool linked)
{
    m_reportLinked = linked;
}

bool TQRCustomBand::SizeReading() const
{
    return ComponentState().testFlag(csReading);
}

void TQRCustomBand::requestLayout()
{
    // The signal goes out even when the band is on no report.
    emit BandLayoutChanged();
    if (TQuickRep* report = ReportWidget())
        report->ArrangeBands();
}

// Carries a changed m_size over to the widget. It compares whole pixels, so a change too small to
// show starts no layout.
void TQRCustomBand::SizeChanged()
{
    if (m_placing)
        return;
    const int height =
        int(std::lround(QRUnits::TenthMMToPixels(double(m_size->HeightValue()), ReportZoom())));
    if (height != this->height()) {
        QWidget::resize(width(), std::max(0, height));
        requestLayout();
    }
}

// On a report only the height is taken from the caller: left, top and width are the report's to
// give, through PlaceBand. Off a report all four are used.
void TQRCustomBand::SetBounds(int left, int top, int width, int height)
{
    const int zoom = ReportZoom();
    height = std::max(0, height);
    const long double stored = m_size->HeightValue();
    // The stored height is replaced only when it rounds to other pixels, so setting the same pixel
    // height again does not wear away its fraction.
    if (std::lround(QRUnits::TenthMMToPixels(double(stored), zoom)) != height)
        m_size->SetHeightValue(QRUnits::PixelsToTenthMM(height, zoom));
    if (!ReportWidget()) {
        // Not on a report (yet): keep what was asked, the report places it later.
        m_placing = true;
        TControl::SetBounds(left, top, width, height);
        m_placing = false;
        if (std::lround(QRUnits::TenthMMToPixels(double(m_size->WidthValue()), zoom)) != width)
            m_size->SetWidthValue(QRUnits::PixelsToTenthMM(std::max(0, width), zoom));
        return;
    }
    // Keeps the present width; the layout that follows sets the position and width.
    QWidget::resize(this->width(), height);
    requestLayout();
}

void TQRCustomBand::PlaceBand(int left, int top, int width)
{
    const int zoom = ReportZoom();
    const int height =
        int(std::lround(QRUnits::TenthMMToPixels(double(m_size->HeightValue()), zoom)));
    // Set before the stored width is touched: the widget may still have its old height here, and
    // SizeChanged would then ask for a new layout in the middle of this one.
    m_placing = true;
    // Files made elsewhere store band widths cut to their own pixels (718 where we would say
    // 719): what was read is kept, so an untouched report writes back the same numbers. The
    // report may place its bands before they are done reading (its Loaded comes first).
    const bool reading = ComponentState().testFlag(csReading);
    // A width from the file wins over the one the report offers. Otherwise the stored width
    // follows the report's, and only when the two differ in whole pixels.
    if (m_storedWidth || (reading && m_size->WidthValue() > 0))
        width = int(std::lround(QRUnits::TenthMMToPixels(double(m_size->WidthValue()), zoom)));
    else if (std::lround(QRUnits::TenthMMToPixels(double(m_size->WidthValue()), zoom)) != width)
        m_size->SetWidthValue(QRUnits::PixelsToTenthMM(width, zoom));
    setGeometry(left, top, std::max(0, width), std::max(0, height));
    m_placing = false;
}

void TQRCustomBand::resizeEvent(QResizeEvent* event)
{
    TQRBasePanel::resizeEvent(event);
    // Printables aligned to the band follow its width and height.
    for (QObject* child : children())
        if (auto* printable = qobject_cast<TQRPrintable*>(child))
            printable->BandResized();
}

void TQRCustomBand::UpdateChildGeometry()
{
    // Only direct children that are printables are updated.
    for (QObject* child : children())
        if (auto* printable = qobject_cast<TQRPrintable*>(child))
            printable->UpdateGeometry();
}

void TQRCustomBand::SetHasChild(bool value)
{
    if (value == HasChild())
        return;
    if (value) {
        // The child gets the same owner and parent as this band. It is linked last, when it
        // already stands on the report that SetParentBand asks to arrange.
        auto* child = new TQRChildBand(Owner());
        if (TControl* parent = Parent())
            child->SetParent(parent);
        child->SetParentBand(this);
        return;
    }
    TQRChildBand* child = ChildBand();
    // Closes the gap before the delete: of A, B and C, removing B links C to A. The destructor of
    // B then finds that A no longer points to it and leaves the new link alone.
    if (TQRChildBand* grandChild = child->ChildBand())
        grandChild->SetParentBand(this);
    delete child;
}

// Sets only this end of the link; SetParentBand is the call that keeps both ends.
void TQRCustomBand::SetChildBandLink(TQRChildBand* child)
{
    m_childBand = child;
}

void TQRCustomBand::SetParentComponent(TComponent* parent)
{
    TQRBasePanel::SetParentComponent(parent);
    // After the base call, so that the new parent's font is the one copied.
    ParentFontChanged();
    if (TQuickRep* report = ReportWidget())
        report->ArrangeBands();
}

void TQRCustomBand::Loaded()
{
    // While csReading lasts PlaceBand looks at the width itself; afterwards this flag tells it
    // that the width came with the band and must be kept.
    m_storedWidth = m_size->WidthValue() > 0;
    TQRBasePanel::Loaded();
    ParentFontChanged();
    UpdateChildGeometry();
}

void TQRCustomBand::Notification(TComponent* component, TOperation operation)
{
    TQRBasePanel::Notification(component, operation);
}

void TQRCustomBand::PaintDesign(QPainter& painter, const QRectF& rect, double scale,
                                const QRectF& captionArea) const
{
    painter.save();
    if (!m_transparentBand && m_color != clNone)
        painter.fillRect(rect, m_color.ToQColor(Qt::white));
    // A faint line marks where the band ends, so that adjacent white bands stay apart.
    QPen separator(QColor(0xB0, 0xB8, 0xC8), 1, Qt::DotLine);
    // A cosmetic pen stays one pixel wide under any transform of the painter.
    separator.setCosmetic(true);
    painter.setPen(separator);
    painter.drawLine(QPointF(rect.left(), rect.bottom() - 0.5),
                     QPointF(rect.right(), rect.bottom() - 0.5));
    // Painted after the fill and the separator, so the frame lies over both.
    Frame()->Paint(painter, rect, scale);
    // The band's kind in its lower left corner, small and grey.
    QFont font(TFont::SubstituteFamily(QStringLiteral("Arial")));
    // Never below 6 pixels: at a scale of 0.5 the 9 becomes 4.5, rounds to 5 and is raised to 6.
    font.setPixelSize(std::max(6, int(std::lround(9 * scale))));
    painter.setFont(font);
    painter.setPen(QColor(0x90, 0x98, 0xA8));
    QString text = BandTypeText();
    if (!m_reportLinked || !m_enabled)
        text += QStringLiteral(" (off)");
    // In the lower right corner, where printables stand least often.
    const QRectF area = captionArea.isEmpty() ? rect : captionArea;
    const QRectF textRect = area.adjusted(3 * scale, 0, -3 * scale, -1 * scale);
    painter.drawText(textRect, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, text);
    painter.restore();
}

void TQRCustomBand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A band stored wider than the page runs past the report's edge: its kind stays in sight.
    QRect shown = rect();
    // The parent's area in the band's coordinates. A band 900 wide at left 40 in a parent 800 wide
    // shows its columns 0 to 759, and the caption is aligned within those.
    if (const QWidget* parent = parentWidget())
        shown &= QRect(mapFromParent(QPoint(0, 0)), parent->size());
    PaintDesign(painter, QRectF(rect()), ZoomScale(), QRectF(shown));
}

// ---- TQRBand

TQRBand::TQRBand(TComponent* owner) : TQRCustomBand(owner) {}

// ---- TQRChildBand

TQRChildBand::TQRChildBand(TComponent* owner) : TQRCustomBand(owner)
{
    SetBandType(rbChild);
}

TQRChildBand::~TQRChildBand()
{
    // The parent may already point to another child, as when SetHasChild closes a gap; that link
    // must stay.
    if (TQRCustomBand* parent = m_parentBand.get())
        if (parent->ChildBand() == this)
            parent->SetChildBandLink(nullptr);
}

// Moves this band, with the children below it, under `value`; null only unlinks it. A refused
// parent leaves everything as it was. With A above B above C, making C the parent of A is refused,
// because the walk down from A meets C.
void TQRChildBand::SetParentBand(TQRCustomBand* value)
{
    if (value == m_parentBand.get())
        return;
    // Walking down from this band must never reach the new parent: that would be a loop.
    for (TQRCustomBand* band = this; band; band = band->ChildBand())
        if (band == value)
            return;
    // The old parent is released before the new link is made, so two bands do not both claim this
    // child.
    if (TQRCustomBand* old = m_parentBand.get())
        if (old->ChildBand() == this)
            old->SetChildBandLink(nullptr);
    m_parentBand = value;
    if (value)
        value->SetChildBandLink(this);
    if (TQuickRep* report = ReportWidget())
        report->ArrangeBands();
}

// ---- TQRGroup

TQRGroup::TQRGroup(TComponent* owner) : TQRCustomBand(owner)
{
    SetBandType(rbGroupHeader);
}

void TQRGroup::SetFooterBand(TQRBand* value)
{
    if (static_cast<TQRCustomBand*>(value) == this)
        return;
    m_footerBand = value;
    if (TQuickRep* report = ReportWidget())
        report->ArrangeBands();
}

void TQRGroup::SetMaster(TQRBasePanel* value)
{
    // A group is refused as its own master; null clears the link.
    if (value == this)
        return;
    m_master = value;
    if (TQuickRep* report = ReportWidget())
        report->ArrangeBands();
}

// ---- TQRSubDetail

TQRSubDetailGroupBands::TQRSubDetailGroupBands(TQRSubDetail* owner)
    : TPersistent(owner), m_owner(owner)
{
}

// Read from the owner's link each time, so there is no separate flag to keep in step.
bool TQRSubDetailGroupBands::HasHeader() const
{
    return m_owner->HeaderBand();
}

bool TQRSubDetailGroupBands::HasFooter() const
{
    return m_owner->FooterBand();
}

TQRSubDetail::TQRSubDetail(TComponent* owner)
    : TQRCustomBand(owner), m_bands(new TQRSubDetailGroupBands(this))
{
    SetBandType(rbSubDetail);
}

void TQRSubDetail::SetMaster(TQRBasePanel* value)
{
    // A master chain must end at the report; one that comes back here would print forever.
    for (TQRBasePanel* p = value; p;) {
        // If S2 has S1 as master, giving S1 the master S2 walks from S2 to S1, meets this band and
        // changes nothing. The walk stops at the first panel that is not a sub-detail, or at null.
        if (p == this)
            return;
        auto* sub = qobject_cast<TQRSubDetail*>(p);
        p = sub ? sub->Master() : nullptr;
    }
    m_master = value;
    if (TQuickRep* report = ReportWidget())
        report->ArrangeBands();
}

void TQRSubDetail::SetHeaderBand(TQRBand* value)
{
    m_headerBand = value;
    if (TQuickRep* report = ReportWidget())
        report->ArrangeBands();
}

void TQRSubDetail::SetFooterBand(TQRBand* value)
{
    m_footerBand = value;
    if (TQuickRep* report = ReportWidget())
        report->ArrangeBands();
}

// ---- bands of other report tools

TQRLoopBand::TQRLoopBand(TComponent* owner) : TQRCustomBand(owner)
{
    // Has the band type of a sub-detail, and so the same caption entry in BandTypeText.
    SetBandType(rbSubDetail);
}

TQRStringsBand::TQRStringsBand(TComponent* owner) : TQRCustomBand(owner)
{
    SetBandType(rbSubDetail);
}

TFont* TQRCustomBand::StreamedFont() const
{
    // No font of its own while the band follows its parent's. During reading the font is given
    // regardless, so that stored values have an object to go into.
    return m_parentFont && !ComponentState().testFlag(csReading) ? nullptr : Font();
}

bool TQRCustomBand::event(QEvent* event)
{
    const bool result = TQRBasePanel::event(event);
    // Also catches a parent set directly through Qt, which does not pass through
    // SetParentComponent.
    if (event->type() == QEvent::ParentChange)
        ParentFontChanged();
    return result;
}
