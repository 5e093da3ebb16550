/*
 * Connects three groups of editor controls with the shape, image and data-field image of a report.
 * In each panel FillFrom loads the controls from a printable, ChangeOf translates the control that
 * was used into a change code, running a dialog first where one is needed, and Write applies that
 * one code to a printable. Values that do not live in a control, such as the chosen colour, the
 * loaded picture and the frame, pass between these steps through the shared TfrmKelEditors
 * container. Write therefore depends on FillFrom or ChangeOf having put the right value there
 * before.
 */
#include "imagepanels.h"

#include "design/designform.h"
#include "design/fieldlist.h"
#include "design/kelbutton.h"
#include "editors/editorcontainer.h"
#include "editors/editorpanels.h"
#include "editors/valuelists.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/qrimage.h"
#include "platform/report/qrpicture.h"
#include "platform/report/qrshape.h"
#include "platform/resources/stringtable.h"

#include <QFileInfo>
#include <QLabel>
#include <QSpinBox>

namespace {

// Passed to the base class by all three panels, so they keep one common height.
constexpr int PanelHeight = 33;
// The space put between groups of controls that belong together.
constexpr int Gap = 3;

// A bold caption in front of a group of lists.
void ShowCaption(QLabel* label, int textId)
{
    label->setText(LoadText(textId));
    // The font is changed on a copy and set back, so the label keeps its family and size and only
    // gains the bold weight.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
}

} // namespace

// --- edQrShape ---

TQrShapePanel::TQrShapePanel(TfrmKelEditors& editors)
    : TKelEditorPanel(editors, QStringLiteral("edQrShape"), TQRShape::staticMetaObject, 32159, 617,
                      PanelHeight)
{
    // Wider than the strip once had them, so that the longest identifiers show whole.
    QrShapeShape = AddDropDown(QStringLiteral("Shape"), 121);
    AddGap(Gap);
    QrShapelbBrush = AddLabel(QStringLiteral("lbBrush"), 40);
    ShowCaption(QrShapelbBrush, 32210);
    QrShapeBrushStyle = AddDropDown(QStringLiteral("BrushStyle"), 105);
    QrShapeBrushColor = AddActionButton(QStringLiteral("BrushColor"), QStringLiteral("KEL_COLOR"));
    // The brush colour button is handed to the base class here, and the frame button below in the
    // same way; ChangeOf has no branch for either. The pen colour button is not handed over and is
    // handled in ChangeOf.
    SetBackColorButton(QrShapeBrushColor);
    AddGap(Gap);
    QrShapelbPen = AddLabel(QStringLiteral("lbPen"), 28);
    ShowCaption(QrShapelbPen, 32205);
    QrShapePenMode = AddDropDown(QStringLiteral("PenMode"), 89);
    QrShapePenStyle = AddDropDown(QStringLiteral("PenStyle"), 97);
    QrShapePenColor = AddActionButton(QStringLiteral("PenColor"), QStringLiteral("KEL_COLOR"));
    QrShapePenWidth = AddSpinEdit(QStringLiteral("PenWidth"), 49, 0, 20);
    AddGap(Gap);
    QrShapeFrame = AddActionButton(QStringLiteral("Frame"), QStringLiteral("KEL_FRAME"));
    SetFrameButton(QrShapeFrame);
    SetActiveControl(QrShapeShape);
}

// Loads the panel from a shape. The cast is unchecked, so the control must be a TQRShape, the
// class the constructor names to the base class.
void TQrShapePanel::FillFrom(TControl* control)
{
    auto* shape = static_cast<TQRShape*>(control);
    TfrmKelEditors& editors = Editors();
    // The brush colour button starts at the brush's colour, the pen colour button at the pen's.
    editors.FBackColor = shape->Brush()->Color();
    editors.FFontColor = shape->Pen()->Color();
    InitShapeValues(shape->Shape(), QrShapeShape);
    InitBrushStyleValues(shape->Brush()->Style(), QrShapeBrushStyle);
    InitPenStyleValues(shape->Pen()->Style(), QrShapePenStyle);
    InitPenModeValues(shape->Pen()->Mode(), QrShapePenMode);
    QrShapePenWidth->setValue(shape->Pen()->Width());
    // Keeps the shape's frame in the container, from where Write puts it into a shape with
    // RestoreFrame.
    editors.StoreFrame(shape->Frame());
}

