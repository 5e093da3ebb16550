#pragma once

#include "binaryinput.h"
#include "component.h"
#include "filer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaProperty>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TPersistent;
struct TComponentClass;

// An object found inside another one: where its header stands, and the headers of the objects
// around it, outermost first.
struct TObjectInside
{
    qsizetype At = -1;
    QList<TBinaryInput::Header> Around;
};

// The first object that `wanted` accepts inside the object at `input`'s position, looking only
// into objects of classes that are not registered (that object included, when it is one); a
// registered class that `wanted` refuses is not looked into. Not found: At is -1 and `input`
// stands after the object. Errors as for reading; nesting is bounded as for reading.
TObjectInside FindInsideUnknown(TBinaryInput& input, int depth,
                                const std::function<bool(const TComponentClass&)>& wanted);

// Resolves the first part of a cross-root reference ("DataModule1" of
// "DataModule1.Table1"); replaceable, see SetFindGlobalComponent.
using TFindGlobalComponentProc = std::function<TComponent*(const QString& name)>;

// The current lookup; the default searches the application's components without regard to
// case (null when there is no application or no such component).
TComponent* FindGlobalComponent(const QString& name);
// Installs `proc` (an empty function: the default) and gives back the one it replaces.
TFindGlobalComponentProc SetFindGlobalComponent(TFindGlobalComponentProc proc);

// Reads a binary component stream. Published properties are set by name; references are
// resolved by name after everything was read; components carry csReading|csLoading while
// they are read and get Loaded() afterwards. Errors are EReadError naming what and where.
class TReader : public TFiler
{
public:
    explicit TReader(const QByteArray& data, qsizetype offset = 0);
    ~TReader() override;

    // Called for every component read below the root before it is named; may change the name.
    std::function<void(TReader& reader, TComponent* component, QString& name)> OnSetName;
    // Called for a property that cannot be read (unknown, wrong value kind, unknown
    // identifier); the message names the component and property. Handled = true skips just
    // that value, otherwise reading stops with an EReadError.
    std::function<void(TReader& reader, const QString& message, bool& handled)> OnError;

    // Keep what this program does not know instead of stopping at it: a property that does not
    // exist goes with its component (TComponent::Kept) without OnError, an object of a class
    // that is not registered with the component it stands in. The lists say what was kept.
    bool KeepUnknown = false;
    struct TUnknownProperty
    {
        QString ClassName;
        QString Property;
        QString Component;
    };
    const QList<TUnknownProperty>& UnknownProperties() const { return m_unknownProperties; }
    const QStringList& UnknownClasses() const { return m_unknownClasses; }
    // With KeepUnknown: an object of a class this accepts is read for real where it stands
    // inside objects of unknown classes (a report inside another program's panel); those are
    // kept around it (TKeptObject::Inside) and it is read as a child of their stream parent.
    // Asked for each registered class met inside them.
    std::function<bool(const TComponentClass& cls)> ReadInsideUnknown;
    struct TReadInside
    {
        QString Component;
        QStringList Around; // the names of the kept objects around it, outermost first
    };
    const QList<TReadInside>& ReadInside() const { return m_readInside; }
    // With KeepUnknown: the stream held "inherited" or "inline" objects, which describe only
    // what differs from an ancestor form that is not here.
    bool ReadInherited() const { return m_inherited; }

    // Reads signature and root object into `root`, or into a new instance of the stored class
    // (owned by nobody; the caller owns it) when `root` is null. The root keeps its stored name
    // unless FindGlobalComponent finds another component of that name, then "Name_1", ...
    TComponent* ReadRootComponent(TComponent* root);
    // Reads the stream's root object into `component`, and what the root holds into `owner`
    // (which owns `component`): a report stored as a file's root, read into a window's report.
    // "Owner" in the stream means `component`; names are looked up in `owner`.
    void ReadRootInto(TComponent* owner, TComponent* component);
    // Reads components up to the end-of-list marker, each owned by `owner` and parented to
    // `parent` (either may be null); `proc` is called for each one read at the top level.
    // A signature at the start, and before each component, is skipped.
    void ReadComponents(TComponent* owner, TComponent* parent,
                        const std::function<void(TComponent*)>& proc = {});

