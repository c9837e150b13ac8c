#pragma once
// The five tab pages of the auction window. The search page ("Просмотр аукциона") holds a title
// field with a search button on the left and the search's lot list on the right; the four history
// pages ("Мои лоты", "Мои ставки", "Мои покупки", "Мои продажи") each query their own lot list
// when shown. The category filter, the auction bag and the lot creation form join them later;
// until then the lot page records the calls made for them.

#include <memory>
#include <string>
#include <vector>

#include "gui/widgets/GUIPropertyPage.h"

class GUIAuctionBasePage;
class GUIAuctionButton;
class GUIAuctionBag;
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

class GUIMyLotsPage : public GUIAuctionHistoryPage {
public:
    GUIMyLotsPage();

    /// The lot creation form for the bag item (recorded until the form exists).
    void showLotPanel(const std::string& itemId, int buyout, bool showPointer);
    /// Puts the item up through the lot list.
    int startLot(const std::string& itemId, int count, int price, int buyout);
    /// The auction bag instead of the form (recorded until the bag exists).
    void showBag();
    /// Removes the hint pointer from the form's create button (recorded until the form exists).
    void hideLotPointer();

    /// The calls recorded for the form and the bag, oldest first.
    const std::vector<std::string>& getCalls() const { return m_calls; }
    const std::shared_ptr<GUIAuctionBag>& getBag() const { return m_bag; }

private:
    std::vector<std::string> m_calls;
    std::shared_ptr<GUIAuctionBag> m_bag;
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
