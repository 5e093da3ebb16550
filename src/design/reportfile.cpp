#include "design/reportfile.h"

#include "design/designform.h"
#include "design/formbase.h"
#include "design/keldatamodule.h"
#include "design/kelreader.h"
#include "platform/components/binaryinput.h"
#include "platform/components/classes.h"
#include "platform/components/exceptions.h"
#include "platform/components/objecttext.h"
#include "platform/components/windows1252.h"
#include "platform/components/writer.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/qrbands.h"
#include "platform/report/quickrep.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QtEndian>

TDataModuleLoader DataModuleLoader = LoadDataModuleFile;
TFindGlobalComponentProc SavedFindGlobalComponent;

namespace {

// File names in headers are 8-bit: ours are UTF-8 (a Linux path is), older ones Windows-1252.
QString DecodeHeaderString(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? FromWindows1252(bytes) : text;
}

QByteArray EncodeHeaderString(const QString& text)
{
    return text.toUtf8();
}

void AppendWord(QByteArray& out, quint16 value)
{
    const quint16 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), 2);
}

quint16 WordAt(const QByteArray& data, qsizetype at)
{
    return qFromLittleEndian<quint16>(data.constData() + at);
}

// What was written as text. A component keeps what it did not know from the file it was read
// from, as read; from a binary file that may be a name the text form cannot hold. Such a stream
// is refused rather than written as a text file that could not be opened again.
QByteArray SavedText(const QByteArray& binary, const QString& what, const QString& otherwise)
{
    try {
        return ObjectBinaryToText(binary);
    } catch (const EReadError& e) {
        throw Exception(QStringLiteral("The %1 cannot be saved as text: it keeps a name from the "
                                       "file it was read from that a text file cannot hold "
                                       "(%2).\n%3")
                            .arg(what, e.Message(), otherwise));
    }
}

// The whole file, refused when it is too large to be a report or data module.
QByteArray ReadWholeFile(const QString& fileName, const QString& what)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("The %1 %2 cannot be opened: %3.")
                            .arg(what, QDir::toNativeSeparators(fileName), file.errorString()));
    if (file.size() > MaxReportFileSize)
        throw Exception(QStringLiteral("The %1 %2 is larger than %3 MB and cannot be one.")
                            .arg(what, QDir::toNativeSeparators(fileName))
                            .arg(MaxReportFileSize / (1024 * 1024)));
    // What the file holds, not the limit: a buffer of the limit's size on every open would be
    // 64 MB for a report of a few kilobytes.
    const QByteArray data = file.readAll();
    if (data.size() > MaxReportFileSize)
        throw Exception(QStringLiteral("The %1 %2 is too large.")
                            .arg(what, QDir::toNativeSeparators(fileName)));
    return data;
}

// The last part of a stored file name, with either kind of separator (headers written on
// Windows hold backslashes).
QString StoredFilePart(const QString& stored)
{
    const qsizetype cut =
        std::max({stored.lastIndexOf(u'/'), stored.lastIndexOf(u'\\'), stored.lastIndexOf(u':')});
    return stored.mid(cut + 1);
}

bool IsDataModuleFile(const QString& path)
{
    const QFileInfo info(path);
    return IsDataModuleName(path) && info.isFile();
}

// The data-module file a header names: beside the report first, then as stored. Only a
// regular .KDM file qualifies; "" when there is none.
QString FindHeaderDataModule(const QString& reportFile, const QString& stored)
{
    if (stored.isEmpty())
        return {};
    const QDir reportDir = QFileInfo(reportFile).absoluteDir();
    const QString part = StoredFilePart(stored);
    if (!part.isEmpty()) {
        const QString beside = reportDir.absoluteFilePath(part);
        if (IsDataModuleFile(beside))
            return beside;
    }
    QString asStored = QDir::fromNativeSeparators(stored);
    if (QFileInfo(asStored).isRelative())
        asStored = reportDir.absoluteFilePath(asStored);
    if (IsDataModuleFile(asStored))
        return QFileInfo(asStored).absoluteFilePath();
    // Modules shipped with the program sit in its own folder.
    if (!part.isEmpty()) {
        const QString shipped = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(part);
        if (IsDataModuleFile(shipped))
            return shipped;
    }
    return {};
}

