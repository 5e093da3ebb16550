// The report wizard: its steps and pages, the fields page, and the reports it builds, checked
// control by control and through their preview on the demo data.

#include "../../shell/shellfixture.h"

#include "data/reportsetup.h"
#include "data/reportwizard.h"
#include "design/dropdown.h"
#include "design/kelbutton.h"
#include "design/qrheader.h"
#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/report/displaylist.h"
#include "platform/report/preview.h"
#include "platform/resources/stringtable.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QtTest>

namespace {

// Texts come back in row order, so a comparison with this list checks the order of the fields as
// well as which ones are there.
QStringList Items(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

// Every row is set one way or the other, by its text. A name that is not in the list is passed
// over silently, and the order of the names has no effect. More than one name needs a list that
// allows multiple selection.
void SelectItems(QListWidget* list, const QStringList& names)
{
    list->clearSelection();
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSelected(names.contains(list->item(i)->text()));
}

QString ShotPath(const QString& name)
{
    return ShellScreenshotPath(name);
}

// A running shell with one wizard beside it. The helpers take the steps a user would take, by
// setting controls and calling the handlers directly, and each relies on the wizard already being
// on the right page.
struct WizardFixture : TShellFixture
{
    // As a member of the derived struct, the wizard is created after the shell and destroyed
    // before it. A test may also reset it early to check what it releases.
    std::unique_ptr<TfrmReportWizard> wizard{new TfrmReportWizard(ApplicationOwner())};

    // From page 0 to the source page of the chosen kind.
    void Start(int kind, int source)
    {
        // Setting the index in code moves no focus, so the exit handler is called by hand to let
        // the wizard react to the new kind.
        wizard->ReportOptions->SetItemIndex(kind);
        wizard->ReportOptionsExit();
        wizard->MainDataSet->SetItemIndex(source);
        wizard->btnNextClick();
    }

    // The table page filled with a demo table, then on to the fields page.
    void ChooseTable(const QString& table)
    {
        // The database has to be named before the table. The enter handler runs between the two,
        // as it would when a user moves into the table box.
        wizard->tblDataBase->SetText(QStringLiteral("DEMO"));
        wizard->TblNameEnter();
        wizard->TblName->SetText(table);
        wizard->btnNextClick();
    }

    // Needs the fields page already filled by Next. The selection only marks rows, so the chosen
    // fields arrive in the order of the available list, not in the order of the argument.
    void ChooseFields(const QStringList& fields)
    {
        SelectItems(wizard->AvailibleFields, fields);
        wizard->btnAddOneClick();
    }

    // Next until the last page, then Create; the window the wizard built.
    TCustomKelDesignForm* Finish()
    {
        // From step 101 four clicks reach 105, and the click after the loop creates the report.
        // The guard ends the loop after ten clicks if a page refuses to let go, so a failure shows
        // up in the caller's check rather than as an endless loop.
        for (int guard = 0; guard < 10 && wizard->GetStep() < wizard->LastStep(); ++guard)
            wizard->btnNextClick();
        wizard->btnNextClick();
        return wizard->BuiltReport();
    }

    // The preview of the active report: its pages' texts, and page 1 as a picture.
    QList<QStringList> Preview(const QString& pictureName)
    {
        QList<QStringList> pages;
        // The answer has to be in place before the preview command is given, because the window is
        // handled while that command runs. The lambda fills the local list by reference, so the
        // list is complete when the click returns.
        dialogs.AnswerModal(
            mrCancel,
            [&](QWidget* window) {
                auto* preview = qobject_cast<TQRPreview*>(window);
                // A failing check here leaves only the lambda, not the test function. The page
                // list then stays empty, which is why callers check that first.
                QVERIFY(preview);
                const TQRPageList& list = preview->Pages();
                for (int i = 0; i < list.PageCount(); ++i) {
                    QStringList texts;
                    for (const TQRTextRun& run : list.TextRuns(i))
                        texts.append(run.text);
                    pages.append(texts);
                }
                if (list.PageCount() > 0) {
                    QImage page(794, 1123, QImage::Format_RGB32);
                    page.fill(Qt::white);
                    QPainter painter(&page);
                    painter.setRenderHint(QPainter::Antialiasing);
                    // One factor serves both axes: 2100 report units across become 794 pixels,
                    // about 0.378 pixel each. The 1123 pixels of height therefore hold about 2970
                    // units.
                    painter.scale(794.0 / 2100, 794.0 / 2100);
                    list.Replay(0, painter, page.logicalDpiY());
                    // Painting has to end before the image is saved, while the painter no longer
                    // holds it.
                    painter.end();
                    QVERIFY(page.save(ShotPath(pictureName)));
                }
            },
            QStringLiteral("QRPreview"));
        main->KelPreviewClick();
        return pages;
    }
};

// Collects the controls of one class that sit directly on the given band; classes derived from T
// count too. Controls of other bands are left out although the form lists them all together.
template <class T> QList<T*> Printables(TCustomKelDesignForm* form, TQRCustomBand* band)
{
    QList<T*> result;
    for (TComponent* c : form->ComponentList())
        if (auto* p = qobject_cast<T*>(c->object()); p && p->parentWidget() == band)
            result.append(p);
    // Sorts by row, then from left to right, so that an index means a place in the layout and not
    // the order of creation. A control at top 2, left 222 comes before one at top 20, left 2.
    std::sort(result.begin(), result.end(), [](T* a, T* b) {
        return a->Top() != b->Top() ? a->Top() < b->Top() : a->Left() < b->Left();
    });
    return result;
}

// Gives the first band of the type, or null when the report has none, so a test that expects the
// band should check the result before using it.
TQRCustomBand* BandOfType(TQuickRep* report, TQRBandType type)
{
    for (TQRCustomBand* band : report->BandList())
        if (band->BandType() == type)
            return band;
    return nullptr;
}

} // namespace

// Qt Test runs the private slots in the order declared here, and a slot ending in _data supplies
// the rows for the test of the same name. Each test builds its own fixture, so none depends on
// what another left behind.
class TestWizard : public QObject
{
    Q_OBJECT

private slots:
    void stepNumbers_data();
    void stepNumbers();
    void backAndNextAtTheEnds();
    void tableThatDoesNotOpenKeepsThePage();
    void fieldChoice();
    void labelsForceTheVerticalArrangement();
    void fontSizesThatCannotApply();
    void horizontalLayoutWorkedExample();
    void builtListPreviewsOnDemoData();
    void verticalLayoutWithCaptions();
    void mailingLabels();
    void queryReportCopiesSqlAndParameters();
    void controlsWithoutEffect_data();
    void controlsWithoutEffect();
    void wizardCommand();
    void screenshots();
};

// The first step follows from both choices: 100 for a simple list or 300 for labels, plus 10 when
// the data comes from a query. The source page depends on the source alone, 1 for a table and 2
// for a query.
void TestWizard::stepNumbers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("firstStep");
    QTest::addColumn<int>("sourcePage");
    QTest::newRow("simple list on a table") << 0 << 0 << 100 << 1;
    QTest::newRow("simple list on a query") << 0 << 1 << 110 << 2;
    QTest::newRow("labels on a table") << 1 << 0 << 300 << 1;
    QTest::newRow("labels on a query: step 310 on the query page") << 1 << 1 << 310 << 2;
}

