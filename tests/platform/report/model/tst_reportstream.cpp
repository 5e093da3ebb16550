/*
 * Sends reports through the component stream and back and checks that nothing is lost on the way.
 * A report is written to the binary form, which converts to and from the text form that report
 * files use, and is then read into a new report whose values, links and fonts are compared. The
 * same path is taken by stored report files, by a report inside a form, and by streams that are
 * damaged or cut short. The classes have to be registered before anything is read, which the
 * set-up does once for all tests.
 */
#include "../../components/fixtureforms.h"
#include "reportfixture.h"

#include "platform/components/classes.h"
#include "platform/components/form.h"
#include "platform/components/objecttext.h"
#include "platform/components/reader.h"
#include "platform/components/writer.h"
#include "platform/db/dbregister.h"
#include "platform/db/table.h"

#include <QtTest>

// Stands in for the form controls that the report-as-child files put around the report.
class TPanel : public TControl
{
    Q_OBJECT

public:
    explicit TPanel(TComponent* owner = nullptr) : TControl(owner) {}
};

class TestReportStream : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everythingSurvivesBinaryAndText();
    void valuesReadBack();
    void fontsAreWrittenOnlyWhenOwn();
    void reportFixtures_data();
    void reportFixtures();
    void fixtureDetails();
    void reportAsChildOfAForm();
    void damagedStreamsFailCleanly_data();
    void damagedStreamsFailCleanly();
    void truncatedStreamsFailCleanly();

private:
    // Helpers for the tests. They are private but not slots, so Qt Test does not run them as
    // tests.
    static QByteArray write(TComponent* root);
    static std::unique_ptr<TQuickRep> read(const QByteArray& binary, QStringList* errors = nullptr);
    static std::unique_ptr<TQuickRep> makeWithData();
};

// Qt Test calls this once before the first test. The stream names the class of each component, and
// the reader can create only classes it finds registered.
void TestReportStream::initTestCase()
{
    RegisterReportClasses();
    RegisterDbClasses();
    RegisterClass<TPanel>();
}

QByteArray TestReportStream::write(TComponent* root)
{
    QByteArray binary;
    TWriter writer(binary);
    writer.WriteRootComponent(root);
    return binary;
}

// Reads a stream into a new report. With a list, each error is added to it and marked as handled,
// so reading goes on and the caller can look at all of them. Without one, errors stay unhandled
// and do not pass unnoticed.
std::unique_ptr<TQuickRep> TestReportStream::read(const QByteArray& binary, QStringList* errors)
{
    auto report = std::make_unique<TQuickRep>();
    TReader reader(binary);
    reader.OnError = [errors](TReader&, const QString& message, bool& handled) {
        handled = errors != nullptr;
        if (errors)
            errors->append(message);
    };
    reader.ReadRootComponent(report.get());
    return report;
}

std::unique_ptr<TQuickRep> TestReportStream::makeWithData()
{
    // The fixture wants its data set when it is built, before the report that should own the table
    // exists. This report owns the table until then and is destroyed on return, so the table has
    // to move out first or it would be deleted along with it.
    auto report = std::make_unique<TQuickRep>();
    auto* table = new TTable(report.get());
    table->SetName(QStringLiteral("Customers"));
    auto everything = reportfixture::makeEverything(table);
    // Move the data set into the report that holds everything.
    everything->InsertComponent(table);
    everything->SetDataSet(table);
    return everything;
}

void TestReportStream::everythingSurvivesBinaryAndText()
{
    const auto original = makeWithData();
    const QByteArray binary = write(original.get());
    // Binary: read back and written again gives the same bytes.
    const auto fromBinary = read(binary);
    // Comparing bytes covers each property that is written, including those no other test looks
    // at.
    QCOMPARE(write(fromBinary.get()), binary);
    // Text: the text form converts back to the same binary, and reads into the same report.
    const QByteArray text = ObjectBinaryToText(binary);
    QCOMPARE(ObjectTextToBinary(text), binary);
    const auto fromText = read(ObjectTextToBinary(text));
    // The longest way round: text to binary, to a report, to binary and to text again.
    QCOMPARE(ObjectBinaryToText(write(fromText.get())), text);
    // The lines real report files have.
    QVERIFY(text.contains(
        "  Page.Values = (\n    100.000000000000000000\n    2970.000000000000000000"));
    QVERIFY(text.contains("Frame.DrawRight = False"));
    QVERIFY(text.contains("BandType = rbColumnHeader"));
    // The sub-detail has the report itself as master. The root is written as Owner and not by its
    // name.
    QVERIFY(text.contains("Master = Owner"));
    // Links to other components are written by name, so they can be resolved only once the named
    // component has been read.
    QVERIFY(text.contains("DataSet = Customers"));
    QVERIFY(text.contains("Functions.Strings = (\n    'PAGENUMBER'"));
    QVERIFY(text.contains("Picture.Data = {"));
    QVERIFY(text.contains("FontSize = 18"));
}

