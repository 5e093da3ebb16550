#pragma once

// The query parameters a design window gathers before a print or preview: the parameter
// prompt shows them and writes their values into the queries.

#include "platform/db/params.h"

#include <QList>
#include <QPointer>
#include <QString>

struct TParamEntry
{
    // The query's Name, one blank and the parameter's Name.
    QString Text;
    // The query's parameter; the list only refers to it.
    QPointer<TParam> Param;
};

// A list that is either set (possibly empty) or not set, as the window's parameter list is
// between EditParams and ClearParams.
class TParamList
{
public:
    bool Assigned() const { return m_assigned; }
    // Sets the list, empty.
    void Create()
    {
        m_items.clear();
        m_assigned = true;
    }
    // Drops the list: afterwards it is not set.
    void clear()
    {
        m_items.clear();
        m_assigned = false;
    }
    void Add(const QString& text, TParam* param) { m_items.append({text, param}); }
    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.isEmpty(); }
    const TParamEntry& at(int index) const { return m_items.at(index); }
    const QList<TParamEntry>& Items() const { return m_items; }

private:
    QList<TParamEntry> m_items;
    bool m_assigned = false;
};