TComponent* FindApplicationComponent(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    for (TComponent* component : ApplicationComponents())
        if (component->Name().compare(name, Qt::CaseInsensitive) == 0)
            return component;
    return nullptr;
}

// Puts the global lookup back however the reading ends.
class TFindGlobalComponentScope
{
public:
    explicit TFindGlobalComponentScope(TFindGlobalComponentProc proc)
        : m_previous(SetFindGlobalComponent(std::move(proc)))
    {
    }
    ~TFindGlobalComponentScope() { SetFindGlobalComponent(std::move(m_previous)); }
    TFindGlobalComponentScope(const TFindGlobalComponentScope&) = delete;
    TFindGlobalComponentScope& operator=(const TFindGlobalComponentScope&) = delete;

private:
    TFindGlobalComponentProc m_previous;
};

// The stream's root must be a data module: a report renamed to .KDM is refused before any of
// its properties are set on the module.
void CheckDataModuleRoot(const QByteArray& binary)
{
    TBinaryInput input(binary);
    input.ReadSignature();
    const QString className = input.ReadHeader().className;
    const TComponentClass* cls = FindComponentClass(className);
    const bool isModule =
        className.compare(QLatin1String("TKelDataModule"), Qt::CaseInsensitive) == 0 ||
        (cls && cls->inheritsFrom(&TDataModule::staticMetaObject));
    if (!isModule)
        throw EReadError(QStringLiteral("The file holds a %1, not a data module").arg(className));
}

// What a report file's root is: the design window itself (our own files, and forms made
// elsewhere that hold a report), a report (files whose root is the report), or neither.
enum class TReportRoot { Window, Report, Other };

bool IsReportClass(const TComponentClass* cls)
{
    return cls && cls->inheritsFrom(&TQuickRep::staticMetaObject);
}

bool IsInsideReport(const TComponentClass& cls)
{
    return IsReportClass(&cls);
}

// Whether the objects from `input`'s position on, up to their end marker, hold a band, a report,
// or a report inside objects of classes we do not know.
struct TChildReports
{
    bool Band = false;
    bool Report = false;
    bool Inside = false;
};

TChildReports ScanRootChildren(TBinaryInput& input)
{
    TChildReports found;
    while (input.PeekByte() != 0) {
        const qsizetype at = input.Position();
        const TComponentClass* childClass = FindComponentClass(input.ReadHeader().className);
        found.Band = found.Band ||
                     (childClass && childClass->inheritsFrom(&TQRCustomBand::staticMetaObject));
        found.Report = found.Report || IsReportClass(childClass);
        input.SetPosition(at);
        if (!childClass && !found.Inside)
            found.Inside = FindInsideUnknown(input, 1, IsInsideReport).At >= 0;
        input.SetPosition(at);
        input.SkipObject(1);
    }
    return found;
}

// `reportChild`: the root holds a report of its own, so none is read from inside an object of
// another program.
TReportRoot ClassifyReportRoot(const QByteArray& data, qsizetype offset, const QString& windowClass,
                               QString& className, bool& reportChild)
{
    reportChild = false;
    TBinaryInput input(data, offset);
    input.ReadSignature();
    className = input.ReadHeader().className;
    const TComponentClass* cls = FindComponentClass(className);
    if (className.compare(windowClass, Qt::CaseInsensitive) == 0 ||
        (cls && !IsReportClass(cls) && cls->inheritsFrom(&TForm::staticMetaObject))) {
        // A window: damage found here is left for the reader to report.
        try {
            while (input.PeekByte() != 0) {
                input.ReadShortString();
                input.SkipValue(1);
            }
            input.ReadByte();
            reportChild = ScanRootChildren(input).Report;
        } catch (const EReadError&) {
        }
        return TReportRoot::Window;
    }
    if (IsReportClass(cls))
        return TReportRoot::Report;
    if (cls)
        return TReportRoot::Other;
    // A class of another program: its own lines and its children tell what it derives from.
    bool reportLines = false;
    while (input.PeekByte() != 0) {
        const QByteArray name = input.ReadShortString();
        reportLines = reportLines || name.startsWith("Page.") || name.startsWith("Functions.");
        input.SkipValue(1);
    }
    input.ReadByte();
    if (reportLines)
        return TReportRoot::Report;
    const TChildReports children = ScanRootChildren(input);
    if (children.Band)
        return TReportRoot::Report;
    reportChild = children.Report;
    return children.Report || children.Inside ? TReportRoot::Window : TReportRoot::Other;
}

