// Copy and paste of report controls as component text through the system clipboard.

#include "../designer/testmainform.h"

#include "design/designform.h"
#include "design/kelbasic.h"
#include "design/kelreader.h"
#include "design/qrheader.h"
#include "design/qrname.h"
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

// Drives copy and paste in a design window and checks what reaches the clipboard, the component
// tree, the selection and the user's messages. Each test builds controls on the two bands made in
// init(), then either copies a selection or puts component text on the clipboard, and pastes.
// Results are looked up by name in the form, because a pasted control takes a new name when its
// old one is taken. The system clipboard is shared by the tests, so it is cleared before each one.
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
    void blocksThatCannotGoOnTheTargetAreRefused_data();
    void blocksThatCannotGoOnTheTargetAreRefused();
    void pastedTableLinesFollowThePastedHeader();
    void pasteStopsAtTheMostABandHolds();

private:
    TQRBand* band(const QString& name, TQRBandType type)
    {
        auto* b = m_form->Report->CreateBand(type);
        b->SetName(name);
        return b;
    }
    // The caption repeats the name. A pasted copy can get another name, but its caption still
    // tells which label it came from. The form is the owner, while the band is the visual parent.
    TQRLabel* label(TQRBand* parent, const QString& name)
    {
        auto* l = new TQRLabel(m_form);
        l->SetName(name);
        l->SetCaption(name);
        l->SetParent(parent);
        return l;
    }
    // Reads the names of the outermost blocks from the clipboard text. In "object A: TQRLabel" the
    // second word is "A:", and dropping its last character leaves "A". A line that starts with
    // spaces does not match, so indented blocks are not listed.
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
    // A QPointer turns null if the form is destroyed during a test, so the delete in cleanup()
    // cannot hit a dead object.
    QPointer<TfrmKelDesign> m_form;
    // Both bands belong to the current form. init() sets these pointers anew for each test, and
    // after cleanup() they must not be used.
    TQRBand* m_title = nullptr;
    TQRBand* m_detail = nullptr;
};

// Qt Test runs this once before the first test. The class and file registration and the
// application object are then shared by the whole run.
void TestClipboard::initTestCase()
{
    InitKelBasic();
    RegisterKelStartupClasses();
    InitReportFiles();
    m_application = std::make_unique<TApplication>();
}

// Runs before each test function, and again before each row of a data-driven one, so rows cannot
// see each other's controls.
void TestClipboard::init()
{
    m_main = std::make_unique<TTestMainForm>(Application);
    m_form = new TfrmKelDesign(Application);
    m_title = band(QStringLiteral("TitleBand1"), rbTitle);
    m_detail = band(QStringLiteral("DetailBand1"), rbDetail);
    QGuiApplication::clipboard()->clear();
}

void TestClipboard::cleanup()
{
    // The form goes before the main window that init() created ahead of it.
    delete m_form.data();
    m_main.reset();
}

