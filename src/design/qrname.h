#pragma once

#include "platform/components/control.h"
#include "platform/components/graphics.h"

// The design-time label that shows a band's name in its top left corner. It is owned by its
// band (so it is never written with the report) and repaints itself in a colour that stands out
// from the band.
class TQRName : public TControl
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit TQRName(TComponent* owner = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& value);
    TFont* Font() const { return m_font; }

    // White on dark colours, silver on middle ones, black on light ones: the number of the
    // colour's red, green and blue bytes that are 150 or more decides (0, 1, 2 or 3).
    static TColor ContrastColor(TColor background);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Put on a band: show its name at once.
    bool event(QEvent* event) override;

private:
    void fitToCaption();
    TColor backgroundColor() const;

    QString m_caption;
    TFont* m_font;
};
