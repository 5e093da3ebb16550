/*
 * Holds database parameters: each keeps a value as a variant, a data type and a flag that it was
 * given a value. The typed setters store these three together, the As readers convert the stored
 * value on demand, and BindValue converts it to what the data type calls for or throws
 * EDatabaseError. The collection looks parameters up by name without regard to case, and can be
 * rebuilt for a new list of names while keeping the values already set.
 */
#include "params.h"

#include "dberrors.h"

#include "platform/components/propertykind.h"
#include "platform/components/reader.h"
#include "platform/components/writer.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

TParam::TParam(const QString& name, TFieldType dataType) : m_name(name), m_dataType(dataType) {}

void TParam::DefineProperties(TFiler& filer)
{
    // The value is streamed by hand because its kind varies: reading goes by the kind found in the
    // stream, writing by the type the variant holds. The last argument, m_bound, tells the filer
    // whether there is a value to write.
    filer.DefineProperty(
        QStringLiteral("Value"),
        [this](TReader& reader) {
            switch (reader.NextValue()) {
            case TValueType::vaNull:
                reader.ReadListEnd(); // a lone vaNull: the Null value
                m_value = QVariant();
                break;
            case TValueType::vaFalse:
            case TValueType::vaTrue:
                m_value = reader.ReadBoolean();
                break;
            case TValueType::vaInt8:
            case TValueType::vaInt16:
            case TValueType::vaInt32:
                m_value = reader.ReadInteger();
                break;
            case TValueType::vaInt64:
                m_value = reader.ReadInt64();
                break;
            case TValueType::vaExtended:
            case TValueType::vaDouble:
            case TValueType::vaSingle:
                m_value = double(reader.ReadFloat());
                break;
            case TValueType::vaCurrency:
                // The stream holds currency as a whole number of ten-thousandths: 125000 is 12.5.
                m_value = double(reader.ReadCurrency()) / 10000.0;
                break;
            case TValueType::vaDate:
                m_value = DaysToDateTime(reader.ReadDate());
                break;
            case TValueType::vaString:
            case TValueType::vaLString:
            case TValueType::vaWString:
            case TValueType::vaUTF8String:
                m_value = reader.ReadString();
                break;
            default:
                // A kind not listed is passed over to keep the reader in step, and the early
                // return leaves the value and m_bound as they were.
                reader.SkipValue();
                return;
            }
            m_bound = true;
        },
        [this](TWriter& writer) {
            switch (m_value.typeId()) {
            case QMetaType::Bool:
                writer.WriteBoolean(m_value.toBool());
                break;
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
                writer.WriteInteger(m_value.toLongLong());
                break;
            case QMetaType::Double:
                writer.WriteFloat(m_value.toDouble());
                break;
            case QMetaType::QDate:
                writer.WriteDate(DateTimeToDays(QDateTime(m_value.toDate(), QTime(0, 0))));
                break;
            case QMetaType::QTime:
                // A bare time is put on 30 December 1899, day zero of this date count, so that
                // just the fraction of a day is stored; AsDateTime uses the same day.
                writer.WriteDate(DateTimeToDays(QDateTime(QDate(1899, 12, 30), m_value.toTime())));
                break;
            case QMetaType::QDateTime:
                writer.WriteDate(DateTimeToDays(m_value.toDateTime()));
                break;
            default:
                if (m_value.isNull())
                    writer.WriteListEnd(); // vaNull: "Value = Null"
                else
                    writer.WriteString(m_value.toString());
                break;
            }
        },
        m_bound);
}

void TParam::Store(TFieldType type, QVariant value)
{
    m_dataType = type;
    m_value = std::move(value);
    m_bound = true;
}

// The data type is left alone, unlike in the typed setters. A null neither sets nor clears
// m_bound, so a bound parameter set to null stays bound.
void TParam::SetValue(const QVariant& value)
{
    m_value = value;
    if (!value.isNull())
        m_bound = true;
}

void TParam::SetAsString(const QString& value)
{
    Store(ftString, value);
}

void TParam::SetAsSmallInt(qint16 value)
{
    // Widened to int because the writer has a case for Int but none for Short, which would be
    // streamed as text.
    Store(ftSmallint, int(value));
}

void TParam::SetAsInteger(qint32 value)
{
    Store(ftInteger, value);
}

void TParam::SetAsWord(quint16 value)
{
    Store(ftWord, int(value));
}

void TParam::SetAsBoolean(bool value)
{
    Store(ftBoolean, value);
}

void TParam::SetAsFloat(double value)
{
    Store(ftFloat, value);
}

void TParam::SetAsCurrency(double value)
{
    Store(ftCurrency, value);
}

void TParam::SetAsBCD(double value)
{
    // Rounded to four decimals: 1.23456 becomes 12345.6, then 12346, then 1.2346.
    Store(ftBCD, std::round(value * 10000.0) / 10000.0);
}

