/*
 * Reaches through Qt's SQL result to the native SQLite statement and reads the type text each
 * column was declared with.
 */
#include "sqlitetypes.h"

#include <QSqlQuery>
#include <QSqlResult>
#include <sqlite3.h>

QStringList SqliteDeclaredTypes(const QSqlQuery& query)
{
    QStringList types;
    const QSqlResult* result = query.result();
    if (!result)
        return types;
    const QVariant handle = result->handle();
    // The variant only wraps the driver's pointer, so its type name must match before the cast
    // below reads it.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return types;
    sqlite3_stmt* statement = *static_cast<sqlite3_stmt* const*>(handle.constData());
    if (!statement)
        return types;
    const int count = sqlite3_column_count(statement);
    for (int i = 0; i < count; ++i) {
        const char* declared = sqlite3_column_decltype(statement, i);
        types.append(declared ? QString::fromUtf8(declared) : QString());
    }
    return types;
}
