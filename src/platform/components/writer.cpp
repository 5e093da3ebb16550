/*
 * Streams a component tree into bytes: a header with flags, class and name, then the property
 * list, then the child list, with both lists closed by vaNull. WriteComponentAt drives this and
 * calls itself for children, while WriteProperties walks the published properties and calls itself
 * for nested objects and, through WriteCollection, for collection items. Values are compared with
 * a cached fresh instance, so mostly the differences reach the stream. What a reader kept of its
 * file (unknown properties, unknown objects, the names it held) is woven back in at its old place.
 * That weaving hangs on WritePropName and on member state describing one component at a time, so a
 * component's properties must be finished before its first child is started.
 */
#include "writer.h"

#include "binaryinput.h"
#include "classes.h"
#include "collection.h"
#include "exceptions.h"
#include "identconsts.h"
#include "persistent.h"
#include "propertykind.h"

#include <QDateTime>
#include <QMetaEnum>
#include <QSet>
#include <limits>

TWriter::TWriter(QByteArray& output) : m_out(output) {}

TWriter::~TWriter() = default;

void TWriter::WriteSignature()
{
    m_out.WriteSignature();
}

void TWriter::WriteListBegin()
{
    m_out.WriteValue(TValueType::vaList);
}

// The same vaNull closes a value list, a collection, one collection item, a component's properties
// and its children, so each opened level needs exactly one call.
void TWriter::WriteListEnd()
{
    m_out.WriteValue(TValueType::vaNull);
}

void TWriter::WriteInteger(qint64 value)
{
    m_out.WriteInteger(value);
}

void TWriter::WriteBoolean(bool value)
{
    m_out.WriteBoolean(value);
}

void TWriter::WriteFloat(long double value)
{
    m_out.WriteExtended(value);
}

void TWriter::WriteSingle(float value)
{
    m_out.WriteSingle(value);
}

void TWriter::WriteCurrency(qint64 scaled)
{
    m_out.WriteCurrency(scaled);
}

void TWriter::WriteDate(double days)
{
    m_out.WriteDate(days);
}

void TWriter::WriteString(const QString& value)
{
    m_out.WriteString(value);
}

void TWriter::WriteIdent(const QString& ident)
{
    m_out.WriteIdent(ident);
}

void TWriter::WriteBinary(const QByteArray& data)
{
    m_out.WriteBinary(data);
}

void TWriter::WriteSet(const QStringList& elements)
{
    m_out.WriteSet(elements);
}

void TWriter::WriteNil()
{
    m_out.WriteValue(TValueType::vaNil);
}

// Every property name passes through here, which makes it the one point where kept properties can
// be slipped in between two of ours.
void TWriter::WritePropName(const QString& name)
{
    const QString full = m_path + name;
    // Kept properties that followed the previous property are written now, because only when the
    // next name arrives is the previous value known to be complete. Inside a collection this must
    // not happen: names there belong to an item, and a kept property of the component would land
    // in the middle of that item.
    if (m_kept && m_collectionDepth == 0) {
        WriteKeptProperties(m_lastWritten);
        m_lastWritten = full;
    }
    m_out.WriteShortString(full.toLatin1(), "Property name");
}

// Works through a queue of anchors. With A as the anchor, K1 kept after A and K2 kept after K1,
// the first pass writes K1 and queues its name, and the second writes K2. The set of finished
// anchors ends the loop even if kept names repeat or refer to each other.
void TWriter::WriteKeptProperties(const QString& after)
{
    // Those that followed `after` in the file, then those that followed each of them (a kept
    // link is a property of ours that others may follow). Each anchor is looked up once.
    QStringList anchors{after.toCaseFolded()};
    QSet<QString> done;
    while (!anchors.isEmpty()) {
        const QString anchor = anchors.takeFirst();
        if (done.contains(anchor))
            continue;
        done.insert(anchor);
        for (const qsizetype i : m_keptByAnchor.value(anchor)) {
            if (m_keptWritten.at(i))
                continue;
            // Marked before the reference check, so a kept link that has given way is not picked
            // up again by WriteRemainingKeptProperties. Its name is not queued either: when the
            // new link is written under that name, WritePropName makes it the anchor for whatever
            // followed.
            m_keptWritten[i] = true;
            const TKeptProperty& kept = m_kept->Properties.at(i);
            if (IsReferenceSetNow(kept.Name))
                continue;
            m_out.WriteShortString(kept.Name.toLatin1(), "Property name");
            m_out.WriteRaw(kept.Value.constData(), kept.Value.size());
            anchors.append(kept.Name.toCaseFolded());
        }
    }
}

