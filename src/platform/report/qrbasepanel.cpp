/*
 * Gives each report panel its frame and font and routes their change signals to virtual handlers.
 * A font change first reaches the followers among the children and then repaints the panel.
 */
#include "qrbasepanel.h"

#include "quickrep.h"

TQRBasePanel::TQRBasePanel(TComponent* owner, QWidget* parent)
    : TControl(owner, parent), m_frame(new TQRFrame(this)), m_font(new TFont(this))
{
    connect(m_frame, &TPersistent::Changed, this, [this] { FrameChanged(); });
    connect(m_font, &TPersistent::Changed, this, [this] { FontChanged(); });
}

TQRBasePanel::~TQRBasePanel()
{
    // Owned components (bands created by the report, labels of a band) go before our members.
    DestroyComponents();
}

TQRUnit TQRBasePanel::ReportUnits() const
{
    const TQuickRep* report = ParentReport();
    return report ? report->Units() : QRTypes::MM;
}

int TQRBasePanel::ReportZoom() const
{
    const TQuickRep* report = ParentReport();
    return report ? report->Zoom() : 100;
}

void TQRBasePanel::FontChanged()
{
    NotifyFontFollowers();
    update();
}

void TQRBasePanel::NotifyFontFollowers()
{
    // Only direct children are asked. The follower interface is no QObject, so this takes a
    // dynamic_cast.
    for (QObject* child : children())
        if (auto* follower = dynamic_cast<TQRFontFollower*>(child))
            follower->ParentFontChanged();
}

TFont* ParentPanelFont(const QWidget* widget)
{
    // The walk starts above the widget, so a panel passed in never gets its own font back.
    for (QWidget* p = widget ? widget->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* panel = qobject_cast<TQRBasePanel*>(p))
            return panel->Font();
    return nullptr;
}
