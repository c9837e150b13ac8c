// The auction's category filter: one category unfolded at a time, one kind chosen within it,
// the ids the search sends, the kind of an item template, and the connectors of the kinds.

#include <gtest/gtest.h>

#include "gui/GUISprite.h"
#include "modules/store/GUIAuctionButton.h"
#include "modules/store/GUIAuctionPages.h"
#include "modules/store/GUIFilterCatagories.h"
#include "modules/store/tests/AuctionFixture.h"

namespace qm::test {
namespace {

// Checks the category filter first on its own and then inside the search tab. SetUp stores two
// categories and five kinds in the world and builds the filter from them; `a` is category 1 with
// kinds 10, 11 and 13, `b` is category 2 with kind 12. The filter reports either a category id or
// a kind id, with 0 for the other, and the search request carries just the one that is set.
class CategoryFilterTest : public AuctionTest {
protected:
    void SetUp() override {
        AuctionTest::SetUp();
        AmfLongMap<ItemCategory> categories;
        categories[1] = ItemCategory(object({{"id", 1}, {"title", "Снаряжение"}}));
        categories[2] = ItemCategory(object({{"id", 2}, {"title", "Расходные"}}));
        store(&World::setItemCategories, std::move(categories));
        AmfLongMap<ItemKind> kinds;
        kinds[10] = ItemKind(object({{"id", 10}, {"title", "Мечи"}, {"categoryId", 1}}));
        kinds[11] = ItemKind(object({{"id", 11}, {"title", "Щиты"}, {"categoryId", 1}}));
        kinds[13] = ItemKind(object({{"id", 13}, {"title", "Шлемы"}, {"categoryId", 1}}));
        kinds[12] = ItemKind(object({{"id", 12}, {"title", "Зелья"}, {"categoryId", 2}}));
        // Category 9 is not stored, so this kind is known but belongs under no button. The
        // selectKind test relies on it.
        kinds[14] = ItemKind(object({{"id", 14}, {"title", "Без раздела"}, {"categoryId", 9}}));
        store(&World::setItemKinds, std::move(kinds));
        // Comes after both stores, since the buttons are made from the stored categories and
        // kinds.
        filter = GUIFilterCatagories::create(440);
        ASSERT_EQ(filter->categoryButtons().size(), 2u);
        // Matched by id, so the tests do not depend on the order in which the filter lists its
        // buttons.
        for (const auto& button : filter->categoryButtons()) (button->getCategory().getId() == 1 ? a : b) = button;
        ASSERT_TRUE(a && b);
    }
    // Hands the click straight to the frame that handles it. `owner` must be the category or kind
    // that holds the button, not the filter.
    static void click(GUIFrame& owner, const std::shared_ptr<GUIAuctionButton>& button) {
        owner.onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, {});
    }
    // Gives null for a kind the category does not list; the callers dereference the result
    // unchecked, so they must ask for kinds that SetUp put there.
    std::shared_ptr<GUIKindButton> kind(const std::shared_ptr<GUICategoryButton>& category, int id) {
        for (const auto& k : category->kindButtons())
            if (k->getKindId() == id) return k;
        return nullptr;
    }

