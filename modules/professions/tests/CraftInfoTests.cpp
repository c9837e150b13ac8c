// The recipe panel: the scheme's state, the ingredients' counts and buy buttons, the result's
// count, the button's texts, prices and usability, the countdown's texts and bar, the two
// commands with the early finish's question.

#include <gtest/gtest.h>

#include <algorithm>

#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/GUIMoney.h"
#include "gui/ButtonTemplates.h"
#include "gui/cells/GUICell.h"
#include "gui/widgets/GUIProgressBar.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/inventory/ItemButtons.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/professions/craft/CraftInfo.h"
#include "modules/professions/tests/ProfessionsTestSupport.h"

namespace qm::test {
namespace {

using Gui::Professions::Craft::Info;

// Drives the recipe panel through its public widgets: a test puts recipes, learned records and
// held items into the inherited world and user, builds a panel with show(), then reads labels,
// cells, visibility and the countdown. The panel is given the address of the fixture's ingredient
// vector, which show() refills on each call. A panel is therefore read before the next one is
// built. Clicks leave their traces in the inherited sent and alerts lists, where the tests look
// for commands and questions.
class CraftInfo : public ProfessionsTest {
protected:
    // Collects the recipe's ingredients by field 1, orders them by field 2 and hands them to a new
    // panel. Records have to be in place before the call, since the panel is filled here once.
    std::shared_ptr<Info> show(int recipeId, bool highlight = false) {
        // The vector is reused when a test calls show() several times; without the clear, the
        // previous recipe's columns would stay in it.
        m_ingredients.clear();
        // The entries are pointers into the world's own map, so that map must not be replaced
        // while a panel still uses them.
        for (const auto& entry : world->getRecipeIngredients())
            if (entry.second.m_fields.getInt(1) == recipeId) m_ingredients.push_back(&entry.second);
        // The columns' order comes from field 2 and not from the record ids. Equal values would
        // come out in no fixed order, as std::sort is not stable.
        std::sort(m_ingredients.begin(), m_ingredients.end(),
                  [](auto* a, auto* b) { return a->m_fields.getInt(2) < b->m_fields.getInt(2); });
        auto info = std::make_shared<Info>();
        info->init();
        info->setSize(800, 700);
        info->setRecipe(world->getRecipe(recipeId), &m_ingredients, highlight);
        return info;
    }
    static std::string buttonText(const Info& info) { return info.getActionButton()->getLabel()->getText(); }
    /// The buy buttons' counts, column by column (-1: a column without one).
    static std::vector<int> buyCounts(const Info& info) {
        std::vector<int> counts;
        for (const auto& col : info.getIngredientsGrid()->getChildren()) {
            // -1 stays when no buy button is found, which keeps "no button" apart from a button
            // whose count is 0.
            int count = -1;
            // The static cast relies on each grid column being a GUIFrame; with two buy buttons in
            // a column, the later one's count would win.
            for (const auto& child : std::static_pointer_cast<GUIFrame>(col)->getChildren())
                if (auto buy = std::dynamic_pointer_cast<Gui::Item::VariantButton::VariantButtonFrame>(child))
                    count = buy->getCount();
            counts.push_back(count);
        }
        return counts;
    }
    // Kept in the fixture and not in show(), so the address given to the panel stays valid after
    // show() returns.
    std::vector<const RecipeIngredient*> m_ingredients;
};

TEST_F(CraftInfo, WithoutARecipeOnlyTheHintShows) {
    auto info = std::make_shared<Info>();
    info->init();
    info->setSize(800, 700);
    EXPECT_TRUE(info->getHintFrame()->isVisible());
    EXPECT_FALSE(info->getContentFrame()->isVisible());
    // A valid recipe with a null ingredient list still counts as no recipe, so the hint stays.
    info->setRecipe(world->getRecipe(kPotionRecipe), nullptr, false);
    EXPECT_TRUE(info->getHintFrame()->isVisible());
}

TEST_F(CraftInfo, TheSchemeStateFollowsTheRecordAndTheItemsHeld) {
    auto info = show(kRingRecipe, true);
    EXPECT_EQ(info->getSchemeStateLabel()->getText(), "Нажмите, чтобы получить схему");
    EXPECT_EQ(info->getSchemeCell()->getCount(), 0);
    EXPECT_FALSE(info->getButtonArea()->isVisible());
    // The scheme is held under "chest" and not in the default place, and the cell must count it
    // all the same.
    hold(kRingScheme, 1, "chest");
    info = show(kRingRecipe, true);
    EXPECT_EQ(info->getSchemeStateLabel()->getText(), "Схема получена, нажмите чтобы изучить");
    EXPECT_EQ(info->getSchemeCell()->getCount(), 1);
    // The learned state wins over the held item: the test leaves the scheme where it is, yet the
    // text moves on and the button area appears.
    learn(kRingRecipe);
    info = show(kRingRecipe, true);
    EXPECT_EQ(info->getSchemeStateLabel()->getText(), "Схема изучена");
    EXPECT_TRUE(info->getButtonArea()->isVisible());
}

TEST_F(CraftInfo, TheResultCountShowsFromTwo) {
    struct Case {
        int count;
        bool visible;
        int shown;
    };
    // A result count of 0 is shown as 1, just as a count of 1 is; 3 is the case that keeps its own
    // number.
    for (const Case& c : {Case{0, false, 1}, Case{1, false, 1}, Case{3, true, 3}}) {
        AmfLongMap<Recipe> recipes;
        recipes[kPotionRecipe] = recipe(kPotionRecipe, kAlchemist, kPotion, c.count, 0, 1, 20, 30, kPotionScheme);
        // The whole recipe map is replaced for each case, so show() has to look the recipe up
        // afterwards.
        world->setRecipes(std::move(recipes));
        auto info = show(kPotionRecipe);
        EXPECT_EQ(info->getResultCell()->getCount(), c.shown) << c.count;
    }
}

TEST_F(CraftInfo, ShortIngredientsGreyTheButtonAndTheBuyButtonCountsTheMissingUnits) {
    learn(kBladeRecipe);
    hold(kIngot, 2);
    auto info = show(kBladeRecipe);
    // Opacity is only the look; interactivity is checked as well, because a grey button could
    // still take clicks.
    EXPECT_EQ(info->getActionButton()->getOpacity(), 127);
    EXPECT_FALSE(info->getActionButton()->isInteractive());
    // Two ingots held and three missing means that the blade takes five.
    EXPECT_EQ(buyCounts(*info), std::vector<int>{3});
    // Emptied so that the seven ingots below are the entire stock.
    user()->getBag().clear();
    hold(kIngot, 7);
    info = show(kBladeRecipe);
    EXPECT_EQ(info->getActionButton()->getOpacity(), 255);
    EXPECT_TRUE(info->getActionButton()->isInteractive());
    // Seven held against five needed gives 0 and not -2, and the column keeps its button.
    EXPECT_EQ(buyCounts(*info), std::vector<int>{0});
    info->clickAction();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "useRecipe");
    EXPECT_EQ(sent[0].get("id").toInt(), kBladeRecipe);
}

TEST_F(CraftInfo, AnUnlearnedRecipeHasNoBuyButtons) {
    auto info = show(kBladeRecipe);
    // The single column is there, but it reads -1: no button at all, rather than one with nothing
    // to buy.
    EXPECT_EQ(buyCounts(*info), std::vector<int>{-1});
}

TEST_F(CraftInfo, TheButtonReadsThePriceInItsMoney) {
    learn(kPotionRecipe);
    learn(kRingRecipe);
    auto free = show(kPotionRecipe);
    EXPECT_EQ(buttonText(*free), "Создать предмет");
    EXPECT_FALSE(free->getButtonMoney()->isVisible());
    auto real = show(kRingRecipe);
    // The trailing space separates the text from the money widget that follows it.
    EXPECT_EQ(buttonText(*real), "Создать предмет за ");
    EXPECT_TRUE(real->getButtonMoney()->isVisible());
    EXPECT_GE(real->getActionButton()->getWidth(), Gui::Units::S(520.f));
}

TEST_F(CraftInfo, ARunningCreationOffersTheEarlyFinishAndAsksFirst) {
    // The fixture's clock stands at 1000, so this creation has 15 s left; the final 0 means no
    // cooldown.
    learn(kPotionRecipe, 1000.0 + 15, 0);
    auto info = show(kPotionRecipe);
    EXPECT_EQ(buttonText(*info), "Завершить создание предмета за ");
    EXPECT_TRUE(info->getActionButton()->isVisible());
    info->clickAction();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Создание предмета");
    ASSERT_EQ(alerts[0].buttons.size(), 2u);
    EXPECT_EQ(alerts[0].buttons.front().text, "Создать");
    EXPECT_EQ(alerts[0].buttons.back().text, "Отмена");
    // The click alone must send nothing: the command goes out from the callback of the confirming
    // button, called by hand below.
    EXPECT_TRUE(sent.empty());
    alerts[0].buttons.front().callback();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "finishRecipe");
    EXPECT_EQ(sent[0].get("id").toInt(), kPotionRecipe);
}

