#include "dropdown.h"

#include "platform/dialogs/dialogs.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Selects the whole text with the caret at its start, so that a text longer than the list is
// shown from its beginning, not cut off in front.
void selectAllFromStart(QLineEdit* edit)
{
    const int length = edit->text().size();
    edit->setSelection(length, -length);
}

} // namespace

TDropDown::TDropDown(TComponent* owner, QWidget* parent) : TControl(owner, parent)
{
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("Edit"));
    m_edit->setFrame(false);
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::textEdited, this, &TDropDown::EditTextEdited);
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(100, 17);
    UpdateLayout();
    ShowSelection(false);
}

TDropDown::~TDropDown()
{
    m_edit->removeEventFilter(this);
    // An open list refers back to this control; it goes first.
    delete PopupForm();
}

QString TDropDown::Text() const
{
    return m_edit->text();
}

int TDropDown::IndexOfText(const QString& text) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TDropDown::SetEditText(const QString& text)
{
    // QLineEdit::setText raises no textEdited, so this is never taken for typing.
    if (m_edit->text() != text)
        m_edit->setText(text);
}

// The text an item brings is selected for typing over, but as in any edit the selection shows
// only while the control has the focus: a row of lists in a panel does not all look selected.
void TDropDown::ShowSelection(bool shown)
{
    QPalette own;
    if (!shown) {
        own.setColor(QPalette::Highlight, palette().color(QPalette::Base));
        own.setColor(QPalette::HighlightedText, palette().color(QPalette::Text));
    }
    m_edit->setPalette(own);
}

void TDropDown::Raise(const TNotifyEvent& event)
{
    // A copy: the handler may assign another one, or destroy this control and return.
    if (const TNotifyEvent handler = event)
        handler(this);
}

void TDropDown::ChangeIfTextChanged(const QString& before)
{
    if (m_edit->text() != before)
        Raise(OnChange);
}

void TDropDown::SetText(const QString& value)
{
    const QString before = m_edit->text();
    SetEditText(value);
    const int index = IndexOfText(value);
    if (index < 0) {
        m_itemIndex = -1;
    } else if (index != m_itemIndex) {
        m_itemIndex = index;
        SetEditText(m_items.at(index));
        selectAllFromStart(m_edit);
    }
    ChangeIfTextChanged(before);
}

void TDropDown::SetItemIndex(int value)
{
    if (value == m_itemIndex || value >= m_items.size())
        return;
    const QString before = m_edit->text();
    m_itemIndex = value;
    if (value >= 0) {
        SetEditText(m_items.at(value));
        selectAllFromStart(m_edit);
    } else {
        SetEditText(QString());
    }
    ChangeIfTextChanged(before);
}

// What the user typed stays in the edit. A text equal to an item makes that item current and
// takes its spelling, with the caret where it was, so typing goes on undisturbed.
void TDropDown::EditTextEdited(const QString& text)
{
    const int index = IndexOfText(text);
    if (index < 0) {
        m_itemIndex = -1;
    } else if (index != m_itemIndex) {
        m_itemIndex = index;
        if (m_items.at(index) != text) {
            const int caret = m_edit->cursorPosition();
            SetEditText(m_items.at(index));
            m_edit->setCursorPosition(caret);
        }
    }
    Raise(OnChange);
}

void TDropDown::StepItem(int delta)
{
    const int next = m_itemIndex + delta;
    if (next >= m_items.size() || next < 0) {
        MessageBeep();
        return;
    }
    SetItemIndex(next);
}

void TDropDown::EditKeyPressed(QKeyEvent* event, bool& consumed)
{
    if (event->key() == Qt::Key_Up) {
        StepItem(-1);
        consumed = true;
    } else if (event->key() == Qt::Key_Down) {
        if (event->modifiers() & Qt::AltModifier)
            DropDown();
        else
            StepItem(+1);
        consumed = true;
    }
}

void TDropDown::SetBorderWidth(int value)
{
    if (value < 2 || value > 255 || value == m_borderWidth)
        return;
    m_borderWidth = value;
    UpdateLayout();
}

void TDropDown::SetButtonWidth(int value)
{
    if (value == m_buttonWidth)
        return;
    m_buttonWidth = value;
    UpdateLayout();
}

void TDropDown::UpdateLayout()
{
    if (!m_edit)
        return;
    const int w = width(), h = height(), bw = m_borderWidth;
    m_edit->setGeometry(bw + 2, bw + 1, std::max(0, w - 2 * bw - m_buttonWidth - 4),
                        std::max(0, h - 2 * bw - 2));
    update();
}

