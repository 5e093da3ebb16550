#pragma once

#include "qrprinter.h"

#include <QDialog>

class QAction;
class QLabel;
class QScrollArea;
class QToolBar;
class TQRPageList;
class TQRPageView;

// The preview window: the prepared pages one at a time, with zoom (in, out, whole page, page
// width, 100 %), first / previous / next / last page, "Page x of y", print, save as PDF and
// close. Runs modally through the dialogs seam; the pages must outlive it.
class TQRPreview : public QDialog
{
    Q_OBJECT

public:
    // Fit: the whole page. Width: the page's width, or the whole page when that is larger (a
    // landscape sheet in a tall window); the first zoom. Percent: a fixed zoom.
    enum class TZoomMode { Fit, Width, Percent };

    TQRPreview(const TQRPageList& pages, const TQROutputOptions& options,
               QWidget* parent = nullptr);

    void ShowPage(int index); // 0-based, clamped
    int PageIndex() const;
    QString PageText() const; // "Page x of y"
    QString ZoomText() const; // "87 %"
    void SetZoomMode(TZoomMode mode);
    TZoomMode ZoomMode() const { return m_zoomMode; }
    void SetZoom(double percent);
    double Zoom() const;
    void ZoomIn();
    void ZoomOut();

    TQRPageView* PageView() const { return m_view; }
    const TQRPageList& Pages() const { return m_pages; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QAction* AddAction(const QString& name, const QString& text, const QString& glyph,
                       const QKeySequence& key, void (TQRPreview::*slot)());
    void UpdateControls();
    void ApplyZoomMode();
    void First() { ShowPage(0); }
    void Prior() { ShowPage(PageIndex() - 1); }
    void Next() { ShowPage(PageIndex() + 1); }
    void Last();
    void ZoomFit() { SetZoomMode(TZoomMode::Fit); }
    void ZoomWidth() { SetZoomMode(TZoomMode::Width); }
    void Zoom100() { SetZoom(100); }
    void Print();
    void SavePdf();

    const TQRPageList& m_pages;
    TQROutputOptions m_options;
    QToolBar* m_toolBar;
    QScrollArea* m_scroll;
    TQRPageView* m_view;
    QLabel* m_pageLabel;
    QLabel* m_zoomLabel;
    QAction* m_first = nullptr;
    QAction* m_prior = nullptr;
    QAction* m_next = nullptr;
    QAction* m_last = nullptr;
    QAction* m_zoomIn = nullptr;
    QAction* m_zoomOut = nullptr;
    TZoomMode m_zoomMode = TZoomMode::Width;
};
