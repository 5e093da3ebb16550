/*
 * Turns a value into the text or number form that SQLite compares by, and passes null values and
 * values for other drivers through unchanged.
 */
#include "sqlvalues.h"

#include <QDateTime>

QVariant ToDatabaseValue(const QVariant& value, TDatabase::TDriverKind kind)
{
    if (kind != TDatabase::TDriverKind::Sqlite || value.isNull())
        return value;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime: {
        const QTime t = value.toTime();
        // Milliseconds are written only when they are not zero: 08:30 becomes "08:30:00", and a
        // quarter second later "08:30:00.250".
        return t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
        return dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                            : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}
