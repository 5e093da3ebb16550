#pragma once

#include "component.h"

// A non-visual root that holds data sets, data sources and fields; its owned components
// stream as its children.
class TDataModule : public TObjectComponent
{
    Q_OBJECT

public:
    explicit TDataModule(TComponent* owner = nullptr) : TObjectComponent(owner) {}
};
