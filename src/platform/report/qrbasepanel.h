#pragma once

#include "platform/components/control.h"
#include "platform/components/graphics.h"
#include "qrframe.h"
#include "qrtypes.h"

class TQuickRep;

// A report control whose font can follow its parent's (bands follow the report, printables their
// band): told when the parent's font changed.
class TQRFontFollower
{
public:
    virtual void ParentFontChanged() = 0;

protected:
    ~TQRFontFollower() = default;
};

// Base of the report and its bands: a frame and a font; knows its report, whose Units and Zoom
// rule the geometry.
class TQRBasePanel : public TControl
{
    Q_OBJECT
    Q_PROPERTY(TQRFrame* Frame READ Frame CONSTANT)

public:
    explicit TQRBasePanel(TComponent* owner, QWidget* parent = nullptr);
    ~TQRBasePanel() override;

    TQRFrame* Frame() const { return m_frame; }
    TFont* Font() const { return m_font; }

    // The report this panel belongs to (the report itself for a report); null when none.
    virtual TQuickRep* ParentReport() const = 0;
    // Of the parent report; MM and 100 without one.
    TQRUnit ReportUnits() const;
    int ReportZoom() const;
    // The scale of design pixels on screen (Zoom / 100).
    double ZoomScale() const { return ReportZoom() / 100.0; }

    // Tells the child controls that follow this panel's font.
    void NotifyFontFollowers();

protected:
    // The font or the frame changed.
    virtual void FontChanged();
    virtual void FrameChanged() { update(); }

private:
    TQRFrame* m_frame;
    TFont* m_font;
};

// The font of the nearest report panel above `widget` (band or report); null when none.
TFont* ParentPanelFont(const QWidget* widget);
