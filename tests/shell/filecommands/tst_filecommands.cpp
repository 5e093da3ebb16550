// The File commands on the real main window: new, save as, open by extension, the Reopen
// submenu and button, close all, and the recent lists they keep.

#include "../../filebytes.h"
#include "../shellfixture.h"

#include "data/datawindow.h"
#include "design/kelbutton.h"
#include "design/keldatamodule.h"
#include "design/regclasses.h"
#include "design/reportfile.h"
#include "design/yncdialog.h"
#include "platform/report/qrlabels.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>

namespace {

// Runs the File commands against real files in one temporary folder, with the dialogs answered
// from a queue that each test fills beforehand. A test prepares windows or files, calls a command,
// then checks the open windows, the bytes on disk and the recent lists ReportFiles and
// DataModuleFiles. The rule behind many of the checks is that a path joins its recent list when
// its window lets go of it, by closing or by saving under a new name, and leaves the list when it
// is opened. The folder outlives the single test, so init removes its files before the next one,
// while windows and lists belong to the fixture's run.
void processDeletes()
{
    // A null receiver means all objects. Objects passed to deleteLater normally wait for control
    // to return to the event loop, which does not happen inside a test function, so the deletes
    // are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The texts of the Reopen submenu, separators as "-".
QStringList reopenItems(TfrmKelmar* main)
{
    QStringList items;
    // Reads the submenu as it stands at the moment of the call; a test must call this again after
    // the lists change.
    for (QAction* item : main->findChild<QMenu*>(QStringLiteral("miReOpen"))->actions())
        items.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    return items;
}

TQRLabel* addLabel(TCustomKelDesignForm* form, const QString& name)
{
    // The cast gives null both when no component has that name and when it is of another class;
    // either way a new band is made.
    TQRBand* band = dynamic_cast<TQRBand*>(form->FindComponent("DetailBand1"));
    if (!band)
        band = TShellFixture::AddBand(form);
    auto* label = new TQRLabel(form);
    // The name lets a test find the label again with FindComponent after the file is reopened, and
    // the equal caption shows that its properties came back too.
    label->SetName(name);
    label->SetCaption(name);
    label->SetParent(band);
    SetDesignMode(label);
    // Marks the form as holding unsaved work, which the save tests then expect to be cleared by a
    // successful save or kept by a refused one.
    form->SetModified();
    return label;
}

} // namespace

class TestFileCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void saveAsCloseAndReopenFromTheMenu();
    void saveAsGivesTheExtensionOfTheFormat_data();
    void saveAsGivesTheExtensionOfTheFormat();
    void saveAsAsksBeforeReplacing_data();
    void saveAsAsksBeforeReplacing();
    void saveAsRefusesANameAnotherWindowHolds();
    void recentListChangesOnlyAfterASuccessfulSave();
    void openDispatchesByExtension_data();
    void openDispatchesByExtension();
    void openingAnOpenFileBringsItsWindowForward();
    void failedOpenLeavesNoWindowAndAsksNothing();
    void reopenButtonDropsAFileItCannotRead();
    void reopenButtonNeverOpensAFileTwice();
    void reopenMenuLettersAndSeparators();
    void closeAllStopsAtTheFirstRefusal();
    void dataModulesSaveAndOpen();
    void saveWithoutAWindowDoesNothing();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // One test object serves the whole run, so all tests share this folder; QTemporaryDir removes
    // it with its contents when the object is destroyed.
    QTemporaryDir m_dir;
};

void TestFileCommands::initTestCase()
{
    // A failure here makes Qt Test skip all the tests, so none runs without a usable folder.
    QVERIFY(m_dir.isValid());
    InitKelBasic();
    RegisterKelStartupClasses();
    InitReportFiles();
}

void TestFileCommands::init()
{
    // Called before each test and each data row, so that a file left by one cannot trigger a
    // replace question in the next. Only files are removed: a test that creates a subfolder has to
    // remove it itself.
    for (const QString& entry : QDir(m_dir.path()).entryList(QDir::Files))
        QFile::remove(path(entry));
}

