/*
 * Builds the main window and keeps it a strip exactly as high as its bars and docked editor panel
 * need. The constructor makes the widgets and menus, loads the texts, then runs FormCreate, which
 * sizes the window and disables the report commands. Later changes arrive through Qt events, panel
 * actions and calls from the design side, and most of those that affect size end in
 * ApplyHeightRule. Menu items and speed buttons are reached by name, so one command number can
 * switch both. An editor panel is only borrowed: FEditorParent remembers its container, and the
 * panel must go back there before it is replaced, cleared or torn down.
 */
#include "mainwindow.h"

#include "design/designform.h"
#include "design/kelbasic.h"
#include "design/kelbutton.h"
#include "design/kelpanel.h"
#include "design/language.h"
#include "design/panelmanager.h"
#include "platform/components/application.h"
#include "shell/hintswitch.h"
#include "shell/vclbar.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Which menu items and speed buttons each command number switches.
struct TCommandRow
{
    int number;
    // These names are passed to SetEnabled, so they must match the object names given when the
    // menus and buttons are made; a misspelt one is skipped silently.
    QStringList items;
    QStringList buttons;
};

const QList<TCommandRow>& CommandTable()
{
    // Built on the first call and shared afterwards. A number without a row, such as 24, switches
    // nothing, while 28 switches two menu items and two buttons.
    static const QList<TCommandRow> table = {
        {21, {QStringLiteral("miSave")}, {QStringLiteral("sbSave")}},
        {22, {QStringLiteral("miSaveAs")}, {QStringLiteral("sbSaveAs")}},
        {23, {QStringLiteral("miClose")}, {QStringLiteral("sbClose")}},
        {25, {QStringLiteral("miPrint")}, {QStringLiteral("sbPrint")}},
        {26, {QStringLiteral("miPreview")}, {QStringLiteral("sbPreview")}},
        {27, {QStringLiteral("miTables")}, {QStringLiteral("sbTables")}},
        {28,
         {QStringLiteral("miZoomIn"), QStringLiteral("miZoomOut")},
         {QStringLiteral("sbZoomIn"), QStringLiteral("sbZoomOut")}},
        {29, {QStringLiteral("miRptSetup")}, {QStringLiteral("sbRptSetup")}},
    };
    return table;
}

// Height of the Control Editors panel when nothing is docked in it.
constexpr int EmptyEditorsHeight = 40;
// Two rows of speed buttons at Top 3 and 28, 25 high, and a margin below.
constexpr int SpeedBarHeight = 56;

// Moves a widget to a new parent and keeps it shown, as a control keeps its visibility when
// its parent changes.
void Reparent(QWidget* widget, QWidget* parent)
{
    if (widget->parentWidget() == parent)
        return;
    // Read before setParent, which hides the widget itself. The attribute tells a widget hidden by
    // a call from one that was never shown: the latter also reports isHidden, yet should appear in
    // its new parent.
    const bool hiddenOnPurpose =
        widget->testAttribute(Qt::WA_WState_ExplicitShowHide) && widget->isHidden();
    widget->setParent(parent);
    // Without a parent the widget would be a window of its own, so it is left hidden then.
    if (parent && !hiddenOnPurpose)
        widget->show();
}

} // namespace

TfrmKelmar::TfrmKelmar(TComponent* owner) : TCustomKelForm(owner)
{
    setObjectName(QStringLiteral("frmKelmar"));
    SetHelpContext(10);
    // The order matters: FormCreate disables commands by name and measures the bars, so the
    // widgets, speed buttons and menu items must exist before it runs.
    CreateComponents();
    CreateMenus();
    CreatePopupMenus();
    // The texts first, then OnCreate, as when a form is read.
    Language1 = new TLanguage(this);
    Language1->SetName(QStringLiteral("Language1"));
    // Assigned before Loaded, so the handler is already in place when the component finishes
    // loading.
    Language1->OnInit = [this](TComponent*) { Language1Init(); };
    Language1->Loaded();
    FormCreate();
    AfterConstruction();
}

