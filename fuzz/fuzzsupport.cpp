#include "fuzzsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

QTemporaryDir& privateDir()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kel-fuzz-XXXXXX"));
    return dir;
}

} // namespace

void FuzzStartApplication(int* argc, char*** argv)
{
    if (QCoreApplication::instance())
        return;
    // Before the application exists, so that Qt and the program look only here.
    const QByteArray dir = privateDir().path().toLocal8Bit();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", dir + "/config");
    qputenv("XDG_DATA_HOME", dir + "/data");
    qputenv("XDG_CACHE_HOME", dir + "/cache");
    qputenv("XDG_RUNTIME_DIR", dir);
    // Warnings of damaged input would drown libFuzzer's own output.
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
    // Qt takes the arguments it knows out of argv: it gets none of libFuzzer's.
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argc > 0 ? (*argv)[0] : const_cast<char*>("fuzz")), nullptr};
    // Lives until the process ends: torn down from exit handlers, after the toolkit's own
    // statics of the input devices that shown windows made, it would crash.
    static QApplication* application = new QApplication(qtArgc, qtArgv);
    (void)application;
    static TFuzzDialogHandler dialogs;
    SetDialogHandler(&dialogs);
}

QString FuzzDir()
{
    return privateDir().path();
}

QString FuzzWriteFile(const QString& name, const uint8_t* data, size_t size)
{
    const QString path = FuzzDir() + QLatin1Char('/') + name;
    FuzzWriteFileTo(path, data, size);
    return path;
}

void FuzzWriteFileTo(const QString& path, const uint8_t* data, size_t size)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        FuzzFail("cannot write the input file", path);
}

void FuzzShowAndPaint(QWidget* window)
{
    window->show();
    // The expose of the new window, then the updates its layout posted.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void FuzzFail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "fuzz target: %s\n%s\n", what, detail.toLocal8Bit().constData());
    std::abort();
}

namespace {

// KEL_FUZZ_VERBOSE=1 shows what an input made the program ask, for replaying a finding.
void Trace(const char* kind, const QString& text)
{
    static const bool verbose = qEnvironmentVariableIntValue("KEL_FUZZ_VERBOSE") != 0;
    if (verbose)
        std::fprintf(stderr, "[%s] %s\n", kind, text.toLocal8Bit().constData());
}

} // namespace

TModalResult TFuzzDialogHandler::Message(const TMessageRequest& request)
{
    Trace("message", request.text);
    // Not Retry: the same failure would ask again and again.
    for (TMsgDlgBtn button : {mbIgnore, mbOK, mbYes})
        if (request.buttons.testFlag(button))
            return ButtonResult(button);
    return mrCancel;
}

TFileAnswer TFuzzDialogHandler::File(const TFileRequest& request)
{
    Trace("file", request.caption);
    if (request.kind != TFileRequest::Save)
        return {};
    return {true, {FuzzDir() + QStringLiteral("/print.pdf")}, 1};
}

std::optional<QColor> TFuzzDialogHandler::Color(const QColor&)
{
    return std::nullopt;
}

std::optional<QFont> TFuzzDialogHandler::Font(const QFont&)
{
    return std::nullopt;
}

bool TFuzzDialogHandler::Printer(QPrinter& printer, TPrinterDialogKind)
{
    Trace("printer", {});
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(FuzzDir() + QStringLiteral("/print.pdf"));
    return true;
}

TModalResult TFuzzDialogHandler::ShowModal(QWidget* form)
{
    Trace("modal", form ? form->objectName() : QString());
    if (form) {
        FuzzShowAndPaint(form);
        form->hide();
    }
    return mrCancel;
}
