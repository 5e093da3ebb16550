/*
 * Clicks one of two buttons for Enter or Escape, and returns false for keys left to the caller.
 */
#include "data/dialogkeys.h"

#include <QKeyEvent>
#include <QPushButton>

bool HandleDialogKey(QKeyEvent* event, QPushButton* ok, QPushButton* cancel)
{
    // Keypad Enter carries KeypadModifier, so that bit is masked out.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    QPushButton* button = nullptr;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        button = ok;
    else if (event->key() == Qt::Key_Escape)
        button = cancel;
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}