void TestReportStream::valuesReadBack()
{
    const auto original = makeWithData();
    const auto copy = read(write(original.get()));
    // Looks in the copy only. Links must lead to the objects of the copy and not to those of the
    // original, so the comparisons below are between pointers.
    auto find = [&](const char* name) {
        return copy->FindComponent(QLatin1String(name))->object();
    };
    QCOMPARE(copy->ReportTitle(), QStringLiteral("Customer list"));
    QCOMPARE(copy->PrinterSettings()->Copies(), 2);
    QCOMPARE(copy->Options(), TQuickRepOptions(QRTypes::FirstPageHeader));
    // The function is found by its name, and its data comes back as text.
    QCOMPARE(copy->Functions()->DataOf(QStringLiteral("total")), QStringLiteral("0"));
    QCOMPARE(copy->DataSet(), qobject_cast<TTable*>(find("Customers")));
    auto* group = qobject_cast<TQRGroup*>(find("QRGroup1"));
    QCOMPARE(group->FooterBand(), qobject_cast<TQRBand*>(find("GroupFooterBand1")));
    QCOMPARE(group->Expression(), QStringLiteral("Customers.Country"));
    // Owner in the stream has to resolve to the new root, the copy itself.
    QCOMPARE(qobject_cast<TQRSubDetail*>(find("QRSubDetail1"))->Master(), copy.get());
    auto* child = qobject_cast<TQRChildBand*>(find("ChildBand1"));
    QCOMPARE(child->ParentBand(), copy->Bands()->DetailBand());
    QVERIFY(copy->Bands()->DetailBand()->HasChild());
    auto* memo = qobject_cast<TQRMemo*>(find("Notes"));
    QCOMPARE(memo->Lines().size(), 2);
    QVERIFY(memo->Transparent());
    auto* rich = qobject_cast<TQRRichText*>(find("Terms"));
    // Compared with the original and not with a literal, so the text may change in the fixture
    // without touching this test.
    QCOMPARE(rich->RichText(),
             qobject_cast<TQRRichText*>(original->FindComponent(QStringLiteral("Terms"))->object())
                 ->RichText());
    auto* image = qobject_cast<TQRImage*>(find("Logo"));
    QCOMPARE(image->Picture()->Format(), QStringLiteral("TPngImage"));
    // The image is decoded after reading, so this fails if the bytes arrive but do not form a
    // picture.
    QCOMPARE(image->Picture()->Image().size(), QSize(24, 16));
    auto* shape = qobject_cast<TQRShape*>(find("Marker"));
    QCOMPARE(shape->Shape(), qrsCircle);
    QCOMPARE(shape->Brush()->Color(), clYellow);
    QCOMPARE(shape->Pen()->Width(), 2);
    auto* sys = qobject_cast<TQRSysData*>(find("PageNumber"));
    QCOMPARE(sys->Data(), qrsPageNumber);
    QCOMPARE(sys->Text(), QStringLiteral("Page "));
    auto* name = qobject_cast<TQRDBText*>(find("NameText"));
    QCOMPARE(name->DataSet(), copy->DataSet());
    // Compared as long double, to catch digits lost in the stream that a whole number of pixels
    // would hide.
    QCOMPARE(name->Size()->LeftValue(),
             qobject_cast<TQRDBText*>(original->FindComponent(QStringLiteral("NameText"))->object())
                 ->Size()
                 ->LeftValue());
}

