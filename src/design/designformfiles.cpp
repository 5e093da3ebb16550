// The design window's report files, its DataModule pseudo-property and its data: saving through
// a temporary file, reading into an emptied window, the query parameters before printing. The
// field list keeps a minimal body until its unit fills it in.

#include "design/datahelpers.h"
#include "design/designform.h"
#include "design/keldatamodule.h"
#include "design/reportfile.h"
#include "design/selection.h"

#include "platform/components/reader.h"
#include "platform/components/writer.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/quickrep.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace {

const QString ReportRootName = QStringLiteral("frmKelDesign");

// A report name without a report extension gets the one of the chosen format (filter 1 text,
// 2 binary).
QString WithReportExtension(const QString& fileName, int filterIndex)
{
    if (IsReportName(fileName))
        return fileName;
    return fileName + (filterIndex == 2 ? QStringLiteral(".KRP") : QStringLiteral(".KTX"));
}

QString AbsoluteName(const QString& fileName)
{
    return QFileInfo(fileName).absoluteFilePath();
}

} // namespace

// --- saving ---

bool TCustomKelDesignForm::Save()
{
    return FileName.isEmpty() ? SaveAs() : SaveToFile(FileName);
}

bool TCustomKelDesignForm::SaveAs()
{
    TFileRequest request;
    request.kind = TFileRequest::Save;
    request.filter = QStringLiteral("Kelmar report as Text|*.KTX|Kelmar report as binary|*.KRP");
    // The extension follows the chosen format, so the dialog adds none of its own.
    request.filterIndex = FileName.isEmpty() || IsTextReportName(FileName) ? 1 : 2;
    request.fileName = FileName;
    request.overwritePrompt = false;
    // A save that fails (after its message) brings the dialog back for another name.
    while (true) {
        const TFileAnswer answer = FileDialog(request);
        if (!answer.accepted || answer.fileName().isEmpty())
            return false;
        const QString fileName =
            AbsoluteName(WithReportExtension(answer.fileName(), answer.filterIndex));
        const QString shown = QDir::toNativeSeparators(fileName);
        if (MainForm) {
            TForm* holder = MainForm->FindOpenWindow(fileName);
            if (holder && holder != this) {
                MessageDlg(QStringLiteral("%1 is open in another window.\nClose that window "
                                          "first, or save the report under another name.")
                               .arg(shown),
                           mtError, mbOK);
                return false;
            }
        }
        if (QFileInfo::exists(fileName) && !SameFileName(fileName, FileName) &&
            MessageDlg(QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(shown),
                       mtConfirmation, mbYesNo) != mrYes)
            return false;
        if (SaveToFile(fileName))
            return true;
        request.fileName = fileName;
        request.filterIndex = answer.filterIndex;
    }
}

bool TCustomKelDesignForm::SaveToFile(const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    LockFormUpdate(this);
    Selection->FreeHandles();
    BeforeSave();

    // The window is written as the stream's root with the caption its file gave it, without its
    // icon and handlers; the report sits on the window itself, so that it is written as the
    // window's child.
    const QString caption = windowTitle();
    const QIcon icon = windowIcon();
    setWindowTitle(FileCaption);
    setWindowIcon(QIcon());
    const auto onClose = std::exchange(OnClose, nullptr);
    const auto onCloseQuery = std::exchange(OnCloseQuery, nullptr);
    QPointer<QWidget> reportParent;
    if (Report && Report->parentWidget() != this) {
        reportParent = Report->parentWidget();
        Report->setParent(this);
    }
    if (Name().isEmpty() && Owner()) {
        QString name = ReportRootName;
        for (int i = 1; Owner()->FindComponent(name); ++i)
            name = ReportRootName + QStringLiteral("_%1").arg(i);
        SetName(name);
    }
    const auto* module =
        qobject_cast<const TKelDataModule*>(DataModule.get() ? DataModule->object() : nullptr);
    const QString dmName = DataModule ? DataModule->Name() : QString();
    const QString dmFile = module ? module->FileName : QString();

    bool written = false;
    QString failure;
    try {
        written = WriteReportFile(this, fileName, dmName, dmFile);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("The report cannot be saved as %1.")
                      .arg(QDir::toNativeSeparators(fileName));
    }

    if (Report && reportParent) {
        Report->setParent(reportParent);
        Report->show();
    }
    AfterSave();
    OnClose = onClose;
    OnCloseQuery = onCloseQuery;
    setWindowIcon(icon);
    setWindowTitle(caption);
    if (written) {
        const QString oldName = FileName;
        FileName = AbsoluteName(fileName);
        Modified = false;
        // The new name is open now; the old one, if another, is free again.
        if (MainForm)
            MainForm->UpdateRecentFiles(rkReport, FileName, oldName);
    }
    Selection->RecreateHandles();
    UpdateCaption();
    UnlockFormUpdate(this);
    if (!failure.isEmpty())
        MessageDlg(failure, mtError, mbOK);
    return written;
}

// --- reading ---

