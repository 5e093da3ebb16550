// The text printable panels through their real widgets: each fills from the first selected
// control of its class and writes to every selected control of that class; the field lists,
// the system values, the expression's master and builder, the memo and rich-text editors.

#include "../panelfixture.h"

#include "design/kelbutton.h"
#include "design/kelcomps.h"
#include "editors/expressionbuilder.h"
#include "editors/memoeditor.h"
#include "editors/rtfeditor.h"
#include "platform/db/table.h"
#include "platform/report/qrrichtext.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// Two printables of one class on a detail band, and one label beside them.
struct TTextFixture : TPanelTestFixture
{
    // The constructor sets all three pointers, so a test can use them without a null check. The
    // fixture itself never deletes them.
    TQRBand* band = nullptr;
    TQRLabel* label = nullptr;
    TTable* customers = nullptr;

    TTextFixture()
    {
        band = AddBand(QStringLiteral("DetailBand1"), rbDetail);
        band->Size()->SetHeightValue(300);
        // The label starts at x 400, well to the right of the pairs, which end at 10 + 150 = 160.
        // No test places a control over another.
        label = Add<TQRLabel>(band, QStringLiteral("QRLabel1"), QRect(400, 60, 80, 17));
        // The component and the table have the same name, so the "Customers.City" entries expected
        // further down don't tell which of the two gives the prefix.
        customers = new TTable(form);
        customers->SetName(QStringLiteral("Customers"));
        customers->SetDatabaseName(QStringLiteral("DEMO"));
        customers->SetTableName(QStringLiteral("Customers"));
        // Building the band, the label and the table may have marked the form. Clearing the flag
        // here lets a later check of Modified speak only for what came after.
        form->Modified = false;
    }

    // Two controls of `className` at the left of the band.
    QList<TQRPrintable*> AddPair(const QString& className)
    {
        // The order matters to the callers: pair[0] is the one they select first, so it is the one
        // a panel fills from, and pair[1] shows whether a write reached the rest of the selection.
        QList<TQRPrintable*> pair;
        for (int i = 1; i <= 2; ++i) {
            // Dropping the leading T gives the component name, so "TQRMemo" becomes "QRMemo1" and
            // "QRMemo2".
            const QString name = className.mid(1) + QString::number(i);
            // The first control covers y 10 to 40 and the second y 50 to 80, which leaves a gap of
            // 10 between them.
            const QRect bounds(10, 10 + (i - 1) * 40, 150, 30);
            TQRPrintable* printable = nullptr;
            if (className == u"TQRDBText")
                printable = Add<TQRDBText>(band, name, bounds);
            else if (className == u"TKelQrDbText")
                printable = Add<TKelQrDbText>(band, name, bounds);
            else if (className == u"TQRSysData")
                printable = Add<TQRSysData>(band, name, bounds);
            else if (className == u"TQRExpr")
                printable = Add<TQRExpr>(band, name, bounds);
            else if (className == u"TQRMemo")
                printable = Add<TQRMemo>(band, name, bounds);
            else if (className == u"TQRRichText")
                printable = Add<TQRRichText>(band, name, bounds);
            else if (className == u"TQRDBRichText")
                printable = Add<TQRDBRichText>(band, name, bounds);
            // The pointer is used without a check, so each class name passed in needs a branch in
            // the chain above. A new data row with a new class has to add its branch first.
            printable->SetAutoSize(false);
            pair.append(printable);
        }
        // Adding the pair may mark the form again after the constructor cleared it, so the flag is
        // cleared once more. Properties that a test sets after this call come after the reset.
        form->Modified = false;
        return pair;
    }
};

// Control names repeat the panel's name without its "ed", so "edQrDbText" gives "QrDbText", and
// with the suffix "Field" the control "QrDbTextField". A panel name that doesn't start with two
// such letters would give a wrong prefix.
QString Prefix(const QString& panel)
{
    return panel.mid(2);
}

// The two char pointers come from temporaries that live until the end of the full expression. That
// covers the call to Control, but the pointers must not be kept beyond it.
template <class T> T* ControlOf(const QString& panel, const QString& suffix)
{
    return TPanelTestFixture::Control<T>(qPrintable(panel), qPrintable(Prefix(panel) + suffix));
}

} // namespace