void TestWizard::stepNumbers()
{
    QFETCH(int, kind);
    QFETCH(int, source);
    QFETCH(int, firstStep);
    QFETCH(int, sourcePage);
    WizardFixture f;
    QCOMPARE(f.wizard->GetStep(), 0);
    QCOMPARE(f.wizard->PageIndex(), 0);
    f.Start(kind, source);
    QCOMPARE(f.wizard->GetStep(), firstStep);
    QCOMPARE(f.wizard->FirstStep(), firstStep);
    // Each path has six steps, for example 110 to 115, with the source page as the first.
    QCOMPARE(f.wizard->LastStep(), firstStep + 5);
    QCOMPARE(f.wizard->PageIndex(), sourcePage);
    // The pages after the source, offset by offset.
    if (source == 0)
        f.ChooseTable(QStringLiteral("Customers"));
    else {
        f.wizard->SqlDataBase->SetText(QStringLiteral("DEMO"));
        f.wizard->SQLMemo->setPlainText(QStringLiteral("SELECT * FROM Customers"));
        f.wizard->btnNextClick();
    }
    // Page numbers do not rise with the steps. On the path from 100, step 101 shows page 3, 102
    // page 4, 103 page 7, 104 page 5 and 105 page 9.
    const int pages[] = {3, 4, 7, 5, 9};
    for (int offset = 1; offset <= 5; ++offset) {
        QCOMPARE(f.wizard->GetStep(), firstStep + offset);
        QCOMPARE(f.wizard->PageIndex(), pages[offset - 1]);
        // No click at offset 5, since Next on the last step would build the report instead of
        // moving on.
        if (offset < 5)
            f.wizard->btnNextClick();
    }
    // On the last step the button carries text 32387; at step 0 it carries 32383, as the next test
    // checks.
    QCOMPARE(f.wizard->btnNext->text(), LoadText(32387));
}