void TParam::SetAsDate(const QDate& value)
{
    Store(ftDate, value);
}

void TParam::SetAsTime(const QTime& value)
{
    Store(ftTime, value);
}

void TParam::SetAsDateTime(const QDateTime& value)
{
    Store(ftDateTime, value);
}

namespace {
// Marked noreturn, so callers need no return after it. The texts go in through one arg call, so a
// "%1" inside the value is not replaced.
[[noreturn]] void conversionError(const TParam& param, const char* typeName)
{
    throw EDatabaseError(QStringLiteral("Parameter '%1': '%2' is not a valid %3 value")
                             .arg(param.Name(), param.Value().toString(), QLatin1String(typeName)));
}
} // namespace

QString TParam::AsString() const
{
    if (m_value.isNull())
        return QString();
    switch (m_value.typeId()) {
    case QMetaType::Bool:
        return m_value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        // Fifteen digits hide binary noise, so 0.1 + 0.2 reads 0.3. The separator is a point in
        // any locale, while the dates below follow the default locale.
        return QString::number(m_value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return QLocale().toString(m_value.toDate(), QLocale::ShortFormat);
    case QMetaType::QTime:
        return QLocale().toString(m_value.toTime(), QLocale::LongFormat);
    case QMetaType::QDateTime:
        return QLocale().toString(m_value.toDateTime(), QLocale::ShortFormat);
    default:
        return m_value.toString();
    }
}

qint32 TParam::AsInteger() const
{
    if (m_value.isNull())
        return 0;
    if (m_value.typeId() == QMetaType::Double) {
        // Rounds half away from zero, so 2.5 gives 3 and -2.5 gives -3. The range is tested before
        // the cast, which is undefined for a double that does not fit.
        const double value = std::round(m_value.toDouble());
        if (!std::isfinite(value) || value < std::numeric_limits<qint32>::min() ||
            value > std::numeric_limits<qint32>::max())
            conversionError(*this, "integer");
        return qint32(value);
    }
    bool ok = false;
    const qint32 result = m_value.toInt(&ok);
    if (!ok)
        conversionError(*this, "integer");
    return result;
}

// Stricter than AsInteger, which rounds. Two errors are kept apart: a value that is no whole
// number, such as 2.5, "abc" or a date, and a whole number outside the limits, such as 70000 for a
// small integer. A null would fail the conversion, so BindValue deals with it first.
qint64 TParam::WholeNumber(qint64 minimum, qint64 maximum, const char* typeName) const
{
    qint64 result = 0;
    bool ok = false;
    switch (m_value.typeId()) {
    case QMetaType::Double: {
        // A fraction would be dropped without a word: refused like any value that does not fit.
        const double value = m_value.toDouble();
        ok = std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 0x1p63;
        if (ok)
            result = qint64(value);
        break;
    }
    case QMetaType::Bool:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        break;
    default:
        // Going through text keeps 64-bit integers exact, and accepts " 42 " but not "4.2".
        result = m_value.toString().trimmed().toLongLong(&ok);
        break;
    }
    if (!ok)
        conversionError(*this, typeName);
    if (result < minimum || result > maximum)
        throw EDatabaseError(
            QStringLiteral("Parameter '%1': %2 does not fit a %3 parameter (%4 to %5); change "
                           "the value or the data type.")
                .arg(m_name, QString::number(result), QLatin1String(typeName),
                     QString::number(minimum), QString::number(maximum)));
    return result;
}

double TParam::FixedPoint(const char* typeName) const
{
    const double value = AsFloat();
    // The fixed-point type keeps four decimals in 64 bits.
    if (!std::isfinite(value) || std::fabs(value) > MaxFixedPoint)
        throw EDatabaseError(QStringLiteral("Parameter '%1': %2 does not fit a %3 parameter; "
                                            "change the value or the data type.")
                                 .arg(m_name, m_value.toString(), QLatin1String(typeName)));
    return value;
}

double TParam::AsFloat() const
{
    if (m_value.isNull())
        return 0;
    bool ok = false;
    // Text is read with a decimal point whatever the locale, so "1,5" is refused.
    const double result = m_value.toDouble(&ok);
    if (!ok)
        conversionError(*this, "floating point");
    return result;
}

bool TParam::AsBoolean() const
{
    if (m_value.isNull())
        return false;
    if (m_value.typeId() == QMetaType::QString) {
        // Text must be one of four words, ignoring case and outer blanks; "yes" is an error, not
        // False.
        const QString text = m_value.toString().trimmed().toLower();
        if (text == u"true" || text == u"1")
            return true;
        if (text == u"false" || text == u"0")
            return false;
        conversionError(*this, "Boolean");
    }
    switch (m_value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        conversionError(*this, "Boolean");
    default:
        return m_value.toBool();
    }
}

QDateTime TParam::AsDateTime() const
{
    switch (m_value.typeId()) {
    case QMetaType::QDateTime:
        return m_value.toDateTime();
    case QMetaType::QDate:
        return QDateTime(m_value.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        return QDateTime(QDate(1899, 12, 30), m_value.toTime());
    default:
        break;
    }
    if (m_value.isNull())
        return QDateTime();
    // Text is read in ISO form (yyyy-MM-ddTHH:mm:ss), not in the locale form that AsString writes.
    const QDateTime result = QDateTime::fromString(m_value.toString(), Qt::ISODate);
    if (!result.isValid())
        conversionError(*this, "date and time");
    return result;
}

// A parameter holding a bare time gives 30 December 1899 here, and a null gives an invalid date.
QDate TParam::AsDate() const
{
    return AsDateTime().date();
}

QTime TParam::AsTime() const
{
    return AsDateTime().time();
}

void TParam::Assign(const TParam& other)
{
    m_name = other.m_name;
    m_dataType = other.m_dataType;
    m_paramType = other.m_paramType;
    m_value = other.m_value;
    m_bound = other.m_bound;
}

// The result follows the data type, not the stored type: the text "42" in an ftInteger parameter
// goes out as the int 42, in an ftUnknown one as the text it is.
QVariant TParam::BindValue() const
{
    // Null is settled first, since the As readers would turn it into 0, False or empty text.
    if (m_value.isNull())
        return QVariant();
    switch (m_dataType) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftMemo:
        return AsString();
    case ftSmallint:
        return int(WholeNumber(-32768, 32767, "small integer"));
    case ftWord:
        return int(WholeNumber(0, 65535, "word"));
    case ftInteger:
    case ftAutoInc:
        return int(WholeNumber(std::numeric_limits<qint32>::min(),
                               std::numeric_limits<qint32>::max(), "integer"));
    case ftLargeint:
        return WholeNumber(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
                           "large integer");
    case ftBoolean:
        return AsBoolean();
    case ftFloat: {
        const double value = AsFloat();
        // AsFloat lets NaN and infinity through, so they are stopped here.
        if (!std::isfinite(value))
            conversionError(*this, "floating point");
        return value;
    }
    case ftCurrency:
        return FixedPoint("currency");
    case ftBCD:
        return FixedPoint("BCD");
    case ftDate:
        return AsDate();
    case ftTime:
        return AsTime();
    case ftDateTime:
    case ftTimeStamp:
        return AsDateTime();
    default:
        return m_value;
    }
}

// The factory makes the collection create TParam items, which the static_cast in CreateParam
// relies on.
TParams::TParams(QObject* parent) : TCollection(TCollection::FactoryOf<TParam>(), parent) {}

TParam* TParams::FindParam(const QString& name) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Name().compare(name, Qt::CaseInsensitive) == 0)
            return Items(i);
    return nullptr;
}

