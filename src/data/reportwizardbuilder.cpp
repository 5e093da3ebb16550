// The wizard's builder: the choices made on its pages become a report in a new design window.
// Positions come from the chosen fonts, measured with real report labels.

#include "data/lengthedit.h"
#include "data/reportsetup.h"
#include "data/reportwizard.h"
#include "design/designform.h"
#include "design/kelbasic.h"
#include "design/kelbutton.h"
#include "design/qrheader.h"
#include "design/windowcontracts.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/qrbands.h"
#include "platform/report/qrframe.h"
#include "platform/report/qrlabels.h"
#include "platform/report/qrpage.h"
#include "platform/report/quickrep.h"

#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <algorithm>
#include <functional>

namespace {

// Left and top of the first printable in a band; PlaceInRows and BuildVerticalFields both begin
// here, so captions and fields share one left edge.
constexpr int kStart = 2;         // the first printable's left and top
constexpr int kFieldGap = 10;     // between fields of a row
constexpr int kRowGap = 2;        // between rows
constexpr int kRightLimit = 2;    // kept free at the band's right edge
constexpr int kDefaultChars = 10; // width of a field that is no string, in characters
constexpr int kTitlePoints = 18;  // the page title
constexpr int kTitleBandExtra = 10;
constexpr int kFrameInset = 1;

// The measuring label in `font`, sized again to its text.
TQRLabel* Measure(TQRLabel* label, const TFont* font)
{
    label->Font()->Assign(font);
    const QString text = label->Caption();
    // The text is saved and the caption emptied first, so setting it again is a real change made
    // under the new font.
    label->SetCaption(QString());
    label->SetCaption(text);
    return label;
}

// The result is at least 1, so a width multiplied from it cannot collapse to zero through the font
// alone. With a label that holds one character this is the width of one character.
int MeasuredWidth(TQRLabel* label, const TFont* font)
{
    return std::max(1, Measure(label, font)->Width());
}

int MeasuredHeight(TQRLabel* label, const TFont* font)
{
    return std::max(1, Measure(label, font)->Height());
}

// The owner decides the lifetime and the band is where the printable sits. Callers set the caption
// or the data field afterwards. With `named` false no unique name is given, as for the colons of a
// vertical layout.
template <class T>
T* NewPrintable(TComponent* owner, TQRCustomBand* band, const TFont* font, int x, int y,
                bool named = true)
{
    auto* printable = new T(owner);
    if (named)
        SetUniqueName(printable);
    printable->SetParentComponent(band);
    printable->Font()->Assign(font);
    printable->SetTransparent(true);
    printable->SetLeft(x);
    printable->SetTop(y);
    return printable;
}

} // namespace

// The new window is built completely before it is shown. Any std::exception on the way, such as
// the one BuildReport throws when the form has no report, ends in the catch block, which deletes
// the window and returns null.
TCustomKelDesignForm* TfrmReportWizard::CreateReport()
{
    // The application's owner object owns the window, not the wizard, so it does not go when the
    // wizard is destroyed.
    QPointer<TfrmKelDesign> form = new TfrmKelDesign(ApplicationOwner());
    try {
        form->BeforeSave();
        // Runs before BuildReport, so where both set the same property the choice made on the
        // wizard's pages wins.
        if (frmReportSetUp)
            frmReportSetUp->ApplyToReport(form->Report);
        if (MainForm)
            form->SetDesigner(MainForm->DesignerHook.get());
        BuildReport(form);
        if (form->DataForm)
            form->DataForm->RefreshTree();
        form->AfterLoad();
        form->SetModified();
        form->AfterSave();
        form->Show();
        form->UpdateCaption();
    } catch (const std::exception& e) {
        // Nothing half-made stays: the window goes with everything it owns.
        delete form.data();
        MessageBeep();
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK);
        return nullptr;
    }
    // m_built is a QPointer: it turns null by itself when the design window is destroyed.
    m_built = form.data();
    return form;
}

