/*
 * Turns a report's bands and data into recorded pages. Prepare drives the run: it takes the page
 * geometry, opens the data sets, builds a plan for each band and a run for each master, walks the
 * records and at the end fills in the page count. Walking the records calls PrintBand, which
 * measures a band, breaks the column or page when it does not fit and paints it through m_painter
 * into the current recorder, while StartPage and EndPage add the repeated bands. These steps share
 * the cursor m_y, the column and the body flags. Evaluators read m_runInfo in place, so it must be
 * current before a text is worked out.
 */
#include "engine.h"

#include "pagerecorder.h"
#include "qrbands.h"
#include "qrlabels.h"
#include "quickrep.h"
#include "reportdatasets.h"

#include "platform/db/dataset.h"

#include <algorithm>
#include <cmath>

namespace {

// Shown in place of the page count while the pages are made; replaced once it is known.
constexpr int kPageCountStandIn = 987654321;
// Sub-details within sub-details, child bands of child bands: deeper than this is a damaged
// report, not a real one.
constexpr int kMaxDepth = 32;
constexpr double kMaxPaper = 100000; // ten metres

// Gives the name in capitals when it is one of the standard ones, in whatever case it came, and an
// empty string otherwise.
QString standardVariable(const QString& name)
{
    static const QStringList names = {QStringLiteral("PAGENUMBER"), QStringLiteral("COLUMNNUMBER"),
                                      QStringLiteral("REPORTTITLE")};
    return names.contains(name.toUpper()) ? name.toUpper() : QString();
}

// Tells whether a group goes on. Two errors match when their texts do, a null matches only a null,
// and values that QRCompare reports it cannot compare count as different, so the group ends there.
bool sameKey(const TQREvResult& a, const TQREvResult& b)
{
    if (a.IsError() || b.IsError())
        return a.IsError() && b.IsError() && a.ErrorText() == b.ErrorText();
    if (a.IsNull() || b.IsNull())
        return a.IsNull() == b.IsNull();
    int order = 0;
    TQREvResult error;
    return QRCompare(a, b, QLocale::c(), order, error) && order == 0;
}

} // namespace

TQRReportEngine::TQRReportEngine(TQuickRep* report) : m_report(report) {}

TQRReportEngine::~TQRReportEngine()
{
    // The painter must let go of the recorder while that still exists.
    if (m_painter.isActive())
        m_painter.end();
}

// Puts back what a run changes so that Prepare can be called again. The caller's settings, such as
// m_now, m_blankDetails and the locale, stay.
void TQRReportEngine::Reset()
{
    m_error.clear();
    m_pages.Clear();
    m_plans.clear();
    m_runs.clear();
    m_deferred.clear();
    m_fonts = TQRRunFonts();
    m_variables.Clear();
    m_aggregates.Clear();
    m_conditions.clear();
    m_title = m_pageHeader = m_pageFooter = m_columnHeader = m_summary = m_overlay = nullptr;
    m_y = m_columnTop = 0;
    m_column = 0;
    m_pageHasBody = m_columnHasBody = m_breakPending = false;
    m_titleDone = false;
    m_blanksDone = false;
    m_frameDepth = 0;
    // The locale lives inside the run info, so it is carried over the reset by hand.
    const QLocale locale = m_runInfo.Locale;
    m_runInfo = TQRRunInfo();
    m_runInfo.Locale = locale;
}

bool TQRReportEngine::Prepare()
{
    Reset();
    if (!m_report) {
        m_error = QStringLiteral("There is no report to print.");
        return false;
    }
    // Print conditions worked out by the bands' handlers reach this run through the report.
    struct RunningScope
    {
        TQuickRep* Report;
        // Runs on each way out of Prepare, the early returns included, so the report is not left
        // pointing at an engine that is no longer running.
        ~RunningScope() { Report->SetRunningEngine(nullptr); }
    } running{m_report};
    m_report->SetRunningEngine(this);
    if (!SetUpGeometry())
        return false;
    m_dataSets = QRReportDataSets(m_report);
    if (!OpenDataSets()) {
        // Closes those opened before the one that failed.
        CloseDataSets();
        return false;
    }
    // Read once, so the whole run shows the same time even when it lasts past a minute or
    // midnight.
    m_runInfo.Now = m_now.isValid() ? m_now : QDateTime::currentDateTime();
    m_runInfo.ReportTitle = m_report->ReportTitle();
    m_runInfo.PageCount = kPageCountStandIn;
    if (TDataSet* dataSet = m_report->DataSet())
        m_runInfo.DetailCount = std::max(0, dataSet->RecordCount());
    SetUpVariables();

    QList<TQRPrintable*> printables;
    for (TQRCustomBand* band : m_report->BandList())
        for (QObject* child : band->children())
            if (auto* printable = qobject_cast<TQRPrintable*>(child))
                printables.append(printable);
    // The printables were gathered first, so the same list is there to undo this after the run.
    for (TQRPrintable* printable : printables)
        printable->Prepare();
    // The order matters: BuildRuns collects pointers to the items that the plans own.
    BuildPlans();
    BuildRuns();
    try {
        RunReport();
    } catch (const Exception& e) {
        m_error = e.Message();
    }
    // An exception can leave in the middle of a page with the painter still active, and it must
    // end before its recorder goes.
    if (m_painter.isActive())
        m_painter.end();
    m_recorder.reset();
    if (m_error.isEmpty())
        PatchPageCounts();
    // Set after the patching, which swaps m_runInfo for the saved copies and puts it back.
    m_runInfo.PageCount = m_pages.PageCount();
    for (TQRPrintable* printable : printables)
        printable->Unprepare();
    CloseDataSets();
    return m_error.isEmpty();
}

