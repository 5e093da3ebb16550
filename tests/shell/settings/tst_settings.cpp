// The settings the main window reads at start and writes at exit, through a real settings
// file: defaults of a first start, a round trip of changed settings, damaged values, and the
// configuration dialog.

#include "../shellfixture.h"

#include "design/kelbutton.h"
#include "platform/settings/reginifile.h"
#include "shell/configdialog.h"
#include "shell/settingsentries.h"
#include "shell/vclbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>

namespace {

// The pages of the component bar with their class names, as the bar shows them.
QStringList PaletteLayout(TfrmKelmar* main)
{
    // Categories and classes come from the class registry, the tabs from the window's page
    // control, so one comparison covers what is registered and what is shown. A category becomes
    // one entry such as "Bands:TQRBand,TQRGroup", and the tab titles follow as a last entry,
    // "tabs:Bands,Controls".
    QStringList pages;
    for (int i = 0; i < CategoryCount(); ++i) {
        QString name;
        GetCategoryName(i, name);
        QStringList classes;
        for (int j = 0; j < CategoryClassCount(i); ++j) {
            QString className;
            GetCategoryClassName(i, j, className);
            classes << className;
        }
        pages << name + ":" + classes.join(',');
    }
    QStringList tabs;
    for (int i = 0; i < main->VCLPages->count(); ++i)
        tabs << main->VCLPages->tabText(i);
    return pages << "tabs:" + tabs.join(',');
}

// Only direct children of SpeedBar are listed, so a button taken off the bar, whose parent is then
// SpeedDummy, drops out. The list is sorted because children() follows the order of parenting,
// which may differ between a first start and a restart.
QStringList BarButtons(TfrmKelmar* main)
{
    QStringList result;
    for (QObject* child : main->SpeedBar->children())
        if (auto* button = qobject_cast<TKelButton*>(child))
            result << QString("%1@%2,%3").arg(button->Name()).arg(button->x()).arg(button->y());
    result.sort();
    return result;
}

// Deletes the old file first, so the given triples of section, name and value are all it holds.
// Call it before the fixture is built, and build that with false: a first start would erase the
// Config section again.
void WriteValues(const QList<std::tuple<QString, QString, QString>>& values)
{
    QFile::remove(TRegIniFile::DefaultFileName());
    TRegIniFile ini;
    for (const auto& [section, ident, value] : values)
        ini.WriteString(section, ident, value);
    QVERIFY(ini.UpdateFile());
}

// Must stay in the sorted order BarButtons returns, since lists are compared item by item.
// "sbSave@0,28" stands before "sbSaveAs@20,28" because '@' sorts before 'A'. The buttons stand in
// two rows, at y 3 and y 28.
const QStringList DefaultBar = {"sbClose@45,3", "sbExit@95,3",     "sbNew@0,3",
                                "sbOpen@20,3",  "sbPreview@70,28", "sbPrint@45,28",
                                "sbSave@0,28",  "sbSaveAs@20,28"};

} // namespace

// The window tests rely on the life of TShellFixture: building it starts the program's forms from
// the settings file, and destroying it writes the settings back. Tests that check the written file
// therefore hold the fixture in an inner block and read the file after it. The grid, the flags and
// the character set are globals that outlive a fixture, so they have to be reset between starts.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void entryParsing_data();
    void entryParsing();
    void firstStartDefaults();
    void changedSettingsSurviveARestart();
    void damagedValuesReadAsDefaults_data();
    void damagedValuesReadAsDefaults();
    void extremeSizesStayOnTheWindow_data();
    void extremeSizesStayOnTheWindow();
    void unreadableFileGivesAFirstStart();
    void configurationDialog();
    void configurationDialogCancel();
    void configurationKeepsEveryGridStep_data();
    void configurationKeepsEveryGridStep();
    void screenshot();
};

void TestSettings::initTestCase()
{
    InitKelBasic();
}

