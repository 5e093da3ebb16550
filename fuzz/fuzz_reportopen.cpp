// The road of a report file from disk to paper: opened in a design window as File Open does
// and painted there, its rich texts taken through the rich-text editor and back, printed to PDF
// as the Print command does (print conditions, parameters, the data, the print and the PDF
// answer), previewed with the preview's first page painted, and saved back as text and binary.
// Every question is answered "go on".

#include "fuzzsupport.h"

#include "design/designform.h"
#include "design/formbase.h"
#include "design/reportfile.h"
#include "editors/rtfeditor.h"
#include "platform/components/application.h"
#include "platform/components/exceptions.h"
#include "platform/components/objecttext.h"
#include "platform/report/qrrichtext.h"
#include "platform/report/quickrep.h"
#include "platform/richtext/rtfreader.h"
#include "shell/printcommands.h"
#include "shell/startup.h"

#include <QApplication>
#include <QFile>
#include <QTextDocument>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzStartApplication(argc, argv);
    InitializeUnits();
    static TApplication application;
    // A data module named in a header is never looked for: each input stands alone.
    DataModuleLoader = [](TComponent*, const QString&, const QString&) { return false; };
    return 0;
}

namespace {

// The File menu tells the forms apart by extension; here the content does: the binary
// signature or a resource header where the stream starts (after a file header, if any).
bool looksBinary(const QByteArray& bytes)
{
    qsizetype offset = 0;
    try {
        offset = ParseReportFileHead(bytes).StreamOffset;
    } catch (const Exception&) {
    }
    return IsBinaryComponentStream(bytes, offset) || bytes.mid(offset, 2) == "\xff\x0a";
}

// What OK in the rich-text editor does to a report's rich texts (the first few: each costs an
// editor): the text shown, painted and written back as RTF, which must read again.
void EditRichTexts(TfrmKelDesign* form)
{
    constexpr int MostEdited = 3;
    int edited = 0;
    for (TQRRichText* rich : form->findChildren<TQRRichText*>()) {
        if (++edited > MostEdited)
            break;
        TfrmRTFEdit editor(ApplicationOwner());
        (void)editor.SetRichText(rich->RichText(), QApplication::font());
        FuzzShowAndPaint(&editor);
        const QString written = editor.RichText();
        const TRtfReadResult again = ReadRichText(written);
        if (!again.error.isEmpty())
            FuzzFail("the editor's RTF cannot be read again", again.error);
        (void)rich->SetRichText(written);
    }
}

// One run of the Print (false) or Preview (true) command.
void RunReport(TfrmKelDesign* form, bool preview)
{
    TKelPrintRun run(form);
    try {
        run.PrepareBands();
        run.Execute(preview);
    } catch (const Exception&) {
        // The command shows the message; a report that was read must not crash.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    const QString path = FuzzWriteFile(looksBinary(bytes) ? QStringLiteral("report.KRP")
                                                          : QStringLiteral("report.KTX"),
                                       data, size);
    QFile::remove(FuzzDir() + QStringLiteral("/print.pdf"));
    auto* form = new TfrmKelDesign(Application);
    if (form->LoadFromFile(path) && form->Report) {
        FuzzShowAndPaint(form);
        EditRichTexts(form);
        RunReport(form, false);
        // The dialog handler shows and paints the preview window.
        RunReport(form, true);
        // Saving may refuse (a kept name the text cannot hold) but never writes wrong text.
        QByteArray text;
        try {
            text = ReportFileBytes(form, true, {}, {});
        } catch (const Exception&) {
        }
        if (!text.isEmpty()) {
            try {
                (void)ObjectTextToBinary(text);
            } catch (const EReadError& e) {
                FuzzFail("a report saved as text cannot be read again", e.Message());
            }
        }
        try {
            (void)ReportFileBytes(form, false, {}, {});
        } catch (const Exception&) {
        }
    }
    delete form;
    return 0;
}
