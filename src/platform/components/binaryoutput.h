#pragma once

#include "valuetypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Appends binary component-stream values to a byte array. Shared by TWriter and the
// text-to-binary conversion, so both choose value kinds by the same rules.
class TBinaryOutput
{
public:
    explicit TBinaryOutput(QByteArray& output) : m_out(output) {}

    QByteArray& Bytes() { return m_out; }

    void WriteSignature();
    void WriteValue(TValueType type);
    void WriteByte(quint8 value);
    void WriteRaw(const void* data, qsizetype size);
    // A length byte and the bytes; EWriteError above 255 bytes.
    void WriteShortString(const QByteArray& text, const char* what);
    void WritePrefix(TFilerFlags flags, qint64 position);
    void WriteHeader(TFilerFlags flags, qint64 position, const QString& className,
                     const QString& name);

    // The smallest of vaInt8, vaInt16, vaInt32, vaInt64 that holds the value.
    void WriteInteger(qint64 value);
    void WriteBoolean(bool value);
    void WriteExtended(long double value);
    void WriteSingle(float value);
    // The currency's scaled 64-bit value (units of 1/10000).
    void WriteCurrency(qint64 scaled);
    void WriteDate(double days);
    // ASCII as vaString (vaLString beyond 255), other text as vaUTF8String when that is
    // shorter than UTF-16, else vaWString.
    void WriteString(const QString& text);
    void WriteIdent(const QString& ident);
    void WriteBinary(const QByteArray& data);
    void WriteSet(const QStringList& elements);

private:
    QByteArray& m_out;
};
