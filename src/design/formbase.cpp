#include "design/formbase.h"

#include <QApplication>

QList<TComponent*> ApplicationComponents()
{
    // Until the application object exists, the top-level windows stand in for its components.
    QList<TComponent*> result;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (TComponent* component = AsComponent(widget))
            result.append(component);
    return result;
}

TComponent* ApplicationOwner()
{
    return nullptr;
}
