/*
 * Caches rows in pages and discards the least recently used. m_pages holds the pages with the
 * latest use in front, and m_pageIndex maps a page number to its list node, so the two must change
 * together. get() brings in the wanted page and perhaps a neighbour, trims from the back and
 * returns a reference into the page. Change notifications from the provider pass through here:
 * affected pages are dropped first, then the listener is told.
 */
#include "gui/widgets/VirtualizedVector.h"

#include "gui/GUIWidget.h"

template <typename Item>
VirtualizedVector<Item>::VirtualizedVector(int pageSize, int maxPages, std::shared_ptr<Provider> provider)
    : m_pageSize(pageSize), m_maxPages(maxPages), m_provider(std::move(provider)) {
    if (m_provider) m_provider->m_listener = this;
}

template <typename Item>
VirtualizedVector<Item>::~VirtualizedVector() {
    // Another vector may have taken over the provider since, and its registration must stay.
    if (m_provider && m_provider->m_listener == this) m_provider->m_listener = nullptr;
}

template <typename Item>
int VirtualizedVector<Item>::readCount() {
    m_count = m_provider ? m_provider->getCount() : 0;
    return m_count;
}

template <typename Item>
void VirtualizedVector<Item>::requirePage(int page) {
    auto found = m_pageIndex.find(page);
    if (found != m_pageIndex.end()) {
        // Splicing moves the node without invalidating iterators, so the entry in m_pageIndex
        // stays valid.
        m_pages.splice(m_pages.begin(), m_pages, found->second);
        return;
    }
    // The empty page is registered before loading, because storePage discards rows whose page is
    // not in the index.
    m_pages.emplace_front(page, std::vector<Item>());
    m_pageIndex[page] = m_pages.begin();
    loadPage(page);
}

template <typename Item>
void VirtualizedVector<Item>::storePage(int page, std::vector<Item> rows) {
    auto found = m_pageIndex.find(page);
    if (found != m_pageIndex.end()) found->second->second = std::move(rows);
}

template <typename Item>
void VirtualizedVector<Item>::loadPage(int page) {
    std::vector<Item> rows;
    if (m_provider && m_pageSize > 0) {
        rows.reserve(static_cast<std::size_t>(m_pageSize));
        // A page is filled to its full size even past the last row; with 10 per page, page 2 asks
        // for 20 to 29 and keeps whatever the provider returns.
        for (int i = page * m_pageSize; i < (page + 1) * m_pageSize; ++i)
            rows.push_back(m_provider->getItem(i));
    }
    storePage(page, std::move(rows));
}

template <typename Item>
Item& VirtualizedVector<Item>::getPageItem(int page, int offset) {
    auto found = m_pageIndex.find(page);
    // Misses share one scratch item, reset on every miss so that a value written through an
    // earlier reference does not leak out.
    if (found == m_pageIndex.end() || offset < 0) return m_empty = Item{};
    std::vector<Item>& rows = found->second->second;
    if (static_cast<std::size_t>(offset) >= rows.size()) return m_empty = Item{};
    return rows[static_cast<std::size_t>(offset)];
}

template <typename Item>
Item& VirtualizedVector<Item>::get(int index) {
    if (m_pageSize <= 0 || index < 0) return m_empty = Item{};
    const int page = index / m_pageSize;
    const int offset = index % m_pageSize;
    requirePage(page);
    // Preloads the nearer neighbour: with 10 per page, offsets 6 to 9 bring in the next page, 0 to
    // 4 the previous one, and 5 neither.
    if (offset > m_pageSize / 2) {
        readCount();
        if (page < m_count / m_pageSize) requirePage(page + 1);
    }
    if (offset < m_pageSize / 2 && page > 0) requirePage(page - 1);
    // The requested page is the most recent but one at worst, so it survives with two pages kept.
    while (static_cast<int>(m_pages.size()) > m_maxPages && !m_pages.empty()) {
        // With one page allowed and a neighbour just loaded, the wanted page is at the back;
        // stopping here keeps the returned reference valid, at the cost of one page over the
        // limit.
        if (m_pages.back().first == page) break;
        m_pageIndex.erase(m_pages.back().first);
        m_pages.pop_back();
    }
    return getPageItem(page, offset);
}

template <typename Item>
void VirtualizedVector<Item>::clear() {
    m_count = -1;
    m_pageIndex.clear();
    m_pages.clear();
}

template <typename Item>
void VirtualizedVector<Item>::onCollectionChanged(int type, const std::vector<int>& indices) {
    switch (type) {
        case kChanged: {
            std::vector<int> out;
            for (int index : indices) {
                if (m_pageSize <= 0 || index < 0) continue;
                const int page = index / m_pageSize;
                auto found = m_pageIndex.find(page);
                // Only cached pages are reported, and each once: with 10 per page, changes to 12
                // and 15 drop page 1 at the first index, report 10 to 19, and skip the second.
                if (found == m_pageIndex.end()) continue;
                for (int i = page * m_pageSize; i < (page + 1) * m_pageSize; ++i) out.push_back(i);
                m_pages.erase(found->second);
                m_pageIndex.erase(found);
            }
            if (m_listener) m_listener->onCollectionChanged(kChanged, out);
            break;
        }
        case kReset:
            // Cleared before forwarding, so a listener that reads rows at once gets new ones.
            clear();
            if (m_listener) m_listener->onCollectionChanged(kReset, {});
            break;
        case kSelection:
            if (m_listener) m_listener->onCollectionChanged(kSelection, indices);
            break;
        default:
            break;
    }
}

// The member bodies are visible only in this source, so another item type needs its own
// instantiation here to link.
template class VirtualizedVector<std::shared_ptr<GUIWidget>>;
