/*
 * Runs one print or preview of the active design window's report, from the two menu commands to
 * the cleanup. KelRunReport builds a run object, has it take the controls out of design mode and
 * hook the conditional bands, executes it, then puts everything back. The saved control and band
 * states link PrepareBands to RestoreBands, so preparing has to come first and restoring has to
 * happen before the run object dies. The window is held through a QPointer and checked again after
 * steps during which it may have vanished.
 */
#include "shell/printcommands.h"

#include "data/labelstart.h"
#include "design/designer.h"
#include "design/designform.h"
#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/printcondition.h"
#include "platform/report/qrbands.h"
#include "platform/report/quickrep.h"
#include "platform/report/reportdatasets.h"
#include "platform/report/reportrun.h"
#include "shell/mainwindow.h"

#include <QEvent>

void TfrmKelmar::KelPrintClick()
{
    KelRunReport(*this, false);
}

void TfrmKelmar::KelPreviewClick()
{
    KelRunReport(*this, true);
}

TKelPrintRun::TKelPrintRun(TCustomKelDesignForm* form) : m_form(form) {}

TKelPrintRun::~TKelPrintRun()
{
    RestoreBands();
}

TCustomKelDesignForm* TKelPrintRun::Form() const
{
    return m_form.data();
}

// Walks the control and its child controls depth first. The form's component list can name a child
// already reached through its parent; a second entry would record the cleared state, and being
// later in the list it would win on restore.
void TKelPrintRun::SaveControls(TControl* control)
{
    if (!control || m_saved.contains(control))
        return;
    m_saved.insert(control);
    m_controls.push_back({control, control->Designing(), control->isEnabled()});
    for (QObject* child : control->children())
        if (auto* c = qobject_cast<TControl*>(child))
            SaveControls(c);
}

void TKelPrintRun::PrepareBands()
{
    TCustomKelDesignForm* form = m_form;
    if (!form || m_prepared)
        return;
    // Set before the work starts, so that RestoreBands also undoes a preparation that an exception
    // cut short.
    m_prepared = true;
    form->installEventFilter(this);
    for (TComponent* component : form->ComponentList()) {
        if (auto* control = qobject_cast<TControl*>(component->object())) {
            // Saved before anything is cleared: clearing a band clears its printables too.
            SaveControls(control);
            ClearDesignMode(control);
        }
        auto* band = qobject_cast<TQRCustomBand*>(component->object());
        if (band && !band->Hint().isEmpty()) {
            if (band->BeforePrint)
                MessageBeep();
            m_bands.push_back({band, band->BeforePrint});
            // The handler captures this run, so it must be off the band before the run is
            // destroyed.
            band->BeforePrint = [this](TQRCustomBand* sender, bool& printBand) {
                BandBeforePrint(sender, printBand);
            };
        }
    }
}

// Can be called twice: KelRunReport calls it and the destructor calls it again, where the cleared
// m_prepared makes it return at once. Controls and bands destroyed during the run have null
// pointers and are skipped.
void TKelPrintRun::RestoreBands()
{
    if (!m_prepared)
        return;
    m_prepared = false;
    TCustomKelDesignForm* form = m_form;
    if (form)
        form->removeEventFilter(this);
    TKelDesigner* designer = form ? form->Designer() : nullptr;
    for (const ControlState& state : m_controls) {
        TControl* control = state.Control;
        if (!control)
            continue;
        control->SetDesigning(state.Designing, false);
        control->setEnabled(state.Enabled);
        if (designer) {
            if (state.Designing)
                designer->Attach(control);
            else
                designer->Detach(control);
        }
    }
    // A band that had no handler gets its empty one back.
    for (const BandState& state : m_bands)
        if (state.Band)
            state.Band->BeforePrint = state.Handler;
    m_controls.clear();
    m_saved.clear();
    m_bands.clear();
}

void TKelPrintRun::BandBeforePrint(TQRCustomBand* sender, bool& printBand)
{
    if (!sender || sender->Hint().isEmpty())
        return;
    QList<TDataSet*> dataSets;
    if (m_form && m_form->Report)
        dataSets = QRReportDataSets(m_form->Report);
    QRApplyPrintCondition(sender, dataSets, printBand);
}

// Needs a live m_form, which Execute checks just before. With no data sets at all the answer is
// true.
bool TKelPrintRun::DataOpen() const
{
    QList<const TComponent*> owners{m_form.data()};
    if (m_form->DataModule)
        owners.append(m_form->DataModule.get());
    for (const TComponent* owner : owners)
        for (TComponent* component : owner->ComponentList())
            if (auto* dataSet = qobject_cast<TDataSet*>(component->object()))
                if (!dataSet->Active())
                    return false;
    return true;
}

void TKelPrintRun::Execute(bool preview)
{
    TCustomKelDesignForm* form = m_form;
    if (!form)
        return;
    // The final part: on the window the run started with, whatever happens below.
    struct Final
    {
        QPointer<TCustomKelDesignForm> Form;
        ~Final()
        {
            if (!Form)
                return;
            // An exception leaving a destructor would end the program, so none gets out of here.
            try {
                Form->ClearParams();
                Form->CloseData();
            } catch (...) {
                MessageBeep();
            }
        }
    } final{form};
    if (!form->EditParams())
        return;
    form->OpenData();
    // The opener has said which data set failed; the run stops there.
    if (!m_form || !DataOpen())
        return;
    TQuickRep* report = m_form->Report;
    if (!report)
        return;
    // Reports with the label bit start on the label the user picks on the sheet picture.
    if ((report->Tag() & 8) == 8) {
        // A Tag of 12 (8 + 4) comes this way, a Tag of 7 does not.
        TfrmEtiket dialog(ApplicationOwner());
        dialog.SetReport(report);
        preview ? dialog.PreviewReport() : dialog.PrintReport();
        return;
    }
    TQRRunOptions options;
    options.FileName = m_form->FileName;
    if (preview)
        QRPreviewReport(report, options);
    else
        QRPrintReport(report, options);
}

bool TKelPrintRun::eventFilter(QObject* watched, QEvent* event)
{
    // The window the run works on stays until the run is over.
    if (watched == m_form && event->type() == QEvent::Close) {
        // A close event starts out accepted; filtering it without this call would still let Qt
        // hide the window.
        event->ignore();
        MessageBeep();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void KelRunReport(TfrmKelmar& main, bool preview)
{
    if (main.FPrinting)
        return;
    main.FPrinting = true;
    QString failure;
    {
        TKelPrintRun run(main.ActiveDesignForm.data());
        try {
            run.PrepareBands();
            run.Execute(preview);
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        main.FPrinting = false;
        run.RestoreBands();
    }
    // Shown only after the block above has ended, so the design state is back before the message
    // opens.
    if (!failure.isEmpty())
        MessageDlg(failure, mtError, mbOK);
}
