/*
 * Checks the design-time helpers for texts, names, charsets, font sizes and session databases by
 * calling them directly and comparing the results with literals. InitKelBasic runs once before the
 * tests, and the data functions run after it, so their rows can copy the start-up texts straight
 * out of globals. The widget tests put factories and reader functions into the data table, which
 * lets one test body serve many control classes. The naming tests build a local owner, fill it
 * with taken names and then ask for a new one. The design settings are globals shared by the whole
 * run, so the test that alters them also resets them.
 */
#include "design/kelbasic.h"
#include "design/language.h"
#include "platform/db/dberrors.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/report/qrlabels.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

// A control of our own that takes its texts through properties.
class TOwnControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)

public:
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& value) { m_caption = value; }
    QString Hint() const { return m_hint; }
    void SetHint(const QString& value) { m_hint = value; }

private:
    // Both members hold exactly what the setters were given, so a test reads back the raw text
    // with its accelerator mark.
    QString m_caption;
    QString m_hint;
};

using TWidgetMaker = std::function<QWidget*()>;
using TTextReader = std::function<QString(QWidget*)>;
// The meta-type system has to know these function types before a QTest column can hold them and
// QFETCH can take them out again.
Q_DECLARE_METATYPE(TWidgetMaker)
Q_DECLARE_METATYPE(TTextReader)

class TestTexts : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds this slot by its name and calls it before the first test. A slot ending in
    // _data fills the table for the slot of the same name without that ending and is not run as a
    // test itself.
    void initTestCase();
    void designSettingsStartAtTheirDefaults();
    void startUpTexts_data();
    void startUpTexts();
    void languageRunsOnInitWhenLoaded();
    void captionAndHintOnWidgets_data();
    void captionAndHintOnWidgets();
    void labelWithoutBuddyDropsTheMark();
    void menuTexts();
    void missingIdGivesEmptyTexts();
    void strToBool_data();
    void strToBool();
    void charsetFromIdent_data();
    void charsetFromIdent();
    void offeredCharsetsAreTheEighteen();
    void uniqueName_data();
    void uniqueName();
    void uniqueNameNeedsAnOwner();
    void fieldNames_data();
    void fieldNames();
    void fieldNameClash();
    void fillFontSizes();
    void openSessionDatabase();
};

void TestTexts::initTestCase()
{
    // Runs once for the whole class and not per test, so what it loads is shared by the test
    // functions that follow.
    InitKelBasic();
}

void TestTexts::designSettingsStartAtTheirDefaults()
{
    // The settings are globals, so these compares need a process in which nothing has changed them
    // yet. Qt Test runs the slots in the order of their declaration, which puts this test first.
    QCOMPARE(GridX, 10);
    QCOMPARE(GridY, 10);
    QVERIFY(!GridOn && !KeepInParent && !AutoHide && !ShowBandNames);
    QCOMPARE(DefCharSet, QStringLiteral("DEFAULT_CHARSET"));
    // Three settings of different types are moved away from their defaults, so that the checks
    // below show the reset at work and not values that were never touched.
    GridX = 3;
    ShowBandNames = true;
    DefCharSet = QStringLiteral("OEM_CHARSET");
    ResetDesignSettings();
    QCOMPARE(GridX, 10);
    QVERIFY(!ShowBandNames);
    QCOMPARE(DefCharSet, QStringLiteral("DEFAULT_CHARSET"));
    // The bool serves as the index: false picks entry 0, the empty mark, and true picks entry 1,
    // the asterisk.
    QCOMPARE(ModifiedMark[false], QString());
    QCOMPARE(ModifiedMark[true], QStringLiteral("*"));
}

