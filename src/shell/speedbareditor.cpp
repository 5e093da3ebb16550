/*
 * Shows the speed buttons by category and lets the user drag one onto the speed bar or
 * double-click it off. Showing the window refills both lists from the main window's categories,
 * and choosing a category refills the commands. Each command item carries its button's name, which
 * is what a drag or a double click hands to the main window. Mouse events of the command list come
 * in through an event filter that starts, moves and ends the drag. FDragImage marks a drag in
 * progress, and every way of ending one goes through CancelDrag.
 */
#include "speedbareditor.h"

#include "design/escapewatcher.h"
#include "design/kelbutton.h"
#include "design/language.h"
#include "design/windowcontracts.h"
#include "platform/dialogs/dialogs.h"
#include "shell/helpwindow.h"

#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

QPointer<TfrmSpeedBarEditor> frmSpeedBarEditor;

// Both edges are excluded: on a bar 400 wide, x = 0 and x = 400 are refused, 1 and 399 accepted.
// Only the corner is tested, so the drag window may hang over the right or bottom edge.
bool SpeedBarDropAccepted(QPoint topLeft, QSize barSize)
{
    return topLeft.x() > 0 && topLeft.x() < barSize.width() && topLeft.y() > 0 &&
           topLeft.y() < barSize.height();
}

