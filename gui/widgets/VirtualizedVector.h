#pragma once
// The page cache of the virtualized list: rows are fetched from the provider a page at a time, the
// neighbouring page ahead when a request falls in the far half of a page, and at most m_maxPages
// pages stay cached, the least recently used dropped first. It owns the provider, listens to it and
// passes the notifications on to its own listener (the panel), dropping the changed pages.

#include <list>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gui/widgets/ItemsProvider.h"

class GUIWidget;

template <typename Item>
class VirtualizedVector : public CollectionChangesListener<int> {
public:
    using Provider = ItemsProvider<int, Item>;

    VirtualizedVector(int pageSize, int maxPages, std::shared_ptr<Provider> provider);
    /// Detaches the provider when it still reports here.
    virtual ~VirtualizedVector();
    VirtualizedVector(const VirtualizedVector&) = delete;
    VirtualizedVector& operator=(const VirtualizedVector&) = delete;

    void onCollectionChanged(int type, const std::vector<int>& indices) override;
    virtual void requirePage(int page);
    virtual void storePage(int page, std::vector<Item> rows);
    virtual void loadPage(int page);
    virtual Item& getPageItem(int page, int offset);

    /// The row at the index, fetching its page (and the neighbour ahead) when needed; may be empty.
    Item& get(int index);
    /// Forgets the count and every cached page.
    void clear();

    /// Reads the provider's count into m_count.
    int readCount();
    int getCount() const { return m_count; }
    int getPageSize() const { return m_pageSize; }
    bool isPageCached(int page) const { return m_pageIndex.count(page) != 0; }
    /// The cached pages, most recently used first.
    const std::list<std::pair<int, std::vector<Item>>>& getPages() const { return m_pages; }
    const std::shared_ptr<Provider>& getProvider() const { return m_provider; }
    void setListener(CollectionChangesListener<int>* listener) { m_listener = listener; }

private:
    using PageList = std::list<std::pair<int, std::vector<Item>>>;

    int m_count = -1;
    int m_pageSize;
    int m_maxPages;
    PageList m_pages;
    std::unordered_map<int, typename PageList::iterator> m_pageIndex;
    std::shared_ptr<Provider> m_provider;
    CollectionChangesListener<int>* m_listener = nullptr;
    Item m_empty{};
};

extern template class VirtualizedVector<std::shared_ptr<GUIWidget>>;
