/*
 * Reads one column of a data set's current row and turns it into the type or text a caller asks
 * for. RawValue is the root of it: the As methods convert what it returns, and GetText builds the
 * shown or edited text from them. A null gives an empty or zero result, while a value that does
 * not convert raises an error naming the field. Fields hold no data of their own, so each read
 * follows the data set's position. FieldClassFor and CreateFieldOfType choose the class for a
 * column type.
 */
#include "field.h"

#include "dateformat.h"
#include "dberrors.h"
#include "numberformat.h"

#include <QLocale>
#include <cmath>

namespace {

const QVariant& nullVariant()
{
    // RawValue returns a reference, so its null has to be an object that outlives the call.
    static const QVariant value;
    return value;
}

bool isNumberType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    // A Boolean counts as a number, so it reads as 1 or 0 through the numeric methods.
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

QString textOf(const QVariant& v)
{
    // Bytes are decoded as UTF-8 here, the same encoding in which AsBytes of a blob field writes
    // text.
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

// Digits at text[at, at + count) as a number, or -1.
int digitsAt(const QString& text, qsizetype at, int count)
{
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text.at(i).unicode();
        // Only the ASCII digits pass. A sign, a space or a digit of another script makes the whole
        // group -1, which callers treat as "not this form".
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// "HH:MM[:SS[.fff]]" at `at`; invalid when it is not that.
QTime parseTime(const QString& t, qsizetype at)
{
    const int h = digitsAt(t, at, 2);
    // The length is checked before the colon is looked at, since at() must not go past the end.
    const int m = t.size() > at + 2 && t.at(at + 2) == u':' ? digitsAt(t, at + 3, 2) : -1;
    if (h < 0 || m < 0)
        return QTime();
    int s = 0;
    int ms = 0;
    // Just past HH:MM. From here end marks how far the text has been understood.
    qsizetype end = at + 5;
    if (end < t.size() && t.at(end) == u':') {
        s = digitsAt(t, end + 1, 2);
        end += 3;
        if (s >= 0 && end < t.size() && (t.at(end) == u'.' || t.at(end) == u',')) {
            int digits = 0;
            qsizetype i = end + 1;
            // Milliseconds are the first three digits of the fraction and further digits are
            // dropped, so .1234567 gives 123. Shorter fractions are padded on the right: .5 gives
            // 500, not 5.
            for (; i < t.size() && t.at(i).isDigit(); ++i)
                if (digits < 3) {
                    ms = ms * 10 + (t.at(i).unicode() - u'0');
                    ++digits;
                }
            for (; digits < 3; ++digits)
                ms *= 10;
            end = i;
        }
    }
    // Text left over means it was not a plain time. "10:30:00Z" is refused here and left to the
    // ISO reader in parseDateTimeText.
    if (s < 0 || end != t.size())
        return QTime();
    return QTime(h, m, s, ms);
}

// Text from the database: SQLite keeps dates as ISO text ("2024-03-05", "2024-03-05 10:30:00",
// "2024-03-05T10:30:00.000"). Read by hand: this runs for every value a report prints.
QDateTime parseDateTimeText(const QString& text, bool* ok)
{
    const QString t = text.trimmed();
    *ok = true;
    const int year = digitsAt(t, 0, 4);
    // The length test comes before the two dashes are looked at. A bad month or day arrives as -1
    // and makes the QDate invalid, so it needs no test of its own.
    if (year >= 0 && t.size() >= 10 && t.at(4) == u'-' && t.at(7) == u'-') {
        const QDate date(year, digitsAt(t, 5, 2), digitsAt(t, 8, 2));
        if (date.isValid()) {
            if (t.size() == 10)
                return QDateTime(date, QTime(0, 0), Qt::UTC);
            // When what follows the date is not a plain time, control falls through to the later
            // attempts instead of failing here.
            if (t.at(10) == u' ' || t.at(10) == u'T') {
                const QTime time = parseTime(t, 11);
                if (time.isValid())
                    return QDateTime(date, time, Qt::UTC);
            }
        }
    }
    // A time alone is set on 30 December 1899, the day TDateTimeField::AsFloat counts as zero, so
    // 06:00 becomes 0.25 there.
    const QTime time = parseTime(t, 0);
    if (time.isValid())
        return QDateTime(QDate(1899, 12, 30), time, Qt::UTC);
    // Last attempt, for ISO forms the quick reader does not take, such as a time with a zone.
    const QDateTime other = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (other.isValid())
        return other;
    *ok = false;
    return QDateTime();
}

} // namespace

// ---- TField

TField::TField(TComponent* owner) : TField(owner, ftUnknown, 0) {}

TField::TField(TComponent* owner, TFieldType dataType, int size)
    : TObjectComponent(owner), m_dataType(dataType), m_size(size)
{
}

TField::~TField()
{
    if (TDataSet* dataSet = m_dataSet.get())
        dataSet->DetachField(this);
}

void TField::SetDataSet(TDataSet* dataSet)
{
    if (dataSet == m_dataSet.get())
        return;
    if (TDataSet* old = m_dataSet.get())
        old->DetachField(this);
    // The old data set lets go first, and the new one is stored before AttachField, so the field
    // already names its new data set while it is being attached.
    m_dataSet = dataSet;
    if (dataSet)
        dataSet->AttachField(this);
}

void TField::SetFieldName(const QString& name)
{
    if (name == m_fieldName)
        return;
    if (m_dataSet && m_dataSet->Active())
        throw EDatabaseError(
            QStringLiteral(
                "%1: Cannot change FieldName while the data set is open; close it first.")
                .arg(m_fieldName));
    // The name changes before the data set is told, so whatever it does in FieldNameChanged finds
    // the new one.
    m_fieldName = name;
    if (m_dataSet)
        m_dataSet->FieldNameChanged();
}

void TField::SetSize(int size)
{
    // A negative size becomes 0.
    m_size = std::max(0, size);
}

int TField::DisplayWidth() const
{
    // A width of zero or less means none was set, and the class's default applies.
    return m_displayWidth > 0 ? m_displayWidth : DefaultDisplayWidth();
}

int TField::Index() const
{
    // The list holds non-const pointers, hence the cast; the field is not changed. Without a data
    // set the index is -1.
    return m_dataSet ? int(m_dataSet->FieldList().indexOf(const_cast<TField*>(this))) : -1;
}

void TField::SetIndex(int index)
{
    if (m_dataSet)
        m_dataSet->MoveField(this, index);
}

TComponent* TField::GetParentComponent() const
{
    return m_dataSet.get();
}

void TField::SetParentComponent(TComponent* parent)
{
    // A parent that is not a data set becomes null in the cast, which takes the field out of its
    // present data set.
    SetDataSet(dynamic_cast<TDataSet*>(parent));
}

// Returns a reference into the current row to spare a copy for each read. Use it at once and do
// not keep it while the data set moves or closes.
const QVariant& TField::RawValue() const
{
    const TDataSet* dataSet = m_dataSet.get();
    if (!dataSet || !dataSet->Active())
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be read: its data set is not open.")
                                 .arg(m_fieldName));
    const QVariant* row = dataSet->CurrentRow();
    // An open data set without a current row, or a field without a column, reads as null; only a
    // closed or absent data set is an error.
    return row && m_column >= 0 ? row[m_column] : nullVariant();
}

QVariant TField::Value() const
{
    return RawValue();
}

bool TField::IsNull() const
{
    return RawValue().isNull();
}

void TField::ConversionError(const char* typeName) const
{
    // Always throws. Callers rely on that: AsBoolean ends with this call and has no return after
    // it.
    throw EDatabaseError(QStringLiteral("Field '%1': '%2' is not a valid %3 value")
                             .arg(m_fieldName, textOf(RawValue()), QLatin1String(typeName)));
}

QString TField::AsString() const
{
    const QVariant& v = RawValue();
    return v.isNull() ? QString() : textOf(v);
}

qint64 TField::AsLargeInt() const
{
    const QVariant& v = RawValue();
    if (v.isNull())
        return 0;
    if (isNumberType(v)) {
        // Fractions are rounded to the nearest whole number, halves away from zero: 2.5 gives 3
        // and -2.5 gives -3.
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            return qint64(std::llround(v.toDouble()));
        return v.toLongLong();
    }
    bool ok = false;
    const QString text = textOf(v).trimmed();
    // Text has to be a whole number as it stands; "12.5" is refused, although the number 12.5
    // would be rounded.
    const qint64 result = text.toLongLong(&ok);
    if (!ok)
        ConversionError("integer");
    return result;
}

qint32 TField::AsInteger() const
{
    const qint64 value = AsLargeInt();
    // A value outside 32 bits raises an error instead of wrapping: 3000000000 is above the limit
    // of 2147483647.
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        ConversionError("integer");
    return qint32(value);
}

double TField::AsFloat() const
{
    const QVariant& v = RawValue();
    if (v.isNull())
        return 0;
    if (isNumberType(v))
        return v.toDouble();
    bool ok = false;
    const QString text = textOf(v).trimmed();
    double result = text.toDouble(&ok); // the database's own form, with a point
    // The user's locale is tried only after the form with a point has failed. Under a German
    // locale "1,5" is read here as 1.5, while "1.234" has already been taken above as a little
    // over one, not as a thousand.
    if (!ok)
        result = QLocale().toDouble(text, &ok);
    if (!ok)
        ConversionError("floating point");
    return result;
}

bool TField::AsBoolean() const
{
    const QVariant& v = RawValue();
    if (v.isNull())
        return false;
    // Compared as a double, so 0.5 is true; a conversion to a whole number could lose that.
    if (isNumberType(v))
        return v.toDouble() != 0;
    const QString text = textOf(v).trimmed().toLower();
    // Text counts only when it is one of these words, in either case and without outer spaces.
    // Other text is an error, not false.
    if (text == u"true" || text == u"t" || text == u"yes" || text == u"y" || text == u"1")
        return true;
    if (text == u"false" || text == u"f" || text == u"no" || text == u"n" || text == u"0")
        return false;
    ConversionError("Boolean");
}

QDateTime TField::AsDateTime() const
{
    const QVariant& v = RawValue();
    if (v.isNull())
        return QDateTime();
    // Values that already have a date or time type skip the text reader. A date gets midnight, a
    // time gets the zero day, and both are marked UTC so that no daylight-saving gap can make them
    // invalid.
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
    case QMetaType::QTime:
        return QDateTime(QDate(1899, 12, 30), v.toTime(), Qt::UTC);
    default:
        break;
    }
    bool ok = false;
    const QDateTime result = parseDateTimeText(textOf(v), &ok);
    if (!ok)
        ConversionError("date and time");
    return result;
}

