/*
 * Provides the controls that text panels have in common, such as font, colours, alignment and
 * sizing, and the label panel built on them. AddCommonRow creates the requested controls and
 * leaves the members of the others null, a state that the later steps have to allow for.
 * FillCommon shows a printable's values, CommonChange maps the control that was used to a change
 * code, and WriteCommon applies the code. Colours and frames go through fields of the shared
 * editors object instead of being read from a control. A concrete panel handles its own controls
 * first and leaves the rest to these methods.
 */
#include "textpanels.h"

#include "design/dropdown.h"
#include "design/kelbutton.h"
#include "editorcontainer.h"
#include "editorpanels.h"
#include "platform/report/qrlabels.h"
#include "valuelists.h"

#include <QApplication>
#include <QLineEdit>

namespace {

constexpr int FontNameWidth = 105;
constexpr int FontSizeWidth = 40;
constexpr int GroupGap = 3;

} // namespace

// --- TKelTextPanel ---

void TKelTextPanel::AddCommonRow(TCommonParts parts)
{
    // The order of these blocks is the order of the controls from left to right, whatever order
    // the caller combines the flags in.
    if (parts & cpParentFont)
        m_parentFont = AddToggle(QStringLiteral("ParentFont"), QStringLiteral("KEL_PARENTFONT"));
    // This one flag brings both drop-downs, name and size, so the two members are either both set
    // or both null.
    if (parts & cpFontName) {
        AddGap(GroupGap);
        m_fontNames = AddDropDown(QStringLiteral("FontName"), FontNameWidth);
        m_fontSizes = AddDropDown(QStringLiteral("FontSize"), FontSizeWidth);
        SetFontLists(m_fontNames, m_fontSizes);
        AddGap(GroupGap);
    }
    if (parts & cpColors) {
        m_txtColor = AddActionButton(QStringLiteral("TxtColor"), QStringLiteral("KEL_FONTCOLOR"));
        m_bckColor = AddActionButton(QStringLiteral("BckColor"), QStringLiteral("KEL_COLOR"));
        // The colour buttons are handed to the base class and do not appear in CommonChange; their
        // changes reach WriteCommon as ecFontColor and ecColor.
        SetTextColorButton(m_txtColor);
        SetBackColorButton(m_bckColor);
    }
    if (parts & cpFontStyle) {
        m_bold = AddToggle(QStringLiteral("FontBold"), QStringLiteral("KEL_FONTB"));
        m_italic = AddToggle(QStringLiteral("FontItalic"), QStringLiteral("KEL_FONTI"));
        m_underline = AddToggle(QStringLiteral("FontUnderLine"), QStringLiteral("KEL_FONTU"));
    }
    // Both flags create the same toggle and differ only in the name it gets. If both were given,
    // "AlignToBand" would win and there would still be one button.
    if (parts & (cpAlignToBand | cpAlign2Band)) {
        AddGap(GroupGap);
        m_alignToBand = AddToggle(parts & cpAlignToBand ? QStringLiteral("AlignToBand")
                                                        : QStringLiteral("Align2Band"),
                                  QStringLiteral("KEL_ALIGNTOBAND"));
    }
    if (parts & cpAlignment) {
        m_alignLeft = AddAlignButton(QStringLiteral("AlignmentL"), QStringLiteral("KEL_ALIGNL"));
        m_alignCenter = AddAlignButton(QStringLiteral("AlignmentC"), QStringLiteral("KEL_ALIGNC"));
        m_alignRight = AddAlignButton(QStringLiteral("AlignmentR"), QStringLiteral("KEL_ALIGNR"));
        AddGap(GroupGap);
    }
    if (parts & cpTransparent)
        m_transparent = AddToggle(QStringLiteral("Transparent"), QStringLiteral("KEL_TRANSPARENT"));
    if (parts & cpAutoSize)
        m_autoSize = AddToggle(QStringLiteral("AutoSize"), QStringLiteral("KEL_AUTOSIZE"));
    if (parts & cpAutoStretch)
        m_autoStretch = AddToggle(QStringLiteral("AutoStretch"), QStringLiteral("KEL_AUTOSTRETCH"));
}