// Each test function builds a TTextFixture of its own, so form, selection and queued dialog
// answers start afresh for each data row. A slot ending in _data only supplies the rows for the
// slot of the same name without that ending.
class TestTextPanels : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and again for each data row, so both
    // registrations run many times in one process and have to bear repetition.
    void init()
    {
        RegisterShellTestPalette();
        RegisterKelClasses<TQRMemo, TQRRichText, TQRDBRichText, TKelQrDbText>(
            PaletteCategoryNames[1]);
    }

    void panelOfEachClass_data();
    void panelOfEachClass();
    void commonControlsFillFromTheFirstAndWriteToAll_data();
    void commonControlsFillFromTheFirstAndWriteToAll();
    void textColourStartsAtTheFontColour_data();
    void textColourStartsAtTheFontColour();
    void ownControlsFillAndWrite_data();
    void ownControlsFillAndWrite();
    void fieldGoesToTheFirstOnlyMaskToBoth_data();
    void fieldGoesToTheFirstOnlyMaskToBoth();
    void fieldListKeepsItsTextForATextWithoutData();
    void systemDataHasNoAutoStretch();
    void expressionMasterList();
    void editorButtonsShowTheEditorGlyph_data();
    void editorButtonsShowTheEditorGlyph();
    void builderOkAppliesOnce_data();
    void builderOkAppliesOnce();
    void memoEditorOkAndCancel_data();
    void memoEditorOkAndCancel();
    void richTextEditorOkAndCancel_data();
    void richTextEditorOkAndCancel();
    void damagedRichTextIsShownWithAMessage();
    void screenshots_data();
    void screenshots();
};

void TestTextPanels::panelOfEachClass_data()
{
    // The values streamed into a row must match these columns in order and type. Qt Test stores a
    // plain string literal as a QString, which is why the text columns have that type. `active` is
    // the object name expected of the panel's ActiveControl.
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("active");
    // Two panels grow past the sizes they were drawn for, so that their last controls fit.
    QTest::addColumn<QSize>("size");
    QTest::newRow("data text") << "TQRDBText"
                               << "edQrDbText"
                               << "QrDbTextField" << QSize(635, 56);
    // This class has no panel of its own and shares edQrDbText with TQRDBText, so every expected
    // value except the class name equals the row above.
    QTest::newRow("own data text") << "TKelQrDbText"
                                   << "edQrDbText"
                                   << "QrDbTextField" << QSize(635, 56);
    QTest::newRow("system data") << "TQRSysData"
                                 << "edQrSysData"
                                 << "QrSysDataText" << QSize(643, 33);
    QTest::newRow("expression") << "TQRExpr"
                                << "edQrExpr"
                                << "QrExprExpression" << QSize(625, 60);
    QTest::newRow("memo") << "TQRMemo"
                          << "edQrMemo"
                          << "QrMemoFontName" << QSize(569, 33);
    QTest::newRow("rich text") << "TQRRichText"
                               << "edQrRichText"
                               << "QrRichTextFontName" << QSize(453, 33);
    QTest::newRow("database rich text") << "TQRDBRichText"
                                        << "edQrDbRichText"
                                        << "QrDbRichTextField" << QSize(573, 33);
}

void TestTextPanels::panelOfEachClass()
{
    QFETCH(QString, className);
    QFETCH(QString, panel);
    QFETCH(QString, active);
    QFETCH(QSize, size);
    TTextFixture fixture;
    const QList<TQRPrintable*> pair = fixture.AddPair(className);
    fixture.Select({pair[0]});
    TKelEditorPanel* shown = TPanelTestFixture::Panel(qPrintable(panel));
    // The panel is looked up in two ways, by its name and by the class it serves, and both must
    // give the same object. A class registered for the wrong panel fails here.
    QCOMPARE(GetClassEditor(className), shown);
    // isVisibleTo asks whether the panel would be visible if the main window were, so the check
    // holds even when that window isn't on screen.
    QVERIFY(shown->isVisibleTo(fixture.main));
    QCOMPARE(shown->size(), size);
    QCOMPARE(shown->ActiveControl()->objectName(), active);
    // Every control has its hint, and the fill marked nothing.
    for (QWidget* control : shown->findChildren<QWidget*>())
        if (control->objectName().startsWith(Prefix(panel), Qt::CaseInsensitive))
            QVERIFY2(!control->toolTip().isEmpty(), qPrintable(control->objectName()));
    QVERIFY(!fixture.form->Modified);
}

void TestTextPanels::commonControlsFillFromTheFirstAndWriteToAll_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("panel");
    // Says whether the panel has a ParentFont button. The two rich-text panels are expected to
    // have none.
    QTest::addColumn<bool>("hasParentFont");
    QTest::newRow("data text") << "TQRDBText"
                               << "edQrDbText" << true;
    QTest::newRow("system data") << "TQRSysData"
                                 << "edQrSysData" << true;
    QTest::newRow("expression") << "TQRExpr"
                                << "edQrExpr" << true;
    QTest::newRow("memo") << "TQRMemo"
                          << "edQrMemo" << true;
    QTest::newRow("rich text") << "TQRRichText"
                               << "edQrRichText" << false;
    QTest::newRow("database rich text") << "TQRDBRichText"
                                        << "edQrDbRichText" << false;
}

