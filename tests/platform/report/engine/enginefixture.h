/*
 * Lays out small reports with the report engine and gives their printed text back in a form that
 * can be compared with query results. The order of calls matters: queries, bands and printables
 * are added first, Prepare then builds an engine and runs it, and Pages, Runs and TextsAt read
 * what that engine produced. The base class holds the data components, the report and the engine,
 * while the derived one fills in a complete grouped report. Its page count can be worked out a
 * second time by plain arithmetic, without asking the engine.
 */
#pragma once

#include "platform/components/component.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/report/engine.h"
#include "platform/report/printcondition.h"
#include "platform/report/qrbands.h"
#include "platform/report/qrlabels.h"
#include "platform/report/quickrep.h"
#include "platform/report/reportdatasets.h"

#include <QStringList>
#include <memory>

// Reports built in code on the demo database. Geometry is in tenths of a millimetre; the page
// is A4 portrait with 10 mm margins, so the body starts at 100 and the paper ends at 2970.
namespace enginefixture {

constexpr double kMargin = 100;
constexpr double kPaperLength = 2970;

class Report
{
public:
    Report()
    {
        data.SetName(QStringLiteral("Data"));
        report = std::make_unique<TQuickRep>();
        report->SetName(QStringLiteral("Report"));
        report->SetReportTitle(QStringLiteral("Engine test"));
        for (auto index : {TQRPage::TopMarginIndex, TQRPage::BottomMarginIndex,
                           TQRPage::LeftMarginIndex, TQRPage::RightMarginIndex})
            report->Page()->SetValue(index, kMargin);
    }

    // The name matters beyond identification: expressions such as Orders.Freight find the data set
    // by it. The query is constructed with data and left closed, and nothing here deletes it.
    TQuery* Query(const QString& name, const QString& sql)
    {
        auto* query = new TQuery(&data);
        query->SetName(name);
        query->SetDatabaseName(QStringLiteral("DEMO"));
        query->SetSQL(QStringList{sql});
        return query;
    }

    TDataSource* Source(TDataSet* dataSet)
    {
        auto* source = new TDataSource(&data);
        source->SetDataSet(dataSet);
        return source;
    }

    // Every value of a column, in order.
    static QStringList Column(TDataSet* dataSet, const QString& field)
    {
        QStringList values;
        // Puts the open or closed state back as it was, so a query can be read before or after a
        // report run. A query that was already open stays open, but its cursor is left past the
        // last record.
        const bool wasActive = dataSet->Active();
        dataSet->Open();
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
            values.append(dataSet->FieldByName(field)->AsString());
        if (!wasActive)
            dataSet->Close();
        return values;
    }

    TQRBand* Band(TQRBandType type, double height)
    {
        TQRBand* band = report->CreateBand(type);
        band->Size()->SetHeightValue(height);
        return band;
    }

    // Takes left, top, width, height in band coordinates. A printable at left 50 lands at page x
    // 150, because the band itself starts at the 100 margin.
    template <class T>
    T* Add(TQRCustomBand* band, double left, double top, double width, double height)
    {
        auto* printable = new T(report.get());
        printable->SetParent(band);
        // SetValues expects height, left, top, width, which is not the order of the parameters
        // above. All four are doubles, so a mix-up would compile.
        printable->Size()->SetValues(height, left, top, width);
        return printable;
    }

    TQRLabel* Label(TQRCustomBand* band, const QString& caption, double left, double top = 0,
                    double width = 600)
    {
        auto* label = Add<TQRLabel>(band, left, top, width, 45);
        label->SetAutoSize(false);
        label->SetCaption(caption);
        return label;
    }

    TQRDBText* Text(TQRCustomBand* band, TDataSet* dataSet, const QString& field, double left,
                    double top = 0, double width = 400)
    {
        auto* text = Add<TQRDBText>(band, left, top, width, 45);
        text->SetDataSet(dataSet);
        text->SetDataField(field);
        // A self-sizing text takes the width of its design text; the box asked for holds.
        text->Size()->SetValues(45, left, top, width);
        return text;
    }

