#pragma once

#include <QString>

class TQRPageList;

// The text export: each page's text laid on a character grid (by default ten characters to
// the inch across and six lines to the inch down, as a line printer has them), lines without
// trailing blanks, pages separated by a form feed.
struct TQRTextExportOptions
{
    double CharWidth = 25.4;  // tenths of a millimetre per column
    double LineHeight = 42.3; // tenths of a millimetre per line
    bool FormFeeds = true;
};

QString QRPagesToText(const TQRPageList& pages, const TQRTextExportOptions& options = {});

// Writes the text as UTF-8 through QSaveFile. False with `error` when the file cannot be
// written; an existing file is then left as it was.
bool QRExportText(const TQRPageList& pages, const QString& fileName, QString* error,
                  const TQRTextExportOptions& options = {});
