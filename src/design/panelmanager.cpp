/*
 * Stacks child frames in a column and gives each a tab: beside the panel while it is shown, in a
 * strip along the bottom while it is hidden. ArrangePanels rebuilds m_tabs from the children,
 * ordered by their present y, then sets geometry and the manager's own height; painting and
 * HitTest work from that list. A press only records the tab under the mouse, and the release
 * decides between toggling, reordering and floating the panel. Child events seen through the event
 * filter lead back to ArrangePanels, so the arrangement follows outside changes.
 */
#include "panelmanager.h"

#include "escapewatcher.h"
#include "floatpanel.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

namespace {

// Red, green and blue each raised by 192 and capped; the high byte stays.
TColor HighColorOf(TColor color)
{
    const quint32 value = quint32(color.Value());
    quint32 result = value & 0xFF000000u;
    // Each byte is capped before it is shifted back, so no carry reaches the next one: 0x00102030
    // becomes 0x00D0E0F0, and a byte of 63 or more becomes 255.
    for (int shift = 0; shift < 24; shift += 8)
        result |= std::min<quint32>(((value >> shift) & 0xFF) + 192, 255) << shift;
    return TColor(qint32(result));
}

QColor ToColor(TColor color)
{
    return color.ToQColor();
}

} // namespace

TPanelManager::TPanelManager(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
}

TPanelManager::~TPanelManager()
{
    // A float window outliving its manager would dock into nothing: it goes with its panel.
    for (const QPointer<TFloatPanel>& window : std::as_const(m_floatWindows))
        delete window.data();
}

// --- Properties ---

void TPanelManager::SetTabWidth(int value)
{
    m_tabWidth = std::max(0, value);
    ArrangePanels();
    update();
}

void TPanelManager::SetTabHeight(int value)
{
    m_tabHeight = std::max(0, value);
    ArrangePanels();
    update();
}

// Also replaces the highlight colour with one derived from the new colour, so a highlight colour
// of its own must be set after this call.
void TPanelManager::SetTabColor(TColor value)
{
    m_tabColor = value;
    m_tabHighColor = HighColorOf(value);
    update();
}

void TPanelManager::SetTabHighColor(TColor value)
{
    m_tabHighColor = value;
    update();
}

void TPanelManager::SetTabHighLight(bool value)
{
    m_tabHighLight = value;
    // Without tracking, Qt sends move events only while a button is held, and no tab would light
    // up under a free mouse.
    setMouseTracking(value);
    if (!value)
        SetHotTab(-1);
    update();
}

void TPanelManager::SetBorderWidth(int value)
{
    m_borderWidth = std::max(0, value);
    ArrangePanels();
}

void TPanelManager::SetBevelWidth(int value)
{
    m_bevelWidth = std::max(0, value);
    ArrangePanels();
}

void TPanelManager::SetBevelInner(TPanelBevel value)
{
    m_bevelInner = value;
    ArrangePanels();
}

void TPanelManager::SetBevelOuter(TPanelBevel value)
{
    m_bevelOuter = value;
    ArrangePanels();
}

// --- Actions ---

bool TPanelManager::query(QWidget* panel, pnlAction action)
{
    // The answer is yes unless the handler changes it; with no handler or a null panel nothing can
    // object.
    bool canDo = true;
    if (panel && OnPanelAction)
        OnPanelAction(panel, action, canDo);
    return canDo;
}

// Tells the same handler about something already done, so whatever it puts in the flag is dropped.
void TPanelManager::fire(QWidget* panel, pnlAction action)
{
    bool ignored = true;
    if (panel && OnPanelAction)
        OnPanelAction(panel, action, ignored);
}

void TPanelManager::PanelVisibleChanged(QWidget* panel)
{
    if (!panel)
        return;
    // The state is read from the panel, so callers change its visibility first and call this
    // afterwards.
    fire(panel, panel->isHidden() ? pnlHidden : pnlShown);
    if (OnPanelChange)
        OnPanelChange(panel);
}

