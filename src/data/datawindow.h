#pragma once

// The data window of a report or a data module. This is the minimal form the design window
// needs: it lists nothing yet, and is replaced by the full data window with its tree.

#include "design/windowcontracts.h"

class TfrmKelDataBase : public TCustomKelDBForm
{
public:
    explicit TfrmKelDataBase(TComponent* owner);
    ~TfrmKelDataBase() override;

    void RefreshTree() override {}
    void AddDataSet(TDataSet* dataSet) override;
    bool IsDataModule() override;

    // A window on a new, empty data module named DM, or DM followed by the first number from 1
    // that no component of the application has; window and module are owned by `owner`.
    static TfrmKelDataBase* CreateDataModule(TComponent* owner);
    // The data module's file: reading it into the window's module, and saving it.
    bool LoadFromFile(const QString& fileName);
    QString GetFileName() override;
    QString GetDataModuleName() override;
    bool Save() override;
    void SaveAs() override;
    bool SaveToFile(const QString& fileName);

    // Data sets the designer has added (the tree that lists them comes with the full window).
    int AddedDataSetCount = 0;
};

// Installs the data window as the design windows' report data window. Runs at start-up.
void InitDataWindows();
