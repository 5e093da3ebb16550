// Report files and data-module files: the header, text and binary forms, reading back what was
// written, the data module a header names, and damaged or hostile files.

#include "../reportfilefixture.h"

#include "everything.h"
#include "manylabels.h"

#include "design/kelbasic.h"
#include "design/kelreader.h"
#include "design/regclasses.h"
#include "design/reportfile.h"
#include "design/selection.h"
#include "platform/components/application.h"
#include "platform/components/objecttext.h"
#include "platform/components/writer.h"
#include "platform/dialogs/scripteddialoghandler.h"

#include <QFile>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <memory>
#include <numeric>

namespace {

// The window's components as text, without the window's own place, size and name, which a
// window read from a file takes from the screen.
QString componentText(TCustomKelDesignForm* form)
{
    // The window is streamed in binary, turned into text and then filtered line by line, so two
    // windows compare equal when their remaining lines match in content and order.
    const QString text =
        QString::fromLatin1(ObjectBinaryToText(ReportFileBytes(form, false, {}, {})));
    // The pattern depends on indentation. The window's own object line starts at column 0 and its
    // properties after exactly two spaces, so only those lines go. A label's "    Left = 8", four
    // or more spaces in, stays and is compared.
    static const QRegularExpression windowLines(
        QStringLiteral("^(object \\S*: TfrmKelDesign|  (Left|Top|Width|Height) = .*)$"));
    QStringList kept;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!windowLines.match(line).hasMatch())
            kept.append(line);
    return kept.join(QLatin1Char('\n'));
}

// Gives null both when the owner has no component of that name and when the one found is of
// another class. Many callers use the result unchecked, so the names they pass must exist in what
// everything::fill or the test itself created.
template <class T> T* child(TComponent* owner, const char* name)
{
    TComponent* found = owner->FindComponent(QLatin1String(name));
    return found ? qobject_cast<T*>(found->object()) : nullptr;
}

// A text data-module file of `module`.
void writeModuleFile(TKelDataModule* module, const QString& path)
{
    // The writer fills `binary` through a reference, and the text is made from it while the writer
    // still exists. This relies on WriteRootComponent having put the whole stream there by the
    // time it returns.
    QByteArray binary;
    TWriter writer(binary);
    writer.WriteRootComponent(module);
    writeBytes(path, ObjectBinaryToText(binary));
}

} // namespace

// Qt Test calls each test once per row of its _data function and runs cleanup after each row.
// Windows and modules therefore last for one row, while the folder behind m_files is set up once
// and its files can be seen by later rows.
class TestReportFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void savedReportReadsBackIdentical_data();
    void savedReportReadsBackIdentical();
    void headerLayout_data();
    void headerLayout();
    void everyPrefixOfABinaryReportFailsCleanly();
    void damagedFilesFailCleanly_data();
    void damagedFilesFailCleanly();
    void propertyErrorsAskWhetherToSkip_data();
    void propertyErrorsAskWhetherToSkip();
    void longErrorMessagesAreCut_data();
    void longErrorMessagesAreCut();
    void clashingNamesAreRenamedByClass();
    void moreControlsThanCanBeShownAreRefused_data();
    void moreControlsThanCanBeShownAreRefused();
    void headerModuleIsFoundBesideTheReportFirst_data();
    void headerModuleIsFoundBesideTheReportFirst();
    void headerNamingSomethingElseIsRefused();
    void defaultLoaderReadsTheModuleFile();
    void damagedModuleFilesAreNotKept_data();
    void damagedModuleFilesAreNotKept();
    void streamedActiveIsNotHonoured();
    void failedSaveKeepsFileAndWindow_data();
    void failedSaveKeepsFileAndWindow();
    void failedSaveAsReturnsToTheDialog();
    void globalLookupFindsApplicationComponentsFirst();

private:
    TReportFileFixture m_files;
    // Modules that tests make or load under Application, to be deleted after the row. Guarded
    // pointers turn null when a module has gone already, and deleting null does nothing.
    QList<QPointer<TKelDataModule>> m_modules;
};

void TestReportFile::initTestCase()
{
    m_files.Init();
}

void TestReportFile::cleanup()
{
    // Windows go before the modules, because texts in their reports refer to data sets that live
    // inside a module.
    m_files.FreeWindows();
    for (const QPointer<TKelDataModule>& module : std::as_const(m_modules))
        delete module.data();
    m_modules.clear();
    // One test puts in a loader that captures a local list by reference. Without this reset a
    // later test would call it after that list is gone.
    DataModuleLoader = LoadDataModuleFile;
}

void TestReportFile::savedReportReadsBackIdentical_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("withModule");
    QTest::addColumn<bool>("text");
    QTest::newRow("KTX is text") << "report.KTX" << false << true;
    QTest::newRow("ktx in lower case is text") << "report.ktx" << false << true;
    QTest::newRow("KRP is binary") << "report.KRP" << false << false;
    QTest::newRow("txt is binary") << "report.txt" << false << false;
    QTest::newRow("KTX with a data module") << "module.KTX" << true << true;
    QTest::newRow("KRP with a data module") << "module.KRP" << true << false;
}