void TestTexts::startUpTexts_data()
{
    // The globals are copied into the rows when this function runs. A row therefore holds the text
    // as it stood after InitKelBasic, and a later change of the global would not reach it.
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    QTest::newRow("AppTitle") << AppTitle << QStringLiteral("QReport Kelmar  2.0.0.10S English");
    QTest::newRow("PrimaryText") << PrimaryText << QStringLiteral("Primary");
    QTest::newRow("FilesRootText") << FilesRootText << QStringLiteral("Files");
    QTest::newRow("DataModuleFilesRootText")
        << DataModuleFilesRootText << QStringLiteral("DataModule files");
    QTest::newRow("NoneEntryText") << NoneEntryText << QStringLiteral("None");
    QTest::newRow("UntitledText") << UntitledText << QStringLiteral("Untitled");
    // The bands' category comes first although its id is the higher one.
    QTest::newRow("palette category 1") << PaletteCategoryNames[0] << QStringLiteral("Bands");
    QTest::newRow("palette category 2") << PaletteCategoryNames[1] << QStringLiteral("Controls");
    QTest::newRow("palette category 3") << PaletteCategoryNames[2] << QStringLiteral("Extra");
    QTest::newRow("ReportFilterText") << ReportFilterText << QStringLiteral("Report");
    QTest::newRow("DataModuleFilterText")
        << DataModuleFilterText << QStringLiteral("Kelmar datamodule");
    // Loaded as message texts, so without the accelerator marks.
    QTest::newRow("speed category 1") << SpeedCategoryNames[0] << QStringLiteral("File");
    QTest::newRow("speed category 2") << SpeedCategoryNames[1] << QStringLiteral("Edit");
    QTest::newRow("speed category 3") << SpeedCategoryNames[2] << QStringLiteral("View");
    QTest::newRow("speed category 4") << SpeedCategoryNames[3] << QStringLiteral("Tools");
}

void TestTexts::startUpTexts()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestTexts::languageRunsOnInitWhenLoaded()
{
    TObjectComponent form;
    // The form is the owner, and through it the designing state set further down reaches the
    // component's Loaded.
    auto* language = new TLanguage(&form);
    int calls = 0;
    TComponent* sender = nullptr;
    // The handler counts its calls as well as keeping the sender. The count is what shows silence
    // later on, since a second call would leave the same sender behind.
    language->OnInit = [&](TComponent* s) {
        ++calls;
        sender = s;
    };
    language->Loaded();
    QCOMPARE(calls, 1);
    QCOMPARE(sender, static_cast<TComponent*>(language));

    // A form opened in a designer keeps the texts it was stored with.
    form.SetDesigning(true);
    // Same component and same handler as before; the form's state is the one thing that differs,
    // so the count has to stay at 1.
    language->Loaded();
    QCOMPARE(calls, 1);

    // A language component without a handler loads quietly.
    TLanguage bare(&form);
    bare.Loaded();
}

