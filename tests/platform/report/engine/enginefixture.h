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

    template <class T>
    T* Add(TQRCustomBand* band, double left, double top, double width, double height)
    {
        auto* printable = new T(report.get());
        printable->SetParent(band);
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
        return text;
    }

    TQRExpr* Expr(TQRCustomBand* band, const QString& expression, double left, double top = 0,
                  double width = 800)
    {
        auto* expr = Add<TQRExpr>(band, left, top, width, 45);
        expr->SetExpression(expression);
        return expr;
    }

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
        band->BeforePrint = [this](TQRCustomBand* sender, bool& printBand) {
            QRApplyPrintCondition(sender, QRReportDataSets(report.get()), printBand);
        };
    }

    bool Prepare()
    {
        engine = std::make_unique<TQRReportEngine>(report.get());
        engine->SetLocale(QLocale::c());
        engine->SetNow(QDateTime(QDate(2024, 5, 6), QTime(7, 8)));
        return engine->Prepare();
    }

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
        for (const Run& run : Runs())
            if (std::abs(run.rect.left() - left) < 10)
                texts.append(run.text);
        return texts;
    }

    TObjectComponent data;
    std::unique_ptr<TQuickRep> report;
    std::unique_ptr<TQRReportEngine> engine;
};

} // namespace enginefixture