void TestReportFile::savedReportReadsBackIdentical()
{
    QFETCH(QString, fileName);
    QFETCH(bool, withModule);
    QFETCH(bool, text);
    TScriptedDialogHandler dialogs;
    TKelDataModule* module = nullptr;
    if (withModule) {
        // The module belongs to Application, where a report being read can find it by name. This
        // test writes no file at the path given as FileName, so reading succeeds only by using the
        // module already in memory.
        module = everything::makeModule(Application, QStringLiteral("DataModule1"));
        module->FileName = m_files.Path(QStringLiteral("DataModule1.KDM"));
        m_modules.append(module);
    }
    TfrmKelDesign* saved = m_files.NewWindow();
    everything::fill(saved, module);
    // Set by hand so that the check for a cleared flag after SaveToFile proves something, whatever
    // state fill leaves the flag in.
    saved->SetModified();
    auto* selected = child<TControl>(saved, "TitleLabel");
    saved->Selection->AddControl(selected);
    const QString file = m_files.Path(fileName);

    QVERIFY(saved->SaveToFile(file));
    QVERIFY(!saved->Modified);
    QCOMPARE(saved->FileName, file);
    // Saving leaves the window as it was: report in the scroll area, selection and handles.
    QCOMPARE(saved->Report->parentWidget(), saved->ReportParentWidget());
    QVERIFY(saved->Status && saved->ReportOwner);
    QCOMPARE(saved->Selection->Count(), 1);
    QCOMPARE(saved->Selection->ControlAt(0), selected);

    const QByteArray bytes = fileBytes(file);
    // Only a report with a data module has a header. Without one, StreamOffset must be 0 for the
    // next check to pass, since the stream then begins at the file's first byte.
    const TReportFileHead head = ParseReportFileHead(bytes);
    QCOMPARE(head.Present, withModule);
    const QByteArray stream = bytes.mid(head.StreamOffset);
    QVERIFY2(stream.startsWith(text ? "object " : "TPF0"), stream.left(16).constData());

    TfrmKelDesign* read = m_files.NewWindow();
    QVERIFY(read->LoadFromFile(file));
    QCOMPARE(dialogs.MessageTexts(), QStringList());
    QVERIFY(!read->Modified);
    QVERIFY(read->isVisible());
    QCOMPARE(componentText(read), componentText(saved));
    // References point into the window that was read, or into the module.
    QVERIFY(read->Report);
    QCOMPARE(read->Report->Name(), QStringLiteral("QuickRep"));
    QCOMPARE(read->Report->parentWidget(), read->ReportParentWidget());
    // Equal text shows only that the names match. These pointer comparisons show that each name
    // was resolved to the object in the newly read window and not to its namesake in `saved`,
    // which is still open.
    auto* orders = child<TTable>(read, "Orders");
    QVERIFY(orders);
    QCOMPARE(child<TQRDBText>(read, "OrderNoText")->DataSet(), orders);
    QCOMPARE(child<TQrLine>(read, "QrLine1")->Header(), child<TQrHeader>(read, "QrHeader1"));
    QCOMPARE(child<TKelQrDbText>(read, "CustNoText")->Tag(), 5);
    // Without a module the right side is null, so the same line also checks that a plain report
    // ends up with no data module.
    QCOMPARE(read->DataModule.get(), static_cast<TComponent*>(module));
    if (module)
        QCOMPARE(child<TQRDBText>(read, "CompanyText")->DataSet(),
                 child<TDataSet>(module, "Customers"));

    // Opened alone and saved again, and once more, the file comes back byte for byte: a shown
    // window's place is its frame's, as it was written, not moved by the frame at each open.
    const auto openAndSave = [this](const QString& from, const QString& to) {
        // This frees every window of the fixture, including `saved` and `read`. From the first
        // call on, those pointers and the components taken from them must not be used.
        m_files.FreeWindows();
        TfrmKelDesign* reopened = m_files.NewWindow();
        return reopened->LoadFromFile(from) && reopened->isVisible() && reopened->SaveToFile(to);
    };
    // The prefix goes in front of the name so that the extension stays last. The extension chooses
    // between text and binary, and both rounds must use the form of the row.
    const QString first = m_files.Path(QStringLiteral("first-") + fileName);
    const QString second = m_files.Path(QStringLiteral("second-") + fileName);
    QVERIFY(openAndSave(file, first));
    QVERIFY(openAndSave(first, second));
    // The two re-saved files are compared with each other and not with the original. Both were
    // written by a visible window that had itself been read from a file, so any shift added by one
    // open and save would show up between them.
    QCOMPARE(fileBytes(second), fileBytes(first));
}

void TestReportFile::headerLayout_data()
{
    QTest::addColumn<QString>("moduleFile");
    QTest::addColumn<int>("streamOffset");
    // The offset adds up as 11 bytes of signature, 2 of version, 2 of name length, 11 for
    // "DataModule1" and 2 of file-name length, which makes 28. The 20 characters of the path bring
    // it to 48; an empty path leaves it at 28.
    QTest::newRow("file name of 20 characters") << "/data/xyz/report.KDM" << 48;
    QTest::newRow("module never saved") << "" << 28;
}