void TestFileCommands::saveAsCloseAndReopenFromTheMenu()
{
    TShellFixture fixture;
    TfrmKelmar* main = fixture.main;
    TfrmKelDesign* form = fixture.NewDesignWindow();
    addLabel(form, QStringLiteral("Greeting"));
    const QString file = path(QStringLiteral("greeting.KTX"));
    // The name is given without an extension; the first filter makes the command add .KTX, which
    // is the path checked below.
    fixture.dialogs.AnswerFile(path(QStringLiteral("greeting")), 1);
    main->KelSaveAsClick();
    QVERIFY(QFile::exists(file));
    QCOMPARE(form->FileName, file);
    QVERIFY(!form->Modified);
    // Open files are never listed.
    QVERIFY(!main->ReportFiles.contains(file));

    main->KelCloseClick();
    // The closed window may still be waiting for its deferred deletion. Delivering it here makes
    // the following checks see the state after the window is really gone.
    processDeletes();
    QVERIFY(main->DesignForms.isEmpty());
    // value(0) gives an empty string for an empty list, so a missing entry fails the comparison
    // instead of stopping the program.
    QCOMPARE(main->ReportFiles.value(0), file);
    QCOMPARE(reopenItems(main).value(0), QStringLiteral("&A ") + file);

    // first() needs a non-empty list, which the comparison above has just proved. Triggering the
    // action takes the same path as a click in the menu.
    main->findChild<QMenu*>(QStringLiteral("miReOpen"))->actions().first()->trigger();
    QCOMPARE(main->DesignForms.size(), 1);
    TCustomKelDesignForm* reopened = main->DesignForms.first();
    // The cast also checks that the label was read back as its own class.
    auto* label = dynamic_cast<TQRLabel*>(reopened->FindComponent("Greeting"));
    QVERIFY(label);
    QCOMPARE(label->Caption(), QStringLiteral("Greeting"));
    QVERIFY(!main->ReportFiles.contains(file));
    QCOMPARE(fixture.dialogs.MessageTexts(), QStringList());
}

void TestFileCommands::saveAsGivesTheExtensionOfTheFormat_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("text");
    // Filter 1 is the text format and filter 2 the binary one. An unknown extension is kept and
    // the format's is added after it, so notes.txt becomes notes.txt.KRP.
    QTest::newRow("text format adds KTX") << "plain" << 1 << "plain.KTX" << true;
    QTest::newRow("binary format adds KRP") << "plain" << 2 << "plain.KRP" << false;
    QTest::newRow("another extension gets the format's")
        << "notes.txt" << 2 << "notes.txt.KRP" << false;
    // A typed report extension wins over the filter: .krp stays as typed, and the file is written
    // in binary although the text filter was chosen.
    QTest::newRow("a typed report extension stays") << "typed.krp" << 1 << "typed.krp" << false;
}

void TestFileCommands::saveAsGivesTheExtensionOfTheFormat()
{
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, written);
    QFETCH(bool, text);
    TShellFixture fixture;
    TfrmKelDesign* form = fixture.NewDesignWindow();
    fixture.dialogs.AnswerFile(path(typed), filter);
    QVERIFY(form->SaveAs());
    QCOMPARE(form->FileName, path(written));
    // Text files start with the word object. Comparing with the flag checks both directions, so a
    // binary row fails if text was written.
    QCOMPARE(fileBytes(path(written)).startsWith("object "), text);
}

void TestFileCommands::saveAsAsksBeforeReplacing_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("No keeps the file") << int(mrNo);
    QTest::newRow("Yes replaces it") << int(mrYes);
}

