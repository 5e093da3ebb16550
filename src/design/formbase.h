#pragma once

// The form base the windows of the design surface derive from. The platform's TForm is used
// once it exists; until then a minimal stand-in with the same constructor keeps this folder
// building. Code here uses only the TControl/QWidget side of it, so either serves.

#include "platform/components/control.h"

#include <QList>

#if __has_include("platform/components/form.h")
#include "platform/components/form.h"
#define KEL_HAVE_PLATFORM_FORM 1
#else
class TForm : public TControl
{
public:
    explicit TForm(TComponent* owner) : TControl(owner) {}
};
#endif

// The components of the application object, in creation order (windows, data modules); the
// walks over "the application's components" use this.
QList<TComponent*> ApplicationComponents();
// The owner given to windows and dialogs created on demand (the application object, or null
// while there is none).
TComponent* ApplicationOwner();
