// The players lists: the nearby list's batching of the server's full lists and changes, the count
// lines by kind, bus 307 for the nearby list only, and the filters read from the user setting.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "gui/widgets/ChatUsersProvider.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/chat/tests/SocialFixture.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace {

BaseUser rec(int id, const std::string& nick, int level = 1, bool online = true) {
    BaseUser u;
    u.m_fields.setInt(0, id);
    u.m_fields[2] = nick;
    u.m_fields.setInt(4, level);
    u.m_fields[16] = online;
    return u;
}
AmfLongMap<BaseUser> users(const std::vector<BaseUser>& list) {
    AmfLongMap<BaseUser> out;
    for (const BaseUser& u : list) out[u.m_fields.getInt(0)] = u;
    return out;
}
AmfLongMap<int> idMap(const std::vector<int>& list) {
    AmfLongMap<int> out;
    for (int id : list) out[id] = id;
    return out;
}

class ChatUsersListTest : public SocialTest {
protected:
    static std::vector<std::string> nicks(const GUIChatUsersList& list) {
        std::vector<std::string> out;
        for (const BaseUser& u : list.getProvider()->getRows()) out.push_back(u.m_fields.getString(2));
        return out;
    }
    static void full(GUIChatUsersList& list, const std::vector<BaseUser>& all) {
        list.onEvent(BusEvent::kChatUsers, nullptr, {{"users", users(all)}});
    }
    static void diff(GUIChatUsersList& list, const std::vector<BaseUser>& in, const std::vector<int>& out) {
        list.onEvent(BusEvent::kChatUsersDiff, nullptr, {{"usersIn", users(in)}, {"usersOut", idMap(out)}});
    }
};

TEST_F(ChatUsersListTest, NearbyChangesWaitForTheNextFrameAndAFullListDropsThem) {
    auto list = GUIChatUsersList::create(0);
    list->setSize(920, 400);
    full(*list, {rec(1, "Аня", 3), rec(2, "bob", 5)});
    // Level first, then the nick upper-cased byte by byte.
    EXPECT_EQ(nicks(*list), (std::vector<std::string>{"bob", "Аня"}));

    // A removal and a re-add of the same id before a frame keep the player; a player queued twice
    // is kept once with the later record.
    diff(*list, {}, {2});
    diff(*list, {rec(2, "bob", 5)}, {});
    diff(*list, {rec(3, "Cat", 1)}, {});
    diff(*list, {rec(3, "Cat", 9)}, {});
    EXPECT_EQ(list->getPendingUsers().size(), 2u);
    EXPECT_TRUE(list->getPendingRemovals().empty());
    EXPECT_EQ(nicks(*list), (std::vector<std::string>{"bob", "Аня"}));
    list->update(0.016f);
    EXPECT_EQ(nicks(*list), (std::vector<std::string>{"Cat", "bob", "Аня"}));
    EXPECT_EQ(list->getProvider()->getRows().front().m_fields.getInt(4), 9);

    // During a fight the queues wait.
    gui->setState(MainGUI::kStateFight);
    diff(*list, {}, {1});
    list->update(0.016f);
    EXPECT_EQ(nicks(*list).size(), 3u);
    gui->setState(MainGUI::kStateWorld);
    list->update(0.016f);
    EXPECT_EQ(nicks(*list), (std::vector<std::string>{"Cat", "bob"}));

    // A full list empties both queues.
    diff(*list, {rec(4, "Dan")}, {3});
    full(*list, {rec(1, "Аня")});
    EXPECT_TRUE(list->getPendingUsers().empty());
    EXPECT_TRUE(list->getPendingRemovals().empty());
    list->update(0.016f);
    EXPECT_EQ(nicks(*list), (std::vector<std::string>{"Аня"}));
    EXPECT_EQ(list->countText(), "Всего: 1");
}

TEST_F(ChatUsersListTest, OnlyTheNearbyListPostsItsChanges) {
    BusRecorder changes({BusEvent::kChatUsersChanged});
    auto nearby = GUIChatUsersList::create(0);
    auto friends = GUIChatUsersList::create(1);
    friends->addUser(rec(1, "a"));
    friends->reloadUsers({rec(2, "b")});
    Model::getInstance()->flush();
    EXPECT_EQ(changes.count(BusEvent::kChatUsersChanged), 0u);
    nearby->addUser(rec(1, "a"));
    Model::getInstance()->flush();
    EXPECT_EQ(changes.count(BusEvent::kChatUsersChanged), 1u);
}

TEST_F(ChatUsersListTest, CountLinesFollowTheKindAndThePlayersGroups) {
    auto friends = GUIChatUsersList::create(1);
    friends->reloadUsers({rec(1, "a"), rec(2, "b"), rec(3, "c", 1, false)});
    EXPECT_EQ(friends->countText(), "Всего: 3 ({sys 2, 0x007F00}/{sys 1, 0x7F0000})");

    auto raid = GUIChatUsersList::create(2);
    EXPECT_EQ(raid->countText(), "Вы не состоите в рейде");
    auto party = GUIChatUsersList::create(3);
    EXPECT_EQ(party->countText(), "Вы не состоите в группе");

    // The count line is rewritten once a second while shown.
    friends->setVisible(true);
    friends->update(0.5f);
    EXPECT_NE(friends->getTotalText()->getText(), friends->countText());
    friends->update(0.6f);
    EXPECT_EQ(friends->getTotalText()->getText(), friends->countText());
    friends->addUser(rec(4, "d"));
    friends->setVisible(false);
    friends->update(2.f);
    EXPECT_NE(friends->getTotalText()->getText(), friends->countText());
}

TEST_F(ChatUsersListTest, FiltersComeFromTheSettingWithDefaultsWrittenOnlyInsideAPresentKind) {
    Settings settings = World::getInstance()->getSettings();
    settings.m_fields.setInt(16, 20);  // "levelCap"
    store(&World::setSettings, std::move(settings));
    auto nearby = GUIChatUsersList::create(0);
    full(*nearby, {rec(1, "low", 1), rec(2, "high", 30)});
    data().m_playersTabsFilters = core::Amf(core::AmfKind::Array);
    nearby->loadFilters();
    // No "all": levels 0 up to the cap (20 here), nothing written.
    EXPECT_EQ(nicks(*nearby), (std::vector<std::string>{"low"}));
    EXPECT_FALSE(data().m_playersTabsFilters.hasKey("all"));

    auto friends = GUIChatUsersList::create(1);
    friends->reloadUsers({rec(1, "on"), rec(2, "off", 1, false)});
    data().m_playersTabsFilters["friends"]["levelFrom"] = 0;
    friends->loadFilters();
    EXPECT_TRUE(data().m_playersTabsFilters.get("friends").get("offline").toBool());
    EXPECT_EQ(nicks(*friends).size(), 2u);
    data().m_playersTabsFilters["friends"]["offline"] = false;
    friends->loadFilters();
    EXPECT_EQ(nicks(*friends), (std::vector<std::string>{"on"}));
}

}  // namespace
}  // namespace qm::test
