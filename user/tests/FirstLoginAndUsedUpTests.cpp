/*
 * Tests two checks of the user model: the very first login, which stores a flag and links forced
 * item templates found in the bag, and the offer shown when an item is used up. The first half
 * feeds checkVeryFirstLogin() with stored values and reads the messages in sent, the user data and
 * the bus counts. The second half builds a small store in World, calls offerUsedUpItem() and reads
 * the notifications. An offer depends on store, fight model, screen state, global settings and
 * battleground together, so the tests set up each of these.
 */
#include <gtest/gtest.h>

#include <memory>

#include "modules/fight/model/FightModel.h"
#include "modules/notifications/NotificationKinds.h"
#include "user/ItemTplFields.h"
#include "user/tests/UserModelFixture.h"

namespace {

using core::Amf;
using qm::test::object;

// ---- the very first login ---------------------------------------------------------------------

class FirstLoginTest : public qm::test::UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        data().m_level = 1;
        AmfLongMap<int> forced;
        forced[1] = 501;
        forced[2] = 502;
        setSettings({{53, forced}});
        setItemTpls({{501, {}}, {502, {}}, {503, {}}});
    }
};

TEST_F(FirstLoginTest, FirstLoginStoresItsFlagAndLinksTheForcedTemplatesOnce) {
    addToBag(item("a", 501, places({{"bag", 1}})));
    user()->checkVeryFirstLogin({});
    flush();
    EXPECT_TRUE(data().m_veryFirstLogin);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "storeCustomData");
    EXPECT_EQ(sent[0].get("key").toString(), "veryFirstLogin");
    // The same text is the "stored false" row of the next test: once stored, it ends the check at
    // a later login.
    EXPECT_EQ(sent[0].get("val").toString(), "Ag==");
    EXPECT_EQ(sent[1].get("key").toString(), "linkedArticles");
    EXPECT_EQ(qm::test::encodeAmf(storedValue(sent[1])), qm::test::encodeAmf(object({{"0", 501}})));
    EXPECT_EQ(data().m_linkedArticles, std::vector<int>{501});
    EXPECT_EQ(bus->count(BusEvent::kLinkedListsChanged), 1u);

    // Once per user model: a second check stores the flag again but links nothing more.
    sent.clear();
    // 502 is forced and now owned, in the belt, and the stored true lets the check go on; only the
    // once-per-model rule keeps it from being linked.
    addToBag(item("b", 502, places({{"belt", 1}})));
    user()->checkVeryFirstLogin({{"veryFirstLogin", base64Of(Amf(true))}});
    flush();
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(data().m_linkedArticles, std::vector<int>{501});
    EXPECT_EQ(bus->count(BusEvent::kLinkedListsChanged), 1u);
}

TEST_F(FirstLoginTest, ProgressStoredFalseOrUnreadableValuesEndTheCheck) {
    // Owning 501 gives each row something to link, so an empty link list proves that the check
    // stopped.
    addToBag(item("a", 501, places({{"bag", 1}})));
    struct Case {
        const char* title;
        int exp, honor, honor2;
        std::map<std::string, std::string> stored;
        std::size_t sentCount;
    };
    // Progress with nothing stored still sends the flag, so one message goes out. A stored value
    // that is false or cannot be read ends the check before anything is sent.
    const Case cases[] = {
        {"experience", 5, 0, 0, {}, 1},
        {"honor", 0, 1, 0, {}, 1},
        {"second honor", 0, 0, 1, {}, 1},
        {"stored false", 0, 0, 0, {{"veryFirstLogin", "Ag=="}}, 0},
        {"not AMF3", 0, 0, 0, {{"veryFirstLogin", "/w=="}}, 0},
        {"no bytes", 0, 0, 0, {{"veryFirstLogin", ""}}, 0},
    };
    for (const Case& c : cases) {
        sent.clear();
        data().m_exp = c.exp;
        data().m_honor = c.honor;
        data().m_honor2 = c.honor2;
        // Set to true beforehand, so that the check must write false itself and not merely leave a
        // default.
        data().m_veryFirstLogin = true;
        user()->checkVeryFirstLogin(c.stored);
        flush();
        EXPECT_FALSE(data().m_veryFirstLogin) << c.title;
        EXPECT_EQ(sent.size(), c.sentCount) << c.title;
        if (c.sentCount) {
            EXPECT_EQ(sent[0].get("key").toString(), "veryFirstLogin") << c.title;
        }
        EXPECT_TRUE(data().m_linkedArticles.empty()) << c.title;
        EXPECT_FALSE(data().m_forcedLinksApplied) << c.title;
    }
    EXPECT_EQ(bus->count(BusEvent::kLinkedListsChanged), 0u);
}

