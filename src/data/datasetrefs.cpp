/*
 * Finds and clears links between components by walking Qt's property metadata at run time.
 * ForEachReference reads the pointer properties of one object and hands each target to a callback.
 * ComponentsReferring uses it to collect the users of given targets, ClearReferencesInto to write
 * null into links that lead to one owner's components. A plain member pointer that is not a
 * readable property goes unseen.
 */
#include "data/datasetrefs.h"

#include "platform/components/component.h"

#include <QMetaProperty>
#include <functional>

namespace {

// Calls `visit` with each published property of `object` that holds a QObject pointer, and
// the component it points to (null when it points to nothing that is a component).
void ForEachReference(QObject* object,
                      const std::function<void(const QMetaProperty&, TComponent*)>& visit)
{
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!(property.metaType().flags() & QMetaType::PointerToQObject) || !property.isReadable())
            continue;
        QObject* target = property.read(object).value<QObject*>();
        visit(property, target ? AsComponent(target) : nullptr);
    }
}

} // namespace

QList<TComponent*> ComponentsReferring(const QList<TComponent*>& roots,
                                       const QList<TComponent*>& targets)
{
    QList<TComponent*> users;
    for (TComponent* root : roots) {
        if (!root)
            continue;
        for (TComponent* component : root->ComponentList()) {
            if (targets.contains(component) || users.contains(component))
                continue;
            bool refers = false;
            ForEachReference(component->object(), [&](const QMetaProperty&, TComponent* target) {
                // Keeping an earlier hit matters: a later property pointing elsewhere would
                // otherwise reset the result.
                refers = refers || (target && targets.contains(target));
            });
            if (refers)
                users.append(component);
        }
    }
    return users;
}

bool ClearReferencesInto(TComponent* root, TComponent* owner)
{
    if (!root || !owner)
        return false;
    bool cleared = false;
    for (TComponent* component : root->ComponentList()) {
        QObject* object = component->object();
        ForEachReference(object, [&](const QMetaProperty& property, TComponent* target) {
            // The variant built from the property's own type holds a null pointer of that type.
            // Ownership is tested one level deep, and a failed write does not count as cleared.
            if (target && target->Owner() == owner && property.isWritable() &&
                property.write(object, QVariant(property.metaType())))
                cleared = true;
        });
    }
    return cleared;
}
