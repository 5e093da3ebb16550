/*
 * Lists the application's components and supplies the default owner, reading the Application
 * pointer afresh on each call, so nothing is cached here.
 */
#include "design/formbase.h"

#include <QApplication>

QList<TComponent*> ApplicationComponents()
{
    if (Application)
        return Application->ComponentList();
    QList<TComponent*> result;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (TComponent* component = AsComponent(widget))
            result.append(component);
    return result;
}

TComponent* ApplicationOwner()
{
    return Application;
}