namespace {

// A page length as the engine lays it out: a length that is no number counts as 0.
double pageValue(const TQRPage* page, TQRPage::ValueIndex index)
{
    const double v = double(page->Value(index));
    return std::isfinite(v) ? std::clamp(v, 0.0, kMaxPaper) : 0.0;
}

} // namespace

// Asks for at least 10 units (1 mm) each way and some height between the margins. On a length of
// 2970, margins of 1500 and 1470 add up to all of it and are refused. A usable width that is no
// number fails the last test too.
bool PageHasRoomToPrint(const TQRPage* page)
{
    const double width = pageValue(page, TQRPage::WidthIndex);
    const double length = pageValue(page, TQRPage::LengthIndex);
    return width >= 10 && length >= 10 &&
           pageValue(page, TQRPage::TopMarginIndex) +
                   pageValue(page, TQRPage::BottomMarginIndex) <
               length &&
           page->UsableWidth() > 0;
}

QString NoRoomToPrintText()
{
    return QStringLiteral("The page of the report leaves no room to print: check its paper size "
                          "and margins.");
}

bool TQRReportEngine::SetUpGeometry()
{
    const TQRPage* page = m_report->Page();
    auto value = [page](TQRPage::ValueIndex index) { return pageValue(page, index); };
    m_paper = QSizeF(value(TQRPage::WidthIndex), value(TQRPage::LengthIndex));
    m_topMargin = value(TQRPage::TopMarginIndex);
    m_bottomMargin = value(TQRPage::BottomMarginIndex);
    m_leftMargin = value(TQRPage::LeftMarginIndex);
    // With 0.0 as the first argument, std::max also turns a width that is no number into 0.
    m_usableWidth = std::max(0.0, double(page->UsableWidth()));
    m_columns = std::clamp(page->Columns(), 1, TQRPage::MaxColumns);
    m_columnSpace = value(TQRPage::ColumnSpaceIndex);
    m_columnWidth = std::max(0.0, double(page->ColumnWidth()));
    if (!PageHasRoomToPrint(page)) {
        m_error = NoRoomToPrintText();
        return false;
    }
    return true;
}

// Opens the driving data sets that are still closed and notes them, so that CloseDataSets leaves
// alone those the caller had open. On a failure the ones noted so far wait there for the caller to
// close.
bool TQRReportEngine::OpenDataSets()
{
    m_opened.clear();
    for (TDataSet* dataSet : QRDrivingDataSets(m_report)) {
        if (dataSet->Active())
            continue;
        try {
            dataSet->Open();
        } catch (const Exception& e) {
            m_error = QStringLiteral("The data set %1 could not be opened: %2")
                          .arg(dataSet->Name(), e.Message());
            return false;
        }
        m_opened.append(dataSet);
    }
    return true;
}

void TQRReportEngine::CloseDataSets()
{
    for (const QPointer<TDataSet>& dataSet : m_opened) {
        // The pointer clears itself when the data set was deleted during the run.
        if (!dataSet)
            continue;
        try {
            dataSet->Close();
        } catch (const Exception&) {
            // Closing reads nothing; a failure leaves the data set as the database left it.
        }
    }
    m_opened.clear();
}

// Needs m_runInfo filled in, because the expressions are worked out here. They are given no data
// sets, so they cannot follow the current record.
void TQRReportEngine::SetUpVariables()
{
    // The report's own variables other than the standard ones are expressions worked out once.
    const TQRFunctions* functions = m_report->Functions();
    if (!functions)
        return;
    for (int i = 0; i < functions->Names().size(); ++i) {
        const QString name = functions->Names().at(i);
        if (name.isEmpty() || !standardVariable(name).isEmpty())
            continue;
        TQREvaluator evaluator;
        evaluator.SetRunInfo(&m_runInfo);
        const TQREvResult value = evaluator.Calculate(functions->Data().value(i));
        // The getter holds a copy of the result, so the variable keeps one value for the whole
        // run.
        m_variables.Add(name, [value] { return value; });
    }
}