    TComponent* Owner() const { return m_owner; }
    TComponent* Parent() const { return m_parent; }
    qsizetype Position() const { return m_in.Position(); }

    // Typed reads for DefineProperties procs.
    TValueType NextValue() const;
    bool EndOfList() const;
    void ReadListBegin();
    void ReadListEnd();
    qint32 ReadInteger();
    qint64 ReadInt64();
    bool ReadBoolean();
    // Extended, double, single or an integer, kept at full precision.
    long double ReadFloat();
    float ReadSingle();
    // The currency's scaled value (units of 1/10000).
    qint64 ReadCurrency();
    double ReadDate();
    QString ReadString();
    QString ReadIdent();
    QByteArray ReadBinary();
    QStringList ReadSet();
    void SkipValue();

    // TFiler
    void DefineProperty(const QString& name, const TReaderProc& readData,
                        const TWriterProc& writeData, bool hasData) override;
    void DefineBinaryProperty(const QString& name, const TBinaryReadProc& readData,
                              const TBinaryWriteProc& writeData, bool hasData) override;

private:
    struct Fixup
    {
        QPointer<QObject> instance;
        QMetaProperty property;
        QString reference;
        // With KeepUnknown, a reference of a component's own that finds nothing (a data module
        // of another program that is not there) is kept with it as read.
        QPointer<QObject> keptOwner;
        TKeptProperty kept;
        qsizetype keptAt = 0; // its place among the owner's kept properties, in file order
    };

    // Null when the object's class is unknown and it was kept with `streamParent`, at
    // `position` among its siblings.
    TComponent* ReadComponent(int depth, TComponent* streamParent, int position);
    void ReadChildren(TComponent* streamParent, int depth);
    void KeepUnknownObject(const TBinaryInput::Header& header, qsizetype headerAt, int depth,
                           TComponent* streamParent, int position);
    void NoteUnknownClass(const QString& className);
    // With KeepUnknown, what the component's header and properties were in the stream.
    void NoteHeader(TComponent* component, const TBinaryInput::Header& header);
    void NoteRead(TComponent* component, const QString& name);
    bool KeepProperty(const QString& name, qsizetype valueStart, int depth);
    void ReadProperties(TComponent* component, int depth);
    void ReadProperty(QObject* instance, int depth);
    void ReadPropertyValue(QObject* instance, const QMetaProperty& property, int depth);
    void ReadCollection(QObject* collection, int depth);
    void PropertyError(const QString& message, qsizetype valueStart, int depth);
    TComponent* ResolveReference(const QString& reference) const;
    void FixupReferences();
    void FinishLoading();
    void SetComponentName(TComponent* component, const QString& name, qsizetype at);
    QString UniqueRootName(TComponent* root, const QString& name) const;

    TBinaryInput m_in;
    TComponent* m_owner = nullptr;
    TComponent* m_parent = nullptr;
    QString m_componentName; // of the component whose property is read, for messages
    QString m_propPath;      // the property being read, for messages
    QString m_propName;      // the pending defined property; cleared once read
    QList<Fixup> m_fixups;
    TComponent* m_rootAlias = nullptr;  // what "Owner" names when reading into a child
    TComponent* m_keptTarget = nullptr; // whose properties are read; null inside collections
    QString m_lastKnown;                // the last property of m_keptTarget that was ours
    QString m_knownBefore;              // the one before the property being read
    QList<TUnknownProperty> m_unknownProperties;
    QStringList m_unknownClasses;
    QList<TReadInside> m_readInside;
    QList<QPointer<QObject>> m_loaded; // read components, in read order
    bool m_inherited = false;
    QSet<QString> m_readNames; // the property names noted as read, each held once
    // Components read under another name than the stream's, by the stream's name case-folded.
    QHash<QString, QPointer<QObject>> m_renamed;
};
