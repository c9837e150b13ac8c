#pragma once
// One tab of the collections window: the collections of one type that pass the player's
// filters, sorted by order, reward quality and id, a page of rows at a time above a pager. Rows
// are made one per deferred action, 0.05 s apart, the page's last row first. Main thread only.

#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "gui/widgets/GUIPropertyPage.h"

namespace core {
class Amf;
}  // namespace core
namespace Template {
struct Collection;
struct CollectionType;
}  // namespace Template
class GUIArrowScroll;
class GUIFrame;

namespace Modules {
namespace Collections {

namespace Detail {
class WindowBase;
}

class Page : public GUIPropertyPage {
public:
    Page(int width, int height, Detail::WindowBase* owner, const Template::CollectionType& type);
    ~Page() override;

    const Template::CollectionType& getType() const { return m_type; }
    int getTypeId() const;
    void setDirty(bool dirty) { m_dirty = dirty; }
    bool isDirty() const { return m_dirty; }
    /// At the next showing, moves to the page holding the collection.
    void selectCollection(int collectionId, bool unused);
    void showPage(unsigned page);
    void sendTypeHeader();

    void onPageShown() override;
    void onPageHidden() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::vector<const Template::Collection*>& getCollections() const { return m_collections; }
    unsigned getCurrentPage() const { return m_currentPage; }
    unsigned getRowsPerPage() const { return m_rowsPerPage; }
    const std::shared_ptr<GUIFrame>& getPageFrame() const { return m_pageFrame; }
    const std::shared_ptr<GUIArrowScroll>& getPageSwitcher() const { return m_pageSwitcher; }

    void buildList();
    bool passesFilter(const Template::Collection& collection) const;
    static int getOwnedPartCount(int itemTplId);
    static bool compareCollections(const Template::Collection* a, const Template::Collection* b);
    /// A stored "quality" list: the whole numbers of a dense list, else of its keyed members;
    /// anything else is no list.
    static std::list<int> readQualities(const core::Amf& list);

private:
    void refresh();
    void build();
    void clear();

    Detail::WindowBase* m_owner;
    const Template::CollectionType& m_type;
    /// Kept apart from the record: the window asks it of a page whose table was stored again.
    int m_typeId = 0;
    std::vector<const Template::Collection*> m_collections;
    std::shared_ptr<GUIFrame> m_pageFrame;
    std::shared_ptr<GUIArrowScroll> m_pageSwitcher;
    unsigned m_currentPage = 0;
    unsigned m_rowsPerPage = 1;
    int m_rowHeight = 0;
    bool m_dirty = false;
    std::function<void()> m_pendingSelection;
};

}  // namespace Collections
}  // namespace Modules
