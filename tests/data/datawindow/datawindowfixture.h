#pragma once

// What the data-window tests share: the program's units and long-lived forms, and short ways
// to reach a report's data window and a module window.

#include "../../shell/shellfixture.h"
#include "../demotables.h"

#include "data/datawindow.h"
#include "design/keldatamodule.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/db/table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>

struct TDataWindowFixture : TShellFixture
{
    TDataWindowFixture() { InitializeUnits(); }

    // A new report's data window.
    TfrmKelDataBase* ReportWindow(TfrmKelDesign** design = nullptr)
    {
        TfrmKelDesign* form = NewDesignWindow();
        if (design)
            *design = form;
        return form ? dynamic_cast<TfrmKelDataBase*>(form->DataForm.data()) : nullptr;
    }

    // A new data-module window.
    static TfrmKelDataBase* ModuleWindow()
    {
        return TfrmKelDataBase::CreateDataModule(ApplicationOwner());
    }
};

// The texts of the root's children, in tree order.
inline QStringList NodeTexts(const TfrmKelDataBase* window)
{
    QStringList texts;
    if (QTreeWidgetItem* root = window->Files->topLevelItem(0))
        for (int i = 0; i < root->childCount(); ++i)
            texts.append(root->child(i)->text(0));
    return texts;
}

// Names of the owner's components of class T, in component order.
template <class T> QStringList NamesOf(const TComponent* owner)
{
    QStringList names;
    for (TComponent* component : owner->ComponentList())
        if (dynamic_cast<T*>(component))
            names.append(component->Name());
    return names;
}

// Selects the node showing `dataSet` (the root for null).
inline void SelectNode(TfrmKelDataBase* window, TDataSet* dataSet)
{
    QTreeWidgetItem* root = window->Files->topLevelItem(0);
    if (!dataSet) {
        window->Files->setCurrentItem(root);
        return;
    }
    for (int i = 0; root && i < root->childCount(); ++i)
        if (static_cast<TDataSetNode*>(root->child(i))->Data == dataSet)
            window->Files->setCurrentItem(root->child(i));
}

inline QStringList ItemTexts(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// A table on the demo database with its source "ds<name>".
inline TTable* DemoTable(TComponent* owner, const QString& name, const QString& tableName)
{
    TTable* table = NewDemoTable(owner, name, tableName);
    auto* source = new TDataSource(owner);
    source->SetName(QStringLiteral("ds") + name);
    source->SetDataSet(table);
    return table;
}

// A new report's data window with Table1, Table2 and Query1 added by its buttons, Table1 on the
// demo Customers and Table2 on the demo Orders.
struct TReportDataSets
{
    TfrmKelDesign* design = nullptr;
    TfrmKelDataBase* window = nullptr;
    TTable* table1 = nullptr;
    TTable* table2 = nullptr;
    TQuery* query1 = nullptr;

    explicit TReportDataSets(TDataWindowFixture& fixture)
    {
        window = fixture.ReportWindow(&design);
        window->btnTable->click();
        window->btnTable->click();
        window->btnQuery->click();
        table1 = dynamic_cast<TTable*>(design->FindComponent("Table1"));
        table2 = dynamic_cast<TTable*>(design->FindComponent("Table2"));
        query1 = dynamic_cast<TQuery*>(design->FindComponent("Query1"));
        for (TTable* table : {table1, table2})
            table->SetDatabaseName(QStringLiteral("DEMO"));
        table1->SetTableName(QStringLiteral("Customers"));
        table2->SetTableName(QStringLiteral("Orders"));
    }
};