TKelButton* TKelTextPanel::AddFrameButton(const QString& suffix)
{
    // Remembering the button matters beyond the click: FillCommon stores the printable's frame
    // only in panels that have one.
    m_frameButton = AddActionButton(suffix, QStringLiteral("KEL_FRAME"));
    SetFrameButton(m_frameButton);
    return m_frameButton;
}

// Shows the printable's values in the controls that AddCommonRow made, and also loads its two
// colours into the editors object.
void TKelTextPanel::FillCommon(const TQRPrintable* printable)
{
    TfrmKelEditors& editors = Editors();
    const TFont* font = printable->Font();
    editors.FBackColor = printable->Color();
    editors.FFontColor = font->Color();
    // A panel without a frame button leaves the frame held by the editors object untouched.
    if (m_frameButton)
        editors.StoreFrame(printable->Frame());
    SetDown(m_parentFont, printable->ParentFont());
    if (m_fontNames)
        m_fontNames->SetText(font->Name());
    if (m_fontSizes)
        m_fontSizes->SetText(QString::number(font->Size()));
    SetDown(m_bold, font->Style().testFlag(fsBold));
    SetDown(m_underline, font->Style().testFlag(fsUnderline));
    SetDown(m_italic, font->Style().testFlag(fsItalic));
    SetDown(m_alignToBand, printable->AlignToBand());
    // Only the button that matches the alignment is pressed; the switch itself does not release
    // the other two.
    switch (printable->Alignment()) {
    case taLeftJustify:
        SetDown(m_alignLeft, true);
        break;
    case taRightJustify:
        SetDown(m_alignRight, true);
        break;
    case taCenter:
        SetDown(m_alignCenter, true);
        break;
    }
    SetDown(m_transparent, printable->Transparent());
    SetDown(m_autoSize, printable->AutoSize());
    SetDown(m_autoStretch, printable->AutoStretch());
}

// Finds the code of a common control. No value means that the sender is not one of them, which
// also holds for the colour and frame buttons.
std::optional<TKelEditChange> TKelTextPanel::CommonChange(QObject* sender) const
{
    // Controls that a panel lacks are null in the table below. Without this test a null sender
    // would match the first of them: in a panel without the parent-font button it would come out
    // as ecParentFont.
    if (!sender)
        return std::nullopt;
    const std::pair<QObject*, TKelEditChange> codes[] = {
        {m_parentFont, ecParentFont},   {m_fontNames, ecFontName},
        {m_fontSizes, ecFontSize},      {m_bold, ecBold},
        {m_italic, ecItalic},           {m_underline, ecUnderline},
        {m_alignToBand, ecAlignToBand}, {m_alignLeft, ecAlignLeft},
        {m_alignCenter, ecAlignCenter}, {m_alignRight, ecAlignRight},
        {m_transparent, ecTransparent}, {m_autoSize, ecAutoSize},
        {m_autoStretch, ecAutoStretch},
    };
    for (const auto& [control, code] : codes)
        if (control == sender)
            return code;
    return std::nullopt;
}