TParam* TParams::ParamByName(const QString& name) const
{
    if (TParam* p = FindParam(name))
        return p;
    throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

TParam* TParams::CreateParam(TFieldType type, const QString& name, TParamType paramType)
{
    auto* param = static_cast<TParam*>(Add());
    param->SetName(name);
    param->SetDataType(type);
    param->SetParamType(paramType);
    return param;
}

// Makes the list match `names` in order. With A and B present and the names b and C, B keeps its
// value and is renamed b, C is new with unknown types, and A is deleted when `old` goes out of
// scope.
void TParams::Rebuild(const QStringList& names)
{
    // Old items are taken out of the collection, the kept ones put back in the new order.
    std::vector<std::unique_ptr<TParam>> old;
    while (Count() > 0) {
        TParam* item = Items(0);
        item->SetCollection(nullptr);
        old.emplace_back(item);
    }
    for (const QString& name : names) {
        auto it = std::find_if(old.begin(), old.end(), [&](const auto& p) {
            // An item already reused leaves a null in `old`, so that is tested first; a name
            // listed twice finds its one old item the first time and gets a new parameter the
            // second.
            return p && p->Name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (it != old.end()) {
            TParam* kept = it->release();
            kept->SetName(name);
            kept->SetCollection(this);
        } else {
            CreateParam(ftUnknown, name, ptUnknown);
        }
    }
}

// Parameters are matched by name, not position. Those without a match on the other side keep what
// they have, and extra ones there are ignored.
void TParams::AssignValues(const TParams& other)
{
    for (int i = 0; i < other.Count(); ++i)
        if (TParam* mine = FindParam(other.Items(i)->Name()))
            mine->Assign(*other.Items(i));
}

// Compares position by position, so the same parameters in another order are unequal. Case counts
// in the names here, and the parameter type is not compared.
bool TParams::IsEqual(const TParams& other) const
{
    if (Count() != other.Count())
        return false;
    for (int i = 0; i < Count(); ++i) {
        const TParam* a = Items(i);
        const TParam* b = other.Items(i);
        if (a->Name() != b->Name() || a->DataType() != b->DataType() || a->Value() != b->Value() ||
            a->Bound() != b->Bound())
            return false;
    }
    return true;
}