bool TWriter::IsReferenceSetNow(const QString& name)
{
    // A link kept because it found nothing gives way to one set since.
    if (!m_keptComponent)
        return false;
    // The answer is cached under the case-folded name, since finding and reading the property goes
    // through the meta-object. The cache holds for one component only and is cleared in
    // WriteComponentAt.
    const QString key = name.toCaseFolded();
    const auto known = m_referenceSet.constFind(key);
    if (known != m_referenceSet.constEnd())
        return *known;
    const QMetaProperty property = FindPublishedProperty(m_keptComponent->metaObject(), name);
    const bool set = property.isValid() && PropertyKind(property) == TPropertyKind::Reference &&
                     qvariant_cast<QObject*>(property.read(m_keptComponent)) != nullptr;
    m_referenceSet.insert(key, set);
    return set;
}

// Needed after the last property, as no further WritePropName call comes to flush what followed
// it. The loop then ends with every kept property marked, because each one is listed under its own
// anchor and looking up that anchor reaches it.
void TWriter::WriteRemainingKeptProperties()
{
    WriteKeptProperties(m_lastWritten);
    // Those whose property of ours is not written this time (back at its default) go last.
    for (qsizetype i = 0; i < m_kept->Properties.size(); ++i)
        if (!m_keptWritten.at(i))
            WriteKeptProperties(m_kept->Properties.at(i).After);
}

void TWriter::WriteKeptObject(const TKeptObject& object)
{
    m_out.WriteRaw(object.Bytes.constData(), object.Bytes.size());
}

// The name goes out first and writeData must follow it with one complete value, since a reader of
// the stream expects name and value in turn. Without data nothing is written, not even the name.
void TWriter::DefineProperty(const QString& name, const TReaderProc&, const TWriterProc& writeData,
                             bool hasData)
{
    if (!hasData || !writeData)
        return;
    WritePropName(name);
    writeData(*this);
}

void TWriter::DefineBinaryProperty(const QString& name, const TBinaryReadProc&,
                                   const TBinaryWriteProc& writeData, bool hasData)
{
    if (!hasData || !writeData)
        return;
    WritePropName(name);
    WriteBinary(writeData());
}

// Setting m_asRead is what lets WriteComponentAt take the header flags and child position from the
// kept stream. WriteComponent alone leaves it unset, so there every component gets an empty flag
// set and the full property comparison.
void TWriter::WriteRootComponent(TComponent* root)
{
    m_root = root;
    m_asRead = true;
    WriteSignature();
    WriteComponent(root);
}

// Two roles are split here: m_root is the component that references call "Owner", while
// m_rootOwner, through OwnerRoot, decides which children are listed and which targets can be named
// without a prefix.
void TWriter::WriteRootFrom(TComponent* owner, TComponent* component)
{
    m_root = component;
    m_rootOwner = owner;
    m_asRead = true;
    WriteSignature();
    WriteComponentAt(component, 0);
}

void TWriter::WriteComponent(TComponent* component)
{
    // A root set earlier with SetRoot stays, so references are resolved against it; otherwise the
    // component becomes its own root.
    if (!m_root)
        m_root = component;
    WriteComponentAt(component, 0);
}

