/*
 * Builds the editor panels for the table header, line and footer, and carries values between their
 * controls and the edited component. Each panel follows the same path: FillFrom shows the
 * component's values, ChangeOf turns the control that was used into a change code, and Write
 * applies that code to a component. The line and footer panels share a base class that links them
 * to a header by name. Frame settings take a detour through fields of the shared editors object,
 * which the frame picker edits between FillFrom and Write.
 */
#include "tablepanels.h"

#include "design/colorswatch.h"
#include "design/designer.h"
#include "design/formbase.h"
#include "design/kelbutton.h"
#include "design/qrheader.h"
#include "editors/editorcontainer.h"
#include "editors/editorpanels.h"
#include "editors/framepicker.h"
#include "editors/valuelists.h"

namespace {

constexpr int PanelHeight = 33;
constexpr int Gap = 3;
constexpr int ButtonSize = 25;

// The panels spell the class "QR" (edQRHeader, edQRLine) but their controls "Qr"
// (QrHeaderFrame, QrLineHeader).
void SpellControlsQr(TKelEditorPanel* panel)
{
    // Only the first two characters change: QRHeaderFrame loses "QR", keeps "HeaderFrame" and
    // becomes QrHeaderFrame. Controls whose names lack the panel's prefix are left alone.
    const QString prefix = panel->Prefix();
    // Direct children only, so widgets nested inside a control keep their own names.
    for (QWidget* control : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QString name = control->objectName();
        if (!name.startsWith(prefix))
            continue;
        const QString spelled = QStringLiteral("Qr") + name.mid(2);
        // Controls that are also a TComponent are renamed through SetName, the others through Qt's
        // object name alone.
        if (auto* component = dynamic_cast<TComponent*>(control))
            component->SetName(spelled);
        else
            control->setObjectName(spelled);
    }
}

} // namespace

// --- edQRHeader ---

TQrHeaderPanel::TQrHeaderPanel(TfrmKelEditors& editors)
    : TKelEditorPanel(editors, QStringLiteral("edQRHeader"), TQrHeader::staticMetaObject, 32156,
                      377, PanelHeight)
{
    QrHeaderColumnColors =
        AddToggle(QStringLiteral("ColumnColors"), QStringLiteral("KEL_VERTLINES"));
    QrHeaderColumnColor1 =
        AddActionButton(QStringLiteral("ColumnColor1"), QStringLiteral("KEL_COLOR"));
    // C1 and C2 side by side between the two column colour buttons.
    const int swatchTop = 4 + (ButtonSize - 20) / 2;
    // swatchTop is 4 + 5 / 2 = 6 in integer arithmetic, which centres a swatch of height 20 beside
    // buttons of height 25 that start at 4.
    QrHeaderC1 = AddSwatch(QStringLiteral("C1"), CursorX(), swatchTop, 15, 20);
    QrHeaderC2 = AddSwatch(QStringLiteral("C2"), CursorX() + 15, swatchTop, 15, 20);
    // AddSwatch places a widget without moving the cursor, so the width of both swatches, 2 * 15,
    // is reserved here. Without it the next button would cover them.
    AddGap(30);
    QrHeaderColumnColor2 =
        AddActionButton(QStringLiteral("ColumnColor2"), QStringLiteral("KEL_COLOR"));
    AddGap(Gap);
    QrHeaderHeaderStyle = AddDropDown(QStringLiteral("HeaderStyle"), 89);
    QrHeaderHeaderColor =
        AddActionButton(QStringLiteral("HeaderColor"), QStringLiteral("KEL_COLOR"));
    AddGap(Gap);
    QrHeaderLineColors = AddToggle(QStringLiteral("LineColors"), QStringLiteral("KEL_HORZLINES"));
    // A header has at most one of the two on: one group, never all up.
    QrHeaderLineColors->SetGroupIndex(QrHeaderColumnColors->GroupIndex());
    QrHeaderColumnColors->SetAllowAllUp(false);
    QrHeaderLineColor1 = AddActionButton(QStringLiteral("LineColor1"), QStringLiteral("KEL_COLOR"));
    // C3 above C4 between the two line colour buttons.
    QrHeaderC3 = AddSwatch(QStringLiteral("C3"), CursorX(), swatchTop, 15, 10);
    // Two swatches of height 10 fill the same 20 pixels as C1 and C2; being stacked, they need a
    // gap of only 15.
    QrHeaderC4 = AddSwatch(QStringLiteral("C4"), CursorX(), swatchTop + 10, 15, 10);
    AddGap(15);
    QrHeaderLineColor2 = AddActionButton(QStringLiteral("LineColor2"), QStringLiteral("KEL_COLOR"));
    AddGap(Gap);
    QrHeaderFrame = AddActionButton(QStringLiteral("Frame"), QStringLiteral("KEL_FRAME"));
    // Has to come last: it renames the children that exist at this moment, and a control added
    // later would keep the "QR" spelling.
    SpellControlsQr(this);
}

