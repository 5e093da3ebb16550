#pragma once

#include "fielddefs.h"

#include <QString>

class QSqlField;
class QVariant;

// The field type of a column from its declared type, as SQLite keeps it ("VARCHAR(40)",
// "NUMERIC(12,2)", "DATE") or as the server's catalogue names it ("character varying",
// "numeric", "timestamp without time zone"). Fixed-point columns with two decimals are money
// (ftCurrency); other scales are ftBCD. A text column without a declared length gets
// TStringField::DefaultStringSize.
TFieldDef ColumnFieldDef(const QString& name, const QString& declaredType, int length = -1,
                         int precision = -1, int scale = -1, bool required = false);

// The field type of a result column the catalogue does not describe (an expression), from the
// driver's description and, when that says nothing, the first value that is not null.
TFieldDef ResultFieldDef(const QSqlField& field, const QVariant& sample);