void TestTexts::captionAndHintOnWidgets_data()
{
    // The row stores a way to make the widget and not the widget itself, so that the widget is
    // created inside the test that uses it and can be freed there.
    QTest::addColumn<TWidgetMaker>("make");
    QTest::addColumn<TTextReader>("caption");
    QTest::addColumn<TTextReader>("hint");
    // toolTip belongs to QWidget, so one reader serves all the stock widgets in this table.
    const TTextReader toolTip = [](QWidget* w) { return w->toolTip(); };
    // The readers cast statically without a check. This holds because a row's reader is handed the
    // widget that the same row's factory made; when adding a row, keep the two types in step.
    QTest::newRow("push button") << TWidgetMaker([] {
        return new QPushButton;
    }) << TTextReader([](QWidget* w) { return static_cast<QPushButton*>(w)->text(); })
                                 << toolTip;
    QTest::newRow("check box") << TWidgetMaker([] {
        return new QCheckBox;
    }) << TTextReader([](QWidget* w) { return static_cast<QCheckBox*>(w)->text(); })
                               << toolTip;
    QTest::newRow("label of an edit box") << TWidgetMaker([] {
        auto* label = new QLabel;
        // With a buddy set, the label is expected to keep the accelerator mark, as in "&Ok". The
        // case without a buddy is in labelWithoutBuddyDropsTheMark.
        label->setBuddy(label); // any widget will do as the labelled control
        return label;
    }) << TTextReader([](QWidget* w) { return static_cast<QLabel*>(w)->text(); })
                                          << toolTip;
    QTest::newRow("edit box") << TWidgetMaker([] {
        return new QLineEdit;
    }) << TTextReader([](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); })
                              << toolTip;
    QTest::newRow("group box") << TWidgetMaker([] {
        return new QGroupBox;
    }) << TTextReader([](QWidget* w) { return static_cast<QGroupBox*>(w)->title(); })
                               << toolTip;
    // A plain QWidget has no text of its own, so its caption is the window title.
    QTest::newRow("window") << TWidgetMaker([] { return new QWidget; })
                            << TTextReader([](QWidget* w) { return w->windowTitle(); }) << toolTip;
    // The hint of this control lives in its Hint property, so the shared tool tip reader would
    // find nothing here.
    QTest::newRow("own control") << TWidgetMaker([] {
        return new TOwnControl;
    }) << TTextReader([](QWidget* w) {
        return static_cast<TOwnControl*>(w)->Caption();
    }) << TTextReader([](QWidget* w) { return static_cast<TOwnControl*>(w)->Hint(); });
}

void TestTexts::captionAndHintOnWidgets()
{
    QFETCH(TWidgetMaker, make);
    QFETCH(TTextReader, caption);
    QFETCH(TTextReader, hint);
    // The factories return widgets without a parent, so the test owns them. The smart pointer also
    // frees the widget when a failed compare returns early.
    std::unique_ptr<QWidget> widget(make());

    // One id fills both texts. The two steps below then write one half at a time and check that
    // the other half stays: the caption becomes "&Cancel" under the old hint, then the hint
    // changes under "&Cancel".
    SetCaptionAndHint(widget.get(), 32229);
    QCOMPARE(caption(widget.get()), QStringLiteral("&Ok"));
    QCOMPARE(hint(widget.get()), QStringLiteral("Accept these settings"));

    SetCaptionText(widget.get(), 32231);
    QCOMPARE(caption(widget.get()), QStringLiteral("&Cancel"));
    QCOMPARE(hint(widget.get()), QStringLiteral("Accept these settings"));

    SetHintText(widget.get(), 32435);
    QCOMPARE(hint(widget.get()), QStringLiteral("Select an open window to activate"));
    QCOMPARE(caption(widget.get()), QStringLiteral("&Cancel"));
}

void TestTexts::labelWithoutBuddyDropsTheMark()
{
    QLabel label;
    // A QLabel without a buddy treats an ampersand as an ordinary character and would show it, so
    // the helper has to take the mark out before setting the text.
    SetCaptionText(&label, 32273);
    QCOMPARE(label.text(), QStringLiteral("Name"));
    // A QLabel starts out with automatic format detection, so plain text here means that the
    // helper set the format itself. A text that looks like markup is then shown as written.
    QCOMPARE(label.textFormat(), Qt::PlainText);
}

void TestTexts::menuTexts()
{
    QAction item;
    // For an action the one hint goes to two places, the tool tip and the status tip.
    SetMenuText(&item, 32040);
    QCOMPARE(item.text(), QStringLiteral("&New"));
    QCOMPARE(item.toolTip(), QStringLiteral("Create a new report"));
    QCOMPARE(item.statusTip(), QStringLiteral("Create a new report"));

    QMenu menu;
    SetMenuText(&menu, 32038);
    QCOMPARE(menu.title(), QStringLiteral("&File"));
    // A QMenu has no status tip that a menu bar would show; the action standing for the menu
    // carries it, so the hint is looked up there.
    QCOMPARE(menu.menuAction()->statusTip(), QStringLiteral("File menu"));

    SetHintText(&item, 32433);
    // The blank at the end belongs to the stored text and has to come through untrimmed.
    QCOMPARE(item.statusTip(), QStringLiteral("Component settings "));
    SetCaptionText(&item, 32122);
    QCOMPARE(item.text(), QStringLiteral("&About..."));
}

