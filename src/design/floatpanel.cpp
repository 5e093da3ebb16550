#include "floatpanel.h"

#include "panelmanager.h"

#include <algorithm>

TFloatPanel::TFloatPanel(TMPanel* panel) : TForm(nullptr), m_panel(panel)
{
    setObjectName(QStringLiteral("FloatPanel"));
    // A tool window of the manager's window, so that it stays with it and above it.
    QWidget* owner = panel->window();
    setParent(owner, Qt::Tool | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose, false);
    OnClose = [this](TForm&, TCloseAction& action) { FormClose(action); };
}

TFloatPanel::~TFloatPanel() = default;

TFloatPanel* TFloatPanel::CreateFloat(TMPanel* panel)
{
    auto* window = new TFloatPanel(panel);
    window->m_oldParent = panel->parentWidget();
    panel->setVisible(true);
    window->setWindowTitle(panel->TabCaption().isEmpty() ? QStringLiteral("Tools")
                                                         : panel->TabCaption());
    int w = 0;
    int h = 0;
    panel->GetPanelSize(w, h);
    window->resize(w, h);
    panel->setParent(window);
    panel->setGeometry(0, 0, w, h);
    panel->show();
    panel->SetFloating(true);
    // The manager stacks what is left without the panel.
    if (auto* manager = qobject_cast<TPanelManager*>(window->m_oldParent.data()))
        manager->ArrangePanels();
    return window;
}

void TFloatPanel::resizeEvent(QResizeEvent* event)
{
    TForm::resizeEvent(event);
    if (m_panel && m_panel->parentWidget() == this)
        m_panel->setGeometry(rect());
}

void TFloatPanel::FormClose(TCloseAction& action)
{
    // The window goes either way; the panel goes with it when its manager is gone.
    action = caFree;
    TMPanel* panel = m_panel;
    if (!panel || panel->parentWidget() != this || !m_oldParent)
        return;
    // Back first in the stack: above the top of every panel still there, since a manager
    // without a border stacks its first panel at 0 too.
    int top = 0;
    for (QObject* child : m_oldParent->children())
        if (auto* frame = qobject_cast<QFrame*>(child); frame && !frame->isWindow())
            top = std::min(top, frame->y() - 1);
    panel->move(0, top);
    panel->setParent(m_oldParent);
    panel->SetFloating(false);
    panel->setVisible(true);
    m_panel = nullptr;
    if (auto* manager = qobject_cast<TPanelManager*>(m_oldParent.data())) {
        manager->ArrangePanels();
        manager->PanelDocked(panel);
    }
}
