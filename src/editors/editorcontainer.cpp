/*
 * Builds the editor panels, gives them hints, fonts and glyphs, and carries a changed value to the
 * selected controls. A panel leaves a change code in FChange and its callback in FSetProc.
 * ApplyToSelection then calls that callback for the selected controls and once more with null,
 * which makes the panel fill itself again. The frame, colour and line members are scratch values
 * that bridge the time between a dialog and the writes. The panels must exist before the texts are
 * loaded and before FormCreate runs, because both walk them.
 */
#include "editorcontainer.h"

#include "design/classregistry.h"
#include "design/designform.h"
#include "design/dropdown.h"
#include "design/kelbasic.h"
#include "design/kelbutton.h"
#include "design/language.h"
#include "design/qrheader.h"
#include "design/windowcontracts.h"
#include "editorpanel.h"
#include "editorpanels.h"
#include "framepicker.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/qrframe.h"
#include "platform/report/qrpicture.h"
#include "platform/resources/stringtable.h"

#include <QFontDatabase>
#include <QScopeGuard>

bool EditorApplying = false;
// Stands until Language1Init replaces it with the loaded text.
QString NoneText = QStringLiteral("None");
QPointer<TfrmKelEditors> frmKelEditors;

namespace {

// A control's hint by its role, the part of its name after the panel's prefix; the same role
// has the same text on every panel.
struct THintRole
{
    // In HintRoles this is the part after the panel's prefix, in HintControls the whole control
    // name.
    const char* suffix;
    int id;
};

// A role must match in full, without regard to case, so "Color" does not catch "TxtColor".
// Different spellings of one role share an id, as AlignToBand and Align2Band do with 32162.
constexpr THintRole HintRoles[] = {
    {"AlignToBottom", 32161},   {"AlignToBand", 32162}, {"Align2Band", 32162},
    {"AlignmentL", 32163},      {"AlignmentC", 32164},  {"Center", 32164},
    {"AlignmentR", 32165},      {"Color", 32166},       {"TxtColor", 32167},
    {"BckColor", 32168},        {"ParentFont", 32169},  {"FontName", 32170},
    {"FontSize", 32172},        {"FontBold", 32173},    {"FontItalic", 32174},
    {"FontUnderline", 32175},   {"HasChild", 32176},    {"ForceNewColumn", 32177},
    {"ForceNewPage", 32178},    {"Frame", 32179},       {"Mask", 32182},
    {"Builder", 32183},         {"HasHeader", 32184},   {"HasFooter", 32185},
    {"FooterBand", 32185},      {"ParentBand", 32186},  {"WordWrap", 32187},
    {"ResetAfterPrint", 32188}, {"AutoSize", 32189},    {"AutoStretch", 32190},
    {"Stretch", 32190},         {"Transparent", 32191}, {"BandType", 32192},
    {"DataSet", 32193},         {"Field", 32197},       {"Lines", 32198},
    {"Picture", 32199},         {"Header", 32218},      {"ExprBuilder", 32183},
};

// Controls whose role text differs between panels, by their whole name.
constexpr THintRole HintControls[] = {
    {"QrExprMaster", 32160},         {"QrGroupMaster", 32160},
    {"QrSubDetailMaster", 32186},    {"QrGroupExpression", 32180},
    {"QrExprExpression", 32181},     {"QrLabelCaption", 32194},
    {"QrSysDataText", 32195},        {"QrSysDataData", 32196},
    {"QuickRepSetup", 32200},        {"QuickRepReportTitle", 32201},
    {"QuickRepCopies", 32202},       {"QrShapelbPen", 32205},
    {"QrShapePenStyle", 32206},      {"QrShapePenMode", 32207},
    {"QrShapePenColor", 32208},      {"QrShapePenWidth", 32209},
    {"QrShapelbBrush", 32210},       {"QrShapeBrushStyle", 32211},
    {"QrShapeBrushColor", 32212},    {"QrShapeShape", 32213},
    {"QrHeaderColumnColors", 32214}, {"QrHeaderColumnColor1", 32214},
    {"QrHeaderColumnColor2", 32214}, {"QrHeaderLineColors", 32215},
    {"QrHeaderLineColor1", 32215},   {"QrHeaderLineColor2", 32215},
    {"QrHeaderHeaderStyle", 32216},  {"QrHeaderHeaderColor", 32217},
    {"QrLineAutoColumns", 32219},
};

// The report panel's ruler box takes its caption too (32203) and its hint from 32204.
constexpr const char* RulerBox = "QuickRepRuler";
constexpr int RulerTextId = 32203;

// Whole names are tried first, so a control with a text of its own wins over its role. With the
// prefix QrExpr, QrExprMaster is found by name and gives 32160, while QrExprMask is cut to "Mask"
// and gives 32182. Zero means that the control gets no hint.
int HintIdOf(const QString& name, const QString& prefix)
{
    for (const THintRole& control : HintControls)
        if (name.compare(QLatin1String(control.suffix), Qt::CaseInsensitive) == 0)
            return control.id;
    // The caller also passes widgets nested inside others, such as the line edit within a Qt spin
    // box. Their names lack the prefix and are left out here.
    if (!name.startsWith(prefix, Qt::CaseInsensitive))
        return 0;
    const QString role = name.mid(prefix.size());
    for (const THintRole& entry : HintRoles)
        if (role.compare(QLatin1String(entry.suffix), Qt::CaseInsensitive) == 0)
            return entry.id;
    return 0;
}

// The sides, width and colour; the pen style stays the control's own.
void CopyFrame(const TQRFrame* from, TQRFrame* to)
{
    // A null on either side copies nothing, so the target keeps the values it had.
    if (!from || !to)
        return;
    to->SetDrawTop(from->DrawTop());
    to->SetDrawBottom(from->DrawBottom());
    to->SetDrawLeft(from->DrawLeft());
    to->SetDrawRight(from->DrawRight());
    to->SetWidth(from->Width());
    to->SetColor(from->Color());
}

} // namespace

