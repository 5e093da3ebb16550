#pragma once

// The base of every editor panel: a strip of controls for one report-control class that
// follows one protocol.
//   Fill  (the panel's OnInit): with EditorApplying set, finds the first selected control of
//         the panel's class and shows it (FillFrom). Writes nothing.
//   Click (every control's change or click event): turns the control that fired into a change
//         code (the colour and frame buttons run their dialogs first), makes Set the pending
//         Set method and calls ApplyToSelection.
//   Set   (reached only through FSetProc): code 1 fills again; otherwise writes the one
//         property named by FChange to a control of the panel's class (Write).
// The builder helpers name each control Prefix() + suffix ("QrLabel" + "FontBold") and bind
// its event to Click.

#include "design/dropdown.h"
#include "design/kelbutton.h"
#include "design/kelpanel.h"
#include "editchange.h"
#include "platform/components/graphics.h"

#include <QPointer>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TfrmKelEditors;

class TKelEditorPanel : public TKelPanel
{
    Q_OBJECT

public:
    // `name` is "ed" + the edited class's name without its "T"; `titleId` the string of its
    // title (the panel's hint).
    TKelEditorPanel(TfrmKelEditors& editors, const QString& name, const QMetaObject& editedClass,
                    int titleId, int width, int height);

    TfrmKelEditors& Editors() const { return *m_editors; }
    // The name without "ed": the prefix of every control's name.
    QString Prefix() const;
    int TitleId() const { return m_titleId; }
    // The class test of fill and Set: descendants count.
    bool Edits(const TControl* control) const;

    // The protocol (see the top of this file).
    void Fill();
    void Click(QObject* sender);
    void Set(TControl* control);

    // The font lists the container fills at start-up; null on panels without fonts.
    TDropDown* FontNameList() const { return m_fontName; }
    TDropDown* FontSizeList() const { return m_fontSize; }
    // The glyph each button of the panel takes (LoadBitMaps).
    static QString GlyphNameOf(const TKelButton* button);

protected:
    // Shows `control` (of the panel's class) in the panel's controls.
    virtual void FillFrom(TControl* control) = 0;
    // The change code of the control that fired, after any dialog of its own; nothing when the
    // Click must apply nothing at all (a dialog cancelled that writes and marks nothing).
    virtual std::optional<TKelEditChange> ChangeOf(QObject* sender) = 0;
    // Writes `change` to `control` (of the panel's class); codes it does not know write nothing.
    virtual void Write(TControl* control, TKelEditChange change) = 0;

    // Controls at the layout cursor, which then moves right. Toggles have a group of their own
    // that may be all up; alignment buttons share group 6; action buttons have no group.
    TKelButton* AddToggle(const QString& suffix, const QString& glyph);
    TKelButton* AddAlignButton(const QString& suffix, const QString& glyph);
    TKelButton* AddActionButton(const QString& suffix, const QString& glyph);
    TDropDown* AddDropDown(const QString& suffix, int width);
    QLineEdit* AddEdit(const QString& suffix, int width);
    QSpinBox* AddSpinEdit(const QString& suffix, int width, int minimum, int maximum);
    QCheckBox* AddCheckBox(const QString& suffix, int width);
    // A caption, bound to nothing.
    QLabel* AddLabel(const QString& suffix, int width);
    // Space before the next control; the start of the second row.
    void AddGap(int pixels) { m_cursorX += pixels; }
    // Where the next control goes, for controls placed by hand (colour swatches).
    int CursorX() const { return m_cursorX; }
    void NewRow();

    // Buttons whose Click runs the text-colour, background-colour and frame sequences.
    void SetTextColorButton(TKelButton* button) { m_textColor = button; }
    void SetBackColorButton(TKelButton* button) { m_backColor = button; }
    void SetFrameButton(TKelButton* button) { m_frame = button; }
    void SetFontLists(TDropDown* name, TDropDown* size);

    // Puts a text into an edit only when it differs, so the caret of a user typing stays put.
    static void ShowText(QLineEdit* edit, const QString& text);
    // A toggle a panel may lack (parts it was built without): set, or read as up.
    static void SetDown(TKelButton* button, bool down);
    static bool IsDown(const TKelButton* button);

private:
    QString ControlName(const QString& suffix) const { return Prefix() + suffix; }
    // Binds the control's event to Click; an exception is shown, not let into the event loop.
    void Bind(TKelButton* button);
    TKelButton* AddButton(const QString& suffix, const QString& glyph);
    void Place(QWidget* widget, int width, int height);

    QPointer<TfrmKelEditors> m_editors;
    const QMetaObject& m_editedClass;
    int m_titleId;
    int m_cursorX = 2;
    int m_cursorY = 4;
    int m_nextGroup = 10;
    QPointer<TKelButton> m_textColor;
    QPointer<TKelButton> m_backColor;
    QPointer<TKelButton> m_frame;
    QPointer<TDropDown> m_fontName;
    QPointer<TDropDown> m_fontSize;
};

// Font styles are a set: one style is added or removed, the others kept.
void WriteFontStyle(TFont* font, TFontStyle style, bool on);
// The size a font-size list's text begins with; a text that gives no size above 0 keeps the
// size there is and beeps, as does a size the font refuses.
void WriteFontSize(TFont* font, const QString& text);

// Runs an event handler of the editors; an exception stops it and its message is shown, as the
// application shows an exception that reaches it.
void RunEditorHandler(const std::function<void()>& handler);
