// Report files made by other programs: what they hold is opened as they made it and written back
// unchanged, whatever this program does not know included.

#include "../../platform/components/fixtureforms.h"
#include "../reportfilefixture.h"
#include "foreignfiles.h"

#include "design/designform.h"
#include "design/kelbasic.h"
#include "design/regclasses.h"
#include "design/reportfile.h"
#include "platform/components/application.h"
#include "platform/components/objecttext.h"
#include "platform/db/table.h"
#include "platform/dialogs/scripteddialoghandler.h"
#include "platform/report/engine.h"
#include "platform/report/qrbands.h"
#include "platform/report/qrlabels.h"
#include "platform/report/qrunits.h"
#include "platform/report/quickrep.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace foreignfiles;

namespace {

// A report with a title band, its lines indented by `indent` spaces.
QByteArray reportObject(const QByteArray& name, int indent, const QByteArray& lines = {})
{
    // Only the lines built here get the indent. `lines` goes in verbatim, so the caller must
    // indent it by two more than `indent` and end it with a newline.
    const QByteArray pad(indent, ' ');
    // The band takes its name from the report, so several reports in one file do not clash: with
    // the name Inner and an indent of 6, the band is InnerTitle at 8 spaces and its BandType
    // stands at 10. Being a title band, it lets a test see that the report's children were read
    // too.
    return pad + "object " + name + ": TQuickRep\n" + lines + pad + "  object " + name +
           "Title: TQRBand\n" + pad + "    BandType = rbTitle\n" + pad + "  end\n" + pad + "end\n";
}

// The lines of `text` that start with `prefix` after their indent, sorted.
QStringList linesStarting(const QByteArray& text, const QRegularExpression& prefix)
{
    // Duplicates stay in the list, so comparing two results also catches a line written twice or
    // dropped once. Indent and order are lost, so a test that cares about position has to look at
    // the text itself.
    QStringList found;
    for (const QByteArray& line : text.split('\n')) {
        const QString trimmed = QString::fromLatin1(line).trimmed();
        // The pattern is searched for anywhere in the trimmed line, so it matches only at the
        // start if the caller anchors it with ^, as both patterns in fixtureReports() do.
        if (prefix.match(trimmed).hasMatch())
            found << trimmed;
    }
    // Sorting makes two files compare equal when the same lines stand in another order.
    found.sort();
    return found;
}

} // namespace

// Round-trip tests: each one writes a report file, opens it in a design window with scripted
// answers to the messages, and checks the window, the messages or the saved file. Qt Test runs a
// slot once for each row that the slot of the same name ending in _data adds. Answers must be
// queued before LoadFromFile(), and the number of messages shown is often part of what is checked.
// Pieces of expected text are matched with their indents, so a property that lands in another
// object fails as well.
class TestForeignReports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void openedAndSavedAsMade_data();
    void openedAndSavedAsMade();
    void theWindowsReportAmongObjectsOfAnotherProgram_data();
    void theWindowsReportAmongObjectsOfAnotherProgram();
    void objectsAroundAReportDamagedOrTooDeep_data();
    void objectsAroundAReportDamagedOrTooDeep();
    void aLinkSetSinceTakesThePlaceOfTheKeptOne();
    void aHugeRunOfKeptLinksIsWrittenBackInOrder();
    void fontFromTheFileIsTheControlsOwn();
    void aStoredReportSizeGivesWayToANewPage();
    void binaryFormAfterAResourceHeader();
    void keptNamesTheTextCannotHold_data();
    void keptNamesTheTextCannotHold();
    void fixtureReports_data();
    void fixtureReports();

private:
    // Shared by all tests: it supplies the file paths and the design windows. Rows reuse the same
    // file names, so each row writes its input before it opens it.
    TReportFileFixture m_files;
};

void TestForeignReports::initTestCase()
{
    m_files.Init();
}

// Qt Test calls this after every row, also when a failed check has left the test early, so windows
// do not pile up from one row to the next.
void TestForeignReports::cleanup()
{
    m_files.FreeWindows();
}

