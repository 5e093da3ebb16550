#pragma once

// The container of the editor panels, one per report-control class. It is never shown: the
// main window docks the panel of the first selected control into its Control Editors area.
// It holds what the panels share: the scratch frame, colours, picture, memo lines and rich text
// handed to the editors, and the pending change that ApplyToSelection writes to the selection.

#include "editchange.h"
#include "platform/components/form.h"
#include "platform/components/graphics.h"

#include <QByteArray>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class TKelEditorPanel;
class TLanguage;
class TPicture;
class TQRFrame;
class TQrHeader;

// True while ApplyToSelection or a panel's fill runs: a change event that a fill or a write
// fires on a panel's own controls must not start another walk.
extern bool EditorApplying;
// "None" (string 32031): "(" + NoneText + ")" is the no-band entry of the band panels' lists.
extern QString NoneText;

// Sets EditorApplying for its scope and gives it back its previous value, also when an
// exception passes.
class TEditorApplyingScope
{
public:
    TEditorApplyingScope() : m_previous(EditorApplying) { EditorApplying = true; }
    ~TEditorApplyingScope() { EditorApplying = m_previous; }
    TEditorApplyingScope(const TEditorApplyingScope&) = delete;
    TEditorApplyingScope& operator=(const TEditorApplyingScope&) = delete;

private:
    bool m_previous;
};

class TfrmKelEditors : public TForm
{
    Q_OBJECT

public:
    explicit TfrmKelEditors(TComponent* owner);
    ~TfrmKelEditors() override;

    // Registers every panel with its class, fills the font lists and loads the glyphs.
    void FormCreate();
    void FormDestroy();
    // Gives every panel button its glyph.
    void LoadBitMaps();
    // NoneText, the panel titles and every control's hint.
    void Language1Init();

    // Writes the pending change (FChange through FSetProc) to every selected control that is
    // not locked against editing, marks the report modified, fills the panel again and
    // re-places the grab handles. Returns at once while EditorApplying.
    void ApplyToSelection();
    // The frame picker below `sender` on FFrame; FChange := 9 on OK, else 0.
    void EditFrame(QWidget* sender);
    // The colour dialog on FColor; FColor and FChange := 26 on OK, else FChange := 0.
    void SelectColor();
    // Sides, width and colour (not the pen style) between a control's frame and FFrame.
    void StoreFrame(const TQRFrame* frame);
    void RestoreFrame(TQRFrame* frame) const;
    // The same plus the inside lines of a graphic-table header.
    void StoreHeaderFrame(const TQrHeader* header);
    void RestoreHeaderFrame(TQrHeader* header) const;

    // The panels in the order they were made; the one of that name (without regard to case).
    QList<TKelEditorPanel*> Panels() const;
    TKelEditorPanel* Panel(const QString& name) const;

    TLanguage* Language1 = nullptr;

    // The frame being edited: filled from the first control, edited by the frame picker.
    std::unique_ptr<TQRFrame> FFrame;
    bool FLineHorz = false;
    bool FLineVert = false;
    // The colour handed to the colour dialog and written by the colour codes.
    TColor FColor = clBlack;
    // Start colours of the text- and background-colour buttons, set by the fills.
    TColor FFontColor = clBlack;
    TColor FBackColor = clWhite;
    // The picture the image panel read before it is applied.
    std::unique_ptr<TPicture> FPicture;
    // The lines handed between the memo panel and the memo editor.
    QStringList FMemoLines;
    // The rich text (RTF or plain lines) handed between the rich-text panel and its editor, in
    // memory.
    QString FRichText;
    // The Set method of the panel used last; empty until the first change.
    std::function<void(TControl* control)> FSetProc;
    TKelEditChange FChange = ecNone;
};

extern QPointer<TfrmKelEditors> frmKelEditors;
