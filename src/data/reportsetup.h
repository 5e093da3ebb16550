#pragma once

// The page setup of a report, and the one application-wide instance that holds the defaults
// every new report receives.

#include "platform/components/form.h"

#include <QPointer>

class TLanguage;

class TfrmReportSetUp : public TForm
{
    Q_OBJECT

public:
    explicit TfrmReportSetUp(TComponent* owner);

    void Language1Init();

    TLanguage* Language1 = nullptr;
};

// The defaults for new reports, created at start-up and living until exit.
extern QPointer<TfrmReportSetUp> frmReportSetUp;