void TestForeignReports::openedAndSavedAsMade_data()
{
    // `questions` is the exact number of messages that opening the file may show, so a needless
    // question fails a row just as a missing one does.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QByteArrayList>("written"); // pieces the saved file holds as they are
    QTest::addColumn<QByteArrayList>("absent");  // and lines it must not have

    // The object is left open on purpose: a row adds its own properties and then the closing end.
    // Size.Values holds height, left, top and width in tenths of a millimetre at 96 dots per inch,
    // where a pixel is 254 / 96 = 2.645833: a height of 25 gives 66.1458 and a width of 60 gives
    // 158.75.
    const QByteArray label = "      object Caption1: TQRLabel\n"
                             "        Left = 10\n"
                             "        Top = 4\n"
                             "        Width = 60\n"
                             "        Height = 25\n"
                             "        Size.Values = (\n"
                             "          66.145833333333330000\n"
                             "          26.458333333333330000\n"
                             "          10.583333333333330000\n"
                             "          158.750000000000000000)\n"
                             "        AutoSize = True\n"
                             "        Caption = 'A rather long caption'\n";
    // The file never says ParentFont = False, yet the saved one must: the Font lines alone make
    // the font the label's own. The last size value is checked because the label sizes itself, and
    // a width measured from the caption would replace the 158.75.
    QTest::newRow("a font block without ParentFont is the label's own")
        << windowFile(LabelHead + BandSize + label +
                      "        Font.Charset = DEFAULT_CHARSET\n"
                      "        Font.Color = clWindowText\n"
                      "        Font.Height = -19\n"
                      "        Font.Name = 'Arial'\n"
                      "        Font.Style = [fsBold]\n"
                      "        FontSize = 14\n"
                      "      end\n"
                      "    end\n")
        << 0
        << QByteArrayList{"        Font.Height = -19\n", "        ParentFont = False\n",
                          "          158.750000000000000000)\n"}
        << QByteArrayList{};
    // No Font.Height is in this file, so the expected one has to be worked out from the size: 14
    // points at 96 dots per inch are 14 * 96 / 72 = 18.67, rounded to 19 and written as negative.
    QTest::newRow("a lone FontSize that differs makes the font the label's own")
        << windowFile(LabelHead + BandSize + label +
                      "        FontSize = 14\n"
                      "      end\n"
                      "    end\n")
        << 0 << QByteArrayList{"        Font.Height = -19\n", "        ParentFont = False\n"}
        << QByteArrayList{};
    // The counterpart of the row before: a size equal to the parent's is no font of its own. The
    // absent piece has no indent, so it is looked for in every object of the file.
    QTest::newRow("a lone FontSize like the parent's keeps following it")
        << windowFile(LabelHead + BandSize + label +
                      "        FontSize = 10\n"
                      "      end\n"
                      "    end\n")
        << 0 << QByteArrayList{"        FontSize = 10\n"} << QByteArrayList{"ParentFont = False"};
    // A band fitted to the page anew would come out at 719, hence the absent piece. The stored 718
    // and the size values behind it must both survive.
    QTest::newRow("a band stored a pixel narrower than the page keeps its width")
        << windowFile(LabelHead + BandSize + "    end\n") << 0
        << QByteArrayList{"      Width = 718\n", BandSize} << QByteArrayList{"Width = 719"};
    // The band fills the stored report width less 38 on each side: 865 - 76 = 789, and 789 *
    // 2.645833 = 2087.5625. The file has no Page.Values, so nothing in it but these sizes explains
    // the width.
    QTest::newRow("a band wider than the page keeps its width")
        << QByteArray("object frmKelDesign: TfrmKelDesign\n"
                      "  object QuickRep: TQuickRep\n"
                      "    Width = 865\n"
                      "    Height = 1123\n"
                      "    object WideBand: TQRBand\n"
                      "      Left = 38\n"
                      "      Top = 38\n"
                      "      Width = 789\n"
                      "      Height = 40\n"
                      "      Size.Values = (\n"
                      "        105.833333333333300000\n"
                      "        2087.562500000000000000)\n"
                      "      BandType = rbTitle\n"
                      "    end\n"
                      "  end\n"
                      "end\n")
        << 0 << QByteArrayList{"      Width = 789\n", "        2087.562500000000000000)\n"}
        << QByteArrayList{};
    // The one question is for XLSheet; a link that finds no data set asks nothing. The first
    // expected piece spans two lines, which proves that the kept link and the kept property after
    // it stay next to each other in the file's order.
    QTest::newRow("a link to a data set that is not there is written back in its place")
        << windowFile("    DataSet = Elsewhere.Orders\n"
                      "    XLSheet = 1\n"
                      "    ReportTitle = 'Orders'\n" +
                      LabelHead + BandSize +
                      "      object OrderNo: TQRDBText\n"
                      "        DataSet = Elsewhere.Orders\n"
                      "        DataField = 'OrderNo'\n"
                      "      end\n"
                      "    end\n")
        << 1
        << QByteArrayList{"    DataSet = Elsewhere.Orders\n    XLSheet = 1\n",
                          "    ReportTitle = 'Orders'\n", "        DataSet = Elsewhere.Orders\n",
                          "        DataField = 'OrderNo'\n"}
        << QByteArrayList{};
    // A writer that leaves out properties equal to their defaults would drop these lines. Each of
    // them must come back because the file had it, not because its value is special.
    QTest::newRow("lines that hold a fresh object's values are written back")
        << windowFile("    PrinterSettings.Collate = 0\n"
                      "    PrevFormStyle = fsNormal\n" +
                      LabelHead + "      TransparentBand = False\n" + BandSize +
                      "      KeepOnOnePage = False\n"
                      "    end\n"
                      "    object Detail: TQRSubDetail\n"
                      "      Height = 40\n"
                      "      Master = Owner\n"
                      "      PrintBefore = False\n"
                      "    end\n")
        << 0
        << QByteArrayList{"    PrinterSettings.Collate = 0\n",
                          "    PrevFormStyle = fsNormal\n",
                          "      TransparentBand = False\n",
                          "      KeepOnOnePage = False\n",
                          "      Height = 40\n",
                          "      PrintBefore = False\n"}
        << QByteArrayList{};
    // The height of 1100 does not follow from the page. aStoredReportSizeGivesWayToANewPage()
    // covers the other side, where the same stored size is given up once the page changes.
    QTest::newRow("a report's stored size beside its page is kept")
        << QByteArray("object frmKelDesign: TfrmKelDesign\n"
                      "  object QuickRep: TQuickRep\n"
                      "    Width = 865\n"
                      "    Height = 1100\n"
                      "  end\n"
                      "end\n")
        << 0 << QByteArrayList{"    Width = 865\n    Height = 1100\n"} << QByteArrayList{};
    // The band's size is spelled out here instead of using BandSize, because Enabled has to stand
    // between the size values and BandType. Both expected pieces run over a line break to pin that
    // position.
    QTest::newRow("Enabled of a band and of a printable")
        << windowFile(LabelHead +
                      "      Size.Values = (\n        105.833333333333300000\n"
                      "        1899.708333333333000000)\n"
                      "      Enabled = False\n"
                      "      BandType = rbTitle\n" +
                      label + "        Enabled = False\n      end\n    end\n")
        << 0
        << QByteArrayList{"      Enabled = False\n      BandType = rbTitle\n",
                          "          158.750000000000000000)\n        Enabled = False\n"}
        << QByteArrayList{};
    // Properties of the form around the report come back in their groups and order without a
    // question, although they do not belong to the report.
    QTest::newRow("the form properties of the window")
        << QByteArray("object frmKelDesign: TfrmKelDesign\n"
                      "  Color = clBtnFace\n"
                      "  Font.Charset = DEFAULT_CHARSET\n"
                      "  Font.Color = clWindowText\n"
                      "  Font.Height = -13\n"
                      "  Font.Name = 'Tahoma'\n"
                      "  Font.Style = []\n"
                      "  OldCreateOrder = False\n"
                      "  Scaled = False\n"
                      "  PixelsPerInch = 96\n"
                      "  TextHeight = 16\n"
                      "  object QuickRep: TQuickRep\n"
                      "  end\n"
                      "end\n")
        << 0
        << QByteArrayList{"  Color = clBtnFace\n  Font.Charset = DEFAULT_CHARSET\n",
                          "  Font.Name = 'Tahoma'\n",
                          "  OldCreateOrder = False\n  Scaled = False\n  PixelsPerInch = 96\n"
                          "  TextHeight = 16\n"}
        << QByteArrayList{};
    const QByteArray xl = "        XLColumn = 0\n";
    // The three questions are XLColumn on the band's class, XLColumn on the label's class and
    // Quality on the label's class. XLColumn on the second and third label asks nothing more. The
    // label is copied before replace(), which changes the array it is called on.
    QTest::newRow("an unknown property: one question per class and name, values kept in place")
        << windowFile(LabelHead + BandSize + "      XLColumn = 3\n" + label + xl + "      end\n" +
                      QByteArray(label).replace("Caption1", "Caption2") + xl +
                      "        Quality = {0A0B}\n" + "      end\n" +
                      QByteArray(label).replace("Caption1", "Caption3") + xl + "      end\n" +
                      "    end\n")
        << 3
        << QByteArrayList{"      BandType = rbTitle\n      XLColumn = 3\n",
                          "        Caption = 'A rather long caption'\n        XLColumn = 0\n"
                          "        Quality = {0A0B}\n"}
        << QByteArrayList{};
    // The unknown object carries a string list and a child of another unknown class, so keeping it
    // has to cover nested values and objects and not only plain properties.
    const QByteArray angled = "      object QRAngledLabel1: TQRAngledLabel\n"
                              "        Left = 100\n"
                              "        Angle = 90\n"
                              "        Items.Strings = (\n"
                              "          'one'\n"
                              "          'two')\n"
                              "        object Inner: TSomethingElse\n"
                              "          Tag = 7\n"
                              "        end\n"
                              "      end\n";
    // One question for the outer class covers everything inside it: Angle, Items and Inner ask
    // nothing of their own. The expected piece runs from the end of Caption1 to the start of
    // Caption2, so the object may not move to the end of the band. Its FontSize = 10 is not in the
    // input; the writer adds it to a label that stores no font.
    QTest::newRow("an object of an unknown class stays in its place")
        << windowFile(LabelHead + BandSize + label + "      end\n" + angled +
                      QByteArray(label).replace("Caption1", "Caption2") + "      end\n" +
                      "    end\n")
        << 1
        << QByteArrayList{"        FontSize = 10\n      end\n" + angled + "      object Caption2"}
        << QByteArrayList{};
    // Here the report has no form around it, and its class is not one the program knows, which is
    // the one question. The absent pieces make sure that saving neither wraps it in a form nor
    // renames its class. The page of 2100 by 2970 tenths of a millimetre corresponds to the stored
    // 794 by 1123 pixels.
    QTest::newRow("a report as the file's root stays the root, under its class")
        << QByteArray("object qrLedger: TqrLedger\n"
                      "  Left = 0\n"
                      "  Top = 0\n"
                      "  Width = 794\n"
                      "  Height = 1123\n"
                      "  BeforePrint = QuickRepBeforePrint\n"
                      "  Page.Values = (\n"
                      "    100.000000000000000000\n"
                      "    2970.000000000000000000\n"
                      "    100.000000000000000000\n"
                      "    2100.000000000000000000\n"
                      "    100.000000000000000000\n"
                      "    100.000000000000000000\n"
                      "    0.000000000000000000)\n"
                      "  ReportTitle = 'Ledger'\n"
                      "  object Detail: TQRSubDetail\n"
                      "    Height = 20\n"
                      "    Master = Owner\n"
                      "  end\n"
                      "end\n")
        << 1
        << QByteArrayList{"object qrLedger: TqrLedger\n", "  BeforePrint = QuickRepBeforePrint\n",
                          "  ReportTitle = 'Ledger'\n", "  object Detail: TQRSubDetail\n",
                          "    Master = Owner\n"}
        << QByteArrayList{"TfrmKelDesign", "TQuickRep"};
    // Another program's form with its report on a panel, beside other controls of its own.
    const QByteArray panelBefore = "  object Panel1: TPanel\n"
                                   "    Align = alClient\n"
                                   "    BevelOuter = bvNone\n"
                                   "    object Button1: TButton\n"
                                   "      Caption = 'Go'\n"
                                   "    end\n";
    // `panelBefore` leaves the panel and the form open so that the report can be put between the
    // two parts; this part closes both. The report therefore has a neighbour on each side whose
    // place can be checked.
    const QByteArray panelAfter = "    object Edit1: TEdit\n"
                                  "      Text = 'x'\n"
                                  "    end\n"
                                  "  end\n"
                                  "end\n";
    // Two messages are expected: one about the kept objects around the report and one for
    // XLColumns on the report itself. The replace() calls push the shared pieces two spaces
    // deeper, since the report sits one level further in: a line at 4 spaces moves to 6 and one at
    // 6 to 8. The absent piece checks that the report keeps its own name.
    QTest::newRow("a report on a panel of another program is the window's, saved back on it")
        << QByteArray("object Report1Form: TReport1Form\n"
                      "  Caption = 'List'\n" +
                      panelBefore +
                      "    object QuickRep1: TQuickRep\n"
                      "      ReportTitle = 'On a panel'\n"
                      "      XLColumns = 2\n" +
                      QByteArray(LabelHead).replace("    ", "      ") +
                      QByteArray(BandSize).replace("      ", "        ") + "      end\n" +
                      "    end\n" + panelAfter)
        << 2
        << QByteArrayList{"  Caption = 'List'\n", panelBefore + "    object QuickRep1: TQuickRep\n",
                          "      ReportTitle = 'On a panel'\n      XLColumns = 2\n",
                          "        BandType = rbTitle\n      end\n    end\n" + panelAfter}
        << QByteArrayList{"object QuickRep: TQuickRep"};
}

