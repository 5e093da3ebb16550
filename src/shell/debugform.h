#pragma once

// A form the program creates at start-up and never shows; it keeps start-up in its shape.

#include "platform/components/form.h"

#include <QPointer>

class TfrmDebug : public TForm
{
    Q_OBJECT

public:
    explicit TfrmDebug(TComponent* owner);
};

extern QPointer<TfrmDebug> frmDebug;
