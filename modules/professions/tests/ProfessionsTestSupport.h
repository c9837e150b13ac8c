/*
 * Puts the shared singletons (World and its user, CommandSender, Platform, MainGUI) into a known
 * state before a test and takes that back afterwards. SetUp installs the recorders and the
 * session, fills World table by table through store, sets the time and delivers the queued events.
 * Tests then change the player with the static helpers, which write straight into the user's data,
 * and read what was sent, opened or alerted from the vectors. A derived fixture runs this SetUp
 * before adding its own tables, and this TearDown after undoing its own changes.
 */
#pragma once
// The professions tests' fixture: the toolkit's display context with the "profs" (the gathering
// "Травник", the crafting "Алхимик" order 1, "Кузнец" order 2, "Ювелир" order 3 and the
// administrator's "Мастер"), three recipes with their ingredients, the item templates, kinds and
// qualities, the "settings" (finish cost 3); the commands sent, the alerts shown and the URLs
// opened are recorded; each recipe lies in a top group of its own (its id times ten); the server time is set through a response. Every table and user field is
// reset after each test.

#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/Model.h"
#include "engine/platform/Platform.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/session/SessionDescriptor.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "records/ReputationRanks.h"
#include "records/Settings.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include "tests/support/world/RecordedAlerts.h"
#include "tests/support/world/RecordedCommands.h"
#include "tests/support/world/StaticStoreFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {

