#include "vclconfig.h"

#include "design/classregistry.h"
#include "design/escapewatcher.h"
#include "design/language.h"
#include "design/windowcontracts.h"
#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QBitmap>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

QPointer<TfrmVCLConfig> frmVCLConfig;

// Answers the page a class may be dropped on, or -1. With a drag from page 2, page 0 gives 0,
// while page 2 itself and the empty area (-1) both give -1. There is no upper bound check here;
// `PagesDragDrop` makes it.
int ClassDropTarget(int pageAt, int dragPage)
{
    return pageAt >= 0 && pageAt != dragPage ? pageAt : -1;
}

namespace {

// Room for the 28 pixel square that `paint` draws, with one free pixel above and below.
constexpr int ClassRowHeight = 30;

// A class row: the class's glyph on a button-face square, then its hint.
class TClassRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), ClassRowHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const QPalette& palette = option.palette;
        const bool selected = option.state & QStyle::State_Selected;
        const QRect r = option.rect;
        const int l = r.left();
        const int t = r.top();
        painter->save();
        painter->fillRect(r, selected ? palette.color(QPalette::Highlight)
                                      : palette.color(QPalette::Base));
        const QColor face = palette.color(QPalette::Button);
        painter->fillRect(QRect(QPoint(l + 1, t + 1), QPoint(l + 28, t + 28)), face);
        painter->setPen(palette.color(QPalette::Highlight));
        painter->drawLine(l + 28, t + 1, l + 28, t + 28);
        painter->setPen(palette.color(QPalette::Mid));
        painter->drawLine(l + 28, t + 28, l + 1, t + 28);
        int textX = 2;
        const TKelInfoRec* record = FindInfoRec(index.data(Qt::UserRole).toString());
        // A class without a record or glyph still gets its text, starting at 2 instead of to the
        // right of the picture.
        if (record && !record->Glyph.isNull()) {
            // The colour of the bottom-left pixel shows as button face.
            QPixmap glyph = record->Glyph;
            // The mask is set on a local copy of the pixmap, so the registry's glyph stays as it
            // is. Only an opaque corner pixel serves as the key; a glyph whose corner is already
            // see-through is drawn with its own transparency.
            const QImage image = glyph.toImage();
            const QColor key = image.pixelColor(0, image.height() - 1);
            if (key.alpha() == 255)
                glyph.setMask(glyph.createMaskFromColor(key, Qt::MaskInColor));
            painter->drawPixmap(l + 2, t + 2, glyph);
            // A glyph 24 pixels wide puts the text at 30, just past the square's right edge at 28.
            textX = glyph.width() + 6;
        }
        painter->setPen(selected ? palette.color(QPalette::HighlightedText)
                                 : palette.color(QPalette::Text));
        const QFontMetrics metrics(option.font);
        painter->setFont(option.font);
        painter->drawText(QPoint(l + textX, t + 8 + metrics.ascent()),
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

QPushButton* MakeButton(QWidget* parent, const QString& name, int left, int top)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setGeometry(left, top, 75, 25);
    return button;
}

QFrame* MakePanel(QWidget* parent, const QString& name, const QRect& geometry)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setGeometry(geometry);
    return panel;
}

} // namespace