void TestFileCommands::saveAsAsksBeforeReplacing()
{
    QFETCH(int, answer);
    TShellFixture fixture;
    const QString file = path(QStringLiteral("existing.KTX"));
    writeBytes(file, "keep me");
    TfrmKelDesign* form = fixture.NewDesignWindow();
    // Gives the flag something to lose: Yes must clear it, No must leave it set.
    form->SetModified();
    // Answers are queued in the order the command asks, first for the file name and then for the
    // replace question.
    fixture.dialogs.AnswerFile(file, 1).AnswerMessage(answer, QStringLiteral("already exists"));
    QCOMPARE(form->SaveAs(), answer == mrYes);
    // With No the old bytes must survive; with Yes they must be gone. The comparison fails in
    // either case if the answer was ignored.
    QCOMPARE(fileBytes(file) == "keep me", answer != mrYes);
    QCOMPARE(form->Modified, answer != mrYes);
    QCOMPARE(fixture.dialogs.Problems(), QStringList());
}

void TestFileCommands::saveAsRefusesANameAnotherWindowHolds()
{
    TShellFixture fixture;
    TfrmKelDesign* first = fixture.NewDesignWindow();
    const QString file = path(QStringLiteral("held.KTX"));
    QVERIFY(first->SaveToFile(file));
    // Taken before the second window tries to save, to prove that the refusal left the file
    // untouched.
    const QByteArray before = fileBytes(file);
    TfrmKelDesign* second = fixture.NewDesignWindow();
    // The extra label makes the second report differ from the first, so a wrong write would show
    // in the bytes. It also sets the Modified flag checked at the end.
    addLabel(second, QStringLiteral("Other"));
    // The same file by another spelling of its path.
    fixture.dialogs.AnswerFile(m_dir.path() + QStringLiteral("/./held.KTX"), 1)
        .AnswerMessage(mrOk, QStringLiteral("open in another window"));
    // A refused save must change nothing: neither the file, nor the window's empty name, nor its
    // unsaved state.
    QVERIFY(!second->SaveAs());
    QCOMPARE(fileBytes(file), before);
    QVERIFY(second->FileName.isEmpty());
    QVERIFY(second->Modified);
    QCOMPARE(fixture.dialogs.Problems(), QStringList());
}

void TestFileCommands::recentListChangesOnlyAfterASuccessfulSave()
{
    TShellFixture fixture;
    TfrmKelmar* main = fixture.main;
    TfrmKelDesign* form = fixture.NewDesignWindow();
    const QString first = path(QStringLiteral("first.KTX"));
    QVERIFY(form->SaveToFile(first));
    // The saved file is still held by its window, so it is not listed yet.
    QVERIFY(main->ReportFiles.isEmpty());
    // A failed save: the target is a folder (root is not stopped by a read-only folder).
    QDir(m_dir.path()).mkpath(QStringLiteral("folder.KTX"));
    // The failed save reports itself in a message box, which this answer closes.
    fixture.dialogs.AnswerMessage(mrOk);
    QVERIFY(!form->SaveToFile(path(QStringLiteral("folder.KTX"))));
    QVERIFY(main->ReportFiles.isEmpty());
    // The window keeps the name of its last successful save, here first.KTX, and so nothing was
    // freed for the list.
    QCOMPARE(form->FileName, first);
    // A save under a new name frees the old one, which joins the list.
    const QString second = path(QStringLiteral("second.KRP"));
    QVERIFY(form->SaveToFile(second));
    QCOMPARE(main->ReportFiles, QStringList(first));
    // init removes only files, so without this the folder would stay for the later tests.
    QDir(m_dir.path()).rmdir(QStringLiteral("folder.KTX"));
}

void TestFileCommands::openDispatchesByExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("opens"); // "report", "module" or ""
    QTest::newRow("KTX") << "r.KTX"
                         << "report";
    // The odd casing in these rows shows that the extension is matched without regard to case.
    QTest::newRow("mixed-case Krp") << "r.Krp"
                                    << "report";
    QTest::newRow("kdm in lower case") << "m.kdm"
                                       << "module";
    QTest::newRow("TXT does nothing") << "r.TXT"
                                      << "";
}

