// The Edit, View and Help commands on the real main window: zoom steps, the window list, the
// Properties command's settings, the save question and the help window.

#include "../shellfixture.h"

#include "data/datawindow.h"
#include "design/regclasses.h"
#include "design/reportfile.h"
#include "design/selection.h"
#include "design/yncdialog.h"
#include "shell/componentsettings.h"
#include "shell/helpwindow.h"
#include "shell/selectwindow.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>

// Calls the main window's command handlers directly, with no menu or mouse in between, and checks
// the widgets and report state they leave behind. Each test builds its own TShellFixture and adds
// the design windows it needs, so the tests share no members. Where a command opens a modal
// dialog, the answer is queued on the fixture's dialogs first, because the call returns only once
// the dialog is answered. The Properties tests skip the dialog and call ApplyComponentSettings on
// the form's current selection.
class TestEditCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // Qt Test pairs a _data slot with the test of the same name and runs that test once for each
    // row.
    void zoomSteps_data();
    void zoomSteps();
    void zoomWithoutAWindowDoesNothing();
    void windowListNamesReportsThenModules();
    void windowListOkBringsTheChosenWindowForward();
    void propertiesWriteLockBitsAndConditionToTheSelection();
    void propertiesThatChangeNothingMarkNothing();
    void saveQuestionTextsAndAnswer_data();
    void saveQuestionTextsAndAnswer();
    void helpShowsTheContentsPage();
};

// Qt Test runs this once, ahead of the first test, so the registrations are in place before a
// fixture is built.
void TestEditCommands::initTestCase()
{
    InitKelBasic();
    RegisterKelStartupClasses();
    InitReportFiles();
}

// The step depends on the zoom it starts from: 25 at 100 and 125, 50 at 150 and 250, so 150 goes
// out to 100 and not to 125. A step that would leave the range is refused, not shortened: 275 + 50
// = 325 is past 300, and the zoom stays 275.
void TestEditCommands::zoomSteps_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("in");
    QTest::addColumn<int>("to");
    QTest::newRow("100 in is 125") << 100 << true << 125;
    QTest::newRow("125 in is 150") << 125 << true << 150;
    QTest::newRow("150 in is 200") << 150 << true << 200;
    QTest::newRow("250 in is 300") << 250 << true << 300;
    QTest::newRow("275 in would be 325: stays") << 275 << true << 275;
    QTest::newRow("300 in stays") << 300 << true << 300;
    QTest::newRow("150 out is 100") << 150 << false << 100;
    QTest::newRow("100 out is 75") << 100 << false << 75;
    QTest::newRow("25 out would be 0: stays") << 25 << false << 25;
}

void TestEditCommands::zoomSteps()
{
    QFETCH(int, from);
    QFETCH(bool, in);
    QFETCH(int, to);
    TShellFixture fixture;
    TfrmKelDesign* form = fixture.NewDesignWindow();
    TQRBand* band = TShellFixture::AddBand(form);
    // Set on the report itself, so a row can start at a zoom such as 275 without stepping there.
    form->Report->SetZoom(from);
    form->Selection->AddControl(band);
    in ? fixture.main->miZoomInClick() : fixture.main->miZoomOutClick();
    QCOMPARE(form->Report->Zoom(), to);
    // The sheet follows the report, so the scroll area shows all of it.
    QCOMPARE(form->ReportParentWidget()->size(), form->Report->size());
}

// The handlers must cope with there being no design window, and must not open a dialog to say so.
void TestEditCommands::zoomWithoutAWindowDoesNothing()
{
    TShellFixture fixture;
    fixture.main->miZoomInClick();
    fixture.main->miZoomOutClick();
    fixture.main->KelDbFilesClick();
    QVERIFY(fixture.dialogs.Requests().isEmpty());
}

void TestEditCommands::windowListNamesReportsThenModules()
{
    TShellFixture fixture;
    TfrmKelDesign* first = fixture.NewDesignWindow();
    first->Report->SetReportTitle(QStringLiteral("Invoices"));
    TfrmKelDesign* second = fixture.NewDesignWindow();
    // A file name takes the place of the report title in the list; the first window, which has
    // none, is listed by its title.
    second->FileName = QStringLiteral("/reports/customers.KTX");
    TfrmKelDataBase::CreateDataModule(Application);
    TfrmKelDataBase::CreateDataModule(Application);
    // The list is filled by the constructor, so the windows and modules must exist before this
    // line; the dialog is never shown.
    TfrmSelectWindow list(Application);
    QStringList texts;
    for (int i = 0; i < list.FormsAndModules->count(); ++i)
        texts.append(list.FormsAndModules->item(i)->text());
    // Modules newest first, and without a file "[ ???? ]".
    QCOMPARE(texts, QStringList({"Invoices", "/reports/customers.KTX", "[ ???? ]  :  DM1",
                                 "[ ???? ]  :  DM"}));
    // Row 1 is the design window made last.
    QCOMPARE(list.FormsAndModules->currentRow(), 1);
    QCOMPARE(list.WindowAt(0), static_cast<QWidget*>(first));
    QCOMPARE(list.windowTitle(), QStringLiteral("Windowlist"));
    QCOMPARE(list.btnOk->text(), QStringLiteral("&Ok"));
}

void TestEditCommands::windowListOkBringsTheChosenWindowForward()
{
    TShellFixture fixture;
    TfrmKelDesign* first = fixture.NewDesignWindow();
    fixture.NewDesignWindow();
    // Hidden first, so that its being visible at the end can only come from the command.
    first->hide();
    fixture.dialogs.AnswerModal(mrOk, [](QWidget* dialog) {
        auto* list = static_cast<TfrmSelectWindow*>(dialog);
        // Row 0 is the design window made first, since reports are listed in the order they were
        // made.
        list->FormsAndModules->setCurrentRow(0);
        list->btnOkClick();
    });
    fixture.main->miWListClick();
    QVERIFY(first->isVisible());
    QCOMPARE(fixture.dialogs.Problems(), QStringList());
}

