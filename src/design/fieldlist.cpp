/*
 * Builds the dotted data set and field paths a design form offers, and resolves such a path back
 * to a data set and a field name. The form caches its field paths behind FieldListValid:
 * GetFieldList rebuilds them on demand, taking the form's own data sets first and then those of
 * its data module. Separate functions list the data sets themselves, for a root component or for a
 * form.
 */
#include "fieldlist.h"

#include "design/designform.h"
#include "design/formbase.h"
#include "design/kelbasic.h"
#include "platform/components/datamodule.h"
#include "platform/components/reader.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/dialogs/dialogs.h"

namespace {

TDataSet* AsDataSet(TComponent* component)
{
    return component ? qobject_cast<TDataSet*>(component->object()) : nullptr;
}

TDataModule* AsDataModule(TComponent* component)
{
    return component ? qobject_cast<TDataModule*>(component->object()) : nullptr;
}

// Field objects that already exist win; the data set is asked for names only when it has none. A
// failure there is shown to the user and yields an empty list, so AddFieldNames simply goes on to
// the next data set.
QStringList FieldNamesOf(TDataSet* dataSet)
{
    QStringList names;
    if (dataSet->FieldCount() > 0) {
        for (const TField* field : dataSet->FieldList())
            names.append(field->FieldName());
        return names;
    }
    try {
        return dataSet->GetFieldNames();
    } catch (...) {
        ShowMessage(QStringLiteral("Exception on init of dataset : ") + dataSet->Name());
    }
    return {};
}

void AppendDataSets(TDataSetList& list, TComponent* owner, const QString& prefix,
                    const TDataSet* exclude)
{
    for (TComponent* component : owner->ComponentList())
        if (TDataSet* dataSet = AsDataSet(component); dataSet && dataSet != exclude)
            list.append({prefix + dataSet->Name(), dataSet});
}

bool Listed(const TDataSetList& list, const TDataSet* dataSet)
{
    for (const TDataSetEntry& entry : list)
        if (entry.DataSet == dataSet)
            return true;
    return false;
}

// A module's data sets under their bare names, each once.
void AppendModuleDataSets(TDataSetList& list, TDataModule* module)
{
    for (TComponent* component : module->ComponentList())
        if (TDataSet* dataSet = AsDataSet(component); dataSet && !Listed(list, dataSet))
            list.append({dataSet->Name(), dataSet});
}

} // namespace

// Names the direct owner at most: Orders owned by root, or by nothing, gives "Orders", while
// Orders owned by a module Data gives "Data.Orders".
QString DataSetPath(const TComponent* root, const TComponent* component)
{
    if (!component)
        return {};
    if (component->Owner() == root || !component->Owner())
        return component->Name();
    return component->Owner()->Name() + QLatin1Char('.') + component->Name();
}

void AddFieldNames(TCustomKelDesignForm* form, TComponent* owner)
{
    if (!form || !owner)
        return;
    // Guarded: a message box runs events, and a data set may go meanwhile.
    QList<QPointer<TDataSet>> dataSets;
    for (TComponent* component : owner->ComponentList())
        if (TDataSet* dataSet = AsDataSet(component))
            dataSets.append(dataSet);
    for (const QPointer<TDataSet>& dataSet : dataSets) {
        if (!dataSet)
            continue;
        try {
            // Built before the names are fetched, because a message box shown during the fetch may
            // let the data set go.
            const QString path = DataSetPath(form, dataSet) + QLatin1Char('.');
            for (const QString& name : FieldNamesOf(dataSet))
                form->FieldList.append(path + name);
        } catch (const std::exception& e) {
            ShowMessage(QString::fromUtf8(e.what()));
        } catch (...) {
            ShowMessage(QStringLiteral("The fields of %1 could not be listed.")
                            .arg(dataSet ? dataSet->Name() : QString()));
        }
    }
}

// "Orders.Id" looks up Orders in root with field Id; "Data.Orders.Id" looks up the global
// component Data, then Orders inside it. Anything after the second dot belongs to the field, so
// "Data.Orders.a.b" gives field "a.b". Unless a data set is found, the outputs stay null and
// empty.
void FindDataSetByPath(TComponent* root, const QString& path, TDataSet*& dataSet,
                       QString& fieldName)
{
    dataSet = nullptr;
    fieldName.clear();
    const qsizetype firstDot = path.indexOf(QLatin1Char('.'));
    const QString a = firstDot < 0 ? path : path.left(firstDot);
    const QString rest = firstDot < 0 ? QString() : path.mid(firstDot + 1);
    const qsizetype secondDot = rest.indexOf(QLatin1Char('.'));
    const QString b = secondDot < 0 ? rest : rest.left(secondDot);
    const QString r = secondDot < 0 ? QString() : rest.mid(secondDot + 1);
    TComponent* candidate = nullptr;
    QString field;
    if (!r.isEmpty()) {
        if (TComponent* module = FindGlobalComponent(a))
            candidate = module->FindComponent(b);
        field = r;
    } else {
        candidate = root ? root->FindComponent(a) : nullptr;
        field = b;
    }
    if (TDataSet* found = AsDataSet(candidate)) {
        dataSet = found;
        fieldName = field;
    }
}

QList<TDataModule*> ApplicationDataModules()
{
    QList<TDataModule*> modules;
    for (TComponent* component : ApplicationComponents())
        if (TDataModule* module = AsDataModule(component))
            modules.append(module);
    return modules;
}

// A root that is not a design form has no module of its own, so just its direct data sets are
// listed. With `all`, the form's module also counts when the application holds it rather than the
// form; other modules stay out.
TDataSetList GetDataSetList(TComponent* root, bool all)
{
    TDataSetList list;
    if (!root)
        return list;
    auto* form = dynamic_cast<TCustomKelDesignForm*>(root);
    const TComponent* ownModule = form ? form->DataModule.get() : nullptr;
    for (TComponent* component : root->ComponentList()) {
        if (TDataSet* dataSet = AsDataSet(component))
            list.append({dataSet->Name(), dataSet});
        else if (TDataModule* module = AsDataModule(component); module && module == ownModule)
            AppendModuleDataSets(list, module);
    }
    if (all && ownModule)
        for (TDataModule* module : ApplicationDataModules())
            if (module == ownModule)
                AppendModuleDataSets(list, module);
    return list;
}

TDataSetList ListDataSets(TCustomKelDesignForm* form, const TDataSet* exclude)
{
    TDataSetList list;
    // The first entry carries a null data set and is present even without a form.
    list.append({QStringLiteral("( ") + NoneEntryText + QStringLiteral(" )"), nullptr});
    if (!form)
        return list;
    AppendDataSets(list, form, QString(), exclude);
    if (TComponent* module = form->DataModule)
        AppendDataSets(list, module, module->Name() + QLatin1Char('.'), exclude);
    return list;
}

// --- the design window's field list ---

void TCustomKelDesignForm::RebuildFieldList()
{
    FieldList.clear();
    // Set before the work starts: a GetFieldList call arriving through a message box's events then
    // copies what is there so far instead of starting a second rebuild.
    FieldListValid = true;
    OpenData();
    AddFieldNames(this, this);
    AddFieldNames(this, DataModule);
}

void TCustomKelDesignForm::GetFieldList(QStringList& items)
{
    items.clear();
    if (!FieldListValid)
        RebuildFieldList();
    items = FieldList;
}