void TestTextPanels::commonControlsFillFromTheFirstAndWriteToAll()
{
    QFETCH(QString, className);
    QFETCH(QString, panel);
    QFETCH(bool, hasParentFont);
    TTextFixture fixture;
    const QList<TQRPrintable*> pair = fixture.AddPair(className);
    // The two controls differ in font name, size, style and alignment, so the values checked on
    // the panel can only be those of pair[0]. Had the fill used the last control, the size would
    // read 8 instead of 14.
    pair[0]->Font()->SetName(QStringLiteral("Courier New"));
    pair[0]->Font()->SetSize(14);
    pair[0]->Font()->SetStyle(fsItalic);
    pair[0]->SetAlignment(taRightJustify);
    pair[1]->Font()->SetSize(8);
    pair[1]->SetAlignment(taCenter);
    // The label is selected as well, although the panel doesn't serve its class. That makes the
    // later check on its font meaningful, since an unselected label would stay unchanged anyway.
    fixture.Select({pair[0], pair[1], fixture.label});
    QCOMPARE(ControlOf<TDropDown>(panel, "FontName")->Text(), QStringLiteral("Courier New"));
    QCOMPARE(ControlOf<TDropDown>(panel, "FontSize")->Text(), QStringLiteral("14"));
    QVERIFY(ControlOf<TKelButton>(panel, "FontItalic")->Down());
    QVERIFY(!ControlOf<TKelButton>(panel, "FontBold")->Down());
    QVERIFY(ControlOf<TKelButton>(panel, "AlignmentR")->Down());
    QVERIFY(!fixture.form->Modified);

    // Bold, a size and an alignment reach both controls of the class, not the label.
    ControlOf<TKelButton>(panel, "FontBold")->click();
    // Setting the text is all that happens here; no Enter key or change of focus follows. The
    // drop-down has to apply a new text at once.
    ControlOf<TDropDown>(panel, "FontSize")->SetText(QStringLiteral("11"));
    ControlOf<TKelButton>(panel, "AlignmentL")->click();
    for (TQRPrintable* printable : pair) {
        QVERIFY(printable->Font()->Style().testFlag(fsBold));
        QCOMPARE(printable->Font()->Size(), 11);
        QCOMPARE(printable->Alignment(), taLeftJustify);
    }
    // Bold must be added to each control's own style instead of copying the style set of the
    // first. pair[0] ends as bold and italic, pair[1] as bold alone.
    QVERIFY(pair[0]->Font()->Style().testFlag(fsItalic));
    QVERIFY(!pair[1]->Font()->Style().testFlag(fsItalic));
    QVERIFY(!fixture.label->Font()->Style().testFlag(fsBold));
    QVERIFY(fixture.form->Modified);
    // A plain findChild is used because a missing button is a valid result here. The pointer is
    // turned into a bool so that it can be compared with the column.
    QCOMPARE(bool(TPanelTestFixture::Panel(qPrintable(panel))
                      ->findChild<TKelButton*>(Prefix(panel) + QStringLiteral("ParentFont"))),
             hasParentFont);
}

void TestTextPanels::textColourStartsAtTheFontColour_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("panel");
    QTest::newRow("data text") << "TQRDBText"
                               << "edQrDbText";
    QTest::newRow("system data") << "TQRSysData"
                                 << "edQrSysData";
    QTest::newRow("expression") << "TQRExpr"
                                << "edQrExpr";
    QTest::newRow("memo") << "TQRMemo"
                          << "edQrMemo";
    QTest::newRow("rich text") << "TQRRichText"
                               << "edQrRichText";
    QTest::newRow("database rich text") << "TQRDBRichText"
                                        << "edQrDbRichText";
}

void TestTextPanels::textColourStartsAtTheFontColour()
{
    QFETCH(QString, className);
    QFETCH(QString, panel);
    TTextFixture fixture;
    const QList<TQRPrintable*> pair = fixture.AddPair(className);
    // Font and background get different colours, so a button that starts its dialog from the wrong
    // one of the two is noticed.
    pair[0]->Font()->SetColor(clRed);
    pair[0]->SetColor(clYellow);
    fixture.Select({pair[0], pair[1]});
    // The answers are queued before the clicks and used in order: blue goes to the text colour,
    // green to the background. Swapping the two clicks would swap the results.
    fixture.dialogs.AnswerColor(Qt::blue).AnswerColor(Qt::green);
    ControlOf<TKelButton>(panel, "TxtColor")->click();
    ControlOf<TKelButton>(panel, "BckColor")->click();
    // Problems is checked first, so a dialog that went wrong is reported in its own words and not
    // as a wrong count or colour further down.
    QVERIFY2(fixture.dialogs.Problems().isEmpty(),
             qPrintable(fixture.dialogs.Problems().join(';')));
    const auto& requests = fixture.dialogs.Requests();
    QCOMPARE(requests.size(), 2);
    // Each request keeps the colour its dialog was opened with, which is what the controls held
    // before the answer was applied.
    QCOMPARE(requests[0].color, QColor(Qt::red));
    QCOMPARE(requests[1].color, QColor(Qt::yellow));
    for (TQRPrintable* printable : pair) {
        QCOMPARE(printable->Font()->Color(), clBlue);
        // Qt::green is the full green with the value 255, which is clLime in this palette; clGreen
        // is the darker one.
        QCOMPARE(printable->Color(), clLime);
    }
}

