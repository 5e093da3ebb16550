#pragma once

#include "platform/db/dataset.h"
#include "qrbasepanel.h"
#include "qrsize.h"

#include <functional>

class TQRChildBand;
class TQRBand;

// Base of every band: a strip of the report with its height in `Size`, stacked by the report in
// the order of the band types. Bands are children (widgets) of the report and owned by the
// report's owner.
class TQRCustomBand : public TQRBasePanel, public TQRSizeHost, public TQRFontFollower
{
    Q_OBJECT
    Q_PROPERTY(bool AlignToBottom READ AlignToBottom WRITE SetAlignToBottom)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool TransparentBand READ TransparentBand WRITE SetTransparentBand)
    Q_PROPERTY(bool ForceNewColumn READ ForceNewColumn WRITE SetForceNewColumn)
    Q_PROPERTY(bool ForceNewPage READ ForceNewPage WRITE SetForceNewPage)
    Q_PROPERTY(TFont* Font READ StreamedFont CONSTANT)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(TQRCustomBand* LinkBand READ LinkBand WRITE SetLinkBand)
    Q_PROPERTY(TQRSize* Size READ Size CONSTANT)
    Q_PROPERTY(
        bool PreCaluculateBandHeight READ PreCalculateBandHeight WRITE SetPreCalculateBandHeight)
    Q_PROPERTY(bool KeepOnOnePage READ KeepOnOnePage WRITE SetKeepOnOnePage)
    Q_PROPERTY(bool Enabled READ BandEnabled WRITE SetBandEnabled)
    // The band's print condition (an expression) lives in its hint.
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_CLASSINFO("AlwaysStored", "AlignToBottom Color ForceNewColumn ForceNewPage")

public:
    // Pixels of a new band, as the class library makes them.
    static constexpr int DefaultHeight = 40;

    explicit TQRCustomBand(TComponent* owner);
    ~TQRCustomBand() override;

    TQRBandType BandType() const { return m_bandType; }

    bool AlignToBottom() const { return m_alignToBottom; }
    void SetAlignToBottom(bool value) { m_alignToBottom = value; }
    TColor Color() const { return m_color; }
    void SetColor(TColor value);
    bool TransparentBand() const { return m_transparentBand; }
    void SetTransparentBand(bool value);
    bool ForceNewColumn() const { return m_forceNewColumn; }
    void SetForceNewColumn(bool value) { m_forceNewColumn = value; }
    bool ForceNewPage() const { return m_forceNewPage; }
    void SetForceNewPage(bool value) { m_forceNewPage = value; }
    bool ParentFont() const { return m_parentFont; }
    void SetParentFont(bool value);
    // The font as streams see it: absent while it follows the parent, so that it is written
    // only when it is the control's own (and always there while the control is read).
    TFont* StreamedFont() const;
    TQRSize* Size() const { return m_size; }
    bool PreCalculateBandHeight() const { return m_preCalculate; }
    void SetPreCalculateBandHeight(bool value) { m_preCalculate = value; }
    bool KeepOnOnePage() const { return m_keepOnOnePage; }
    void SetKeepOnOnePage(bool value) { m_keepOnOnePage = value; }
    bool BandEnabled() const { return m_enabled; }
    void SetBandEnabled(bool value);
    QString Hint() const { return m_hint; }
    void SetHint(const QString& value) { m_hint = value; }
    // A band kept on the same page as this one.
    TQRCustomBand* LinkBand() const { return m_linkBand.get(); }
    void SetLinkBand(TQRCustomBand* value) { m_linkBand = value == this ? nullptr : value; }

    // The child band that prints after this one; null when none.
    TQRChildBand* ChildBand() const { return m_childBand.get(); }
    bool HasChild() const { return m_childBand.get() != nullptr; }
    // True creates a child band (owned like this band, on the same report); false frees it and
    // hands its own child band, if any, to this band so the chain stays linked.
    void SetHasChild(bool value);

    // The report this band is on; null when it is on none or its link is cleared.
    TQuickRep* ParentReport() const override;
    // The report the band stands on, whatever its link says.
    TQuickRep* ReportWidget() const;
    // A band whose link is cleared stays on the report but does not print (label printing
    // takes the detail band out this way while blank labels print).
    bool ReportLinked() const { return m_reportLinked; }
    void SetReportLinked(bool linked);

    // The engine's hooks: before a band prints (it may veto), after it printed.
    std::function<void(TQRCustomBand* sender, bool& printBand)> BeforePrint;
    std::function<void(TQRCustomBand* sender, bool printed)> AfterPrint;

    // Design-time painting of the band (background, frame, its type's name).
    // `captionArea`: where the band's kind may stand (the part of the band the report shows);
    // empty: all of `rect`.
    void PaintDesign(QPainter& painter, const QRectF& rect, double scale,
                     const QRectF& captionArea = {}) const;
    // The text shown in the band's corner at design time ("Detail band").
    QString BandTypeText() const;

    // Pixels: bands are placed by the report; only the height is the band's own.
    void SetBounds(int left, int top, int width, int height) override;
    // Places the band at pixel row `top` with `width` pixels, height from Size. A band read from
    // a file keeps the width it was stored with until the page changes.
    void PlaceBand(int left, int top, int width);
    // The band spans the page again (after a page change, or when pasted onto another report).
    void FollowPageWidth() { m_storedWidth = false; }
    bool KeepsStoredWidth() const { return m_storedWidth; }
    // Moves the printables on the band to their Size at the report's zoom.
    void UpdateChildGeometry();

    // TQRSizeHost
    TQRUnit SizeUnits() const override { return ReportUnits(); }
    void SizeChanged() override;
    bool SizeReading() const override;

    // TQRFontFollower
    void ParentFontChanged() override;

    void SetParentComponent(TComponent* parent) override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;