void TestForeignReports::openedAndSavedAsMade()
{
    QFETCH(QByteArray, file);
    QFETCH(int, questions);
    QFETCH(QByteArrayList, written);
    QFETCH(QByteArrayList, absent);
    // The same file as text and in the binary form.
    for (const bool binary : {false, true}) {
        // The name's ending goes with the form written: .KRP for binary and .KTX for text. Both
        // the input and the saved file use it.
        const QString suffix = binary ? QStringLiteral(".KRP") : QStringLiteral(".KTX");
        const QString name = m_files.Path(QStringLiteral("made-elsewhere") + suffix);
        writeBytes(name, binary ? ObjectTextToBinary(file) : file);
        TScriptedDialogHandler dialogs;
        // More answers than any row needs; the exact number of messages is checked below, so the
        // spare ones hide nothing.
        for (int i = 0; i < 20; ++i)
            dialogs.AnswerMessage(mrOk);
        TfrmKelDesign* form = m_files.NewWindow();
        QVERIFY(form->LoadFromFile(name));
        QCOMPARE(dialogs.MessageTexts().size(), questions);
        QVERIFY(form->Report);

        const QString saved = m_files.Path(QStringLiteral("saved") + suffix);
        QVERIFY(form->SaveToFile(saved));
        // Binary results are turned into text first, so one set of expected pieces serves both
        // forms.
        auto asText = [binary](const QByteArray& bytes) {
            return binary ? ObjectBinaryToText(bytes) : bytes;
        };
        const QByteArray text = asText(fileBytes(saved));
        for (const QByteArray& piece : written)
            QVERIFY2(text.contains(piece),
                     (suffix.toLatin1() + ": " + piece + "\n--- not in ---\n" + text).constData());
        for (const QByteArray& piece : absent)
            QVERIFY2(!text.contains(piece),
                     (suffix.toLatin1() + ": " + piece + "\n--- in ---\n" + text).constData());

        // What was kept survives a second round unchanged.
        TfrmKelDesign* again = m_files.NewWindow();
        QVERIFY(again->LoadFromFile(saved));
        const QString savedAgain = m_files.Path(QStringLiteral("saved-again") + suffix);
        QVERIFY(again->SaveToFile(savedAgain));
        // Compares from the first direct child of the root onwards. The first window is still open
        // here, so the root of the second may get another name and its header is left out.
        // fixtureReports() frees its windows first and can compare whole files.
        auto components = [](const QByteArray& bytes) {
            return bytes.mid(bytes.indexOf("\n  object "));
        };
        QCOMPARE(components(asText(fileBytes(savedAgain))), components(text));
    }
}

