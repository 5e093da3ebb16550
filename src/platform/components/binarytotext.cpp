/*
 * Converts a binary component stream to its text form in one recursive pass, reading through m_in
 * and appending to m_out as it goes. An object is a header, then properties up to a zero byte,
 * then child objects up to a second zero byte; values nest through lists and collections. The
 * methods share the read position and m_nesting, so each must consume exactly its own bytes, end
 * marker included, and leave the nesting as it found it. Convert reads the signature first, then a
 * single root object.
 */
#include "objecttext.h"

#include "binaryinput.h"
#include "exceptions.h"
#include "numbertext.h"

#include <cmath>

namespace {
// Width of a string's line in the text form, counted in characters of the value, and of a
// binary value's line in bytes; both as the class library's text form wraps them.
constexpr int LineLength = 64;
// 32 bytes print as 64 hex digits, so a full binary line is as wide as a full string line.
constexpr int BytesPerLine = 32;

class TBinaryToText
{
public:
    TBinaryToText(const QByteArray& binary, qsizetype offset, QByteArray& text)
        : m_in(binary, offset), m_out(text)
    {
    }

    // Returns the reader's position after the root object's closing zero byte, so a caller can go
    // on with whatever follows in the same data.
    qsizetype Convert()
    {
        m_in.ReadSignature();
        ConvertObject(0);
        return m_in.Position();
    }

private:
    void Indent() { m_out.append(QByteArray(2 * m_nesting, ' ')); }
    void NewLine()
    {
        m_out.append('\n');
        Indent();
    }

    // `depth` counts recursion and exists for CheckDepth, while m_nesting only sets the
    // indentation; a child object and a property's value each go one deeper than the object they
    // belong to.
    void ConvertObject(int depth)
    {
        m_in.CheckDepth(depth);
        // Kept so that an error about either name points at the header, which has been consumed by
        // the time the names are checked.
        const qsizetype headerAt = m_in.Position();
        const TBinaryInput::Header header = m_in.ReadHeader();
        const QByteArray name = header.name.toLatin1();
        const QByteArray className = header.className.toLatin1();
        // An unnamed object is allowed and is written without the "name: " part, but an empty
        // class name is refused, because IsNameText rejects empty text. Neither may contain a
        // point.
        if (!name.isEmpty() && !IsNameText(name, false))
            m_in.ErrorAt(headerAt, QStringLiteral("Invalid component name %1").arg(Shown(name)));
        if (!IsNameText(className, false))
            m_in.ErrorAt(headerAt, QStringLiteral("Invalid class name %1").arg(Shown(className)));
        Indent();
        // Inherited is tested first and wins if both flags are set.
        if (header.flags.testFlag(ffInherited))
            m_out.append("inherited ");
        else if (header.flags.testFlag(ffInline))
            m_out.append("inline ");
        else
            m_out.append("object ");
        if (!name.isEmpty())
            m_out.append(name + ": ");
        m_out.append(className);
        if (header.flags.testFlag(ffChildPos))
            m_out.append(" [" + QByteArray::number(header.position) + ']');
        m_out.append('\n');
        ++m_nesting;
        while (m_in.PeekByte() != 0)
            ConvertProperty(depth);
        // The loop above only peeked at the zero. Left unread, it would also end the loop over the
        // child objects before the first child.
        m_in.ReadByte();
        while (m_in.PeekByte() != 0)
            ConvertObject(depth + 1);
        m_in.ReadByte();
        --m_nesting;
        Indent();
        m_out.append("end\n");
    }

    // A name read from the stream, refused unless the text form reads it back as it stands: a
    // letter or underscore (in property names and identifiers also a point before one) first,
    // then letters, digits, underscores and, there, points; a property is not named like the
    // words that start and end objects. Anything else would give text that cannot be read back.
    enum class TName { Property, Ident, SetElement };
    QByteArray ReadName(TName kind)
    {
        const qsizetype at = m_in.Position();
        const QByteArray name = m_in.ReadShortString();
        // Only a set may end with an empty name; for the other kinds an empty name goes on to
        // IsNameText and is refused.
        if (kind == TName::SetElement && name.isEmpty())
            return name; // the end of the set
        bool ok = IsNameText(name, kind != TName::SetElement);
        // The whole name is compared, without regard to case: "End" is refused, "EndDate" passes.
        if (ok && kind == TName::Property)
            for (const char* word : {"object", "inherited", "inline", "end"})
                ok = ok && name.compare(word, Qt::CaseInsensitive) != 0;
        if (!ok)
            m_in.ErrorAt(at, QStringLiteral("Invalid name %1").arg(Shown(name)));
        return name;
    }

