#pragma once

// The data window: the tables and queries (with their data sources) of a report or of a data
// module, in a tree on the left, and the panel of the selected node on the right. Its role
// follows from its DataOwner: a design window (the report's own data sets) or a TKelDataModule
// (a module several reports share, stored in a KDM file).

#include "design/windowcontracts.h"

#include <QPointer>
#include <QString>
#include <QTreeWidgetItem>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class TDataSet;
class TDataSource;
class TKelDataModule;
class TLanguage;
class TQuery;
class TTable;

// The Data of the tree's root: which of the two roles the window plays.
class TDMObject : public TObjectComponent
{
    Q_OBJECT
public:
    using TObjectComponent::TObjectComponent;
};

class TRPObject : public TObjectComponent
{
    Q_OBJECT
public:
    using TObjectComponent::TObjectComponent;
};

// A node of the data-set tree: its Data is guarded, so a data set freed elsewhere leaves a node
// without Data instead of a dangling pointer.
class TDataSetNode : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    QPointer<QObject> Data;
};

class TfrmKelDataBase : public TCustomKelDBForm
{
    Q_OBJECT

public:
    // A report data window when `owner` is a design window; see CreateDataModule for the other
    // role.
    explicit TfrmKelDataBase(TComponent* owner);
    ~TfrmKelDataBase() override;

    // A hidden window on a new, empty data module named DM, or DM followed by the first number
    // from 1 that no component of the application has. The window owns the module.
    static TfrmKelDataBase* CreateDataModule(TComponent* owner);

    // The contract.
    void RefreshTree() override;
    bool AddDataSet(TDataSet* dataSet) override;
    // Marks the window changed, and the report that owns it or every report that uses its
    // module.
    void Modified() override;
    QString GetFileName() override;
    QString GetDataModuleName() override;
    bool IsDataModule() override;
    bool Save() override;
    void SaveAs() override;
    bool CloseQuery() override;

    // Own operations.
    virtual void ShowTable(TDataSetNode* node, TTable* table);
    virtual void ShowQuery(TDataSetNode* node, TQuery* query);
    virtual TDataSource* AddDataSource(TDataSet* dataSet);
    // The module of a data-module window, else null.
    TKelDataModule* Module() const;
    // The design window of a report data window, else null.
    TCustomKelDesignForm* DesignOwner() const;
    // A data set as the panels show it: its Name when DataOwner owns it, else Owner.Name.
    QString DataSetCaption(TDataSet* dataSet) const;
    // Deletes the selected data set with its data source and field objects, after asking when
    // something else uses it. True when it went.
    bool DeleteDataSet();
    // Reads a KDM file into the module; true when it was read.
    bool LoadFromFile(const QString& fileName);
    // Writes the module to `fileName`; false (after saying why) when the write failed, and then
    // the file name and the modified mark are as they were.
    bool SaveToFile(const QString& fileName);
    // The close question of a changed module; true when the window may close.
    bool FormCloseQuery();
    // A module window's caption: the window's text, the module's name and its file.
    void UpdateModuleCaption();
    // The edit that has the focus writes what it holds (the SQL memo writes on leaving).
    void CommitEdits();

    // Panel lists.
    void FillMasterList(QComboBox* box);

    // Handlers.
    void Language1Init();
    void FormActivate();
    void FilesChange();
    void btnTableClick();
    void btnQueryClick();
    void btnDeleteClick();
    void btnFieldsClick();
    void btnOkClick();
    void TblNameExit();
    void SQLNameExit();
    void TblDataBaseNameChange();
    void tblTableNameEnter();
    void tblTableNameChange();
    void tblIndexNameEnter();
    void tblIndexNameChange();
    void SqlDataBaseNameChange();
    void SQLSQLExit();
    void tblMasterTableEnter(QComboBox* box);
    void tblMasterTableChange();
    void SqlMasterTableChange();
    void Button2Click();
    void lbPrimaryTableClick();
    void lbPrimaryTableSQLClick();
    void cbPrimaryReportTableChange();
    void cbDataModulesChange();
    void edDMNameChange();
    // The focus entering the report panel from elsewhere in the window.
    void pnlReportEnter();
    void TblExecuteClick();
    void SqlExecuteClick();
    void SQLParamsClick();

