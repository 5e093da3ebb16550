/*
 * Links two kinds of text printable to editors of their own. FillFrom copies a control's text into
 * a field of the shared container, ChangeOf runs the editor on that field when the Lines button is
 * the sender, and Write puts the field on a control. FMemoLines and FRichText are thus the only
 * path from the editor to the controls, so they must be filled before ChangeOf and updated before
 * Write. Everything but word wrap and the lines goes to the common handling of the base class.
 */
#include "linespanels.h"

#include "design/formbase.h"
#include "design/kelbutton.h"
#include "editorcontainer.h"
#include "memoeditor.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/modalresult.h"
#include "platform/report/qrlabels.h"
#include "platform/report/qrrichtext.h"
#include "rtfeditor.h"

#include <memory>

namespace {

// The editor shows the printable's font where the text sets none: its name, points and style.
QFont EditorFontOf(const TFont* font)
{
    QFont result(font->Name());
    // Qt rejects a point size of zero or less, so a Size() of 0 becomes 1 here.
    result.setPointSize(std::max(1, font->Size()));
    result.setBold(font->Style().testFlag(fsBold));
    result.setItalic(font->Style().testFlag(fsItalic));
    result.setUnderline(font->Style().testFlag(fsUnderline));
    result.setStrikeOut(font->Style().testFlag(fsStrikeOut));
    return result;
}

} // namespace

// --- edQrMemo ---

TQrMemoPanel::TQrMemoPanel(TfrmKelEditors& editors)
    : TKelTextPanel(editors, QStringLiteral("edQrMemo"), TQRMemo::staticMetaObject, 32152, 569, 33)
{
    AddCommonRow(cpParentFont | cpFontName | cpColors | cpFontStyle | cpAlign2Band | cpAlignment |
                 cpTransparent | cpAutoSize | cpAutoStretch);
    QrMemoWordWrap = AddToggle(QStringLiteral("WordWrap"), QStringLiteral("KEL_WORDWRAP"));
    QrMemoLines = AddActionButton(QStringLiteral("Lines"), QStringLiteral("KEL_EDITOR"));
    // The memo's frame button is spelled so.
    AddFrameButton()->SetName(QStringLiteral("QrmemoFrame"));
    SetActiveControl(FontNameList());
}

void TQrMemoPanel::FillFrom(TControl* control)
{
    // The cast is unchecked: it relies on the constructor having bound this panel to TQRMemo.
    auto* memo = static_cast<TQRMemo*>(control);
    QrMemoWordWrap->SetDown(memo->WordWrap());
    Editors().FMemoLines = memo->Lines();
    FillCommon(memo);
}

std::optional<TKelEditChange> TQrMemoPanel::ChangeOf(QObject* sender)
{
    if (sender == QrMemoWordWrap)
        return ecWordWrap;
    if (sender == QrMemoLines) {
        // The editor works on a copy, so a cancel leaves FMemoLines as filled; nullopt then
        // reports that there is nothing to write.
        QStringList lines = Editors().FMemoLines;
        if (!ExecuteMemoEditor(lines))
            return std::nullopt;
        Editors().FMemoLines = lines;
        return ecLines;
    }
    return CommonChange(sender);
}

void TQrMemoPanel::Write(TControl* control, TKelEditChange change)
{
    auto* memo = static_cast<TQRMemo*>(control);
    // The value comes from the button or the container, not from an earlier control, so repeated
    // calls write the same value to each control.
    if (change == ecWordWrap)
        memo->SetWordWrap(QrMemoWordWrap->Down());
    else if (change == ecLines)
        memo->SetLines(Editors().FMemoLines);
    else
        WriteCommon(memo, change);
}

// --- edQrRichText ---

TQrRichTextPanel::TQrRichTextPanel(TfrmKelEditors& editors)
    : TKelTextPanel(editors, QStringLiteral("edQrRichText"), TQRRichText::staticMetaObject, 32151,
                    453, 33)
{
    AddCommonRow(cpFontName | cpColors | cpFontStyle | cpAlignment | cpAutoStretch);
    QrRichTextLines = AddActionButton(QStringLiteral("Lines"), QStringLiteral("KEL_EDITOR"));
    AddFrameButton();
    SetActiveControl(FontNameList());
}

void TQrRichTextPanel::FillFrom(TControl* control)
{
    auto* rich = static_cast<TQRRichText*>(control);
    // The text passes in memory; it is read only when the editor opens.
    Editors().FRichText = rich->RichText();
    // Font and name are kept because EditRichText runs later, without the control at hand.
    m_font = EditorFontOf(rich->Font());
    m_controlName = rich->Name();
    FillCommon(rich);
}

bool TQrRichTextPanel::EditRichText()
{
    std::unique_ptr<TfrmRTFEdit> editor = std::make_unique<TfrmRTFEdit>(ApplicationOwner());
    const QString error = editor->SetRichText(Editors().FRichText, m_font);
    // The warning comes before the editor opens, so the user knows of a partial text before OK can
    // replace the stored one.
    if (!error.isEmpty())
        MessageDlg(QStringLiteral("The rich text of %1 could not be read completely: %2. The "
                                  "editor shows what could be read; OK stores it as shown.")
                       .arg(m_controlName, error),
                   mtWarning, mbOK);
    if (editor->ShowModal() != mrOk)
        return false;
    Editors().FRichText = editor->RichText();
    return true;
}

std::optional<TKelEditChange> TQrRichTextPanel::ChangeOf(QObject* sender)
{
    if (sender == QrRichTextLines) {
        if (!EditRichText())
            return std::nullopt;
        return ecLines;
    }
    return CommonChange(sender);
}

void TQrRichTextPanel::Write(TControl* control, TKelEditChange change)
{
    auto* rich = static_cast<TQRRichText*>(control);
    if (change == ecLines) {
        // Write returns nothing, so a text the control does not take is told by a beep alone.
        if (!rich->SetRichText(Editors().FRichText))
            MessageBeep();
    } else {
        WriteCommon(rich, change);
    }
}

void CreateLinesPanels(TfrmKelEditors& editors)
{
    // The pointers are not kept: each panel is handed its container, and nothing here deletes it.
    new TQrMemoPanel(editors);
    new TQrRichTextPanel(editors);
}
