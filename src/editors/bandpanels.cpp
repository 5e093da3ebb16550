/*
 * Builds the editor panels for four kinds of report band and moves values between their controls
 * and a band. Each panel works in the same three steps: FillFrom shows a band's values, ChangeOf
 * turns the control that sent an event into a change code, and Write applies that code by reading
 * the controls again. Codes that a panel does not handle itself go to the shared band block, where
 * colour and frame pass through the editors object instead of a control. Lists show components by
 * name, and Write looks the chosen name up again among the components of the band's owner.
 */
#include "bandpanels.h"

#include "design/designform.h"
#include "design/dropdown.h"
#include "design/kelbutton.h"
#include "design/windowcontracts.h"
#include "editors/bandlinks.h"
#include "editors/editorcontainer.h"
#include "editors/editorpanels.h"
#include "editors/expressionbuilder.h"
#include "editors/valuelists.h"
#include "platform/report/qrbands.h"
#include "platform/report/quickrep.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace {

constexpr int PanelHeight = 33;
// The height for a panel that calls NewRow, as the group panel does; the other three stay on one
// row of PanelHeight.
constexpr int TwoRowHeight = 60;
constexpr int FontSizeWidth = 41;
constexpr int GroupGap = 3;

// The entry of a list for a band that is linked to none.
QString NoneEntry()
{
    return QStringLiteral("(") + NoneText + QStringLiteral(")");
}

// The names of the components of `owner` that `take` accepts, in component order.
template <class Accept> QStringList ComponentNames(const TComponent* owner, Accept take)
{
    QStringList names;
    // Without an owner there are no names, so a caller's list holds just the entries it added
    // itself.
    if (!owner)
        return names;
    for (TComponent* component : owner->ComponentList())
        if (take(component))
            names.append(component->Name());
    return names;
}

// Fills a list and shows `text`, which selects the entry equal to it (none when absent).
void ShowList(TDropDown* list, const QStringList& items, const QString& text)
{
    list->SetItems(items);
    // The old selection is cleared before the text is set, so it cannot survive when the text
    // matches none of the new entries.
    list->SetItemIndex(-1);
    list->SetText(text);
}

QString NameOf(const TComponent* component)
{
    return component ? component->Name() : QString();
}

// The component of `owner` named by a list's text, when it is of class T; null otherwise (an
// empty text names nothing).
template <class T> T* FindNamed(const TComponent* owner, const TDropDown* list)
{
    if (!owner || !list || list->Text().isEmpty())
        return nullptr;
    // A component with the right name but another class gives null, just like an unknown name.
    // Callers pass the result straight to a setter, so null means "unlink".
    return dynamic_cast<T*>(owner->FindComponent(list->Text()));
}

} // namespace

// --- TKelBandPanel ---

void TKelBandPanel::AddBandBlock(int fontNameWidth, bool subDetail)
{
    // The controls are laid out in the order of these calls, so moving a line moves the control on
    // the panel. A panel must add what stands before the block before calling this, and what
    // follows it afterwards.
    AddGap(GroupGap);
    m_alignToBottom =
        AddToggle(QStringLiteral("AlignToBottom"), QStringLiteral("KEL_ALIGNTOBOTTOM"));
    m_color = AddActionButton(QStringLiteral("Color"), QStringLiteral("KEL_COLOR"));
    // The colour and frame buttons are registered through their own setters and are absent from
    // the table in BandChange, although WriteBand does handle ecColor and ecFrame.
    SetBackColorButton(m_color);
    m_parentFont = AddToggle(QStringLiteral("ParentFont"), QStringLiteral("KEL_PARENTFONT"));
    AddGap(GroupGap);
    m_fontName = AddDropDown(QStringLiteral("FontName"), fontNameWidth);
    m_fontSize = AddDropDown(QStringLiteral("FontSize"), FontSizeWidth);
    SetFontLists(m_fontName, m_fontSize);
    AddGap(GroupGap);
    m_bold = AddToggle(QStringLiteral("FontBold"), QStringLiteral("KEL_FONTB"));
    m_italic = AddToggle(QStringLiteral("FontItalic"), QStringLiteral("KEL_FONTI"));
    m_underline = AddToggle(QStringLiteral("FontUnderline"), QStringLiteral("KEL_FONTU"));
    AddGap(GroupGap);
    // Just one of the two sets of toggles is created. The members of the other set stay null for
    // the panel's whole life, which is why BandChange and WriteBand test them before use.
    if (subDetail) {
        m_hasHeader = AddToggle(QStringLiteral("HasHeader"), QStringLiteral("KEL_HEADER"));
        m_hasFooter = AddToggle(QStringLiteral("HasFooter"), QStringLiteral("KEL_FOOTER"));
    } else {
        m_hasChild = AddToggle(QStringLiteral("HasChild"), QStringLiteral("KEL_CHILD"));
    }
    m_forceNewColumn = AddToggle(QStringLiteral("ForceNewColumn"), QStringLiteral("KEL_NEWCOLUMN"));
    m_forceNewPage = AddToggle(QStringLiteral("ForceNewPage"), QStringLiteral("KEL_NEWPAGE"));
    AddGap(GroupGap);
    m_frame = AddActionButton(QStringLiteral("Frame"), QStringLiteral("KEL_FRAME"));
    SetFrameButton(m_frame);
}