signals:
    // The band's height or type changed: the report stacks its bands again.
    void BandLayoutChanged();

protected:
    void SetBandType(TQRBandType value);
    void FontChanged() override;
    void paintEvent(QPaintEvent* event) override;
    // Put on another band or report: follow its font and zoom.
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    friend class TQRChildBand;
    void SetChildBandLink(TQRChildBand* child);

private:
    void requestLayout();

    TQRBandType m_bandType = rbTitle;
    TQRSize* m_size;
    TColor m_color = clWhite;
    bool m_alignToBottom = false;
    bool m_transparentBand = false;
    bool m_forceNewColumn = false;
    bool m_forceNewPage = false;
    bool m_parentFont = true;
    bool m_preCalculate = false;
    bool m_keepOnOnePage = false;
    bool m_enabled = true;
    bool m_reportLinked = true;
    bool m_syncingFont = false;
    bool m_placing = false;
    bool m_storedWidth = false;
    QString m_hint;
    TComponentRef<TQRChildBand> m_childBand;
    TComponentRef<TQRCustomBand> m_linkBand;
};

class TQRBand : public TQRCustomBand
{
    Q_OBJECT
    Q_PROPERTY(QRTypes::TQRBandType BandType READ BandType WRITE SetBandType)
    Q_CLASSINFO("AlwaysStored", "AlignToBottom Color ForceNewColumn ForceNewPage BandType")

public:
    explicit TQRBand(TComponent* owner = nullptr);
    using TQRCustomBand::SetBandType;
};

// Prints right after its parent band.
class TQRChildBand : public TQRCustomBand
{
    Q_OBJECT
    Q_PROPERTY(TQRCustomBand* ParentBand READ ParentBand WRITE SetParentBand)
    Q_PROPERTY(QRTypes::TQRChildPrintOrder PrintOrder READ PrintOrder WRITE SetPrintOrder)

public:
    explicit TQRChildBand(TComponent* owner = nullptr);
    ~TQRChildBand() override;

    TQRCustomBand* ParentBand() const { return m_parentBand.get(); }
    // Makes this the parent's child band. Refused (no change) when the parent is this band or
    // one of its own child bands down the chain, which would make a loop.
    void SetParentBand(TQRCustomBand* value);
    TQRChildPrintOrder PrintOrder() const { return m_printOrder; }
    void SetPrintOrder(TQRChildPrintOrder value) { m_printOrder = value; }

private:
    TComponentRef<TQRCustomBand> m_parentBand;
    TQRChildPrintOrder m_printOrder = cboAfterParent;
};

// A group header band: starts a new group whenever its expression changes.
class TQRGroup : public TQRCustomBand
{
    Q_OBJECT
    Q_PROPERTY(QString Expression READ Expression WRITE SetExpression)
    Q_PROPERTY(TQRBand* FooterBand READ FooterBand WRITE SetFooterBand)
    Q_PROPERTY(TQRBasePanel* Master READ Master WRITE SetMaster)
    Q_PROPERTY(bool ReprintOnNewPage READ ReprintOnNewPage WRITE SetReprintOnNewPage)

public:
    explicit TQRGroup(TComponent* owner = nullptr);

    QString Expression() const { return m_expression; }
    void SetExpression(const QString& value) { m_expression = value; }
    TQRBand* FooterBand() const { return m_footerBand.get(); }
    // Refused when the band is this group itself.
    void SetFooterBand(TQRBand* value);
    // The report or sub-detail whose records the group breaks; null means the report.
    TQRBasePanel* Master() const { return m_master.get(); }
    void SetMaster(TQRBasePanel* value);
    bool ReprintOnNewPage() const { return m_reprintOnNewPage; }
    void SetReprintOnNewPage(bool value) { m_reprintOnNewPage = value; }

private:
    QString m_expression;
    TComponentRef<TQRBand> m_footerBand;
    TComponentRef<TQRBasePanel> m_master;
    bool m_reprintOnNewPage = false;
};

