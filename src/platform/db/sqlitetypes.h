#pragma once

#include <QStringList>

class QSqlQuery;

// The declared type of each result column of an executed SQLite statement ("DATE",
// "NUMERIC(12,2)"), "" for a column that is an expression. Empty when the query is not an
// SQLite one.
QStringList SqliteDeclaredTypes(const QSqlQuery& query);
