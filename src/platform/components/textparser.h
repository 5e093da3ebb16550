#pragma once

#include <QByteArray>
#include <QString>

// Tokens of the text component stream: symbols (dotted names allowed), strings ('..' parts and
// #n character codes, adjacent parts joined), integers, floats with an optional kind suffix
// (s single, c currency, d date) and single characters. Errors are EReadError with the line.
class TTextParser
{
public:
    enum class TToken { End, Symbol, String, Integer, Float, Char };

    TTextParser(const QByteArray& text, qsizetype offset);

    TToken Token() const { return m_token; }
    // Moves to the next token and returns it.
    TToken NextToken();
    qsizetype Position() const { return m_pos; }
    qsizetype TokenStart() const { return m_tokenStart; }
    int Line() const { return m_tokenLine; }

    bool IsChar(char c) const { return m_token == TToken::Char && m_char == c; }
    bool IsSymbol(const char* symbol) const;
    QByteArray TokenText() const { return m_text.mid(m_tokenStart, m_pos - m_tokenStart); }
    QString TokenString() const { return m_string; }
    qint64 TokenInt() const { return m_integer; }
    long double TokenFloat() const { return m_float; }
    // 's', 'c', 'd' or 0 for a plain (extended) float.
    char FloatType() const { return m_floatType; }
    // The digits of a float without its suffix.
    QByteArray FloatDigits() const { return m_floatDigits; }

    void CheckChar(char c) const;
    void CheckToken(TToken token, const char* what) const;
    void CheckSymbol(const char* symbol) const;
    [[noreturn]] void Error(const QString& what) const;

    // After a '{' token: hex digits (white space between them allowed) up to '}', which is
    // consumed; the following token is read.
    QByteArray ReadHexBinary();

private:
    void SkipBlanks();
    void ReadString();
    void ReadNumber();
    QString DecodeRaw(const QByteArray& raw) const;

    const QByteArray m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
    qsizetype m_tokenStart = 0;
    int m_tokenLine = 1;
    TToken m_token = TToken::End;
    char m_char = 0;
    QString m_string;
    qint64 m_integer = 0;
    long double m_float = 0;
    char m_floatType = 0;
    QByteArray m_floatDigits;
};
