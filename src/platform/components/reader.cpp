/*
 * Rebuilds components from the binary component stream: typed reads take single values off the
 * input, and the component reads use them to walk header, properties, children and end marker,
 * recursing through nested objects. Links between components are queued while reading and resolved
 * once the objects are there; then each component read gets its Loaded call and leaves the reading
 * state, so the order is read, FixupReferences, FinishLoading, on failure paths too where objects
 * survive. Current owner, parent, root and property path are shared state that nested reads change
 * and restore. With KeepUnknown set, properties, objects and links that can't be placed are stored
 * as raw bytes with the component they stood in, for writing back.
 */
#include "reader.h"

#include "application.h"
#include "classes.h"
#include "collection.h"
#include "exceptions.h"
#include "identconsts.h"
#include "persistent.h"
#include "propertykind.h"
#include "writer.h"

#include <QDateTime>
#include <QHash>
#include <QMetaEnum>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {
// Held inside the function so that it is constructed on first use, whatever the order in which
// other static objects are initialised. An empty proc means that the default lookup applies.
TFindGlobalComponentProc& globalLookup()
{
    static TFindGlobalComponentProc proc;
    return proc;
}

// Searches what the Application object owns. Before that object exists every name is simply not
// found.
TComponent* DefaultFindGlobalComponent(const QString& name)
{
    return Application ? Application->FindComponent(name) : nullptr;
}
} // namespace

TComponent* FindGlobalComponent(const QString& name)
{
    if (const TFindGlobalComponentProc& proc = globalLookup())
        return proc(name);
    return DefaultFindGlobalComponent(name);
}

// Hands back the replaced lookup so that a caller can chain to it or restore it later. The default
// is returned in place of an empty one, so the result can be called without a test.
TFindGlobalComponentProc SetFindGlobalComponent(TFindGlobalComponentProc proc)
{
    TFindGlobalComponentProc previous = std::move(globalLookup());
    globalLookup() = std::move(proc);
    if (!previous)
        previous = DefaultFindGlobalComponent;
    return previous;
}

// Searches depth first through objects of unregistered classes for the first object whose
// registered class `wanted` accepts. At is the offset of that object's header, and a negative At
// means nothing was found. When nothing is found the input stands after the whole object; when
// something is, it stands just past the found header, so the caller must set the position itself.
TObjectInside FindInsideUnknown(TBinaryInput& input, int depth,
                                const std::function<bool(const TComponentClass&)>& wanted)
{
    input.CheckDepth(depth);
    const qsizetype at = input.Position();
    const TBinaryInput::Header header = input.ReadHeader();
    if (const TComponentClass* cls = FindComponentClass(header.className)) {
        if (wanted(*cls))
            return {at, {}};
        // A registered class that isn't wanted is passed over whole: objects inside it are not
        // searched, even if one of them would be accepted.
        input.SetPosition(at);
        input.SkipObject(depth);
        return {};
    }
    // Properties come before the children, so each name and value has to be stepped over to reach
    // them. A zero byte where a name would start ends the list.
    while (input.PeekByte() != 0) {
        input.ReadShortString();
        input.SkipValue(depth + 1);
    }
    input.ReadByte();
    while (input.PeekByte() != 0) {
        TObjectInside found = FindInsideUnknown(input, depth + 1, wanted);
        if (found.At >= 0) {
            // Each level puts its header in front while the recursion unwinds, so Around runs from
            // the outermost object inwards: a report in a panel in a form gives form, panel.
            found.Around.prepend(header);
            return found;
        }
    }
    input.ReadByte();
    return {};
}

TReader::TReader(const QByteArray& data, qsizetype offset) : m_in(data, offset) {}

TReader::~TReader() = default;

// Typed reads ----------------------------------------------------------------------------------

TValueType TReader::NextValue() const
{
    return m_in.PeekValueType();
}

bool TReader::EndOfList() const
{
    return m_in.PeekValueType() == TValueType::vaNull;
}

void TReader::ReadListBegin()
{
    const TValueType type = m_in.ReadValueType();
    // The type byte has been consumed by now, hence the position minus one in the message. The
    // other typed reads report a wrong type in the same way.
    if (type != TValueType::vaList)
        m_in.ErrorAt(m_in.Position() - 1,
                     QStringLiteral("Invalid property value: list expected, found %1")
                         .arg(ValueTypeName(type)));
}

void TReader::ReadListEnd()
{
    const TValueType type = m_in.ReadValueType();
    if (type != TValueType::vaNull)
        m_in.ErrorAt(m_in.Position() - 1,
                     QStringLiteral("Invalid property value: end of list expected, found %1")
                         .arg(ValueTypeName(type)));
}

qint32 TReader::ReadInteger()
{
    // Remembered before reading because the integer may take several bytes, and the error should
    // point at the start of the value.
    const qsizetype at = m_in.Position();
    const qint64 value = ReadInt64();
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        m_in.ErrorAt(at, QStringLiteral("Invalid property value: %1 is out of range").arg(value));
    return qint32(value);
}

