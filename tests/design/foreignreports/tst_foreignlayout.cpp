// Report files made by other programs: the page's margins, the widths of self-sizing labels and
// the file's root stay as they were made, on the design surface, on the printed page and in the
// file written back.

#include "../../platform/components/fixtureforms.h"
#include "../reportfilefixture.h"

#include "design/designform.h"
#include "design/keldatamodule.h"
#include "platform/components/objecttext.h"
#include "platform/db/table.h"
#include "platform/dialogs/scripteddialoghandler.h"
#include "platform/report/engine.h"
#include "platform/report/qrbands.h"
#include "platform/report/qrlabels.h"
#include "platform/report/qrpage.h"
#include "platform/report/qrunits.h"
#include "platform/report/quickrep.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The `Top = n` line of each band of `text`, by band name, whatever nests around it.
QMap<QString, int> bandTops(const QByteArray& text)
{
    static const QRegularExpression head(
        QStringLiteral("^(?:object|inherited|inline) (\\w+): (\\w+)"));
    static const QRegularExpression band(QStringLiteral("^TQR\\w*(?:Band|Group|SubDetail)$"));
    QList<QPair<QString, bool>> open; // name, is a band
    QMap<QString, int> tops;
    for (const QByteArray& line : text.split('\n')) {
        const QString trimmed = QString::fromLatin1(line).trimmed();
        if (const QRegularExpressionMatch m = head.match(trimmed); m.hasMatch())
            open.append({m.captured(1), band.match(m.captured(2)).hasMatch()});
        else if (trimmed == QLatin1String("end") && !open.isEmpty())
            open.removeLast();
        else if (trimmed.startsWith(QLatin1String("Top = ")) && !open.isEmpty() &&
                 open.last().second)
            tops.insert(open.last().first, trimmed.mid(6).toInt());
    }
    return tops;
}

QByteArray pageValues(const QList<int>& values)
{
    QByteArray text = "    Page.Values = (";
    for (int value : values)
        text += "\n      " + QByteArray::number(value) + ".000000000000000000";
    return text + ")\n";
}

// Where the engine printed the background of a label of `colour` on the first page, in tenths
// of a millimetre from the paper's top left corner.
QRectF printedBox(TQuickRep* report, TColor colour)
{
    TQRReportEngine engine(report);
    if (!engine.Prepare() || engine.Pages().PageCount() == 0)
        return {};
    const TQRPageList& pages = engine.Pages();
    const QColor wanted = colour.ToQColor(Qt::white);
    for (const TQRDisplayItem& item : pages.Page(0).items)
        if (item.kind == TQRDisplayItem::Rect && item.brush >= 0 &&
            pages.Brushes().at(item.brush).color() == wanted)
            return pages.PageRect(pages.Page(0), item);
    return {};
}

// The Left and Width lines of the printable `name` in `text` (-1 when missing), and the left and
// width its Size.Values give, in pixels at `zoom` (-1 without them).
struct TStoredWidth
{
    int left = -1;
    int width = -1;
    int sizeLeft = -1;
    int sizeWidth = -1;
};

TStoredWidth storedWidth(const QByteArray& text, const QString& name, int zoom)
{
    TStoredWidth found;
    const QRegularExpression block(
        QStringLiteral("object %1: \\w+\\n((?:.*\\n)*?)\\s*end\\n").arg(name));
    const QString lines = block.match(QString::fromLatin1(text)).captured(1);
    auto number = [&lines](const char* pattern) {
        const QRegularExpressionMatch m =
            QRegularExpression(QLatin1String(pattern), QRegularExpression::MultilineOption)
                .match(lines);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    found.left = number("^\\s*Left = (-?\\d+)$");
    found.width = number("^\\s*Width = (\\d+)$");
    static const QRegularExpression size(
        QStringLiteral("Size\\.Values = \\(\\s*(\\S+)\\s+(\\S+)\\s+(\\S+)\\s+([^)\\s]+)\\)"));
    if (const QRegularExpressionMatch m = size.match(lines); m.hasMatch()) {
        auto px = [zoom](const QString& value) {
            return int(std::lround(QRUnits::TenthMMToPixels(value.toDouble(), zoom)));
        };
        found.sizeLeft = px(m.captured(2));
        found.sizeWidth = px(m.captured(4));
    }
    return found;
}

} // namespace

class TestForeignLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_files.Init(); }
    void cleanup() { m_files.FreeWindows(); }
    void marginsInTheirPlace_data();
    void marginsInTheirPlace();
    void bandsOfRealReportsStayAtTheTopMargin_data();
    void bandsOfRealReportsStayAtTheTopMargin();
    void selfSizingLabelsKeepTheirStoredWidth_data();
    void selfSizingLabelsKeepTheirStoredWidth();
    void rootsWrittenBackAsTheyWere_data();
    void rootsWrittenBackAsTheyWere();
    void aReportRootHoldsWhatTheWindowAdds();
    void screenshot();

private:
    TfrmKelDesign* Open(const QByteArray& text, const QString& fileName = "made-elsewhere.KTX");
    QByteArray Saved(TfrmKelDesign* form, const QString& fileName = "saved.KTX");

    TReportFileFixture m_files;
};

TfrmKelDesign* TestForeignLayout::Open(const QByteArray& text, const QString& fileName)
{
    const QString name = m_files.Path(fileName);
    writeBytes(name, text);
    TScriptedDialogHandler dialogs;
    for (int i = 0; i < 50; ++i)
        dialogs.AnswerMessage(mrOk);
    TfrmKelDesign* form = m_files.NewWindow();
    return form->LoadFromFile(name) ? form : nullptr;
}

QByteArray TestForeignLayout::Saved(TfrmKelDesign* form, const QString& fileName)
{
    const QString name = m_files.Path(fileName);
    return form->SaveToFile(name) ? fileBytes(name) : QByteArray();
}

void TestForeignLayout::marginsInTheirPlace_data()
{
    // Page.Values: bottom margin, length, top margin, width, left margin, right margin, column
    // space. The title band is stored at the top margin, the page footer ends at the bottom one.
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<int>("bandLeft"); // pixels, as stored
    QTest::addColumn<int>("bandTop");
    QTest::newRow("bottom 10 mm, top 6 mm")
        << QList<int>{100, 2970, 60, 2100, 130, 100, 0} << 49 << 23;
    QTest::newRow("bottom 10 mm, top 5 mm, no side margins")
        << QList<int>{100, 2970, 50, 2100, 0, 0, 0} << 0 << 19;
    QTest::newRow("bottom 5 mm, top 25 mm")
        << QList<int>{50, 2970, 250, 2100, 100, 100, 0} << 38 << 94;
    QTest::newRow("no top margin") << QList<int>{150, 2970, 0, 2100, 100, 100, 0} << 38 << 0;
    QTest::newRow("both 10 mm") << QList<int>{100, 2970, 100, 2100, 100, 100, 0} << 38 << 38;
}

