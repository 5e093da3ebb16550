#pragma once

#include "qrprinter.h"

class TQuickRep;

// What one run asks for beyond the report itself; the report is never changed for it.
struct TQRRunOptions
{
    // Detail positions left blank before the first record (see TQRReportEngine).
    int BlankDetails = 0;
    // The report's file, for the name a PDF is offered under (see TQROutputOptions).
    QString FileName;
};

// Printing and previewing a whole report: prepare it into pages, then print them (Qt's print
// dialog, or a PDF file when there is no printer) or show them in the preview window. Both
// block until done and message any failure; true when the report ran.
bool QRPrintReport(TQuickRep* report, const TQRRunOptions& options = {});
bool QRPreviewReport(TQuickRep* report, const TQRRunOptions& options = {});

// The output options a report asks for: its title, copies and page range.
TQROutputOptions QRReportOutputOptions(const TQuickRep* report, const TQRRunOptions& run = {});
