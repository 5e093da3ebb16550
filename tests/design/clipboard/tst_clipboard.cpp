// Copy and paste of report controls as component text through the system clipboard.

#include "../designer/testmainform.h"

#include "design/designform.h"
#include "design/kelbasic.h"
#include "design/regclasses.h"
#include "design/reportfile.h"
#include "design/selection.h"
#include "platform/components/application.h"
#include "platform/db/table.h"
#include "platform/dialogs/scripteddialoghandler.h"
#include "platform/report/qrbands.h"
#include "platform/report/qrlabels.h"
#include "platform/report/quickrep.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

// Each test gets its own main form and design form from init(), while the application object and
// the class registration are shared by all tests. Copy and paste meet in the system clipboard, so
// a test can fill it through CopySelection() or write the text itself.
class TestClipboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void copyTakesTheControlsBesideTheFirst();
    void pasteTarget_data();
    void pasteTarget();
    void pastedBandKeepsItsPrintablesAndIsRenamed();
    void pastedTableJoinsTheWindow();
    void textThatIsNoComponentPastesNothing_data();
    void textThatIsNoComponentPastesNothing();

private:
    TQRBand* band(const QString& name, TQRBandType type)
    {
        auto* b = m_form->Report->CreateBand(type);
        b->SetName(name);
        return b;
    }
    // Name and caption start out the same. A pasted copy gets a new name but keeps its caption, so
    // the caption still tells which label it was copied from.
    TQRLabel* label(TQRBand* parent, const QString& name)
    {
        auto* l = new TQRLabel(m_form);
        l->SetName(name);
        l->SetCaption(name);
        l->SetParent(parent);
        return l;
    }
    // Lists the top-level components in the clipboard text. Only lines that begin with "object "
    // in the first column count, so indented lines are skipped. "object A: TQRLabel" gives "A:" as
    // its second word, and chopping the colon leaves "A".
    QStringList blockNames() const
    {
        QStringList names;
        for (const QString& line : QGuiApplication::clipboard()->text().split('\n'))
            if (line.startsWith(QLatin1String("object ")))
                names.append(line.section(' ', 1, 1).chopped(1));
        return names;
    }

    std::unique_ptr<TApplication> m_application;
    std::unique_ptr<TTestMainForm> m_main;
    // Does not own the form: cleanup() deletes it, and the pointer then turns null by itself.
    QPointer<TfrmKelDesign> m_form;
    // Both bands belong to the current test's form and are set anew by init().
    TQRBand* m_title = nullptr;
    TQRBand* m_detail = nullptr;
};

void TestClipboard::initTestCase()
{
    InitKelBasic();
    RegisterKelStartupClasses();
    InitReportFiles();
    m_application = std::make_unique<TApplication>();
}

void TestClipboard::init()
{
    // The main form has to exist before a copy, because CopySelection() also writes the text to
    // its ClipboardMemo.
    m_main = std::make_unique<TTestMainForm>(Application);
    m_form = new TfrmKelDesign(Application);
    m_title = band(QStringLiteral("TitleBand1"), rbTitle);
    m_detail = band(QStringLiteral("DetailBand1"), rbDetail);
    // The clipboard outlives the forms, so text from an earlier test would otherwise still be
    // there.
    QGuiApplication::clipboard()->clear();
}

void TestClipboard::cleanup()
{
    // Forms go in the reverse order of their creation. Deleting through a null pointer does
    // nothing.
    delete m_form.data();
    m_main.reset();
}

void TestClipboard::copyTakesTheControlsBesideTheFirst()
{
    TQRLabel* a = label(m_title, QStringLiteral("A"));
    TQRLabel* other = label(m_detail, QStringLiteral("Other"));
    TQRLabel* b = label(m_title, QStringLiteral("B"));
    // The label on the other band is added between the two on the title band. The first control
    // decides the parent, so "Other" must drop out while A and B keep their order.
    m_form->Selection->AddControl(a);
    m_form->Selection->AddControl(other);
    m_form->Selection->AddControl(b);
    m_form->CopySelection();
    QCOMPARE(blockNames(), QStringList({"A", "B"}));
    QCOMPARE(m_main->ClipboardMemo->toPlainText(), QGuiApplication::clipboard()->text());
    // An empty selection leaves the clipboard as it was.
    m_form->Selection->Clear();
    m_form->CopySelection();
    QCOMPARE(blockNames(), QStringList({"A", "B"}));
}

