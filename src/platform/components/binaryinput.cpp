/*
 * Decodes a binary component stream through a cursor that moves forward as values are read.
 * Fixed-width and counted reads check the bytes left first; value reads take a type byte and then
 * the body that type calls for. The skip methods combine these to walk whole objects recursively,
 * which lets a caller pass over content it does not want. Failures throw EReadError and do not
 * restore the cursor, so a caller that wants to try again must save Position beforehand.
 */
#include "binaryinput.h"

#include "exceptions.h"
#include "extended.h"
#include "windows1252.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

// Clamping keeps m_pos between 0 and the data size, so BytesLeft is never negative; the later
// bounds checks rely on that.
TBinaryInput::TBinaryInput(const QByteArray& data, qsizetype offset)
    : m_data(data), m_pos(std::clamp<qsizetype>(offset, 0, data.size()))
{
}

void TBinaryInput::SetPosition(qsizetype position)
{
    m_pos = std::clamp<qsizetype>(position, 0, m_data.size());
}

void TBinaryInput::Error(const QString& what) const
{
    ErrorAt(m_pos, what);
}

void TBinaryInput::ErrorAt(qsizetype offset, const QString& what) const
{
    throw EReadError(QStringLiteral("%1 at offset %2").arg(what).arg(offset));
}

void TBinaryInput::CheckDepth(int depth) const
{
    // A depth equal to the limit still passes. The check bounds the recursion of the skip methods,
    // whose nesting is dictated by the input.
    if (depth > MaxStreamNesting)
        Error(QStringLiteral("Stream nested more than %1 levels deep").arg(MaxStreamNesting));
}

quint8 TBinaryInput::ReadByte()
{
    if (m_pos >= m_data.size())
        Error(QStringLiteral("Stream read error: unexpected end of data"));
    return static_cast<quint8>(m_data[m_pos++]);
}

quint8 TBinaryInput::PeekByte() const
{
    if (m_pos >= m_data.size())
        Error(QStringLiteral("Stream read error: unexpected end of data"));
    return static_cast<quint8>(m_data[m_pos]);
}

namespace {
// Copies with memcpy because a value may start at any offset, aligned or not. The caller must have
// checked that sizeof(T) bytes are left.
template <class T> T readLittleEndian(const QByteArray& data, qsizetype pos)
{
    T value;
    std::memcpy(&value, data.constData() + pos, sizeof(T));
    return qFromLittleEndian(value);
}
} // namespace

qint16 TBinaryInput::ReadInt16()
{
    if (BytesLeft() < 2)
        Error(QStringLiteral("Stream read error: 16-bit integer cut off"));
    const auto value = readLittleEndian<qint16>(m_data, m_pos);
    m_pos += 2;
    return value;
}

qint32 TBinaryInput::ReadInt32()
{
    if (BytesLeft() < 4)
        Error(QStringLiteral("Stream read error: 32-bit integer cut off"));
    const auto value = readLittleEndian<qint32>(m_data, m_pos);
    m_pos += 4;
    return value;
}

qint64 TBinaryInput::ReadInt64()
{
    if (BytesLeft() < 8)
        Error(QStringLiteral("Stream read error: 64-bit integer cut off"));
    const auto value = readLittleEndian<qint64>(m_data, m_pos);
    m_pos += 8;
    return value;
}

