// The main window's commands. The file, print, configuration and small-dialog commands are
// filled in by their own units as they are built; until then they do nothing.

#include "data/reportsetup.h"
#include "data/reportwizard.h"
#include "design/designer.h"
#include "design/designform.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/quickrep.h"
#include "shell/alignpalette.h"
#include "shell/clipboardform.h"
#include "shell/mainwindow.h"
#include "shell/speedbareditor.h"
#include "shell/splash.h"
#include "shell/vclconfig.h"

#include <QPlainTextEdit>

void TfrmKelmar::KelWizardClick()
{
    RunReportWizard(ApplicationOwner());
}

void TfrmKelmar::miCopyClick()
{
    if (!ActiveDesignForm)
        return;
    ActiveDesignForm->CopySelection();
    UpdateEditCommands();
}

void TfrmKelmar::miCutClick()
{
    if (!ActiveDesignForm)
        return;
    // Copying comes first, since the delete removes the very controls the copy is taken from.
    ActiveDesignForm->CopySelection();
    // Tested again, so that the delete is skipped if the active form went away during the copy.
    if (ActiveDesignForm)
        ActiveDesignForm->DeleteSelection();
    UpdateEditCommands();
}

void TfrmKelmar::miPasteClick()
{
    if (!ActiveDesignForm)
        return;
    ActiveDesignForm->PasteComponents();
    UpdateEditCommands();
}

void TfrmKelmar::miDeleteClick()
{
    if (!ActiveDesignForm)
        return;
    ActiveDesignForm->DeleteSelection();
    UpdateEditCommands();
}

void TfrmKelmar::KelSentToBackClick()
{
    if (ActiveDesignForm)
        ActiveDesignForm->SendSelectionToBack();
}

void TfrmKelmar::KelBringToFrontClick()
{
    if (ActiveDesignForm)
        ActiveDesignForm->BringSelectionToFront();
}

void TfrmKelmar::miAlignClick()
{
    if (FrmAlign)
        FrmAlign->Show();
}

void TfrmKelmar::miSpdPropertiesClick()
{
    // Modal, unlike the alignment palette and the window of miVCLPropertiesClick, so the command
    // returns only after the editor is closed.
    if (frmSpeedBarEditor)
        frmSpeedBarEditor->ShowModal();
}

void TfrmKelmar::miVCLPropertiesClick()
{
    if (frmVCLConfig)
        frmVCLConfig->Show();
}

// Returns false, leaving the handles alone, when RunReportSetup does.
bool TfrmKelmar::EditReportSetup(TQuickRep* report)
{
    if (!RunReportSetup(report))
        return false;
    // New units, margins or zoom move the controls: the handles follow.
    RefreshSelection();
    return true;
}

void TfrmKelmar::miRptSetupClick()
{
    // Goes through EditReportSetup instead of calling RunReportSetup itself, so that the handles
    // are refreshed too.
    if (ActiveDesignForm && ActiveDesignForm->Report)
        EditReportSetup(ActiveDesignForm->Report);
}

// Runs the setup form without a report, so no design window has to be open. KelNewClick applies
// the same form to each new report.
void TfrmKelmar::miNewReportClick()
{
    if (frmReportSetUp)
        frmReportSetUp->Execute();
}

void TfrmKelmar::miClipboardInfoClick()
{
    if (frmtest)
        frmtest->Show();
}

void TfrmKelmar::miAboutClick()
{
    // The splash form doubles as the about box. It is switched over before it is shown, and as a
    // local object it is gone when the command returns.
    TfrmSplash about(ApplicationOwner());
    about.MakeAboutBox();
    about.ShowModal();
}
