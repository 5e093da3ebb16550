#pragma once

#include <QList>
#include <QMetaProperty>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

struct TIdentTable;

// How a published property is streamed (see the streaming conventions in writer.h).
enum class TPropertyKind {
    Unsupported,
    Integer,    // int and narrower: smallest integer value kind
    IntConst,   // a type with an identifier table (TColor, charset): identifier or number
    Enum,       // Q_ENUM: identifier
    Set,        // Q_FLAG: [a, b]; flag 1 << i is element i
    Boolean,    // True / False
    Extended,   // double: 80-bit extended
    Single,     // float
    Int64,      // qint64
    Date,       // QDateTime: days since 1899-12-30
    String,     // QString
    StringList, // QStringList: "Name.Strings = ( ... )"
    Binary,     // QByteArray: {hex}
    Persistent, // read-only TPersistent*: dotted names
    Collection, // read-only TCollection*: < item ... end >
    Reference,  // writable pointer to a component: its name
};

TPropertyKind PropertyKind(const QMetaProperty& property);
const TIdentTable* PropertyIdentTable(const QMetaProperty& property);
// The published properties of a class: its Q_PROPERTYs after QObject's, base classes first.
QList<QMetaProperty> PublishedProperties(const QMetaObject* metaObject);
// Without regard to case; an invalid property when there is none.
QMetaProperty FindPublishedProperty(const QMetaObject* metaObject, const QString& name);
// The space-separated names of every Q_CLASSINFO(key, "...") of the class and its bases.
QStringList ClassInfoNames(const QMetaObject* metaObject, const char* key);
// Q_CLASSINFO("AlwaysStored", "A B"): written whatever their value.
QStringList AlwaysStoredProperties(const QMetaObject* metaObject);

// Integer value of an enum, flag or identifier-table property value.
std::optional<qint64> VariantToInteger(const QVariant& value);
// A value of the property's own type made from an integer (enum, flag, TColor, ...).
QVariant IntegerToVariant(qint64 value, QMetaType type);

// Days since 1899-12-30 (the class library's TDateTime) and back.
double DateTimeToDays(const QDateTime& dateTime);
QDateTime DaysToDateTime(double days);
