#pragma once

// The window of the clipboard memo: it shows the last component text copied, pasted or
// tested, for the Tools Clipboard information command.

#include "platform/components/form.h"

#include <QPointer>

class Tfrmtest : public TForm
{
    Q_OBJECT

public:
    explicit Tfrmtest(TComponent* owner);
};

extern QPointer<Tfrmtest> frmtest;
