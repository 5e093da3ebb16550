/*
 * Passes the data-access classes to RegisterClasses in two lists, data sets with their source and
 * then fields; a new class is not registered here until it joins one of them.
 */
#include "dbregister.h"

#include "datasource.h"
#include "field.h"
#include "query.h"
#include "table.h"

#include "platform/components/classes.h"

void RegisterDbClasses()
{
    RegisterClasses<TTable, TQuery, TDataSource>();
    RegisterClasses<TField, TStringField, TNumericField, TIntegerField, TSmallintField, TWordField,
                    TAutoIncField, TLargeintField, TFloatField, TCurrencyField, TBCDField,
                    TBooleanField, TDateTimeField, TDateField, TTimeField, TBinaryField,
                    TBytesField, TVarBytesField, TBlobField, TMemoField, TGraphicField>();
}
