/*
 * Encodes values for the binary component stream by appending them to the caller's byte array.
 * Most values are a type byte followed by their body, with numbers in little-endian order; names
 * in headers and the elements of a set are bare short strings without a type byte. WriteHeader
 * builds on WritePrefix and WriteShortString, and the array only grows, so the order of the calls
 * is the order in the stream.
 */
#include "binaryoutput.h"

#include "exceptions.h"
#include "extended.h"

#include <QtEndian>
#include <cstring>
#include <limits>

void TBinaryOutput::WriteSignature()
{
    m_out.append(FilerSignature, 4);
}

void TBinaryOutput::WriteValue(TValueType type)
{
    m_out.append(char(type));
}

void TBinaryOutput::WriteByte(quint8 value)
{
    m_out.append(char(value));
}

void TBinaryOutput::WriteRaw(const void* data, qsizetype size)
{
    m_out.append(static_cast<const char*>(data), size);
}

namespace {
// Converts to little-endian first and then copies the memory, so the bytes are the same on any
// host; 0x0102 as a 16-bit value gives 02 01.
template <class T> void appendLittleEndian(QByteArray& out, T value)
{
    const T le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}
} // namespace

void TBinaryOutput::WriteShortString(const QByteArray& text, const char* what)
{
    // The length has to fit in one byte. The check comes before the length is written, and the
    // message quotes at most 64 bytes of the text.
    if (text.size() > 255)
        throw EWriteError(QStringLiteral("%1 longer than 255 characters: %2")
                              .arg(QLatin1String(what), QString::fromLatin1(text.left(64))));
    WriteByte(quint8(text.size()));
    m_out.append(text);
}

void TBinaryOutput::WritePrefix(TFilerFlags flags, qint64 position)
{
    // Without flags no prefix byte is written and the header starts directly with the class name,
    // so a position passed without ffChildPos is dropped.
    if (!flags)
        return;
    // The high four bits are all set to mark the byte as a prefix; the flags take the low bits.
    WriteByte(quint8(0xF0 | quint8(flags)));
    if (flags.testFlag(ffChildPos))
        WriteInteger(position);
}

void TBinaryOutput::WriteHeader(TFilerFlags flags, qint64 position, const QString& className,
                                const QString& name)
{
    WritePrefix(flags, position);
    WriteShortString(className.toLatin1(), "Class name");
    WriteShortString(name.toLatin1(), "Component name");
}

void TBinaryOutput::WriteInteger(qint64 value)
{
    // The ranges are signed and tried from the narrowest up: -1 fits 8 bits and gives FF, while
    // 200 is above 127 and becomes a vaInt16 with the bytes C8 00.
    if (value >= std::numeric_limits<qint8>::min() && value <= std::numeric_limits<qint8>::max()) {
        WriteValue(TValueType::vaInt8);
        WriteByte(quint8(qint8(value)));
    } else if (value >= std::numeric_limits<qint16>::min() &&
               value <= std::numeric_limits<qint16>::max()) {
        WriteValue(TValueType::vaInt16);
        appendLittleEndian(m_out, qint16(value));
    } else if (value >= std::numeric_limits<qint32>::min() &&
               value <= std::numeric_limits<qint32>::max()) {
        WriteValue(TValueType::vaInt32);
        appendLittleEndian(m_out, qint32(value));
    } else {
        WriteValue(TValueType::vaInt64);
        appendLittleEndian(m_out, value);
    }
}

void TBinaryOutput::WriteBoolean(bool value)
{
    WriteValue(value ? TValueType::vaTrue : TValueType::vaFalse);
}

void TBinaryOutput::WriteExtended(long double value)
{
    unsigned char bytes[ExtendedSize];
    ExtendedToBytes(value, bytes);
    WriteValue(TValueType::vaExtended);
    WriteRaw(bytes, ExtendedSize);
}

void TBinaryOutput::WriteSingle(float value)
{
    quint32 bits;
    // The bit pattern is copied into an integer, not converted, so that it can take the same
    // byte-order path as the integers.
    std::memcpy(&bits, &value, sizeof bits);
    WriteValue(TValueType::vaSingle);
    appendLittleEndian(m_out, bits);
}

void TBinaryOutput::WriteCurrency(qint64 scaled)
{
    WriteValue(TValueType::vaCurrency);
    appendLittleEndian(m_out, scaled);
}

void TBinaryOutput::WriteDate(double days)
{
    quint64 bits;
    std::memcpy(&bits, &days, sizeof bits);
    WriteValue(TValueType::vaDate);
    appendLittleEndian(m_out, bits);
}

void TBinaryOutput::WriteString(const QString& text)
{
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() > 127) {
            ascii = false;
            break;
        }
    if (ascii) {
        const QByteArray bytes = text.toLatin1();
        // The empty string also comes this way, as vaString with length 0. A text of 300 ASCII
        // characters needs the 32-bit length of vaLString.
        if (bytes.size() <= 255) {
            WriteValue(TValueType::vaString);
            WriteByte(quint8(bytes.size()));
        } else {
            WriteValue(TValueType::vaLString);
            appendLittleEndian(m_out, qint32(bytes.size()));
        }
        m_out.append(bytes);
        return;
    }
    // A surrogate without its partner has no UTF-8 form; the wide form keeps it as it is.
    const QByteArray utf8 = text.toUtf8();
    // Compares byte counts: "aé" takes 3 bytes in UTF-8 against 4 in UTF-16 and goes out as UTF-8,
    // while "é" alone takes 2 against 2 and goes out wide.
    if (text.isValidUtf16() && utf8.size() < text.size() * 2) {
        WriteValue(TValueType::vaUTF8String);
        appendLittleEndian(m_out, qint32(utf8.size()));
        m_out.append(utf8);
        return;
    }
    WriteValue(TValueType::vaWString);
    // This length counts UTF-16 units, not bytes, unlike that of the UTF-8 form; a character
    // outside the basic plane counts as two.
    appendLittleEndian(m_out, qint32(text.size()));
    for (QChar c : text)
        appendLittleEndian(m_out, quint16(c.unicode()));
}

void TBinaryOutput::WriteIdent(const QString& ident)
{
    // These four words, in any case, have a type byte of their own and are written as that single
    // byte; any other identifier follows vaIdent as a short string.
    if (ident.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        WriteValue(TValueType::vaFalse);
    else if (ident.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        WriteValue(TValueType::vaTrue);
    else if (ident.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0)
        WriteValue(TValueType::vaNil);
    else if (ident.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0)
        WriteValue(TValueType::vaNull);
    else {
        WriteValue(TValueType::vaIdent);
        WriteShortString(ident.toLatin1(), "Identifier");
    }
}

void TBinaryOutput::WriteBinary(const QByteArray& data)
{
    // The length is stored as a signed 32-bit number; a larger value is refused before anything is
    // written.
    if (data.size() > std::numeric_limits<qint32>::max())
        throw EWriteError(QStringLiteral("Binary value too large"));
    WriteValue(TValueType::vaBinary);
    appendLittleEndian(m_out, qint32(data.size()));
    m_out.append(data);
}

void TBinaryOutput::WriteSet(const QStringList& elements)
{
    WriteValue(TValueType::vaSet);
    // A zero length byte ends the set, so an empty element would cut it short and is skipped. "a",
    // "" and "bc" give 01 61 02 62 63 00 after the type byte; an empty set is just the closing 00.
    for (const QString& element : elements)
        if (!element.isEmpty())
            WriteShortString(element.toLatin1(), "Set element");
    WriteByte(0);
}
