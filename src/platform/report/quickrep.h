#pragma once

#include "qrbands.h"
#include "qrpage.h"
#include "reportvariables.h"

#include <optional>

class TQuickRep;
class TQRReportEngine;

// `Bands` of a report: whether it has a band of each fixed kind, and that band. Setting a Has
// property creates the band (owned like the report, standing on it) or frees it.
class TQuickRepBands : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(bool HasTitle READ HasTitle WRITE SetHasTitle STORED false)
    Q_PROPERTY(bool HasPageHeader READ HasPageHeader WRITE SetHasPageHeader STORED false)
    Q_PROPERTY(bool HasColumnHeader READ HasColumnHeader WRITE SetHasColumnHeader STORED false)
    Q_PROPERTY(bool HasDetail READ HasDetail WRITE SetHasDetail STORED false)
    Q_PROPERTY(bool HasPageFooter READ HasPageFooter WRITE SetHasPageFooter STORED false)
    Q_PROPERTY(bool HasSummary READ HasSummary WRITE SetHasSummary STORED false)

public:
    explicit TQuickRepBands(TQuickRep* report);

    TQRBand* TitleBand() const { return Band(rbTitle); }
    TQRBand* PageHeaderBand() const { return Band(rbPageHeader); }
    TQRBand* ColumnHeaderBand() const { return Band(rbColumnHeader); }
    TQRBand* DetailBand() const { return Band(rbDetail); }
    TQRBand* PageFooterBand() const { return Band(rbPageFooter); }
    TQRBand* SummaryBand() const { return Band(rbSummary); }
    // The first linked band of that type on the report; null when none.
    TQRBand* Band(TQRBandType type) const;

    bool HasTitle() const { return TitleBand(); }
    bool HasPageHeader() const { return PageHeaderBand(); }
    bool HasColumnHeader() const { return ColumnHeaderBand(); }
    bool HasDetail() const { return DetailBand(); }
    bool HasPageFooter() const { return PageFooterBand(); }
    bool HasSummary() const { return SummaryBand(); }
    void SetHasTitle(bool value) { SetHas(rbTitle, value); }
    void SetHasPageHeader(bool value) { SetHas(rbPageHeader, value); }
    void SetHasColumnHeader(bool value) { SetHas(rbColumnHeader, value); }
    void SetHasDetail(bool value) { SetHas(rbDetail, value); }
    void SetHasPageFooter(bool value) { SetHas(rbPageFooter, value); }
    void SetHasSummary(bool value) { SetHas(rbSummary, value); }
    void SetHas(TQRBandType type, bool value);

private:
    TQuickRep* m_report;
};

