#include "reportrun.h"

#include "engine.h"
#include "preview.h"
#include "quickrep.h"

#include "platform/dialogs/dialogs.h"

#include <QApplication>

namespace {

bool prepare(TQRReportEngine& engine, const TQRRunOptions& options)
{
    engine.SetBlankDetails(options.BlankDetails);
    if (engine.Prepare())
        return true;
    MessageDlg(engine.ErrorText(), mtError, mbOK);
    return false;
}

} // namespace

TQROutputOptions QRReportOutputOptions(const TQuickRep* report, const TQRRunOptions& run)
{
    TQROutputOptions options;
    options.FileName = run.FileName;
    if (!report)
        return options;
    options.Title = report->ReportTitle().isEmpty() ? report->Name() : report->ReportTitle();
    const TQuickRepPrinterSettings* settings = report->PrinterSettings();
    options.Copies = std::max(1, settings->Copies());
    options.FirstPage = std::max(1, settings->FirstPage());
    options.LastPage = std::max(0, settings->LastPage());
    return options;
}

bool QRPrintReport(TQuickRep* report, const TQRRunOptions& options)
{
    TQRReportEngine engine(report);
    if (!prepare(engine, options))
        return false;
    if (engine.Pages().PageCount() > 0)
        QRPrintPages(engine.Pages(), QRReportOutputOptions(report, options));
    return true;
}

bool QRPreviewReport(TQuickRep* report, const TQRRunOptions& options)
{
    TQRReportEngine engine(report);
    if (!prepare(engine, options))
        return false;
    TQRPreview preview(engine.Pages(), QRReportOutputOptions(report, options),
                       QApplication::activeWindow());
    // The report's own wishes for its preview window. Nearly every report file says "to fit"
    // (the stored default); a whole portrait sheet in a window lower than the page is too small
    // to read, so that opens at the page width too, or the whole page when that is larger.
    if (report->PrevInitialZoom() == QRTypes::qrZoom100)
        preview.SetZoom(100);
    else
        preview.SetZoomMode(TQRPreview::TZoomMode::Width);
    if (report->PreviewInitialState() == QRTypes::wsMaximized)
        preview.setWindowState(Qt::WindowMaximized);
    ShowModalForm(&preview);
    return true;
}
