#pragma once
// A row source for the virtualized list: it makes row widgets on demand and reports its changes to
// m_listener, which the panel showing it sets (the last panel made for a provider wins) and clears
// again when it goes. A provider is destroyed through the shared pointer of its concrete class.

#include <vector>

#include "gui/widgets/CollectionChangesListener.h"

template <typename Index, typename Item>
class ItemsProvider {
public:
    /// The number of rows.
    virtual int getCount() = 0;
    /// A new row for the index; empty at or past getCount.
    virtual Item getItem(const Index& index) = 0;
    /// Shows the row as selected / not selected.
    virtual void selectItem(Item& /*row*/) {}
    virtual void deselectItem(Item& /*row*/) {}
    /// Empties the provider's own data.
    virtual void clear() = 0;

    /// Where the notifications go; not owned.
    CollectionChangesListener<Index>* m_listener = nullptr;

protected:
    ~ItemsProvider() = default;

    /// Sends the notification when a listener is set.
    void notifyChanged(int type, const std::vector<Index>& indices) {
        if (m_listener) m_listener->onCollectionChanged(type, indices);
    }
};
