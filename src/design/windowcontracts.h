#pragma once

// The contracts between the windows. Design and data windows reach the main window only
// through `MainForm` and the virtual operations of TCustomKelForm; a design window reaches its
// data window only through TCustomKelDBForm.

#include "design/formbase.h"

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <memory>

class QMenu;
class QPlainTextEdit;
class TCustomKelDesignForm;
class TDataSet;
class TKelDesigner;
class TKelPanel;
class TQuickRep;

// Command numbers 21 to 29 (Save, Save As, Close, -, Print, Preview, Tables, Zoom, Report
// options); the main window maps them to its menu items and speed buttons.
using TKelCommandSet = QSet<int>;
inline const TKelCommandSet ReportCommands{21, 22, 23, 24, 25, 26, 27, 28, 29};
inline const TKelCommandSet DataModuleCommands{21, 22, 23, 24};

// The kinds of recent-file list UpdateRecentFiles keeps.
enum TRecentKind : int { rkReport = 0, rkDataModule = 1, rkProject = 2 };
constexpr int MaxRecentFiles = 5;

// One speed-bar category: its name and the buttons filed under it, keyed by their hints.
struct TSpeedCategory
{
    QString Name;
    QList<QPair<QString, QPointer<QWidget>>> Buttons;
};

// The main window's contract. The main window derives from it and calls AfterConstruction()
// last in its constructor and BeforeDestruction() first in its destructor: C++ does not
// dispatch virtual calls from a base constructor or destructor, so the steps that load and
// save the settings run there.
class TCustomKelForm : public TForm
{
public:
    explicit TCustomKelForm(TComponent* owner);
    ~TCustomKelForm() override;

    // 1. Marks the active report modified.
    virtual void ActiveFormModified();
    // 2, 3. Speed-bar layout (the main window).
    virtual void MoveSpeedButton(const QString& name, int x, int y) = 0;
    virtual void HideSpeedButton(const QString& name) = 0;
    // 4, 5. Settings, written once at exit and read once at start.
    virtual void SaveSettings() {}
    virtual void LoadSettings() {}
    // 6. The caption naming the active report.
    virtual void UpdateCaption();
    // 7. Rebuilds the component bar from the class registry.
    virtual void BuildPalette() {}
    // 8. The window that has `fileName` open and is staying open; null otherwise. An empty
    // name matches an untitled design window.
    virtual TForm* FindOpenWindow(const QString& fileName);
    // 9-12. Command enabling.
    virtual void DisableAllCommands() = 0;
    virtual void DisableCommands(const TKelCommandSet& commands) = 0;
    virtual void EnableReportCommands() = 0;
    virtual void EnableCommands(const TKelCommandSet& commands) = 0;
    // 13-16. The list of design windows and the active and current window.
    virtual void AddDesignForm(TCustomKelDesignForm* form);
    virtual void RemoveDesignForm(TCustomKelDesignForm* form);
    virtual void SetActiveDesignForm(TCustomKelDesignForm* form);
    virtual void SetCurrentForm(TForm* form);
    // 17, 18. Insertion of the class chosen on the component bar. InsertComponent returns
    // null (after a beep) when the class is not registered, else a new unnamed instance owned
    // by `owner`; a control also has Left x, Top y, parent `parent` and is in design mode.
    virtual bool IsInsertPending() = 0;
    virtual TComponent* InsertComponent(TComponent* owner, TControl* parent, int x, int y) = 0;
    // 19, 20. The docked editor panel of the first selected control.
    virtual void UpdateEditor();
    virtual void ClearEditor();
    // 21. Keeps a recent-file list of files that are not open (at most MaxRecentFiles).
    virtual void UpdateRecentFiles(int kind, const QString& oldName, const QString& newName);
    // 22. Enables the edit commands from the active design window's edit flags.
    virtual void UpdateEditCommands() {}
    // 23, 24. The selection walk of the active design window.
    virtual void SelectionReset();
    virtual TControl* SelectionNext();
    // 25. The popup of a right click on a report control; null for none.
    virtual QMenu* GetDesignPopupMenu() { return nullptr; }
    // Runs the page setup dialog on `report` (Report options, the report panel's setup
    // button): on OK the report takes the settings and its window is marked modified when they
    // changed. True when the user confirmed; false at once where no dialog is offered.
    virtual bool EditReportSetup(TQuickRep* /*report*/) { return false; }

    // Re-places the grab handles of the active design window's selection.
    void RefreshSelection();

    // The list a recent-file kind names; null for an unknown kind.
    QStringList* RecentList(int kind);

    std::unique_ptr<TKelDesigner> DesignerHook;
    QPointer<TCustomKelDesignForm> ActiveDesignForm;
    QPointer<TForm> CurrentForm;
    QList<TCustomKelDesignForm*> DesignForms;
    QStringList ReportFiles;
    QStringList ProjectFiles;
    QStringList DataModuleFiles;
    QPointer<TKelPanel> EditorPanel;
    QPointer<QPlainTextEdit> ClipboardMemo;
    QList<TSpeedCategory> SpeedCategories;
    QPointer<QWidget> SpeedBarPanel;
    TComponentRef<TComponent> PopupComponent;

protected:
    // Loads the settings, builds the palette and the recent lists.
    void AfterConstruction();
    // Stores the settings (once).
    void BeforeDestruction();

private:
    bool m_settingsSaved = false;
};

// The data window's contract. The data window calls BeforeDestruction() first in its
// destructor (the data-module steps depend on its own IsDataModule).
class TCustomKelDBForm : public TForm
{
public:
    // Every data window is owned by the application; `owner` being a design window makes
    // this its report data window.
    explicit TCustomKelDBForm(TComponent* owner);
    ~TCustomKelDBForm() override;

    // 1. Rebuilds the tree of the data sets of DataOwner.
    virtual void RefreshTree() = 0;
    // 2. Adds a table or query to the tree; true when a node was added.
    virtual bool AddDataSet(TDataSet* dataSet) = 0;
    // 3. Marks the active report modified.
    virtual void Modified();
    // 4-6.
    virtual QString GetFileName() { return {}; }
    virtual QString GetDataModuleName() { return {}; }
    virtual bool IsDataModule() { return false; }
    // 7, 8.
    virtual bool Save() { return true; }
    virtual void SaveAs() {}
    // 9. False (and the window hidden) while an open report uses this window's data module.
    virtual bool CanCloseWindow();

    bool Closing = false;
    TComponentRef<TComponent> DataOwner;

protected:
    // Marks the window closing; a data-module window puts its file back into the recent
    // list and frees its data module.
    void BeforeDestruction();
    // A data-module window becoming active makes itself the current window.
    void Activate() override;

private:
    bool m_destructionStarted = false;
};

// The one main window; null until it is constructed and again once it is being destroyed.
extern QPointer<TCustomKelForm> MainForm;

// Two file names name the same file: canonical paths compared exactly (names on Linux are
// case-sensitive); both empty also matches.
bool SameFileName(const QString& a, const QString& b);

// The caption prefix: the environment whose report forms the program edits, and a blank.
extern const QString CaptionPrefix;