void TestWizard::backAndNextAtTheEnds()
{
    WizardFixture f;
    // The handler is called directly because a disabled button would not pass on a click. Back at
    // step 0 must leave the wizard where it is.
    f.wizard->btnPrevClick();
    QCOMPARE(f.wizard->GetStep(), 0);
    QVERIFY(!f.wizard->btnPrev->isEnabled());
    f.Start(0, 0);
    QVERIFY(f.wizard->btnPrev->isEnabled());
    f.wizard->btnPrevClick();
    QCOMPARE(f.wizard->GetStep(), 0);
    QCOMPARE(f.wizard->PageIndex(), 0);
    QCOMPARE(f.wizard->btnNext->text(), LoadText(32383));
    // Next from the last step builds the report.
    f.Start(0, 0);
    f.ChooseTable(QStringLiteral("Customers"));
    f.ChooseFields({QStringLiteral("Company")});
    QVERIFY(f.Finish());
}

void TestWizard::tableThatDoesNotOpenKeepsThePage()
{
    WizardFixture f;
    f.Start(0, 0);
    // The reply is prepared first, because the message appears while Next is still being handled.
    f.dialogs.AnswerMessage(mrOk);
    f.wizard->tblDataBase->SetText(QStringLiteral("DEMO"));
    f.wizard->TblName->SetText(QStringLiteral("NoSuchTable"));
    f.wizard->btnNextClick();
    QCOMPARE(f.wizard->GetStep(), 100);
    QCOMPARE(f.wizard->PageIndex(), 1);
    // Exactly one message: the failed table is reported once, and the page stays for another try.
    QCOMPARE(f.dialogs.MessageTexts().size(), 1);
    // Going back is allowed whatever the table.
    f.wizard->btnPrevClick();
    QCOMPARE(f.wizard->GetStep(), 0);
    // Every connection the wizard used for its lists is given back.
    TDatabase* demo = Session().FindDatabase(QStringLiteral("DEMO"));
    // The baseline is zero if the session has no such database object yet. It is looked up again
    // at the end, as the object found here may be gone by then.
    const int before = demo ? demo->RefCount() : 0;
    f.Start(0, 0);
    f.ChooseTable(QStringLiteral("Customers"));
    // Emptying the name and typing it again makes the wizard change databases while it is in use,
    // so connections taken along the way are covered too, not just the last one.
    f.wizard->tblDataBase->SetText(QString());
    f.wizard->tblDataBase->SetText(QStringLiteral("DEMO"));
    // The wizard has to be gone before the count is read, since what it still holds is given back
    // at its destruction.
    f.wizard.reset();
    demo = Session().FindDatabase(QStringLiteral("DEMO"));
    QCOMPARE(demo ? demo->RefCount() : 0, before);
}

void TestWizard::fieldChoice()
{
    WizardFixture f;
    f.Start(0, 0);
    f.ChooseTable(QStringLiteral("Customers"));
    QListWidget* available = f.wizard->AvailibleFields;
    QListWidget* print = f.wizard->PrintFields;
    QVERIFY(Items(available).contains(QStringLiteral("Company")));
    // B and D of A, B, C, D keep their order.
    f.ChooseFields({QStringLiteral("Contact"), QStringLiteral("City")});
    QCOMPARE(Items(print), QStringList({"Contact", "City"}));
    QVERIFY(!Items(available).contains(QStringLiteral("City")));
    print->setCurrentRow(1);
    f.wizard->MoveUpClick();
    QCOMPARE(Items(print), QStringList({"City", "Contact"}));
    // This also shows that the current row moves with the field. If row 1 had stayed current, the
    // second click would have lifted Contact back over City.
    f.wizard->MoveUpClick(); // already first
    QCOMPARE(Items(print), QStringList({"City", "Contact"}));
    print->setCurrentRow(1);
    f.wizard->MoveDownClick(); // already last
    QCOMPARE(Items(print), QStringList({"City", "Contact"}));
    // Another table: a chosen field it does not have goes, one it has stays and is not offered.
    f.wizard->btnNextClick();
    // One step forward and two back, 101 to 102 to 101 to 100, so the table is changed after the
    // fields page has already been left once.
    f.wizard->btnPrevClick();
    f.wizard->btnPrevClick();
    QCOMPARE(f.wizard->PageIndex(), 1);
    f.wizard->TblName->SetText(QStringLiteral("Orders"));
    f.wizard->btnNextClick();
    // Orders has neither Contact nor City, so both choices fall away.
    QCOMPARE(Items(print), QStringList());
    f.ChooseFields({QStringLiteral("CustNo")});
    f.wizard->btnNextClick();
    f.wizard->btnPrevClick();
    f.wizard->btnPrevClick();
    f.wizard->TblName->SetText(QStringLiteral("Customers"));
    f.wizard->btnNextClick();
    // CustNo is in both tables, so the choice survives the change from Orders to Customers.
    QCOMPARE(Items(print), QStringList({"CustNo"}));
    QVERIFY(!Items(available).contains(QStringLiteral("CustNo")));
    f.wizard->btnAddAllClick();
    QCOMPARE(available->count(), 0);
    f.wizard->BtnDeleteAllClick();
    QCOMPARE(print->count(), 0);
}