    std::shared_ptr<GUIFilterCatagories> filter;
    std::shared_ptr<GUICategoryButton> a;
    std::shared_ptr<GUICategoryButton> b;
};

// The pair (category, kind) runs through (0, 0), (1, 0) with A unfolded, (0, 10) with swords, (2,
// 0) with B unfolded, (0, 12) with potions, (2, 0) with potions unchosen, and (0, 0) with B
// folded.
TEST_F(CategoryFilterTest, OneCategoryUnfoldsAtATimeAndTheChoiceGivesCategoryOrKind) {
    EXPECT_EQ(filter->getCategoryId(), 0);
    EXPECT_EQ(filter->getKindId(), 0);
    click(*a, a->getButton());
    EXPECT_TRUE(a->isExpanded());
    EXPECT_TRUE(a->getKindList()->isVisible());
    EXPECT_TRUE(a->getButton()->isToggled());
    EXPECT_EQ(filter->getCategoryId(), 1);
    EXPECT_EQ(filter->getKindId(), 0);

    auto swords = kind(a, 10);
    click(*swords, swords->getButton());
    EXPECT_EQ(filter->getKindId(), 10);
    // A chosen kind hides its category from the getter, although the category stays the unfolded
    // one.
    EXPECT_EQ(filter->getCategoryId(), 0);
    EXPECT_TRUE(swords->getButton()->isToggled());

    // Unfolding B folds A and clears its kind.
    click(*b, b->getButton());
    EXPECT_FALSE(a->isExpanded());
    EXPECT_FALSE(a->getKindList()->isVisible());
    EXPECT_FALSE(swords->getButton()->isToggled());
    // Checked apart from the toggle: the folded category must forget the kind itself, or unfolding
    // it again would bring the old choice back.
    EXPECT_EQ(a->getSelectedKindId(), 0);
    EXPECT_EQ(filter->getCategoryId(), 2);

    // The chosen kind clicked again is unchosen; the unfolded category clicked again folds.
    auto potions = kind(b, 12);
    click(*potions, potions->getButton());
    EXPECT_EQ(filter->getKindId(), 12);
    click(*potions, potions->getButton());
    EXPECT_EQ(filter->getKindId(), 0);
    EXPECT_EQ(filter->getCategoryId(), 2);
    click(*b, b->getButton());
    EXPECT_FALSE(b->isExpanded());
    EXPECT_EQ(filter->getCategoryId(), 0);
}

TEST_F(CategoryFilterTest, SelectKindUnfoldsItsCategoryAndIgnoresUnknownKinds) {
    // Starts with everything folded, so the kind's category has to be found and unfolded by the
    // call itself.
    filter->selectKind(13);
    EXPECT_EQ(filter->getOpenCategory(), a);
    EXPECT_EQ(filter->getKindId(), 13);
    // An id that is in no stored kind changes nothing, unlike kind 14 below, which is known and
    // clears the choice.
    filter->selectKind(999);
    EXPECT_EQ(filter->getKindId(), 13);
    // A kind whose category has no button folds everything.
    filter->selectKind(14);
    EXPECT_FALSE(filter->getOpenCategory());
    EXPECT_FALSE(a->isExpanded());
    EXPECT_EQ(filter->getKindId(), 0);
    // Unfolds B again, so that the reset has something to fold.
    filter->selectKind(12);
    filter->reset();
    EXPECT_FALSE(b->isExpanded());
    EXPECT_EQ(filter->getCategoryId(), 0);
}

TEST_F(CategoryFilterTest, TheLowestKindEndsTheConnectorLine) {
    // A single kind is first and last at once, so it gets the end piece and not the connector that
    // runs on.
    const auto one = b->kindButtons();
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(one[0]->getEndConnector()->isVisible());
    EXPECT_FALSE(one[0]->getConnector()->isVisible());
    const auto three = a->kindButtons();
    ASSERT_EQ(three.size(), 3u);
    // The list runs from the bottom up: index 0 is the lowest button on the screen, and y grows
    // upwards, as the last check confirms.
    EXPECT_EQ(three[0]->getKindId(), 10);
    EXPECT_TRUE(three[0]->getEndConnector()->isVisible());
    for (int i = 1; i < 3; ++i) {
        EXPECT_FALSE(three[i]->getEndConnector()->isVisible());
        EXPECT_TRUE(three[i]->getConnector()->isVisible());
    }
    EXPECT_LT(three[0]->getY(), three[1]->getY());
}

TEST_F(CategoryFilterTest, TheSearchTabSendsTheChoiceAndAnItemSearchSelectsTheTemplatesKind) {
    auto page = make<GUIFullPreviewPage>();
    page->setSize(1400, 700);
    // The page has to be shown before its category filter is used.
    page->onPageShown();
    ASSERT_TRUE(page->getCategories());
    std::shared_ptr<GUICategoryButton> category;
    for (const auto& button : page->getCategories()->categoryButtons())
        if (button->getCategory().getId() == 1) category = button;
    ASSERT_TRUE(category);
    click(*category, category->getButton());
    page->search();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().get("categoryId").toInt(), 1);
    // The unused id is left out of the request altogether, not sent as 0.
    EXPECT_FALSE(sent.back().hasKey("kindId"));

    // The item search replaces the category clicked above: the kind is sent and the category key
    // disappears.
    page->searchItemTpl(kShield);  // kind 11
    EXPECT_EQ(sent.back().get("kindId").toInt(), 11);
    EXPECT_FALSE(sent.back().hasKey("categoryId"));
    page->releaseResults();
    // Releasing the results drops the filter too, so a caller must fetch it again and be ready for
    // null.
    EXPECT_FALSE(page->getCategories());
}

}  // namespace
}  // namespace qm::test
