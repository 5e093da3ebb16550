/*
 * Tells the streaming code which properties of a class are published, what kind each one is, and
 * how its value turns into a plain integer or day count and back. Classification relies on the
 * identifier tables, so a type must be registered there before its properties are examined. The
 * two integer conversions mirror each other's byte layout and the two date conversions share one
 * base date, so each pair has to be changed together.
 */
#include "propertykind.h"

#include "collection.h"
#include "identconsts.h"
#include "persistent.h"

#include <QDateTime>
#include <QMetaEnum>
#include <cmath>

const TIdentTable* PropertyIdentTable(const QMetaProperty& property)
{
    return FindIntegerConsts(property.metaType());
}

TPropertyKind PropertyKind(const QMetaProperty& property)
{
    // Qt answers isEnumType with true for flags as well, so sets must be picked out first.
    if (property.isFlagType())
        return TPropertyKind::Set;
    if (property.isEnumType())
        return TPropertyKind::Enum;
    const QMetaType type = property.metaType();
    // Asked before the switch because a wrapper class such as TColor has a meta-type id of its
    // own, matches no case below and would end as Unsupported.
    if (FindIntegerConsts(type))
        return TPropertyKind::IntConst;
    switch (type.id()) {
    case QMetaType::Bool:
        return TPropertyKind::Boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Char:
        return TPropertyKind::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return TPropertyKind::Int64;
    case QMetaType::Double:
        return TPropertyKind::Extended;
    case QMetaType::Float:
        return TPropertyKind::Single;
    case QMetaType::QDateTime:
        return TPropertyKind::Date;
    case QMetaType::QString:
        return TPropertyKind::String;
    case QMetaType::QStringList:
        return TPropertyKind::StringList;
    case QMetaType::QByteArray:
        return TPropertyKind::Binary;
    default:
        break;
    }
    // Writability separates the pointer kinds: a read-only collection or persistent object is a
    // nested part of its holder, while a writable pointer refers to another object. A read-only
    // pointer to any other class is Unsupported.
    if (type.flags().testFlag(QMetaType::PointerToQObject) && type.metaObject()) {
        const QMetaObject* pointee = type.metaObject();
        if (!property.isWritable() && pointee->inherits(&TCollection::staticMetaObject))
            return TPropertyKind::Collection;
        if (!property.isWritable() && pointee->inherits(&TPersistent::staticMetaObject))
            return TPropertyKind::Persistent;
        if (property.isWritable())
            return TPropertyKind::Reference;
    }
    return TPropertyKind::Unsupported;
}

namespace {
// Properties of the Qt classes a component is built on (QObject, QWidget) are not published;
// ours start after the most derived Qt base, whose class name starts with Q.
int FirstPublishedIndex(const QMetaObject* metaObject)
{
    // Property indexes run from base to derived and propertyCount includes the inherited ones, so
    // the count of the Qt base is the first index of ours. For TFont the walk stops at QObject,
    // whose only property is objectName, and gives 1, the index of Charset. A class of our own
    // must not have a name starting with Q, or its properties would be hidden.
    for (const QMetaObject* m = metaObject; m; m = m->superClass())
        if (m->className()[0] == 'Q')
            return m->propertyCount();
    return 0;
}
} // namespace

QList<QMetaProperty> PublishedProperties(const QMetaObject* metaObject)
{
    QList<QMetaProperty> properties;
    for (int i = FirstPublishedIndex(metaObject); i < metaObject->propertyCount(); ++i)
        properties.append(metaObject->property(i));
    return properties;
}

QMetaProperty FindPublishedProperty(const QMetaObject* metaObject, const QString& name)
{
    const QByteArray latin1 = name.toLatin1();
    const int first = FirstPublishedIndex(metaObject);
    // An unknown name gives -1 and a Qt property an index below `first`, so one comparison turns
    // both away. The loop then tries again without regard to case; an invalid property means no
    // match.
    const int exact = metaObject->indexOfProperty(latin1.constData());
    if (exact >= first)
        return metaObject->property(exact);
    for (int i = first; i < metaObject->propertyCount(); ++i) {
        const QMetaProperty property = metaObject->property(i);
        if (qstricmp(property.name(), latin1.constData()) == 0)
            return property;
    }
    return {};
}