qint64 TReader::ReadInt64()
{
    return m_in.ReadIntegerBody(m_in.ReadValueType());
}

bool TReader::ReadBoolean()
{
    const TValueType type = m_in.ReadValueType();
    if (type != TValueType::vaTrue && type != TValueType::vaFalse)
        m_in.ErrorAt(m_in.Position() - 1,
                     QStringLiteral("Invalid property value: True or False expected, found %1")
                         .arg(ValueTypeName(type)));
    return type == TValueType::vaTrue;
}

// Accepts every numeric kind, integers included, since a stream may store a whole number in a
// floating-point property as an integer.
long double TReader::ReadFloat()
{
    const TValueType type = m_in.ReadValueType();
    switch (type) {
    case TValueType::vaExtended:
        return m_in.ReadExtendedRaw();
    case TValueType::vaDouble:
    case TValueType::vaDate:
        return m_in.ReadDoubleRaw();
    case TValueType::vaSingle:
        return m_in.ReadSingleRaw();
    case TValueType::vaCurrency:
        // Currency is an integer count of ten-thousandths: a stored 12345 reads as 1.2345.
        return m_in.ReadInt64() / 10000.0L;
    default:
        if (IsIntegerValue(type))
            return static_cast<long double>(m_in.ReadIntegerBody(type));
        m_in.ErrorAt(m_in.Position() - 1,
                     QStringLiteral("Invalid property value: number expected, found %1")
                         .arg(ValueTypeName(type)));
    }
}

float TReader::ReadSingle()
{
    const long double value = ReadFloat();
    // Infinity and NaN pass through, as float has both; a finite value too large for float is
    // refused instead of turning into infinity.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        m_in.Error(QStringLiteral("Invalid property value: out of the range of single"));
    return static_cast<float>(value);
}

// Returns the value scaled by 10000, so a stored float 1.5 gives 15000. A value already stored as
// currency is taken as its raw integer, with no detour through floating point that might round it.
qint64 TReader::ReadCurrency()
{
    if (m_in.PeekValueType() == TValueType::vaCurrency) {
        m_in.ReadValueType();
        return m_in.ReadInt64();
    }
    const long double value = ReadFloat() * 10000;
    // The limit lies just under the largest qint64 (about 9.22e18), so llround can't overflow.
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // as well.
    if (!(std::fabs(value) < 9.2e18L))
        m_in.Error(QStringLiteral("Invalid property value: out of the range of currency"));
    return std::llround(value);
}

double TReader::ReadDate()
{
    return static_cast<double>(ReadFloat());
}

QString TReader::ReadString()
{
    return m_in.ReadStringBody(m_in.ReadValueType());
}

// These words have value types of their own and carry no text in the stream, so they are turned
// back into the spelling a caller compares with.
QString TReader::ReadIdent()
{
    const TValueType type = m_in.ReadValueType();
    switch (type) {
    case TValueType::vaIdent:
        return QString::fromLatin1(m_in.ReadShortString());
    case TValueType::vaFalse:
        return QStringLiteral("False");
    case TValueType::vaTrue:
        return QStringLiteral("True");
    case TValueType::vaNil:
        return QStringLiteral("nil");
    case TValueType::vaNull:
        return QStringLiteral("Null");
    default:
        m_in.ErrorAt(m_in.Position() - 1,
                     QStringLiteral("Invalid property value: identifier expected, found %1")
                         .arg(ValueTypeName(type)));
    }
}

QByteArray TReader::ReadBinary()
{
    const TValueType type = m_in.ReadValueType();
    if (type != TValueType::vaBinary)
        m_in.ErrorAt(m_in.Position() - 1,
                     QStringLiteral("Invalid property value: binary data expected, found %1")
                         .arg(ValueTypeName(type)));
    return m_in.ReadBytes(m_in.ReadInt32(), "binary data");
}

QStringList TReader::ReadSet()
{
    const TValueType type = m_in.ReadValueType();
    if (type != TValueType::vaSet)
        m_in.ErrorAt(m_in.Position() - 1,
                     QStringLiteral("Invalid property value: set expected, found %1")
                         .arg(ValueTypeName(type)));
    QStringList elements;
    // The elements follow as short strings with no count; an empty string closes the set. A set of
    // two elements is therefore three strings.
    while (true) {
        const QByteArray element = m_in.ReadShortString();
        if (element.isEmpty())
            break;
        elements.append(QString::fromLatin1(element));
    }
    return elements;
}

void TReader::SkipValue()
{
    m_in.SkipValue();
}

// Defined properties ---------------------------------------------------------------------------

void TReader::DefineProperty(const QString& name, const TReaderProc& readData, const TWriterProc&,
                             bool)
{
    if (m_propName.isEmpty() || !readData || name.compare(m_propName, Qt::CaseInsensitive) != 0)
        return;
    // Clearing the name is the answer to ReadProperty that the value was taken; it also makes the
    // remaining DefineProperty calls of the same round do nothing.
    m_propName.clear();
    readData(*this);
}