// Qt Test calls this before each test function and again before each data row, so neither the
// palette nor the global settings of one row reach the next.
void TestSettings::init()
{
    // Empties the registry before filling it, which undoes classes that a test or a stored
    // component bar moved to other pages.
    RegisterShellTestPalette();
    ResetDesignSettings();
}

void TestSettings::cleanupTestCase()
{
    ClearClassRegistry();
}

void TestSettings::entryParsing_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("plain") << "sbPrint,35,28"
                           << "sbPrint" << 35 << 28;
    QTest::newRow("blanks before the numbers") << "sbNew,  5, 12"
                                               << "sbNew" << 5 << 12;
    QTest::newRow("leading digits of a damaged number") << "sbNew,37x,3y"
                                                        << "sbNew" << 37 << 3;
    QTest::newRow("missing numbers are 0") << "sbOpen"
                                           << "sbOpen" << 0 << 0;
    QTest::newRow("negative") << "sbCut,-12,4"
                              << "sbCut" << -12 << 4;
    // The number is held at the top of the int range instead of wrapping round: 99999999999999
    // gives 2147483647.
    QTest::newRow("huge number stops at the range") << "sbCut,99999999999999,1"
                                                    << "sbCut" << 2147483647 << 1;
    QTest::newRow("extra items ignored") << "sbCut,1,2,3"
                                         << "sbCut" << 1 << 2;
}

// The entry is both input and output: ParseButtonEntry receives "sbPrint,35,28" and leaves
// "sbPrint" in the same string, with 35 and 28 in the two numbers.
void TestSettings::entryParsing()
{
    QFETCH(QString, entry);
    QFETCH(QString, name);
    QFETCH(int, x);
    QFETCH(int, y);
    // Starting at -1 shows that the parser itself sets the numbers: for "sbOpen" the expected 0
    // must come from the call, not from the variable.
    int gotX = -1;
    int gotY = -1;
    ParseButtonEntry(entry, gotX, gotY);
    QCOMPARE(entry, name);
    QCOMPARE(gotX, x);
    QCOMPARE(gotY, y);
}

void TestSettings::firstStartDefaults()
{
    {
        // With no argument the fixture erases the Config section before creating the forms, so
        // nothing an earlier test stored is read here. The inner block ends the fixture, and with
        // it the run, before the file is read.
        TShellFixture fixture;
        TfrmKelmar* main = fixture.main;
        QCOMPARE(BarButtons(main), DefaultBar);
        // The first pane of the splitter holds the speed bar; the same 124 is expected as Width in
        // the file below.
        QCOMPARE(main->Splitter1->sizes().value(0), 124);
        QVERIFY(main->MenuItem("miSpdHints")->isChecked());
        QVERIFY(main->MenuItem("miVCLHints")->isChecked());
        QCOMPARE(GridX, 10);
        QCOMPARE(GridY, 10);
        QVERIFY(!GridOn && !AutoHide && !KeepInParent && !ShowBandNames);
        QCOMPARE(DefCharSet, QString("DEFAULT_CHARSET"));
        QVERIFY(main->ReportFiles.isEmpty());
        // The built-in palette order.
        QCOMPARE(PaletteLayout(main),
                 (QStringList{"Bands:TQRSubDetail,TQRBand,TQRChildBand,TQRGroup",
                              "Controls:TQRLabel,TQRDBText,TQRExpr,TQRSysData,TQRShape,TQRImage",
                              "tabs:Bands,Controls"}));
    }
    // Written at exit in the stored forms.
    const TRegIniFile ini;
    // The fallback "?" is none of the expected values, so an entry that was not written fails the
    // comparison instead of passing as a default.
    QCOMPARE(ini.ReadString("Config", "AutoHide", "?"), QString("false"));
    QCOMPARE(ini.ReadString("Config", "GridX", "?"), QString("10"));
    QCOMPARE(ini.ReadString("Config", "DefCharSet", "?"), QString("DEFAULT_CHARSET"));
    QCOMPARE(ini.ReadString("Config\\SpeedBar", "Count", "?"), QString("8"));
    QCOMPARE(ini.ReadString("Config\\SpeedBar", "Width", "?"), QString("124"));
    // Hints are stored as 1 or 0, unlike the flags of the Config section, which are stored as the
    // words true and false.
    QCOMPARE(ini.ReadString("Config\\SpeedBar", "ShowHint", "?"), QString("1"));
    // The stored order is not the sorted order of DefaultBar: sbNew is Button1, while sbClose
    // heads the sorted list.
    QCOMPARE(ini.ReadString("Config\\SpeedBar", "Button1", "?"), QString("sbNew,0,3"));
    // File entries are written even when the list is empty. ValueExists tells such an empty entry
    // from a missing one, and File1 below must read as empty rather than as the fallback.
    QVERIFY(ini.ValueExists("Config\\ReportFiles", "File5"));
    QCOMPARE(ini.ReadString("Config\\ReportFiles", "File1", "?"), QString());
    // Each page's classes last to first.
    QCOMPARE(ini.ReadString("Config\\VCLBar", "Count", "?"), QString("10"));
    // Four classes on Bands fill Button1 to Button4 and six on Controls fill Button5 to Button10,
    // hence the count of 10; the hidden report class is not among them. Reading an entry puts its
    // class at the front of its page, so storing them last to first restores the order.
    QCOMPARE(ini.ReadString("Config\\VCLBar", "Button1", "?"), QString("Bands,TQRGroup"));
    QCOMPARE(ini.ReadString("Config\\VCLBar", "Button5", "?"), QString("Controls,TQRImage"));
}