void TestWizard::labelsForceTheVerticalArrangement()
{
    WizardFixture f;
    f.wizard->ReportOptions->SetItemIndex(1);
    f.wizard->ReportOptionsExit();
    QVERIFY(!f.wizard->PrintArrange->isEnabled());
    // The wizard is never shown in this test, so isVisible would be false in any case. isHidden
    // tells whether the frame itself was hidden.
    QVERIFY(f.wizard->Frame->isHidden());
    QCOMPARE(f.wizard->PrintArrange->ItemIndex(), 1);
    // Back to a simple report: vertical stays chosen until the user changes it.
    f.wizard->ReportOptions->SetItemIndex(0);
    f.wizard->ReportOptionsExit();
    QVERIFY(f.wizard->PrintArrange->isEnabled());
    QVERIFY(!f.wizard->Frame->isHidden());
    QCOMPARE(f.wizard->PrintArrange->ItemIndex(), 1);
}

void TestWizard::fontSizesThatCannotApply()
{
    WizardFixture f;
    // The size box and the sample font belong together by number: FSizeM2 sets sample 2. Text that
    // gives no positive size must leave the last valid size in place.
    const int before = f.wizard->SampleFont(2)->Size();
    for (const QString& text : {QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("-4")}) {
        f.wizard->FSizeM2->SetText(text);
        QCOMPARE(f.wizard->SampleFont(2)->Size(), before);
    }
    // The leading number counts and the unit after it is ignored, so 14pt gives 14.
    f.wizard->FSizeM2->SetText(QStringLiteral("14pt"));
    QCOMPARE(f.wizard->SampleFont(2)->Size(), 14);
    // Style buttons toggle their style on their sample only.
    QVERIFY(f.wizard->SampleFont(1)->Style().testFlag(fsBold));
    // Button 4 in the list is the italic button of sample 2. Sample 1 is checked beside it to show
    // that the styles are kept apart.
    TKelButton* italic = f.wizard->StyleButtons.at(4);
    italic->click();
    QVERIFY(f.wizard->SampleFont(2)->Style().testFlag(fsItalic));
    QVERIFY(!f.wizard->SampleFont(1)->Style().testFlag(fsItalic));
    italic->click();
    QVERIFY(!f.wizard->SampleFont(2)->Style().testFlag(fsItalic));
}

void TestWizard::horizontalLayoutWorkedExample()
{
    // Four string fields of 30 characters on a band 500 wide, with an "X" 7 wide: 210 each, two
    // to a row at x 2 and 222.
    WizardFixture f;
    // A query lets the test fix the field lengths with substr, which the demo table's own columns
    // would not allow.
    f.Start(0, 1);
    f.wizard->SqlDataBase->SetText(QStringLiteral("DEMO"));
    f.wizard->SQLMemo->setPlainText(QStringLiteral(
        "SELECT substr(Company,1,30) AS A, substr(Contact,1,30) AS B, substr(City,1,30) AS C, "
        "substr(Country,1,30) AS D FROM Customers"));
    f.wizard->btnNextClick();
    f.wizard->btnAddAllClick();
    f.wizard->btnNextClick();
    QCOMPARE(f.wizard->PageIndex(), 4);
    TCustomKelDesignForm* form = f.Finish();
    QVERIFY(form);
    auto* detail = BandOfType(form->Report, rbDetail);
    QVERIFY(detail);
    const QList<TQRDBText*> texts = Printables<TQRDBText>(form, detail);
    QCOMPARE(texts.size(), 4);
    // The widths follow the field sizes the data set reports.
    auto* q = qobject_cast<TQuery*>(f.wizard->DataSet());
    QVERIFY(q);
    // Both measures come from the wizard's own labels and depend on the fonts of the machine, so
    // the expected places are computed from them instead of written down as numbers.
    const int charWidth = f.wizard->WidthLabel->Width();
    const int lineHeight = f.wizard->HeightLabel->Height();
    QVERIFY(charWidth > 0 && lineHeight > 0);
    // The loop repeats the layout rule on its own. With 210 per field on a band of 500, the second
    // field starts at 222 and ends at 432, which is below 498. The third would run from 442 to
    // 652, so it goes back to x 2 on the next row.
    int x = 2, y = 2, rows = 1;
    for (int i = 0; i < 4; ++i) {
        TField* field = q->FindField(texts.at(i)->DataField());
        QVERIFY(field);
        auto* s = qobject_cast<TStringField*>(field);
        // A field that is not a string field, and so has no length in characters here, counts as
        // 10 characters.
        const int width = (s ? s->Size() : 10) * charWidth;
        // A field that would end exactly 2 before the band's edge already moves to the next row.
        if (x + width >= detail->Width() - 2) {
            x = 2;
            y += lineHeight + 2;
            ++rows;
        }
        QCOMPARE(texts.at(i)->Left(), x);
        QCOMPARE(texts.at(i)->Top(), y);
        QVERIFY(texts.at(i)->Transparent());
        x += width + 10;
    }
    // One row needs its line height plus 4, and every further row adds a line height plus 2. Two
    // rows of 16 give 20 + 18 = 38.
    QCOMPARE(detail->Height(), lineHeight + 4 + (rows - 1) * (lineHeight + 2));
    // The report and its fields must use the same data set, or the fields would not follow the
    // record being printed. The cast gives both sides of the comparison one type.
    QCOMPARE(form->Report->DataSet(), static_cast<TDataSet*>(texts.first()->DataSet()));
}

