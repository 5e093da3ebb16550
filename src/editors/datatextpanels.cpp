/*
 * Links four editor panels to the report controls they edit: database text, database rich text,
 * system values and expressions. A panel's constructor lays out its widgets, FillFrom copies the
 * control's properties into them, ChangeOf turns the widget that was used into a change code, and
 * Write applies that code by reading the widget again. Codes a panel does not handle itself go to
 * the shared CommonChange and WriteCommon. The two database panels also share a list of data set
 * paths with field names.
 */
#include "datatextpanels.h"

#include "design/designform.h"
#include "design/dropdown.h"
#include "design/fieldlist.h"
#include "design/kelbutton.h"
#include "design/windowcontracts.h"
#include "editorcontainer.h"
#include "expressionbuilder.h"
#include "platform/report/qrbands.h"
#include "platform/report/qrbasepanel.h"
#include "platform/report/qrlabels.h"
#include "platform/report/qrrichtext.h"
#include "platform/report/quickrep.h"
#include "valuelists.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// Also the width of the mask edit under the database text's field list, so the two rows line up.
constexpr int FieldListWidth = 121;
constexpr int GroupGap = 3;

// Null for a null control as well as for an owner that is no design form; the field list methods
// then do nothing.
TCustomKelDesignForm* DesignFormOf(const TControl* control)
{
    return control ? dynamic_cast<TCustomKelDesignForm*>(control->Owner()) : nullptr;
}

} // namespace

// --- field lists ---

void TFieldListPanel::FillFieldList(TDropDown* list, TControl* control, TDataSet* dataSet,
                                    const QString& field)
{
    TCustomKelDesignForm* form = DesignFormOf(control);
    if (!form)
        return;
    // The entries are read from the form at every fill, so the list follows data sets and fields
    // added or removed since the last one.
    QStringList items;
    form->GetFieldList(items);
    list->SetItems(items);
    // Without a data set the list keeps the text it showed.
    if (!dataSet)
        return;
    // An entry is the data set's path, a dot and the field name: path P with field Total gives
    // P.Total. It must match the form's own entries exactly to be found in the list.
    const QString entry = DataSetPath(form, dataSet) + u'.' + field;
    // The index is -1 when the field is no longer in the list. The text is still set afterwards,
    // so the user sees what the control refers to, while FieldOfList refuses to write it until an
    // entry is picked.
    list->SetItemIndex(int(items.indexOf(entry)));
    list->SetText(entry);
    list->update();
}

bool TFieldListPanel::FieldOfList(const TDropDown* list, TControl* control, TDataSet*& dataSet,
                                  QString& field) const
{
    // On false, dataSet and field are left as they were, so callers may use them only after true.
    TCustomKelDesignForm* form = DesignFormOf(control);
    // A text typed by hand that is no entry writes nothing.
    if (!form || list->ItemIndex() < 0)
        return false;
    // The way back from FillFieldList: the shown entry is resolved into its data set and field
    // name within the same form.
    FindDataSetByPath(form, list->Text(), dataSet, field);
    return true;
}

// --- edQrDbText ---

TQrDbTextPanel::TQrDbTextPanel(TfrmKelEditors& editors)
    : TFieldListPanel(editors, QStringLiteral("edQrDbText"), TQRDBText::staticMetaObject, 32149,
                      625, 50)
{
    // Widgets are placed in the order of these calls, and NewRow starts the second row, so moving
    // a call moves the widget.
    QrDbTextField = AddDropDown(QStringLiteral("Field"), FieldListWidth);
    AddGap(GroupGap);
    AddCommonRow(cpParentFont | cpFontName | cpColors | cpFontStyle | cpAlign2Band | cpAlignment |
                 cpTransparent | cpAutoSize | cpAutoStretch);
    AddFrameButton();
    NewRow();
    QrDbTextMask = AddEdit(QStringLiteral("Mask"), FieldListWidth);
    SetActiveControl(QrDbTextField);
}

void TQrDbTextPanel::FillFrom(TControl* control)
{
    // The cast is unchecked. It relies on the panel being given only controls of the class whose
    // meta-object its constructor passes to the base.
    auto* text = static_cast<TQRDBText*>(control);
    FillFieldList(QrDbTextField, text, text->DataSet(), text->DataField());
    ShowText(QrDbTextMask, text->Mask());
    FillCommon(text);
}

std::optional<TKelEditChange> TQrDbTextPanel::ChangeOf(QObject* sender)
{
    // The panel's own widgets are tested first; the rest belong to the common row or the frame
    // button.
    if (sender == QrDbTextField)
        return ecDataField;
    if (sender == QrDbTextMask)
        return ecMask;
    return CommonChange(sender);
}