void TestFileCommands::openDispatchesByExtension()
{
    QFETCH(QString, name);
    QFETCH(QString, opens);
    TShellFixture fixture;
    TfrmKelmar* main = fixture.main;
    const QString file = path(name);
    if (opens == QLatin1String("module")) {
        // A minimal module in text form; the name Stock is read back from the opened window
        // further down.
        writeBytes(file, "object Stock: TKelDataModule\nend\n");
    } else {
        TfrmKelDesign* form = fixture.NewDesignWindow();
        addLabel(form, QStringLiteral("Inside"));
        // For the TXT row a valid report is saved as r.KRP and renamed afterwards. Its content is
        // then readable, so only the extension can be the reason why nothing opens.
        QVERIFY(form->SaveToFile(file.endsWith("TXT") ? path("r.KRP") : file));
        // The file must no longer be held by a window, or the open command would bring that window
        // forward instead of reading the file.
        delete form;
        if (file.endsWith("TXT"))
            QFile::rename(path("r.KRP"), file);
    }
    fixture.dialogs.AnswerFile(file);
    main->KelOpenClick();
    QCOMPARE(fixture.dialogs.MessageTexts(), QStringList());
    // The filter string alternates descriptions and patterns, separated by bars, with the patterns
    // of one entry split by semicolons.
    QCOMPARE(fixture.dialogs.Requests().first().file.filter,
             QStringLiteral("Report|*.KTX;*.KRP|Kelmar datamodule|*.KDM"));
    QCOMPARE(main->DesignForms.size(), opens == QLatin1String("report") ? 1 : 0);
    if (opens == QLatin1String("report"))
        QVERIFY(main->DesignForms.first()->FindComponent("Inside"));
    TForm* window = main->FindOpenWindow(file);
    // The lookup covers report and module windows alike; for the TXT row it must find neither.
    QCOMPARE(window != nullptr, !opens.isEmpty());
    if (opens == QLatin1String("module")) {
        auto* data = dynamic_cast<TfrmKelDataBase*>(window);
        QVERIFY(data && data->IsDataModule());
        QCOMPARE(data->GetDataModuleName(), QStringLiteral("Stock"));
        delete data;
    }
}

void TestFileCommands::openingAnOpenFileBringsItsWindowForward()
{
    TShellFixture fixture;
    TfrmKelmar* main = fixture.main;
    TfrmKelDesign* form = fixture.NewDesignWindow();
    const QString file = path(QStringLiteral("twice.KTX"));
    QVERIFY(form->SaveToFile(file));
    TfrmKelDesign* other = fixture.NewDesignWindow();
    // Confirms the starting point: the newer window is active, so the open call below has to reach
    // a window that is not in front.
    QCOMPARE(main->ActiveDesignForm.data(), static_cast<TCustomKelDesignForm*>(other));
    QVERIFY(main->KelOpenFile(m_dir.path() + QStringLiteral("/./twice.KTX")));
    // The call succeeds although nothing new was opened: the other spelling of the path is
    // recognised and the count stays at two.
    QCOMPARE(main->DesignForms.size(), 2);
    QVERIFY(form->isVisible());
}

void TestFileCommands::failedOpenLeavesNoWindowAndAsksNothing()
{
    TShellFixture fixture;
    TfrmKelmar* main = fixture.main;
    const QString file = path(QStringLiteral("broken.KTX"));
    // The file names a class that is not registered and stops before its closing lines, so reading
    // fails after the window's own line.
    writeBytes(file, "object frmKelDesign: TfrmKelDesign\n  object X: TNoSuchClass\n");
    // Only the reader's error; no save question for the discarded window.
    fixture.dialogs.AnswerMessage(mrOk, QStringLiteral("cannot be opened"));
    QVERIFY(!main->KelOpenFile(file));
    QVERIFY(main->DesignForms.isEmpty());
    // No answer left over means the error box did appear, and the empty problem list means nothing
    // else was asked.
    QCOMPARE(fixture.dialogs.PendingAnswers(), 0);
    QCOMPARE(fixture.dialogs.Problems(), QStringList());
    // The failed window must not go on counting as the holder of the file, or a later attempt
    // would find it instead of reading.
    QVERIFY(!main->FindOpenWindow(file));
}

