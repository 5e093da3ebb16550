/*
 * Converts the text form of one object, with all it contains, into the binary component stream. It
 * is a recursive descent: Convert writes the signature and calls ConvertObject for the root, which
 * hands its properties to ConvertProperty and ConvertValue and calls itself for child objects.
 * These methods start with the parser on the first token of their part and leave it on the token
 * after, writing bytes while they read. Syntax errors surface as EReadError with the line from the
 * parser.
 */
#include "objecttext.h"

#include "binaryoutput.h"
#include "exceptions.h"
#include "textparser.h"

#include <cmath>
#include <limits>

namespace {
using TToken = TTextParser::TToken;

class TTextToBinary
{
public:
    TTextToBinary(const QByteArray& text, qsizetype offset, QByteArray& binary)
        : m_parser(text, offset), m_out(binary)
    {
    }

    // Converts one root object and leaves what follows to the caller. The token behind "end" has
    // to be readable, though, since the parser reads it before this returns.
    qsizetype Convert()
    {
        m_out.WriteSignature();
        ConvertObject(0);
        // The parser has read the token after "end"; the block ends where that token starts.
        return m_parser.Token() == TToken::End ? m_parser.Position() : m_parser.TokenStart();
    }

private:
    static bool IsObjectStart(const TTextParser& p)
    {
        return p.IsSymbol("object") || p.IsSymbol("inherited") || p.IsSymbol("inline");
    }

    QByteArray Latin1Name(const QString& name, const char* what)
    {
        if (name.size() > 255)
            m_parser.Error(
                QStringLiteral("%1 longer than 255 characters").arg(QLatin1String(what)));
        return name.toLatin1();
    }

    // Writes prefix, class name, component name, the properties and a zero, then the children and
    // a zero. The root is depth 0; depth 200 is still accepted, 201 is refused.
    void ConvertObject(int depth)
    {
        if (depth > MaxStreamNesting)
            m_parser.Error(
                QStringLiteral("Objects nested more than %1 levels deep").arg(MaxStreamNesting));
        if (!IsObjectStart(m_parser))
            m_parser.Error(QStringLiteral("'object' expected but %1 found")
                               .arg(m_parser.Token() == TToken::End
                                        ? QStringLiteral("end of text")
                                        : QStringLiteral("'%1'").arg(
                                              QString::fromLatin1(m_parser.TokenText().left(40)))));
        TFilerFlags flags;
        if (m_parser.IsSymbol("inherited"))
            flags |= ffInherited;
        else if (m_parser.IsSymbol("inline"))
            flags |= ffInline;
        m_parser.NextToken();
        m_parser.CheckToken(TToken::Symbol, "Class name");
        // The first symbol is taken for the class name until a colon shows that it was the
        // component's name: "Label1: TLabel" swaps the two, "TLabel" alone leaves the name empty.
        // The binary form wants the class first.
        QString className = m_parser.TokenString();
        QString objectName;
        if (m_parser.NextToken() == TToken::Char && m_parser.IsChar(':')) {
            m_parser.NextToken();
            m_parser.CheckToken(TToken::Symbol, "Class name");
            objectName = className;
            className = m_parser.TokenString();
            m_parser.NextToken();
        }
        qint64 position = -1;
        if (m_parser.IsChar('[')) {
            m_parser.NextToken();
            m_parser.CheckToken(TToken::Integer, "Child position");
            position = m_parser.TokenInt();
            m_parser.NextToken();
            m_parser.CheckChar(']');
            m_parser.NextToken();
            flags |= ffChildPos;
        }
        m_out.WritePrefix(flags, position);
        m_out.WriteShortString(Latin1Name(className, "Class name"), "Class name");
        m_out.WriteShortString(Latin1Name(objectName, "Component name"), "Component name");
        // Properties have to come before children: after the first child object another property
        // raises an error in ConvertObject. At the end of the text CheckToken in ConvertProperty
        // raises, which ends this loop.
        while (!m_parser.IsSymbol("end") && !IsObjectStart(m_parser))
            ConvertProperty(depth);
        m_out.WriteByte(0);
        while (!m_parser.IsSymbol("end"))
            ConvertObject(depth + 1);
        m_out.WriteByte(0);
        m_parser.NextToken();
    }

    void ConvertProperty(int depth)
    {
        m_parser.CheckToken(TToken::Symbol, "Property name");
        m_out.WriteShortString(Latin1Name(m_parser.TokenString(), "Property name"),
                               "Property name");
        m_parser.NextToken();
        m_parser.CheckChar('=');
        m_parser.NextToken();
        ConvertValue(depth + 1);
    }

