// The window contracts: recent-file lists, open windows, captions, the list of design windows,
// the close question and the data-module window's close rule.

#include "testmainform.h"

#include "design/designform.h"
#include "design/kelbasic.h"
#include "design/yncdialog.h"
#include "platform/components/application.h"
#include "platform/dialogs/scripteddialoghandler.h"
#include "platform/report/quickrep.h"

#include <QLabel>
#include <QScreen>
#include <QTest>

namespace {

// A design window whose save succeeds or fails as the test says.
class TSavingDesign : public TfrmKelDesign
{
public:
    using TfrmKelDesign::TfrmKelDesign;
    // Stands in for writing a report to disk. A successful save takes the given name and clears
    // Modified; a failed one leaves both untouched, so the window still counts as changed. The
    // counter rises before the outcome is decided, so Saves counts attempts: one failed save gives
    // 1, not 0.
    bool SaveToFile(const QString& fileName) override
    {
        ++Saves;
        if (SaveSucceeds) {
            FileName = fileName;
            Modified = false;
        }
        return SaveSucceeds;
    }
    bool SaveSucceeds = true;
    int Saves = 0;
};

// A data-module window: its data owner is a module that a report may use.
class TModuleWindow : public TCustomKelDBForm
{
public:
    // The window is created without an owner, so a test that makes one has to delete it itself.
    // The module is handed over through DataOwner and is destroyed together with the window, so
    // the test must not delete it separately.
    explicit TModuleWindow(TComponent* module, const QString& file)
        : TCustomKelDBForm(nullptr), m_file(file)
    {
        DataOwner = module;
    }
    // BeforeDestruction has to run from this destructor. While this body runs, virtual calls such
    // as GetFileName still reach the overrides of this class and m_file is still alive; once the
    // base destructor has taken over, neither holds.
    ~TModuleWindow() override { BeforeDestruction(); }
    void RefreshTree() override {}
    bool AddDataSet(TDataSet*) override { return false; }
    bool IsDataModule() override { return true; }
    QString GetFileName() override { return m_file; }

private:
    QString m_file;
};

// Destroys at once whatever was scheduled with deleteLater. The tests do not return to an event
// loop between steps, so without this call a closed window could still exist when a guard pointer
// is checked. The null receiver means the objects of the whole thread.
void FlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class tst_WindowContracts : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TApplication> m_app;
    // A guarded pointer, because the main window can go before the test ends, either deleted by
    // the test itself or together with the application that owns it.
    QPointer<TTestMainForm> m_main;

    // Gives Application as the owner, so a window that a test leaves open needs no delete of its
    // own. The file name is assigned after construction, and assigning it does not refresh the
    // caption.
    TfrmKelDesign* NewDesign(const QString& file = {})
    {
        auto* form = new TSavingDesign(Application);
        form->FileName = file;
        return form;
    }

private slots:
    // The application object has to exist before the main window, which takes it as its owner.
    // Each test function, and each row of a data-driven one, gets a fresh pair.
    void init()
    {
        InitKelBasic();
        m_app = std::make_unique<TApplication>();
        m_main = new TTestMainForm(Application);
    }
    void cleanup()
    {
        ResetDesignSettings();
        // Resetting the application takes its windows with it, and the flush then finishes
        // deletions that were only scheduled. Only after both steps must MainForm be null; a main
        // window left over here would leak into the next test.
        m_app.reset();
        FlushDeletes();
        QVERIFY(!MainForm);
    }

    void mainWindowSetsItselfUpAndDown()
    {
        QCOMPARE(MainForm.data(), m_main.data());
        QVERIFY(m_main->DesignerHook);
        QCOMPARE(m_main->SettingsLoaded, 1);
        TfrmKelDesign* survivor = NewDesign();
        QVERIFY(survivor->Designer());
        delete m_main.data();
        // The hook went with the main window; its design windows carry on without it.
        QVERIFY(!survivor->Designer());
        // With the main window gone, these steps drive the survivor through marking, activation
        // and destruction, each of which would normally involve the main window. There is no value
        // to compare: the test passes if none of them touches the deleted object.
        survivor->MarkDesigning();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(survivor, &activate);
        delete survivor;
        // Settings are written once and nothing reaches a main window that is going away.
        QVERIFY(!MainForm);
        // Unlike the survivor, this window is created when there is no main window at all, so its
        // constructor, SetModified and destructor must each cope with a null MainForm.
        TfrmKelDesign* orphan = NewDesign();
        orphan->SetModified();
        delete orphan;
    }

