/*
 * Checks the defaults of TKelPanel and what its Init does: it calls OnInit and then, if an active
 * control is set and the panel sits in a window, focuses that control and selects its text. The
 * focus tests show a window, wait until it is active and first focus another edit, so that a
 * change of focus, or none, can be seen.
 */
#include "design/kelpanel.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

class TestKelPanel : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void initWithoutActiveControlOnlyRaisesOnInit();
    void initFocusesTheActiveControlWithItsTextSelected();
    void initOnAPanelOutsideAWindow();
    void destroyedActiveControlIsForgotten();
};

void TestKelPanel::defaults()
{
    TKelPanel panel(nullptr);
    QVERIFY(panel.MultiSelect());
    QCOMPARE(panel.ActiveControl(), nullptr);
    const QMetaObject* meta = panel.metaObject();
    // A smaller index means that the property is declared earlier in the class.
    QVERIFY(meta->indexOfProperty("MultiSelect") < meta->indexOfProperty("ActiveControl"));
}

void TestKelPanel::initWithoutActiveControlOnlyRaisesOnInit()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLineEdit("elsewhere", &window);
    auto* panel = new TKelPanel(nullptr, &window);
    layout->addWidget(other);
    layout->addWidget(panel);
    window.show();
    // Focus is given to a widget only in an active window, so focusWidget() below would tell
    // nothing before this.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();

    QList<TKelPanel*> inits;
    panel->OnInit = [&](TKelPanel* sender) { inits.append(sender); };
    panel->Init();
    QCOMPARE(inits, QList<TKelPanel*>{panel});
    QCOMPARE(QApplication::focusWidget(), other);
}

// OnInit runs first (it may fill the edit), then the edit becomes the focused control of the
// window holding the panel, all of its text selected.
void TestKelPanel::initFocusesTheActiveControlWithItsTextSelected()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLineEdit(&window);
    auto* panel = new TKelPanel(nullptr, &window);
    auto* edit = new QLineEdit(panel);
    new QVBoxLayout(panel);
    panel->layout()->addWidget(edit);
    layout->addWidget(other);
    layout->addWidget(panel);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();

    panel->SetActiveControl(edit);
    // The edit is empty until OnInit fills it, so a full selection afterwards proves that the
    // selecting comes second.
    panel->OnInit = [edit](TKelPanel*) { edit->setText("Band title"); };
    panel->Init();
    QCOMPARE(window.focusWidget(), edit);
    QCOMPARE(edit->selectedText(), QString("Band title"));
}

void TestKelPanel::initOnAPanelOutsideAWindow()
{
    TKelPanel panel(nullptr);
    QLineEdit edit("text", &panel);
    panel.SetActiveControl(&edit);
    int inits = 0;
    panel.OnInit = [&](TKelPanel*) { ++inits; };
    panel.Init();
    QCOMPARE(inits, 1);
    // The panel is its own top-level widget here: OnInit still runs, but the text stays
    // unselected.
    QVERIFY(edit.selectedText().isEmpty());
}

void TestKelPanel::destroyedActiveControlIsForgotten()
{
    QWidget window;
    auto* panel = new TKelPanel(nullptr, &window);
    auto* edit = new QLineEdit(panel);
    panel->SetActiveControl(edit);
    delete edit;
    QCOMPARE(panel->ActiveControl(), nullptr);
    // Init must also cope with the active control being gone.
    panel->Init();
}

QTEST_MAIN(TestKelPanel)
#include "tst_kelpanel.moc"
