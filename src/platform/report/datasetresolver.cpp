/*
 * Turns the dotted field names of an expression into getters that read the current record of a
 * data set. Resolve chooses the data set, by its name and owners or as the first one that has the
 * field, and returns a FieldGetter holding a guarded pointer and the field's name. Each call of
 * the getter checks the data set afresh and converts the value with QRFieldValue, whose result
 * type follows QRFieldKind. Data sets destroyed in the meantime are passed over.
 */
#include "datasetresolver.h"

#include "platform/db/dataset.h"
#include "platform/db/field.h"

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Reads one field of the current record. The field object is looked up again by name when
// the one found before has gone or belongs to another data set.
class FieldGetter
{
public:
    FieldGetter(TDataSet* dataSet, QString fieldName)
        : m_dataSet(dataSet), m_fieldName(std::move(fieldName))
    {
    }

    // Failures come back as error results, not exceptions: a destroyed data set, a closed one, an
    // unknown field or an Exception while reading. The checks run in this order because each
    // relies on the one before.
    TQREvResult operator()()
    {
        TDataSet* dataSet = m_dataSet.data();
        if (!dataSet)
            return TQREvResult::Error(QStringLiteral("The data set of ") + m_fieldName +
                                      QStringLiteral(" no longer exists"));
        if (!dataSet->Active())
            return TQREvResult::Error(QStringLiteral("Data set ") + dataSet->Name() +
                                      QStringLiteral(" is not open"));
        TField* field = m_field.data();
        if (!field || field->DataSet() != dataSet) {
            field = dataSet->FindField(m_fieldName);
            m_field = field;
            if (!field)
                return TQREvResult::Error(dataSet->Name() + QStringLiteral(": Field '") +
                                          m_fieldName + QStringLiteral("' not found"));
        }
        try {
            return QRFieldValue(*field);
        } catch (const Exception& e) {
            return TQREvResult::Error(e.Message());
        }
    }

private:
    QPointer<TDataSet> m_dataSet;
    QString m_fieldName;
    QPointer<TField> m_field;
};

} // namespace

TQREvResultType QRFieldKind(TFieldType type)
{
    switch (type) {
    case ftBoolean:
        return TQREvResultType::resBool;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
    case ftLongWord:
    case ftShortint:
    case ftByte:
        return TQREvResultType::resInt;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
    case ftExtended:
    case ftSingle:
        return TQREvResultType::resDouble;
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
    case ftOraTimeStamp:
        return TQREvResultType::resDate;
    default:
        return TQREvResultType::resString;
    }
}

TQREvResult QRFieldValue(const TField& field)
{
    const TQREvResultType kind = QRFieldKind(field.DataType());
    // The null still carries its kind, so an empty number column stays a number to the expression.
    if (field.IsNull())
        return TQREvResult::Null(kind);
    switch (kind) {
    case TQREvResultType::resBool:
        return TQREvResult::Bool(field.AsBoolean());
    case TQREvResultType::resInt:
        return TQREvResult::Int(field.AsLargeInt());
    case TQREvResultType::resDouble:
        return TQREvResult::Double(field.AsFloat());
    case TQREvResultType::resDate:
        // A time is the fraction of a day alone, with the date part dropped: 06:00 is 21600000 ms
        // / 86400000 = 0.25.
        if (field.DataType() == ftTime) {
            const QTime time = field.AsDateTime().time();
            return TQREvResult::Date(time.msecsSinceStartOfDay() / 86400000.0);
        }
        return TQREvResult::Date(DateTimeToNumber(field.AsDateTime()));
    default:
        return TQREvResult::String(field.AsString());
    }
}

void TQRDataSetResolver::SetDataSets(const QList<TDataSet*>& dataSets)
{
    m_dataSets.clear();
    for (TDataSet* dataSet : dataSets)
        if (dataSet)
            m_dataSets.append(dataSet);
}

QList<TDataSet*> TQRDataSetResolver::DataSets() const
{
    QList<TDataSet*> result;
    // A guarded pointer turns null when its data set is destroyed, so the result can be shorter
    // than the list that was set.
    for (const QPointer<TDataSet>& dataSet : m_dataSets)
        if (dataSet)
            result.append(dataSet.data());
    return result;
}

bool TQRDataSetResolver::HasField(TDataSet* dataSet, const QString& fieldName)
{
    if (dataSet->FindField(fieldName))
        return true;
    // When the data set is open or has field objects, FindField has given the final answer. Only a
    // closed one without them is asked for its column names, and an Exception there counts as not
    // having the field.
    if (dataSet->Active() || dataSet->FieldCount() > 0)
        return false;
    // A closed data set without field objects: its columns, as the database lists them.
    try {
        return dataSet->GetFieldNames().contains(fieldName, Qt::CaseInsensitive);
    } catch (const Exception&) {
        return false;
    }
}

TDataSet* TQRDataSetResolver::FindDataSet(const QStringList& path) const
{
    // Needs at least two parts, which Resolve sees to. For "Module.DataSet.Field" the size is 3,
    // so part 1 is the data set and part 0 is compared with its owner; longer paths climb one
    // owner per part, and running out of owners is a mismatch.
    const int dataSetPart = int(path.size()) - 2;
    for (const QPointer<TDataSet>& pointer : m_dataSets) {
        TDataSet* dataSet = pointer.data();
        if (!dataSet || !sameName(dataSet->Name(), path.at(dataSetPart)))
            continue;
        TComponent* owner = dataSet->Owner();
        bool match = true;
        for (int i = dataSetPart - 1; i >= 0 && match; --i) {
            match = owner && sameName(owner->Name(), path.at(i));
            owner = owner ? owner->Owner() : nullptr;
        }
        // A data set whose names match but which lacks the field does not end the search; a later
        // one of the same name may have it.
        if (match && HasField(dataSet, path.last()))
            return dataSet;
    }
    return nullptr;
}

TQRValueGetter TQRDataSetResolver::Resolve(const QStringList& path) const
{
    if (path.isEmpty())
        return {};
    TDataSet* found = nullptr;
    if (path.size() == 1) {
        for (const QPointer<TDataSet>& dataSet : m_dataSets) {
            if (dataSet && HasField(dataSet.data(), path.first())) {
                found = dataSet.data();
                break;
            }
        }
    } else {
        found = FindDataSet(path);
    }
    // An empty getter means that no data set here answers to the name.
    if (!found)
        return {};
    return FieldGetter(found, path.last());
}