void TestForeignLayout::marginsInTheirPlace()
{
    QFETCH(QList<int>, values);
    QFETCH(int, bandLeft);
    QFETCH(int, bandTop);
    // Each band is filled by a label of a colour of its own.
    auto band = [bandLeft](const QByteArray& name, const QByteArray& type, int top,
                           const QByteArray& colour) {
        return "    object " + name + ": TQRBand\n      Left = " + QByteArray::number(bandLeft) +
               "\n      Top = " + QByteArray::number(top) +
               "\n      Height = 40\n      BandType = " + type + "\n      object " + name +
               "Label: TQRLabel\n        Width = 100\n        Height = 40\n"
               "        AutoSize = False\n        Color = " +
               colour + "\n      end\n    end\n";
    };
    const QByteArray file = "object frmKelDesign: TfrmKelDesign\n  object QuickRep: TQuickRep\n" +
                            pageValues(values) + band("Title", "rbTitle", bandTop, "clYellow") +
                            band("Footer", "rbPageFooter", bandTop + 40, "clAqua") + "  end\nend\n";
    TfrmKelDesign* form = Open(file);
    QVERIFY(form);
    const TQRPage* page = form->Report->Page();
    // The report's setup shows the margins from these.
    QCOMPARE(page->TopMargin(), values[2] / 10.0);
    QCOMPARE(page->BottomMargin(), values[0] / 10.0);
    TQRCustomBand* title = form->Report->Bands()->TitleBand();
    QVERIFY(title);
    QCOMPARE(title->y(), bandTop);
    QCOMPARE(title->x(), bandLeft);

    // Printed at the top margin; the page footer's last pixel row is the bottom margin's edge.
    const QRectF top = printedBox(form->Report, clYellow);
    QVERIFY(!top.isEmpty());
    QVERIFY2(std::abs(top.top() - values[2]) < 0.5, qPrintable(QString::number(top.top())));
    const QRectF bottom = printedBox(form->Report, clAqua);
    QVERIFY(!bottom.isEmpty());
    const double footerBottom = values[1] - values[0];
    QVERIFY2(std::abs(bottom.bottom() - footerBottom) < 0.5,
             qPrintable(QString::number(bottom.bottom())));

    // Written back as read.
    const QByteArray saved = Saved(form);
    QVERIFY2(saved.contains(pageValues(values)), saved.constData());
    // (A Top of 0 may be left out.)
    const QMap<QString, int> tops = bandTops(saved);
    QCOMPARE(tops.value(QStringLiteral("Title")), bandTop);
    QCOMPARE(tops.value(QStringLiteral("Footer")), bandTop + 40);
}

void TestForeignLayout::bandsOfRealReportsStayAtTheTopMargin_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("firstBand");
    QTest::addColumn<int>("top"); // its stored Top: the third of the page values
    QTest::newRow("top 6 mm, bottom 10 mm")
        << QStringLiteral("DebtorStatementReport") << QStringLiteral("QRGroup1") << 23;
    QTest::newRow("top 5 mm, bottom 10 mm")
        << QStringLiteral("Labels") << QStringLiteral("LabelBand") << 19;
}

void TestForeignLayout::bandsOfRealReportsStayAtTheTopMargin()
{
    QFETCH(QString, name);
    QFETCH(QString, firstBand);
    QFETCH(int, top);
    const QByteArray original = fileBytes(fixtureforms::reportPath(name));
    QVERIFY(!original.isEmpty());
    const QMap<QString, int> stored = bandTops(original);
    QCOMPARE(stored.value(firstBand), top);
    TfrmKelDesign* form = Open(original);
    QVERIFY(form);
    auto* band = qobject_cast<TQRCustomBand*>(form->FindComponent(firstBand)->object());
    QVERIFY(band);
    QCOMPARE(band->y(), top);
    // Every band is written back where it was stored.
    QCOMPARE(bandTops(Saved(form)), stored);
}

void TestForeignLayout::selfSizingLabelsKeepTheirStoredWidth_data()
{
    QTest::addColumn<QByteArray>("lines"); // of the report, then of the printable Label1
    QTest::addColumn<int>("zoom");
    auto label = [](int left, int width, const QByteArray& rest, int zoom = 100) {
        return "    Zoom = " + QByteArray::number(zoom) +
               "\n    object Title: TQRBand\n      Height = 40\n      BandType = rbTitle\n"
               "      object Label1: TQRLabel\n        Left = " +
               QByteArray::number(left) +
               "\n        Top = 4\n        Width = " + QByteArray::number(width) +
               "\n        Height = 17\n" + rest;
    };
    QTest::newRow("stored narrower than its caption")
        << label(20, 60, "        Caption = 'A rather long caption for sixty pixels'\n") << 100;
    QTest::newRow("right-aligned, stored wider")
        << label(300, 160, "        Alignment = taRightJustify\n        Caption = 'Total'\n")
        << 100;
    QTest::newRow("centred, stored narrower")
        << label(300, 20, "        Alignment = taCenter\n        Caption = 'A centred caption'\n")
        << 100;
    QTest::newRow("a data text")
        << label(20, 30, "        DataField = 'CustomerName'\n").replace("TQRLabel", "TQRDBText")
        << 100;
    QTest::newRow("right-aligned at zoom 150")
        << label(300, 240, "        Alignment = taRightJustify\n        Caption = 'Total'\n", 150)
        << 150;
}

