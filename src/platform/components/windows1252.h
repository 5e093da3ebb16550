#pragma once

#include <QByteArray>
#include <QString>

// Decodes 8-bit text as Windows-1252, the code page of the class library's 8-bit strings.
QString FromWindows1252(const QByteArray& bytes);
// The Windows-1252 byte of `ch`, or -1 when that code page has none for it.
int ToWindows1252Byte(char16_t ch);
