#pragma once

// The component-bar configuration: the pages of the component bar and the classes on each.

#include "platform/components/form.h"

#include <QPointer>

class QLabel;
class QListWidget;
class QPushButton;
class TLanguage;

class TfrmVCLConfig : public TForm
{
    Q_OBJECT

public:
    explicit TfrmVCLConfig(TComponent* owner);

    // Lists the registry's pages.
    void FormCreate();
    // Shows the classes of the page chosen in Pages.
    void ShowPage();
    void btnCancelClick();
    // Closes the dialog and has the main window rebuild the component bar.
    void btnApplyClick();
    void Language1Init();

    QListWidget* Pages = nullptr;
    QListWidget* Components = nullptr;
    QLabel* lbPages = nullptr;
    QLabel* lbComponents = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnhelp = nullptr;
    QPushButton* btnPRename = nullptr;
    QPushButton* btnPNew = nullptr;
    QPushButton* btnPHide = nullptr;
    QPushButton* BtnCDown = nullptr;
    QPushButton* btnCUp = nullptr;
    TLanguage* Language1 = nullptr;

    int CurrentPage = -1;
};

extern QPointer<TfrmVCLConfig> frmVCLConfig;