void TestTextPanels::ownControlsFillAndWrite_data()
{
    // `suffix` finds the control on the panel and `property` names what is read and written on the
    // printable. In the rows below the two are the same word, but they are used for different
    // lookups.
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("firstValue"); // what the first control holds and the panel shows
    QTest::addColumn<QVariant>("typed");      // what the user sets on the panel
    QTest::newRow("data text mask") << "TQRDBText"
                                    << "edQrDbText"
                                    << "Mask"
                                    << "Mask" << QVariant("#,##0.00") << QVariant("0.0");
    QTest::newRow("system data text") << "TQRSysData"
                                      << "edQrSysData"
                                      << "Text"
                                      << "Text" << QVariant("Page ") << QVariant("Seite ");
    // The printable holds the enum value while the drop-down shows its name, so the first value is
    // given as an enum and the typed one as text.
    QTest::newRow("system data value")
        << "TQRSysData"
        << "edQrSysData"
        << "Data"
        << "Data" << QVariant::fromValue(qrsPageNumber) << QVariant("qrsDateTime");
    QTest::newRow("expression text")
        << "TQRExpr"
        << "edQrExpr"
        << "Expression"
        << "Expression" << QVariant("COUNT") << QVariant("SUM(Customers.Credit)");
    QTest::newRow("expression mask") << "TQRExpr"
                                     << "edQrExpr"
                                     << "Mask"
                                     << "Mask" << QVariant("0.00") << QVariant("#0");
    // For a toggle the typed value must be the opposite of the first, because the test clicks just
    // once: true becomes false. A row with two equal values would fail.
    QTest::newRow("expression word wrap") << "TQRExpr"
                                          << "edQrExpr"
                                          << "WordWrap"
                                          << "WordWrap" << QVariant(true) << QVariant(false);
    QTest::newRow("expression reset after print")
        << "TQRExpr"
        << "edQrExpr"
        << "ResetAfterPrint"
        << "ResetAfterPrint" << QVariant(true) << QVariant(false);
    QTest::newRow("memo word wrap") << "TQRMemo"
                                    << "edQrMemo"
                                    << "WordWrap"
                                    << "WordWrap" << QVariant(false) << QVariant(true);
    QTest::newRow("auto stretch") << "TQRRichText"
                                  << "edQrRichText"
                                  << "AutoStretch"
                                  << "AutoStretch" << QVariant(true) << QVariant(false);
}

void TestTextPanels::ownControlsFillAndWrite()
{
    QFETCH(QString, className);
    QFETCH(QString, panel);
    QFETCH(QString, suffix);
    QFETCH(QString, property);
    QFETCH(QVariant, firstValue);
    QFETCH(QVariant, typed);
    TTextFixture fixture;
    const QList<TQRPrintable*> pair = fixture.AddPair(className);
    const QByteArray name = property.toLatin1();
    // The value goes in by property name, so the spelling in the row must match the declared
    // property exactly, capitals included.
    pair[0]->setProperty(name, firstValue);
    fixture.Select({pair[0], pair[1]});
    // The control is fetched as a plain QWidget because its kind depends on the row. The casts
    // below then choose how to read it and how to operate it.
    QWidget* control = ControlOf<QWidget>(panel, suffix);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        QCOMPARE(edit->text(), firstValue.toString());
        edit->setText(typed.toString());
    } else if (auto* list = qobject_cast<TDropDown*>(control)) {
        // The expected name is written out, not taken from the row, since the variant holds an
        // enum here. Another drop-down row would need its own expected text at this point.
        QCOMPARE(list->Text(), QStringLiteral("qrsPageNumber"));
        list->SetText(typed.toString());
    } else {
        auto* toggle = qobject_cast<TKelButton*>(control);
        // A control that is neither an edit nor a drop-down must be a toggle. QVERIFY leaves the
        // function on failure, so the null pointer is not used below.
        QVERIFY(toggle);
        QCOMPARE(toggle->Down(), firstValue.toBool());
        toggle->click();
        QCOMPARE(toggle->Down(), typed.toBool());
    }
    for (TQRPrintable* printable : pair) {
        const QVariant value = printable->property(name);
        // Data is read back as an enum, so it is compared with the value that the typed name
        // stands for. The other properties compare as text, where a bool gives "true" or "false"
        // on both sides.
        if (property == u"Data")
            QCOMPARE(value.value<TQRSysDataType>(), qrsDateTime);
        else
            QCOMPARE(value.toString(), typed.toString());
    }
    QVERIFY(fixture.form->Modified);
}