bool TCustomKelDesignForm::LoadFromFile(const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    BeforeLoad();
    FileName = AbsoluteName(fileName);
    FreeComponents();
    ForgetFileRoot();
    FileCaption.clear();
    setWindowTitle(QString());
    bool read = false;
    try {
        read = ReadReportFile(this, FileName);
        FileCaption = windowTitle();
    } catch (const std::exception& e) {
        MessageDlg(QStringLiteral("The report %1 cannot be opened:\n%2")
                       .arg(QDir::toNativeSeparators(FileName), QString::fromUtf8(e.what())),
                   mtError, mbOK);
    } catch (...) {
        MessageDlg(QStringLiteral("The report %1 cannot be opened.")
                       .arg(QDir::toNativeSeparators(FileName)),
                   mtError, mbOK);
    }
    if (!read) {
        // Nothing half-read stays: the window is left empty, with a fresh report.
        FreeComponents();
        ForgetFileRoot();
        DataModule = nullptr;
        FileName.clear();
        FileCaption.clear();
        FixupReport();
        AfterLoad();
        Modified = false;
        UpdateCaption();
        return false;
    }
    FixupReport();
    AfterLoad();
    if (DataForm)
        DataForm->RefreshTree();
    // The stored window size is outside input: keep it on the screen.
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        resize(std::clamp(width(), 100, std::max(100, screen->geometry().width())),
               std::clamp(height(), 100, std::max(100, screen->geometry().height())));
    PositionWindow();
    if (MainForm)
        MainForm->UpdateRecentFiles(rkReport, FileName, FileName);
    Modified = false;
    UpdateCaption();
    show();
    return true;
}

bool TCustomKelDesignForm::Open()
{
    TFileRequest request;
    request.kind = TFileRequest::Open;
    request.filter = QStringLiteral("Kelmar report|*.KRP;*.KTX");
    request.defaultExt = QStringLiteral("KTX");
    request.fileMustExist = true;
    const TFileAnswer answer = FileDialog(request);
    if (!answer.accepted || answer.fileName().isEmpty())
        return false;
    return LoadFromFile(answer.fileName());
}

void TCustomKelDesignForm::FreeComponents()
{
    Report = nullptr;
    Selection->Clear();
    while (ComponentCount() > 0)
        delete Components(0);
}

// --- the DataModule pseudo-property ---

void TCustomKelDesignForm::DefineProperties(TFiler& filer)
{
    TForm::DefineProperties(filer);
    filer.DefineProperty(
        QStringLiteral("DataModule"), [this](TReader& reader) { ReadDataModule(reader); },
        [this](TWriter& writer) { WriteDataModule(writer); }, DataModule.get() != nullptr);
}

void TCustomKelDesignForm::ReadDataModule(TReader& reader)
{
    const QString name = reader.ReadString();
    if (name.isEmpty()) {
        DataModule = nullptr;
        return;
    }
    for (TComponent* component : ApplicationComponents())
        if (component->Name().compare(name, Qt::CaseInsensitive) == 0 &&
            qobject_cast<TKelDataModule*>(component->object())) {
            // Set directly: reading does not modify the report.
            DataModule = component;
            return;
        }
    throw Exception(QStringLiteral("DataModule %1 not loaded").arg(name));
}

void TCustomKelDesignForm::WriteDataModule(TWriter& writer)
{
    writer.WriteString(DataModule ? DataModule->Name() : QString());
}

// --- the root of a form made elsewhere ---

bool TCustomKelDesignForm::ForeignRoot() const
{
    const TKeptStream* kept = KeptStream();
    return kept && !kept->ClassName.isEmpty();
}

void TCustomKelDesignForm::ForgetFileRoot()
{
    ReportRoot = false;
    m_fileBounds = {};
    if (KeptStream())
        Kept().ClassName.clear();
}

int TCustomKelDesignForm::StreamedBound(TBound bound) const
{
    const std::optional<int>& stored = m_fileBounds.at(size_t(bound));
    return ForeignRoot() && stored ? *stored : TForm::StreamedBound(bound);
}

void TCustomKelDesignForm::SetStreamedBound(TBound bound, int value)
{
    if (ComponentState().testFlag(csReading))
        m_fileBounds.at(size_t(bound)) = value;
    TForm::SetStreamedBound(bound, value);
}

bool TCustomKelDesignForm::IsPropertyStored(const QString& name) const
{
    // What the form did not say about its place and size, it does not say after saving either.
    static const QStringList bounds{QStringLiteral("Left"), QStringLiteral("Top"),
                                    QStringLiteral("Width"), QStringLiteral("Height")};
    if (const qsizetype index = bounds.indexOf(name); index >= 0 && ForeignRoot())
        return m_fileBounds.at(size_t(index)).has_value();
    // Nor does it get this window's own tag, caption or help page.
    static const QStringList own{QStringLiteral("Tag"), QStringLiteral("Caption"),
                                 QStringLiteral("HelpContext")};
    if (own.contains(name) && ForeignRoot())
        return KeptStream()->Read.contains(name.toCaseFolded());
    return TForm::IsPropertyStored(name);
}

// --- data ---

bool TCustomKelDesignForm::EditParams()
{
    return EditQueryParams(this, ParamList);
}

void TCustomKelDesignForm::ClearParams()
{
    if (!ParamList.Assigned())
        return;
    for (const TParamEntry& entry : ParamList.Items())
        if (entry.Param)
            entry.Param->SetBound(true);
    ParamList.clear();
}

void TCustomKelDesignForm::OpenData()
{
    if (DataModule)
        OpenDataSets(DataModule);
    OpenDataSets(this);
}
