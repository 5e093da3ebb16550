// The report setup in both roles: a report's own page setup, and the defaults every new report
// receives from the "DefReport" settings section.

#include "../../shell/shellfixture.h"

#include "data/lengthedit.h"
#include "data/reportsetup.h"
#include "design/colorswatch.h"
#include "platform/report/engine.h"
#include "platform/report/qrframe.h"
#include "platform/settings/reginifile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace {

// The tests read this section to see what was stored, and init() erases it before each of them.
const QString kSection = QStringLiteral("DefReport");

// The length edits, for tests that put the same text in all of them. The pointers belong to the
// dialog and are good only as long as it lives.
QList<QLineEdit*> Lengths(TfrmReportSetUp& d)
{
    return {d.MTop, d.MBottom, d.MLeft, d.MRight, d.CSpace, d.pWidth, d.pLength};
}

// A report's own setup on a fresh report of a design window.
struct SetupFixture : TShellFixture
{
    TfrmKelDesign* form = nullptr;
    TQuickRep* report = nullptr;

    SetupFixture()
    {
        form = NewDesignWindow();
        report = form->Report;
        // Starts from an unmodified window, so a test can tell whether the command itself marked
        // it as changed.
        form->Modified = false;
    }

    // Runs the Report options command; `fill` acts as the user would, then OK or Cancel.
    bool Run(TModalResult result, std::function<void(TfrmReportSetUp&)> fill)
    {
        // Registered before the command, which returns only when its dialog is closed. `fill` is
        // captured by value, so the stored answer keeps its own copy.
        dialogs.AnswerModal(result, [fill](QWidget* widget) {
            auto* dialog = qobject_cast<TfrmReportSetUp*>(widget);
            QVERIFY(dialog);
            fill(*dialog);
        });
        // True after OK and false after Cancel.
        return main->EditReportSetup(report);
    }
};

} // namespace

// Qt Test calls initTestCase() once and init() before each test and each row of a data table, so a
// row never sees defaults stored by the row before it.
class TestReportSetup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void newReportWithoutStoredDefaults();
    void defaultsAreStoredOnlyWhenConfirmed_data();
    void defaultsAreStoredOnlyWhenConfirmed();
    void unitSwitching_data();
    void unitSwitching();
    void aUnitChangeKeepsEveryLength_data();
    void aUnitChangeKeepsEveryLength();
    void unitsAreSetBeforeLengths();
    void aPageWithoutRoomIsRefused_data();
    void aPageWithoutRoomIsRefused();
    void paperSize_data();
    void paperSize();
    void labelBit_data();
    void labelBit();
    void numbersThatCannotApply_data();
    void numbersThatCannotApply();
    void cancelRestoresEverything();
    void untouchedOkKeepsExactValues();
    void lengthEditKeys_data();
    void lengthEditKeys();
    void screenshot();
};

void TestReportSetup::initTestCase()
{
    // Fixes the decimal separator to a point. Texts such as "10.00" and the keys typed in the
    // length edits depend on it.
    QLocale::setDefault(QLocale::c());
    RegisterShellTestPalette();
}

void TestReportSetup::init()
{
    TRegIniFile ini;
    ini.EraseSection(kSection);
    // Writes the erased section out, because the tests and the code under test open the settings
    // again through objects of their own.
    QVERIFY(ini.UpdateFile());
    // Resets the design settings held in memory too; erasing the stored section alone would not be
    // enough for values already read.
    ResetDesignSettings();
}

