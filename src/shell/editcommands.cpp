// The main window's Edit, View, Tools and Help commands that act on the active report: zoom, the
// data window, the window list, help and the Properties command of the design popup.

#include "design/designform.h"
#include "design/kelbutton.h"
#include "design/selection.h"
#include "editors/componentsettingsdialog.h"
#include "platform/dialogs/modalresult.h"
#include "platform/report/quickrep.h"
#include "shell/componentsettings.h"
#include "shell/helpwindow.h"
#include "shell/mainwindow.h"
#include "shell/selectwindow.h"

#include <QAction>
#include <QPointer>

void TfrmKelmar::ZoomBy(bool in)
{
    TCustomKelDesignForm* form = ActiveDesignForm;
    if (!form || !form->Report)
        return;
    TQuickRep* report = form->Report;
    const int zoom = report->Zoom();
    const int step = zoom >= 150 ? 50 : 25;
    const int wanted = in ? zoom + step : zoom - step;
    // The report takes only 1 to 300; a step past either end leaves the zoom where it is.
    if (wanted < TQuickRep::MinZoom || wanted > TQuickRep::MaxZoom)
        return;
    form->BeginUpdate();
    report->SetZoom(wanted);
    if (QWidget* sheet = form->ReportParentWidget(); sheet && sheet != form)
        sheet->resize(report->size());
    form->EndUpdate();
    form->RefreshHandles();
}

void TfrmKelmar::miZoomInClick()
{
    ZoomBy(true);
}

void TfrmKelmar::miZoomOutClick()
{
    ZoomBy(false);
}

void TfrmKelmar::KelDbFilesClick()
{
    if (!ActiveDesignForm)
        return;
    ActiveDesignForm->ClearParams();
    ActiveDesignForm->ShowDataForm();
}

void TfrmKelmar::miWListClick()
{
    TfrmSelectWindow dialog(ApplicationOwner());
    dialog.ShowModal();
}

void TfrmKelmar::miContentsClick()
{
    ShowHelpContext(10);
}

void TfrmKelmar::KelPropertiesClick()
{
    auto* control = dynamic_cast<TControl*>(PopupComponent.get());
    if (!control)
        return;
    // Declared before the dialog, so it repaints after the dialog is gone, exception or not.
    struct TRepaint
    {
        QPointer<TControl> control;
        ~TRepaint()
        {
            if (control)
                control->update();
        }
    } repaint{control};
    TfrmProperties dialog(ApplicationOwner());
    dialog.SetComponent(control);
    if (dialog.ShowModal() == mrOk && ActiveDesignForm)
        ApplyComponentSettings(ActiveDesignForm, dialog.LockBits(), dialog.Condition());
}