// Runs the program twice. The first block changes settings and ends, the second looks at the file,
// and the rest starts again and compares with what was seen before the exit.
void TestSettings::changedSettingsSurviveARestart()
{
    QStringList palette;
    QStringList bar;
    {
        TShellFixture fixture;
        TfrmKelmar* main = fixture.main;
        // The Print button dropped at 37, 30; Exit taken off; Cut placed.
        main->MoveSpeedButton("sbPrint", 37, 30);
        // The button is not destroyed but moved to SpeedDummy, where the restarted window must
        // have it too.
        main->HideSpeedButton("sbExit");
        // Positions snap to the bar's grid and rows: 102, 2 ends as 100, 3, as the stored Button8
        // shows, and the Print button's 37, 30 ends as 35, 28.
        main->MoveSpeedButton("sbCut", 102, 2);
        main->Splitter1->setSizes({180, main->width() - 180});
        // Hints off on the speed bar, through its popup.
        main->MenuItem("miSpdHints")->trigger();
        QVERIFY(!main->MenuItem("miSpdHints")->isChecked());
        // A class moved to the front of another page, and a page of its own.
        MoveClassToCategory("Bands", "TQRLabel");
        MoveClassToCategory("Extra", "TQRShape");
        // Needed before PaletteLayout below, which reads the tabs of the window as well as the
        // registry; the new page Extra has to appear in both.
        main->BuildPalette();
        main->ReportFiles = QStringList{"/tmp/a.ktx", "/tmp/b.ktx"};
        main->DataModuleFiles = QStringList{"/tmp/m.kdm"};
        GridX = 20;
        GridOn = true;
        AutoHide = true;
        DefCharSet = "OEM_CHARSET";
        // Taken while the window still exists, and after snapping, so the restart is compared with
        // the positions really shown.
        palette = PaletteLayout(main);
        bar = BarButtons(main);
    }
    {
        const TRegIniFile ini;
        QCOMPARE(ini.ReadString("Config\\SpeedBar", "Button8", "?"), QString("sbCut,100,3"));
        QVERIFY(ini.ReadSection("Config\\SpeedBar").contains("Button6"));
        // Eight buttons less Exit plus Cut is eight again, so the numbering must end at Button8.
        QVERIFY(!ini.ReadSection("Config\\SpeedBar").contains("Button9"));
        QStringList entries;
        for (int i = 1; i <= 8; ++i)
            entries << ini.ReadString("Config\\SpeedBar", QString("Button%1").arg(i), "");
        QVERIFY(entries.contains("sbPrint,35,28"));
        QVERIFY(!entries.join(' ').contains("sbExit"));
        QCOMPARE(ini.ReadString("Config\\SpeedBar", "ShowHint", "?"), QString("0"));
        QCOMPARE(ini.ReadString("Config", "GridOn", "?"), QString("true"));
    }
    // The globals and the registry still hold the changed values of the first run. Without this
    // reset the checks below would pass even if nothing were read from the file.
    ResetDesignSettings();
    RegisterShellTestPalette();
    // False keeps the Config section just written; a first start would erase it.
    TShellFixture restarted(false);
    TfrmKelmar* main = restarted.main;
    QCOMPARE(BarButtons(main), bar);
    QCOMPARE(main->SpeedButton("sbPrint")->pos(), QPoint(35, 28));
    QCOMPARE(main->SpeedButton("sbExit")->parentWidget(), main->SpeedDummy);
    QCOMPARE(main->Splitter1->sizes().value(0), 180);
    QVERIFY(!main->MenuItem("miSpdHints")->isChecked());
    QVERIFY(main->MenuItem("miVCLHints")->isChecked());
    QCOMPARE(PaletteLayout(main), palette);
    // Guards the comparison above: the palette really differs from the built-in one, so a restart
    // that ignored the file could not match it.
    QCOMPARE(palette.first(), QString("Extra:TQRShape"));
    QCOMPARE(main->ReportFiles, (QStringList{"/tmp/a.ktx", "/tmp/b.ktx"}));
    QCOMPARE(main->DataModuleFiles, (QStringList{"/tmp/m.kdm"}));
    QVERIFY(main->ProjectFiles.isEmpty());
    QCOMPARE(GridX, 20);
    // Only GridX was changed, so GridY must come back as its default, not as a copy of its
    // neighbour.
    QCOMPARE(GridY, 10);
    QVERIFY(GridOn && AutoHide && !KeepInParent);
    QCOMPARE(DefCharSet, QString("OEM_CHARSET"));
}