// Makes for each band its limited height and the items of its enabled printables, in child order.
// A printable that is disabled at this point takes no part in the run.
void TQRReportEngine::BuildPlans()
{
    const QList<const TQRNameResolver*> resolvers{&m_variables};
    for (TQRCustomBand* band : m_report->BandList()) {
        auto plan = std::make_shared<TQRBandPlan>();
        plan->Band = band;
        const double height = double(band->Size()->HeightValue());
        // Kept between 0 and the paper's height; a height that is no number counts as 0.
        plan->Height = std::isfinite(height) ? std::clamp(height, 0.0, m_paper.height()) : 0.0;
        for (QObject* child : band->children()) {
            auto* printable = qobject_cast<TQRPrintable*>(child);
            if (!printable || !printable->PrintableEnabled())
                continue;
            plan->Items.push_back(std::make_unique<TQRPrintItem>(printable, m_dataSets, resolvers,
                                                                 m_runInfo, &m_fonts));
            if (TQREvaluator* evaluator = plan->Items.back()->Evaluator();
                evaluator && evaluator->IsAggregate())
                m_aggregates.Add(printable->Name(), [evaluator] { return evaluator->Value(); });
        }
        m_plans.insert(band, plan);
    }
    TQuickRepBands* bands = m_report->Bands();
    m_title = bands->TitleBand();
    m_pageHeader = bands->PageHeaderBand();
    m_pageFooter = bands->PageFooterBand();
    m_columnHeader = bands->ColumnHeaderBand();
    m_summary = bands->SummaryBand();
    m_overlay = bands->Band(QRTypes::rbOverlay);
}

TQRReportEngine::MasterRun& TQRReportEngine::RunOf(TQRBasePanel* panel)
{
    for (const std::unique_ptr<MasterRun>& run : m_runs)
        if (run->Panel == panel)
            return *run;
    return *m_runs.front(); // an unknown master is the report
}

// Makes the runs of the report and of all sub-details first and links bands to them in a second
// pass. In one pass, a band whose master comes later in the list would be given to the report, as
// RunOf falls back to it.
void TQRReportEngine::BuildRuns()
{
    auto report = std::make_unique<MasterRun>();
    report->Panel = m_report;
    report->DataSet = m_report->DataSet();
    report->Detail = m_report->Bands()->DetailBand();
    m_runs.push_back(std::move(report));
    const QList<TQRCustomBand*> bands = m_report->BandList();
    for (TQRCustomBand* band : bands) {
        if (auto* subDetail = qobject_cast<TQRSubDetail*>(band)) {
            auto run = std::make_unique<MasterRun>();
            run->Panel = subDetail;
            run->DataSet = subDetail->DataSet();
            run->Detail = subDetail;
            m_runs.push_back(std::move(run));
        }
    }
    const QList<const TQRNameResolver*> resolvers{&m_variables};
    for (TQRCustomBand* band : bands) {
        if (auto* group = qobject_cast<TQRGroup*>(band)) {
            MasterRun& run = RunOf(group->Master());
            run.Groups.append(group);
            auto key = std::make_unique<TQREvaluator>();
            key->SetDataSets(m_dataSets);
            key->AddResolver(&m_variables);
            key->SetRunInfo(&m_runInfo);
            key->Prepare(group->Expression());
            // Groups, GroupKeys, Keys and Open grow together: one index means the same group in
            // all four.
            run.GroupKeys.push_back(std::move(key));
            run.Keys.emplace_back();
            run.Open.push_back(false);
        } else if (auto* subDetail = qobject_cast<TQRSubDetail*>(band)) {
            MasterRun& master = RunOf(subDetail->Master());
            // A sub-detail that is its own master is not linked, as printing its record would
            // start itself again.
            if (master.Panel != subDetail)
                master.SubDetails.append(subDetail);
        } else if (auto* loop = qobject_cast<TQRLoopBand*>(band)) {
            RunOf(loop->Master()).Loops.append(loop);
        }
    }
    // Aggregates take in the records of their master.
    for (const auto& plan : std::as_const(m_plans)) {
        for (const std::unique_ptr<TQRPrintItem>& item : plan->Items) {
            if (item->Evaluator() && item->Evaluator()->IsAggregate())
                RunOf(item->Master()).Aggregates.push_back(item.get());
        }
    }
}

// ---- The data

void TQRReportEngine::RunReport()
{
    MasterRun& main = *m_runs.front();
    TDataSet* dataSet = main.DataSet.data();
    if (dataSet) {
        // Before StartPage, so that the title and the page header already read the first record.
        dataSet->First();
        if (dataSet->IsEmpty() && !m_report->PrintIfEmpty())
            return; // nothing to print, not even a page
    }
    StartPage();
    // An empty data set that may print gets here with a page begun but runs no record: title and
    // summary print, the detail does not.
    if (!dataSet)
        RunSinglePass(main, 0);
    else if (!dataSet->IsEmpty())
        RunRecords(main, 0);
    PrintBand(m_summary);
    EndPage(true);
}