void TKelBandPanel::FillBand(const TQRCustomBand* band)
{
    TfrmKelEditors& editors = Editors();
    // The colour button starts its dialog at the band's colour.
    editors.FColor = band->Color();
    editors.FBackColor = band->Color();
    // The counterpart of RestoreFrame in WriteBand: no control of the block holds the frame, so it
    // is kept in the editors object between showing and writing.
    editors.StoreFrame(band->Frame());
    SetDown(m_alignToBottom, band->AlignToBottom());
    SetDown(m_parentFont, band->ParentFont());
    SetDown(m_forceNewColumn, band->ForceNewColumn());
    SetDown(m_forceNewPage, band->ForceNewPage());
    const TFont* font = band->Font();
    m_fontName->SetText(font->Name());
    m_fontSize->SetText(QString::number(font->Size()));
    SetDown(m_bold, font->Style().testFlag(fsBold));
    SetDown(m_underline, font->Style().testFlag(fsUnderline));
    SetDown(m_italic, font->Style().testFlag(fsItalic));
    // On the sub-detail panel m_hasChild is null here, as that panel has the header and footer
    // toggles instead.
    SetDown(m_hasChild, band->HasChild());
    // The header and footer state exists just for sub-details; for other bands the cast gives null
    // and the two toggles, which those panels lack, are not touched.
    if (const auto* sub = qobject_cast<const TQRSubDetail*>(band)) {
        SetDown(m_hasHeader, sub->Bands()->HasHeader());
        SetDown(m_hasFooter, sub->Bands()->HasFooter());
    }
}

std::optional<TKelEditChange> TKelBandPanel::BandChange(QObject* sender) const
{
    if (!sender)
        return std::nullopt;
    // The table is built on each call because it holds this panel's own pointers, some of which
    // are null.
    const std::pair<QObject*, TKelEditChange> codes[] = {
        {m_alignToBottom, ecAlignToBottom},
        {m_parentFont, ecParentFont},
        {m_fontName, ecFontName},
        {m_fontSize, ecFontSize},
        {m_bold, ecBold},
        {m_italic, ecItalic},
        {m_underline, ecUnderline},
        {m_hasChild, ecHasChild},
        {m_hasHeader, ecHasHeader},
        {m_hasFooter, ecHasFooter},
        {m_forceNewColumn, ecForceNewColumn},
        {m_forceNewPage, ecForceNewPage},
    };
    // The test of `control` skips the toggles this panel does not have. An empty result means "not
    // a block control", which the panels turn into ecNone.
    for (const auto& [control, code] : codes)
        if (control && control == sender)
            return code;
    return std::nullopt;
}

