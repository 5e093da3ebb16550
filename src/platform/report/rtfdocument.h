#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>
#include <memory>

class QTextDocument;

// A small RTF reader for painting rich-text printables: paragraphs and their alignment, bold,
// italic, underline, strike-out, font names and sizes, colours, tabs, line breaks and
// characters by code. Tables, pictures and fields show their text only. Sizes are taken in
// design pixels (96 per inch), the coordinate system printables paint in. Input that is not
// RTF is taken as plain text. Nesting and length are bounded by the input itself.
std::unique_ptr<QTextDocument> RtfToDocument(const QByteArray& rtf, const QFont& defaultFont,
                                             const QColor& defaultColor);