// A row holds the entries to write, the name of the state to look at, and that state as text. The
// names must match the branches of the test function.
void TestSettings::damagedValuesReadAsDefaults_data()
{
    using Values = QList<std::tuple<QString, QString, QString>>;
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");
    // Capitals do not matter in the word true, but the next row shows that 1 does not count as
    // true here, although ShowHint uses it.
    QTest::newRow("AutoHide TRUE is true") << Values{{"Config", "AutoHide", "TRUE"}} << "AutoHide"
                                           << "true";
    QTest::newRow("AutoHide 1 is false") << Values{{"Config", "AutoHide", "1"}} << "AutoHide"
                                         << "false";
    // 0x14 is 16 + 4 = 20.
    QTest::newRow("GridX in hexadecimal") << Values{{"Config", "GridX", "0x14"}} << "GridX"
                                          << "20";
    QTest::newRow("GridX no number") << Values{{"Config", "GridX", "ten"}} << "GridX"
                                     << "10";
    QTest::newRow("GridX 0 would divide by zero") << Values{{"Config", "GridX", "0"}} << "GridX"
                                                  << "10";
    QTest::newRow("GridY negative") << Values{{"Config", "GridY", "-4"}} << "GridY"
                                    << "10";
    // The valid Button1 entry shows that a count that is no number rejects the whole stored bar:
    // the default buttons appear and Cut does not.
    QTest::newRow("speed-bar count no number")
        << Values{{"Config\\SpeedBar", "Count", "many"},
                  {"Config\\SpeedBar", "Button1", "sbCut,0,0"}}
        << "bar" << DefaultBar.join(' ');
    QTest::newRow("negative speed-bar count")
        << Values{{"Config\\SpeedBar", "Count", "-3"}} << "bar" << DefaultBar.join(' ');
    // Reading must not run through two thousand million numbers. Button1 is missing and is passed
    // over, and Button2 is still found; its 12, 17 snaps to 10, 28. As the count is valid, the
    // default buttons stay off the bar.
    QTest::newRow("huge count reads only what can exist")
        << Values{{"Config\\SpeedBar", "Count", "2000000000"},
                  {"Config\\SpeedBar", "Button2", "sbCut,12,17"}}
        << "bar"
        << "sbCut@10,28";
    // The first two entries name no speed button. The third names one, and its letters read as 0,
    // 0, which snaps to the upper row at 0, 3.
    QTest::newRow("entries naming no button are skipped")
        << Values{{"Config\\SpeedBar", "Count", "3"},
                  {"Config\\SpeedBar", "Button1", "sbNowhere,5,5"},
                  {"Config\\SpeedBar", "Button2", "miSave,5,5"},
                  {"Config\\SpeedBar", "Button3", "sbCopy,x,y"}}
        << "bar"
        << "sbCopy@0,3";
    // An entry without a class and one with an unregistered class change nothing. The third moves
    // TQRLabel to the front of Bands; classes that no entry names keep their page and order.
    QTest::newRow("component-bar entries naming nothing are skipped")
        << Values{{"Config\\VCLBar", "Count", "3"},
                  {"Config\\VCLBar", "Button1", "Bands"},
                  {"Config\\VCLBar", "Button2", "Bands,TNothing"},
                  {"Config\\VCLBar", "Button3", "Bands,TQRLabel"}}
        << "palette"
        << "Bands:TQRLabel,TQRSubDetail,TQRBand,TQRChildBand,TQRGroup "
           "Controls:TQRDBText,TQRExpr,TQRSysData,TQRShape,TQRImage tabs:Bands,Controls";
    QTest::newRow("hints no number read as shown")
        << Values{{"Config\\SpeedBar", "ShowHint", "off"}} << "hints"
        << "true";
    QTest::newRow("hints 0 are off") << Values{{"Config\\SpeedBar", "ShowHint", "0"}} << "hints"
                                     << "false";
}

