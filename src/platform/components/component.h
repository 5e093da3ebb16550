#pragma once

#include "exceptions.h"
#include "keptstream.h"

#include <QFlags>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TComponent;
class TFiler;

enum TComponentStateFlag {
    csLoading = 0x01,
    csReading = 0x02,
    csWriting = 0x04,
    csDestroying = 0x08,
    csDesigning = 0x10,
    csUpdating = 0x20,
    csFixups = 0x40,
};
Q_DECLARE_FLAGS(TComponentState, TComponentStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TComponentState)

enum class TOperation { opInsert, opRemove };

// Something that wants to hear when a component is destroyed (free notification).
class TFreeNotifyClient
{
public:
    virtual void FreeNotify(TComponent* dying) = 0;

protected:
    ~TFreeNotifyClient() = default;
};

// Base of everything a report, a data module or a form owns. Every component is also a QObject:
// visual ones derive from QWidget and TComponent, non-visual ones from TObjectComponent.
// Ownership (Owner/Components) is separate from the visual parent.
class TComponent : public TFreeNotifyClient
{
public:
    // `self` is the QObject side of the same object; derived classes list their QObject or
    // QWidget base first and pass `this`, so it stays valid while ~TComponent runs.
    TComponent(QObject* self, TComponent* owner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    // The QObject side: meta-object, published properties, objectName.
    QObject* object() { return m_self; }
    const QObject* object() const { return m_self; }
    QString ClassName() const;
    bool InheritsFrom(const char* className) const;

    TComponent* Owner() const { return m_owner; }
    int ComponentCount() const { return int(m_components.size()); }
    TComponent* Components(int index) const { return m_components.at(index); }
    const QList<TComponent*>& ComponentList() const { return m_components; }
    int ComponentIndex() const;
    void SetComponentIndex(int index);
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // Case-insensitive lookup among the owned components, through an index of their names.
    TComponent* FindComponent(const QString& name) const;
    // Frees every owned component, last first. Derived destructors call it before their own
    // members go, so owned components never see a half-destroyed owner.
    void DestroyComponents();

    QString Name() const { return m_name; }
    // Throws EComponentError for an invalid identifier or a name another component of the
    // same owner has (without regard to case).
    virtual void SetName(const QString& newName);
    static bool IsValidIdent(const QString& ident);

    qint32 Tag() const { return m_tag; }
    void SetTag(qint32 tag) { m_tag = tag; }

    TComponentState ComponentState() const { return m_state; }
    void SetComponentState(TComponentState flags, bool on);
    bool Designing() const { return m_state.testFlag(csDesigning); }
    // Sets or clears csDesigning on this component and everything it owns.
    virtual void SetDesigning(bool value, bool setChildren = true);

    // Tells `client` when this component is destroyed.
    void FreeNotification(TFreeNotifyClient* client);
    void RemoveFreeNotification(TFreeNotifyClient* client);
    // Called on the owner when a component is inserted or removed, and on free-notification
    // clients that are components. The owner's other components are not told: telling each of
    // them about each of thousands read made reading quadratic; one that holds a reference to
    // another asks for its free notification.
    virtual void Notification(TComponent* component, TOperation operation);

    // Streaming hooks.
    virtual void DefineProperties(TFiler& filer);
    // Whether a published property is written now (a stored condition, which Q_PROPERTY's
    // STORED cannot express in Qt 6, e.g. Font only while ParentFont is false).
    virtual bool IsPropertyStored(const QString& /*name*/) const { return true; }
    virtual void Loaded();
    // The components written as children of this one, in stream order. The default is the
    // owned components that have no parent component, when this is the root.
    virtual void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root);
    virtual TComponent* GetChildOwner() { return nullptr; }
    virtual TComponent* GetChildParent() { return this; }
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent* /*parent*/) {}
    // A child stored with a position ("[n]" in text) is moved there after it was read.
    virtual void SetChildOrder(TComponent* /*child*/, int /*order*/) {}
    // How the file this component was read from held it (unknown properties, objects of other
    // classes, its header flags, the properties read); null when it was not read from a file.
    const TKeptStream* KeptStream() const { return m_kept.get(); }
    TKeptStream& Kept();
    // Forgets the file the component was read from (a root read again).
    void ClearKept() { m_kept.reset(); }

protected:
    void FreeNotify(TComponent* dying) override;

private:
    static QString NameKey(const QString& name) { return name.toCaseFolded(); }
    void IndexName(TComponent* component);
    void UnindexName(TComponent* component);

    QObject* m_self;
    TComponent* m_owner = nullptr;
    QList<TComponent*> m_components;
    // The owned components with a name, by their case-folded name (names are unique in an owner
    // without regard to case), so that reading thousands of components stays linear.
    QHash<QString, TComponent*> m_names;
    QList<TFreeNotifyClient*> m_freeNotifies;
    QList<TComponent*> m_watching; // components whose free notification this one receives
    QString m_name;
    qint32 m_tag = 0;
    TComponentState m_state;
    std::unique_ptr<TKeptStream> m_kept;
};

// A non-visual component (data sets, data sources, fields, data modules).
class TObjectComponent : public QObject, public TComponent
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName STORED false)
    Q_PROPERTY(qint32 Tag READ Tag WRITE SetTag)

public:
    explicit TObjectComponent(TComponent* owner = nullptr) : QObject(), TComponent(this, owner) {}
};

// The component behind a QObject, if it is one.
inline TComponent* AsComponent(QObject* object)
{
    return dynamic_cast<TComponent*>(object);
}
inline const TComponent* AsComponent(const QObject* object)
{
    return dynamic_cast<const TComponent*>(object);
}

// A reference to a component that becomes null when the component is destroyed.
template <class T> class TComponentRef final : public TFreeNotifyClient
{
public:
    TComponentRef() = default;
    explicit TComponentRef(std::function<void()> onCleared) : m_onCleared(std::move(onCleared)) {}
    ~TComponentRef() { detach(); }
    TComponentRef(const TComponentRef&) = delete;
    TComponentRef& operator=(const TComponentRef&) = delete;

    T* get() const { return m_target; }
    operator T*() const { return m_target; }
    T* operator->() const { return m_target; }
    void set(T* target)
    {
        if (target == m_target)
            return;
        detach();
        m_target = target;
        if (m_target)
            static_cast<TComponent*>(m_target)->FreeNotification(this);
    }
    TComponentRef& operator=(T* target)
    {
        set(target);
        return *this;
    }

private:
    void FreeNotify(TComponent* dying) override
    {
        if (static_cast<TComponent*>(m_target) == dying) {
            m_target = nullptr;
            if (m_onCleared)
                m_onCleared();
        }
    }
    void detach()
    {
        if (m_target)
            static_cast<TComponent*>(m_target)->RemoveFreeNotification(this);
        m_target = nullptr;
    }

    T* m_target = nullptr;
    std::function<void()> m_onCleared;
};
