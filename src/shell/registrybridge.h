#pragma once

// The class registry as the shell uses it. Until the registry unit is in the tree, an empty
// registry with the same calls stands in (no pages; classes found through streaming).

#if __has_include("design/classregistry.h")
#include "design/classregistry.h"
#else
#include "platform/components/classes.h"

#include <QString>

inline int CategoryCount() { return 0; }
inline void GetCategoryName(int, QString& name) { name = QStringLiteral("?????"); }
inline int CategoryClassCount(int) { return -1; }
inline void GetCategoryClassName(int, int, QString& name) { name = QStringLiteral("?????"); }
inline void GetClassHint(const QString& className, bool& registered, QString& hint)
{
    registered = false;
    hint = className.mid(1);
}
inline const TComponentClass* FindRegisteredClass(const QString& className)
{
    return FindComponentClass(className);
}
#endif
