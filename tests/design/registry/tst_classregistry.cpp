/*
 * Checks the registry that sorts report component classes into named pages, from the start-up set
 * through moves, hints, editor panels and glyphs. The registry is global state, so init() rebuilds
 * it before every test function and data row, and a test may move or add classes without upsetting
 * the next. Most checks go through classesOf(), which reads a page back as an ordered list of
 * class names, because position on a page matters as much as membership. Page numbers are
 * positions too, and shift when a new page is put in front.
 */
#include "design/classregistry.h"
#include "design/kelpanel.h"
#include "design/regclasses.h"
#include "platform/components/exceptions.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/qrlabels.h"

#include <QtTest>

class TestClassRegistry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void startupPages();
    void duplicateClass();
    void lookups_data();
    void lookups();
    void hints_data();
    void hints();
    void moveClassToCategory();
    void moveTwiceKeepsLastFirst();
    void enumerationOutOfRange();
    void editorPanelsByName();
    void glyphsAndTheirFallback();

private:
    // Gives an empty list both for an empty page and for the number just past the last page, where
    // the count is -1 and the loop does not run. A test that must tell the two apart has to ask
    // CategoryClassCount() itself.
    static QStringList classesOf(int category);
};

void TestClassRegistry::init()
{
    // Registering the start-up classes again leaves existing records alone, so without this call a
    // class moved by one test would still be on its new page in the next.
    ClearClassRegistry();
    RegisterKelStartupClasses();
}

QStringList TestClassRegistry::classesOf(int category)
{
    QStringList names;
    for (int i = 0; i < CategoryClassCount(category); ++i) {
        QString name;
        GetCategoryClassName(category, i, name);
        names << name;
    }
    return names;
}

void TestClassRegistry::startupPages()
{
    QCOMPARE(CategoryCount(), 3);
    QString name;
    GetCategoryName(0, name);
    QCOMPARE(name, QStringLiteral("Bands"));
    GetCategoryName(2, name);
    QCOMPARE(name, QStringLiteral("Extra"));
    // The three lists hold 4, 10 and 4 names, which make up the 18 classes on pages counted below.
    // Adding a start-up class means changing its list and both totals.
    QCOMPARE(classesOf(0), QStringList({"TQRSubDetail", "TQRBand", "TQRChildBand", "TQRGroup"}));
    QCOMPARE(classesOf(1),
             QStringList({"TQRLabel", "TQRDBText", "TQRExpr", "TQRSysData", "TQRMemo",
                          "TQRRichText", "TQRDBRichText", "TQRShape", "TQRImage", "TQRDBImage"}));
    QCOMPARE(classesOf(2), QStringList({"TQrHeader", "TQrLine", "TQrFooter", "TKelQrDbText"}));
    // Hidden classes have records too: 18 on pages, 5 hidden.
    QCOMPARE(int(ClassInfoList().size()), 23);
    // Running the start-up again registers nothing twice.
    RegisterKelStartupClasses();
    QCOMPARE(int(ClassInfoList().size()), 23);
}

// Registering a single known class again throws, whereas repeating the whole start-up is accepted
// quietly.
void TestClassRegistry::duplicateClass()
{
    try {
        RegisterKelClass<TQRLabel>(QStringLiteral("Controls"));
        QFAIL("no exception");
    } catch (const Exception& e) {
        // The text is compared exactly: the class name follows the word "class" with no space
        // between.
        QCOMPARE(e.Message(), QStringLiteral("Duplicate classTQRLabel"));
    }
    // The refused call must leave nothing behind, neither a 24th record nor a second entry on the
    // page.
    QCOMPARE(int(ClassInfoList().size()), 23);
    QCOMPARE(classesOf(1).count(QStringLiteral("TQRLabel")), 1);
}

void TestClassRegistry::lookups_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::newRow("a printable") << "TQRLabel" << true;
    QTest::newRow("any case") << "tqrlabel" << true;
    QTest::newRow("the hidden report") << "TQuickRep" << true;
    QTest::newRow("a hidden data set") << "TTable" << true;
    QTest::newRow("fields stream but are not registered") << "TField" << false;
    QTest::newRow("a string field neither") << "TStringField" << false;
    QTest::newRow("an unknown name") << "TNothing" << false;
}

