#pragma once

#include <QFont>
#include <QString>
#include <QStringView>
#include <memory>

class QTextDocument;

// How character sizes are set on the document read.
enum class TRtfSizeUnit {
    Points,       // point sizes, for an editor on the screen
    DesignPixels, // pixel sizes, for painting printables on a scaled painter
};

struct TRtfReadOptions
{
    // The document's default font: text that sets no font, size or style of its own uses it.
    QFont defaultFont;
    TRtfSizeUnit sizeUnit = TRtfSizeUnit::Points;
    // The pixels per inch of DesignPixels, for sizes (whole pixels), indents and tab stops: 96
    // for the design surface; printed text is laid out in the page's own.
    int pixelsPerInch = 96;
    // Longer input is refused; deeper groups stop the reading.
    qsizetype maxLength = 16 * 1024 * 1024;
    int maxGroupDepth = 128;
};

struct TRtfReadResult
{
    // Never null: holds whatever could be read, also after an error.
    std::unique_ptr<QTextDocument> document;
    // Empty when the text was read completely; else what was wrong, for a message.
    QString error;
};

// True when `source` is RTF (it starts with "{\rtf"); anything else is plain text.
bool IsRichText(QStringView source);

// Reads RTF into a document: font and colour tables, bold, italic, underline, strike-out, font
// sizes, text and highlight colours, paragraph alignment and indents, bullets and numbered
// paragraphs, paragraph and line breaks, tabs, \uN and Windows-1252 \'hh characters. Other
// destinations are skipped and show nothing; fields show their result. Text colour and
// alignment that the RTF leaves open (no \cf, no \ql, \qc, \qr, \qj) stay unset, so the
// caller's defaults hold for them.
// Characters above 127 in the source stand for themselves (the caller decoded the bytes).
TRtfReadResult ReadRtf(QStringView rtf, const TRtfReadOptions& options = {});

// RTF through ReadRtf; any other text as plain paragraphs, one per line.
TRtfReadResult ReadRichText(QStringView source, const TRtfReadOptions& options = {});