void TestTextPanels::fieldGoesToTheFirstOnlyMaskToBoth_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("panel");
    QTest::newRow("data text") << "TQRDBText"
                               << "edQrDbText";
    QTest::newRow("own data text") << "TKelQrDbText"
                                   << "edQrDbText";
    QTest::newRow("database rich text") << "TQRDBRichText"
                                        << "edQrDbRichText";
}

void TestTextPanels::fieldGoesToTheFirstOnlyMaskToBoth()
{
    QFETCH(QString, className);
    QFETCH(QString, panel);
    TTextFixture fixture;
    const QList<TQRPrintable*> pair = fixture.AddPair(className);
    // The cast makes the variant hold a TDataSet* and not a TTable*, the same type that the check
    // on pair[1] asks for below.
    pair[0]->setProperty("DataSet", QVariant::fromValue(static_cast<TDataSet*>(fixture.customers)));
    pair[0]->setProperty("DataField", QStringLiteral("City"));
    fixture.Select({pair[0], pair[1]});
    auto* list = ControlOf<TDropDown>(panel, "Field");
    // Nothing in this test opens the table, yet its fields must already be in the list.
    QVERIFY(list->Items().contains(QStringLiteral("Customers.Company")));
    QCOMPARE(list->Text(), QStringLiteral("Customers.City"));
    // The text alone could be shown without belonging to any entry, so the index must also point
    // at the same line.
    QCOMPARE(list->Items().at(list->ItemIndex()), QStringLiteral("Customers.City"));

    // The entry is split at the dot: "Customers.Company" leaves "Company" as the field. pair[1] is
    // selected too, but must keep an empty field and no data set, because a field goes to the
    // first control only.
    list->SetText(QStringLiteral("Customers.Company"));
    QCOMPARE(pair[0]->property("DataField").toString(), QStringLiteral("Company"));
    QCOMPARE(pair[1]->property("DataField").toString(), QString());
    QVERIFY(!pair[1]->property("DataSet").value<TDataSet*>());
    QVERIFY(fixture.form->Modified);
    // A text typed by hand that is no entry writes nothing.
    list->SetText(QStringLiteral("Customers.Nothing"));
    QCOMPARE(pair[0]->property("DataField").toString(), QStringLiteral("Company"));

    // This part runs for the two data text classes, which share the panel with a Mask edit. Unlike
    // the field, the mask must reach both controls.
    if (panel == u"edQrDbText") {
        ControlOf<QLineEdit>(panel, "Mask")->setText(QStringLiteral("dd.mm.yyyy"));
        for (TQRPrintable* printable : pair)
            QCOMPARE(printable->property("Mask").toString(), QStringLiteral("dd.mm.yyyy"));
    }
}

void TestTextPanels::fieldListKeepsItsTextForATextWithoutData()
{
    TTextFixture fixture;
    const QList<TQRPrintable*> pair = fixture.AddPair(QStringLiteral("TQRDBText"));
    auto* withField = static_cast<TQRDBText*>(pair[0]);
    withField->SetDataSet(fixture.customers);
    withField->SetDataField(QStringLiteral("City"));
    // The first selection puts "Customers.City" into the list. Without it there would be no
    // earlier text for the second selection to keep.
    fixture.Select({withField});
    fixture.Select({pair[1]});
    // A control without data leaves the field list as it was, so the text shown does not prove
    // that the selected control has that field. The check on the data set below shows that the
    // kept text was not written to the control either.
    QCOMPARE(ControlOf<TDropDown>(QStringLiteral("edQrDbText"), "Field")->Text(),
             QStringLiteral("Customers.City"));
    QVERIFY(!static_cast<TQRDBText*>(pair[1])->DataSet());
}

void TestTextPanels::systemDataHasNoAutoStretch()
{
    TTextFixture fixture;
    const QList<TQRPrintable*> pair = fixture.AddPair(QStringLiteral("TQRSysData"));
    fixture.Select({pair[0]});
    TKelEditorPanel* panel = TPanelTestFixture::Panel("edQrSysData");
    // The missing control is checked next to two that exist, so a misspelt prefix can't make the
    // first check pass unnoticed.
    QVERIFY(!panel->findChild<QWidget*>(QStringLiteral("QrSysDataAutoStretch")));
    QVERIFY(panel->findChild<QWidget*>(QStringLiteral("QrSysDataAutoSize")));
    QVERIFY(panel->findChild<QWidget*>(QStringLiteral("QrSysDataFrame")));
    // Codes the panel does not know write nothing.
    pair[0]->SetAutoStretch(false);
    // The panel has no button for this code, so the write is started by hand: FChange names the
    // change, FSetProc receives each control, and ApplyToSelection runs it over the selection.
    // AutoStretch is false beforehand and must still be false afterwards.
    frmKelEditors->FChange = ecAutoStretch;
    frmKelEditors->FSetProc = [panel](TControl* control) { panel->Set(control); };
    frmKelEditors->ApplyToSelection();
    QVERIFY(!pair[0]->AutoStretch());
}