void TestTexts::missingIdGivesEmptyTexts()
{
    // The button begins with texts of its own, so that a text that was emptied can be told from
    // one that was left alone.
    QPushButton button(QStringLiteral("from the form"));
    button.setToolTip(QStringLiteral("hint from the form"));
    // 32002 has no text; its neighbour 32003 does, so only the caption empties.
    SetCaptionAndHint(&button, 32002);
    // QCOMPARE takes a null and an empty QString as equal, so either passes.
    QCOMPARE(button.text(), QString());
    QCOMPARE(button.toolTip(), QStringLiteral("About this program"));
    // The Help menu's hint is stated empty.
    QAction help;
    // Without this old value, an empty status tip would not show that the helper had written
    // anything.
    help.setStatusTip(QStringLiteral("old"));
    SetMenuText(&help, 32116);
    QCOMPARE(help.text(), QStringLiteral("&Help"));
    QCOMPARE(help.statusTip(), QString());
}

void TestTexts::strToBool_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    // The word true gives true in whatever case, and the other texts in this table give false
    // without an error. Nothing is trimmed, so one blank before or after the word is enough to
    // miss it.
    QTest::newRow("lower case") << QStringLiteral("true") << true;
    QTest::newRow("capitals") << QStringLiteral("TRUE") << true;
    QTest::newRow("mixed") << QStringLiteral("tRuE") << true;
    QTest::newRow("digit one") << QStringLiteral("1") << false;
    QTest::newRow("leading blank") << QStringLiteral(" true") << false;
    QTest::newRow("trailing blank") << QStringLiteral("true ") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("false") << QStringLiteral("false") << false;
    QTest::newRow("yes") << QStringLiteral("yes") << false;
}

void TestTexts::strToBool()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(StrToBool(text), expected);
    // The word written by BoolToStr has to be one that StrToBool reads back to the same value, or
    // a stored setting would change on its way through text.
    QCOMPARE(StrToBool(BoolToStr(expected)), expected);
}

void TestTexts::charsetFromIdent_data()
{
    QTest::addColumn<QString>("ident");
    QTest::addColumn<int>("charset");
    // Case is ignored when an ident is looked up, so "ansi_charset" finds ANSI_CHARSET with its
    // value 0.
    QTest::newRow("lower case") << QStringLiteral("ansi_charset") << 0;
    QTest::newRow("mixed case") << QStringLiteral("EastEurope_Charset") << 238;
    QTest::newRow("last of the table") << QStringLiteral("OEM_CHARSET") << 255;
    QTest::newRow("symbol") << QStringLiteral("SYMBOL_CHARSET") << 2;
    // From here on the rows expect 1, the value of DEFAULT_CHARSET on Windows. An ident that is
    // not recognised falls back to it instead of failing.
    QTest::newRow("empty") << QString() << 1;
    QTest::newRow("leading blank") << QStringLiteral(" ANSI_CHARSET") << 1;
    // Digits are not read as a charset value: "204" is looked up as a name, is not found and gives
    // 1.
    QTest::newRow("a number") << QStringLiteral("204") << 1;
    // The platform knows this one, reports are not offered it.
    QTest::newRow("not among the eighteen") << QStringLiteral("VIETNAMESE_CHARSET") << 1;
}

void TestTexts::charsetFromIdent()
{
    QFETCH(QString, ident);
    QFETCH(int, charset);
    QCOMPARE(int(CharsetFromIdent(ident).Value()), charset);
}

