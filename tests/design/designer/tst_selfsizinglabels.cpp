// Self-sizing labels on the design surface: shown in the box they print in, and a new size
// they would undo when printed is undone at once.

#include "../../platform/components/fixtureforms.h"
#include "../reportfilefixture.h"
#include "design/designer.h"
#include "design/designform.h"
#include "design/grabhandles.h"
#include "design/reportfile.h"
#include "design/selection.h"
#include "platform/dialogs/scripteddialoghandler.h"
#include "platform/report/engine.h"
#include "platform/report/qrbands.h"
#include "platform/report/qrlabels.h"
#include "platform/report/qrpage.h"
#include "platform/report/qrunits.h"
#include "platform/report/quickrep.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// Holds the box a label shows on the design surface against the box the print engine gives it. A
// label comes from a small report file written by the test or is created in code; its widget
// geometry is then compared with the result of printedBox, which prepares the report and finds the
// label by its background colour. Printed boxes are in tenths of a millimetre, so px turns them
// into pixels at the zoom in use before sameBox compares them. Two of the tests also save pictures
// of the design window.
constexpr int kBandTop = 38;

// Puts the given objects inside the title band of a minimal report. They must bring their own
// closing "end" lines, as the three added here close the band, the report and the window. An empty
// argument gives an empty band.
QByteArray windowFile(const QByteArray& printables)
{
    return "object frmKelDesign: TfrmKelDesign\n"
           "  object QuickRep: TQuickRep\n"
           "    object TitleBand: TQRBand\n"
           "      Left = 38\n"
           "      Top = 38\n"
           "      Width = 718\n"
           "      Height = 120\n"
           "      BandType = rbTitle\n" +
           printables + "    end\n  end\nend\n";
}

// Rounds to the nearest pixel, so a length that converts to 159.6 counts as 160, where a plain
// cast would give 159 and miss the stored width by one.
int px(double tenthMM, int zoom = 100)
{
    return int(std::lround(QRUnits::TenthMMToPixels(tenthMM, zoom)));
}

// Where the engine prints `label`: the box of its background (each label of a test has a
// colour of its own), in tenths of a millimetre from the band's left edge.
QRectF printedBox(TQuickRep* report, TQRCustomLabel* label)
{
    TQRReportEngine engine(report);
    if (!engine.Prepare() || engine.Pages().PageCount() == 0)
        return {};
    const TQRPageList& pages = engine.Pages();
    const QColor colour = label->Color().ToQColor(Qt::white);
    for (const TQRDisplayItem& item : pages.Page(0).items)
        if (item.kind == TQRDisplayItem::Rect && item.brush >= 0 &&
            pages.Brushes().at(item.brush).color() == colour)
            return pages.PageRect(pages.Page(0), item).translated(
                -double(report->Page()->Value(TQRPage::LeftMarginIndex)), 0);
    return {};
}

QString describe(const QRect& shown, const QRectF& printed, int zoom)
{
    // The right edge is written as left plus width because QRect::right() is one less: a box at 20
    // that is 40 wide reads 20..60. The printed edges are converted at the same zoom, so both
    // ranges are in the same pixels.
    return QStringLiteral("shown %1..%2, printed %3..%4 at zoom %5")
        .arg(shown.left())
        .arg(shown.left() + shown.width())
        .arg(px(printed.left(), zoom))
        .arg(px(printed.right(), zoom))
        .arg(zoom);
}

