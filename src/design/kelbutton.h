#pragma once

#include "speedbutton.h"

#include <QString>

// A speed button whose glyph is a named resource of resources/glyphs. Buttons of one owner that
// name the same glyph share one copy of it: only the first reads the resource.
class TKelButton : public TSpeedButton
{
    Q_OBJECT

public:
    explicit TKelButton(TComponent* owner, QWidget* parent = nullptr);

    // The glyph name LoadGlyph was last given.
    QString GlyphName() const { return m_glyphName; }
    // Takes the glyph of the first other button of the same owner with this GlyphName (compared
    // without regard to case), else reads the resource. A name that is no glyph beeps and leaves
    // the glyph as it was.
    void LoadGlyph(const QString& resName);

private:
    TKelButton* GlyphSource() const;

    QString m_glyphName;
};
