#pragma once

#include <QString>

class QTextDocument;

// Writes `document` as RTF: what ReadRtf reads (fonts, sizes, styles, text and highlight
// colours, alignment, indents, bullets and numbered paragraphs, line breaks, tabs, any
// character), so that reading the result gives the same document back. Character properties
// equal to the document's default font are left to the reader's defaults. The result is ASCII,
// one paragraph per line.
QString WriteRtf(const QTextDocument& document);

// The RTF of a plain text, one paragraph per line of `text`.
QString PlainTextToRtf(const QString& text);