void TestClipboard::pasteTarget_data()
{
    QTest::addColumn<QString>("selected"); // "", "report", "detail", "label on detail"
    QTest::addColumn<QString>("parent");
    QTest::newRow("nothing selected: the report") << ""
                                                  << "QuickRep";
    QTest::newRow("the report selected") << "report"
                                         << "QuickRep";
    QTest::newRow("a band selected: that band") << "detail"
                                                << "DetailBand1";
    QTest::newRow("a label selected: its band") << "label"
                                                << "DetailBand1";
}

void TestClipboard::pasteTarget()
{
    QFETCH(QString, selected);
    QFETCH(QString, parent);
    // Neither label is called QRLabel1, so that name is free for the pasted one.
    TQRLabel* copied = label(m_title, QStringLiteral("Copied"));
    TQRLabel* there = label(m_detail, QStringLiteral("There"));
    m_form->Selection->AddControl(copied);
    m_form->CopySelection();
    m_form->Selection->Clear();
    if (selected == QLatin1String("report"))
        m_form->Selection->AddControl(m_form->Report);
    else if (selected == QLatin1String("detail"))
        m_form->Selection->AddControl(m_detail);
    else if (selected == QLatin1String("label"))
        m_form->Selection->AddControl(there);
    // Building the form and selecting may already have set the flag. Clearing it here makes the
    // last check depend on the paste alone.
    m_form->Modified = false;
    m_form->PasteComponents();
    auto* pasted = dynamic_cast<TQRLabel*>(m_form->FindComponent(QStringLiteral("QRLabel1")));
    QVERIFY(pasted);
    QCOMPARE(pasted->Caption(), QStringLiteral("Copied"));
    QCOMPARE(AsComponent(pasted->parentWidget())->Name(), parent);
    QVERIFY(pasted->Designing());
    // The pasted label replaces whatever was selected as the paste target.
    QCOMPARE(m_form->Selection->Count(), 1);
    QCOMPARE(m_form->Selection->ControlAt(0), static_cast<TControl*>(pasted));
    QVERIFY(m_form->Modified);
}

void TestClipboard::pastedBandKeepsItsPrintablesAndIsRenamed()
{
    label(m_detail, QStringLiteral("Inside"));
    m_form->Selection->AddControl(m_detail);
    m_form->CopySelection();
    // The copied band is still selected here, yet the new band must land on the report and not
    // inside that band.
    m_form->PasteComponents();
    auto* pasted = dynamic_cast<TQRBand*>(m_form->FindComponent(QStringLiteral("QRBand1")));
    QVERIFY(pasted);
    QCOMPARE(pasted->parentWidget(), static_cast<QWidget*>(m_form->Report));
    auto* inside = dynamic_cast<TQRLabel*>(m_form->FindComponent(QStringLiteral("QRLabel1")));
    QVERIFY(inside);
    QCOMPARE(inside->parentWidget(), static_cast<QWidget*>(pasted));
    // Only the band is selected, not the label that came along inside it.
    QCOMPARE(m_form->Selection->Count(), 1);
}

void TestClipboard::pastedTableJoinsTheWindow()
{
    QGuiApplication::clipboard()->setText(
        "object Orders: TTable\n  DatabaseName = 'DEMO'\n  TableName = 'Orders'\nend\n");
    m_form->PasteComponents();
    // No component is called Orders yet, so the table keeps the name from the text.
    auto* table = dynamic_cast<TTable*>(m_form->FindComponent(QStringLiteral("Orders")));
    QVERIFY(table);
    QCOMPARE(table->TableName(), QStringLiteral("Orders"));
    QVERIFY(table->Designing());
}

void TestClipboard::textThatIsNoComponentPastesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("message");
    QTest::newRow("plain text") << "Dear customer," << false;
    QTest::newRow("only the word object") << "object" << false;
    QTest::newRow("a report") << "object R: TQuickRep\nend\n" << false;
    QTest::newRow("an unknown class") << "object X: TNoSuchClass\nend\n" << false;
    // The caption's quote is never closed. This is the one row that must raise a message; the
    // others are passed over silently.
    QTest::newRow("a damaged block") << "object L: TQRLabel\n  Caption = 'open\n" << true;
}

void TestClipboard::textThatIsNoComponentPastesNothing()
{
    QFETCH(QString, text);
    QFETCH(bool, message);
    QGuiApplication::clipboard()->setText(text);
    // Has to exist before the paste, since it collects the messages shown during it.
    TScriptedDialogHandler dialogs;
    const int before = m_form->ComponentCount();
    m_form->Modified = false;
    m_form->PasteComponents();
    QCOMPARE(m_form->ComponentCount(), before);
    QVERIFY(!m_form->Modified);
    QCOMPARE(!dialogs.MessageTexts().isEmpty(), message);
}

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
