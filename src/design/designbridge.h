#pragma once

// What the design surface takes from units that are still being written: the class
// registry's editor panels and hints. Stand-ins with the same meaning live in DesignStandIn
// until that unit lands; only .cpp files of this folder include this.

#include "design/kelbasic.h"
#include "platform/components/control.h"

#include <QPointer>
#include <QString>

namespace DesignStandIn {

// `panel` := the editor panel registered for the control's class; none until the class
// registry lands.
template <class Panel>
inline void AssignClassEditor(QPointer<Panel>& panel, TControl* /*control*/)
{
    panel.clear();
}

// The hint of a registered class; none until the class registry lands.
inline QString ClassHintOf(const QString& /*className*/)
{
    return {};
}

} // namespace DesignStandIn
