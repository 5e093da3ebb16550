#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

// The program's glyphs: one SVG per resource name under :/glyphs ("BOPEN", "TQRLABEL",
// "KEL_FONTB", "ALLIGN1"), looked up without regard to case. Callers decide what a missing
// glyph means (a message box on the component bar, a beep on a glyph button).

// True when a glyph of that name exists.
bool GlyphExists(const QString& name);

// The glyph drawn at `size` device-independent pixels, for the given device pixel ratio.
// A null pixmap when the glyph does not exist.
QPixmap GlyphPixmap(const QString& name, const QSize& size, qreal devicePixelRatio = 1.0);

// The glyph as an icon that draws itself sharply at any size, with a greyed form for disabled
// buttons. A null icon when the glyph does not exist.
QIcon GlyphIcon(const QString& name);

// Every glyph name, upper case, sorted.
QStringList GlyphNames();

// The resource path of a glyph (":/glyphs/BOPEN.svg"), empty when it does not exist.
QString GlyphResourcePath(const QString& name);

// The system's own message for a glyph that is not there: "BITMAP <name> not found in resource".
QString GlyphMissingMessage(const QString& name);