void TWriter::WriteComponentAt(TComponent* component, int depth)
{
    if (depth > MaxStreamNesting)
        throw EWriteError(
            QStringLiteral("Components nested more than %1 levels deep").arg(MaxStreamNesting));
    // The earlier state is put back on both the normal and the throwing path, so a component that
    // was already marked as writing stays marked.
    const bool wasWriting = component->ComponentState().testFlag(csWriting);
    component->SetComponentState(csWriting, true);
    try {
        const TKeptStream* kept = component->KeptStream();
        // Flags can be set only when there is a kept stream, which is why kept is dereferenced
        // below without another test wherever a flag is set.
        const TFilerFlags flags = m_asRead && kept ? kept->Flags : TFilerFlags();
        m_out.WriteHeader(flags, flags.testFlag(ffChildPos) ? kept->ChildPos : -1,
                          kept && !kept->ClassName.isEmpty() ? kept->ClassName
                                                             : component->ClassName(),
                          component->Name());
        // From here to the reset after the properties, these members describe this component
        // alone. Children overwrite them in the recursion, so nothing below the property list may
        // rely on them.
        m_kept = kept && !kept->Properties.isEmpty() ? kept : nullptr;
        m_keptComponent = component->object();
        m_keptWritten = QList<bool>(m_kept ? m_kept->Properties.size() : 0, false);
        m_keptByAnchor.clear();
        m_referenceSet.clear();
        // Indexes the kept properties by the name they followed, in file order. Folding the case
        // matches the lookup in WriteKeptProperties, which folds its anchors too.
        if (m_kept)
            for (qsizetype i = 0; i < m_kept->Properties.size(); ++i)
                m_keptByAnchor[m_kept->Properties.at(i).After.toCaseFolded()].append(i);
        // An empty last name is an anchor of its own: kept properties with an empty After are
        // written before the first property of ours.
        m_lastWritten.clear();
        m_read = kept ? &kept->Read : nullptr;
        if (flags & (ffInherited | ffInline))
            WriteInheritedProperties(component, *kept);
        else
            WriteProperties(component->object(), DefaultInstance(component->object()), QString(),
                            depth);
        m_read = nullptr;
        if (m_kept)
            WriteRemainingKeptProperties();
        m_kept = nullptr;
        WriteListEnd();
        // Objects of classes we do not know stand where they were among the children; a child
        // that was read inside one of them is written there again.
        const QList<TKeptObject> objects = kept ? kept->Objects : QList<TKeptObject>();
        QList<TComponent*> children;
        // The children are collected first and written later, because the placing of kept objects
        // needs the whole list.
        component->GetChildren([&](TComponent* child) { children.append(child); }, OwnerRoot());
        // Only at the top level of WriteRootFrom: components of the owner that have no parent are
        // added after the component's own children. The component itself is left out when it is
        // its own owner.
        if (depth == 0 && m_rootOwner && m_rootOwner != component)
            for (TComponent* owned : m_rootOwner->ComponentList())
                if (!owned->HasParent())
                    children.append(owned);
        auto inside = [&](const TKeptObject& object) -> TComponent* {
            // Most kept objects hold nothing of ours: they need no search among the children.
            TComponent* child = object.Inside ? AsComponent(object.Inside.data()) : nullptr;
            // A child that has since left this component is not written inside the kept object;
            // only the bytes around its old place are.
            return child && children.contains(child) ? child : nullptr;
        };
        QList<TComponent*> writtenInside;
        for (const TKeptObject& object : objects)
            if (TComponent* child = inside(object))
                writtenInside.append(child);
        // Each kept object goes back where it stood among all the siblings read, kept ones
        // included, so a run of them stays a run; those beyond the last child go last.
        qsizetype nextObject = 0;
        int position = 0;
        // Position counts written siblings of both sorts. With children A and B and kept objects
        // at positions 1 and 2, A is written at 0, then before B the first object matches 1,
        // raises the count to 2 and lets the second match as well, giving A, K1, K2, B.
        auto writeObjects = [&](bool all) {
            while (nextObject < objects.size() &&
                   (all || objects.at(nextObject).Position <= position)) {
                const TKeptObject& object = objects.at(nextObject++);
                WriteKeptObject(object);
                // Bytes holds the object up to the place of the inner child and After holds the
                // rest, so the child must be written between the two. Levels adds the nesting
                // inside the kept object to the depth, which keeps the nesting limit honest.
                if (TComponent* child = inside(object))
                    WriteComponentAt(child, depth + 1 + object.Levels);
                m_out.WriteRaw(object.After.constData(), object.After.size());
                ++position;
            }
        };
        for (TComponent* child : std::as_const(children)) {
            // This child goes out with its kept object, so writing it here too would put it in the
            // stream twice.
            if (writtenInside.contains(child))
                continue;
            writeObjects(false);
            WriteComponentAt(child, depth + 1);
            ++position;
        }
        writeObjects(true);
        WriteListEnd();
    } catch (...) {
        component->SetComponentState(csWriting, wasWriting);
        throw;
    }
    component->SetComponentState(csWriting, wasWriting);
}