    void recentFiles_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QStringList>("after");
        // The lists run from newest to oldest and hold at most five names, so this one is exactly
        // full.
        const QStringList five{"/r/5.ktx", "/r/4.ktx", "/r/3.ktx", "/r/2.ktx", "/r/1.ktx"};
        // With no old name there is nothing to remove. The new name goes in front, which makes six
        // entries, and the last one, /r/1.ktx, is cut off.
        QTest::newRow("a sixth file drops the oldest")
            << five << 0 << QString() << "/r/6.ktx"
            << QStringList{"/r/6.ktx", "/r/5.ktx", "/r/4.ktx", "/r/3.ktx", "/r/2.ktx"};
        // Old and new name are the same, so the entry is taken out of third place and put in
        // front. The list stays at five and nothing drops off the end.
        QTest::newRow("a listed file moves to the top")
            << five << 0 << "/r/3.ktx"
            << "/r/3.ktx"
            << QStringList{"/r/3.ktx", "/r/5.ktx", "/r/4.ktx", "/r/2.ktx", "/r/1.ktx"};
        // An empty new name adds nothing, so the row shows the removal alone: both copies of a.ktx
        // go and one entry remains.
        QTest::newRow("every copy of the old name goes")
            << QStringList{"/r/a.ktx", "/r/b.ktx", "/r/a.ktx"} << 0 << "/r/a.ktx" << QString()
            << QStringList{"/r/b.ktx"};
        QTest::newRow("names differing in case are different files")
            << QStringList{"/r/A.ktx"} << 0 << "/r/a.ktx" << QString() << QStringList{"/r/A.ktx"};
        QTest::newRow("an unknown kind changes nothing") << five << 3 << "/r/5.ktx"
                                                         << "/r/9.ktx" << five;
        // This name matches the window that recentFiles() keeps open. It is removed as the old
        // name, but not put back as the new one while that window exists.
        QTest::newRow("a file open in a window is not listed")
            << QStringList{"/r/open.ktx", "/r/1.ktx"} << 0 << "/r/open.ktx"
            << "/r/open.ktx" << QStringList{"/r/1.ktx"};
    }

    void recentFiles()
    {
        QFETCH(QStringList, before);
        QFETCH(int, kind);
        QFETCH(QString, oldName);
        QFETCH(QString, newName);
        QFETCH(QStringList, after);
        // The window must outlive the comparison, because destroying a design window puts its own
        // file in the list. ReportFiles is set after the window is created, so the call under test
        // starts from exactly the row's list.
        std::unique_ptr<TfrmKelDesign> open(NewDesign("/r/open.ktx"));
        m_main->ReportFiles = before;
        m_main->UpdateRecentFiles(kind, oldName, newName);
        QCOMPARE(m_main->ReportFiles, after);
    }

    void closingAWindowPutsItsFileFirst()
    {
        m_main->ReportFiles = {"/r/1.ktx"};
        TfrmKelDesign* form = NewDesign("/r/report.ktx");
        QCOMPARE(m_main->FindOpenWindow("/r/report.ktx"), form);
        QCOMPARE(m_main->FindOpenWindow("/r/other.ktx"), nullptr);
        // A window marked as closing no longer counts as open. That matters for the recent list,
        // which leaves out files that are open: a window on its way out must not keep its own name
        // from being listed.
        form->Closing = true;
        QCOMPARE(m_main->FindOpenWindow("/r/report.ktx"), nullptr);
        form->Closing = false;
        delete form;
        QCOMPARE(m_main->ReportFiles, (QStringList{"/r/report.ktx", "/r/1.ktx"}));
    }

    void untitledWindowMatchesAnEmptyName()
    {
        // An empty name gives no match while there are no windows, but finds an untitled one as
        // soon as it exists. A caller that passes an empty name must therefore expect a window
        // back.
        QCOMPARE(m_main->FindOpenWindow(QString()), nullptr);
        TfrmKelDesign* form = NewDesign();
        QCOMPARE(m_main->FindOpenWindow(QString()), form);
    }

    void captions()
    {
        m_main->UpdateCaption();
        QCOMPARE(m_main->windowTitle(), CaptionPrefix + AppTitle);
        TfrmKelDesign* form = NewDesign();
        // The caption is the name, a space, and a star once the window is modified. An unmodified
        // window keeps the trailing space, which is why the main window's caption ends in " ]".
        QCOMPARE(form->windowTitle(), UntitledText + " ");
        QCOMPARE(m_main->windowTitle(), CaptionPrefix + AppTitle + " [" + UntitledText + " ]");
        form->SetModified();
        QCOMPARE(form->windowTitle(), UntitledText + " *");
        form->FileName = "/r/sales.ktx";
        // Changing FileName alone leaves both captions as they were; this call refreshes the
        // window's own and the main window's. The star stays, since the window is still modified.
        form->UpdateCaption();
        QCOMPARE(form->windowTitle(), QString("/r/sales.ktx *"));
        QCOMPARE(m_main->windowTitle(), CaptionPrefix + AppTitle + " [/r/sales.ktx *]");
    }

    void designWindowList()
    {
        TfrmKelDesign* a = NewDesign("/r/a.ktx");
        TfrmKelDesign* b = NewDesign("/r/b.ktx");
        TfrmKelDesign* c = NewDesign("/r/c.ktx");
        // The list keeps the order of creation, and the newest window becomes both active and
        // current before it is shown. The commands wait for a real activation, so Enabled is still
        // empty.
        QCOMPARE(m_main->DesignForms, (QList<TCustomKelDesignForm*>{a, b, c}));
        QCOMPARE(m_main->ActiveDesignForm.data(), c);
        QCOMPARE(m_main->CurrentForm.data(), c);
        QVERIFY(m_main->Enabled.isEmpty()); // not activated yet
        // A window that is not active goes without touching the active one.
        delete a;
        QCOMPARE(m_main->ActiveDesignForm.data(), c);
        // The active one goes: none is active, the last remaining is brought up.
        delete c;
        QCOMPARE(m_main->ActiveDesignForm.data(), nullptr);
        QCOMPARE(m_main->CurrentForm.data(), nullptr);
        // The test does not show b itself, so its being visible comes from the deletions. Being
        // brought up does not yet make it the active form.
        QVERIFY(b->isVisible());
        QCOMPARE(m_main->DesignForms, (QList<TCustomKelDesignForm*>{b}));
    }

    void placement_data()
    {
        QTest::addColumn<bool>("autoHide");
        QTest::addColumn<int>("zoom");
        QTest::newRow("auto-hide: at the top, a tall report fills the free height") << true << 100;
        QTest::newRow("below the main window, a tall report fills the free height") << false << 100;
        QTest::newRow("a short report shrinks the window to its height") << false << 20;
    }

    void placement()
    {
        QFETCH(bool, autoHide);
        QFETCH(int, zoom);
        AutoHide = autoHide;
        TfrmKelDesign* form = NewDesign();
        form->Report->SetZoom(zoom);
        form->PositionWindow();
        // The window starts 4 pixels down with auto-hide, otherwise just below the main window's
        // frame. On a screen 800 high with auto-hide, 796 remain: a report 1100 high gets a window
        // of 796, one 220 high gets 220.
        const int top = autoHide ? 4 : m_main->frameGeometry().height();
        const int free = form->screen()->geometry().height() - top;
        QCOMPARE(form->y(), top);
        QCOMPARE(form->height(), std::min(free, form->Report->Height()));
        // The minimum above would hold whichever limit applied. This check makes sure each row
        // reaches its own case: zoom 100 must hit the screen limit and zoom 20 must stay below it.
        QVERIFY(zoom == 100 ? form->height() == free : form->height() < free);
    }

    void activationMakesAWindowActive()
    {
        TfrmKelDesign* first = NewDesign("/r/first.ktx");
        TfrmKelDesign* second = NewDesign("/r/second.ktx");
        QCOMPARE(m_main->ActiveDesignForm.data(), second);
        // Creating the two windows may already have updated the editors, so the test counts from
        // here and expects exactly one more update from the activation.
        const int editorUpdates = m_main->EditorUpdates;
        first->show();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(first, &activate);
        QCOMPARE(m_main->ActiveDesignForm.data(), first);
        QCOMPARE(m_main->CurrentForm.data(), first);
        QCOMPARE(m_main->Enabled, ReportCommands);
        QCOMPARE(m_main->EditorUpdates, editorUpdates + 1);
        QVERIFY(first->Report->Designing());
    }

    void closeQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveSucceeds");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("saves");
        QTest::newRow("cancel keeps it open") << mrCancel << true << false << 0;
        QTest::newRow("no closes without saving") << mrNo << true << true << 0;
        QTest::newRow("yes saves and closes") << mrYes << true << true << 1;
        QTest::newRow("yes with a failed save keeps it open") << mrYes << false << false << 1;
    }

    void closeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, saveSucceeds);
        QFETCH(bool, closes);
        QFETCH(int, saves);
        // The cast is valid because NewDesign creates a TSavingDesign behind the base pointer it
        // returns.
        auto* form = static_cast<TSavingDesign*>(NewDesign("/r/changed.ktx"));
        form->SaveSucceeds = saveSucceeds;
        form->show();
        form->SetModified();
        QPointer<TfrmKelDesign> guard(form);
        TScriptedDialogHandler script;
        // The answer has to be queued before CloseWindow, because the question is modal and would
        // otherwise wait for a user. PendingAnswers falling to 0 later proves that the question
        // was really asked.
        script.AnswerModal(
            answer,
            [](QWidget* dialog) {
                QVERIFY(static_cast<TfrmYNC*>(dialog)->Text->text().contains("Save report now ?"));
            },
            "frmYNC");
        form->CloseWindow();
        FlushDeletes();
        QVERIFY(script.Problems().isEmpty());
        QCOMPARE(script.PendingAnswers(), 0);
        QCOMPARE(guard.isNull(), closes);
        // The form may be read only if it survived, so the save count is compared in the cancel
        // row (0) and the failed-save row (1). In both, the window must still be modified and
        // visible.
        if (guard) {
            QCOMPARE(form->Saves, saves);
            QVERIFY(form->Modified);
            QVERIFY(form->isVisible());
        }
    }

    void unmodifiedWindowClosesWithoutAQuestion()
    {
        QPointer<TfrmKelDesign> form = NewDesign();
        form->show();
        TScriptedDialogHandler script;
        form->CloseWindow();
        FlushDeletes();
        QVERIFY(!form);
        // No answer was scripted, and the empty request list shows that the window closed without
        // opening a dialog.
        QVERIFY(script.Requests().isEmpty());
    }

    void dataModuleInUseIsHiddenNotClosed()
    {
        auto* module = new TObjectComponent(Application);
        QPointer<QObject> moduleGuard(module);
        auto* window = new TModuleWindow(module, "/r/data.kdm");
        window->show();
        TfrmKelDesign* report = NewDesign();
        report->DataModule = module;
        // Asking has a side effect: while a report uses the module, the answer is no and the
        // window is hidden instead. Once the report is deleted, the same call answers yes.
        QVERIFY(!window->CanCloseWindow());
        QVERIFY(window->isHidden());
        delete report;
        QVERIFY(window->CanCloseWindow());
        // Emptied so that the comparison below sees only what the window's destruction adds.
        m_main->DataModuleFiles.clear();
        delete window;
        // The module goes with its window, and its file returns to the recent list.
        QVERIFY(!moduleGuard);
        QCOMPARE(m_main->DataModuleFiles, QStringList{"/r/data.kdm"});
    }

    void dataModuleWindowActivationMakesItCurrent()
    {
        auto* module = new TObjectComponent(Application);
        auto* window = new TModuleWindow(module, "/r/data.kdm");
        // Starts from the report commands, so that the later value proves the activation replaced
        // them rather than finding them already right.
        m_main->Enabled = ReportCommands;
        window->show();
        QApplication::setActiveWindow(window);
        // Activation may arrive through the event loop, so this waits for it instead of checking
        // once. The commands are compared only after it has taken effect.
        QTRY_COMPARE(m_main->CurrentForm.data(), window);
        QCOMPARE(m_main->Enabled, DataModuleCommands);
        delete window;
        QVERIFY(m_main->Enabled.isEmpty());
    }
};

QTEST_MAIN(tst_WindowContracts)
#include "tst_windowcontracts.moc"