void TestTextPanels::expressionMasterList()
{
    TTextFixture fixture;
    // The sub-detail is added before the selection, because the list of masters is read after the
    // panel has been filled.
    auto* sub = fixture.Add<TQRSubDetail>(fixture.form->Report, QStringLiteral("QRSubDetail1"));
    const QList<TQRPrintable*> pair = fixture.AddPair(QStringLiteral("TQRExpr"));
    auto* first = static_cast<TQRExpr*>(pair[0]);
    first->SetMaster(fixture.form->Report);
    fixture.Select({pair[0], pair[1]});
    auto* list = ControlOf<TDropDown>(QStringLiteral("edQrExpr"), "Master");
    // Only the report and the sub-detail are offered, in this order. The detail band and the label
    // are on the same report but must not appear.
    QCOMPARE(list->Items(),
             QStringList({QStringLiteral("QuickRep"), QStringLiteral("QRSubDetail1")}));
    QCOMPARE(list->Text(), QStringLiteral("QuickRep"));
    list->SetText(QStringLiteral("QRSubDetail1"));
    for (TQRPrintable* printable : pair)
        QCOMPARE(static_cast<TQRExpr*>(printable)->Master(), sub);
    // No text takes the master away, nor does a name of something else.
    list->SetText(QString());
    // QRLabel1 does exist on the form, so this is not merely an unknown name: an existing
    // component that can't be a master must be refused too. The check comes after both texts, so
    // either of them could have taken the master away.
    list->SetText(QStringLiteral("QRLabel1"));
    QCOMPARE(first->Master(), sub);
}

void TestTextPanels::editorButtonsShowTheEditorGlyph_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("button");
    // The buttons that open an editor on the control's expression or lines share one glyph.
    QTest::newRow("expression builder") << "edQrExpr"
                                        << "QrExprBuilder";
    QTest::newRow("group expression builder") << "edQrGroup"
                                              << "QrGroupExprBuilder";
    QTest::newRow("memo lines") << "edQrMemo"
                                << "QrMemoLines";
    QTest::newRow("rich-text lines") << "edQrRichText"
                                     << "QrRichTextLines";
}

void TestTextPanels::editorButtonsShowTheEditorGlyph()
{
    QFETCH(QString, panel);
    QFETCH(QString, button);
    TTextFixture fixture;
    // No control is selected here, so the glyph has to be in place from the building of the panel
    // and must not depend on a fill.
    auto* shown = TTextFixture::Control<TKelButton>(panel.toLatin1().constData(),
                                                    button.toLatin1().constData());
    QCOMPARE(shown->GlyphName(), QStringLiteral("KEL_EDITOR"));
    // The name and the picture are checked apart, since a button could carry the right name while
    // no image was found for it.
    QVERIFY(!shown->Glyph().isNull());
}

void TestTextPanels::builderOkAppliesOnce_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("built");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("modified");
    QTest::newRow("OK with a new text") << int(mrOk) << "COUNT + 1"
                                        << "COUNT + 1" << true;
    // The edit's text doesn't change in this row, but pair[1] starts as "other" and must still
    // become "COUNT". OK therefore has to write even when the text is the one already shown.
    QTest::newRow("OK with the same text") << int(mrOk) << "COUNT"
                                           << "COUNT" << true;
    // Both expressions stay as they were after Cancel, but the form is expected to count as
    // modified. The memo and rich-text editors are held to the opposite.
    QTest::newRow("Cancel") << int(mrCancel) << "SUM(1)"
                            << "COUNT" << true;
}

void TestTextPanels::builderOkAppliesOnce()
{
    QFETCH(int, result);
    QFETCH(QString, built);
    QFETCH(QString, expected);
    QFETCH(bool, modified);
    TTextFixture fixture;
    const QList<TQRPrintable*> pair = fixture.AddPair(QStringLiteral("TQRExpr"));
    static_cast<TQRExpr*>(pair[0])->SetExpression(QStringLiteral("COUNT"));
    static_cast<TQRExpr*>(pair[1])->SetExpression(QStringLiteral("other"));
    fixture.Select({pair[0], pair[1]});
    // The answer is queued before the click. The lambda gets the open form and fills in the text,
    // and `result` is what the dialog then returns. The cast is sound only for the form called
    // KelExprBuilder.
    fixture.dialogs.AnswerModal(
        result, [built](QWidget* form) { static_cast<TKelExprBuilder*>(form)->SetText(built); },
        QStringLiteral("KelExprBuilder"));
    auto* edit = ControlOf<QLineEdit>(QStringLiteral("edQrExpr"), "Expression");
    // The spy is created after the selection, so the fill isn't counted. QLineEdit emits
    // textChanged whenever its text changes, so in the "COUNT + 1" row a count of 0 requires the
    // panel to set the text with signals blocked.
    QSignalSpy edits(edit, &QLineEdit::textChanged);
    ControlOf<TKelButton>(QStringLiteral("edQrExpr"), "Builder")->click();
    QVERIFY2(fixture.dialogs.Problems().isEmpty(),
             qPrintable(fixture.dialogs.Problems().join(';')));
    QCOMPARE(edit->text(), expected);
    // The edit's own change did not apply the text before the builder's OK did.
    QCOMPARE(edits.count(), 0);
    const bool ok = result == mrOk;
    QCOMPARE(static_cast<TQRExpr*>(pair[0])->Expression(), expected);
    QCOMPARE(static_cast<TQRExpr*>(pair[1])->Expression(), ok ? expected : QStringLiteral("other"));
    QCOMPARE(fixture.form->Modified, modified);
}