std::optional<TKelEditChange> TQrShapePanel::ChangeOf(QObject* sender)
{
    if (sender == QrShapeShape)
        return ecShape;
    if (sender == QrShapeBrushStyle)
        return ecBrushStyle;
    if (sender == QrShapePenMode)
        return ecPenMode;
    if (sender == QrShapePenStyle)
        return ecPenStyle;
    if (sender == QrShapePenWidth)
        return ecPenWidth;
    if (sender == QrShapePenColor) {
        TfrmKelEditors& editors = Editors();
        // SelectColor works with the container's FColor and FChange, which are shared with the
        // brush. The pen's colour is put into FColor first so that the brush's colour is not what
        // it finds there.
        editors.FColor = editors.FFontColor;
        editors.SelectColor();
        // Plain ecColor means the brush in Write, so a chosen colour is renamed to ecPenColor
        // here. Any other outcome in FChange becomes ecNone, which Write ignores.
        return editors.FChange == ecColor ? ecPenColor : ecNone;
    }
    return ecNone;
}

// Applies one change and leaves every other property of the shape alone, so values shown in the
// other controls are not copied along with it.
void TQrShapePanel::Write(TControl* control, TKelEditChange change)
{
    auto* shape = static_cast<TQRShape*>(control);
    TfrmKelEditors& editors = Editors();
    switch (change) {
    case ecShape: {
        // The variable starts with the shape's own value and is passed to the helper to be
        // replaced from the list. If the helper leaves it alone, the shape gets back what it had.
        // The brush style, pen mode and pen style below follow the same pattern.
        TQRShapeType type = shape->Shape();
        SetShapeValue(type, QrShapeShape);
        shape->SetShape(type);
        break;
    }
    case ecBrushStyle: {
        TBrushStyle style = shape->Brush()->Style();
        SetBrushStyleValue(style, QrShapeBrushStyle);
        shape->Brush()->SetStyle(style);
        break;
    }
    // The brush colour; the pen's arrives as ecPenColor. Both read the same FColor, so only the
    // code tells them apart.
    case ecColor:
        shape->Brush()->SetColor(editors.FColor);
        break;
    case ecPenColor:
        shape->Pen()->SetColor(editors.FColor);
        break;
    case ecPenMode: {
        TPenMode mode = shape->Pen()->Mode();
        SetPenModeValue(mode, QrShapePenMode);
        shape->Pen()->SetMode(mode);
        break;
    }
    case ecPenStyle: {
        TPenStyle style = shape->Pen()->Style();
        SetPenStyleValue(style, QrShapePenStyle);
        shape->Pen()->SetStyle(style);
        break;
    }
    case ecPenWidth:
        shape->Pen()->SetWidth(QrShapePenWidth->value());
        break;
    case ecFrame:
        editors.RestoreFrame(shape->Frame());
        break;
    // Codes that do not concern a shape, ecNone among them, change nothing.
    default:
        break;
    }
}

// --- edQrImage ---

TQrImagePanel::TQrImagePanel(TfrmKelEditors& editors)
    : TKelEditorPanel(editors, QStringLiteral("edQrImage"), TQRImage::staticMetaObject, 32155, 137,
                      PanelHeight)
{
    QrImagePicture = AddActionButton(QStringLiteral("Picture"), QStringLiteral("KEL_PICTURE"));
    AddGap(Gap);
    QrImageCenter = AddToggle(QStringLiteral("Center"), QStringLiteral("KEL_ALIGNC"));
    QrImageAutoSize = AddToggle(QStringLiteral("AutoSize"), QStringLiteral("KEL_AUTOSIZE"));
    QrImageStretch = AddToggle(QStringLiteral("Stretch"), QStringLiteral("KEL_AUTOSTRETCH"));
    // Auto-size and stretch exclude each other: one group, which may be all up.
    QrImageStretch->SetGroupIndex(QrImageAutoSize->GroupIndex());
    AddGap(Gap);
    QrImageFrame = AddActionButton(QStringLiteral("Frame"), QStringLiteral("KEL_FRAME"));
    SetFrameButton(QrImageFrame);
}