// Passing no defaults turns off the comparison in WriteProperties. Properties that are not stored,
// empty collections and null references are still left out.
void TWriter::WriteAllProperties(TComponent* component)
{
    WriteProperties(component->object(), nullptr, QString(), 0);
}

// Case-folded lookup among the names the file held. Inside a collection the answer is false,
// because an item's property names are relative to the item and could match a property of the
// component by chance.
bool TWriter::WasRead(const QString& name, TPropertyKind kind) const
{
    if (!m_read || m_read->isEmpty() || m_collectionDepth > 0)
        return false;
    // String lists are streamed under a longer name: a property Lines is looked up as
    // "lines.strings", matching the name WriteProperties gives it.
    const QString streamed =
        kind == TPropertyKind::StringList ? name + QStringLiteral(".Strings") : name;
    return m_read->contains(streamed.toCaseFolded());
}

// Compares two streamed snapshots byte by byte: the one kept from reading and one made now. Say
// the file held Left, and Caption and Width came from elsewhere. If only Width has changed since,
// Left is written because it was read, Width because its bytes differ, and Caption is skipped.
void TWriter::WriteInheritedProperties(TComponent* component, const TKeptStream& kept)
{
    QHash<QString, QByteArray> asRead;
    for (auto& [name, value] : SplitProperties(kept.AsRead))
        asRead.insert(name, std::move(value));
    for (const auto& [name, value] : SplitProperties(StreamedProperties(component, m_root))) {
        const auto read = asRead.constFind(name);
        if (!kept.Read.contains(name.toCaseFolded()) && read != asRead.constEnd() && *read == value)
            continue;
        // The names from SplitProperties already carry their nested path, so a prefix left over
        // from earlier writing would be added a second time.
        m_path.clear();
        WritePropName(name);
        m_out.WriteRaw(value.constData(), value.size());
    }
}

// Uses a separate writer with no kept stream, so the result holds just the component's own
// properties and the state of the calling writer stays untouched. The root is passed on because
// references are spelled relative to it.
QByteArray StreamedProperties(TComponent* component, TComponent* root)
{
    QByteArray bytes;
    TWriter writer(bytes);
    writer.SetRoot(root);
    writer.WriteAllProperties(component);
    return bytes;
}

// Expects names and values in turn up to the end of the bytes, with no end marker, as
// StreamedProperties makes them. Each value is skipped to find its end and then cut out whole, its
// kind included, so equal slices mean the same kind and the same content.
QList<std::pair<QString, QByteArray>> SplitProperties(const QByteArray& properties)
{
    QList<std::pair<QString, QByteArray>> values;
    TBinaryInput input(properties);
    while (!input.AtEnd()) {
        const QString name = QString::fromLatin1(input.ReadShortString());
        const qsizetype at = input.Position();
        input.SkipValue(1);
        values.append({name, input.Slice(at, input.Position())});
    }
    return values;
}

// Returns null when the class is not registered or the registration belongs to a different
// meta-object; WriteProperties then writes stored values without comparing. The null result is
// cached as well, so the lookup is done once per class. The cache owns the instances for the life
// of the writer.
const QObject* TWriter::DefaultInstance(const QObject* instance)
{
    const QMetaObject* meta = instance->metaObject();
    auto it = m_defaults.constFind(meta);
    if (it != m_defaults.constEnd())
        return it->get();
    std::shared_ptr<QObject> instanceDefaults;
    if (const TComponentClass* cls = FindComponentClass(QString::fromLatin1(meta->className()));
        cls && cls->metaObject == meta) {
        if (TComponent* created = cls->create(nullptr))
            instanceDefaults.reset(created->object());
    }
    m_defaults.insert(meta, instanceDefaults);
    return instanceDefaults.get();
}

namespace {
// Splits a mask into names, lowest bit first. The value 5 has bits 0 and 2, so it gives the keys
// with values 1 and 4. A key that combines bits, such as one with value 3, is not used, and of
// several keys with the same value the first declared wins.
QStringList SetElements(const QMetaEnum& enumerator, qint64 value)
{
    QStringList elements;
    for (int bit = 0; bit < 32; ++bit) {
        if (!(value & (qint64(1) << bit)))
            continue;
        for (int k = 0; k < enumerator.keyCount(); ++k)
            if (enumerator.value(k) == (1 << bit)) {
                elements.append(QString::fromLatin1(enumerator.key(k)));
                break;
            }
    }
    return elements;
}
} // namespace