// The first selected control decides which parent is copied from. A is on the title band, so B
// from the same band goes along, and Other, though selected between them, is left out because it
// is on the detail band.
void TestClipboard::copyTakesTheControlsBesideTheFirst()
{
    TQRLabel* a = label(m_title, QStringLiteral("A"));
    TQRLabel* other = label(m_detail, QStringLiteral("Other"));
    TQRLabel* b = label(m_title, QStringLiteral("B"));
    m_form->Selection->AddControl(a);
    m_form->Selection->AddControl(other);
    m_form->Selection->AddControl(b);
    m_form->CopySelection();
    QCOMPARE(blockNames(), QStringList({"A", "B"}));
    // The main window's memo has to show the same text as the system clipboard.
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

// The label is copied from the title band, which is not an expected parent in any row, so a paste
// back beside the original would fail.
void TestClipboard::pasteTarget()
{
    QFETCH(QString, selected);
    QFETCH(QString, parent);
    TQRLabel* copied = label(m_title, QStringLiteral("Copied"));
    TQRLabel* there = label(m_detail, QStringLiteral("There"));
    m_form->Selection->AddControl(copied);
    m_form->CopySelection();
    m_form->Selection->Clear();
    // An empty string matches none of these cases and leaves the selection empty.
    if (selected == QLatin1String("report"))
        m_form->Selection->AddControl(m_form->Report);
    else if (selected == QLatin1String("detail"))
        m_form->Selection->AddControl(m_detail);
    else if (selected == QLatin1String("label"))
        m_form->Selection->AddControl(there);
    // Cleared after the setup, so that the last check shows that the paste itself set the flag.
    m_form->Modified = false;
    m_form->PasteComponents();
    // The name Copied is still in use by the original, so the copy is expected as QRLabel1. The
    // caption is not changed with it.
    auto* pasted = dynamic_cast<TQRLabel*>(m_form->FindComponent(QStringLiteral("QRLabel1")));
    QVERIFY(pasted);
    QCOMPARE(pasted->Caption(), QStringLiteral("Copied"));
    QCOMPARE(AsComponent(pasted->parentWidget())->Name(), parent);
    QVERIFY(pasted->Designing());
    // The paste replaces the selection: in the rows that selected something, that control must be
    // gone from it and the new label stand alone.
    QCOMPARE(m_form->Selection->Count(), 1);
    QCOMPARE(m_form->Selection->ControlAt(0), static_cast<TControl*>(pasted));
    QVERIFY(m_form->Modified);
}

// The copied band stays selected during the paste, yet the copy must land on the report and not
// inside that band. DetailBand1 and Inside are both taken, so the copies become QRBand1 and
// QRLabel1.
void TestClipboard::pastedBandKeepsItsPrintablesAndIsRenamed()
{
    label(m_detail, QStringLiteral("Inside"));
    m_form->Selection->AddControl(m_detail);
    m_form->CopySelection();
    m_form->PasteComponents();
    auto* pasted = dynamic_cast<TQRBand*>(m_form->FindComponent(QStringLiteral("QRBand1")));
    QVERIFY(pasted);
    QCOMPARE(pasted->parentWidget(), static_cast<QWidget*>(m_form->Report));
    auto* inside = dynamic_cast<TQRLabel*>(m_form->FindComponent(QStringLiteral("QRLabel1")));
    QVERIFY(inside);
    QCOMPARE(inside->parentWidget(), static_cast<QWidget*>(pasted));
    // The label inside the band comes along without being selected itself.
    QCOMPARE(m_form->Selection->Count(), 1);
}

// A table is not placed on a band or report. Its name is free in the window, so it stays Orders,
// unlike the copied labels in the other tests.
void TestClipboard::pastedTableJoinsTheWindow()
{
    QGuiApplication::clipboard()->setText(
        "object Orders: TTable\n  DatabaseName = 'DEMO'\n  TableName = 'Orders'\nend\n");
    m_form->PasteComponents();
    auto* table = dynamic_cast<TTable*>(m_form->FindComponent(QStringLiteral("Orders")));
    QVERIFY(table);
    QCOMPARE(table->TableName(), QStringLiteral("Orders"));
    QVERIFY(table->Designing());
}

// The message column tells whether the user is told. Text that is not a component, and a class
// that is not known, are passed over silently. A report, and a block that breaks off inside a
// string, are reported.
void TestClipboard::textThatIsNoComponentPastesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("message");
    QTest::newRow("plain text") << "Dear customer," << false;
    QTest::newRow("only the word object") << "object" << false;
    QTest::newRow("a report") << "object R: TQuickRep\nend\n" << true;
    QTest::newRow("an unknown class") << "object X: TNoSuchClass\nend\n" << false;
    QTest::newRow("a damaged block") << "object L: TQRLabel\n  Caption = 'open\n" << true;
}