// Builds the filter as pairs of a description and its patterns, all separated by '|', with ';'
// between the patterns of one pair. A new kind of picture needs its own pair and also a place in
// both halves of the first one, which lists all kinds together.
QString TQrImagePanel::PictureFilter()
{
    return QStringLiteral(
        "All (*.bmp;*.ico;*.emf;*.wmf;*.png;*.jpg;*.jpeg;*.gif;*.svg)|"
        "*.bmp;*.ico;*.emf;*.wmf;*.png;*.jpg;*.jpeg;*.gif;*.svg|"
        "Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|"
        "Metafiles (*.wmf)|*.wmf|PNG images (*.png)|*.png|JPEG images (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
        "GIF images (*.gif)|*.gif|SVG drawings (*.svg)|*.svg");
}

void TQrImagePanel::FillFrom(TControl* control)
{
    auto* image = static_cast<TQRImage*>(control);
    TfrmKelEditors& editors = Editors();
    // The picture is handed to the container's own object, which ReadPicture later loads into. A
    // newly read file thus reaches the image only through Write.
    editors.FPicture->Assign(image->Picture());
    SetDown(QrImageCenter, image->Center());
    // Both up first: the group lets only one of them be down.
    SetDown(QrImageAutoSize, false);
    SetDown(QrImageStretch, false);
    SetDown(QrImageAutoSize, image->AutoSize());
    SetDown(QrImageStretch, image->Stretch());
    editors.StoreFrame(image->Frame());
}

// Runs the open dialog and loads the chosen file into FPicture. A cancelled dialog returns false
// without a message, a failed load returns false after showing the reason.
bool TQrImagePanel::ReadPicture()
{
    TFileRequest request;
    request.kind = TFileRequest::Open;
    request.caption = QStringLiteral("Read picture");
    request.filter = PictureFilter();
    request.fileMustExist = true;
    const TFileAnswer answer = FileDialog(request);
    if (!answer.accepted || answer.fileName().isEmpty())
        return false;
    QString reason;
    if (!Editors().FPicture->LoadFromFile(answer.fileName(), &reason)) {
        // Name and reason go into a single arg() call, so a "%2" inside a file name is not taken
        // for a place to fill. The "<>" stands for the line break and is replaced at the end.
        MessageDlg(QStringLiteral("The picture %1 cannot be read: %2.<>Choose another file.")
                       .arg(QFileInfo(answer.fileName()).fileName(), reason)
                       .replace(QLatin1String("<>"), QLatin1String("\n")),
                   mtError, mbOK);
        return false;
    }
    return true;
}

std::optional<TKelEditChange> TQrImagePanel::ChangeOf(QObject* sender)
{
    // The file is read here, once, before any change is reported. Write then only copies the
    // loaded picture.
    if (sender == QrImagePicture) {
        // Cancelled or unreadable: nothing is applied, the report is not marked.
        if (!ReadPicture())
            return std::nullopt;
        return ecPicture;
    }
    if (sender == QrImageCenter)
        return ecAlignCenter;
    if (sender == QrImageAutoSize)
        return ecAutoSize;
    if (sender == QrImageStretch)
        return ecAutoStretch;
    return ecNone;
}

void TQrImagePanel::Write(TControl* control, TKelEditChange change)
{
    auto* image = static_cast<TQRImage*>(control);
    switch (change) {
    case ecPicture:
        image->Picture()->Assign(Editors().FPicture.get());
        break;
    case ecAlignCenter:
        image->SetCenter(IsDown(QrImageCenter));
        break;
    case ecAutoSize:
        // Stretch goes off before auto-size goes on, so the image does not hold both at once. For
        // a stretched image, pressing auto-size gives SetStretch(false) and then
        // SetAutoSize(true); releasing it only clears auto-size and leaves stretch alone.
        if (IsDown(QrImageAutoSize))
            image->SetStretch(false);
        image->SetAutoSize(IsDown(QrImageAutoSize));
        break;
    // The mirror of the case above: auto-size is cleared only when stretch is being switched on.
    case ecAutoStretch:
        if (IsDown(QrImageStretch))
            image->SetAutoSize(false);
        image->SetStretch(IsDown(QrImageStretch));
        break;
    case ecFrame:
        Editors().RestoreFrame(image->Frame());
        break;
    default:
        break;
    }
}

// --- edQrDbImage ---

