#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a scan of a query's SQL text found. The scanner knows string literals ('...' with
// doubled quotes, E'...' with backslashes), quoted names ("...", `...`, [...]), comments
// (-- and nested /* */) and dollar quoting ($tag$...$tag$), so a ":name" or a ";" inside them
// counts for nothing.
struct TSqlScan
{
    struct Param
    {
        QString name;
        int start = 0;  // of the ":"
        int length = 0; // ":" included
    };
    QList<Param> params; // in order of use; a name used twice appears twice
    // The statement with each parameter replaced by "?" and each comment by a blank.
    QString positional;
    // The first word of the statement, upper case ("SELECT", "WITH", "INSERT").
    QString firstKeyword;
    int statementCount = 0;      // statements with something in them
    bool hasPlaceholder = false; // a bare "?" outside literals
    bool unterminated = false;   // a literal, name or comment runs to the end
};

TSqlScan ScanSql(const QString& sql);
// Parameter names in order of first use, each once.
QStringList ParamNames(const TSqlScan& scan);
// Splits a trusted script into statements (for building the demo database).
QStringList SplitSqlStatements(const QString& script);