float TBinaryInput::ReadSingleRaw()
{
    // ReadInt32 supplies the bounds check and the byte order; the bits are then copied unchanged,
    // since a numeric conversion would alter the value.
    const quint32 bits = quint32(ReadInt32());
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double TBinaryInput::ReadDoubleRaw()
{
    const quint64 bits = quint64(ReadInt64());
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

long double TBinaryInput::ReadExtendedRaw()
{
    // ExtendedFromBytes gets a bare pointer without a length, so the size has to be checked here.
    if (BytesLeft() < ExtendedSize)
        Error(QStringLiteral("Stream read error: extended number cut off"));
    const long double value =
        ExtendedFromBytes(reinterpret_cast<const unsigned char*>(m_data.constData() + m_pos));
    m_pos += ExtendedSize;
    return value;
}

QByteArray TBinaryInput::ReadBytes(qint64 count, const char* what)
{
    // The count is signed and 64 bits wide so that a negative length read from the stream is
    // refused here, before any bytes are copied.
    if (count < 0 || count > BytesLeft())
        Error(QStringLiteral("Stream read error: %1 of %2 bytes is longer than the %3 bytes left")
                  .arg(QLatin1String(what))
                  .arg(count)
                  .arg(BytesLeft()));
    QByteArray bytes = m_data.mid(m_pos, count);
    m_pos += count;
    return bytes;
}

QByteArray TBinaryInput::ReadShortString()
{
    // The length byte allows 0 to 255 bytes. An empty string is a lone zero byte, which is why
    // zero can end property lists and sets.
    const quint8 length = ReadByte();
    return ReadBytes(length, "name");
}

TValueType TBinaryInput::ReadValueType()
{
    // Remembered because ReadByte moves the cursor; the error should give the offset of the type
    // byte itself.
    const qsizetype at = m_pos;
    const quint8 type = ReadByte();
    if (type > quint8(TValueType::vaDouble))
        ErrorAt(at, QStringLiteral("Invalid value type %1").arg(type));
    return TValueType(type);
}

TValueType TBinaryInput::PeekValueType() const
{
    const quint8 type = PeekByte();
    // Peeking leaves the cursor on the type byte, so plain Error already reports the right offset.
    if (type > quint8(TValueType::vaDouble))
        Error(QStringLiteral("Invalid value type %1").arg(type));
    return TValueType(type);
}

bool TBinaryInput::HasSignatureAt(qsizetype offset) const
{
    // The range tests must come first: they keep memcmp from reading outside the data for any
    // offset passed in.
    return offset >= 0 && offset + 4 <= m_data.size() &&
           std::memcmp(m_data.constData() + offset, FilerSignature, 4) == 0;
}

qsizetype TBinaryInput::ResourceStreamStart(qsizetype offset) const
{
    // FF, the resource type 000A as a word, the resource name (FF and a word, or NUL-terminated
    // text), the flags word and the data size as a double word; then the stream.
    const auto byteAt = [this](qsizetype at) { return quint8(m_data.at(at)); };
    // Example with the name "AB" at offset 0: the type takes 3 bytes, the name and its NUL end at
    // 6, flags and size take 6 more, so the stream is expected at 12.
    qsizetype at = offset;
    if (at + 3 > m_data.size() || byteAt(at) != 0xFF || byteAt(at + 1) != 0x0A ||
        byteAt(at + 2) != 0x00)
        return -1;
    at += 3;
    if (at < m_data.size() && byteAt(at) == 0xFF) {
        // A numeric name is the FF marker and a two-byte word.
        at += 3;
    } else {
        const qsizetype nameEnd = m_data.indexOf('\0', at);
        if (nameEnd < 0 || nameEnd - at > 255)
            return -1;
        at = nameEnd + 1;
    }
    // Flags and size are stepped over unread. This may run past the end, which HasSignatureAt
    // answers with false.
    at += 2 + 4;
    return HasSignatureAt(at) ? at : -1;
}

void TBinaryInput::ReadSignature()
{
    // Binary forms as resource files keep the stream behind a 16-bit resource header.
    if (const qsizetype start = ResourceStreamStart(m_pos); start >= 0)
        m_pos = start;
    // Without a resource header the cursor has not moved, so the signature must stand exactly
    // where reading began.
    if (!HasSignatureAt(m_pos))
        Error(QStringLiteral("Invalid stream format: no component stream signature"));
    m_pos += 4;
}

TBinaryInput::Header TBinaryInput::ReadHeader()
{
    Header header;
    // A high nibble of F marks a prefix byte whose low nibble holds the flags: 0xF2 gives flags 2.
    // Any other byte is already the length of the class name and must stay unread.
    if ((PeekByte() & 0xF0) == 0xF0) {
        header.flags = TFilerFlags(ReadByte() & 0x0F);
        if (header.flags.testFlag(ffChildPos)) {
            const TValueType type = ReadValueType();
            if (!IsIntegerValue(type))
                Error(QStringLiteral("Invalid child position"));
            header.position = ReadIntegerBody(type);
        }
    }
    // Kept so that an empty class name is reported at its length byte. The component name, in
    // contrast, may be empty.
    const qsizetype classAt = m_pos;
    header.className = QString::fromLatin1(ReadShortString());
    if (header.className.isEmpty())
        ErrorAt(classAt, QStringLiteral("Invalid stream format: empty class name"));
    header.name = QString::fromLatin1(ReadShortString());
    return header;
}

bool IsIntegerValue(TValueType type)
{
    return type == TValueType::vaInt8 || type == TValueType::vaInt16 ||
           type == TValueType::vaInt32 || type == TValueType::vaInt64;
}

bool IsStringValue(TValueType type)
{
    return type == TValueType::vaString || type == TValueType::vaLString ||
           type == TValueType::vaWString || type == TValueType::vaUTF8String;
}

QString ValueTypeName(TValueType type)
{
    // Indexed by the numeric value of TValueType, so the order here must follow the enumeration.
    static const char* const names[] = {
        "Null",     "List", "Int8",    "Int16", "Int32",      "Extended", "String",     "Ident",
        "False",    "True", "Binary",  "Set",   "LString",    "Nil",      "Collection", "Single",
        "Currency", "Date", "WString", "Int64", "UTF8String", "Double"};
    const auto index = quint8(type);
    return index < std::size(names) ? QString::fromLatin1(names[index]) : QStringLiteral("?");
}

qint64 TBinaryInput::ReadIntegerBody(TValueType type)
{
    switch (type) {
    case TValueType::vaInt8:
        // The cast through qint8 keeps the sign: byte 0xFF becomes -1, not 255.
        return qint8(ReadByte());
    case TValueType::vaInt16:
        return ReadInt16();
    case TValueType::vaInt32:
        return ReadInt32();
    case TValueType::vaInt64:
        return ReadInt64();
    default:
        Error(QStringLiteral("Invalid property value: integer expected, found %1")
                  .arg(ValueTypeName(type)));
    }
}

QString TBinaryInput::ReadStringBody(TValueType type)
{
    switch (type) {
    case TValueType::vaString:
        // The short kind has a one-byte length, the other three a 32-bit one.
        return FromWindows1252(ReadBytes(ReadByte(), "string"));
    case TValueType::vaLString:
        return FromWindows1252(ReadBytes(ReadInt32(), "string"));
    case TValueType::vaUTF8String:
        return QString::fromUtf8(ReadBytes(ReadInt32(), "string"));
    case TValueType::vaWString: {
        const qint32 count = ReadInt32();
        // The count is in UTF-16 units. Widening it before doubling avoids 32-bit overflow, and
        // checking it here prevents a huge allocation for `text`.
        if (count < 0 || qint64(count) * 2 > BytesLeft())
            Error(QStringLiteral("Stream read error: wide string of %1 characters is longer "
                                 "than the %2 bytes left")
                      .arg(count)
                      .arg(BytesLeft()));
        const QByteArray bytes = ReadBytes(qint64(count) * 2, "wide string");
        QString text(count, Qt::Uninitialized);
        // Each unit is stored low byte first: 41 00 becomes U+0041.
        for (qint32 i = 0; i < count; ++i)
            text[i] = QChar(char16_t(quint8(bytes[2 * i]) | (quint8(bytes[2 * i + 1]) << 8)));
        return text;
    }
    default:
        Error(QStringLiteral("Invalid property value: string expected, found %1")
                  .arg(ValueTypeName(type)));
    }
}

// Walks header, properties and children in stream order. A zero byte ends the properties, because
// a property name is not empty, and another ends the children, because ReadHeader refuses an empty
// class name. Both terminators are consumed, leaving the cursor just behind the object.
void TBinaryInput::SkipObject(int depth)
{
    CheckDepth(depth);
    ReadHeader();
    while (PeekByte() != 0) {
        ReadShortString();
        SkipValue(depth + 1);
    }
    ReadByte();
    while (PeekByte() != 0)
        SkipObject(depth + 1);
    ReadByte();
}

void TBinaryInput::SkipValue(int depth)
{
    SkipValueBody(ReadValueType(), depth);
}

void TBinaryInput::SkipValueBody(TValueType type, int depth)
{
    // Values nest through lists and collections, so they share the depth limit with objects.
    CheckDepth(depth);
    switch (type) {
    case TValueType::vaNull:
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaNil:
        return;
    case TValueType::vaList:
        // vaNull is the terminator here, so it cannot occur as an element of a list.
        while (PeekValueType() != TValueType::vaNull)
            SkipValue(depth + 1);
        ReadByte();
        return;
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
    case TValueType::vaInt64:
        ReadIntegerBody(type);
        return;
    case TValueType::vaExtended:
        ReadBytes(ExtendedSize, "extended number");
        return;
    case TValueType::vaSingle:
        ReadBytes(4, "single number");
        return;
    case TValueType::vaCurrency:
    case TValueType::vaDate:
    case TValueType::vaDouble:
        ReadBytes(8, "number");
        return;
    case TValueType::vaString:
    case TValueType::vaLString:
    case TValueType::vaWString:
    case TValueType::vaUTF8String:
        // Decoded only to be dropped; this keeps the length rules for strings in one place.
        ReadStringBody(type);
        return;
    case TValueType::vaIdent:
        ReadShortString();
        return;
    case TValueType::vaBinary:
        // A negative size is rejected by ReadBytes.
        ReadBytes(ReadInt32(), "binary data");
        return;
    case TValueType::vaSet:
        // The condition does the work: it consumes each element name and finally the empty one
        // that ends the set.
        while (!ReadShortString().isEmpty()) {
        }
        return;
    case TValueType::vaCollection:
        // Each item is an optional integer, a vaList byte and then name and value pairs up to a
        // zero byte. vaNull in place of an item ends the collection.
        while (PeekValueType() != TValueType::vaNull) {
            if (IsIntegerValue(PeekValueType()))
                ReadIntegerBody(ReadValueType());
            if (ReadValueType() != TValueType::vaList)
                Error(QStringLiteral("Invalid stream format: collection item expected"));
            while (PeekByte() != 0) {
                ReadShortString();
                SkipValue(depth + 1);
            }
            // Consumes the end of this item; the read after the loop consumes the end of the
            // collection.
            ReadByte();
        }
        ReadByte();
        return;
    }
}