void TReader::DefineBinaryProperty(const QString& name, const TBinaryReadProc& readData,
                                   const TBinaryWriteProc&, bool)
{
    if (m_propName.isEmpty() || !readData || name.compare(m_propName, Qt::CaseInsensitive) != 0)
        return;
    m_propName.clear();
    readData(ReadBinary());
}

// Turns a refused name into a read error that carries the offset of the object's header, so that
// callers handling EReadError see it like other bad input.
void TReader::SetComponentName(TComponent* component, const QString& name, qsizetype at)
{
    try {
        component->SetName(name);
    } catch (const EComponentError& e) {
        throw EReadError(QStringLiteral("%1 at offset %2").arg(e.Message()).arg(at));
    }
}

// Components -----------------------------------------------------------------------------------

QString TReader::UniqueRootName(TComponent* root, const QString& name) const
{
    if (name.isEmpty())
        return name;
    QString candidate = name;
    // Tries "Report", then "Report_1", "Report_2" and so on until no other global component has
    // the name. The root itself counts as free, so reading into a root that already bears the name
    // doesn't rename it.
    for (int i = 1; i < 1000000; ++i) {
        TComponent* other = FindGlobalComponent(candidate);
        if (!other || other == root)
            return candidate;
        candidate = QStringLiteral("%1_%2").arg(name).arg(i);
    }
    return candidate;
}

// Reads into the given root, or creates one of the streamed class when root is null. A created
// root belongs to the local pointer until everything has succeeded, so a failure destroys it; a
// root passed in survives a failure with whatever was read so far.
TComponent* TReader::ReadRootComponent(TComponent* root)
{
    m_in.ReadSignature();
    const qsizetype headerAt = m_in.Position();
    const TBinaryInput::Header header = m_in.ReadHeader();
    std::unique_ptr<TComponent> created;
    if (!root) {
        const TComponentClass* cls = FindComponentClass(header.className);
        if (!cls)
            throw EClassNotFound(QStringLiteral("Class %1 not found at offset %2")
                                     .arg(header.className)
                                     .arg(headerAt));
        created.reset(cls->create(nullptr));
        root = created.get();
    }
    m_root = root;
    // The root owns the components read below it, while the visual parent may be another object
    // that the root names.
    m_owner = root;
    m_parent = root->GetChildParent();
    // Tracks the object through the reading, since handlers called on the way may destroy it.
    QPointer<QObject> guard(root->object());
    try {
        root->SetComponentState(csReading | csLoading, true);
        m_loaded.append(guard);
        // What an earlier read left with this root is dropped first. This must come before
        // NoteHeader, which records the new header's flags in the same place.
        if (KeepUnknown)
            root->ClearKept();
        NoteHeader(root, header);
        // At design time the streamed name is kept as it is; otherwise it is made unique among the
        // global components, so that two instances of one report can be open together.
        SetComponentName(root, root->Designing() ? header.name : UniqueRootName(root, header.name),
                         headerAt);
        ReadProperties(root, 0);
        ReadChildren(root, 1);
    } catch (...) {
        // A surviving root must not stay in the reading state, so the links and the loading are
        // completed for what did arrive before the error goes on to the caller.
        if (!created && guard) {
            FixupReferences();
            FinishLoading();
        }
        throw;
    }
    FixupReferences();
    FinishLoading();
    created.release();
    return root;
}

// Reads a streamed root as an ordinary component of `owner`. Names are then looked up in the
// owner, and m_rootAlias makes "Owner" and the component's own name in references still mean the
// component. The component already exists, so the class in the header isn't looked up.
void TReader::ReadRootInto(TComponent* owner, TComponent* component)
{
    m_in.ReadSignature();
    const qsizetype headerAt = m_in.Position();
    const TBinaryInput::Header header = m_in.ReadHeader();
    m_root = owner;
    m_rootAlias = component;
    m_owner = owner;
    m_parent = component->GetChildParent();
    QPointer<QObject> guard(component->object());
    try {
        component->SetComponentState(csReading | csLoading, true);
        m_loaded.append(guard);
        NoteHeader(component, header);
        QString name = header.name;
        if (OnSetName)
            OnSetName(*this, component, name);
        SetComponentName(component, name, headerAt);
        ReadProperties(component, 0);
        ReadChildren(component, 1);
    } catch (...) {
        if (guard) {
            FixupReferences();
            FinishLoading();
        }
        throw;
    }
    FixupReferences();
    FinishLoading();
}

void TReader::ReadChildren(TComponent* streamParent, int depth)
{
    // The position counts every sibling, known or not, so that an unknown object kept from here
    // can be put back in the same place among them.
    for (int position = 0; m_in.PeekByte() != 0; ++position)
        ReadComponent(depth, streamParent, position);
    m_in.ReadByte();
}

