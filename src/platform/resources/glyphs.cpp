/*
 * Turns a glyph name into a picture drawn from an SVG resource. GlyphResourcePath checks the name
 * and finds the file, and the other lookups go through it. Drawing ends in renderGlyph, which
 * rasterises at the device size, greys the result for disabled buttons and keeps it in the
 * application-wide QPixmapCache. GlyphIcon hands QIcon an engine that comes back to renderGlyph
 * for whatever size is asked.
 */
#include "glyphs.h"

#include <QDir>
#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace {

const QString glyphFolder = QStringLiteral(":/glyphs/");

// Resource names are identifiers; anything else (a path, a dot) names no glyph.
bool isGlyphName(const QString& name)
{
    if (name.isEmpty() || name.size() > 64)
        return false;
    for (const QChar c : name) {
        const bool ok = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                        (c >= u'0' && c <= u'9') || c == u'_';
        if (!ok)
            return false;
    }
    return true;
}

// Disabled buttons show the glyph as a pale grey silhouette of itself.
void greyOut(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int alpha = qAlpha(p);
            if (alpha == 0)
                continue;
            // Work on the straight colour: the image is premultiplied.
            const int grey =
                qGray(qRed(p) * 255 / alpha, qGreen(p) * 255 / alpha, qBlue(p) * 255 / alpha);
            // Lifts the grey into the range 112 (black) to 239 (white), so dark glyphs turn pale
            // too.
            const int light = 112 + grey / 2;
            // An opaque pixel (255) goes down to 140. The colour is then multiplied by this new
            // alpha, because the image must stay premultiplied: a white pixel is stored as 239 *
            // 140 / 255 = 131.
            const int a = alpha * 11 / 20;
            line[x] = qRgba(light * a / 255, light * a / 255, light * a / 255, a);
        }
    }
}

QPixmap renderGlyph(const QString& path, const QSize& size, QIcon::Mode mode, qreal dpr)
{
    if (size.isEmpty() || dpr <= 0)
        return {};
    // A 20 x 20 request at ratio 1.5 is drawn with 30 x 30 pixels. The bound keeps a huge request
    // from allocating a huge image.
    const QSize device = (QSizeF(size) * dpr).toSize().boundedTo(QSize(1024, 1024));
    if (device.isEmpty())
        return {};
    // The ratio is left out, since requests of equal device size share the same pixels. Modes
    // other than Disabled look alike and share one entry.
    const QString key = QStringLiteral("kelglyph|%1|%2x%3|%4")
                            .arg(path)
                            .arg(device.width())
                            .arg(device.height())
                            .arg(int(mode == QIcon::Disabled));
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) {
        // The cached pixels may have been drawn for another ratio, so this copy is marked with the
        // caller's.
        cached.setDevicePixelRatio(dpr);
        return cached;
    }

    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the SVG does not have to cover them all.
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is greyed and moved away.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Glyphs are square; a non-square request centres the square in it.
        const int side = qMin(device.width(), device.height());
        // A 40 x 20 request gives a square of 20 that starts at x = 10.
        const QRect target((device.width() - side) / 2, (device.height() - side) / 2, side, side);
        renderer.render(&painter, target);
    }
    if (mode == QIcon::Disabled)
        greyOut(image);
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    QPixmapCache::insert(key, pixmap);
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

// Draws the SVG afresh at whatever size a button asks for, so glyphs stay sharp at 20, 25 or 28.
class GlyphIconEngine final : public QIconEngine
{
public:
    explicit GlyphIconEngine(QString path) : m_path(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, renderGlyph(m_path, rect.size(), mode, dpr));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        return renderGlyph(m_path, size, mode, 1.0);
    }
    // QIcon passes the size here in device pixels already.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        QPixmap pixmap = renderGlyph(m_path, size, mode, 1.0);
        // The pixels are already at device size; the mark only tells QIcon how large they are in
        // logical units.
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new GlyphIconEngine(m_path); }
    QString key() const override { return QStringLiteral("KelGlyph"); }
    // GlyphIcon makes an engine only for a path that exists, so there is something to draw.
    bool isNull() override { return false; }

private:
    QString m_path;
};

} // namespace

QString GlyphResourcePath(const QString& name)
{
    // Checked before the path is built, so a name cannot lead out of the glyph folder.
    if (!isGlyphName(name))
        return {};
    const QString path = glyphFolder + name.toUpper() + QStringLiteral(".svg");
    return QFile::exists(path) ? path : QString();
}

bool GlyphExists(const QString& name)
{
    return !GlyphResourcePath(name).isEmpty();
}

QPixmap GlyphPixmap(const QString& name, const QSize& size, qreal devicePixelRatio)
{
    const QString path = GlyphResourcePath(name);
    if (path.isEmpty())
        return {};
    return renderGlyph(path, size, QIcon::Normal, devicePixelRatio);
}

QIcon GlyphIcon(const QString& name)
{
    const QString path = GlyphResourcePath(name);
    if (path.isEmpty())
        return {};
    // The icon takes ownership of the engine.
    return QIcon(new GlyphIconEngine(path));
}

QStringList GlyphNames()
{
    QStringList names;
    const QStringList files =
        QDir(glyphFolder).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    for (const QString& file : files)
        names.append(file.chopped(4).toUpper());
    // Sorted again, as the upper-casing may have changed the order the folder listing gave.
    names.sort();
    return names;
}

QString GlyphMissingMessage(const QString& name)
{
    return QStringLiteral("BITMAP ") + name + QStringLiteral(" not found in resource");
}