void TestWizard::builtListPreviewsOnDemoData()
{
    WizardFixture f;
    f.Start(0, 0);
    f.ChooseTable(QStringLiteral("Customers"));
    f.ChooseFields({QStringLiteral("CustNo"), QStringLiteral("Company")});
    f.wizard->btnNextClick(); // fonts
    f.wizard->btnNextClick(); // title and frame
    f.wizard->ReportTitle->setText(QStringLiteral("Customer list"));
    // The frame is on without the test choosing it, and the header and line checks further down
    // depend on that.
    QVERIFY(f.wizard->Framed->Down());
    f.wizard->btnNextClick(); // page layout
    f.wizard->CColumns->setValue(1);
    TCustomKelDesignForm* form = f.Finish();
    QVERIFY(form);
    QVERIFY(form->Modified);
    QVERIFY(form->isVisible());
    TQuickRep* report = form->Report;
    QCOMPARE(report->ReportTitle(), QStringLiteral("Customer list"));
    // The report's own table, with its source, named by the rule and listed in its data window.
    auto* table = qobject_cast<TTable*>(report->DataSet());
    QVERIFY(table);
    QCOMPARE(table->Name(), QStringLiteral("Table1"));
    QCOMPARE(table->TableName(), QStringLiteral("Customers"));
    QCOMPARE(table->DatabaseName(), QStringLiteral("DEMO"));
    // The table is left closed in the finished design. The test opens it itself later, and closes
    // it again, to read the expected values.
    QVERIFY(!table->Active());
    QVERIFY(form->FindComponent(QStringLiteral("DataSource1")));
    // Page header with the centred title, column header with captions over their fields.
    auto* pageHeader = BandOfType(report, rbPageHeader);
    auto* columnHeader = BandOfType(report, rbColumnHeader);
    auto* detail = BandOfType(report, rbDetail);
    QVERIFY(pageHeader && columnHeader && detail);
    const QList<TQRLabel*> titles = Printables<TQRLabel>(form, pageHeader);
    QCOMPARE(titles.size(), 1);
    QCOMPARE(titles.first()->Caption(), QStringLiteral("Customer list"));
    QCOMPARE(titles.first()->Font()->Size(), 18);
    QVERIFY(titles.first()->AlignToBand());
    // The band ends 10 below the title: a title at top 5 with height 30 would give 45.
    QCOMPARE(pageHeader->Height(), titles.first()->Top() + titles.first()->Height() + 10);
    const QList<TQRLabel*> captions = Printables<TQRLabel>(form, columnHeader);
    const QList<TQRDBText*> fields = Printables<TQRDBText>(form, detail);
    QCOMPARE(captions.size(), 2);
    QCOMPARE(fields.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // Both lists are sorted from left to right, so the same index gives a caption and the
        // field beneath it.
        QCOMPARE(captions.at(i)->Caption(), fields.at(i)->DataField());
        QCOMPARE(captions.at(i)->Left(), fields.at(i)->Left());
    }
    // The graphic-table frame: a header in the column header, its line in the detail band.
    const QList<TQrHeader*> headers = Printables<TQrHeader>(form, columnHeader);
    QCOMPARE(headers.size(), 1);
    QCOMPARE(headers.first()->Left(), 1);
    QCOMPARE(headers.first()->Height(), columnHeader->Height() - 2);
    QCOMPARE(headers.first()->LineColor1(), TColor(0x0000FFFF));
    const QList<TQrLine*> lines = Printables<TQrLine>(form, detail);
    QCOMPARE(lines.size(), 1);
    // The header and its line sit on different bands, so only this link joins them into one table
    // frame.
    QCOMPARE(lines.first()->Header(), headers.first());

    // The preview on the demo data: the title, the captions and the first customers.
    const QList<QStringList> pages = f.Preview(QStringLiteral("wizard-list-page1.png"));
    QVERIFY(!pages.isEmpty());
    const QStringList& first = pages.first();
    QVERIFY(first.contains(QStringLiteral("Customer list")));
    QVERIFY(first.contains(QStringLiteral("CustNo")));
    QVERIFY(first.contains(QStringLiteral("Company")));
    // The first company is read straight from the table, apart from the report, so the preview is
    // compared with the data and not with itself.
    table->Open();
    table->First();
    const QString firstCompany = table->FieldByName(QStringLiteral("Company"))->AsString();
    // The count only proves that the demo table has records; it is not compared with the number of
    // printed rows.
    int customers = 0;
    while (!table->Eof()) {
        ++customers;
        table->Next();
    }
    table->Close();
    QVERIFY(first.contains(firstCompany));
    int printed = 0;
    for (const QStringList& page : pages)
        printed += int(page.count(QStringLiteral("Customer list")));
    QCOMPARE(printed, pages.size()); // the title on every page
    QVERIFY(customers > 0);
}

