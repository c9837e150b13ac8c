// The players lists: the nearby list's batching of the server's full lists and changes, the count
// lines by kind, bus 307 for the nearby list only, and the filters read from the user setting.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "modules/chat/ChatUsersProvider.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/chat/UserMenuActions.h"
#include "modules/chat/tests/SocialFixture.h"
#include "protocol/events/WorldEvents.h"
#include "gui/GuiUnits.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "tests/support/BusRecorder.h"
#include "user/BgVO.h"
#include "user/ItemTplFields.h"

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

constexpr int kAttackEntry = 123;

// The main screen keeps a closed window's children out of the frame's update from its second
// hidden frame on: the closed chat panel's nearby list still takes the players who come and go,
// as the user model hears them from the server, with the next frame.
TEST_F(ChatUsersListTest, AClosedChatsNearbyListFollowsArrivalsAndDeparturesFrameByFrame) {
    const auto panel = gui->getChatPanel();
    ASSERT_TRUE(panel);
    panel->setOpen(false);
    const auto frame = [this] { gui->updateTree(1.f / 30); };
    for (int i = 0; i < 30 && !panel->isOutOfSight(); ++i) frame();
    ASSERT_TRUE(panel->isOutOfSight());
    ASSERT_TRUE(panel->pausesChildrenWhileHidden());
    const auto nearby = panel->findUsersList(GUIChatUsersList::kKindNearby);
    ASSERT_TRUE(nearby);
    const auto hear = [](const std::shared_ptr<BaseEvent>& event) {
        user()->handleServerEvent(event);
        flush();
    };
    auto all = std::make_shared<ChatUsers>(core::Amf());
    all->setUsers(users({rec(1, "Я", 10)}));
    hear(all);
    frame();
    frame();  // the panel's second hidden frame: its children's update waits from here on
    const auto change = [&](const std::vector<BaseUser>& in, const std::vector<int>& out) {
        auto diff = std::make_shared<ChatUsersDiff>(core::Amf());
        diff->setUsersIn(users(in));
        diff->setUsersOut(idMap(out));
        hear(diff);
        frame();
    };
    change({rec(2, "Торговка", 10)}, {});
    EXPECT_TRUE(nearby->getPendingUsers().empty());
    EXPECT_EQ(nicks(*nearby), (std::vector<std::string>{"Торговка", "Я"}));
    // What the held users are for: a player opens the newcomer's menu on the map and may attack.
    EXPECT_TRUE(UserMenuActions::buildEntries(rec(2, "Торговка", 10), nullptr).count(kAttackEntry));
    change({rec(3, "Cat", 4)}, {2});
    EXPECT_TRUE(nearby->getPendingRemovals().empty());
    EXPECT_EQ(nicks(*nearby), (std::vector<std::string>{"Я", "Cat"}));

    // Opened again, the list holds each player once.
    panel->setOpen(true);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(nicks(*nearby), (std::vector<std::string>{"Я", "Cat"}));
    EXPECT_EQ(nearby->getUsers().size(), 2u);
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
    EXPECT_EQ(friends->countText(), "Всего: 3 ({sys 2, 0x006F00}/{sys 1, 0x7F0000})");

    auto raid = GUIChatUsersList::create(2);
    EXPECT_EQ(raid->countText(), "Вы не состоите в рейде");
    EXPECT_TRUE(raid->getEmptyLabel()->isVisible());
    // Outside a raid with a "noParty" buff: the counts, no description and no button.
    setItemTpls({{12, {{ItemTplField::kNoParty, true}}}});
    BuffData buff;
    buff.m_fields.setInt(0, 3);
    buff.m_fields.setInt(1, 12);
    data().m_buffs = {{3, buff}};
    auto buffed = GUIChatUsersList::create(2);
    EXPECT_EQ(buffed->countText(), "Всего: 0 ({sys 0, 0x006F00}/{sys 0, 0x7F0000})");
    EXPECT_FALSE(buffed->getEmptyLabel()->isVisible());
    EXPECT_TRUE(buffed->getHeader()->getChildren().empty());
    data().m_buffs.clear();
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

/// A user of the clan (0: none) in the alliance, standing in the area.
BaseUser clanUser(int id, const std::string& nick, int clanId, const std::string& alliance, int areaId = 0) {
    BaseUser u = rec(id, nick);
    if (clanId != 0) {
        BaseUser::Clan clan;
        clan.m_fields.setInt(0, clanId);
        clan.m_fields[7] = alliance;
        u.m_fields[11] = clan;
    }
    u.m_fields.setInt(18, areaId);
    return u;
}

/// An allied clan, at war with the clan (0: none) of that alliance, with its members.
Alliancer ally(int clanId, const std::string& alliance, int enemyId = 0, const std::string& enemyAlliance = {},
               const std::vector<BaseUser>& members = {}) {
    Alliancer a;
    a.m_fields.setInt(0, clanId);
    a.m_fields[5] = alliance;
    if (enemyId != 0) {
        ClanChatData enemy;
        enemy.m_fields.setInt(0, enemyId);
        enemy.m_fields[5] = enemyAlliance;
        a.m_fields[7] = enemy;
    }
    AmfLongMap<BaseUser> held;
    for (const BaseUser& m : members) held[m.m_fields.getInt(0)] = m;
    a.m_fields[8] = held;
    return a;
}

using Gui::Units::S;

class ClanListsTest : public ChatUsersListTest {
protected:
    void TearDown() override {
        data().m_clan.clear();
        data().m_battleground = BgVO();
        ChatUsersListTest::TearDown();
    }
    /// The player's clan 10 of alliance "A" with the allied clan 11; at war with clan 20 of
    /// alliance "B" when myWar; the ally at war with clan 40 of alliance "D" when allyWar.
    static void clans(bool myWar, bool allyWar) {
        ClanVO& clan = data().m_clan;
        clan.clear();
        clan.setId(10);
        AmfLongMap<Alliancer> alliance;
        alliance[11] = ally(11, "A", allyWar ? 40 : 0, "D");
        clan.replaceAlliance(alliance);
        clan.setClanAllianceId("A");
        clan.setAtWar(myWar);
        if (myWar) {
            clan.getInWar().setId(20);
            clan.getInWar().setClanAllianceId("B");
        }
    }
};

TEST_F(ClanListsTest, WarRelevanceAndNickColoursFollowTheClansAndTheirWars) {
    struct Case {
        const char* name;
        bool ownClan, myWar, allyWar;
        int userClan;
        const char* userAlliance;
        bool relevant;
        const char* colour;
    };
    const Case cases[] = {
        {"no own clan", false, true, false, 10, "A", false, nullptr},
        {"user without a clan", true, true, false, 0, "", false, nullptr},
        {"own clan, no war", true, false, false, 10, "A", true, "#006600"},
        {"ally at my war", true, true, false, 11, "A", true, "#009900"},
        {"ally, no war anywhere", true, false, false, 11, "A", false, nullptr},
        {"the opponent", true, true, false, 20, "B", true, "#FF0000"},
        {"the opponent's ally", true, true, false, 21, "B", true, "#B10000"},
        {"a stranger at my war", true, true, false, 30, "C", false, nullptr},
        {"the ally's enemy", true, false, true, 40, "D", true, "#B10000"},
        {"the ally's enemy's ally", true, false, true, 41, "D", true, "#B10000"},
        {"a stranger at the ally's war", true, false, true, 30, "C", false, nullptr},
    };
    for (const Case& c : cases) {
        clans(c.myWar, c.allyWar);
        if (!c.ownClan) data().m_clan.clear();
        const BaseUser user = clanUser(5, "Враг", c.userClan, c.userAlliance);
        EXPECT_EQ(GUIChatUsersList::isClanWarRelevant(user), c.relevant) << c.name;
        if (c.colour) EXPECT_EQ(GUIChatUsersList::clanRelationColour(user), c.colour) << c.name;
    }

    // The war list takes only the relevant players of the location, coloured.
    clans(true, false);
    auto war = GUIChatUsersList::create(GUIChatUsersList::kKindWar);
    full(*war, {clanUser(1, "Свой", 10, "A"), clanUser(2, "Чужой", 30, "C"), clanUser(3, "Враг", 20, "B")});
    ASSERT_EQ(nicks(*war), (std::vector<std::string>{"Враг", "Свой"}));
    for (const BaseUser& u : war->getProvider()->getRows())
        EXPECT_EQ(u.m_fields.getString(14), u.m_fields.getString(2) == "Свой" ? "#006600" : "#FF0000");
    diff(*war, {clanUser(4, "Союзник", 11, "A"), clanUser(6, "Прохожий", 0, "")}, {});
    war->update(0.016f);
    EXPECT_EQ(nicks(*war), (std::vector<std::string>{"Враг", "Свой", "Союзник"}));
}

TEST_F(ClanListsTest, TheAlliesPopupFitsItsRowsAndClosesWithoutAny) {
    BusRecorder closes({BusEvent::kClosePopups});
    clans(false, false);
    for (int i = 1; i <= 2; ++i) data().m_clan.addMember(clanUser(i, "Свой" + std::to_string(i), 10, "A", 7));
    AmfLongMap<Alliancer> alliance;
    alliance[11] = ally(11, "A", 0, "", {clanUser(3, "Союзник", 11, "A", 7)});
    data().m_clan.replaceAlliance(alliance);

    // Two members and an ally in the area: three rows of 140.
    auto allies = GUIChatUsersList::create(GUIChatUsersList::kKindAreaAllies);
    ASSERT_TRUE(allies->getAlliesFrame());
    allies->setSize(S(440.f), S(900.f));
    allies->showAreaAllies(7);
    EXPECT_EQ(nicks(*allies).size(), 3u);
    EXPECT_EQ(allies->getListPanel()->getHeight(), S(420.f));
    EXPECT_EQ(allies->getHeight(), allies->getAlliesFrame()->getHeight() + S(420.f) + S(10.f));
    // A member leaving the area hides the row; every member gone closes the popup.
    Model::getInstance()->flush();
    EXPECT_EQ(closes.count(BusEvent::kClosePopups), 0u);
    allies->onEvent(BusEvent::kClanMemberUpdated, nullptr, {{"nick", std::string("Свой1")}, {"areaId", 8}});
    EXPECT_EQ(nicks(*allies).size(), 2u);
    for (const char* nick : {"Свой1", "Свой2", "Союзник"})
        allies->onEvent(BusEvent::kClanMemberRemoved, nullptr, {{"nick", std::string(nick)}});
    Model::getInstance()->flush();
    const auto closed = closes.of(BusEvent::kClosePopups);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(boost::any_cast<int>(closed[0].at("type")), 3);

    // Six members keep the popup's height: the rows scroll.
    for (int i = 1; i <= 6; ++i) data().m_clan.addMember(clanUser(20 + i, "Воин" + std::to_string(i), 10, "A", 7));
    auto many = GUIChatUsersList::create(GUIChatUsersList::kKindAreaAllies);
    many->setSize(S(440.f), S(500.f));
    many->showAreaAllies(7);
    EXPECT_EQ(many->getHeight(), S(500.f));
    EXPECT_EQ(many->getListPanel()->getHeight(), S(500.f) - many->getAlliesFrame()->getHeight() - S(10.f));

    // The invitation lists: three members make the list 40 + 3 x 140 high; six keep the size.
    auto invitation = GUIChatUsersList::create(GUIChatUsersList::kKindPartyInvitation);
    invitation->setSize(S(820.f), S(720.f));
    invitation->setUsers(users({rec(3, "c"), rec(1, "a"), rec(2, "b")}));
    EXPECT_EQ(invitation->getHeight(), S(40.f) + S(420.f));
    EXPECT_EQ(invitation->getListPanel()->getHeight(), S(420.f));
    EXPECT_EQ(invitation->getUsers().front().m_fields.getString(2), "a");
    auto big = GUIChatUsersList::create(GUIChatUsersList::kKindRaidInvitation);
    big->setSize(S(820.f), S(720.f));
    big->setUsers(users({rec(1, "a"), rec(2, "b"), rec(3, "c"), rec(4, "d"), rec(5, "e"), rec(6, "f")}));
    EXPECT_EQ(big->getHeight(), S(720.f));
}

TEST_F(ClanListsTest, OnABattlegroundTheNearbyListOrdersByRoleUntilItEnds) {
    auto nearby = GUIChatUsersList::create(GUIChatUsersList::kKindNearby);
    full(*nearby, {rec(1, "a", 1), rec(2, "b", 5)});
    EXPECT_FALSE(nearby->isBattlegroundOrder());
    core::Amf bg(core::AmfKind::Array);
    bg["tplId"] = 1;
    data().m_battleground = BgVO(bg);
    ASSERT_TRUE(GUIChatUsersList::isOnBattleground());
    full(*nearby, {rec(1, "a", 1), rec(2, "b", 5)});
    EXPECT_TRUE(nearby->isBattlegroundOrder());
    // Changes on a battleground apply at once.
    diff(*nearby, {rec(3, "c", 9)}, {1});
    EXPECT_TRUE(nearby->getPendingUsers().empty());
    EXPECT_EQ(nicks(*nearby), (std::vector<std::string>{"c", "b"}));
    nearby->onEvent(BusEvent::kLocationStatusChanged, nullptr, {});
    EXPECT_FALSE(nearby->isBattlegroundOrder());
    data().m_battleground.setFinished(true);
    EXPECT_FALSE(GUIChatUsersList::isOnBattleground());
}

}  // namespace
}  // namespace qm::test
