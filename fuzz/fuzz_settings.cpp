// The settings reader: a settings file of any content is read, walked and written back.

#include "fuzzsupport.h"

#include "platform/settings/reginifile.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("fuzz.ini"));
    QFile::remove(name + QStringLiteral(".damaged"));
    {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(fuzzsupport::Bytes(data, size));
    }
    TRegIniFile ini(name);
    for (const QString& section : ini.ReadSections())
        for (const QString& ident : ini.ReadSection(section))
            (void)ini.ReadString(section, ident, QString());
    ini.WriteString(QStringLiteral("Config"), QStringLiteral("GridX"), QStringLiteral("10"));
    (void)ini.UpdateFile();
    return 0;
}
