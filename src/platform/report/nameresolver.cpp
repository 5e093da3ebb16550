/*
 * Stores getters under upper-cased dotted names, so lookups ignore case.
 */
#include "nameresolver.h"

void TQRMapResolver::Add(const QString& dottedName, TQRValueGetter getter)
{
    // Adding a name again replaces its getter.
    m_values.insert(dottedName.toUpper(), std::move(getter));
}

void TQRMapResolver::Remove(const QString& dottedName)
{
    m_values.remove(dottedName.toUpper());
}

TQRValueGetter TQRMapResolver::Resolve(const QStringList& path) const
{
    // The path orders, Amount looks up ORDERS.AMOUNT.
    return m_values.value(path.join(QLatin1Char('.')).toUpper());
}
