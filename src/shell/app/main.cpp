#include "shell/startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("Brisko"));
    app.setApplicationName(QStringLiteral("QrKelmar"));
    // The windows carry their own captions; an empty display name keeps the toolkit from
    // appending the program's name to each of them.
    app.setApplicationDisplayName(QString());
    return RunKelmar();
}
