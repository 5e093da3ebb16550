#pragma once

#include "platform/components/form.h"

#include <QPointer>

class TMPanel;

// The small stay-on-top tool window a panel floats in after its tab was dragged out of its
// manager. Closing the window docks the panel back; when the manager is gone by then, the
// panel goes with the window.
class TFloatPanel : public TForm
{
    Q_OBJECT

public:
    // A float window holding `panel`, sized to what the panel needs, not shown yet.
    static TFloatPanel* CreateFloat(TMPanel* panel);
    ~TFloatPanel() override;

    TMPanel* Panel() const { return m_panel; }
    QWidget* OldParent() const { return m_oldParent; }

    // Docks the panel back into its old parent, first in the stack.
    void FormClose(TCloseAction& action);

protected:
    // The panel fills the window, also when a wider panel docks into it or the user resizes it.
    void resizeEvent(QResizeEvent* event) override;

private:
    explicit TFloatPanel(TMPanel* panel);

    QPointer<TMPanel> m_panel;
    QPointer<QWidget> m_oldParent;
};
