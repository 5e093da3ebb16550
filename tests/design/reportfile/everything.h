/*
 * Builds a complete sample report in code, for tests that need many kinds of component and link at
 * once. fill() works on a design window whose report is still empty: it creates the data sets
 * first, then the bands, then the printables that refer to both. makeModule() supplies the
 * optional data module, which has to exist before fill() is called because one printable is linked
 * to its table. Components get fixed names, and some of these are relied on elsewhere, in
 * expressions and in the lookup of the module's table.
 */
#pragma once

// A design window holding one of every band and printable, the system's own table printables,
// a table, a query and a data source of its own, and references to a data module's table.

#include "design/designform.h"
#include "design/kelcomps.h"
#include "design/keldatamodule.h"
#include "design/qrheader.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/report/qrbands.h"
#include "platform/report/qrimage.h"
#include "platform/report/qrlabels.h"
#include "platform/report/qrrichtext.h"
#include "platform/report/qrshape.h"
#include "platform/report/quickrep.h"

#include <QBuffer>
#include <QImage>

namespace everything {

// The form becomes the owner and the band the parent, so a printable belongs to the window but
// sits on its band. T cannot be deduced from the arguments and has to be named in the call. The
// result keeps its exact type, which lets callers chain a setter of that class. The size is the
// same for all, 120 by 17.
template <class T>
T* add(TCustomKelDesignForm* form, TControl* band, const QString& name, int left, int top)
{
    auto* printable = new T(form);
    printable->SetName(name);
    printable->SetParent(band);
    printable->SetBounds(left, top, 120, 17);
    return printable;
}

inline QByteArray smallPng()
{
    QImage image(8, 8, QImage::Format_RGB32);
    // A QImage created from a size has uninitialized pixels, so without the fill the bytes could
    // differ from run to run.
    image.fill(QColor(0x30, 0x70, 0xC0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer has to be open for writing before save(), and it writes straight into `bytes`.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A data module named `name` owned by `owner`, with a table Customers and its data source.
inline TKelDataModule* makeModule(TComponent* owner, const QString& name)
{
    auto* module = new TKelDataModule(owner);
    module->SetName(name);
    // Owned by the module, not by the window, so that fill() can find it with the module's
    // FindComponent(). Its name must stay "Customers" for that lookup.
    auto* table = new TTable(module);
    table->SetName(QStringLiteral("Customers"));
    table->SetDatabaseName(QStringLiteral("DEMO"));
    table->SetTableName(QStringLiteral("Customers"));
    auto* source = new TDataSource(module);
    source->SetName(QStringLiteral("CustomersSource"));
    source->SetDataSet(table);
    return module;
}

// Fills the window's (empty) report; with `module`, some controls print the module's table.
inline void fill(TCustomKelDesignForm* form, TKelDataModule* module = nullptr)
{
    auto* report = form->Report.data();
    report->SetReportTitle(QStringLiteral("Everything"));
    report->Page()->SetValue(TQRPage::LeftMarginIndex, 150);
    report->Functions()->SetData(QStringLiteral("TOTAL"), QStringLiteral("0"));
    report->SetTag(8);

    auto* orders = new TTable(form);
    // The expressions further down, such as "Orders.CustNo", name this data set, so renaming it
    // means changing them too.
    orders->SetName(QStringLiteral("Orders"));
    orders->SetDatabaseName(QStringLiteral("DEMO"));
    orders->SetTableName(QStringLiteral("Orders"));
    auto* ordersSource = new TDataSource(form);
    ordersSource->SetName(QStringLiteral("OrdersSource"));
    ordersSource->SetDataSet(orders);
    auto* lines = new TQuery(form);
    lines->SetName(QStringLiteral("Lines"));
    lines->SetDatabaseName(QStringLiteral("DEMO"));
    lines->SetSQL({QStringLiteral("select * from OrderLines where OrderNo = :OrderNo")});
    // The query has a parameter :OrderNo that gets no value here; the data source names Orders as
    // the master that supplies it.
    lines->SetDataSource(ordersSource);
    report->SetDataSet(orders);

    TQRBand* title = report->CreateBand(rbTitle);
    title->SetName(QStringLiteral("TitleBand1"));
    TQRBand* header = report->CreateBand(rbPageHeader);
    header->SetName(QStringLiteral("PageHeaderBand1"));
    header->SetHint(QStringLiteral("PAGENUMBER > 1"));
    TQRBand* detail = report->CreateBand(rbDetail);
    detail->SetName(QStringLiteral("DetailBand1"));
    // The child band has to be switched on first, since the next line uses the result of
    // ChildBand() unchecked.
    detail->SetHasChild(true);
    detail->ChildBand()->SetName(QStringLiteral("ChildBand1"));
    TQRBand* summary = report->CreateBand(rbSummary);
    summary->SetName(QStringLiteral("SummaryBand1"));
    TQRBand* footer = report->CreateBand(rbPageFooter);
    footer->SetName(QStringLiteral("PageFooterBand1"));
    // The group is constructed and given its parent by hand, while its footer is an ordinary band
    // from CreateBand(). The two belong together only through SetFooterBand().
    auto* group = new TQRGroup(form);
    group->SetName(QStringLiteral("QRGroup1"));
    group->SetParent(report);
    group->SetExpression(QStringLiteral("Orders.CustNo"));
    auto* groupFooter = report->CreateBand(rbGroupFooter);
    groupFooter->SetName(QStringLiteral("GroupFooterBand1"));
    group->SetFooterBand(groupFooter);
    auto* sub = new TQRSubDetail(form);
    sub->SetName(QStringLiteral("QRSubDetail1"));
    sub->SetParent(report);
    // The report itself is the master, so the order lines run below the report's own data set,
    // Orders.
    sub->SetMaster(report);
    sub->SetDataSet(lines);

    // The caption holds a dash and an umlaut outside ASCII, so text that loses its encoding on the
    // way shows up as a difference.
    add<TQRLabel>(form, title, QStringLiteral("TitleLabel"), 0, 8)
        ->SetCaption(QStringLiteral("Orders — überall"));
    add<TQRSysData>(form, header, QStringLiteral("PageNumber"), 560, 4)->SetData(qrsPageNumber);
    auto* orderNo = add<TQRDBText>(form, detail, QStringLiteral("OrderNoText"), 4, 2);
    orderNo->SetDataSet(orders);
    orderNo->SetDataField(QStringLiteral("OrderNo"));
    auto* custNo = add<TKelQrDbText>(form, detail, QStringLiteral("CustNoText"), 130, 2);
    custNo->SetDataSet(orders);
    custNo->SetDataField(QStringLiteral("CustNo"));
    custNo->SetPrintDuplicates(true);
    // Two separate bits, giving a tag of 5.
    custNo->SetTag(1 | 4);
    add<TQRExpr>(form, detail, QStringLiteral("FreightExpr"), 260, 2)
        ->SetExpression(QStringLiteral("Orders.Freight * 2"));
    // The second line contains apostrophes as part of the text, a case that matters wherever
    // strings are written between quotes.
    add<TQRMemo>(form, detail, QStringLiteral("Notes"), 4, 22)
        ->SetLines({QStringLiteral("first line"), QStringLiteral("second 'quoted' line")});
    // The doubled backslashes are C++ escapes; the control receives {\rtf1\ansi ...} with single
    // ones.
    add<TQRRichText>(form, detail, QStringLiteral("Terms"), 260, 22)
        ->SetRichText("{\\rtf1\\ansi Terms: \\b net 30\\b0\\par}");
    auto* remarks = add<TQRDBRichText>(form, detail, QStringLiteral("Remarks"), 400, 22);
    remarks->SetDataSet(orders);
    remarks->SetDataField(QStringLiteral("ShipVia"));
    // The picture takes encoded PNG bytes together with the name of the graphic class, so the two
    // have to agree.
    add<TQRImage>(form, detail, QStringLiteral("Logo"), 630, 4)
        ->Picture()
        ->SetImage(QStringLiteral("TPngImage"), smallPng());
    auto* photo = add<TQRDBImage>(form, detail, QStringLiteral("Photo"), 630, 40);
    photo->SetDataSet(orders);
    photo->SetDataField(QStringLiteral("ShipDate"));
    add<TQRShape>(form, detail, QStringLiteral("Marker"), 560, 4)->SetShape(qrsCircle);
    add<TQRLabel>(form, detail->ChildBand(), QStringLiteral("ChildLabel"), 20, 6)
        ->SetCaption(QStringLiteral("Lines:"));
    // Created before the line and the footer because both are given a pointer to it. The column
    // list is separated by semicolons and uses a point for decimals, as in 20.5.
    auto* tableHeader = add<TQrHeader>(form, group, QStringLiteral("QrHeader1"), 0, 0);
    tableHeader->SetColumns(QStringLiteral("10;20.5;30"));
    add<TQrLine>(form, sub, QStringLiteral("QrLine1"), 0, 0)->SetHeader(tableHeader);
    add<TQrFooter>(form, groupFooter, QStringLiteral("QrFooter1"), 0, 0)->SetHeader(tableHeader);
    auto* lineNo = add<TQRDBText>(form, sub, QStringLiteral("LineNoText"), 200, 2);
    // Bound to the query and not to Orders, because it stands on the sub-detail band, which runs
    // through the order lines.
    lineNo->SetDataSet(lines);
    lineNo->SetDataField(QStringLiteral("LineNo"));
    add<TQRExpr>(form, groupFooter, QStringLiteral("CountExpr"), 4, 3)
        ->SetExpression(QStringLiteral("COUNT"));
    add<TQRLabel>(form, summary, QStringLiteral("EndLabel"), 8, 10)
        ->SetCaption(QStringLiteral("End"));
    add<TQRSysData>(form, footer, QStringLiteral("PrintTime"), 4, 4)->SetData(qrsDateTime);

    if (module) {
        auto* company = add<TQRDBText>(form, group, QStringLiteral("CompanyText"), 300, 2);
        // The result of FindComponent() is used without a check, so a module passed in must own a
        // component named Customers, as one from makeModule() does.
        company->SetDataSet(qobject_cast<TDataSet*>(module->FindComponent("Customers")->object()));
        company->SetDataField(QStringLiteral("Company"));
        form->DataModule = module;
    }
}

} // namespace everything
