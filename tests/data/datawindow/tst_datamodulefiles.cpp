// Data-module files from the data window: a KDM round trip, Save and Save As, the close question
// of a changed module, a failed write, and a report that names a module not yet loaded.

#include "../../filebytes.h"
#include "datawindowfixture.h"

#include "design/reportfile.h"
#include "platform/db/field.h"
#include "platform/db/params.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>

namespace {

// Carries out pending deleteLater() calls now. With no event loop running, processEvents() would
// leave them waiting, and a QPointer to a closed window would still be set. Call it after Close()
// and before asking whether the window survived.
void processDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Walks the application's components and leaves out data windows that belong to a report. The
// result keeps component order, which lets a test tell the earlier window from the later one.
QList<TfrmKelDataBase*> moduleWindows()
{
    QList<TfrmKelDataBase*> windows;
    for (TComponent* component : ApplicationComponents())
        if (auto* window = dynamic_cast<TfrmKelDataBase*>(component);
            window && window->IsDataModule())
            windows.append(window);
    return windows;
}

// Files may grow no larger than `bytes` while it lives (a write past it fails, as on a full
// disk); root is bound by it too.
class TFileSizeLimit
{
public:
    // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write returns an error instead, and the saving code gets to handle it.
    explicit TFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back first and the handler second; the other way round, a write in between
    // could still end the process.
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

} // namespace

// Each test makes its own TDataWindowFixture, so windows and prepared dialog answers are not
// carried over. The folder is shared, and init() clears its files.
class TestDataModuleFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        InitializeUnits();
    }
    // Runs before each test and before each data row. Only files directly in the folder are
    // removed; the modules subfolder made by a later test stays.
    void init()
    {
        for (const QString& entry : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(path(entry));
    }

    void aModuleFileKeepsTablesQueriesSourcesFieldsAndLinks();
    void theCloseQuestionOfAChangedModule();
    void yesWithoutAFileNameKeepsTheWindowOpen();
    void saveAsThenCancelKeepsTheOldName();
    void aFailedSaveLeavesTheOldFileAndTheMarks();
    void aReportThatNoLongerFitsLeavesItsOldFile();
    void loadingAMissingFileChangesNothing();
    void aReportNamingAnUnloadedModuleOpensItHidden_data();
    void aReportNamingAnUnloadedModuleOpensItHidden();
    void aModuleThatCannotBeFoundLeavesNoWindow();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestDataModuleFiles::aModuleFileKeepsTablesQueriesSourcesFieldsAndLinks()
{
    TDataWindowFixture fixture;
    TfrmKelDataBase* window = TDataWindowFixture::ModuleWindow();
    TComponent* module = window->DataOwner.get();
    // The buttons name the data sets Table1, Table2 and Query1 and give each one a data source,
    // which the links below and the DataSource1 to DataSource3 check depend on.
    window->btnTable->click();
    window->btnTable->click();
    window->btnQuery->click();
    auto* customers = dynamic_cast<TTable*>(module->FindComponent("Table1"));
    auto* orders = dynamic_cast<TTable*>(module->FindComponent("Table2"));
    auto* query = dynamic_cast<TQuery*>(module->FindComponent("Query1"));
    customers->SetDatabaseName(QStringLiteral("DEMO"));
    customers->SetTableName(QStringLiteral("Customers"));
    customers->SetIndexName(QStringLiteral("ByCompany"));
    orders->SetDatabaseName(QStringLiteral("DEMO"));
    orders->SetTableName(QStringLiteral("Orders"));
    orders->SetIndexName(QStringLiteral("ByCustomer"));
    // Starts a chain: orders follows customers, and the query follows orders. Each link refers to
    // another component of the same module, so loading has to connect the newly made objects with
    // each other.
    orders->SetMasterSource(FindDataSourceOf(customers));
    orders->SetMasterFields(QStringLiteral("CustNo"));
    query->SetDatabaseName(QStringLiteral("DEMO"));
    query->SetSQL({QStringLiteral("SELECT * FROM Orders WHERE CustNo = :CustNo")});
    // The parameter is found by the name used in the SQL, so the text has to be set first.
    query->ParamByName(QStringLiteral("CustNo"))->SetAsInteger(1001);
    query->SetDataSource(FindDataSourceOf(orders));
    // The module owns the field while the table only uses it, which is why it is found later
    // through the module's FindComponent().
    auto* field = new TStringField(module);
    field->SetName(QStringLiteral("Table1_Company"));
    field->SetFieldName(QStringLiteral("Company"));
    field->SetDataSet(customers);
    field->SetDisplayLabel(QStringLiteral("Firm"));
    auto* key = new TIntegerField(module);
    key->SetName(QStringLiteral("Table1_CustNo"));
    key->SetFieldName(QStringLiteral("CustNo"));
    key->SetDataSet(customers);
    const QString file = path(QStringLiteral("Sales.KDM"));
    // The answer has no extension, yet the window must end up with Sales.KDM, so the save has to
    // add it.
    fixture.dialogs.AnswerFile(path(QStringLiteral("Sales")));
    QVERIFY(window->Save());
    QCOMPARE(window->GetFileName(), file);
    QVERIFY(!window->FModified);
    // Deleted before loading, so nothing can link to the old components and the name DM is free
    // again; a second open module would be called DM1.
    delete window;

    TfrmKelDataBase* loaded = TDataWindowFixture::ModuleWindow();
    QVERIFY(loaded->LoadFromFile(file));
    QCOMPARE(fixture.dialogs.MessageTexts(), QStringList());
    TComponent* read = loaded->DataOwner.get();
    QCOMPARE(read->Name(), QStringLiteral("DM"));
    QCOMPARE(loaded->GetFileName(), file);
    QVERIFY(!loaded->FModified);
    QCOMPARE(NodeTexts(loaded), QStringList({"Table1", "Table2", "Query1"}));
    QCOMPARE(NamesOf<TDataSource>(read),
             QStringList({"DataSource1", "DataSource2", "DataSource3"}));
    auto* customers2 = dynamic_cast<TTable*>(read->FindComponent("Table1"));
    auto* orders2 = dynamic_cast<TTable*>(read->FindComponent("Table2"));
    auto* query2 = dynamic_cast<TQuery*>(read->FindComponent("Query1"));
    QVERIFY(customers2 && orders2 && query2);
    QCOMPARE(customers2->IndexName(), QStringLiteral("ByCompany"));
    // Compared by address: the master source must be the one belonging to the loaded Table1.
    QCOMPARE(orders2->MasterSource(), FindDataSourceOf(customers2));
    QCOMPARE(orders2->MasterFields(), QStringLiteral("CustNo"));
    QCOMPARE(query2->DataSource(), FindDataSourceOf(orders2));
    QCOMPARE(query2->SQL(), QStringList({"SELECT * FROM Orders WHERE CustNo = :CustNo"}));
    QCOMPARE(query2->ParamByName(QStringLiteral("CustNo"))->AsInteger(), 1001);
    // The type has to come back along with the value, not just a text that converts to 1001.
    QCOMPARE(query2->ParamByName(QStringLiteral("CustNo"))->DataType(), ftInteger);
    auto* field2 = dynamic_cast<TStringField*>(read->FindComponent("Table1_Company"));
    QVERIFY(field2);
    QCOMPARE(field2->DataSet(), customers2);
    QCOMPARE(field2->DisplayLabel(), QStringLiteral("Firm"));
    // And what was read opens: the master-detail chain works from the file.
    customers2->Open();
    orders2->Open();
    QVERIFY(orders2->RecordCount() > 0);
    // Both tables stand on their first record, so equal numbers show that the detail was limited
    // to the master's customer.
    QCOMPARE(orders2->FieldByName("CustNo")->AsInteger(),
             customers2->FieldByName("CustNo")->AsInteger());
}

void TestDataModuleFiles::theCloseQuestionOfAChangedModule()
{
    TDataWindowFixture fixture;
    // Takes the name DM, so the window under test becomes DM1 and the question must show that
    // name.
    TfrmKelDataBase::CreateDataModule(ApplicationOwner());
    QPointer<TfrmKelDataBase> window = TDataWindowFixture::ModuleWindow();
    QCOMPARE(window->GetDataModuleName(), QStringLiteral("DM1"));
    // Unchanged: no question.
    QVERIFY(window->FormCloseQuery());
    QVERIFY(fixture.dialogs.Requests().isEmpty());
    window->btnTable->click();
    const QString question = QStringLiteral("Datamodule DM1 has changed.\nSave ?");
    // Answers are prepared in advance and used in order, one for each question. Two refused closes
    // need two of them, and show that the question is asked again each time.
    fixture.dialogs.AnswerMessage(mrCancel, question).AnswerMessage(mrCancel, question);
    QVERIFY(!window->Close());
    QVERIFY(!window->Close());
    // If a cancelled close had still scheduled the window for deletion, it would be gone after
    // this.
    processDeletes();
    QVERIFY(window && window->isVisible());
    QCOMPARE(fixture.dialogs.MessageTexts(), QStringList({question, question}));
    QCOMPARE(fixture.dialogs.Requests().first().message.caption, QStringLiteral("DataModule"));
    QCOMPARE(fixture.dialogs.Requests().first().message.buttons, mbYesNoCancel);
    // No closes and loses the changes.
    fixture.dialogs.AnswerMessage(mrNo, question);
    QVERIFY(window->Close());
    processDeletes();
    // The QPointer clears itself when the window is deleted, so it can be tested safely here.
    QVERIFY(!window);
    QCOMPARE(fixture.dialogs.Problems(), QStringList());
}

void TestDataModuleFiles::yesWithoutAFileNameKeepsTheWindowOpen()
{
    TDataWindowFixture fixture;
    QPointer<TfrmKelDataBase> window = TDataWindowFixture::ModuleWindow();
    window->btnQuery->click();
    // Yes starts a save, which has no file name and asks for one. Cancelling that dialog makes the
    // save fail, and a failed save must stop the close.
    fixture.dialogs.AnswerMessage(mrYes).CancelFile();
    QVERIFY(!window->Close());
    processDeletes();
    QVERIFY(window);
    QCOMPARE(fixture.dialogs.Requests().last().file.defaultExt, QStringLiteral("KDM"));
    QCOMPARE(fixture.dialogs.Requests().last().file.filter,
             QStringLiteral("Kelmar DataModule|*.KDM"));
    QVERIFY(window->FModified);
    // Yes with a name saves and closes.
    fixture.dialogs.AnswerMessage(mrYes).AnswerFile(path(QStringLiteral("Kept.KDM")));
    QVERIFY(window->Close());
    processDeletes();
    QVERIFY(!window);
    QVERIFY(fileBytes(path(QStringLiteral("Kept.KDM"))).contains("Query1: TQuery"));
}

void TestDataModuleFiles::saveAsThenCancelKeepsTheOldName()
{
    TDataWindowFixture fixture;
    TfrmKelDataBase* window = TDataWindowFixture::ModuleWindow();
    const QString file = path(QStringLiteral("First.KDM"));
    fixture.dialogs.AnswerFile(file);
    QVERIFY(window->Save());
    fixture.dialogs.CancelFile();
    window->SaveAs();
    QCOMPARE(window->GetFileName(), file);
    // The next Save writes to the old file at once.
    window->btnTable->click();
    // The number of dialogs so far; the same number after Save() shows that nothing was asked.
    const qsizetype asked = fixture.dialogs.Requests().size();
    QVERIFY(window->Save());
    QCOMPARE(fixture.dialogs.Requests().size(), asked);
    QVERIFY(fileBytes(file).contains("Table1: TTable"));
    QVERIFY(!window->FModified);
    // Save As to another name moves the window to it and puts the old file in the recent list.
    const QString second = path(QStringLiteral("Second.KDM"));
    fixture.dialogs.AnswerFile(second);
    window->SaveAs();
    QCOMPARE(window->GetFileName(), second);
    // value(0) gives an empty string for an empty list, so a missing entry fails the comparison
    // instead of stopping the program.
    QCOMPARE(fixture.main->DataModuleFiles.value(0), file);
}

void TestDataModuleFiles::aFailedSaveLeavesTheOldFileAndTheMarks()
{
    TDataWindowFixture fixture;
    QPointer<TfrmKelDataBase> window = TDataWindowFixture::ModuleWindow();
    const QString file = path(QStringLiteral("Small.KDM"));
    fixture.dialogs.AnswerFile(file);
    QVERIFY(window->Save());
    // The exact bytes, compared after each failed save below.
    const QByteArray before = fileBytes(file);
    // Enough added that the new file no longer fits under the limit.
    for (int i = 0; i < 40; ++i)
        window->btnQuery->click();
    QVERIFY(window->FModified);
    {
        // The limit applies to each file. The old contents plus 64 bytes would still fit, but
        // forty more queries do not, so the write breaks off partway.
        const TFileSizeLimit limit(rlim_t(before.size()) + 64);
        fixture.dialogs.AnswerMessage(mrOk, QStringLiteral("cannot be saved"));
        QVERIFY2(!window->Save(), qPrintable(QString::number(before.size()) + " -> " +
                                             QString::number(fileBytes(file).size())));
        // Equal bytes mean that the old file was neither emptied nor partly overwritten by the
        // failed attempt.
        QCOMPARE(fileBytes(file), before);
        QVERIFY(window->FModified);
        QCOMPARE(window->GetFileName(), file);
        // Save As to a new name: neither the name nor the mark changes.
        const QString other = path(QStringLiteral("Other.KDM"));
        fixture.dialogs.AnswerFile(other).AnswerMessage(mrOk, QStringLiteral("cannot be saved"));
        window->SaveAs();
        QCOMPARE(window->GetFileName(), file);
        // A failed save under a new name must not leave a partial file behind.
        QVERIFY(!QFile::exists(other));
        // Yes in the close question with a failing save keeps the window and its changes.
        fixture.dialogs.AnswerMessage(mrYes).AnswerMessage(mrOk, QStringLiteral("cannot be saved"));
        QVERIFY(!window->Close());
        processDeletes();
        QVERIFY(window && window->FModified);
        QCOMPARE(fileBytes(file), before);
    }
    // The limit is lifted here. No answer may be left over, since that would mean an expected
    // dialog never came.
    QCOMPARE(fixture.dialogs.PendingAnswers(), 0);
    QCOMPARE(fixture.dialogs.Problems(), QStringList());
    // The same window saves normally now, so the failures cost it none of its changes.
    QVERIFY(window->Save());
    // Forty clicks made Query1 to Query40; finding the last one shows that the additions reached
    // the file.
    QVERIFY(fileBytes(file).contains("Query40: TQuery"));
}

void TestDataModuleFiles::aReportThatNoLongerFitsLeavesItsOldFile()
{
    TDataWindowFixture fixture;
    TfrmKelDesign* design = fixture.NewDesignWindow();
    const QString file = path(QStringLiteral("Report.KTX"));
    QVERIFY(design->SaveToFile(file));
    const QByteArray before = fileBytes(file);
    // The report's own data window: tables added here are written into the report file and make it
    // outgrow the limit.
    TfrmKelDataBase* window = dynamic_cast<TfrmKelDataBase*>(design->DataForm.data());
    for (int i = 0; i < 20; ++i)
        window->btnTable->click();
    // Stays in force until the test returns. It is destroyed before the fixture, which was
    // declared earlier, so the windows are torn down under the normal limit.
    const TFileSizeLimit limit(rlim_t(before.size()) + 64);
    fixture.dialogs.AnswerMessage(mrOk);
    QVERIFY(!design->SaveToFile(file));
    QCOMPARE(fileBytes(file), before);
    // The report still counts as changed, so the unsaved tables are not taken for saved ones.
    QVERIFY(design->Modified);
}

void TestDataModuleFiles::loadingAMissingFileChangesNothing()
{
    TDataWindowFixture fixture;
    TfrmKelDataBase* window = TDataWindowFixture::ModuleWindow();
    window->btnTable->click();
    fixture.dialogs.AnswerMessage(mrOk, QStringLiteral("was not found"));
    QVERIFY(!window->LoadFromFile(path(QStringLiteral("Missing.KDM"))));
    // The name and the tree are as before, so a load that fails this early must not have cleared
    // the module first.
    QCOMPARE(window->GetDataModuleName(), QStringLiteral("DM"));
    QCOMPARE(NodeTexts(window), QStringList({"Table1"}));
    QVERIFY(!window->LoadFromFile(QString()));
}

// Three places where the module file may lie when the report is opened. The test compares these
// words; a value it does not know leaves the file where it was saved.
void TestDataModuleFiles::aReportNamingAnUnloadedModuleOpensItHidden_data()
{
    QTest::addColumn<QString>("movedTo");
    QTest::newRow("where it was saved") << QString();
    QTest::newRow("moved beside the report") << QStringLiteral("beside");
    QTest::newRow("moved into the program's folder") << QStringLiteral("program");
}

void TestDataModuleFiles::aReportNamingAnUnloadedModuleOpensItHidden()
{
    QFETCH(QString, movedTo);
    TDataWindowFixture fixture;
    TfrmKelmar* main = fixture.main;
    // Module A stays open throughout; module Stock is saved, used by a report, and closed.
    TfrmKelDataBase* moduleA = TDataWindowFixture::ModuleWindow();
    moduleA->btnTable->click();
    TfrmKelDataBase* stock = TDataWindowFixture::ModuleWindow();
    // Renames the module through the edit box, as a user would; the new name must apply at once.
    stock->edDMName->setText(QStringLiteral("Stock"));
    QCOMPARE(stock->GetDataModuleName(), QStringLiteral("Stock"));
    TTable* stockTable =
        DemoTable(stock->DataOwner.get(), QStringLiteral("Products"), QStringLiteral("Products"));
    // DemoTable() adds to the module directly, past the window's buttons, so the tree has to be
    // rebuilt by hand.
    stock->RefreshTree();
    QDir(m_dir.path()).mkpath(QStringLiteral("modules"));
    // The subfolder is neither the report's folder nor the program's, so the unmoved row cannot
    // pass by a search in those two places.
    const QString moduleFile = path(QStringLiteral("modules/Stock.KDM"));
    QVERIFY(stock->SaveToFile(moduleFile));
    TfrmKelDesign* design = fixture.NewDesignWindow();
    design->SetDataModule(stock->DataOwner.get());
    design->Report->SetDataSet(stockTable);
    const QString report = path(QStringLiteral("Stock report.KTX"));
    QVERIFY(design->SaveToFile(report));
    // The report goes first because it uses the module and the table that the stock window holds.
    delete design;
    delete stock;
    QString expectedFile = moduleFile;
    if (movedTo == QLatin1String("beside"))
        expectedFile = path(QStringLiteral("Stock.KDM"));
    else if (movedTo == QLatin1String("program"))
        expectedFile = QDir(QCoreApplication::applicationDirPath()).filePath("Stock.KDM");
    if (expectedFile != moduleFile) {
        // QFile::rename() does not replace an existing file, so a leftover from an earlier run
        // would make it fail.
        QFile::remove(expectedFile);
        QVERIFY(QFile::rename(moduleFile, expectedFile));
    }
    // The program's folder is outside the temporary one and is not cleared by init(). The guard
    // also runs when a failed check returns early.
    const auto cleanUp = qScopeGuard([&] {
        if (movedTo == QLatin1String("program"))
            QFile::remove(expectedFile);
    });
    // Only module A is left, so Stock can come back only by being opened from its file.
    QCOMPARE(moduleWindows().size(), 1);

    QVERIFY(main->KelOpenFile(report));
    QCOMPARE(fixture.dialogs.MessageTexts(), QStringList());
    const QList<TfrmKelDataBase*> windows = moduleWindows();
    QCOMPARE(windows.size(), 2);
    // Component order puts the older window first, so the last one is what opening the report
    // added.
    QCOMPARE(windows.first(), moduleA);
    TfrmKelDataBase* opened = windows.last();
    QCOMPARE(opened->GetDataModuleName(), QStringLiteral("Stock"));
    QVERIFY(!opened->isVisible());
    QVERIFY(!opened->FModified);
    QCOMPARE(NodeTexts(opened), QStringList({"Products"}));
    // The window must take the path where the file was found, as later saves go to that name.
    QCOMPARE(opened->GetFileName(), expectedFile);
    // The report is bound to the module the window holds, and prints from its table.
    auto* form = dynamic_cast<TfrmKelDesign*>(main->ActiveDesignForm.data());
    QVERIFY(form);
    // Compared by address: the report must use the very module in the hidden window, not a second
    // copy of it.
    QCOMPARE(form->DataModule.get(), opened->DataOwner.get());
    QCOMPARE(form->Report->DataSet(),
             dynamic_cast<TDataSet*>(opened->DataOwner->FindComponent("Products")));
    // Module A kept its table and its name, so loading Stock did not read into a window that was
    // already open.
    QCOMPARE(NodeTexts(moduleA), QStringList({"Table1"}));
    QCOMPARE(moduleA->GetDataModuleName(), QStringLiteral("DM"));
}

void TestDataModuleFiles::aModuleThatCannotBeFoundLeavesNoWindow()
{
    TDataWindowFixture fixture;
    const QString moduleFile = path(QStringLiteral("Gone.KDM"));
    QFile damaged(moduleFile);
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // The module's name and a table can be read before the text ends inside an open bracket, so
    // the failure comes after reading has begun.
    damaged.write("object Gone: TKelDataModule\n  object T: TTable\n    Bogus = (\n");
    damaged.close();
    QVERIFY(!OpenDataModuleWindow(nullptr, m_dir.path(), QStringLiteral("Gone.KDM")));
    QVERIFY(!fixture.dialogs.MessageTexts().isEmpty());
    QVERIFY(moduleWindows().isEmpty());
    // Nothing half read may stay registered under the module's name, where a later lookup would
    // find it.
    QVERIFY(!KelFindGlobalComponent(QStringLiteral("Gone")));
    // The other way to fail: there is no such file at all, and again no window may remain.
    QVERIFY(!OpenDataModuleWindow(nullptr, m_dir.path(), QStringLiteral("Nowhere.KDM")));
    QVERIFY(moduleWindows().isEmpty());
}

QTEST_MAIN(TestDataModuleFiles)
#include "tst_datamodulefiles.moc"