// Reads the component stream at `offset` of `data` into the design window, and asks about
// what was kept; throws when the user stops at a question.
void ReadReportStream(TCustomKelDesignForm* form, const QByteArray& data, qsizetype offset)
{
    QString className;
    bool reportChild = false;
    const TReportRoot root =
        ClassifyReportRoot(data, offset, form->ClassName(), className, reportChild);
    if (root == TReportRoot::Other)
        throw EReadError(QStringLiteral("The file holds a %1, which is neither a report nor a "
                                        "window with a report; only reports can be opened here")
                             .arg(className));
    TKelReader reader(data, offset);
    if (root == TReportRoot::Report) {
        auto* report = new TQuickRep(form);
        report->setParent(form);
        reader.ReadRootInto(form, report);
        // Written back as the file's root, under its own class.
        form->ReportRoot = true;
        if (className != report->ClassName())
            report->Kept().ClassName = className;
    } else {
        // The window's report may stand inside a panel or the like of another program: the
        // first one found there is the window's, unless the window holds one of its own. The
        // objects around it are kept and written back around it.
        bool found = reportChild;
        reader.ReadInsideUnknown = [&found](const TComponentClass& cls) {
            if (found || !IsReportClass(&cls))
                return false;
            found = true;
            return true;
        };
        reader.ReadRootComponent(form);
        if (className.compare(form->ClassName(), Qt::CaseInsensitive) != 0)
            form->Kept().ClassName = className;
    }
    reader.AskAboutKept();
}

} // namespace

// --- header ---

TReportFileHead ParseReportFileHead(const QByteArray& data)
{
    TReportFileHead head;
    if (data.size() < ReportFileHeaderSize ||
        !data.startsWith(QByteArray::fromRawData(ReportFileHeader, ReportFileHeaderSize)))
        return head;
    auto need = [&data](qsizetype end, const char* what) {
        if (end > data.size())
            throw EReadError(
                QStringLiteral("The report file's header is damaged: the %1 runs past the end of "
                               "the file (%2 bytes needed, %3 there)")
                    .arg(QLatin1String(what))
                    .arg(end)
                    .arg(data.size()));
    };
    qsizetype at = ReportFileHeaderSize;
    need(at + 2, "version");
    head.Version = WordAt(data, at);
    at += 2;
    need(at + 2, "data-module name length");
    const quint16 nameLength = WordAt(data, at);
    at += 2;
    need(at + nameLength, "data-module name");
    head.DataModuleName = DecodeHeaderString(data.mid(at, nameLength));
    at += nameLength;
    need(at + 2, "data-module file name length");
    const quint16 fileLength = WordAt(data, at);
    at += 2;
    need(at + fileLength, "data-module file name");
    head.DataModuleFile = DecodeHeaderString(data.mid(at, fileLength));
    at += fileLength;
    head.Present = true;
    head.StreamOffset = at;
    return head;
}

