#include "demotests.h"

#include "platform/db/session.h"

#include <QCoreApplication>
#include <QtTest>

// The demo database through the built-in alias DEMO.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TDemoDataTests tests(QString::fromLatin1(TSession::DemoAliasName));
    return QTest::qExec(&tests, argc, argv);
}