TfrmKelmar::~TfrmKelmar()
{
    BeforeDestruction();
    // The page control outlives this part of the window while the widgets are torn down.
    if (VCLPages)
        VCLPages->disconnect(this);
    // The handler captures this window, so it must not stay behind in Application, which can
    // outlive it.
    if (Application)
        Application->OnActivate = nullptr;
    // Docked editor panels belong to their container: give them back before the widgets go.
    if (EditorPanel && FEditorParent)
        Reparent(EditorPanel, FEditorParent);
}

void TfrmKelmar::CreateComponents()
{
    // Made first because the Watch calls at the end of this method need it.
    m_hints = new THintSwitch(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Keeps the menu bar inside the window on each platform; MainHeight counts its height as part
    // of the strip.
    MainMenu1->setNativeMenuBar(false);
    layout->setMenuBar(MainMenu1);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setFixedHeight(4);
    layout->addWidget(Bevel1);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Neither side can be dragged shut, so the minimum widths of 100 set below hold for both bars.
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setHandleWidth(4);
    layout->addWidget(Splitter1);

    SpeedBar = new QFrame(Splitter1);
    SpeedBar->setObjectName(QStringLiteral("SpeedBar"));
    SpeedBar->setMinimumWidth(100);
    SpeedBar->setMouseTracking(true);
    SpeedBar->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse moves over the bar go to the bar and not to the window; the filter lets eventFilter
    // see them and bring back a strip that has slid up.
    SpeedBar->installEventFilter(this);
    SpeedBarPanel = SpeedBar;
    SpeedDummy = new QWidget(SpeedBar);
    SpeedDummy->setObjectName(QStringLiteral("SpeedDummy"));
    SpeedDummy->setGeometry(0, 0, 14 * 25, 52);
    SpeedDummy->hide();
    CreateSpeedButtons();

    Panel2 = new QFrame(Splitter1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setMinimumWidth(100);
    auto* panelLayout = new QVBoxLayout(Panel2);
    panelLayout->setContentsMargins(0, 0, 2, 2);
    VCLPages = new QTabWidget(Panel2);
    VCLPages->setObjectName(QStringLiteral("VCLPages"));
    VCLPages->setDocumentMode(true);
    VCLPages->setUsesScrollButtons(true);
    VCLPages->setMouseTracking(true);
    VCLPages->setContextMenuPolicy(Qt::CustomContextMenu);
    VCLPages->installEventFilter(this);
    panelLayout->addWidget(VCLPages);
    // When the window widens, the component bar takes the extra room and the speed bar keeps its
    // width. The sizes set here are a starting split that LoadSettings replaces.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({233, 10000});
    connect(VCLPages, &QTabWidget::currentChanged, this, [this] {
        // Building the bar sets the first page without this event's consequences.
        if (!VCLPages->signalsBlocked())
            VCLPagesChange();
    });

    PanelManager1 = new TPanelManager(this);
    PanelManager1->setObjectName(QStringLiteral("PanelManager1"));
    PanelManager1->SetTabHeight(15);
    PanelManager1->SetTabHighLight(true);
    PanelManager1->SetBorderWidth(1);
    // Set before ArrangePanels is called below. The handler may run ApplyHeightRule, and the menu
    // bar, bevel, splitter and pages it measures have been made by this point.
    PanelManager1->OnPanelAction = [this](QWidget* panel, pnlAction action, bool& canDo) {
        PanelManager1PanelAction(panel, action, canDo);
    };
    layout->addWidget(PanelManager1);

    pnlEditors = new TMPanel(PanelManager1);
    pnlEditors->setObjectName(QStringLiteral("pnlEditors"));
    pnlEditors->setFrameShape(QFrame::StyledPanel);
    pnlEditors->setFrameShadow(QFrame::Sunken);
    pnlEditors->resize(pnlEditors->width(), EmptyEditorsHeight);
    lbNoControls = new QLabel(pnlEditors);
    lbNoControls->setObjectName(QStringLiteral("lbNoControls"));
    lbNoControls->move(16, 12);
    PanelManager1->ArrangePanels();

    m_hints->Watch(SpeedBar);
    m_hints->Watch(VCLPages);
}

QMenu* TfrmKelmar::AddMenu(const QString& name)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(name);
    // The menu and its action share the name. MenuItem searches for a QAction, so it finds the
    // action, and a whole submenu can be enabled like a single item.
    menu->menuAction()->setObjectName(name);
    menu->setToolTipsVisible(true);
    return menu;
}

// --- Start-up ---

void TfrmKelmar::FormCreate()
{
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableGeometry()
                             : QRect(0, 0, 1024, 768);
    move(screen.left(), screen.top());
    FPrinting = false;
    // Only the width is settled here; the height is kept as it is until ApplyHeightRule fixes it
    // at the end.
    resize(screen.width(), height());
    SpeedCategories.clear();
    SetupSpeedButtons();
    UpdateCaption();
    DisableAllCommands();
    SpeedBarPanel = SpeedBar;
    if (Application)
        Application->OnActivate = [this] { AppActivate(); };
    ApplyHeightRule();
}

// --- Command enabling ---

void TfrmKelmar::SetEnabled(const QString& name, bool enabled)
{
    // A menu item wins over a speed button of the same name, and a name known to neither is
    // ignored. The mi and sb prefixes keep the two apart.
    if (QAction* item = MenuItem(name))
        item->setEnabled(enabled);
    else if (TKelButton* button = SpeedButton(name))
        button->setEnabled(enabled);
}

void TfrmKelmar::SetCommandsEnabled(const TKelCommandSet& commands, bool enabled)
{
    // Refreshed on each call whatever the command set holds, because Reopen depends on the recent
    // report files and not on a command number.
    if (TKelButton* reopen = SpeedButton(QStringLiteral("sbReopen")))
        reopen->setEnabled(!ReportFiles.isEmpty());
    for (const TCommandRow& row : CommandTable()) {
        if (!commands.contains(row.number))
            continue;
        for (const QString& item : row.items)
            SetEnabled(item, enabled);
        for (const QString& button : row.buttons)
            SetEnabled(button, enabled);
    }
}

void TfrmKelmar::DisableCommands(const TKelCommandSet& commands)
{
    SetCommandsEnabled(commands, false);
}

void TfrmKelmar::EnableCommands(const TKelCommandSet& commands)
{
    SetCommandsEnabled(commands, true);
}

void TfrmKelmar::DisableAllCommands()
{
    // Covers the same set as EnableReportCommands; commands outside ReportCommands, including the
    // edit commands, keep their state.
    DisableCommands(ReportCommands);
}

void TfrmKelmar::EnableReportCommands()
{
    EnableCommands(ReportCommands);
}

void TfrmKelmar::UpdateEditCommands()
{
    // Without an active design form the flags stay 0, which disables each item and button below.
    int flags = 0;
    if (ActiveDesignForm)
        flags = ActiveDesignForm->GetEditFlags();
    SetEnabled(QStringLiteral("miCut"), flags & efCut);
    SetEnabled(QStringLiteral("sbCut"), flags & efCut);
    SetEnabled(QStringLiteral("miCopy"), flags & efCopy);
    SetEnabled(QStringLiteral("sbCopy"), flags & efCopy);
    SetEnabled(QStringLiteral("miPaste"), flags & efPaste);
    SetEnabled(QStringLiteral("sbPaste"), flags & efPaste);
    SetEnabled(QStringLiteral("miDelete"), flags & efDelete);
    SetEnabled(QStringLiteral("sbDelete"), flags & efDelete);
    SetEnabled(QStringLiteral("miSentToBack"), flags & efSendToBack);
    SetEnabled(QStringLiteral("miBringToFront"), flags & efBringToFront);
}

// --- The editor panel ---

void TfrmKelmar::UpdateEditor()
{
    // A QPointer, because the base class may delete the old panel while choosing the new one; it
    // then reads as null and nothing is moved back.
    QPointer<TKelPanel> old = EditorPanel;
    TCustomKelForm::UpdateEditor();
    // The same panel is still docked, so it only rereads the selection. Going on would record
    // pnlEditors as its container and lose the real one.
    if (EditorPanel && EditorPanel == old) {
        EditorPanel->Init();
        return;
    }
    // Must happen before FEditorParent is overwritten below, while it still names the old panel's
    // container.
    if (old && FEditorParent)
        Reparent(old, FEditorParent);
    if (!EditorPanel) {
        lbNoControls->setVisible(true);
        return;
    }
    lbNoControls->setVisible(false);
    // The panel reads the selected control while it still sits in its container.
    EditorPanel->Init();
    EditorPanel->move(0, 0);
    // Taken before the move, since afterwards the parent is pnlEditors.
    FEditorParent = EditorPanel->parentWidget();
    Reparent(EditorPanel, pnlEditors);
    int w = 0;
    int h = 0;
    pnlEditors->GetPanelSize(w, h);
    pnlEditors->resize(pnlEditors->width(), h);
    // A floating editors panel sits in a window of its own, which has to follow the new size as
    // well.
    if (pnlEditors->Floating() && pnlEditors->parentWidget() &&
        pnlEditors->parentWidget()->isWindow()) {
        pnlEditors->GetPanelSize(w, h);
        pnlEditors->parentWidget()->resize(w, h);
    }
    PanelManager1->ArrangePanels();
    FormActivate();
}

void TfrmKelmar::ClearEditor()
{
    if (EditorPanel) {
        // The panel is returned before the base class does its part, and the remembered container
        // is forgotten only afterwards.
        if (FEditorParent)
            Reparent(EditorPanel, FEditorParent);
        TCustomKelForm::ClearEditor();
        FEditorParent = nullptr;
    }
    pnlEditors->resize(pnlEditors->width(), EmptyEditorsHeight);
    PanelManager1->ArrangePanels();
    ApplyHeightRule();
}

// --- Recent files ---

void TfrmKelmar::UpdateRecentFiles(int kind, const QString& oldName, const QString& newName)
{
    // The base class goes first, so the menu is rebuilt from the lists as it leaves them.
    TCustomKelForm::UpdateRecentFiles(kind, oldName, newName);
    RebuildReopenMenu();
}

// --- Popup of a report control ---

QMenu* TfrmKelmar::GetDesignPopupMenu()
{
    // Items put above FirstElement are dropped each time the popup is asked for.
    while (!ElPopUpMenu->actions().isEmpty() &&
           ElPopUpMenu->actions().first()->objectName() != QLatin1String("FirstElement")) {
        // Taken out of the menu before the ownership test: an action owned elsewhere is not
        // deleted, and if it stayed first the loop would never end. Without a FirstElement the
        // menu is emptied.
        QAction* extra = ElPopUpMenu->actions().first();
        ElPopUpMenu->removeAction(extra);
        if (extra->parent() == ElPopUpMenu || extra->parent() == this)
            delete extra;
    }
    return ElPopUpMenu;
}

// --- Height rule and window events ---

int TfrmKelmar::MainHeight() const
{
    // Uses the splitter's minimum height, which ApplyHeightRule has just fixed, because its actual
    // height may lag until the layout runs. With a menu bar of 22, bevel 4, bars 56 and panels 60
    // the result is 142.
    return MainMenu1->sizeHint().height() + Bevel1->height() + Splitter1->minimumHeight() +
           PanelManager1->height();
}

void TfrmKelmar::ApplyHeightRule()
{
    // Fixing the height can send a resize event, and FormResize calls back into this method; the
    // flag ends that nested call at once.
    if (m_applyingHeight)
        return;
    m_applyingHeight = true;
    // A page hint of 40 gives 42, so the speed bar's 56 wins; a hint of 70 gives 72.
    const int bars = std::max(SpeedBarHeight, VCLPages->sizeHint().height() + 2);
    Splitter1->setFixedHeight(bars);
    const int target = MainHeight();
    const int bottomBefore = frameGeometry().bottom();
    if (minimumHeight() != target || maximumHeight() != target)
        setFixedHeight(target);
    // Only growth can cover design windows; a strip that shrinks or keeps its height leaves them
    // where they are.
    if (frameGeometry().bottom() > bottomBefore)
        MoveDesignWindowsBelow();
    m_applyingHeight = false;
}

void TfrmKelmar::MoveDesignWindowsBelow()
{
    // With auto-hide the strip slides away and the design windows sit under it on purpose.
    if (AutoHide)
        return;
    const QRect strip = frameGeometry();
    for (TCustomKelDesignForm* form : std::as_const(DesignForms)) {
        // Only the top edge counts. With a strip from 0 to 141, a form whose top is at 100 is
        // placed anew, while one at 142 stays.
        const int top = form->frameGeometry().top();
        if (top >= strip.top() && top <= strip.bottom())
            form->PositionWindow();
    }
}

void TfrmKelmar::FormShow()
{
    VCLPagesChange();
    ApplyHeightRule();
}

void TfrmKelmar::FormActivate()
{
    // Returns the strip to the top edge on activation, including after auto-hide, but leaves it
    // alone while a print or preview runs.
    if (y() != 0 && !FPrinting)
        move(x(), 0);
    ApplyHeightRule();
    if (TKelButton* reopen = SpeedButton(QStringLiteral("sbReopen")))
        reopen->setEnabled(!ReportFiles.isEmpty());
}

void TfrmKelmar::FormResize()
{
    ApplyHeightRule();
}

void TfrmKelmar::FormMouseMove()
{
    // Only a window the auto-hide slid up comes back and takes the focus: taking it on every
    // pass of the mouse would pull the focus out of the design windows.
    if (y() < 0) {
        move(x(), 0);
        activateWindow();
    }
}

void TfrmKelmar::PanelManager1PanelAction(QWidget* /*panel*/, int action, bool& canDo)
{
    // No panel action is refused. The four listed ones can change the height of the panel area, so
    // the strip is fitted again.
    canDo = true;
    switch (action) {
    case pnlHidden:
    case pnlShown:
    case pnlFloated:
    case pnlDocked:
        ApplyHeightRule();
        break;
    default:
        break;
    }
}

void TfrmKelmar::AppActivate()
{
    // The active form's edit flags are read afresh when the program comes to the front.
    UpdateEditCommands();
}

bool TfrmKelmar::event(QEvent* event)
{
    // The base class handles the event first and its answer is returned; the handlers below only
    // react to it.
    const bool result = TCustomKelForm::event(event);
    switch (event->type()) {
    case QEvent::WindowActivate:
        FormActivate();
        break;
    case QEvent::MouseMove:
    case QEvent::Enter:
        FormMouseMove();
        break;
    default:
        break;
    }
    return result;
}

bool TfrmKelmar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == SpeedBar || watched == VCLPages) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
            FormMouseMove();
    }
    // The mouse event is not swallowed here, so the bars still get it unless the base class
    // filters it.
    return TCustomKelForm::eventFilter(watched, event);
}