void TestWizard::verticalLayoutWithCaptions()
{
    WizardFixture f;
    f.Start(0, 0);
    f.ChooseTable(QStringLiteral("Customers"));
    f.ChooseFields({QStringLiteral("CustNo"), QStringLiteral("Company")});
    // Index 1 is the vertical arrangement: one field per row, with its caption to the left.
    f.wizard->PrintArrange->SetItemIndex(1);
    TCustomKelDesignForm* form = f.Finish();
    QVERIFY(form);
    auto* detail = BandOfType(form->Report, rbDetail);
    const QList<TQRDBText*> fields = Printables<TQRDBText>(form, detail);
    const QList<TQRLabel*> labels = Printables<TQRLabel>(form, detail);
    QCOMPARE(fields.size(), 2);
    QCOMPARE(labels.size(), 4); // a caption and a colon per field
    const int captionChar = f.wizard->CWidthLabel->Width();
    // Every field starts in one column behind the longest name, with room for three more
    // characters. With characters 8 wide the column is at 80 and the colon, two characters back,
    // at 64.
    const int column = (7 + 3) * captionChar; // "Company" is the longest name
    // The caption and the field may have different fonts, so the taller of the two sets the row
    // height.
    const int rowHeight =
        std::max(f.wizard->HeightLabel->Height(), f.wizard->CHeightLabel->Height());
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(fields.at(i)->Left(), column);
        QCOMPARE(fields.at(i)->Top(), 2 + i * (rowHeight + 2));
    }
    int colons = 0;
    for (TQRLabel* label : labels)
        if (label->Caption() == QStringLiteral(":")) {
            ++colons;
            QCOMPARE(label->Left(), column - 2 * captionChar);
            QVERIFY(label->Name().isEmpty());
        }
    QCOMPARE(colons, 2);
    // Unlike the horizontal layout, the height counts both rows on top of the first line height
    // plus 4. With rows of 16 it is 20 + 36 = 56, while the second field ends at 36.
    QCOMPARE(detail->Height(), rowHeight + 4 + 2 * (rowHeight + 2));
}

void TestWizard::mailingLabels()
{
    WizardFixture f;
    f.Start(1, 0);
    f.ChooseTable(QStringLiteral("Customers"));
    f.ChooseFields({QStringLiteral("Company"), QStringLiteral("City")});
    f.wizard->btnNextClick(); // fonts
    f.wizard->btnNextClick(); // title
    // Labels have no title band, so this text must be dropped. Setting it here gives the preview
    // check something to catch.
    f.wizard->ReportTitle->setText(QStringLiteral("Ignored for labels"));
    f.wizard->btnNextClick(); // page layout
    f.wizard->CColumns->setValue(3);
    f.wizard->CSpace->setText(QStringLiteral("5"));
    TCustomKelDesignForm* form = f.Finish();
    QVERIFY(form);
    TQuickRep* report = form->Report;
    // The detail band stands alone: neither a page header nor a column header is built for labels.
    QCOMPARE(report->BandList().size(), 1);
    QCOMPARE(report->Page()->Columns(), 3);
    QCOMPARE(report->Page()->ColumnSpace(), 5.0);
    auto* detail = BandOfType(report, rbDetail);
    const QList<TQRDBText*> fields = Printables<TQRDBText>(form, detail);
    QCOMPARE(fields.size(), 2);
    // Without captions there is no caption column, so both fields start at the left margin of 2.
    for (TQRDBText* field : fields)
        QCOMPARE(field->Left(), 2);
    QVERIFY(Printables<TQRLabel>(form, detail).isEmpty());
    const QList<QStringList> pages = f.Preview(QStringLiteral("wizard-labels-page1.png"));
    QVERIFY(!pages.isEmpty());
    QVERIFY(!pages.first().contains(QStringLiteral("Ignored for labels")));
    // Three labels side by side with two fields each make six texts, so fewer would mean that the
    // first row is not full.
    QVERIFY(pages.first().size() >= 6); // three columns of labels
}