// The index is a ChildAt index, not a position in m_tabs, and -1 means no tab. The early return
// spares a repaint for every mouse move within one tab.
void TPanelManager::SetHotTab(int index)
{
    if (index == m_hotTab)
        return;
    m_hotTab = index;
    repaint();
}

// --- Children ---

QWidget* TPanelManager::ChildAt(int index) const
{
    // Counts child widgets that are not windows, exactly as ArrangePanels does when it fills
    // ChildIndex; the two loops must skip the same children. With a label, panel A and panel B as
    // children, B is 2. An index of -1 or past the end gives null.
    int i = 0;
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow())
            continue;
        if (i++ == index)
            return widget;
    }
    return nullptr;
}

QFrame* TPanelManager::PanelAt(int index) const
{
    // The test is for QFrame, so a QLabel or any other widget derived from it counts as a panel
    // too.
    return qobject_cast<QFrame*>(ChildAt(index));
}

// The order is top to bottom as of the last arrangement, with collapsed panels included.
QList<QFrame*> TPanelManager::StackedPanels() const
{
    QList<QFrame*> result;
    for (const TPanelTab& tab : m_tabs)
        if (QFrame* panel = PanelAt(tab.ChildIndex))
            result.append(panel);
    return result;
}

QList<TFloatPanel*> TPanelManager::FloatWindows() const
{
    QList<TFloatPanel*> result;
    for (const QPointer<TFloatPanel>& window : m_floatWindows)
        if (window)
            result.append(window);
    return result;
}

bool TPanelManager::HasVisiblePanel() const
{
    // Answers from the flags of the last arrangement, not from the widgets, so within
    // ArrangePanels it is right only after the placing loop.
    for (const TPanelTab& tab : m_tabs)
        if (!tab.Collapsed)
            return true;
    return false;
}

bool TPanelManager::HasHiddenPanel() const
{
    for (const TPanelTab& tab : m_tabs)
        if (tab.Collapsed)
            return true;
    return false;
}

int TPanelManager::bevelSpace() const
{
    // One bevel width for each bevel in use: width 2 with both bevels gives 4, with one gives 2.
    return m_bevelWidth * ((m_bevelInner != bvNone ? 1 : 0) + (m_bevelOuter != bvNone ? 1 : 0));
}

int TPanelManager::captionWidth(const QWidget* panel) const
{
    const auto* mpanel = qobject_cast<const TMPanel*>(panel);
    if (!mpanel || mpanel->TabCaption().isEmpty())
        return 0;
    // The extra letter leaves a gap after the caption. ArrangePanels and paintEvent both add this
    // width to the tab's length.
    return fontMetrics().horizontalAdvance(mpanel->TabCaption() + QLatin1Char('a'));
}

void TPanelManager::colorsOf(const QWidget* panel, TColor& color, TColor& highColor) const
{
    const auto* mpanel = qobject_cast<const TMPanel*>(panel);
    // A panel's own colours count only when it is a TMPanel with ParentTabColor off; other frames
    // take the manager's.
    if (mpanel && !mpanel->ParentTabColor()) {
        color = mpanel->TabColor();
        highColor = mpanel->TabHighColor();
    } else {
        color = m_tabColor;
        highColor = m_tabHighColor;
    }
}

// --- Arranging ---