void TestReportSetup::newReportWithoutStoredDefaults()
{
    {
        // The fixture lives in a block of its own, so that it is gone, as after closing the
        // program, before the settings are looked at below.
        TShellFixture f;
        TfrmKelDesign* form = f.NewDesignWindow();
        TQuickRep* report = form->Report;
        const TQRPage* page = report->Page();
        QCOMPARE(page->Orientation(), poPortrait);
        QCOMPARE(page->Columns(), 1);
        // Page values are long double; the cast lets them be compared with an ordinary double.
        QCOMPARE(double(page->Value(TQRPage::ColumnSpaceIndex)), 0.0);
        QCOMPARE(report->Font()->Name(), QStringLiteral("Arial"));
        QCOMPARE(report->Font()->Size(), 10);
        QVERIFY(!report->Frame()->AnyFrame());
        QCOMPARE(report->Frame()->Color(), TColor(0));
        QCOMPARE(report->Frame()->Width(), 0);
        QCOMPARE(report->Options(), QRTypes::FirstPageHeader | QRTypes::LastPageFooter);
        // Bit 8 of the tag is the one the StartingEtiket box sets and clears; a new report has it
        // off.
        QCOMPARE(report->Tag() & 8, 0);
        // Every margin is the top margin a report starts with: 10 mm.
        for (auto index : {TQRPage::TopMarginIndex, TQRPage::BottomMarginIndex,
                           TQRPage::LeftMarginIndex, TQRPage::RightMarginIndex})
            QCOMPARE(double(page->Value(index)), 100.0);
        // "A4" names none of the paper sizes: the report keeps its own.
        QCOMPARE(page->PaperSize(), QRTypes::A4);
        QCOMPARE(report->Font()->Charset(), CharsetFromIdent(DefCharSet));
        // Applying the defaults to a new report must not count as a change by the user.
        QVERIFY(!form->Modified);
    }
    // Closing the program after only making new reports stores nothing.
    QVERIFY(!TRegIniFile().SectionExists(kSection));
}

void TestReportSetup::defaultsAreStoredOnlyWhenConfirmed_data()
{
    QTest::addColumn<int>("result");
    QTest::newRow("OK stores and new reports follow") << int(mrOk);
    QTest::newRow("Cancel stores nothing and puts the controls back") << int(mrCancel);
}

// Runs the defaults dialog, then looks at three places in turn: the controls and DefCharSet, the
// settings section, and finally a report made after a new start. Cancel has nothing to show in the
// last step.
void TestReportSetup::defaultsAreStoredOnlyWhenConfirmed()
{
    QFETCH(int, result);
    const bool ok = result == mrOk;
    {
        TShellFixture f;
        f.dialogs.AnswerModal(
            TModalResult(result),
            [](QWidget* widget) {
                auto* d = qobject_cast<TfrmReportSetUp*>(widget);
                QVERIFY(d);
                // The caption tells that the dialog is in its role for defaults and not editing
                // the report of a window.
                QCOMPARE(d->windowTitle(), QStringLiteral("Default for new reports setup"));
                QCOMPARE(d->MTop->text(), QStringLiteral("10.00"));
                d->MTop->setText(QStringLiteral("33.00"));
                d->fTop->setChecked(true);
                d->CColumns->setValue(3);
                d->FColor->SetColor(clRed);
                d->cbCharSet->setCurrentText(QStringLiteral("GREEK_CHARSET"));
            },
            QStringLiteral("frmReportSetUp"));
        f.main->miNewReportClick();
        QVERIFY2(f.dialogs.Problems().isEmpty(), qPrintable(f.dialogs.Problems().join('\n')));
        // frmReportSetUp stays in existence after it closes and its controls hold the defaults.
        // After Cancel they must show the old values, or the rejected ones would reach the next
        // report.
        QCOMPARE(frmReportSetUp->MTop->text(), ok ? QStringLiteral("33.00") : "10.00");
        QCOMPARE(frmReportSetUp->fTop->isChecked(), ok);
        QCOMPARE(DefCharSet, ok ? QStringLiteral("GREEK_CHARSET") : "DEFAULT_CHARSET");
        // Stored at once, not only at exit.
        QCOMPARE(TRegIniFile().SectionExists(kSection), ok);
    }
    // Looked at again once the fixture is gone: closing down must neither drop what was confirmed
    // nor store what was cancelled.
    QCOMPARE(TRegIniFile().SectionExists(kSection), ok);
    if (!ok)
        return;
    const TRegIniFile ini;
    QCOMPARE(ini.ReadString(kSection, "Top", {}), QStringLiteral("33.00"));
    // A checked box is stored as the text 1.
    QCOMPARE(ini.ReadString(kSection, "FrameTop", {}), QStringLiteral("1"));
    QCOMPARE(ini.ReadString(kSection, "Columns", {}), QStringLiteral("3"));
    // The colour is stored as the decimal text of a signed 32-bit number.
    QCOMPARE(ini.ReadString(kSection, "FrameColor", {}), QString::number(qint32(clRed)));

    // The next start gives new reports the stored defaults.
    TShellFixture f(false);
    TQuickRep* report = f.NewDesignWindow()->Report;
    // The page counts in tenths of a millimetre, so the stored 33.00 mm become 330.
    QCOMPARE(double(report->Page()->Value(TQRPage::TopMarginIndex)), 330.0);
    QCOMPARE(double(report->Page()->Value(TQRPage::LeftMarginIndex)), 100.0);
    QVERIFY(report->Frame()->DrawTop() && !report->Frame()->DrawLeft());
    QCOMPARE(report->Frame()->Color(), clRed);
    QCOMPARE(report->Page()->Columns(), 3);
}

