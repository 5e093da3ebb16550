#pragma once

#include <unordered_map>

#include "bandplan.h"
#include "displaylist.h"
#include "exprprogram.h"
#include "nameresolver.h"

#include <QHash>
#include <QList>
#include <QPainter>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

class TDataSet;
class TQRBasePanel;
class TQRCustomBand;
class TQRGroup;
class TQRLoopBand;
class TQRPageRecorder;
class TQRSubDetail;
class TQRPage;
class TQuickRep;

// Whether the page leaves room to print inside its margins: a run of a page that does not stops
// with NoRoomToPrintText.
bool PageHasRoomToPrint(const TQRPage* page);
QString NoRoomToPrintText();

// Prepares a report into pages of display lists: the bands in their banded order over the
// records of the report's data set (one detail pass without one), groups broken on their
// expressions, sub-details per master record with their headers and footers, child bands,
// columns, forced page and column breaks, bands aligned to the bottom, first-page header and
// last-page footer, stretching printables, BeforePrint / AfterPrint, aggregates with their
// master and reset, and the run values (page number and count, date, time, detail number).
class TQRReportEngine
{
public:
    // A report that would make more pages than this stops with an error: a runaway band
    // or data set must not fill the memory.
    static constexpr int MaxPages = 50000;

    explicit TQRReportEngine(TQuickRep* report);
    ~TQRReportEngine();
    TQRReportEngine(const TQRReportEngine&) = delete;
    TQRReportEngine& operator=(const TQRReportEngine&) = delete;

    // The date and time the run shows; by default the moment Prepare starts.
    void SetNow(const QDateTime& now) { m_now = now; }
    void SetLocale(const QLocale& locale) { m_runInfo.Locale = locale; }
    // Leaves `count` detail positions blank before the report's first record: each moves the
    // column, row and page on exactly as a printed detail band would, prints nothing and uses
    // no record (labels on a sheet that is already partly used). The report is not changed.
    void SetBlankDetails(int count) { m_blankDetails = std::max(0, count); }

    // Makes the pages. Closed data sets that drive bands are opened for the run and closed
    // again after it. False with ErrorText when the report could not run; the pages made
    // until then are kept.
    bool Prepare();
    const QString& ErrorText() const { return m_error; }

    TQRPageList& Pages() { return m_pages; }
    const TQRPageList& Pages() const { return m_pages; }
    // The data sets the report's expressions can name during the run.
    const QList<TDataSet*>& DataSets() const { return m_dataSets; }
    const TQRRunInfo& RunInfo() const { return m_runInfo; }

    // A band's print condition (its Hint) with this run's values: page, column and detail
    // numbers, the title, the report's variables and its aggregate expressions by name.
    // Compiled on first use and kept for the run; sets `printBand` only for a Boolean result.
    void ApplyPrintCondition(const TQRCustomBand* band, bool& printBand);

private:
    // The records of the report or of one sub-detail, with what breaks and sums over them.
    struct MasterRun
    {
        TQRBasePanel* Panel = nullptr;
        QPointer<TDataSet> DataSet;
        TQRCustomBand* Detail = nullptr;
        QList<TQRGroup*> Groups;
        std::vector<std::unique_ptr<TQREvaluator>> GroupKeys;
        std::vector<TQREvResult> Keys;
        std::vector<bool> Open;
        QList<TQRSubDetail*> SubDetails;
        QList<TQRLoopBand*> Loops;
        std::vector<TQRPrintItem*> Aggregates;
        bool Active = false;
    };
    // An item that shows the page count, painted again once the count is known.
    struct DeferredItem
    {
        int Page;
        size_t Begin;
        size_t End;
        TQRPrintItem* Item;
        QRectF Rect;
        TQRRunInfo Info;
        QString Text;
    };

    void Reset();
    bool SetUpGeometry();
    bool OpenDataSets();
    void CloseDataSets();
    void SetUpVariables();
    void BuildPlans();
    void BuildRuns();
    MasterRun& RunOf(TQRBasePanel* panel);

    void RunReport();
    void RunRecords(MasterRun& run, int depth);
    void RunSinglePass(MasterRun& run, int depth);
    void PrintRecord(MasterRun& run, int depth);
    void RunSubDetail(TQRSubDetail* subDetail, int depth);
    void OpenGroups(MasterRun& run, int from);
    void CloseGroups(MasterRun& run, int from);
    int ChangedGroup(MasterRun& run);

    bool PrintBand(TQRCustomBand* band, std::optional<double> fixedTop = {}, int depth = 0);
    void ForcedBreaks(const TQRCustomBand* band, bool columnBand);
    void PrintBlankDetails(TQRCustomBand* detail);
    void OutputBand(TQRBandPlan& plan, const QRectF& rect, const std::vector<QString>& texts,
                    double clipBottom);
    double BandHeight(TQRBandPlan& plan, std::vector<QString>& texts);
    bool HiddenFill(const TQRDisplayPage& page, size_t bandStart, const TQRPrintItem& item,
                    const QRectF& rect) const;
    void DropHiddenFill(TQRDisplayPage& page, size_t bandStart, size_t begin);
    bool IsColumnBand(const TQRCustomBand* band) const;

    void StartPage();
    void EndPage(bool last);
    void NewPage();
    void NewColumn();
    void PrintFrameBand(TQRCustomBand* band, std::optional<double> fixedTop = {});
    double Limit() const;
    // The page footer's printed height with the values of the moment (0 without one).
    double PageFooterHeight();
    double ColumnLeft() const;
    void PatchPageCounts();

    TQuickRep* m_report;
    QDateTime m_now;
    int m_blankDetails = 0;
    QString m_error;
    TQRPageList m_pages;
    QList<TDataSet*> m_dataSets;
    QList<QPointer<TDataSet>> m_opened;
    TQRRunInfo m_runInfo;
    TQRMapResolver m_variables;
    TQRMapResolver m_aggregates; // aggregate expressions by printable name, for conditions
    std::unordered_map<const TQRCustomBand*, std::unique_ptr<TQREvaluator>> m_conditions;
    TQRRunFonts m_fonts; // before the plans: their items use it
    QHash<const TQRCustomBand*, std::shared_ptr<TQRBandPlan>> m_plans;
    std::vector<std::unique_ptr<MasterRun>> m_runs;
    std::vector<DeferredItem> m_deferred;

    // Page geometry, tenths of a millimetre.
    QSizeF m_paper;
    double m_topMargin = 0;
    double m_bottomMargin = 0;
    double m_leftMargin = 0;
    double m_usableWidth = 0;
    double m_columnWidth = 0;
    double m_columnSpace = 0;
    int m_columns = 1;

    TQRCustomBand* m_title = nullptr;
    TQRCustomBand* m_pageHeader = nullptr;
    TQRCustomBand* m_pageFooter = nullptr;
    TQRCustomBand* m_columnHeader = nullptr;
    TQRCustomBand* m_summary = nullptr;
    TQRCustomBand* m_overlay = nullptr;

    // Where the run stands.
    std::unique_ptr<TQRPageRecorder> m_recorder;
    QPainter m_painter;
    double m_footerReserve = 0; // the stretching page footer's height, from the page's start
    double m_y = 0;
    double m_columnTop = 0;
    int m_column = 0;
    bool m_pageHasBody = false;
    bool m_columnHasBody = false;
    bool m_breakPending = false;
    bool m_titleDone = false;
    bool m_blanksDone = false;
    int m_frameDepth = 0; // printing page or column furniture: no breaks there
};