void TfrmKelmar::resizeEvent(QResizeEvent* event)
{
    TCustomKelForm::resizeEvent(event);
    FormResize();
}

void TfrmKelmar::showEvent(QShowEvent* event)
{
    TCustomKelForm::showEvent(event);
    FormShow();
}

bool TfrmKelmar::CloseQuery()
{
    // A refusal by the base class ends the matter before FormCloseQuery asks the design and
    // data-module windows.
    if (!TCustomKelForm::CloseQuery())
        return false;
    bool canClose = true;
    FormCloseQuery(canClose);
    return canClose;
}

void TfrmKelmar::DoClose(TCloseAction& action)
{
    // Runs first because it may change action; caNone afterwards means the window stays open, and
    // the program with it.
    TCustomKelForm::DoClose(action);
    // Closing the main window ends the program.
    if (action != caNone && Application && Application->MainForm() == this)
        Application->Terminate();
}

// --- Lookups ---

QAction* TfrmKelmar::MenuItem(const QString& name) const
{
    // Searches the whole tree of children by type and name, so it also finds items of popup menus
    // owned by this window.
    return findChild<QAction*>(name);
}

TKelButton* TfrmKelmar::SpeedButton(const QString& name) const
{
    // Looks among the window's components rather than its child widgets; a component of another
    // type with that name gives null.
    return dynamic_cast<TKelButton*>(FindComponent(name));
}

TKelVCLBar* TfrmKelmar::ActivePalettePage() const
{
    // Null when there are no pages, so callers test the result before using it.
    return qobject_cast<TKelVCLBar*>(VCLPages->currentWidget());
}
