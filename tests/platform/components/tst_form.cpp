/*
 * Runs real forms through their life: shown modally, closed, activated, created by the
 * application, read from a stream and placed on the screen. A modal call blocks, so those tests
 * first set up a driver whose timer answers the form from inside its loop, and check the result
 * once ShowModal returns. The forms are widgets, so the tests need a GUI application and, for
 * activation, a window system that hands the focus over.
 */
#include "platform/components/application.h"
#include "platform/components/classes.h"
#include "platform/components/form.h"
#include "platform/components/reader.h"
#include "platform/components/writer.h"
#include "platform/dialogs/modalresult.h"

#include "../../modaldriver.h"

#include <QPointer>
#include <QScreen>
#include <QTest>

class TestForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterClass<TForm>(); }
    void showModalGoesThroughTheHook();
    void modalResultEndsTheLoop_data();
    void modalResultEndsTheLoop();
    void closeQueryCanRefuse();
    void closeActions_data();
    void closeActions();
    void activationEvents();
    void applicationOwnsFormsInCreationOrder();
    void rootNameAvoidsGlobalClash();
    void screenCentredFormsAppearInTheMiddle();
};

void TestForm::showModalGoesThroughTheHook()
{
    TForm form(nullptr);
    TForm* seen = nullptr;
    // The hook stands in for the whole modal loop: its return value becomes ShowModal's result and
    // the form is never shown. The earlier hook is put back at the end, since later tests need the
    // real loop.
    const TShowModalHook previous = SetShowModalHook([&](TForm& f) {
        seen = &f;
        return mrYes;
    });
    QCOMPARE(form.ShowModal(), mrYes);
    QCOMPARE(seen, &form);
    QVERIFY(!form.isVisible());
    SetShowModalHook(previous);
}

void TestForm::modalResultEndsTheLoop_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("expected");
    QTest::newRow("OK button") << mrOk << mrOk;
    QTest::newRow("No button") << mrNo << mrNo;
    // Here mrNone is no result to set but tells the driver to close the window, which has to count
    // as Cancel.
    QTest::newRow("closed without a result gives Cancel") << mrNone << mrCancel;
}

void TestForm::modalResultEndsTheLoop()
{
    QFETCH(int, set);
    QFETCH(int, expected);
    TForm form(nullptr);
    // Made before ShowModal, which does not return until the form is answered. If the form never
    // came up modal, the driver's destructor would fail the test.
    auto driver = WhenModal(QStringLiteral("the form"), &form, [&](QWidget*) {
        QVERIFY(form.Modal());
        if (set != mrNone)
            form.SetModalResult(set);
        else
            form.close(); // the window's close button
    });
    QCOMPARE(form.ShowModal(), expected);
    QVERIFY(!form.isVisible());
    QVERIFY(!form.Modal());
}

void TestForm::closeQueryCanRefuse()
{
    TForm form(nullptr);
    int asked = 0;
    // The first question gives 1 > 1, so closing is refused; the second gives 2 > 1 and is
    // allowed.
    form.OnCloseQuery = [&](TForm&, bool& canClose) { canClose = ++asked > 1; };
    auto driver = WhenModal(QStringLiteral("the form"), &form, [&](QWidget*) {
        form.SetModalResult(mrOk); // refused: the form stays open
        QVERIFY(form.isVisible());
        // A refused result must be reset to mrNone at once, or the form would stay open with mrOk
        // still pending.
        QCOMPARE(form.ModalResult(), mrNone);
        form.SetModalResult(mrYes);
    });
    QCOMPARE(form.ShowModal(), mrYes);
    QCOMPARE(asked, 2);
}

void TestForm::closeActions_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("alive");
    QTest::newRow("caNone keeps the form") << int(caNone) << true << true;
    QTest::newRow("caHide hides it") << int(caHide) << false << true;
    QTest::newRow("caFree deletes it later") << int(caFree) << false << false;
}

