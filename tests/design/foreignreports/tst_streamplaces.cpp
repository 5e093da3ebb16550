// What another program's report file holds is written back where it stood: objects of classes
// this program does not know between the siblings they stood between, and saving twice gives
// the same file.

#include "../reportfilefixture.h"
#include "foreignfiles.h"

#include "design/designform.h"
#include "platform/components/objecttext.h"
#include "platform/dialogs/scripteddialoghandler.h"

#include <QtTest>

using namespace foreignfiles;

namespace {

// The objects of a band, one letter each: S a label of ours, U an object of a class this
// program does not know (with a child of its own).
QByteArray bandObjects(const QByteArray& letters)
{
    QByteArray out;
    int number = 0;
    for (const char letter : letters) {
        const QByteArray name = QByteArray(1, letter) + QByteArray::number(++number);
        if (letter == 'S')
            out += "      object " + name +
                   ": TQRLabel\n"
                   "        Left = " +
                   QByteArray::number(number * 10) +
                   "\n"
                   "        Caption = '" +
                   name + "'\n      end\n";
        else
            out += "      object " + name +
                   ": TXLSparkLine\n"
                   "        Points = 3\n"
                   "        object " +
                   name + "Dot: TXLDot\n        end\n      end\n";
    }
    return out;
}

// A saved file from its first object below the root on.
QByteArray components(const QByteArray& bytes)
{
    const qsizetype text = bytes.indexOf("\n  object ");
    return text >= 0 ? bytes.mid(text) : bytes.mid(bytes.indexOf("\x09TQuickRep"));
}

} // namespace

class TestStreamPlaces : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void keptObjectsStayBetweenTheirSiblings_data();
    void keptObjectsStayBetweenTheirSiblings();

private:
    // Opens `file` (text or binary) and saves it; the saved bytes.
    QByteArray openAndSave(const QByteArray& file, bool binary, const QString& name);

    TReportFileFixture m_files;
};

void TestStreamPlaces::initTestCase()
{
    m_files.Init();
}

void TestStreamPlaces::cleanup()
{
    m_files.FreeWindows();
}

QByteArray TestStreamPlaces::openAndSave(const QByteArray& file, bool binary, const QString& name)
{
    const QString suffix = binary ? QStringLiteral(".KRP") : QStringLiteral(".KTX");
    const QString path = m_files.Path(name + suffix);
    writeBytes(path, file);
    TScriptedDialogHandler dialogs;
    for (int i = 0; i < 10; ++i)
        dialogs.AnswerMessage(mrOk);
    TfrmKelDesign* form = m_files.NewWindow();
    if (!form->LoadFromFile(path))
        return {};
    const QString saved = m_files.Path(name + QStringLiteral("-saved") + suffix);
    const bool written = form->SaveToFile(saved);
    // The next window is the only one again, so it keeps the stored name.
    m_files.FreeWindows();
    return written ? fileBytes(saved) : QByteArray();
}

void TestStreamPlaces::keptObjectsStayBetweenTheirSiblings_data()
{
    QTest::addColumn<QByteArray>("letters");
    for (const char* letters : {"SUS", "SUUS", "SUUUS", "SUUSUS", "USS", "UUS", "UUUSUS", "SSU",
                                "SUU", "SUSUUU", "UU", "USUUSUUUS"})
        QTest::newRow(letters) << QByteArray(letters);
}

void TestStreamPlaces::keptObjectsStayBetweenTheirSiblings()
{
    QFETCH(QByteArray, letters);
    const QByteArray file = windowFile(LabelHead + BandSize + bandObjects(letters) + "    end\n");
    for (const bool binary : {false, true}) {
        auto asText = [binary](const QByteArray& bytes) {
            return binary ? ObjectBinaryToText(bytes) : bytes;
        };
        const QByteArray saved =
            openAndSave(binary ? ObjectTextToBinary(file) : file, binary, QStringLiteral("kept"));
        QVERIFY(!saved.isEmpty());
        QCOMPARE(objectLines(asText(saved)), objectLines(file));
        // The window itself stands where the window system put it; what it holds is the same.
        QCOMPARE(components(openAndSave(saved, binary, QStringLiteral("again"))),
                 components(saved));
    }
}

QTEST_MAIN(TestStreamPlaces)
#include "tst_streamplaces.moc"