void TestReportFile::headerLayout()
{
    QFETCH(QString, moduleFile);
    QFETCH(int, streamOffset);
    TKelDataModule* module = everything::makeModule(Application, QStringLiteral("DataModule1"));
    m_modules.append(module);
    module->FileName = moduleFile;
    TfrmKelDesign* form = m_files.NewWindow();
    everything::fill(form, module);
    QVERIFY(form->SaveToFile(m_files.Path(QStringLiteral("header.KRP"))));

    const QByteArray bytes = fileBytes(m_files.Path(QStringLiteral("header.KRP")));
    QVERIFY(bytes.startsWith("Kelmar File"));
    // The numbers are 16-bit and little-endian at fixed places: the version at 11 and the name
    // length at 13. The name fills bytes 15 to 25, so the length of the file name is at 26.
    // Another length for the module's name would move everything after it.
    QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 11), quint16(ReportFileVersion));
    QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 13), quint16(11));
    QCOMPARE(bytes.mid(15, 11), QByteArray("DataModule1"));
    QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 26), quint16(moduleFile.size()));
    QCOMPARE(bytes.mid(streamOffset, 4), QByteArray("TPF0"));
    const TReportFileHead head = ParseReportFileHead(bytes);
    QCOMPARE(head.DataModuleFile, moduleFile);
    QCOMPARE(head.StreamOffset, streamOffset);
}

void TestReportFile::everyPrefixOfABinaryReportFailsCleanly()
{
    TKelDataModule* module = everything::makeModule(Application, QStringLiteral("DataModule1"));
    m_modules.append(module);
    module->FileName = m_files.Path(QStringLiteral("prefix.KDM"));
    TfrmKelDesign* form = m_files.NewWindow();
    everything::fill(form, module);
    const QString full = m_files.Path(QStringLiteral("full.KRP"));
    QVERIFY(form->SaveToFile(full));
    const QByteArray bytes = fileBytes(full);
    const QString cut = m_files.Path(QStringLiteral("cut.KRP"));
    TfrmKelDesign* read = m_files.NewWindow();
    // Each length from 0 to one byte short of the whole file is tried, so the cut falls once at
    // every place in the signature, the version, both lengths, both names and the stream. The full
    // length is left out because that file does open.
    for (qsizetype size = 0; size < bytes.size(); ++size) {
        writeBytes(cut, bytes.left(size));
        // A new handler for each length makes the messages belong to that length alone. The window
        // is reused on purpose: whatever one failed read left behind would be caught by the counts
        // checked after it.
        TScriptedDialogHandler dialogs;
        QVERIFY2(!read->LoadFromFile(cut), qPrintable(QString::number(size)));
        QVERIFY2(!dialogs.MessageTexts().isEmpty(), qPrintable(QString::number(size)));
        // Nothing half-read stays: only a fresh, empty report.
        QCOMPARE(read->ComponentCount(), 1);
        QVERIFY(read->Report && read->Report->ComponentCount() == 0);
        QVERIFY(read->FileName.isEmpty());
        QVERIFY(!read->Modified);
    }
}

