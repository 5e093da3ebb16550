#pragma once

// The configuration dialog: the design settings (auto hide, keep in parent, band names, grid)
// and the character set of new reports. Changes take effect on OK; the settings are written
// when the program ends.

#include "platform/components/form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TLanguage;

class TfrmConfig : public TForm
{
    Q_OBJECT

public:
    explicit TfrmConfig(TComponent* owner);

    // Shows the current settings.
    void FormCreate();
    // Takes the shown values over as the settings and closes with OK.
    void btnOkClick();
    void Language1Init();

    QGroupBox* lbMainSettings = nullptr;
    QCheckBox* cbAutoHide = nullptr;
    QCheckBox* cbKeepInParent = nullptr;
    QCheckBox* cbShowNames = nullptr;
    QCheckBox* cbGridOn = nullptr;
    QLabel* lbGridX = nullptr;
    QSpinBox* aGridX = nullptr;
    QLabel* lbGridY = nullptr;
    QSpinBox* aGridY = nullptr;
    QGroupBox* gbCharSet = nullptr;
    QComboBox* cbCharSet = nullptr;
    QFrame* pnlButtons = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;
    TLanguage* Language1 = nullptr;
};