void TDropDown::SetBounds(int left, int top, int width, int height)
{
    TControl::SetBounds(left, top, width, height);
    UpdateLayout();
}

void TDropDown::resizeEvent(QResizeEvent* event)
{
    TControl::resizeEvent(event);
    UpdateLayout();
}

bool TDropDown::Hot() const
{
    return m_mouseInside || m_edit->hasFocus();
}

void TDropDown::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width(), h = height(), bw = m_borderWidth, btnW = m_buttonWidth;
    const int bx = w - btnW - bw;
    const QPalette& pal = palette();
    const QColor face = pal.color(QPalette::Button);
    const QColor shadow = pal.color(QPalette::Dark);
    const QColor highlight = pal.color(QPalette::Light);
    const QColor editColor = m_edit->palette().color(QPalette::Base);

    // Lines as the class library draws them: from the pen position up to, not including, the end.
    QPoint pen;
    auto moveTo = [&](int x, int y) { pen = QPoint(x, y); };
    auto lineTo = [&](int x, int y, const QColor& colour) {
        if (pen.x() == x) {
            const int top = y > pen.y() ? pen.y() : y + 1;
            p.fillRect(QRect(x, top, 1, std::abs(y - pen.y())), colour);
        } else if (pen.y() == y) {
            const int left = x > pen.x() ? pen.x() : x + 1;
            p.fillRect(QRect(left, y, std::abs(x - pen.x()), 1), colour);
        }
        pen = QPoint(x, y);
    };

    p.fillRect(rect(), pal.color(backgroundRole()));
    p.fillRect(QRect(QPoint(bx, bw), QPoint(w - bw - 1, h - bw - 1)), face);

    const int cx = bx + btnW / 2, cy = h / 2 - 2;
    const QPoint arrow[] = {{cx - 2, cy}, {cx + 2, cy}, {cx, cy + 3}};
    p.setPen(pal.color(QPalette::ButtonText));
    p.setBrush(pal.color(QPalette::ButtonText));
    p.drawPolygon(arrow, 3);

    const QRect e = m_edit->geometry();
    moveTo(e.left() - 1, e.top() - 1);
    lineTo(e.right() + 1, e.top() - 1, editColor);
    lineTo(e.right() + 1, e.bottom() + 1, editColor);
    lineTo(e.left() - 1, e.bottom() + 1, editColor);
    lineTo(e.left() - 1, e.top() - 1, editColor);

    if (Hot()) {
        moveTo(0, h);
        lineTo(0, 0, shadow);
        lineTo(w - 1, 0, shadow);
        lineTo(w - 1, h - 1, highlight);
        lineTo(0, h - 1, highlight);

        moveTo(bx, h - bw - 2);
        lineTo(bx, bw, highlight);
        lineTo(bx + btnW - 1, bw, highlight);
        lineTo(bx + btnW - 1, h - bw - 1, shadow);
        lineTo(bx, h - bw - 1, shadow);
    } else {
        moveTo(bx - 1, bw);
        lineTo(w - bw, bw, editColor);
        lineTo(w - bw, h - bw - 1, editColor);
        lineTo(bx - 2, h - bw - 1, editColor);
    }
}

void TDropDown::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (!m_edit->hasFocus())
            m_edit->setFocus(Qt::MouseFocusReason);
        if (event->position().x() >= width() - m_buttonWidth - m_borderWidth)
            DropDown();
    }
    TControl::mousePressEvent(event);
}

void TDropDown::enterEvent(QEnterEvent* event)
{
    m_mouseInside = true;
    update();
    TControl::enterEvent(event);
}

void TDropDown::leaveEvent(QEvent* event)
{
    m_mouseInside = false;
    repaint();
    TControl::leaveEvent(event);
}

bool TDropDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            bool consumed = false;
            EditKeyPressed(static_cast<QKeyEvent*>(event), consumed);
            return consumed;
        }
        case QEvent::FocusIn:
            if (!IsWindowSwitch(event)) {
                ShowSelection(true);
                selectAllFromStart(m_edit);
                Raise(OnEnter);
            }
            update();
            break;
        case QEvent::FocusOut:
            update();
            if (!IsWindowSwitch(event)) {
                ShowSelection(false);
                Raise(OnExit);
            }
            break;
        // The pointer over the edit is not over the drop-down itself.
        case QEvent::Enter:
            m_mouseInside = false;
            update();
            break;
        case QEvent::Leave:
            m_mouseInside = rect().contains(mapFromGlobal(QCursor::pos()));
            update();
            break;
        default:
            break;
        }
        return false;
    }
    if (!watched)
        return false;
    if (watched == m_popup.data()) {
        if (event->type() == QEvent::Hide) {
            m_popup = nullptr;
            m_list = nullptr;
            m_listViewport = nullptr;
        } else if (event->type() == QEvent::MouseButtonPress) {
            return PopupPressOutside(static_cast<QMouseEvent*>(event));
        }
        return false;
    }
    if (watched == m_list.data() || watched == m_listViewport.data())
        return PopupList() && ListEvent(event);
    return TControl::eventFilter(watched, event);
}