// The report: a page with bands on it. Its widget is the page at the report's zoom; bands stack
// inside the margins in the order of their types.
class TQuickRep : public TQRBasePanel, public TQRSizeHost
{
    Q_OBJECT
    Q_PROPERTY(TDataSet* DataSet READ DataSet WRITE SetDataSet)
    Q_PROPERTY(TFont* Font READ Font CONSTANT)
    Q_PROPERTY(TQRFunctions* Functions READ Functions CONSTANT)
    Q_PROPERTY(QRTypes::TQuickRepOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(TQRPage* Page READ Page CONSTANT)
    Q_PROPERTY(TQuickRepPrinterSettings* PrinterSettings READ PrinterSettings CONSTANT)
    Q_PROPERTY(bool PrintIfEmpty READ PrintIfEmpty WRITE SetPrintIfEmpty)
    Q_PROPERTY(QString ReportTitle READ ReportTitle WRITE SetReportTitle)
    Q_PROPERTY(bool ShowProgress READ ShowProgress WRITE SetShowProgress)
    Q_PROPERTY(bool SnapToGrid READ SnapToGrid WRITE SetSnapToGrid)
    Q_PROPERTY(QRTypes::TQRUnit Units READ Units WRITE SetUnits)
    Q_PROPERTY(int Zoom READ Zoom WRITE SetZoom)
    Q_PROPERTY(QRTypes::TFormStyle PrevFormStyle READ PrevFormStyle WRITE SetPrevFormStyle)
    Q_PROPERTY(QRTypes::TWindowState PreviewInitialState READ PreviewInitialState WRITE
                   SetPreviewInitialState)
    Q_PROPERTY(QRTypes::TQRZoomState PrevInitialZoom READ PrevInitialZoom WRITE SetPrevInitialZoom)
    Q_PROPERTY(int PreviewLeft READ PreviewLeft WRITE SetPreviewLeft)
    Q_PROPERTY(int PreviewTop READ PreviewTop WRITE SetPreviewTop)
    Q_PROPERTY(TQuickRepBands* Bands READ Bands STORED false CONSTANT)
    Q_CLASSINFO("AlwaysStored", "Options PrintIfEmpty SnapToGrid Units Zoom")

public:
    static constexpr int MinZoom = 1;
    static constexpr int MaxZoom = 300;

    explicit TQuickRep(TComponent* owner = nullptr);
    ~TQuickRep() override;

    TDataSet* DataSet() const { return m_dataSet.get(); }
    void SetDataSet(TDataSet* value) { m_dataSet = value; }
    TQRFunctions* Functions() const { return m_functions; }
    TQuickRepOptions Options() const { return m_options; }
    void SetOptions(TQuickRepOptions value) { m_options = value; }
    TQRPage* Page() const { return m_page; }
    TQuickRepPrinterSettings* PrinterSettings() const { return m_printerSettings; }
    bool PrintIfEmpty() const { return m_printIfEmpty; }
    void SetPrintIfEmpty(bool value) { m_printIfEmpty = value; }
    QString ReportTitle() const { return m_reportTitle; }
    void SetReportTitle(const QString& value) { m_reportTitle = value; }
    bool ShowProgress() const { return m_showProgress; }
    void SetShowProgress(bool value) { m_showProgress = value; }
    bool SnapToGrid() const { return m_snapToGrid; }
    void SetSnapToGrid(bool value) { m_snapToGrid = value; }
    TQRUnit Units() const { return m_units; }
    void SetUnits(TQRUnit value);
    int Zoom() const { return m_zoom; }
    // Clamped to MinZoom..MaxZoom; rescales the whole report on screen.
    void SetZoom(int value);
    QRTypes::TFormStyle PrevFormStyle() const { return m_prevFormStyle; }
    void SetPrevFormStyle(QRTypes::TFormStyle value) { m_prevFormStyle = value; }
    QRTypes::TWindowState PreviewInitialState() const { return m_previewState; }
    void SetPreviewInitialState(QRTypes::TWindowState value) { m_previewState = value; }
    QRTypes::TQRZoomState PrevInitialZoom() const { return m_prevZoom; }
    void SetPrevInitialZoom(QRTypes::TQRZoomState value) { m_prevZoom = value; }
    int PreviewLeft() const { return m_previewLeft; }
    void SetPreviewLeft(int value) { m_previewLeft = value; }
    int PreviewTop() const { return m_previewTop; }
    void SetPreviewTop(int value) { m_previewTop = value; }
    TQuickRepBands* Bands() const { return m_bands; }

    TQuickRep* ParentReport() const override { return const_cast<TQuickRep*>(this); }

    // Every band standing on the report, in the order it is shown and printed (see
    // ArrangeBands); with `linkedOnly` the bands whose link is cleared are left out.
    QList<TQRCustomBand*> BandList(bool linkedOnly = true) const;
    // The engine preparing this report, while it does; null otherwise.
    TQRReportEngine* RunningEngine() const { return m_runningEngine; }
    void SetRunningEngine(TQRReportEngine* engine) { m_runningEngine = engine; }
    // A new TQRBand of that type, owned like the report (by the report when it has no owner),
    // standing on the report.
    TQRBand* CreateBand(TQRBandType type);

    // Page geometry in design pixels at the current zoom.
    QSize PagePixelSize() const;
    QRect ContentPixelRect() const;
    // Stacks the bands, sizes the page; deferred while the report is being read.
    void ArrangeBands();
    // Design-time painting of the page: paper, margins, ruler, frame.
    void PaintDesign(QPainter& painter, const QRectF& rect, double scale) const;

    void SetBounds(int left, int top, int width, int height) override;
    // The design window puts the report at its top left; its file keeps the place it was read
    // with on its form (on ours, the top left), and the size it was read with while the page
    // gives the size it gave then.
    int StreamedBound(TBound bound) const override;
    void SetStreamedBound(TBound bound, int value) override;

    // TQRSizeHost (the page)
    TQRUnit SizeUnits() const override { return m_units; }
    void SizeChanged() override;
    bool SizeReading() const override;

    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void scheduleArrange();

    // First: the persistent members below are children whose creation already reaches
    // childEvent.
    bool m_arranging = false;
    bool m_arrangePending = false;
    TComponentRef<TDataSet> m_dataSet;
    TQRFunctions* m_functions;
    TQRPage* m_page;
    TQuickRepPrinterSettings* m_printerSettings;
    TQuickRepBands* m_bands;
    TQuickRepOptions m_options = QRTypes::FirstPageHeader | QRTypes::LastPageFooter;
    TQRReportEngine* m_runningEngine = nullptr;
    bool m_printIfEmpty = true;
    QString m_reportTitle;
    bool m_showProgress = true;
    bool m_snapToGrid = true;
    TQRUnit m_units = QRTypes::MM;
    int m_zoom = 100;
    QRTypes::TFormStyle m_prevFormStyle = QRTypes::fsNormal;
    QRTypes::TWindowState m_previewState = QRTypes::wsNormal;
    QRTypes::TQRZoomState m_prevZoom = QRTypes::qrZoomToFit;
    int m_previewLeft = 0;
    int m_previewTop = 0;
    QPoint m_streamedPlace;
    std::optional<int> m_streamedWidth; // as read
    std::optional<int> m_streamedHeight;
    QSize m_sizeAsRead; // the page's, once read
};
