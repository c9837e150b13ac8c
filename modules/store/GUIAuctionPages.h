#pragma once
// The five tab pages of the auction window. The search page ("Просмотр аукциона") holds the
// search form (item name, qualities, level range, classes, "Сбросить параметры" and "Искать")
// above the category list and the search's lot list; the four personal pages ("Мои лоты",
// "Мои ставки", "Мои покупки", "Мои продажи") build their lot list afresh and query it every
// time they are shown, and drop it when hidden. The my-lots page also holds, left of its list,
// the auction bag and in its place the lot creation form, and remembers the last lot settings of
// every item template. Its form and bag calls go to the window call recorder as "GUIMyLotsPage".

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/widgets/GUIPropertyPage.h"

class GUIAuctionBasePage;
class GUIAuctionButton;
class GUIAuctionBag;
class GUIAuctionLot;
class GUIFilterCatagories;
class GUIFilterLevel;
class GUIFilterName;
class GUIFilterQualities;
class GUIFilterTrends;
class GUISeparator;

class GUIFullPreviewPage : public GUIPropertyPage {
public:
    GUIFullPreviewPage();
    ~GUIFullPreviewPage() override;

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    /// Lays the page out; makes the name filter, the category list and the result list when
    /// absent. Sends nothing.
    void onPageShown() override;

    /// Fills the filters from the template (name, quality, kind) and searches; nothing without
    /// the template.
    virtual void searchItemTpl(int itemTplId);
    /// Hands the filters to the result list, which queries; nothing before the first showing.
    void search();
    /// Every filter back to no restriction; the result list keeps its rows, nothing is sent.
    void resetFilters();
    /// Drops the result list and then the category list (made new on the next showing).
    void releaseResults();

    const std::shared_ptr<GUIAuctionBasePage>& getLotsPage() const { return m_results; }
    const std::shared_ptr<GUIFilterCatagories>& getCategories() const { return m_categories; }
    const std::shared_ptr<GUIFilterName>& getNameFilter() const { return m_nameFilter; }
    const std::shared_ptr<GUIFilterQualities>& getQualityFilter() const { return m_qualityFilter; }
    const std::shared_ptr<GUIFilterLevel>& getLevelFilter() const { return m_levelFilter; }
    const std::shared_ptr<GUIFilterTrends>& getClassFilter() const { return m_classFilter; }
    const std::shared_ptr<GUIAuctionButton>& getResetButton() const { return m_resetButton; }
    const std::shared_ptr<GUIAuctionButton>& getSearchButton() const { return m_searchButton; }
    const std::shared_ptr<GUISeparator>& getUpperSeparator() const { return m_upperSeparator; }
    const std::shared_ptr<GUISeparator>& getMiddleSeparator() const { return m_middleSeparator; }
    const std::shared_ptr<GUISeparator>& getLowerSeparator() const { return m_lowerSeparator; }
    const std::shared_ptr<GUISeparator>& getColumnSeparator() const { return m_columnSeparator; }

private:
    void layout();

    std::shared_ptr<GUIFilterName> m_nameFilter;
    std::shared_ptr<GUIFilterQualities> m_qualityFilter;
    std::shared_ptr<GUISeparator> m_upperSeparator;
    std::shared_ptr<GUISeparator> m_middleSeparator;
    std::shared_ptr<GUISeparator> m_lowerSeparator;
    std::shared_ptr<GUIFilterLevel> m_levelFilter;
    std::shared_ptr<GUISeparator> m_columnSeparator;
    std::shared_ptr<GUIFilterTrends> m_classFilter;
    std::shared_ptr<GUIAuctionButton> m_resetButton;
    std::shared_ptr<GUIAuctionButton> m_searchButton;
    std::shared_ptr<GUIFilterCatagories> m_categories;
    std::shared_ptr<GUIAuctionBasePage> m_results;
};

/// A personal page: every showing makes its lot list and queries it; hiding drops it.
class GUIAuctionHistoryPage : public GUIPropertyPage {
public:
    GUIAuctionHistoryPage(const std::string& icon, const std::string& title, const std::string& mode);
    ~GUIAuctionHistoryPage() override;

    void onPageShown() override;
    void onPageHidden() override;

    const std::shared_ptr<GUIAuctionBasePage>& getLotsPage() const { return m_lotsPage; }
    const std::string& getMode() const { return m_mode; }

protected:
    std::shared_ptr<GUIAuctionBasePage> m_lotsPage;

private:
    std::string m_mode;
};

/// The last count, start price and buyout a lot of a template was put up with.
struct LotSettings {
    int count = 0;
    int price = 0;
    int buyout = 0;
};

class GUIMyLotsPage : public GUIAuctionHistoryPage {
public:
    GUIMyLotsPage();
    ~GUIMyLotsPage() override;

    void onPageShown() override;
    void onPageHidden() override;

    /// Fills the lot creation form for the bag item, opens it and closes the bag; each part only
    /// while it exists (the page is shown).
    void showLotPanel(const std::string& itemId, int buyout, bool showPointer);
    /// Puts the item up through the lot list; the builder's result (-1 without the list).
    int startLot(const std::string& itemId, int count, int price, int buyout);
    /// Closes the form and shows the auction bag, each when it exists.
    void showBag();
    /// Removes the hint pointer from the form's create button, when the form exists.
    void hideLotPointer();

    const std::map<int, LotSettings>& getLotSettings() const { return m_lotSettings; }
    void storeLotSettings(int itemTplId, const LotSettings& settings) { m_lotSettings[itemTplId] = settings; }

    const std::shared_ptr<GUIAuctionBag>& getBag() const { return m_bag; }
    const std::shared_ptr<GUIAuctionLot>& getLotForm() const { return m_lotForm; }
    const std::shared_ptr<GUISeparator>& getSeparator() const { return m_separator; }

private:
    std::shared_ptr<GUISeparator> m_separator;
    std::shared_ptr<GUIAuctionBag> m_bag;
    std::shared_ptr<GUIAuctionLot> m_lotForm;
    std::map<int, LotSettings> m_lotSettings;
};

class GUIMyBidsPage : public GUIAuctionHistoryPage {
public:
    GUIMyBidsPage();
};

class GUIMyBuyingPage : public GUIAuctionHistoryPage {
public:
    GUIMyBuyingPage();
};

class GUIMySalesPage : public GUIAuctionHistoryPage {
public:
    GUIMySalesPage();
};
