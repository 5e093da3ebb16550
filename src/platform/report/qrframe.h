#pragma once

#include "platform/components/graphics.h"

#include <QRectF>

class QPainter;

// The frame of a report control: which sides are drawn, with which pen.
class TQRFrame : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool DrawTop READ DrawTop WRITE SetDrawTop)
    Q_PROPERTY(bool DrawBottom READ DrawBottom WRITE SetDrawBottom)
    Q_PROPERTY(bool DrawLeft READ DrawLeft WRITE SetDrawLeft)
    Q_PROPERTY(bool DrawRight READ DrawRight WRITE SetDrawRight)
    Q_PROPERTY(TPen::TPenStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    // Report files carry these five lines on every control.
    Q_CLASSINFO("AlwaysStored", "Color DrawTop DrawBottom DrawLeft DrawRight")

public:
    explicit TQRFrame(QObject* parent = nullptr);

    TColor Color() const { return m_color; }
    void SetColor(TColor value);
    bool DrawTop() const { return m_top; }
    void SetDrawTop(bool value);
    bool DrawBottom() const { return m_bottom; }
    void SetDrawBottom(bool value);
    bool DrawLeft() const { return m_left; }
    void SetDrawLeft(bool value);
    bool DrawRight() const { return m_right; }
    void SetDrawRight(bool value);
    TPenStyle Style() const { return m_style; }
    void SetStyle(TPenStyle value);
    int Width() const { return m_width; }
    // Clamped to 0..100.
    void SetWidth(int value);

    bool AnyFrame() const { return m_top || m_bottom || m_left || m_right; }
    // Draws the sides asked for along the inside of `rect` (device units); `scale` is device
    // units per design pixel, so a width of 2 stays 2 design pixels at every zoom.
    void Paint(QPainter& painter, const QRectF& rect, double scale) const;

private:
    template <class T> void change(T& field, T value);

    TColor m_color = clBlack;
    bool m_top = false;
    bool m_bottom = false;
    bool m_left = false;
    bool m_right = false;
    TPenStyle m_style = TPen::psSolid;
    int m_width = 1;
};