void TestForeignLayout::selfSizingLabelsKeepTheirStoredWidth()
{
    QFETCH(QByteArray, lines);
    QFETCH(int, zoom);
    const QByteArray file = "object frmKelDesign: TfrmKelDesign\n  object QuickRep: TQuickRep\n" +
                            lines + "      end\n    end\n  end\nend\n";
    const TStoredWidth stored = storedWidth(file, QStringLiteral("Label1"), zoom);
    TfrmKelDesign* form = Open(file);
    QVERIFY(form);
    auto* label =
        qobject_cast<TQRCustomLabel*>(form->FindComponent(QStringLiteral("Label1"))->object());
    QVERIFY(label && label->SizesItself());
    // Shown in the box it prints in, which is not the stored one.
    QVERIFY(label->width() != stored.width);

    // Written back as read, and its Size says the same.
    QByteArray saved = Saved(form);
    TStoredWidth written = storedWidth(saved, QStringLiteral("Label1"), zoom);
    QCOMPARE(written.left, stored.left);
    QCOMPARE(written.width, stored.width);
    QCOMPARE(written.sizeLeft, stored.left);
    QCOMPARE(written.sizeWidth, stored.width);
    TfrmKelDesign* again = Open(saved, QStringLiteral("again.KTX"));
    QVERIFY(again);
    QCOMPARE(again->FindComponent(QStringLiteral("Label1"))->object()->property("geometry"),
             QVariant(label->geometry()));
    // (The window's own lines are the window's place on this screen.)
    auto components = [](const QByteArray& text) { return text.mid(text.indexOf("\n  object ")); };
    QCOMPARE(components(Saved(again, QStringLiteral("saved-again.KTX"))), components(saved));

    // Edited, it is written in the box it is shown in.
    label->SetCaption(QStringLiteral("Another caption"));
    saved = Saved(form);
    written = storedWidth(saved, QStringLiteral("Label1"), zoom);
    QCOMPARE(written.left, label->x());
    QCOMPARE(written.width, label->width());
    QCOMPARE(written.sizeLeft, label->x());
    QCOMPARE(written.sizeWidth, label->width());
}

