/*
 * Tests the countdown that warns about items close to their expiry time. The tests put items into
 * the fixture's bag, hand them to an ExpirableItemsManager through trackItem() or rebuild(), and
 * drive update() with chosen frame lengths. A warning passes from the timers, keyed by item id, to
 * the pending map, keyed by template id, and then to the gui's notices. Pending notices wait for a
 * start delay, so tests of later ticks run ten frames first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "user/ExpirableItemsManager.h"
#include "user/tests/UserModelFixture.h"

namespace {

using core::Amf;

/// The server clock at 1000, item templates 5, 6 and 7, and the main screen's manager.
class ExpirableItemsTest : public qm::test::UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        setServerTime(1000);
        setItemTpls({{5, {}}, {6, {}}, {7, {}}});
    }
    // expireTime is an absolute server time: with the clock at 1000, a value of 1011 gives a timer
    // of 11.
    static Amf expiring(const std::string& id, int tpl, double expireTime) {
        Amf source = item(id, tpl, places({{"bag", 1}}));
        source["expireTime"] = Amf(expireTime);
        return source;
    }
    const ItemData* bagItem(const std::string& id) { return data().m_bag.findItem(id); }
    /// Runs frames of the given length.
    static void frames(ExpirableItemsManager& manager, int count, float dt = 0.016f) {
        for (int i = 0; i < count; ++i) manager.update(dt);
    }
};

TEST_F(ExpirableItemsTest, WarningIntervalIsTheSettingButAtLeastTenSeconds) {
    // A comparison with NaN is false, so whether a lower limit catches it depends on how the limit
    // is written; that row pins the result to 10. The empty value means the setting is absent.
    const std::pair<core::FieldValue, double> cases[] = {
        {5.0, 10.0}, {300.0, 300.0}, {std::nan(""), 10.0}, {core::FieldValue(), 10.0}};
    for (const auto& c : cases) {
        if (c.first.empty())
            setSettings({});
        else
            setSettings({{78, c.first}});
        EXPECT_EQ(ExpirableItemsManager().getWarnBefore(), c.second);
    }
}

TEST_F(ExpirableItemsTest, OnlyItemsWithMoreThanTheIntervalLeftAreTimed) {
    ExpirableItemsManager manager;
    addToBag(expiring("soon", 5, 1005));   // inside the interval
    addToBag(expiring("later", 6, 1010));  // exactly the interval
    addToBag(expiring("never", 7, 0));
    for (const char* id : {"soon", "later", "never"}) manager.trackItem(bagItem(id), true);
    manager.trackItem(nullptr, true);
    // Exactly ten seconds left still gets a timer, and the null item adds nothing.
    EXPECT_EQ(manager.getTimers(), (std::map<std::string, double>{{"later", 10.0}}));

    manager.rebuild();
    EXPECT_EQ(manager.getTimers(), (std::map<std::string, double>{{"later", 10.0}}));
    // Twenty frames of 0.016 take 0.32 s off the 10 s, so "later" falls to about 9.68 and also
    // outlasts the start delay.
    frames(manager, 20);
    EXPECT_EQ(gui->getExpiredItemNotices().count(5), 0u);  // "soon" never warns
    EXPECT_EQ(gui->getExpiredItemNotices().count(6), 1u);
}

TEST_F(ExpirableItemsTest, OfflineExpiredItemsWaitForTheStartDelay) {
    ExpirableItemsManager manager;
    PropertyBag unknown, first, second;
    unknown.setInt(0, 99);
    first.setInt(0, 7);
    second.setInt(0, 5);
    manager.addExpiredOffline({unknown, first, second});
    EXPECT_EQ(manager.getPending(), (std::map<int, double>{{5, 0.0}, {7, 0.0}}));
    // Nine frames (0.144 s) hold the notices back; the tenth (0.16 s) releases both at once,
    // unlike crossings, which are found one per tick.
    frames(manager, 9);
    EXPECT_TRUE(gui->getExpiredItemNotices().empty());
    frames(manager, 1);
    EXPECT_EQ(gui->getExpiredItemNotices(), (std::map<int, double>{{5, 0.0}, {7, 0.0}}));
    EXPECT_TRUE(manager.getPending().empty());
}

TEST_F(ExpirableItemsTest, CrossingsAreShownOneTickLaterOnePerTick) {
    ExpirableItemsManager manager;
    frames(manager, 10);  // past the start delay
    addToBag(expiring("a", 5, 1011));
    addToBag(expiring("b", 6, 1011));
    manager.rebuild();

    manager.update(0.5f);   // both 10.5
    manager.update(0.75f);  // "a" crosses (9.75), the visit ends: "b" stays at 10.5
    EXPECT_TRUE(gui->getExpiredItemNotices().empty());
    EXPECT_EQ(manager.getTimers(), (std::map<std::string, double>{{"b", 10.5}}));
    manager.update(0.75f);  // "a" shown; "b" crosses
    EXPECT_EQ(gui->getExpiredItemNotices().size(), 1u);
    // The notice carries the 9.75 s left at the crossing; the tick that shows it takes nothing
    // more off.
    EXPECT_NEAR(gui->getExpiredItemNotices().at(5), 9.75, 1e-6);
    manager.update(0.016f);
    EXPECT_EQ(gui->getExpiredItemNotices().size(), 2u);
    EXPECT_NEAR(gui->getExpiredItemNotices().at(6), 9.75, 1e-6);
    EXPECT_TRUE(manager.getTimers().empty());
}

TEST_F(ExpirableItemsTest, RemovingAnItemDropsItsPendingNoticeAndTheShownOne) {
    ExpirableItemsManager manager;
    frames(manager, 10);
    addToBag(expiring("a", 5, 1011));
    manager.rebuild();
    manager.update(1.5f);  // crosses: pending
    ASSERT_EQ(manager.getPending().count(5), 1u);
    // Shown by hand so that template 5 has a pending and a visible notice together, and one
    // trackItem() call must remove both.
    gui->showExpiredItemNotice(5, 3.0);
    manager.trackItem(bagItem("a"), false);
    EXPECT_TRUE(manager.getPending().empty());
    EXPECT_TRUE(gui->getExpiredItemNotices().empty());
    manager.update(0.016f);
    EXPECT_TRUE(gui->getExpiredItemNotices().empty());

    // A timer whose item left the bag without a call keeps running until the next rebuild.
    addToBag(expiring("b", 6, 1011));
    manager.rebuild();
    data().m_bag.clear();
    manager.update(1.5f);
    manager.update(1.0f);
    // 11 - 1.5 - 1.0 leaves 8.5: with its item gone from the bag, the timer runs on below the
    // interval instead of being taken out.
    ASSERT_EQ(manager.getTimers().count("b"), 1u);
    EXPECT_NEAR(manager.getTimers().at("b"), 8.5, 1e-6);
    manager.rebuild();
    EXPECT_TRUE(manager.getTimers().empty());
}

TEST_F(ExpirableItemsTest, TheMainScreenMakesOneManagerThatGetsTheFrameUpdate) {
    auto manager = gui->createExpirableItemsManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(gui->createExpirableItemsManager(), manager);
    EXPECT_EQ(gui->getExpirableItemsManager(), manager);
    EXPECT_EQ(manager->getParent(), gui.get());
}

}  // namespace
