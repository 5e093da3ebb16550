#pragma once

// What the fuzz targets share: one offscreen application, a private folder for the files a
// target hands to code that reads files, and a dialog handler that answers every question at
// once so that no input can wait for a person.

#include "platform/dialogs/dialogs.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

class QWidget;

// Makes the application (offscreen, settings and data in the private folder) once per process.
void FuzzStartApplication(int* argc, char*** argv);

// A folder of this process's own, removed when the process ends normally.
QString FuzzDir();

// Writes the input to `name` in FuzzDir() and gives its full path.
QString FuzzWriteFile(const QString& name, const uint8_t* data, size_t size);
// Writes the input to `path`, making its folder.
void FuzzWriteFileTo(const QString& path, const uint8_t* data, size_t size);

inline QByteArray FuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Shows the window and lets the event loop paint it as a screen would, so that a fault in any
// paint routine of what it holds is found; it stays shown until the caller hides or frees it.
void FuzzShowAndPaint(QWidget* window);

// Reports a broken promise of the code under test as a crash, which libFuzzer keeps.
[[noreturn]] void FuzzFail(const char* what, const QString& detail = {});

// Answers a message box with its first "go on" button (Ignore, OK, Yes) so a damaged
// file is read as far as it can be; a file to save and a printer get print.pdf in FuzzDir();
// files to open, colours and fonts are cancelled; a modal form is shown and painted, then
// cancelled.
class TFuzzDialogHandler : public TDialogHandler
{
public:
    TModalResult Message(const TMessageRequest& request) override;
    TFileAnswer File(const TFileRequest& request) override;
    std::optional<QColor> Color(const QColor& initial) override;
    std::optional<QFont> Font(const QFont& initial) override;
    bool Printer(QPrinter& printer, TPrinterDialogKind kind) override;
    TModalResult ShowModal(QWidget* form) override;
};
