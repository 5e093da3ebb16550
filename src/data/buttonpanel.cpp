/*
 * Builds the button strip of a dialog and lays it out by hand, without a Qt layout. Placement
 * finds the buttons as direct children of the panel, so they must exist before it runs, and a
 * resized form needs it again.
 */
#include "data/buttonpanel.h"

#include <QFrame>
#include <QPushButton>

QFrame* CreateButtonPanel(QWidget* form)
{
    auto* panel = new QFrame(form);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return panel;
}

QPushButton* CreatePanelButton(QFrame* panel, const char* name)
{
    auto* button = new QPushButton(panel);
    button->setObjectName(QLatin1String(name));
    button->resize(75, 25);
    return button;
}

int PlaceButtonPanel(QWidget* form, QFrame* panel)
{
    const int body = std::max(0, form->height() - ButtonPanelHeight);
    panel->setGeometry(0, body, form->width(), ButtonPanelHeight);
    const QList<QPushButton*> buttons =
        panel->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
    int left = panel->width() - 4;
    // Panel width 300, two buttons: the last made goes to 296 - 75 = 221, the one before to 221 -
    // 6 - 75 = 140.
    for (auto it = buttons.crbegin(); it != buttons.crend(); ++it) {
        left -= (*it)->width();
        (*it)->move(left, 2);
        left -= 6;
    }
    return body;
}
