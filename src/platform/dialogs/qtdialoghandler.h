#pragma once

#include "dialogs.h"

// The default handler of the dialogs seam: Qt's message box, file, colour, font and print
// dialogs over the active window, and a modal event loop for forms.
class TQtDialogHandler : public TDialogHandler
{
public:
    TModalResult Message(const TMessageRequest& request) override;
    TFileAnswer File(const TFileRequest& request) override;
    std::optional<QColor> Color(const QColor& initial) override;
    std::optional<QFont> Font(const QFont& initial) override;
    bool Printer(QPrinter& printer, TPrinterDialogKind kind) override;
    TModalResult ShowModal(QWidget* form) override;

    // A class-library filter ("Label|*.KTX;*.KRP|...") as Qt name filters
    // ("Label (*.KTX *.ktx *.KRP *.krp)"); "*.*" means every file.
    static QStringList NameFilters(const QString& filter);
    // The chosen name with the default extension added when it has none; for an open dialog
    // only when the name as typed does not exist and the one with the extension does.
    static QString WithDefaultExt(const QString& fileName, const TFileRequest& request);
};