void TWriter::WriteProperties(const QObject* instance, const QObject* defaults, const QString& path,
                              int depth)
{
    if (depth > MaxStreamNesting)
        throw EWriteError(
            QStringLiteral("Properties nested more than %1 levels deep").arg(MaxStreamNesting));
    const QStringList always = AlwaysStoredProperties(instance->metaObject());
    // Names stored together: all of them as soon as one differs from the default.
    const QStringList together = ClassInfoNames(instance->metaObject(), "StoredTogether");
    // One difference is enough for the whole group. If Width and Height are stored together and
    // only Width differs from the default, Height is written too. Without defaults the flag does
    // not matter, as nothing is skipped for being equal.
    bool writeTogether = false;
    if (defaults)
        for (const QString& name : together) {
            const QByteArray latin1 = name.toLatin1();
            if (instance->property(latin1.constData()) != defaults->property(latin1.constData()))
                writeTogether = true;
        }
    const TComponent* component = AsComponent(instance);
    const auto* persistent = qobject_cast<const TPersistent*>(instance);
    for (const QMetaProperty& property : PublishedProperties(instance->metaObject())) {
        if (!property.isStored() || !property.isReadable())
            continue;
        const QString name = QString::fromLatin1(property.name());
        if ((component && !component->IsPropertyStored(name)) ||
            (persistent && !persistent->IsPropertyStored(name)))
            continue;
        const TPropertyKind kind = PropertyKind(property);
        const QVariant value = property.read(instance);
        const QVariant defaultValue = defaults ? property.read(defaults) : QVariant();
        // Reset on every pass, because writing a nested object leaves its own prefix, such as
        // "Font.", in m_path.
        m_path = path;
        switch (kind) {
        case TPropertyKind::Unsupported:
            continue;
        // A nested object gets no entry of its own: its properties appear as dotted names. It is
        // entered without comparing, and the matching nested object of the default instance
        // decides what is written, so an unchanged one may leave no trace.
        case TPropertyKind::Persistent:
            if (auto* nested = qvariant_cast<QObject*>(value))
                WriteProperties(nested, qvariant_cast<QObject*>(defaultValue),
                                path + name + QLatin1Char('.'), depth + 1);
            continue;
        // Items are not compared with those of the default, so a collection that has any is
        // written. An empty one is written only where the default has items, since leaving it out
        // would hide the difference.
        case TPropertyKind::Collection: {
            auto* collection = qobject_cast<const TCollection*>(qvariant_cast<QObject*>(value));
            auto* defaultCollection =
                qobject_cast<const TCollection*>(qvariant_cast<QObject*>(defaultValue));
            if (!collection || (collection->Count() == 0 &&
                                (!defaultCollection || defaultCollection->Count() == 0)))
                continue;
            WritePropName(name);
            WriteCollection(collection, depth + 1);
            continue;
        }
        // References skip the default comparison: a null one is left out, and one that
        // WriteReference cannot name leaves nothing in the stream.
        case TPropertyKind::Reference: {
            const QObject* target = qvariant_cast<QObject*>(value);
            if (target)
                WriteReference(name, target);
            continue;
        }
        default:
            break;
        }
        // A value equal to the default is skipped unless one of three things holds: its name is
        // always stored, its group is being written together, or the file it came from held it.
        // The path is added for the last test because the file's names include it.
        if (defaults && !always.contains(name) && value == defaultValue &&
            !(writeTogether && together.contains(name)) && !WasRead(path + name, kind))
            continue;
        switch (kind) {
        case TPropertyKind::Integer:
        case TPropertyKind::Int64:
            WritePropName(name);
            WriteInteger(value.toLongLong());
            break;
        case TPropertyKind::IntConst: {
            const auto number = VariantToInteger(value);
            // Checked before the name is written, so a failed conversion does not leave a name
            // without a value. A number without an identifier in the table is written as a plain
            // integer.
            if (!number)
                throw EWriteError(QStringLiteral("Cannot write property %1").arg(name));
            WritePropName(name);
            if (const auto ident = PropertyIdentTable(property)->identOf(qint32(*number)))
                WriteIdent(*ident);
            else
                WriteInteger(*number);
            break;
        }
        case TPropertyKind::Enum: {
            const auto number = VariantToInteger(value).value_or(0);
            WritePropName(name);
            if (const char* key = property.enumerator().valueToKey(int(number)))
                WriteIdent(QString::fromLatin1(key));
            else
                WriteInteger(number);
            break;
        }
        case TPropertyKind::Set:
            WritePropName(name);
            WriteSet(SetElements(property.enumerator(), VariantToInteger(value).value_or(0)));
            break;
        case TPropertyKind::Boolean:
            WritePropName(name);
            WriteBoolean(value.toBool());
            break;
        case TPropertyKind::Extended:
            WritePropName(name);
            WriteFloat(value.toDouble());
            break;
        case TPropertyKind::Single:
            WritePropName(name);
            WriteSingle(value.toFloat());
            break;
        case TPropertyKind::Date:
            WritePropName(name);
            WriteDate(DateTimeToDays(value.toDateTime()));
            break;
        case TPropertyKind::String:
            WritePropName(name);
            WriteString(value.toString());
            break;
        case TPropertyKind::StringList:
            // The lines "a" and "b" become the name with its suffix, vaList, the two strings and
            // vaNull.
            WritePropName(name + QStringLiteral(".Strings"));
            WriteListBegin();
            for (const QString& line : value.toStringList())
                WriteString(line);
            WriteListEnd();
            break;
        case TPropertyKind::Binary:
            WritePropName(name);
            WriteBinary(value.toByteArray());
            break;
        default:
            break;
        }
    }
    // DefineProperties calls back into DefineProperty and DefineBinaryProperty, which put m_path
    // before the name, so the prefix of this object has to be in place again after the loop.
    m_path = path;
    const QObject* savedAncestor = m_ancestor;
    // The default instance serves as the ancestor only while DefineProperties runs. The previous
    // one is restored afterwards because these calls nest.
    m_ancestor = defaults;
    auto* mutableInstance = const_cast<QObject*>(instance);
    if (TComponent* component = AsComponent(mutableInstance))
        component->DefineProperties(*this);
    else if (auto* persistent = qobject_cast<TPersistent*>(mutableInstance))
        persistent->DefineProperties(*this);
    m_ancestor = savedAncestor;
    m_path = path;
}