void TestForeignLayout::rootsWrittenBackAsTheyWere_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArrayList>("written"); // pieces of the saved file, as they stand
    QTest::addColumn<QByteArrayList>("absent");
    QTest::addColumn<bool>("sameAgain"); // a second open and save gives the same file
    const QByteArray pageAndBand = "  Page.Values = (\n"
                                   "    100.000000000000000000\n"
                                   "    2970.000000000000000000\n"
                                   "    60.000000000000000000\n"
                                   "    2100.000000000000000000\n"
                                   "    100.000000000000000000\n"
                                   "    100.000000000000000000\n"
                                   "    0.000000000000000000)\n"
                                   "  ReportTitle = 'Invoice'\n"
                                   "  object Lines: TQRSubDetail\n"
                                   "    Left = 38\n"
                                   "    Top = 23\n"
                                   "    Height = 20\n"
                                   "    Master = Owner\n"
                                   "  end\n";
    QTest::newRow("a report of its own class")
        << "object rptInvoice: TrptInvoice\n  Width = 794\n  Height = 1123\n" + pageAndBand +
               "end\n"
        << QByteArrayList{"object rptInvoice: TrptInvoice\n", "  ReportTitle = 'Invoice'\n",
                          "  object Lines: TQRSubDetail\n    Left = 38\n    Top = 23\n",
                          "    Master = Owner\n"}
        << QByteArrayList{"TfrmKelDesign", "TQuickRep"} << true;
    QTest::newRow("a report") << "object QuickRep1: TQuickRep\n" + pageAndBand + "end\n"
                              << QByteArrayList{"object QuickRep1: TQuickRep\n",
                                                "    Master = Owner\n"}
                              << QByteArrayList{"TfrmKelDesign"} << true;
    QByteArray report = "  object QuickRep1: TQuickRep\n    Left = 16\n    Top = 8\n    " +
                        QByteArray(pageAndBand).replace("\n  ", "\n    ") + "  end\n";
    report.replace("Master = Owner", "Master = QuickRep1");
    QTest::newRow("a form of its own class")
        << "object Report1Form: TReport1Form\n  Tag = 3\n  Left = 186\n  Top = 344\n"
           "  Width = 1079\n  Height = 363\n  Caption = 'Invoices'\n  HelpContext = 12\n" +
               report + "end\n"
        << QByteArrayList{"object Report1Form: TReport1Form\n  Tag = 3\n  Left = 186\n"
                          "  Top = 344\n  Width = 1079\n  Height = 363\n"
                          "  Caption = 'Invoices'\n  HelpContext = 12\n",
                          "  object QuickRep1: TQuickRep\n    Left = 16\n    Top = 8\n",
                          "      Master = QuickRep1\n"}
        << QByteArrayList{"TfrmKelDesign"} << true;
    QTest::newRow("a form that gives its client size and no caption")
        << "object Report1Form: TReport1Form\n  Left = 186\n  Top = 344\n"
           "  ClientHeight = 340\n  ClientWidth = 1071\n" +
               report + "end\n"
        << QByteArrayList{"object Report1Form: TReport1Form\n",
                          "\n  Left = 186\n  Top = 344\n  ClientHeight = 340\n",
                          "  ClientHeight = 340\n  ClientWidth = 1071\n"}
        << QByteArrayList{"TfrmKelDesign", "\n  Width = ",   "\n  Height = ",
                          "\n  Tag = ",    "\n  Caption = ", "\n  HelpContext = "}
        << true;
    QTest::newRow("this program's window")
        << "object frmKelDesign: TfrmKelDesign\n  Left = 186\n  Top = 344\n" +
               QByteArray(report).replace("Left = 16\n    Top = 8\n", "") + "end\n"
        << QByteArrayList{": TfrmKelDesign\n", "  object QuickRep1: TQuickRep\n",
                          "      Master = QuickRep1\n"}
        << QByteArrayList{} << false;
}

void TestForeignLayout::rootsWrittenBackAsTheyWere()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArrayList, written);
    QFETCH(QByteArrayList, absent);
    QFETCH(bool, sameAgain);
    // The same file as text and in the binary form.
    for (const bool binary : {false, true}) {
        const QString suffix = binary ? QStringLiteral(".KRP") : QStringLiteral(".KTX");
        auto asText = [binary](const QByteArray& bytes) {
            return binary ? ObjectBinaryToText(bytes) : bytes;
        };
        TfrmKelDesign* form =
            Open(binary ? ObjectTextToBinary(file) : file, QStringLiteral("root") + suffix);
        QVERIFY(form);
        // On the design surface the report stands at the window's top left.
        QCOMPARE(form->Report->pos(), QPoint(0, 0));
        QVERIFY(form->FindComponent(QStringLiteral("Lines")));
        const QByteArray saved = asText(Saved(form, QStringLiteral("root-saved") + suffix));
        for (const QByteArray& piece : written)
            QVERIFY2(saved.contains(piece),
                     (suffix.toLatin1() + ": " + piece + "\n--- not in ---\n" + saved).constData());
        for (const QByteArray& piece : absent)
            QVERIFY2(!saved.contains(piece),
                     (suffix.toLatin1() + ": " + piece + "\n--- in ---\n" + saved).constData());

        // Closed first, so that the root's name is free again.
        delete form;
        TfrmKelDesign* again =
            Open(binary ? ObjectTextToBinary(saved) : saved, QStringLiteral("root-again") + suffix);
        QVERIFY(again);
        const QByteArray savedAgain =
            asText(Saved(again, QStringLiteral("root-again-saved") + suffix));
        if (sameAgain)
            QCOMPARE(savedAgain, saved);
        else
            QCOMPARE(savedAgain.mid(savedAgain.indexOf("\n  object ")),
                     saved.mid(saved.indexOf("\n  object ")));
        delete again;
    }
}