void TQrDbTextPanel::Write(TControl* control, TKelEditChange change)
{
    auto* text = static_cast<TQRDBText*>(control);
    if (change == ecDataField) {
        // Starts as null so that it has a defined value whatever the path lookup does.
        TDataSet* dataSet = nullptr;
        QString field;
        if (FieldOfList(QrDbTextField, text, dataSet, field)) {
            // One pick sets both properties, because an entry may name a field of another data set
            // than the present one.
            text->SetDataSet(dataSet);
            text->SetDataField(field);
        }
    } else if (change == ecMask) {
        text->SetMask(QrDbTextMask->text());
    } else {
        WriteCommon(text, change);
    }
}

// --- edQrDbRichText ---

TQrDbRichTextPanel::TQrDbRichTextPanel(TfrmKelEditors& editors)
    : TFieldListPanel(editors, QStringLiteral("edQrDbRichText"), TQRDBRichText::staticMetaObject,
                      32150, 573, 33)
{
    QrDbRichTextField = AddDropDown(QStringLiteral("Field"), FieldListWidth);
    AddGap(GroupGap);
    // A smaller row than the database text's: no parent font, band alignment, transparency or auto
    // size. This panel has no mask either.
    AddCommonRow(cpFontName | cpColors | cpFontStyle | cpAlignment | cpAutoStretch);
    AddFrameButton();
    SetActiveControl(QrDbRichTextField);
}

void TQrDbRichTextPanel::FillFrom(TControl* control)
{
    auto* rich = static_cast<TQRDBRichText*>(control);
    FillFieldList(QrDbRichTextField, rich, rich->DataSet(), rich->DataField());
    FillCommon(rich);
}

std::optional<TKelEditChange> TQrDbRichTextPanel::ChangeOf(QObject* sender)
{
    if (sender == QrDbRichTextField)
        return ecDataField;
    return CommonChange(sender);
}

void TQrDbRichTextPanel::Write(TControl* control, TKelEditChange change)
{
    auto* rich = static_cast<TQRDBRichText*>(control);
    if (change == ecDataField) {
        TDataSet* dataSet = nullptr;
        QString field;
        // As in the database text panel, a typed text that is no entry leaves both properties
        // unchanged.
        if (FieldOfList(QrDbRichTextField, rich, dataSet, field)) {
            rich->SetDataSet(dataSet);
            rich->SetDataField(field);
        }
    } else {
        WriteCommon(rich, change);
    }
}

// --- edQrSysData ---

TQrSysDataPanel::TQrSysDataPanel(TfrmKelEditors& editors)
    : TKelTextPanel(editors, QStringLiteral("edQrSysData"), TQRSysData::staticMetaObject, 32153,
                    628, 33)
{
    QrSysDataData = AddDropDown(QStringLiteral("Data"), 96);
    QrSysDataText = AddEdit(QStringLiteral("Text"), 58);
    AddGap(GroupGap);
    // A system value has no stretching of its own.
    AddCommonRow(cpParentFont | cpFontName | cpColors | cpFontStyle | cpAlignToBand | cpAlignment |
                 cpTransparent | cpAutoSize);
    AddFrameButton();
    SetActiveControl(QrSysDataText);
}

void TQrSysDataPanel::FillFrom(TControl* control)
{
    auto* sys = static_cast<TQRSysData*>(control);
    // The list is set up from the control's present value at every fill, not once in the
    // constructor.
    InitSysDataValues(sys->Data(), QrSysDataData);
    ShowText(QrSysDataText, sys->Text());
    FillCommon(sys);
}

std::optional<TKelEditChange> TQrSysDataPanel::ChangeOf(QObject* sender)
{
    if (sender == QrSysDataData)
        return ecSysData;
    if (sender == QrSysDataText)
        return ecText;
    return CommonChange(sender);
}

void TQrSysDataPanel::Write(TControl* control, TKelEditChange change)
{
    auto* sys = static_cast<TQRSysData*>(control);
    if (change == ecSysData) {
        // Starts from the present value, so if SetSysDataValue leaves it alone, SetData writes
        // back what was there.
        TQRSysDataType data = sys->Data();
        SetSysDataValue(data, QrSysDataData);
        sys->SetData(data);
    } else if (change == ecText) {
        // The auto stretch code is dropped on purpose in the next branch: the row has no such
        // toggle, and the code must not reach WriteCommon for a system value.
        sys->SetText(QrSysDataText->text());
    } else if (change != ecAutoStretch) {
        WriteCommon(sys, change);
    }
}

// --- edQrExpr ---

TQrExprPanel::TQrExprPanel(TfrmKelEditors& editors)
    : TKelTextPanel(editors, QStringLiteral("edQrExpr"), TQRExpr::staticMetaObject, 32144, 625, 60)
{
    QrExprMaster = AddDropDown(QStringLiteral("Master"), FieldListWidth);
    AddGap(GroupGap);
    AddCommonRow(cpParentFont | cpFontName | cpColors | cpFontStyle | cpAlign2Band | cpAlignment |
                 cpTransparent | cpAutoSize | cpAutoStretch);
    // The second row holds what is specific to an expression, while the first has the master and
    // the common controls.
    NewRow();
    QrExprExpression = AddEdit(QStringLiteral("Expression"), 330);
    QrExprBuilder = AddActionButton(QStringLiteral("Builder"), QStringLiteral("KEL_EDITOR"));
    AddGap(GroupGap);
    QrExprMask = AddEdit(QStringLiteral("Mask"), 121);
    AddGap(GroupGap);
    QrExprWordWrap = AddToggle(QStringLiteral("WordWrap"), QStringLiteral("KEL_WORDWRAP"));
    QrExprResetAfterPrint =
        AddToggle(QStringLiteral("ResetAfterPrint"), QStringLiteral("KEL_RESET"));
    AddFrameButton(QStringLiteral("Frame"));
    SetActiveControl(QrExprExpression);
}