void TestSettings::damagedValuesReadAsDefaults()
{
    using Values = QList<std::tuple<QString, QString, QString>>;
    // The short name Values is needed because QFETCH is a macro, and the commas in the full type
    // would split it into several arguments.
    QFETCH(Values, values);
    QFETCH(QString, what);
    QFETCH(QString, expected);
    WriteValues(values);
    TShellFixture fixture(false);
    // Stays empty if no branch matches, so a misspelt name in a row fails instead of passing.
    QString actual;
    if (what == "AutoHide")
        actual = BoolToStr(AutoHide);
    else if (what == "GridX")
        actual = QString::number(GridX);
    else if (what == "GridY")
        actual = QString::number(GridY);
    else if (what == "bar")
        actual = BarButtons(fixture.main).join(' ');
    else if (what == "palette")
        actual = PaletteLayout(fixture.main).join(' ');
    else if (what == "hints")
        actual = BoolToStr(fixture.main->MenuItem("miSpdHints")->isChecked());
    QCOMPARE(actual, expected);
}

// Each row gives the stored values, the bar width expected and the place expected for sbCut. Where
// no Width is stored, the bar keeps its default of 124.
void TestSettings::extremeSizesStayOnTheWindow_data()
{
    using Values = QList<std::tuple<QString, QString, QString>>;
    QTest::addColumn<Values>("values");
    // "least" and "most" are the narrowest and widest bar the splitter allows.
    QTest::addColumn<QString>("bar");
    // Where sbCut stands: "" not placed, "left" at 0, "right" at the widest bar's end.
    QTest::addColumn<QString>("button");
    QTest::newRow("bar width the lowest integer")
        << Values{{"Config\\SpeedBar", "Width", "-2147483648"}} << "least"
        << "";
    QTest::newRow("bar width the highest integer")
        << Values{{"Config\\SpeedBar", "Width", "2147483647"}} << "most"
        << "";
    QTest::newRow("bar width in hexadecimal, beyond any screen")
        << Values{{"Config\\SpeedBar", "Width", "0x7fffffff"}} << "most"
        << "";
    QTest::newRow("bar width 0") << Values{{"Config\\SpeedBar", "Width", "0"}} << "least"
                                 << "";
    QTest::newRow("bar width a screen and more")
        << Values{{"Config\\SpeedBar", "Width", "100000"}} << "most"
        << "";
    QTest::newRow("a usable bar width is kept")
        << Values{{"Config\\SpeedBar", "Width", "300"}} << "300"
        << "";
    QTest::newRow("button at the highest position")
        << Values{{"Config\\SpeedBar", "Count", "1"},
                  {"Config\\SpeedBar", "Button1", "sbCut,2147483647,2147483647"}}
        << "124"
        << "right";
    // The lowest integer must end at 0, like the ordinary negative position in the next row.
    QTest::newRow("button at the lowest position")
        << Values{{"Config\\SpeedBar", "Count", "1"},
                  {"Config\\SpeedBar", "Button1", "sbCut,-2147483648,-2147483648"}}
        << "124"
        << "left";
    QTest::newRow("button left of the bar")
        << Values{{"Config\\SpeedBar", "Count", "1"},
                  {"Config\\SpeedBar", "Button1", "sbCut,-12,4"}}
        << "124"
        << "left";
    QTest::newRow("both at their highest")
        << Values{{"Config\\SpeedBar", "Width", "2147483647"},
                  {"Config\\SpeedBar", "Count", "1"},
                  {"Config\\SpeedBar", "Button1", "sbCut,2147483647,1"}}
        << "most"
        << "right";
}

