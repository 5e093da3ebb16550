#include "classes.h"

#include <QHash>

namespace {
// The registry lives for the program, like the class library's class list.
QHash<QString, TComponentClass>& registry()
{
    static QHash<QString, TComponentClass> classes;
    return classes;
}
} // namespace

void RegisterComponentClass(const TComponentClass& componentClass)
{
    registry().insert(componentClass.className().toUpper(), componentClass);
}

const TComponentClass* FindComponentClass(const QString& className)
{
    auto it = registry().constFind(className.toUpper());
    return it == registry().constEnd() ? nullptr : &it.value();
}

QList<const TComponentClass*> RegisteredComponentClasses()
{
    QList<const TComponentClass*> result;
    for (auto it = registry().cbegin(); it != registry().cend(); ++it)
        result.append(&it.value());
    return result;
}
