/*
 * Puts modal drivers made with WhenModal in front of real windows, or of none, and checks what the
 * driver answers, closes and reports. Most tests open an inner block, hand the driver's failure
 * texts to a TReports, run code that blocks on a window and read the texts once the block has
 * destroyed the driver. The expected failures are thus compared as text. The last test makes no
 * driver and rests on the guard that every test has.
 */
#include "platform/dialogs/dialogs.h"

#include "../../modaldriver.h"

#include <algorithm>

#include <QColorDialog>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The drivers that answer modal windows in the other tests: whatever goes wrong, the code under
// test gets its window closed and returns, and the failure says what was awaited and found.
class TestModalDriver : public QObject
{
    Q_OBJECT

private slots:
    void windowsAreAnsweredInTheOrderTheDriversWereMade();
    void anotherKindOfWindowIsClosedAndNamed();
    void anAnswerThatLeavesTheWindowOpenIsClosed();
    void aWindowOpenedWhileAnsweringIsClosed();
    void aWindowThatNeverComesFailsWithinThePatience();
    void aDriverLeftUnusedFails();
    void aModalWindowThatNobodyAwaitsIsClosedWithinSeconds();
};

namespace {

// The callback keeps a pointer to this object, so a TReports has to outlive its driver and stay
// where it is; the tests declare it before the block that holds the driver.
struct TReports
{
    QStringList texts;
    void Collect(TModalDriver& driver)
    {
        driver.ReportTo([this](const QString& text) { texts.append(text); });
    }
    bool Has(const QString& part) const
    {
        // A part of a text is enough for a match, and with no texts gathered the result is false.
        return std::any_of(texts.begin(), texts.end(),
                           [&](const QString& text) { return text.contains(part); });
    }
};

} // namespace

// Both drivers exist before the first box opens. Each handler checks the text of its box, so
// answers given in the wrong order would fail here and not just swap the results.
void TestModalDriver::windowsAreAnsweredInTheOrderTheDriversWereMade()
{
    auto yes = WhenModal<QMessageBox>(QStringLiteral("the first box"), [](QMessageBox* box) {
        QCOMPARE(box->text(), QStringLiteral("first"));
        box->button(QMessageBox::Yes)->click();
    });
    auto no = WhenModal<QMessageBox>(QStringLiteral("the second box"), [](QMessageBox* box) {
        QCOMPARE(box->text(), QStringLiteral("second"));
        box->button(QMessageBox::No)->click();
    });
    QCOMPARE(MessageDlg(QStringLiteral("first"), mtConfirmation, mbYesNoCancel), mrYes);
    QCOMPARE(MessageDlg(QStringLiteral("second"), mtConfirmation, mbYesNoCancel), mrNo);
    QVERIFY(yes.Answered());
    QVERIFY(no.Answered());
}

