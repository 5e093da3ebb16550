#pragma once

// Program start-up: the units' initialisation, the splash window, the long-lived forms in
// their fixed order, and the message loop.

#include <QPointer>

class TApplication;
class TfrmKelmar;

// The main window while it exists.
extern QPointer<TfrmKelmar> frmKelmar;

// The system's own units, in dependency order (texts, class registry). Runs once.
void InitializeUnits();
// Creates the main window, the editor container, the speed-bar editor, the alignment palette,
// the clipboard text form, the debug form, the component-bar configuration and the report
// setup, in this order, all owned by `application`.
void CreateLongLivedForms(TApplication& application);
// The whole program after QApplication exists: units, title, splash, forms, message loop.
int RunKelmar();