QByteArray ReportFileHeadBytes(const QString& dmName, const QString& dmFile)
{
    const QByteArray name = EncodeHeaderString(dmName);
    const QByteArray file = EncodeHeaderString(dmFile);
    if (name.size() > 0xFFFF || file.size() > 0xFFFF)
        throw EWriteError(QStringLiteral("The data-module name or file name is too long for a "
                                         "report file header"));
    QByteArray out(ReportFileHeader, ReportFileHeaderSize);
    AppendWord(out, ReportFileVersion);
    AppendWord(out, quint16(name.size()));
    out.append(name);
    AppendWord(out, quint16(file.size()));
    out.append(file);
    return out;
}

bool IsTextReportName(const QString& fileName)
{
    return fileName.right(3).compare(QLatin1String("KTX"), Qt::CaseInsensitive) == 0;
}

bool IsReportName(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix.compare(QLatin1String("KTX"), Qt::CaseInsensitive) == 0 ||
           suffix.compare(QLatin1String("KRP"), Qt::CaseInsensitive) == 0;
}

bool IsDataModuleName(const QString& fileName)
{
    return QFileInfo(fileName).suffix().compare(QLatin1String("KDM"), Qt::CaseInsensitive) == 0;
}

// --- report files ---

QByteArray ReportFileBytes(TComponent* form, bool text, const QString& dmName,
                           const QString& dmFile)
{
    QByteArray out;
    if (!dmName.isEmpty())
        out = ReportFileHeadBytes(dmName, dmFile);
    QByteArray binary;
    TWriter writer(binary);
    // A report that was its file's root stays the root, holding what the window holds.
    auto* window = dynamic_cast<TCustomKelDesignForm*>(form);
    if (window && window->ReportRoot && window->Report)
        writer.WriteRootFrom(form, window->Report);
    else
        writer.WriteRootComponent(form);
    out.append(text ? SavedText(binary, QStringLiteral("report"),
                                QStringLiteral("Nothing was written; save it as a binary report "
                                               "(KRP) instead."))
                    : binary);
    return out;
}

bool WriteReportFile(TComponent* form, const QString& fileName, const QString& dmName,
                     const QString& dmFile)
{
    if (fileName.isEmpty())
        return false;
    const QByteArray bytes = ReportFileBytes(form, IsTextReportName(fileName), dmName, dmFile);
    const QString shown = QDir::toNativeSeparators(fileName);
    QSaveFile file(fileName);
    // Unbuffered: a short write (a full disk) shows in write()'s count instead of being lost in
    // a buffer flush that commit() does not check.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw Exception(QStringLiteral("The report cannot be saved as %1: %2.\nChoose another "
                                       "folder or file name.")
                            .arg(shown, file.errorString()));
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(QStringLiteral("The report cannot be saved as %1: %2.\nThe file that was "
                                       "there is unchanged; choose another folder or file name.")
                            .arg(shown, file.errorString()));
    return true;
}

