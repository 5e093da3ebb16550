/*
 * Carries out the rich-text editor's file and clipboard commands. The document's modified flag
 * decides whether the user is asked to save, and FDocName whether a save needs a file dialog
 * first. Results travel upwards as booleans: a false from SaveDocument passes through FileSave and
 * AskSaveChanges and stops FileOpen before its dialog. Name and modified flag change only after a
 * load or save has gone through.
 */
#include "editors/rtfeditor.h"

#include "platform/components/windows1252.h"
#include "platform/dialogs/dialogs.h"
#include "platform/richtext/rtfreader.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// Files the editor opens: rich texts are small; anything far larger is no report text.
constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

QString DecodeFile(const QByteArray& bytes)
{
    // RTF is 8-bit in the Windows code page; other text is UTF-8 when it decodes as such.
    if (IsRichText(QString::fromLatin1(bytes.left(64))))
        return FromWindows1252(bytes);
    // Stateless makes a sequence cut off at the end of the file an error too, instead of being
    // held back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? FromWindows1252(bytes) : text;
}

} // namespace

// True means the current text may be replaced: it was unmodified, has been saved, or the user gave
// it up.
bool TfrmRTFEdit::AskSaveChanges()
{
    if (!Editor->document()->isModified())
        return true;
    switch (MessageDlg(QStringLiteral("Save changes to %1?").arg(FDocName), mtConfirmation,
                       mbYesNoCancel)) {
    case mrYes:
        // A cancelled or failed save keeps the text: the command that asked stops.
        return FileSave();
    case mrNo:
        return true;
    default:
        return false;
    }
}

void TfrmRTFEdit::FileOpen()
{
    if (!AskSaveChanges())
        return;
    TFileRequest request;
    request.kind = TFileRequest::Open;
    request.initialDir = FProgramDir;
    request.fileMustExist = true;
    request.offerReadOnly = true;
    const TFileAnswer answer = FileDialog(request);
    // The read-only choice is applied only once the file is loaded; after a failed open the old
    // text keeps its mode. A later file opened without it can be edited again.
    if (answer.accepted && !answer.fileName().isEmpty() && OpenDocument(answer.fileName()))
        Editor->setReadOnly(answer.readOnly);
}

bool TfrmRTFEdit::OpenDocument(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageDlg(QStringLiteral("Cannot open %1: %2").arg(fileName, file.errorString()), mtError,
                   mbOK);
        return false;
    }
    // Refused before the text is replaced; exactly 16777216 bytes still pass.
    if (file.size() > MaxFileSize) {
        MessageDlg(QStringLiteral("Cannot open %1: the file is larger than %2 MB, too large for "
                                  "a report text.")
                       .arg(fileName)
                       .arg(MaxFileSize / (1024 * 1024)),
                   mtError, mbOK);
        return false;
    }
    // The current default font is handed on, so the new file's unformatted text looks like the old
    // one's.
    const QString error =
        SetRichText(DecodeFile(file.readAll()), Editor->document()->defaultFont());
    SetDocName(fileName);
    Editor->setFocus();
    Editor->document()->setModified(false);
    ShowModifiedState(false);
    if (!error.isEmpty())
        MessageDlg(QStringLiteral("%1 could not be read completely: %2. The editor shows what "
                                  "could be read.")
                       .arg(fileName, error),
                   mtWarning, mbOK);
    // A partly read file counts as opened, since its text and name have already replaced the
    // former ones.
    return true;
}

bool TfrmRTFEdit::SaveDocument(const QString& fileName)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // save leaves the existing file whole.
    QSaveFile file(fileName);
    const QByteArray bytes = RichText().toLatin1();
    // The order matters: each step runs only if the one before succeeded, and a short write counts
    // as a failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        MessageDlg(QStringLiteral("Cannot save %1: %2").arg(fileName, file.errorString()), mtError,
                   mbOK);
        return false;
    }
    SetDocName(fileName);
    Editor->document()->setModified(false);
    ShowModifiedState(false);
    return true;
}

bool TfrmRTFEdit::FileSave()
{
    if (FDocName != UntitledName())
        return SaveDocument(FDocName);
    return FileSaveAs();
}

bool TfrmRTFEdit::FileSaveAs()
{
    TFileRequest request;
    request.kind = TFileRequest::Save;
    request.initialDir = FProgramDir;
    const TFileAnswer answer = FileDialog(request);
    if (!answer.accepted || answer.fileName().isEmpty())
        return false;
    const QString fileName = answer.fileName();
    // No and Cancel both give false, so a command waiting on this save stops as well.
    if (QFileInfo::exists(fileName) &&
        MessageDlg(QStringLiteral("OK to overwrite %1").arg(fileName), mtConfirmation,
                   mbYesNoCancel) != mrYes)
        return false;
    return SaveDocument(fileName);
}

void TfrmRTFEdit::EditUndo()
{
    Editor->undo();
}

// QTextEdit ignores cut and paste while read-only; copying still works.
void TfrmRTFEdit::EditCut()
{
    Editor->cut();
}

void TfrmRTFEdit::EditCopy()
{
    Editor->copy();
}

void TfrmRTFEdit::EditPaste()
{
    Editor->paste();
}