void TestForm::closeActions()
{
    QFETCH(int, action);
    QFETCH(bool, visible);
    QFETCH(bool, alive);
    // The guarded pointer turns null when the form is deleted, so the test can ask whether it
    // still lives without touching freed memory.
    QPointer<TForm> form = new TForm(nullptr);
    form->OnClose = [action](TForm&, TCloseAction& a) { a = TCloseAction(action); };
    form->Show();
    QCOMPARE(form->Close(), action != caNone);
    QVERIFY(form); // never deleted while its own code runs
    QCOMPARE(form->isVisible(), visible);
    // No event loop runs here, so a deletion put off until later happens only when its event is
    // sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(bool(form), alive);
    // After caFree the pointer is null and this does nothing; the other two rows still own their
    // form here.
    delete form;
}

void TestForm::activationEvents()
{
    // Only the first form has handlers; the second is there to take the activation away from it.
    TForm first(nullptr), second(nullptr);
    QStringList events;
    first.OnActivate = [&](TForm&) { events << "activate"; };
    first.OnDeactivate = [&](TForm&) { events << "deactivate"; };
    first.Show();
    first.activateWindow();
    // The window system activates windows in its own time, so each step waits for it; otherwise
    // the second form could be shown before the first was ever active.
    QVERIFY(QTest::qWaitForWindowActive(&first));
    second.Show();
    second.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&second));
    QCOMPARE(events, QStringList({"activate", "deactivate"}));
}

void TestForm::applicationOwnsFormsInCreationOrder()
{
    TApplication app;
    QCOMPARE(Application, &app);
    app.SetTitle(QStringLiteral("Kelmar"));
    auto* main = app.CreateForm<TForm>();
    auto* other = app.CreateForm<TForm>();
    main->SetName(QStringLiteral("frmMain"));
    other->SetName(QStringLiteral("frmOther"));
    // The first form created becomes the main form, and creating another does not change that.
    QCOMPARE(app.MainForm(), main);
    QCOMPARE(app.ComponentList(), QList<TComponent*>({main, other}));
    // The default global lookup searches the application's components.
    QCOMPARE(FindGlobalComponent(QStringLiteral("FRMOTHER")), other);
    // Deleting the main form leaves none; the role does not pass to the other form.
    delete main;
    QCOMPARE(app.MainForm(), nullptr);
}

void TestForm::rootNameAvoidsGlobalClash()
{
    TApplication app;
    auto* existing = app.CreateForm<TForm>();
    existing->SetName(QStringLiteral("Report"));
    // This form has no owner, so it can bear the same name as the application's form without a
    // clash.
    TForm source(nullptr);
    source.SetName(QStringLiteral("Report"));
    QByteArray binary;
    TWriter(binary).WriteRootComponent(&source);

    auto* into = app.CreateForm<TForm>();
    TReader reader(binary);
    // The stream brings the name "Report", which the global lookup already finds on the existing
    // form, so the form being read must get the first free suffix, _1.
    reader.ReadRootComponent(into);
    QCOMPARE(into->Name(), QStringLiteral("Report_1"));
}

void TestForm::screenCentredFormsAppearInTheMiddle()
{
    TForm centred(nullptr);
    centred.SetPosition(poScreenCenter);
    // The corner position must give way when the form is shown; only the size of 300 by 200 should
    // last.
    centred.setGeometry(5, 5, 300, 200);
    centred.show();
    const QPoint middle = centred.screen()->availableGeometry().center();
    // Within the few pixels a window frame adds.
    auto nearMiddle = [&] {
        // The frame is measured, not the client area, as the title bar shifts the two centres
        // apart.
        return (centred.frameGeometry().center() - middle).manhattanLength() <= 4;
    };
    QVERIFY(nearMiddle());
    // Moved away and shown again, it comes back to the middle.
    centred.hide();
    // Moved while hidden, so coming back to the middle shows that centring is done at each showing
    // and not just the first.
    centred.move(0, 0);
    centred.show();
    QVERIFY(nearMiddle());
    // A form placed where it was designed stays there.
    TForm placed(nullptr);
    placed.setGeometry(5, 5, 300, 200);
    placed.show();
    QCOMPARE(placed.geometry().topLeft(), QPoint(5, 5));
}

QTEST_MAIN(TestForm)
#include "tst_form.moc"
