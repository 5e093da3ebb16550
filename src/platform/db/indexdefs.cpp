/*
 * Looks up a table's indexes by name or by leading fields, in a list that Update replaces with the
 * one from the catalogue. The pointers handed out point into that list and hold until it changes.
 */
#include "indexdefs.h"

#include "table.h"

QStringList TIndexDef::FieldList() const
{
    return m_fields.split(u';', Qt::SkipEmptyParts);
}

int TIndexDefs::IndexOf(const QString& name) const
{
    for (int i = 0; i < m_defs.size(); ++i)
        if (m_defs.at(i).Name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const TIndexDef* TIndexDefs::Find(const QString& name) const
{
    const int i = IndexOf(name);
    return i < 0 ? nullptr : &m_defs.at(i);
}

const TIndexDef* TIndexDefs::GetIndexForFields(const QString& fields, bool caseInsensitive) const
{
    const QStringList wanted = fields.split(u';', Qt::SkipEmptyParts);
    // With no field to compare, the loop below would accept the first index.
    if (wanted.isEmpty())
        return nullptr;
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (const TIndexDef& def : m_defs) {
        const QStringList have = def.FieldList();
        if (have.size() < wanted.size())
            continue;
        bool match = true;
        // Order counts: "a;b" finds an index on "a;b;c" but not one on "b;a".
        for (int i = 0; i < wanted.size() && match; ++i)
            match = have.at(i).compare(wanted.at(i), cs) == 0;
        if (match)
            return &def;
    }
    return nullptr;
}

void TIndexDefs::Add(const TIndexDef& def)
{
    m_defs.append(def);
}

void TIndexDefs::Update()
{
    if (m_table)
        m_defs = m_table->CatalogueInfo().Indexes;
}
