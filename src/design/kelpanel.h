#pragma once

#include "platform/components/control.h"

#include <QPointer>
#include <functional>

// The container of one editor panel: the strip of editing controls for one report-control
// class. The main window calls Init each time it shows the panel for a new selection.
class TKelPanel : public TControl
{
    Q_OBJECT
    Q_PROPERTY(bool MultiSelect READ MultiSelect WRITE SetMultiSelect)
    Q_PROPERTY(QWidget* ActiveControl READ ActiveControl WRITE SetActiveControl STORED false)

public:
    using TKelMessage = std::function<void(TKelPanel* panel)>;

    explicit TKelPanel(TComponent* owner, QWidget* parent = nullptr);

    // Stored with the panel; nothing reads it.
    bool MultiSelect() const { return m_multiSelect; }
    void SetMultiSelect(bool value) { m_multiSelect = value; }
    // The control Init focuses; null once that control is destroyed.
    QWidget* ActiveControl() const { return m_activeControl; }
    void SetActiveControl(QWidget* control) { m_activeControl = control; }

    // Raises OnInit (the panel reads the selected control there), then makes ActiveControl the
    // focused control of the window that holds the panel, with an edit's whole text selected.
    virtual void Init();

    // Raised by Init; there the panel reads the selected control.
    TKelMessage OnInit;

private:
    bool m_multiSelect = true;
    QPointer<QWidget> m_activeControl;
};
