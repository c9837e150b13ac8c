// The effects list of a fighter: cells on the strip in step with the effects pushed, removed (66)
// and changed (67), observers told in id order within each push, held weakly and at most once.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/BusEventIds.h"
#include "modules/buffs/GUIBuffFrame.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight_screen/GUIEffectsList.h"
#include "records/AmfContainers.h"
#include "records/ItemTpl.h"
#include "tests/support/world/FightSeam.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include "world/World.h"

namespace qm::test {
namespace {

// Pushes the effects of seamed fighters into a GUIEffectsList and compares three results: the
// cells on the strip, the effects the list holds and the calls an observer recorded. The fixture
// makes a new strip, list and observer for each test, after the item templates are in World. Later
// changes come as bus events dispatched on the effect objects themselves, which is how the list
// learns of them. A recorded call is a kind and an effect id, so comparing the whole vector checks
// order and number at once.
struct Observer final : GUIEffectsListListener {
    void onEffectAdded(const FightEffectVO* effect) override { calls.push_back({"added", effect->getId()}); }
    void onEffectRemoved(const FightEffectVO* effect) override { calls.push_back({"removed", effect->getId()}); }
    void onEffectChanged(const FightEffectVO* effect) override { calls.push_back({"changed", effect->getId()}); }
    std::vector<std::pair<std::string, int>> calls;
};
using Calls = std::vector<std::pair<std::string, int>>;

class EffectsListTest : public MainScreenToolkitTest {
protected:
    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        // operator[] creates each template on first use. The ids match those the tests give their
        // effects, so each effect with a non-zero template finds a picture.
        AmfLongMap<ItemTpl> tpls;
        for (int id : {9120, 9121, 9122, 9123}) {
            tpls[id].m_fields.setInt(0, id);
            tpls[id].m_fields[21] = std::string("test_red.png");  // "picture"
        }
        // World is a singleton that outlives the test, so TearDown puts an empty map back.
        World::getInstance()->setItemTpls(std::move(tpls));
        strip = GUIBuffFrame::createFramedRow("static/data/gui/toppanel/buff_frame.png", 2);
        list = GUIEffectsList::create(strip);
        observer = std::make_shared<Observer>();
        // The list holds its observers weakly, so this member is what keeps the observer alive.
        list->addListener(observer);
    }
    void TearDown() override {
        // The list goes before the strip it was created on, and both go before the templates are
        // emptied.
        list.reset();
        strip.reset();
        World::getInstance()->setItemTpls(AmfLongMap<ItemTpl>());
        MainScreenToolkitTest::TearDown();
    }
    /// Effects (id, item template) on the fighter of the id, added to the fight.
    std::shared_ptr<FightUserVO> fighterWith(int persId, std::initializer_list<std::pair<int, int>> effects) {
        auto fighter = seam.addFighter(persId, 10, 10, 10, 10);
        // The records are filled as plain values. A test that wants to raise an event gets the
        // effect back with findEffect, since the list follows the fighter's own object.
        std::vector<FightEffectVO> records;
        for (const auto& [id, tpl] : effects) {
            FightEffectVO effect;
            effect.setId(id);
            effect.setItemTplId(tpl);
            effect.setTargetId(persId);
            records.push_back(effect);
        }
        fighter->setEffects(records);
        return fighter;
    }

