// Crafting and the farm seed window against the development server with the crafting kit: the
// professions window's tabs and money, the potion's recipe created and finished early for the
// double's real-money price, the smith's short recipe and the elixir's held scheme; the seed
// window of an empty point sowing, its locked fertilisers and the improvement's label, and the
// farmer's point asking before the double refuses the attack.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "devserver/content/WorldFacts.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUILabel.h"
#include "gui/ExpandList.h"
#include "gui/Tileset.h"
#include "gui/cells/GUICell.h"
#include "modules/professions/craft/CraftGroupRow.h"
#include "modules/professions/craft/CraftRecipeRow.h"
#include "modules/money/GUIMoneyLabel.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/location/FarmActions.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/professions/craft/CraftInfo.h"
#include "modules/professions/craft/ProfessionPages.h"
#include "modules/professions/craft/ProfessionsWindow.h"
#include "modules/professions/farm/FarmRequireItemCell.h"
#include "modules/professions/farm/FarmSeedWindow.h"
#include "tests/e2e/EndToEndFixture.h"
#include "user/UserFarmPointVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace crafting_e2e {
namespace {

namespace dc = qm::devcontent;
using Gui::Professions::Craft::Info;

class CraftingEndToEnd : public EndToEnd {
protected:
    std::vector<std::string> extraServerArguments() const override { return {"--kit=crafting"}; }

