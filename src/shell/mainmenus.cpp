// The main window's menu bar, its popup menus and their texts.

#include "design/kelbutton.h"
#include "design/language.h"
#include "shell/mainwindow.h"
#include "design/panelmanager.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

namespace {

using Handler = void (TfrmKelmar::*)();

// One menu entry: the menu it belongs to, its name (empty for a separator), the id of its
// caption (the hint is at id + 1), its shortcut, the speed button that shares its hint, and
// its handler.
struct TMenuRow
{
    // Must be a name from MainMenus or, in PopupRows, one of the three names mapped in
    // CreatePopupMenus. Any other name makes the lookup return null, and the row is then added
    // through a null menu.
    const char* menu;
    // Becomes the object name by which the code below finds the entry again, so a rename has to be
    // made in those lookups too.
    const char* item;
    // The hint's id is derived, not stored: miNew has caption 32040, so sbNew shows hint 32041. A
    // new entry therefore needs two consecutive ids.
    int id;
    // Read by CreateMenus only; a shortcut written in PopupRows has no effect.
    const char* shortcut;
    // Read by Language1Init for MainMenuRows only.
    const char* button;
    // Null makes no triggered connection: miUndo and miRedo are disabled, and the two bar entries
    // of the View menu react to toggled instead.
    Handler handler;
};

// A menu of the bar: the name that TMenuRow::menu refers to, and the id of its title.
struct TMenuHead
{
    const char* name;
    int id;
};

// The order here is the order on the menu bar.
const TMenuHead MainMenus[] = {
    {"miFile", 32038}, {"miEdit", 32066}, {"miView", 32090}, {"miTools", 32102}, {"miHelp", 32116},
};

// Entries appear in their menu in the order of the rows. Shortcuts must be unique among the rows,
// since they hold for the whole application and Qt triggers neither of two enabled actions that
// share one.
const TMenuRow MainMenuRows[] = {
    {"miFile", "miNew", 32040, "", "sbNew", &TfrmKelmar::KelNewClick},
    {"miFile", "miNewDM", 32042, "", "sbNewDm", &TfrmKelmar::KelNewDmClick},
    {"miFile", "miWizard", 32044, "", "sbWizard", &TfrmKelmar::KelWizardClick},
    {"miFile", "miOpen", 32046, "", "sbOpen", &TfrmKelmar::KelOpenClick},
    {"miFile", "miReOpen", 32048, "", "sbReopen", nullptr},
    {"miFile", "miSave", 32050, "Ctrl+S", "sbSave", &TfrmKelmar::KelSaveClick},
    {"miFile", "miSaveAs", 32052, "", "sbSaveAs", &TfrmKelmar::KelSaveAsClick},
    {"miFile", "miClose", 32054, "", "sbClose", &TfrmKelmar::KelCloseClick},
    {"miFile", "miCloseAll", 32056, "", "sbCloseAll", &TfrmKelmar::KelCloseAllClick},
    {"miFile", "", 0, "", "", nullptr},
    {"miFile", "miPreview", 32058, "Shift+F7", "sbPreview", &TfrmKelmar::KelPreviewClick},
    {"miFile", "miPrint", 32060, "F7", "sbPrint", &TfrmKelmar::KelPrintClick},
    {"miFile", "miPrtSetup", 32062, "", "sbPrtSetup", &TfrmKelmar::KelPrtSetupClick},
    {"miFile", "", 0, "", "", nullptr},
    {"miFile", "miExit", 32064, "F10", "sbExit", &TfrmKelmar::ExitKelmar},

    {"miEdit", "miUndo", 32068, "", "", nullptr},
    {"miEdit", "miRedo", 32070, "", "", nullptr},
    {"miEdit", "", 0, "", "", nullptr},
    {"miEdit", "miCut", 32072, "Ctrl+X", "sbCut", &TfrmKelmar::miCutClick},
    {"miEdit", "miCopy", 32074, "Ctrl+C", "sbCopy", &TfrmKelmar::miCopyClick},
    {"miEdit", "miPaste", 32076, "Ctrl+V", "sbPaste", &TfrmKelmar::miPasteClick},
    {"miEdit", "miDelete", 32078, "Ctrl+Del", "sbDelete", &TfrmKelmar::miDeleteClick},
    {"miEdit", "", 0, "", "", nullptr},
    {"miEdit", "miSentToBack", 32080, "", "", &TfrmKelmar::KelSentToBackClick},
    {"miEdit", "miBringToFront", 32082, "", "", &TfrmKelmar::KelBringToFrontClick},
    {"miEdit", "", 0, "", "", nullptr},
    {"miEdit", "miZoomIn", 32084, "Ctrl+I", "sbZoomIn", &TfrmKelmar::miZoomInClick},
    {"miEdit", "miZoomOut", 32086, "Ctrl+O", "sbZoomOut", &TfrmKelmar::miZoomOutClick},

    {"miView", "miTables", 32092, "Ctrl+D", "sbTables", &TfrmKelmar::KelDbFilesClick},
    {"miView", "miWList", 32094, "", "sbWList", &TfrmKelmar::miWListClick},
    {"miView", "miAlignmentPalette", 32096, "Ctrl+A", "sbAlign", &TfrmKelmar::miAlignClick},
    {"miView", "", 0, "", "", nullptr},
    {"miView", "miViewSpeedbar", 32098, "", "", nullptr},
    {"miView", "miViewComponentBar", 32100, "", "", nullptr},

    {"miTools", "miConfiguration", 32104, "", "sbSetup", &TfrmKelmar::KelConfigurationClick},
    {"miTools", "miToolsSpeedbar", 32106, "", "", &TfrmKelmar::miSpdPropertiesClick},
    {"miTools", "miPalette", 32108, "", "", &TfrmKelmar::miVCLPropertiesClick},
    {"miTools", "miRptSetup", 32110, "", "sbRptSetup", &TfrmKelmar::miRptSetupClick},
    {"miTools", "miNewReport", 32112, "", "sbNewReport", &TfrmKelmar::miNewReportClick},
    {"miTools", "miClipboardInfo", 32114, "", "", &TfrmKelmar::miClipboardInfoClick},

    {"miHelp", "miContents", 32120, "", "", &TfrmKelmar::miContentsClick},
    {"miHelp", "", 0, "", "", nullptr},
    {"miHelp", "miAbout", 32122, "", "", &TfrmKelmar::miAboutClick},
};

// Several ids are shared: 32124 to 32130 serve both bar menus, and Front and Back reuse 32082 and
// 32080 of the Edit menu, so changing such a text changes it in both places.
const TMenuRow PopupRows[] = {
    {"menuSpeedBar", "miSpdHints", 32124, "", "", &TfrmKelmar::miSpdHintsClick},
    {"menuSpeedBar", "miSpdHide", 32126, "", "", nullptr},
    {"menuSpeedBar", "miSpdHelp", 32128, "", "", nullptr},
    {"menuSpeedBar", "", 0, "", "", nullptr},
    {"menuSpeedBar", "miSpdProperties", 32130, "", "", &TfrmKelmar::miSpdPropertiesClick},
    {"MenuVCL", "miVCLHints", 32124, "", "", &TfrmKelmar::miVCLHintsClick},
    {"MenuVCL", "miVCLHide", 32126, "", "", nullptr},
    {"MenuVCL", "miVCLHelp", 32128, "", "", nullptr},
    {"MenuVCL", "", 0, "", "", nullptr},
    {"MenuVCL", "miVCLProperties", 32130, "", "", &TfrmKelmar::miVCLPropertiesClick},
    {"ElPopUpMenu", "FirstElement", 32088, "", "", &TfrmKelmar::KelPropertiesClick},
    {"ElPopUpMenu", "", 0, "", "", nullptr},
    {"ElPopUpMenu", "Front", 32082, "", "", &TfrmKelmar::KelBringToFrontClick},
    {"ElPopUpMenu", "Back", 32080, "", "", &TfrmKelmar::KelSentToBackClick},
};

} // namespace

