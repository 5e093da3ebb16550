#pragma once

#include <QFlags>
#include <QObject>
#include <QString>

// The data-access enumerations, with the class library's identifiers and order (they stream
// by name, and TFieldType values are also stored as numbers by some files).
namespace Db {
Q_NAMESPACE

enum TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftCursor,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftADT,
    ftArray,
    ftReference,
    ftDataSet,
    ftOraBlob,
    ftOraClob,
    ftVariant,
    ftInterface,
    ftIDispatch,
    ftGuid,
    ftTimeStamp,
    ftFMTBcd,
    ftFixedWideChar,
    ftWideMemo,
    ftOraTimeStamp,
    ftOraInterval,
    ftLongWord,
    ftShortint,
    ftByte,
    ftExtended,
    ftConnection,
    ftParams,
    ftStream,
    ftTimeStampOffset,
    ftObject,
    ftSingle,
};
Q_ENUM_NS(TFieldType)

enum TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };
Q_ENUM_NS(TParamType)

enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };
Q_ENUM_NS(TFieldKind)

enum TIndexOption {
    ixPrimary = 0x01,
    ixUnique = 0x02,
    ixDescending = 0x04,
    ixCaseInsensitive = 0x08,
    ixExpression = 0x10,
    ixNonMaintained = 0x20,
};
Q_DECLARE_FLAGS(TIndexOptions, TIndexOption)
Q_FLAG_NS(TIndexOptions)

enum TDataSetState { dsInactive, dsBrowse };
Q_ENUM_NS(TDataSetState)

// The identifier of a field type ("ftInteger"); "" for a value outside the enumeration.
QString FieldTypeName(TFieldType type);

} // namespace Db

Q_DECLARE_OPERATORS_FOR_FLAGS(Db::TIndexOptions)

// The class library has these at global scope; so do we.
using Db::TDataSetState;
using Db::TFieldKind;
using Db::TFieldType;
using Db::TIndexOption;
using Db::TIndexOptions;
using Db::TParamType;
using enum Db::TFieldType;
using enum Db::TParamType;
using enum Db::TFieldKind;
using enum Db::TIndexOption;
using enum Db::TDataSetState;
