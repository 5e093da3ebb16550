#pragma once

#include "platform/db/dataset.h"
#include "qrpicture.h"
#include "qrprintable.h"

// Draws `image` into `rect` as an image printable does: stretched to the box, centred, or at
// its natural size (96 per inch, times `scale`) from the top left corner.
void PaintPicture(QPainter& painter, const QRectF& rect, const QImage& image, double scale,
                  bool center, bool stretch);
// The stand-in for a missing picture: a light box with `caption`.
// The caption of a stored picture that cannot be drawn here ("TMetafile (not shown)").
QString UndrawnPictureCaption(const QString& format);
void PaintPicturePlaceholder(QPainter& painter, const QRectF& rect, const QString& caption,
                             double scale);

// A fixed picture.
class TQRImage : public TQRPrintable
{
    Q_OBJECT
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool Center READ Center WRITE SetCenter)
    Q_PROPERTY(TPicture* Picture READ Picture CONSTANT)
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_CLASSINFO("AlwaysStored", "AutoSize Stretch")

public:
    static constexpr int DefaultSize = 105;

    explicit TQRImage(TComponent* owner = nullptr);

    bool Center() const { return m_center; }
    void SetCenter(bool value);
    TPicture* Picture() const { return m_picture; }
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool value);

    QString DesignText() const override { return QString(); }
    void PaintContents(QPainter& painter, const QRectF& rect, const QString& text, double scale,
                       TQRPaintMode mode) const override;

protected:
    // With AutoSize the box takes the picture's natural size.
    void AdjustSize() override;

private:
    TPicture* m_picture;
    bool m_center = false;
    bool m_stretch = false;
};

// The picture in a field of a data set. The engine paints the record's picture with
// PaintImage; the design surface shows the field.
class TQRDBImage : public TQRPrintable
{
    Q_OBJECT
    Q_PROPERTY(bool Center READ Center WRITE SetCenter)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(TDataSet* DataSet READ DataSet WRITE SetDataSet)
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_CLASSINFO("AlwaysStored", "Stretch")

public:
    explicit TQRDBImage(TComponent* owner = nullptr);

    bool Center() const { return m_center; }
    void SetCenter(bool value);
    QString DataField() const { return m_dataField; }
    void SetDataField(const QString& value);
    TDataSet* DataSet() const { return m_dataSet.get(); }
    void SetDataSet(TDataSet* value);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool value);

    // "[Field]", the name without a field.
    QString DesignText() const override;
    void PaintContents(QPainter& painter, const QRectF& rect, const QString& text, double scale,
                       TQRPaintMode mode) const override;
    // The printed picture, with this printable's background and frame.
    void PaintImage(QPainter& painter, const QRectF& rect, const QImage& image, double scale) const;

private:
    bool m_center = false;
    QString m_dataField;
    TComponentRef<TDataSet> m_dataSet;
    bool m_stretch = false;
};