    // Tree and fields.
    QTreeWidget* Files = nullptr;
    QSplitter* Splitter1 = nullptr;
    QStackedWidget* Panel2 = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnTable = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnFields = nullptr;
    QPushButton* btnHelp = nullptr;
    TLanguage* Language1 = nullptr;

    // Table panel.
    QFrame* pnlTTable = nullptr;
    QLabel* lbName = nullptr;
    QLineEdit* TblName = nullptr;
    QLabel* lbDatabase = nullptr;
    QComboBox* TblDataBaseName = nullptr;
    QLabel* lbTableName = nullptr;
    QComboBox* tblTableName = nullptr;
    QLabel* lbIndex = nullptr;
    QComboBox* tblIndexName = nullptr;
    QCheckBox* lbPrimaryTable = nullptr;
    QLabel* lbMaster = nullptr;
    QComboBox* tblMasterTable = nullptr;
    QLabel* lbMasterClient = nullptr;
    QPushButton* Button2 = nullptr;
    QToolButton* TblExecute = nullptr;

    // Query panel.
    QFrame* pnlTQuery = nullptr;
    QFrame* Panel3 = nullptr;
    QLabel* lbSqlName = nullptr;
    QLineEdit* SqlName = nullptr;
    QLabel* lbSQLDatabase = nullptr;
    QComboBox* SqlDataBaseName = nullptr;
    QLabel* lbMasterSql = nullptr;
    QComboBox* SqlMasterTable = nullptr;
    QCheckBox* lbPrimaryTableSQL = nullptr;
    QLabel* lbSQLStatements = nullptr;
    QPlainTextEdit* SQLSQL = nullptr;
    QFrame* Panel4 = nullptr;
    QPushButton* SQLParams = nullptr;
    QToolButton* SqlExecute = nullptr;

    // Data-module and report panels.
    QFrame* pnlDM = nullptr;
    QLabel* lbDMName = nullptr;
    QLineEdit* edDMName = nullptr;
    QFrame* pnlReport = nullptr;
    QLabel* lbDM = nullptr;
    QComboBox* cbDataModules = nullptr;
    QLabel* lbPrimaryReportTable = nullptr;
    QComboBox* cbPrimaryReportTable = nullptr;

    TDataSetNode* RootNode = nullptr;
    QPointer<TObjectComponent> RootObject;
    QString SaveQuestion;
    QPointer<QFrame> ActivePanel;
    QPointer<TTable> FTable;
    QPointer<TQuery> FQuery;
    QPointer<TDataSet> FDataSet;
    TDataSetNode* FNode = nullptr;
    bool IndexListLoaded = false;
    bool TableListLoaded = false;
    bool FModified = false;

protected:
    void Activate() override;
    void DoClose(TCloseAction& action) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    void BuildTablePanel();
    void BuildQueryPanel();
    void BuildModulePanel();
    void BuildReportPanel();
    void FormCreate();
    // Shows `panel` on the right (null: none).
    void SetActivePanel(QFrame* panel);
    void SelectionCleared();
    // Adds a data set of `className` named after its prefix, with its data source.
    void AddNewDataSet(bool query);
    // Names a new component `prefix` + the first free number from 1 in DataOwner.
    void NameNew(TComponent* component, const QString& prefix);
    // Renames the selected data set from `box`; red box and beep on a refused name.
    void RenameFrom(QLineEdit* box);
    // The entry of a master or primary box the change handlers act on; null for the none
    // entry, typed text or no selection.
    TDataSet* ChosenDataSet(QComboBox* box) const;
    // The report whose data sets the window edits, or null for a module window.
    class TQuickRep* OwnerReport() const;
    void SetPrimary(TDataSet* dataSet, bool primary);
    void ShowDataView(TDataSet* dataSet, const QString& caption);

    bool m_filling = false;
};

// OpenDataModuleWindow: the DataModuleLoader the data-window unit installs. Opens the module
// file in a new hidden data-module window owned by the application; true when it was read.
bool OpenDataModuleWindow(TComponent* owner, const QString& dir, const QString& fileName);

// Installs the data window as the design windows' report data window and OpenDataModuleWindow
// as DataModuleLoader. Runs at start-up.
void InitDataWindows();

// Fills `box` with the data-module entries (Name, "  :  ", the file's name or "[ ???? ]"),
// each with its TKelDataModule, without the none entry.
void FillDataModuleList(QComboBox* box);

// Sets a widget's colours for a refused name (red with white text) or a normal edit.
void MarkNameRefused(QWidget* box, bool refused);
