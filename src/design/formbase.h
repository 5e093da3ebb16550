#pragma once

// The form base the windows of the design surface derive from, and the application object's
// components they walk.

#include "platform/components/application.h"
#include "platform/components/form.h"

#include <QList>

// The components of the application object, in creation order (windows, data modules); the
// walks over "the application's components" use this. Without an application object (a test
// that makes none), the top-level windows that are components stand in.
QList<TComponent*> ApplicationComponents();
// The owner given to windows and dialogs created on demand: the application object, or null
// while there is none.
TComponent* ApplicationOwner();
