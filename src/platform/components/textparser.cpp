/*
 * Splits the text form of a component stream into tokens, one at a time, and keeps the current one
 * in members until the next is read. NextToken skips blanks, notes where the token starts and on
 * which line, then lets the first character decide; strings and numbers go to ReadString and
 * ReadNumber. All scanning shares m_pos and m_line. Binary data is the exception: on a '{' token
 * the caller uses ReadHexBinary, which scans the raw digits itself.
 */
#include "textparser.h"

#include "exceptions.h"
#include "numbertext.h"
#include "windows1252.h"

#include <QStringDecoder>
#include <algorithm>

namespace {
bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    return (c | 0x20) - 'a' + 10;
}
} // namespace

TTextParser::TTextParser(const QByteArray& text, qsizetype offset)
    : m_text(text), m_pos(std::clamp<qsizetype>(offset, 0, text.size()))
{
    for (qsizetype i = 0; i < m_pos; ++i)
        if (m_text[i] == '\n')
            ++m_line;
    // A UTF-8 byte order mark at the start of the text is no token.
    if (m_pos == 0 && m_text.startsWith("\xEF\xBB\xBF"))
        m_pos = 3;
    NextToken();
}

void TTextParser::Error(const QString& what) const
{
    throw EReadError(QStringLiteral("%1 at line %2").arg(what).arg(m_tokenLine));
}

bool TTextParser::IsSymbol(const char* symbol) const
{
    return m_token == TToken::Symbol &&
           m_string.compare(QLatin1String(symbol), Qt::CaseInsensitive) == 0;
}

void TTextParser::CheckChar(char c) const
{
    if (!IsChar(c))
        Error(QStringLiteral("'%1' expected but %2 found")
                  .arg(QLatin1Char(c))
                  .arg(m_token == TToken::End ? QStringLiteral("end of text")
                                              : QStringLiteral("'%1'").arg(
                                                    QString::fromLatin1(TokenText().left(40)))));
}

void TTextParser::CheckToken(TToken token, const char* what) const
{
    if (m_token != token)
        Error(QStringLiteral("%1 expected but %2 found")
                  .arg(QLatin1String(what))
                  .arg(m_token == TToken::End ? QStringLiteral("end of text")
                                              : QStringLiteral("'%1'").arg(
                                                    QString::fromLatin1(TokenText().left(40)))));
}

void TTextParser::CheckSymbol(const char* symbol) const
{
    CheckToken(TToken::Symbol, symbol);
    if (!IsSymbol(symbol))
        Error(QStringLiteral("'%1' expected but '%2' found").arg(QLatin1String(symbol), m_string));
}

void TTextParser::SkipBlanks()
{
    // The cast matters where char is signed: bytes from 0x80 up would be negative and pass for
    // blanks. NUL and other control characters do count as blanks.
    while (m_pos < m_text.size() && quint8(m_text[m_pos]) <= ' ') {
        if (m_text[m_pos] == '\n')
            ++m_line;
        ++m_pos;
    }
}

TTextParser::TToken TTextParser::NextToken()
{
    SkipBlanks();
    // Recorded after the blanks and before the scan, because TokenText, TokenStart and the
    // messages from Error rely on them.
    m_tokenStart = m_pos;
    m_tokenLine = m_line;
    m_string.clear();
    if (m_pos >= m_text.size())
        return m_token = TToken::End;
    const char c = m_text[m_pos];
    // Some writers store a reference to an unnamed root's component as ".Name".
    const bool dottedStart = c == '.' && m_pos + 1 < m_text.size() && isLetter(m_text[m_pos + 1]);
    if (isLetter(c) || dottedStart) {
        qsizetype end = m_pos + 1;
        while (end < m_text.size() &&
               (isLetter(m_text[end]) || isDigit(m_text[end]) || m_text[end] == '.'))
            ++end;
        m_string = QString::fromLatin1(m_text.constData() + m_pos, end - m_pos);
        m_pos = end;
        return m_token = TToken::Symbol;
    }
    if (c == '\'' || c == '#') {
        ReadString();
        return m_token = TToken::String;
    }
    if (isDigit(c) || c == '$' ||
        (c == '-' && m_pos + 1 < m_text.size() &&
         (isDigit(m_text[m_pos + 1]) || m_text[m_pos + 1] == '$'))) {
        ReadNumber();
        return m_token;
    }
    m_char = c;
    ++m_pos;
    return m_token = TToken::Char;
}

