// Report files, clipboard and field list of a design window: minimal behaviour that keeps the
// window usable until the report-file, clipboard and field-list units fill these in.

#include "design/designform.h"
#include "design/selection.h"

#include "platform/dialogs/dialogs.h"

bool TCustomKelDesignForm::Save()
{
    return FileName.isEmpty() ? SaveAs() : SaveToFile(FileName);
}

bool TCustomKelDesignForm::SaveAs()
{
    TFileRequest request;
    request.kind = TFileRequest::Save;
    request.filter = QStringLiteral("Report|*.KTX;*.KRP");
    request.defaultExt = QStringLiteral("KTX");
    request.fileName = FileName;
    request.overwritePrompt = true;
    const TFileAnswer answer = FileDialog(request);
    return answer.accepted && SaveToFile(answer.fileName());
}

bool TCustomKelDesignForm::SaveToFile(const QString& fileName)
{
    MessageDlg(QStringLiteral("The report could not be saved to %1: writing report files is not "
                              "available in this build.")
                   .arg(fileName),
               mtError, mbOK);
    return false;
}

bool TCustomKelDesignForm::LoadFromFile(const QString& fileName)
{
    MessageDlg(QStringLiteral("The report %1 could not be opened: reading report files is not "
                              "available in this build.")
                   .arg(fileName),
               mtError, mbOK);
    return false;
}

void TCustomKelDesignForm::Open() {}

void TCustomKelDesignForm::FreeComponents()
{
    Selection->Clear();
    DestroyComponents();
    Report.clear();
}

void TCustomKelDesignForm::RebuildFieldList()
{
    FieldListValid = true;
}

void TCustomKelDesignForm::GetFieldList(QStringList& items)
{
    if (!FieldListValid)
        RebuildFieldList();
    items = FieldList;
}

void TCustomKelDesignForm::CopySelection() {}

void TCustomKelDesignForm::PasteComponents() {}

void TCustomKelDesignForm::OpenData() {}