void TestTextPanels::memoEditorOkAndCancel_data()
{
    QTest::addColumn<int>("result");
    QTest::newRow("OK gives both memos the lines") << int(mrOk);
    QTest::newRow("Cancel writes and marks nothing") << int(mrCancel);
}

void TestTextPanels::memoEditorOkAndCancel()
{
    QFETCH(int, result);
    TTextFixture fixture;
    const QList<TQRPrintable*> pair = fixture.AddPair(QStringLiteral("TQRMemo"));
    auto* first = static_cast<TQRMemo*>(pair[0]);
    auto* second = static_cast<TQRMemo*>(pair[1]);
    // The memos differ, so the lines seen in the editor show that it was opened on the first one,
    // and Cancel can be checked on each by itself.
    first->SetLines({QStringLiteral("Delivery"), QStringLiteral("on weekdays")});
    second->SetLines({QStringLiteral("other")});
    fixture.Select({first, second});
    QStringList shown;
    // `shown` is captured by reference, which works because the click below only returns once the
    // dialog is answered, while the variable is still in scope.
    fixture.dialogs.AnswerModal(result, [&shown](QWidget* form) {
        auto* memo = static_cast<TfrmKelMemo*>(form);
        shown = memo->Lines();
        // The empty last line is there on purpose: it must come back as a second entry and not be
        // trimmed away.
        memo->SetLines({QStringLiteral("Ring twice"), QString()});
    });
    ControlOf<TKelButton>(QStringLiteral("edQrMemo"), "Lines")->click();
    QVERIFY2(fixture.dialogs.Problems().isEmpty(),
             qPrintable(fixture.dialogs.Problems().join(';')));
    QCOMPARE(shown, QStringList({QStringLiteral("Delivery"), QStringLiteral("on weekdays")}));
    if (result == mrOk) {
        QCOMPARE(first->Lines(), QStringList({QStringLiteral("Ring twice"), QString()}));
        QCOMPARE(second->Lines(), first->Lines());
        QVERIFY(fixture.form->Modified);
    } else {
        // `shown` was taken before the lambda replaced the lines, so it still holds the original
        // two.
        QCOMPARE(first->Lines(), shown);
        QCOMPARE(second->Lines(), QStringList{QStringLiteral("other")});
        QVERIFY(!fixture.form->Modified);
    }
}

void TestTextPanels::richTextEditorOkAndCancel_data()
{
    QTest::addColumn<int>("result");
    QTest::newRow("OK gives both rich texts the edited text") << int(mrOk);
    QTest::newRow("Cancel writes and marks nothing") << int(mrCancel);
}

void TestTextPanels::richTextEditorOkAndCancel()
{
    QFETCH(int, result);
    TTextFixture fixture;
    const QList<TQRPrintable*> pair = fixture.AddPair(QStringLiteral("TQRRichText"));
    auto* first = static_cast<TQRRichText*>(pair[0]);
    auto* second = static_cast<TQRRichText*>(pair[1]);
    // The space after a control word only ends that word and is not part of the text. "Terms: \b
    // net 30" is therefore read as "Terms: net 30", with the last two words in bold.
    const QString firstText =
        QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Terms: \\b net 30}");
    first->SetRichText(firstText);
    // The second control holds plain text without any RTF markup, which must also survive Cancel
    // unchanged.
    second->SetRichText(QStringLiteral("second"));
    fixture.Select({first, second});
    QString shown;
    fixture.dialogs.AnswerModal(
        result,
        [&shown](QWidget* form) {
            auto* editor = static_cast<TfrmRTFEdit*>(form);
            shown = editor->Editor->toPlainText();
            // textCursor returns a copy, so moving it has no effect on the editor until it is set
            // back. At the end of the text the insertion takes on the format before it, which
            // makes " days" bold as well.
            QTextCursor cursor = editor->Editor->textCursor();
            cursor.movePosition(QTextCursor::End);
            editor->Editor->setTextCursor(cursor);
            editor->Editor->insertPlainText(QStringLiteral(" days"));
        },
        QStringLiteral("frmRTFEdit"));
    ControlOf<TKelButton>(QStringLiteral("edQrRichText"), "Lines")->click();
    QVERIFY2(fixture.dialogs.Problems().isEmpty(),
             qPrintable(fixture.dialogs.Problems().join(';')));
    QCOMPARE(shown, QStringLiteral("Terms: net 30"));
    if (result == mrOk) {
        QCOMPARE(RichTextPlainText(first->RichText()), QStringLiteral("Terms: net 30 days"));
        // The new word must continue the bold run, with no control word between "30" and "days".
        // The plain text check above would not notice a lost or split format.
        QVERIFY(first->RichText().contains(QLatin1String("\\b net 30 days")));
        QCOMPARE(second->RichText(), first->RichText());
        QVERIFY(fixture.form->Modified);
    } else {
        // The source itself is compared, not only its text, so even writing back an equivalent RTF
        // on Cancel would fail.
        QCOMPARE(first->RichText(), firstText);
        QCOMPARE(second->RichText(), QStringLiteral("second"));
        QVERIFY(!fixture.form->Modified);
    }
}