void TestFileCommands::reopenButtonDropsAFileItCannotRead()
{
    TShellFixture fixture;
    TfrmKelmar* main = fixture.main;
    TfrmKelDesign* form = fixture.NewDesignWindow();
    const QString good = path(QStringLiteral("good.KTX"));
    QVERIFY(form->SaveToFile(good));
    // Deleting the window frees good.KTX, which puts it in the recent list.
    delete form;
    const QString gone = path(QStringLiteral("gone.KTX"));
    // The last argument is a path that has just been freed and goes to the front of the list. This
    // one was never written, so the entry cannot be read.
    main->UpdateRecentFiles(rkReport, QString(), gone);
    QCOMPARE(main->ReportFiles, QStringList({gone, good}));
    TKelButton* button = main->SpeedButton(QStringLiteral("sbReopen"));
    QVERIFY(button->isEnabled());

    fixture.dialogs.AnswerMessage(mrOk);
    // One press tries only the first entry. It drops gone.KTX after the error and does not go on
    // to good.KTX, so no window opens yet.
    main->KelReOpenReport();
    QVERIFY(main->DesignForms.isEmpty());
    QCOMPARE(main->ReportFiles, QStringList(good));
    // The second press opens the remaining file. That takes it off the list, and with the list
    // empty the button is disabled.
    main->KelReOpenReport();
    QCOMPARE(main->DesignForms.size(), 1);
    QCOMPARE(main->DesignForms.first()->FileName, good);
    QVERIFY(main->ReportFiles.isEmpty());
    QVERIFY(!button->isEnabled());
}

void TestFileCommands::reopenButtonNeverOpensAFileTwice()
{
    TShellFixture fixture;
    TfrmKelmar* main = fixture.main;
    TfrmKelDesign* form = fixture.NewDesignWindow();
    const QString file = path(QStringLiteral("once.KTX"));
    QVERIFY(form->SaveToFile(file));
    // A list that names an open file (kept from before it was opened elsewhere).
    main->ReportFiles = QStringList(file);
    main->KelReOpenReport();
    // Still the one window made above: a listed file that is already open gets no second window.
    QCOMPARE(main->DesignForms.size(), 1);
}

void TestFileCommands::reopenMenuLettersAndSeparators()
{
    TShellFixture fixture;
    TfrmKelmar* main = fixture.main;
    TfrmKelDesign* open = fixture.NewDesignWindow();
    const QString r2 = path(QStringLiteral("R2.KTX"));
    QVERIFY(open->SaveToFile(r2));
    const QString r1 = path(QStringLiteral("R1.KTX"));
    const QString d1 = path(QStringLiteral("D1.KDM"));
    main->ReportFiles = {r1, r2};
    main->DataModuleFiles = {d1};
    // Assigning the lists by hand does not touch the menu. With both paths empty this call adds
    // and frees nothing but rebuilds the submenu.
    main->UpdateRecentFiles(rkReport, QString(), QString());
    // R2 is open and therefore left out without using up a letter. The letters run on across the
    // separator, so the data module gets B and does not start again at A.
    QCOMPARE(reopenItems(main), QStringList({"&A " + r1, "-", "&B " + d1}));
    QAction* item = main->findChild<QMenu*>(QStringLiteral("miReOpen"))->actions().first();
    // The tooltip is the bare path, without the letter prefix of the item's text.
    QCOMPARE(item->toolTip(), r1);

    main->ReportFiles.clear();
    main->DataModuleFiles.clear();
    main->UpdateRecentFiles(rkReport, QString(), QString());
    QVERIFY(reopenItems(main).isEmpty());
    // The entry in the parent menu is the menu's own action; the menu's isVisible would only tell
    // whether it is popped up.
    QVERIFY(!main->findChild<QMenu*>(QStringLiteral("miReOpen"))->menuAction()->isVisible());
    QVERIFY(!main->SpeedButton(QStringLiteral("sbReopen"))->isEnabled());
}