// True means that the code is a common one, even if the control it needs is missing and nothing
// was written; false leaves the code to the caller.
bool TKelTextPanel::WriteCommon(TQRPrintable* printable, TKelEditChange change)
{
    TfrmKelEditors& editors = Editors();
    // The font is changed in place through this pointer; there is no step that hands it back to
    // the printable.
    TFont* font = printable->Font();
    switch (change) {
    case ecFrame:
        // Counterpart of StoreFrame in FillCommon: the frame held by the editors object is written
        // to the printable.
        editors.RestoreFrame(printable->Frame());
        return true;
    case ecParentFont:
        // A missing button counts as not pressed, so the property would be set to false. The other
        // toggles below follow the same pattern.
        printable->SetParentFont(m_parentFont && m_parentFont->Down());
        return true;
    case ecItalic:
        // Each style code changes one flag, so bold, italic and underline are written
        // independently of each other.
        WriteFontStyle(font, fsItalic, m_italic && m_italic->Down());
        return true;
    case ecBold:
        WriteFontStyle(font, fsBold, m_bold && m_bold->Down());
        return true;
    case ecUnderline:
        WriteFontStyle(font, fsUnderline, m_underline && m_underline->Down());
        return true;
    // The code itself carries the alignment, so the state of the three buttons is not consulted.
    case ecAlignLeft:
        printable->SetAlignment(taLeftJustify);
        return true;
    case ecAlignCenter:
        printable->SetAlignment(taCenter);
        return true;
    case ecAlignRight:
        printable->SetAlignment(taRightJustify);
        return true;
    case ecTransparent:
        printable->SetTransparent(m_transparent && m_transparent->Down());
        return true;
    case ecAutoSize:
        printable->SetAutoSize(m_autoSize && m_autoSize->Down());
        return true;
    case ecAutoStretch:
        printable->SetAutoStretch(m_autoStretch && m_autoStretch->Down());
        return true;
    case ecFontName:
        // Unlike the toggles, a missing drop-down writes nothing, since there is no text to take.
        if (m_fontNames)
            font->SetName(m_fontNames->Text());
        return true;
    case ecFontSize:
        if (m_fontSizes)
            WriteFontSize(font, m_fontSizes->Text());
        return true;
    case ecFontColor:
        // Both colour codes take the same field, FColor, so it must hold the chosen colour before
        // this is called. FFontColor and FBackColor, filled by FillCommon, are not read here.
        font->SetColor(editors.FColor);
        return true;
    case ecColor:
        printable->SetColor(editors.FColor);
        return true;
    case ecAlignToBand:
        printable->SetAlignToBand(m_alignToBand && m_alignToBand->Down());
        return true;
    default:
        return false;
    }
}

// --- edQrLabel ---

TQrLabelPanel::TQrLabelPanel(TfrmKelEditors& editors)
    : TKelTextPanel(editors, QStringLiteral("edQrLabel"), TQRLabel::staticMetaObject, 32148, 633,
                    33)
{
    // Created before the common row so that the caption field stands at the left end of the panel.
    QrLabelCaption = AddEdit(QStringLiteral("Caption"), 121);
    AddGap(GroupGap);
    // Asks for every common part except cpAlign2Band, the other name for the align-to-band toggle,
    // so none of the members set by AddCommonRow stays null here.
    AddCommonRow(cpParentFont | cpFontName | cpColors | cpFontStyle | cpAlignToBand | cpAlignment |
                 cpTransparent | cpAutoSize | cpAutoStretch);
    AddFrameButton();
    SetActiveControl(QrLabelCaption);
}

// The unchecked cast relies on the constructor registering the panel for TQRLabel. The caption is
// shown here because FillCommon deals only with what all printables share.
void TQrLabelPanel::FillFrom(TControl* control)
{
    auto* label = static_cast<TQRLabel*>(control);
    ShowText(QrLabelCaption, label->Caption());
    FillCommon(label);
}

// The caption is the only control tested here; for the rest, a missing value from CommonChange is
// passed on as it is.
std::optional<TKelEditChange> TQrLabelPanel::ChangeOf(QObject* sender)
{
    if (sender == QrLabelCaption)
        return ecCaption;
    return CommonChange(sender);
}

// Only ecCaption is the label's own. WriteCommon's result is ignored, so a code that neither side
// knows changes nothing.
void TQrLabelPanel::Write(TControl* control, TKelEditChange change)
{
    auto* label = static_cast<TQRLabel*>(control);
    if (change == ecCaption)
        label->SetCaption(QrLabelCaption->text());
    else
        WriteCommon(label, change);
}

void CreateTextPanels(TfrmKelEditors& editors)
{
    new TQrLabelPanel(editors);
}
