#pragma once

// The window list: the open design windows (by report title or file name) and the data-module
// windows; OK brings the chosen one to the front.

#include "platform/components/form.h"

class QLabel;
class QListWidget;
class QPushButton;
class TLanguage;

class TfrmSelectWindow : public TForm
{
    Q_OBJECT

public:
    explicit TfrmSelectWindow(TComponent* owner);

    void FormCreate();
    void btnOkClick();
    void FormsAndModulesDblClick();
    void Language1Init();

    // The window an entry names; null when it is gone or the entry is no window.
    QWidget* WindowAt(int index) const;

    QListWidget* FormsAndModules = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;
    TLanguage* Language1 = nullptr;
};