void TestReportFile::damagedFilesFailCleanly_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // A report that opens by itself. Rows that put it behind a bad header therefore fail because
    // of the header and not because of the stream.
    const QByteArray valid = "object frmKelDesign: TfrmKelDesign\n"
                             "  object QuickRep: TQuickRep\n"
                             "  end\n"
                             "end\n";
    // Builds a version 2 header whose name length is free to disagree with the bytes that follow.
    // For 500 the length bytes are 0xF4 and 0x01 (244 + 256), yet only the two bytes of "DM" come
    // after them.
    auto header = [](quint16 nameLength, const QByteArray& rest) {
        QByteArray out("Kelmar File");
        out.append(char(2)).append(char(0));
        out.append(char(nameLength & 0xFF)).append(char(nameLength >> 8));
        return out + rest;
    };
    // An empty expected message matches any text. Such rows ask only that the load fails, that
    // something is said and that the window is left empty.
    QTest::newRow("empty file") << QByteArray() << "";
    // The signature is matched with its case, so these 17 bytes are taken as component text and
    // fail there. The explicit length is needed because the zero bytes would otherwise end the
    // literal early.
    QTest::newRow("header in lower case is read as a stream")
        << QByteArray("kelmar file\x02\x00\x00\x00\x00\x00", 17) + valid << "";
    QTest::newRow("name length past the end") << header(500, "DM") << "runs past the end";
    // The name fits this time, but the file-name length 0xFFFF announces 65535 more bytes where
    // there are none.
    QTest::newRow("file-name length past the end")
        << header(2, QByteArray("DM\xff\xff", 4)) << "runs past the end";
    // Twelve bytes: the signature and one of the two version bytes.
    QTest::newRow("header cut in its version") << QByteArray("Kelmar File\x02") << "version";
    QTest::newRow("binary bytes in a text file") << QByteArray("TPF0\x00\x01\x02", 7) << "";
    QTest::newRow("unterminated string")
        << QByteArray("object frmKelDesign: TfrmKelDesign\n  Caption = 'abc\nend\n") << "";
    QTest::newRow("bad number") << QByteArray(
                                       "object frmKelDesign: TfrmKelDesign\n  Left = 12x4\nend\n")
                                << "";
    QTest::newRow("a root of an unknown class that is no report")
        << QByteArray("object A: TNoSuchThing\n  Tag = 1\nend\n")
        << "TNoSuchThing, which is neither a report";
    // The class is known to the program but may not be the root of a report, so this is refused
    // with the same message as an unknown root class.
    QTest::newRow("a data module as root") << QByteArray("object A: TKelDataModule\nend\n")
                                           << "TKelDataModule, which is neither a report";
    QTest::newRow("an object of an unknown class cut short")
        << QByteArray("object frmKelDesign: TfrmKelDesign\n  object QuickRep: TQuickRep\n  end\n"
                      "  object A: TNoSuchThing\n    Tag = 1\n")
        << "";
    // No object here is closed by an end, so each line opens a level inside the one before, down
    // to 1000 levels below the window.
    QByteArray deep = "object frmKelDesign: TfrmKelDesign\n";
    for (int i = 0; i < 1000; ++i)
        deep += "object L" + QByteArray::number(i) + ": TQRLabel\n";
    QTest::newRow("nesting a thousand deep") << deep << "";
    QTest::newRow("data module not loaded")
        << QByteArray("object frmKelDesign: TfrmKelDesign\n  DataModule = 'Nowhere'\nend\n")
        << "DataModule Nowhere not loaded";
    QTest::newRow("data module of the header not found") << QByteArray("Kelmar File\x02\x00\x03\x00"
                                                                       "DMx\x0a\x00"
                                                                       "nothing.KDM",
                                                                       28) +
                                                                valid
                                                         << "was not found";
}

void TestReportFile::damagedFilesFailCleanly()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString file = m_files.Path(QStringLiteral("damaged.KTX"));
    writeBytes(file, content);
    TScriptedDialogHandler dialogs;
    TfrmKelDesign* form = m_files.NewWindow();
    QVERIFY(!form->LoadFromFile(file));
    // A failure may show more than one message, so the expected words are looked for in all of
    // them joined together.
    const QStringList texts = dialogs.MessageTexts();
    QVERIFY(!texts.isEmpty());
    QVERIFY2(texts.join(QLatin1Char('\n')).contains(message), qPrintable(texts.join('|')));
    QCOMPARE(form->ComponentCount(), 1);
    QVERIFY(form->Report && form->Report->ComponentCount() == 0);
    QVERIFY(form->FileName.isEmpty());
    QVERIFY(!form->DataModule);
}

void TestReportFile::propertyErrorsAskWhetherToSkip_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("OK skips the property") << int(mrOk) << true;
    QTest::newRow("Cancel stops the reading") << int(mrCancel) << false;
}

void TestReportFile::propertyErrorsAskWhetherToSkip()
{
    QFETCH(int, answer);
    QFETCH(bool, loaded);
    const QString file = m_files.Path(QStringLiteral("unknown.KTX"));
    // The unknown property stands before BandType on purpose. After OK the band must still come
    // out as rbTitle, which shows that only the one property was skipped and reading went on right
    // behind it.
    writeBytes(file, "object frmKelDesign: TfrmKelDesign\n"
                     "  object QuickRep: TQuickRep\n"
                     "    object TitleBand1: TQRBand\n"
                     "      Flavour = 'sweet'\n"
                     "      BandType = rbTitle\n"
                     "    end\n"
                     "  end\n"
                     "end\n");
    TScriptedDialogHandler dialogs;
    dialogs.AnswerMessage(answer, QStringLiteral("Flavour"));
    // Cancel ends the reading, and a second message then reports that the file cannot be opened.
    // After OK there is no such message, so its answer is scripted only for the failing row.
    if (!loaded)
        dialogs.AnswerMessage(mrOk, QStringLiteral("cannot be opened"));
    TfrmKelDesign* form = m_files.NewWindow();
    QCOMPARE(form->LoadFromFile(file), loaded);
    QCOMPARE(dialogs.Problems(), QStringList());
    QCOMPARE(dialogs.Requests().first().message.caption, QStringLiteral("???"));
    auto* band = child<TQRBand>(form, "TitleBand1");
    QCOMPARE(band != nullptr, loaded);
    if (band)
        QCOMPARE(band->BandType(), rbTitle);
}

void TestReportFile::longErrorMessagesAreCut_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("shownInFull");
    // The limit lies between these two lengths. From 512 characters on, the message is replaced as
    // a whole by the fixed text "To Long" and not shortened.
    QTest::newRow("511 characters are shown") << 511 << true;
    QTest::newRow("512 characters are not") << 512 << false;
}

