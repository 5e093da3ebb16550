/*
 * Runs an editor for the tables and queries that belong to one DataOwner: a tree picks a data set
 * and a stacked panel shows it. Selection drives the flow: currentItemChanged calls FilesChange,
 * which commits the SQL memo, clears the selection state and chooses a panel by the type of the
 * object in the node's Data. The role is not stored; Module and DesignOwner cast DataOwner anew on
 * every call, so DataOwner has to be set before the tree is filled. Code that alters the tree
 * blocks its signals, and RefreshTree and DeleteDataSet then call FilesChange themselves. Adding
 * and deleting end in Modified, which passes the change on to the reports concerned.
 */
#include "data/datawindow.h"

#include "data/datasetrefs.h"
#include "design/designform.h"
#include "design/fieldlist.h"
#include "design/kelbasic.h"
#include "design/keldatamodule.h"
#include "design/language.h"
#include "design/reportfile.h"
#include "platform/components/control.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/quickrep.h"
#include "platform/resources/glyphs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Tree images: the root, a table, a query.
QIcon NodeIcon(int image)
{
    switch (image) {
    case 1:
        return GlyphIcon(QStringLiteral("DBROOT"));
    case 2:
        return GlyphIcon(QStringLiteral("TTABLE"));
    case 3:
        return GlyphIcon(QStringLiteral("TQUERY"));
    default:
        return {};
    }
}

// The names of at most a few components, for a question.
QString NameList(const QList<TComponent*>& components, TComponent* home)
{
    QStringList names;
    for (TComponent* component : components) {
        // Tested before a name is added, so exactly 8 components give 8 names and no suffix, while
        // 11 give 8 names and then "3 more".
        if (names.size() == 8) {
            names.append(QStringLiteral("%1 more").arg(components.size() - 8));
            break;
        }
        // A component that belongs to something other than `home` gets its owner's name in front,
        // since its bare name could also occur in another owner. An owner without a name adds no
        // prefix.
        const TComponent* owner = component->Owner();
        names.append(owner && owner != home && !owner->Name().isEmpty()
                         ? owner->Name() + QLatin1Char('.') + component->Name()
                         : component->Name());
    }
    return names.join(QStringLiteral(", "));
}

} // namespace

TfrmKelDataBase::TfrmKelDataBase(TComponent* owner) : TCustomKelDBForm(owner)
{
    setObjectName(QStringLiteral("frmKelDataBase"));
    // The widgets come first: Language1Init writes to the buttons and labels, and FormCreate fills
    // the two database boxes. OnInit is likewise set before Loaded, so that the handler is in
    // place by then.
    BuildForm();
    Language1 = new TLanguage(this);
    Language1->SetName(QStringLiteral("Language1"));
    Language1->OnInit = [this](TComponent*) { Language1Init(); };
    Language1->Loaded();
    FormCreate();
}

TfrmKelDataBase::~TfrmKelDataBase()
{
    // Nothing may reach the panels while the data sets go.
    FNode = nullptr;
    RootNode = nullptr;
    // A blocked tree cannot emit currentItemChanged, which would run FilesChange on a window that
    // is being taken down.
    if (Files)
        Files->blockSignals(true);
    BeforeDestruction();
}

