#include "qrimage.h"

#include "qrunits.h"

#include <QPainter>
#include <cmath>

void PaintPicture(QPainter& painter, const QRectF& rect, const QImage& image, double scale,
                  bool center, bool stretch)
{
    if (image.isNull() || rect.isEmpty())
        return;
    painter.save();
    // At natural size an image can be larger than the box; the clip cuts it there, within any clip
    // already set.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (stretch) {
        painter.drawImage(rect, image);
    } else {
        // Natural size: the image's own resolution when it has one, 96 per inch otherwise.
        double dpiX = image.dotsPerMeterX() * 0.0254;
        // Each axis is judged on its own, and a resolution outside 10 to 10000 per inch counts as
        // not given. An image 600 pixels wide at 300 per inch takes 600 * 96 / 300 = 192 design
        // pixels, or 384 device units at scale 2.
        double dpiY = image.dotsPerMeterY() * 0.0254;
        if (dpiX < 10 || dpiX > 10000)
            dpiX = QRUnits::DesignPixelsPerInch;
        if (dpiY < 10 || dpiY > 10000)
            dpiY = QRUnits::DesignPixelsPerInch;
        const QSizeF size(image.width() * QRUnits::DesignPixelsPerInch / dpiX * scale,
                          image.height() * QRUnits::DesignPixelsPerInch / dpiY * scale);
        QPointF origin = rect.topLeft();
        // For an image larger than the box the origin falls outside it, so both sides are cut
        // equally.
        if (center)
            origin = rect.center() - QPointF(size.width() / 2, size.height() / 2);
        painter.drawImage(QRectF(origin, size), image);
    }
    painter.restore();
}

QString UndrawnPictureCaption(const QString& format)
{
    return format + QStringLiteral(" (not shown)");
}

void PaintPicturePlaceholder(QPainter& painter, const QRectF& rect, const QString& caption,
                             double scale)
{
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(rect, QColor(0xF2, 0xF4, 0xF8));
    QPen pen(QColor(0xA8, 0xB0, 0xC0));
    // A cosmetic pen keeps its width whatever transform the painter carries.
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    // A small landscape: a sun and two hills, centred.
    const double unit = std::min(rect.width(), rect.height()) / 4.0;
    // The drawing is left out when the shorter side is under 12 device units. With a caption it
    // moves up half a unit to leave room below.
    if (unit >= 3) {
        const QPointF c = rect.center() - QPointF(0, caption.isEmpty() ? 0 : unit * 0.5);
        const QRectF picture(c.x() - unit, c.y() - unit * 0.75, unit * 2, unit * 1.5);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.drawRect(picture);
        painter.setBrush(QColor(0xA8, 0xB0, 0xC0));
        painter.drawEllipse(QPointF(picture.left() + unit * 0.5, picture.top() + unit * 0.45),
                            unit * 0.2, unit * 0.2);
        QPolygonF hills;
        hills << QPointF(picture.left(), picture.bottom())
              << QPointF(picture.left() + unit * 0.7, picture.top() + unit * 0.7)
              << QPointF(picture.left() + unit * 1.1, picture.top() + unit * 1.05)
              << QPointF(picture.left() + unit * 1.5, picture.top() + unit * 0.55)
              << QPointF(picture.right(), picture.bottom());
        painter.drawPolygon(hills);
    }
    if (!caption.isEmpty()) {
        QFont font(TFont::SubstituteFamily(QStringLiteral("Arial")));
        // Ten design pixels, but at least 6 device pixels: scale 0.5 would give 5 and is raised to
        // 6.
        font.setPixelSize(std::max(6, int(std::lround(10 * scale))));
        painter.setFont(font);
        painter.setPen(QColor(0x60, 0x68, 0x78));
        painter.drawText(rect.adjusted(2 * scale, 0, -2 * scale, -2 * scale),
                         Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, caption);
    }
    painter.restore();
}

// ---- TQRImage

TQRImage::TQRImage(TComponent* owner) : TQRPrintable(owner), m_picture(new TPicture(this))
{
    connect(m_picture, &TPersistent::Changed, this, [this] {
        // While a report is being read the size from the file must stand, so the picture arriving
        // does not resize the box.
        if (!Reading())
            AdjustSize();
        update();
    });
    const long double size = QRUnits::PixelsToTenthMM(DefaultSize, 100);
    Size()->SetValues(size, 0, 0, size);
    SetTransparent(true);
}

void TQRImage::SetCenter(bool value)
{
    // Matters only while Stretch is off, since a stretched image fills the box anyway.
    m_center = value;
    update();
}

void TQRImage::SetStretch(bool value)
{
    m_stretch = value;
    update();
}

void TQRImage::AdjustSize()
{
    if (!AutoSize() || Reading())
        return;
    // Without a natural size the box keeps its present one instead of collapsing to nothing.
    const QSize natural = m_picture->NaturalSize();
    if (natural.isEmpty())
        return;
    // Converted at zoom 100, not at the report's zoom, so zooming the view does not alter the size
    // that is kept.
    Size()->SetHeightValue(QRUnits::PixelsToTenthMM(natural.height(), 100));
    Size()->SetWidthValue(QRUnits::PixelsToTenthMM(natural.width(), 100));
}

void TQRImage::PaintContents(QPainter& painter, const QRectF& rect, const QString&, double scale,
                             TQRPaintMode mode) const
{
    // An empty picture shows its control's name in design mode and leaves no mark in other modes.
    const QImage& image = m_picture->Image();
    if (!image.isNull())
        PaintPicture(painter, rect, image, scale, m_center, m_stretch);
    else if (!m_picture->IsEmpty())
        // A picture Qt cannot draw (a metafile) is kept as it is; the page shows where it is.
        PaintPicturePlaceholder(painter, rect, UndrawnPictureCaption(m_picture->Format()), scale);
    else if (mode == TQRPaintMode::Design)
        PaintPicturePlaceholder(painter, rect, Name(), scale);
}

// ---- TQRDBImage

TQRDBImage::TQRDBImage(TComponent* owner) : TQRPrintable(owner), m_dataSet([this] { update(); })
{
    const long double size = QRUnits::PixelsToTenthMM(TQRImage::DefaultSize, 100);
    Size()->SetValues(size, 0, 0, size);
    SetTransparent(true);
}

void TQRDBImage::SetCenter(bool value)
{
    m_center = value;
    update();
}

void TQRDBImage::SetDataField(const QString& value)
{
    m_dataField = value;
    update();
}

void TQRDBImage::SetDataSet(TDataSet* value)
{
    m_dataSet = value;
    update();
}

void TQRDBImage::SetStretch(bool value)
{
    m_stretch = value;
    update();
}

QString TQRDBImage::DesignText() const
{
    return m_dataField.isEmpty() ? Name() : u'[' + m_dataField + u']';
}

void TQRDBImage::PaintContents(QPainter& painter, const QRectF& rect, const QString& text,
                               double scale, TQRPaintMode mode) const
{
    // Outside design mode nothing is drawn here, because the record's image is not known to this
    // method.
    if (mode == TQRPaintMode::Design)
        PaintPicturePlaceholder(painter, rect, text, scale);
}

void TQRDBImage::PaintImage(QPainter& painter, const QRectF& rect, const QImage& image,
                            double scale) const
{
    // The order matters: the background lies under the picture and the frame goes over its edges.
    // A null image still gets both, as PaintPicture then returns without drawing.
    PaintBackground(painter, rect);
    PaintPicture(painter, rect, image, scale, m_center, m_stretch);
    Frame()->Paint(painter, rect, scale);
}
