/*
 * Lays the positioned text runs of a report page on a grid of characters and joins the pages into
 * one string. pageText turns each run's position into a line and a column, gathers the lines in a
 * map sorted by line number, then writes them from top to bottom. QRExportText saves the joined
 * string and turns a failure into a message.
 */
#include "textexport.h"

#include "displaylist.h"

#include <QCoreApplication>
#include <QMap>
#include <QSaveFile>
#include <cmath>

namespace {

// No page needs more: a bound on the grid a damaged display list could ask for.
constexpr int kMaxColumns = 1000;
constexpr int kMaxLines = 2000;

QString pageText(const TQRPageList& pages, int index, const TQRTextExportOptions& options)
{
    QMap<int, QString> lines;
    // At least 1, so a zero or negative option can neither divide by zero nor mirror the grid.
    const double charWidth = std::max(options.CharWidth, 1.0);
    const double lineHeight = std::max(options.LineHeight, 1.0);
    for (const TQRTextRun& run : pages.TextRuns(index)) {
        const int line = std::clamp(int(std::floor(run.origin.y() / lineHeight)), 0, kMaxLines);
        int column = std::clamp(int(std::lround(run.rect.left() / charWidth)), 0, kMaxColumns);
        QString& text = lines[line];
        // A run that would overwrite the one before it starts one blank after it.
        if (column < text.size())
            column = text.isEmpty() ? 0 : int(text.size()) + (text.endsWith(' ') ? 0 : 1);
        if (text.size() < column)
            text += QString(column - text.size(), QLatin1Char(' '));
        text += run.text;
    }
    QString result;
    int next = 0;
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
        // Line numbers that hold no run still give an empty line, which keeps the vertical gaps.
        for (; next < it.key(); ++next)
            result += QLatin1Char('\n');
        QString line = it.value();
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        result += line + QLatin1Char('\n');
        next = it.key() + 1;
    }
    return result;
}

} // namespace

QString QRPagesToText(const TQRPageList& pages, const TQRTextExportOptions& options)
{
    QString result;
    for (int i = 0; i < pages.PageCount(); ++i) {
        if (i > 0 && options.FormFeeds)
            result += QLatin1Char('\f');
        result += pageText(pages, i, options);
    }
    return result;
}

bool QRExportText(const TQRPageList& pages, const QString& fileName, QString* error,
                  const TQRTextExportOptions& options)
{
    QSaveFile file(fileName);
    // The commit that puts the file in place is reached only after a write without error.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QRPagesToText(pages, options).toUtf8()) < 0 || !file.commit()) {
        if (error)
            *error = QCoreApplication::translate("TQRTextExport", "Cannot write %1: %2")
                         .arg(fileName, file.errorString());
        return false;
    }
    return true;
}
