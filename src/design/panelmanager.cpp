#include "panelmanager.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

QColor buttonFace(const QWidget* w)
{
    return w->palette().color(QPalette::Button);
}

} // namespace

TPanelManager::TPanelManager(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
}

void TPanelManager::SetTabHeight(int value)
{
    m_tabHeight = value;
    ArrangePanels();
    update();
}

QList<QWidget*> TPanelManager::panels() const
{
    QList<QWidget*> result;
    for (QObject* child : children()) {
        auto* frame = qobject_cast<QFrame*>(child);
        if (frame && !frame->isWindow())
            result.append(frame);
    }
    // The stored Top is the stacking order; equal tops keep their child order.
    std::stable_sort(result.begin(), result.end(),
                     [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    return result;
}

bool TPanelManager::query(QWidget* panel, pnlAction action)
{
    bool canDo = true;
    if (panel && OnPanelAction)
        OnPanelAction(panel, action, canDo);
    return canDo;
}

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
    fire(panel, panel->isVisibleTo(this) ? pnlShown : pnlHidden);
}

void TPanelManager::ArrangePanels()
{
    if (m_arranging)
        return;
    m_arranging = true;
    const int border = lineWidth() > 0 && frameShape() != QFrame::NoFrame ? frameWidth() : 1;
    int y = 0;
    bool anyHidden = false;
    const QList<QWidget*> list = panels();
    for (QWidget* panel : list) {
        if (panel->isHidden()) {
            anyHidden = true;
            continue;
        }
        panel->setGeometry(border + m_tabWidth, y + border, width() - 2 * border - m_tabWidth,
                           panel->height());
        y += panel->height();
    }
    if (anyHidden)
        y += m_tabHeight;
    y += border;
    if (height() != y || minimumHeight() != y || maximumHeight() != y)
        setFixedHeight(y);
    m_arranging = false;
    update();
}

int TPanelManager::HitTest(int x, int y, bool toggle)
{
    const int border = 1;
    int top = border;
    int left = border;
    const QList<QWidget*> list = panels();
    for (QWidget* panel : list) {
        if (panel->isHidden())
            continue;
        if (x <= border + m_tabWidth && y >= top && y <= top + panel->height()) {
            if (toggle && QueryHide(panel)) {
                panel->hide();
                PanelVisibleChanged(panel);
            }
            return int(children().indexOf(panel));
        }
        top += panel->height();
    }
    const int stripTop = height() - border - m_tabHeight;
    if (y >= stripTop && y < height() - border) {
        for (QWidget* panel : list) {
            if (!panel->isHidden())
                continue;
            const int span = panel->height() + fontMetrics().horizontalAdvance(
                                                   qobject_cast<TMPanel*>(panel)
                                                       ? static_cast<TMPanel*>(panel)->TabCaption()
                                                       : QString());
            if (x >= left && x <= left + span) {
                if (toggle && QueryShow(panel)) {
                    panel->show();
                    PanelVisibleChanged(panel);
                }
                return int(children().indexOf(panel));
            }
            left += span + 1;
        }
    }
    return -1;
}

bool TPanelManager::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (auto* widget = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            widget->installEventFilter(this);
        ArrangePanels();
        break;
    case QEvent::ChildRemoved:
    case QEvent::Resize:
    case QEvent::LayoutRequest:
        ArrangePanels();
        break;
    default:
        break;
    }
    return QFrame::event(event);
}

bool TPanelManager::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->parent() == this) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Resize:
            ArrangePanels();
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void TPanelManager::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Mid);
    const QColor accent(0x1f, 0x5f, 0xbf);
    const int border = 1;
    int top = border;
    for (QWidget* panel : panels()) {
        if (panel->isHidden())
            continue;
        const QRect tab(border, top, m_tabWidth, panel->height());
        painter.fillRect(tab, buttonFace(this));
        painter.setPen(light);
        painter.drawLine(tab.topLeft(), tab.topRight());
        painter.drawLine(tab.topLeft(), tab.bottomLeft());
        painter.setPen(shadow);
        painter.drawLine(tab.bottomLeft(), tab.bottomRight());
        painter.drawLine(tab.topRight(), tab.bottomRight());
        // Grip dots down the tab, as the panel can be collapsed by a click on it.
        for (int y = tab.top() + 5; y <= tab.bottom() - 6; y += 3) {
            painter.setPen(light);
            painter.drawPoint(tab.left() + 3, y - 1);
            painter.setPen(accent);
            painter.drawPoint(tab.left() + 4, y);
            painter.setPen(light);
            painter.drawPoint(tab.left() + 6, y - 1);
            painter.setPen(accent);
            painter.drawPoint(tab.left() + 7, y);
        }
        top += panel->height();
    }
    int left = border;
    const int stripTop = height() - border - m_tabHeight;
    for (QWidget* panel : panels()) {
        if (!panel->isHidden())
            continue;
        const auto* mpanel = qobject_cast<TMPanel*>(panel);
        const QString caption = mpanel ? mpanel->TabCaption() : QString();
        const int span = panel->height() + fontMetrics().horizontalAdvance(caption);
        const QRect tab(left, stripTop, span, m_tabHeight);
        painter.fillRect(tab, buttonFace(this));
        painter.setPen(shadow);
        painter.drawRect(tab.adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(tab.adjusted(14, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
        left += span + 1;
    }
}

void TPanelManager::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        HitTest(event->position().toPoint().x(), event->position().toPoint().y(), true);
    QFrame::mouseReleaseEvent(event);
}

TMPanel::TMPanel(QWidget* parent) : QFrame(parent) {}

void TMPanel::SetTabCaption(const QString& value)
{
    m_tabCaption = value;
    if (parentWidget())
        parentWidget()->update();
}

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
