#pragma once

#include "platform/components/persistent.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// A picture of an image printable, kept as the bytes and format class a report file stores
// (`Picture.Data`: the class name as a short string, then the class's own data), so that an
// untouched picture writes back exactly as read. Decoded once for painting.
class TPicture : public TPersistent
{
    Q_OBJECT

public:
    // A picture larger than this is refused: report files are not image stores.
    static constexpr qsizetype MaxDataSize = 64 * 1024 * 1024;

    using TPersistent::TPersistent;

    bool IsEmpty() const { return m_format.isEmpty(); }
    // "TBitmap", "TIcon", "TMetafile", "TJPEGImage", "TPngImage"; empty when there is none.
    QString Format() const { return m_format; }
    // The image file bytes (BMP, ICO, JPEG, PNG, WMF/EMF), without the stream's framing.
    QByteArray ImageBytes() const { return m_image; }
    // The decoded image; null for formats Qt cannot draw (metafiles) or broken data.
    const QImage& Image() const;
    QSize NaturalSize() const;

    // Takes an image file (BMP, ICO, EMF, WMF, JPEG, PNG, GIF, SVG); the format follows the
    // extension. False when the file cannot be read or is no picture; the picture is then
    // unchanged and `error` says why.
    bool LoadFromFile(const QString& fileName, QString* error = nullptr);
    void SetImage(const QString& format, const QByteArray& imageBytes);
    void Clear();

    // The stream form (`Picture.Data`) and back; false for data that does not parse.
    QByteArray StreamData() const;
    bool SetStreamData(const QByteArray& data);

    void Assign(const TPersistent* source) override;
    void DefineProperties(TFiler& filer) override;

private:
    bool LoadConverted(const QByteArray& bytes, const QByteArray& format, QString* error);

    QString m_format;
    QByteArray m_image;
    QByteArray m_streamData; // as read, written back unchanged
    mutable QImage m_decoded;
    mutable bool m_decodedValid = false;
};
