#pragma once

#include "valuetypes.h"

#include <QByteArray>
#include <QString>

// A bounded cursor over a binary component stream. Every read checks the bytes left and every
// failure is an EReadError naming what was read and the offset; nothing is allocated beyond
// what the input holds.
class TBinaryInput
{
public:
    explicit TBinaryInput(const QByteArray& data, qsizetype offset = 0);

    qsizetype Position() const { return m_pos; }
    void SetPosition(qsizetype position);
    qsizetype Size() const { return m_data.size(); }
    qsizetype BytesLeft() const { return m_data.size() - m_pos; }
    bool AtEnd() const { return m_pos >= m_data.size(); }

    [[noreturn]] void Error(const QString& what) const;
    [[noreturn]] void ErrorAt(qsizetype offset, const QString& what) const;

    quint8 ReadByte();
    quint8 PeekByte() const;
    qint16 ReadInt16();
    qint32 ReadInt32();
    qint64 ReadInt64();
    float ReadSingleRaw();
    double ReadDoubleRaw();
    long double ReadExtendedRaw();
    // The stream's bytes from `from` up to `to` (both within the data).
    QByteArray Slice(qsizetype from, qsizetype to) const { return m_data.mid(from, to - from); }
    // `count` bytes, checked against the bytes left.
    QByteArray ReadBytes(qint64 count, const char* what);
    // A length byte and that many bytes (class and component names, property names, idents).
    QByteArray ReadShortString();

    TValueType ReadValueType();
    TValueType PeekValueType() const;
    // Reads the signature (after a 16-bit resource header, when there is one) or raises an
    // error that says the data is no component stream.
    void ReadSignature();
    // Where the stream starts when a resource header stands at `offset`; -1 when none does.
    qsizetype ResourceStreamStart(qsizetype offset) const;
    bool HasSignatureAt(qsizetype offset) const;

    // Reads an object header: prefix flags, child position, class name and component name.
    struct Header
    {
        TFilerFlags flags;
        qint64 position = -1;
        QString className;
        QString name;
    };
    Header ReadHeader();

    // Reads any value of the given type after its type byte; the value is discarded.
    void SkipValueBody(TValueType type, int depth);
    void SkipValue(int depth = 0);
    // An object with its header, properties and children; the object is discarded.
    void SkipObject(int depth);
    // Integer values of any width.
    qint64 ReadIntegerBody(TValueType type);
    // A string value of any of the four string kinds, decoded (8-bit ones as Windows-1252).
    QString ReadStringBody(TValueType type);

    void CheckDepth(int depth) const;

private:
    const QByteArray m_data;
    qsizetype m_pos = 0;
};

bool IsIntegerValue(TValueType type);
bool IsStringValue(TValueType type);
QString ValueTypeName(TValueType type);