void TestReportFile::longErrorMessagesAreCut()
{
    QFETCH(int, length);
    QFETCH(bool, shownInFull);
    TScriptedDialogHandler dialogs;
    dialogs.AnswerMessage(mrOk);
    // The reader gets nothing but the stream signature, because ReaderError is called directly and
    // nothing is read. `handled` starts as false, so the check after the call proves that the
    // answer OK set it.
    TKelReader reader(QByteArray("TPF0"));
    bool handled = false;
    const QString message(length, QLatin1Char('m'));
    reader.ReaderError(reader, message, handled);
    QVERIFY(handled);
    QCOMPARE(dialogs.MessageTexts().value(0), shownInFull ? message : QStringLiteral("To Long"));
}

void TestReportFile::moreControlsThanCanBeShownAreRefused_data()
{
    QTest::addColumn<QList<int>>("perBand");
    // What the refusal says; empty when the report opens.
    QTest::addColumn<QString>("message");
    const QString limits = QStringLiteral("this program shows at most 1000 controls on one band "
                                          "or on the report itself, and 20000 in one report");
    QTest::newRow("a band at its most") << QList<int>{1000} << QString();
    QTest::newRow("a band one over")
        << QList<int>{1001} << "DetailBand1 holds more than 1000 controls: " + limits;
    QTest::newRow("a later band one over")
        << QList<int>{3, 1001} << "DetailBand2 holds more than 1000 controls: " + limits;
    // The 1001 bands are empty. The one container over its limit is the report itself, which is
    // why the message names QuickRep and not a band.
    QTest::newRow("more bands than the report may hold")
        << QList<int>(1001, 0) << "QuickRep holds more than 1000 controls: " + limits;
    // The report, 20 bands and their labels: 20,000 controls.
    QList<int> most(19, 999);
    // 19 bands with 999 labels and one with 998 hold 19979 labels. The 20 bands and the report
    // bring that to 20000, while no band comes near its own limit of 1000. One more label in the
    // last band gives 20001, so the total alone is what refuses it.
    most << 998;
    QTest::newRow("a report at its most") << most << QString();
    most.last() = 999;
    QTest::newRow("a report one over")
        << most << "The report holds more than 20000 controls: " + limits;
}

void TestReportFile::moreControlsThanCanBeShownAreRefused()
{
    QFETCH(QList<int>, perBand);
    QFETCH(QString, message);
    const QString file = m_files.Path(QStringLiteral("many.KTX"));
    writeBytes(file, BenchSupport::ManyLabelsReport(perBand));
    TScriptedDialogHandler dialogs;
    TfrmKelDesign* form = m_files.NewWindow();
    const bool opened = form->LoadFromFile(file);
    QCOMPARE(opened, message.isEmpty());
    if (!opened) {
        // One message and no more: the refusal must not be followed by a second, general failure
        // message.
        QCOMPARE(dialogs.MessageTexts().size(), 1);
        QVERIFY2(dialogs.MessageTexts().first().contains(message),
                 qPrintable(dialogs.MessageTexts().first()));
        // Nothing of it is left to be shown.
        QCOMPARE(form->ComponentCount(), 1);
        QVERIFY(form->Report && form->Report->ComponentCount() == 0);
        QVERIFY(form->FileName.isEmpty());
        return;
    }
    QCOMPARE(dialogs.MessageTexts(), QStringList());
    QCOMPARE(form->ComponentCount(),
             1 + perBand.size() + std::accumulate(perBand.begin(), perBand.end(), 0));
    // It paints, and again with every control of its fullest band selected, each with its
    // handles beside it.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QCoreApplication::processEvents();
    QVERIFY(!form->grab().isNull());
    auto* band = child<TQRBand>(form, "DetailBand1");
    QVERIFY(band);
    // The list is copied before anything is selected. Selecting a label adds handles to the same
    // band, which would change the child list while the loop walks through it.
    const QObjectList controls = band->children();
    for (QObject* c : controls)
        if (auto* label = qobject_cast<TQRLabel*>(c))
            form->Selection->Append(label);
    // The first band is the fullest in both rows that get this far, with 1000 and 999 labels.
    QCOMPARE(form->Selection->Count(), perBand.first());
    // The handles are children of the band next to the labels, at least eight for each selected
    // control. With 1000 labels the band must hold more than 8000 children.
    QVERIFY(band->children().size() > 8 * perBand.first());
    QCoreApplication::processEvents();
    QVERIFY(!form->grab().isNull());
}

