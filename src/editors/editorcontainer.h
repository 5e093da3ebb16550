#pragma once

// The container of the editor panels, one per report-control class. It is never shown: the
// main window docks the panel of the first selected control into its Control Editors area.

#include "platform/components/form.h"

#include <QPointer>

class TLanguage;

class TfrmKelEditors : public TForm
{
    Q_OBJECT

public:
    explicit TfrmKelEditors(TComponent* owner);

    // Attaches the panels to their classes in the class registry.
    void FormCreate();
    void Language1Init();

    TLanguage* Language1 = nullptr;
};

extern QPointer<TfrmKelEditors> frmKelEditors;
