#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// Turns the hints (tool tips) of a whole bar on and off, as a panel's ShowHint does: a watched
// widget inside a container whose hints are off shows no tool tip.
class THintSwitch : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void SetShowHint(QWidget* container, bool show);
    bool ShowHint(const QWidget* container) const;
    // Starts watching `widget` and, later, the widgets added to it.
    void Watch(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPair<QPointer<QWidget>, bool>> m_containers;
};
