#pragma once

#include <QMetaType>
#include <QString>
#include <optional>
#include <utility>

// Integer property types that stream as identifiers when the value has one (TColor as clBlack,
// a font charset as DEFAULT_CHARSET), and as plain numbers otherwise.
struct TIdentMapEntry
{
    qint32 value;
    const char* ident;
};

struct TIdentTable
{
    const TIdentMapEntry* entries = nullptr;
    int count = 0;

    std::optional<QString> identOf(qint32 value) const;
    // Without regard to case, like the class library's identifier lookup.
    std::optional<qint32> valueOf(const QString& ident) const;
};

void RegisterIntegerConsts(QMetaType type, TIdentTable table);
// Null when the type has no identifier table.
const TIdentTable* FindIntegerConsts(QMetaType type);