void TestWizard::queryReportCopiesSqlAndParameters()
{
    WizardFixture f;
    f.Start(0, 1);
    f.wizard->SqlDataBase->SetText(QStringLiteral("DEMO"));
    f.wizard->SQLMemo->setPlainText(
        QStringLiteral("SELECT OrderNo, CustNo FROM Orders WHERE CustNo = :Cust"));
    // The exit handler takes the typed text into the query, where :Cust becomes a parameter, and
    // enables the parameter button.
    f.wizard->SQLMemoExit();
    QVERIFY(f.wizard->Params->isEnabled());
    TParam* param = f.wizard->SqlM->Params().FindParam(QStringLiteral("Cust"));
    QVERIFY(param);
    // The type and value are set directly on the wizard's query, without the parameter window, and
    // before Next, which goes on to list the query's fields.
    param->SetDataType(ftInteger);
    param->SetValue(1221);
    f.wizard->btnNextClick();
    QCOMPARE(f.wizard->GetStep(), 111);
    f.wizard->btnAddAllClick();
    TCustomKelDesignForm* form = f.Finish();
    QVERIFY(form);
    auto* query = qobject_cast<TQuery*>(form->Report->DataSet());
    QVERIFY(query);
    // The report needs a query of its own, as the wizard's query does not outlast the wizard. The
    // SQL and the parameter's type and value all have to be carried over.
    QVERIFY(query != f.wizard->SqlM);
    QCOMPARE(query->SQL(), f.wizard->SqlM->SQL());
    TParam* copied = query->Params().FindParam(QStringLiteral("Cust"));
    QVERIFY(copied);
    QCOMPARE(copied->DataType(), ftInteger);
    QCOMPARE(copied->Value().toInt(), 1221);
}

void TestWizard::controlsWithoutEffect_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("extraBands"); // shown on the fields page
    QTest::newRow("simple list") << 0 << true;
    QTest::newRow("mailing labels") << 1 << false;
}

// The transparency buttons, the extra bands, the detail data sets: there, and whatever they are
// set to, the report is built as without them.
void TestWizard::controlsWithoutEffect()
{
    QFETCH(int, kind);
    QFETCH(bool, extraBands);
    // Holds one description of the report per pass, first with the controls left alone, then with
    // all of them changed. Each pass has a fresh fixture, so nothing carries over.
    std::vector<QStringList> bands;
    for (const bool touched : {false, true}) {
        WizardFixture f;
        TfrmReportWizard* wizard = f.wizard.get();
        QVERIFY(dynamic_cast<TTable*>(wizard->FindComponent("TblD")));
        QVERIFY(dynamic_cast<TQuery*>(wizard->FindComponent("SqlD")));
        // One beside each font row: the caption and field rows of the master, then the detail.
        const QGroupBox* groups[] = {wizard->MasterSettings, wizard->MasterSettings,
                                     wizard->DetailSettings, wizard->DetailSettings};
        QList<TKelButton*> transparent;
        for (int i = 0; i < 4; ++i) {
            // The buttons are found by object name, MTransparent1 to MTransparent4, so renaming
            // one breaks this lookup without any error at compile time.
            auto* button = wizard->findChild<TKelButton*>(QStringLiteral("MTransparent%1").arg(i + 1));
            QVERIFY(button);
            QCOMPARE(button->parentWidget(), groups[i]);
            QVERIFY(!button->Glyph().isNull());
            transparent.append(button);
        }
        auto* summary = wizard->ExtraBands->findChild<QCheckBox*>(QStringLiteral("Summary"));
        auto* footer = wizard->ExtraBands->findChild<QCheckBox*>(QStringLiteral("Pagefooter"));
        QVERIFY(summary && footer);
        QCOMPARE(summary->text(), QStringLiteral("Summaryband"));
        QCOMPARE(footer->text(), QStringLiteral("Pagefooterband"));

        f.Start(kind, 0);
        f.ChooseTable(QStringLiteral("Customers"));
        QCOMPARE(wizard->PageIndex(), int(TfrmReportWizard::pgFields));
        // Visibility is asked relative to the wizard, because the wizard itself is not shown here.
        QCOMPARE(wizard->ExtraBands->isVisibleTo(wizard), extraBands);
        f.ChooseFields({QStringLiteral("CustNo"), QStringLiteral("Company")});
        // The boxes are on the fields page and the buttons on the fonts page after it, so the
        // order here follows the pages.
        if (touched) {
            summary->setChecked(true);
            footer->setChecked(true);
            wizard->btnNextClick();
            for (TKelButton* button : transparent)
                button->click();
            // Proves that the click took hold. Otherwise the two reports could be equal merely
            // because nothing had been changed.
            QVERIFY(transparent.first()->Down());
        }
        TCustomKelDesignForm* form = f.Finish();
        QVERIFY(form);
        // The description holds the type and height of each band, then the name and transparency
        // of each printable in the form's order. An added band, a moved control in that order or a
        // changed transparency makes the passes differ.
        QStringList built;
        for (TQRCustomBand* band : form->Report->BandList())
            built.append(QStringLiteral("%1 %2").arg(int(band->BandType())).arg(band->Height()));
        for (TComponent* component : form->ComponentList())
            if (auto* printable = qobject_cast<TQRPrintable*>(component->object()))
                built.append(printable->Name() + (printable->Transparent() ? " clear" : " solid"));
        bands.push_back(built);
    }
    QCOMPARE(bands.at(1), bands.at(0));
}

