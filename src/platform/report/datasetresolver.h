#pragma once

#include "nameresolver.h"

#include <QList>
#include <QPointer>

#include "platform/db/fieldtype.h"

class TDataSet;
class TField;

// The kind of value a field of that type gives an expression (resString for the rest).
TQREvResultType QRFieldKind(TFieldType type);
// The current record's value of `field` as its field type says (a Boolean column stored as
// a number still reads as a Boolean); null when the field is empty.
TQREvResult QRFieldValue(const TField& field);

// Resolves field names over a list of data sets: "DataSet.Field", "Module.DataSet.Field"
// (the owners' names in front, nearest last) and a bare "Field" (the first data set that has
// it). Names compare without regard to case. The getter finds its field again when the data
// set's field objects were remade (default fields live from open to close), so an expression
// compiled before the data opened still reads the right column.
class TQRDataSetResolver : public TQRNameResolver
{
public:
    void SetDataSets(const QList<TDataSet*>& dataSets);
    QList<TDataSet*> DataSets() const;
    TQRValueGetter Resolve(const QStringList& path) const override;

private:
    TDataSet* FindDataSet(const QStringList& path) const;
    static bool HasField(TDataSet* dataSet, const QString& fieldName);

    QList<QPointer<TDataSet>> m_dataSets;
};
