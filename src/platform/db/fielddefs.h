#pragma once

#include "fieldtype.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class TComponent;
class TDataSet;
class TField;

// What the database says about one column: name as the catalogue spells it, type, size.
class TFieldDef
{
public:
    TFieldDef() = default;
    TFieldDef(QString name, TFieldType dataType, int size = 0, bool required = false)
        : m_name(std::move(name)), m_dataType(dataType), m_size(size), m_required(required)
    {
    }

    QString Name() const { return m_name; }
    TFieldType DataType() const { return m_dataType; }
    // Characters of a string column, scale of a BCD column, bytes of a fixed binary column.
    int Size() const { return m_size; }
    // Total digits of a BCD column; 0 when the database does not say.
    int Precision() const { return m_precision; }
    bool Required() const { return m_required; }
    // 1-based position in the row.
    int FieldNo() const { return m_fieldNo; }

    void SetName(const QString& name) { m_name = name; }
    void SetDataType(TFieldType type) { m_dataType = type; }
    void SetSize(int size) { m_size = size; }
    void SetPrecision(int precision) { m_precision = precision; }
    void SetRequired(bool required) { m_required = required; }
    void SetFieldNo(int fieldNo) { m_fieldNo = fieldNo; }

    // A new field object of the class for DataType, owned by `owner`, with this FieldName,
    // Size and Precision, attached to `dataSet` (which may be null).
    TField* CreateField(TComponent* owner, TDataSet* dataSet) const;

private:
    QString m_name;
    TFieldType m_dataType = ftUnknown;
    int m_size = 0;
    int m_precision = 0;
    bool m_required = false;
    int m_fieldNo = 0;
};

// The column list of a data set, in row order.
class TFieldDefs
{
public:
    explicit TFieldDefs(TDataSet* dataSet = nullptr) : m_dataSet(dataSet) {}

    int Count() const { return int(m_defs.size()); }
    const TFieldDef& Items(int index) const { return m_defs.at(index); }
    const TFieldDef& operator[](int index) const { return m_defs.at(index); }
    const QList<TFieldDef>& List() const { return m_defs; }

    // Without regard to case; -1 when there is none.
    int IndexOf(const QString& name) const;
    // Null when there is none (the class library raises; callers that want that use FieldDef).
    const TFieldDef* Find(const QString& name) const;
    // Throws EDatabaseError "Field 'X' not found" when there is none.
    const TFieldDef& FieldDef(const QString& name) const;
    QStringList Names() const;

    void Add(const TFieldDef& def);
    void Clear() { m_defs.clear(); }
    // Reads the column list from the database (opens nothing that stays open).
    void Update();

private:
    TDataSet* m_dataSet;
    QList<TFieldDef> m_defs;
};
