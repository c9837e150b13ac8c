#pragma once
// The five tab pages of the auction window. The search page ("Просмотр аукциона") holds a title
// field with a search button on the left and the search's lot list on the right; the four history
// pages ("Мои лоты", "Мои ставки", "Мои покупки", "Мои продажи") each query their own lot list
// when shown. The my-lots page also holds, left of its list, the auction bag and in its place the
// lot creation form, and remembers the last lot settings of every item template.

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
class GUIRichTextEdit;

class GUIFullPreviewPage : public GUIPropertyPage {
public:
    GUIFullPreviewPage();
    ~GUIFullPreviewPage() override;

    void onPageShown() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Searches the template's title in its quality alone; nothing without the template.
    void searchItemTpl(int itemTplId);
    /// Searches the title typed in the field.
    void search();
    /// Drops the lot list and the filter (made new on the next show).
    void releaseResults();

    const std::shared_ptr<GUIAuctionBasePage>& getLotsPage() const { return m_lotsPage; }
    const std::shared_ptr<GUIRichTextEdit>& getTitleField() const { return m_titleField; }
    const std::shared_ptr<GUIAuctionButton>& getSearchButton() const { return m_searchButton; }
    const std::shared_ptr<GUIFilterCatagories>& getCategories() const { return m_categories; }

private:
    void makeContent();

    std::shared_ptr<GUIFrame> m_filters;
    std::shared_ptr<GUIRichTextEdit> m_titleField;
    std::shared_ptr<GUIAuctionButton> m_searchButton;
    std::shared_ptr<GUIAuctionBasePage> m_lotsPage;
    std::shared_ptr<GUIFilterCatagories> m_categories;
};

/// A history page: on every show it makes its lot list once and queries it.
class GUIAuctionHistoryPage : public GUIPropertyPage {
public:
    GUIAuctionHistoryPage(const std::string& icon, const std::string& title, const std::string& mode);
    ~GUIAuctionHistoryPage() override;

    void onPageShown() override;

    const std::shared_ptr<GUIAuctionBasePage>& getLotsPage() const { return m_lotsPage; }
    const std::string& getMode() const { return m_mode; }

protected:
    std::shared_ptr<GUIAuctionBasePage> m_lotsPage;
    /// Room left of the lot list (the my-lots tab's bag and form).
    int m_listLeft = 0;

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

    /// Fills the lot creation form for the bag item, opens it and closes the bag.
    void showLotPanel(const std::string& itemId, int buyout, bool showPointer);
    /// Puts the item up through the lot list; the builder's result (-1 without the list).
    int startLot(const std::string& itemId, int count, int price, int buyout);
    /// Closes the form and shows the auction bag.
    void showBag();
    /// Removes the hint pointer from the form's create button.
    void hideLotPointer();

    const std::map<int, LotSettings>& getLotSettings() const { return m_lotSettings; }
    void storeLotSettings(int itemTplId, const LotSettings& settings) { m_lotSettings[itemTplId] = settings; }

    /// The calls made for the form and the bag, oldest first.
    const std::vector<std::string>& getCalls() const { return m_calls; }
    const std::shared_ptr<GUIAuctionBag>& getBag() const { return m_bag; }
    const std::shared_ptr<GUIAuctionLot>& getLotForm() const { return m_lotForm; }

private:
    /// Makes the bag and the form once the page has its size.
    void makeLeftPane();

    std::vector<std::string> m_calls;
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
