#include "design/keldatamodule.h"

// There is no form resource to read: a new module starts empty.
TKelDataModule::TKelDataModule(TComponent* owner) : TDataModule(owner) {}
