#pragma once

// The strip along the bottom of the data dialogs: 29 pixels high, lowered, with its buttons at
// the right, left to right in the order they were made.

class QFrame;
class QPushButton;
class QWidget;

constexpr int ButtonPanelHeight = 29;

// The strip of `form`, named Panel1.
QFrame* CreateButtonPanel(QWidget* form);
// A button of the strip, 75 by 25.
QPushButton* CreatePanelButton(QFrame* panel, const char* name);
// Lays the strip along the bottom of `form` and its buttons from the right; gives the height
// left above it.
int PlaceButtonPanel(QWidget* form, QFrame* panel);
