#include "classes.h"

#include <map>

namespace {
// The registry lives for the program, like the class library's class list. A node-based map,
// so pointers handed out stay valid while more classes are registered.
std::map<QString, TComponentClass>& registry()
{
    static std::map<QString, TComponentClass> classes;
    return classes;
}
} // namespace

void RegisterComponentClass(const TComponentClass& componentClass)
{
    registry().insert_or_assign(componentClass.className().toUpper(), componentClass);
}

const TComponentClass* FindComponentClass(const QString& className)
{
    auto it = registry().find(className.toUpper());
    return it == registry().end() ? nullptr : &it->second;
}

QList<const TComponentClass*> RegisteredComponentClasses()
{
    QList<const TComponentClass*> result;
    for (const auto& entry : registry())
        result.append(&entry.second);
    return result;
}
