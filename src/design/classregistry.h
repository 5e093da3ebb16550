#pragma once

#include "platform/components/classes.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class TKelPanel;
class QWidget;

// What the system knows of a class a report may hold: its palette page, editor panel, glyph and
// hint. One record per registered class, owned by ClassInfoList.
struct TKelInfoRec
{
    // The record keeps its own copy: the stream's class table may move its entries.
    TComponentClass Class;
    const TComponentClass* ClassRef = nullptr;
    QPointer<TKelPanel> EditorPanel;
    QPixmap Glyph;
    QString Hint;

    QString ClassName() const { return ClassRef ? ClassRef->className() : QString(); }
};

// A palette page: its display name and its classes in button order (class name as the class
// reports it, and its record, not owned).
struct TKelCategory
{
    QString Name;
    QList<std::pair<QString, TKelInfoRec*>> Classes;
};

// Every record, hidden classes included, in registration order.
const std::vector<std::unique_ptr<TKelInfoRec>>& ClassInfoList();
// The palette pages in page order. The component-bar configuration may clear and refill it
// with the same records.
QList<TKelCategory>& ClassCategories();

// Registers a class under a category ("" hides it: known by name, on no page). Throws Exception
// "Duplicate class<Name>" when the class has a record already; nothing changes then.
void RegisterKelClass(const QString& category, const TComponentClass& componentClass);
template <class T> void RegisterKelClass(const QString& category)
{
    RegisterKelClass(
        category, TComponentClass{&T::staticMetaObject,
                                  [](TComponent* owner) -> TComponent* { return new T(owner); }});
}
template <class... T> void RegisterKelClasses(const QString& category)
{
    (RegisterKelClass<T>(category), ...);
}

// Hint := the string-table text of `id`, or the class name when that text is empty.
void SetClassHint(const QString& className, int id);
void SetClassEditor(const QString& className, TKelPanel* panel);
// Each direct child of `container` that is a TKelPanel named "ed..." (either case) becomes the
// editor panel of "T" + the rest of its name.
void RegisterEditorPanels(QWidget* container);
// Puts a class first on a page, making the page (first in the bar) when it is missing. Hidden
// and unregistered classes are left alone.
void MoveClassToCategory(const QString& category, const QString& className);

TKelInfoRec* FindInfoRec(const QString& className);
const TComponentClass* FindRegisteredClass(const QString& className);
TKelPanel* GetClassEditor(const QString& className);
void GetClassHint(const QString& className, bool& registered, QString& hint);
bool FindClassPosition(const QString& className, int& categoryIndex, int& classIndex);
bool FindCategory(const QString& name, int& index);

int CategoryCount();
// Out of range: Name becomes "?????". A negative index throws, like the string list's error.
void GetCategoryName(int categoryIndex, QString& name);
int CategoryClassCount(int categoryIndex);
TKelInfoRec* GetCategoryInfo(int categoryIndex, int classIndex);
void GetCategoryClassName(int categoryIndex, int classIndex, QString& name);

// Frees every page and record (program end; tests start afresh with it).
void ClearClassRegistry();