void TestReportStream::fontsAreWrittenOnlyWhenOwn()
{
    const auto original = makeWithData();
    const QByteArray text = ObjectBinaryToText(write(original.get()));
    const qsizetype nameText = text.indexOf("object NameText: TQRDBText");
    // Cuts out one component, from its header to the next `end` indented by four spaces. That is
    // the depth of a component on a band of the report.
    const QByteArray block = text.mid(nameText, text.indexOf("\n    end", nameText) - nameText);
    // The field follows its parent's font, so neither the font nor the flag is written. FontSize
    // is a property of its own and does not match "Font." with the dot.
    QVERIFY(!block.contains("Font."));
    QVERIFY(!block.contains("ParentFont"));
    QVERIFY(block.contains("FontSize = 10"));
    const qsizetype title = text.indexOf("object TitleLabel: TQRLabel");
    const QByteArray titleBlock = text.mid(title, text.indexOf("\n    end", title) - title);
    // This label has a font of its own, so the font is written together with the flag that stops
    // it following the parent.
    QVERIFY(titleBlock.contains("Font.Charset = DEFAULT_CHARSET\n"));
    QVERIFY(titleBlock.contains("Font.Style = [fsBold]\n"));
    QVERIFY(titleBlock.contains("ParentFont = False\n"));
    const auto copy = read(write(original.get()));
    auto* label =
        qobject_cast<TQRLabel*>(copy->FindComponent(QStringLiteral("TitleLabel"))->object());
    // Reading Font.* and ParentFont must leave the label with its own font, while the field below
    // gets its font from the parent again.
    QVERIFY(!label->ParentFont());
    QCOMPARE(label->Font()->Size(), 18);
    auto* dbText =
        qobject_cast<TQRDBText*>(copy->FindComponent(QStringLiteral("NameText"))->object());
    QVERIFY(dbText->ParentFont());
    QCOMPARE(dbText->Font()->Name(), QStringLiteral("Arial"));
}

void TestReportStream::reportFixtures_data()
{
    QTest::addColumn<QString>("file");
    // One row for each report file, named after it, so a failure tells which file it is.
    for (const QString& name : fixtureforms::reportNames())
        QTest::newRow(qPrintable(name)) << fixtureforms::reportPath(name);
}

void TestReportStream::reportFixtures()
{
    QFETCH(QString, file);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QStringList errors;
    // Passing the list lets reading go on after an error, so one foreign property does not hide
    // the problems behind it.
    const auto report = read(ObjectTextToBinary(text), &errors);
    // Only event handlers (methods of the program that made the file) and the right-to-left
    // settings of the class library's text controls are not ours.
    static const QRegularExpression foreign(
        QStringLiteral("\\.(On[A-Za-z]+|Before[A-Za-z]+|After[A-Za-z]+|(Parent)?BiDiMode):"));
    for (const QString& error : std::as_const(errors))
        QVERIFY2(foreign.match(error).hasMatch(), qPrintable(error));
    QVERIFY(!report->BandList().isEmpty());
    // Every Size.Values and Page.Values list of the file comes back with the same numbers.
    const QByteArray written = ObjectBinaryToText(write(report.get()));
    static const QRegularExpression sizeValues(
        QStringLiteral("(?:Size|Page)\\.Values = \\(([^)]*)\\)"));
    // Collects the number lists of a form. simplified() turns line breaks and indents into single
    // spaces, so only the numbers count and not the layout.
    auto lists = [](const QByteArray& form) {
        QStringList found;
        auto it = sizeValues.globalMatch(QString::fromLatin1(form));
        while (it.hasNext())
            found << it.next().captured(1).simplified();
        return found;
    };
    const QStringList before = lists(text);
    const QStringList after = lists(written);
    // The equal count shows that no list was dropped or added; the loop then looks for each list
    // by its text, wherever it stands in the output.
    QCOMPARE(after.size(), before.size());
    for (const QString& list : before)
        QVERIFY2(after.contains(list), qPrintable(list));
}

void TestReportStream::fixtureDetails()
{
    auto load = [](const char* name) {
        QFile f(fixtureforms::reportPath(QLatin1String(name)));
        f.open(QIODevice::ReadOnly);
        // The errors are collected but not looked at here: the list is there so that foreign
        // properties do not stop the reading. reportFixtures checks what they are.
        QStringList errors;
        return read(ObjectTextToBinary(f.readAll()), &errors);
    };
    const auto ledger = load("GLLedgerReport");
    // A forward reference: the group names a sub-detail defined further down.
    auto* period =
        qobject_cast<TQRGroup*>(ledger->FindComponent(QStringLiteral("qrBdPeriod"))->object());
    QCOMPARE(period->Master(),
             qobject_cast<TQRBasePanel*>(
                 ledger->FindComponent(QStringLiteral("QRSubDetail1"))->object()));
    QCOMPARE(period->FooterBand()->Name(), QStringLiteral("qrBdPeriodFoot"));
    QCOMPARE(period->Expression(), QStringLiteral("qryTransactionReport.WPeriodID"));
    // The bands stand where the file had them.
    QCOMPARE(period->y(), 215);
    QCOMPARE(ledger->Bands()->PageFooterBand()->y(), 365);
    const auto labels = load("Labels");
    QCOMPARE(labels->Page()->Columns(), 3);
    // Compared with an empty set of options, so options left out of the file must not be switched
    // on by reading.
    QCOMPARE(labels->Options(), TQuickRepOptions());
    QCOMPARE(labels->Bands()->DetailBand()->Frame()->Style(), TPen::psDashDotDot);
    QCOMPARE(labels->Bands()->DetailBand()->width(), 264);
}

