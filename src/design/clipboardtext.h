#pragma once

#include <QString>

// The one test of clipboard text for component blocks, shared by the Paste command and the
// edit flags that offer it.

// The class a clipboard text's first line names ("object QRLabel1: TQRLabel" or
// "object TQRLabel"); empty when the line does not start an object block.
QString ParseObjectLine(const QString& line);

// The clipboard's text, shown in the main window's clipboard memo (Clipboard Info) as it is
// tested; empty without a clipboard.
QString ClipboardComponentText();
