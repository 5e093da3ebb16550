/*
 * Puts the settings of a whole report on a strip of controls and carries edits back to it.
 * FillFrom loads the controls from the report, ChangeOf turns the control that fired into a change
 * code, and Write stores the one value that code stands for. The frame has no value control here:
 * it travels through the editors container, stored on fill and restored on write. Both FillFrom
 * and Write cast without a check, so they must be handed nothing but a TQuickRep.
 */
#include "reportpanel.h"

#include "design/designform.h"
#include "design/kelbutton.h"
#include "design/windowcontracts.h"
#include "editors/editorcontainer.h"
#include "editors/editorpanels.h"
#include "platform/report/qrpage.h"
#include "platform/report/quickrep.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSpinBox>

TQuickRepPanel::TQuickRepPanel(TfrmKelEditors& editors)
    : TKelEditorPanel(editors, QStringLiteral("edQuickRep"), TQuickRep::staticMetaObject, 32142,
                      497, 33)
{
    QuickRepSetup = AddActionButton(QStringLiteral("Setup"), QStringLiteral("KEL_REPORTSETUP"));
    AddGap(3);
    QuickRepReportTitle = AddEdit(QStringLiteral("ReportTitle"), 279);
    AddGap(3);
    QuickRepCopies = AddSpinEdit(QStringLiteral("Copies"), 49, 0, 10);
    AddGap(6);
    QuickRepRuler = AddCheckBox(QStringLiteral("Ruler"), 64);
    // Sends the box's focus events through eventFilter below; without it just the normal change of
    // the box would apply.
    QuickRepRuler->installEventFilter(this);
    // Spelled so on the strip: the frame button's name carries a small "r".
    QuickrepFrame = AddActionButton(QStringLiteral("Frame"), QStringLiteral("KEL_FRAME"));
    QuickrepFrame->SetName(QStringLiteral("QuickrepFrame"));
    SetFrameButton(QuickrepFrame);
    SetActiveControl(QuickRepReportTitle);
}

void TQuickRepPanel::FillFrom(TControl* control)
{
    auto* report = static_cast<TQuickRep*>(control);
    Editors().StoreFrame(report->Frame());
    QuickRepCopies->setValue(report->PrinterSettings()->Copies());
    QuickRepRuler->setChecked(report->Page()->Ruler());
    ShowText(QuickRepReportTitle, report->ReportTitle());
}

std::optional<TKelEditChange> TQuickRepPanel::ChangeOf(QObject* sender)
{
    if (sender == QuickRepReportTitle)
        return ecText;
    if (sender == QuickRepCopies)
        return ecCopies;
    if (sender == QuickRepRuler)
        return ecRuler;
    // The setup button carries no value of its own, so it ends in ecNone and Write has nothing to
    // store. With no main form, no active design form or no report on it, the click does nothing.
    if (sender == QuickRepSetup) {
        // The dialog applies its settings itself; the panel then reads the report again.
        TCustomKelDesignForm* form = MainForm ? MainForm->ActiveDesignForm.data() : nullptr;
        if (form && form->Report)
            MainForm->EditReportSetup(form->Report);
    }
    return ecNone;
}

void TQuickRepPanel::Write(TControl* control, TKelEditChange change)
{
    auto* report = static_cast<TQuickRep*>(control);
    switch (change) {
    case ecRuler:
        report->Page()->SetRuler(QuickRepRuler->isChecked());
        break;
    case ecCopies:
        report->PrinterSettings()->SetCopies(QuickRepCopies->value());
        break;
    case ecText:
        report->SetReportTitle(QuickRepReportTitle->text());
        break;
    case ecFrame:
        Editors().RestoreFrame(report->Frame());
        break;
    // Codes that this strip does not produce, ecNone among them, leave the report untouched.
    default:
        break;
    }
}

// The event goes on to the base class in either case, so the box still handles its own focus
// change.
bool TQuickRepPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QuickRepRuler &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // Only the focus moving on the strip counts, not another window taking it.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            RunEditorHandler([this] { Click(QuickRepRuler); });
    }
    return TKelEditorPanel::eventFilter(watched, event);
}

void CreateReportPanel(TfrmKelEditors& editors)
{
    new TQuickRepPanel(editors);
}