void TPanelManager::ArrangePanels()
{
    // Placing the panels and fixing the height raise Move and Resize events that come back here
    // through event and eventFilter. The flag turns those nested calls away; without it they would
    // clear m_tabs under the running loops.
    if (m_arranging)
        return;
    m_arranging = true;
    m_aligned = true;

    m_tabs.clear();
    int index = 0;
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow())
            continue;
        if (qobject_cast<QFrame*>(widget)) {
            TPanelTab tab;
            tab.ChildIndex = index;
            // The present y is the sort key, which is how moving a panel changes its place in the
            // stack. A hidden panel is not placed below, so it is sorted by the y it last had.
            tab.PanelTop = widget->y();
            m_tabs.append(tab);
        }
        // Counted for widgets that are no frames as well, to stay in step with ChildAt.
        ++index;
    }
    // Equal tops keep their child order.
    std::stable_sort(m_tabs.begin(), m_tabs.end(), [](const TPanelTab& a, const TPanelTab& b) {
        return a.PanelTop < b.PanelTop;
    });

    const int contentTop = m_borderWidth + bevelSpace();
    const int contentLeft = m_borderWidth + bevelSpace();
    bool anyHidden = false;
    bool anyShown = false;
    for (const TPanelTab& tab : m_tabs) {
        if (ChildAt(tab.ChildIndex)->isHidden())
            anyHidden = true;
        else
            anyShown = true;
    }
    // The tab strip takes room only when a panel is shown. At width 200, with a margin of 4 and
    // tabs 12 wide, panels start at 16 and are 180 wide; a manager too narrow for that gives width
    // 0.
    const int left = contentLeft + (anyShown ? m_tabWidth : 0);
    const int panelWidth = std::max(0, width() - left - contentLeft);
    int y = 0;
    int x = 0;
    for (TPanelTab& tab : m_tabs) {
        QWidget* panel = ChildAt(tab.ChildIndex);
        const int textWidth = captionWidth(panel);
        // Shown panels advance y and hidden ones advance x, each from 0. Shown heights of 60 and
        // 40 give spans 0 to 60 and 60 to 100; a hidden panel 50 high with a caption 30 wide gets
        // 0 to 80. isHidden does not depend on the parents being visible, so this also works
        // before the window is shown.
        if (!panel->isHidden()) {
            panel->setGeometry(left, contentTop + y, panelWidth, panel->height());
            tab.SpanStart = y;
            y += panel->height();
            tab.SpanEnd = y;
            tab.Collapsed = false;
        } else {
            tab.SpanStart = x;
            x += panel->height() + textWidth;
            tab.SpanEnd = x;
            tab.Collapsed = true;
        }
    }
    if (anyHidden)
        y += m_tabHeight;
    y += m_bevelWidth + bevelSpace();
    // The height follows the content, so a layout around the manager can change its width but not
    // its height.
    if (height() != y || minimumHeight() != y || maximumHeight() != y)
        setFixedHeight(y);
    // Must follow the height change and the loop above, since it reads height() and the Collapsed
    // flags.
    updateStrips();
    m_arranging = false;
    update();
}

void TPanelManager::updateStrips()
{
    // Where painting puts the strips; the hit test works on them even before the first paint.
    const int bw = bevelSpace();
    // With no shown panel the left strip ends at 0, and with no hidden one the bottom strip starts
    // at the lower edge, so HitTest rules out the inner area for a strip that is absent.
    m_leftStripRight = HasVisiblePanel() ? bw + m_tabWidth : 0;
    m_bottomStripTop = HasHiddenPanel() ? height() - bw - m_tabHeight : height();
}

// --- Hit test ---

