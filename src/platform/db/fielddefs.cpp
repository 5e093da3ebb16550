/*
 * Turns column definitions into field objects and keeps the ordered column list. Lookups by name
 * all rest on IndexOf, so they share its case-insensitive, first-match rule.
 */
#include "fielddefs.h"

#include "dataset.h"
#include "dberrors.h"
#include "field.h"

TField* TFieldDef::CreateField(TComponent* owner, TDataSet* dataSet) const
{
    TField* field = CreateFieldOfType(m_dataType, owner);
    field->SetFieldName(m_name);
    field->SetRequired(m_required);
    // Tests the created object's type, not m_dataType, because a type without its own class falls
    // back to TStringField.
    switch (field->DataType()) {
    case ftString:
    case ftBytes:
    case ftVarBytes:
        field->SetSize(m_size > 0 ? m_size : TStringField::DefaultStringSize);
        break;
    case ftBCD:
        // A scale of 0 is meaningful, so no default replaces it.
        field->SetSize(m_size);
        static_cast<TBCDField*>(field)->SetPrecision(m_precision);
        break;
    default:
        break;
    }
    field->SetDataSet(dataSet);
    return field;
}

int TFieldDefs::IndexOf(const QString& name) const
{
    for (int i = 0; i < m_defs.size(); ++i)
        if (m_defs.at(i).Name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const TFieldDef* TFieldDefs::Find(const QString& name) const
{
    const int i = IndexOf(name);
    // Points into m_defs, so it holds only until the list next changes.
    return i < 0 ? nullptr : &m_defs.at(i);
}

const TFieldDef& TFieldDefs::FieldDef(const QString& name) const
{
    if (const TFieldDef* def = Find(name))
        return *def;
    throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}

QStringList TFieldDefs::Names() const
{
    QStringList names;
    for (const TFieldDef& def : m_defs)
        names.append(def.Name());
    return names;
}

void TFieldDefs::Add(const TFieldDef& def)
{
    m_defs.append(def);
    // Counted after the append: the third definition gets 3, whatever FieldNo it carried.
    m_defs.back().SetFieldNo(int(m_defs.size()));
}

void TFieldDefs::Update()
{
    if (m_dataSet)
        m_dataSet->InternalInitFieldDefs();
}
