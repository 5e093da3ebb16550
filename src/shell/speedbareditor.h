#pragma once

// The speed-bar editor: lists the speed buttons by category, so that the user can place them
// on the speed bar or take them off it.

#include "platform/components/form.h"

#include <QPointer>

class QLabel;
class QListWidget;
class QPushButton;
class TLanguage;

class TfrmSpeedBarEditor : public TForm
{
    Q_OBJECT

public:
    explicit TfrmSpeedBarEditor(TComponent* owner);

    // Fills the lists from the main window's categories; runs each time the editor is shown.
    void FormActivate();
    void ShowCategory();
    // Takes the chosen command's button off the speed bar.
    void CommandsDblClick();
    void Language1Init();

    QLabel* lbCategorie = nullptr;
    QListWidget* Categories = nullptr;
    QLabel* lbCommands = nullptr;
    QListWidget* Commands = nullptr;
    QLabel* msgSpeedInfo = nullptr;
    QPushButton* btnReset = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnHelp = nullptr;
    TLanguage* Language1 = nullptr;

    // The category whose commands Commands shows; -1 for none.
    int FLastCategory = -1;

protected:
    void showEvent(QShowEvent* event) override;
};

// The editor, created at start-up and living until exit.
extern QPointer<TfrmSpeedBarEditor> frmSpeedBarEditor;
