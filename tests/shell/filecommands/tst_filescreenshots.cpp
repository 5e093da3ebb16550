// The File road as a user takes it, with pictures: New, controls placed from the component bar,
// Save As text, Close, Reopen from the menu, and the controls are back.

#include "../shellfixture.h"

#include "design/kelbutton.h"
#include "design/regclasses.h"
#include "design/reportfile.h"
#include "design/selection.h"
#include "shell/vclbar.h"

#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// Looks through the pages in tab order and stops at the first one holding a button named VCL_ plus
// the class name. The result is null when no page has it, so callers must check before clicking.
TKelButton* ClassButton(TfrmKelmar* main, const QString& className)
{
    for (int i = 0; i < main->VCLPages->count(); ++i)
        if (auto* button = main->VCLPages->widget(i)->findChild<TKelButton*>("VCL_" + className)) {
            // Bring the page to the front first: the caller sends mouse clicks to this button, and
            // a button on a hidden page is not where a user could click.
            main->VCLPages->setCurrentIndex(i);
            return button;
        }
    return nullptr;
}

// The window with its caption drawn above it, as the title bar would show it.
QPixmap WithCaption(QWidget* window)
{
    // grab() renders the widget's own area without the system's frame, which is why the caption
    // has to be painted by hand.
    const QPixmap body = window->grab();
    // The extra 24 pixels are the caption strip; the body is later drawn from y 24 down, so both
    // numbers must change together.
    QPixmap picture(body.width(), body.height() + 24);
    picture.fill(QColor(0x2b, 0x4f, 0x81));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    painter.drawText(QRect(8, 0, body.width() - 16, 24), Qt::AlignVCenter, window->windowTitle());
    painter.drawPixmap(0, 24, body);
    return picture;
}

// Puts the pictures under each other at the left edge, on a canvas as wide as the widest. Every
// part is followed by 6 pixels of gap, the last one too: heights 100 and 50 give 162.
QPixmap Stack(const QList<QPixmap>& parts)
{
    int width = 0;
    int height = 0;
    for (const QPixmap& part : parts) {
        width = std::max(width, part.width());
        height += part.height() + 6;
    }
    QPixmap picture(width, height);
    picture.fill(Qt::darkGray);
    QPainter painter(&picture);
    int y = 0;
    for (const QPixmap& part : parts) {
        painter.drawPixmap(0, y, part);
        y += part.height() + 6;
    }
    return picture;
}

} // namespace

class TestFileScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once before the tests, so the classes are registered by the time a fixture builds
        // its main window and component bar.
        InitKelBasic();
        RegisterKelStartupClasses();
        InitReportFiles();
    }
    void newSaveCloseReopen();
    void reportOnAPanelOfAnotherProgram();
};