// Page settings come first, then the data set, then the bands, because the bands' fields are bound
// to the new data set. Field widths are still looked up in the wizard's own FDataSet.
void TfrmReportWizard::BuildReport(TCustomKelDesignForm* form)
{
    TQuickRep* report = form->Report;
    if (!report)
        throw std::runtime_error("The new report window has no report.");
    TQRPage* page = report->Page();
    // The edits' texts go to the page as plain numbers with no conversion of units here, so the
    // edits and the page must mean the same unit.
    page->SetTopMargin(StrToFloatOrZero(MTop->text()));
    page->SetBottomMargin(StrToFloatOrZero(MBottom->text()));
    page->SetLeftMargin(StrToFloatOrZero(MLeft->text()));
    page->SetRightMargin(StrToFloatOrZero(MRight->text()));
    page->SetColumns(CColumns->value());
    page->SetColumnSpace(StrToFloatOrZero(CSpace->text()));
    report->SetReportTitle(ReportTitle->text());
    // Only Portrait is asked; whenever it is not down the page becomes landscape.
    page->SetOrientation(Portrait->Down() ? poPortrait : poLandscape);

    // The report's own data set, with a copy of the wizard's settings.
    TDataSet* dataSet = nullptr;
    if (MainDataSet->ItemIndex() == 0) {
        // The form owns the table and its data source, as it owns the query in the other branch,
        // so both stay with the report and are deleted with it.
        auto* table = new TTable(form);
        auto* source = new TDataSource(form);
        source->SetDataSet(table);
        SetUniqueName(source);
        SetUniqueName(table);
        table->SetDatabaseName(TblM->DatabaseName());
        table->SetIndexName(TblM->IndexName());
        table->SetTableName(TblM->TableName());
        dataSet = table;
    } else {
        auto* query = new TQuery(form);
        SetUniqueName(query);
        auto* source = new TDataSource(form);
        source->SetDataSet(query);
        SetUniqueName(source);
        query->SetDatabaseName(SqlM->DatabaseName());
        query->SetSQL(SqlM->SQL());
        // Values are matched by name, not by position. SetSQL has to come first, as the lookup
        // runs on the new query's own parameters; a name not found there is skipped.
        for (int i = 0; i < SqlM->Params().Count(); ++i) {
            const TParam* from = SqlM->Params()[i];
            if (TParam* to = query->Params().FindParam(from->Name()))
                to->Assign(*from);
        }
        dataSet = query;
    }
    report->SetDataSet(dataSet);

    const bool labels = ReportOptions->ItemIndex() == 1;
    TQRBand* detail = report->CreateBand(rbDetail);
    SetUniqueName(detail);
    detail->Font()->Assign(SampleFont(2));
    detail->SetHeight(0);
    // Side by side needs arrangement 0 and a simple report. Mailing labels always go to the
    // vertical layout, there without captions.
    if (FArrange == 0 && !labels)
        BuildHorizontalFields(detail, dataSet);
    else
        BuildVerticalFields(detail, dataSet, !labels);
    // Mailing labels end with the detail band: they get no page header, column header or frame.
    if (labels)
        return;

    TQRBand* pageHeader = report->CreateBand(rbPageHeader);
    SetUniqueName(pageHeader);
    if (!ReportTitle->text().isEmpty()) {
        TFont titleFont;
        // A copy is enlarged, so the wizard's caption sample keeps its own size.
        titleFont.Assign(SampleFont(1));
        titleFont.SetSize(kTitlePoints);
        auto* title = new TQRLabel(form);
        SetUniqueName(title);
        title->SetParentComponent(pageHeader);
        title->Font()->Assign(&titleFont);
        title->SetLeft(kStart);
        title->SetTop(kStart);
        title->SetCaption(ReportTitle->text());
        title->SetAlignToBand(true);
        title->SetAlignment(taCenter);
        // Read after font and caption are set, since the height depends on both. A title 30 high
        // at top 2 gives a band of 2 + 30 + 10 = 42.
        pageHeader->SetHeight(title->Top() + title->Height() + kTitleBandExtra);
    }

    TQRBand* columnHeader = report->CreateBand(rbColumnHeader);
    SetUniqueName(columnHeader);
    columnHeader->SetHeight(0);
    BuildColumnHeader(columnHeader);

    if (Framed->Down()) {
        auto* header = new TQrHeader(form);
        SetUniqueName(header);
        header->SetParentComponent(columnHeader);
        // The band must have its final height by now, so this follows BuildColumnHeader. A band of
        // 700 by 24 gives a header of 698 by 22 at (1, 1).
        header->SetBounds(kFrameInset, kFrameInset, columnHeader->Width() - 2 * kFrameInset,
                          columnHeader->Height() - 2 * kFrameInset);
        header->SetLineColors(true);
        header->SetLineColor1(TColor(0x0000FFFF));
        header->SetLineVert(false);
        header->Frame()->SetDrawTop(true);
        header->Frame()->SetDrawBottom(true);
        header->Frame()->SetDrawLeft(true);
        header->Frame()->SetDrawRight(true);
        // Sent to the bottom of the stacking order so that it does not cover the captions already
        // placed in the band.
        header->lower();
        auto* line = new TQrLine(form);
        SetUniqueName(line);
        line->SetParentComponent(detail);
        // Ties the line in the detail band to the header in the column header band.
        line->SetHeader(header);
        line->lower();
    }
}

