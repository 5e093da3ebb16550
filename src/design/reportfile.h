#pragma once

// Report files (the component stream of a design window, text "KTX" or binary "KRP", with an
// optional header naming the report's data module) and data-module files (the text component
// stream of a TKelDataModule, "KDM").

#include "platform/components/reader.h"

#include <QByteArray>
#include <QString>
#include <functional>

class TComponent;
class TCustomKelDesignForm;
class TKelDataModule;

// The header: these 11 characters, the version word, then two length-prefixed strings (the
// data module's name and its file name), all little-endian.
inline constexpr char ReportFileHeader[] = "Kelmar File";
inline constexpr qsizetype ReportFileHeaderSize = 11;
inline constexpr quint16 ReportFileVersion = 2;
// Report and data-module files larger than this are refused before anything is read.
inline constexpr qint64 MaxReportFileSize = 64 * 1024 * 1024;

struct TReportFileHead
{
    bool Present = false;
    quint16 Version = 0;
    QString DataModuleName;
    QString DataModuleFile;
    // Where the component stream starts.
    qsizetype StreamOffset = 0;
};

// The header of `data`, when it starts with one (exactly "Kelmar File", case matters). Throws
// EReadError when its length words run past the data.
TReportFileHead ParseReportFileHead(const QByteArray& data);
// The header bytes for a module `dmName` stored in `dmFile`.
QByteArray ReportFileHeadBytes(const QString& dmName, const QString& dmFile);
// The file is a text report: its name ends in "KTX", without regard to case.
bool IsTextReportName(const QString& fileName);
// The name has a report extension, "KTX" or "KRP", without regard to case.
bool IsReportName(const QString& fileName);
// The name is that of a data-module file: extension "KDM", without regard to case.
bool IsDataModuleName(const QString& fileName);

// The bytes of a report file holding `form`, with a header when `dmName` is not empty.
QByteArray ReportFileBytes(TComponent* form, bool text, const QString& dmName,
                           const QString& dmFile);
// Writes the report file through a temporary file that replaces `fileName` only once it is
// complete. False for an empty name; a failure throws Exception saying what failed, and the
// file that was there is left as it was.
bool WriteReportFile(TComponent* form, const QString& fileName, const QString& dmName,
                     const QString& dmFile);
// Reads a report file into `form` (already emptied). False for a null form, an empty name, a
// missing file, a header naming something that is no data module (after saying so) and a
// module the loader could not load (the loader says why). Stream errors throw.
bool ReadReportFile(TCustomKelDesignForm* form, const QString& fileName);

// Reads a data-module file into `module`; its FileName becomes `fileName`. False for an empty
// name or a missing file; a failure while reading says "DataModule can't be loaded" and leaves
// the module empty. Text that is no component text throws.
bool ReadDataModuleFile(TKelDataModule* module, const QString& fileName);
// Writes `module` as a data-module file (its text component stream) through a temporary file;
// the module's FileName becomes `fileName`. False for an empty name; a failure throws Exception
// and leaves the file that was there as it was.
bool WriteDataModuleFile(TKelDataModule* module, const QString& fileName);
// The default DataModuleLoader: a new TKelDataModule owned by `owner`, read from `fileName`
// (relative names are taken in `dir`, else in the current directory); freed again when it could
// not be read. Failures are shown.
bool LoadDataModuleFile(TComponent* owner, const QString& dir, const QString& fileName);
// The same, giving the module it read (null when it could not). A bare or relative name not
// found in `dir` is also looked for in the program's folder.
TKelDataModule* LoadDataModule(TComponent* owner, const QString& dir, const QString& fileName);

// Loads the data module a report header names when it is not loaded yet (the data window
// installs one that also opens the module's window).
using TDataModuleLoader =
    std::function<bool(TComponent* owner, const QString& dir, const QString& fileName)>;
extern TDataModuleLoader DataModuleLoader;

// The global component lookup: the application's components by name, without regard to case,
// then the lookup that was installed before.
TComponent* KelFindGlobalComponent(const QString& name);
extern TFindGlobalComponentProc SavedFindGlobalComponent;

// Installs KelFindGlobalComponent (keeping the previous lookup) and registers the data-module
// class for streaming. Runs once at start-up.
void InitReportFiles();