// --- popup list ---------------------------------------------------------------------------

QFrame* TDropDown::PopupForm() const
{
    return qobject_cast<QFrame*>(m_popup.data());
}

QListWidget* TDropDown::PopupList() const
{
    return qobject_cast<QListWidget*>(m_list.data());
}

void TDropDown::DropDown()
{
    // Only one list at a time: an open one would lose the activation to the new one anyway.
    ClosePopup();

    auto* popup = new QFrame(this, Qt::Popup);
    popup->setObjectName(QStringLiteral("PopupForm"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    // Presses outside the list are handled here, not replayed by Qt as well.
    popup->setAttribute(Qt::WA_NoMouseReplay);
    popup->setFrameShape(QFrame::NoFrame);
    auto* list = new QListWidget(popup);
    list->setObjectName(QStringLiteral("PopupList"));
    list->setFont(font());
    list->addItems(m_items);
    // Set even when there is no current item, or the list would make its first row current as
    // soon as it gets the focus.
    if (m_itemIndex >= 0 && m_itemIndex < m_items.size())
        list->setCurrentRow(m_itemIndex);
    else
        list->setCurrentIndex(QModelIndex());
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);

    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString& item : std::as_const(m_items))
        widest = std::max(widest, metrics.horizontalAdvance(item + QLatin1Char('X')));
    const int popupWidth = widest + 20 > width() ? widest + 20 : width();
    QPoint topLeft = mapToGlobal(QPoint(0, height() + 2));
    if (const QScreen* s = screen()) {
        const int screenRight = s->geometry().x() + s->geometry().width();
        if (screenRight < topLeft.x() + popupWidth)
            topLeft.setX(screenRight - popupWidth);
    }
    popup->setGeometry(QRect(topLeft, QSize(popupWidth, 100)));

    popup->installEventFilter(this);
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    m_popup = popup;
    m_list = list;
    m_listViewport = list->viewport();
    popup->show();
    list->setFocus(Qt::PopupFocusReason);
}

void TDropDown::ClosePopup()
{
    if (QFrame* popup = PopupForm()) {
        m_popup = nullptr;
        m_list = nullptr;
        m_listViewport = nullptr;
        popup->close();
    }
}

// While the list is open every press comes to it. One on the drop-down closes the list and is
// then the drop-down's own press, so a press on the button opens a new list on any platform.
bool TDropDown::PopupPressOutside(QMouseEvent* event)
{
    const QPoint local = mapFromGlobal(event->globalPosition().toPoint());
    if (!rect().contains(local))
        return false;
    ClosePopup();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), event->globalPosition(),
                      event->button(), event->buttons(), event->modifiers());
    mousePressEvent(&press);
    return true;
}

void TDropDown::TakeListIndex()
{
    const QListWidget* list = PopupList();
    if (list && list->currentRow() != m_itemIndex)
        SetItemIndex(list->currentRow());
}

bool TDropDown::ListEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // A press on another item chooses it and closes the list; on the current item, nothing.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QListWidget* list = PopupList();
        const QModelIndex hit = list->indexAt(mouse->position().toPoint());
        const int row = hit.isValid() ? hit.row() : list->currentRow();
        if (row == m_itemIndex)
            return false;
        list->setCurrentRow(row);
        TakeListIndex();
        ClosePopup();
        return true;
    }
    case QEvent::MouseButtonDblClick:
        TakeListIndex();
        ClosePopup();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // Key-down takes the index the list had, key-up the one the key moved it to.
        const auto* key = static_cast<QKeyEvent*>(event);
        TakeListIndex();
        const bool closes = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
                            key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                            key->key() == Qt::Key_Space ||
                            (key->key() == Qt::Key_Up && (key->modifiers() & Qt::AltModifier));
        if (closes) {
            ClosePopup();
            return true;
        }
        // Escape leaves the list open, as every key but the closing ones does.
        return key->key() == Qt::Key_Escape;
    }
    default:
        return false;
    }
}
