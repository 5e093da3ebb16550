/*
 * Hooks into the application object for its whole lifetime, so Escape presses are caught before
 * the focused widget gets them, and other events pass on unchanged.
 */
#include "escapewatcher.h"

#include <QCoreApplication>
#include <QKeyEvent>

TEscapeWatcher::TEscapeWatcher(std::function<void()> onEscape) : m_onEscape(std::move(onEscape))
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

TEscapeWatcher::~TEscapeWatcher()
{
    // The application object may already be gone when a watcher dies late.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool TEscapeWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // The callback may free this watcher: take it first.
        const std::function<void()> onEscape = m_onEscape;
        if (onEscape)
            onEscape();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
