// The road of a report file from disk to paper: opened in a design window as File Open does,
// prepared and printed to PDF in memory. Every question is answered by a script.

#include "fuzzsupport.h"

#include "design/designform.h"
#include "design/kelbasic.h"
#include "design/regclasses.h"
#include "design/reportfile.h"
#include "platform/components/application.h"
#include "platform/dialogs/scripteddialoghandler.h"
#include "platform/report/engine.h"
#include "platform/report/qrprinter.h"
#include "platform/report/quickrep.h"

#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <memory>

namespace {
QTemporaryDir* Folder()
{
    static QTemporaryDir folder;
    return &folder;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::EnsureApplication();
    InitKelBasic();
    RegisterKelStartupClasses();
    InitReportFiles();
    static TApplication application;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the form: odd for binary, even for text.
    const bool binary = size > 0 && (data[0] & 1);
    const QString name =
        Folder()->filePath(binary ? QStringLiteral("fuzz.KRP") : QStringLiteral("fuzz.KTX"));
    {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(fuzzsupport::Bytes(data, size));
    }
    TScriptedDialogHandler dialogs;
    for (int i = 0; i < 64; ++i)
        dialogs.AnswerMessage(mrOk);
    auto* form = new TfrmKelDesign(Application);
    if (form->LoadFromFile(name) && form->Report) {
        TQRReportEngine engine(form->Report);
        if (engine.Prepare() || engine.Pages().PageCount() > 0) {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            writer.setResolution(72);
            QString error;
            QRRenderPages(engine.Pages(), writer, TQROutputOptions(), &error);
        }
    }
    delete form;
    return 0;
}