    static std::shared_ptr<MainGUI> gui() { return World::getInstance()->getMainGUI(); }
    static std::shared_ptr<Gui::Professions::Window> professions() {
        return gui() ? std::dynamic_pointer_cast<Gui::Professions::Window>(gui()->findChildByName("professions", true, false))
                     : nullptr;
    }
    static std::shared_ptr<GUIFarmSeedWindow> seedWindow() {
        return gui() ? std::dynamic_pointer_cast<GUIFarmSeedWindow>(gui()->findChildByName("farmSeedWindow", true, false))
                     : nullptr;
    }
    static std::shared_ptr<Gui::Professions::Craft::Page> page(int profId) {
        for (const auto& p : professions()->getCraftPages())
            if (p->getProf()->m_fields.getInt(0) == profId) return p;
        return nullptr;
    }
    static std::string buttonText(const Info& info) { return info.getButtonCaption(); }
    static int bagCount(int itemTplId) {
        return World::getInstance()->getUserVO()->getBag().countByTemplate(itemTplId, "bag");
    }
    struct Shown {
        std::string title, text;
        std::list<GUIAlertButtonWithTag> buttons;
    };
    std::vector<Shown> shown;
};

TEST_F(CraftingEndToEnd, ThePlayerCraftsFinishesEarlySowsAndIsAskedBeforeTakingAnothersPoint) {
    enterAsNewPlayer("crafter@example.org", "craft-pass-57", "Алхимица");
    if (HasFatalFailure()) return;
    MainGUI::setAlertObserver([&](const std::string& title, const std::string& text,
                                  const std::list<GUIAlertButtonWithTag>& buttons, bool, bool) {
        shown.push_back({title, text, buttons});
    });
    UserVO* user = World::getInstance()->getUserVO();

    // 1. The module opens the window: the gathering tab, then the two crafting ones; the money.
    Model::getInstance()->post(BusEvent::kOpenModule, {{"module", std::string("professions")}});
    ASSERT_TRUE(ticksUntil([] { return professions() && professions()->isOpen(); }));
    auto window = professions();
    const auto& sheet = window->getSheetIfBuilt();
    ASSERT_TRUE(sheet);
    std::vector<std::string> tabs;
    for (int i = 0; i < sheet->getPageCount(); ++i) tabs.push_back(sheet->getPage(i)->getTitle());
    EXPECT_EQ(tabs, (std::vector<std::string>{"Добывающие профессии", "Алхимик", "Кузнец"}));
    EXPECT_TRUE(window->getMoneyLabelIfBuilt());
    gui()->openProfessions(dc::kHealPotionItemTpl);
    ticksUntil([] { return false; }, std::chrono::seconds(1));
    auto alchemist = page(dc::kAlchemistProfId);
    ASSERT_EQ(sheet->getCurrentPage(), alchemist);
    auto info = alchemist->getInfo();
    ASSERT_EQ(info->getRecipe(), World::getInstance()->getRecipe(dc::kPotionRecipeId));
    EXPECT_EQ(info->getSchemeStateText(), "Схема изучена");
    EXPECT_EQ(info->getIngredientsGrid()->getChildren().size(), 2u);
    EXPECT_EQ(buttonText(*info), "Создать предмет");
    EXPECT_EQ(info->getActionButton()->getOpacity(), 255);

    // 2. Creating: the double takes the ingredients; the button offers the early finish.
    const int seeds = bagCount(dc::kFarmSeedItemTpl);
    info->clickAction();
    ASSERT_TRUE(ticksUntil([&] { return countOf("cmd useRecipe") > 0 && buttonText(*info) != "Создать предмет"; }))
        << testing::PrintToString(server.lines());
    EXPECT_NE(lastLineOf("cmd useRecipe").find(" ok "), std::string::npos) << lastLineOf("cmd useRecipe");
    EXPECT_NE(lastLineOf("cmd useRecipe").find("recipe 1"), std::string::npos);
    EXPECT_EQ(buttonText(*info), "Завершить создание предмета за ");
    ASSERT_TRUE(ticksUntil([&] { return info->getCountdownLine().rfind("Предмет создается.", 0) == 0; }));
    EXPECT_TRUE(info->getProgressBar()->isVisible());
    EXPECT_TRUE(ticksUntil([&] { return bagCount(dc::kFarmSeedItemTpl) == seeds - 1; }));

    // 3. The early finish, after its question: the double's price goes, the potions come.
    const int real = user->getMoneyOfType(2);
    info->clickAction();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Создание предмета");
    shown[0].buttons.front().callback();
    shown.clear();
    ASSERT_TRUE(ticksUntil([&] { return bagCount(dc::kHealPotionItemTpl) == 3; }))
        << testing::PrintToString(server.lines());
    EXPECT_NE(lastLineOf("cmd finishRecipe").find(" ok "), std::string::npos) << lastLineOf("cmd finishRecipe");
    ASSERT_TRUE(ticksUntil([&] { return user->getMoneyOfType(2) == real - dc::kFinishRecipeCost; }));
    ASSERT_TRUE(ticksUntil([&] {
        return info->getCountdownLine().rfind("Возможность создания будет доступна через:", 0) == 0;
    }));
    EXPECT_FALSE(info->getActionButton()->isVisible());

    // 4. The smith's blade: two of five ingots grey the button; the elixir's scheme is held.
    auto smith = page(dc::kSmithProfId);
    smith->selectRecipe(dc::kBladeRecipeId);
    sheet->selectPage(smith);
    ticksUntil([] { return false; }, std::chrono::seconds(1));
    EXPECT_EQ(smith->getInfo()->getActionButton()->getOpacity(), 127);
    EXPECT_EQ(buttonText(*smith->getInfo()), "Создать предмет за ");
    sheet->selectPage(alchemist);
    alchemist->selectRecipe(dc::kElixirRecipeId);
    alchemist->refresh();
    EXPECT_EQ(info->getSchemeStateText(), "Схема получена, нажмите чтобы изучить");
    EXPECT_FALSE(info->getButtonArea()->isVisible());
    window->close();

    // 5. The seed window of an empty point: "Исп." of the seed sows and closes the window.
    const FarmPoint* point = World::getInstance()->getFarmPoint(dc::kFarmPoints[0].id);
    ASSERT_TRUE(point);
    gui()->openFarmSeedWindow(*point);
    auto seeds2 = seedWindow();
    ASSERT_TRUE(seeds2 && seeds2->isOpen());
    EXPECT_EQ(seeds2->getSheet()->getPageCount(), 2);
    auto seedPage = std::dynamic_pointer_cast<GUISeedPage>(seeds2->getSheet()->getCurrentPage());
    ASSERT_TRUE(seedPage);
    auto firstCell = std::dynamic_pointer_cast<GUIFarmRequireItemCell>(seedPage->getLine()->getChildren().front());
    ASSERT_TRUE(firstCell && firstCell->holdsItem());
    firstCell->clickAction();
    ASSERT_TRUE(ticksUntil([&] { return countOf("cmd startFarming") == 1 && !seeds2->isOpen(); }));
    EXPECT_NE(lastLineOf("cmd startFarming").find(" ok "), std::string::npos) << lastLineOf("cmd startFarming");
    EXPECT_EQ(lastLineOf("cmd startFarming").find("attack"), std::string::npos);
    // The second point's improve tab: the fertilisers of the rank held are open; an improvement
    // the double records shows in the label, counting down.
    const FarmPoint* second = World::getInstance()->getFarmPoint(dc::kFarmPoints[1].id);
    requestImproveFarmPoint(second->m_fields.getInt(0), dc::kFarmImproveId);
    ASSERT_TRUE(ticksUntil([&] {
        auto r = user->findFarmPoint(dc::kFarmPoints[1].id);
        return r && r->getImproveTime() > 0;
    })) << testing::PrintToString(server.lines());
    gui()->openFarmSeedWindow(*second);
    seeds2->getSheet()->selectPage(seeds2->getSheet()->getPage(1));
    auto improvePage = std::dynamic_pointer_cast<GUIImprovePage>(seeds2->getSheet()->getCurrentPage());
    ASSERT_TRUE(improvePage);
    // The herbalism reputation of 600 holds a rank of quality 2: no fertiliser is above it.
    for (const auto& child : improvePage->getLine()->getChildren())
        EXPECT_FALSE(std::dynamic_pointer_cast<GUIFarmRequireItemCell>(child)->isLocked());
    const std::string label = improvePage->getShownText();
    auto improved = user->findFarmPoint(dc::kFarmPoints[1].id);
    EXPECT_EQ(label.rfind("Грядка удобрена: Удобрение (", 0), 0u)
        << label << " state " << improved->getState() << " improve " << improved->getImproveId() << " until "
        << improved->getImproveTime() << " now " << getServerTime();
    seeds2->close();

    // 6. The farmer's point: the question, then the double's refusal and nothing changes.
    ASSERT_TRUE(ticksUntil([&] { return user->findAreaFarmPoint(dc::kFarmerPointId) != nullptr; }))
        << testing::PrintToString(server.lines());
    const FarmPoint* farmer = World::getInstance()->getFarmPoint(dc::kFarmerPointId);
    ASSERT_TRUE(farmer);
    gui()->openFarmSeedWindow(*farmer);
    seedPage = std::dynamic_pointer_cast<GUISeedPage>(seeds2->getSheet()->getCurrentPage());
    firstCell = std::dynamic_pointer_cast<GUIFarmRequireItemCell>(seedPage->getLine()->getChildren().front());
    shown.clear();
    firstCell->clickAction();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Место добычи уже занято. Хотите атаковать?");
    shown[0].buttons.front().callback();
    shown.clear();
    ASSERT_TRUE(ticksUntil([&] { return countOf("cmd startFarming") == 2 && !seeds2->isOpen(); }));
    EXPECT_NE(lastLineOf("cmd startFarming").find(" error "), std::string::npos) << lastLineOf("cmd startFarming");
    EXPECT_NE(lastLineOf("cmd startFarming").find("attack"), std::string::npos);
    EXPECT_FALSE(user->findFarmPoint(dc::kFarmerPointId));
    MainGUI::setAlertObserver(nullptr);
}

// The alchemist's tab: the rank and progress of the double's reputation, the recipe tree by
// groups, the search at the next frame and the place kept across closing.
TEST_F(CraftingEndToEnd, TheAlchemistsTreeShowsTheRankSearchesAndKeepsItsPlace) {
    enterAsNewPlayer("treeist@example.org", "tree-pass-58", "Травница");
    if (HasFatalFailure()) return;
    MainGUI::setAlertObserver([&](const std::string& title, const std::string& text,
                                  const std::list<GUIAlertButtonWithTag>& buttons, bool, bool) {
        shown.push_back({title, text, buttons});
    });
    const std::size_t commandsBefore = server.lines().size();
    Model::getInstance()->post(BusEvent::kOpenModule, {{"module", std::string("professions")}});
    ASSERT_TRUE(ticksUntil([] { return professions() && professions()->isOpen(); }));
    auto window = professions();
    auto alchemist = page(dc::kAlchemistProfId);
    ASSERT_TRUE(alchemist);
    window->getSheetIfBuilt()->selectPage(alchemist);
    tick();

    // 1. The header: the second rank at 600 and 30 % of 2000 (labels
    // hold no font node here: the page keeps the rank text it set).
    ASSERT_TRUE(alchemist->getRankLabel());
    EXPECT_EQ(alchemist->getRankText(), " (Подмастерье алхимика)");
    EXPECT_TRUE(alchemist->getRankLabel()->isVisible());
    std::shared_ptr<GUIProgressBar> bar;
    std::shared_ptr<GUILabel> caption;
    for (const auto& child : alchemist->getHeader()->getChildren())
        if (auto frame = std::dynamic_pointer_cast<GUIFrame>(child))
            for (const auto& inner : frame->getChildren()) {
                if (auto b = std::dynamic_pointer_cast<GUIProgressBar>(inner)) bar = b;
                if (auto l = std::dynamic_pointer_cast<GUILabel>(inner)) caption = l;
            }
    ASSERT_TRUE(bar && caption);
    EXPECT_EQ(bar->getPercent(), 30);

    // 2. Top groups by "order"; the potions list the known recipes (the "hideMissing" one the
    // double taught among them) without the administrator's.
    auto& list = *alchemist->getList();
    auto groupIdOf = [](const std::shared_ptr<Gui::Expand::GroupItem::Frame>& row) {
        auto content = std::dynamic_pointer_cast<Gui::Professions::Craft::List::GroupItem>(row->getHeader());
        return content && content->getGroup() ? content->getGroup()->m_fields.getInt(0) : -1;
    };
    auto topGroups = [&] {
        std::vector<int> ids;
        for (int i = list.getGroupRange().second - 1; i >= 0; --i) ids.push_back(groupIdOf(list.getGroupAt(i)));
        return ids;
    };
    auto rowOf = [&](const Gui::Expand::List::Frame& l, int id) -> std::shared_ptr<Gui::Expand::GroupItem::Frame> {
        for (int i = 0; i < l.getGroupRange().second; ++i)
            if (groupIdOf(l.getGroupAt(i)) == id) return l.getGroupAt(i);
        return nullptr;
    };
    EXPECT_EQ(topGroups(), (std::vector<int>{dc::kElixirGroupId, dc::kBasicsGroupId, dc::kPotionGroupId}));
    auto potions = rowOf(list, dc::kPotionGroupId);
    ASSERT_TRUE(potions);
    list.expandGroup(potions);
    std::vector<int> rows;
    for (int i = 0; i < potions->getItemCount(); ++i)
        if (auto item = std::dynamic_pointer_cast<Gui::Professions::Craft::List::Item>(potions->getItemAt(i)->getContent()))
            rows.push_back(item->getRecipe()->m_fields.getInt(0));
    // Falling "order": 8, then the two of 7 in either order, then the potion's 1; the
    // administrator's potion and the untaught "hideMissing" one are absent.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows.front(), 92201);
    EXPECT_EQ(std::set<int>(rows.begin() + 1, rows.begin() + 3), (std::set<int>{92202, 92203}));
    EXPECT_EQ(rows.back(), dc::kPotionRecipeId);

    // 3. The search narrows the tree at the next frame; an empty text restores it.
    window->setFilterText("настой");
    tick();
    EXPECT_EQ(topGroups(), (std::vector<int>{dc::kBasicsGroupId}));
    window->setFilterText("");
    tick();
    EXPECT_EQ(topGroups().size(), 3u);

    // 4. The taught infusion three levels down; closing and opening come back to it.
    alchemist->selectRecipe(dc::kMintInfusionRecipeId);
    EXPECT_EQ(alchemist->getInfo()->getRecipe(), World::getInstance()->getRecipe(dc::kMintInfusionRecipeId));
    window->close();
    tick();
    Model::getInstance()->post(BusEvent::kOpenModule, {{"module", std::string("professions")}});
    ASSERT_TRUE(ticksUntil([] { return professions() && professions()->isOpen(); }));
    tick();
    EXPECT_EQ(window->getSheetIfBuilt()->getCurrentPage(), alchemist);
    EXPECT_EQ(alchemist->getInfo()->getRecipe(), World::getInstance()->getRecipe(dc::kMintInfusionRecipeId));

    // 5. The page sent nothing and nothing was refused.
    for (std::size_t i = commandsBefore; i < server.lines().size(); ++i) {
        EXPECT_EQ(server.lines()[i].find("Recipe"), std::string::npos) << server.lines()[i];
        EXPECT_EQ(server.lines()[i].find("error"), std::string::npos) << server.lines()[i];
    }
    EXPECT_TRUE(shown.empty());
    MainGUI::setAlertObserver(nullptr);
}

}  // namespace
}  // namespace crafting_e2e
}  // namespace qm::test
