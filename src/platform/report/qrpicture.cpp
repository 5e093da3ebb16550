/*
 * Holds one report picture in two forms, the bare image bytes and the framed bytes a report file
 * stores, and converts between them. Loading a file or a stream sets the format and bytes, drops
 * the decoded image and emits Changed; decoding waits until Image() is asked for. The framed form
 * is kept when it came from a stream, and StreamData() otherwise builds it. Code that changes the
 * format or bytes must therefore also deal with the kept stream data and the decoded flag.
 */
#include "qrpicture.h"

#include "platform/components/exceptions.h"
#include "platform/components/filer.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

namespace {
// Formats whose data starts with its byte count.
bool hasLengthPrefix(const QString& format)
{
    // Case is ignored, so "ticon" also goes without a count.
    return format.compare(QLatin1String("TIcon"), Qt::CaseInsensitive) != 0;
}
} // namespace

const QImage& TPicture::Image() const
{
    if (!m_decodedValid) {
        // Set before decoding, so broken or refused data leaves a null image and is not tried
        // again on each call until the data is replaced.
        m_decodedValid = true;
        m_decoded = QImage();
        if (!m_image.isEmpty()) {
            QBuffer buffer;
            buffer.setData(m_image);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer);
            // A header may claim a huge picture; refuse what would need more than 256 MB.
            const QSize size = reader.size();
            // At four bytes a pixel the limit is 64M pixels, so 8192 x 8192 just passes. The
            // qint64 cast keeps the product from overflowing int. A size the reader cannot tell is
            // invalid and skips this test.
            if (size.isValid() && qint64(size.width()) * size.height() > 64LL * 1024 * 1024)
                return m_decoded;
            reader.read(&m_decoded);
        }
    }
    return m_decoded;
}

QSize TPicture::NaturalSize() const
{
    return Image().size();
}

void TPicture::SetImage(const QString& format, const QByteArray& imageBytes)
{
    m_format = format;
    m_image = imageBytes;
    // Without this StreamData() would go on returning the old stream instead of framing the new
    // bytes.
    m_streamData.clear();
    m_decodedValid = false;
    emit Changed();
}

void TPicture::Clear()
{
    // The empty format is what IsEmpty() tests.
    SetImage(QString(), QByteArray());
}

bool TPicture::LoadFromFile(const QString& fileName, QString* error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Checked before readAll(), so an oversized file is never pulled into memory.
    if (file.size() > MaxDataSize) {
        if (error)
            *error = QStringLiteral("The picture is too large");
        return false;
    }
    const QByteArray bytes = file.readAll();
    const QString ext = QFileInfo(fileName).suffix().toLower();
    QString format;
    if (ext == QLatin1String("bmp"))
        format = QStringLiteral("TBitmap");
    else if (ext == QLatin1String("ico"))
        format = QStringLiteral("TIcon");
    else if (ext == QLatin1String("emf") || ext == QLatin1String("wmf"))
        format = QStringLiteral("TMetafile");
    else if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        format = QStringLiteral("TJPEGImage");
    else if (ext == QLatin1String("png"))
        format = QStringLiteral("TPngImage");
    else if (ext == QLatin1String("gif") || ext == QLatin1String("svg"))
        return LoadConverted(bytes, ext.toLatin1(), error);
    else {
        if (error)
            *error = QStringLiteral("Unknown picture type");
        return false;
    }
    // Metafiles skip the trial decode because Qt cannot draw them. For the other types the decoded
    // result is thrown away; Image() decodes again when needed.
    if (format != QLatin1String("TMetafile") && QImage::fromData(bytes).isNull()) {
        if (error)
            *error = QStringLiteral("The file holds no readable picture");
        return false;
    }
    SetImage(format, bytes);
    return true;
}

bool TPicture::LoadConverted(const QByteArray& bytes, const QByteArray& format, QString* error)
{
    // Report files know no GIF or SVG picture class: the picture is kept as PNG, the first
    // frame of an animation, a drawing at its own size.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > 64LL * 1024 * 1024) {
        if (error)
            *error = QStringLiteral("The picture is too large");
        return false;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        if (error)
            *error = QStringLiteral("The file holds no readable picture");
        return false;
    }
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    if (!image.save(&out, "PNG")) {
        if (error)
            *error = QStringLiteral("The picture cannot be converted");
        return false;
    }
    // Reached only once the conversion has worked, so each failure above leaves the old picture in
    // place.
    SetImage(QStringLiteral("TPngImage"), png);
    return true;
}

QByteArray TPicture::StreamData() const
{
    if (!m_streamData.isEmpty())
        return m_streamData;
    if (IsEmpty())
        return QByteArray();
    QByteArray data;
    // The length must fit one byte, hence the cut at 255. A TBitmap with 1000 image bytes gives 1
    // + 7 + 4 + 1000 = 1012 bytes.
    const QByteArray name = m_format.toLatin1().left(255);
    data.append(char(name.size()));
    data.append(name);
    if (hasLengthPrefix(m_format)) {
        char count[4];
        qToLittleEndian<quint32>(quint32(m_image.size()), count);
        data.append(count, 4);
    }
    data.append(m_image);
    return data;
}

bool TPicture::SetStreamData(const QByteArray& data)
{
    if (data.isEmpty()) {
        Clear();
        return true;
    }
    // Framing takes at most 1 + 255 + 4 = 260 bytes, so 300 leaves room for a picture of the full
    // MaxDataSize.
    if (data.size() > MaxDataSize + 300)
        return false;
    // Read as unsigned, since a length above 127 would be negative where char is signed.
    const int nameLength = quint8(data.at(0));
    if (nameLength == 0 || data.size() < 1 + nameLength)
        return false;
    const QString format = QString::fromLatin1(data.mid(1, nameLength));
    QByteArray rest = data.mid(1 + nameLength);
    // The count is recognised by its value, not by the class name: it is dropped when it equals
    // the number of bytes after it. In the 1012-byte TBitmap stream 1004 bytes follow the name,
    // and the count 1000 matches 1004 - 4.
    if (rest.size() >= 4) {
        const quint32 count = qFromLittleEndian<quint32>(rest.constData());
        if (qsizetype(count) == rest.size() - 4)
            rest = rest.mid(4);
    }
    m_format = format;
    m_image = rest;
    // Kept with its framing. The members are set directly because SetImage() would clear this
    // copy.
    m_streamData = data;
    m_decodedValid = false;
    emit Changed();
    return true;
}

void TPicture::Assign(const TPersistent* source)
{
    if (auto* other = qobject_cast<const TPicture*>(source)) {
        m_format = other->m_format;
        m_image = other->m_image;
        m_streamData = other->m_streamData;
        // The other picture's decoded image is not taken over; the next Image() call decodes the
        // bytes again.
        m_decodedValid = false;
        emit Changed();
    }
}

void TPicture::DefineProperties(TFiler& filer)
{
    filer.DefineBinaryProperty(
        QStringLiteral("Data"),
        [this](const QByteArray& data) {
            // SetStreamData() returns false before it touches a member, so the old picture is
            // still there when this throws.
            if (!SetStreamData(data))
                throw EReadError(QStringLiteral("Picture.Data holds no picture"));
        },
        [this] { return StreamData(); }, !IsEmpty());
}
