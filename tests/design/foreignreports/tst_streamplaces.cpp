// What another program's report file holds is written back where it stood: objects of classes
// this program does not know between the siblings they stood between, objects of an inherited
// form under their "inherited" or "inline" keyword and "[n]" index with only what the file held
// for them; saving twice gives the same file.

#include "../reportfilefixture.h"
#include "foreignfiles.h"

#include "design/designform.h"
#include "platform/components/objecttext.h"
#include "platform/dialogs/scripteddialoghandler.h"
#include "platform/report/qrlabels.h"
#include "platform/report/quickrep.h"

#include <QtTest>
#include <functional>

using namespace foreignfiles;

namespace {

// Objects one letter each, indented by `indent`: S an object of ours (`known`, a class with
// Left), U an object of a class this program does not know (with a child of its own).
QByteArray objectRun(const QByteArray& letters, const QByteArray& known, int indent)
{
    const QByteArray pad(indent, ' ');
    QByteArray out;
    int number = 0;
    for (const char letter : letters) {
        const QByteArray name = QByteArray(1, letter) + QByteArray::number(++number);
        if (letter == 'S')
            out += pad + "object " + name + ": " + known + "\n" + pad +
                   "  Left = " + QByteArray::number(number * 10) + "\n" + pad + "end\n";
        else
            out += pad + "object " + name + ": TXLSparkLine\n" + pad + "  Points = 3\n" + pad +
                   "  object " + name + "Dot: TXLDot\n" + pad + "  end\n" + pad + "end\n";
    }
    return out;
}

// A saved file from its first object below the root on.
QByteArray components(const QByteArray& bytes)
{
    const qsizetype text = bytes.indexOf("\n  object ");
    return text >= 0 ? bytes.mid(text) : bytes.mid(bytes.indexOf("\x09TQuickRep"));
}

const QByteArray TitleSize = "        Size.Values = (\n"
                             "          44.979166666666670000\n"
                             "          211.666666666666700000\n"
                             "          21.166666666666670000\n"
                             "          568.854166666666800000)\n";

// A form that describes only what differs from its ancestor, which is not here; qrExport is of a
// class this program does not know.
const QByteArray InheritedForm = "inherited frmInvoice: TfrmInvoice\n"
                                 "  Caption = 'Invoice'\n"
                                 "  inherited QRInvoice: TQuickRep\n"
                                 "    Tag = 1\n"
                                 "    DataSet = cdsInvoice\n"
                                 "    Functions.DATA = (\n"
                                 "      '0'\n"
                                 "      '0'\n"
                                 "      #39#39)\n"
                                 "    Units = Native\n"
                                 "    inherited qrbFooter: TQRBand\n"
                                 "      Size.Values = (\n"
                                 "        105.833333333333300000\n"
                                 "        1899.708333333333000000)\n"
                                 "      inherited qrsDate: TQRSysData\n" +
                                 TitleSize +
                                 "        FontSize = 8\n"
                                 "      end\n"
                                 "      inherited qrlTitle: TQRLabel\n" +
                                 TitleSize +
                                 "        Caption = 'Invoice'\n"
                                 "        FontSize = 10\n"
                                 "      end\n"
                                 "      object qrlNote: TQRLabel [2]\n"
                                 "        Left = 10\n"
                                 "        Top = 4\n"
                                 "        Width = 60\n"
                                 "        Height = 17\n"
                                 "        AutoSize = False\n"
                                 "        Caption = 'Note'\n"
                                 "      end\n"
                                 "    end\n"
                                 "    object qrbTitle: TQRBand [0]\n"
                                 "      Height = 40\n"
                                 "      BandType = rbTitle\n"
                                 "    end\n"
                                 "    inline qrbDetail: TQRBand\n"
                                 "      Size.Values = (\n"
                                 "        52.916666666666670000\n"
                                 "        1899.708333333333000000)\n"
                                 "    end\n"
                                 "    inherited qrExport: TQRTextFilter\n"
                                 "      Left = 8\n"
                                 "    end\n"
                                 "  end\n"
                                 "end\n";

// The objects of InheritedForm read from it as "inherited" or "inline".
const QStringList InheritedObjects{"QRInvoice", "qrbFooter", "qrsDate", "qrlTitle", "qrbDetail"};

} // namespace

class TestStreamPlaces : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void keptObjectsStayBetweenTheirSiblings_data();
    void keptObjectsStayBetweenTheirSiblings();
    void anInheritedFormIsWrittenBackAsItWasRead_data();
    void anInheritedFormIsWrittenBackAsItWasRead();

private:
    // Opens `file` (text or binary), lets `edit` change it and saves it; the saved bytes and
    // the messages shown on opening.
    QByteArray openAndSave(const QByteArray& file, bool binary, const QString& name,
                           QStringList* messages = nullptr,
                           const std::function<void(TfrmKelDesign*)>& edit = {});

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