QString TField::GetText(bool) const
{
    // The base class makes no difference between shown and edited text; classes with masks
    // override this.
    return AsString();
}

// ---- string and numbers

TStringField::TStringField(TComponent* owner) : TField(owner, ftString, 20) {}

QString TIntegerField::AsString() const
{
    // Goes through AsLargeInt, so a whole number that the database delivers as a double or as text
    // prints as plain digits.
    return IsNull() ? QString() : QString::number(AsLargeInt());
}

QString TIntegerField::GetText(bool displayText) const
{
    if (IsNull())
        return QString();
    const QString format = FormatFor(displayText);
    if (format.isEmpty())
        return QString::number(AsLargeInt());
    // The mask formatter takes a double, which holds whole numbers exactly up to 9007199254740992.
    return FormatFloat(format, double(AsLargeInt()));
}

QString TLargeintField::AsString() const
{
    return IsNull() ? QString() : QString::number(AsLargeInt());
}

QString TLargeintField::GetText(bool displayText) const
{
    if (IsNull())
        return QString();
    const QString format = FormatFor(displayText);
    if (format.isEmpty())
        return QString::number(AsLargeInt());
    return FormatFloat(format, double(AsLargeInt()));
}

void TFloatField::SetPrecision(int value)
{
    // Below 1 means "not set" and gives 15, the decimal digits a double is sure to keep. Other
    // values are held within 2 to 15, so 1 becomes 2 and 20 becomes 15.
    m_precision = std::clamp(value < 1 ? 15 : value, 2, 15);
}