    // Writes one value and moves past it. Objects and values share one nesting count: in the root
    // object a property's value has depth 1, an element of a list there depth 2.
    void ConvertValue(int depth)
    {
        if (depth > MaxStreamNesting)
            m_parser.Error(
                QStringLiteral("Values nested more than %1 levels deep").arg(MaxStreamNesting));
        switch (m_parser.Token()) {
        case TToken::Symbol:
            m_out.WriteIdent(QString::fromLatin1(Latin1Name(m_parser.TokenString(), "Identifier")));
            m_parser.NextToken();
            return;
        case TToken::String: {
            QString value = m_parser.TokenString();
            // 'abc' + 'def' becomes one string. The loop condition has already moved past the last
            // part, so no NextToken follows.
            while (m_parser.NextToken() == TToken::Char && m_parser.IsChar('+')) {
                m_parser.NextToken();
                m_parser.CheckToken(TToken::String, "String");
                value += m_parser.TokenString();
            }
            m_out.WriteString(value);
            return;
        }
        case TToken::Integer:
            m_out.WriteInteger(m_parser.TokenInt());
            m_parser.NextToken();
            return;
        case TToken::Float:
            ConvertFloat();
            m_parser.NextToken();
            return;
        case TToken::Char:
            break;
        case TToken::End:
            m_parser.Error(QStringLiteral("Value expected but end of text found"));
        }
        if (m_parser.IsChar('[')) {
            QStringList elements;
            m_parser.NextToken();
            // [] writes an empty set; after a comma another element is required, so [a,] is
            // refused.
            if (!m_parser.IsChar(']')) {
                while (true) {
                    m_parser.CheckToken(TToken::Symbol, "Set element");
                    elements.append(
                        QString::fromLatin1(Latin1Name(m_parser.TokenString(), "Set element")));
                    m_parser.NextToken();
                    if (m_parser.IsChar(']'))
                        break;
                    m_parser.CheckChar(',');
                    m_parser.NextToken();
                }
            }
            m_out.WriteSet(elements);
            m_parser.NextToken();
        } else if (m_parser.IsChar('(')) {
            m_out.WriteValue(TValueType::vaList);
            m_parser.NextToken();
            while (!m_parser.IsChar(')'))
                ConvertValue(depth + 1);
            m_out.WriteByte(0);
            m_parser.NextToken();
        } else if (m_parser.IsChar('{')) {
            // ReadHexBinary has read the token after '}' already.
            m_out.WriteBinary(m_parser.ReadHexBinary());
        } else if (m_parser.IsChar('<')) {
            ConvertCollection(depth);
        } else {
            m_parser.Error(QStringLiteral("Invalid property value '%1'")
                               .arg(QString::fromLatin1(m_parser.TokenText())));
        }
    }

    // Two items give the collection marker, list marker, properties, zero, list marker,
    // properties, zero, and a last zero that closes the collection. An index in brackets goes out
    // as an integer before the item's list marker.
    void ConvertCollection(int depth)
    {
        m_out.WriteValue(TValueType::vaCollection);
        m_parser.NextToken();
        while (!m_parser.IsChar('>')) {
            m_parser.CheckSymbol("item");
            m_parser.NextToken();
            if (m_parser.IsChar('[')) {
                m_parser.NextToken();
                m_parser.CheckToken(TToken::Integer, "Item index");
                m_out.WriteInteger(m_parser.TokenInt());
                m_parser.NextToken();
                m_parser.CheckChar(']');
                m_parser.NextToken();
            }
            m_out.WriteValue(TValueType::vaList);
            while (!m_parser.IsSymbol("end"))
                ConvertProperty(depth + 1);
            m_out.WriteByte(0);
            m_parser.NextToken();
        }
        m_out.WriteByte(0);
        m_parser.NextToken();
    }

    void ConvertFloat()
    {
        const long double value = m_parser.TokenFloat();
        switch (m_parser.FloatType()) {
        case 's':
            // The range is checked before narrowing, since converting a value beyond the range of
            // float is undefined.
            if (std::fabs(value) > std::numeric_limits<float>::max())
                m_parser.Error(QStringLiteral("Single value out of range"));
            m_out.WriteSingle(static_cast<float>(value));
            return;
        case 'c': {
            bool isInteger = false;
            // The number is already scaled to units of 1/10000: 12345c is 1.2345. Whole digits are
            // read as an integer to keep all 64 bits, which a long double need not hold.
            const qint64 scaled = m_parser.FloatDigits().toLongLong(&isInteger);
            if (isInteger) {
                m_out.WriteCurrency(scaled);
                return;
            }
            // The limit lies just below 2^63, about 9.223e18, so llround cannot overflow; the
            // negated test refuses NaN as well.
            if (!(std::fabs(value) < 9.2e18L))
                m_parser.Error(QStringLiteral("Currency value out of range"));
            m_out.WriteCurrency(std::llround(value));
            return;
        }
        case 'd':
            if (std::fabs(value) > std::numeric_limits<double>::max())
                m_parser.Error(QStringLiteral("Date value out of range"));
            m_out.WriteDate(static_cast<double>(value));
            return;
        default:
            if (!std::isfinite(value))
                m_parser.Error(QStringLiteral("Number out of range"));
            m_out.WriteExtended(value);
        }
    }

    TTextParser m_parser;
    TBinaryOutput m_out;
};
} // namespace

QByteArray ObjectTextToBinary(const QByteArray& text)
{
    QByteArray binary;
    ObjectTextToBinary(text, 0, binary);
    return binary;
}

// Appends to `binary` only after the whole block was converted, so an error leaves it as it was.
// The result is an offset into `text` that can start the next call.
qsizetype ObjectTextToBinary(const QByteArray& text, qsizetype offset, QByteArray& binary)
{
    QByteArray converted;
    const qsizetype end = TTextToBinary(text, offset, converted).Convert();
    binary.append(converted);
    return end;
}