void TestClassRegistry::lookups()
{
    QFETCH(QString, name);
    QFETCH(bool, found);
    // The lookup gives null for an unregistered name, so the comparison with nullptr turns it into
    // the flag of the row. TNothing is checked no further, as it is neither found nor ends in
    // "Field".
    QCOMPARE(FindRegisteredClass(name) != nullptr, found);
    // Every registered class also streams; the field classes stream without a record.
    if (found || name.endsWith(QLatin1String("Field")))
        QVERIFY(FindComponentClass(name));
}

void TestClassRegistry::hints_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<QString>("hint");
    QTest::newRow("from the string table") << "TQRLabel" << true << "Text label";
    QTest::newRow("own data text shares its text") << "TKelQrDbText" << true << "Db Text";
    QTest::newRow("hidden keeps its class name") << "TQRName" << true << "TQRName";
    QTest::newRow("unregistered: name without its T") << "TWhatever" << false << "Whatever";
}

void TestClassRegistry::hints()
{
    QFETCH(QString, name);
    QFETCH(bool, registered);
    QFETCH(QString, hint);
    // Starts as the opposite of the expected flag, so the comparison passes only if GetClassHint()
    // really writes it. For TWhatever it goes in as true and must come back false.
    bool isRegistered = !registered;
    QString text;
    GetClassHint(name, isRegistered, text);
    QCOMPARE(isRegistered, registered);
    QCOMPARE(text, hint);
    // An id without a text gives the class name with its T.
    SetClassHint(QStringLiteral("TQRShape"), 1);
    // TQRShape is registered, so its fallback text keeps the T, unlike the unregistered TWhatever
    // of the last row, which becomes "Whatever".
    GetClassHint(QStringLiteral("TQRShape"), isRegistered, text);
    QCOMPARE(text, QStringLiteral("TQRShape"));
}

// The calls need the leading `::` because this slot has the same name as the function under test.
// Without it the compiler would find the slot, which takes no arguments.
void TestClassRegistry::moveClassToCategory()
{
    ::MoveClassToCategory(QStringLiteral("Mine"), QStringLiteral("TQRShape"));
    QString name;
    GetCategoryName(0, name);
    // A page that does not exist yet is created in front, so Bands, Controls and Extra move from
    // 0, 1 and 2 to 1, 2 and 3.
    QCOMPARE(name, QStringLiteral("Mine"));
    QCOMPARE(classesOf(0), QStringList({"TQRShape"}));
    // Page 2 is now Controls, with nine of its ten classes left in their old order.
    QCOMPARE(classesOf(2), QStringList({"TQRLabel", "TQRDBText", "TQRExpr", "TQRSysData", "TQRMemo",
                                        "TQRRichText", "TQRDBRichText", "TQRImage", "TQRDBImage"}));
    // The last class out leaves its page empty but present.
    ::MoveClassToCategory(QStringLiteral("Bands"), QStringLiteral("TQRShape"));
    QCOMPARE(CategoryCount(), 4);
    // An empty page counts 0, while a page that does not exist counts -1.
    QCOMPARE(CategoryClassCount(0), 0);
    // Hidden classes stay hidden.
    ::MoveClassToCategory(QStringLiteral("Bands"), QStringLiteral("TQRName"));
    int page = -1, index = -1;
    QVERIFY(!FindClassPosition(QStringLiteral("TQRName"), page, index));
    QCOMPARE(page, -1);
    QVERIFY(FindClassPosition(QStringLiteral("tqrshape"), page, index));
    // Bands is page 1 behind the emptied "Mine", and the moved class stands at index 0, ahead of
    // TQRSubDetail. The lookup ignores case.
    QCOMPARE(page, 1);
    QCOMPARE(index, 0);
}

void TestClassRegistry::moveTwiceKeepsLastFirst()
{
    ::MoveClassToCategory(QStringLiteral("Extra"), QStringLiteral("TQRLabel"));
    ::MoveClassToCategory(QStringLiteral("Extra"), QStringLiteral("TQRMemo"));
    // Each move inserts at the front: TQRLabel takes index 0, then TQRMemo takes it and pushes
    // TQRLabel to 1. Extra already exists, so no page is added and its number stays 2.
    QCOMPARE(classesOf(2).mid(0, 2), QStringList({"TQRMemo", "TQRLabel"}));
}