// A string field of size 20 with characters 9 wide gives 180; a field of another type gives 10 * 9
// = 90. A missing data set, an unknown name or a failing lookup also gets the default, so the
// layout never stops here.
int TfrmReportWizard::FieldWidth(const QString& fieldName) const
{
    const int charWidth = MeasuredWidth(WidthLabel, SampleFont(2));
    TField* field = nullptr;
    try {
        field = FDataSet ? FDataSet->FindField(fieldName) : nullptr;
    } catch (const std::exception&) {
        field = nullptr;
    }
    if (auto* text = qobject_cast<TStringField*>(field))
        return text->Size() * charWidth;
    return kDefaultChars * charWidth;
}

void TfrmReportWizard::PlaceInRows(TQRBand* band, int lineHeight,
                                   const std::function<void(const QString&, int, int)>& place)
{
    int x = kStart;
    int y = kStart;
    // The extra 4 leaves 2 above the first row and 2 below the last.
    band->SetHeight(band->Height() + lineHeight + 4);
    for (const QString& name : LayoutFields()) {
        // Field widths, so that each caption starts where its field does.
        const int width = FieldWidth(name);
        // A field that ends exactly on the limit wraps too.
        if (x + width >= band->Width() - kRightLimit) {
            x = kStart;
            y += lineHeight + kRowGap;
            band->SetHeight(band->Height() + lineHeight + kRowGap);
        }
        place(name, x, y);
        x += width + kFieldGap;
    }
}

void TfrmReportWizard::BuildHorizontalFields(TQRBand* band, TDataSet* dataSet)
{
    const TFont* font = SampleFont(2);
    // The callback captures locals by reference, which holds because PlaceInRows calls it only
    // before it returns.
    PlaceInRows(band, MeasuredHeight(HeightLabel, font), [&](const QString& name, int x, int y) {
        auto* text = NewPrintable<TQRDBText>(band->Owner(), band, font, x, y);
        text->SetDataSet(dataSet);
        text->SetDataField(name);
    });
}

// Rows break at the same fields as in the detail band as long as both bands are equally wide. The
// line height comes from the caption font, so rows may be of another height than the fields'.
void TfrmReportWizard::BuildColumnHeader(TQRBand* band)
{
    const TFont* font = SampleFont(1);
    PlaceInRows(band, MeasuredHeight(CHeightLabel, font), [&](const QString& name, int x, int y) {
        NewPrintable<TQRLabel>(band->Owner(), band, font, x, y)->SetCaption(name);
    });
}

// With a longest name of 8 and caption characters 10 wide, fields start at (8 + 3) * 10 = 110 and
// colons at 110 - 20 = 90. Without captions the fields start at the left edge.
void TfrmReportWizard::BuildVerticalFields(TQRBand* band, TDataSet* dataSet, bool withCaptions)
{
    const TFont* captionFont = SampleFont(1);
    const TFont* fieldFont = SampleFont(2);
    const int fieldHeight = MeasuredHeight(HeightLabel, fieldFont);
    // The taller of the two fonts sets the row, so neither caption nor field runs into the next
    // one.
    const int rowHeight = withCaptions
                              ? std::max(fieldHeight, MeasuredHeight(CHeightLabel, captionFont))
                              : fieldHeight;
    int y = kStart;
    band->SetHeight(band->Height() + rowHeight + 4);
    int column = kStart;
    int captionChar = 0;
    if (withCaptions) {
        qsizetype longest = 0;
        for (const QString& name : LayoutFields())
            longest = std::max(longest, name.size());
        captionChar = MeasuredWidth(CWidthLabel, captionFont);
        column = int(longest + 3) * captionChar;
    }
    for (const QString& name : LayoutFields()) {
        if (withCaptions) {
            auto* caption = NewPrintable<TQRLabel>(band->Owner(), band, captionFont, kStart, y);
            caption->SetCaption(name);
            auto* colon = NewPrintable<TQRLabel>(band->Owner(), band, captionFont,
                                                 column - 2 * captionChar, y, false);
            colon->SetCaption(QStringLiteral(":"));
        }
        auto* text = NewPrintable<TQRDBText>(band->Owner(), band, fieldFont, column, y);
        text->SetDataSet(dataSet);
        text->SetDataField(name);
        y += rowHeight + kRowGap;
        band->SetHeight(band->Height() + rowHeight + kRowGap);
    }
}