bool ReadReportFile(TCustomKelDesignForm* form, const QString& fileName)
{
    if (!form || fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    const bool text = IsTextReportName(fileName);
    const QByteArray data = ReadWholeFile(fileName, QStringLiteral("report file"));
    const TReportFileHead head = ParseReportFileHead(data);
    if (head.Present && !head.DataModuleName.isEmpty()) {
        if (TComponent* found = FindApplicationComponent(head.DataModuleName)) {
            if (!qobject_cast<TKelDataModule*>(found->object())) {
                ShowMessage(QStringLiteral("DataModule %1 not loaded.").arg(head.DataModuleName) +
                            QStringLiteral("\nObject with the same name already loaded"));
                return false;
            }
        } else if (DataModuleLoader) {
            const QString moduleFile = FindHeaderDataModule(fileName, head.DataModuleFile);
            if (moduleFile.isEmpty()) {
                ShowMessage(
                    QStringLiteral("The report uses the data module %1, whose file %2 was not "
                                   "found beside the report or where it was saved.\nOpen the "
                                   "data module first, then the report.")
                        .arg(head.DataModuleName,
                             head.DataModuleFile.isEmpty()
                                 ? QStringLiteral("(never saved)")
                                 : QDir::toNativeSeparators(head.DataModuleFile)));
                return false;
            }
            if (!DataModuleLoader(ApplicationOwner(), QString(), moduleFile))
                return false;
        }
    }
    if (text)
        ReadReportStream(form, ObjectTextToBinary(data.mid(head.StreamOffset)), 0);
    else
        ReadReportStream(form, data, head.StreamOffset);
    // A report root has no window to name its data module: the header does.
    if (form->ReportRoot && !form->DataModule && head.Present) {
        TComponent* module = FindApplicationComponent(head.DataModuleName);
        if (module && qobject_cast<TKelDataModule*>(module->object()))
            form->DataModule = module;
    }
    return true;
}

// --- data-module files ---

bool ReadDataModuleFile(TKelDataModule* module, const QString& fileName)
{
    if (!module || fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    const QByteArray binary =
        ObjectTextToBinary(ReadWholeFile(fileName, QStringLiteral("data-module file")));
    try {
        CheckDataModuleRoot(binary);
        TFindGlobalComponentScope lookup(SavedFindGlobalComponent);
        TKelReader reader(binary);
        reader.ReadRootComponent(module);
        reader.AskAboutKept();
        module->FileName = QFileInfo(fileName).absoluteFilePath();
        return true;
    } catch (const std::exception& e) {
        // Nothing half-read stays in the module.
        module->DestroyComponents();
        ShowMessage(QStringLiteral("DataModule can't be loaded") + QLatin1Char('\n') +
                    QString::fromUtf8(e.what()));
    }
    return false;
}

bool WriteDataModuleFile(TKelDataModule* module, const QString& fileName)
{
    if (!module || fileName.isEmpty())
        return false;
    QByteArray binary;
    TWriter writer(binary);
    writer.WriteRootComponent(module);
    const QByteArray text =
        SavedText(binary, QStringLiteral("data module"), QStringLiteral("Nothing was written."));
    const QString shown = QDir::toNativeSeparators(fileName);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        file.write(text) != text.size() || !file.commit())
        throw Exception(QStringLiteral("The data module cannot be saved as %1: %2.\nThe file that "
                                       "was there is unchanged; choose another folder or file "
                                       "name.")
                            .arg(shown, file.errorString()));
    module->FileName = QFileInfo(fileName).absoluteFilePath();
    return true;
}

TKelDataModule* LoadDataModule(TComponent* owner, const QString& dir, const QString& fileName)
{
    auto module = std::make_unique<TKelDataModule>(owner);
    QString path = QDir(dir.isEmpty() ? QDir::currentPath() : dir).absoluteFilePath(fileName);
    if (!IsDataModuleFile(path) && !fileName.isEmpty()) {
        const QString shipped = QDir(QCoreApplication::applicationDirPath())
                                    .absoluteFilePath(QFileInfo(fileName).fileName());
        if (IsDataModuleFile(shipped))
            path = shipped;
    }
    bool result = false;
    try {
        if (!IsDataModuleFile(path))
            ShowMessage(QStringLiteral("The data-module file %1 was not found.\nCheck the name and "
                                       "the folder, then open it again.")
                            .arg(QDir::toNativeSeparators(path)));
        else
            result = ReadDataModuleFile(module.get(), path);
    } catch (const std::exception& e) {
        ShowMessage(QString::fromUtf8(e.what()));
        result = false;
    }
    // Owned by `owner` from here on.
    return result ? module.release() : nullptr;
}

bool LoadDataModuleFile(TComponent* owner, const QString& dir, const QString& fileName)
{
    return LoadDataModule(owner, dir, fileName) != nullptr;
}

// --- global lookup ---

TComponent* KelFindGlobalComponent(const QString& name)
{
    if (TComponent* found = FindApplicationComponent(name))
        return found;
    return SavedFindGlobalComponent ? SavedFindGlobalComponent(name) : nullptr;
}

void InitReportFiles()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    SavedFindGlobalComponent = SetFindGlobalComponent(KelFindGlobalComponent);
    RegisterClass<TKelDataModule>();
}