QString TFloatField::AsString() const
{
    // Uses the full 15 digits whatever m_precision says, as that setting affects only GetText.
    return IsNull() ? QString() : FloatToStrGeneral(AsFloat(), 15);
}

QString TFloatField::GetText(bool displayText) const
{
    if (IsNull())
        return QString();
    const double value = AsFloat();
    const QString format = FormatFor(displayText);
    // A mask wins over the currency setting, and that wins over the precision.
    if (!format.isEmpty())
        return FormatFloat(format, value);
    // Currency form is for display only; text for editing stays a plain number.
    if (m_currency && displayText)
        return FloatToStrCurrency(value, 2);
    return FloatToStrGeneral(value, m_precision);
}

TCurrencyField::TCurrencyField(TComponent* owner) : TFloatField(owner, ftCurrency)
{
    // The constructor turns the currency form on, so without a mask the shown text is an amount
    // with two decimals.
    SetCurrency(true);
}

TBCDField::TBCDField(TComponent* owner) : TNumericField(owner, ftBCD, 4) {}

QString TBCDField::AsString() const
{
    return IsNull() ? QString() : FloatToStrGeneral(AsFloat(), 15);
}

QString TBCDField::GetText(bool displayText) const
{
    if (IsNull())
        return QString();
    // The value is read as a double, so the text carries at most 15 significant digits.
    const double value = AsFloat();
    const QString format = FormatFor(displayText);
    if (!format.isEmpty())
        return FormatFloat(format, value);
    if (m_currency && displayText)
        return FloatToStrCurrency(value, 2);
    return FloatToStrGeneral(value, 15);
}