void TestReportFile::clashingNamesAreRenamedByClass()
{
    TfrmKelDesign* form = m_files.NewWindow();
    auto* title = new TQRLabel(form);
    title->SetName(QStringLiteral("Title"));
    auto* orders = new TTable(form);
    orders->SetName(QStringLiteral("Orders"));
    (new TTable(form))->SetName(QStringLiteral("Table1"));
    (new TQRLabel(form))->SetName(QStringLiteral("QRLabel3"));
    // Clashes renamed one after another take the lowest numbers free, past those taken.
    const QByteArray text = "object Title: TQRLabel\n  Caption = 'pasted'\nend\n"
                            "object Orders: TTable\nend\n"
                            "object Fresh: TQRLabel\nend\n"
                            "object Title: TQRLabel\nend\n"
                            "object Title: TQRLabel\nend\n"
                            "object QRLabel5: TQRLabel\nend\n"
                            "object Fresh: TQRLabel\nend\n";
    QByteArray binary;
    // ObjectTextToBinary converts the one object that starts at `at`, appends it and returns where
    // the next begins, so the loop runs once per object. The zero byte added afterwards closes the
    // list that ReadComponents goes through.
    for (qsizetype at = 0; at < text.size();)
        at = ObjectTextToBinary(text, at, binary);
    binary.append('\0');
    TKelReader reader(binary);
    QStringList names;
    reader.ReadComponents(form, form->Report,
                          [&names](TComponent* component) { names.append(component->Name()); });
    // A new name is the class name without its T and the lowest free number. Title becomes
    // QRLabel1, and Orders becomes Table2 because Table1 exists. The next two Titles take 2 and 4,
    // as 3 is in use. QRLabel5 is free and kept, which leaves 6 for the second Fresh. The first
    // Fresh clashes with nothing.
    QCOMPARE(names, QStringList({"QRLabel1", "Table2", "Fresh", "QRLabel2", "QRLabel4", "QRLabel5",
                                 "QRLabel6"}));
    // The component that was there first keeps its name; only the incoming one is renamed.
    QCOMPARE(title->Name(), QStringLiteral("Title"));
    QCOMPARE(child<TQRLabel>(form, "QRLabel1")->Caption(), QStringLiteral("pasted"));
}

void TestReportFile::headerModuleIsFoundBesideTheReportFirst_data()
{
    QTest::addColumn<bool>("beside");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("expected"); // relative to the test folder; "" = loader not called
    QTest::newRow("beside the report") << true << true << "elsewhere/DM1.KDM"
                                       << "reports/DM1.KDM";
    // The file part must be cut off after the last backslash as well, so that a path stored in
    // that style still leads to DM1.KDM in the report's folder.
    QTest::newRow("beside, stored with backslashes") << true << false << "C:\\old\\place\\DM1.KDM"
                                                     << "reports/DM1.KDM";
    QTest::newRow("as stored") << false << true << "elsewhere/DM1.KDM"
                               << "elsewhere/DM1.KDM";
    QTest::newRow("nowhere") << false << false << "elsewhere/DM1.KDM"
                             << "";
    QTest::newRow("not a data-module file") << false << true << "elsewhere/DM1.txt"
                                            << "";
}

void TestReportFile::headerModuleIsFoundBesideTheReportFirst()
{
    QFETCH(bool, beside);
    QFETCH(bool, stored);
    QFETCH(QString, storedName);
    QFETCH(QString, expected);
    QDir(m_files.Folder()).mkpath(QStringLiteral("reports"));
    QDir(m_files.Folder()).mkpath(QStringLiteral("elsewhere"));
    // A path with backslashes goes into the header exactly as written; the others are made
    // absolute inside the test folder.
    const QString storedPath =
        storedName.contains(QLatin1Char('\\')) ? storedName : m_files.Path(storedName);
    // All rows use the same folder, so a module file left by an earlier row would be found in a
    // row that expects none.
    QFile::remove(m_files.Path(QStringLiteral("reports/DM1.KDM")));
    QFile::remove(m_files.Path(QStringLiteral("elsewhere/DM1.KDM")));
    QFile::remove(m_files.Path(QStringLiteral("elsewhere/DM1.txt")));
    if (beside)
        writeBytes(m_files.Path(QStringLiteral("reports/DM1.KDM")),
                   "object DM1: TKelDataModule\nend\n");
    if (stored && !storedName.contains(QLatin1Char('\\')))
        writeBytes(storedPath, "object DM1: TKelDataModule\nend\n");

    const QString file = m_files.Path(QStringLiteral("reports/report.KTX"));
    writeBytes(file, ReportFileHeadBytes(QStringLiteral("DM1"), storedPath) +
                         "object frmKelDesign: TfrmKelDesign\nend\n");
    QStringList calls;
    // Stands in for the real loader: it notes its arguments and reports success for the owner
    // Application without creating a module. The report still opens, as its stream has no
    // DataModule property to resolve.
    DataModuleLoader = [&calls](TComponent* owner, const QString& dir, const QString& name) {
        calls.append(dir + QLatin1Char('|') + name);
        return owner == Application;
    };
    TScriptedDialogHandler dialogs;
    TfrmKelDesign* form = m_files.NewWindow();
    QCOMPARE(form->LoadFromFile(file), !expected.isEmpty());
    if (expected.isEmpty()) {
        // When no usable file is found the loader is not called at all; the search fails before
        // it. A file without the .KDM extension counts as not found even though it exists.
        QCOMPARE(calls, QStringList());
        QVERIFY(dialogs.MessageTexts().value(0).contains(QStringLiteral("was not found")));
    } else {
        // The folder argument arrives empty and the name argument carries the full path, so the
        // noted call is "|" followed by that path.
        QCOMPARE(calls, QStringList(QLatin1Char('|') + m_files.Path(expected)));
    }

    // A module that is loaded already is used as it is.
    TKelDataModule* module = everything::makeModule(Application, QStringLiteral("dm1"));
    m_modules.append(module);
    calls.clear();
    // The module is called "dm1" and the header says "DM1", so the name is matched without regard
    // to case. Even the rows whose module file is nowhere to be found open now, and the loader
    // stays unused.
    QVERIFY(m_files.NewWindow()->LoadFromFile(file));
    QCOMPARE(calls, QStringList());
}

