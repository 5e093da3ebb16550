#pragma once

#include "component.h"

#include <QMetaObject>
#include <QString>
#include <functional>

// Class registration by name, for the component stream and the class registry.
struct TComponentClass
{
    const QMetaObject* metaObject = nullptr;
    std::function<TComponent*(TComponent* owner)> create;
    QString className() const { return QString::fromLatin1(metaObject->className()); }
    bool inheritsFrom(const QMetaObject* base) const
    {
        return metaObject && metaObject->inherits(base);
    }
};

void RegisterComponentClass(const TComponentClass& componentClass);
// Case-insensitive; null when the class is not registered.
const TComponentClass* FindComponentClass(const QString& className);
QList<const TComponentClass*> RegisteredComponentClasses();

// Registers T, constructed as T(owner).
template <class T> void RegisterClass()
{
    RegisterComponentClass(
        {&T::staticMetaObject, [](TComponent* owner) -> TComponent* { return new T(owner); }});
}

template <class... T> void RegisterClasses()
{
    (RegisterClass<T>(), ...);
}