void TestFileScreenshots::newSaveCloseReopen()
{
    // Declared before the fixture, so it is destroyed after it and the saved report's folder
    // outlasts the windows.
    QTemporaryDir dir;
    TShellFixture fixture;
    TfrmKelmar* main = fixture.main;
    main->MenuItem(QStringLiteral("miNew"))->trigger();
    auto* form = dynamic_cast<TfrmKelDesign*>(main->ActiveDesignForm.data());
    QVERIFY(form);
    TShellFixture::Activate(form);
    form->resize(860, 380);

    // Two clicks make one insertion: the first picks the class, the second drops it at a point in
    // the target's own coordinates. A failed QVERIFY2 returns only from this lambda, so the test
    // checks the found components again.
    auto place = [&](const QString& className, QWidget* target, QPoint at) {
        TKelButton* button = ClassButton(main, className);
        QVERIFY2(button, qPrintable(className));
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
    };
    place(QStringLiteral("TQRBand"), form->Report, QPoint(100, 60));
    // Inserted components are named after their class without the T, plus a number: the first
    // TQRBand becomes QRBand1, the second QRBand2.
    auto* band = dynamic_cast<TQRBand*>(form->FindComponent("QRBand1"));
    QVERIFY(band);
    band->SetBandType(rbTitle);
    place(QStringLiteral("TQRBand"), form->Report, QPoint(100, 200));
    auto* detail = dynamic_cast<TQRBand*>(form->FindComponent("QRBand2"));
    QVERIFY(detail);
    detail->SetBandType(rbDetail);
    place(QStringLiteral("TQRLabel"), band, QPoint(30, 12));
    place(QStringLiteral("TQRSysData"), band, QPoint(520, 12));
    place(QStringLiteral("TQRDBText"), detail, QPoint(30, 8));
    place(QStringLiteral("TQRShape"), detail, QPoint(420, 4));
    auto* label = dynamic_cast<TQRLabel*>(form->FindComponent("QRLabel1"));
    QVERIFY(label);
    label->SetCaption(QStringLiteral("Customer list"));
    label->Font()->SetSize(14);
    form->RefreshHandles();
    QCoreApplication::processEvents();
    const QPixmap inserted = WithCaption(form);

    const QString file = dir.filePath(QStringLiteral("customers.KTX"));
    // The answer must be queued before the trigger, because the dialog opens inside it. The name
    // is given without an extension; the comparison below expects .KTX to have been added.
    fixture.dialogs.AnswerFile(dir.filePath(QStringLiteral("customers")), 1);
    main->MenuItem(QStringLiteral("miSaveAs"))->trigger();
    QCOMPARE(form->FileName, file);
    // The file itself, to look at beside the pictures.
    QFile::remove(ShellScreenshotPath(QStringLiteral("customers.KTX")));
    // QFile::copy refuses to overwrite, so a copy left by an earlier run had to be removed first.
    QVERIFY(QFile::copy(file, ShellScreenshotPath(QStringLiteral("customers.KTX"))));
    QCoreApplication::processEvents();
    const QPixmap saved = WithCaption(form);

    main->MenuItem(QStringLiteral("miClose"))->trigger();
    // processEvents() does not carry out deferred deletions here, so they are sent explicitly
    // before the list of design windows is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(main->DesignForms.isEmpty());
    auto* reopen = main->findChild<QMenu*>(QStringLiteral("miReOpen"));
    QVERIFY(reopen->menuAction()->isVisible());
    // popup() returns at once, unlike exec(), so the test can photograph the open menu and hide it
    // again.
    reopen->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    const QPixmap menu = reopen->grab();
    reopen->hide();

    reopen->actions().first()->trigger();
    QCOMPARE(main->DesignForms.size(), 1);
    // The closed window took its components with it; everything is looked up afresh in the
    // reopened one.
    auto* reopened = dynamic_cast<TfrmKelDesign*>(main->DesignForms.first());
    TShellFixture::Activate(reopened);
    reopened->resize(860, 380);
    for (const char* name :
         {"QRBand1", "QRBand2", "QRLabel1", "QRSysData1", "QRDBText1", "QRShape1"})
        QVERIFY2(reopened->FindComponent(QLatin1String(name)), name);
    QCOMPARE(dynamic_cast<TQRLabel*>(reopened->FindComponent("QRLabel1"))->Caption(),
             QStringLiteral("Customer list"));
    QCoreApplication::processEvents();
    const QPixmap back = WithCaption(reopened);

    const QString path = ShellScreenshotPath(QStringLiteral("file-road.png"));
    // The main window is grabbed only now, with the report open again; the other pictures were
    // taken at their own stage.
    QVERIFY(Stack({main->grab(), inserted, saved, menu, back}).save(path));
    qInfo("new, save as, close, reopen: %s", qPrintable(path));
    QCOMPARE(fixture.dialogs.MessageTexts(), QStringList());
}

void TestFileScreenshots::reportOnAPanelOfAnotherProgram()
{
    // A form of another program holding its report on a panel: the report is what opens.
    QTemporaryDir dir;
    // The fixture form is opened from a temporary copy under the report extension, which leaves
    // the original alone.
    const QString file = dir.filePath(QStringLiteral("report1.KTX"));
    QVERIFY(QFile::copy(
        QStringLiteral(KEL_FIXTURES_DIR "/forms/Noein__Sibri/forms__reports__report1.dfm"), file));
    TShellFixture fixture;
    TfrmKelmar* main = fixture.main;
    // Opening this file raises one message, so its answer has to be waiting beforehand; the count
    // is checked below.
    fixture.dialogs.AnswerMessage(mrOk);
    QVERIFY(main->KelOpenFile(file));
    auto* form = dynamic_cast<TfrmKelDesign*>(main->ActiveDesignForm.data());
    QVERIFY(form);
    TShellFixture::Activate(form);
    form->resize(900, 560);
    QCoreApplication::processEvents();
    QCOMPARE(form->Report->Name(), QStringLiteral("QuickRep1"));
    QVERIFY(form->Report->isVisible());
    QVERIFY(
        form->FindComponent(QStringLiteral("QRLabel1"))->object()->property("visible").toBool());
    const QStringList messages = fixture.dialogs.MessageTexts();
    QCOMPARE(messages.size(), 1);
    const QString path = ShellScreenshotPath(QStringLiteral("report-on-a-panel.png"));
    QVERIFY(Stack({main->grab(), WithCaption(form)}).save(path));
    qInfo("%s\n%s", qPrintable(path), qPrintable(messages.first()));
}

QTEST_MAIN(TestFileScreenshots)
#include "tst_filescreenshots.moc"
