#pragma once

// The component-bar configuration: the pages of the component bar and the classes on each, in
// the dialog's own model. A class moves to another page by a drag onto that page's name and
// within its page by the move buttons; Apply rebuilds the registry's pages and the bar.

#include "platform/components/form.h"

#include <QPointer>
#include <QStringList>
#include <memory>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class TEscapeWatcher;
class TLanguage;

// One page of the dialog's model: its name and its classes by class name, in button order.
struct TVCLConfigPage
{
    QString Name;
    QStringList Classes;
};

// The page a class dragged from page `dragPage` lands on when released over the page list's
// row `pageAt` (-1 beside the rows): that row when it is another page, -1 otherwise.
int ClassDropTarget(int pageAt, int dragPage);

class TfrmVCLConfig : public TForm
{
    Q_OBJECT

public:
    explicit TfrmVCLConfig(TComponent* owner);
    ~TfrmVCLConfig() override;

    // Builds the model from the class registry; runs once, when the form is made.
    void FormCreate();
    // Shows the classes of the page chosen in Pages.
    void ShowPage();
    // Copies the shown classes back into the model's page.
    void StorePage();
    // Labels and enables the move buttons by the list that last had the focus.
    void UpdateButtons();
    void btnCUpClick();
    void BtnCDownClick();
    // Rebuilds the registry's pages from the model (empty pages dropped), closes the dialog and
    // has the main window rebuild the component bar.
    void btnApplyClick();
    void btnCancelClick();
    void Language1Init();

    // The drag of a class (Components row `item`) onto a page name, in Pages coordinates.
    void ComponentsStartDrag(int item);
    void PagesDragOver(QPoint pagesPos);
    void PagesDragDrop(QPoint pagesPos);
    void ComponentsEndDrag();
    // Ends a drag without moving anything (Escape, the dialog losing the activation).
    void CancelDrag();
    bool Dragging() const { return m_dragging; }

    // The model, with the shown page stored.
    QList<TVCLConfigPage> Model();

    QFrame* pnlButtons = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnhelp = nullptr;
    QFrame* pnlVCLMain = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* lbPages = nullptr;
    QLabel* lbComponents = nullptr;
    QFrame* Panel2 = nullptr;
    QPushButton* btnPRename = nullptr;
    QPushButton* btnPNew = nullptr;
    QPushButton* btnPHide = nullptr;
    QPushButton* BtnCDown = nullptr;
    QPushButton* btnCUp = nullptr;
    QFrame* Panel3 = nullptr;
    QListWidget* Pages = nullptr;
    QListWidget* Components = nullptr;
    TLanguage* Language1 = nullptr;

    int CurrentPage = -1;
    bool Dropped = false;
    int DragPage = -1;
    int DragItem = -1;
    // The list that last received the focus; null before either did.
    QPointer<QListWidget> FocusList;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveClass(int delta);
    void fillComponents(const QStringList& classes);

    QList<TVCLConfigPage> m_pages;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressPos;
    std::unique_ptr<TEscapeWatcher> m_escape;
};

extern QPointer<TfrmVCLConfig> frmVCLConfig;