// Works on one quoted part at a time, so a multi-byte character must lie within one part. A lone
// byte 0xE9 is not valid UTF-8 and is decoded as Windows-1252, giving U+00E9.
QString TTextParser::DecodeRaw(const QByteArray& raw) const
{
    // Text written by us is pure ASCII; other writers' raw bytes are UTF-8 or Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding runs when the result is converted to QString, so hasError() may be asked only
    // after this line. Stateless makes a sequence cut off at the end count as an error too.
    QString text = utf8(raw);
    if (!utf8.hasError())
        return text;
    return FromWindows1252(raw);
}

// Joins quoted parts and character codes as long as they touch; a blank between them ends the
// token. 'a'#13'b' gives three characters: a, carriage return, b.
void TTextParser::ReadString()
{
    QString result;
    while (m_pos < m_text.size()) {
        const char c = m_text[m_pos];
        if (c == '\'') {
            QByteArray raw;
            ++m_pos;
            while (true) {
                if (m_pos >= m_text.size() || m_text[m_pos] == '\n' || m_text[m_pos] == '\r')
                    Error(QStringLiteral("Unterminated string"));
                if (m_text[m_pos] == '\'') {
                    // A doubled quote stands for one quote, so 'it''s' reads as it's; a single one
                    // closes the part.
                    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\'') {
                        raw.append('\'');
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                raw.append(m_text[m_pos++]);
            }
            result += DecodeRaw(raw);
        } else if (c == '#') {
            ++m_pos;
            quint32 code = 0;
            qsizetype digits = 0;
            if (m_pos < m_text.size() && m_text[m_pos] == '$') {
                ++m_pos;
                // The bound on code stops the loop one digit past the range, before 32 bits can
                // overflow: #65536 ends with 65536 and is refused below, however many digits
                // follow.
                while (m_pos < m_text.size() && isHexDigit(m_text[m_pos]) && code <= 0xFFFF) {
                    code = code * 16 + hexValue(m_text[m_pos++]);
                    ++digits;
                }
            } else {
                while (m_pos < m_text.size() && isDigit(m_text[m_pos]) && code <= 0xFFFF) {
                    code = code * 10 + (m_text[m_pos++] - '0');
                    ++digits;
                }
            }
            if (digits == 0 || code > 0xFFFF)
                Error(QStringLiteral("Invalid character code in string"));
            result += QChar(char16_t(code));
        } else {
            break;
        }
    }
    m_string = result;
}

// NextToken has made sure that a digit or '$' follows an optional '-', so the first reads need no
// bounds check. Sets m_token itself: Integer, or Float when there is a fraction, an exponent or a
// kind suffix.
void TTextParser::ReadNumber()
{
    const qsizetype start = m_pos;
    bool negative = false;
    if (m_text[m_pos] == '-') {
        negative = true;
        ++m_pos;
    }
    m_floatType = 0;
    if (m_text[m_pos] == '$') {
        ++m_pos;
        quint64 value = 0;
        qsizetype digits = 0;
        while (m_pos < m_text.size() && isHexDigit(m_text[m_pos])) {
            // If one of the top four bits is set, another digit would not fit. Sixteen digits
            // still do: $FFFFFFFFFFFFFFFF reads as -1.
            if (value >> 60)
                Error(QStringLiteral("Integer value too large"));
            value = value * 16 + hexValue(m_text[m_pos++]);
            ++digits;
        }
        if (digits == 0 || (m_pos < m_text.size() && isLetter(m_text[m_pos])))
            Error(QStringLiteral("Invalid number '%1'")
                      .arg(QString::fromLatin1(m_text.mid(start, m_pos - start + 1))));
        m_integer = negative ? -qint64(value) : qint64(value);
        m_token = TToken::Integer;
        return;
    }
    while (m_pos < m_text.size() && isDigit(m_text[m_pos]))
        ++m_pos;
    bool isFloat = false;
    if (m_pos < m_text.size() && m_text[m_pos] == '.') {
        isFloat = true;
        ++m_pos;
        while (m_pos < m_text.size() && isDigit(m_text[m_pos]))
            ++m_pos;
    }
    if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
        qsizetype p = m_pos + 1;
        if (p < m_text.size() && (m_text[p] == '+' || m_text[p] == '-'))
            ++p;
        // An exponent is taken only with at least one digit; in 1e the letter is left over and
        // refused below.
        if (p < m_text.size() && isDigit(m_text[p])) {
            isFloat = true;
            m_pos = p;
            while (m_pos < m_text.size() && isDigit(m_text[m_pos]))
                ++m_pos;
        }
    }
    const QByteArray digits = m_text.mid(start, m_pos - start);
    if (m_pos < m_text.size()) {
        const char suffix = char(m_text[m_pos] | 0x20);
        const bool suffixEnds = m_pos + 1 >= m_text.size() ||
                                !(isLetter(m_text[m_pos + 1]) || isDigit(m_text[m_pos + 1]));
        // The suffix must end the word: 12d is a date, while 12days is not split into a number and
        // a symbol but refused below. A suffix makes a float even of whole digits.
        if ((suffix == 's' || suffix == 'c' || suffix == 'd') && suffixEnds) {
            m_floatType = suffix;
            isFloat = true;
            ++m_pos;
        }
    }
    if (m_pos < m_text.size() && (isLetter(m_text[m_pos]) || m_text[m_pos] == '.'))
        Error(QStringLiteral("Invalid number '%1'")
                  .arg(QString::fromLatin1(m_text.mid(start, m_pos - start + 1))));
    if (!isFloat) {
        bool ok = false;
        m_integer = digits.toLongLong(&ok);
        if (!ok)
            Error(QStringLiteral("Integer value too large: %1").arg(QString::fromLatin1(digits)));
        m_token = TToken::Integer;
        return;
    }
    const auto value = ParseNumberText(digits);
    if (!value)
        Error(QStringLiteral("Invalid number '%1'").arg(QString::fromLatin1(digits)));
    m_float = *value;
    m_floatDigits = digits;
    m_token = TToken::Float;
}

// Expects '{' to be the current token, with m_pos right behind it. `high` holds the first digit of
// a pair, or -1 between bytes, so blanks may even split a pair: "4 1" gives the byte 0x41. Empty
// braces give no bytes.
QByteArray TTextParser::ReadHexBinary()
{
    QByteArray bytes;
    int high = -1;
    while (true) {
        if (m_pos >= m_text.size())
            Error(QStringLiteral("Unterminated binary value: '}' expected"));
        const char c = m_text[m_pos];
        if (c == '}') {
            ++m_pos;
            break;
        }
        if (c == '\n')
            ++m_line;
        if (quint8(c) <= ' ') {
            ++m_pos;
            continue;
        }
        if (!isHexDigit(c)) {
            m_tokenLine = m_line;
            Error(QStringLiteral("Invalid binary value: '%1' is no hex digit").arg(QLatin1Char(c)));
        }
        if (high < 0) {
            high = hexValue(c);
        } else {
            bytes.append(char(high * 16 + hexValue(c)));
            high = -1;
        }
        ++m_pos;
    }
    if (high >= 0)
        Error(QStringLiteral("Invalid binary value: odd number of hex digits"));
    // Reads the token after '}', so callers must not call NextToken again.
    NextToken();
    return bytes;
}