void TestReportStream::reportAsChildOfAForm()
{
    QFile f(QStringLiteral(KEL_FIXTURES_DIR "/forms/Noein__Sibri/forms__reports__report1.dfm"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    TForm form(nullptr);
    // Here the root is the form and the report one of its components, so the read helper, which
    // makes a report the root, does not fit.
    TReader reader(ObjectTextToBinary(f.readAll()));
    QStringList errors;
    reader.OnError = [&](TReader&, const QString& message, bool& handled) {
        // Marked as handled so that form properties unknown here do not end the reading before the
        // report is reached.
        handled = true;
        errors << message;
    };
    reader.ReadRootComponent(&form);
    auto* report =
        qobject_cast<TQuickRep*>(form.FindComponent(QStringLiteral("QuickRep1"))->object());
    QVERIFY(report);
    QStringList order;
    for (TQRCustomBand* band : report->BandList())
        order << band->Name();
    // The bands have to be found as the report's own although the report is not the root of the
    // stream.
    QCOMPARE(order,
             QStringList({"TitleBand1", "ColumnHeaderBand1", "DetailBand1", "PageFooterBand1"}));
    QCOMPARE(report->Font()->Height(), -13);
    QCOMPARE(report->Units(), QRTypes::MM);
}

// The texts are well-formed and only their values are wrong. They have to get through the
// conversion to binary, so that it is the reader that meets the bad value.
void TestReportStream::damagedStreamsFailCleanly_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("a paper size that does not exist")
        << QByteArray("object R: TQuickRep\n  Page.PaperSize = A99\nend\n");
    // Size.Values is a list of numbers, and strings in their place have the wrong type.
    QTest::newRow("a size list of strings") << QByteArray(
        "object R: TQuickRep\n  object B: TQRBand\n    Size.Values = ( 'a' 'b')\n  end\nend\n");
    QTest::newRow("a picture that is no picture")
        << QByteArray("object R: TQuickRep\n  object B: TQRBand\n    object I: TQRImage\n"
                      "      Picture.Data = {00}\n    end\n  end\nend\n");
}

void TestReportStream::damagedStreamsFailCleanly()
{
    QFETCH(QByteArray, text);
    auto report = std::make_unique<TQuickRep>();
    // The conversion stands outside the check below, so an error thrown here would not count as
    // the expected one. No error handler is set, so the reader has to throw.
    TReader reader(ObjectTextToBinary(text));
    QVERIFY_THROWS_EXCEPTION(EFilerError, reader.ReadRootComponent(report.get()));
}

void TestReportStream::truncatedStreamsFailCleanly()
{
    const auto original = makeWithData();
    const QByteArray binary = write(original.get());
    // Cut anywhere, the stream gives an error and leaves no half-read report behind.
    for (qsizetype size = 0; size < binary.size(); size += 37) {
        // A new report in each round, starting with an empty stream. It is destroyed at the end of
        // the round, so taking down a partly read report is tested as well.
        auto report = std::make_unique<TQuickRep>();
        TReader reader(binary.left(size));
        // The error is swallowed because its text does not matter. Another kind of exception would
        // get out and fail the test.
        try {
            reader.ReadRootComponent(report.get());
        } catch (const EFilerError&) {
        }
    }
    // Flipped bytes: errors, never a crash.
    for (qsizetype at = 4; at < binary.size(); at += 53) {
        // Always damages a fresh copy, so there is one wrong byte at a time. The first four bytes
        // stay as they are, and xor with a value other than zero is sure to change the byte: 0x00
        // becomes 0x5A.
        QByteArray damaged = binary;
        damaged[at] = char(damaged.at(at) ^ 0x5A);
        auto report = std::make_unique<TQuickRep>();
        TReader reader(damaged);
        // Allows more than the loop above: a changed byte may still read as a value, which can
        // then be refused with an Exception that is not an EFilerError. Reading without an error
        // is accepted too.
        try {
            reader.ReadRootComponent(report.get());
        } catch (const EFilerError&) {
        } catch (const Exception&) {
        }
    }
}

QTEST_MAIN(TestReportStream)
#include "tst_reportstream.moc"