int TPanelManager::HitTest(int x, int y, bool toggle)
{
    if (x > m_leftStripRight && y < m_bottomStripTop)
        return -1;
    for (const TPanelTab& tab : std::as_const(m_tabs)) {
        bool onTab = false;
        if (tab.Collapsed) {
            // dy is the depth into the strip. Collapsed tabs lean left by one pixel per row, so a
            // span of 80 to 150 is hit from 70 to 140 at depth 10. The first tab has a straight
            // left edge, hence the fixed start at 0.
            const int dy = y - (height() - m_tabHeight);
            if (dy >= 0 && dy < m_tabHeight) {
                const int start = tab.SpanStart == 0 ? 0 : tab.SpanStart - dy;
                onTab = x >= start && x <= tab.SpanEnd - dy;
            }
        } else {
            // Both ends count, so on a border shared by two tabs the earlier one in the stack
            // wins.
            onTab = tab.SpanStart <= y && y <= tab.SpanEnd && x <= m_leftStripRight;
        }
        if (!onTab)
            continue;
        QFrame* panel = PanelAt(tab.ChildIndex);
        if (!panel)
            continue;
        // Copied before any toggling: setVisible and ArrangePanels rebuild m_tabs, after which tab
        // must not be read. The return straight after the toggle also ends the loop over the
        // rebuilt list.
        const int childIndex = tab.ChildIndex;
        if (toggle) {
            // The handler is asked first and told last, after the new arrangement, so it sees the
            // panel in its final place. A refusal changes nothing, but the tab's index is still
            // returned.
            if (tab.Collapsed && QueryShow(panel)) {
                panel->setVisible(true);
                ArrangePanels();
                PanelVisibleChanged(panel);
            } else if (!tab.Collapsed && QueryHide(panel)) {
                panel->setVisible(false);
                ArrangePanels();
                PanelVisibleChanged(panel);
            }
        }
        return childIndex;
    }
    return -1;
}

bool TPanelManager::IsClick(QPoint down, QPoint up)
{
    // Each axis is checked separately, so the slack is a square around the press point.
    return std::abs(up.x() - down.x()) <= ClickSlack && std::abs(up.y() - down.y()) <= ClickSlack;
}

// --- Mouse ---

void TPanelManager::mousePressEvent(QMouseEvent* event)
{
    QFrame::mousePressEvent(event);
    // A second button pressed during a press is ignored, and the first press point and tab stay in
    // force.
    if (m_mouseIsDown)
        return;
    setCursor(Qt::DragMoveCursor);
    m_escape = std::make_unique<TEscapeWatcher>([this] { CancelDrag(); });
    m_down = event->position().toPoint();
    // Only looks the tab up; toggling waits for the release, when it is known whether this was a
    // click or a drag.
    m_dragIndex = HitTest(m_down.x(), m_down.y(), false);
    m_mouseIsDown = true;
    SetHotTab(-1);
}

void TPanelManager::mouseMoveEvent(QMouseEvent* event)
{
    QFrame::mouseMoveEvent(event);
    if (!m_mouseIsDown && m_tabHighLight) {
        const QPoint p = event->position().toPoint();
        SetHotTab(rect().contains(p) ? HitTest(p.x(), p.y(), false) : -1);
    }
}

void TPanelManager::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    if (!m_mouseIsDown)
        SetHotTab(-1);
}

void TPanelManager::CancelDrag()
{
    if (!m_mouseIsDown)
        return;
    // With the flag cleared, the release that still follows finds no press and does nothing.
    m_mouseIsDown = false;
    m_dragIndex = -1;
    m_escape.reset();
    unsetCursor();
    SetHotTab(-1);
}

void TPanelManager::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    // A drag cancelled by Escape or a lost grab ends with nothing done.
    if (!m_mouseIsDown)
        return;
    // Kept before the state is cleared. The press is ended in full before any handler runs or
    // window opens, so a deactivation caused by them finds nothing to cancel.
    const int dragIndex = m_dragIndex;
    m_mouseIsDown = false;
    m_dragIndex = -1;
    m_escape.reset();
    unsetCursor();
    SetHotTab(-1);
    if (event->button() != Qt::LeftButton)
        return;

    const QPoint up = event->position().toPoint();
    const bool outside = up.x() < 0 || up.x() > width() || up.y() < 0 || up.y() > height();
    auto* dragged = qobject_cast<TMPanel*>(PanelAt(dragIndex));
    // Tested before the click, so a release just past the edge floats the panel even within the
    // click slack. A frame that is no TMPanel cannot float and goes on to the tests below.
    if (outside && dragged) {
        floatPanel(dragged, up);
        return;
    }
    if (IsClick(m_down, up)) {
        HitTest(up.x(), up.y(), true);
        return;
    }
    QFrame* panel = PanelAt(dragIndex);
    // A drop counts only on another tab's area; -1 gives a null target and the panel stays put.
    // With tops 4, 64 and 104, dropping the third panel on the second gives it top 63, which sorts
    // it between the other two.
    const int target = panel ? HitTest(up.x(), up.y(), false) : -1;
    QFrame* targetPanel = PanelAt(target);
    if (!panel || !targetPanel)
        return;
    // Just above the target: the next arrangement sorts it there.
    panel->move(panel->x(), targetPanel->y() - 1);
    // Dropping a collapsed panel also shows it. If the handler refuses, it stays collapsed but
    // still takes its new place in the order.
    if (panel->isHidden()) {
        if (QueryShow(panel)) {
            panel->setVisible(true);
            ArrangePanels();
            PanelVisibleChanged(panel);
        } else {
            ArrangePanels();
        }
    } else {
        ArrangePanels();
    }
}