TfrmVCLConfig::TfrmVCLConfig(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmVCLConfig"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedSize(408, 306);

    pnlButtons = MakePanel(this, QStringLiteral("pnlButtons"), QRect(0, 277, 408, 29));
    pnlButtons->setFrameShape(QFrame::Panel);
    pnlButtons->setFrameShadow(QFrame::Sunken);
    btnCancel = MakeButton(pnlButtons, QStringLiteral("btnCancel"), 168, 2);
    btnApply = MakeButton(pnlButtons, QStringLiteral("btnApply"), 248, 2);
    btnhelp = MakeButton(pnlButtons, QStringLiteral("btnhelp"), 328, 2);

    pnlVCLMain = MakePanel(this, QStringLiteral("pnlVCLMain"), QRect(0, 0, 408, 277));
    Panel1 = MakePanel(pnlVCLMain, QStringLiteral("Panel1"), QRect(0, 0, 408, 17));
    lbPages = new QLabel(Panel1);
    lbPages->setObjectName(QStringLiteral("lbPages"));
    lbPages->move(8, 0);
    lbComponents = new QLabel(Panel1);
    lbComponents->setObjectName(QStringLiteral("lbComponents"));
    lbComponents->move(144, 0);

    Panel2 = MakePanel(pnlVCLMain, QStringLiteral("Panel2"), QRect(0, 244, 408, 33));
    btnPRename = MakeButton(Panel2, QStringLiteral("btnPRename"), 8, 4);
    btnPNew = MakeButton(Panel2, QStringLiteral("btnPNew"), 88, 4);
    btnPHide = MakeButton(Panel2, QStringLiteral("btnPHide"), 168, 4);
    for (QPushButton* button : {btnPRename, btnPNew, btnPHide})
        button->setEnabled(false);
    BtnCDown = MakeButton(Panel2, QStringLiteral("BtnCDown"), 248, 4);
    btnCUp = MakeButton(Panel2, QStringLiteral("btnCUp"), 328, 4);

    Panel3 = MakePanel(pnlVCLMain, QStringLiteral("Panel3"), QRect(0, 17, 408, 227));
    Panel3->setFrameShape(QFrame::StyledPanel);
    Pages = new QListWidget(Panel3);
    Pages->setObjectName(QStringLiteral("Pages"));
    Pages->setGeometry(1, 1, 136, 225);
    Components = new QListWidget(Panel3);
    Components->setObjectName(QStringLiteral("Components"));
    Components->setGeometry(408 - 1 - 263, 1, 263, 225);
    // A view does not take ownership of its delegate, so the list is made its parent to have it
    // deleted.
    Components->setItemDelegate(new TClassRowDelegate(Components));
    Components->setUniformItemSizes(true);
    lbPages->setBuddy(Pages);
    lbComponents->setBuddy(Components);
    for (QListWidget* list : {Pages, Components})
        list->installEventFilter(this);
    // Mouse events of a list arrive at its viewport and focus events at the list itself, so the
    // filter is needed on both.
    Components->viewport()->installEventFilter(this);

    connect(Pages, &QListWidget::currentRowChanged, this, [this] { ShowPage(); });
    connect(Components, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    connect(btnCUp, &QPushButton::clicked, this, [this] { btnCUpClick(); });
    connect(BtnCDown, &QPushButton::clicked, this, [this] { BtnCDownClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(btnApply, &QPushButton::clicked, this, [this] { btnApplyClick(); });

    Language1 = new TLanguage(this);
    Language1->SetName(QStringLiteral("Language1"));
    Language1->OnInit = [this](TComponent*) { Language1Init(); };
    Language1->Loaded();
    // Comes last because it fills the lists and sets the button captions, which must all exist by
    // now.
    FormCreate();
}

TfrmVCLConfig::~TfrmVCLConfig() = default;

void TfrmVCLConfig::Language1Init()
{
    SetCaptionText(this, 32354);
    SetCaptionAndHint(lbPages, 32355);
    SetCaptionAndHint(lbComponents, 32356);
    SetCaptionAndHint(btnCancel, 32231);
    SetCaptionAndHint(btnApply, 32237);
    SetCaptionAndHint(btnhelp, 32233);
    SetCaptionAndHint(btnPRename, 32239);
    SetCaptionAndHint(btnPNew, 32241);
    SetCaptionAndHint(btnPHide, 32243);
    // The labels were only given a position, so their size has to follow the new captions.
    lbPages->adjustSize();
    lbComponents->adjustSize();
}

// --- The model ---

void TfrmVCLConfig::FormCreate()
{
    // With -1 here, `ShowPage` sees page 0 as a change and fills the class list, and `StorePage`
    // has no page to write the old rows to. A null `FocusList` makes the move buttons act on the
    // classes.
    CurrentPage = -1;
    FocusList = nullptr;
    m_pages.clear();
    for (int i = 0; i < CategoryCount(); ++i) {
        TVCLConfigPage page;
        GetCategoryName(i, page.Name);
        for (int j = 0; j < CategoryClassCount(i); ++j)
            if (const TKelInfoRec* record = GetCategoryInfo(i, j))
                page.Classes.append(record->ClassName());
        m_pages.append(page);
    }
    {
        // Filling the list would otherwise run `ShowPage` through the row signal while the list is
        // half built; it is called once below instead.
        const QSignalBlocker blocker(Pages);
        Pages->clear();
        for (const TVCLConfigPage& page : std::as_const(m_pages))
            Pages->addItem(page.Name);
        if (Pages->count() > 0)
            Pages->setCurrentRow(0);
    }
    ShowPage();
    UpdateButtons();
}

// The row shows the hint, or the class name when no record is found. The class name itself travels
// in `Qt::UserRole`, which is what storing, painting and dropping read. Signals are blocked, so
// the caller has to refresh the buttons afterwards.
void TfrmVCLConfig::fillComponents(const QStringList& classes)
{
    const QSignalBlocker blocker(Components);
    Components->clear();
    for (const QString& className : classes) {
        const TKelInfoRec* record = FindInfoRec(className);
        auto* item = new QListWidgetItem(record ? record->Hint : className, Components);
        item->setData(Qt::UserRole, className);
    }
}

void TfrmVCLConfig::ShowPage()
{
    // Done before the early return too, since the buttons depend on the selected row even when the
    // page stays the same.
    UpdateButtons();
    const int page = Pages->currentRow();
    if (page == CurrentPage)
        return;
    // Must come before `CurrentPage` changes, because the rows still belong to the old page. Going
    // from page 0 to page 2 saves the rows to page 0, then fills the list from page 2.
    StorePage();
    CurrentPage = page;
    fillComponents(page >= 0 && page < m_pages.size() ? m_pages.at(page).Classes : QStringList());
    UpdateButtons();
}

void TfrmVCLConfig::StorePage()
{
    // Does nothing before the first page is shown or when there are no pages. Calling it
    // repeatedly is harmless, as it just copies the rows again.
    if (CurrentPage < 0 || CurrentPage >= m_pages.size())
        return;
    QStringList classes;
    for (int i = 0; i < Components->count(); ++i)
        classes << Components->item(i)->data(Qt::UserRole).toString();
    m_pages[CurrentPage].Classes = classes;
}

QList<TVCLConfigPage> TfrmVCLConfig::Model()
{
    // Without this, changes to the shown page would be missing from the result.
    StorePage();
    return m_pages;
}

// --- Move buttons ---

void TfrmVCLConfig::UpdateButtons()
{
    btnCUp->setEnabled(false);
    BtnCDown->setEnabled(false);
    // Captions and states follow the list that last had the focus, the class list if neither had
    // it. With three rows, row 0 allows only down, row 2 only up, and row -1 (nothing selected)
    // neither.
    if (FocusList != Pages) {
        SetCaptionAndHint(btnCUp, 32359);
        SetCaptionAndHint(BtnCDown, 32357);
        const int row = Components->currentRow();
        btnCUp->setEnabled(row > 0);
        BtnCDown->setEnabled(row >= 0 && row < Components->count() - 1);
    } else {
        SetCaptionAndHint(btnCUp, 32363);
        SetCaptionAndHint(BtnCDown, 32361);
        const int row = Pages->currentRow();
        btnCUp->setEnabled(row > 0);
        BtnCDown->setEnabled(row >= 0 && row < Pages->count() - 1);
    }
}

void TfrmVCLConfig::moveClass(int delta)
{
    // Moving whole pages has no operation; the class buttons act on the class list.
    if (FocusList == Pages)
        return;
    const int row = Components->currentRow();
    const int target = row + delta;
    // Moving up from the first row, down from the last, or with nothing selected ends here.
    if (row < 0 || target < 0 || target >= Components->count())
        return;
    {
        const QSignalBlocker blocker(Components);
        QListWidgetItem* item = Components->takeItem(row);
        // `target` holds for both directions although the item has been taken out: moving row 1
        // down shifts old row 2 to row 1, and inserting at 2 puts the item behind it. The new
        // order exists only in the list until `StorePage` runs.
        Components->insertItem(target, item);
        Components->setCurrentRow(target);
    }
    UpdateButtons();
}

void TfrmVCLConfig::btnCUpClick()
{
    moveClass(-1);
}

void TfrmVCLConfig::BtnCDownClick()
{
    moveClass(1);
}

// --- Dragging a class onto a page ---

void TfrmVCLConfig::ComponentsStartDrag(int item)
{
    Dropped = false;
    // Remembered because `PagesDragOver` moves the selection in the page list; `ComponentsEndDrag`
    // restores it from here.
    DragPage = Pages->currentRow();
    DragItem = item;
    m_dragging = true;
    setCursor(Qt::DragMoveCursor);
    m_escape = std::make_unique<TEscapeWatcher>([this] { CancelDrag(); });
}

void TfrmVCLConfig::PagesDragOver(QPoint pagesPos)
{
    const QListWidgetItem* item = Pages->itemAt(pagesPos);
    const int target = ClassDropTarget(item ? Pages->row(item) : -1, DragPage);
    // Over the source page or no page the mark stays where it last was, so the marked page does
    // not tell where a release would drop.
    if (target < 0)
        return;
    // The page under the mouse is marked while dragging; the shown page stays.
    const QSignalBlocker blocker(Pages);
    // If the signal got through, `ShowPage` would refill the class list and `DragItem` would point
    // at a row of another page.
    Pages->setCurrentRow(target);
}

void TfrmVCLConfig::PagesDragDrop(QPoint pagesPos)
{
    const QListWidgetItem* item = Pages->itemAt(pagesPos);
    const int target = ClassDropTarget(item ? Pages->row(item) : -1, DragPage);
    if (target < 0 || target >= m_pages.size() || DragItem < 0 || DragItem >= Components->count())
        return;
    // The target is not the shown page, so it is changed in the model directly and a later
    // `StorePage` does not overwrite it. The source loses the class only in the list for now:
    // dragging B from A, B, C on page 0 to page 2 leaves A, C in the rows, and page 0 of the model
    // follows at the next store. The name is read before the row is deleted.
    m_pages[target].Classes.append(Components->item(DragItem)->data(Qt::UserRole).toString());
    {
        const QSignalBlocker blocker(Components);
        // `takeItem` hands the item over to the caller, so it has to be deleted here.
        delete Components->takeItem(DragItem);
    }
    Dropped = true;
}

void TfrmVCLConfig::ComponentsEndDrag()
{
    m_dragging = false;
    m_escape.reset();
    unsetCursor();
    {
        const QSignalBlocker blocker(Pages);
        Pages->setCurrentRow(DragPage);
    }
    if (Dropped)
        MessageBeep();
    UpdateButtons();
}

void TfrmVCLConfig::CancelDrag()
{
    // Cleared even when no drag is running, so that a press still waiting for the mouse to move
    // cannot turn into a drag. A second call, such as on hiding after a deactivation, finds
    // nothing to do.
    m_pressed = false;
    if (!m_dragging)
        return;
    Dropped = false;
    ComponentsEndDrag();
}

// --- Apply and close ---

void TfrmVCLConfig::btnApplyClick()
{
    // Takes in the rows of the shown page, which may be newer than the model.
    StorePage();
    QList<TKelCategory>& categories = ClassCategories();
    // This is the registry's own list, not a copy. It can be emptied first because `m_pages` holds
    // the page and class names as strings, and each record is looked up again by name. Names
    // without a record are dropped.
    categories.clear();
    for (const TVCLConfigPage& page : std::as_const(m_pages)) {
        TKelCategory category{page.Name, {}};
        for (const QString& className : page.Classes)
            if (TKelInfoRec* record = FindInfoRec(className))
                category.Classes.append({record->ClassName(), record});
        // A page left without classes is no page of the bar any more.
        if (!category.Classes.isEmpty())
            categories.append(category);
    }
    Close();
    if (MainForm)
        MainForm->BuildPalette();
}

void TfrmVCLConfig::btnCancelClick()
{
    // Nothing has to be undone in the registry: until `btnApplyClick` the changes exist only in
    // this form.
    Close();
}

// --- Events ---

bool TfrmVCLConfig::event(QEvent* event)
{
    const bool result = TForm::event(event);
    if (event->type() == QEvent::WindowDeactivate) {
        // Another window of the program took the activation: close without applying.
        CancelDrag();
        // `activeWindow()` is null when another application comes to the front; then only the drag
        // ends and the form stays open.
        if (isVisible() && QApplication::activeWindow() && QApplication::activeWindow() != this)
            Close();
    } else if (event->type() == QEvent::Hide) {
        // Covers a form that is closed or hidden in the middle of a drag, which would otherwise
        // keep the cursor and the escape watcher.
        CancelDrag();
    }
    return result;
}

// Runs the drag as press, move, release. A press only notes the position and goes on to the list,
// so the row is selected as usual; moves and the release are swallowed only once a drag is
// running.
bool TfrmVCLConfig::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == Pages || watched == Components)) {
        // Keeps the last focused list, so the choice survives when the focus goes on to a button.
        FocusList = static_cast<QListWidget*>(watched);
        UpdateButtons();
    }
    if (watched == Components->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton &&
                Components->itemAt(mouse->position().toPoint())) {
                m_pressed = true;
                m_pressPos = mouse->position().toPoint();
            }
            break;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint pos = mouse->position().toPoint();
            // The distance is the sum of both axes: with a drag distance of 10, a move by (6, 3)
            // is still a click and (6, 4) starts the drag.
            if (m_pressed && !m_dragging &&
                (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
                // Looks up the row under the press, not under the mouse, which may have reached a
                // neighbouring row by now.
                const QListWidgetItem* item = Components->itemAt(m_pressPos);
                if (item)
                    ComponentsStartDrag(Components->row(item));
                m_pressed = false;
            }
            if (m_dragging) {
                // While the button is held, Qt keeps sending the mouse to the class list's
                // viewport, so the position is converted through global coordinates to that of the
                // page list.
                PagesDragOver(Pages->viewport()->mapFromGlobal(mouse->globalPosition().toPoint()));
                // The mouse belongs to the drag: the class list's selection stays.
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            m_pressed = false;
            if (m_dragging) {
                auto* mouse = static_cast<QMouseEvent*>(event);
                // The drop has to come before the end of the drag, which reads `Dropped` for the
                // beep. The release position decides the page.
                PagesDragDrop(Pages->viewport()->mapFromGlobal(mouse->globalPosition().toPoint()));
                ComponentsEndDrag();
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return TForm::eventFilter(watched, event);
}