// Only the code is passed in; the value is read at this moment from the matching control or, for
// colour and frame, from the editors object. The result tells whether the code belongs to the
// block, not whether the band was changed.
bool TKelBandPanel::WriteBand(TQRCustomBand* band, TKelEditChange change)
{
    TfrmKelEditors& editors = Editors();
    TFont* font = band->Font();
    switch (change) {
    case ecAlignToBottom:
        band->SetAlignToBottom(IsDown(m_alignToBottom));
        return true;
    case ecColor:
        band->SetColor(editors.FColor);
        return true;
    case ecParentFont:
        band->SetParentFont(IsDown(m_parentFont));
        return true;
    case ecFontName:
        font->SetName(m_fontName->Text());
        return true;
    case ecFontSize:
        WriteFontSize(font, m_fontSize->Text());
        return true;
    case ecBold:
        WriteFontStyle(font, fsBold, IsDown(m_bold));
        return true;
    case ecItalic:
        WriteFontStyle(font, fsItalic, IsDown(m_italic));
        return true;
    case ecUnderline:
        WriteFontStyle(font, fsUnderline, IsDown(m_underline));
        return true;
    case ecHasChild:
        // Bands are made or freed only when the toggle and the band disagree, so writing the same
        // state twice does nothing. For example, a toggle that is down on a band that already has
        // a child leaves that child alone.
        if (m_hasChild && band->HasChild() != m_hasChild->Down()) {
            if (m_hasChild->Down())
                AddChildBand(band);
            else
                FreeChildBand(band);
        }
        return true;
    case ecHasHeader:
    case ecHasFooter: {
        auto* sub = qobject_cast<TQRSubDetail*>(band);
        // Both codes share one path; `header` selects the toggle, the state to compare and the
        // band to make or free.
        const bool header = change == ecHasHeader;
        TKelButton* toggle = header ? m_hasHeader : m_hasFooter;
        // Still true without a sub-detail or a toggle: the code is one of the block's, there is
        // just nothing to do for it.
        if (!sub || !toggle)
            return true;
        const bool has = header ? sub->Bands()->HasHeader() : sub->Bands()->HasFooter();
        if (has != toggle->Down()) {
            if (toggle->Down())
                AddSubDetailBand(sub, header);
            else
                FreeSubDetailBand(sub, header);
        }
        return true;
    }
    case ecForceNewColumn:
        band->SetForceNewColumn(IsDown(m_forceNewColumn));
        return true;
    case ecForceNewPage:
        band->SetForceNewPage(IsDown(m_forceNewPage));
        return true;
    case ecFrame:
        editors.RestoreFrame(band->Frame());
        return true;
    default:
        return false;
    }
}

// --- edQrBand ---

TQrBandPanel::TQrBandPanel(TfrmKelEditors& editors)
    : TKelBandPanel(editors, QStringLiteral("edQrBand"), TQRBand::staticMetaObject, 32145, 585,
                    PanelHeight)
{
    // Added before the block so that it stands to the left of it.
    QrBandBandType = AddDropDown(QStringLiteral("BandType"), 129);
    AddBandBlock(105, false);
    SetActiveControl(QrBandBandType);
}

void TQrBandPanel::FillFrom(TControl* control)
{
    // The cast is unchecked. It relies on the panel being constructed for TQRBand, so the control
    // handed in must be of that class.
    auto* band = static_cast<TQRBand*>(control);
    InitBandValues(band->BandType(), QrBandBandType);
    FillBand(band);
}

// The panel's own list is tested first, then the block. An unknown sender gives ecNone, so the
// optional returned here is never empty.
std::optional<TKelEditChange> TQrBandPanel::ChangeOf(QObject* sender)
{
    if (sender == QrBandBandType)
        return ecBandType;
    if (const auto change = BandChange(sender))
        return change;
    return ecNone;
}

void TQrBandPanel::Write(TControl* control, TKelEditChange change)
{
    auto* band = static_cast<TQRBand*>(control);
    if (change == ecBandType) {
        // Starts from the band's current type, which is written back unchanged if SetBandValue
        // assigns no other.
        TQRBandType type = band->BandType();
        SetBandValue(type, QrBandBandType);
        band->SetBandType(type);
        return;
    }
    WriteBand(band, change);
}

// --- edQrChildBand ---

TQrChildBandPanel::TQrChildBandPanel(TfrmKelEditors& editors)
    : TKelBandPanel(editors, QStringLiteral("edQrChildBand"), TQRChildBand::staticMetaObject, 32146,
                    585, PanelHeight)
{
    QrChildBandParentBand = AddDropDown(QStringLiteral("ParentBand"), 129);
    AddBandBlock(105, false);
    SetActiveControl(QrChildBandParentBand);
}

void TQrChildBandPanel::FillFrom(TControl* control)
{
    auto* child = static_cast<TQRChildBand*>(control);
    QStringList items{NoneEntry()};
    // The band itself is left out, so it is not offered as its own parent. Bands of other classes
    // are listed as long as they derive from TQRCustomBand.
    items += ComponentNames(child->Owner(), [child](TComponent* c) {
        return c != child && dynamic_cast<TQRCustomBand*>(c);
    });
    ShowList(QrChildBandParentBand, items, NameOf(child->ParentBand()));
    FillBand(child);
}

std::optional<TKelEditChange> TQrChildBandPanel::ChangeOf(QObject* sender)
{
    if (sender == QrChildBandParentBand)
        return ecParentBand;
    if (const auto change = BandChange(sender))
        return change;
    return ecNone;
}