void TfrmKelDataBase::BuildForm()
{
    SetHelpContext(1130);
    setWindowFlags(Qt::Window);
    Files = new QTreeWidget;
    Files->setObjectName(QStringLiteral("Files"));
    Files->setHeaderHidden(true);
    Files->setIndentation(19);
    Files->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Files->setMinimumWidth(120);
    // The Delete key pressed in the tree is handled in eventFilter.
    Files->installEventFilter(this);
    connect(Files, &QTreeWidget::currentItemChanged, this, [this] { FilesChange(); });

    Panel2 = new QStackedWidget;
    Panel2->setObjectName(QStringLiteral("Panel2"));
    // Page 0 stands for "no panel".
    Panel2->addWidget(new QWidget);
    BuildTablePanel();
    BuildQueryPanel();
    BuildModulePanel();
    BuildReportPanel();

    Splitter1 = new QSplitter(Qt::Horizontal);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->addWidget(Files);
    Splitter1->addWidget(Panel2);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setSizes({217, 247});

    Panel1 = new QFrame;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->setContentsMargins(2, 2, 2, 2);
    buttons->setSpacing(2);
    // Takes the member pointer by reference, so the new button is stored in the window's own field
    // as well as in the row. A null glyph makes a button without an icon.
    auto button = [&](QPushButton*& target, const char* name, const char* glyph) {
        target = new QPushButton(Panel1);
        target->setObjectName(QLatin1String(name));
        if (glyph)
            target->setIcon(GlyphIcon(QLatin1String(glyph)));
        target->setAutoDefault(false);
        buttons->addWidget(target);
    };
    button(btnOk, "btnOk", "BBOK");
    button(btnTable, "btnTable", "TTABLE");
    button(btnQuery, "btnQuery", "TQUERY");
    button(btnDelete, "btnDelete", "BBABORT");
    button(btnFields, "btnFields", nullptr);
    buttons->addStretch();
    button(btnHelp, "btnHelp", "QUESTION");
    // Both buttons act on a selected data set, and nothing is selected yet. SelectionCleared
    // returns them to this state.
    btnDelete->setEnabled(false);
    btnFields->setEnabled(false);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnTable, &QPushButton::clicked, this, [this] { btnTableClick(); });
    connect(btnQuery, &QPushButton::clicked, this, [this] { btnQueryClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(btnFields, &QPushButton::clicked, this, [this] { btnFieldsClick(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        if (Application)
            Application->HelpContext(HelpContext());
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Splitter1, 1);
    layout->addWidget(Panel1);
}

void TfrmKelDataBase::Language1Init()
{
    SetCaptionText(this, 32268);
    SetCaptionAndHint(btnOk, 32229);
    SetCaptionAndHint(btnTable, 32269);
    SetCaptionAndHint(btnQuery, 32271);
    SetCaptionAndHint(btnDelete, 32226);
    SetCaptionAndHint(btnFields, 32284);
    SetCaptionAndHint(btnHelp, 32233);
    // The table and query panels have labels of their own for the same things, so one text number
    // serves both.
    for (QLabel* label : {lbName, lbSqlName})
        SetCaptionText(label, 32273);
    for (QLabel* label : {lbDatabase, lbSQLDatabase})
        SetCaptionText(label, 32274);
    SetCaptionText(lbTableName, 32275);
    SetCaptionText(lbIndex, 32276);
    SetCaptionText(lbPrimaryTable, 32277);
    SetCaptionText(lbPrimaryTableSQL, 32277);
    SetCaptionText(lbPrimaryReportTable, 32277);
    SetCaptionText(lbMaster, 32278);
    SetCaptionText(lbMasterSql, 32278);
    SetCaptionText(lbMasterClient, 32279);
    SetHintText(TblExecute, 32280);
    SetHintText(SqlExecute, 32281);
    SetCaptionText(lbSQLStatements, 32282);
    SetCaptionText(SQLParams, 32283);
    SetWidgetHint(SQLParams, QStringLiteral("Edit the S.Q.L. parameters"));
    SetCaptionText(lbDM, 32286);
    SetCaptionText(lbDMName, 32287);
    SaveQuestion = LoadText(32288);
}

void TfrmKelDataBase::FormCreate()
{
    resize(464, 280);
    QStringList names;
    // A failure to list the databases is shown and the window still opens, with both boxes empty.
    try {
        names = Session().GetDatabaseNames();
    } catch (const std::exception& e) {
        ShowMessage(QString::fromUtf8(e.what()));
    }
    for (QComboBox* box : {TblDataBaseName, SqlDataBaseName}) {
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItems(names);
        // Adding entries to an empty combo box makes the first one current. Index -1 and an empty
        // edit text undo that, so no database appears chosen. The blocker keeps this filling from
        // looking like a user's choice.
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
    IndexListLoaded = false;
    TableListLoaded = false;
    FModified = false;
}

// --- roles ---

TKelDataModule* TfrmKelDataBase::Module() const
{
    return qobject_cast<TKelDataModule*>(DataOwner ? DataOwner->object() : nullptr);
}

TCustomKelDesignForm* TfrmKelDataBase::DesignOwner() const
{
    return dynamic_cast<TCustomKelDesignForm*>(DataOwner.get());
}

TQuickRep* TfrmKelDataBase::OwnerReport() const
{
    TCustomKelDesignForm* design = DesignOwner();
    return design ? design->Report.data() : nullptr;
}

bool TfrmKelDataBase::IsDataModule()
{
    return Module() != nullptr;
}

QString TfrmKelDataBase::GetFileName()
{
    const TKelDataModule* module = Module();
    return module ? module->FileName : QString();
}

QString TfrmKelDataBase::GetDataModuleName()
{
    const TKelDataModule* module = Module();
    return module ? module->Name() : QString();
}

QString TfrmKelDataBase::DataSetCaption(TDataSet* dataSet) const
{
    return DataSetPath(DataOwner.get(), dataSet);
}

TfrmKelDataBase* TfrmKelDataBase::CreateDataModule(TComponent* owner)
{
    auto* window = new TfrmKelDataBase(owner);
    auto* module = new TKelDataModule(ApplicationOwner());
    // The constructor knows nothing of the module, so DataOwner is set here, before the caption
    // and the tree are made from it.
    window->DataOwner = module;
    // Tries DM, DM1, DM2 and so on: with DM and DM1 taken, i reaches 2 and the module becomes DM2.
    // A name that SetName refuses with an exception also just moves on to the next number.
    for (int i = 0;; ++i) {
        const QString name = i == 0 ? QStringLiteral("DM") : QStringLiteral("DM%1").arg(i);
        // A name another component of the application has is skipped without a word.
        if (KelFindGlobalComponent(name))
            continue;
        try {
            module->SetName(name);
            break;
        } catch (const std::exception&) {
        }
    }
    window->UpdateModuleCaption();
    window->RefreshTree();
    return window;
}

// --- tree ---

void TfrmKelDataBase::RefreshTree()
{
    // Clearing and filling would otherwise run FilesChange on a half-built tree. The one call at
    // the end does that work when everything is in place.
    const QSignalBlocker blocker(Files);
    FNode = nullptr;
    RootNode = nullptr;
    // The node refers to this object through a QPointer, which does not own it, so clearing the
    // tree would not free it.
    delete RootObject.data();
    Files->clear();
    SelectionCleared();
    if (DataOwner) {
        if (IsDataModule())
            RootObject = new TDMObject(this);
        else
            RootObject = new TRPObject(this);
        RootNode = new TDataSetNode(
            Files, QStringList(IsDataModule() ? DataModuleFilesRootText : FilesRootText));
        RootNode->Data = RootObject.data();
        RootNode->setIcon(0, NodeIcon(1));
        const QList<TComponent*> components = DataOwner->ComponentList();
        for (TComponent* component : components) {
            auto* dataSet = dynamic_cast<TDataSet*>(component);
            if (!dataSet)
                continue;
            AddDataSet(dataSet);
            // Listing also closes the data sets, including kinds that AddDataSet refuses. An error
            // is shown and the loop goes on to the next one.
            try {
                dataSet->Close();
            } catch (const std::exception& e) {
                ShowMessage(QString::fromUtf8(e.what()));
            }
        }
    }
    if (!Files->currentItem() && RootNode)
        Files->setCurrentItem(RootNode);
    FilesChange();
}

bool TfrmKelDataBase::AddDataSet(TDataSet* dataSet)
{
    if (!RootNode || !dataSet)
        return false;
    int image = 0;
    if (qobject_cast<TTable*>(dataSet))
        image = 2;
    else if (qobject_cast<TQuery*>(dataSet))
        image = 3;
    else
        return false;
    // RefreshTree may already hold a blocker on the tree. A nested one restores the state it
    // found, so the signals stay blocked for the caller.
    const QSignalBlocker blocker(Files);
    auto* node = new TDataSetNode(RootNode, QStringList(dataSet->Name()));
    node->Data = dataSet;
    node->setIcon(0, NodeIcon(image));
    RootNode->setExpanded(true);
    return true;
}

void TfrmKelDataBase::SelectionCleared()
{
    // FNode is a plain pointer, so it must be nulled before its node is deleted. The visible panel
    // is left as it is; choosing the next one is up to FilesChange.
    FNode = nullptr;
    IndexListLoaded = false;
    FTable = nullptr;
    FQuery = nullptr;
    FDataSet = nullptr;
    btnDelete->setEnabled(false);
    btnFields->setEnabled(false);
}

void TfrmKelDataBase::SetActivePanel(QFrame* panel)
{
    // Remembered because CommitEdits writes the SQL memo only while the query panel is the active
    // one.
    ActivePanel = panel;
    if (panel)
        Panel2->setCurrentWidget(panel);
    else
        Panel2->setCurrentIndex(0);
}

void TfrmKelDataBase::FilesChange()
{
    // What the panel holds is written before another node takes it.
    CommitEdits();
    // Has to follow CommitEdits, which needs FQuery to know that there is a query to write to.
    SelectionCleared();
    auto* node = static_cast<TDataSetNode*>(Files->currentItem());
    // Data is null when the data set was freed elsewhere. No cast below then matches, and the
    // empty page is shown.
    QObject* data = node ? node->Data.data() : nullptr;
    if (auto* table = qobject_cast<TTable*>(data)) {
        ShowTable(node, table);
    } else if (auto* query = qobject_cast<TQuery*>(data)) {
        ShowQuery(node, query);
    } else if (qobject_cast<TRPObject*>(data)) {
        // Filling the box is not an edit: without the blocker the new text would be signalled as
        // if the user had entered it.
        const QSignalBlocker blocker(cbPrimaryReportTable);
        TQuickRep* report = OwnerReport();
        cbPrimaryReportTable->setEditText(report ? DataSetCaption(report->DataSet()) : QString());
        SetActivePanel(pnlReport);
    } else if (qobject_cast<TDMObject*>(data)) {
        const QSignalBlocker blocker(edDMName);
        edDMName->setText(GetDataModuleName());
        // Removes a red mark left by an earlier refused name, as the box now shows the module's
        // real name again.
        MarkNameRefused(edDMName, false);
        SetActivePanel(pnlDM);
    } else {
        SetActivePanel(nullptr);
    }
}

// --- adding and deleting ---

void TfrmKelDataBase::NameNew(TComponent* component, const QString& prefix)
{
    // Gaps are reused: with Query1 and Query3 present, the next query becomes Query2. DataOwner
    // must not be null, which the callers check.
    for (int i = 1;; ++i) {
        const QString name = prefix + QString::number(i);
        if (!DataOwner->FindComponent(name)) {
            component->SetName(name);
            return;
        }
    }
}

TDataSource* TfrmKelDataBase::AddDataSource(TDataSet* dataSet)
{
    if (!MainForm || !DataOwner)
        return nullptr;
    auto* source = new TDataSource(DataOwner.get());
    // Data sources are numbered on their own, so the source of Query1 may well be DataSource3.
    NameNew(source, QStringLiteral("DataSource"));
    source->SetDataSet(dataSet);
    return source;
}

// Moving the focus to the button first makes an edit that holds it lose it, and eventFilter then
// writes a pending name or SQL text before the new data set is made.
void TfrmKelDataBase::AddNewDataSet(bool query)
{
    (query ? btnQuery : btnTable)->setFocus();
    if (!MainForm || !DataOwner)
        return;
    TDataSet* dataSet = nullptr;
    if (query) {
        dataSet = new TQuery(DataOwner.get());
        NameNew(dataSet, QStringLiteral("Query"));
    } else {
        auto* table = new TTable(DataOwner.get());
        NameNew(table, QStringLiteral("Table"));
        table->SetSessionName(QStringLiteral("Default"));
        dataSet = table;
    }
    // Comes after NameNew because the node takes its text from the data set's name at this moment.
    // The new node is not made current, so the selection stays where it was.
    AddDataSet(dataSet);
    // DeleteDataSet refuses a data set that has no data source, so this one is also what makes the
    // new data set deletable.
    AddDataSource(dataSet);
    Modified();
}

void TfrmKelDataBase::btnTableClick()
{
    AddNewDataSet(false);
}

void TfrmKelDataBase::btnQueryClick()
{
    AddNewDataSet(true);
}

void TfrmKelDataBase::btnDeleteClick()
{
    DeleteDataSet();
}

bool TfrmKelDataBase::DeleteDataSet()
{
    MessageBeep();
    // Kept in a local because SelectionCleared nulls FDataSet before the deletion below.
    TDataSet* dataSet = FDataSet;
    if (!MainForm || !DataOwner || !dataSet)
        return false;
    QList<TComponent*> sources;
    QList<TComponent*> fields;
    // Sources and fields are gathered into lists first and deleted later, so DataOwner's
    // components do not change while they are being walked.
    for (TComponent* component : DataOwner->ComponentList()) {
        if (auto* source = dynamic_cast<TDataSource*>(component);
            source && source->DataSet() == dataSet)
            sources.append(source);
        else if (auto* field = dynamic_cast<TField*>(component);
                 field && field->DataSet() == dataSet)
            fields.append(field);
    }
    // A data set without a source of its own was not made here: it stays.
    if (sources.isEmpty())
        return false;
    // Who else follows it: the report, its printables and bands, other data sets, and in a
    // module every report that uses the module.
    QList<TComponent*> roots{DataOwner.get()};
    if (IsDataModule())
        for (TComponent* component : ApplicationComponents())
            if (auto* design = dynamic_cast<TCustomKelDesignForm*>(component);
                design && design->DataModule.get() == DataOwner.get())
                roots.append(design);
    QList<TComponent*> targets = sources;
    targets.append(dataSet);
    targets.append(fields);
    const QList<TComponent*> users = ComponentsReferring(roots, targets);
    // Fields and data sources that refer to the targets do not count as users. If they are the
    // only ones, the data set goes without a question.
    QList<TComponent*> others;
    for (TComponent* user : users)
        if (!dynamic_cast<TField*>(user) && !dynamic_cast<TDataSource*>(user))
            others.append(user);
    if (!others.isEmpty() &&
        MessageDlg(QStringLiteral("%1 is used by %2.\nDelete it all the same? Those references "
                                  "are cleared.")
                       .arg(dataSet->Name(), NameList(others, DataOwner.get())),
                   mtConfirmation, mbYesNo) != mrYes)
        return false;
    TDataSetNode* node = FNode;
    {
        // Deleting the node changes the current item. With signals blocked, FilesChange cannot run
        // while the data set is partly gone; it is called after this block instead.
        const QSignalBlocker blocker(Files);
        SelectionCleared();
        try {
            dataSet->Close();
        } catch (const std::exception&) {
            // It goes all the same.
        }
        // Free notification clears what pointed at them.
        for (TComponent* field : std::as_const(fields))
            delete field;
        for (TComponent* source : std::as_const(sources))
            delete source;
        delete dataSet;
        delete node;
    }
    Modified();
    // FQuery is already null here, so the CommitEdits inside writes nothing, and the memo's text
    // cannot end up in a deleted query.
    FilesChange();
    return true;
}

// --- modified mark ---

void TfrmKelDataBase::Modified()
{
    FModified = true;
    // A report window has just one report to tell. A module window goes on to look through the
    // application for design windows that use its module, and passes over those that are closing.
    if (TCustomKelDesignForm* design = DesignOwner()) {
        design->InvalidateFieldList();
        return;
    }
    if (!IsDataModule())
        return;
    for (TComponent* component : ApplicationComponents())
        if (auto* design = dynamic_cast<TCustomKelDesignForm*>(component);
            design && !design->Closing && design->DataModule.get() == DataOwner.get())
            design->InvalidateFieldList();
}

// --- closing ---

void TfrmKelDataBase::btnOkClick()
{
    // Names are written when their edit loses the focus, and CommitEdits covers only the SQL memo.
    // Taking the focus here gets a name still being typed written before the window closes.
    btnOk->setFocus();
    Close();
}

bool TfrmKelDataBase::CloseQuery()
{
    // Text still in the SQL memo is written before the close question is considered.
    // FormCloseQuery runs only when the base class has agreed to close.
    CommitEdits();
    return TCustomKelDBForm::CloseQuery() && FormCloseQuery();
}

void TfrmKelDataBase::DoClose(TCloseAction& action)
{
    TCustomKelDBForm::DoClose(action);
    // Overrides the base class's choice for a module window: it is freed when CanCloseWindow
    // allows it, and otherwise stays open. A report window keeps the action the base class chose.
    if (IsDataModule())
        action = CanCloseWindow() ? caFree : caNone;
}

void TfrmKelDataBase::Activate()
{
    TCustomKelDBForm::Activate();
    FormActivate();
}

bool TfrmKelDataBase::eventFilter(QObject* watched, QEvent* event)
{
    // Without a selected data set, as on the root node, the key goes on to the tree as usual.
    if (watched == Files && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && FDataSet) {
        DeleteDataSet();
        return true;
    }
    // A popup list closing gives its box the focus back: that is no entry, and refilling the
    // list then would lose the entry just chosen from it.
    if (event->type() == QEvent::FocusIn && !IsWindowSwitch(event)) {
        if (watched == tblTableName)
            tblTableNameEnter();
        else if (watched == tblIndexName)
            tblIndexNameEnter();
        else if (watched == tblMasterTable || watched == SqlMasterTable ||
                 watched == cbPrimaryReportTable)
            tblMasterTableEnter(static_cast<QComboBox*>(watched));
    } else if (event->type() == QEvent::FocusOut) {
        // Unlike entry, leaving is not tested for a window switch: going to another window also
        // writes the name or the SQL text.
        if (watched == TblName)
            TblNameExit();
        else if (watched == SqlName)
            SQLNameExit();
        else if (watched == SQLSQL)
            SQLSQLExit();
    }
    // The focus events handled above are passed on as well, so the widgets still do their own
    // focus work.
    return TCustomKelDBForm::eventFilter(watched, event);
}

void TfrmKelDataBase::CommitEdits()
{
    // The panel test keeps the memo from being written while another panel is showing.
    if (FQuery && SQLSQL && ActivePanel == pnlTQuery)
        SQLSQLExit();
}

void MarkNameRefused(QWidget* box, bool refused)
{
    // The widget's whole style sheet is replaced, and an empty one brings back its normal look. A
    // box passed here should therefore have no style sheet of its own to lose.
    if (refused)
        box->setStyleSheet(QStringLiteral("background-color: red; color: white;"));
    else
        box->setStyleSheet(QString());
}
