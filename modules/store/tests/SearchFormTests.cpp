// The auction's search form and personal pages: the quality, class and name filters, the query
// the search page sends for each filter, its reset, its item search, its layout and its release;
// the personal pages' fresh query at every showing and the lots page's bag and form.

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "gui/GUIFrameButton.h"
#include "gui/GuiUnits.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/tests/GuiTestSupport.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/store/GUIAuction.h"
#include "modules/store/GUIAuctionBag.h"
#include "modules/store/GUIAuctionBasePage.h"
#include "modules/store/GUIAuctionButton.h"
#include "modules/store/GUIAuctionLot.h"
#include "modules/store/GUIAuctionPages.h"
#include "modules/store/GUIFilterCatagories.h"
#include "modules/store/GUIFilterLevel.h"
#include "modules/store/GUIFilterName.h"
#include "modules/store/GUIFilterQualities.h"
#include "modules/store/GUIFilterTrends.h"
#include "modules/store/GUIQualityButton.h"
#include "modules/store/tests/AuctionFixture.h"

namespace qm::test {
namespace {

using Gui::Units::S;

// The fixture gives the world a small set of qualities, classes, categories and kinds, and the
// tests press filter buttons through the owners' event handlers. A search page makes its filters
// and result list at the first showing, gathers the filters into one query when a search is asked
// for and keeps quiet while they change. Tests read the fixture's sent list to see the exact
// fields of each query and answer it with reply and the last sequence number. The personal pages,
// tested by the derived fixture, instead query at every showing and drop their contents when
// hidden.
class SearchFormTest : public AuctionTest {
protected:
    // The highest level in the settings; the "all levels" button sends it as the upper bound.
    static constexpr int kLevelCap = 30;
    static constexpr int kWarrior = 4;  // the "trends" codes
    static constexpr int kMage = 8;
    static constexpr int kAmulet = 204;  // quality 3, kind 17

    // The world data is stored before a filter is made, since the buttons are built from it. The
    // sent list is emptied last, so a test starts with nothing recorded from the setup.
    void SetUp() override {
        AuctionTest::SetUp();
        setSettings({{"levelCap", kLevelCap}});
        AmfLongMap<Quality> qualities;
        // Record ids order the buttons; the codes are what the filter keeps.
        qualities[1] = Quality(object({{"id", 1}, {"code", 2}, {"title", "Редкое"}, {"color", "#00FF00"}}));
        // Id 2 has code 1 and id 1 has code 2, so ordering by record id gives a different row of
        // buttons than ordering by code, and a test can tell them apart.
        qualities[2] = Quality(object({{"id", 2}, {"code", 1}, {"title", "Обычное"}, {"color", "#808080"}}));
        qualities[3] = Quality(object({{"id", 3}, {"code", 3}, {"title", "Эпическое"}, {"color", "#8000FF"}}));
        store(&World::setQualities, std::move(qualities));
        // Maps names to codes. The quality names found here by code become part of the picture
        // file names, as "rare" for code 2.
        AmfMap<AmfMap<int>> enums;
        enums["moneyType"]["game"] = kGame;
        enums["moneyType"]["real"] = kReal;
        enums["quality"]["common"] = 1;
        enums["quality"]["rare"] = 2;
        enums["quality"]["epic"] = 3;
        store(&World::setEnum, std::move(enums));
        AmfLongMap<Trend> trends;
        trends[1] = Trend(object({{"id", 1}, {"title", "Воин"}, {"code", kWarrior}}));
        trends[2] = Trend(object({{"id", 2}, {"title", "Чародей"}, {"code", kMage}}));
        store(&World::setTrends, std::move(trends));
        AmfLongMap<ItemCategory> categories;
        categories[1] = ItemCategory(object({{"id", 1}, {"title", "Снаряжение"}}));
        categories[2] = ItemCategory(object({{"id", 2}, {"title", "Украшения"}}));
        store(&World::setItemCategories, std::move(categories));
        AmfLongMap<ItemKind> kinds;
        // Two kinds share category 1 and one is in category 2, so a search by category and a
        // search by kind can be told apart.
        kinds[10] = ItemKind(object({{"id", 10}, {"title", "Мечи"}, {"categoryId", 1}}));
        kinds[11] = ItemKind(object({{"id", 11}, {"title", "Щиты"}, {"categoryId", 1}}));
        kinds[17] = ItemKind(object({{"id", 17}, {"title", "Амулеты"}, {"categoryId", 2}}));
        store(&World::setItemKinds, std::move(kinds));
        putTemplate(kAmulet, {{"title", "Амулет ветра"}, {"picture", "test_blue.png"}, {"quality", 3}, {"kindId", 17}});
        sent.clear();
    }