void TestForeignReports::theWindowsReportAmongObjectsOfAnotherProgram_data()
{
    // `message` is only a part of the text shown, long enough to fix which classes are named, in
    // what order, and which report opens.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("report"); // the window's report
    QTest::addColumn<QString>("message");
    // XLNote is a property we do not know: a report kept whole asks nothing about it.
    const QByteArray note = "      XLNote = 'kept'\n";
    // TTabSheet stands twice in the file but once in the message, and the place named for the
    // report is its nearest container, Sheet2, not the outer page control.
    QTest::newRow("two containers deep")
        << QByteArray("object F: TAnotherForm\n"
                      "  object Pages: TPageControl\n"
                      "    object Sheet1: TTabSheet\n"
                      "      Caption = 'One'\n"
                      "    end\n"
                      "    object Sheet2: TTabSheet\n" +
                      reportObject("Inner", 6) +
                      "      object After: TLabel\n"
                      "      end\n"
                      "    end\n"
                      "  end\n"
                      "end\n")
        << "Inner"
        << "TPageControl, TTabSheet.\nThey are kept as they are and saved back with "
           "it.\nInner, inside Sheet2, is opened for editing and saved back in its place.";
    // The unknown property sits in the report that is not opened. Were that report read as an
    // editable one, XLNote would raise a second message and the count of one would fail.
    QTest::newRow("the window's own report first, another on a panel after it")
        << QByteArray("object F: TAnotherForm\n" + reportObject("Own", 2) +
                      "  object Panel1: TPanel\n" + reportObject("OnPanel", 4, note) +
                      "  end\n"
                      "end\n")
        << "Own"
        << "know: TPanel.\nThey are kept as they are and saved back with it.";
    // The order is reversed here: a report directly under the form is chosen even when one on a
    // panel comes earlier in the file.
    QTest::newRow("the window's own report after one on a panel")
        << QByteArray("object F: TAnotherForm\n"
                      "  object Panel1: TPanel\n" +
                      reportObject("OnPanel", 4, note) + "  end\n" + reportObject("Own", 2) +
                      "end\n")
        << "Own"
        << "know: TPanel.\nThey are kept as they are and saved back with it.";
    // With no report directly under the form, the first one in file order is opened. The second
    // carries XLNote to show that it is kept whole.
    QTest::newRow("two panels with a report each: the first")
        << QByteArray("object F: TAnotherForm\n"
                      "  object Panel1: TPanel\n" +
                      reportObject("First", 4) +
                      "  end\n"
                      "  object Panel2: TPanel\n" +
                      reportObject("Second", 4, note) +
                      "  end\n"
                      "end\n")
        << "First"
        << "TPanel.\nThey are kept as they are and saved back with it.\nFirst, inside "
           "Panel1, is opened";
    // THolder lies inside the opened report and is still named in the same message after TPanel.
    // The note gets four more spaces because the nested report starts at 8 and its properties
    // belong at 10.
    QTest::newRow("a report inside the window's report stays kept in it")
        << QByteArray("object F: TAnotherForm\n"
                      "  object Panel1: TPanel\n"
                      "    object Outer: TQuickRep\n"
                      "      object OuterTitle: TQRBand\n"
                      "        BandType = rbTitle\n"
                      "      end\n"
                      "      object Holder: THolder\n" +
                      reportObject("Nested", 8, "    " + note) +
                      "      end\n"
                      "    end\n"
                      "  end\n"
                      "end\n")
        << "Outer"
        << "TPanel, THolder.\nThey are kept as they are and saved back with it.\nOuter, "
           "inside Panel1, is opened";
}