void TestClipboard::textThatIsNoComponentPastesNothing()
{
    QFETCH(QString, text);
    QFETCH(bool, message);
    QGuiApplication::clipboard()->setText(text);
    // Has to exist before the paste, since the messages are read back from it afterwards.
    TScriptedDialogHandler dialogs;
    const int before = m_form->ComponentCount();
    m_form->Modified = false;
    m_form->PasteComponents();
    QCOMPARE(m_form->ComponentCount(), before);
    QVERIFY(!m_form->Modified);
    QCOMPARE(!dialogs.MessageTexts().isEmpty(), message);
}

namespace {

// Component text of labels, bands, tables and reports, nested by indent: "L8" is a label,
// "B8" a band, "R8" a report, "T8" a table; "L8>R8" a report inside a label.
QString Blocks(const QStringList& names)
{
    // The first letter picks the class, so a name must not be empty. Any letter other than B, R or
    // T gives a label captioned with its own name.
    const auto header = [](const QString& name) {
        switch (name.at(0).unicode()) {
        case 'B':
            return QStringLiteral("object %1: TQRBand\n").arg(name);
        case 'R':
            return QStringLiteral("object %1: TQuickRep\n").arg(name);
        case 'T':
            return QStringLiteral("object %1: TTable\n").arg(name);
        default:
            return QStringLiteral("object %1: TQRLabel\n  Caption = '%1'\n").arg(name);
        }
    };
    QString text;
    for (const QString& block : names) {
        // Nesting comes from writing all headers before the first end. "L8>R8" gives the header of
        // L8, the header of R8 and then two end lines, so R8 lies within L8. A name without ">"
        // gives one header and one end.
        const QStringList nested = block.split(u'>');
        for (const QString& name : nested)
            text += header(name);
        for (qsizetype i = 0; i < nested.size(); ++i)
            text += QStringLiteral("end\n");
    }
    return text;
}

} // namespace

// A refused block does not stop the ones after it. The first block that can be pasted settles the
// target for the rest: after a label on a band, a band is refused, but after a band, a label goes
// on the report.
void TestClipboard::blocksThatCannotGoOnTheTargetAreRefused_data()
{
    QTest::addColumn<QString>("selected"); // "", "detail", "label"
    QTest::addColumn<QStringList>("blocks");
    // Each pasted component as Name@Parent; the parent of a table is the window.
    QTest::addColumn<QStringList>("pasted");
    // Pieces of text that must occur in the one message, not the whole message. An empty list
    // means that no message may appear.
    QTest::addColumn<QStringList>("refused");
    QTest::newRow("a report after a label on a band")
        << "detail" << QStringList{"L8", "R8"} << QStringList{"L8@DetailBand1"}
        << QStringList{"R8 (TQuickRep)"};
    QTest::newRow("a report first, the label still goes on the band")
        << "detail" << QStringList{"R8", "L8"} << QStringList{"L8@DetailBand1"}
        << QStringList{"R8 (TQuickRep)"};
    QTest::newRow("a report between labels on the report")
        << "" << QStringList{"L8", "R8", "L9"} << QStringList{"L8@QuickRep", "L9@QuickRep"}
        << QStringList{"R8 (TQuickRep)"};
    QTest::newRow("a band after a label on a band")
        << "detail" << QStringList{"L8", "B8"} << QStringList{"L8@DetailBand1"}
        << QStringList{"B8 (TQRBand)"};
    QTest::newRow("a band after a label beside a label")
        << "label" << QStringList{"L8", "B8"} << QStringList{"L8@DetailBand1"}
        << QStringList{"B8 (TQRBand)"};
    QTest::newRow("a band after a label on the report goes on the report")
        << "" << QStringList{"L8", "B8"} << QStringList{"L8@QuickRep", "B8@QuickRep"}
        << QStringList();
    QTest::newRow("a label after a band goes on the report")
        << "detail" << QStringList{"B8", "L8"} << QStringList{"B8@QuickRep", "L8@QuickRep"}
        << QStringList();
    // The block is refused as a whole: the outer label is not pasted without its report, and the
    // message names both.
    QTest::newRow("a report inside a label")
        << "detail" << QStringList{"L8>R8", "L9"} << QStringList{"L9@DetailBand1"}
        << QStringList{"L8 (TQRLabel)", "R8 (TQuickRep)"};
    QTest::newRow("a band inside a label") << "" << QStringList{"L8>B8"} << QStringList()
                                           << QStringList{"L8 (TQRLabel)", "B8 (TQRBand)"};
    QTest::newRow("a report inside a band") << "" << QStringList{"B8>R8"} << QStringList()
                                            << QStringList{"B8 (TQRBand)", "R8 (TQuickRep)"};
    QStringList reports;
    for (int i = 1; i <= 12; ++i)
        reports.append(QStringLiteral("R%1").arg(i));
    // Of the twelve refused reports, R1 to R8 are named and the other 12 - 8 = 4 are just counted.
    QTest::newRow("many reports: the first few named")
        << "" << (QStringList{"L8"} + reports) << QStringList{"L8@QuickRep"}
        << QStringList{"R1 (TQuickRep)", "R8 (TQuickRep)", "\n4 more blocks are not pasted."};
    QTest::newRow("a label after a table has no band to go on")
        << "detail" << QStringList{"T8", "L8"} << QStringList{"T8@"}
        << QStringList{"L8 (TQRLabel)"};
}