void TestWizard::wizardCommand()
{
    // The plain shell fixture is enough, since the command creates the wizard itself.
    TShellFixture f;
    const int before = int(f.main->DesignForms.size());
    // Cancel on the first page builds nothing.
    f.dialogs.AnswerModal(mrCancel, {}, QStringLiteral("frmReportWizard"));
    f.main->KelWizardClick();
    QCOMPARE(int(f.main->DesignForms.size()), before);
    // A whole run through the command.
    f.dialogs.AnswerModal(
        mrOk,
        [](QWidget* window) {
            auto* wizard = qobject_cast<TfrmReportWizard*>(window);
            QVERIFY(wizard);
            // Only the source is chosen here; the kind of report stays as the wizard starts with
            // it.
            wizard->MainDataSet->SetItemIndex(0);
            wizard->btnNextClick();
            wizard->tblDataBase->SetText(QStringLiteral("DEMO"));
            wizard->TblNameEnter();
            wizard->TblName->SetText(QStringLiteral("Products"));
            wizard->btnNextClick();
            wizard->btnAddAllClick();
            // Four clicks lead from the fields page to the last step, and the fifth creates the
            // report.
            for (int i = 0; i < 5; ++i)
                wizard->btnNextClick();
        },
        QStringLiteral("frmReportWizard"));
    f.main->KelWizardClick();
    QCOMPARE(int(f.main->DesignForms.size()), before + 1);
    QVERIFY(f.main->ActiveDesignForm);
}

void TestWizard::screenshots()
{
    WizardFixture f;
    f.wizard->show();
    // A failed save leaves only the lambda, so the test is marked as failed but the remaining
    // pictures are still taken.
    auto shot = [&](const QString& name) {
        QVERIFY(f.wizard->grab().save(ShotPath(QStringLiteral("wizard-%1.png").arg(name))));
    };
    shot(QStringLiteral("0-kind"));
    f.Start(0, 0);
    // ChooseTable is not used, because it clicks Next at once and the filled table page could not
    // be captured.
    f.wizard->tblDataBase->SetText(QStringLiteral("DEMO"));
    f.wizard->TblNameEnter();
    f.wizard->TblName->SetText(QStringLiteral("Customers"));
    shot(QStringLiteral("1-table"));
    f.wizard->btnNextClick();
    f.ChooseFields({QStringLiteral("CustNo"), QStringLiteral("Company"), QStringLiteral("City")});
    shot(QStringLiteral("3-fields"));
    f.wizard->btnNextClick();
    shot(QStringLiteral("4-fonts"));
    f.wizard->btnNextClick();
    f.wizard->ReportTitle->setText(QStringLiteral("Customer list"));
    // The number in a picture's name is the page index, not the order of the steps, so 7 comes
    // before 5.
    shot(QStringLiteral("7-title"));
    f.wizard->btnNextClick();
    shot(QStringLiteral("5-layout"));
    f.wizard->btnNextClick();
    shot(QStringLiteral("9-final"));
    WizardFixture q;
    q.wizard->show();
    q.Start(0, 1);
    q.wizard->SqlDataBase->SetText(QStringLiteral("DEMO"));
    q.wizard->SQLMemo->setPlainText(QStringLiteral("SELECT * FROM Orders\nWHERE CustNo = :Cust"));
    // The exit handler runs before the picture is taken, so the page is shown with the parameter
    // in the SQL already recognised.
    q.wizard->SQLMemoExit();
    QVERIFY(q.wizard->grab().save(ShotPath(QStringLiteral("wizard-2-query.png"))));
}

// Supplies main with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestWizard)
#include "tst_wizard.moc"