    // The size is set before the showing because the showing lays out the page. Without the
    // showing the page would have no filters to press.
    std::shared_ptr<GUIFullPreviewPage> shownPage() {
        auto page = make<GUIFullPreviewPage>();
        page->setSize(1500, 800);
        page->onPageShown();
        return page;
    }
    /// The command's fields besides "seq" and "xxx".
    static std::set<std::string> fieldsOf(const core::Amf& command) {
        // A set makes the comparison independent of field order and catches an extra field as well
        // as a missing one.
        std::set<std::string> out;
        for (auto it = command.membersBegin(); it != command.membersEnd(); ++it)
            if (it->first != "seq" && it->first != "xxx") out.insert(it->first);
        return out;
    }
    static void click(GUIWidget& owner, const std::shared_ptr<GUIWidget>& sender) {
        owner.onWidgetEvent(sender.get(), 0, GUIWidget::kUiClicked, {});
    }
    // A quality button acts on the press, while a class button, in the next helper, acts on the
    // completed click; swapping the codes would make the helpers do nothing.
    static void pressQuality(GUIFilterQualities& filter, int code) {
        filter.onWidgetEvent(filter.buttonOf(code).get(), GUIFilterQualities::kButtonId, GUIWidget::kUiPressed, {});
    }
    static void pressTrend(GUIFilterTrends& filter, int code) {
        filter.onWidgetEvent(filter.buttonOf(code).get(), GUIFilterTrends::kButtonId, GUIWidget::kUiClicked, {});
    }
    // Searches by the category's id, not by position, and gives null when the tree has no such
    // button.
    std::shared_ptr<GUICategoryButton> category(GUIFilterCatagories& list, int id) {
        for (const auto& button : list.categoryButtons())
            if (button->getCategory().getId() == id) return button;
        return nullptr;
    }
};

TEST_F(SearchFormTest, QualityButtonsToggleInSelectionOrderAndShowTheirPictures) {
    auto target = std::make_shared<RecordingWidget>();
    // The first flag shows the caption and the second picks the small display-only buttons; the
    // test after this one uses the opposite pair.
    auto filter = make<GUIFilterQualities>(true, false);
    filter->setNotifyTarget(target.get());
    ASSERT_EQ(filter->getChildCount(), 4);
    EXPECT_EQ(filter->getChildAt(0)->getTag(), GUIFilterQualities::kCaptionTag);
    EXPECT_TRUE(filter->getChildAt(0)->isVisible());
    // Ascending record id: code 2 first.
    EXPECT_EQ(filter->getChildAt(1)->getTag(), 2);
    EXPECT_EQ(filter->getChildAt(2)->getTag(), 1);

    auto rare = filter->buttonOf(2);
    EXPECT_EQ(rare->getQualityName(), "rare");
    // The final digit of the picture name is the selection state: 0 when free, 1 when selected.
    EXPECT_EQ(rare->imageName(false), "static/data/gui/auction/quality_rare0.png");
    pressQuality(*filter, 3);
    pressQuality(*filter, 2);
    // The list keeps the order of the presses, not the order of the buttons or codes. Pressing 2
    // again takes it out and leaves 3 in place.
    EXPECT_EQ(filter->getSelectedQualities(), (std::list<int>{3, 2}));
    EXPECT_TRUE(rare->isSelected());
    EXPECT_EQ(rare->imageName(rare->isSelected()), "static/data/gui/auction/quality_rare1.png");
    pressQuality(*filter, 2);
    EXPECT_EQ(filter->getSelectedQualities(), (std::list<int>{3}));
    EXPECT_FALSE(rare->isSelected());
    // The notifications wait in a queue until the target is updated, so without this call the list
    // of received events would still be empty.
    target->update(0.f);
    ASSERT_EQ(target->received.size(), 3u) << "every press notifies";
    EXPECT_EQ(target->received[0].eventId, GUIFilterQualities::kChangedId);
    EXPECT_EQ(target->received[0].code, GUIWidget::kUiClicked);

    // Another id or code from a quality button does nothing.
    filter->onWidgetEvent(rare.get(), GUIFilterQualities::kButtonId, GUIWidget::kUiClicked, {});
    filter->onWidgetEvent(rare.get(), -50, GUIWidget::kUiPressed, {});
    EXPECT_EQ(filter->getSelectedQualities(), (std::list<int>{3}));

    // Codes without a button stay listed; clearing tells nobody.
    filter->setSelectedQualities({2, 99});
    EXPECT_EQ(filter->getSelectedQualities(), (std::list<int>{2, 99}));
    EXPECT_TRUE(filter->buttonOf(2)->isSelected());
    EXPECT_FALSE(filter->buttonOf(3)->isSelected());
    filter->clearSelection();
    EXPECT_TRUE(filter->getSelectedQualities().empty());
    EXPECT_FALSE(filter->buttonOf(2)->isSelected());
    target->update(0.f);
    // The count is still 3, so neither setting the list from code nor clearing it reported a
    // change.
    EXPECT_EQ(target->received.size(), 3u);
}

TEST_F(SearchFormTest, SmallQualityButtonsOnlyDisplay) {
    auto filter = make<GUIFilterQualities>(false, true);
    EXPECT_FALSE(filter->getChildAt(0)->isVisible()) << "no caption";
    auto button = filter->buttonOf(1);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->imageName(false), "static/data/gui/auction/small_common0.png");
    // With no target and input ignored, a small button can only be changed from code, as the next
    // selection does.
    EXPECT_EQ(button->getTarget(), nullptr);
    EXPECT_TRUE(button->hasFlags(GUIWidget::kFlagIgnoreInput));
    filter->setSelectedQualities({1});
    EXPECT_TRUE(button->isSelected());
    // A data name never leaves the picture folder: it only names an atlas frame.
    EXPECT_EQ(button->imageName(true).rfind("static/data/gui/auction/small_", 0), 0u);
}

TEST_F(SearchFormTest, ClassButtonsKeepTheirSelectionOrder) {
    auto filter = make<GUIFilterTrends>();
    const auto buttons = filter->buttons();
    // Two classes from the world's records plus a universal button, which the filter adds with
    // code 0. Zero is therefore a real choice here and does not mean that nothing is chosen.
    ASSERT_EQ(buttons.size(), 3u);
    // The caption "Класс" is part of the first button's text, above the class name.
    EXPECT_EQ(buttons[0]->getText(), "Класс\nВоин");
    EXPECT_EQ(buttons[1]->getTag(), kMage);
    EXPECT_EQ(buttons[2]->getText(), "Универсальные");
    EXPECT_EQ(buttons[2]->getTag(), 0);
    EXPECT_EQ(buttons[2]->getWidth(), S(320.f));
    pressTrend(*filter, kWarrior);
    pressTrend(*filter, 0);
    pressTrend(*filter, kMage);
    // The codes stand in the order pressed. Removing the first, the warrior, closes the gap and
    // leaves 0 and the mage in their order.
    EXPECT_EQ(filter->getSelectedTrends(), (std::list<int>{kWarrior, 0, kMage}));
    pressTrend(*filter, kWarrior);
    EXPECT_EQ(filter->getSelectedTrends(), (std::list<int>{0, kMage}));
    EXPECT_FALSE(filter->buttonOf(kWarrior)->isToggled());
    EXPECT_TRUE(filter->buttonOf(kMage)->isToggled());
    EXPECT_TRUE(filter->buttonOf(0)->isToggled());
}

TEST_F(SearchFormTest, ReturnInTheNameFieldRunsTheCallbackEvenWhenEmpty) {
    int calls = 0;
    // The callback has the signature of a widget event, so the page can hand the submit on to its
    // own search.
    auto filter = make<GUIFilterName>(600, [&](GUIWidget*, int, int code, const UiEventPoint&) {
        EXPECT_EQ(code, GUIRichTextEdit::kUiSubmitted);
        ++calls;
    });
    EXPECT_EQ(filter->getCaption()->getStoredText(), "Название\nпредмета:");
    // The field takes what the caption and a gap of 4 units leave of the total width of 600.
    EXPECT_EQ(filter->getEdit()->getWidth(), 600 - S(4.f) - filter->getCaption()->getWidth());
    filter->onWidgetEvent(filter->getEdit().get(), 0, GUIRichTextEdit::kUiSubmitted, {});
    EXPECT_EQ(calls, 1);
    // Leaving the field ends the editing without a submit, and so must not start a search.
    filter->onWidgetEvent(filter->getEdit().get(), 0, GUIRichTextEdit::kUiEditingEnded, {});
    EXPECT_EQ(calls, 1);
    filter->setText("Меч");
    EXPECT_EQ(filter->getEdit()->getText(), "Меч");
}

TEST_F(SearchFormTest, EachFilterSendsItsFieldsAndNothingElse) {
    // One filter and its effect: set changes the page, check reads the values of the query, and
    // fields lists every field the query may have, so a filter that adds something unexpected
    // fails.
    struct Case {
        const char* name;
        std::function<void(GUIFullPreviewPage&)> set;
        std::function<void(const core::Amf&)> check;
        std::set<std::string> fields;
    };
    // Quality and trend are sent even when nothing is selected, as empty lists; the other filters
    // leave their field out when unset.
    const std::set<std::string> base{"cmd", "order", "quality", "trend"};
    auto with = [&](std::initializer_list<const char*> extra) {
        std::set<std::string> out = base;
        for (const char* f : extra) out.insert(f);
        return out;
    };
    // The rows also fix what is not corrected: a lower bound of 30 with an upper of 10 is sent as
    // it stands, and the spaces around a title are kept. A kind is sent without its category, and
    // "all levels" sends an upper bound of 30 but no lower one.
    const Case cases[] = {
        {"nothing set", [](GUIFullPreviewPage&) {},
         [&](const core::Amf& c) {
             EXPECT_EQ(c.get("order").toString(), "buyout");
             EXPECT_TRUE(ints(c.get("quality")).empty());
             EXPECT_TRUE(ints(c.get("trend")).empty());
         },
         base},
        {"all levels",
         [](GUIFullPreviewPage& p) { click(*p.getLevelFilter(), p.getLevelFilter()->getAllLevelsButton()); },
         [](const core::Amf& c) { EXPECT_EQ(c.get("maxLevel").toInt(), kLevelCap); }, with({"maxLevel"})},
        {"bounds 30 and 10 go unchanged",
         [](GUIFullPreviewPage& p) {
             p.getLevelFilter()->setMinLevel(30);
             p.getLevelFilter()->setMaxLevel(10);
         },
         [](const core::Amf& c) {
             EXPECT_EQ(c.get("minLevel").toInt(), 30);
             EXPECT_EQ(c.get("maxLevel").toInt(), 10);
         },
         with({"minLevel", "maxLevel"})},
        {"two classes, then the universal",
         [](GUIFullPreviewPage& p) {
             pressTrend(*p.getClassFilter(), kMage);
             pressTrend(*p.getClassFilter(), kWarrior);
             pressTrend(*p.getClassFilter(), 0);
         },
         [](const core::Amf& c) { EXPECT_EQ(ints(c.get("trend")), (std::vector<int>{kMage, kWarrior, 0})); }, base},
        {"qualities in selection order",
         [](GUIFullPreviewPage& p) {
             pressQuality(*p.getQualityFilter(), 3);
             pressQuality(*p.getQualityFilter(), 1);
         },
         [](const core::Amf& c) { EXPECT_EQ(ints(c.get("quality")), (std::vector<int>{3, 1})); }, base},
        {"a category alone",
         [this](GUIFullPreviewPage& p) {
             auto c = category(*p.getCategories(), 1);
             click(*c, c->getButton());
         },
         [](const core::Amf& c) { EXPECT_EQ(c.get("categoryId").toInt(), 1); }, with({"categoryId"})},
        {"a kind", [](GUIFullPreviewPage& p) { p.getCategories()->selectKind(11); },
         [](const core::Amf& c) { EXPECT_EQ(c.get("kindId").toInt(), 11); }, with({"kindId"})},
        {"a title, untrimmed", [](GUIFullPreviewPage& p) { p.getNameFilter()->setText(" меч ветра "); },
         [](const core::Amf& c) { EXPECT_EQ(c.get("title").toString(), " меч ветра "); }, with({"title"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh page for each case, since a filter left set by one row would add its field to
        // the next row's query.
        auto page = shownPage();
        sent.clear();
        c.set(*page);
        EXPECT_TRUE(sent.empty()) << "changing a filter sends nothing";
        click(*page, page->getSearchButton());
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].get("cmd").toString(), "auctionQuery");
        EXPECT_EQ(fieldsOf(sent[0]), c.fields);
        c.check(sent[0]);
    }
}

TEST_F(SearchFormTest, AnItemSearchTakesTheTemplatesTitleQualityAndKindOnly) {
    auto page = shownPage();
    // Fills several filters with values the template does not have, so that any of them surviving
    // the item search would show in the query.
    page->getLevelFilter()->setMinLevel(5);
    page->getLevelFilter()->setMaxLevel(9);
    pressTrend(*page->getClassFilter(), kWarrior);
    pressQuality(*page->getQualityFilter(), 1);
    page->getNameFilter()->setText("щит");
    page->searchItemTpl(kAmulet);
    ASSERT_EQ(sent.size(), 1u);
    // Both level bounds are gone and the trend list is present but empty: the item search resets
    // the form before it fills in the template's values.
    EXPECT_EQ(fieldsOf(sent[0]), (std::set<std::string>{"cmd", "order", "quality", "trend", "title", "kindId"}));
    EXPECT_EQ(sent[0].get("title").toString(), "Амулет ветра");
    EXPECT_EQ(ints(sent[0].get("quality")), (std::vector<int>{3}));
    EXPECT_EQ(sent[0].get("kindId").toInt(), 17);
    EXPECT_TRUE(ints(sent[0].get("trend")).empty());
    // The form shows what was searched.
    EXPECT_EQ(page->getNameFilter()->getEdit()->getText(), "Амулет ветра");
    EXPECT_TRUE(page->getQualityFilter()->buttonOf(3)->isSelected());
    EXPECT_FALSE(page->getQualityFilter()->buttonOf(1)->isSelected());
    EXPECT_FALSE(page->getClassFilter()->buttonOf(kWarrior)->isToggled());
    EXPECT_EQ(page->getCategories()->getKindId(), 17);

    // An unknown template changes nothing.
    page->searchItemTpl(99999);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(page->getNameFilter()->getEdit()->getText(), "Амулет ветра");
}

TEST_F(SearchFormTest, ResetSendsNothingAndTheNextSearchIsUnrestricted) {
    auto page = shownPage();
    page->getNameFilter()->setText("меч");
    click(*page->getLevelFilter(), page->getLevelFilter()->getAllLevelsButton());
    pressTrend(*page->getClassFilter(), kMage);
    pressQuality(*page->getQualityFilter(), 2);
    page->getCategories()->selectKind(10);
    click(*page, page->getSearchButton());
    // Answers the query just sent with one lot, so there is a row that the reset could wrongly
    // remove.
    reply(lastSeq(), {lotRecord(1, kSword, 1, 10, 20)});
    ASSERT_EQ(page->getLotsPage()->rowCount(), 1);
    sent.clear();

    click(*page, page->getResetButton());
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(page->getLotsPage()->rowCount(), 1) << "the rows stay";
    EXPECT_EQ(page->getNameFilter()->getEdit()->getText(), "");
    // The level fields hide their text when no bound is set, so a hidden text stands for no upper
    // level.
    EXPECT_FALSE(page->getLevelFilter()->getUpperField()->isTextVisible());
    EXPECT_FALSE(page->getClassFilter()->buttonOf(kMage)->isToggled());
    EXPECT_FALSE(page->getQualityFilter()->buttonOf(2)->isSelected());
    EXPECT_FALSE(page->getCategories()->getOpenCategory());

    // Return in the name field searches.
    page->getNameFilter()->onWidgetEvent(page->getNameFilter()->getEdit().get(), 0, GUIRichTextEdit::kUiSubmitted,
                                         {});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(fieldsOf(sent[0]), (std::set<std::string>{"cmd", "order", "quality", "trend"}));
}

// The filters and the result list do not exist yet, so each of these calls has to return without
// touching them.
TEST_F(SearchFormTest, BeforeTheFirstShowingNothingIsSentOrChanged) {
    auto page = make<GUIFullPreviewPage>();
    page->setSize(1500, 800);
    page->search();
    page->resetFilters();
    page->searchItemTpl(kAmulet);
    page->searchItemTpl(99999);
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(page->getNameFilter());
    EXPECT_FALSE(page->getLotsPage());
    // Other clicks reach nothing.
    page->onWidgetEvent(page->getSearchButton().get(), 0, GUIWidget::kUiPressed, {});
    EXPECT_TRUE(sent.empty());
}

TEST_F(SearchFormTest, TheLayoutPlacesTheThreeBands) {
    auto page = shownPage();
    // Positions are measured from the padded inner area and y grows upwards, so the top edge is
    // the bottom padding plus the inner height.
    const int left = page->getPaddingLeft();
    const int bottom = page->getPaddingBottom();
    const int iw = page->getInnerWidth();
    const int top = bottom + page->getInnerHeight();
    EXPECT_EQ(page->getQualityFilter()->getRight(), left + iw - S(16.f));
    EXPECT_EQ(page->getQualityFilter()->getTop(), top - S(16.f));
    EXPECT_EQ(page->getNameFilter()->getLeft(), left + S(16.f));
    EXPECT_EQ(page->getNameFilter()->getTop(), top - S(16.f));
    // The 48 units are three margins of 16: left of the name, between name and quality, and right
    // of the quality. The gap of 4 and the caption belong to the name filter itself.
    EXPECT_EQ(page->getNameFilter()->getEdit()->getWidth(), iw - S(48.f) - page->getQualityFilter()->getWidth() -
                                                              S(4.f) - page->getNameFilter()->getCaption()->getWidth());
    EXPECT_LE(page->getNameFilter()->getRight(), page->getQualityFilter()->getLeft()) << "side by side";
    EXPECT_EQ(page->getMiddleSeparator()->getY(), top - S(120.f));
    EXPECT_EQ(page->getLevelFilter()->getLeft(), left);
    EXPECT_EQ(page->getColumnSeparator()->getRight(), left + S(440.f));
    EXPECT_EQ(page->getClassFilter()->getLeft(), page->getColumnSeparator()->getLeft());
    EXPECT_EQ(page->getSearchButton()->getRight(), left + iw - S(16.f));
    // Counted from the right edge: a margin of 16, the search button's 220 and another gap of 16.
    EXPECT_EQ(page->getResetButton()->getRight(), left + iw - S(32.f) - S(220.f));
    // Compares the vertical centres, as the two differ in height. Dividing by 2.0 keeps the
    // halves, and the tolerance of 2 allows for rounding in the layout.
    EXPECT_NEAR(page->getSearchButton()->getY() + page->getSearchButton()->getHeight() / 2.0,
                page->getClassFilter()->getY() + page->getClassFilter()->getHeight() / 2.0, 2.0);
    EXPECT_NEAR(page->getResetButton()->getY(), page->getSearchButton()->getY(), 1);
    EXPECT_EQ(page->getLowerSeparator()->getY(), top - S(240.f));
    EXPECT_EQ(page->getCategories()->getLeft(), left);
    EXPECT_EQ(page->getCategories()->getY(), bottom);
    EXPECT_EQ(page->getCategories()->getWidth(), S(440.f));
    EXPECT_EQ(page->getLotsPage()->getLeft(), left + S(440.f));
    EXPECT_EQ(page->getLotsPage()->getY(), bottom);
    // The results take the width right of the 440-unit tree column and, below, the height under
    // the 240 units of the two upper bands.
    EXPECT_EQ(page->getLotsPage()->getWidth(), iw - S(440.f));
    EXPECT_EQ(page->getLotsPage()->getHeight(), page->getInnerHeight() - S(240.f));
    EXPECT_EQ(page->getLotsPage()->getMode(), "");
    EXPECT_EQ(page->getTitle(), "Просмотр\nаукциона");
    EXPECT_EQ(page->getResetButton()->getText(), "Сбросить\nпараметры");

    // A second showing re-places without making anything twice.
    const int children = page->getChildCount();
    // The result list is compared by identity: an equal child count alone would also pass if the
    // list had been replaced by a new one.
    const auto results = page->getLotsPage();
    page->onPageShown();
    EXPECT_EQ(page->getChildCount(), children);
    EXPECT_EQ(page->getLotsPage(), results);
    EXPECT_TRUE(sent.empty()) << "showing sends nothing";
}

TEST_F(SearchFormTest, AfterTheReleaseANewEmptyListAndACollapsedTreeTheFiltersKept) {
    auto page = shownPage();
    page->getNameFilter()->setText("меч");
    pressQuality(*page->getQualityFilter(), 2);
    page->getLevelFilter()->setMinLevel(4);
    pressTrend(*page->getClassFilter(), kWarrior);
    page->getCategories()->selectKind(10);
    click(*page, page->getSearchButton());
    reply(lastSeq(), {lotRecord(1, kSword, 1, 10, 20)});
    // Holding the old list keeps it alive after the release. Its parent can then be read, and a
    // new list cannot get the same address, so the comparison further down is meaningful.
    const auto oldResults = page->getLotsPage();
    page->releaseResults();
    EXPECT_FALSE(page->getLotsPage());
    EXPECT_FALSE(page->getCategories());
    EXPECT_EQ(oldResults->getParent(), nullptr);
    page->onPageShown();
    ASSERT_TRUE(page->getLotsPage());
    EXPECT_NE(page->getLotsPage(), oldResults);
    EXPECT_EQ(page->getLotsPage()->rowCount(), 0);
    // The kind was chosen in the tree, which is dropped together with the results, so that choice
    // is lost while the filters above keep theirs.
    EXPECT_EQ(page->getCategories()->getKindId(), 0);
    EXPECT_FALSE(page->getCategories()->getOpenCategory());
    EXPECT_EQ(page->getNameFilter()->getEdit()->getText(), "меч");
    EXPECT_EQ(page->getQualityFilter()->getSelectedQualities(), (std::list<int>{2}));
    EXPECT_EQ(page->getLevelFilter()->getMinLevel(), 4);
    EXPECT_EQ(page->getClassFilter()->getSelectedTrends(), (std::list<int>{kWarrior}));
}

// Puts the pages inside a real, opened auction, because switching tabs is what shows and hides
// them. The world data comes from the search form's fixture.
class PersonalPagesTest : public SearchFormTest {
protected:
    // Opening the window may already send commands, so the list is emptied once more after the
    // base SetUp has done so.
    void SetUp() override {
        SearchFormTest::SetUp();
        auction = make<GUIAuction>();
        gui->addChild(auction);
        auction->open();
        sent.clear();
    }
    // The window is closed, detached and released before the base fixture takes down what it was
    // built on.
    void TearDown() override {
        auction->close();
        gui->removeChild(std::shared_ptr<GUIWidget>(auction), true);
        auction.reset();
        SearchFormTest::TearDown();
    }
    // By position in the sheet: 1 to 4 are the user's lots, bids, purchases and sales.
    std::shared_ptr<GUIPropertyPage> page(int index) const { return auction->getSheet()->getPage(index); }

    std::shared_ptr<GUIAuction> auction;
};

TEST_F(PersonalPagesTest, EveryShowingBuildsAFreshListAndSendsAnUnfilteredQuery) {
    // Whatever the search page holds.
    auto search = auction->getSearchPage();
    // These filters belong to another page of the same window; none of them may turn up in the
    // personal queries below.
    search->getNameFilter()->setText("меч");
    search->getLevelFilter()->setMinLevel(3);
    pressQuality(*search->getQualityFilter(), 2);
    pressTrend(*search->getClassFilter(), kMage);
    const char* modes[] = {"myLots", "myBids", "myBuyings", "mySales"};
    const char* titles[] = {"Мои\nлоты", "Мои\nставки", "Мои\nпокупки", "Мои\nпродажи"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(modes[i]);
        sent.clear();
        auction->getSheet()->selectPage(page(i + 1));
        EXPECT_EQ(page(i + 1)->getTitle(), titles[i]);
        ASSERT_EQ(sent.size(), 1u);
        // The same base fields as an unrestricted search plus the mode, which alone tells the four
        // queries apart.
        EXPECT_EQ(fieldsOf(sent[0]), (std::set<std::string>{"cmd", "mode", "order", "quality", "trend"}));
        EXPECT_EQ(sent[0].get("mode").toString(), modes[i]);
        EXPECT_EQ(sent[0].get("order").toString(), "buyout");
        EXPECT_TRUE(ints(sent[0].get("quality")).empty());
        EXPECT_TRUE(ints(sent[0].get("trend")).empty());
    }

    // "Мои ставки" twice with a switch between: two queries, a new list each time.
    auto bids = std::static_pointer_cast<GUIAuctionHistoryPage>(page(2));
    sent.clear();
    auction->getSheet()->selectPage(bids);
    // A weak pointer, so that the test does not keep the list alive itself; otherwise it could
    // never be seen to expire.
    const std::weak_ptr<GUIAuctionBasePage> firstList = bids->getLotsPage();
    const int firstSeq = lastSeq();
    auction->getSheet()->selectPage(page(3));
    EXPECT_EQ(bids->getChildCount(), 0) << "a hidden page has no children";
    EXPECT_FALSE(bids->getLotsPage());
    EXPECT_TRUE(firstList.expired()) << "the dropped list is gone and hears no reply";
    // A late reply to the hidden page's query changes nothing.
    reply(firstSeq, {lotRecord(5, kSword, 1, 10, 20)});
    auction->getSheet()->selectPage(bids);
    ASSERT_TRUE(bids->getLotsPage());
    EXPECT_EQ(bids->getLotsPage()->rowCount(), 0);
    // One query for each of the three showings since the list was emptied: bids, purchases and
    // bids again.
    EXPECT_EQ(sentWith("auctionQuery").size(), 3u);
    EXPECT_EQ(sentWith("auctionQuery")[0].get("mode").toString(), "myBids");
    EXPECT_EQ(sentWith("auctionQuery")[2].get("mode").toString(), "myBids");
    EXPECT_EQ(bids->getLotsPage()->getWidth(), bids->getInnerWidth());
}

TEST_F(PersonalPagesTest, TheLotsPageStartsWithTheBagAndSwitchesToTheForm) {
    core::Amf place(core::AmfKind::Array);
    place["bag"] = 2;
    user()->getBag().addItem(ItemData(object({{"id", "s1"}, {"itemTplId", kShield}, {"place", place}})));
    auto lots = auction->getMyLotsPage();
    // Hidden: nothing to reach.
    lots->showLotPanel("s1", 0, false);
    lots->showBag();
    lots->hideLotPointer();
    EXPECT_EQ(lots->startLot("s1", 1, 10, 0), -1);
    EXPECT_TRUE(sent.empty());

    auction->getSheet()->selectPage(lots);
    ASSERT_TRUE(lots->getBag() && lots->getLotForm() && lots->getSeparator() && lots->getLotsPage());
    EXPECT_TRUE(lots->getBag()->isVisible());
    EXPECT_FALSE(lots->getLotForm()->isVisible());
    EXPECT_EQ(lots->getBag()->getWidth(), S(640.f));
    // The bag column takes 640 units from the left padding; the separator ends at that edge and
    // the lots list starts there, taking the rest of the width.
    EXPECT_EQ(lots->getSeparator()->getRight(), lots->getPaddingLeft() + S(640.f));
    EXPECT_EQ(lots->getLotsPage()->getLeft(), lots->getPaddingLeft() + S(640.f));
    EXPECT_EQ(lots->getLotsPage()->getWidth(), lots->getInnerWidth() - S(640.f));
    lots->showLotPanel("s1", 0, false);
    EXPECT_TRUE(lots->getLotForm()->isVisible());
    EXPECT_FALSE(lots->getBag()->isVisible());
    sent.clear();
    click(*lots->getLotForm(), lots->getLotForm()->getCancelButton());
    EXPECT_TRUE(sent.empty()) << "cancel sends nothing";
    EXPECT_TRUE(lots->getBag()->isVisible());
    EXPECT_FALSE(lots->getLotForm()->isVisible());

    // Hidden again and shown: the bag open, the form closed, the remembered settings kept.
    lots->showLotPanel("s1", 0, false);
    // Stored on the page, not in the form. The form is destroyed when the page is hidden, so this
    // is what lets the settings outlast it.
    lots->storeLotSettings(kShield, LotSettings{2, 40, 90});
    auction->getSheet()->selectPage(page(2));
    EXPECT_FALSE(lots->getBag());
    EXPECT_EQ(lots->getChildCount(), 0);
    // The form was open when the page was hidden, yet a new showing starts with the bag again.
    auction->getSheet()->selectPage(lots);
    EXPECT_TRUE(lots->getBag()->isVisible());
    EXPECT_FALSE(lots->getLotForm()->isVisible());
    EXPECT_EQ(lots->getLotSettings().count(kShield), 1u);
}

}  // namespace
}  // namespace qm::test