TQrDbImagePanel::TQrDbImagePanel(TfrmKelEditors& editors)
    : TKelEditorPanel(editors, QStringLiteral("edQrDbImage"), TQRDBImage::staticMetaObject, 32154,
                      225, PanelHeight)
{
    QrDbImageField = AddDropDown(QStringLiteral("Field"), 129);
    AddGap(Gap);
    QrDbImageCenter = AddToggle(QStringLiteral("Center"), QStringLiteral("KEL_ALIGNC"));
    QrDbImageStretch = AddToggle(QStringLiteral("Stretch"), QStringLiteral("KEL_AUTOSTRETCH"));
    AddGap(Gap);
    // Not the framework's frame button: a cancelled picker applies nothing here.
    QrDbImageFrame = AddActionButton(QStringLiteral("Frame"), QStringLiteral("KEL_FRAME"));
    SetActiveControl(QrDbImageField);
}

void TQrDbImagePanel::FillFrom(TControl* control)
{
    auto* image = static_cast<TQRDBImage*>(control);
    // The field list and the data set's path both come from the design form that owns the image,
    // so the field control is filled only if the owner is such a form.
    if (auto* form = dynamic_cast<TCustomKelDesignForm*>(image->Owner())) {
        QStringList fields;
        form->GetFieldList(fields);
        QrDbImageField->SetItems(fields);
        // The selection is dropped before the text is set, so no entry of the new list counts as
        // chosen merely because of the one before.
        QrDbImageField->SetItemIndex(-1);
        // Shown even when the list lacks it: the field may come from a closed data set. An
        // image without a field shows none, not the field of the image shown before.
        QrDbImageField->SetText(image->DataSet() ? DataSetPath(form, image->DataSet()) +
                                                       QLatin1Char('.') + image->DataField()
                                                 : QString());
    }
    SetDown(QrDbImageCenter, image->Center());
    SetDown(QrDbImageStretch, image->Stretch());
    Editors().StoreFrame(image->Frame());
}

std::optional<TKelEditChange> TQrDbImagePanel::ChangeOf(QObject* sender)
{
    if (sender == QrDbImageField)
        return ecDataField;
    if (sender == QrDbImageCenter)
        return ecAlignCenter;
    if (sender == QrDbImageStretch)
        return ecAutoStretch;
    // EditFrame reports through FChange: ecFrame means the picker was confirmed. Anything else
    // returns no value at all, where ecNone would still be a change code.
    if (sender == QrDbImageFrame) {
        TfrmKelEditors& editors = Editors();
        editors.EditFrame(QrDbImageFrame);
        if (editors.FChange != ecFrame)
            return std::nullopt;
        return ecFrame;
    }
    return ecNone;
}

void TQrDbImagePanel::Write(TControl* control, TKelEditChange change)
{
    auto* image = static_cast<TQRDBImage*>(control);
    switch (change) {
    case ecDataField: {
        auto* form = dynamic_cast<TCustomKelDesignForm*>(image->Owner());
        // A negative index means that the text is not an entry picked from the list, such as a
        // field that was only displayed. The image then keeps its present data set and field.
        if (!form || QrDbImageField->ItemIndex() < 0)
            break;
        TDataSet* dataSet = nullptr;
        QString fieldName;
        // Splits the text that FillFrom writes as path, dot and field name, for example
        // "Orders.Photo", back into a data set and a field. The path is looked up from the form
        // that owns this image.
        FindDataSetByPath(form, QrDbImageField->Text(), dataSet, fieldName);
        image->SetDataSet(dataSet);
        // Without a data set the field name is emptied too, so the image is not left with a field
        // that belongs to nothing.
        image->SetDataField(dataSet ? fieldName : QString());
        break;
    }
    case ecAlignCenter:
        image->SetCenter(IsDown(QrDbImageCenter));
        break;
    case ecAutoStretch:
        image->SetStretch(IsDown(QrDbImageStretch));
        break;
    case ecFrame:
        Editors().RestoreFrame(image->Frame());
        break;
    default:
        break;
    }
}

// --- the family ---

void CreateImagePanels(TfrmKelEditors& editors)
{
    new TQrShapePanel(editors);
    new TQrImagePanel(editors);
    new TQrDbImagePanel(editors);
}