void TestEditCommands::propertiesWriteLockBitsAndConditionToTheSelection()
{
    TShellFixture fixture;
    TfrmKelDesign* form = fixture.NewDesignWindow();
    TQRBand* band = TShellFixture::AddBand(form);
    QList<TQRLabel*> labels;
    for (int i = 0; i < 3; ++i) {
        auto* label = new TQRLabel(form);
        label->SetName(QStringLiteral("L%1").arg(i));
        label->SetParent(band);
        // 16 lies outside the lock bits and only the first label has it, so that label must end at
        // 16 + 1 + 4 = 21 and the others at 5.
        label->SetTag(i == 0 ? 16 : 0);
        form->Selection->AddControl(label);
        labels.append(label);
    }
    // Cleared after the controls are added, so the flag checked below tells only of the settings
    // call.
    form->Modified = false;
    QVERIFY(ApplyComponentSettings(form, 1 | 4, QStringLiteral("Orders.Paid")));
    for (TQRLabel* label : labels) {
        QCOMPARE(label->Tag() & LockBitsMask, 1 | 4);
        // The condition is a band's only.
        QCOMPARE(label->Hint(), QString());
    }
    // Bits outside the lock bits stay.
    QCOMPARE(labels.first()->Tag(), 16 | 1 | 4);
    QVERIFY(form->Modified);

    // The report marked for label printing keeps that mark.
    form->Selection->Clear();
    // 8 is outside the lock bits too: writing lock value 4 gives 8 + 4 = 12.
    form->Report->SetTag(8);
    form->Selection->AddControl(form->Report);
    QVERIFY(ApplyComponentSettings(form, 4, QString()));
    QCOMPARE(form->Report->Tag(), 12);

    // A band takes the condition; without one (the dialog was not opened on a band) it keeps it.
    form->Selection->Clear();
    form->Selection->AddControl(band);
    QVERIFY(ApplyComponentSettings(form, 0, QStringLiteral("Orders.Paid")));
    QCOMPARE(band->Hint(), QStringLiteral("Orders.Paid"));
    // The lock value 0 was already written by the call before and nullopt offers no condition, so
    // nothing changes and the result is false.
    QVERIFY(!ApplyComponentSettings(form, 0, std::nullopt));
    QCOMPARE(band->Hint(), QStringLiteral("Orders.Paid"));
}

void TestEditCommands::propertiesThatChangeNothingMarkNothing()
{
    TShellFixture fixture;
    TfrmKelDesign* form = fixture.NewDesignWindow();
    TQRBand* band = TShellFixture::AddBand(form);
    // Tag and hint are given exactly the values passed to ApplyComponentSettings below; equal
    // values must count as no change.
    band->SetTag(2);
    band->SetHint(QStringLiteral("PAGENUMBER > 1"));
    form->Selection->AddControl(band);
    form->Modified = false;
    QVERIFY(!ApplyComponentSettings(form, 2, QStringLiteral("PAGENUMBER > 1")));
    QVERIFY(!form->Modified);
}

void TestEditCommands::saveQuestionTextsAndAnswer_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << int(mrYes);
    QTest::newRow("No") << int(mrNo);
    QTest::newRow("Cancel") << int(mrCancel);
}

void TestEditCommands::saveQuestionTextsAndAnswer()
{
    QFETCH(int, answer);
    TShellFixture fixture;
    // A QPointer turns null when its object is deleted, which lets the test see after the call
    // that the question's window is gone.
    QPointer<TfrmYNC> shown;
    fixture.dialogs.AnswerModal(
        answer,
        [&shown](QWidget* dialog) {
            // The checks in this callback run while the question is open; a failing one leaves
            // only the callback, and the test carries on after AskSaveReport.
            shown = static_cast<TfrmYNC*>(dialog);
            QCOMPARE(shown->windowTitle(), QStringLiteral("Question"));
            QCOMPARE(shown->Text->text(),
                     QStringLiteral("Report has changed ! \nSave report now ?"));
            QCOMPARE(shown->btnYes->text(), QStringLiteral("&Yes"));
            QCOMPARE(shown->btnYes->toolTip(), QStringLiteral("Save repor"));
            QCOMPARE(shown->btnNo->toolTip(), QStringLiteral("Don't save report"));
            QCOMPARE(shown->btnCancel->text(), QStringLiteral("&Cancel"));
            QCOMPARE(shown->size(), QSize(247, 99));
        },
        QStringLiteral("frmYNC"));
    QCOMPARE(TfrmYNC::AskSaveReport(), answer);
    QVERIFY(shown.isNull());
    QCOMPARE(fixture.dialogs.Problems(), QStringList());
}

void TestEditCommands::helpShowsTheContentsPage()
{
    TShellFixture fixture;
    // Checked before the command, so a missing contents page shows up here and not as a fault of
    // the window.
    QVERIFY(!HelpPagePath(10).isEmpty());
    fixture.main->miContentsClick();
    THelpWindow* window = HelpWindowShown();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(window->Browser->toPlainText().contains(QStringLiteral("QReport Kelmar")));
    // A context without a page of its own shows the contents.
    window->ShowContext(99999);
    QCOMPARE(window->Browser->source().toString(), QStringLiteral("qrc:/help/10.html"));
    QVERIFY(window->grab().save(ShellScreenshotPath("help.png")));
}

// Supplies main() with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(TestEditCommands)
#include "tst_editcommands.moc"
