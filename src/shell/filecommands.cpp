// The main window's File commands: new report and data module, open by extension, the Reopen
// submenu and button, save, save as, close, close all and the shutdown road, printer setup.

#include "data/datawindow.h"
#include "data/reportsetup.h"
#include "design/designer.h"
#include "design/designform.h"
#include "design/kelbasic.h"
#include "design/reportfile.h"
#include "platform/components/application.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/qrprinter.h"
#include "platform/report/quickrep.h"
#include "shell/mainwindow.h"

#include "design/kelbutton.h"

#include <QMenu>

namespace {

// A window whose file could not be read goes at once, without the save question: there is
// nothing in it to save.
void DiscardFailedWindow(TForm* window)
{
    // Cleared before the delete, so that the half-loaded report does not count as unsaved while it
    // is destroyed.
    if (auto* design = dynamic_cast<TCustomKelDesignForm*>(window))
        design->Modified = false;
    delete window;
}

void BringForward(TForm* window)
{
    window->Show();
    window->raise();
    window->activateWindow();
    window->setFocus();
}

} // namespace

// Shared by KelNewClick and KelOpenFile. The designer and the default character set are in place
// before the caller loads a file or shows the window.
TCustomKelDesignForm* TfrmKelmar::CreateDesignForm()
{
    auto* form = new TfrmKelDesign(ApplicationOwner());
    form->SetDesigner(DesignerHook.get());
    // Only a character set the configuration offers; any other text leaves the font as it is.
    if (form->Report && DesignCharsetIdents().contains(DefCharSet, Qt::CaseInsensitive))
        form->Report->Font()->SetCharset(CharsetFromIdent(DefCharSet));
    return form;
}

void TfrmKelmar::KelNewClick()
{
    TCustomKelDesignForm* form = CreateDesignForm();
    // No file is loaded for a new report, so the step that follows loading is called directly.
    form->AfterLoad();
    form->Show();
    form->UpdateCaption();
    if (frmReportSetUp)
        frmReportSetUp->ApplyToReport(form->Report);
}

void TfrmKelmar::KelNewDmClick()
{
    TfrmKelDataBase* window = TfrmKelDataBase::CreateDataModule(ApplicationOwner());
    window->Show();
}

void TfrmKelmar::KelOpenClick()
{
    TFileRequest request;
    request.kind = TFileRequest::Open;
    request.defaultExt = QStringLiteral("KTX");
    // Descriptions and patterns alternate, separated by "|"; ";" separates the patterns within one
    // entry. The chosen entry does not decide how the file is opened: KelOpenFile goes by the
    // name.
    request.filter = ReportFilterText + QStringLiteral("|*.KTX;*.KRP|") + DataModuleFilterText +
                     QStringLiteral("|*.KDM");
    request.fileMustExist = true;
    const TFileAnswer answer = FileDialog(request);
    if (answer.accepted && !answer.fileName().isEmpty())
        KelOpenFile(answer.fileName());
}

// Picks the window type by the file's name. True means the file is now in a window, whether new or
// already open; an empty name, a name of neither kind or a failed load gives false, and the window
// made for a failed load is deleted first.
bool TfrmKelmar::KelOpenFile(const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    // One file is never open in two windows.
    if (TForm* open = FindOpenWindow(fileName)) {
        BringForward(open);
        return true;
    }
    if (IsReportName(fileName)) {
        TCustomKelDesignForm* form = CreateDesignForm();
        if (form->LoadFromFile(fileName))
            return true;
        DiscardFailedWindow(form);
        return false;
    }
    if (IsDataModuleName(fileName)) {
        TfrmKelDataBase* window = TfrmKelDataBase::CreateDataModule(ApplicationOwner());
        if (window->LoadFromFile(fileName)) {
            // Shown only after a successful load, so this function never brings up a data window
            // it is about to discard.
            window->Show();
            window->RefreshTree();
            return true;
        }
        DiscardFailedWindow(window);
        return false;
    }
    return false;
}

void TfrmKelmar::miReOpenClick(QAction* item)
{
    // The tool tip holds the bare file name, while the item's text has a mnemonic such as "&A " in
    // front of it. RebuildReopenMenu sets both.
    if (item)
        KelOpenFile(item->toolTip());
}

void TfrmKelmar::KelReOpenReport()
{
    if (ReportFiles.isEmpty())
        return;
    // A copy, not a reference into the list: the name is still needed while UpdateRecentFiles
    // changes that list.
    const QString fileName = ReportFiles.first();
    // A report the button cannot read leaves the list, so the next one becomes its target.
    if (!KelOpenFile(fileName))
        UpdateRecentFiles(rkReport, fileName, QString());
}