void TestClipboard::blocksThatCannotGoOnTheTargetAreRefused()
{
    QFETCH(QString, selected);
    QFETCH(QStringList, blocks);
    QFETCH(QStringList, pasted);
    QFETCH(QStringList, refused);
    TQRLabel* there = label(m_detail, QStringLiteral("There"));
    if (selected == QLatin1String("detail"))
        m_form->Selection->AddControl(m_detail);
    else if (selected == QLatin1String("label"))
        m_form->Selection->AddControl(there);
    // Becomes null if the report is deleted, so the comparison further down notices a report that
    // was replaced or lost.
    QPointer<TQuickRep> report = m_form->Report.data();
    // Whatever is in the component list after the paste but not in this one was added by the
    // paste.
    const QList<TComponent*> before = m_form->ComponentList();
    QGuiApplication::clipboard()->setText(Blocks(blocks));
    TScriptedDialogHandler dialogs;
    m_form->Modified = false;
    m_form->PasteComponents();

    QStringList got;
    for (TComponent* c : m_form->ComponentList()) {
        // TQRName components are left out, so that the expected lists name the pasted blocks
        // alone.
        if (before.contains(c) || qobject_cast<TQRName*>(c->object()))
            continue;
        const TComponent* parent = AsComponent(c->object()->parent());
        const auto* widget = qobject_cast<QWidget*>(c->object());
        if (widget)
            parent = AsComponent(widget->parentWidget());
        // A component directly under the window gets nothing after the "@", which is how a table
        // shows up as "T8@".
        got.append(c->Name() + u'@' + (parent && parent != m_form ? parent->Name() : QString()));
    }
    // Compares the order too, so the components must have been added in the order of their blocks.
    QCOMPARE(got, pasted);
    const QStringList messages = dialogs.MessageTexts();
    // One message covers the whole paste, however many blocks were refused.
    QCOMPARE(messages.size(), refused.isEmpty() ? 0 : 1);
    for (const QString& name : std::as_const(refused))
        QVERIFY2(messages.value(0).contains(name), qPrintable(messages.value(0)));
    // The window keeps its one report, also when it looks for it again.
    m_form->FixupReport();
    QCOMPARE(m_form->Report.data(), report.data());
    int reports = 0;
    for (TComponent* c : m_form->ComponentList())
        reports += qobject_cast<TQuickRep*>(c->object()) ? 1 : 0;
    QCOMPARE(reports, 1);
    // A paste that was refused entirely must not mark the report as changed.
    QCOMPARE(m_form->Modified, !pasted.isEmpty());
}

