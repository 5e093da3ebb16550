#pragma once

// The label start dialog: a picture of one label sheet with a cell per label, numbered down
// each column; the user clicks the label printing is to start on, and OK prints or previews
// the report with the labels before it left blank. The blanks are a run option of the
// engine: the report itself is never changed.
//
// The print and preview commands use it for reports whose Tag has the label bit (8): create
// it owned by the application, SetReport, PrintReport or PreviewReport.

#include "platform/components/control.h"
#include "platform/components/form.h"
#include "platform/report/reportrun.h"

#include <QPointer>

class QFrame;
class QLabel;
class QPushButton;
class TQuickRep;

// One label of the sheet picture. An active cell shows sample text: a label that will print.
class TEtikShape : public TControl
{
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)

public:
    explicit TEtikShape(TComponent* owner, QWidget* parent = nullptr);

    bool Active() const { return m_active; }
    void SetActive(bool value);

    std::function<void(TEtikShape* sender)> OnMouseDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_active = true;
};

class TfrmEtiket : public TForm
{
    Q_OBJECT

public:
    // The sheet picture fits into this many pixels; the dialog is never narrower than
    // kMinWidth, so its buttons always fit.
    static constexpr int kPictureWidth = 320;
    static constexpr int kPictureHeight = 240;
    static constexpr int kMinWidth = 235;

    explicit TfrmEtiket(TComponent* owner);

    // Takes the report (null is ignored) and builds its sheet picture, starting at label 1.
    void SetReport(TQuickRep* report);
    TQuickRep* Report() const;
    // Show the dialog; on OK print or preview the report from the chosen label. Nothing without
    // a report. True when the report ran.
    bool PrintReport();
    bool PreviewReport();

    int Start() const { return FStart; }
    void SetStart(int n);
    void UpdateCaption();
    void BuildLayout();
    void EtikDown(TEtikShape* sender);
    // The cells of the picture, numbered by their Tag.
    QList<TEtikShape*> Cells() const;
    // What a run from the chosen label asks of the engine: the labels before it left blank
    // (none without a detail band to leave blank).
    TQRRunOptions RunOptions() const;

    QFrame* Paper = nullptr;
    QFrame* PLeft = nullptr;
    QFrame* PRight = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;
    // Says why there are no cells when none fit.
    QLabel* lbNoLabels = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Labels on one column of a sheet: the page's length inside its margins, less page header
    // and footer, divided by the detail band's height; 0 when no whole label fits.
    int RowsPerSheet() const;
    bool ShowDialog();

    QPointer<TQuickRep> FReport;
    int FStart = 1;
};