// The shown box and the printed box agree to a pixel, but for what the text prints wider or
// narrower at its size in points than the screen shows it in whole pixels: that moves the edge
// the alignment does not keep (or both, around the middle).
bool sameBox(const QRect& shown, const QRectF& printed, int zoom, const TQRCustomLabel* label)
{
    double wider = 0;
    if (label->SizesItself()) {
        const QString text = label->Caption();
        const double print = QFontMetricsF(QRPrintFont(*label->Font())).horizontalAdvance(text) /
                             QRTextPixelsPerDesignPixel;
        const double screen = QFontMetricsF(label->Font()->ToQFont()).horizontalAdvance(text);
        wider = (std::ceil(print) - std::ceil(screen)) * zoom / 100.0;
    }
    double left = shown.left(), right = shown.left() + shown.width();
    switch (label->Alignment()) {
    case QRTypes::taLeftJustify:
        right += wider;
        break;
    case QRTypes::taRightJustify:
        left -= wider;
        break;
    case QRTypes::taCenter:
        left -= wider / 2;
        right += wider / 2;
        break;
    }
    return std::abs(left - px(printed.left(), zoom)) <= 1 &&
           std::abs(right - px(printed.right(), zoom)) <= 1;
}

} // namespace

class tst_SelfSizingLabels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_fixture.Init(); }
    void cleanup() { m_fixture.FreeWindows(); }

    void shownInTheBoxItPrints_data()
    {
        QTest::addColumn<QByteArray>("lines"); // of the label Label1, yellow
        QTest::addColumn<int>("zoom");
        QTest::addColumn<bool>("sizesItself");
        // In the order report files have them: Left, Top, Width, Height, then the rest.
        auto head = [](int left, int width) {
            return "      object Label1: TQRLabel\n        Left = " + QByteArray::number(left) +
                   "\n        Top = 10\n        Width = " + QByteArray::number(width) +
                   "\n        Height = 17\n        Color = clYellow\n";
        };
        QTest::newRow("left, stored wider than its caption")
            << head(20, 160) + "        Caption = 'Total'\n"
            << 100 << true;
        // Stored from 300 to 460. The text needs less than 160, so the left edge moves right while
        // the right edge stays at 460.
        QTest::newRow("right, stored wider: the right edge stays")
            << head(300, 160) + "        Alignment = taRightJustify\n        Caption = 'Total'\n"
            << 100 << true;
        // The stored box has its middle at 310, and the wider caption grows from there to both
        // sides.
        QTest::newRow("centred, stored narrower: the middle stays")
            << head(300, 20) +
                   "        Alignment = taCenter\n        Caption = 'A centred caption'\n"
            << 100 << true;
        // The text has to be measured in the label's own font; in another font the shown width
        // would miss the printed one.
        QTest::newRow("its own bold font, stored narrower")
            << head(20, 60) + "        Caption = 'A rather long caption'\n"
                              "        Font.Height = -19\n        Font.Name = 'Arial'\n"
                              "        Font.Style = [fsBold]\n"
            << 100 << true;
        QTest::newRow("right-aligned to the band")
            << head(20, 160) + "        Alignment = taRightJustify\n        AlignToBand = True\n"
                               "        Caption = 'Page'\n"
            << 100 << true;
        // The right edge stored at 460 belongs near 690 at this zoom, so a box computed at 100 and
        // not scaled would fail.
        QTest::newRow("at zoom 150")
            << head(300, 160) + "        Alignment = taRightJustify\n        Caption = 'Total'\n"
            << 150 << true;
        QTest::newRow("a stretching label keeps its width")
            << head(20, 160) + "        AutoStretch = True\n        Caption = 'Total'\n"
            << 100 << false;
        QTest::newRow("AutoSize off keeps its width")
            << head(20, 160) + "        AutoSize = False\n        Caption = 'Total'\n"
            << 100 << false;
    }

    void shownInTheBoxItPrints()
    {
        QFETCH(QByteArray, lines);
        QFETCH(int, zoom);
        QFETCH(bool, sizesItself);
        TfrmKelDesign* form = Open(lines + "      end\n");
        auto* label = Label(form, "Label1");
        QVERIFY(label);
        const QRegularExpressionMatch storedWidth =
            QRegularExpression(QStringLiteral("Width = (\\d+)")).match(QString::fromLatin1(lines));
        form->Report->SetZoom(zoom);
        const QRectF printed = printedBox(form->Report, label);
        QVERIFY(!printed.isEmpty());
        const QRect shown = label->geometry();
        QVERIFY2(sameBox(shown, printed, zoom, label), qPrintable(describe(shown, printed, zoom)));
        // What was read stays stored until the label is edited.
        QCOMPARE(px(double(label->Size()->WidthValue())), storedWidth.captured(1).toInt());
        QCOMPARE(shown.width() != px(double(label->Size()->WidthValue()), zoom), sizesItself);

        // Another alignment, then AutoSize off: still shown where it prints.
        for (int step = 0; step < 2; ++step) {
            if (step == 0)
                label->SetAlignment(label->Alignment() == QRTypes::taLeftJustify
                                        ? QRTypes::taRightJustify
                                        : QRTypes::taLeftJustify);
            else
                label->SetAutoSize(false);
            const QRectF now = printedBox(form->Report, label);
            QVERIFY2(sameBox(label->geometry(), now, zoom, label),
                     qPrintable(QString::number(step) + QStringLiteral(": ") +
                                describe(label->geometry(), now, zoom)));
        }
    }

    void resizeIsUndoneAsPrintingWould_data()
    {
        QTest::addColumn<QRTypes::TAlignment>("alignment");
        QTest::addColumn<bool>("autoSize");
        QTest::addColumn<bool>("autoStretch");
        QTest::addColumn<int>("handle");
        QTest::addColumn<QPoint>("drag");
        QTest::addColumn<QPoint>("expected"); // change of the left edge and of the width
        const auto left = QRTypes::taLeftJustify;
        const auto right = QRTypes::taRightJustify;
        const auto centre = QRTypes::taCenter;
        // Handles: 1 middle-left, 5 middle-right, 7 bottom-middle.
        QTest::newRow("left-aligned, widened: back to its text")
            << left << true << false << 5 << QPoint(100, 0) << QPoint(0, 0);
        QTest::newRow("left-aligned, narrowed: back to its text")
            << left << true << false << 5 << QPoint(-15, 0) << QPoint(0, 0);
        // The left edge goes from 200 to 150 and the box first grows by 50; the width then falls
        // back to the text, measured from the new left edge.
        QTest::newRow("left-aligned, left edge dragged: keeps the new left edge")
            << left << true << false << 1 << QPoint(-50, 0) << QPoint(-50, 0);
        // The anchor is the right edge, which this drag does not move, so the text returns to the
        // same place.
        QTest::newRow("right-aligned, left edge dragged: back where it was")
            << right << true << false << 1 << QPoint(-50, 0) << QPoint(0, 0);
        // The right edge moves 100 and the width falls back, so the whole label ends up 100
        // further right.
        QTest::newRow("right-aligned, widened: keeps the new right edge")
            << right << true << false << 5 << QPoint(100, 0) << QPoint(100, 0);
        // Widening by 100 on the right moves the middle by 50, and the text is centred on that.
        QTest::newRow("centred, widened: keeps the new middle")
            << centre << true << false << 5 << QPoint(100, 0) << QPoint(50, 0);
        QTest::newRow("made taller: back to its line")
            << left << true << false << 7 << QPoint(0, 20) << QPoint(0, 0);
        QTest::newRow("AutoSize off: the new width holds")
            << left << false << false << 5 << QPoint(100, 0) << QPoint(0, 100);
        QTest::newRow("stretching: the new width holds")
            << left << true << true << 5 << QPoint(100, 0) << QPoint(0, 100);
    }

    void resizeIsUndoneAsPrintingWould()
    {
        QFETCH(QRTypes::TAlignment, alignment);
        QFETCH(bool, autoSize);
        QFETCH(bool, autoStretch);
        QFETCH(int, handle);
        QFETCH(QPoint, drag);
        QFETCH(QPoint, expected);
        TfrmKelDesign* form = Open({});
        TQRCustomBand* band = form->Report->Bands()->TitleBand();
        QVERIFY(band);
        auto* label = new TQRLabel(form);
        label->SetName(QStringLiteral("Label1"));
        label->SetParentComponent(band);
        label->SetColor(clYellow);
        label->SetAutoSize(autoSize);
        label->SetAutoStretch(autoStretch);
        label->SetAlignment(alignment);
        label->SetCaption(QStringLiteral("Total"));
        label->SetLeft(200);
        label->SetTop(10);
        SetDesignMode(label);
        const QRect before = label->geometry();
        QVERIFY(before.width() > 20);

        form->Selection->Clear();
        form->Selection->Append(label);
        TGrabHandles* entry = form->Selection->Items(0);
        TGrabHandle* grabbed = entry->Handle(handle);
        QVERIFY(grabbed);
        const QPoint start = grabbed->rect().center();
        QTest::mousePress(grabbed, Qt::LeftButton, {}, start);
        QTest::mouseMove(grabbed, start + drag / 2);
        QTest::mouseMove(grabbed, start + drag);
        QTest::mouseRelease(grabbed, Qt::LeftButton, {}, start + drag);

        const QRect after = label->geometry();
        QCOMPARE(after.left(), before.left() + expected.x());
        QCOMPARE(after.width(), before.width() + expected.y());
        if (handle == 7)
            QCOMPARE(after.height(), before.height());
        // The handles are on the box that is shown, the box is the one printed, and the file
        // keeps what is shown.
        QCOMPARE(entry->Handle(6)->geometry().center() + QPoint(1, 1),
                 after.topLeft() + QPoint(after.width(), after.height()));
        const QRectF printed = printedBox(form->Report, label);
        QVERIFY2(sameBox(after, printed, 100, label), qPrintable(describe(after, printed, 100)));
        const QString saved = m_fixture.Path(QStringLiteral("resized.KTX"));
        QVERIFY(form->SaveToFile(saved));
        TScriptedDialogHandler dialogs;
        TfrmKelDesign* again = Load(saved);
        TQRLabel* read = Label(again, "Label1");
        QVERIFY(read);
        QCOMPARE(read->geometry(), after);
        QCOMPARE(px(double(read->Size()->WidthValue())), after.width());
        QCOMPARE(px(double(read->Size()->LeftValue())), after.left());

        // A longer caption: still shown as printed.
        label->SetCaption(QStringLiteral("A longer caption"));
        const QRectF longer = printedBox(form->Report, label);
        QVERIFY2(sameBox(label->geometry(), longer, 100, label),
                 qPrintable(describe(label->geometry(), longer, 100)));
    }

    // A person looks at it: screenshots/design-selfsizing-labels.png.
    void screenshot()
    {
        const QByteArray frame = "        Frame.DrawTop = True\n        Frame.DrawBottom = True\n"
                                 "        Frame.DrawLeft = True\n        Frame.DrawRight = True\n";
        TfrmKelDesign* form =
            Open("      object Left1: TQRLabel\n        Left = 20\n        Top = 10\n"
                 "        Width = 200\n        Height = 17\n        Caption = 'Left, stored 200 "
                 "wide'\n" +
                 frame +
                 "      end\n"
                 "      object Right1: TQRLabel\n        Left = 400\n        Top = 10\n"
                 "        Width = 250\n        Height = 17\n        Alignment = taRightJustify\n"
                 "        Caption = 'Right edge at 650'\n        Color = clYellow\n" +
                 frame +
                 "      end\n"
                 "      object Centre1: TQRLabel\n        Left = 250\n        Top = 45\n"
                 "        Width = 20\n        Height = 17\n        Alignment = taCenter\n"
                 "        Caption = 'Centred on 260'\n        Color = clAqua\n"
                 "      end\n"
                 "      object Bold1: TQRLabel\n        Left = 20\n        Top = 80\n"
                 "        Width = 60\n        Height = 25\n        Caption = 'Bold and larger'\n"
                 "        Font.Height = -19\n        Font.Style = [fsBold]\n" +
                 frame +
                 "      end\n"
                 "      object Fixed1: TQRLabel\n        Left = 400\n        Top = 80\n"
                 "        Width = 250\n        Height = 17\n        AutoSize = False\n"
                 "        Caption = 'AutoSize off keeps 250'\n" +
                 frame + "      end\n");
        form->Selection->Clear();
        form->Selection->Append(Label(form, "Right1"));
        QApplication::processEvents();
        const QString folder = QStringLiteral(KEL_BUILD_DIR "/screenshots");
        QDir().mkpath(folder);
        QVERIFY(form->grab().save(folder + QStringLiteral("/design-selfsizing-labels.png")));
        for (const char* name : {"Left1", "Right1", "Centre1", "Bold1", "Fixed1"}) {
            TQRLabel* label = Label(form, name);
            const QRectF printed = printedBox(form->Report, label);
            if (label->Color() != clWhite)
                QVERIFY2(sameBox(label->geometry(), printed, 100, label),
                         qPrintable(describe(label->geometry(), printed, 100)));
        }
    }

    // A report made elsewhere, in this system's fonts: screenshots/design-selfsizing-real.png.
    void realReportScreenshot()
    {
        const QByteArray original =
            fileBytes(fixtureforms::reportPath(QStringLiteral("BatchReport")));
        // The report comes from a shared set of fixtures that may be absent; the test is then
        // skipped rather than failed.
        if (original.isEmpty())
            QSKIP("the shared form fixtures are not there");
        const QString name = m_fixture.Path(QStringLiteral("batch.KTX"));
        // The window opens a copy under the fixture's own path, so the shared original is not
        // touched.
        writeBytes(name, original);
        TScriptedDialogHandler dialogs;
        // Queues fifty OK answers before loading, so that messages raised by a report from
        // elsewhere do not wait for someone to click them.
        for (int i = 0; i < 50; ++i)
            dialogs.AnswerMessage(mrOk);
        TfrmKelDesign* form = Load(name);
        // Load shows the window only after the file was read, so being visible stands for a
        // successful load.
        QVERIFY(form->isVisible());
        form->resize(900, 500);
        QApplication::processEvents();
        const QString folder = QStringLiteral(KEL_BUILD_DIR "/screenshots");
        QDir().mkpath(folder);
        QVERIFY(form->grab().save(folder + QStringLiteral("/design-selfsizing-real.png")));
    }