void TPanelManager::floatPanel(TMPanel* panel, QPoint releasePoint)
{
    if (!QueryFloat(panel))
        return;
    TFloatPanel* window = TFloatPanel::CreateFloat(panel);
    // Windows closed since the last float have become null entries, which are dropped here so that
    // the list does not keep growing.
    m_floatWindows.removeAll(nullptr);
    m_floatWindows.append(window);
    PanelFloated(panel);
    // The release point is in the manager's coordinates, while a window is placed in screen
    // coordinates.
    window->move(mapToGlobal(releasePoint));
    window->show();
}

// --- Events ---

bool TPanelManager::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        // The filter is how the manager learns that a child was shown, hidden, moved or resized
        // from outside.
        if (auto* widget = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            widget->installEventFilter(this);
        ArrangePanels();
        break;
    case QEvent::ChildRemoved:
    case QEvent::Resize:
    case QEvent::LayoutRequest:
    case QEvent::FontChange:
        ArrangePanels();
        break;
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        // The press-move-release cycle cannot end normally any more.
        CancelDrag();
        break;
    default:
        break;
    }
    return QFrame::event(event);
}

bool TPanelManager::eventFilter(QObject* watched, QEvent* event)
{
    // A widget that moved to another parent may still carry this filter; its events are then not
    // the manager's concern.
    if (watched->parent() == this) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Resize:
        case QEvent::Move:
            ArrangePanels();
            break;
        case QEvent::Enter:
            // The mouse left the tabs for a panel.
            if (!m_mouseIsDown)
                SetHotTab(-1);
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// --- Painting ---

void TPanelManager::paintEvent(QPaintEvent* /*event*/)
{
    // Covers a first paint that comes before any arrangement, when m_tabs would still be empty.
    if (!m_aligned)
        ArrangePanels();
    QPainter painter(this);
    const int bw = bevelSpace();
    const QRect r = rect();
    const bool anyShown = HasVisiblePanel();
    const bool anyHidden = HasHiddenPanel();

    if (anyShown) {
        int top = r.top() + bw;
        bool first = true;
        for (const TPanelTab& tab : std::as_const(m_tabs)) {
            QWidget* panel = PanelAt(tab.ChildIndex);
            if (!panel || panel->isHidden())
                continue;
            TColor color;
            TColor highColor;
            colorsOf(panel, color, highColor);
            const QRect tabRect(r.left() + bw, top, m_tabWidth, panel->height());
            DrawTab(painter, color, highColor, first, false, tab.ChildIndex == m_hotTab, tabRect,
                    0);
            first = false;
            top += panel->height();
        }
    }
    if (anyHidden) {
        int left = r.left() + bw;
        const int top = r.top() + r.height() - bw - m_tabHeight;
        bool first = true;
        const QFontMetrics metrics = fontMetrics();
        for (const TPanelTab& tab : std::as_const(m_tabs)) {
            QWidget* panel = PanelAt(tab.ChildIndex);
            if (!panel || !panel->isHidden())
                continue;
            const int textWidth = captionWidth(panel);
            TColor color;
            TColor highColor;
            colorsOf(panel, color, highColor);
            const QRect tabRect(left, top, panel->height() + textWidth, m_tabHeight);
            DrawTab(painter, color, highColor, first, true, tab.ChildIndex == m_hotTab, tabRect,
                    textWidth);
            first = false;
            // A width above 0 comes only from a TMPanel with a caption, which is what makes the
            // static_cast below right.
            if (textWidth > 0) {
                const auto* mpanel = static_cast<const TMPanel*>(panel);
                // Centres the line of text in the strip: 20 high with text 14 high leaves 3 above.
                // drawText takes the baseline, so the ascent is added, and the 14 pixels from the
                // left clear the arrow, which ends at 9.
                const int textTop = top + (m_tabHeight - metrics.height()) / 2;
                painter.setPen(palette().color(QPalette::ButtonText));
                painter.drawText(QPoint(left + 14, textTop + metrics.ascent()),
                                 mpanel->TabCaption());
            }
            left += panel->height() + 1 + textWidth;
        }
    }
}

void TPanelManager::DrawTab(QPainter& painter, TColor color, TColor highColor, bool first,
                            bool bottom, bool hot, const QRect& r, int textWidth)
{
    // Only the face changes for a hot tab; the grip and the arrow keep the accent colour.
    const QColor face = hot ? ToColor(highColor) : palette().color(QPalette::Button);
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Mid);
    const QColor accent = ToColor(color);
    // Exclusive right and bottom edges, as the rectangle is given.
    const int l = r.left();
    const int t = r.top();
    const int rt = r.left() + r.width();
    const int b = r.top() + r.height();
    auto pixel = [&painter](int x, int y, const QColor& c) {
        painter.setPen(c);
        painter.drawPoint(x, y);
    };
    auto row = [&painter](int x0, int x1, int y, const QColor& c) {
        painter.setPen(c);
        painter.drawLine(x0, y, x1, y);
    };
    painter.save();
    if (!bottom) {
        painter.fillRect(r, face);
        painter.setPen(light);
        painter.drawLine(l, t, rt - 1, t);
        painter.drawLine(l, t, l, b - 1);
        painter.setPen(shadow);
        painter.drawLine(l, b - 1, rt - 1, b - 1);
        painter.drawLine(rt - 1, t, rt - 1, b - 1);
        // The grip down the tab, then the arrow that says a click collapses the panel.
        const int x0 = l + 2;
        // Grip rows are 3 apart and stop where the arrow still fits. For a tab from 0 to 60 they
        // run from 5 to 50, and the arrow starts at 53. The first row is drawn even on a very
        // short tab.
        int y = t + 5;
        do {
            pixel(x0, y - 1, light);
            pixel(x0 + 1, y, accent);
            pixel(x0 + 3, y - 3, light);
            pixel(x0 + 4, y - 2, accent);
            y += 3;
        } while (y <= b - 9);
        row(x0, x0 + 5, y, light);
        pixel(x0, y + 1, light);
        row(x0 + 1, x0 + 4, y + 1, accent);
        pixel(x0 + 1, y + 2, light);
        row(x0 + 2, x0 + 3, y + 2, accent);
        pixel(x0 + 2, y + 3, light);
    } else {
        // One pixel to the left per row, the same lean HitTest allows for with dy. A later tab's
        // lower left corner reaches under its neighbour, while the first keeps a straight edge.
        const int slant = b - t - 1;
        const QPoint lowerLeft = first ? QPoint(l, b - 1) : QPoint(l - slant, b - 1);
        const QPolygon shape(
            {QPoint(l, t), QPoint(rt - 1, t), QPoint(rt - 1 - slant, b - 1), lowerLeft});
        // Filled without a pen, because the edges are then drawn one by one in two colours.
        painter.setPen(Qt::NoPen);
        painter.setBrush(face);
        painter.drawPolygon(shape);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(light);
        painter.drawLine(lowerLeft, QPoint(l, t));
        painter.drawLine(QPoint(l, t), QPoint(rt - 1, t));
        painter.setPen(shadow);
        painter.drawLine(QPoint(rt - 1, t), QPoint(rt - 1 - slant, b - 1));
        painter.drawLine(QPoint(rt - 1 - slant, b - 1), lowerLeft);
        // The arrow that says a click expands the panel.
        pixel(l + 6, b - 7, shadow);
        pixel(l + 5, b - 6, light);
        pixel(l + 6, b - 6, accent);
        pixel(l + 7, b - 6, shadow);
        pixel(l + 4, b - 5, light);
        row(l + 5, l + 7, b - 5, accent);
        pixel(l + 8, b - 5, shadow);
        pixel(l + 3, b - 4, light);
        row(l + 4, l + 9, b - 4, shadow);
        // Grip dots that follow the slant, every row with at least one dot.
        const int xs = l + 7 + m_tabHeight + textWidth;
        // Each row starts and ends 3 pixels further left than the one above, like the slanted
        // edge. In a strip 14 high starting at 0 the rows lie at 2, 5, 8 and 11, and the loop ends
        // at 14.
        int y = b - m_tabHeight + 2;
        int shift = 0;
        int x = xs;
        do {
            pixel(x, y, Qt::white);
            pixel(x + 1, y + 1, accent);
            x += 3;
            if (x > rt - 7 - shift) {
                y += 3;
                shift += 3;
                x = xs - shift;
            }
        } while (y < b - 1);
    }
    painter.restore();
}

