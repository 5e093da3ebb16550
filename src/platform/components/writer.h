#pragma once

#include "binaryoutput.h"
#include "component.h"
#include "filer.h"
#include "propertykind.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

// Writes components as a binary component stream (see ObjectBinaryToText for the text form).
// Published properties (Q_PROPERTYs after the Qt base class's, in declaration order) are
// written when stored (STORED and IsPropertyStored) and different from their value on a
// freshly constructed instance of the same class, made through the class registration.
// Q_CLASSINFO("AlwaysStored", "A B") writes A and B whatever their value;
// Q_CLASSINFO("StoredTogether", "A B") writes both as soon as one of them differs.
// Value kinds: see TPropertyKind (propertykind.h); a read-only TPersistent* property is
// written as dotted names, a TCollection* as a collection, a component pointer as a name
// ("Name", "Owner" for the root, "Module.Name" for another root's component).
//
// A component read from a file writes back the properties the file held for it even where they
// equal the fresh instance's. Written as a stream's root (a file), an object read as "inherited"
// or "inline" keeps that keyword and its "[n]" index and writes only what the file held for it
// and what changed since (its ancestor, which is not here, holds the rest); written on its own
// (a clipboard block), every component is a whole object.
class TWriter : public TFiler
{
public:
    // Appends to `output`.
    explicit TWriter(QByteArray& output);
    ~TWriter() override;

    // Signature and `root` with everything it owns, as the stream's root.
    void WriteRootComponent(TComponent* root);
    // Signature and `component` as the stream's root, holding what `owner` owns below it and
    // `owner`'s components that sit on no parent: the counterpart of TReader::ReadRootInto (a
    // report that was its file's root, written so again from a window's report). "Owner" in
    // the stream means `component`.
    void WriteRootFrom(TComponent* owner, TComponent* component);
    // One component with its children, references relative to Root(); the caller writes the
    // signature before and an end-of-list marker after, as a clipboard block does.
    void WriteComponent(TComponent* component);
    void SetRoot(TComponent* root) { m_root = root; }
    // Every stored property of `component`, whatever its value, without an end marker.
    void WriteAllProperties(TComponent* component);

    void WriteSignature();
    void WriteListBegin();
    void WriteListEnd();
    // The smallest integer kind that holds the value.
    void WriteInteger(qint64 value);
    void WriteBoolean(bool value);
    void WriteFloat(long double value);
    void WriteSingle(float value);
    // The currency's scaled value (units of 1/10000).
    void WriteCurrency(qint64 scaled);
    void WriteDate(double days);
    void WriteString(const QString& value);
    void WriteIdent(const QString& ident);
    void WriteBinary(const QByteArray& data);
    void WriteSet(const QStringList& elements);
    void WriteNil();
    // A property name (with the current nested path) before a value written by hand.
    void WritePropName(const QString& name);

    // TFiler
    void DefineProperty(const QString& name, const TReaderProc& readData,
                        const TWriterProc& writeData, bool hasData) override;
    void DefineBinaryProperty(const QString& name, const TBinaryReadProc& readData,
                              const TBinaryWriteProc& writeData, bool hasData) override;

private:
    void WriteComponentAt(TComponent* component, int depth);
    // What the file held for an inherited or inline object and what changed since.
    void WriteInheritedProperties(TComponent* component, const TKeptStream& kept);
    void WriteProperties(const QObject* instance, const QObject* defaults, const QString& path,
                         int depth);
    void WriteCollection(const QObject* collection, int depth);
    bool WriteReference(const QString& name, const QObject* target);
    const QObject* DefaultInstance(const QObject* instance);
    // Kept properties of the component being written go after the property they followed.
    void WriteKeptProperties(const QString& after);
    void WriteRemainingKeptProperties();
    bool IsReferenceSetNow(const QString& name);
    // Whether the file the component was read from held the property (`name` with its path).
    bool WasRead(const QString& name, TPropertyKind kind) const;
    void WriteKeptObject(const TKeptObject& object);

    // Whose components are written below the root: the root, or the owner WriteRootFrom names.
    TComponent* OwnerRoot() const { return m_rootOwner ? m_rootOwner : m_root; }

    TBinaryOutput m_out;
    TComponent* m_rootOwner = nullptr;
    QString m_path; // prefix of the nested persistent being written ("Font.")
    QHash<const QMetaObject*, std::shared_ptr<QObject>> m_defaults;
    const TKeptStream* m_kept = nullptr;
    const QObject* m_keptComponent = nullptr; // whose kept properties m_kept holds
    QList<bool> m_keptWritten;
    QHash<QString, QList<qsizetype>> m_keptByAnchor; // case-folded anchor -> kept indexes
    QHash<QString, bool> m_referenceSet;             // case-folded name -> a link set since
    QString m_lastWritten;                 // the last property name written for the kept component
    const QSet<QString>* m_read = nullptr; // the properties read for the component written
    bool m_asRead = false; // a file: objects keep their "inherited", "inline" and "[n]"
    int m_collectionDepth = 0;
};

// Every stored property of `component` as a stream holds it, whatever its value: names with their
// nested path and values, in stream order, references relative to `root`.
QByteArray StreamedProperties(TComponent* component, TComponent* root);
// The names and values of such properties, apart.
QList<std::pair<QString, QByteArray>> SplitProperties(const QByteArray& properties);
