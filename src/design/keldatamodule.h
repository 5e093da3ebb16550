#pragma once

#include "platform/components/datamodule.h"

#include <QString>

// The data module of every module the program creates: a root of tables, queries, data sources
// and fields, stored on its own as a data-module file (KDM) and named in report headers.
class TKelDataModule : public TDataModule
{
    Q_OBJECT

public:
    explicit TKelDataModule(TComponent* owner = nullptr);

    // Full name of the data-module file the module was read from or saved to; not streamed.
    QString FileName;
};