// Two items give vaCollection, then vaList, properties and vaNull for each item, then a last
// vaNull. One fresh item serves as the default for all of them, and the path starts empty because
// names inside an item are relative to it.
void TWriter::WriteCollection(const QObject* collectionObject, int depth)
{
    const auto* collection = qobject_cast<const TCollection*>(collectionObject);
    const QString savedPath = m_path;
    m_out.WriteValue(TValueType::vaCollection);
    std::unique_ptr<TCollectionItem> defaults = collection->CreateFreeItem();
    // While this is above zero, WritePropName inserts no kept properties and WasRead answers
    // false. It is a counter, as items may hold collections themselves, and it is lowered on the
    // throwing path too.
    ++m_collectionDepth;
    try {
        for (int i = 0; i < collection->Count(); ++i) {
            WriteListBegin();
            WriteProperties(collection->Items(i), defaults.get(), QString(), depth + 1);
            WriteListEnd();
        }
    } catch (...) {
        --m_collectionDepth;
        throw;
    }
    --m_collectionDepth;
    WriteListEnd();
    m_path = savedPath;
}

bool TWriter::WriteReference(const QString& name, const QObject* targetObject)
{
    const TComponent* target = AsComponent(targetObject);
    if (!target)
        return false;
    QString reference;
    // The root is tested first, so it can be referred to even when it has no name. A target Query
    // owned by OwnerRoot is written as "Query"; owned by another component named Data, it becomes
    // "Data.Query".
    if (target == m_root)
        reference = QStringLiteral("Owner");
    else if (target->Name().isEmpty())
        return false;
    else if (target->Owner() == OwnerRoot())
        reference = target->Name();
    else if (target->Owner() && !target->Owner()->Name().isEmpty())
        reference = target->Owner()->Name() + QLatin1Char('.') + target->Name();
    else
        return false;
    // The name is written only once the reference text is settled, so each false return above
    // leaves the stream unchanged.
    WritePropName(name);
    WriteIdent(reference);
    return true;
}