// The copied line and footer refer to their header by name, and that name changes in the paste.
// QrHeader1 becomes QrHeader2, and the references of the copies have to move to it.
void TestClipboard::pastedTableLinesFollowThePastedHeader()
{
    auto* header = new TQrHeader(m_form);
    header->SetName(QStringLiteral("QrHeader1"));
    header->SetParent(m_detail);
    auto* line = new TQrLine(m_form);
    line->SetName(QStringLiteral("QrLine1"));
    line->SetParent(m_detail);
    line->SetHeader(header);
    auto* footer = new TQrFooter(m_form);
    footer->SetName(QStringLiteral("QrFooter1"));
    footer->SetParent(m_detail);
    footer->SetHeader(header);
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (TControl* control : {static_cast<TControl*>(header), static_cast<TControl*>(line),
                              static_cast<TControl*>(footer)})
        m_form->Selection->AddControl(control);
    m_form->CopySelection();
    m_form->PasteComponents();
    auto* pastedHeader = dynamic_cast<TQrHeader*>(m_form->FindComponent("QrHeader2"));
    auto* pastedLine = dynamic_cast<TQrLine*>(m_form->FindComponent("QrLine2"));
    auto* pastedFooter = dynamic_cast<TQrFooter*>(m_form->FindComponent("QrFooter2"));
    QVERIFY(pastedHeader && pastedLine && pastedFooter);
    QCOMPARE(pastedLine->Header(), pastedHeader);
    QCOMPARE(pastedFooter->Header(), pastedHeader);
    // The originals keep theirs.
    QCOMPARE(line->Header(), header);

    // A line pasted alone still names the header that is there.
    m_form->Selection->Clear();
    m_form->Selection->AddControl(line);
    m_form->CopySelection();
    m_form->PasteComponents();
    // QrLine1 and QrLine2 are taken by now. With no header in the pasted text, the reference must
    // find the original QrHeader1 and not the copy made above.
    auto* alone = dynamic_cast<TQrLine*>(m_form->FindComponent("QrLine3"));
    QVERIFY(alone);
    QCOMPARE(alone->Header(), header);
}

void TestClipboard::pasteStopsAtTheMostABandHolds()
{
    // Counting from 2 to below the limit makes two labels fewer than it, and Last makes it one
    // fewer. With a limit of 1000 that is 998 + 1 = 999, so L8 fills the band and L9 and L10 stay
    // out.
    for (qsizetype i = 2; i < MaxControlsOnParent; ++i)
        label(m_detail, QStringLiteral("On%1").arg(i));
    TQRLabel* last = label(m_detail, QStringLiteral("Last"));
    m_form->Selection->AddControl(last);
    QGuiApplication::clipboard()->setText(Blocks({"L8", "L9", "L10"}));
    TScriptedDialogHandler dialogs;
    m_form->PasteComponents();
    // The band had room for one more.
    QVERIFY(m_form->FindComponent(QStringLiteral("L8")));
    QVERIFY(!m_form->FindComponent(QStringLiteral("L9")));
    QVERIFY(!m_form->FindComponent(QStringLiteral("L10")));
    int onBand = 0;
    for (QObject* c : m_detail->children())
        onBand += qobject_cast<TQRLabel*>(c) ? 1 : 0;
    QCOMPARE(onBand, MaxControlsOnParent);
    // Two labels did not fit, but there is a single message.
    QCOMPARE(dialogs.MessageTexts().size(), 1);
    // The limit is written out here as 1000, while the counts above follow MaxControlsOnParent.
    QVERIFY2(dialogs.MessageTexts().first().contains("DetailBand1 holds more than 1000 controls"),
             qPrintable(dialogs.MessageTexts().first()));
}

// The class with Q_OBJECT is defined in a source file and not in a header, so its moc output has
// to be included below.
QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