// Makes the menus first, then fills them row by row, and last adjusts single items found by name,
// which must therefore stay after the row loop. Captions are not set here; Language1Init supplies
// them.
void TfrmKelmar::CreateMenus()
{
    QHash<QString, QMenu*> menus;
    for (const TMenuHead& head : MainMenus) {
        QMenu* menu = AddMenu(QLatin1String(head.name));
        MainMenu1->addMenu(menu);
        menus.insert(QLatin1String(head.name), menu);
    }
    for (const TMenuRow& row : MainMenuRows) {
        QMenu* menu = menus.value(QLatin1String(row.menu));
        const QString name = QLatin1String(row.item);
        if (name.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        // This row becomes a submenu instead of an action, so its shortcut and handler fields are
        // not used.
        if (name == QLatin1String("miReOpen")) {
            // The Reopen submenu lists the recent files.
            QMenu* reopen = AddMenu(name);
            menu->addMenu(reopen);
            continue;
        }
        // QMenu::addAction does not take ownership, so the window is made the parent and frees the
        // action.
        auto* item = new QAction(this);
        item->setObjectName(name);
        item->setShortcut(QKeySequence(QLatin1String(row.shortcut)));
        // The design windows are windows of their own: the menu's shortcuts work from them too.
        item->setShortcutContext(Qt::ApplicationShortcut);
        // The lambda drops the checked argument of triggered, as the handlers take none, and keeps
        // its own copy of the member pointer.
        if (row.handler)
            connect(item, &QAction::triggered, this,
                    [this, handler = row.handler] { (this->*handler)(); });
        menu->addAction(item);
    }
    MenuItem(QStringLiteral("miUndo"))->setEnabled(false);
    MenuItem(QStringLiteral("miRedo"))->setEnabled(false);
    for (const char* name : {"miViewSpeedbar", "miViewComponentBar"}) {
        QAction* item = MenuItem(QLatin1String(name));
        item->setCheckable(true);
        item->setChecked(true);
        // The bars are always shown: a click changes nothing, so the tick stays.
        connect(item, &QAction::toggled, item, [item](bool checked) {
            // Setting the tick again emits toggled(true), which fails this test, so the nested
            // call ends there.
            if (!checked)
                item->setChecked(true);
        });
    }
    // A disabled action ignores its shortcut too, so Ctrl+X, Ctrl+C, Ctrl+V and Ctrl+Del do not
    // trigger these items until they are enabled.
    for (const char* name : {"miCut", "miCopy", "miPaste", "miDelete"})
        MenuItem(QLatin1String(name))->setEnabled(false);
    // The same context number that miContentsClick opens.
    MenuItem(QStringLiteral("miContents"))->setProperty("HelpContext", 10);
}

// Needs SpeedBar and VCLPages to exist, as their context menu signals are connected at the end.
// ElPopUpMenu is only filled here, not tied to a widget.
void TfrmKelmar::CreatePopupMenus()
{
    menuSpeedBar = AddMenu(QStringLiteral("menuSpeedBar"));
    MenuVCL = AddMenu(QStringLiteral("MenuVCL"));
    ElPopUpMenu = AddMenu(QStringLiteral("ElPopUpMenu"));
    const QHash<QString, QMenu*> menus = {
        {QStringLiteral("menuSpeedBar"), menuSpeedBar},
        {QStringLiteral("MenuVCL"), MenuVCL},
        {QStringLiteral("ElPopUpMenu"), ElPopUpMenu},
    };
    for (const TMenuRow& row : PopupRows) {
        QMenu* menu = menus.value(QLatin1String(row.menu));
        const QString name = QLatin1String(row.item);
        if (name.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        // Parented to its menu: the design popup frees what callers put above FirstElement.
        auto* item = new QAction(menu);
        item->setObjectName(name);
        if (row.handler)
            connect(item, &QAction::triggered, this,
                    [this, handler = row.handler] { (this->*handler)(); });
        menu->addAction(item);
    }
    // Qt flips a checkable action before it emits triggered, so the hint handlers run with the new
    // state. setChecked emits no triggered, so they do not run here.
    for (const char* name : {"miSpdHints", "miVCLHints"}) {
        QAction* item = MenuItem(QLatin1String(name));
        item->setCheckable(true);
        item->setChecked(true);
    }
    // Qt emits this signal only for a widget whose context menu policy is Qt::CustomContextMenu.
    // The point is in the widget's coordinates, while popup() expects screen coordinates.
    connect(SpeedBar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menuSpeedBar->popup(SpeedBar->mapToGlobal(at)); });
    connect(VCLPages, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { MenuVCL->popup(VCLPages->mapToGlobal(at)); });
}

// Finds menus and items by their table names, so CreateMenus and CreatePopupMenus must have run.
// It only sets texts and adds no entries or connections, so it can be repeated.
void TfrmKelmar::Language1Init()
{
    for (const TMenuHead& head : MainMenus)
        SetMenuText(findChild<QMenu*>(QLatin1String(head.name)), head.id);
    for (const TMenuRow& row : MainMenuRows) {
        const QString name = QLatin1String(row.item);
        if (name.isEmpty())
            continue;
        // Submenus are tried first because miReOpen is a QMenu; the other rows fall through to
        // MenuItem.
        if (auto* submenu = findChild<QMenu*>(name))
            SetMenuText(submenu, row.id);
        else if (QAction* item = MenuItem(name))
            SetMenuText(item, row.id);
        // A speed button shows the hint of its menu item.
        if (TKelButton* button = SpeedButton(QLatin1String(row.button)))
            SetHintText(button, row.id + 1);
    }
    // These rows name no speed button, so only the menu texts are set.
    for (const TMenuRow& row : PopupRows)
        if (QAction* item = MenuItem(QLatin1String(row.item)))
            SetMenuText(item, row.id);
    SetCaptionText(lbNoControls, 32133);
    // Has to follow the caption, as the new size is computed from the text.
    lbNoControls->adjustSize();
    pnlEditors->SetTabCaption(LoadText(32134));
}