// Reads components one after another until a zero byte, for example from pasted data. There is no
// streamed parent to keep unknown objects with, so an unknown class raises EClassNotFound even
// with KeepUnknown set. `proc` sees each component before references are resolved and before its
// Loaded call.
void TReader::ReadComponents(TComponent* owner, TComponent* parent,
                             const std::function<void(TComponent*)>& proc)
{
    m_owner = owner;
    m_parent = parent;
    m_root = owner;
    try {
        while (true) {
            // Each component may be preceded by the stream signature, whose 4 bytes are stepped
            // over.
            if (m_in.HasSignatureAt(m_in.Position())) {
                m_in.SetPosition(m_in.Position() + 4);
                continue;
            }
            if (m_in.PeekByte() == 0)
                break;
            TComponent* component = ReadComponent(1, nullptr, 0);
            if (proc && component)
                proc(component);
        }
        m_in.ReadByte();
    } catch (...) {
        // Components read completely before the failure stay with the owner, so they are linked
        // and taken out of the reading state as well.
        FixupReferences();
        FinishLoading();
        throw;
    }
    FixupReferences();
    FinishLoading();
}

// Reads one object with its properties and children, and returns null when the object was kept as
// unknown bytes instead. `streamParent` is the component whose child list is being read; it can
// differ from m_parent, which is the parent that new components are put into.
TComponent* TReader::ReadComponent(int depth, TComponent* streamParent, int position)
{
    m_in.CheckDepth(depth);
    const qsizetype headerAt = m_in.Position();
    const TBinaryInput::Header header = m_in.ReadHeader();
    TComponent* component = nullptr;
    bool created = false;
    // An inherited or inline object refers to a component that an ancestor already made, so it is
    // looked up by name. If there is none, or it is of another class, a new one is created below.
    if ((header.flags & (ffInherited | ffInline)) && m_owner)
        component = m_owner->FindComponent(header.name);
    if (component && component->ClassName().compare(header.className, Qt::CaseInsensitive) != 0)
        component = nullptr;
    if (!component) {
        const TComponentClass* cls = FindComponentClass(header.className);
        if (!cls && KeepUnknown && streamParent) {
            KeepUnknownObject(header, headerAt, depth, streamParent, position);
            return nullptr;
        }
        if (!cls)
            throw EClassNotFound(QStringLiteral("Class %1 not found at offset %2")
                                     .arg(header.className)
                                     .arg(headerAt));
        component = cls->create(m_owner);
        created = true;
    }
    // Deleting in the catch block needs to know whether the object still exists: a handler may
    // already have destroyed it.
    QPointer<QObject> guard(component->object());
    TComponent* const savedOwner = m_owner;
    TComponent* const savedParent = m_parent;
    try {
        // Both flags go on before the parent, the name and the properties are set, so setters can
        // tell streaming from an ordinary change. FinishLoading takes them off again.
        component->SetComponentState(csReading | csLoading, true);
        if (m_parent)
            component->SetParentComponent(m_parent);
        QString name = header.name;
        if (OnSetName)
            OnSetName(*this, component, name);
        SetComponentName(component, name, headerAt);
        // References in the stream name it as it was stored: they follow it to its new name.
        if (name.compare(header.name, Qt::CaseInsensitive) != 0 && !header.name.isEmpty())
            m_renamed.insert(header.name.toCaseFolded(), guard);
        // Only a component found by name can have been read before: a made one is new.
        if (created || !m_loaded.contains(guard))
            m_loaded.append(guard);
        NoteHeader(component, header);
        ReadProperties(component, depth);
        // From here on m_parent and m_owner hold for the children. They are put back on both the
        // normal and the failing path, or the next sibling would end up inside this component.
        m_parent = component->GetChildParent();
        if (TComponent* childOwner = component->GetChildOwner())
            m_owner = childOwner;
        ReadChildren(component, depth + 1);
        m_owner = savedOwner;
        m_parent = savedParent;
        // Kept, the index is written back; the stream order stays, as the siblings it counts
        // are those of an ancestor form that is not here.
        if (header.flags.testFlag(ffChildPos) && m_parent && !KeepUnknown)
            m_parent->SetChildOrder(component,
                                    int(std::clamp<qint64>(header.position, 0, 1 << 20)));
    } catch (...) {
        m_owner = savedOwner;
        m_parent = savedParent;
        // A component made here is removed again when its reading fails; one found by name
        // belonged to the owner beforehand and is left in place.
        if (created && guard)
            delete component;
        throw;
    }
    return component;
}

// Records the header's flags and order index for saving. A plain header makes no record of its
// own, but it does overwrite an existing one, so flags from an earlier read don't linger.
void TReader::NoteHeader(TComponent* component, const TBinaryInput::Header& header)
{
    if (!KeepUnknown)
        return;
    const TFilerFlags flags = header.flags & (ffInherited | ffInline | ffChildPos);
    if (!flags && !component->KeptStream())
        return;
    TKeptStream& kept = component->Kept();
    kept.Flags = flags;
    kept.ChildPos = flags.testFlag(ffChildPos) ? header.position : -1;
    if (flags & (ffInherited | ffInline))
        m_inherited = true;
}

