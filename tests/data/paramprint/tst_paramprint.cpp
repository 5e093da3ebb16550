/*
 * Runs the print tests once against DEMO and returns QTest's result.
 */
#include "paramprinttests.h"

#include <QApplication>
#include <QtTest>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TParamPrintTests tests(QStringLiteral("DEMO"));
    return QTest::qExec(&tests, argc, argv);
}
