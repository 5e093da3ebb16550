#pragma once

#include <QFlags>

// The value kinds of the component stream, numbered as the class library numbers them.
enum class TValueType : quint8 {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,
    vaInt64 = 19,
    vaUTF8String = 20,
    vaDouble = 21,
};

// Flags of an object header: the prefix byte is 0xF0 | flags, followed by the child position
// (an integer value) when ffChildPos is set.
enum TFilerFlag : quint8 {
    ffInherited = 0x01,
    ffChildPos = 0x02,
    ffInline = 0x04,
};
Q_DECLARE_FLAGS(TFilerFlags, TFilerFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFilerFlags)

// The four bytes every binary component stream starts with.
inline constexpr char FilerSignature[] = "TPF0";

// Nesting of objects, lists and collections beyond this is refused as hostile input.
inline constexpr int MaxStreamNesting = 200;