// The same text goes into all seven edits. Two results are needed because Characters, and Native
// reached from it, convert differently across and down.
void TestReportSetup::unitSwitching_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QStringList>("to"); // chosen one after the other
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("across"); // widths, left and right margins, column space
    QTest::addColumn<QString>("down");   // length, top and bottom margins

    QTest::newRow("MM to Inches") << "MM" << QStringList{"Inches"} << false << "25.40"
                                  << "1.00"
                                  << "1.00";
    QTest::newRow("MM to Inches, empty") << "MM" << QStringList{"Inches"} << false << ""
                                         << "0.00"
                                         << "0.00";
    QTest::newRow("Inches to MM") << "Inches" << QStringList{"MM"} << false << "2"
                                  << "50.80"
                                  << "50.80";
    // Uses 96 pixels to the inch, and 25.40 mm are one inch.
    QTest::newRow("MM to Pixels") << "MM" << QStringList{"Pixels"} << false << "25.40"
                                  << "96.00"
                                  << "96.00";
    QTest::newRow("Pixels to MM") << "Pixels" << QStringList{"MM"} << false << "96"
                                  << "25.40"
                                  << "25.40";
    // Ten characters to the inch across, six lines down.
    QTest::newRow("MM to Characters") << "MM" << QStringList{"Characters"} << false << "25.40"
                                      << "10.00"
                                      << "6.00";
    // Across, 3 of 10 characters to the inch are 7.62 mm, or 76.20 tenths. Down, 3 of 6 lines to
    // the inch are 12.7 mm, or 127.00 tenths.
    QTest::newRow("Characters to Native") << "Characters" << QStringList{"Native"} << false << "3"
                                          << "76.20"
                                          << "127.00";
    // Only the complete name converts, from the last complete name: the texts on the way
    // name no unit.
    QTest::newRow("typed letter by letter") << "MM" << QStringList{"Inches"} << true << "25.40"
                                            << "1.00"
                                            << "1.00";
    // The empty text in the middle names no unit, so the lengths wait in inches: 25.40 mm become
    // 1.00, stay so, and become 96.00 at the end of "Pixels".
    QTest::newRow("typed, erased and typed again")
        << "MM" << QStringList{"Inches", "", "Pixels"} << true << "25.40"
        << "96.00"
        << "96.00";
    // Converting the rounded texts would drift: 10 mm are 37.80 pixels, then 3.94 characters
    // across, and those give 10.01 mm. Getting 10.00 back needs the length to be kept more exactly
    // than it is shown.
    QTest::newRow("there and back") << "MM" << QStringList{"Pixels", "Characters", "MM"} << false
                                    << "10"
                                    << "10.00"
                                    << "10.00";
}

