// The data-module side of the data window: reading a KDM file into the window's module, Save,
// Save As, the close question of a changed module, and the loader that opens a module a report
// names in a hidden window.

#include "data/datawindow.h"
#include "design/designform.h"
#include "design/kelbasic.h"
#include "design/keldatamodule.h"
#include "design/reportfile.h"
#include "platform/dialogs/dialogs.h"
#include "platform/resources/stringtable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// The name the user chooses for the module's file, with the KDM extension; "" when the dialog
// was cancelled or the name is refused.
QString AskModuleFileName(TfrmKelDataBase& window)
{
    TFileRequest request;
    request.kind = TFileRequest::Save;
    request.filter = QStringLiteral("Kelmar DataModule|*.KDM");
    request.defaultExt = QStringLiteral("KDM");
    request.fileName = window.GetFileName();
    // We add the extension and ask about replacing ourselves, once.
    request.overwritePrompt = false;
    const TFileAnswer answer = FileDialog(request);
    if (!answer.accepted || answer.fileName().isEmpty())
        return {};
    QString fileName = QFileInfo(answer.fileName()).absoluteFilePath();
    if (!IsDataModuleName(fileName))
        fileName += QStringLiteral(".KDM");
    const QString shown = QDir::toNativeSeparators(fileName);
    if (MainForm) {
        TForm* holder = MainForm->FindOpenWindow(fileName);
        if (holder && holder != &window) {
            MessageDlg(QStringLiteral("%1 is open in another window.\nClose that window first, "
                                      "or save the data module under another name.")
                           .arg(shown),
                       mtError, mbOK);
            return {};
        }
    }
    if (QFileInfo::exists(fileName) && !SameFileName(fileName, window.GetFileName()) &&
        MessageDlg(QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(shown),
                   mtConfirmation, mbYesNo) != mrYes)
        return {};
    return fileName;
}

} // namespace

void TfrmKelDataBase::UpdateModuleCaption()
{
    const TKelDataModule* module = Module();
    if (!module)
        return;
    QString caption = LoadText(32268) + QStringLiteral(" - ") + module->Name();
    if (!module->FileName.isEmpty())
        caption +=
            QStringLiteral(" (") + QDir::toNativeSeparators(module->FileName) + QLatin1Char(')');
    SetCaption(caption);
}

bool TfrmKelDataBase::LoadFromFile(const QString& fileName)
{
    TKelDataModule* module = Module();
    if (!module || fileName.isEmpty())
        return false;
    const QString path = QFileInfo(fileName).absoluteFilePath();
    if (!QFileInfo(path).isFile()) {
        ShowMessage(QStringLiteral("The data-module file %1 was not found.\nCheck the name and the "
                                   "folder, then open it again.")
                        .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    // The file names the module; its own name must not stand in the way.
    const QString oldName = module->Name();
    module->SetName(QString());
    bool read = false;
    try {
        read = ReadDataModuleFile(module, path);
    } catch (const std::exception& e) {
        ShowMessage(QString::fromUtf8(e.what()));
    }
    if (!read) {
        try {
            if (module->Name().isEmpty())
                module->SetName(oldName);
        } catch (const std::exception&) {
        }
        return false;
    }
    FModified = false;
    UpdateModuleCaption();
    if (MainForm)
        MainForm->UpdateRecentFiles(rkDataModule, module->FileName, module->FileName);
    RefreshTree();
    return true;
}

bool TfrmKelDataBase::SaveToFile(const QString& fileName)
{
    TKelDataModule* module = Module();
    if (!module || fileName.isEmpty())
        return false;
    CommitEdits();
    const QString oldName = module->FileName;
    try {
        // The old file stays as it was unless the whole new one is written.
        WriteDataModuleFile(module, fileName);
    } catch (const std::exception& e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK);
        return false;
    }
    FModified = false;
    UpdateModuleCaption();
    if (MainForm)
        MainForm->UpdateRecentFiles(rkDataModule, module->FileName, oldName);
    return true;
}

bool TfrmKelDataBase::Save()
{
    if (!IsDataModule())
        return false;
    QString fileName = GetFileName();
    if (fileName.isEmpty())
        fileName = AskModuleFileName(*this);
    return !fileName.isEmpty() && SaveToFile(fileName);
}

void TfrmKelDataBase::SaveAs()
{
    if (!IsDataModule())
        return;
    // A cancelled dialog or a failed write keeps the module's file name as it was.
    const QString fileName = AskModuleFileName(*this);
    if (!fileName.isEmpty())
        SaveToFile(fileName);
}

bool TfrmKelDataBase::FormCloseQuery()
{
    if (!IsDataModule() || !FModified)
        return true;
    Show();
    raise();
    activateWindow();
    QCoreApplication::processEvents();
    if (const qsizetype bar = SaveQuestion.indexOf(QLatin1Char('|')); bar >= 0)
        SaveQuestion.replace(bar, 1, QLatin1Char('\n'));
    QString question = SaveQuestion;
    question.replace(QStringLiteral("%S"), GetDataModuleName());
    switch (MessageBox(question, QStringLiteral("DataModule"), mbYesNoCancel, mtConfirmation)) {
    case mrYes:
        return Save();
    case mrNo:
        return true;
    default:
        return false;
    }
}

bool OpenDataModuleWindow(TComponent* /*owner*/, const QString& dir, const QString& fileName)
{
    TfrmKelDataBase* window = TfrmKelDataBase::CreateDataModule(ApplicationOwner());
    // The new empty module makes way for the one in the file, which may have its name.
    delete window->DataOwner.get();
    window->DataOwner = nullptr;
    TKelDataModule* module = LoadDataModule(ApplicationOwner(), dir, fileName);
    if (!module) {
        delete window;
        return false;
    }
    window->DataOwner = module;
    window->FModified = false;
    window->UpdateModuleCaption();
    window->RefreshTree();
    return true;
}

void InitDataWindows()
{
    CreateReportDataForm = [](TCustomKelDesignForm* owner) -> TCustomKelDBForm* {
        return new TfrmKelDataBase(owner);
    };
    DataModuleLoader = OpenDataModuleWindow;
}
