// The main window's commands. The file, print, configuration and small-dialog commands are
// filled in by their own units as they are built; until then they do nothing.

#include "design/designer.h"
#include "design/designform.h"
#include "platform/dialogs/dialogs.h"
#include "shell/alignpalette.h"
#include "shell/clipboardform.h"
#include "shell/mainwindow.h"
#include "shell/speedbareditor.h"
#include "shell/splash.h"
#include "shell/vclconfig.h"

#include <QPlainTextEdit>

void TfrmKelmar::KelNewClick()
{
    auto* form = new TfrmKelDesign(ApplicationOwner());
    form->SetDesigner(DesignerHook.get());
    form->AfterLoad();
    form->UpdateCaption();
    form->show();
}

void TfrmKelmar::KelNewDmClick() {}
void TfrmKelmar::KelWizardClick() {}
void TfrmKelmar::KelOpenClick() {}
void TfrmKelmar::KelReOpenReport() {}

void TfrmKelmar::KelSaveClick()
{
    if (auto* form = dynamic_cast<TCustomKelDesignForm*>(CurrentForm.data()))
        form->Save();
    else if (auto* data = dynamic_cast<TCustomKelDBForm*>(CurrentForm.data()))
        data->Save();
}

void TfrmKelmar::KelSaveAsClick()
{
    if (auto* form = dynamic_cast<TCustomKelDesignForm*>(CurrentForm.data()))
        form->SaveAs();
    else if (auto* data = dynamic_cast<TCustomKelDBForm*>(CurrentForm.data()))
        data->SaveAs();
}

void TfrmKelmar::KelCloseClick()
{
    if (auto* form = dynamic_cast<TCustomKelDesignForm*>(CurrentForm.data()))
        form->CloseWindow();
    else if (auto* data = dynamic_cast<TCustomKelDBForm*>(CurrentForm.data()))
        data->Close();
}

void TfrmKelmar::KelCloseAllClick()
{
    const QList<TCustomKelDesignForm*> forms = DesignForms;
    for (qsizetype i = forms.size() - 1; i >= 0; --i) {
        QPointer<TCustomKelDesignForm> form = forms.at(i);
        if (form && !form->Close())
            return;
    }
}

void TfrmKelmar::KelPreviewClick() {}
void TfrmKelmar::KelPrintClick() {}
void TfrmKelmar::KelPrtSetupClick() {}

void TfrmKelmar::ExitKelmar()
{
    Close();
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
    ActiveDesignForm->CopySelection();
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

void TfrmKelmar::miZoomInClick() {}
void TfrmKelmar::miZoomOutClick() {}

void TfrmKelmar::KelDbFilesClick()
{
    if (ActiveDesignForm)
        ActiveDesignForm->ShowDataForm();
}

void TfrmKelmar::miWListClick() {}

void TfrmKelmar::miAlignClick()
{
    if (FrmAlign)
        FrmAlign->Show();
}

void TfrmKelmar::KelConfigurationClick() {}

void TfrmKelmar::miSpdPropertiesClick()
{
    if (frmSpeedBarEditor)
        frmSpeedBarEditor->ShowModal();
}

void TfrmKelmar::miVCLPropertiesClick()
{
    if (frmVCLConfig)
        frmVCLConfig->Show();
}

void TfrmKelmar::miRptSetupClick() {}
void TfrmKelmar::miNewReportClick() {}

void TfrmKelmar::miClipboardInfoClick()
{
    if (frmtest)
        frmtest->Show();
}

void TfrmKelmar::miContentsClick() {}

void TfrmKelmar::miAboutClick()
{
    TfrmSplash about(ApplicationOwner());
    about.MakeAboutBox();
    about.ShowModal();
}

void TfrmKelmar::KelPropertiesClick() {}