void TestTextPanels::damagedRichTextIsShownWithAMessage()
{
    TTextFixture fixture;
    const QList<TQRPrintable*> pair = fixture.AddPair(QStringLiteral("TQRRichText"));
    auto* first = static_cast<TQRRichText*>(pair[0]);
    // The group is never closed, so the reader reaches the end of the text while it is still
    // inside it.
    first->SetRichText(QStringLiteral("{\\rtf1 cut sh"));
    fixture.Select({first});
    QString shown;
    // One click must bring up two dialogs: the message, then the editor. The first control is
    // named "QRRichText1", which contains the name expected in the message.
    fixture.dialogs.AnswerMessage(mrOk, QStringLiteral("RichText1 could not be read completely"))
        .AnswerModal(mrCancel, [&shown](QWidget* form) {
            shown = static_cast<TfrmRTFEdit*>(form)->Editor->toPlainText();
        });
    ControlOf<TKelButton>(QStringLiteral("edQrRichText"), "Lines")->click();
    QVERIFY2(fixture.dialogs.Problems().isEmpty(),
             qPrintable(fixture.dialogs.Problems().join(';')));
    // What could be read is still offered for editing; the damage doesn't leave the editor empty.
    QCOMPARE(shown, QStringLiteral("cut sh"));
    // Cancel keeps the damaged source as it is, without the missing brace being added.
    QCOMPARE(first->RichText(), QStringLiteral("{\\rtf1 cut sh"));
}

void TestTextPanels::screenshots_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("file");
    QTest::newRow("data text") << "TQRDBText"
                               << "panel-dbtext.png";
    QTest::newRow("system data") << "TQRSysData"
                                 << "panel-sysdata.png";
    QTest::newRow("expression") << "TQRExpr"
                                << "panel-expr.png";
    QTest::newRow("memo") << "TQRMemo"
                          << "panel-memo.png";
    QTest::newRow("rich text") << "TQRRichText"
                               << "panel-richtext.png";
    QTest::newRow("database rich text") << "TQRDBRichText"
                                        << "panel-dbrichtext.png";
}

void TestTextPanels::screenshots()
{
    QFETCH(QString, className);
    QFETCH(QString, file);
    TTextFixture fixture;
    const QList<TQRPrintable*> pair = fixture.AddPair(className);
    // The casts pick what each class is given to show. TQRSysData matches no branch, so its panel
    // is pictured with the values the control was created with.
    if (auto* text = qobject_cast<TQRDBText*>(pair[0])) {
        text->SetDataSet(fixture.customers);
        text->SetDataField(QStringLiteral("Company"));
        text->SetMask(QStringLiteral("!>"));
    } else if (auto* expr = qobject_cast<TQRExpr*>(pair[0])) {
        expr->SetExpression(QStringLiteral("SUM(Customers.CustNo)"));
        expr->SetMaster(fixture.form->Report);
    } else if (auto* memo = qobject_cast<TQRMemo*>(pair[0])) {
        memo->SetLines({QStringLiteral("Delivery on weekdays,"), QStringLiteral("ring twice.")});
    } else if (auto* rich = qobject_cast<TQRRichText*>(pair[0])) {
        // After "\b0" come two spaces: the first ends the control word and the second belongs to
        // the text, so it reads "net 30 days" and not "net 30days".
        rich->SetRichText(QStringLiteral("{\\rtf1 Terms: \\b net 30\\b0  days}"));
    } else if (auto* dbRich = qobject_cast<TQRDBRichText*>(pair[0])) {
        dbRich->SetDataSet(fixture.customers);
        dbRich->SetDataField(QStringLiteral("Company"));
    }
    // The selection comes last because it fills the panel. Values set on the control afterwards
    // would not be in the picture.
    fixture.Select({pair[0]});
    QVERIFY(fixture.SaveScreenshot(file));
}

// With the widgets module in use this macro creates a QApplication, which the real panels need.
// The moc file is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(TestTextPanels)
#include "tst_textpanels.moc"