void TestForeignReports::theWindowsReportAmongObjectsOfAnotherProgram()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, report);
    QFETCH(QString, message);
    const QString name = m_files.Path(QStringLiteral("among.KTX"));
    writeBytes(name, file);
    TScriptedDialogHandler dialogs;
    // A single answer is enough, since every row of this test expects exactly one message.
    dialogs.AnswerMessage(mrOk);
    TfrmKelDesign* form = m_files.NewWindow();
    QVERIFY(form->LoadFromFile(name));
    // One message, saying what is kept and which report opens; nothing is asked.
    const QStringList messages = dialogs.MessageTexts();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(message), qPrintable(messages.first()));
    QVERIFY(form->Report);
    QCOMPARE(form->Report->Name(), report);
    QVERIFY(form->Report->Bands()->TitleBand());
    // isVisibleTo() tells whether the report would show if the form did, so the check works
    // without the window on screen. It fails if the report is left under a hidden parent.
    QVERIFY(form->Report->isVisibleTo(form));

    const QString saved = m_files.Path(QStringLiteral("among-saved.KTX"));
    QVERIFY(form->SaveToFile(saved));
    const QByteArray text = fileBytes(saved);
    // Compares the object lines of the whole file, so that neither the opened report nor the kept
    // objects around it change place, name or class.
    QCOMPARE(objectLines(text), objectLines(file));
    // Counts instead of looking for the text, so a row without a note passes with 0 on both sides
    // and a note written twice is noticed.
    QVERIFY2(text.count("XLNote = 'kept'") == file.count("XLNote = 'kept'"), text.constData());
}

void TestForeignReports::objectsAroundAReportDamagedOrTooDeep_data()
{
    QTest::addColumn<int>("levels"); // panels around the report
    QTest::addColumn<int>("cut");    // bytes missing at the end
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("root"); // our window's class: the reader meets the damage
    // Each kind of damage is tried under another program's root class and under our own.
    for (const QByteArray& root : {QByteArray("TAnotherForm"), QByteArray("TfrmKelDesign")}) {
        // An empty message means that the file must open. Together with the next row this fixes
        // the nesting limit only to somewhere between 150 levels, which open, and 1000, which are
        // refused.
        QTest::addRow("150 levels open, %s", root.constData()) << 150 << 0 << "" << root;
        QTest::addRow("a thousand levels, %s", root.constData())
            << 1000 << 0 << "nested more than" << root;
        // A reader that called itself for each level without a limit could run out of stack here,
        // so this row has to end in a message and not in a crash.
        QTest::addRow("a hundred thousand levels, %s", root.constData())
            << 100000 << 0 << "nested more than" << root;
        // With 3 panels the stream ends in five end markers: one for the report, three for the
        // panels and one for the root. Cutting 1 takes the root's, cutting 3 leaves the report and
        // one panel closed, and cutting 5 takes the report's own as well.
        QTest::addRow("the last end marker missing, %s", root.constData())
            << 3 << 1 << "unexpected end of data" << root;
        QTest::addRow("cut after the report, %s", root.constData())
            << 3 << 3 << "unexpected end of data" << root;
        QTest::addRow("cut inside the report, %s", root.constData())
            << 3 << 5 << "unexpected end of data" << root;
    }
}

void TestForeignReports::objectsAroundAReportDamagedOrTooDeep()
{
    // Written in the binary form by hand: the text form refuses such nesting before reading.
    QFETCH(int, levels);
    QFETCH(int, cut);
    QFETCH(QString, message);
    QFETCH(QByteArray, root);
    const bool opens = message.isEmpty();
    // A class name and an object name, each after a byte with its length, then a zero that ends
    // the empty property list. The list of children stays open, so whatever is appended next
    // becomes a child until another zero closes it.
    auto header = [](const QByteArray& className, const QByteArray& name) {
        return char(className.size()) + className + char(name.size()) + name + '\0';
    };
    QByteArray stream = "TPF0" + header(root, "F");
    for (int i = 0; i < levels; ++i)
        stream += header("TPanel", "P" + QByteArray::number(i));
    // The extra zero closes the report's own list of children, so it is complete and empty before
    // the panels are closed.
    stream += header("TQuickRep", "Deep") + '\0';
    // Runs one step more than there are panels, because the root needs an end marker too: 3 levels
    // give 4 zeros.
    for (int i = 0; i <= levels; ++i)
        stream += '\0';
    stream.chop(cut);
    const QString name = m_files.Path(QStringLiteral("deep.KRP"));
    writeBytes(name, stream);
    TScriptedDialogHandler dialogs;
    for (int i = 0; i < 3; ++i)
        dialogs.AnswerMessage(mrOk);
    TfrmKelDesign* form = m_files.NewWindow();
    QCOMPARE(form->LoadFromFile(name), opens);
    QVERIFY(form->Report);
    // After a refused file the window still has a report, under the name QuickRep. Deep here would
    // mean that a half-read report had been left in the window.
    QCOMPARE(form->Report->Name(), opens ? QStringLiteral("Deep") : QStringLiteral("QuickRep"));
    if (!opens) {
        QVERIFY2(dialogs.MessageTexts().join('|').contains(message),
                 qPrintable(dialogs.MessageTexts().join('|')));
        return;
    }
    const QString saved = m_files.Path(QStringLiteral("deep-saved.KRP"));
    QVERIFY(form->SaveToFile(saved));
    TfrmKelDesign* again = m_files.NewWindow();
    // Opening the saved file again shows that the writer copes with 150 levels as well as the
    // reader does.
    QVERIFY(again->LoadFromFile(saved));
    QCOMPARE(again->Report->Name(), QStringLiteral("Deep"));
}

