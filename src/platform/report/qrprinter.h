#pragma once

#include <QString>

class QPagedPaintDevice;
class QPrinter;
class QWidget;
class TQRPageList;

// Output of prepared pages: the one shared printer, PDF files and the print command.

// The printer every report prints on; its settings last for the session.
QPrinter& QRPrinter();

struct TQROutputOptions
{
    QString Title;     // document name for the spool and the PDF
    QString FileName;  // the report's own file: a PDF is offered under its name
    int FirstPage = 1; // 1-based; pages outside the report are skipped
    int LastPage = 0;  // 0 is the last page
    int Copies = 1;
};

// Draws the pages on any paged device (a printer, a PDF writer), each page at its own paper
// size, paper coordinates from the top left corner. False with `error` when the device will
// not start.
bool QRRenderPages(const TQRPageList& pages, QPagedPaintDevice& device,
                   const TQROutputOptions& options, QString* error);

// Writes the pages to a PDF file through QSaveFile, so a failed write leaves an existing
// file as it was.
bool QRExportPdf(const TQRPageList& pages, const QString& fileName, const TQROutputOptions& options,
                 QString* error);

// The print command: Qt's print dialog through the dialogs seam, then the printer or, when
// the user picks it or no printer is installed, a PDF file. Messages any failure. True when
// something was printed.
bool QRPrintPages(const TQRPageList& pages, const TQROutputOptions& options);

// Asks for a PDF file name (through the dialogs seam) and writes the pages there; messages
// any failure. True when a file was written.
bool QRSavePagesAsPdf(const TQRPageList& pages, const TQROutputOptions& options);
