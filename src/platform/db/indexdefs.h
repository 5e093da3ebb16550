#pragma once

#include "fieldtype.h"

#include <QList>
#include <QString>
#include <QStringList>

class TTable;

// One index of a table as the catalogue lists it. Fields are separated by ";".
class TIndexDef
{
public:
    TIndexDef() = default;
    TIndexDef(QString name, QString fields, TIndexOptions options)
        : m_name(std::move(name)), m_fields(std::move(fields)), m_options(options)
    {
    }

    QString Name() const { return m_name; }
    QString Fields() const { return m_fields; }
    QStringList FieldList() const;
    TIndexOptions Options() const { return m_options; }
    bool IsPrimary() const { return m_options.testFlag(ixPrimary); }
    // An index over an expression has no field list.
    QString Expression() const { return m_expression; }

    void SetName(const QString& name) { m_name = name; }
    void SetFields(const QString& fields) { m_fields = fields; }
    void SetOptions(TIndexOptions options) { m_options = options; }
    void SetExpression(const QString& expression) { m_expression = expression; }

private:
    QString m_name;
    QString m_fields;
    QString m_expression;
    TIndexOptions m_options;
};

// The indexes of a table. The first entry is always the primary index, flagged ixPrimary;
// a table without a primary key gets one with an empty field list (natural order) and an
// empty name, so "the first index is the primary one" holds for every table.
class TIndexDefs
{
public:
    explicit TIndexDefs(TTable* table = nullptr) : m_table(table) {}

    int Count() const { return int(m_defs.size()); }
    const TIndexDef& Items(int index) const { return m_defs.at(index); }
    const TIndexDef& operator[](int index) const { return m_defs.at(index); }
    const QList<TIndexDef>& List() const { return m_defs; }

    // Without regard to case; -1 when there is none.
    int IndexOf(const QString& name) const;
    const TIndexDef* Find(const QString& name) const;
    // The first index whose leading fields are `fields` (";"-separated, without regard to
    // case); null when there is none.
    const TIndexDef* GetIndexForFields(const QString& fields, bool caseInsensitive = true) const;

    void Add(const TIndexDef& def);
    void Clear() { m_defs.clear(); }
    // Reads the index list of the table from the database catalogue.
    void Update();

private:
    TTable* m_table;
    QList<TIndexDef> m_defs;
};
