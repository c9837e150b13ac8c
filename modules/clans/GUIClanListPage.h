#pragma once
// The clan window's clan list: a search field, a reset button and the caption in the sheet's
// caption bar, and a table of every clan (a header row, then one ClanInfoFrame per clan) that
// filters by title and sorts by title, member count or leader.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gui/widgets/GUIPropertyPage.h"
#include "gui/widgets/ItemsProvider.h"
#include "records/ClanRecords.h"

class GUIClanInfoWindow;
class GUIPropertySheet;
class GUIRichTextEdit;
class GUIVirtualizedListPanel;
class GUIWidget;

class ClanListProvider : public ItemsProvider<int, std::shared_ptr<GUIWidget>> {
public:
    enum SortMode { kByTitle = 0, kByMembers = 1, kByLeader = 2 };

    explicit ClanListProvider(int width) : m_width(width) {}
    virtual ~ClanListProvider() = default;

    int getCount() override { return static_cast<int>(m_shownClans.size()) + 1; }
    /// 0: the header row (made anew); 1 .. count - 1: a clan row; else empty.
    std::shared_ptr<GUIWidget> getItem(const int& index) override;
    /// Empties the clans and the applications; the filter and the sort mode stay.
    void clear() override;
    /// The shown clans from every clan by the filter, sorted.
    void applyFilter();
    /// A stable sort of the shown clans by the sort mode.
    void sort();
    void notify() { notifyChanged(1, {}); }

    void setClans(std::vector<ClanType> clans) { m_allClans = std::move(clans); }
    void addApplied(int clanId) { m_applied.insert(clanId); }
    void setFilter(const std::string& upperCased) { m_filter = upperCased; }
    void setSortMode(int mode) { m_sortMode = mode; }
    int getSortMode() const { return m_sortMode; }
    const std::string& getFilter() const { return m_filter; }
    const std::vector<ClanType>& getShownClans() const { return m_shownClans; }
    const std::vector<ClanType>& getAllClans() const { return m_allClans; }
    const std::set<int>& getApplied() const { return m_applied; }
    int getWidth() const { return m_width; }

private:
    int m_width;
    std::string m_filter;
    int m_sortMode = kByTitle;
    std::vector<ClanType> m_allClans;
    std::vector<ClanType> m_shownClans;
    std::set<int> m_applied;
};

class GUIClanListPage : public GUIPropertyPage {
public:
    GUIClanListPage(const std::string& icon, const std::string& title, const cocos2d::CCSize& size,
                    GUIClanInfoWindow* window, const std::shared_ptr<GUIPropertySheet>& sheet);
    ~GUIClanListPage() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onPageShown() override;
    void onPageHidden() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    /// Upper-cases the text into the filter and filters again.
    void setFilter(const std::string& text);

    const std::shared_ptr<ClanListProvider>& getProvider() const { return m_provider; }
    const std::shared_ptr<GUIVirtualizedListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUIRichTextEdit>& getSearchField() const { return m_searchField; }
    const std::shared_ptr<GUIWidget>& getResetButton() const { return m_resetButton; }
    const std::string& getFilterText() const { return m_filterText; }
    /// The reset button's action.
    void resetFilter();

private:
    void onClanList(const EventParams& params);
    void dropSearchField();

    GUIClanInfoWindow* m_window;
    std::weak_ptr<GUIPropertySheet> m_sheet;
    std::shared_ptr<ClanListProvider> m_provider;
    std::shared_ptr<GUIVirtualizedListPanel> m_list;
    int m_rowBudget = 0;
    std::shared_ptr<GUIRichTextEdit> m_searchField;
    std::shared_ptr<GUIWidget> m_resetButton;
    std::string m_filterText;
};
