#include "kelpanel.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

TKelPanel::TKelPanel(TComponent* owner, QWidget* parent) : TControl(owner, parent) {}

void TKelPanel::Init()
{
    if (const TKelMessage handler = OnInit)
        handler(this);
    QWidget* control = m_activeControl;
    if (!control)
        return;
    QWidget* form = nullptr;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (w->isWindow()) {
            form = w;
            break;
        }
    if (!form)
        return;
    // Focusing a widget of an inactive window makes it the one that gets the focus when the
    // window is activated, which is what a form's active control is.
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
    else if (auto* text = qobject_cast<QTextEdit*>(control))
        text->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->selectAll();
}
