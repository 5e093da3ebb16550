#pragma once

// The main window: a strip across the top of the screen with the menus, the speed bar, the
// component bar and the docked Control Editors panel. Design and data windows reach it only
// through MainForm and the operations of TCustomKelForm.

#include "design/windowcontracts.h"

#include <QPointer>

class QAction;
class QFrame;
class QLabel;
class QMenuBar;
class QSplitter;
class QTabWidget;
class TKelButton;
class TKelVCLBar;
class TLanguage;
class TMPanel;
class TPanelManager;
class THintSwitch;

class TfrmKelmar : public TCustomKelForm
{
    Q_OBJECT

public:
    explicit TfrmKelmar(TComponent* owner);
    ~TfrmKelmar() override;

    // The contract.
    void MoveSpeedButton(const QString& name, int x, int y) override;
    void HideSpeedButton(const QString& name) override;
    void SaveSettings() override;
    void LoadSettings() override;
    void BuildPalette() override;
    void DisableAllCommands() override;
    void DisableCommands(const TKelCommandSet& commands) override;
    void EnableReportCommands() override;
    void EnableCommands(const TKelCommandSet& commands) override;
    bool IsInsertPending() override;
    TComponent* InsertComponent(TComponent* owner, TControl* parent, int x, int y) override;
    void UpdateEditor() override;
    void ClearEditor() override;
    void UpdateRecentFiles(int kind, const QString& oldName, const QString& newName) override;
    void UpdateEditCommands() override;
    QMenu* GetDesignPopupMenu() override;
    bool EditReportSetup(TQuickRep* report) override;

    // The height that keeps the window a strip: the Control Editors area plus the menu bar,
    // the bevel and the bars above it.
    int MainHeight() const;
    // Files a speed button under a speed-bar category, keyed by its hint.
    void AddToCategory(const QString& category, TKelButton* button);
    // The active component-bar page; null when the bar has none.
    TKelVCLBar* ActivePalettePage() const;
    // A menu item or popup item by name ("miSave", "FirstElement"); null for an unknown name.
    QAction* MenuItem(const QString& name) const;
    // A speed button by name ("sbSave"); null for an unknown name.
    TKelButton* SpeedButton(const QString& name) const;

    // Commands (menu items, speed buttons and popups).
    void KelNewClick();
    void KelNewDmClick();
    void KelWizardClick();
    void KelOpenClick();
    void KelReOpenReport();
    void KelSaveClick();
    void KelSaveAsClick();
    void KelCloseClick();
    void KelCloseAllClick();
    void KelPreviewClick();
    void KelPrintClick();
    void KelPrtSetupClick();
    void ExitKelmar();
    void miCutClick();
    void miCopyClick();
    void miPasteClick();
    void miDeleteClick();
    void KelSentToBackClick();
    void KelBringToFrontClick();
    void miZoomInClick();
    void miZoomOutClick();
    void KelDbFilesClick();
    void miWListClick();
    void miAlignClick();
    void KelConfigurationClick();
    void miSpdPropertiesClick();
    void miVCLPropertiesClick();
    void miRptSetupClick();
    void miNewReportClick();
    void miClipboardInfoClick();
    void miContentsClick();
    void miAboutClick();
    void miSpdHintsClick();
    void miVCLHintsClick();
    void KelPropertiesClick();

    // File commands: opens one file by its extension (a window that has it open already is
    // brought forward instead); true when the file is open afterwards.
    bool KelOpenFile(const QString& fileName);
    void miReOpenClick(QAction* item);
    // A new design window on the main window's designer, not shown yet.
    TCustomKelDesignForm* CreateDesignForm();
    // Asks every design window, then every data-module window, newest first, to close; the
    // first refusal sets canClose to false and stops.
    void FormCloseQuery(bool& canClose);
    // The Reopen submenu from the three recent-file lists.
    void RebuildReopenMenu();
    // The zoom commands: one step from the report's zoom, taken only when it stays in 1..300.
    void ZoomBy(bool in);

    // Event handlers.
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormResize();
    void FormMouseMove();
    void PanelManager1PanelAction(QWidget* panel, int action, bool& canDo);
    void AppActivate();
    void VCLPagesChange();
    void Language1Init();

    // The components of the window, named as the program knows them.
    QMenuBar* MainMenu1 = nullptr;
    QFrame* Bevel1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QFrame* SpeedBar = nullptr;
    QWidget* SpeedDummy = nullptr;
    QFrame* Panel2 = nullptr;
    QTabWidget* VCLPages = nullptr;
    TPanelManager* PanelManager1 = nullptr;
    TMPanel* pnlEditors = nullptr;
    QLabel* lbNoControls = nullptr;
    QMenu* menuSpeedBar = nullptr;
    QMenu* MenuVCL = nullptr;
    QMenu* ElPopUpMenu = nullptr;
    TLanguage* Language1 = nullptr;

    // The parent the docked editor panel came from; it goes back there when undocked.
    QPointer<QWidget> FEditorParent;
    // A print or preview is running.
    bool FPrinting = false;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool CloseQuery() override;
    void DoClose(TCloseAction& action) override;

private:
    void CreateComponents();
    void CreateMenus();
    void CreatePopupMenus();
    void CreateSpeedButtons();
    void SetupSpeedButtons();
    void SetupSpeedButton(const QString& category, const QString& name,
                          void (TfrmKelmar::*click)());
    void SetCommandsEnabled(const TKelCommandSet& commands, bool enabled);
    void SetEnabled(const QString& name, bool enabled);
    void ApplyHeightRule();
    // Design windows whose top the grown strip now covers move down below it, as they are
    // placed when made.
    void MoveDesignWindowsBelow();
    QMenu* AddMenu(const QString& name);

    THintSwitch* m_hints = nullptr;
    int m_speedX = 0;
    int m_speedY = 2;
    int m_speedCount = 0;
    bool m_applyingHeight = false;
};
