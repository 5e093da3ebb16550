#pragma once

// The splash window shown while the program starts, and the about box (the same form in a
// dialog frame).

#include "platform/components/form.h"

class QLabel;
class QPlainTextEdit;
class TLanguage;

class TfrmSplash : public TForm
{
    Q_OBJECT

public:
    explicit TfrmSplash(TComponent* owner);

    // Turns the splash into the about box: a dialog frame with its caption, no loading notice.
    void MakeAboutBox();

    void Language1Init();
    void FormShow();

    QLabel* Image1 = nullptr;
    QLabel* lbName = nullptr;
    QLabel* lbVersion = nullptr;
    QLabel* lbQrVersion = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* lbLoading = nullptr;
    TLanguage* Language1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
