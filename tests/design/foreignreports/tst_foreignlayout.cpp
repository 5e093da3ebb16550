// Report files made by other programs: the page's margins, the widths of self-sizing labels and
// the file's root stay as they were made, on the design surface, on the printed page and in the
// file written back.

#include "../../platform/components/fixtureforms.h"
#include "../reportfilefixture.h"

#include "design/designform.h"
#include "platform/components/objecttext.h"
#include "platform/dialogs/scripteddialoghandler.h"
#include "platform/report/engine.h"
#include "platform/report/qrbands.h"
#include "platform/report/qrlabels.h"
#include "platform/report/qrpage.h"
#include "platform/report/quickrep.h"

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
            return pages.Page(0).PageRect(item);
    return {};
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

QTEST_MAIN(TestForeignLayout)
#include "tst_foreignlayout.moc"