void TQrChildBandPanel::Write(TControl* control, TKelEditChange change)
{
    auto* child = static_cast<TQRChildBand*>(control);
    if (change == ecParentBand) {
        // The none entry needs no case of its own: it is looked up like a name, and when no
        // component bears it, the null result clears the parent.
        child->SetParentBand(FindNamed<TQRCustomBand>(child->Owner(), QrChildBandParentBand));
        return;
    }
    WriteBand(child, change);
}

// --- edQrGroup ---

TQrGroupPanel::TQrGroupPanel(TfrmKelEditors& editors)
    : TKelBandPanel(editors, QStringLiteral("edQrGroup"), TQRGroup::staticMetaObject, 32143, 569,
                    TwoRowHeight)
{
    QrGroupMaster = AddDropDown(QStringLiteral("Master"), 113);
    AddBandBlock(105, false);
    // What follows goes on the second row, below the group's master list and the band block.
    NewRow();
    QrGroupExpression = AddEdit(QStringLiteral("Expression"), 297);
    QrGroupExprBuilder =
        AddActionButton(QStringLiteral("ExprBuilder"), QStringLiteral("KEL_EDITOR"));
    AddGap(GroupGap);
    QrGroupFooterBand = AddDropDown(QStringLiteral("FooterBand"), 129);
    SetActiveControl(QrGroupExpression);
}

void TQrGroupPanel::FillFrom(TControl* control)
{
    auto* group = static_cast<TQRGroup*>(control);
    // A group hangs on a report or a sub-detail, so just these are listed. There is no none entry
    // here, unlike in the sub-detail's master list.
    const QStringList masters = ComponentNames(group->Owner(), [](TComponent* c) {
        return dynamic_cast<TQuickRep*>(c) || dynamic_cast<TQRSubDetail*>(c);
    });
    ShowList(QrGroupMaster, masters, NameOf(group->Master()));
    // The footer list's none entry is this fixed text.
    QStringList footers{QStringLiteral("(none)")};
    footers += ComponentNames(group->Owner(),
                              [](TComponent* c) { return dynamic_cast<TQRBand*>(c) != nullptr; });
    ShowList(QrGroupFooterBand, footers, NameOf(group->FooterBand()));
    // A group without a footer band has an empty name to show, which matches no entry and leaves
    // the index at -1. The first entry, "(none)", is then selected instead.
    if (QrGroupFooterBand->ItemIndex() < 0)
        QrGroupFooterBand->SetItemIndex(0);
    ShowText(QrGroupExpression, group->Expression());
    FillBand(group);
}

std::optional<TKelEditChange> TQrGroupPanel::ChangeOf(QObject* sender)
{
    if (sender == QrGroupMaster)
        return ecMaster;
    if (sender == QrGroupExpression)
        return ecExpression;
    if (sender == QrGroupFooterBand)
        return ecFooterBand;
    // The builder runs inside this call. A confirmed result reports the same code as typing in the
    // edit, so Write needs no separate case for the button.
    if (sender == QrGroupExprBuilder)
        return BuildExpression();
    if (const auto change = BandChange(sender))
        return change;
    return ecNone;
}

TKelEditChange TQrGroupPanel::BuildExpression()
{
    TCustomKelDesignForm* form = MainForm ? MainForm->ActiveDesignForm.data() : nullptr;
    if (!form)
        return ecNone;
    // The builder works on a copy, so cancelling leaves the edit and the group as they were.
    QString expression = QrGroupExpression->text();
    // The data stays open for the report's fields.
    form->OpenData();
    if (!EditExpression(QStringLiteral("Create an expression"), expression, form))
        return ecNone;
    // The builder's result is applied once, as code 57, not again by the edit's own event.
    const QSignalBlocker blocker(QrGroupExpression);
    QrGroupExpression->setText(expression);
    return ecExpression;
}

void TQrGroupPanel::Write(TControl* control, TKelEditChange change)
{
    auto* group = static_cast<TQRGroup*>(control);
    switch (change) {
    case ecMaster:
        // TQRBasePanel is the type looked up because the master may be either a report or a
        // sub-detail.
        group->SetMaster(FindNamed<TQRBasePanel>(group->Owner(), QrGroupMaster));
        return;
    case ecFooterBand:
        group->SetFooterBand(FindNamed<TQRBand>(group->Owner(), QrGroupFooterBand));
        return;
    case ecExpression:
        group->SetExpression(QrGroupExpression->text());
        return;
    default:
        WriteBand(group, change);
    }
}