// Marks a property as present in the file. `component` is null for values read inside collection
// items, which aren't noted one by one.
void TReader::NoteRead(TComponent* component, const QString& name)
{
    if (!KeepUnknown || !component)
        return;
    // The same few names recur on every object: each is held once.
    const QString folded = name.toCaseFolded();
    auto known = m_readNames.constFind(folded);
    if (known == m_readNames.constEnd())
        known = m_readNames.insert(folded);
    component->Kept().Read.insert(*known);
}

void TReader::NoteUnknownClass(const QString& className)
{
    if (!m_unknownClasses.contains(className, Qt::CaseInsensitive))
        m_unknownClasses.append(className);
}

// Stores an object of an unregistered class with its streamed parent as raw bytes. If
// ReadInsideUnknown accepts an object within it, that one is read for real and the bytes around it
// are stored as the pieces before and after.
void TReader::KeepUnknownObject(const TBinaryInput::Header& header, qsizetype headerAt, int depth,
                                TComponent* streamParent, int position)
{
    // The header has already been read, but the kept bytes have to begin with it.
    m_in.SetPosition(headerAt);
    TObjectInside inside;
    if (ReadInsideUnknown)
        inside = FindInsideUnknown(m_in, depth, ReadInsideUnknown);
    else
        m_in.SkipObject(depth);
    if (inside.At < 0) {
        // Kept as it stands, children and all, to be written back in its place.
        TKeptObject kept;
        kept.Position = position;
        kept.Bytes = m_in.Slice(headerAt, m_in.Position());
        streamParent->Kept().Objects.append(kept);
        NoteUnknownClass(header.className);
        return;
    }
    // What stands around the object of ours is kept in two pieces, before and after it.
    TKeptObject kept;
    kept.Position = position;
    kept.Bytes = m_in.Slice(headerAt, inside.At);
    // With a report in a panel in a form, both of unknown classes, Levels is 2. If the form is at
    // depth 1, the report is then read at depth 1 + 2 = 3.
    kept.Levels = int(inside.Around.size());
    TReadInside read;
    for (const TBinaryInput::Header& around : std::as_const(inside.Around)) {
        NoteUnknownClass(around.className);
        read.Around.append(around.name);
    }
    m_in.SetPosition(inside.At);
    // The found object is attached to the nearest component that does exist, as the objects
    // between them are kept only as bytes.
    TComponent* component = ReadComponent(depth + kept.Levels, streamParent, position);
    const qsizetype afterAt = m_in.Position();
    // Closes the surrounding objects from the inside out: at each level the remaining siblings are
    // skipped and the end marker is read. In the example above, first the rest of the panel, then
    // the rest of the form.
    for (int level = kept.Levels; level > 0; --level) {
        while (m_in.PeekByte() != 0)
            m_in.SkipObject(depth + level);
        m_in.ReadByte();
    }
    kept.After = m_in.Slice(afterAt, m_in.Position());
    kept.Inside = component ? component->object() : nullptr;
    streamParent->Kept().Objects.append(kept);
    read.Component = component ? component->Name() : QString();
    m_readInside.append(read);
}

// Reads up to the end marker of the property list. m_keptTarget is set just for this stretch; it
// is the component that receives unknown values, and m_lastKnown tells where among its known
// properties each of them stood.
void TReader::ReadProperties(TComponent* component, int depth)
{
    m_componentName = component->Name();
    m_keptTarget = component;
    m_lastKnown.clear();
    while (m_in.PeekByte() != 0)
        ReadProperty(component->object(), depth);
    m_in.ReadByte();
    m_keptTarget = nullptr;
}

// Stores the value's bytes, type byte included, along with the known property before it. Returns
// false when nothing is being kept, and the caller then reports the property as an error.
bool TReader::KeepProperty(const QString& name, qsizetype valueStart, int depth)
{
    if (!KeepUnknown || !m_keptTarget)
        return false;
    m_in.SetPosition(valueStart);
    m_in.SkipValue(depth);
    m_keptTarget->Kept().Properties.append(
        {name, m_lastKnown, m_in.Slice(valueStart, m_in.Position())});
    m_unknownProperties.append({m_keptTarget->ClassName(), name, m_keptTarget->Name()});
    return true;
}

// Offers the problem to OnError and, if it is handled, continues after the value; otherwise the
// reading ends with an EReadError. An offset already in the message is cut off so that the text
// shown to the handler has none and the exception has just one.
void TReader::PropertyError(const QString& problem, qsizetype valueStart, int depth)
{
    static const QRegularExpression offsetSuffix(QStringLiteral(" at offset \\d+$"));
    const QString message = QString(problem).remove(offsetSuffix);
    const QString text =
        QStringLiteral("Error reading %1%2: %3")
            .arg(m_componentName, m_componentName.isEmpty() ? m_propPath : '.' + m_propPath,
                 message);
    bool handled = false;
    if (OnError)
        OnError(*this, text, handled);
    if (!handled)
        throw EReadError(QStringLiteral("%1 at offset %2").arg(text).arg(valueStart));
    // The failed read may have stopped anywhere within the value. Going back to its start and
    // skipping it whole puts the input at the next property name.
    m_in.SetPosition(valueStart);
    m_in.SkipValue(depth);
}

