/*
 * Turns a field type into its identifier through Qt's enum reflection.
 */
#include "fieldtype.h"

#include <QMetaEnum>

namespace Db {

QString FieldTypeName(TFieldType type)
{
    const QMetaEnum meta = QMetaEnum::fromType<TFieldType>();
    return QString::fromLatin1(meta.valueToKey(type));
}

} // namespace Db