class TQRSubDetail;

// `Bands` of a sub-detail: whether its header and footer bands exist.
class TQRSubDetailGroupBands : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(bool HasHeader READ HasHeader STORED false)
    Q_PROPERTY(bool HasFooter READ HasFooter STORED false)

public:
    explicit TQRSubDetailGroupBands(TQRSubDetail* owner);
    bool HasHeader() const;
    bool HasFooter() const;

private:
    TQRSubDetail* m_owner;
};

// A detail band of its own data set, printed for each record of its master.
class TQRSubDetail : public TQRCustomBand
{
    Q_OBJECT
    Q_PROPERTY(TQRBasePanel* Master READ Master WRITE SetMaster)
    Q_PROPERTY(TDataSet* DataSet READ DataSet WRITE SetDataSet)
    Q_PROPERTY(TQRBand* HeaderBand READ HeaderBand WRITE SetHeaderBand)
    Q_PROPERTY(TQRBand* FooterBand READ FooterBand WRITE SetFooterBand)
    Q_PROPERTY(bool PrintBefore READ PrintBefore WRITE SetPrintBefore)
    Q_PROPERTY(bool PrintIfEmpty READ PrintIfEmpty WRITE SetPrintIfEmpty)
    Q_PROPERTY(TQRSubDetailGroupBands* Bands READ Bands STORED false CONSTANT)

public:
    explicit TQRSubDetail(TComponent* owner = nullptr);

    TQRBasePanel* Master() const { return m_master.get(); }
    // Refused when it would make a loop of masters (this band, or a sub-detail whose master
    // chain leads back here).
    void SetMaster(TQRBasePanel* value);
    TDataSet* DataSet() const { return m_dataSet.get(); }
    void SetDataSet(TDataSet* value) { m_dataSet = value; }
    TQRBand* HeaderBand() const { return m_headerBand.get(); }
    void SetHeaderBand(TQRBand* value);
    TQRBand* FooterBand() const { return m_footerBand.get(); }
    void SetFooterBand(TQRBand* value);
    bool PrintBefore() const { return m_printBefore; }
    void SetPrintBefore(bool value) { m_printBefore = value; }
    bool PrintIfEmpty() const { return m_printIfEmpty; }
    void SetPrintIfEmpty(bool value) { m_printIfEmpty = value; }
    TQRSubDetailGroupBands* Bands() const { return m_bands; }

private:
    TComponentRef<TQRBasePanel> m_master;
    TComponentRef<TDataSet> m_dataSet;
    TComponentRef<TQRBand> m_headerBand;
    TComponentRef<TQRBand> m_footerBand;
    bool m_printBefore = false;
    bool m_printIfEmpty = true;
    TQRSubDetailGroupBands* m_bands;
};

// Bands of report files made elsewhere, kept so such reports open and save unchanged: a band
// printed a fixed number of times, and one printed once per line of a string list.
class TQRLoopBand : public TQRCustomBand
{
    Q_OBJECT
    Q_PROPERTY(TQRBasePanel* Master READ Master WRITE SetMaster)
    Q_PROPERTY(int PrintCount READ PrintCount WRITE SetPrintCount)
    Q_PROPERTY(bool PrintBefore READ PrintBefore WRITE SetPrintBefore)

public:
    explicit TQRLoopBand(TComponent* owner = nullptr);
    TQRBasePanel* Master() const { return m_master.get(); }
    void SetMaster(TQRBasePanel* value) { m_master = value == this ? nullptr : value; }
    int PrintCount() const { return m_printCount; }
    void SetPrintCount(int value) { m_printCount = std::clamp(value, 0, 100000); }
    bool PrintBefore() const { return m_printBefore; }
    void SetPrintBefore(bool value) { m_printBefore = value; }

private:
    TComponentRef<TQRBasePanel> m_master;
    int m_printCount = 0;
    bool m_printBefore = false;
};

class TQRStringsBand : public TQRCustomBand
{
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(TQRBasePanel* Master READ Master WRITE SetMaster)
    Q_PROPERTY(bool PrintBefore READ PrintBefore WRITE SetPrintBefore)

public:
    explicit TQRStringsBand(TComponent* owner = nullptr);
    QStringList Items() const { return m_items; }
    void SetItems(const QStringList& value) { m_items = value; }
    TQRBasePanel* Master() const { return m_master.get(); }
    void SetMaster(TQRBasePanel* value) { m_master = value == this ? nullptr : value; }
    bool PrintBefore() const { return m_printBefore; }
    void SetPrintBefore(bool value) { m_printBefore = value; }

private:
    QStringList m_items;
    TComponentRef<TQRBasePanel> m_master;
    bool m_printBefore = false;
};