// Finds who takes a streamed name, in this order: a published property, a string list, a value the
// class defines itself, then the unknown store. For "Font.Height" the loop steps into the Font
// object and leaves i at 1, so Height is looked up there.
void TReader::ReadProperty(QObject* instance, int depth)
{
    const QString name = QString::fromLatin1(m_in.ReadShortString());
    const qsizetype valueStart = m_in.Position();
    m_propPath = name;
    const QStringList parts = name.split(QLatin1Char('.'));
    QObject* target = instance;
    qsizetype i = 0;
    for (; i + 1 < parts.size(); ++i) {
        const QMetaProperty property = FindPublishedProperty(target->metaObject(), parts[i]);
        if (!property.isValid() || PropertyKind(property) != TPropertyKind::Persistent)
            break;
        // The loop stops at the first part that isn't a nested persistent object; i then tells how
        // much of the path was used up.
        QObject* nested = qvariant_cast<QObject*>(property.read(target));
        if (!nested)
            break;
        target = nested;
    }
    // Kept values are written back after the property of ours that came before them.
    TComponent* const keptTarget =
        m_keptTarget && instance == m_keptTarget->object() ? m_keptTarget : nullptr;
    const QString previousKnown = m_lastKnown;
    // A reference stored by ReadPropertyValue needs the property before this one, while
    // m_lastKnown already moves on to this one.
    m_knownBefore = previousKnown;
    if (keptTarget)
        m_lastKnown = name;
    if (i + 1 == parts.size()) {
        const QMetaProperty property = FindPublishedProperty(target->metaObject(), parts[i]);
        if (property.isValid() && PropertyKind(property) != TPropertyKind::Persistent) {
            try {
                ReadPropertyValue(target, property, depth);
                NoteRead(keptTarget, name);
            } catch (const EReadError& e) {
                PropertyError(e.Message(), valueStart, depth);
            }
            return;
        }
    } else if (i + 2 == parts.size() &&
               parts[i + 1].compare(QLatin1String("Strings"), Qt::CaseInsensitive) == 0) {
        // A string list is streamed as "Lines.Strings" although the property is called Lines. The
        // loop stopped at Lines, as it isn't a persistent object, which leaves exactly one part
        // after it.
        const QMetaProperty property = FindPublishedProperty(target->metaObject(), parts[i]);
        if (property.isValid() && PropertyKind(property) == TPropertyKind::StringList) {
            try {
                QStringList lines;
                ReadListBegin();
                while (!EndOfList())
                    lines.append(ReadString());
                ReadListEnd();
                if (!property.write(target, lines))
                    m_in.ErrorAt(valueStart, QStringLiteral("Property %1 cannot be set").arg(name));
                NoteRead(keptTarget, name);
            } catch (const EReadError& e) {
                PropertyError(e.Message(), valueStart, depth);
            }
            return;
        }
    }
    // Not published: perhaps a value the class defines itself. Errors of those are not
    // offered to OnError; they end the reading.
    m_propName = parts.mid(i).join(QLatin1Char('.'));
    if (TComponent* component = AsComponent(target))
        component->DefineProperties(*this);
    else if (auto* persistent = qobject_cast<TPersistent*>(target))
        persistent->DefineProperties(*this);
    if (m_propName.isEmpty()) {
        NoteRead(keptTarget, name);
        return;
    }
    m_propName.clear();
    if (keptTarget) {
        // The property turned out to be unknown, so it must not serve as the known neighbour of
        // the values after it.
        m_lastKnown = previousKnown;
        if (KeepProperty(name, valueStart, depth))
            return;
    }
    PropertyError(QStringLiteral("Property %1 does not exist").arg(name), valueStart, depth);
}