void TestClassRegistry::enumerationOutOfRange()
{
    QCOMPARE(CategoryClassCount(3), -1);
    // A value other than the placeholder, to show that the call overwrites it.
    QString name = QStringLiteral("x");
    GetCategoryName(3, name);
    QCOMPARE(name, QStringLiteral("?????"));
    QCOMPARE(GetCategoryInfo(0, 99), nullptr);
    GetCategoryClassName(0, 99, name);
    QCOMPARE(name, QStringLiteral("?????"));
    // QVERIFY leaves the test on failure, so the next line does not dereference null.
    QVERIFY(GetCategoryInfo(0, 0));
    QCOMPARE(GetCategoryInfo(0, 0)->ClassName(), QStringLiteral("TQRSubDetail"));
    // A negative page throws, while one past the end only gives -1.
    QVERIFY_THROWS_EXCEPTION(Exception, CategoryClassCount(-1));
}

void TestClassRegistry::editorPanelsByName()
{
    QWidget container;
    auto* memo = new TKelPanel(nullptr, &container);
    // A panel is matched by "ed" plus the class name without its T, in any case: "EDQRMemo" serves
    // TQRMemo.
    memo->SetName(QStringLiteral("EDQRMemo"));
    auto* plain = new TControl(nullptr, &container);
    // The name fits TQRLabel, but the control is not a TKelPanel, so it must not become an editor.
    plain->SetName(QStringLiteral("edQrLabel"));
    auto* other = new TKelPanel(nullptr, &container);
    // The right type with the wrong prefix, so TQRShape gets no editor.
    other->SetName(QStringLiteral("pnQrShape"));
    auto* unknown = new TKelPanel(nullptr, &container);
    // The prefix fits but no class TNothing is registered, and registration has to pass over it.
    unknown->SetName(QStringLiteral("edNothing"));
    RegisterEditorPanels(&container);
    QCOMPARE(GetClassEditor(QStringLiteral("TQRMemo")), memo);
    QCOMPARE(GetClassEditor(QStringLiteral("TQRLabel")), nullptr);
    QCOMPARE(GetClassEditor(QStringLiteral("TQRShape")), nullptr);
    // Setting an editor directly does not look at the panel's name.
    SetClassEditor(QStringLiteral("TKelQrDbText"), other);
    QCOMPARE(GetClassEditor(QStringLiteral("TKelQrDbText")), other);
    // A panel that goes away leaves no dangling editor behind.
    delete memo;
    QCOMPARE(GetClassEditor(QStringLiteral("TQRMemo")), nullptr);
}

// A class that has no glyph of its own.
class TNoGlyphLabel : public TQRLabel
{
    Q_OBJECT

public:
    using TQRLabel::TQRLabel;
};

// Answers dialogs in code so that no window opens and the test cannot block. Messages are kept and
// answered with OK; the other requests get an empty, false or cancel answer.
class TRecordingHandler : public TDialogHandler
{
public:
    QStringList messages;
    TModalResult Message(const TMessageRequest& request) override
    {
        messages << request.text;
        return mrOk;
    }
    TFileAnswer File(const TFileRequest&) override { return {}; }
    std::optional<QColor> Color(const QColor&) override { return std::nullopt; }
    std::optional<QFont> Font(const QFont&) override { return std::nullopt; }
    bool Printer(QPrinter&, TPrinterDialogKind) override { return false; }
    TModalResult ShowModal(QWidget*) override { return mrCancel; }
};

void TestClassRegistry::glyphsAndTheirFallback()
{
    // Every class has a glyph: its own, or TKELMAR for the band-name label and the data source.
    for (const auto& record : ClassInfoList())
        QVERIFY2(!record->Glyph.isNull(), qPrintable(record->ClassName()));
    // TQRName has no glyph of its own, so its picture serves as the sample of the fallback. Images
    // are compared because QImage has an equality test on content and QPixmap has none.
    const QImage fallback = FindInfoRec(QStringLiteral("TQRName"))->Glyph.toImage();
    TRecordingHandler handler;
    // Declared after the handler, so it is destroyed first and does not outlive the object it
    // refers to.
    TDialogHandlerScope scope(handler);
    RegisterKelClass<TNoGlyphLabel>(QStringLiteral("Controls"));
    // A missing glyph is replaced silently, without a message to the user.
    QVERIFY(handler.messages.isEmpty());
    QCOMPARE(FindInfoRec(QStringLiteral("TNoGlyphLabel"))->Glyph.toImage(), fallback);
    // A newly registered class goes to the end of its page, whereas a moved one goes to the front.
    QCOMPARE(classesOf(1).last(), QStringLiteral("TNoGlyphLabel"));
}

// The .moc file is included below because classes with Q_OBJECT are defined in this .cpp file.
QTEST_MAIN(TestClassRegistry)
#include "tst_classregistry.moc"
