#pragma once

#include "platform/components/control.h"
#include "platform/components/graphics.h"
#include "qrbasepanel.h"
#include "qrsize.h"
#include "qrunits.h"

class TQRCustomBand;
class TQuickRep;

// Whether a paint is for the design surface or for a printed page; a few printables keep state
// across printed rows (the graphic table's row colours) and advance it only when printing.
enum class TQRPaintMode { Design, Print };

// Printed text is laid out in the page's own pixels (a tenth of a millimetre), its fonts sized
// as a printer canvas of that resolution sizes them.
constexpr int QRTextPixelsPerInch = int(QRUnits::TenthMMPerInch);
constexpr double QRTextPixelsPerDesignPixel = double(QRTextPixelsPerInch) / DesignPixelsPerInch;
// The font `font` prints in, in those pixels.
inline QFont QRPrintFont(const TFont& font)
{
    return font.ToPrinterQFont(QRTextPixelsPerInch);
}

// Base of everything printed on a band. `Size` (tenths of a millimetre, read and written in the
// report's units) is the truth; the widget geometry follows from it at the report's zoom, and
// setting pixels (the designer drags by pixels) updates it.
//
// Painting is one routine for the design surface and the engine:
//   Paint(painter, rect, text, scale, mode)
// `rect` is the printable's box in the painter's device units, `scale` the device units per
// design pixel (96 per inch: Zoom / 100 on screen, dpi / 96 on a printer), `text` what to show
// (the design text from DesignText() on the design surface, the printed value in the engine).
class TQRPrintable : public TControl, public TQRSizeHost, public TQRFontFollower
{
    Q_OBJECT
    Q_PROPERTY(TQRFrame* Frame READ Frame CONSTANT)
    Q_PROPERTY(TQRSize* Size READ Size CONSTANT)
    // A disabled printable stays on the design surface and is left out of the printed page.
    Q_PROPERTY(bool Enabled READ PrintableEnabled WRITE SetPrintableEnabled)

public:
    static constexpr int DefaultWidth = 65;
    static constexpr int DefaultHeight = 17;

    explicit TQRPrintable(TComponent* owner);
    ~TQRPrintable() override;

    TQRFrame* Frame() const { return m_frame; }
    TQRSize* Size() const { return m_size; }
    TFont* Font() const { return m_font; }
    bool ParentFont() const { return m_parentFont; }
    void SetParentFont(bool value);
    // The font as streams see it: absent while it follows the parent, so that it is written
    // only when it is the control's own (and always there while the control is read).
    TFont* StreamedFont() const;

    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment value);
    bool AlignToBand() const { return m_alignToBand; }
    void SetAlignToBand(bool value);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool value);
    bool AutoStretch() const { return m_autoStretch; }
    void SetAutoStretch(bool value);
    TColor Color() const { return m_color; }
    void SetColor(TColor value);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool value);
    bool PrintableEnabled() const { return m_enabled; }
    void SetPrintableEnabled(bool value) { m_enabled = value; }
    QString Hint() const { return m_hint; }
    void SetHint(const QString& value) { m_hint = value; }

    // The band the printable stands on and its report; null when none.
    TQRCustomBand* ParentBand() const;
    TQuickRep* ParentReport() const;
    int ReportZoom() const;

    // What the design surface shows (caption, field, expression ...).
    virtual QString DesignText() const;
    // Background (unless left out), contents and frame into `rect`.
    void Paint(QPainter& painter, const QRectF& rect, const QString& text, double scale,
               TQRPaintMode mode = TQRPaintMode::Design, bool background = true) const;
    // The background is an opaque plain white fill.
    bool WhiteBackground() const;
    // The contents alone (text, shape, picture), inside `rect`.
    virtual void PaintContents(QPainter& painter, const QRectF& rect, const QString& text,
                               double scale, TQRPaintMode mode) const;
    // The height in design pixels the contents need at `width` design pixels (stretching);
    // the printable's own height for printables that do not stretch.
    virtual double ContentHeight(const QString& text, double width) const;

    // Around a report run.
    virtual void Prepare() {}
    virtual void Unprepare() {}

    // Geometry.
    void SetBounds(int left, int top, int width, int height) override;
    // Moves the widget to its design box at the report's zoom.
    void UpdateGeometry();
    // A box in tenths of a millimetre (on the band) in pixels at the report's zoom.
    QRect PixelBox(const QRectF& box) const;
    // Where the design surface shows the printable (tenths of a millimetre, on its band): its
    // Size; a label that sizes itself shows the box it prints in.
    virtual QRectF DesignBox() const;
    // The band's size changed: aligned printables follow.
    virtual void BandResized();
    // Re-aligns to the band when AlignToBand is on.
    virtual void Realign();

    // TQRSizeHost
    TQRUnit SizeUnits() const override;
    void SizeChanged() override;
    bool SizeReading() const override;
    // TQRFontFollower
    void ParentFontChanged() override;

    void SetParentComponent(TComponent* parent) override;
    void Loaded() override;

protected:
    // Fills the background unless transparent.
    void PaintBackground(QPainter& painter, const QRectF& rect) const;
    virtual void FontChanged();
    // Labels size themselves to their text.
    virtual void AdjustSize() {}
    bool Reading() const { return ComponentState().testFlag(csReading); }
    void paintEvent(QPaintEvent* event) override;
    // Put on another band or report: follow its font and zoom.
    bool event(QEvent* event) override;

private:
    TQRFrame* m_frame;
    TQRSize* m_size;
    TFont* m_font;
    TAlignment m_alignment = taLeftJustify;
    bool m_alignToBand = false;
    bool m_autoSize = false;
    bool m_autoStretch = false;
    TColor m_color = clWhite;
    bool m_transparent = false;
    bool m_parentFont = true;
    bool m_syncingFont = false;
    bool m_placing = false;
    bool m_enabled = true;
    QString m_hint;
};