class ProfessionsTest : public MainScreenToolkitTest, protected StoredTables {
protected:
    // Ids and tab order differ on purpose of the data: Master has id 4 but order 0, so sorting by
    // id would put it after Smith, while sorting by order puts it before Alchemist.
    static constexpr int kHerbalist = 1, kAlchemist = 2, kSmith = 3, kJeweller = 5, kMaster = 4;
    static constexpr int kPotionRecipe = 1, kBladeRecipe = 2, kRingRecipe = 3;
    static constexpr int kHerb = 501, kFlask = 502, kPotion = 503, kIngot = 504, kBlade = 505, kRing = 506,
                         kPotionScheme = 511, kBladeScheme = 512, kRingScheme = 513;

    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        world = World::getInstance();
        keepSentCommands(sent);
        // The lambda holds `this`, so it must not stay in Platform longer than the fixture lives;
        // TearDown replaces it with nullptr.
        Platform::setUrlOpener([this](const std::string& url) { opened.push_back(url); });
        recordAlerts(alerts);
        // Links in the records are relative paths. They are opened under this domain, so `opened`
        // receives full addresses.
        auto session = std::make_unique<SessionDescriptor>();
        (*session)[SessionDescriptor::InfoDomain] = std::string("site.org");
        CommandSender::getInstance()->setSession(std::move(session));
        AmfLongMap<Prof> profs;
        profs[kHerbalist] = Prof(object({{"id", kHerbalist}, {"title", "Травник"}, {"type", "farm"}, {"order", 1}}));
        // The one profession with a link and a collectionId, which the title button test relies
        // on. Its order 1 equals the herbalist's, but the herbalist is of type "farm" and gets no
        // craft tab.
        profs[kAlchemist] = Prof(object({{"id", kAlchemist},
                                         {"title", "Алхимик"},
                                         {"type", "craft"},
                                         {"order", 1},
                                         {"link", "/wiki/alchemy"},
                                         {"collectionId", 7}}));
        profs[kSmith] = Prof(object({{"id", kSmith}, {"title", "Кузнец"}, {"type", "craft"}, {"order", 2}}));
        profs[kJeweller] = Prof(object({{"id", kJeweller}, {"title", "Ювелир"}, {"type", "craft"}, {"order", 3}}));
        profs[kMaster] =
            Prof(object({{"id", kMaster}, {"title", "Мастер"}, {"type", "craft"}, {"order", 0}, {"admin", true}}));
        store(&World::setProfs, std::move(profs));
        AmfLongMap<Recipe> recipes;
        // After id, profession and product come count, price, money type, process, cooldown and
        // scheme. This one yields three potions at price 0 with process 20 and cooldown 30; the
        // ring below is the case with money type 2 and cooldown 0.
        recipes[kPotionRecipe] = recipe(kPotionRecipe, kAlchemist, kPotion, 3, 0, 1, 20, 30, kPotionScheme);
        recipes[kBladeRecipe] = recipe(kBladeRecipe, kSmith, kBlade, 1, 50, 1, 100, 100, kBladeScheme);
        recipes[kRingRecipe] = recipe(kRingRecipe, kJeweller, kRing, 1, 2, 2, 30, 0, kRingScheme);
        store(&World::setRecipes, std::move(recipes));
        // One top group per recipe (its id times ten).
        AmfLongMap<RecipeGroup> groups;
        // The ids must equal the recipeGroupId that recipe() derives: recipe 2 points to group 20.
        // A fourth recipe would need a group 40 here.
        for (const auto& [id, title] : std::vector<std::pair<int, const char*>>{
                 {10, "Зелья"}, {20, "Клинки"}, {30, "Кольца"}})
            groups[id] = RecipeGroup(object({{"id", id}, {"title", title}, {"order", 1.0}, {"parentGroupId", 0}}));
        store(&World::setRecipeGroups, std::move(groups));
        AmfLongMap<RecipeIngredient> ingredients;
        // Stored in falling order: the window sorts each recipe's list.
        ingredients[1] = ingredient(1, kPotionRecipe, 2, kFlask, 1);
        ingredients[2] = ingredient(2, kPotionRecipe, 1, kHerb, 2);
        ingredients[3] = ingredient(3, kBladeRecipe, 1, kIngot, 5);
        // The herb is used by two recipes, 2 for the potion and 4 for the ring, so holding 3 herbs
        // covers the first amount and not the second.
        ingredients[4] = ingredient(4, kRingRecipe, 1, kHerb, 4);
        store(&World::setRecipeIngredients, std::move(ingredients));
        AmfLongMap<ItemTpl> tpls;
        for (const auto& [id, title, quality] : std::vector<std::tuple<int, const char*, int>>{
                 {kHerb, "Трава", 1}, {kFlask, "Флакон", 1}, {kPotion, "Зелье", 1}, {kIngot, "Слиток", 1},
                 {kBlade, "Клинок", 2}, {kRing, "Кольцо", 2}, {kPotionScheme, "Схема зелья", 1},
                 {kBladeScheme, "Схема клинка", 1}, {kRingScheme, "Схема кольца", 2}})
            tpls[id] = ItemTpl(object({{"id", id},
                                       {"title", title},
                                       {"kindId", 1},
                                       {"quality", quality},
                                       {"picture", "test_white.png"}}));
        store(&World::setItemTpls, std::move(tpls));
        AmfLongMap<ItemKind> kinds;
        // Has no groupId. ReputationBrowserTest depends on that for its item without a group.
        kinds[1] = ItemKind(object({{"id", 1}, {"title", "Эликсиры"}}));
        store(&World::setItemKinds, std::move(kinds));
        AmfLongMap<Quality> qualities;
        qualities[2] = Quality(object({{"id", 2}, {"title", "Редкое"}, {"color", "#3C78FF"}}));
        store(&World::setQualities, std::move(qualities));
        store(&World::setSettings, Settings(object({{"finishRecipeCost", 3}, {"globalStoreNpc", 9}})));
        setServerTime(1000.0);
        // The flush comes before the clear, so commands sent in answer to the set-up's own events
        // are dropped too and `sent` starts empty for the test.
        flush();
        sent.clear();
    }
    // Of the user's data only recipes, bag and the administrator flag are restored here. A test
    // that writes anything else, such as attributes or the clan id, has to put it back itself.
    void TearDown() override {
        resetStoredTables();
        auto& d = user()->getData();
        d.m_recipes.clear();
        d.m_bag.clear();
        d.m_admin = false;
        // Done while the session and the send sink are still in place, because it passes through
        // CommandSender and delivers events.
        setServerTime(0.0);
        MainGUI::setAlertObserver(nullptr);
        CommandSender::getInstance()->setSession(nullptr);
        Platform::setUrlOpener(nullptr);
        CommandSender::setSendSink(nullptr);
        // Delivers what is still queued before the toolkit goes down, so that no event of this
        // test reaches the next one.
        flush();
        MainScreenToolkitTest::TearDown();
    }

    static Recipe recipe(int id, int prof, int item, int count, int price, int moneyType, double process,
                         double cooldown, int scheme) {
        // Title and group come from the id: recipe 3 is "Рецепт 3" in group 30.
        return Recipe(object({{"id", id},
                              {"title", "Рецепт " + std::to_string(id)},
                              {"itemTplId", item},
                              {"itemCnt", count},
                              {"profId", prof},
                              {"recipeGroupId", id * 10},
                              {"price", price},
                              {"moneyType", moneyType},
                              {"process", process},
                              {"cooldown", cooldown},
                              {"description", "Не изучен"},
                              {"activatorTplId", scheme}}));
    }
    // Five ints in a row are easy to swap: ingredient(3, kBladeRecipe, 1, kIngot, 5) means record
    // 3, first in the blade's list, five ingots.
    static RecipeIngredient ingredient(int id, int recipeId, int order, int item, int amount) {
        return RecipeIngredient(object(
            {{"id", id}, {"recipeId", recipeId}, {"order", order}, {"itemTplId", item}, {"amount", amount}}));
    }

    /// The herbalist's reputation `rep` ("Травничество", counted in the attribute "rep<rep>") with
    /// its ranks 401 (from 100) and 402 (from 500).
    void storeHerbalistReputation(int rep) {
        // The table holds this single reputation; with rep 7 it counts in the attribute "rep7".
        // Nothing is flushed here, so a caller with a window already open must do that.
        AmfLongMap<Reputation> reputations;
        reputations[rep] = Reputation(
            object({{"id", rep}, {"title", "Травничество"}, {"attr", "rep" + std::to_string(rep)}}));
        store(&World::setReputations, std::move(reputations));
        core::Amf ranks = object({});
        ranks["401"] = object({{"id", 401}, {"title", "Ранг"}, {"attrValue", 100}, {"quality", 1}, {"reputationId", rep}});
        ranks["402"] = object({{"id", 402}, {"title", "Ранг"}, {"attrValue", 500}, {"quality", 2}, {"reputationId", rep}});
        store(&World::setReputationRanks, ReputationRanks::readFromAmf(ranks));
    }

    static void setServerTime(double time) {
        // The flush delivers every event waiting in Model, not just those of the time change,
        // which matters to a test that counts refreshes.
        CommandSender::getInstance()->onResponse(object({{"time", time}}));
        Model::getInstance()->flush();
    }
    /// The player learned the recipe; creation and cooldown end at those server times (0: none).
    static void learn(int recipeId, double process = 0, double cooldown = 0) {
        // Creates the record or overwrites the one there. With the fixture's time of 1000,
        // learn(kPotionRecipe, 1020) means a creation with 20 still to go. No event is posted
        // here.
        PropertyBag& record = user()->getData().m_recipes[recipeId];
        record.setInt(0, recipeId);
        record[1] = process;
        record[2] = cooldown;
    }
    static void hold(int itemTplId, int count, const std::string& place = "bag") {
        // The id joins template and place: 501 in the bag is "i501bag". The same template in
        // another place is therefore a separate item, while a repeated call for one place reuses
        // the id.
        const std::string id = "i" + std::to_string(itemTplId) + place;
        user()->getBag().addItem(
            ItemData(object({{"id", id}, {"itemTplId", itemTplId}, {"place", object({{place, count}})}})));
    }

    static UserVO* user() { return World::getInstance()->getUserVO(); }
    static void flush() { Model::getInstance()->flush(); }

    using Alert = RecordedAlert;
    World* world = nullptr;
    // GoogleTest makes a new fixture object for each test, so these vectors never carry entries
    // over.
    std::vector<core::Amf> sent;
    std::vector<std::string> opened;
    std::vector<Alert> alerts;
};

}  // namespace qm::test