    // Declared before the strip, list and observer, so it is destroyed after them.
    FightSeam seam;
    std::shared_ptr<GUIBuffFrame> strip;
    std::shared_ptr<GUIEffectsList> list;
    std::shared_ptr<Observer> observer;
};

TEST_F(EffectsListTest, PushesFillTheStripAndTellTheObserversInIdOrder) {
    // The ids are given as 12, 5, 9, 7, so the recorded order 5, 9, 12 cannot come from the order
    // of insertion. Effect 7 has template 0, which leaves three cells for four effects.
    auto fighter = fighterWith(3, {{12, 9120}, {5, 9121}, {9, 9122}, {7, 0}});
    list->showEffects(fighter->getEffects(), true);
    EXPECT_EQ(strip->getBuffCount(), 3) << "the effect without item template is passed over";
    // A fourth effect: the fighter passes all its effects again, without reset.
    FightEffectVO fourth;
    fourth.setId(20);
    fourth.setItemTplId(9123);
    fourth.setTargetId(3);
    fighter->getFightEffects().insertEffect(std::make_shared<FightEffectVO>(fourth));
    // This push repeats the three known effects: observers hear 3 + 4 = 7 additions while the
    // strip only grows from 3 cells to 4. An observer has to cope with an addition it has already
    // heard.
    list->showEffects(fighter->getEffects(), false);
    EXPECT_EQ(strip->getBuffCount(), 4);
    EXPECT_EQ(list->getEffects().size(), 4u);
    EXPECT_EQ(observer->calls, (Calls{{"added", 5}, {"added", 9}, {"added", 12},
                                      {"added", 5}, {"added", 9}, {"added", 12}, {"added", 20}}));
    // The passed-over effect reaches nobody.
    observer->calls.clear();
    fighter->getFightEffects().findEffect(7)->dispatch(BusEvent::kFightEffectDropped, {});
    EXPECT_TRUE(observer->calls.empty());
}

TEST_F(EffectsListTest, ARemovedEffectLeavesAndIsNoLongerFollowed) {
    auto fighter = fighterWith(3, {{5, 9121}, {9, 9122}});
    list->showEffects(fighter->getEffects(), true);
    // Taken before the drop, so that the test can still dispatch on the effect once the list has
    // let it go.
    auto removed = fighter->getFightEffects().findEffect(5);
    observer->calls.clear();
    removed->dispatch(BusEvent::kFightEffectDropped, {});
    EXPECT_EQ(strip->getBuffCount(), 1);
    EXPECT_FALSE(list->shows(5));
    EXPECT_EQ(observer->calls, (Calls{{"removed", 5}}));
    // Neither a refresh nor a second drop may be heard now, so the record stays at one call.
    removed->dispatch(BusEvent::kFightEffectRefreshed, {});
    removed->dispatch(BusEvent::kFightEffectDropped, {});
    EXPECT_EQ(observer->calls.size(), 1u) << "the list left the effect";
    // A change of a shown effect updates its cell and reaches the observers.
    fighter->getFightEffects().findEffect(9)->dispatch(BusEvent::kFightEffectRefreshed, {});
    EXPECT_EQ(observer->calls.back(), (std::pair<std::string, int>{"changed", 9}));
    EXPECT_EQ(strip->getBuffCount(), 1);
}

TEST_F(EffectsListTest, WithoutAStripChangesReachNobodyButAdditionsDo) {
    auto bare = GUIEffectsList::create(nullptr);
    auto other = std::make_shared<Observer>();
    bare->addListener(other);
    auto fighter = fighterWith(3, {{5, 9121}});
    bare->showEffects(fighter->getEffects(), true);
    fighter->getFightEffects().findEffect(5)->dispatch(BusEvent::kFightEffectRefreshed, {});
    bare->onRoundChanged(4);
    // The refresh and the round change both pass without a strip and leave only the addition on
    // record.
    EXPECT_EQ(other->calls, (Calls{{"added", 5}}));
    fighter->getFightEffects().findEffect(5)->dispatch(BusEvent::kFightEffectDropped, {});
    EXPECT_EQ(other->calls.back(), (std::pair<std::string, int>{"removed", 5}));
}

TEST_F(EffectsListTest, AResetForgetsTheEffectsOfAFighterThatLeftSilently) {
    auto stays = fighterWith(3, {{5, 9121}});
    auto leaves = fighterWith(4, {{8, 9122}});
    list->showEffects(stays->getEffects(), true);
    // Without reset the second fighter's effect joins the first one's: 1 + 1 = 2 cells.
    list->showEffects(leaves->getEffects(), false);
    EXPECT_EQ(strip->getBuffCount(), 2);
    // The local pointer keeps fighter 4 alive, but the model no longer has it among its users. The
    // reset below takes effect 8 off the strip without a call, so an observer cannot count on one
    // removal for each addition.
    FightModel::getInstance()->getUsers().removeUser(4);
    observer->calls.clear();
    list->showEffects({}, true);
    EXPECT_EQ(strip->getBuffCount(), 0);
    EXPECT_TRUE(list->getEffects().empty());
    EXPECT_EQ(observer->calls, (Calls{{"removed", 5}}));
    // The list no longer follows the effect of the fighter that stayed.
    stays->getFightEffects().findEffect(5)->dispatch(BusEvent::kFightEffectDropped, {});
    EXPECT_EQ(observer->calls.size(), 1u);
}

TEST_F(EffectsListTest, ObserversAreHeldOnceAndWeakly) {
    list->addListener(observer);  // a second time
    auto passing = std::make_shared<Observer>();
    list->addListener(passing);
    // The observer dies while registered. Its entry still counts, which makes two with the
    // fixture's observer.
    passing.reset();
    auto fighter = fighterWith(3, {{5, 9121}});
    list->showEffects(fighter->getEffects(), true);
    EXPECT_EQ(observer->calls, (Calls{{"added", 5}})) << "called once, the expired one skipped";
    EXPECT_EQ(list->getListenerCount(), 2u) << "the expired entry stays until the next registration";
    // Registering again sweeps out the expired entry and does not add the known observer twice, so
    // 2 becomes 1.
    list->addListener(observer);
    EXPECT_EQ(list->getListenerCount(), 1u);
    list->removeListener(observer);
    fighter->getFightEffects().findEffect(5)->dispatch(BusEvent::kFightEffectDropped, {});
    EXPECT_EQ(observer->calls.size(), 1u);
}

}  // namespace
}  // namespace qm::test