void TestSettings::extremeSizesStayOnTheWindow()
{
    using Values = QList<std::tuple<QString, QString, QString>>;
    QFETCH(Values, values);
    QFETCH(QString, bar);
    QFETCH(QString, button);
    WriteValues(values);
    int shownWidth = 0;
    {
        TShellFixture fixture(false);
        TfrmKelmar* main = fixture.main;
        // Widths are final only once the window is on screen and its pending layout events are
        // handled, so both waits come before any measuring.
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QCoreApplication::processEvents();
        QSplitter* splitter = main->Splitter1;
        // The other pane keeps at least 100 pixels, and so does the bar. In a splitter 800 wide
        // with a handle of 5, the widest bar would be 800 - 5 - 100 = 695.
        const int most = splitter->width() - splitter->handleWidth() - 100;
        const int expected = bar == "least" ? 100 : bar == "most" ? most : bar.toInt();
        shownWidth = main->SpeedBar->width();
        QCOMPARE(shownWidth, expected);
        QVERIFY(main->SpeedBar->isVisible());
        QVERIFY(main->VCLPages->isVisible());
        // Bar, handle and right pane must fill the splitter exactly, with no pixel lost or
        // overlapping.
        QCOMPARE(main->Panel2->width(), splitter->width() - splitter->handleWidth() - shownWidth);
        QVERIFY(main->Panel2->width() >= 100);
        if (!button.isEmpty()) {
            TKelButton* cut = main->SpeedButton("sbCut");
            QCOMPARE(cut->parentWidget(), main->SpeedBar);
            // isVisible() is also true for a button clipped by the edge of the bar, so its
            // position is checked separately.
            QVERIFY(cut->isVisible());
            // On the right, snapping may leave a gap, so less than one button width is allowed.
            // With a widest bar of 695 and a button 25 wide, x must be above 645 and at most 670.
            if (button == "left")
                QCOMPARE(cut->x(), 0);
            else
                QVERIFY2(
                    cut->x() > most - 2 * cut->width() && cut->x() + cut->width() <= most,
                    qPrintable(QString("x %1 on a bar of at most %2").arg(cut->x()).arg(most)));
            // Whatever y was stored, the button must stand in one of the two rows.
            QVERIFY(cut->y() == 3 || cut->y() == 28);
        }
        // Only the last row meets both conditions, so one picture is saved.
        if (bar == "most" && button == "right")
            QVERIFY(main->grab().save(ShellScreenshotPath("settings-widest-speed-bar.png")));
    }
    // What was shown is what the next start reads.
    const TRegIniFile ini;
    // The width corrected at start replaces the damaged one in the file: a stored 0 is 100 after
    // this run.
    QCOMPARE(ini.ReadInteger("Config\\SpeedBar", "Width", -1), shownWidth);
}

