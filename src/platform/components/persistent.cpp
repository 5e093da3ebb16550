/*
 * Copies properties between two persistent objects through the Qt meta-object system when one's
 * class is, or derives from, the other's; otherwise nothing happens. Writable properties go
 * through their setters, while read-only nested objects are assigned recursively, so each side
 * keeps its own child.
 */
#include "persistent.h"

#include <QMetaProperty>

void TPersistent::Assign(const TPersistent* source)
{
    if (!source || source == this)
        return;
    const QMetaObject* meta = metaObject();
    if (!source->metaObject()->inherits(meta) && !meta->inherits(source->metaObject()))
        return;
    const QMetaObject* common = source->metaObject()->inherits(meta) ? meta : source->metaObject();
    // Only properties of the shared base class are visited, and starting after QObject's own
    // leaves objectName alone.
    for (int i = QObject::staticMetaObject.propertyCount(); i < common->propertyCount(); ++i) {
        const QMetaProperty property = common->property(i);
        const QVariant value = property.read(source);
        if (property.isWritable()) {
            property.write(this, value);
        } else if (auto* nested = qvariant_cast<TPersistent*>(value)) {
            if (auto* mine = qvariant_cast<TPersistent*>(property.read(this)))
                mine->Assign(nested);
        }
    }
}