// Prints the detail once between its groups' headers and footers, for a master without a data set.
void TQRReportEngine::RunSinglePass(MasterRun& run, int depth)
{
    OpenGroups(run, 0);
    PrintRecord(run, depth);
    CloseGroups(run, 0);
}

// Needs a data set, as the pointer is not checked. Walks it from the first record and compares
// group keys after each step.
void TQRReportEngine::RunRecords(MasterRun& run, int depth)
{
    TDataSet* dataSet = run.DataSet.data();
    dataSet->First();
    if (dataSet->IsEmpty())
        return;
    // Tells StartPage that this run's open groups may show their headers again on a new page.
    run.Active = true;
    OpenGroups(run, 0);
    for (;;) {
        PrintRecord(run, depth);
        dataSet->Next();
        if (dataSet->Eof()) {
            // The cursor stays on the last record, so the footers show its values.
            CloseGroups(run, 0);
            break;
        }
        // Read on the new record while Keys still hold the old group's values. With keys A, A, B
        // the change shows on B: the cursor goes back to the second A for the footer, then on to B
        // for the header.
        const int changed = ChangedGroup(run);
        if (changed >= 0) {
            // Footers belong to the group that ends: they print on its last record.
            dataSet->Prior();
            CloseGroups(run, changed);
            dataSet->Next();
            OpenGroups(run, changed);
        }
    }
    run.Active = false;
}

// Prints what belongs to the current record: sub-details and loops marked to come before, the
// detail, then the others.
void TQRReportEngine::PrintRecord(MasterRun& run, int depth)
{
    if (run.Panel == m_report && !m_blanksDone) {
        // The blank positions come before everything the first record prints.
        m_blanksDone = true;
        PrintBlankDetails(run.Detail);
    }
    if (run.Panel == m_report)
        ++m_runInfo.DetailNumber;
    // Taken in before any band of the record prints, so a running total in the detail includes the
    // record it stands on.
    for (TQRPrintItem* item : run.Aggregates)
        item->Evaluator()->DoAggregate();
    for (TQRSubDetail* subDetail : std::as_const(run.SubDetails))
        if (subDetail->PrintBefore())
            RunSubDetail(subDetail, depth + 1);
    for (TQRLoopBand* loop : std::as_const(run.Loops))
        if (loop->PrintBefore())
            for (int i = 0; i < loop->PrintCount(); ++i)
                PrintBand(loop);
    PrintBand(run.Detail);
    for (TQRSubDetail* subDetail : std::as_const(run.SubDetails))
        if (!subDetail->PrintBefore())
            RunSubDetail(subDetail, depth + 1);
    for (TQRLoopBand* loop : std::as_const(run.Loops))
        if (!loop->PrintBefore())
            for (int i = 0; i < loop->PrintCount(); ++i)
                PrintBand(loop);
}

void TQRReportEngine::RunSubDetail(TQRSubDetail* subDetail, int depth)
{
    if (depth > kMaxDepth)
        throw Exception(QStringLiteral("The sub-details of the report are nested too deeply."));
    MasterRun& run = RunOf(subDetail);
    // RunOf gives the report's run for a panel it does not know; going on would print the report
    // inside itself.
    if (run.Panel != subDetail)
        return;
    TDataSet* dataSet = run.DataSet.data();
    const bool hasRecords = dataSet && dataSet->Active() && !dataSet->IsEmpty();
    if (dataSet && !hasRecords && !subDetail->PrintIfEmpty())
        return;
    // With an empty data set that may print, just the header and footer bands come out.
    PrintBand(subDetail->HeaderBand());
    if (!dataSet)
        RunSinglePass(run, depth);
    else if (hasRecords)
        RunRecords(run, depth);
    PrintBand(subDetail->FooterBand());
}

// Starts the groups from `from` inwards: keeps the key of the current record, then prints the
// header.
void TQRReportEngine::OpenGroups(MasterRun& run, int from)
{
    for (int i = from; i < run.Groups.size(); ++i) {
        run.Keys[size_t(i)] = run.GroupKeys[size_t(i)]->Value();
        PrintBand(run.Groups.at(i));
        // Set after the header has printed. If the header itself moves to a new page, StartPage
        // does not find the group open and so does not print the header a second time.
        run.Open[size_t(i)] = true;
    }
}

// Ends groups from the innermost out to `from`, so that footers close in the reverse order of
// their headers.
void TQRReportEngine::CloseGroups(MasterRun& run, int from)
{
    for (int i = int(run.Groups.size()) - 1; i >= from; --i) {
        if (!run.Open[size_t(i)])
            continue;
        // Cleared before the footer prints, so a page begun for the footer does not show the
        // ending group's header again.
        run.Open[size_t(i)] = false;
        PrintBand(run.Groups.at(i)->FooterBand());
    }
}