void TestSettings::unreadableFileGivesAFirstStart()
{
    {
        QFile file(TRegIniFile::DefaultFileName());
        // The settings folder need not exist yet, and opening a file for writing does not create
        // it.
        QDir().mkpath(QFileInfo(file).absolutePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray junk;
        // 37 is odd, so i * 37 runs through all 256 byte values before repeating; the 4096 bytes
        // hold each one 16 times, line breaks and zeros included, and are the same on every run.
        for (int i = 0; i < 4096; ++i)
            junk.append(char((i * 37) & 0xFF));
        // The section header has no closing bracket and the GridX line has no number. The end of
        // the block closes the file, so the bytes are on disk before the fixture reads them.
        file.write("[Config\nGridX=\xff\xfe\x00" + junk);
    }
    // False matters here: a first start would rewrite the file before the window reads it.
    TShellFixture fixture(false);
    QCOMPARE(BarButtons(fixture.main), DefaultBar);
    QCOMPARE(GridX, 10);
}

void TestSettings::configurationDialog()
{
    TShellFixture fixture;
    TfrmKelmar* main = fixture.main;
    QVERIFY(main->MenuItem("miConfiguration")->isEnabled());
    QVERIFY(main->SpeedButton("sbSetup")->isEnabled());
    // Set after the start, so the dialog has to show the current globals, not the values in the
    // file. The lower-case name must be found in the list regardless of case, and is shown as
    // ANSI_CHARSET.
    GridX = 7;
    KeepInParent = true;
    DefCharSet = "ansi_charset";
    QStringList seen;
    // The answer is queued before the command that opens the dialog, because that command returns
    // only after the dialog is closed. What the dialog shows is collected in a list and compared
    // afterwards.
    fixture.dialogs.AnswerModal(
        mrOk,
        [&seen](QWidget* form) {
            auto* dialog = qobject_cast<TfrmConfig*>(form);
            QVERIFY(dialog);
            seen << dialog->windowTitle() << QString::number(dialog->aGridX->value())
                 << BoolToStr(dialog->cbKeepInParent->isChecked())
                 << dialog->cbCharSet->currentText() << QString::number(dialog->cbCharSet->count())
                 << dialog->cbCharSet->itemText(0) << dialog->cbAutoHide->toolTip();
            // The grid edits stop at 1.
            dialog->aGridY->setValue(0);
            // The 0 set just before has become 1, the lowest step, and this 1 is what GridY holds
            // after OK.
            seen << QString::number(dialog->aGridY->value());
            dialog->aGridX->setValue(15);
            dialog->cbShowNames->setChecked(true);
            dialog->cbCharSet->setCurrentText("GREEK_CHARSET");
            dialog->btnOk->click();
        },
        "frmConfig");
    main->KelConfigurationClick();
    QCOMPARE(fixture.dialogs.Problems(), QStringList());
    QCOMPARE(seen, (QStringList{"Configuration", "7", "true", "ANSI_CHARSET", "18", "ANSI_CHARSET",
                                "If selected then the main window is moved automatically", "1"}));
    QCOMPARE(GridX, 15);
    QCOMPARE(GridY, 1);
    // The KeepInParent box was not touched, so its value must pass through the dialog unchanged.
    QVERIFY(ShowBandNames && KeepInParent);
    QCOMPARE(DefCharSet, QString("GREEK_CHARSET"));
    // The dialog was freed after its one use.
    QVERIFY(!main->findChild<TfrmConfig*>());
    QVERIFY(!fixture.application->findChild<TfrmConfig*>());
}

void TestSettings::configurationDialogCancel()
{
    TShellFixture fixture;
    fixture.dialogs.AnswerModal(
        mrCancel,
        [](QWidget* form) {
            auto* dialog = static_cast<TfrmConfig*>(form);
            dialog->cbGridOn->setChecked(true);
            dialog->aGridX->setValue(33);
            dialog->cbCharSet->setCurrentText("SYMBOL_CHARSET");
            dialog->btnCancel->click();
        },
        "frmConfig");
    // Opens the dialog with the speed button, where the test before calls the command directly.
    QTest::mouseClick(fixture.main->SpeedButton("sbSetup"), Qt::LeftButton);
    QCOMPARE(fixture.dialogs.Problems(), QStringList());
    // Proves that the dialog really opened and used up its answer. Without this check a click that
    // did nothing would also leave the settings unchanged and pass.
    QCOMPARE(fixture.dialogs.PendingAnswers(), 0);
    QVERIFY(!GridOn);
    QCOMPARE(GridX, 10);
    // The character set, too, is a choice of the dialog, applied on OK only.
    QCOMPARE(DefCharSet, QString("DEFAULT_CHARSET"));
}

// The stored text is written for both axes, while the typed text goes into the Y edit only; an
// empty one leaves both edits alone.
void TestSettings::configurationKeepsEveryGridStep_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("gridX");
    QTest::addColumn<int>("gridY");
    // The settings take every step from 1 up; the dialog shows and keeps what they hold.
    QTest::newRow("100 as before") << "100"
                                   << "" << 100 << 100;
    QTest::newRow("101 is not lowered") << "101"
                                        << "" << 101 << 101;
    QTest::newRow("250 is not lowered") << "250"
                                        << "" << 250 << 250;
    QTest::newRow("the largest step") << "2147483647"
                                      << "" << 2147483647 << 2147483647;
    QTest::newRow("typed 5000 for Y") << "10"
                                      << "5000" << 10 << 5000;
    // Typing differs from setting the value in code: a typed 0 leaves the 10 in place, while
    // setValue(0) in the earlier test gives 1.
    QTest::newRow("typed 0 for Y is refused") << "10"
                                              << "0" << 10 << 10;
}

