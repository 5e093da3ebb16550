/*
 * Turns a column's SQL type into a TFieldDef by two routes. ColumnFieldDef works from a declared
 * or catalogue type name: it upper-cases the name, splits off sizes in parentheses and then runs
 * substring tests whose order decides the result. ResultFieldDef works from the driver's Qt type,
 * or from a sample value's type when the driver reports text or nothing. Both end in text for an
 * unrecognised type, and both hand numbers with a scale to numericDef, so currency and BCD are
 * chosen by one rule.
 */
#include "columntypes.h"

#include "field.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QVariant>

namespace {

int stringSize(int length)
{
    // Zero and -1 both count as no length given.
    return length > 0 ? length : TStringField::DefaultStringSize;
}

TFieldDef numericDef(const QString& name, int precision, int scale, bool required)
{
    // Scale 2 is tested before the general case, or money columns would become ftBCD. For ftBCD
    // the scale goes in as the size: NUMERIC(12,4) gives size 4 and precision 12. A zero or
    // unknown (-1) scale falls through to ftFloat.
    if (scale == 2)
        return TFieldDef(name, ftCurrency, 0, required);
    if (scale > 0) {
        TFieldDef def(name, ftBCD, scale, required);
        def.SetPrecision(std::max(precision, 0));
        return def;
    }
    return TFieldDef(name, ftFloat, 0, required);
}

} // namespace

TFieldDef ColumnFieldDef(const QString& name, const QString& declaredType, int length,
                         int precision, int scale, bool required)
{
    QString type = declaredType.trimmed().toUpper();
    // "VARCHAR(40)", "NUMERIC(12, 2)": the numbers in parentheses.
    static const QRegularExpression sizes(
        QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
    const QRegularExpressionMatch m = sizes.match(type);
    if (m.hasMatch()) {
        // VARCHAR(40) sets length and precision to 40 and leaves the scale at -1; NUMERIC(12, 2)
        // gives 12, 12 and 2. Sizes passed by the caller win, since only negative ones are filled
        // in.
        const int first = m.captured(1).toInt();
        const int second = m.captured(2).isEmpty() ? -1 : m.captured(2).toInt();
        if (length < 0)
            length = first;
        if (precision < 0)
            precision = first;
        if (scale < 0)
            scale = second;
        // Text after the parentheses goes too, so TIMESTAMP(3) WITHOUT TIME ZONE becomes
        // TIMESTAMP; the equality tests below need the bare name.
        type = type.left(m.capturedStart()).trimmed();
    }

    if (type.contains(u"INT")) {
        if (type.contains(u"BIGINT") || type == u"INT8")
            return TFieldDef(name, ftLargeint, 0, required);
        if (type.contains(u"SMALLINT") || type.contains(u"TINYINT") || type == u"INT2")
            return TFieldDef(name, ftSmallint, 0, required);
        // INTERVAL contains INT, so it has to be caught before the ftInteger fallback.
        if (type.contains(u"INTERVAL"))
            return TFieldDef(name, ftString, stringSize(-1), required);
        return TFieldDef(name, ftInteger, 0, required);
    }
    if (type.contains(u"SERIAL"))
        return TFieldDef(name, type.contains(u"BIG") ? ftLargeint : ftAutoInc, 0, required);
    if (type.startsWith(u"BOOL"))
        return TFieldDef(name, ftBoolean, 0, required);
    // Has to come before the TIME prefix test, which TIMESTAMP would also pass.
    if (type.contains(u"TIMESTAMP") || type.contains(u"DATETIME"))
        return TFieldDef(name, ftDateTime, 0, required);
    if (type == u"DATE")
        return TFieldDef(name, ftDate, 0, required);
    if (type.startsWith(u"TIME"))
        return TFieldDef(name, ftTime, 0, required);
    if (type.contains(u"MONEY") || type.contains(u"CURRENCY"))
        return TFieldDef(name, ftCurrency, 0, required);
    if (type.contains(u"NUMERIC") || type.contains(u"DECIMAL"))
        return numericDef(name, precision, scale, required);
    if (type.contains(u"REAL") || type.contains(u"FLOA") || type.contains(u"DOUB"))
        return TFieldDef(name, ftFloat, 0, required);
    if (type.contains(u"MEMO") || type.contains(u"CLOB"))
        return TFieldDef(name, ftMemo, 0, required);
    if (type.contains(u"GRAPHIC") || type.contains(u"IMAGE"))
        return TFieldDef(name, ftGraphic, 0, required);
    if (type.contains(u"BLOB") || type == u"BYTEA" || type.contains(u"BINARY"))
        return TFieldDef(name, ftBlob, 0, required);
    // CHAR, VARCHAR, TEXT, "character varying", anything else: text.
    return TFieldDef(name, ftString, stringSize(type.contains(u"CHAR") ? length : -1), required);
}

TFieldDef ResultFieldDef(const QSqlField& field, const QVariant& sample)
{
    const QString name = field.name();
    int typeId = field.metaType().id();
    // SQLite says "text" for anything it has no declared type for: the value knows better.
    if ((typeId == QMetaType::QString || typeId == QMetaType::UnknownType) && sample.isValid() &&
        !sample.isNull() && sample.typeId() != QMetaType::QString)
        typeId = sample.typeId();
    switch (typeId) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return TFieldDef(name, ftSmallint);
    case QMetaType::Int:
    case QMetaType::UInt:
        return TFieldDef(name, ftInteger);
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return TFieldDef(name, ftLargeint);
    case QMetaType::Double:
    case QMetaType::Float:
        // A server's numeric column carries its scale in precision().
        if (field.precision() > 0)
            return numericDef(name, field.length(), field.precision(), false);
        return TFieldDef(name, ftFloat);
    case QMetaType::Bool:
        return TFieldDef(name, ftBoolean);
    case QMetaType::QDate:
        return TFieldDef(name, ftDate);
    case QMetaType::QTime:
        return TFieldDef(name, ftTime);
    case QMetaType::QDateTime:
        return TFieldDef(name, ftDateTime);
    case QMetaType::QByteArray:
        return TFieldDef(name, ftBlob);
    default:
        return TFieldDef(name, ftString, stringSize(field.length()));
    }
}