QByteArray TestStreamPlaces::openAndSave(const QByteArray& file, bool binary, const QString& name,
                                         QStringList* messages,
                                         const std::function<void(TfrmKelDesign*)>& edit)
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
    if (messages)
        *messages = dialogs.MessageTexts();
    if (edit)
        edit(form);
    const QString saved = m_files.Path(name + QStringLiteral("-saved") + suffix);
    const bool written = form->SaveToFile(saved);
    // The next window is the only one again, so it keeps the stored name.
    m_files.FreeWindows();
    return written ? fileBytes(saved) : QByteArray();
}

void TestStreamPlaces::keptObjectsStayBetweenTheirSiblings_data()
{
    QTest::addColumn<QByteArray>("file");
    for (const char* letters : {"SUS", "SUUS", "SUUUS", "SUUSUS", "USS", "UUS", "UUUSUS", "SSU",
                                "SUU", "SUSUUU", "UU", "USUUSUUUS"})
        QTest::addRow("on a band: %s", letters)
            << windowFile(LabelHead + BandSize + objectRun(letters, "TQRLabel", 6) + "    end\n");
    for (const char* letters : {"SUUS", "UUSUUUS", "SUSUU"})
        QTest::addRow("on the report: %s", letters)
            << windowFile(objectRun(letters, "TQRChildBand", 4));
}

void TestStreamPlaces::keptObjectsStayBetweenTheirSiblings()
{
    QFETCH(QByteArray, file);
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

// InheritedForm's report as the file's root, as report forms that inherit are mostly stored.
QByteArray inheritedReportRoot()
{
    QByteArray report = InheritedForm.mid(InheritedForm.indexOf("  inherited QRInvoice"));
    report.chop(int(qstrlen("end\n")));
    report.replace("\n  ", "\n");
    report.replace("inherited QRInvoice: TQuickRep", "inherited QRInvoice: TrptInvoice");
    return report.mid(2);
}

void TestStreamPlaces::anInheritedFormIsWrittenBackAsItWasRead_data()
{
    QTest::addColumn<QByteArray>("form");
    QTest::addColumn<bool>("binary");
    for (const bool binary : {false, true}) {
        const char* kind = binary ? "binary" : "text";
        QTest::addRow("a form holding the report, %s", kind) << InheritedForm << binary;
        QTest::addRow("the report as root, %s", kind) << inheritedReportRoot() << binary;
    }
}

void TestStreamPlaces::anInheritedFormIsWrittenBackAsItWasRead()
{
    QFETCH(QByteArray, form);
    QFETCH(bool, binary);
    auto asText = [binary](const QByteArray& bytes) {
        return binary ? ObjectBinaryToText(bytes) : bytes;
    };
    const QByteArray file = binary ? ObjectTextToBinary(form) : form;

    // One message tells of the class kept and of the ancestor that is not here.
    QStringList messages;
    const QByteArray saved =
        asText(openAndSave(file, binary, QStringLiteral("inherited"), &messages));
    QVERIFY(!saved.isEmpty());
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(QStringLiteral("TQRTextFilter")) &&
                 messages.first().contains(QStringLiteral("inherits from a form that is not here")),
             qPrintable(messages.first()));

    // Keywords and indexes where they were, what was read as it was read, nothing added to the
    // inherited objects.
    auto firstLine = [](const QByteArray& text) { return text.left(text.indexOf('\n')); };
    QCOMPARE(firstLine(saved), firstLine(form));
    QCOMPARE(objectLines(saved), objectLines(form));
    QCOMPARE(lostValues(form, saved), QStringList());
    QCOMPARE(addedValues(form, saved, InheritedObjects), QStringList());
    QCOMPARE(components(asText(openAndSave(binary ? ObjectTextToBinary(saved) : saved, binary,
                                           QStringLiteral("again")))),
             components(saved));

    // What changed since is written too, and only that.
    const QByteArray edited = asText(
        openAndSave(file, binary, QStringLiteral("edited"), nullptr, [](TfrmKelDesign* form) {
            form->Report->SetTag(2);
            auto* label =
                qobject_cast<TQRLabel*>(form->FindComponent(QStringLiteral("qrlTitle"))->object());
            label->SetPrintableEnabled(false);
            label->SetTransparent(true);
        }));
    QCOMPARE(lostValues(form, edited), QStringList{"QRInvoice.Tag"});
    QCOMPARE(addedValues(form, edited, InheritedObjects),
             (QStringList{"qrlTitle.Enabled", "qrlTitle.Transparent"}));
    QVERIFY(edited.contains("  Tag = 2\n"));
}

QTEST_MAIN(TestStreamPlaces)
#include "tst_streamplaces.moc"
