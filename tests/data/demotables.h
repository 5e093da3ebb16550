#pragma once

// Tables on the demo database as the data tests set them up.

#include "platform/db/datasource.h"
#include "platform/db/table.h"

// A table named `name` on the demo database's `tableName`, owned by `owner`.
inline TTable* NewDemoTable(TComponent* owner, const QString& name, const QString& tableName)
{
    auto* table = new TTable(owner);
    table->SetName(name);
    table->SetDatabaseName(QStringLiteral("DEMO"));
    table->SetTableName(tableName);
    return table;
}

// A table with a source of its own, both kept by the test (on the stack); closed.
struct TSourcedTable
{
    TTable table;
    TDataSource source;

    explicit TSourcedTable(const QString& tableName,
                           const QString& databaseName = QStringLiteral("DEMO"))
    {
        table.SetDatabaseName(databaseName);
        table.SetTableName(tableName);
        source.SetDataSet(&table);
    }
};
