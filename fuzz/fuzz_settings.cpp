// The settings reader: a settings file of any content is read, walked and written back.

#include "fuzzsupport.h"

#include "platform/settings/reginifile.h"

#include <QFile>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzStartApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString name = FuzzWriteFile(QStringLiteral("fuzz.ini"), data, size);
    QFile::remove(name + QStringLiteral(".damaged"));
    TRegIniFile ini(name);
    for (const QString& section : ini.ReadSections())
        for (const QString& ident : ini.ReadSection(section))
            (void)ini.ReadString(section, ident, QString());
    ini.WriteString(QStringLiteral("Config"), QStringLiteral("GridX"), QStringLiteral("10"));
    (void)ini.UpdateFile();
    return 0;
}