    TQRExpr* Expr(TQRCustomBand* band, const QString& expression, double left, double top = 0,
                  double width = 800)
    {
        auto* expr = Add<TQRExpr>(band, left, top, width, 45);
        expr->SetExpression(expression);
        // The box is set again once the expression is in place, for the same reason as in Text.
        expr->Size()->SetValues(45, left, top, width);
        return expr;
    }

    // Groups are constructed directly instead of through CreateBand, so the parent has to be set
    // and ArrangeBands called by hand. A footer has to exist before the group that takes it; with
    // none, a null pointer is passed on.
    TQRGroup* Group(const QString& expression, double height, TQRBand* footer = nullptr)
    {
        auto* group = new TQRGroup(report.get());
        group->SetParent(report.get());
        group->Size()->SetHeightValue(height);
        group->SetExpression(expression);
        group->SetFooterBand(footer);
        report->ArrangeBands();
        return group;
    }

    TQRSubDetail* SubDetail(TDataSet* dataSet, double height)
    {
        auto* subDetail = new TQRSubDetail(report.get());
        subDetail->SetParent(report.get());
        subDetail->Size()->SetHeightValue(height);
        subDetail->SetDataSet(dataSet);
        subDetail->SetMaster(report.get());
        report->ArrangeBands();
        return subDetail;
    }

    // Binds the band's print condition as the print command does.
    void BindCondition(TQRCustomBand* band, const QString& condition)
    {
        band->SetHint(condition);
        // The lambda captures this and looks up the report's data sets each time the band is about
        // to print. The fixture must therefore stay alive and in place for as long as the band can
        // fire the event.
        band->BeforePrint = [this](TQRCustomBand* sender, bool& printBand) {
            QRApplyPrintCondition(sender, QRReportDataSets(report.get()), printBand);
        };
    }

    bool Prepare()
    {
        // Each call replaces the engine, so references taken from Pages before a second Prepare
        // are dead afterwards. The fixed locale and clock keep decimal points and dates the same
        // on any machine and day.
        engine = std::make_unique<TQRReportEngine>(report.get());
        engine->SetLocale(QLocale::c());
        engine->SetNow(QDateTime(QDate(2024, 5, 6), QTime(7, 8)));
        return engine->Prepare();
    }

    // Dereferences the engine, so Prepare must have been called first. A Prepare that returned
    // false is enough, since the engine exists by then.
    const TQRPageList& Pages() const { return engine->Pages(); }

    // The text runs of every page, with their page number (1-based).
    struct Run
    {
        int page;
        QString text;
        QRectF rect;
    };
    QList<Run> Runs() const
    {
        // The page list counts from 0 and Run from 1. Text and rectangle are copied, so the result
        // outlives the engine that produced it.
        QList<Run> runs;
        for (int i = 0; i < Pages().PageCount(); ++i)
            for (const TQRTextRun& run : Pages().TextRuns(i))
                runs.append({i + 1, run.text, run.rect});
        return runs;
    }
    // The texts whose run starts at page x `left` (within a millimetre), in reading order.
    QStringList TextsAt(double left) const
    {
        QStringList texts;
        // Compares page coordinates over all pages, so a page header printed at the same x as a
        // detail field is picked up too.
        for (const Run& run : Runs())
            if (std::abs(run.rect.left() - left) < 10)
                texts.append(run.text);
        return texts;
    }