TfrmKelEditors::TfrmKelEditors(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmKelEditors"));
    CreateEditorPanels(*this);
    // The panels are read before the texts, as a form's controls are.
    Language1 = new TLanguage(this);
    Language1->SetName(QStringLiteral("Language1"));
    // Hooked up before Loaded, so that an init started from there already reaches Language1Init.
    Language1->OnInit = [this](TComponent*) { Language1Init(); };
    Language1->Loaded();
    FormCreate();
}

// The owned panels have to go within this body. Once it ends, FFrame, FPicture and the other
// members are destroyed before the base class destructor runs.
TfrmKelEditors::~TfrmKelEditors()
{
    FormDestroy();
    // The panels reach the scratch objects while they go.
    DestroyComponents();
}

QList<TKelEditorPanel*> TfrmKelEditors::Panels() const
{
    QList<TKelEditorPanel*> panels;
    // The container also owns the language object and the panels' buttons and lists, so the cast
    // picks out the panels.
    for (TComponent* component : ComponentList())
        if (auto* panel = dynamic_cast<TKelEditorPanel*>(component))
            panels.append(panel);
    return panels;
}

TKelEditorPanel* TfrmKelEditors::Panel(const QString& name) const
{
    for (TKelEditorPanel* panel : Panels())
        if (panel->Name().compare(name, Qt::CaseInsensitive) == 0)
            return panel;
    return nullptr;
}

void TfrmKelEditors::FormCreate()
{
    RegisterEditorPanels(this);
    // A second class served by the field text panel, which is found by its name.
    SetClassEditor(QStringLiteral("TKelQrDbText"), Panel(QStringLiteral("edQrDbText")));
    FFrame = std::make_unique<TQRFrame>();
    FPicture = std::make_unique<TPicture>();
    // The printer's fonts are the screen's fonts here.
    const QStringList families = QFontDatabase::families();
    for (TKelEditorPanel* panel : Panels()) {
        // A panel without font lists returns null here and is passed over.
        if (TDropDown* sizes = panel->FontSizeList())
            FillFontSizes(sizes);
        if (TDropDown* names = panel->FontNameList())
            names->SetItems(families);
    }
    LoadBitMaps();
}

void TfrmKelEditors::FormDestroy()
{
    FSetProc = nullptr;
    FMemoLines.clear();
    FRichText.clear();
}