void TestForeignReports::aLinkSetSinceTakesThePlaceOfTheKeptOne()
{
    const QString name = m_files.Path(QStringLiteral("link.KTX"));
    writeBytes(name, windowFile(LabelHead + BandSize +
                                "      object OrderNo: TQRDBText\n"
                                "        DataSet = Elsewhere.Orders\n"
                                "        DataField = 'OrderNo'\n"
                                "      end\n"
                                "    end\n"));
    TScriptedDialogHandler dialogs;
    TfrmKelDesign* form = m_files.NewWindow();
    QVERIFY(form->LoadFromFile(name));
    auto* text = qobject_cast<TQRDBText*>(form->FindComponent(QStringLiteral("OrderNo"))->object());
    // The link could not be resolved, so the control has no data set although the file names one.
    // The name is held apart from the control for saving.
    QVERIFY(text && !text->DataSet());
    // The table is given the form and a name, because a link is written by name: the saved line is
    // expected to read Orders with no module before it.
    auto* table = new TTable(form);
    table->SetName(QStringLiteral("Orders"));
    text->SetDataSet(table);
    const QString saved = m_files.Path(QStringLiteral("link-saved.KTX"));
    QVERIFY(form->SaveToFile(saved));
    const QByteArray bytes = fileBytes(saved);
    // Both halves matter: the new link must be written, and the kept one must go. With both in the
    // file, the old one would come back as a second DataSet line.
    QVERIFY2(bytes.contains("        DataSet = Orders\n") && !bytes.contains("Elsewhere"),
             bytes.constData());
}

void TestForeignReports::aHugeRunOfKeptLinksIsWrittenBackInOrder()
{
    // Each kept link is followed by what followed it in the file: a hostile file makes that a
    // chain of a hundred thousand.
    QByteArray lines;
    // Each link has its own number, so links that are swapped, merged or dropped change the text.
    // All of them repeat one property name of one object, which must not make the later ones
    // replace the earlier.
    for (int i = 0; i < 100000; ++i)
        lines += "    DataSet = Nowhere.T" + QByteArray::number(i) + "\n";
    const QString name = m_files.Path(QStringLiteral("links.KRP"));
    // The two unknown properties mark the ends of the run, so the final check also proves that the
    // links stay between them.
    lines = "    XLFirst = 0\n" + lines + "    XLLast = 1\n";
    writeBytes(name, ObjectTextToBinary(windowFile(lines)));
    TScriptedDialogHandler dialogs;
    // One answer each for XLFirst and XLLast; the links themselves ask nothing.
    for (int i = 0; i < 2; ++i)
        dialogs.AnswerMessage(mrOk);
    TfrmKelDesign* form = m_files.NewWindow();
    QVERIFY(form->LoadFromFile(name));
    const QString saved = m_files.Path(QStringLiteral("links-saved.KRP"));
    QVERIFY(form->SaveToFile(saved));
    const QByteArray text = ObjectBinaryToText(fileBytes(saved));
    // One search for the whole block demands that every line is there, in order and with nothing
    // in between.
    QVERIFY(text.contains(lines));
}

void TestForeignReports::fontFromTheFileIsTheControlsOwn()
{
    // The label prints in its own font and keeps the size stored for it, although it sizes
    // itself to its caption.
    const QString name = m_files.Path(QStringLiteral("font.KTX"));
    writeBytes(name, windowFile(LabelHead + BandSize +
                                "      object Caption1: TQRLabel\n"
                                "        Width = 60\n"
                                "        Height = 25\n"
                                "        AutoSize = True\n"
                                "        Caption = 'A rather long caption'\n"
                                "        Font.Height = -19\n"
                                "        Font.Name = 'Arial'\n"
                                "      end\n"
                                "    end\n"));
    TScriptedDialogHandler dialogs;
    TfrmKelDesign* form = m_files.NewWindow();
    QVERIFY(form->LoadFromFile(name));
    auto* label =
        qobject_cast<TQRLabel*>(form->FindComponent(QStringLiteral("Caption1"))->object());
    QVERIFY(label);
    // The file has no ParentFont line, so this must follow from the Font lines alone.
    QVERIFY(!label->ParentFont());
    QCOMPARE(label->Font()->Height(), -19);
    QCOMPARE(label->Font()->Name(), QStringLiteral("Arial"));
    // The stored width is kept; the design surface shows the width the label prints.
    QCOMPARE(std::lround(QRUnits::TenthMMToPixels(double(label->Size()->WidthValue()), 100)), 60L);
    // Two widths live side by side: the stored 60, which goes back to the file, and the wider one
    // on screen that fits the caption. Saving the screen width would change the file just by
    // opening it.
    QVERIFY(label->Width() > 60);
    // The band keeps its stored width on the design surface too, not only in the saved text.
    QCOMPARE(form->Report->Bands()->TitleBand()->width(), 718);
}

