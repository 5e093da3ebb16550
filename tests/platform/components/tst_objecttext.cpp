#include "fixtureforms.h"
#include "platform/components/exceptions.h"
#include "platform/components/objecttext.h"

#include <QTest>

class TestObjectText : public QObject
{
    Q_OBJECT

private slots:
    void textFixtureRoundTrip_data();
    void textFixtureRoundTrip();
    void binaryFixtureRoundTrip_data();
    void binaryFixtureRoundTrip();
};

void TestObjectText::textFixtureRoundTrip_data()
{
    QTest::addColumn<QString>("file");
    for (const QString& file : fixtureforms::allFiles())
        if (!fixtureforms::isBinary(fixtureforms::read(file)))
            QTest::newRow(qPrintable(file)) << file;
}

void TestObjectText::textFixtureRoundTrip()
{
    QFETCH(QString, file);
    const QByteArray text = fixtureforms::withLf(fixtureforms::read(file));
    QByteArray binary;
    try {
        binary = ObjectTextToBinary(text);
    } catch (const Exception& e) {
        QFAIL(qPrintable(e.Message()));
    }
    const QByteArray back = ObjectBinaryToText(binary);
    if (back != text) {
        const QList<QByteArray> a = text.split('\n'), b = back.split('\n');
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
            if (a[i] != b[i])
                QFAIL(qPrintable(QStringLiteral("line %1:\n%2\n%3")
                                     .arg(i + 1)
                                     .arg(QString::fromLatin1(a[i]), QString::fromLatin1(b[i]))));
        QCOMPARE(b.size(), a.size());
    }
}

void TestObjectText::binaryFixtureRoundTrip_data()
{
    QTest::addColumn<QString>("file");
    for (const QString& file : fixtureforms::allFiles())
        if (fixtureforms::isBinary(fixtureforms::read(file)))
            QTest::newRow(qPrintable(file)) << file;
}

void TestObjectText::binaryFixtureRoundTrip()
{
    QFETCH(QString, file);
    const QByteArray binary = fixtureforms::resourceData(fixtureforms::read(file));
    QVERIFY(IsBinaryComponentStream(binary));
    QByteArray text;
    try {
        QCOMPARE(ObjectBinaryToText(binary, 0, text), binary.size());
        QCOMPARE(ObjectTextToBinary(text), binary);
    } catch (const Exception& e) {
        QFAIL(qPrintable(e.Message()));
    }
}

QTEST_GUILESS_MAIN(TestObjectText)
#include "tst_objecttext.moc"