void TReader::ReadPropertyValue(QObject* instance, const QMetaProperty& property, int depth)
{
    const TPropertyKind kind = PropertyKind(property);
    const qsizetype at = m_in.Position();
    // Handled before the writable test, as a collection property is read-only: the collection that
    // already exists is filled in place.
    if (kind == TPropertyKind::Collection) {
        auto* collection =
            qobject_cast<TCollection*>(qvariant_cast<QObject*>(property.read(instance)));
        if (!collection)
            m_in.Error(QStringLiteral("Property %1 has no collection").arg(m_propPath));
        ReadCollection(collection, depth);
        return;
    }
    if (!property.isWritable())
        m_in.Error(QStringLiteral("Property %1 is read-only").arg(m_propPath));
    QVariant value;
    switch (kind) {
    case TPropertyKind::Integer:
        value = ReadInteger();
        break;
    case TPropertyKind::Int64:
        value = ReadInt64();
        break;
    case TPropertyKind::IntConst: {
        qint64 number = 0;
        // Both spellings are valid for such a type: clRed as an identifier and 255 as a number
        // give the same colour.
        if (m_in.PeekValueType() == TValueType::vaIdent) {
            const QString ident = ReadIdent();
            const auto found = PropertyIdentTable(property)->valueOf(ident);
            if (!found)
                m_in.ErrorAt(at, QStringLiteral("Invalid property value %1").arg(ident));
            number = *found;
        } else {
            number = ReadInteger();
        }
        value = IntegerToVariant(number, property.metaType());
        break;
    }
    case TPropertyKind::Enum: {
        const QString ident = ReadIdent();
        const QMetaEnum enumerator = property.enumerator();
        std::optional<int> number;
        for (int k = 0; k < enumerator.keyCount() && !number; ++k)
            if (ident.compare(QLatin1String(enumerator.key(k)), Qt::CaseInsensitive) == 0)
                number = enumerator.value(k);
        if (!number)
            m_in.ErrorAt(at, QStringLiteral("Invalid property value %1").arg(ident));
        value = IntegerToVariant(*number, property.metaType());
        break;
    }
    case TPropertyKind::Set: {
        const QMetaEnum enumerator = property.enumerator();
        qint64 bits = 0;
        for (const QString& element : ReadSet()) {
            bool found = false;
            for (int k = 0; k < enumerator.keyCount() && !found; ++k)
                if (element.compare(QLatin1String(enumerator.key(k)), Qt::CaseInsensitive) == 0) {
                    // Each element adds its flag: fsBold (0x1) and fsUnderline (0x4) give 5. An
                    // unknown element rejects the whole set, and the property keeps its former
                    // value.
                    bits |= enumerator.value(k);
                    found = true;
                }
            if (!found)
                m_in.ErrorAt(at, QStringLiteral("Invalid set element %1").arg(element));
        }
        value = IntegerToVariant(bits, property.metaType());
        break;
    }
    case TPropertyKind::Boolean:
        value = ReadBoolean();
        break;
    case TPropertyKind::Extended:
        value = static_cast<double>(ReadFloat());
        break;
    case TPropertyKind::Single:
        value = ReadSingle();
        break;
    case TPropertyKind::Date:
        value = DaysToDateTime(ReadDate());
        break;
    case TPropertyKind::String:
        value = ReadString();
        break;
    case TPropertyKind::Binary:
        value = ReadBinary();
        break;
    case TPropertyKind::Reference: {
        // Nil writes nothing: the property is left as it was.
        if (m_in.PeekValueType() == TValueType::vaNil) {
            m_in.ReadValueType();
            return;
        }
        const QString reference = ReadIdent();
        // The component named may come later in the stream, so the link is queued for
        // FixupReferences instead of being looked up now.
        Fixup fixup{QPointer<QObject>(instance), property, reference, {}, {}, 0};
        if (KeepUnknown && m_keptTarget && instance == m_keptTarget->object()) {
            fixup.keptOwner = instance;
            fixup.kept = {m_propPath, m_knownBefore, m_in.Slice(at, m_in.Position())};
            const TKeptStream* kept = m_keptTarget->KeptStream();
            // The number of values kept so far marks the link's place among them, should it have
            // to be kept too.
            fixup.keptAt = kept ? kept->Properties.size() : 0;
        }
        m_fixups.append(fixup);
        return;
    }
    default:
        m_in.Error(QStringLiteral("Property %1 cannot be read from a stream").arg(m_propPath));
    }
    if (!value.isValid() || !property.write(instance, value))
        m_in.ErrorAt(at, QStringLiteral("Invalid property value for %1").arg(m_propPath));
}

// Replaces the present items with the streamed ones. The caller has already checked that the
// object is a collection, which the static cast relies on.
void TReader::ReadCollection(QObject* collectionObject, int depth)
{
    auto* collection = static_cast<TCollection*>(collectionObject);
    const TValueType type = m_in.ReadValueType();
    if (type != TValueType::vaCollection)
        m_in.ErrorAt(m_in.Position() - 1,
                     QStringLiteral("Invalid property value: collection expected, found %1")
                         .arg(ValueTypeName(type)));
    collection->Clear();
    const QString savedPath = m_propPath;
    while (m_in.PeekValueType() != TValueType::vaNull) {
        m_in.CheckDepth(depth + 1);
        // An integer may stand in front of an item; it is read and dropped, and the items take the
        // order of the stream.
        if (IsIntegerValue(m_in.PeekValueType()))
            m_in.ReadIntegerBody(m_in.ReadValueType());
        ReadListBegin();
        TCollectionItem* item = collection->Add();
        while (m_in.PeekByte() != 0)
            ReadProperty(item, depth + 2);
        m_in.ReadByte();
        // Reading the item's properties overwrote the path, and an error between items should name
        // the collection again.
        m_propPath = savedPath;
    }
    m_in.ReadByte();
}

