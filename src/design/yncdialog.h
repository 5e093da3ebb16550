#pragma once

// The Yes/No/Cancel question of a modified report that is being closed: Yes saves it, No
// closes it without saving, Cancel keeps it open.

#include "platform/components/form.h"
#include "platform/dialogs/modalresult.h"

class QLabel;
class QPushButton;
class TLanguage;

class TfrmYNC : public TForm
{
    Q_OBJECT

public:
    explicit TfrmYNC(TComponent* owner);

    // Creates the question on the application, runs it modally and gives its answer (mrYes,
    // mrNo or mrCancel); the dialog is gone afterwards.
    static TModalResult AskSaveReport();

    void Language1Init();

    QLabel* Image1 = nullptr;
    QLabel* Text = nullptr;
    QPushButton* btnYes = nullptr;
    QPushButton* btnNo = nullptr;
    QPushButton* btnCancel = nullptr;
    TLanguage* Language1 = nullptr;

protected:
    // The dialog frees itself once closed.
    void DoClose(TCloseAction& action) override;
};