void TestFileCommands::closeAllStopsAtTheFirstRefusal()
{
    TShellFixture fixture;
    TfrmKelmar* main = fixture.main;
    // QPointers turn null when their windows are deleted, so the checks below can test which ones
    // are gone without touching freed memory.
    QPointer<TfrmKelDesign> oldest = fixture.NewDesignWindow();
    QPointer<TfrmKelDesign> middle = fixture.NewDesignWindow();
    QPointer<TfrmKelDesign> newest = fixture.NewDesignWindow();
    QPointer<TfrmKelDataBase> module = TfrmKelDataBase::CreateDataModule(Application);
    // Windows close from the newest to the oldest. Newest goes without a question, middle asks and
    // gets Cancel, and that leaves middle, oldest and the module open.
    middle->SetModified();
    fixture.dialogs.AnswerModal(
        mrCancel,
        [](QWidget* dialog) {
            QVERIFY(static_cast<TfrmYNC*>(dialog)->Text->text().contains(
                QStringLiteral("Report has changed !")));
        },
        QStringLiteral("frmYNC"));
    main->KelCloseAllClick();
    QVERIFY(!newest);
    QVERIFY(middle && oldest && module);
    QCOMPARE(fixture.dialogs.PendingAnswers(), 0);
    // Nothing refuses now: everything goes, the data-module window last, the main window stays.
    middle->Modified = false;
    main->KelCloseAllClick();
    // Checked without delivering deferred deletes first, so the command must have destroyed the
    // windows by the time it returns.
    QVERIFY(!middle && !oldest && !module);
    QVERIFY(main->isVisible());
}

void TestFileCommands::dataModulesSaveAndOpen()
{
    TShellFixture fixture;
    TfrmKelmar* main = fixture.main;
    main->KelNewDmClick();
    TfrmKelDataBase* window = nullptr;
    // The new window is not returned by the command, so it is searched for. The class alone is not
    // enough, as IsDataModule tells module windows from others of the same class.
    for (TComponent* component : ApplicationComponents())
        if (auto* data = dynamic_cast<TfrmKelDataBase*>(component); data && data->IsDataModule())
            window = data;
    QVERIFY(window);
    QCOMPARE(window->GetDataModuleName(), QStringLiteral("DM"));
    // Save works on the current form, so the module window has to become that first.
    TShellFixture::Activate(window);
    QCOMPARE(main->CurrentForm.data(), static_cast<TForm*>(window));
    const QString file = path(QStringLiteral("Module.KDM"));
    // The window has no file yet, so Save asks for a name; the answer has no extension and .KDM is
    // added.
    fixture.dialogs.AnswerFile(path(QStringLiteral("Module")));
    main->KelSaveClick();
    QCOMPARE(window->GetFileName(), file);
    QVERIFY(fileBytes(file).startsWith("object DM: TKelDataModule"));
    // Frees the file, which then appears in the data module list, kept apart from the report list.
    // The pointer must not be used after this.
    delete window;
    QCOMPARE(main->DataModuleFiles.value(0), file);
    QVERIFY(main->KelOpenFile(file));
    QVERIFY(main->FindOpenWindow(file));
    // Opening takes the path off the list again, as it does for reports.
    QVERIFY(!main->DataModuleFiles.contains(file));
}

void TestFileCommands::saveWithoutAWindowDoesNothing()
{
    TShellFixture fixture;
    // With no window to act on, saving must not bring up a file dialog and closing must not ask
    // anything.
    fixture.main->KelSaveClick();
    fixture.main->KelSaveAsClick();
    fixture.main->KelCloseClick();
    QVERIFY(fixture.dialogs.Requests().isEmpty());
}

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