// Looks from the outermost group inwards, and a change there ends those inside as well. With keys
// (A, X) followed by (B, X) the answer is 0, so the inner group restarts although its own key
// stayed the same.
int TQRReportEngine::ChangedGroup(MasterRun& run)
{
    for (int i = 0; i < run.Groups.size(); ++i)
        if (!sameKey(run.GroupKeys[size_t(i)]->Value(), run.Keys[size_t(i)]))
            return i;
    return -1;
}

// ---- Bands

bool TQRReportEngine::IsColumnBand(const TQRCustomBand* band) const
{
    for (int depth = 0; band && depth <= kMaxDepth; ++depth) {
        // A child band goes where its parent goes, so the chain is followed up to a band of
        // another type. The depth limit ends a chain that leads back to itself.
        if (auto* child = qobject_cast<const TQRChildBand*>(band)) {
            band = child->ParentBand();
            continue;
        }
        switch (band->BandType()) {
        case QRTypes::rbTitle:
        case QRTypes::rbPageHeader:
        case QRTypes::rbPageFooter:
        case QRTypes::rbSummary:
        case QRTypes::rbOverlay:
            return false;
        default:
            return true;
        }
    }
    return true;
}

// Works out the texts, one for each item of the plan, and the height they need. OutputBand paints
// these same texts, so what was measured is what prints. Stretching items can only make the band
// higher, up to the paper's height.
double TQRReportEngine::BandHeight(TQRBandPlan& plan, std::vector<QString>& texts)
{
    texts.resize(plan.Items.size());
    double height = plan.Height;
    for (size_t i = 0; i < plan.Items.size(); ++i) {
        TQRPrintItem& item = *plan.Items[i];
        texts[i] = item.Text(m_runInfo);
        if (item.Stretches())
            height = std::max(height, item.NeededBottom(texts[i]));
    }
    return std::min(height, m_paper.height());
}

// The lowest place the body may reach. Paper of 2970 with a bottom margin of 100 and a footer of
// 80 gives 2790. A disabled footer reserves nothing, and the limit stays at least 1 below the top
// margin however much is reserved.
double TQRReportEngine::Limit() const
{
    double reserve = 0;
    if (m_pageFooter && m_pageFooter->BandEnabled())
        if (const auto plan = m_plans.value(m_pageFooter))
            reserve = std::max(plan->Height, m_footerReserve);
    return std::max(m_topMargin + 1, m_paper.height() - m_bottomMargin - reserve);
}

// Works out the footer's texts at the moment of the call, so the result can change with the record
// and the page number.
double TQRReportEngine::PageFooterHeight()
{
    const auto plan = m_pageFooter ? m_plans.value(m_pageFooter) : nullptr;
    if (!plan)
        return 0;
    std::vector<QString> texts;
    return BandHeight(*plan, texts);
}

// Columns count from 0 here: with a left margin of 100, a width of 900 and a space of 50, column 1
// starts at 1050.
double TQRReportEngine::ColumnLeft() const
{
    return m_leftMargin + m_column * (m_columnWidth + m_columnSpace);
}

// Takes the band's Hint as an expression and lets a Boolean result decide; an empty hint, one that
// could not be prepared or a result of another kind leaves `printBand` as it came.
void TQRReportEngine::ApplyPrintCondition(const TQRCustomBand* band, bool& printBand)
{
    if (!band || band->Hint().isEmpty())
        return;
    // Prepared once per band and kept until Reset, so a hint changed during the run has no effect.
    std::unique_ptr<TQREvaluator>& condition = m_conditions[band];
    if (!condition) {
        condition = std::make_unique<TQREvaluator>();
        condition->SetDataSets(m_dataSets);
        condition->SetRunInfo(&m_runInfo);
        condition->AddResolver(&m_variables);
        condition->AddResolver(&m_aggregates);
        condition->Prepare(band->Hint());
    }
    if (!condition->Prepared())
        return;
    const TQREvResult result = condition->Value();
    if (result.Kind() == TQREvResultType::resBool)
        printBand = result.AsBool();
}