// The swatch is a child of the panel, which therefore deletes it. Its name starts with Prefix() so
// that SpellControlsQr recognises it.
TColorSwatch* TQrHeaderPanel::AddSwatch(const QString& suffix, int x, int y, int width, int height)
{
    auto* swatch = new TColorSwatch(this);
    swatch->setObjectName(Prefix() + suffix);
    swatch->setGeometry(x, y, width, height);
    return swatch;
}

void TQrHeaderPanel::FillFrom(TControl* control)
{
    // The unchecked cast relies on the panel being registered for TQrHeader in its constructor.
    auto* header = static_cast<TQrHeader*>(control);
    // Shown as they are, also both off, which the group alone would not allow.
    QrHeaderColumnColors->SetAllowAllUp(true);
    SetDown(QrHeaderColumnColors, header->ColumnColors());
    SetDown(QrHeaderLineColors, header->LineColors());
    // Back to the strict rule for the user's clicks; the state just shown stays until one of the
    // two is pressed.
    QrHeaderColumnColors->SetAllowAllUp(false);
    QrHeaderC1->SetColor(header->ColumnColor1());
    QrHeaderC2->SetColor(header->ColumnColor2());
    QrHeaderC3->SetColor(header->LineColor1());
    QrHeaderC4->SetColor(header->LineColor2());
    InitHeaderValues(header->HeaderStyle(), QrHeaderHeaderStyle);
    // Puts the header's frame settings into the shared editors object, where the picker in
    // ChangeOf starts from them and Write later takes them back.
    Editors().StoreHeaderFrame(header);
}

// Gives the code for a known control, ecNone for a sender this panel does not handle, and no value
// when the frame picker is left without accepting.
std::optional<TKelEditChange> TQrHeaderPanel::ChangeOf(QObject* sender)
{
    const std::pair<QObject*, TKelEditChange> codes[] = {
        {QrHeaderColumnColors, ecColumnColors}, {QrHeaderColumnColor1, ecColumnColor1},
        {QrHeaderColumnColor2, ecColumnColor2}, {QrHeaderHeaderStyle, ecHeaderStyle},
        {QrHeaderHeaderColor, ecHeaderColor},   {QrHeaderLineColors, ecLineColors},
        {QrHeaderLineColor1, ecLineColor1},     {QrHeaderLineColor2, ecLineColor2},
    };
    // The test of sender keeps a null sender from matching a member that is null.
    for (const auto& [control, code] : codes)
        if (sender && control == sender)
            return code;
    if (sender == QrHeaderFrame) {
        TfrmKelEditors& editors = Editors();
        // The picker runs here, before Write, and works on the editors' frame fields. Write then
        // only copies the result, so the dialog is not repeated for each header written.
        TfrmFrame picker(ApplicationOwner());
        if (!picker.ExecuteTable(QrHeaderFrame, editors.FFrame.get(), editors.FLineHorz,
                                 editors.FLineVert))
            return std::nullopt;
        return ecTableFrame;
    }
    return ecNone;
}

// The dialog starts from the swatch's colour, not the header's. When several headers are written
// in turn, each later dialog therefore starts from the colour picked before it.
TColor TQrHeaderPanel::PickSwatchColor(TColorSwatch* swatch)
{
    swatch->SetColor(ExecuteColorDialog(swatch->Color()));
    return swatch->Color();
}

void TQrHeaderPanel::Write(TControl* control, TKelEditChange change)
{
    auto* header = static_cast<TQrHeader*>(control);
    switch (change) {
    case ecColumnColors:
        header->SetColumnColors(IsDown(QrHeaderColumnColors));
        break;
    case ecLineColors:
        header->SetLineColors(IsDown(QrHeaderLineColors));
        break;
    case ecColumnColor1:
        header->SetColumnColor1(PickSwatchColor(QrHeaderC1));
        break;
    case ecColumnColor2:
        header->SetColumnColor2(PickSwatchColor(QrHeaderC2));
        break;
    case ecLineColor1:
        header->SetLineColor1(PickSwatchColor(QrHeaderC3));
        break;
    case ecLineColor2:
        header->SetLineColor2(PickSwatchColor(QrHeaderC4));
        break;
    // The drop-down's value is worked into a local copy that starts as the header's present style,
    // and the header changes only through SetHeaderStyle.
    case ecHeaderStyle: {
        TQrHeader::TQrHeaderStyle style = header->HeaderStyle();
        SetHeaderValue(style, QrHeaderHeaderStyle);
        header->SetHeaderStyle(style);
        break;
    }
    case ecHeaderColor:
        // There is no swatch for this colour, so the dialog starts from the header's own value.
        header->SetHeaderColor(ExecuteColorDialog(header->HeaderColor()));
        break;
    case ecTableFrame:
        Editors().RestoreHeaderFrame(header);
        break;
    default:
        break;
    }
}

