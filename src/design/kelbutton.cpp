#include "kelbutton.h"

#include "platform/dialogs/dialogs.h"
#include "platform/resources/glyphs.h"

TKelButton::TKelButton(TComponent* owner, QWidget* parent) : TSpeedButton(owner, parent) {}

TKelButton* TKelButton::GlyphSource() const
{
    if (!Owner())
        return nullptr;
    for (TComponent* component : Owner()->ComponentList()) {
        auto* button = dynamic_cast<TKelButton*>(component);
        if (button && button != this &&
            button->m_glyphName.compare(m_glyphName, Qt::CaseInsensitive) == 0)
            return button;
    }
    return nullptr;
}

void TKelButton::LoadGlyph(const QString& resName)
{
    m_glyphName = resName;
    if (TKelButton* source = GlyphSource()) {
        // A copy of the icon shares the source's data: the resource is not read again.
        SetGlyph(source->Glyph());
        return;
    }
    const QIcon glyph = GlyphIcon(resName);
    if (glyph.isNull()) {
        MessageBeep();
        return;
    }
    SetGlyph(glyph);
}