TEST_F(FirstLoginTest, ABagWithoutForcedTemplatesStoresNoLinks) {
    addToBag(item("c", 503, places({{"bag", 1}})));
    user()->checkVeryFirstLogin({});
    flush();
    EXPECT_TRUE(data().m_veryFirstLogin);
    EXPECT_EQ(sent.size(), 1u);  // the flag only
    EXPECT_TRUE(data().m_linkedArticles.empty());
    EXPECT_EQ(bus->count(BusEvent::kLinkedListsChanged), 0u);

    // Templates already linked are not added twice; the existing set is stored again.
    UserVO fresh;
    // A new user model is used because linking is done once per model, and the fixture's own has
    // already been through the check.
    fresh.getData().m_level = 1;
    fresh.getData().m_linkedArticles = {501};
    fresh.getBag().addItem(ItemData(item("a", 501, places({{"bag", 1}}))));
    sent.clear();
    fresh.checkVeryFirstLogin({});
    EXPECT_EQ(fresh.getData().m_linkedArticles, std::vector<int>{501});
    // Messages are in sent as soon as the call returns; no flush() is needed for them.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].get("key").toString(), "linkedArticles");
}

// ---- the used-up item offer -------------------------------------------------------------------

/// Template 10 is sold in the global store (npc 900), 20 is a belt item sold there, 30 only as
/// its pack 31, 40 nowhere; the store closes while the attribute "storeClosed" is non-zero.
class UsedUpOfferTest : public qm::test::UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        setSettings({{8, 900}});
        setItemTpls({{10, {}},
                     {20, {{ItemTplField::kToBelt, true}}},
                     {30, {{ItemTplField::kPackItemTplId, 31}}},
                     {31, {}},
                     {40, {}}});
        AmfLongMap<NpcItem> offers;
        int id = 0;
        for (int tpl : {10, 20, 31}) {
            NpcItem& offer = offers[++id];
            offer.m_fields.setInt(0, id);
            offer.m_fields.setInt(1, 900);
            offer.m_fields.setInt(2, tpl);
        }
        World* world = World::getInstance();
        world->setNpcItems(std::move(offers));
        // The index has to be renewed after each change of the offers, which is why TearDown()
        // repeats this pair of calls.
        world->indexNpcItems();
        AmfLongMap<Npc> npcs;
        npcs[900].m_fields[13] = std::string("storeClosed");
        world->setNpcs(std::move(npcs));
        data().m_globalSettings = object({{"dropAutoUseItem", true}});
        // 20 is left out, so that it can only be offered as a belt item.
        data().m_autoUseItemTpls = {{0, 10}, {1, 30}, {2, 40}};
    }
    void TearDown() override {
        FightModel::getInstance()->reset();
        World* world = World::getInstance();
        world->setNpcItems(AmfLongMap<NpcItem>());
        world->indexNpcItems();
        world->setNpcs(AmfLongMap<Npc>());
        World::getInstance()->setBgPhases(AmfLongMap<BgPhase>());
        UserModelFixture::TearDown();
    }
    std::vector<std::shared_ptr<Modules::Notifications::OutForItem::ItemFrame>> offers() {
        std::vector<std::shared_ptr<Modules::Notifications::OutForItem::ItemFrame>> out;
        for (const auto& n : notifications())
            if (auto o = std::dynamic_pointer_cast<Modules::Notifications::OutForItem::ItemFrame>(n))
                out.push_back(o);
        return out;
    }
    /// Offers the item of the template afresh and tells whether one offer is listed.
    bool offered(int tpl) {
        // offers() returns its own vector, so removing notifications does not disturb the loop.
        // Without this step an offer from an earlier call would be counted again.
        for (const auto& o : offers()) gui->getNotifications()->removeItem(o);
        const ItemData used(item("u" + std::to_string(tpl), tpl, places({{"bag", 0}})));
        user()->offerUsedUpItem(&used);
        const auto listed = offers();
        // For 30 the offer still names template 30, although the store sells it as pack 31.
        return listed.size() == 1 && listed[0]->getItem().getItemTplId() == tpl;
    }
    // Touches only the fight model; the caller sets the main screen's state, because a fight
    // running off screen is a case of its own. Counts are keyed by the template id as text.
    static void enterFight(int tpl, int count) {
        FightModel::getInstance()->setActive(true);
        FightModel::getInstance()->setOwnFighterItems({{std::to_string(tpl), count}});
    }
};