void TestForeignReports::aStoredReportSizeGivesWayToANewPage()
{
    const QString name = m_files.Path(QStringLiteral("wide.KTX"));
    writeBytes(name, QByteArray("object frmKelDesign: TfrmKelDesign\n"
                                "  object QuickRep: TQuickRep\n"
                                "    Width = 865\n"
                                "    Height = 1100\n"
                                "  end\n"
                                "end\n"));
    TScriptedDialogHandler dialogs;
    TfrmKelDesign* form = m_files.NewWindow();
    QVERIFY(form->LoadFromFile(name));
    // Changing the page after loading is what ends the hold of the stored 865 by 1100. Without
    // this step the same file keeps its size, as the row about a stored size in
    // openedAndSavedAsMade_data() shows.
    form->Report->Page()->SetOrientation(poLandscape);
    const QString saved = m_files.Path(QStringLiteral("wide-saved.KTX"));
    QVERIFY(form->SaveToFile(saved));
    const QByteArray text = fileBytes(saved);
    // The expected lines are built from the report's size after the change, so the test does not
    // depend on the exact pixels of a landscape page.
    const QByteArray size = "    Width = " + QByteArray::number(form->Report->width()) +
                            "\n    Height = " + QByteArray::number(form->Report->height()) + "\n";
    // Width above height proves that the new page took effect. The old size of 865 by 1100 is
    // upright and could not pass.
    QVERIFY2(form->Report->width() > form->Report->height() && text.contains(size),
             text.constData());
}

void TestForeignReports::binaryFormAfterAResourceHeader()
{
    const QByteArray stream = ObjectTextToBinary(windowFile(LabelHead + BandSize + "    end\n"));
    // The lengths are given because these pieces contain zero bytes, at which an array made from a
    // plain literal would end.
    QByteArray resource =
        QByteArray("\xFF\x0A\x00", 3) + "TFRMKELDESIGN" + QByteArray("\x00\x30\x10", 3);
    const quint32 size = quint32(stream.size());
    // The length of the form goes in with its lowest byte first: 0x1234 would become 34 12 00 00.
    // It counts the stream alone, without the header.
    for (int i = 0; i < 4; ++i)
        resource.append(char((size >> (8 * i)) & 0xFF));
    const QString name = m_files.Path(QStringLiteral("resource.KRP"));
    writeBytes(name, resource + stream);
    TScriptedDialogHandler dialogs;
    TfrmKelDesign* form = m_files.NewWindow();
    QVERIFY(form->LoadFromFile(name));
    // The header is skipped silently; it is no damage and no unknown content to ask about.
    QCOMPARE(dialogs.MessageTexts(), QStringList());
    QVERIFY(form->FindComponent(QStringLiteral("TitleBand")));
    // The converter skips the header as well, independently of the window's loading.
    QVERIFY(ObjectBinaryToText(resource + stream).startsWith("object frmKelDesign"));
}

void TestForeignReports::keptNamesTheTextCannotHold_data()
{
    // A binary file may keep, for what this program does not know, a name that a text file
    // cannot spell; `placeholder` is replaced by `name` in the binary stream.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("placeholder");
    QTest::addColumn<QByteArray>("name");
    // Both names are 9 characters long, so the length byte before the name in the binary stream
    // stays right after the replacement. The identifier and class rows below keep to the same
    // rule, with 6 and 14 characters.
    QTest::newRow("an unknown property") << QByteArray("      XLColumnX = 3\n")
                                         << QByteArray("XLColumnX") << QByteArray("XL Column");
    // End has 3 characters where the placeholder has 9, so the length byte is part of what is
    // replaced. In a text file such a name would read as the end of the object. The literal is
    // split because E is a hexadecimal digit and would otherwise be taken into the escape.
    QTest::newRow("an unknown property named like the end of an object")
        << QByteArray("      XLColumnX = 3\n") << QByteArray("\x09XLColumnX")
        << QByteArray("\x03"
                      "End");
    // The odd name is a value here, so checking property names alone would not find it.
    QTest::newRow("an identifier among the values of an unknown property")
        << QByteArray("      XLColour = clRedX\n") << QByteArray("clRedX")
        << QByteArray("cl\x01Red");
    QTest::newRow("an object of an unknown class")
        << QByteArray("      object Inner: TSomethingElse\n        Tag = 7\n      end\n")
        << QByteArray("TSomethingElse") << QByteArray("TSomething:Els");
}