// Prints a band with its child bands and tells whether it printed. With `fixedTop` the band goes
// there and m_y stays; otherwise it goes at m_y, which then moves below it. The depth limit ends a
// chain of child bands that leads back to itself.
bool TQRReportEngine::PrintBand(TQRCustomBand* band, std::optional<double> fixedTop, int depth)
{
    if (!band || depth > kMaxDepth || !band->BandEnabled())
        return false;
    const auto plan = m_plans.value(band);
    if (!plan)
        return false;
    bool printBand = true;
    if (band->BeforePrint)
        band->BeforePrint(band, printBand);
    // A band called off by its handler takes its child bands with it, and AfterPrint still hears
    // of it.
    if (!printBand) {
        if (band->AfterPrint)
            band->AfterPrint(band, false);
        return false;
    }
    TQRChildBand* child = band->ChildBand();
    // Comes before the breaks and measuring of the parent, which then goes below it.
    if (child && child->PrintOrder() == QRTypes::cboBeforeParent)
        PrintBand(child, {}, depth + 1);

    const bool columnBand = IsColumnBand(band);
    // Bands printed as part of starting or ending a page must not break the page themselves, as
    // that would call StartPage or EndPage from within.
    const bool frame = m_frameDepth > 0;
    if (!frame)
        ForcedBreaks(band, columnBand);
    std::vector<QString> texts;
    double height = BandHeight(*plan, texts);
    // Without body in the column a break would gain no room, and a band taller than the page would
    // go on breaking for ever.
    if (!frame && !fixedTop && m_y + height > Limit() && m_columnHasBody) {
        columnBand ? NewColumn() : NewPage();
        height = BandHeight(*plan, texts); // the page number may show on it
    }
    double top = fixedTop.value_or(m_y);
    // Moves the band down to rest on the limit; m_y keeps it below what is already printed.
    if (!frame && !fixedTop && band->AlignToBottom())
        top = std::max(m_y, Limit() - height);
    const double left = columnBand ? ColumnLeft() : m_leftMargin;
    const double width = columnBand ? m_columnWidth : m_usableWidth;
    // A band taller than the room left on an empty page prints cut at the page's end.
    const double clipBottom = fixedTop ? m_paper.height() : Limit();
    OutputBand(*plan, QRectF(left, top, width, height), texts,
               frame || fixedTop ? m_paper.height() : clipBottom);
    // Bands at a fixed top, such as the page footer and the overlay, leave the cursor alone.
    if (!fixedTop)
        m_y = top + height;
    if (!frame) {
        // A page that holds only the title still counts as fresh for a forced new page.
        if (band != m_title)
            m_pageHasBody = true;
        m_columnHasBody = true;
        // The break waits for the next band, so a band at the bottom does not bring an empty page
        // after it when it is the last.
        if (band->AlignToBottom())
            m_breakPending = true;
    }
    // After the texts were painted but before AfterPrint, so a handler that asks for the total
    // gets the restarted one.
    for (const std::unique_ptr<TQRPrintItem>& item : plan->Items)
        if (item->ResetAfterPrint() && item->Evaluator())
            item->Evaluator()->Reset();
    if (band->AfterPrint)
        band->AfterPrint(band, true);
    if (child && child->PrintOrder() != QRTypes::cboBeforeParent)
        PrintBand(child, {}, depth + 1);
    return true;
}

void TQRReportEngine::ForcedBreaks(const TQRCustomBand* band, bool columnBand)
{
    if (m_breakPending) {
        // Cleared first, as bands printed by StartPage can come through here again and would break
        // once more.
        m_breakPending = false;
        NewPage();
    }
    // After a pending break the new page has no body yet, so the two reasons together make one
    // break and not an empty page.
    if (band->ForceNewPage() && m_pageHasBody)
        NewPage();
    else if (band->ForceNewColumn() && m_columnHasBody)
        columnBand ? NewColumn() : NewPage();
}

// Moves the cursor past positions left blank, with the same breaks as PrintBand but without
// handlers or output; a change to the breaking rules there belongs here too. Three positions of
// 300 starting at 100 leave m_y at 1000 if they fit.
void TQRReportEngine::PrintBlankDetails(TQRCustomBand* detail)
{
    if (!detail || !detail->BandEnabled() || m_blankDetails <= 0)
        return;
    const auto plan = m_plans.value(detail);
    if (!plan)
        return;
    // Only the band's own height: a blank position has no record to stretch it.
    const double height = plan->Height;
    const bool columnBand = IsColumnBand(detail);
    for (int i = 0; i < m_blankDetails; ++i) {
        // Positions that take no room and force no break leave the run where it is.
        if (height <= 0 && !detail->ForceNewPage() && !detail->ForceNewColumn() &&
            !detail->AlignToBottom())
            break;
        ForcedBreaks(detail, columnBand);
        if (m_y + height > Limit() && m_columnHasBody)
            columnBand ? NewColumn() : NewPage();
        const double top = detail->AlignToBottom() ? std::max(m_y, Limit() - height) : m_y;
        m_y = top + height;
        // A blank position counts as body, so the next one that does not fit breaks the column or
        // page.
        m_pageHasBody = m_columnHasBody = true;
        if (detail->AlignToBottom())
            m_breakPending = true;
    }
}

