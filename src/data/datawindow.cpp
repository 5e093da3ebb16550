#include "data/datawindow.h"

#include "design/designform.h"
#include "design/kelbasic.h"
#include "design/keldatamodule.h"
#include "design/reportfile.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QFileInfo>

TfrmKelDataBase::TfrmKelDataBase(TComponent* owner) : TCustomKelDBForm(owner)
{
    setObjectName(QStringLiteral("frmKelDataBase"));
    SetCaption(QStringLiteral("Tables"));
}

TfrmKelDataBase::~TfrmKelDataBase()
{
    BeforeDestruction();
}

void TfrmKelDataBase::AddDataSet(TDataSet* dataSet)
{
    if (dataSet)
        ++AddedDataSetCount;
}

bool TfrmKelDataBase::IsDataModule()
{
    const TComponent* owner = DataOwner.get();
    return owner && owner->InheritsFrom("TKelDataModule");
}

void InitDataWindows()
{
    CreateReportDataForm = [](TCustomKelDesignForm* owner) -> TCustomKelDBForm* {
        return new TfrmKelDataBase(owner);
    };
}

// --- data-module windows ---

TfrmKelDataBase* TfrmKelDataBase::CreateDataModule(TComponent* owner)
{
    auto* module = new TKelDataModule(owner);
    QString name = QStringLiteral("DM");
    for (int i = 1; KelFindGlobalComponent(name); ++i)
        name = QStringLiteral("DM%1").arg(i);
    module->SetName(name);
    auto* window = new TfrmKelDataBase(owner);
    window->DataOwner = module;
    window->SetCaption(name);
    return window;
}

bool TfrmKelDataBase::LoadFromFile(const QString& fileName)
{
    auto* module = qobject_cast<TKelDataModule*>(DataOwner ? DataOwner->object() : nullptr);
    if (!module)
        return false;
    bool read = false;
    try {
        read = ReadDataModuleFile(module, QFileInfo(fileName).absoluteFilePath());
        if (!read)
            ShowMessage(QStringLiteral("The data-module file %1 was not found.")
                            .arg(QDir::toNativeSeparators(fileName)));
    } catch (const std::exception& e) {
        ShowMessage(QString::fromUtf8(e.what()));
    }
    if (!read)
        return false;
    SetCaption(module->Name() + QStringLiteral(" - ") + module->FileName);
    if (MainForm)
        MainForm->UpdateRecentFiles(rkDataModule, module->FileName, module->FileName);
    return true;
}

QString TfrmKelDataBase::GetFileName()
{
    const auto* module =
        qobject_cast<const TKelDataModule*>(DataOwner ? DataOwner->object() : nullptr);
    return module ? module->FileName : QString();
}

QString TfrmKelDataBase::GetDataModuleName()
{
    return IsDataModule() ? DataOwner->Name() : QString();
}

bool TfrmKelDataBase::Save()
{
    if (!IsDataModule())
        return false;
    const QString fileName = GetFileName();
    if (fileName.isEmpty()) {
        SaveAs();
        return !GetFileName().isEmpty();
    }
    return SaveToFile(fileName);
}

void TfrmKelDataBase::SaveAs()
{
    if (!IsDataModule())
        return;
    TFileRequest request;
    request.kind = TFileRequest::Save;
    request.filter = DataModuleFilterText + QStringLiteral("|*.KDM");
    request.defaultExt = QStringLiteral("KDM");
    request.fileName = GetFileName();
    const TFileAnswer answer = FileDialog(request);
    if (!answer.accepted || answer.fileName().isEmpty())
        return;
    QString fileName = QFileInfo(answer.fileName()).absoluteFilePath();
    if (!IsDataModuleName(fileName))
        fileName += QStringLiteral(".KDM");
    const QString shown = QDir::toNativeSeparators(fileName);
    if (MainForm) {
        TForm* holder = MainForm->FindOpenWindow(fileName);
        if (holder && holder != this) {
            MessageDlg(QStringLiteral("%1 is open in another window.\nClose that window first, "
                                      "or save the data module under another name.")
                           .arg(shown),
                       mtError, mbOK);
            return;
        }
    }
    if (QFileInfo::exists(fileName) && !SameFileName(fileName, GetFileName()) &&
        MessageDlg(QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(shown),
                   mtConfirmation, mbYesNo) != mrYes)
        return;
    SaveToFile(fileName);
}

bool TfrmKelDataBase::SaveToFile(const QString& fileName)
{
    auto* module = qobject_cast<TKelDataModule*>(DataOwner ? DataOwner->object() : nullptr);
    if (!module || fileName.isEmpty())
        return false;
    const QString oldName = module->FileName;
    try {
        WriteDataModuleFile(module, fileName);
    } catch (const std::exception& e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK);
        return false;
    }
    SetCaption(module->Name() + QStringLiteral(" - ") + module->FileName);
    if (MainForm)
        MainForm->UpdateRecentFiles(rkDataModule, module->FileName, oldName);
    return true;
}