// --- edQrSubDetail ---

TQrSubDetailPanel::TQrSubDetailPanel(TfrmKelEditors& editors)
    : TKelBandPanel(editors, QStringLiteral("edQrSubDetail"), TQRSubDetail::staticMetaObject, 32147,
                    633, PanelHeight)
{
    QrSubDetailMaster = AddDropDown(QStringLiteral("Master"), 113);
    QrSubDetailDataSet = AddDropDown(QStringLiteral("DataSet"), 89);
    // The list is refilled each time it is entered, so data sets added or removed since the panel
    // was filled are taken into account.
    QrSubDetailDataSet->OnEnter = [this](TComponent*) {
        RunEditorHandler([this] { QrSubDetailDataSetEnter(); });
    };
    AddBandBlock(89, true);
    SetActiveControl(QrSubDetailMaster);
}

void TQrSubDetailPanel::QrSubDetailDataSetEnter()
{
    TCustomKelDesignForm* form = MainForm ? MainForm->ActiveDesignForm.data() : nullptr;
    // A refill shows the same choice: it is no change of the user's.
    const TEditorApplyingScope applying;
    // The text is saved first because ShowList replaces the items and clears the selection before
    // it shows a text again.
    const QString shown = QrSubDetailDataSet->Text();
    m_dataSets = form ? ListDataSets(form, nullptr) : TDataSetList();
    QStringList names;
    // The names are taken in the order of m_dataSets, so an index in the list is also an index in
    // m_dataSets. Write depends on this; sorting or filtering just one of the two would link the
    // wrong data set.
    for (const TDataSetEntry& entry : std::as_const(m_dataSets))
        names.append(entry.Name);
    ShowList(QrSubDetailDataSet, names, shown);
}

void TQrSubDetailPanel::FillFrom(TControl* control)
{
    TCustomKelDesignForm* form = MainForm ? MainForm->ActiveDesignForm.data() : nullptr;
    // Data sets are listed and named relative to the active design form; without one the panel
    // keeps what it showed.
    if (!form)
        return;
    auto* sub = static_cast<TQRSubDetail*>(control);
    QStringList masters{NoneEntry()};
    masters += ComponentNames(sub->Owner(), [sub](TComponent* c) {
        return c != sub && (dynamic_cast<TQuickRep*>(c) || dynamic_cast<TQRSubDetail*>(c));
    });
    // A sub-detail without a master shows the none entry, which is first in the list.
    ShowList(QrSubDetailMaster, masters, sub->Master() ? sub->Master()->Name() : masters.first());
    // The list must be filled before the choice is shown, as the text set below selects an entry
    // by matching it.
    QrSubDetailDataSetEnter();
    if (sub->DataSet())
        QrSubDetailDataSet->SetText(DataSetPath(form, sub->DataSet()));
    else
        QrSubDetailDataSet->SetItemIndex(0);
    FillBand(sub);
}

std::optional<TKelEditChange> TQrSubDetailPanel::ChangeOf(QObject* sender)
{
    if (sender == QrSubDetailMaster)
        return ecMaster;
    if (sender == QrSubDetailDataSet)
        return ecDataSet;
    if (const auto change = BandChange(sender))
        return change;
    return ecNone;
}

void TQrSubDetailPanel::Write(TControl* control, TKelEditChange change)
{
    auto* sub = static_cast<TQRSubDetail*>(control);
    switch (change) {
    case ecMaster:
        sub->SetMaster(FindNamed<TQRBasePanel>(sub->Owner(), QrSubDetailMaster));
        return;
    case ecDataSet: {
        const int index = QrSubDetailDataSet->ItemIndex();
        // Index 0 is the none entry and -1 means no selection; both unlink the data set. With
        // three entries, 1 and 2 pick a data set, while 0, -1 and 3 give null.
        sub->SetDataSet(index > 0 && index < m_dataSets.size() ? m_dataSets.at(index).DataSet.data()
                                                               : nullptr);
        return;
    }
    default:
        WriteBand(sub, change);
    }
}

// --- the family ---

void CreateBandPanels(TfrmKelEditors& editors)
{
    // The pointers are not kept here; the constructor argument is what ties each panel to
    // `editors`.
    new TQrBandPanel(editors);
    new TQrChildBandPanel(editors);
    new TQrGroupPanel(editors);
    new TQrSubDetailPanel(editors);
}