// Paints in order: the band's colour, its items, then its frame on top. Clipping is set only when
// the band goes past `clipBottom`.
void TQRReportEngine::OutputBand(TQRBandPlan& plan, const QRectF& rect,
                                 const std::vector<QString>& texts, double clipBottom)
{
    TQRCustomBand* band = plan.Band;
    // The small allowance keeps rounding from clipping a band that just fits.
    const bool clipped = rect.bottom() > clipBottom + 0.01;
    if (clipped) {
        m_painter.save();
        m_painter.setClipRect(
            QRectF(rect.left(), rect.top(), rect.width(), std::max(0.0, clipBottom - rect.top())));
    }
    TQRDisplayPage& page = m_pages.Page(m_recorder->PageIndex());
    const size_t bandStart = page.items.size();
    const TColor color = band->Color();
    // White is not painted either, as the paper is taken to be white.
    if (!band->TransparentBand() && color != clNone && color != clWhite)
        m_painter.fillRect(rect, color.ToQColor(Qt::white));
    for (size_t i = 0; i < plan.Items.size(); ++i) {
        TQRPrintItem& item = *plan.Items[i];
        const QRectF itemRect = item.PrintRect(texts[i], rect.topLeft(), m_recorder.get());
        const size_t begin = page.items.size();
        // A background known to be hidden is not painted at all; otherwise DropHiddenFill looks at
        // what was recorded and takes it out if it shows nothing.
        if (HiddenFill(page, bandStart, item, itemRect)) {
            item.Paint(m_painter, itemRect, texts[i], false);
        } else {
            item.Paint(m_painter, itemRect, texts[i]);
            DropHiddenFill(page, bandStart, begin);
        }
        // Noted after a dropped fill is gone, so the range matches the items as they now stand.
        // Text and run info are copies, because both move on before the page count is known.
        if (item.UsesPageCount())
            m_deferred.push_back({m_recorder->PageIndex(), begin, page.items.size(), &item,
                                  itemRect, m_runInfo, texts[i]});
    }
    if (band->Frame()->AnyFrame())
        band->Frame()->Paint(m_painter, rect, QRTenthMMPerPixel);
    if (clipped)
        m_painter.restore();
}

bool TQRReportEngine::HiddenFill(const TQRDisplayPage& page, size_t bandStart,
                                 const TQRPrintItem& item, const QRectF& rect) const
{
    // The fill DropHiddenFill would take out again, known before it is painted: unclipped and
    // unscaled, the recorder keeps exactly the mapped rectangle.
    if (!item.WhiteBackground() || m_painter.hasClipping())
        return false;
    const QTransform transform = m_painter.combinedTransform();
    // Under scaling or rotation the recorded shape may differ from the mapped rectangle, so the
    // check is left to DropHiddenFill.
    if (transform.type() > QTransform::TxTranslate)
        return false;
    const QRectF area = transform.mapRect(rect);
    // The band's colour is among these items, so on a coloured band a white background is kept.
    for (size_t k = bandStart; k < page.items.size(); ++k)
        if (m_pages.PageRect(page, page.items[k]).intersects(area))
            return false;
    return true;
}

void TQRReportEngine::DropHiddenFill(TQRDisplayPage& page, size_t bandStart, size_t begin)
{
    // A printable's opaque white background on white paper, over nothing drawn before it,
    // shows nothing: leaving it out keeps pages small and quick to print.
    if (begin >= page.items.size())
        return;
    const TQRDisplayItem& fill = page.items[begin];
    // The first thing the item painted must be a filled rectangle without outline to count as its
    // background.
    if (fill.kind != TQRDisplayItem::Rect || fill.pen >= 0 || fill.brush < 0)
        return;
    const QBrush& brush = m_pages.Brushes().at(fill.brush);
    if (brush.style() != Qt::SolidPattern || brush.color() != QColor(Qt::white))
        return;
    const QRectF area = m_pages.PageRect(page, fill);
    for (size_t k = bandStart; k < begin; ++k)
        if (m_pages.PageRect(page, page.items[k]).intersects(area))
            return;
    // Its box goes with it when no item after it has one.
    if (fill.box >= 0 && size_t(fill.box) + 1 == page.boxes.size())
        page.boxes.pop_back();
    // Last, since `fill` refers to this element and its box was still needed above.
    page.items.erase(page.items.begin() + qsizetype(begin));
}

// ---- Pages and columns

