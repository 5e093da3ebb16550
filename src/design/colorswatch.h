#pragma once

#include "platform/components/graphics.h"

#include <QFrame>

// A small framed patch showing a colour, as dialogs and panels show a frame or font colour
// beside the button that changes it.
class TColorSwatch : public QFrame
{
    Q_OBJECT

public:
    explicit TColorSwatch(QWidget* parent = nullptr);

    TColor Color() const { return m_color; }
    void SetColor(TColor color);

    QSize sizeHint() const override { return {36, 20}; }

signals:
    void ColorChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor m_color = clBlack;
};
