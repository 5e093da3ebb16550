// The settings file of any content: read, walked and written back by the ini reader, then
// taken through a whole start of the program (the main window's LoadSettings and its painting,
// File New with the stored report defaults, the aliases) and written back at exit.

#include "fuzzsupport.h"

#include "design/classregistry.h"
#include "design/designform.h"
#include "design/kelbasic.h"
#include "design/regclasses.h"
#include "platform/components/application.h"
#include "platform/components/exceptions.h"
#include "platform/db/session.h"
#include "platform/settings/reginifile.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"

#include <QFile>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzStartApplication(argc, argv);
    InitializeUnits();
    return 0;
}

namespace {

void ReadAndWriteBack(const QString& name)
{
    TRegIniFile ini(name);
    for (const QString& section : ini.ReadSections())
        for (const QString& ident : ini.ReadSection(section))
            (void)ini.ReadString(section, ident, QString());
    ini.WriteString(QStringLiteral("Config"), QStringLiteral("GridX"), QStringLiteral("10"));
    (void)ini.UpdateFile();
}

// A start of the program on these settings and its end, which writes them.
void StartAndStop()
{
    // What the last input's run moved on the component bar and set in the design settings
    // goes: each start reads from the built-in state.
    ClearClassRegistry();
    RegisterKelStartupClasses();
    ResetDesignSettings();
    auto application = std::make_unique<TApplication>();
    CreateLongLivedForms(*application);
    if (!frmKelmar)
        FuzzFail("the main window was not made");
    FuzzShowAndPaint(frmKelmar);
    frmKelmar->KelNewClick();
    if (TCustomKelDesignForm* form = frmKelmar->ActiveDesignForm)
        FuzzShowAndPaint(form);
    for (const QString& alias : Session().GetDatabaseNames()) {
        try {
            (void)Session().GetAliasParams(alias);
        } catch (const Exception&) {
            // An alias without its settings is refused by name; that is all.
        }
    }
    application.reset();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString name = FuzzWriteFile(QStringLiteral("fuzz.ini"), data, size);
    QFile::remove(name + QStringLiteral(".damaged"));
    ReadAndWriteBack(name);

    // The same bytes as the program's own settings file.
    const QString settings = TRegIniFile::DefaultFileName();
    QFile::remove(settings + QStringLiteral(".damaged"));
    FuzzWriteFileTo(settings, data, size);
    StartAndStop();
    return 0;
}