void TestForeignReports::keptNamesTheTextCannotHold()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, placeholder);
    QFETCH(QByteArray, name);
    QByteArray stream = ObjectTextToBinary(windowFile(LabelHead + BandSize + body + "    end\n"));
    // Makes sure that replace() changes exactly one spot. A placeholder that also occurred
    // elsewhere would damage other parts of the stream and test something else.
    QCOMPARE(stream.count(placeholder), 1);
    stream.replace(placeholder, name);
    const QString binary = m_files.Path(QStringLiteral("kept.KRP"));
    writeBytes(binary, stream);
    TScriptedDialogHandler dialogs;
    for (int i = 0; i < 4; ++i)
        dialogs.AnswerMessage(mrOk);
    TfrmKelDesign* form = m_files.NewWindow();
    QVERIFY(form->LoadFromFile(binary));
    QVERIFY(form->FindComponent(QStringLiteral("TitleBand")));
    // The rows may ask different numbers of questions on opening, so the messages seen so far
    // serve as the base for counting the refusal.
    const qsizetype asked = dialogs.MessageTexts().size();

    // Saved as text, it is refused with the reason; the file there and the modified mark stay.
    const QString text = m_files.Path(QStringLiteral("kept.KTX"));
    // Known content in the target shows whether a refused save has already emptied or partly
    // overwritten the file.
    writeBytes(text, "the file that was there\n");
    // Set by hand so that the check below means something: a window just opened has no changes to
    // lose.
    form->SetModified();
    QVERIFY(!form->SaveToFile(text));
    // Exactly one more message: the refusal is reported once, and its text must point to the
    // binary form as the way out.
    QCOMPARE(dialogs.MessageTexts().size(), asked + 1);
    const QString message = dialogs.MessageTexts().last();
    QVERIFY2(message.contains(QStringLiteral("cannot be saved as text")) &&
                 message.contains(QStringLiteral("KRP")),
             qPrintable(message));
    QCOMPARE(fileBytes(text), QByteArray("the file that was there\n"));
    QVERIFY(form->Modified);
    // The window must still belong to the file it was opened from, or the next plain save would go
    // to the text file that was just refused.
    QCOMPARE(form->FileName, QFileInfo(binary).absoluteFilePath());

    // Saved as binary, the name is written back as it was read.
    const QString again = m_files.Path(QStringLiteral("again.KRP"));
    QVERIFY(form->SaveToFile(again));
    // Saving that succeeds clears the mark that the refused attempt had to leave alone.
    QVERIFY(!form->Modified);
    QVERIFY(fileBytes(again).contains(name));
}

void TestForeignReports::fixtureReports_data()
{
    QTest::addColumn<QString>("file");
    // One row for each fixture report, named after it, so a failure tells which file it was.
    for (const QString& name : fixtureforms::reportNames())
        QTest::newRow(qPrintable(name)) << fixtureforms::reportPath(name);
    // These two are whole forms, with the report directly under the form in one and on a panel in
    // the other, so they cover real files of the shapes built by hand above.
    QTest::newRow("report under a form")
        << QStringLiteral(KEL_FIXTURES_DIR "/forms/Noein__Sibri/forms__reports__report2.dfm");
    QTest::newRow("report on a panel of a form")
        << QStringLiteral(KEL_FIXTURES_DIR "/forms/Noein__Sibri/forms__reports__report1.dfm");
}

void TestForeignReports::fixtureReports()
{
    QFETCH(QString, file);
    const QByteArray original = fileBytes(file);
    // Stops at once when the fixture gives no bytes; otherwise the comparisons below would have
    // nothing to compare.
    QVERIFY(!original.isEmpty());
    const QString name = m_files.Path(QStringLiteral("fixture.KTX"));
    // The copy gets the .KTX ending whatever the fixture was called, and the fixture itself is not
    // written to.
    writeBytes(name, original);
    TScriptedDialogHandler dialogs;
    // Far more than needed, as the number of unknown properties differs by fixture. What counts is
    // that no two messages are alike, which the set shows: duplicates would make it smaller than
    // the list.
    for (int i = 0; i < 200; ++i)
        dialogs.AnswerMessage(mrOk);
    TfrmKelDesign* form = m_files.NewWindow();
    QVERIFY(form->LoadFromFile(name));
    // One question per class and property name, never two alike.
    const QStringList asked = dialogs.MessageTexts();
    QCOMPARE(QSet<QString>(asked.begin(), asked.end()).size(), asked.size());

    TQRReportEngine engine(form->Report);
    // Laying out the pages shows that the report can be used and not merely stored. It comes
    // before saving, so a layout that changed the report's stored values would show up in the
    // comparisons below.
    engine.Prepare();
    QVERIFY(engine.Pages().PageCount() >= 1);

    const QString saved = m_files.Path(QStringLiteral("fixture-saved.KTX"));
    QVERIFY(form->SaveToFile(saved));
    const QByteArray text = fileBytes(saved);
    QCOMPARE(valueLists(text), valueLists(original));
    static const QRegularExpression fontLines(QStringLiteral("^(Font\\.|FontSize|ParentFont)"));
    // Strict in both directions: a font line that is added fails as much as one that is lost. A
    // label that follows its parent's font must therefore not gain a ParentFont or Font line.
    QCOMPARE(linesStarting(text, fontLines), linesStarting(original, fontLines));
    // Event handlers, the other properties of other programs and links to data modules that are not
    // there are written back as they were.
    static const QRegularExpression foreignLines(
        QStringLiteral("^(On[A-Z]\\w* =|Before\\w* =|After\\w* =|XL\\w* =|ExportAs =|DataSet =)"));
    // Takes in lines such as OnClick = or BeforePrint = from the whole file, kept objects
    // included. Values are part of the lines, so a handler or link that changes its name is
    // noticed too.
    QCOMPARE(linesStarting(text, foreignLines), linesStarting(original, foreignLines));
    // Every property of every object is written back with the value it was read with.
    const QStringList lost = lostValues(original, text);
    // The failure text lists the lost values themselves, joined by blanks, which tells more than a
    // count.
    QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QLatin1Char(' '))));

    // A second round gives the same file (opened alone, so that its root keeps its name).
    m_files.FreeWindows();
    TfrmKelDesign* again = m_files.NewWindow();
    QVERIFY(again->LoadFromFile(saved));
    const QString savedAgain = m_files.Path(QStringLiteral("fixture-saved-again.KTX"));
    QVERIFY(again->SaveToFile(savedAgain));
    // Stricter than the second round in openedAndSavedAsMade(): every byte must agree, the root's
    // header included. A first save may add lines of its own, but from then on the file must stay
    // stable.
    QCOMPARE(fileBytes(savedAgain), text);
}

// Supplies main() and runs every private slot. The class is declared in a .cpp file, so the
// generated moc code has to be included after it for Q_OBJECT to link.
QTEST_MAIN(TestForeignReports)
#include "tst_foreignreports.moc"
