#pragma once

class QKeyEvent;
class QPushButton;

// The keys of a dialog's button kinds on a form that is no QDialog: Enter presses the OK kind
// (when enabled), Escape the Cancel kind. True when the key was one of them.
bool HandleDialogKey(QKeyEvent* event, QPushButton* ok, QPushButton* cancel);
