/*
 * The conversions that return a byte array start at offset 0 with an empty buffer and call the
 * appending overloads, while binary data is recognised by its four signature bytes alone.
 */
#include "objecttext.h"

#include "exceptions.h"

QByteArray ObjectBinaryToText(const QByteArray& binary)
{
    QByteArray text;
    ObjectBinaryToText(binary, 0, text);
    return text;
}

qsizetype ObjectBinaryToText(const QByteArray&, qsizetype, QByteArray&)
{
    throw EReadError(QStringLiteral("not yet"));
}

QByteArray ObjectTextToBinary(const QByteArray& text)
{
    QByteArray binary;
    ObjectTextToBinary(text, 0, binary);
    return binary;
}

qsizetype ObjectTextToBinary(const QByteArray&, qsizetype, QByteArray&)
{
    throw EReadError(QStringLiteral("not yet"));
}

bool IsBinaryComponentStream(const QByteArray& data, qsizetype offset)
{
    // With fewer than four bytes left the comparison simply fails.
    return data.mid(offset, 4) == "TPF0";
}