// --- edQRLine and edQrFooter ---

TQrHeaderLinkPanel::TQrHeaderLinkPanel(TfrmKelEditors& editors, const QString& name,
                                       const QMetaObject& edited, int titleId, int width)
    : TKelEditorPanel(editors, name, edited, titleId, width, PanelHeight)
{
    m_header = AddDropDown(QStringLiteral("Header"), 145);
}

// Offers the names of all TQrHeader components that have the same owner as the edited one. Without
// an owner the list stays empty, but the current link is still shown.
void TQrHeaderLinkPanel::FillFrom(TControl* control)
{
    auto* printable = static_cast<TQRBaseHeader*>(control);
    QStringList headers;
    if (const TComponent* owner = printable->Owner())
        for (TComponent* component : owner->ComponentList())
            if (dynamic_cast<TQrHeader*>(component))
                headers.append(component->Name());
    m_header->SetItems(headers);
    // The selection is cleared first so that the text set next shows the actual link, or nothing
    // when there is none, rather than an entry of the list.
    m_header->SetItemIndex(-1);
    m_header->SetText(printable->Header() ? printable->Header()->Name() : QString());
}

std::optional<TKelEditChange> TQrHeaderLinkPanel::ChangeOf(QObject* sender)
{
    // In this panel the code ecTableFrame stands for a changed header link; Write below reads it
    // that way, unlike TQrHeaderPanel, where it means the frame.
    if (sender == m_header)
        return ecTableFrame;
    return ecNone;
}

void TQrHeaderLinkPanel::Write(TControl* control, TKelEditChange change)
{
    if (change != ecTableFrame)
        return;
    auto* printable = static_cast<TQRBaseHeader*>(control);
    // The old link is dropped before the name is looked up, so an empty name, a missing owner or
    // an unknown name leaves the component without a header.
    printable->SetHeader(nullptr);
    const QString name = m_header->Text();
    if (name.isEmpty() || !printable->Owner())
        return;
    // The cast also rejects a component that bears this name but is not a header.
    if (auto* header = dynamic_cast<TQrHeader*>(printable->Owner()->FindComponent(name)))
        printable->SetHeader(header);
}

TQrLinePanel::TQrLinePanel(TfrmKelEditors& editors)
    : TQrHeaderLinkPanel(editors, QStringLiteral("edQRLine"), TQrLine::staticMetaObject, 32158, 193)
{
    // Both pointers refer to the one drop-down, so the base class's FillFrom, ChangeOf and Write
    // serve it unchanged.
    QrLineHeader = m_header;
    AddGap(Gap);
    QrLineAutoColumns =
        AddActionButton(QStringLiteral("AutoColumns"), QStringLiteral("KEL_VERTLINES"));
    SpellControlsQr(this);
    SetActiveControl(QrLineHeader);
}

// The panel's own button is tested first; anything else goes to the base class, which answers
// ecNone for senders it does not know.
std::optional<TKelEditChange> TQrLinePanel::ChangeOf(QObject* sender)
{
    if (sender == QrLineAutoColumns)
        return ecAutoColumns;
    return TQrHeaderLinkPanel::ChangeOf(sender);
}

void TQrLinePanel::Write(TControl* control, TKelEditChange change)
{
    if (change == ecAutoColumns) {
        // The button is an action, not a toggle: it can only switch the automatic columns on.
        static_cast<TQrLine*>(control)->SetAutoColumns(true);
        return;
    }
    TQrHeaderLinkPanel::Write(control, change);
}

TQrFooterPanel::TQrFooterPanel(TfrmKelEditors& editors)
    : TQrHeaderLinkPanel(editors, QStringLiteral("edQrFooter"), TQrFooter::staticMetaObject, 32157,
                         161)
{
    // This panel's name already has the "Qr" spelling, so its controls need no renaming.
    QrFooterHeader = m_header;
}

// --- the family ---

void CreateTablePanels(TfrmKelEditors& editors)
{
    // Constructing the panels is enough here: each constructor passes editors to its base class,
    // and the pointers are not kept.
    new TQrHeaderPanel(editors);
    new TQrLinePanel(editors);
    new TQrFooterPanel(editors);
}
