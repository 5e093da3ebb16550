#pragma once

#include <QByteArray>

// Conversion between the binary component stream and its text form ("object Name: TClass",
// two-space indent, "end"). Numbers always use the point as decimal separator. Both raise
// EReadError naming what failed and where (offset or line) on bad input.

// Converts the signature and one object from `binary`; bytes after the object are ignored.
QByteArray ObjectBinaryToText(const QByteArray& binary);
// Converts the stream starting at `offset` (signature and one object), appending the text
// to `text`; returns the offset after the object.
qsizetype ObjectBinaryToText(const QByteArray& binary, qsizetype offset, QByteArray& text);

// Converts one object block of `text` into the signature and its binary form; text after the
// block's "end" is ignored.
QByteArray ObjectTextToBinary(const QByteArray& text);
// Converts the object block starting at `offset`, appending signature and binary form to
// `binary`; returns the offset after the block and the white space that follows it (the text
// size when nothing else follows), so blocks of pasted text can be converted one by one.
qsizetype ObjectTextToBinary(const QByteArray& text, qsizetype offset, QByteArray& binary);

// True when the first non-blank bytes of `data` are the binary signature.
bool IsBinaryComponentStream(const QByteArray& data, qsizetype offset = 0);
