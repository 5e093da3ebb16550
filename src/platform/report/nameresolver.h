#pragma once

#include "exprprogram.h"

#include <QHash>
#include <QStringList>

// Turns a name in an expression ("Orders.Amount", "DM.Orders.Amount", "PAGENUMBER") into a
// getter for its value. Asked once per name when an expression is compiled.
class TQRNameResolver
{
public:
    virtual ~TQRNameResolver() = default;
    // `path` is the name split at its points. An empty getter when the name is not known here.
    virtual TQRValueGetter Resolve(const QStringList& path) const = 0;
};

// Names given one by one, compared without regard to case: report variables, test values.
class TQRMapResolver : public TQRNameResolver
{
public:
    void Add(const QString& dottedName, TQRValueGetter getter);
    void Remove(const QString& dottedName);
    void Clear() { m_values.clear(); }
    TQRValueGetter Resolve(const QStringList& path) const override;

private:
    QHash<QString, TQRValueGetter> m_values;
};
