#pragma once

#include <QByteArray>
#include <QString>

// Decodes 8-bit text as Windows-1252, the code page of the class library's 8-bit strings.
QString FromWindows1252(const QByteArray& bytes);