void TestTexts::offeredCharsetsAreTheEighteen()
{
    const QStringList names = DesignCharsetIdents();
    QCOMPARE(names.size(), 18);
    QCOMPARE(names.first(), QStringLiteral("ANSI_CHARSET"));
    QCOMPARE(names.last(), QStringLiteral("OEM_CHARSET"));
    // A set drops duplicates, so 18 entries at the end mean that no two of the offered idents
    // share a value.
    QSet<int> values;
    for (const QString& name : names) {
        // CharsetFromIdent gives 1 both for DEFAULT_CHARSET and for an unknown name, so it cannot
        // show that a name is known. The optional returned by IdentToCharset can.
        QVERIFY2(IdentToCharset(name).has_value(), qPrintable(name));
        values.insert(CharsetFromIdent(name).Value());
    }
    QCOMPARE(values.size(), 18);
}

void TestTexts::uniqueName_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("expected");
    // The name is the class name without its leading T, followed by the lowest free number
    // starting at 1, so a TQRLabel in an empty owner becomes QRLabel1.
    QTest::newRow("empty owner") << QStringList() << QStringLiteral("QRLabel1");
    // Numbers 1 and 3 are taken. The search stops at the first free one, 2, and does not go on
    // after the highest.
    QTest::newRow("first gap") << QStringList{QStringLiteral("QRLabel1"),
                                              QStringLiteral("QRLabel3")}
                               << QStringLiteral("QRLabel2");
    QTest::newRow("other case counts as taken")
        << QStringList{QStringLiteral("qrlabel1")} << QStringLiteral("QRLabel2");
    QTest::newRow("other names do not count")
        << QStringList{QStringLiteral("QRLabel01"), QStringLiteral("Label1")}
        << QStringLiteral("QRLabel1");
}

void TestTexts::uniqueName()
{
    QFETCH(QStringList, present);
    QFETCH(QString, expected);
    TObjectComponent owner;
    // The taken names are put in place before the label exists. Plain components will do, since
    // the names are what counts and not the class behind them.
    for (const QString& name : present)
        (new TObjectComponent(&owner))->SetName(name);
    auto* label = new TQRLabel(&owner);
    SetUniqueName(label);
    QCOMPARE(label->Name(), expected);

    // Another class counts for itself: whichever label number came out above, the table starts at
    // Table1.
    auto* table = new TTable(&owner);
    SetUniqueName(table);
    QCOMPARE(table->Name(), QStringLiteral("Table1"));
}

void TestTexts::uniqueNameNeedsAnOwner()
{
    // Uniqueness is judged among the components of one owner, so without an owner there is nothing
    // to search and the call raises an error.
    TQRLabel orphan(nullptr);
    QVERIFY_THROWS_EXCEPTION(EComponentError, SetUniqueName(&orphan));
    // The refused call must leave the component unnamed and not half done.
    QCOMPARE(orphan.Name(), QString());
}

void TestTexts::fieldNames_data()
{
    QTest::addColumn<QString>("dataSet");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << QStringLiteral("Table1") << QStringLiteral("CustNo")
                           << QStringLiteral("Table1_CustNo");
    // Blanks are replaced one for one, so "Cust No 2" turns into "Cust_No_2" behind the data set's
    // name and an underscore.
    QTest::newRow("blanks") << QStringLiteral("Table1") << QStringLiteral("Cust No 2")
                            << QStringLiteral("Table1_Cust_No_2");
    // A name the component model refuses would make the field impossible to add.
    QTest::newRow("other characters") << QStringLiteral("Query1") << QStringLiteral("e-mail.addr")
                                      << QStringLiteral("Query1_e_mail_addr");
    // Letters outside the plain Latin alphabet are replaced too, one underscore per character: the
    // two in the middle of this field name become two underscores.
    QTest::newRow("accented letter")
        << QStringLiteral("Query1") << QStringLiteral("Gr\u00f6\u00dfe")
        << QStringLiteral("Query1_Gr__e");
}

