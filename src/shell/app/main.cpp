/*
 * Creates the application object and names it, then leaves the run to RunKelmar.
 */
#include "shell/startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("Brisko"));
    app.setApplicationName(QStringLiteral("QrKelmar"));
    return RunKelmar();
}