void TestReportSetup::unitSwitching()
{
    QFETCH(QString, from);
    QFETCH(QStringList, to);
    QFETCH(bool, typed);
    QFETCH(QString, text);
    QFETCH(QString, across);
    QFETCH(QString, down);

    TShellFixture f;
    TfrmReportSetUp d(ApplicationOwner());
    // The unit comes before the texts, so these are taken as lengths in the starting unit. The
    // name must be a known one, since the result is dereferenced unchecked.
    d.FillUnitsCombo(*ReportUnitFromName(from), d.PUnits);
    for (QLineEdit* edit : Lengths(d))
        edit->setText(text);
    for (const QString& name : to) {
        if (typed) {
            // Runs from the empty text up to the full name, as typing would: "", "I", "In" and on
            // to "Inches". With an empty name it sets the empty text once.
            for (int n = 0; n <= name.size(); ++n)
                d.PUnits->setEditText(name.left(n));
        } else {
            d.PUnits->setCurrentIndex(d.PUnits->findText(name));
        }
    }
    QCOMPARE(d.PUnits->currentText(), to.last());
    for (QLineEdit* edit : {d.MLeft, d.MRight, d.CSpace, d.pWidth})
        QCOMPARE(edit->text(), across);
    for (QLineEdit* edit : {d.MTop, d.MBottom, d.pLength})
        QCOMPARE(edit->text(), down);
}

// A chosen entry is applied first and a typed text after it. `units` is the unit the report must
// end up with, which for an unknown text is the last one that was named.
void TestReportSetup::aUnitChangeKeepsEveryLength_data()
{
    QTest::addColumn<QString>("typed"); // into the units box, key by key
    QTest::addColumn<QString>("chosen"); // from its list
    QTest::addColumn<int>("units");

    QTest::newRow("Inches chosen") << "" << "Inches" << int(QRTypes::Inches);
    QTest::newRow("Pixels chosen") << "" << "Pixels" << int(QRTypes::Pixels);
    QTest::newRow("Characters chosen") << "" << "Characters" << int(QRTypes::Characters);
    QTest::newRow("Native chosen") << "" << "Native" << int(QRTypes::Native);
    QTest::newRow("Inches typed") << "Inches" << "" << int(QRTypes::Inches);
    // A text that names no unit leaves the lengths in the last unit named.
    QTest::newRow("typed past a name") << "Pixelsx" << "" << int(QRTypes::Pixels);
    QTest::newRow("Pixels chosen, then no name typed") << "7" << "Pixels" << int(QRTypes::Pixels);
}

void TestReportSetup::aUnitChangeKeepsEveryLength()
{
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QFETCH(int, units);

    SetupFixture f;
    TQRPage* page = f.report->Page();
    // Values no two-decimal text in any unit gives back.
    const TQRPage::ValueIndex margins[] = {TQRPage::TopMarginIndex, TQRPage::BottomMarginIndex,
                                           TQRPage::LeftMarginIndex, TQRPage::RightMarginIndex,
                                           TQRPage::ColumnSpaceIndex};
    const long double values[] = {100, 151.5L, 123.456789L, 1.0L / 3, 50};
    // Written straight to the page, past the dialog, because the edits could not hold such values.
    for (size_t i = 0; i < std::size(margins); ++i)
        page->SetValue(margins[i], values[i]);
    TfrmReportSetUp d(ApplicationOwner());
    d.SetReport(f.report);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.activateWindow();
    // The keys below need a shown window with the focus in the units box.
    d.PUnits->setFocus();
    if (!chosen.isEmpty())
        d.PUnits->setCurrentIndex(d.PUnits->findText(chosen));
    if (!typed.isEmpty()) {
        // The typed text has to replace the name in the box, not follow it.
        d.PUnits->lineEdit()->selectAll();
        QTest::keyClicks(d.PUnits->lineEdit(), typed);
    }
    d.btnOk->click();
    QCOMPARE(d.ModalResult(), int(mrOk));
    // The dialog is run here without the command, so the test itself copies the confirmed setup to
    // the report.
    d.ApplyToReport(f.report);
    QCOMPARE(int(f.report->Units()), units);
    // Compared as long double, without the cast to double used elsewhere: 123.456789 shown as
    // 12.35 mm and read back would be 123.5.
    for (size_t i = 0; i < std::size(margins); ++i)
        QCOMPARE(page->Value(margins[i]), values[i]);
}