    // With `dotted`, "Font.Size" and ".A" pass, while "." and ".1" fail because a leading point
    // needs a letter or underscore after it. Without it, any point fails.
    static bool IsNameText(const QByteArray& name, bool dotted)
    {
        // Plain ASCII ranges, so the result depends on no locale and accented letters are refused.
        const auto letter = [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        };
        if (name.isEmpty())
            return false;
        if (!letter(name[0]) && !(dotted && name[0] == '.' && name.size() > 1 && letter(name[1])))
            return false;
        for (const char c : name)
            if (!letter(c) && !(c >= '0' && c <= '9') && !(dotted && c == '.'))
                return false;
        return true;
    }

    // A name for a message: printable characters as they are, others as #code.
    static QString Shown(const QByteArray& name)
    {
        QString shown = QStringLiteral("'");
        for (const char c : name) {
            if (c >= ' ' && c <= '~')
                shown += QLatin1Char(c);
            else
                shown += QStringLiteral("#%1").arg(int(quint8(c)));
        }
        return shown + QLatin1Char('\'');
    }

    void ConvertProperty(int depth)
    {
        Indent();
        m_out.append(ReadName(TName::Property));
        m_out.append(" = ");
        ConvertValue(depth + 1);
        m_out.append('\n');
    }

    // Stops infinities and NaN before they are formatted. `at` is where the value began, since its
    // bytes have already been read when the check runs.
    void CheckFinite(long double value, qsizetype at)
    {
        if (!std::isfinite(value))
            m_in.ErrorAt(at, QStringLiteral("Invalid floating point value"));
    }

    // Writes one value without a line end after it; the caller adds what follows, such as the
    // newline of a property or the bracket of an item.
    void ConvertValue(int depth)
    {
        m_in.CheckDepth(depth);
        const qsizetype at = m_in.Position();
        const TValueType type = m_in.ReadValueType();
        switch (type) {
        case TValueType::vaList:
            m_out.append('(');
            ++m_nesting;
            // vaNull is the end marker here, so it cannot be an element of a list; met as a value
            // of its own, it is written as Null below.
            while (m_in.PeekValueType() != TValueType::vaNull) {
                NewLine();
                ConvertValue(depth + 1);
            }
            m_in.ReadByte();
            --m_nesting;
            m_out.append(')');
            break;
        case TValueType::vaInt8:
        case TValueType::vaInt16:
        case TValueType::vaInt32:
        case TValueType::vaInt64:
            m_out.append(QByteArray::number(m_in.ReadIntegerBody(type)));
            break;
        case TValueType::vaExtended:
        case TValueType::vaDouble: {
            // Widening a double to long double loses nothing, so both types share one check and
            // one formatter.
            const long double value =
                type == TValueType::vaExtended ? m_in.ReadExtendedRaw() : m_in.ReadDoubleRaw();
            CheckFinite(value, at);
            m_out.append(FormatExtendedText(value));
            break;
        }
        case TValueType::vaSingle: {
            const float value = m_in.ReadSingleRaw();
            CheckFinite(value, at);
            // The suffix keeps the type visible in the text: s for single, c for currency and d
            // for date, none for the two wider types above.
            m_out.append(FormatGeneralText(value, 15, 17) + 's');
            break;
        }
        case TValueType::vaCurrency:
            // The stored 64-bit integer is written as it is, without scaling: 12345 becomes
            // "12345c".
            m_out.append(QByteArray::number(m_in.ReadInt64()) + 'c');
            break;
        case TValueType::vaDate: {
            const double value = m_in.ReadDoubleRaw();
            CheckFinite(value, at);
            m_out.append(FormatGeneralText(value, 15, 17) + 'd');
            break;
        }
        case TValueType::vaString:
        case TValueType::vaLString:
        case TValueType::vaWString:
        case TValueType::vaUTF8String:
            // All four string types meet in one QString here, so the text does not show which of
            // them the stream used.
            ConvertString(m_in.ReadStringBody(type));
            break;
        case TValueType::vaIdent:
            m_out.append(ReadName(TName::Ident));
            break;
        case TValueType::vaFalse:
            m_out.append("False");
            break;
        case TValueType::vaTrue:
            m_out.append("True");
            break;
        case TValueType::vaNil:
            m_out.append("nil");
            break;
        case TValueType::vaNull:
            m_out.append("Null");
            break;
        case TValueType::vaBinary:
            ConvertBinary();
            break;
        case TValueType::vaSet: {
            m_out.append('[');
            bool first = true;
            // ReadName consumes the empty name that ends the set, so no extra ReadByte is needed
            // as it is for lists. Elements A and B give "[A, B]", none gives "[]".
            while (true) {
                const QByteArray element = ReadName(TName::SetElement);
                if (element.isEmpty())
                    break;
                if (!first)
                    m_out.append(", ");
                m_out.append(element);
                first = false;
            }
            m_out.append(']');
            break;
        }
        case TValueType::vaCollection:
            ConvertCollection(depth);
            break;
        }
    }