// After reading ---------------------------------------------------------------------------------

TComponent* TReader::ResolveReference(const QString& reference) const
{
    if (reference.compare(QLatin1String("Owner"), Qt::CaseInsensitive) == 0)
        return m_rootAlias ? m_rootAlias : m_root;
    const QStringList parts = reference.split(QLatin1Char('.'));
    auto inRoot = [this](const QString& name) -> TComponent* {
        // A component renamed by OnSetName is found under its streamed name first; otherwise that
        // name could lead to the older component it was renamed to avoid.
        if (const QPointer<QObject> renamed = m_renamed.value(name.toCaseFolded()))
            return AsComponent(renamed.data());
        if (!m_root)
            return nullptr;
        if (m_rootAlias && m_rootAlias->Name().compare(name, Qt::CaseInsensitive) == 0)
            return m_rootAlias;
        if (m_root->Name().compare(name, Qt::CaseInsensitive) == 0)
            return m_root;
        return m_root->FindComponent(name);
    };
    if (parts.size() == 1) {
        if (TComponent* found = inRoot(reference))
            return found;
        return FindGlobalComponent(reference);
    }
    if (parts.size() != 2)
        return nullptr;
    if (parts[0].isEmpty())
        return inRoot(parts[1]);
    if (m_root &&
        (m_root->Name().compare(parts[0], Qt::CaseInsensitive) == 0 ||
         (m_rootAlias && m_rootAlias->Name().compare(parts[0], Qt::CaseInsensitive) == 0)))
        return m_root->FindComponent(parts[1]);
    TComponent* module = FindGlobalComponent(parts[0]);
    return module ? module->FindComponent(parts[1]) : nullptr;
}

void TReader::FixupReferences()
{
    // Taking the list empties the queue, so a second call does nothing. The local list must live
    // to the end of the function, because `unresolved` points into it.
    const QList<Fixup> fixups = std::exchange(m_fixups, {});
    // Links that find nothing, by owner, in the order read (so by place among its kept values).
    QList<QPointer<QObject>> owners;
    QHash<const QObject*, QList<const Fixup*>> unresolved;
    for (const Fixup& fixup : fixups) {
        if (!fixup.instance)
            continue;
        TComponent* target = ResolveReference(fixup.reference);
        const QMetaObject* expected = fixup.property.metaType().metaObject();
        // A reference to a component of the wrong class stays nil.
        if (!target || !expected || !target->object()->metaObject()->inherits(expected)) {
            if (fixup.keptOwner) {
                QList<const Fixup*>& links = unresolved[fixup.keptOwner.data()];
                if (links.isEmpty())
                    owners.append(fixup.keptOwner);
                links.append(&fixup);
            }
            continue;
        }
        QObject* object = target->object();
        // The variant is built with the property's declared pointer type, not plain QObject*, so
        // that the write gets exactly the type it expects.
        fixup.property.write(fixup.instance, QVariant(fixup.property.metaType(), &object));
    }
    // Kept where they were read among the owner's kept values, in one pass per owner.
    for (const QPointer<QObject>& object : std::as_const(owners)) {
        TComponent* owner = object ? AsComponent(object.data()) : nullptr;
        if (!owner)
            continue;
        QList<TKeptProperty>& kept = owner->Kept().Properties;
        const QList<const Fixup*>& links = unresolved.value(object.data());
        QList<TKeptProperty> merged;
        merged.reserve(kept.size() + links.size());
        qsizetype next = 0;
        // Merges two sequences that are each in stream order. With kept values A, B, C and a link
        // whose keptAt is 1, A is copied, then the link, then B and C. Inserting into the list
        // directly would shift the places of the links after it.
        for (const Fixup* link : links) {
            while (next < kept.size() && next < link->keptAt)
                merged.append(kept.at(next++));
            merged.append(link->kept);
        }
        while (next < kept.size())
            merged.append(kept.at(next++));
        kept = std::move(merged);
    }
}

// Must follow FixupReferences, so that Loaded finds the links in place. The loading flags come off
// after a component's own Loaded, which can therefore still see that it is being loaded.
void TReader::FinishLoading()
{
    const QList<QPointer<QObject>> loaded = std::exchange(m_loaded, {});
    for (const QPointer<QObject>& object : loaded) {
        if (!object)
            continue;
        if (TComponent* component = AsComponent(object.data())) {
            component->Loaded();
            // Loaded may have destroyed the component, so the guard is asked again before it is
            // touched.
            if (object)
                component->SetComponentState(csReading | csLoading, false);
        }
    }
    // What an inherited object holds once read, to tell at saving what has changed since.
    for (const QPointer<QObject>& object : loaded) {
        TComponent* component = object ? AsComponent(object.data()) : nullptr;
        const TKeptStream* kept = component ? component->KeptStream() : nullptr;
        if (!kept || !(kept->Flags & (ffInherited | ffInline)))
            continue;
        component->Kept().AsRead = StreamedProperties(component, m_root);
    }
}