// Shows why the order matters when applying: "1.00" means one inch, which is 254 tenths of a
// millimetre. Read while the report was still in millimetres it would give 10.
void TestReportSetup::unitsAreSetBeforeLengths()
{
    SetupFixture f;
    QVERIFY(f.Run(mrOk, [](TfrmReportSetUp& d) {
        QCOMPARE(d.MTop->text(), QStringLiteral("10"));
        d.PUnits->setCurrentIndex(d.PUnits->findText("Inches"));
        // 10 mm are 0.3937 inches, shown with two decimals.
        QCOMPARE(d.MTop->text(), QStringLiteral("0.39"));
        d.MTop->setText(QStringLiteral("1.00"));
    }));
    QCOMPARE(f.report->Units(), QRTypes::Inches);
    QCOMPARE(double(f.report->Page()->Value(TQRPage::TopMarginIndex)), 254.0);
    QVERIFY(f.form->Modified);
}

// `edit` is the object name of the length edit to spoil. The page is A4, 210 by 297 mm, with
// margins of 10: a left margin of 200 and the right one use up the width exactly, and a top margin
// of 290 and the bottom one come to 300.
void TestReportSetup::aPageWithoutRoomIsRefused_data()
{
    QTest::addColumn<bool>("defaults");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::newRow("right margin") << false << "MRight"
                                  << "99999";
    QTest::newRow("left and right margins fill the width") << false << "MLeft"
                                                           << "200";
    QTest::newRow("top margin") << false << "MTop"
                                << "290";
    QTest::newRow("defaults for new reports") << true << "MBottom"
                                              << "5000";
}

// OK on such a page says why and keeps the setup open; the report is left as it was.
void TestReportSetup::aPageWithoutRoomIsRefused()
{
    QFETCH(bool, defaults);
    QFETCH(QString, edit);
    QFETCH(QString, text);

    SetupFixture f;
    const QString refusal = QStringLiteral("The page of the report leaves no room to print");
    // Noted before the dialog opens, to check at the end that the refused margin did not reach the
    // report.
    const long double right = f.report->Page()->Value(TQRPage::RightMarginIndex);
    f.dialogs.AnswerModal(
        mrOk,
        [&](QWidget* widget) {
            auto* d = qobject_cast<TfrmReportSetUp*>(widget);
            QVERIFY(d);
            auto* length = d->findChild<QLineEdit*>(edit);
            QVERIFY(length);
            const QString before = length->text();
            length->setText(text);
            d->btnOk->click();
            // The refusal leaves the result at mrNone, so the dialog is still open and the text
            // can be corrected in the same run.
            QCOMPARE(d->ModalResult(), int(mrNone));
            QCOMPARE(f.dialogs.MessageTexts().size(), 1);
            QVERIFY(f.dialogs.MessageTexts().first().startsWith(refusal));
            // Put right, OK goes through.
            length->setText(before);
            d->btnOk->click();
            QCOMPARE(d->ModalResult(), int(mrOk));
        },
        defaults ? QStringLiteral("frmReportSetUp") : QString());
    // The message appears while the dialog is open, so its answer too has to be registered before
    // either command below starts.
    f.dialogs.AnswerMessage(mrOk, refusal);
    if (defaults) {
        f.main->miNewReportClick();
        // The corrected 10.00 is stored, not the refused 5000.
        QCOMPARE(TRegIniFile().ReadString(kSection, "Bottom", {}), QStringLiteral("10.00"));
    } else {
        QVERIFY(f.main->EditReportSetup(f.report));
    }
    QCOMPARE(f.dialogs.Problems(), QStringList());
    QCOMPARE(f.report->Page()->Value(TQRPage::RightMarginIndex), right);
    QVERIFY(PageHasRoomToPrint(f.report->Page()));
}

