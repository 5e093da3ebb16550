#pragma once

// The speed-bar editor: lists the speed buttons by category, so that the user can place them
// on the speed bar or take them off it.

#include "platform/components/form.h"

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <memory>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TEscapeWatcher;
class TLanguage;

// The drag window's top left sits this far above and left of the mouse.
inline constexpr QPoint SpeedDragHotSpot(12, 12);
// Where a dragged command lands on a bar of `barSize`: the drag window's top left `topLeft`
// (bar coordinates) when it is strictly inside the bar, nothing otherwise.
bool SpeedBarDropAccepted(QPoint topLeft, QSize barSize);

class TfrmSpeedBarEditor : public TForm
{
    Q_OBJECT

public:
    explicit TfrmSpeedBarEditor(TComponent* owner);
    ~TfrmSpeedBarEditor() override;

    // Fills the lists from the main window's categories; runs each time the editor is shown.
    void FormActivate();
    void ShowCategory();
    // Takes the chosen command's button off the speed bar.
    void CommandsDblClick();
    // The drag of a command onto the speed bar: a press in Commands starts it (the small
    // window with the command's glyph follows the mouse), the release places the button where
    // the window's top left is, when that is on the speed bar.
    void CommandsMouseDown(QPoint globalPos, QListWidgetItem* item);
    void CommandsMouseMove(QPoint globalPos);
    void FormMouseUp(QPoint globalPos);
    // Ends a drag without placing anything (Escape, the editor losing the activation).
    void CancelDrag();
    bool Dragging() const { return FDragImage != nullptr; }
    void Language1Init();

    QLabel* lbCategorie = nullptr;
    QListWidget* Categories = nullptr;
    QLabel* lbCommands = nullptr;
    QListWidget* Commands = nullptr;
    QLabel* msgSpeedInfo = nullptr;
    QPushButton* btnReset = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnHelp = nullptr;
    TLanguage* Language1 = nullptr;

    // The category whose commands Commands shows; -1 for none.
    int FLastCategory = -1;
    // The small window that follows the mouse while a command is dragged; null when idle.
    std::unique_ptr<QWidget> FDragImage;
    std::unique_ptr<TEscapeWatcher> FEscape;
    // The speed button of the dragged command; "" when the press selected none.
    QString FDragCommand;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

// The editor, created at start-up and living until exit.
extern QPointer<TfrmSpeedBarEditor> frmSpeedBarEditor;