TfrmSpeedBarEditor::TfrmSpeedBarEditor(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmSpeedBarEditor"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedSize(353, 273);
    SetHelpContext(1055);

    lbCategorie = new QLabel(this);
    lbCategorie->setObjectName(QStringLiteral("lbCategorie"));
    lbCategorie->setGeometry(8, 8, 120, 16);
    Categories = new QListWidget(this);
    Categories->setObjectName(QStringLiteral("Categories"));
    Categories->setGeometry(8, 26, 120, 160);
    lbCategorie->setBuddy(Categories);
    lbCommands = new QLabel(this);
    lbCommands->setObjectName(QStringLiteral("lbCommands"));
    lbCommands->setGeometry(136, 8, 209, 16);
    Commands = new QListWidget(this);
    Commands->setObjectName(QStringLiteral("Commands"));
    Commands->setGeometry(136, 26, 209, 160);
    Commands->setIconSize(QSize(20, 20));
    Commands->setUniformItemSizes(true);
    // An item view receives its mouse events on the viewport, so a filter on the list itself would
    // miss them.
    Commands->viewport()->installEventFilter(this);
    lbCommands->setBuddy(Commands);
    msgSpeedInfo = new QLabel(this);
    msgSpeedInfo->setObjectName(QStringLiteral("msgSpeedInfo"));
    msgSpeedInfo->setWordWrap(true);
    msgSpeedInfo->setGeometry(8, 192, 337, 40);

    btnReset = new QPushButton(this);
    btnReset->setObjectName(QStringLiteral("btnReset"));
    btnReset->setGeometry(104, 240, 75, 25);
    btnReset->setEnabled(false);
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(186, 240, 75, 25);
    btnHelp = new QPushButton(this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setGeometry(268, 240, 75, 25);

    connect(Categories, &QListWidget::currentRowChanged, this, [this] { ShowCategory(); });
    connect(Commands, &QListWidget::itemDoubleClicked, this, [this] { CommandsDblClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { Close(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpContext(HelpContext()); });

    Language1 = new TLanguage(this);
    Language1->SetName(QStringLiteral("Language1"));
    // Set before Loaded is called, and after the widgets that Language1Init captions have been
    // made.
    Language1->OnInit = [this](TComponent*) { Language1Init(); };
    Language1->Loaded();
}

void TfrmSpeedBarEditor::Language1Init()
{
    SetCaptionText(this, 32253);
    SetCaptionText(lbCategorie, 32251);
    SetCaptionText(lbCommands, 32252);
    SetCaptionText(msgSpeedInfo, 32250);
    SetCaptionText(btnReset, 32236);
    SetCaptionText(btnClose, 32235);
    SetCaptionText(btnHelp, 32233);
}

void TfrmSpeedBarEditor::FormActivate()
{
    // Without this reset, a second showing would find category 0 still noted as shown, and
    // ShowCategory would return with the command list just emptied.
    FLastCategory = -1;
    // Clearing and filling would otherwise emit currentRowChanged and run ShowCategory on
    // half-filled lists; it is called once below instead.
    const QSignalBlocker blocker(Categories);
    Categories->clear();
    Commands->clear();
    if (MainForm)
        for (const TSpeedCategory& category : MainForm->SpeedCategories)
            Categories->addItem(category.Name);
    if (Categories->count() > 0) {
        Categories->setCurrentRow(0);
        ShowCategory();
    }
}

// Rebuilds the command list only when the row differs from FLastCategory. Row -1, no selection,
// leaves the list empty.
void TfrmSpeedBarEditor::ShowCategory()
{
    const int index = Categories->currentRow();
    if (index == FLastCategory)
        return;
    Commands->clear();
    if (MainForm && index >= 0 && index < MainForm->SpeedCategories.size()) {
        for (const auto& [hint, button] : MainForm->SpeedCategories.at(index).Buttons) {
            auto* item = new QListWidgetItem(hint, Commands);
            item->setSizeHint(QSize(0, 20));
            // An entry whose button is gone or is no TKelButton keeps its text but gets no name,
            // so dragging it places nothing.
            if (auto* kelButton = qobject_cast<TKelButton*>(button.data())) {
                item->setIcon(kelButton->Glyph());
                item->setData(Qt::UserRole, kelButton->Name());
            }
        }
    }
    FLastCategory = index;
}

// The first press and release of a double click have already begun and ended a drag. Qt reports
// the second press as a double-click event, which the filter lets through without starting
// another.
void TfrmSpeedBarEditor::CommandsDblClick()
{
    MessageBeep();
    if (QListWidgetItem* item = Commands->currentItem(); item && MainForm)
        MainForm->HideSpeedButton(item->data(Qt::UserRole).toString());
}

void TfrmSpeedBarEditor::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    FormActivate();
}

// Defined here because the header only declares TEscapeWatcher, and the unique_ptr needs the full
// type to delete it.
TfrmSpeedBarEditor::~TfrmSpeedBarEditor() = default;

void TfrmSpeedBarEditor::CommandsMouseDown(QPoint globalPos, QListWidgetItem* item)
{
    // A second mouse button pressed during a drag must not replace the window or the command.
    if (FDragImage)
        return;
    auto window = std::make_unique<QWidget>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint |
                                                         Qt::WindowStaysOnTopHint);
    window->setObjectName(QStringLiteral("SpeedDragImage"));
    window->setAttribute(Qt::WA_TransparentForMouseEvents);
    window->setFixedSize(25, 25);
    // With the mouse at (500, 300) the window's corner goes to (488, 288).
    window->move(globalPos - SpeedDragHotSpot);
    auto* button = new QToolButton(window.get());
    button->setGeometry(0, 0, 25, 25);
    button->setAutoRaise(true);
    button->setIconSize(QSize(20, 20));
    // Cleared first, so a press without an item does not carry the previous drag's command.
    FDragCommand.clear();
    if (item) {
        button->setIcon(item->icon());
        FDragCommand = item->data(Qt::UserRole).toString();
    }
    window->show();
    FDragImage = std::move(window);
    FEscape = std::make_unique<TEscapeWatcher>([this] { CancelDrag(); });
}

void TfrmSpeedBarEditor::CommandsMouseMove(QPoint globalPos)
{
    if (FDragImage)
        FDragImage->move(globalPos - SpeedDragHotSpot);
}

// Ends the drag first, then places the button; CancelDrag leaves FDragCommand alone, so the name
// is still there to use.
void TfrmSpeedBarEditor::FormMouseUp(QPoint globalPos)
{
    if (!FDragImage)
        return;
    CancelDrag();
    QWidget* bar = MainForm ? MainForm->SpeedBarPanel.data() : nullptr;
    if (!bar || FDragCommand.isEmpty())
        return;
    // Takes the same offset as the drag window. A release at (60, 20) on the bar gives (48, 8),
    // which MoveSpeedButton turns into x = 45 in the upper row, at y = 3.
    const QPoint topLeft = bar->mapFromGlobal(globalPos - SpeedDragHotSpot);
    if (SpeedBarDropAccepted(topLeft, bar->size()))
        MainForm->MoveSpeedButton(FDragCommand, topLeft.x(), topLeft.y());
}

// Reached from the release, Escape, deactivation and hiding, often with no drag on, hence the
// early return.
void TfrmSpeedBarEditor::CancelDrag()
{
    if (!FDragImage)
        return;
    FEscape.reset();
    // Freed once the event that ends the drag is through: the window may be under the mouse.
    FDragImage->hide();
    // Giving up ownership empties FDragImage at once, so Dragging() is already false while the
    // window waits for deletion.
    FDragImage.release()->deleteLater();
}

bool TfrmSpeedBarEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Commands->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // The press selects the row under the mouse, as the list will do right after.
            QListWidgetItem* item = Commands->itemAt(mouse->position().toPoint());
            // A press below the last row hits no item and drags the current one. The event then
            // goes on to the list, which does its own selecting.
            CommandsMouseDown(mouse->globalPosition().toPoint(),
                              item ? item : Commands->currentItem());
            break;
        }
        case QEvent::MouseMove:
            if (FDragImage) {
                CommandsMouseMove(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
                // The mouse belongs to the drag: the list's selection stays on the command.
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // Not swallowed, so the list also sees the release that matches the press it was
            // given.
            FormMouseUp(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            break;
        default:
            break;
        }
    }
    return TForm::eventFilter(watched, event);
}

// Calls CancelDrag for these two events and still passes them to the base class.
bool TfrmSpeedBarEditor::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        // The release cannot come any more: no drag window is left behind.
        CancelDrag();
        break;
    default:
        break;
    }
    return TForm::event(event);
}