void TQrExprPanel::FillFrom(TControl* control)
{
    auto* expr = static_cast<TQRExpr*>(control);
    // The reports and sub-details of the expression's owner; no entry stands for no master.
    QStringList masters;
    // Components are not cast directly: qobject_cast needs the QObject that object() returns.
    // Without an owner the list stays empty.
    if (TComponent* owner = expr->Owner())
        for (TComponent* component : owner->ComponentList())
            if (qobject_cast<TQuickRep*>(component->object()) ||
                qobject_cast<TQRSubDetail*>(component->object()))
                masters.append(component->Name());
    QrExprMaster->SetItems(masters);
    const QString master = expr->Master() ? expr->Master()->Name() : QString();
    QrExprMaster->SetText(master);
    // With no master, or one that is not among the listed components, indexOf normally gives -1
    // and no entry is selected.
    QrExprMaster->SetItemIndex(int(masters.indexOf(master)));
    ShowText(QrExprExpression, expr->Expression());
    ShowText(QrExprMask, expr->Mask());
    QrExprWordWrap->SetDown(expr->WordWrap());
    QrExprResetAfterPrint->SetDown(expr->ResetAfterPrint());
    FillCommon(expr);
}

// Writes nothing to the control itself. The confirmed text goes into the edit, and the returned
// code makes Write read it from there; cancelling leaves the edit untouched and gives ecNone.
TKelEditChange TQrExprPanel::RunBuilder()
{
    TCustomKelDesignForm* form = MainForm ? MainForm->ActiveDesignForm.data() : nullptr;
    if (!form)
        return ecNone;
    // The builder works on a copy, which reaches the edit only after OK. Data is opened before the
    // builder starts.
    QString expression = QrExprExpression->text();
    form->OpenData();
    if (!EditExpression(QStringLiteral("Create an expression"), expression, form))
        return ecNone;
    {
        // The builder's OK applies once: the edit's own change must not apply it before.
        const QSignalBlocker blocker(QrExprExpression);
        QrExprExpression->setText(expression);
    }
    return ecExpression;
}

std::optional<TKelEditChange> TQrExprPanel::ChangeOf(QObject* sender)
{
    // FChange is shared through the editors window. It is cleared before the sender is examined,
    // so no code of an earlier change is left in it while the builder runs.
    Editors().FChange = ecNone;
    // The one sender whose code depends on the outcome: ecExpression after OK, ecNone otherwise.
    if (sender == QrExprBuilder)
        return RunBuilder();
    if (sender == QrExprMaster)
        return ecMaster;
    if (sender == QrExprExpression)
        return ecExpression;
    if (sender == QrExprMask)
        return ecMask;
    if (sender == QrExprWordWrap)
        return ecWordWrap;
    if (sender == QrExprResetAfterPrint)
        return ecResetAfterPrint;
    return CommonChange(sender);
}

void TQrExprPanel::Write(TControl* control, TKelEditChange change)
{
    auto* expr = static_cast<TQRExpr*>(control);
    switch (change) {
    case ecMaster:
        // Only a report or band of the owner can be the master; anything else keeps the one
        // there is.
        if (TComponent* owner = expr->Owner())
            if (TComponent* found = owner->FindComponent(QrExprMaster->Text()))
                if (auto* master = qobject_cast<TQRBasePanel*>(found->object()))
                    expr->SetMaster(master);
        break;
    case ecExpression:
        expr->SetExpression(QrExprExpression->text());
        break;
    case ecMask:
        expr->SetMask(QrExprMask->text());
        break;
    case ecWordWrap:
        // The toggle's own state is written, not the inverse of the control's value, so repeating
        // the write changes nothing.
        expr->SetWordWrap(QrExprWordWrap->Down());
        break;
    case ecResetAfterPrint:
        expr->SetResetAfterPrint(QrExprResetAfterPrint->Down());
        break;
    // Font, colour, alignment and the other codes of the common row end up here.
    default:
        WriteCommon(expr, change);
    }
}

// The pointers are not kept here; a panel's tie to the editors window is the reference its
// constructor receives.
void CreateDataTextPanels(TfrmKelEditors& editors)
{
    new TQrDbTextPanel(editors);
    new TQrSysDataPanel(editors);
    new TQrExprPanel(editors);
    new TQrDbRichTextPanel(editors);
}
