#pragma once

// The alignment palette: twelve buttons that align, space and reorder the selected controls
// of the active report, the first selected control being the reference.

#include "platform/components/form.h"

#include <QPointer>
#include <array>

class TLanguage;
class TSpeedButton;

class TFrmAlign : public TForm
{
    Q_OBJECT

public:
    explicit TFrmAlign(TComponent* owner);

    void FormCreate();
    // Flush with the main window's right edge, 20 pixels below its top.
    void FormShow();
    // Aligns the active report's selection in the mode of the button's Tag - 1.
    void SBClick(TSpeedButton* sender);
    void Language1Init();

    std::array<TSpeedButton*, 12> SB{};
    TLanguage* Language1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

extern QPointer<TFrmAlign> FrmAlign;
