#pragma once

#include "qrprintable.h"

// A rectangle, circle or line drawn with a pen and a brush.
class TQRShape : public TQRPrintable
{
    Q_OBJECT
    Q_PROPERTY(TBrush* Brush READ Brush CONSTANT)
    Q_PROPERTY(TPen* Pen READ Pen CONSTANT)
    Q_PROPERTY(QRTypes::TQRShapeType Shape READ Shape WRITE SetShape)
    Q_PROPERTY(int VertAdjust READ VertAdjust WRITE SetVertAdjust)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_CLASSINFO("AlwaysStored", "Shape VertAdjust")

public:
    static constexpr int DefaultSize = 65;

    explicit TQRShape(TComponent* owner = nullptr);

    TBrush* Brush() const { return m_brush; }
    TPen* Pen() const { return m_pen; }
    TQRShapeType Shape() const { return m_shape; }
    void SetShape(TQRShapeType value);
    // Shifts the lines of the line shapes down by that many pixels.
    int VertAdjust() const { return m_vertAdjust; }
    void SetVertAdjust(int value);

    QString DesignText() const override { return QString(); }
    void PaintContents(QPainter& painter, const QRectF& rect, const QString& text, double scale,
                       TQRPaintMode mode) const override;

private:
    TBrush* m_brush;
    TPen* m_pen;
    TQRShapeType m_shape = qrsRectangle;
    int m_vertAdjust = 0;
};
