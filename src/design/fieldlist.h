#pragma once

// Data sets and fields by name: the design window's cached field list ("DataSet.Field" for its
// own data sets, "DataModule.DataSet.Field" for its data module's), the display path of a data
// set, the way back from an entry to a data set, and the lists of data sets that the editor
// panels and the expression builder offer.

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class TComponent;
class TCustomKelDesignForm;
class TDataModule;
class TDataSet;

// One entry of a data-set list: the text shown and the data set it stands for (null for the
// "none" entry).
struct TDataSetEntry
{
    QString Name;
    QPointer<TDataSet> DataSet;
};
using TDataSetList = QList<TDataSetEntry>;

// "" for null; the component's Name when `root` owns it; else its owner's Name, ".", its Name.
QString DataSetPath(const TComponent* root, const TComponent* component);
// Appends one entry per field of each data set `owner` owns to form's FieldList, whole (no
// length limit). A data set whose fields cannot be listed says so in a message box and the
// next one follows.
void AddFieldNames(TCustomKelDesignForm* form, TComponent* owner);
// Resolves "Module.DataSet.Field" (through the global component lookup) or "DataSet.Field" and
// "DataSet" (in `root`) to a data set and a field name; null and "" when the path names no data
// set.
void FindDataSetByPath(TComponent* root, const QString& path, TDataSet*& dataSet,
                       QString& fieldName);
// Bare data-set names with their data sets: those `root` owns (and, when `root` is a design
// window, those of its data module found among root's components or, with `all`, among the
// application's data modules).
TDataSetList GetDataSetList(TComponent* root, bool all);
// "( None )" without a data set, the form's data sets by Name, then its data module's as
// "Module.DataSet"; `exclude` is left out.
TDataSetList ListDataSets(TCustomKelDesignForm* form, const TDataSet* exclude);
// The application's data modules in creation order: the program's list of loaded modules.
QList<TDataModule*> ApplicationDataModules();
