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

    // Data sets the designer has added (the tree that lists them comes with the full window).
    int AddedDataSetCount = 0;
};

// Installs the data window as the design windows' report data window. Runs at start-up.
void InitDataWindows();
