/*
 * Keeps the component classes a report may hold in one shared registry: a list that owns a record
 * for each class, and palette pages whose entries point to those records. Registration adds the
 * record and its page entry; hints, editor panels and lookups then find the record by class name,
 * in either case. A class must therefore be registered before its hint or editor is set, as both
 * calls do nothing for an unknown name. Moving a class between pages leaves its record untouched.
 */
#include "classregistry.h"

#include "kelpanel.h"
#include "platform/components/exceptions.h"
#include "platform/dialogs/dialogs.h"
#include "platform/resources/glyphs.h"
#include "platform/resources/stringtable.h"

namespace {

// The records are held by pointer so that their addresses stay the same while the list grows; the
// page entries and each record's ClassRef rely on that.
struct Registry
{
    std::vector<std::unique_ptr<TKelInfoRec>> records;
    QList<TKelCategory> categories;
};

Registry& registry()
{
    // Made on the first call, so classes can be registered from another unit's static
    // initialisers.
    static Registry instance;
    return instance;
}

// Glyph size of the component bar's buttons.
constexpr QSize GlyphSize(28, 28);

// Rejects negative indexes alone. An index past the end is left to the callers, which answer it
// with a placeholder, -1 or null.
void checkIndex(int index)
{
    if (index < 0)
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

const std::vector<std::unique_ptr<TKelInfoRec>>& ClassInfoList()
{
    return registry().records;
}

QList<TKelCategory>& ClassCategories()
{
    return registry().categories;
}

void RegisterKelClass(const QString& category, const TComponentClass& componentClass)
{
    Registry& r = registry();
    const QString name = componentClass.className();
    // Duplicates are told by meta object, not by name, and before anything is changed.
    for (const auto& record : r.records)
        if (record->ClassRef && record->ClassRef->metaObject == componentClass.metaObject)
            throw Exception(QStringLiteral("Duplicate class") + name);
    RegisterComponentClass(componentClass);
    auto record = std::make_unique<TKelInfoRec>();
    record->Class = componentClass;
    // Points at the copy inside the same record, so it holds for as long as the record does.
    record->ClassRef = &record->Class;
    TKelInfoRec* rec = record.get();
    r.records.push_back(std::move(record));
    if (!category.isEmpty()) {
        int index = -1;
        if (!FindCategory(category, index)) {
            r.categories.append(TKelCategory{category, {}});
            // A new page goes to the end of the bar, so its index is the last one.
            index = int(r.categories.size()) - 1;
        }
        r.categories[index].Classes.append({name, rec});
    }
    rec->Hint = name;
    rec->Glyph = GlyphPixmap(name, GlyphSize);
    // A class without a glyph of its own takes the common one. The message appears when that is
    // missing too, and the class stays registered.
    if (rec->Glyph.isNull())
        rec->Glyph = GlyphPixmap(QStringLiteral("TKELMAR"), GlyphSize);
    if (rec->Glyph.isNull())
        ShowMessage(GlyphMissingMessage(name));
}

TKelInfoRec* FindInfoRec(const QString& className)
{
    for (const auto& record : registry().records)
        if (record && record->ClassRef && sameName(record->ClassName(), className))
            return record.get();
    return nullptr;
}

const TComponentClass* FindRegisteredClass(const QString& className)
{
    TKelInfoRec* record = FindInfoRec(className);
    return record ? record->ClassRef : nullptr;
}

void SetClassHint(const QString& className, int id)
{
    if (TKelInfoRec* record = FindInfoRec(className)) {
        const QString text = LoadText(id);
        record->Hint = text.isEmpty() ? record->ClassName() : text;
    }
}

void SetClassEditor(const QString& className, TKelPanel* panel)
{
    if (TKelInfoRec* record = FindInfoRec(className))
        record->EditorPanel = panel;
}

// Null for an unknown class, for one without a panel and for one whose panel has been destroyed.
TKelPanel* GetClassEditor(const QString& className)
{
    TKelInfoRec* record = FindInfoRec(className);
    return record ? record->EditorPanel.data() : nullptr;
}

void RegisterEditorPanels(QWidget* container)
{
    if (!container)
        return;
    for (QObject* child : container->children()) {
        auto* panel = qobject_cast<TKelPanel*>(child);
        if (!panel)
            continue;
        const QString name = panel->Name().isEmpty() ? panel->objectName() : panel->Name();
        // The panel "edQRLabel" becomes the editor of "TQRLabel". A name whose class isn't
        // registered has no effect.
        if (name.size() >= 2 && name.left(2).compare(QLatin1String("ed"), Qt::CaseInsensitive) == 0)
            SetClassEditor(u'T' + name.mid(2), panel);
    }
}

void GetClassHint(const QString& className, bool& registered, QString& hint)
{
    // Without a hint the name serves, less its first letter: "TQRLabel" gives "QRLabel".
    hint = className.mid(1);
    registered = false;
    if (TKelInfoRec* record = FindInfoRec(className)) {
        registered = true;
        if (!record->Hint.isEmpty())
            hint = record->Hint;
    }
}

// Searches the pages and not the records, so a hidden class isn't found and both indexes stay -1.
bool FindClassPosition(const QString& className, int& categoryIndex, int& classIndex)
{
    categoryIndex = -1;
    classIndex = -1;
    const QList<TKelCategory>& categories = registry().categories;
    for (int c = 0; c < categories.size(); ++c) {
        const auto& classes = categories.at(c).Classes;
        for (int i = 0; i < classes.size(); ++i) {
            const TKelInfoRec* record = classes.at(i).second;
            if (record && sameName(record->ClassName(), className)) {
                categoryIndex = c;
                classIndex = i;
                return true;
            }
        }
    }
    return false;
}

bool FindCategory(const QString& name, int& index)
{
    const QList<TKelCategory>& categories = registry().categories;
    for (int i = 0; i < categories.size(); ++i) {
        if (sameName(categories.at(i).Name, name)) {
            index = i;
            return true;
        }
    }
    index = -1;
    return false;
}

void MoveClassToCategory(const QString& category, const QString& className)
{
    int categoryIndex = -1;
    int classIndex = -1;
    if (!FindInfoRec(className) || !FindClassPosition(className, categoryIndex, classIndex))
        return;
    QList<TKelCategory>& categories = registry().categories;
    // Taken out by value before the target page is looked up. A new page goes in at the front and
    // shifts the others, so categoryIndex must not be used after that. A page left empty stays in
    // the bar.
    const auto entry = categories[categoryIndex].Classes.takeAt(classIndex);
    int target = -1;
    if (!FindCategory(category, target)) {
        categories.insert(0, TKelCategory{category, {}});
        target = 0;
    }
    categories[target].Classes.insert(0, entry);
}

int CategoryCount()
{
    return int(registry().categories.size());
}

void GetCategoryName(int categoryIndex, QString& name)
{
    // Set before the check, so the caller has the placeholder even when a negative index throws.
    name = QStringLiteral("?????");
    checkIndex(categoryIndex);
    if (categoryIndex < CategoryCount())
        name = registry().categories.at(categoryIndex).Name;
}

int CategoryClassCount(int categoryIndex)
{
    checkIndex(categoryIndex);
    // -1 tells a missing page from an empty one, which gives 0.
    if (categoryIndex >= CategoryCount())
        return -1;
    return int(registry().categories.at(categoryIndex).Classes.size());
}

TKelInfoRec* GetCategoryInfo(int categoryIndex, int classIndex)
{
    checkIndex(categoryIndex);
    if (categoryIndex >= CategoryCount())
        return nullptr;
    const auto& classes = registry().categories.at(categoryIndex).Classes;
    // Checked after the page is found, so with a page index past the end even a negative class
    // index gives null and doesn't throw.
    checkIndex(classIndex);
    return classIndex < classes.size() ? classes.at(classIndex).second : nullptr;
}

void GetCategoryClassName(int categoryIndex, int classIndex, QString& name)
{
    name = QStringLiteral("?????");
    checkIndex(categoryIndex);
    if (categoryIndex >= CategoryCount())
        return;
    const auto& classes = registry().categories.at(categoryIndex).Classes;
    checkIndex(classIndex);
    if (classIndex < classes.size())
        name = classes.at(classIndex).first;
}

void ClearClassRegistry()
{
    // The pages go first because their entries point to the records. Record pointers handed out
    // earlier are invalid afterwards.
    registry().categories.clear();
    registry().records.clear();
}