// Sizes are in tenths of a millimetre while the texts are in millimetres: 100 by 150.5 gives 1000
// by 1505.
void TestReportSetup::paperSize_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("length");
    QTest::addColumn<int>("after");
    QTest::addColumn<QSizeF>("size"); // tenths of a millimetre

    QTest::newRow("custom size takes width and length")
        << int(QRTypes::A4) << "Custom Size"
        << "100"
        << "150.5" << int(QRTypes::Custom) << QSizeF(1000, 1505);
    // Empty lengths are not read as zero here. The page keeps the 148 by 210 mm of A5, and only
    // its paper size becomes Custom.
    QTest::newRow("custom size without width and length keeps the page's")
        << int(QRTypes::A5) << "Custom Size"
        << ""
        << "" << int(QRTypes::Custom) << QSizeF(1480, 2100);
    QTest::newRow("name matched without case") << int(QRTypes::A4) << "a5 148 x 210 MM"
                                               << ""
                                               << "" << int(QRTypes::A5) << QSizeF(1480, 2100);
    // The entries carry the full name with the measures, as in the row above, so "A4" alone
    // matches none and Letter stays.
    QTest::newRow("a text that names no paper keeps it")
        << int(QRTypes::Letter) << "A4"
        << ""
        << "" << int(QRTypes::Letter) << QSizeF(2159, 2794);
}

void TestReportSetup::paperSize()
{
    QFETCH(int, before);
    QFETCH(QString, paper);
    QFETCH(QString, width);
    QFETCH(QString, length);
    QFETCH(int, after);
    QFETCH(QSizeF, size);

    SetupFixture f;
    f.report->Page()->SetPaperSize(TQRPaperSize(before));
    QVERIFY(f.Run(mrOk, [&](TfrmReportSetUp& d) {
        // Sets the text of the box without picking an entry, so the name has to be matched from
        // the text on OK.
        d.pPaperSize->setEditText(paper);
        d.pWidth->setText(width);
        d.pLength->setText(length);
    }));
    const TQRPage* page = f.report->Page();
    QCOMPARE(int(page->PaperSize()), after);
    QCOMPARE(
        QSizeF(double(page->Value(TQRPage::WidthIndex)), double(page->Value(TQRPage::LengthIndex))),
        size);
    // A confirmed dialog marks the window as changed only if something differs. A5 to Custom
    // counts although the measures are equal; the unmatched name does not.
    QCOMPARE(f.form->Modified, before != after);
}

// Only bit 8 may change: 5 is 4 + 1 and becomes 13 with the bit set, and 13 goes back to 5 when it
// is cleared.
void TestReportSetup::labelBit_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("expected");
    QTest::newRow("set keeps the other bits") << 5 << true << 13;
    QTest::newRow("cleared keeps the other bits") << 13 << false << 5;
}

void TestReportSetup::labelBit()
{
    QFETCH(int, tag);
    QFETCH(bool, checked);
    QFETCH(int, expected);
    SetupFixture f;
    f.report->SetTag(tag);
    QVERIFY(f.Run(mrOk, [&](TfrmReportSetUp& d) {
        QCOMPARE(d.StartingEtiket->isChecked(), (tag & 8) != 0);
        d.StartingEtiket->setChecked(checked);
    }));
    QCOMPARE(f.report->Tag(), expected);
    QVERIFY(f.form->Modified);
}

