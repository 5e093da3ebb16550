/*
 * Runs the same print tests inside RunWithPostgresServer under the PGDEMO alias, with QTest's
 * result as the callback's return value.
 */
#include "paramprinttests.h"

#include "../../platform/db/pgserver.h"

#include <QApplication>
#include <QtTest>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return RunWithPostgresServer(argc, argv, QStringLiteral("PGDEMO"), [&](TPostgresServer&) {
        TParamPrintTests tests(QStringLiteral("PGDEMO"));
        return QTest::qExec(&tests, argc, argv);
    });
}
