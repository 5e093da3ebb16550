/*
 * Keeps an ordered list of items and each item's back pointer in step. An item joins or leaves
 * through SetCollection, which calls RemoveItem on the old collection and InsertItem on the new
 * one, and both emit Changed. A dying item takes itself out the same way, so Clear and Delete only
 * need to delete it.
 */
#include "collection.h"

TCollectionItem::TCollectionItem(TCollection* collection)
{
    SetCollection(collection);
}

TCollectionItem::~TCollectionItem()
{
    SetCollection(nullptr);
}

void TCollectionItem::SetCollection(TCollection* collection)
{
    if (collection == m_collection)
        return;
    if (m_collection)
        m_collection->RemoveItem(this);
    if (collection)
        collection->InsertItem(this);
}

int TCollectionItem::Index() const
{
    return m_collection ? int(m_collection->m_items.indexOf(const_cast<TCollectionItem*>(this)))
                        : -1;
}

void TCollectionItem::SetIndex(int index)
{
    if (!m_collection)
        return;
    auto& items = m_collection->m_items;
    const int from = Index();
    // Out-of-range positions go to the nearest end: with three items, 7 becomes 2 and -1 becomes
    // 0.
    index = std::clamp(index, 0, int(items.size()) - 1);
    if (from != index) {
        items.move(from, index);
        emit m_collection->Changed();
    }
}

QString TCollectionItem::DisplayName() const
{
    return QString::fromLatin1(metaObject()->className());
}

TCollection::TCollection(TItemFactory factory, QObject* parent)
    : TPersistent(parent), m_factory(std::move(factory))
{
}

TCollection::~TCollection()
{
    Clear();
}

TCollectionItem* TCollection::Add()
{
    TCollectionItem* item = m_factory();
    item->SetCollection(this);
    return item;
}

void TCollection::Clear()
{
    if (m_items.isEmpty())
        return;
    // The item's destructor removes it from m_items, which is what ends this loop.
    while (!m_items.isEmpty())
        delete m_items.last();
    emit Changed();
}

void TCollection::Delete(int index)
{
    delete m_items.at(index);
}

std::unique_ptr<TCollectionItem> TCollection::CreateFreeItem() const
{
    return std::unique_ptr<TCollectionItem>(m_factory());
}

void TCollection::Assign(const TPersistent* source)
{
    const auto* other = qobject_cast<const TCollection*>(source);
    if (!other || other == this)
        return;
    Clear();
    // Items are made by this collection's own factory and then filled, so Changed fires before
    // each new item has its values.
    for (TCollectionItem* item : other->m_items)
        Add()->Assign(item);
}

void TCollection::InsertItem(TCollectionItem* item)
{
    m_items.append(item);
    item->m_collection = this;
    emit Changed();
}

void TCollection::RemoveItem(TCollectionItem* item)
{
    m_items.removeAll(item);
    item->m_collection = nullptr;
    emit Changed();
}
