/*
 * Filters the events of watched widgets and swallows tool tips where hints are switched off.
 * SetShowHint keeps one entry per container; eventFilter looks these up at each tool tip, so a
 * switch works at once without watching again.
 */
#include "hintswitch.h"

#include <QChildEvent>
#include <QEvent>

void THintSwitch::SetShowHint(QWidget* container, bool show)
{
    for (auto& entry : m_containers)
        if (entry.first == container) {
            entry.second = show;
            return;
        }
    m_containers.append({container, show});
}

bool THintSwitch::ShowHint(const QWidget* container) const
{
    for (const auto& entry : m_containers)
        if (entry.first == container)
            return entry.second;
    // A container that was never set shows its hints.
    return true;
}

void THintSwitch::Watch(QWidget* widget)
{
    if (!widget)
        return;
    // Removed first, so that watching a widget again leaves the filter installed just once.
    widget->removeEventFilter(this);
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>())
        if (!child->isWindow()) {
            child->removeEventFilter(this);
            child->installEventFilter(this);
        }
}

bool THintSwitch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        // The child may still be under construction: watch it as a plain object; only widgets
        // ever receive tool-tip events.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        child->removeEventFilter(this);
        child->installEventFilter(this);
    } else if (event->type() == QEvent::ToolTip) {
        // The search starts at the widget itself and climbs its parents; one switched-off
        // container on the way is enough to stop the tool tip.
        for (auto* widget = qobject_cast<QWidget*>(watched); widget;
             widget = widget->parentWidget())
            if (!ShowHint(widget))
                return true;
    }
    return QObject::eventFilter(watched, event);
}