void TestReportFile::headerNamingSomethingElseIsRefused()
{
    TfrmKelDesign* other = m_files.NewWindow();
    other->SetName(QStringLiteral("Taken"));
    const QString file = m_files.Path(QStringLiteral("taken.KRP"));
    // The stream after the header is only its signature. The single message expected below is
    // about the name, so the header must be refused before the stream is read.
    writeBytes(file, ReportFileHeadBytes(QStringLiteral("Taken"), m_files.Path("x.KDM")) + "TPF0");
    TScriptedDialogHandler dialogs;
    TfrmKelDesign* form = m_files.NewWindow();
    QVERIFY(!form->LoadFromFile(file));
    QCOMPARE(dialogs.MessageTexts(),
             QStringList("DataModule Taken not loaded.\nObject with the same name already loaded"));
}

void TestReportFile::defaultLoaderReadsTheModuleFile()
{
    const QString moduleFile = m_files.Path(QStringLiteral("Shop.KDM"));
    {
        // The module has no owner here, and both it and the window are deleted before the block
        // ends. With nothing named Shop left in memory, the load below has to go through the
        // module file.
        TKelDataModule* module = everything::makeModule(nullptr, QStringLiteral("Shop"));
        writeModuleFile(module, moduleFile);
        // The header of the report stores this path, which is how the file is found again later.
        module->FileName = moduleFile;
        TfrmKelDesign* form = m_files.NewWindow();
        everything::fill(form, module);
        QVERIFY(form->SaveToFile(m_files.Path(QStringLiteral("shop.KTX"))));
        delete form;
        delete module;
    }
    TScriptedDialogHandler dialogs;
    TfrmKelDesign* form = m_files.NewWindow();
    QVERIFY(form->LoadFromFile(m_files.Path(QStringLiteral("shop.KTX"))));
    QCOMPARE(dialogs.MessageTexts(), QStringList());
    auto* module = qobject_cast<TKelDataModule*>(form->DataModule->object());
    QVERIFY(module);
    // The loader gave the module to Application, so it outlives the window. Listing it here lets
    // cleanup delete it before the next test.
    m_modules.append(module);
    QCOMPARE(module->Owner(), static_cast<TComponent*>(Application));
    QCOMPARE(module->FileName, moduleFile);
    QCOMPARE(child<TQRDBText>(form, "CompanyText")->DataSet(),
             child<TDataSet>(module, "Customers"));
    // This reference lies wholly inside the module file, unlike the one before it, which crosses
    // from the report into the module.
    QCOMPARE(child<TDataSource>(module, "CustomersSource")->DataSet(),
             child<TDataSet>(module, "Customers"));
}

void TestReportFile::damagedModuleFilesAreNotKept_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("no component text") << QByteArray("this is not { a module") << "";
    QTest::newRow("a report, not a module")
        << QByteArray("object frmKelDesign: TfrmKelDesign\nend\n") << "not a data module";
    QTest::newRow("unknown class inside, cut short")
        << QByteArray("object DM: TKelDataModule\n  object X: TNoSuchThing\n    Tag = 1\n") << "";
    QTest::newRow("cut short") << QByteArray("object DM: TKelDataModule\n  object T: TTable\n")
                               << "";
}

void TestReportFile::damagedModuleFilesAreNotKept()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString file = m_files.Path(QStringLiteral("damaged.KDM"));
    writeBytes(file, content);
    TScriptedDialogHandler dialogs;
    // A module is created under Application while it is being read. The unchanged count shows that
    // a failed read takes the half-built module away again.
    const int before = Application->ComponentCount();
    QVERIFY(!LoadDataModuleFile(Application, QString(), file));
    QCOMPARE(Application->ComponentCount(), before);
    QVERIFY(dialogs.MessageTexts().join('\n').contains(message));
    QVERIFY(!dialogs.MessageTexts().isEmpty());
}

void TestReportFile::streamedActiveIsNotHonoured()
{
    TfrmKelDesign* saved = m_files.NewWindow();
    everything::fill(saved);
    const QString file = m_files.Path(QStringLiteral("active.KTX"));
    QVERIFY(saved->SaveToFile(file));
    QByteArray text = fileBytes(file);
    const qsizetype at = text.indexOf("object Orders: TTable\n");
    // The insertion point is computed from this position, so a missing object line has to stop the
    // test here. The new line goes directly behind the object line and becomes the first property
    // of Orders.
    QVERIFY(at >= 0);
    text.insert(at + qsizetype(strlen("object Orders: TTable\n")), "    Active = True\n");
    writeBytes(file, text);
    TScriptedDialogHandler dialogs;
    TfrmKelDesign* read = m_files.NewWindow();
    QVERIFY(read->LoadFromFile(file));
    QVERIFY(!child<TTable>(read, "Orders")->Active());
    // The property is passed over silently, unlike an unknown one, which brings up a question.
    QCOMPARE(dialogs.MessageTexts(), QStringList());
}

