#pragma once

#include "persistent.h"

#include <QList>
#include <functional>
#include <memory>

class TCollection;

// One item of a TCollection; its published properties are streamed inside "item ... end".
class TCollectionItem : public TPersistent
{
    Q_OBJECT

public:
    explicit TCollectionItem(TCollection* collection = nullptr);
    ~TCollectionItem() override;

    TCollection* Collection() const { return m_collection; }
    // Moves the item into `collection` (null: out of any).
    void SetCollection(TCollection* collection);
    int Index() const;
    void SetIndex(int index);
    virtual QString DisplayName() const;

private:
    friend class TCollection;
    TCollection* m_collection = nullptr;
};

// An ordered list of items of one class, owned by the collection; a published read-only
// property of this type streams as "Name = < item ... end item ... end >".
class TCollection : public TPersistent
{
    Q_OBJECT

public:
    using TItemFactory = std::function<TCollectionItem*()>;

    // `factory` makes a free item of the collection's item class (for reading and for the
    // default values compared with when writing).
    explicit TCollection(TItemFactory factory, QObject* parent = nullptr);
    ~TCollection() override;

    int Count() const { return int(m_items.size()); }
    TCollectionItem* Items(int index) const { return m_items.at(index); }
    TCollectionItem* Add();
    void Clear();
    void Delete(int index);
    // A new item that belongs to no collection; the caller owns it.
    std::unique_ptr<TCollectionItem> CreateFreeItem() const;
    void Assign(const TPersistent* source) override;

    template <class T> static TItemFactory FactoryOf()
    {
        return [] { return new T(); };
    }

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* item);
    void RemoveItem(TCollectionItem* item);

    TItemFactory m_factory;
    QList<TCollectionItem*> m_items;
};
