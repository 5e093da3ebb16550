/*
 * Keeps one identifier table per meta-type id in a shared hash, so that integer values can be
 * streamed by name. Both lookups scan a table in order, so the first entry wins when a value or
 * name occurs twice.
 */
#include "identconsts.h"

#include <QHash>

std::optional<QString> TIdentTable::identOf(qint32 value) const
{
    for (int i = 0; i < count; ++i)
        if (entries[i].value == value)
            return QString::fromLatin1(entries[i].ident);
    return std::nullopt;
}

std::optional<qint32> TIdentTable::valueOf(const QString& ident) const
{
    for (int i = 0; i < count; ++i)
        if (ident.compare(QLatin1String(entries[i].ident), Qt::CaseInsensitive) == 0)
            return entries[i].value;
    return std::nullopt;
}

namespace {
QHash<int, TIdentTable>& tables()
{
    static QHash<int, TIdentTable> registered;
    return registered;
}
} // namespace

void RegisterIntegerConsts(QMetaType type, TIdentTable table)
{
    tables().insert(type.id(), table);
}

const TIdentTable* FindIntegerConsts(QMetaType type)
{
    // The pointer leads into the hash itself, so a later registration may invalidate it: do not
    // keep it across one.
    auto it = tables().constFind(type.id());
    return it == tables().constEnd() ? nullptr : &it.value();
}