// CurrentForm decides which kind of window is meant, but a report command goes to
// ActiveDesignForm. A data window that is not a data module is passed over. KelSaveAsClick and
// KelCloseClick choose their target in the same way.
void TfrmKelmar::KelSaveClick()
{
    if (dynamic_cast<TCustomKelDesignForm*>(CurrentForm.data())) {
        if (ActiveDesignForm)
            ActiveDesignForm->Save();
    } else if (auto* data = dynamic_cast<TCustomKelDBForm*>(CurrentForm.data())) {
        if (data->IsDataModule())
            data->Save();
    }
}

void TfrmKelmar::KelSaveAsClick()
{
    if (dynamic_cast<TCustomKelDesignForm*>(CurrentForm.data())) {
        if (ActiveDesignForm)
            ActiveDesignForm->SaveAs();
    } else if (auto* data = dynamic_cast<TCustomKelDBForm*>(CurrentForm.data())) {
        if (data->IsDataModule())
            data->SaveAs();
    }
}

void TfrmKelmar::KelCloseClick()
{
    if (dynamic_cast<TCustomKelDesignForm*>(CurrentForm.data())) {
        if (ActiveDesignForm)
            ActiveDesignForm->CloseWindow();
    } else if (auto* data = dynamic_cast<TCustomKelDBForm*>(CurrentForm.data())) {
        if (data->IsDataModule())
            data->Close();
    }
}

// Asks and frees the report windows first, then the data module windows. canClose is only ever set
// to false, so the caller's value stands when no window refuses. A refusal ends the walk, but
// windows already freed stay closed: of three reports, a refusal by the second leaves the two
// older ones open and the newest gone.
void TfrmKelmar::FormCloseQuery(bool& canClose)
{
    // Newest first; a window freed here takes its report data window with it, so every entry
    // is guarded.
    QList<QPointer<QObject>> components;
    // Copied before the first delete, so the loops do not walk a list that the deletes change. A
    // guard turns null when its object dies, and the cast of a null pointer gives null, which the
    // loops skip.
    for (TComponent* component : ApplicationComponents())
        components.append(component->object());
    for (qsizetype i = components.size() - 1; i >= 0; --i) {
        auto* form = dynamic_cast<TCustomKelDesignForm*>(components.at(i).data());
        // A window already on its way out is neither asked nor deleted a second time.
        if (!form || form->Closing)
            continue;
        if (!form->CloseQuery()) {
            canClose = false;
            return;
        }
        delete form;
    }
    for (qsizetype i = components.size() - 1; i >= 0; --i) {
        auto* window = dynamic_cast<TfrmKelDataBase*>(components.at(i).data());
        if (!window || window->Closing)
            continue;
        if (!window->CloseQuery()) {
            canClose = false;
            return;
        }
        delete window;
    }
}

void TfrmKelmar::KelCloseAllClick()
{
    // The answer is dropped: the main window stays open either way, so the starting value has no
    // effect.
    bool canClose = false;
    FormCloseQuery(canClose);
}

void TfrmKelmar::KelPrtSetupClick()
{
    PrinterDialog(QRPrinter(), TPrinterDialogKind::Setup);
}

void TfrmKelmar::ExitKelmar()
{
    Close();
}

void TfrmKelmar::RebuildReopenMenu()
{
    QMenu* reopen = findChild<QMenu*>(QStringLiteral("miReOpen"));
    if (!reopen)
        return;
    // actions() returns a list of its own, so items can be removed from the menu during the loop.
    // Only items the menu owns are deleted.
    for (QAction* item : reopen->actions()) {
        reopen->removeAction(item);
        if (item->parent() == reopen)
            delete item;
    }
    // The letters run on across the groups: two reports get A and B, and the first project then
    // gets C. A file open in a window is left out and uses no letter.
    QChar letter = QLatin1Char('A');
    auto addGroup = [&](const QStringList& files, bool separatorAfter) {
        bool added = false;
        for (const QString& file : files) {
            if (FindOpenWindow(file))
                continue;
            auto* item =
                new QAction(QStringLiteral("&") + letter + QLatin1Char(' ') + file, reopen);
            item->setToolTip(file);
            item->setStatusTip(file);
            connect(item, &QAction::triggered, this, [this, item] { miReOpenClick(item); });
            reopen->addAction(item);
            letter = QChar(letter.unicode() + 1);
            added = true;
        }
        // A group that added nothing gets no separator, so two never stand next to each other.
        if (added && separatorAfter)
            reopen->addSeparator();
    };
    addGroup(ReportFiles, true);
    addGroup(ProjectFiles, true);
    addGroup(DataModuleFiles, false);
    reopen->menuAction()->setVisible(!reopen->actions().isEmpty());
    // The button goes by the whole report list, including files left out above because they are
    // open, so it can be enabled while the submenu is hidden.
    if (TKelButton* button = SpeedButton(QStringLiteral("sbReopen")))
        button->setEnabled(!ReportFiles.isEmpty());
}