void TestModalDriver::anotherKindOfWindowIsClosedAndNamed()
{
    TReports reports;
    {
        auto driver = WhenModal<QColorDialog>(QStringLiteral("the colour dialog"),
                                              [](QColorDialog* dialog) { dialog->accept(); });
        reports.Collect(driver);
        QMessageBox::StandardButton answer =
            QMessageBox::question(nullptr, QStringLiteral("Confirm"), QStringLiteral("Sure?"));
        QCOMPARE(answer, QMessageBox::No); // closed: the answer of its escape button
        // Read inside the block, because the driver is gone after it.
        QVERIFY(!driver.Answered());
    }
    QVERIFY2(reports.Has(QStringLiteral("waited for the colour dialog, found QMessageBox")),
             qPrintable(reports.texts.join(u'\n')));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestModalDriver::anAnswerThatLeavesTheWindowOpenIsClosed()
{
    TReports reports;
    QDialog dialog;
    {
        // This form waits for one given window instead of a type. The empty handler does nothing,
        // so exec() returns only because the driver closes the dialog, which gives Rejected.
        auto driver = WhenModal(QStringLiteral("the dialog"), &dialog, [](QWidget*) {});
        reports.Collect(driver);
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }
    QVERIFY2(reports.Has(QStringLiteral("the answer left the dialog open")),
             qPrintable(reports.texts.join(u'\n')));
    QVERIFY(!dialog.isVisible());
}

void TestModalDriver::aWindowOpenedWhileAnsweringIsClosed()
{
    // Accepting a save dialog on an existing file asks first; nobody awaits that question.
    QTemporaryDir dir;
    // The file has to be on disk under the very name typed below, or the overwrite question would
    // not come up.
    QFile existing(dir.filePath(QStringLiteral("report.KTX")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    TReports reports;
    {
        TFileRequest request;
        request.kind = TFileRequest::Save;
        request.initialDir = dir.path();
        request.overwritePrompt = true;
        auto driver = WhenModal<QFileDialog>(QStringLiteral("the save dialog"), [](QFileDialog* d) {
            // The name field is found through the focus, so the dialog must be active first. A
            // check that fails in this lambda leaves the lambda, not the test.
            QVERIFY(QTest::qWaitForWindowActive(d));
            auto* name = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(name);
            name->setText(QStringLiteral("report.KTX"));
            // accept() is protected in QFileDialog but public in QDialog; the call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog*>(d)->accept();
        });
        reports.Collect(driver);
        QVERIFY(!FileDialog(request).accepted);
    }
    QVERIFY2(reports.Has(QStringLiteral("while answering the save dialog, QMessageBox")),
             qPrintable(reports.texts.join(u'\n')));
    QVERIFY2(reports.Has(QStringLiteral("the answer left the save dialog open")),
             qPrintable(reports.texts.join(u'\n')));
}

void TestModalDriver::aWindowThatNeverComesFailsWithinThePatience()
{
    // The code under test waits on a window that is shown but not modal.
    TReports reports;
    QWidget window;
    {
        auto driver =
            WhenModal<QFileDialog>(QStringLiteral("the open dialog"), [](QFileDialog*) {});
        // 200 milliseconds, which the report gives as 0.2 s.
        driver.SetPatience(200);
        reports.Collect(driver);
        QEventLoop loop;
        QTimer hidden;
        // The loop has no other way out than the window being hidden, so the test ends only if the
        // driver closes a window that is not modal.
        QObject::connect(&hidden, &QTimer::timeout, &loop, [&] {
            if (!window.isVisible())
                loop.quit();
        });
        hidden.start(10);
        window.show();
        loop.exec();
    }
    QVERIFY2(reports.Has(QStringLiteral("the open dialog did not come up within 0.2 s")),
             qPrintable(reports.texts.join(u'\n')));
    QVERIFY2(reports.Has(QStringLiteral("closed QWidget")), qPrintable(reports.texts.join(u'\n')));
    QVERIFY(!window.isVisible());
}

void TestModalDriver::aDriverLeftUnusedFails()
{
    TReports reports;
    {
        auto driver = WhenModal<QMessageBox>(QStringLiteral("the warning"), [](QMessageBox*) {});
        reports.Collect(driver);
    }
    // Nothing was opened, so the one text comes from the end of the driver's life.
    QCOMPARE(reports.texts.size(), 1);
    QVERIFY(reports.Has(QStringLiteral("the warning never came up")));
}

void TestModalDriver::aModalWindowThatNobodyAwaitsIsClosedWithinSeconds()
{
    // Every test has the guard: a real dialog where the test scripted none fails and is closed.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Unanswered"),
                    QStringLiteral("Nobody answers this"), QMessageBox::Ok);
    // An expected failure is used up by the next check made, here the guard's while exec() runs;
    // the visibility check below has to pass by itself.
    QEXPECT_FAIL("", "the guard fails the test that leaves a window unanswered", Continue);
    box.exec();
    QVERIFY(!box.isVisible());
}

QTEST_MAIN(TestModalDriver)
#include "tst_modaldriver.moc"