// ---- Boolean

TBooleanField::TBooleanField(TComponent* owner) : TField(owner, ftBoolean, 0) {}

void TBooleanField::SetDisplayValues(const QString& values)
{
    // The text is split once here so that GetText only has to choose between two ready strings.
    m_displayValues = values;
    if (values.isEmpty()) {
        m_trueText = QStringLiteral("True");
        m_falseText = QStringLiteral("False");
        return;
    }
    // The first semicolon divides the two texts: "Yes;No" gives Yes and No. Without one, the whole
    // text stands for true and false shows nothing. Further semicolons stay in the false text, so
    // "a;b;c" gives b;c.
    const qsizetype semicolon = values.indexOf(u';');
    m_trueText = semicolon < 0 ? values : values.left(semicolon);
    m_falseText = semicolon < 0 ? QString() : values.mid(semicolon + 1);
}

bool TBooleanField::AsBoolean() const
{
    return TField::AsBoolean();
}

QString TBooleanField::GetText(bool) const
{
    if (IsNull())
        return QString();
    return AsBoolean() ? m_trueText : m_falseText;
}

// ---- dates and times

QDateTime TDateTimeField::AsDateTime() const
{
    return TField::AsDateTime();
}

double TDateTimeField::AsFloat() const
{
    // Days since 30 December 1899 with the time as the fraction, as the class library counts.
    const QDateTime dt = AsDateTime();
    // A null arrives as an invalid date and gives 0, as in the other numeric reads.
    if (!dt.isValid())
        return 0;
    const qint64 days = QDate(1899, 12, 30).daysTo(dt.date());
    // Noon on 1 January 1900 is two days and a half after the zero day, which gives 2.5.
    return double(days) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

QString TDateTimeField::GetText(bool displayText) const
{
    if (IsNull())
        return QString();
    const QDateTime value = AsDateTime();
    // The mask serves display only. Text for editing uses the locale's form for the field's type.
    if (displayText && !m_displayFormat.isEmpty())
        return FormatDateTime(m_displayFormat, value);
    const QLocale locale;
    // A date field leaves out the midnight it was given, and a time field leaves out its 1899
    // date. Other types use the empty mask: the short date, with the time unless it is midnight.
    switch (DataType()) {
    case ftDate:
        return locale.toString(value.date(), QLocale::ShortFormat);
    case ftTime:
        return locale.toString(value.time(), QLocale::LongFormat);
    default:
        return FormatDateTime(QString(), value);
    }
}

// ---- binary

QString TBinaryField::AsString() const
{
    const QVariant& v = RawValue();
    // Latin-1 maps each byte to one character, so no byte is lost or merged as it could be when
    // decoding UTF-8.
    return v.isNull() ? QString() : QString::fromLatin1(v.toByteArray());
}

QString TBinaryField::GetText(bool) const
{
    // Shows a marker instead of the content: the type's name without its first two characters, in
    // capitals when there is a value and in small letters when null. A type named ftBytes gives
    // (BYTES) or (bytes).
    const QString name = Db::FieldTypeName(DataType()).mid(2);
    return u'(' + (IsNull() ? name.toLower() : name.toUpper()) + u')';
}

void TBlobField::SetBlobType(TFieldType type)
{
    SetDataType(type);
}

QByteArray TBlobField::AsBytes() const
{
    const QVariant& v = RawValue();
    if (v.isNull())
        return QByteArray();
    // Text is turned into UTF-8 explicitly; other values use the variant's own conversion to
    // bytes.
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

QString TBlobField::AsString() const
{
    const QVariant& v = RawValue();
    // Blob content is read as UTF-8 text here, unlike TBinaryField, which keeps byte for
    // character.
    return v.isNull() ? QString() : textOf(v);
}

QString TBlobField::GetText(bool) const
{
    const QString name = Db::FieldTypeName(DataType()).mid(2);
    return u'(' + (IsNull() ? name.toLower() : name.toUpper()) + u')';
}

QString TMemoField::GetText(bool) const
{
    // A memo shows its text, where the other blob classes show only the marker.
    return AsString();
}

// ---- field classes by type

const QMetaObject* FieldClassFor(TFieldType type)
{
    // The one table from column type to field class. Types that need no class of their own share
    // the nearest one.
    switch (type) {
    case ftSmallint:
    case ftShortint:
    case ftByte:
        return &TSmallintField::staticMetaObject;
    case ftInteger:
        return &TIntegerField::staticMetaObject;
    case ftWord:
        return &TWordField::staticMetaObject;
    case ftAutoInc:
        return &TAutoIncField::staticMetaObject;
    case ftLargeint:
    // An unsigned 32-bit value can reach 4294967295, beyond qint32, so it shares the 64-bit class.
    case ftLongWord:
        return &TLargeintField::staticMetaObject;
    case ftBoolean:
        return &TBooleanField::staticMetaObject;
    case ftFloat:
    case ftExtended:
    case ftSingle:
        return &TFloatField::staticMetaObject;
    case ftCurrency:
        return &TCurrencyField::staticMetaObject;
    case ftBCD:
    case ftFMTBcd:
        return &TBCDField::staticMetaObject;
    case ftDate:
        return &TDateField::staticMetaObject;
    case ftTime:
        return &TTimeField::staticMetaObject;
    case ftDateTime:
    case ftTimeStamp:
    case ftOraTimeStamp:
        return &TDateTimeField::staticMetaObject;
    case ftBytes:
        return &TBytesField::staticMetaObject;
    case ftVarBytes:
        return &TVarBytesField::staticMetaObject;
    case ftBlob:
    case ftTypedBinary:
    case ftOraBlob:
    case ftParadoxOle:
    case ftDBaseOle:
        return &TBlobField::staticMetaObject;
    case ftMemo:
    case ftFmtMemo:
    case ftWideMemo:
    case ftOraClob:
        return &TMemoField::staticMetaObject;
    case ftGraphic:
        return &TGraphicField::staticMetaObject;
    default:
        // Strings, and types not listed above, are read as text.
        return &TStringField::staticMetaObject;
    }
}

// Works from the class FieldClassFor chose, comparing addresses, as each class has one
// staticMetaObject. The type itself is not passed on; the new field starts with what its
// constructor sets. The owner is handed to the constructor.
TField* CreateFieldOfType(TFieldType type, TComponent* owner)
{
    const QMetaObject* meta = FieldClassFor(type);
    if (meta == &TSmallintField::staticMetaObject)
        return new TSmallintField(owner);
    if (meta == &TIntegerField::staticMetaObject)
        return new TIntegerField(owner);
    if (meta == &TWordField::staticMetaObject)
        return new TWordField(owner);
    if (meta == &TAutoIncField::staticMetaObject)
        return new TAutoIncField(owner);
    if (meta == &TLargeintField::staticMetaObject)
        return new TLargeintField(owner);
    if (meta == &TBooleanField::staticMetaObject)
        return new TBooleanField(owner);
    if (meta == &TFloatField::staticMetaObject)
        return new TFloatField(owner);
    if (meta == &TCurrencyField::staticMetaObject)
        return new TCurrencyField(owner);
    if (meta == &TBCDField::staticMetaObject)
        return new TBCDField(owner);
    if (meta == &TDateField::staticMetaObject)
        return new TDateField(owner);
    if (meta == &TTimeField::staticMetaObject)
        return new TTimeField(owner);
    if (meta == &TDateTimeField::staticMetaObject)
        return new TDateTimeField(owner);
    if (meta == &TBytesField::staticMetaObject)
        return new TBytesField(owner);
    if (meta == &TVarBytesField::staticMetaObject)
        return new TVarBytesField(owner);
    if (meta == &TBlobField::staticMetaObject)
        return new TBlobField(owner);
    if (meta == &TMemoField::staticMetaObject)
        return new TMemoField(owner);
    if (meta == &TGraphicField::staticMetaObject)
        return new TGraphicField(owner);
    // Also reached by a class that FieldClassFor returns but that has no branch above, so a new
    // field class has to be added in both functions.
    return new TStringField(owner);
}