void TestSettings::configurationKeepsEveryGridStep()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(int, gridX);
    QFETCH(int, gridY);
    WriteValues({{"Config", "GridX", stored}, {"Config", "GridY", stored}});
    TShellFixture fixture(false);
    // Checked before the dialog opens, so a step lowered on reading is not mistaken for one
    // lowered by the dialog.
    QCOMPARE(GridX, stored.toInt());
    QStringList shown;
    fixture.dialogs.AnswerModal(
        mrOk,
        [&](QWidget* form) {
            auto* dialog = static_cast<TfrmConfig*>(form);
            shown << dialog->aGridX->text() << dialog->aGridY->text();
            if (!typed.isEmpty()) {
                dialog->aGridY->setFocus();
                // Selecting everything makes the typed digits replace the stored text instead of
                // being added to it.
                dialog->aGridY->selectAll();
                QTest::keyClicks(dialog->aGridY, typed);
            }
            QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
        },
        "frmConfig");
    QTest::mouseClick(fixture.main->SpeedButton("sbSetup"), Qt::LeftButton);
    QCOMPARE(fixture.dialogs.Problems(), QStringList());
    // The edits must show the stored step in full, digit for digit, even where it is the largest
    // int.
    QCOMPARE(shown, (QStringList{stored, stored}));
    QCOMPARE(GridX, gridX);
    QCOMPARE(GridY, gridY);
}

void TestSettings::screenshot()
{
    TShellFixture fixture;
    // Declared after the fixture because it is built on the fixture's application: locals are
    // destroyed in reverse order, so the dialog goes first. It is opened with show(), not as a
    // modal dialog, and so needs no queued answer.
    TfrmConfig dialog(fixture.application.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.grab().save(ShellScreenshotPath("configuration.png")));
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in this source file, not in a header.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