    // Members are destroyed in reverse order: the engine goes before the report it was built on,
    // and the report before data, with which the queries and sources were constructed.
    TObjectComponent data;
    std::unique_ptr<TQuickRep> report;
    std::unique_ptr<TQRReportEngine> engine;
};

// The grouped report the done-when list describes: title, page header and footer with
// "Page n of m", groups on the customer with SUM and COUNT in their footers, detail, summary.
struct GroupedReport : Report
{
    static constexpr double kHeader = 100, kTitle = 200, kGroup = 100, kDetail = 50, kFooter = 100,
                            kSummary = 100, kPageFooter = 100;
    // Page x of the printables.
    static constexpr double kCustNoX = kMargin + 50, kOrderNoX = kMargin + 100,
                            kFreightX = kMargin + 600, kSumX = kMargin + 1200,
                            kCountX = kMargin + 1600, kTotalX = kMargin + 400,
                            kFooterCustNoX = kMargin + 1800;

    // The argument is a whole clause including the word WHERE, or empty for all orders. The lefts
    // passed below must agree with the page x constants above, less the margin.
    explicit GroupedReport(const QString& where = QString())
    {
        orders = Query(QStringLiteral("Orders"),
                       QStringLiteral("SELECT CustNo, OrderNo, Freight FROM Orders %1 "
                                      "ORDER BY CustNo, OrderNo")
                           .arg(where));
        report->SetDataSet(orders);
        Label(Band(rbPageHeader, kHeader), QStringLiteral("Orders by customer"), 0);
        Label(Band(rbTitle, kTitle), QStringLiteral("Grouped orders"), 0);
        TQRBand* detail = Band(rbDetail, kDetail);
        Text(detail, orders, QStringLiteral("OrderNo"), 100);
        Text(detail, orders, QStringLiteral("Freight"), 600)->SetMask(QStringLiteral("0.00"));
        footer = Band(rbGroupFooter, kFooter);
        TQRExpr* sum = Expr(footer, QStringLiteral("SUM(Orders.Freight)"), 1200, 0, 300);
        sum->SetMask(QStringLiteral("0.00"));
        // Resetting after each footer makes the sum and count start afresh for the next customer.
        // The summary's own SUM and COUNT are not reset, so they cover the whole report.
        sum->SetResetAfterPrint(true);
        Expr(footer, QStringLiteral("COUNT"), 1600, 0, 200)->SetResetAfterPrint(true);
        Text(footer, orders, QStringLiteral("CustNo"), 1800, 0, 100);
        group = Group(QStringLiteral("Orders.CustNo"), kGroup, footer);
        Text(group, orders, QStringLiteral("CustNo"), 50);
        TQRBand* summary = Band(rbSummary, kSummary);
        Expr(summary,
             QStringLiteral("'Total ' + FORMATNUMERIC('0.00', SUM(Orders.Freight)) + "
                            "' in ' + STR(COUNT)"),
             400, 0, 1200);
        Expr(Band(rbPageFooter, kPageFooter),
             QStringLiteral("'Page ' + STR(PAGENUMBER) + ' of ' + STR(PAGECOUNT)"), 0);
    }

    // The pages the bands need when none is split: a band that does not fit starts a page.
    int ExpectedPages(const QList<int>& groupSizes) const
    {
        const double top = kMargin + kHeader;
        // The last y a body band may reach: 2970 - 100 - 100 = 2770, with the body starting at
        // 200. Title and group header bring y to 500, 45 details of 50 bring it to 2750, and the
        // 46th would end at 2800, so it opens page two.
        const double limit = kPaperLength - kMargin - kPageFooter;
        int pages = 1;
        double y = top;
        auto place = [&](double height) {
            // A band ending exactly on the limit still fits. The second test keeps a band that is
            // too tall for an empty page from adding a blank page before itself.
            if (y + height > limit && y > top) {
                ++pages;
                y = top;
            }
            y += height;
        };
        place(kTitle);
        for (int size : groupSizes) {
            place(kGroup);
            for (int i = 0; i < size; ++i)
                place(kDetail);
            place(kFooter);
        }
        place(kSummary);
        return pages;
    }

    TQuery* orders = nullptr;
    TQRBand* footer = nullptr;
    TQRGroup* group = nullptr;
};

} // namespace enginefixture