void TfrmKelEditors::LoadBitMaps()
{
    for (TKelEditorPanel* panel : Panels())
        for (TKelButton* button : panel->findChildren<TKelButton*>()) {
            // AddButton stored the name on the button; a button without one keeps its present
            // look.
            const QString glyph = TKelEditorPanel::GlyphNameOf(button);
            if (!glyph.isEmpty())
                button->LoadGlyph(glyph);
        }
}

void TfrmKelEditors::Language1Init()
{
    NoneText = LoadText(32031);
    for (TKelEditorPanel* panel : Panels()) {
        SetHintText(panel, panel->TitleId());
        const QString prefix = panel->Prefix();
        for (QWidget* control : panel->findChildren<QWidget*>()) {
            const QString name = control->objectName();
            if (name.isEmpty())
                continue;
            // This box has no entry in either hint table, so it is handled before the lookup,
            // which would return 0 for it.
            if (name.compare(QLatin1String(RulerBox), Qt::CaseInsensitive) == 0) {
                SetCaptionAndHint(control, RulerTextId);
                continue;
            }
            if (const int id = HintIdOf(name, prefix))
                SetHintText(control, id);
        }
    }
}

void TfrmKelEditors::ApplyToSelection()
{
    // A write or a fill can change a widget, whose event leads back here through Click. Returning
    // now keeps that from starting a walk inside the walk.
    if (EditorApplying)
        return;
    const TEditorApplyingScope applying;
    if (!MainForm || !FSetProc)
        return;
    // A copy: a change event during the walk may name another Set method.
    const std::function<void(TControl*)> setProc = FSetProc;
    // A walk that an exception stops still marks the report, so the controls written before it
    // are not lost unsaved.
    auto markOnFailure = qScopeGuard([] {
        if (MainForm)
            MainForm->ActiveFormModified();
    });
    MainForm->SelectionReset();
    TControl* control = MainForm->SelectionNext();
    while (control) {
        // A locked control is passed over, but the walk goes on behind it.
        if (!(control->Tag() & TagNoEdit))
            setProc(control);
        // For a data field the walk ends after the first selected control, even if that one was
        // locked and not written.
        control = FChange == ecDataField ? nullptr : MainForm->SelectionNext();
    }
    // The walk is complete and the next line marks the report itself, so the guard must not do it
    // a second time.
    markOnFailure.dismiss();
    MainForm->ActiveFormModified();
    // Set answers this code by calling Fill. The null control then fails its Edits() test, so the
    // refill writes nothing.
    FChange = ecRefill;
    setProc(nullptr);
    if (MainForm)
        MainForm->RefreshSelection();
}

void TfrmKelEditors::EditFrame(QWidget* sender)
{
    // Set first, so that a cancel or an exception from the picker leaves no earlier code behind to
    // be written.
    FChange = ecNone;
    TfrmFrame picker(ApplicationOwner());
    if (picker.Execute(sender, FFrame.get()))
        FChange = ecFrame;
}

// Reports ecColor for whichever colour was asked for; Click turns it into ecFontColor for the text
// colour button. After a cancel FColor keeps the start colour that the caller put there.
void TfrmKelEditors::SelectColor()
{
    FChange = ecNone;
    if (const std::optional<QColor> color = ColorDialog(FColor.ToQColor())) {
        FColor = TColor::FromQColor(*color);
        FChange = ecColor;
    }
}

void TfrmKelEditors::StoreFrame(const TQRFrame* frame)
{
    CopyFrame(frame, FFrame.get());
}

void TfrmKelEditors::RestoreFrame(TQRFrame* frame) const
{
    CopyFrame(FFrame.get(), frame);
}

void TfrmKelEditors::StoreHeaderFrame(const TQrHeader* header)
{
    // A null header leaves the frame and line flags of the last stored one in place.
    if (!header)
        return;
    StoreFrame(header->Frame());
    FLineHorz = header->LineHorz();
    FLineVert = header->LineVert();
}

void TfrmKelEditors::RestoreHeaderFrame(TQrHeader* header) const
{
    if (!header)
        return;
    RestoreFrame(header->Frame());
    header->SetLineHorz(FLineHorz);
    header->SetLineVert(FLineVert);
}