// A font size that cannot be used leaves the old 14 alone, whereas columns and frame width are
// brought to the nearest allowed value: 0 columns become 1 and a width of -4 becomes 0.
void TestReportSetup::numbersThatCannotApply_data()
{
    QTest::addColumn<QString>("fontSize");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("frameWidth");
    QTest::addColumn<int>("expectedSize");
    QTest::addColumn<int>("expectedColumns");
    QTest::addColumn<int>("expectedWidth");

    QTest::newRow("all usable") << "12" << 3 << 2 << 12 << 3 << 2;
    QTest::newRow("size 0 keeps the old size") << "0" << 1 << 0 << 14 << 1 << 0;
    QTest::newRow("size no number keeps the old size") << "big" << 1 << 1 << 14 << 1 << 1;
    QTest::newRow("columns and width below their range") << "14" << 0 << -4 << 14 << 1 << 0;
    QTest::newRow("columns above the page's") << "14" << 500 << 1 << 14 << TQRPage::MaxColumns << 1;
}

void TestReportSetup::numbersThatCannotApply()
{
    QFETCH(QString, fontSize);
    QFETCH(int, columns);
    QFETCH(int, frameWidth);
    QFETCH(int, expectedSize);
    QFETCH(int, expectedColumns);
    QFETCH(int, expectedWidth);

    SetupFixture f;
    // Gives the report a size other than the default 10, so that keeping the old size can be told
    // from falling back to the default.
    f.report->Font()->SetSize(14);
    QVERIFY(f.Run(mrOk, [&](TfrmReportSetUp& d) {
        d.FontSize->setEditText(fontSize);
        d.CColumns->setValue(columns);
        d.fWidth->setValue(frameWidth);
    }));
    QCOMPARE(f.report->Font()->Size(), expectedSize);
    QCOMPARE(f.report->Page()->Columns(), expectedColumns);
    QCOMPARE(f.report->Frame()->Width(), expectedWidth);
}

void TestReportSetup::cancelRestoresEverything()
{
    SetupFixture f;
    f.report->Font()->SetCharset(CharsetFromIdent("ANSI_CHARSET"));
    QByteArray before;
    {
        // Packs tag, top margin, frame and units into bytes, so the state before and after can be
        // compared in one step. The block after Cancel must write the same values in the same
        // order.
        QDataStream out(&before, QIODevice::WriteOnly);
        out << f.report->Tag() << double(f.report->Page()->Value(TQRPage::TopMarginIndex))
            << f.report->Frame()->DrawTop() << int(f.report->Units());
    }
    QVERIFY(!f.Run(mrCancel, [](TfrmReportSetUp& d) {
        QCOMPARE(d.cbCharSet->currentText(), QStringLiteral("ANSI_CHARSET"));
        // The character set is checked separately below, as it is not among the packed values.
        d.cbCharSet->setCurrentText(QStringLiteral("GREEK_CHARSET"));
        d.PUnits->setCurrentIndex(d.PUnits->findText("Inches"));
        d.MTop->setText(QStringLiteral("3.00"));
        d.fTop->setChecked(true);
        d.StartingEtiket->setChecked(true);
    }));
    // The character set too stays as it was.
    QCOMPARE(f.report->Font()->Charset(), CharsetFromIdent("ANSI_CHARSET"));
    QByteArray after;
    {
        QDataStream out(&after, QIODevice::WriteOnly);
        out << f.report->Tag() << double(f.report->Page()->Value(TQRPage::TopMarginIndex))
            << f.report->Frame()->DrawTop() << int(f.report->Units());
    }
    QCOMPARE(after, before);
    QVERIFY(!f.form->Modified);

    // Chosen and confirmed, the character set is the report's.
    QVERIFY(f.Run(mrOk, [](TfrmReportSetUp& d) {
        d.cbCharSet->setCurrentText(QStringLiteral("GREEK_CHARSET"));
    }));
    QCOMPARE(f.report->Font()->Charset(), CharsetFromIdent("GREEK_CHARSET"));
    QVERIFY(f.form->Modified);
}

