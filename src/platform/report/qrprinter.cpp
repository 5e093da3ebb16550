/*
 * Sends prepared pages to a printer or a PDF file. Both ways end in QRRenderPages(), which picks
 * the page range, sets the paper for each page and replays the page on the device. The print
 * command sets up the one shared printer, lets the dialog change it, then reads the choices back
 * into a copy of the options. It turns to PDF when no printer is installed or the dialog chose PDF
 * output. The render and export functions report errors as text, and the command functions show
 * them to the user.
 */
#include "qrprinter.h"

#include "displaylist.h"

#include "platform/dialogs/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace {

QString tr(const char* text)
{
    // These are free functions, so the translation context is named by hand; translations are
    // looked up under "TQRPrinter".
    return QCoreApplication::translate("TQRPrinter", text);
}

// The page's paper as Qt knows it: a standard size when the measures match one.
QPageLayout pageLayout(const TQRDisplayPage& page)
{
    // Page sizes are in tenths of a millimetre.
    const double width = page.size.width() / 10.0;
    const double height = page.size.height() / 10.0;
    const bool landscape = width > height;
    // Qt's standard sizes are matched upright and the orientation is given separately. A page of
    // 2970 x 2100 becomes 210 x 297 mm, matches A4 and is laid out as landscape. A square page
    // counts as portrait.
    const QSizeF portrait = landscape ? QSizeF(height, width) : QSizeF(width, height);
    const QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

namespace {

QPrinter* sharedPrinter = nullptr;

void deleteSharedPrinter()
{
    delete sharedPrinter;
    // Cleared so that the pointer does not dangle and QRPrinter() can tell that there is no
    // printer.
    sharedPrinter = nullptr;
}

} // namespace

QPrinter& QRPrinter()
{
    // Made on first use and freed with the application, while the print system is still there.
    if (!sharedPrinter) {
        sharedPrinter = new QPrinter(QPrinter::HighResolution);
        // Post routines run when the application object is destroyed. Registering inside the
        // branch ties one routine to each printer made.
        qAddPostRoutine(deleteSharedPrinter);
    }
    return *sharedPrinter;
}

bool QRRenderPages(const TQRPageList& pages, QPagedPaintDevice& device,
                   const TQROutputOptions& options, QString* error)
{
    // Turns the 1-based range into 0-based indexes and cuts it to the report. With 5 pages, 3 to
    // 10 becomes 2 to 4. An empty list gives last = -1, so it ends in the error below.
    const int first = std::max(options.FirstPage, 1) - 1;
    const int last = options.LastPage <= 0 ? pages.PageCount() - 1
                                           : std::min(options.LastPage, pages.PageCount()) - 1;
    if (first > last) {
        if (error)
            *error = tr("There are no pages to print in the range chosen.");
        return false;
    }
    QPainter painter;
    bool started = false;
    // Whole passes over the range, so copies come out collated: 1 2 3, 1 2 3.
    for (int copy = 0; copy < std::max(options.Copies, 1); ++copy) {
        for (int i = first; i <= last; ++i) {
            // The layout must be set before begin() or newPage(), since it applies to the page
            // that is started next.
            device.setPageLayout(pageLayout(pages.Page(i)));
            if (!started) {
                if (!painter.begin(&device)) {
                    if (error)
                        *error = tr("The printer or file could not be started.");
                    return false;
                }
                started = true;
            } else if (!device.newPage()) {
                if (error)
                    *error = tr("The printer did not accept a new page.");
                painter.end();
                return false;
            }
            // Without the reset the scale of the page before would be multiplied in again.
            painter.resetTransform();
            // An inch is 254 tenths of a millimetre, so painting is done in the page's own units.
            // At 1200 dpi a page 2100 wide covers about 9921 device units.
            painter.scale(device.logicalDpiX() / 254.0, device.logicalDpiY() / 254.0);
            pages.Replay(i, painter, device.logicalDpiY());
        }
    }
    // Ending the painter finishes the document, so a failure at this point also counts as a failed
    // run.
    return painter.end();
}

bool QRExportPdf(const TQRPageList& pages, const QString& fileName, const TQROutputOptions& options,
                 QString* error)
{
    // The data goes to a temporary file that replaces the target at commit(); returning earlier
    // leaves the target untouched.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = tr("Cannot write %1: %2").arg(fileName, file.errorString());
        return false;
    }
    {
        // The block destroys the writer before commit() closes the file it writes to.
        QPdfWriter writer(&file);
        // Set before rendering, because the page scale is taken from the device's resolution.
        writer.setResolution(1200);
        writer.setTitle(options.Title);
        writer.setCreator(QStringLiteral("QReport Kelmar"));
        TQROutputOptions single = options;
        single.Copies = 1; // a file holds the document once
        if (!QRRenderPages(pages, writer, single, error)) {
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit()) {
        if (error)
            *error = tr("Cannot write %1: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

namespace {

QString askPdfName(const TQROutputOptions& options)
{
    TFileRequest request;
    request.kind = TFileRequest::Save;
    request.caption = tr("Save as PDF");
    request.filter = tr("PDF files") + QStringLiteral("|*.pdf");
    request.defaultExt = QStringLiteral("pdf");
    request.overwritePrompt = true;
    // Beside the report, under its name; a report never saved offers its title.
    if (const QFileInfo file(options.FileName); !options.FileName.isEmpty())
        request.fileName = file.dir().filePath(file.completeBaseName() + QStringLiteral(".pdf"));
    else if (!options.Title.isEmpty())
        request.fileName = options.Title + QStringLiteral(".pdf");
    const TFileAnswer answer = FileDialog(request);
    // An empty name stands for a cancelled dialog, and the callers test for it.
    return answer.accepted ? answer.fileName() : QString();
}

bool writePdf(const TQRPageList& pages, const QString& fileName, const TQROutputOptions& options)
{
    QString error;
    if (QRExportPdf(pages, fileName, options, &error))
        return true;
    MessageDlg(error + QStringLiteral("\n") + tr("Choose another file name or folder."), mtError,
               mbOK);
    return false;
}

} // namespace

bool QRSavePagesAsPdf(const TQRPageList& pages, const TQROutputOptions& options)
{
    const QString fileName = askPdfName(options);
    // Cancelling returns false without a message.
    return !fileName.isEmpty() && writePdf(pages, fileName, options);
}

bool QRPrintPages(const TQRPageList& pages, const TQROutputOptions& options)
{
    // With no pages the command ends silently, before a dialog opens.
    if (pages.PageCount() == 0)
        return false;
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // Nothing to print on: the document goes to a file the user names.
        return QRSavePagesAsPdf(pages, options);
    }
    QPrinter& printer = QRPrinter();
    printer.setDocName(options.Title);
    // Puts the origin at the corner of the paper instead of the printable area, as the page
    // coordinates expect.
    printer.setFullPage(true);
    printer.setCopyCount(std::max(options.Copies, 1));
    // The printer is shared between runs, so a page range from an earlier one is cleared before
    // the dialog opens.
    printer.setFromTo(0, 0);
    if (!PrinterDialog(printer, TPrinterDialogKind::Print))
        return false;
    // Unless the dialog picks a page range, the range passed in by the caller still holds.
    TQROutputOptions chosen = options;
    if (printer.printRange() == QPrinter::PageRange) {
        chosen.FirstPage = printer.fromPage();
        chosen.LastPage = printer.toPage();
    }
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        QString fileName = printer.outputFileName();
        if (fileName.isEmpty())
            fileName = askPdfName(options);
        return !fileName.isEmpty() && writePdf(pages, fileName, chosen);
    }
    // The copies must be made in one place only. For 3 copies, a printer that can repeat the job
    // gets one pass and makes the 3 itself; otherwise the pages are rendered 3 times.
    chosen.Copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    QString error;
    if (!QRRenderPages(pages, printer, chosen, &error)) {
        MessageDlg(tr("Printing failed: %1\nCheck the printer and try again.").arg(error), mtError,
                   mbOK);
        return false;
    }
    return true;
}