void TestReportFile::failedSaveKeepsFileAndWindow_data()
{
    QTest::addColumn<QString>("how");
    // Tests run as root, whom a read-only folder does not stop; these stop everyone.
    QTest::newRow("the target is a folder") << "folder";
    QTest::newRow("the target's parent is a file") << "parent";
    QTest::newRow("the header cannot be written") << "header";
}

void TestReportFile::failedSaveKeepsFileAndWindow()
{
    QFETCH(QString, how);
    TKelDataModule* module = everything::makeModule(Application, QStringLiteral("DataModule1"));
    m_modules.append(module);
    TfrmKelDesign* form = m_files.NewWindow();
    everything::fill(form, module);
    const QString good = m_files.Path(QStringLiteral("good.KTX"));
    // This first save supplies both the bytes and the FileName that the failed save must leave
    // alone.
    QVERIFY(form->SaveToFile(good));
    const QByteArray before = fileBytes(good);
    auto* label = child<TQRLabel>(form, "EndLabel");
    label->SetCaption(QStringLiteral("changed"));
    form->SetModified();
    form->Selection->AddControl(label);

    QString target = good;
    if (how == QLatin1String("folder")) {
        target = m_files.Path(QStringLiteral("folder.KTX"));
        QDir(m_files.Folder()).mkpath(QStringLiteral("folder.KTX"));
    } else if (how == QLatin1String("parent")) {
        // A plain file sits where the path needs a folder, so nothing can be created below it.
        writeBytes(m_files.Path(QStringLiteral("plain")), "x");
        target = m_files.Path(QStringLiteral("plain/report.KTX"));
    } else {
        // The header keeps the length of this name in 16 bits, which end at 65535, so 70000
        // characters cannot be stored. The target is still the good file, and the byte comparison
        // below shows that the failure did not damage it.
        module->FileName = QString(70000, QLatin1Char('x'));
    }
    TScriptedDialogHandler dialogs;
    dialogs.AnswerMessage(mrOk);
    QVERIFY(!form->SaveToFile(target));
    QCOMPARE(dialogs.MessageTexts().size(), 1);
    QCOMPARE(fileBytes(good), before);
    QVERIFY(form->Modified);
    QCOMPARE(form->FileName, good);
    // The star in the title goes with the Modified flag: the change to the label is still unsaved.
    QVERIFY(form->windowTitle().endsWith(QLatin1Char('*')));
    // The window is whole again: status line, scroll area, report inside it, handles.
    QVERIFY(form->Status && form->ReportOwner);
    QCOMPARE(form->Report->parentWidget(), form->ReportParentWidget());
    QCOMPARE(form->Selection->Count(), 1);
    QCOMPARE(form->Selection->ControlAt(0), label);
}

void TestReportFile::failedSaveAsReturnsToTheDialog()
{
    TfrmKelDesign* form = m_files.NewWindow();
    everything::fill(form, nullptr);
    form->SetModified();
    QDir(m_files.Folder()).mkpath(QStringLiteral("taken.KTX"));
    const QString good = m_files.Path(QStringLiteral("second-try.KTX"));
    TScriptedDialogHandler dialogs;
    // A folder of that name: the replace question, then the failure and the dialog again.
    dialogs.AnswerFile(m_files.Path(QStringLiteral("taken.KTX")));
    // The question about replacing comes up for a folder too. Only after Yes does the save fail
    // and the dialog return for the second name.
    dialogs.AnswerMessage(mrYes, QStringLiteral("already exists"));
    dialogs.AnswerMessage(mrOk, QStringLiteral("cannot be saved"));
    dialogs.AnswerFile(good);
    QVERIFY(form->SaveAs());
    QCOMPARE(dialogs.Problems(), QStringList());
    // No answer left over means that both questions and both file dialogs really took place, in
    // addition to no unexpected one appearing.
    QCOMPARE(dialogs.PendingAnswers(), 0);
    QCOMPARE(form->FileName, good);
    QVERIFY(!form->Modified);
    QVERIFY(QFileInfo::exists(good));
}

void TestReportFile::globalLookupFindsApplicationComponentsFirst()
{
    TKelDataModule* module = everything::makeModule(Application, QStringLiteral("Lookup1"));
    m_modules.append(module);
    // Both lookups ignore case and lead to the same module. A name that is unknown or empty gives
    // null.
    QCOMPARE(KelFindGlobalComponent(QStringLiteral("LOOKUP1")), static_cast<TComponent*>(module));
    QCOMPARE(FindGlobalComponent(QStringLiteral("lookup1")), static_cast<TComponent*>(module));
    QCOMPARE(KelFindGlobalComponent(QStringLiteral("NoSuchModule")), nullptr);
    QCOMPARE(KelFindGlobalComponent(QString()), nullptr);
}

QTEST_MAIN(TestReportFile)
#include "tst_reportfile.moc"