TEST_F(CraftInfo, TimeTexts) {
    // Leading zero units are dropped, but zeros after a larger unit stay, as 3600 shows. 3725 is 1
    // * 3600 + 2 * 60 + 5.
    const std::pair<int, const char*> cases[] = {
        {3725, "1 ч. 2 м. 5 с."}, {65, "1 м. 5 с."}, {5, "5 с."}, {3600, "1 ч. 0 м. 0 с."}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Info::timeText(seconds), text) << seconds;
}

TEST_F(CraftInfo, TheCountdownRisesForACreationAndFallsForACooldown) {
    // Blade: creation and cooldown of 100 s, 25 s left of each.
    learn(kBladeRecipe, 1025.0, 0);
    auto info = show(kBladeRecipe);
    info->refreshCountdown();
    EXPECT_EQ(info->getCountdownLine(), "Предмет создается. До завершения осталось: 25 с.");
    // A creation fills the bar with the time passed: (100 - 25) / 100 gives 75.
    EXPECT_EQ(info->getProgressBar()->getPercent(), 75);
    // The same record now has no creation running, only a cooldown that ends at 1025.
    learn(kBladeRecipe, 0, 1025.0);
    info = show(kBladeRecipe);
    EXPECT_FALSE(info->getActionButton()->isVisible());
    info->refreshCountdown();
    EXPECT_EQ(info->getCountdownLine(), "Возможность создания будет доступна через: 25 с.");
    // A cooldown shows the time left instead, 25 / 100, so the bar falls as it runs out.
    EXPECT_EQ(info->getProgressBar()->getPercent(), 25);
    EXPECT_TRUE(info->getCountdownFrame()->isVisible());
}

TEST_F(CraftInfo, TheLastSecondWaitsForTheServerWithoutButtonOrBar) {
    // Only 0.4 s remain, less than a whole second, so the panel asks to wait instead of showing
    // zero seconds or offering an early finish.
    learn(kBladeRecipe, 1000.4, 0);
    auto info = show(kBladeRecipe);
    info->refreshCountdown();
    EXPECT_EQ(info->getCountdownLine(), "Подождите обновления данных.");
    EXPECT_FALSE(info->getActionButton()->isVisible());
    EXPECT_FALSE(info->getProgressBar()->isVisible());
    EXPECT_FALSE(info->hasAction());
}

TEST_F(CraftInfo, ACountdownLongerThanTheRecipeIsHidden) {
    // 150 s left of a 100 s creation: hidden rather than shown out of range.
    learn(kBladeRecipe, 1150.0, 0);
    auto info = show(kBladeRecipe);
    info->refreshCountdown();
    EXPECT_FALSE(info->getCountdownFrame()->isVisible());
}

}  // namespace
}  // namespace qm::test