// --- TMPanel ---

TMPanel::TMPanel(QWidget* parent) : QFrame(parent) {}

// The tab is painted by the parent, so the parent is what needs repainting; a panel without one
// has no tab to refresh.
void TMPanel::invalidateParent()
{
    if (parentWidget())
        parentWidget()->update();
}

void TMPanel::SetTabColor(TColor value)
{
    // Unlike the manager's SetTabColor, this leaves the highlight colour as it was.
    m_tabColor = value;
    invalidateParent();
}

void TMPanel::SetTabHighColor(TColor value)
{
    m_tabHighColor = value;
    invalidateParent();
}

void TMPanel::SetTabCaption(const QString& value)
{
    m_tabCaption = value;
    // The collapsed tab's length follows the caption.
    if (auto* manager = qobject_cast<TPanelManager*>(parentWidget()))
        manager->ArrangePanels();
    invalidateParent();
}

void TMPanel::SetParentTabColor(bool value)
{
    if (value == m_parentTabColor)
        return;
    m_parentTabColor = value;
    invalidateParent();
}

void TMPanel::SetArangeButtons(bool value)
{
    if (value == m_arangeButtons)
        return;
    m_arangeButtons = value;
    LayoutButtons();
}

// Takes the furthest right and bottom edge of the child widgets, hidden ones included, and at
// least 10 by 10, then adds the float margins. A child at x 20 that is 50 wide gives 70 plus
// m_floatX.
void TMPanel::GetPanelSize(int& width, int& height) const
{
    width = 10;
    height = 10;
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow())
            continue;
        width = std::max(width, widget->x() + widget->width());
        height = std::max(height, widget->y() + widget->height());
    }
    width += m_floatX;
    height += m_floatY;
}

// Places the buttons side by side in child order. Two of width 24 land at 20 and 44; a hidden
// button is passed over and leaves no gap.
void TMPanel::LayoutButtons()
{
    int x = 20;
    for (QObject* child : children()) {
        auto* button = qobject_cast<QAbstractButton*>(child);
        if (!button || button->isHidden())
            continue;
        button->move(x, 2);
        x += button->width();
    }
}
