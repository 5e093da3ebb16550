#pragma once

// edQuickRep: the report itself: its page setup dialog, title, copies, design rulers and frame.

#include "editorpanel.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

class TQuickRepPanel : public TKelEditorPanel
{
    Q_OBJECT

public:
    explicit TQuickRepPanel(TfrmKelEditors& editors);

    TKelButton* QuickRepSetup = nullptr;
    QLineEdit* QuickRepReportTitle = nullptr;
    QSpinBox* QuickRepCopies = nullptr;
    QCheckBox* QuickRepRuler = nullptr;
    TKelButton* QuickrepFrame = nullptr;

protected:
    void FillFrom(TControl* control) override;
    std::optional<TKelEditChange> ChangeOf(QObject* sender) override;
    void Write(TControl* control, TKelEditChange change) override;
    // The ruler box applies on getting and losing the focus too.
    bool eventFilter(QObject* watched, QEvent* event) override;
};