void TestTexts::fieldNames()
{
    QFETCH(QString, dataSet);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QCOMPARE(FieldComponentName(dataSet, field), expected);
    // This tests the row as well as the helper: an expected name that the component model would
    // refuse fails here.
    QVERIFY(TComponent::IsValidIdent(expected));
}

void TestTexts::fieldNameClash()
{
    TObjectComponent owner;
    (new TObjectComponent(&owner))->SetName(QStringLiteral("Table1_Cust_No"));
    (new TObjectComponent(&owner))->SetName(QStringLiteral("table1_cust_no1"));
    auto* field = new TObjectComponent(&owner);
    // Table1_Cust_No is taken, and so is Table1_Cust_No1 in other case, which leaves 2 as the
    // first free number.
    SetUniqueFieldName(field, QStringLiteral("Table1"), QStringLiteral("Cust No"));
    QCOMPARE(field->Name(), QStringLiteral("Table1_Cust_No2"));
    auto* other = new TObjectComponent(&owner);
    // Unlike SetUniqueName, this helper adds no number while the plain name is free.
    SetUniqueFieldName(other, QStringLiteral("Table1"), QStringLiteral("Name"));
    QCOMPARE(other->Name(), QStringLiteral("Table1_Name"));
}

void TestTexts::fillFontSizes()
{
    // The list starts with two entries of its own. If the helper appended instead of replacing,
    // the size would come to 18 and the first entry would be "old".
    QStringList items{QStringLiteral("old"), QStringLiteral("7")};
    FillFontSizes(items);
    QCOMPARE(items.size(), 16);
    QCOMPARE(items.first(), QStringLiteral("8"));
    QCOMPARE(items.at(13), QStringLiteral("36"));
    QCOMPARE(items.last(), QStringLiteral("72"));

    // A type local to this function can be accepted by a template alone, and SetItems is all it
    // offers. So drop-down classes without a common base can be filled the same way.
    struct TItemsList
    {
        QStringList items{QStringLiteral("old")};
        void SetItems(const QStringList& value) { items = value; }
    } dropDown;
    FillFontSizes(&dropDown);
    QCOMPARE(dropDown.items.size(), 16);
    QCOMPARE(dropDown.items.last(), QStringLiteral("72"));

    // QComboBox has no SetItems, so it is filled by another route than the list above, with the
    // same 16 entries expected.
    QComboBox combo;
    combo.addItems({QStringLiteral("a"), QStringLiteral("b")});
    FillFontSizes(&combo);
    QCOMPARE(combo.count(), 16);
    QCOMPARE(combo.itemText(0), QStringLiteral("8"));
    QCOMPARE(combo.itemText(15), QStringLiteral("72"));
}

void TestTexts::openSessionDatabase()
{
    TDatabase* demo = OpenSessionDatabase(QStringLiteral("demo"));
    QVERIFY(demo);
    QVERIFY(demo->Connected());
    // The count is read and not assumed to be 1, so the check below does not depend on who else
    // holds the database.
    const int count = demo->RefCount();
    // The alias is found regardless of case and gives back the same object. Opening it again adds
    // one reference instead of making a second connection.
    QCOMPARE(OpenSessionDatabase(QStringLiteral("DEMO")), demo);
    QCOMPARE(demo->RefCount(), count + 1);
    // One close for each of the two successful opens, which gives back both references taken in
    // this test.
    Session().CloseDatabase(demo);
    Session().CloseDatabase(demo);
    // An unknown alias raises an error instead of returning null, so there is no reference to give
    // back afterwards.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, OpenSessionDatabase(QStringLiteral("NoSuchAlias")));
}

// With the widgets module in use this macro creates a QApplication, which the widgets above cannot
// do without. The moc file has to be included after it because the Q_OBJECT classes are declared
// in this source file.
QTEST_MAIN(TestTexts)
#include "tst_texts.moc"