    void ConvertCollection(int depth)
    {
        m_out.append('<');
        ++m_nesting;
        while (m_in.PeekValueType() != TValueType::vaNull) {
            NewLine();
            m_out.append("item");
            // An integer in front of an item's properties is optional and goes in brackets, as in
            // "item [3]".
            if (IsIntegerValue(m_in.PeekValueType())) {
                m_out.append(" [");
                ConvertValue(depth + 1);
                m_out.append(']');
            }
            m_out.append('\n');
            // Each item's properties sit between a vaList marker and a zero byte; the marker must
            // be consumed before the first property name is read.
            if (m_in.ReadValueType() != TValueType::vaList)
                m_in.Error(QStringLiteral("Invalid stream format: collection item expected"));
            ++m_nesting;
            while (m_in.PeekByte() != 0)
                ConvertProperty(depth + 1);
            m_in.ReadByte();
            --m_nesting;
            Indent();
            // No newline here: either the next item starts one, or the closing ">" follows
            // directly and gives "end>".
            m_out.append("end");
        }
        m_in.ReadByte();
        --m_nesting;
        m_out.append('>');
    }

    void ConvertBinary()
    {
        const qint32 count = m_in.ReadInt32();
        const QByteArray data = m_in.ReadBytes(count, "binary data");
        m_out.append('{');
        ++m_nesting;
        // 10 bytes stay on the line of the braces; 40 bytes start a new line and fill two, with 64
        // and 16 hex digits.
        const bool multiLine = data.size() >= BytesPerLine;
        for (qsizetype i = 0; i < data.size(); i += BytesPerLine) {
            if (multiLine)
                NewLine();
            m_out.append(data.mid(i, BytesPerLine).toHex().toUpper());
        }
        --m_nesting;
        m_out.append('}');
    }

    // Printable ASCII in quotes, everything else (apostrophe included) as #n; lines of
    // LineLength characters joined by " +".
    void ConvertString(const QString& value)
    {
        const qsizetype length = value.size();
        if (length == 0) {
            m_out.append("''");
            return;
        }
        ++m_nesting;
        // Exactly 64 characters still fit behind the "Name = "; 65 start on a line of their own.
        if (length > LineLength)
            NewLine();
        qsizetype i = 0;
        qsizetype lineStart = 0;
        // Each pass writes one quoted run or one # code. Pieces on a line join without a
        // separator: It's becomes 'It'#39's'.
        while (i < length) {
            bool lineBreak = false;
            const char16_t c = value.at(i).unicode();
            if (c >= ' ' && c != '\'' && c <= 127) {
                m_out.append('\'');
                do {
                    m_out.append(char(value.at(i).unicode()));
                    ++i;
                } while (i < length && value.at(i).unicode() >= ' ' &&
                         value.at(i).unicode() != '\'' && value.at(i).unicode() <= 127 &&
                         i - lineStart < LineLength);
                if (i - lineStart >= LineLength)
                    lineBreak = true;
                m_out.append('\'');
            } else {
                // Works on UTF-16 units, so a character beyond U+FFFF gives two codes: U+1F600
                // becomes #55357#56832.
                m_out.append('#' + QByteArray::number(int(c)));
                ++i;
                if (i - lineStart >= LineLength)
                    lineBreak = true;
            }
            // The length test avoids a dangling " +" when the value ends with a full line: 128
            // characters give two lines and one " +".
            if (lineBreak && i < length) {
                m_out.append(" +");
                NewLine();
                lineStart = i;
            }
        }
        --m_nesting;
    }

    TBinaryInput m_in;
    QByteArray& m_out;
    int m_nesting = 0;
};
} // namespace

QByteArray ObjectBinaryToText(const QByteArray& binary)
{
    QByteArray text;
    ObjectBinaryToText(binary, 0, text);
    return text;
}

qsizetype ObjectBinaryToText(const QByteArray& binary, qsizetype offset, QByteArray& text)
{
    // Collected separately, so `text` keeps its former content if Convert throws.
    QByteArray converted;
    const qsizetype end = TBinaryToText(binary, offset, converted).Convert();
    text.append(converted);
    return end;
}

bool IsBinaryComponentStream(const QByteArray& data, qsizetype offset)
{
    // With fewer than four bytes left, mid returns a shorter array and the comparison is false.
    // Nothing after the signature is looked at.
    return offset >= 0 && data.mid(offset, 4) == QByteArray(FilerSignature, 4);
}