private:
    // Returns the window even when the file could not be read, but then not shown; a caller that
    // needs to know has to check. A window that is not exposed in time only gives a warning, since
    // the geometry can be read all the same.
    TfrmKelDesign* Load(const QString& fileName)
    {
        TfrmKelDesign* form = m_fixture.NewWindow();
        if (!form->LoadFromFile(fileName))
            return form;
        form->resize(900, 400);
        form->show();
        if (!QTest::qWaitForWindowExposed(form))
            qWarning("window not exposed");
        return form;
    }

    // Writes the same file name each time, cutting off what an earlier row left in it, and closes
    // the file before loading so that all of it is on disk. The result is null if the file cannot
    // be opened for writing.
    TfrmKelDesign* Open(const QByteArray& printables)
    {
        const QString name = m_fixture.Path(QStringLiteral("labels.KTX"));
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return nullptr;
        file.write(windowFile(printables));
        file.close();
        TScriptedDialogHandler dialogs;
        return Load(name);
    }

    // Gives null both when no component has that name and when the one found is not a TQRLabel, so
    // a single check covers the two cases.
    static TQRLabel* Label(TComponent* form, const char* name)
    {
        TComponent* found = form->FindComponent(QLatin1String(name));
        return found ? qobject_cast<TQRLabel*>(found->object()) : nullptr;
    }

    TReportFileFixture m_fixture;
};

QTEST_MAIN(tst_SelfSizingLabels)
#include "tst_selfsizinglabels.moc"
