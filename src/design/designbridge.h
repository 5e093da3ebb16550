#pragma once

// What the design surface takes from units that are still being written: the design
// settings, the application texts and the naming rule. Stand-ins with the same names and
// defaults live in DesignStandIn until those units land; only .cpp files of this folder
// include this, with `using namespace DesignStandIn;`.

#include "platform/components/control.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QString>

namespace DesignStandIn {

inline int GridX = 10;
inline int GridY = 10;
inline bool GridOn = false;
inline bool KeepInParent = false;
inline bool AutoHide = false;
inline bool ShowBandNames = false;
inline QString AppTitle = QStringLiteral("QReport Kelmar  2.0.0.10S English");
inline QString UntitledText = QStringLiteral("Untitled");
inline const QString ModifiedMark[2] = {QString(), QStringLiteral("*")};

inline bool IsShiftDown()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

inline bool IsCtrlDown()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

// Class name without its first letter, then the first free number from 1.
inline void SetUniqueName(TComponent* component)
{
    TComponent* owner = component->Owner();
    const QString base = component->ClassName().mid(1);
    for (int i = 1;; ++i) {
        const QString name = base + QString::number(i);
        if (!owner || !owner->FindComponent(name)) {
            component->SetName(name);
            return;
        }
    }
}

// `panel` := the editor panel registered for the control's class; none until the class
// registry lands.
template <class Panel>
inline void AssignClassEditor(QPointer<Panel>& panel, TControl* /*control*/)
{
    panel.clear();
}

} // namespace DesignStandIn