QStringList ClassInfoNames(const QMetaObject* metaObject, const char* key)
{
    QStringList names;
    // The count includes inherited entries, so the names listed by a base class come first and
    // those of derived classes are added, not substituted.
    for (int i = 0; i < metaObject->classInfoCount(); ++i) {
        const QMetaClassInfo info = metaObject->classInfo(i);
        if (qstrcmp(info.name(), key) == 0)
            names += QString::fromLatin1(info.value()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return names;
}

QStringList AlwaysStoredProperties(const QMetaObject* metaObject)
{
    return ClassInfoNames(metaObject, "AlwaysStored");
}

std::optional<qint64> VariantToInteger(const QVariant& value)
{
    // A failed convert clears the variant it works on, so it gets a copy and the bytes below are
    // read from the untouched original.
    QVariant copy = value;
    if (copy.convert(QMetaType::fromType<qint64>()))
        return copy.toLongLong();
    // Enums and small wrapper types without a registered conversion: read their bytes.
    const QMetaType type = value.metaType();
    const void* data = value.constData();
    // One byte is read as unsigned and wider sizes as signed: a byte of 204 stays 204, while two
    // bytes of 0xFFFF give -1. An invalid variant has size 0 and gives nothing.
    switch (type.sizeOf()) {
    case 1:
        return *static_cast<const quint8*>(data);
    case 2:
        return *static_cast<const qint16*>(data);
    case 4:
        return *static_cast<const qint32*>(data);
    case 8:
        return *static_cast<const qint64*>(data);
    default:
        return std::nullopt;
    }
}

QVariant IntegerToVariant(qint64 value, QMetaType type)
{
    QVariant variant(value);
    if (variant.convert(type))
        return variant;
    if (!(type.flags() & (QMetaType::IsEnumeration)) && type.sizeOf() > 8)
        return {};
    // The same byte layout as above, for types without a registered conversion.
    QVariant result(type);
    void* data = result.data();
    // The casts keep only the low bits, so 300 written to a one-byte type becomes 44; the range
    // has to be checked beforehand where that matters.
    switch (type.sizeOf()) {
    case 1:
        *static_cast<quint8*>(data) = quint8(value);
        break;
    case 2:
        *static_cast<qint16*>(data) = qint16(value);
        break;
    case 4:
        *static_cast<qint32*>(data) = qint32(value);
        break;
    case 8:
        *static_cast<qint64*>(data) = value;
        break;
    default:
        return {};
    }
    return result;
}

namespace {
// Day 0 of the day count; 1 January 1900 is therefore day 2.
const QDate& dateBase()
{
    static const QDate base(1899, 12, 30);
    return base;
}
constexpr double msecsPerDay = 86400000.0;
} // namespace

double DateTimeToDays(const QDateTime& dateTime)
{
    // An invalid date gives the same 0 as midnight on the base date, so the two cannot be told
    // apart afterwards.
    if (!dateTime.isValid())
        return 0;
    // Noon on 29 December 1899 has days = -1 and fraction = 0.5, which gives -1.5.
    const qint64 days = dateBase().daysTo(dateTime.date());
    const double fraction = dateTime.time().msecsSinceStartOfDay() / msecsPerDay;
    // Before the base date the class library keeps the time as a positive fraction.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime DaysToDateTime(double days)
{
    // NaN, infinities and counts beyond three million days either way give an invalid date, which
    // also keeps the integer casts below in range.
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        return {};
    // Truncating toward zero undoes the positive fraction of negative counts: -1.5 splits into day
    // -1 and 0.5, noon on 29 December, where rounding down would land on day -2.
    const double whole = std::trunc(days);
    const double fraction = std::fabs(days - whole);
    const int msecs = int(std::llround(fraction * msecsPerDay));
    // Rounding can reach a full 86400000 ms, as for 1.999999999999; the cap keeps the time at
    // 23:59:59.999 of the same day instead of moving to the next.
    return QDateTime(dateBase().addDays(qint64(whole)), QTime(0, 0))
        .addMSecs(std::min(msecs, int(msecsPerDay) - 1));
}