void TestForeignLayout::aReportRootHoldsWhatTheWindowAdds()
{
    TfrmKelDesign* form = Open("object rptInvoice: TrptInvoice\n"
                               "  object Title: TQRBand\n"
                               "    Height = 40\n"
                               "    BandType = rbTitle\n"
                               "    object Customer: TQRDBText\n"
                               "      DataField = 'Name'\n"
                               "    end\n"
                               "  end\n"
                               "end\n");
    QVERIFY(form);
    // A table and a data module, as the data window gives them.
    auto* module = new TKelDataModule(Application);
    module->SetName(QStringLiteral("Ledgers"));
    module->FileName = m_files.Path(QStringLiteral("ledgers.KDM"));
    QVERIFY(WriteDataModuleFile(module, module->FileName));
    form->SetDataModule(module);
    auto* table = new TTable(form);
    table->SetName(QStringLiteral("Customers"));
    auto* text =
        qobject_cast<TQRDBText*>(form->FindComponent(QStringLiteral("Customer"))->object());
    text->SetDataSet(table);

    const QString name = m_files.Path(QStringLiteral("with-table.KRP"));
    QVERIFY(form->SaveToFile(name));
    const QByteArray bytes = fileBytes(name);
    QVERIFY(bytes.startsWith("Kelmar File"));
    const QByteArray saved = ObjectBinaryToText(bytes.mid(ParseReportFileHead(bytes).StreamOffset));
    QVERIFY2(saved.startsWith("object rptInvoice: TrptInvoice\n"), saved.constData());
    QVERIFY2(saved.contains("      DataSet = Customers\n"), saved.constData());
    QVERIFY2(saved.contains("  object Customers: TTable\n"), saved.constData());

    TScriptedDialogHandler dialogs;
    TfrmKelDesign* again = m_files.NewWindow();
    QVERIFY(again->LoadFromFile(name));
    QCOMPARE(again->DataModule.get(), static_cast<TComponent*>(module));
    auto* read =
        qobject_cast<TQRDBText*>(again->FindComponent(QStringLiteral("Customer"))->object());
    QVERIFY(read && read->DataSet());
    QCOMPARE(read->DataSet()->Name(), QStringLiteral("Customers"));
    QCOMPARE(read->DataSet()->Owner(), static_cast<TComponent*>(again));
    delete module;
}

// A person looks at it: screenshots/design-top-margin-6mm.png, a report made elsewhere whose
// first band stands at its top margin of 6 mm, above a bottom margin of 10 mm.
void TestForeignLayout::screenshot()
{
    TfrmKelDesign* form =
        Open(fileBytes(fixtureforms::reportPath(QStringLiteral("DebtorStatementReport"))));
    QVERIFY(form);
    form->resize(900, 500);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    const QString folder = QStringLiteral(KEL_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    QVERIFY(form->grab().save(folder + QStringLiteral("/design-top-margin-6mm.png")));
}

QTEST_MAIN(TestForeignLayout)
#include "tst_foreignlayout.moc"
