/*
 * Keeps the ownership tree of components, the name index of each owner and the links for free
 * notification. An owner holds its components in a list and, when they are named, in a hash by
 * case-folded name; insertion, removal and renaming must change both together. Free notification
 * is recorded on both sides when the client is a component, so whichever of the two dies first can
 * take itself off the other. Destruction tells the clients, drops the links, frees the owned
 * components and then leaves the owner.
 */
#include "component.h"

#include "filer.h"

TComponent::TComponent(QObject* self, TComponent* owner) : m_self(self)
{
    // The owner's Notification runs from here, before the constructors of the derived classes, so
    // it can rely only on the TComponent part of the new component.
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    m_state |= csDestroying;
    // Copies: clients may unregister while they are told.
    const auto clients = m_freeNotifies;
    m_freeNotifies.clear();
    for (TFreeNotifyClient* client : clients)
        client->FreeNotify(this);
    // The components watched would otherwise keep a pointer to this one and call it when they die.
    for (TComponent* watched : std::as_const(m_watching))
        watched->m_freeNotifies.removeAll(this);
    m_watching.clear();
    DestroyComponents();
    // The owner is already null when DestroyComponents of the owner deletes this component, so
    // this runs only for one deleted on its own.
    if (m_owner)
        m_owner->RemoveComponent(this);
}

TKeptStream& TComponent::Kept()
{
    // Created on first use, which makes KeptStream stop returning null; code that only asks should
    // call KeptStream.
    if (!m_kept)
        m_kept = std::make_unique<TKeptStream>();
    return *m_kept;
}

QString TComponent::ClassName() const
{
    return QString::fromLatin1(m_self->metaObject()->className());
}

bool TComponent::InheritsFrom(const char* className) const
{
    return m_self->inherits(className);
}

int TComponent::ComponentIndex() const
{
    return m_owner ? int(m_owner->m_components.indexOf(const_cast<TComponent*>(this))) : -1;
}

void TComponent::SetComponentIndex(int index)
{
    if (!m_owner)
        return;
    auto& list = m_owner->m_components;
    const qsizetype from = list.indexOf(this);
    // Out-of-range positions go to the nearest end: with three components, 9 becomes 2 and -1
    // becomes 0.
    index = std::clamp(index, 0, int(list.size()) - 1);
    if (from >= 0 && from != index)
        list.move(from, index);
}

void TComponent::InsertComponent(TComponent* component)
{
    if (!component || component->m_owner == this)
        return;
    // Checked before anything changes, so after the exception the component is still with its
    // former owner.
    if (!component->m_name.isEmpty() && FindComponent(component->m_name))
        throw EComponentError(
            QStringLiteral("A component named %1 already exists").arg(component->m_name));
    if (component->m_owner)
        component->m_owner->RemoveComponent(component);
    m_components.append(component);
    component->m_owner = this;
    IndexName(component);
    // Design mode is only passed on when it is set; a designing component put into an owner that
    // is not designing stays as it is.
    if (m_state.testFlag(csDesigning))
        component->SetDesigning(true);
    Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    if (!component || component->m_owner != this)
        return;
    // A component is owned once. A window empties from its first component on, which the list
    // takes off its front without moving the rest.
    m_components.removeAt(m_components.indexOf(component));
    UnindexName(component);
    component->m_owner = nullptr;
    // An owner being destroyed is not told, since its derived parts may already be gone.
    if (!m_state.testFlag(csDestroying))
        Notification(component, TOperation::opRemove);
}

TComponent* TComponent::FindComponent(const QString& name) const
{
    return name.isEmpty() ? nullptr : m_names.value(NameKey(name));
}

void TComponent::IndexName(TComponent* component)
{
    if (!component->m_name.isEmpty())
        m_names.insert(NameKey(component->m_name), component);
}

void TComponent::UnindexName(TComponent* component)
{
    if (component->m_name.isEmpty())
        return;
    const auto it = m_names.constFind(NameKey(component->m_name));
    // The entry is erased only if it belongs to this component, so another one indexed under the
    // same key stays findable.
    if (it != m_names.cend() && it.value() == component)
        m_names.erase(it);
}

void TComponent::DestroyComponents()
{
    // The list is read anew on each turn, because a destructor may remove or delete other
    // components of this owner.
    while (!m_components.isEmpty()) {
        TComponent* last = m_components.takeLast();
        UnindexName(last);
        // Clearing the owner here keeps the destructor from calling RemoveComponent for an entry
        // already taken off.
        last->m_owner = nullptr;
        delete last;
    }
}

bool TComponent::IsValidIdent(const QString& ident)
{
    if (ident.isEmpty())
        return false;
    for (qsizetype i = 0; i < ident.size(); ++i) {
        const QChar c = ident.at(i);
        // Only ASCII letters, the underscore and, after the first character, digits pass: "Edit1"
        // is valid, "1Edit" is not.
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!(letter || (i > 0 && digit)))
            return false;
    }
    return true;
}

void TComponent::SetName(const QString& newName)
{
    if (newName == m_name)
        return;
    if (!newName.isEmpty() && !IsValidIdent(newName))
        throw EComponentError(QStringLiteral("'%1' is not a valid component name").arg(newName));
    if (m_owner && !newName.isEmpty()) {
        TComponent* other = m_owner->FindComponent(newName);
        // Finding the component itself is no conflict, so a change of case alone, "edit1" to
        // "Edit1", is allowed.
        if (other && other != this)
            throw EComponentError(
                QStringLiteral("A component named %1 already exists").arg(newName));
    }
    // The index key comes from m_name, so the old entry must go before the name changes and the
    // new one be added after it.
    if (m_owner)
        m_owner->UnindexName(this);
    m_name = newName;
    if (m_owner)
        m_owner->IndexName(this);
    m_self->setObjectName(newName);
}

void TComponent::SetComponentState(TComponentState flags, bool on)
{
    if (on)
        m_state |= flags;
    else
        m_state &= ~flags;
}

void TComponent::SetDesigning(bool value, bool setChildren)
{
    SetComponentState(csDesigning, value);
    if (setChildren)
        for (TComponent* c : std::as_const(m_components))
            c->SetDesigning(value, true);
}

void TComponent::FreeNotification(TFreeNotifyClient* client)
{
    // A client is registered at most once, so a single RemoveFreeNotification ends it however
    // often it asked.
    if (!client || client == this || m_freeNotifies.contains(client))
        return;
    m_freeNotifies.append(client);
    if (auto* component = dynamic_cast<TComponent*>(client))
        component->m_watching.append(this);
}

void TComponent::RemoveFreeNotification(TFreeNotifyClient* client)
{
    m_freeNotifies.removeAll(client);
    if (auto* component = dynamic_cast<TComponent*>(client))
        component->m_watching.removeAll(this);
}

void TComponent::FreeNotify(TComponent* dying)
{
    // The dying component has already cleared its client list, so only this side of the link
    // remains to be dropped.
    m_watching.removeAll(dying);
    Notification(dying, TOperation::opRemove);
}

void TComponent::Notification(TComponent*, TOperation) {}

void TComponent::DefineProperties(TFiler&) {}

void TComponent::Loaded()
{
    // An override has to call this one, or the component keeps its loading and reading flags.
    m_state &= ~(csLoading | csReading);
}

void TComponent::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root)
{
    // A component that is not the root writes no children by default; those with a parent are left
    // for that parent to write.
    if (root != this)
        return;
    for (TComponent* c : std::as_const(m_components))
        if (!c->HasParent())
            proc(c);
}