void TestReportSetup::untouchedOkKeepsExactValues()
{
    SetupFixture f;
    // A value no two-decimal text gives back, as reports made elsewhere hold them.
    f.report->Page()->SetValue(TQRPage::LeftMarginIndex, 123.456789L);
    f.report->Page()->SetValue(TQRPage::TopMarginIndex, 1.0L / 3);
    // Changes nothing and confirms. OK must then leave the values alone and not write back the
    // rounded texts, which would turn 123.456789 into 123.5.
    QVERIFY(f.Run(mrOk, [](TfrmReportSetUp&) {}));
    QCOMPARE(f.report->Page()->Value(TQRPage::LeftMarginIndex), 123.456789L);
    QCOMPARE(f.report->Page()->Value(TQRPage::TopMarginIndex), 1.0L / 3);
    // Nothing was changed by the user, so OK alone must not mark the window as changed.
    QVERIFY(!f.form->Modified);
}

void TestReportSetup::lengthEditKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key"); // pressed last
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");

    // Only digits and the decimal separator get in; Enter formats and presses OK.
    QTest::newRow("Enter formats and confirms")
        << "12.5" << int(Qt::Key_Return) << "12.50" << int(mrOk);
    // Minus, letters and the comma are not accepted, which leaves 12, and Enter formats that as
    // 12.00.
    QTest::newRow("letters and minus are dropped")
        << "-1a2,b" << int(Qt::Key_Enter) << "12.00" << int(mrOk);
    QTest::newRow("Escape cancels, the text stays as typed")
        << "7" << int(Qt::Key_Escape) << "7" << int(mrCancel);
    // Each point is an allowed key, so the text gets in although it is no number. Enter leaves it
    // unformatted, and the dialog still ends with mrOk here.
    QTest::newRow("no number beeps and stays")
        << "1.2.3" << int(Qt::Key_Return) << "1.2.3" << int(mrOk);
}

void TestReportSetup::lengthEditKeys()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, result);
    SetupFixture f;
    TfrmReportSetUp d(ApplicationOwner());
    d.SetReport(f.report);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.activateWindow();
    d.MTop->setFocus();
    // Removes the margin shown for the report, so the edit holds just what is typed next.
    d.MTop->clear();
    QTest::keyClicks(d.MTop, typed);
    // The table keeps the key as an int, hence the cast.
    QTest::keyClick(d.MTop, Qt::Key(key));
    QCOMPARE(d.MTop->text(), text);
    QCOMPARE(d.ModalResult(), result);
}

void TestReportSetup::screenshot()
{
    SetupFixture f;
    // Two frame sides, a width and a colour are set so that the picture shows the frame controls
    // with values other than their defaults.
    f.report->Frame()->SetDrawTop(true);
    f.report->Frame()->SetDrawLeft(true);
    f.report->Frame()->SetWidth(3);
    f.report->Frame()->SetColor(clNavy);
    TfrmReportSetUp d(ApplicationOwner());
    d.SetReport(f.report);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(d.grab().save(ShellScreenshotPath(QStringLiteral("report-setup.png"))));
    // Nothing is cut: every group box is wide enough for its contents.
    for (const QGroupBox* group : {d.gbPaperSize, d.gbOther, d.gbPageFrame})
        QVERIFY(group->width() >= group->sizeHint().width());

    // The defaults dialog: its own caption, the stored defaults.
    frmReportSetUp->FormInit();
    // The lasting defaults dialog is shown without its modal loop, because the test only needs its
    // picture and caption.
    frmReportSetUp->show();
    QVERIFY(QTest::qWaitForWindowExposed(frmReportSetUp.data()));
    QCOMPARE(frmReportSetUp->windowTitle(), QStringLiteral("Default for new reports setup"));
    QVERIFY(
        frmReportSetUp->grab().save(ShellScreenshotPath(QStringLiteral("report-defaults.png"))));
}

// Provides the QApplication and runs the slots above in the order they are declared.
QTEST_MAIN(TestReportSetup)
#include "tst_reportsetup.moc"