TEST_F(UsedUpOfferTest, OfferRules) {
    EXPECT_TRUE(offered(10));   // auto-use, out of a fight, in the store
    EXPECT_TRUE(offered(30));   // sold as its pack
    EXPECT_FALSE(offered(40));  // not sold
    EXPECT_FALSE(offered(20));  // belt item, not auto-use, out of a fight

    // A fight runs but the main screen is not in it: the auto-use item waits.
    FightModel::getInstance()->setActive(true);
    EXPECT_FALSE(offered(10));
    gui->setState(MainGUI::kStateFight);
    enterFight(10, 0);
    EXPECT_FALSE(offered(10));  // the fighter has none left
    enterFight(10, 2);
    EXPECT_TRUE(offered(10));
    enterFight(20, 1);
    EXPECT_TRUE(offered(20));  // a belt item in the fight
    gui->setState(4);
    FightModel::getInstance()->reset();

    // The attribute's name comes from field 13 of npc 900; 1 closes the store and 0 opens it
    // again.
    data().m_attrs["storeClosed"] = 1;
    EXPECT_FALSE(offered(10));
    data().m_attrs["storeClosed"] = 0;
    EXPECT_TRUE(offered(10));

    data().m_globalSettings = object({{"other", true}});
    EXPECT_FALSE(offered(10));
    data().m_globalSettings = object({{"dropAutoUseItem", true}});

    // In the well-fight battleground nothing is offered.
    AmfLongMap<BgPhase> phases;
    phases[1].m_fields[3] = std::string("wellFightPanel");
    World::getInstance()->setBgPhases(std::move(phases));
    // phaseId 1 leads to the phase just stored. The battleground is emptied again afterwards, so
    // that the last check fails for its missing template and not for this rule.
    data().m_battleground = BgVO(object({{"phaseId", 1}}));
    EXPECT_FALSE(offered(10));
    data().m_battleground = BgVO();

    // A null item or one without a template offers nothing.
    user()->offerUsedUpItem(nullptr);
    EXPECT_FALSE(offered(99));
}

TEST_F(UsedUpOfferTest, ASecondOfferReplacesTheFirstAndTellsBeltAndChest) {
    const ItemData used(item("u", 20, places({{"bag", 0}})));
    gui->setState(MainGUI::kStateFight);
    enterFight(20, 1);
    user()->offerUsedUpItem(&used);
    // Offering the same item again leaves one entry; the different item offered later is added
    // beside it, giving two in the order of the offers.
    user()->offerUsedUpItem(&used);
    const ItemData other(item("o", 10, places({{"bag", 0}})));
    // The fighter must now hold 10, as an auto-use item is offered in a fight only while some are
    // left.
    enterFight(10, 1);
    user()->offerUsedUpItem(&other);
    const auto listed = offers();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]->getItem().getItemTplId(), 20);
    EXPECT_TRUE(listed[0]->getFirst());    // belt item
    EXPECT_FALSE(listed[0]->getSecond());  // in no chest
    EXPECT_EQ(listed[1]->getItem().getItemTplId(), 10);
    EXPECT_FALSE(listed[1]->getFirst());
}

}  // namespace
