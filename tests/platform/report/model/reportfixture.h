/*
 * Builds in code a complete report for tests to use, along with a tiny PNG for its picture. The
 * builder creates the report first, then its bands, then the printables, since each printable
 * needs its band as parent. Every band and printable is constructed with the report as owner or
 * created by it, so the raw pointers used on the way stay valid as long as the returned report
 * lives. The data set is only passed on to the data-bound parts.
 */
#pragma once

#include "platform/report/qrimage.h"
#include "platform/report/qrlabels.h"
#include "platform/report/qrrichtext.h"
#include "platform/report/qrshape.h"
#include "platform/report/quickrep.h"
#include "platform/report/reportclasses.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <memory>

// A report as the root of its stream (it owns its bands and printables), holding one of every
// band and printable, with non-default values everywhere a file would show them.
namespace reportfixture {

// Creates a printable of type T with two separate links: the report is its owner, the band its
// parent. The bounds count from the band's corner, so the same left value in two bands lines up.
// The returned pointer is for setting further properties and must not be deleted by the caller.
template <class T>
T* add(TQuickRep* report, TQRCustomBand* band, const QString& name, int left, int top, int width,
       int height)
{
    auto* printable = new T(report);
    // Names are distinct throughout the report, bands included; a new printable needs one of its
    // own.
    printable->SetName(name);
    printable->SetParent(band);
    printable->SetBounds(left, top, width, height);
    return printable;
}

// Inline, as are the other functions here by keyword or template, so that several test sources can
// include the header without duplicate definitions at link time.
inline QByteArray smallPng()
{
    QImage image(24, 16, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the fill is what makes the picture the same on
    // every run.
    image.fill(QColor(0x30, 0x70, 0xC0));
    QPainter p(&image);
    p.fillRect(4, 4, 8, 8, Qt::yellow);
    // Painting has to finish before the image is saved, while the painter is still in scope.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The caller owns the returned report. The data set stays the caller's, and the default null is
// handed to the setters unchanged, which gives a report whose fields are named but not connected.
inline std::unique_ptr<TQuickRep> makeEverything(TDataSet* dataSet = nullptr)
{
    // Runs on every call, so a test that builds two reports registers the classes twice.
    RegisterReportClasses();
    auto report = std::make_unique<TQuickRep>();
    TQuickRep* r = report.get();
    r->SetName(QStringLiteral("Everything"));
    r->SetReportTitle(QStringLiteral("Customer list"));
    r->Page()->SetPaperSize(QRTypes::A4);
    r->Page()->SetValue(TQRPage::LeftMarginIndex, 150);
    r->Functions()->SetData(QStringLiteral("TOTAL"), QStringLiteral("0"));
    r->Frame()->SetDrawTop(true);
    r->PrinterSettings()->SetCopies(2);
    r->SetOptions(QRTypes::FirstPageHeader);

    TQRBand* title = r->CreateBand(rbTitle);
    title->SetName(QStringLiteral("TitleBand1"));
    // Bands are given a height only, with left, top and width zero, while printables get full
    // bounds.
    title->SetBounds(0, 0, 0, 48);
    TQRBand* header = r->CreateBand(rbPageHeader);
    header->SetName(QStringLiteral("PageHeaderBand1"));
    header->SetBounds(0, 0, 0, 24);
    TQRBand* columns = r->CreateBand(rbColumnHeader);
    columns->SetName(QStringLiteral("ColumnHeaderBand1"));
    columns->SetBounds(0, 0, 0, 22);
    columns->Frame()->SetDrawBottom(true);
    TQRBand* detail = r->CreateBand(rbDetail);
    detail->SetName(QStringLiteral("DetailBand1"));
    // The height has to hold the lowest printable: Separator starts at 100 and is 8 high, so it
    // ends at 108 of 110.
    detail->SetBounds(0, 0, 0, 110);
    // The one band without a SetBounds call, so it keeps the size it was created with.
    TQRBand* summary = r->CreateBand(rbSummary);
    summary->SetName(QStringLiteral("SummaryBand1"));
    summary->SetColor(TColor(0xF4EEE8));
    TQRBand* footer = r->CreateBand(rbPageFooter);
    footer->SetName(QStringLiteral("PageFooterBand1"));
    footer->SetBounds(0, 0, 0, 26);

    // Group and sub-detail are constructed directly instead of through CreateBand, so owner and
    // parent have to be set by hand.
    auto* group = new TQRGroup(r);
    group->SetName(QStringLiteral("QRGroup1"));
    group->SetParent(r);
    group->SetExpression(QStringLiteral("Customers.Country"));
    group->SetBounds(0, 0, 0, 26);
    group->SetColor(TColor(0xFAF4EC));
    auto* groupFooter = r->CreateBand(rbGroupFooter);
    groupFooter->SetName(QStringLiteral("GroupFooterBand1"));
    groupFooter->SetBounds(0, 0, 0, 24);
    // The band type alone does not say which group a footer closes; this call makes the link, so
    // the footer must exist by now.
    group->SetFooterBand(groupFooter);

    auto* sub = new TQRSubDetail(r);
    sub->SetName(QStringLiteral("QRSubDetail1"));
    sub->SetParent(r);
    sub->SetMaster(r);
    sub->SetDataSet(dataSet);
    sub->SetBounds(0, 0, 0, 22);
    // Has to come before the ChildBand() calls below, which use the returned band at once; the
    // child is not created anywhere else here.
    detail->SetHasChild(true);
    detail->ChildBand()->SetName(QStringLiteral("ChildBand1"));
    detail->ChildBand()->SetBounds(0, 0, 0, 30);

    auto* caption = add<TQRLabel>(r, title, QStringLiteral("TitleLabel"), 0, 8, 300, 30);
    caption->SetCaption(QStringLiteral("Customers by country"));
    caption->Font()->SetSize(18);
    caption->Font()->SetStyle(fsBold);
    caption->SetAlignToBand(true);
    caption->SetAlignment(taCenter);

    auto* sys = add<TQRSysData>(r, header, QStringLiteral("PageNumber"), 560, 4, 100, 17);
    sys->SetData(qrsPageNumber);
    sys->SetText(QStringLiteral("Page "));
    sys->SetAlignToBand(true);
    sys->SetAlignment(taRightJustify);
    auto* date = add<TQRSysData>(r, header, QStringLiteral("PrintDate"), 0, 4, 100, 17);
    date->SetData(qrsDate);

    // The captions share their left edges, 4 and 260, with NameText and CityExpr in the detail
    // band, so headings and values line up. Move them in pairs.
    auto* nameCaption = add<TQRLabel>(r, columns, QStringLiteral("NameCaption"), 4, 3, 80, 17);
    nameCaption->SetCaption(QStringLiteral("Name"));
    nameCaption->Font()->SetStyle(fsBold);
    auto* cityCaption = add<TQRLabel>(r, columns, QStringLiteral("CityCaption"), 260, 3, 80, 17);
    cityCaption->SetCaption(QStringLiteral("City"));
    cityCaption->Font()->SetStyle(fsBold);

    auto* countryText = add<TQRDBText>(r, group, QStringLiteral("CountryText"), 4, 4, 160, 17);
    countryText->SetDataSet(dataSet);
    countryText->SetDataField(QStringLiteral("Country"));
    countryText->Font()->SetStyle(fsBold | fsItalic);

    auto* name = add<TQRDBText>(r, detail, QStringLiteral("NameText"), 4, 2, 200, 17);
    name->SetDataSet(dataSet);
    name->SetDataField(QStringLiteral("Name"));
    name->SetMask(QStringLiteral("!>"));
    auto* expr = add<TQRExpr>(r, detail, QStringLiteral("CityExpr"), 260, 2, 200, 17);
    // Mixes fields with quoted literals: city Bern and zip 3000, both as text, give "Bern (3000)".
    expr->SetExpression(QStringLiteral("Customers.City + ' (' + Customers.Zip + ')'"));
    expr->SetMaster(r);
    expr->SetResetAfterPrint(true);
    auto* memo = add<TQRMemo>(r, detail, QStringLiteral("Notes"), 4, 22, 240, 50);
    memo->SetLines({QStringLiteral("Delivery on weekdays only,"),
                    QStringLiteral("ring twice at the back door.")});
    memo->SetAutoStretch(true);
    memo->SetTransparent(true);
    auto* rich = add<TQRRichText>(r, detail, QStringLiteral("Terms"), 260, 22, 200, 40);
    // The two literals join into one RTF text with two paragraphs, "net 30" in bold and the size 9
    // points, as \fs counts half points. Both spaces after \b0 are needed: the first ends the
    // control word, the second is the gap before "days".
    rich->SetRichText("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs18 Terms: \\b net 30\\b0  "
                      "days\\par Prices in euro.}");
    // Differs on purpose from the Arial named inside the RTF, so the control's own font and the
    // text's font can be told apart.
    rich->Font()->SetName(QStringLiteral("Times New Roman"));
    auto* dbRich = add<TQRDBRichText>(r, detail, QStringLiteral("Remarks"), 470, 22, 150, 40);
    dbRich->SetDataSet(dataSet);
    dbRich->SetDataField(QStringLiteral("Remarks"));
    auto* image = add<TQRImage>(r, detail, QStringLiteral("Logo"), 630, 4, 40, 30);
    // The class name goes with the bytes and has to match their format, here PNG.
    image->Picture()->SetImage(QStringLiteral("TPngImage"), smallPng());
    image->SetStretch(true);
    auto* dbImage = add<TQRDBImage>(r, detail, QStringLiteral("Photo"), 630, 40, 60, 60);
    dbImage->SetDataSet(dataSet);
    dbImage->SetDataField(QStringLiteral("Photo"));
    dbImage->SetCenter(true);
    auto* line = add<TQRShape>(r, detail, QStringLiteral("Separator"), 4, 100, 690, 8);
    line->SetShape(qrsHorLine);
    line->Pen()->SetStyle(TPen::psDot);
    auto* circle = add<TQRShape>(r, detail, QStringLiteral("Marker"), 560, 4, 22, 22);
    circle->SetShape(qrsCircle);
    circle->Brush()->SetColor(clYellow);
    circle->Pen()->SetWidth(2);

    // The parent is the child band, not the detail band, so top 6 counts from the child's own
    // upper edge.
    auto* childText =
        add<TQRLabel>(r, detail->ChildBand(), QStringLiteral("ChildLabel"), 20, 6, 200, 17);
    childText->SetCaption(QStringLiteral("Orders of this customer:"));
    childText->Font()->SetStyle(fsItalic);
    childText->Font()->SetColor(clGray);
    auto* order = add<TQRDBText>(r, sub, QStringLiteral("OrderNo"), 40, 2, 120, 17);
    order->SetDataSet(dataSet);
    order->SetDataField(QStringLiteral("OrderNo"));
    auto* count = add<TQRExpr>(r, groupFooter, QStringLiteral("CountExpr"), 4, 3, 200, 17);
    count->SetExpression(QStringLiteral("COUNT"));
    auto* box = add<TQRShape>(r, summary, QStringLiteral("Box"), 0, 2, 300, 34);
    // A clear brush leaves only the outline, so the box does not cover TotalLabel, which lies
    // within its bounds.
    box->Brush()->SetStyle(TBrush::bsClear);
    auto* total = add<TQRLabel>(r, summary, QStringLiteral("TotalLabel"), 8, 10, 200, 17);
    total->SetCaption(QStringLiteral("End of the customer list"));
    total->SetColor(clNone);
    total->SetTransparent(true);
    auto* printed = add<TQRSysData>(r, footer, QStringLiteral("PrintTime"), 4, 4, 120, 17);
    printed->SetData(qrsDateTime);
    printed->SetText(QStringLiteral("Printed "));
    return report;
}

} // namespace reportfixture