void TQRReportEngine::StartPage()
{
    // Ends a run that would go on making pages, for instance through bands that force a break each
    // time. The exception ends up as Prepare's error text.
    if (m_pages.PageCount() >= MaxPages)
        throw Exception(QStringLiteral("The report makes more than %1 pages; printing stopped. "
                                       "Check the report's bands and data.")
                            .arg(MaxPages));
    m_recorder = std::make_unique<TQRPageRecorder>(m_pages, m_paper);
    if (!m_painter.begin(m_recorder.get()))
        throw Exception(QStringLiteral("A page could not be started."));
    // Raised before any band prints or the footer is measured, so both see the new page's number.
    ++m_runInfo.PageNumber;
    m_runInfo.ColumnNumber = 1;
    m_column = 0;
    m_y = m_topMargin;
    m_pageHasBody = m_columnHasBody = false;
    // A page footer that stretches keeps the body clear of the height it prints with.
    m_footerReserve = 0;
    if (const auto plan = m_pageFooter ? m_plans.value(m_pageFooter) : nullptr)
        if (std::any_of(plan->Items.begin(), plan->Items.end(),
                        [](const auto& item) { return item->Stretches(); }))
            m_footerReserve = PageFooterHeight();
    if (m_runInfo.PageNumber > 1 || m_report->Options().testFlag(QRTypes::FirstPageHeader))
        PrintFrameBand(m_pageHeader);
    // The title comes once, under the first page header and above the column header.
    if (!m_titleDone) {
        // Set before printing: a page break while the title prints comes back here and must not
        // begin the title again.
        m_titleDone = true;
        PrintBand(m_title);
    }
    // Later columns start here, below the title, and print the column header for themselves.
    m_columnTop = m_y;
    PrintFrameBand(m_columnHeader);
    // Groups that ask for it show their header again at the top of each new page.
    for (const std::unique_ptr<MasterRun>& run : m_runs) {
        // The report's own run is not held to Active; a sub-detail's groups count only while its
        // records are being walked.
        if (run->Panel != m_report && !run->Active)
            continue;
        for (int i = 0; i < run->Groups.size(); ++i)
            if (run->Open[size_t(i)] && run->Groups.at(i)->ReprintOnNewPage())
                PrintFrameBand(run->Groups.at(i));
    }
}

// A counter and not a flag, so that nested calls keep the outer one in force. An exception skips
// the decrement, and Reset sets it to 0 before the next run.
void TQRReportEngine::PrintFrameBand(TQRCustomBand* band, std::optional<double> fixedTop)
{
    ++m_frameDepth;
    PrintBand(band, fixedTop);
    --m_frameDepth;
}

void TQRReportEngine::EndPage(bool last)
{
    if (!m_painter.isActive())
        return;
    if (m_pageFooter && (!last || m_report->Options().testFlag(QRTypes::LastPageFooter))) {
        // Measured again with the texts of this moment, then placed so that its lower edge lies on
        // the bottom margin: 2970 - 100 - 80 puts its top at 2790, where Limit stopped the body.
        const double height = PageFooterHeight();
        PrintFrameBand(m_pageFooter, m_paper.height() - m_bottomMargin - height);
    }
    // Printed last, from the top margin down, so it lies over the body and the footer.
    PrintFrameBand(m_overlay, m_topMargin);
    m_painter.end();
    m_recorder.reset();
}

void TQRReportEngine::NewPage()
{
    EndPage(false);
    StartPage();
}

void TQRReportEngine::NewColumn()
{
    // With three columns, m_column is 2 in the last one and 2 + 1 >= 3 goes on to a new page.
    if (m_column + 1 >= m_columns) {
        NewPage();
        return;
    }
    ++m_column;
    ++m_runInfo.ColumnNumber;
    m_y = m_columnTop;
    m_columnHasBody = false;
    PrintFrameBand(m_columnHeader);
}

// Replaces each deferred text with one that has the true page count. The new items are added at
// the page's end and the old range is then erased, so neither step moves the ranges that lie
// before it.
void TQRReportEngine::PatchPageCounts()
{
    const int count = m_pages.PageCount();
    const QString standIn = QString::number(kPageCountStandIn);
    // Last first, so that the ranges still to patch keep their places.
    for (auto it = m_deferred.rbegin(); it != m_deferred.rend(); ++it) {
        DeferredItem& deferred = *it;
        QString text;
        // A text that depends on run info alone can be worked out again. The evaluator reads
        // m_runInfo, so the page's saved copy takes its place for the call and the current one is
        // put back after.
        if (deferred.Item->Evaluator()->RunInfoOnly()) {
            TQRRunInfo info = deferred.Info;
            info.PageCount = count;
            const TQRRunInfo saved = m_runInfo;
            m_runInfo = info;
            text = deferred.Item->Text(m_runInfo);
            m_runInfo = saved;
        } else {
            text = deferred.Text;
            text.replace(standIn, QString::number(count));
        }
        TQRDisplayPage& page = m_pages.Page(deferred.Page);
        {
            // The inner block ends the painter and then the recorder before the old items are
            // erased.
            TQRPageRecorder recorder(m_pages, deferred.Page);
            QPainter painter(&recorder);
            deferred.Item->Paint(painter, deferred.Rect, text);
        }
        page.items.erase(page.items.begin() + qsizetype(deferred.Begin),
                         page.items.begin() + qsizetype(deferred.End));
    }
    m_deferred.clear();
}
