/*
 * Checks the query and small update methods of the user model by writing the user record and the
 * world tables directly, then comparing what the model returns, sends and posts. The fixture gives
 * each test a player with the nick Cid and the server clock at 1000, so time limits are written as
 * numbers around 1000. Outgoing commands are read back from the fixture's list or from a send
 * sink, and bus events from a recorder that has to be flushed first. The world is a shared
 * singleton, so tables filled by a test are emptied again in TearDown or at the end of the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "modules/chat/GUIChatPanel.h"
#include "user/ItemTplFields.h"
#include "user/tests/UserModelFixture.h"

namespace {

using core::Amf;
using qm::test::BusRecorder;

// Builds the smallest user the membership checks need: field 2 is the nick they compare and field
// 15 the leader flag. Everything else stays at its default, so a match cannot come from another
// field.
BaseUser userNamed(const std::string& nick, bool leader = false) {
    BaseUser user;
    user.m_fields[2] = nick;
    user.m_fields[15] = leader;
    return user;
}

/// The player Cid, the server clock at 1000, and a recorder of the events these operations post.
class UserQueriesTest : public qm::test::UserModelFixture {
protected:
    // The base set-up runs first because data() and the clock helper work on what it prepares. The
    // recorder comes last, so set-up work is over before it starts to listen.
    void SetUp() override {
        UserModelFixture::SetUp();
        data().name = "Cid";
        setServerTime(1000);
        posted = std::make_unique<BusRecorder>(
            std::initializer_list<int>{BusEvent::kLinkedListsChanged, BusEvent::kPartyReset,
                                       BusEvent::kMentorsCleared, BusEvent::kChatGroupLeft});
    }
    // Drops the recorder before the base fixture is torn down, then replaces the singleton's
    // tables with empty ones so that a later test does not find this test's actions, houses,
    // curses or party levels.
    void TearDown() override {
        posted.reset();
        World* world = World::getInstance();
        world->setNpcActions(AmfLongMap<NpcAction>());
        world->setHouses(AmfLongMap<House>());
        world->setCurses(AmfLongMap<Curse>());
        world->setPartySettings(PartySettings());
        user()->setHouses({});
        UserModelFixture::TearDown();
    }
    /// A chat panel with users lists for the tabs given.
    std::shared_ptr<GUIChatPanel> addChatPanel(std::initializer_list<int> tabs) {
        // The panel is attached to the GUI only after its lists are in place. The returned pointer
        // shares ownership with the GUI, so a test can inspect the same lists the model writes to.
        auto panel = std::make_shared<GUIChatPanel>();
        for (int tab : tabs) panel->setUsersList(tab, std::make_shared<GUIChatUsersList>());
        gui->setChatPanel(panel);
        return panel;
    }
    // Turns the recorded events into short strings that compare in order, for example "383
    // party=false" for an event 383 carrying a false party flag. The flush delivers queued events
    // first; without it the result could miss the latest ones. A party or raid value that is not a
    // bool makes any_cast throw and fails the test.
    std::vector<std::string> postedIds() const {
        flush();
        std::vector<std::string> out;
        for (const auto& e : posted->events) {
            std::string text = std::to_string(e.first);
            for (const char* key : {"party", "raid"})
                if (e.second.count(key))
                    text += std::string(" ") + key + "=" +
                            (boost::any_cast<bool>(e.second.at(key)) ? "true" : "false");
            out.push_back(text);
        }
        return out;
    }

    // Held by pointer so that TearDown can end the recording at a chosen moment, before the base
    // fixture goes.
    std::unique_ptr<BusRecorder> posted;
};

// ---- sanctions --------------------------------------------------------------------------------

TEST_F(UserQueriesTest, PrisonIsOnePunishmentTypeAndTheActionLockIsTheUserActionFlag) {
    struct Case {
        std::vector<int> types;
        bool prison, punished;
    };
    // Type 3 alone punishes without imprisoning, so the prison result in the second row must come
    // from 4 or 5. That row also shows that the search goes past the first entry.
    const Case cases[] = {{{}, false, false}, {{3, 4, 5}, true, true}, {{3}, false, true}};
    for (const Case& c : cases) {
        data().m_punishments.clear();
        int id = 0;
        // The running id is only the map key; the punishment type sits in field 1.
        for (int type : c.types) data().m_punishments[++id].setInt(1, type);
        EXPECT_EQ(user()->isInPrison(), c.prison) << c.types.size();
        EXPECT_EQ(user()->hasPunishments(), c.punished) << c.types.size();
        // Comparing addresses proves that the getter hands out the record's own map and not a
        // copy.
        EXPECT_EQ(&user()->getPunishments(), &data().m_punishments);
    }
    for (bool busy : {true, false}) {
        data().m_actionInProgress = busy;
        EXPECT_EQ(user()->isActionInProgress(), busy);
        // isInAction gives the same flag as a number, 1 or 0.
        EXPECT_EQ(user()->isInAction(), busy ? 1 : 0);
    }
}

// ---- social -----------------------------------------------------------------------------------

TEST_F(UserQueriesTest, SelfPartyRaidFriendsAndIgnoreCompareNicksExactly) {
    // A null user is a valid argument and simply is not the player.
    EXPECT_FALSE(user()->isMe(nullptr));
    const BaseUser cid = userNamed("Cid");
    const BaseUser lowerCid = userNamed("cid");
    EXPECT_TRUE(user()->isMe(&cid));
    EXPECT_FALSE(user()->isMe(&lowerCid));
    EXPECT_TRUE(user()->isMyNick("Cid"));
    EXPECT_FALSE(user()->isMyNick("CID"));

    // Members listed without a party id: not in a party.
    data().m_party.setMembers({userNamed("Ann"), userNamed("Cid", true)});
    // The item is put in while the party still has no id, so the null lookup below comes from the
    // missing id and not from a missing item.
    AmfMap<PartyItem> items;
    items["p1"] = PartyItem();
    data().m_party.setItems(items);
    EXPECT_FALSE(user()->isPartyMember(userNamed("Ann")));
    EXPECT_FALSE(user()->isPartyLeader());
    EXPECT_EQ(user()->findPartyItem("p1"), nullptr);
    // The id alone switches the party on: the same members and items that gave false and null
    // above are now found.
    data().m_party.setId("party");
    EXPECT_TRUE(user()->isPartyMember(userNamed("Ann")));
    EXPECT_FALSE(user()->isPartyMember(userNamed("ann")));
    EXPECT_TRUE(user()->isPartyLeader());
    // The result points at the entry inside the party's own map, so it must not be kept once the
    // items are replaced.
    EXPECT_EQ(user()->findPartyItem("p1"), &data().m_party.getItems().at("p1"));
    EXPECT_EQ(user()->findPartyItem("p2"), nullptr);

    // A leader flag on another member does not make the player the leader.
    data().m_heroRaid.setMembers({userNamed("Ann", true), userNamed("Cid")});
    EXPECT_FALSE(user()->isRaidMember(userNamed("Ann")));
    // The raid follows the party's rule: members count only once the raid has an id.
    data().m_heroRaid.setId("raid");
    EXPECT_TRUE(user()->isRaidMember(userNamed("Ann")));
    EXPECT_FALSE(user()->isRaidLeader());

    data().m_friends = {userNamed("Ann")};
    EXPECT_TRUE(user()->isFriend(userNamed("Ann")));
    EXPECT_FALSE(user()->isFriend(userNamed("ANN")));
    // Being a key in the list is what counts. The stored value is false here and Eve is still
    // ignored.
    data().m_ignoreList["Eve"] = false;
    EXPECT_TRUE(user()->isIgnored("Eve"));
    EXPECT_FALSE(user()->isIgnored("eve"));
}

TEST_F(UserQueriesTest, PublicProfileRequestRemembersItsFlagAndIsSilent) {
    std::vector<std::pair<Amf, bool>> commands;
    // The sink stands in for the real sender. It keeps the command with its silent flag, and its
    // return value 7 must come back unchanged from the request.
    CommandSender::setSendSink([&](const Amf& command, bool silent) {
        commands.emplace_back(command, silent);
        return 7;
    });
    EXPECT_EQ(user()->requestUserPubData("Ann", true), 7);
    EXPECT_TRUE(data().m_pubDataRequestFlag);
    EXPECT_EQ(data().m_pubDataRequestNick, "Ann");
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].first.get("cmd").toString(), "getUserFullPubData");
    EXPECT_EQ(commands[0].first.get("nick").toString(), "Ann");
    EXPECT_TRUE(commands[0].second);
}

TEST_F(UserQueriesTest, ChatUsersListsAreLookedUpWithoutInserting) {
    // Walks the lookup through each missing link: no GUI, then a GUI without a panel, then a panel
    // without the asked tab. Each gives null.
    World::getInstance()->setMainGUI(nullptr);
    EXPECT_EQ(user()->getChatUsersList(1), nullptr);
    World::getInstance()->setMainGUI(gui);
    EXPECT_EQ(user()->getChatUsersList(1), nullptr);
    auto panel = addChatPanel({1});
    // The panel makes its nearby, friends, raid and party lists itself; a lookup adds none.
    const std::size_t lists = panel->getUsersLists().size();
    EXPECT_EQ(user()->getChatUsersList(1), panel->getUsersLists().at(1));
    EXPECT_EQ(user()->getChatUsersList(9), nullptr);
    EXPECT_EQ(panel->getUsersLists().size(), lists);
}

// ---- progress and display ---------------------------------------------------------------------

TEST_F(UserQueriesTest, RunningNpcActionsAndTheOnlineBonus) {
    // Field 7 of an action names the user attribute that holds its finish time, so the model goes
    // from the action to the attribute and then compares with the clock.
    AmfLongMap<NpcAction> actions;
    actions[3].m_fields[7] = std::string("forgeDone");
    actions[5].m_fields[7] = std::string("mineDone");
    World::getInstance()->setNpcActions(std::move(actions));

    data().m_attrs["forgeDone"] = 1000;  // finishes now: not running
    EXPECT_EQ(user()->getRunningNpcActionId(), 0);
    EXPECT_FALSE(user()->hasOnlineBonusOrRunningAction());
    // 1001 is later than the clock at 1000, so action 5 runs, while action 3 with 1000 is already
    // over. The comparison is strict.
    data().m_attrs["mineDone"] = 1001;
    EXPECT_EQ(user()->getRunningNpcActionId(), 5);
    // With both actions running, the lower id is returned: 3 before 5.
    data().m_attrs["forgeDone"] = 1001;
    EXPECT_EQ(user()->getRunningNpcActionId(), 3);
    EXPECT_TRUE(user()->hasOnlineBonusOrRunningAction());

    // Removing the attributes ends both actions, so the combined check now depends on the bonus
    // alone.
    data().m_attrs.clear();
    data().m_onlineBonus[0] = 0.0;
    EXPECT_FALSE(user()->hasOnlineBonus());
    EXPECT_FALSE(user()->hasOnlineBonusOrRunningAction());
    // A fraction is enough for a bonus. Cutting the value to a whole number would turn 0.5 into 0
    // and lose it.
    data().m_onlineBonus[0] = 0.5;
    EXPECT_TRUE(user()->hasOnlineBonusOrRunningAction());
}

TEST_F(UserQueriesTest, NewTicketsComplaintsMapAreaAndDisplayChoices) {
    data().m_mentorTicketsSeenTime = 50;
    // Field 5 is the ticket's time and must be later than the seen time of 50. The ticket at 50 is
    // old, the one at 51 is new, and the third has no time at all, so the count is 1.
    data().m_mentorTickets[1][5] = 50.0;
    data().m_mentorTickets[2][5] = 51.0;
    data().m_mentorTickets[3];
    EXPECT_EQ(user()->countNewMentorTickets(), 1);
    data().m_complaintsSeenTime = 10;
    // Complaints follow the same strict rule with field 9: seen at 10, the times 11 and 12 are new
    // and 10 is not.
    data().m_complaints["a"][9] = 10.0;
    data().m_complaints["b"][9] = 11.0;
    data().m_complaints["c"][9] = 12.0;
    EXPECT_EQ(user()->countNewComplaints(), 2);

    AmfLongMap<Area> areas;
    // Fills what the area search reads: the kind in field 9 and the map position in fields 17 and
    // 18.
    auto place = [&](int id, int kind, double x, double y) {
        areas[id].m_fields.setInt(9, kind);
        areas[id].m_fields[17] = x;
        areas[id].m_fields[18] = y;
    };
    // For kind 2 the expected area is 3. Area 1 is passed over because its x is 0, and area 2 is
    // of another kind. Area 3 counts although its x is NaN, since NaN is not equal to 0, and it
    // comes before area 4.
    place(1, 2, 0.0, 250.0);
    place(2, 1, 10.0, 10.0);
    place(3, 2, std::nan(""), 5.0);
    place(4, 2, 10.0, 10.0);
    World::getInstance()->setAreas(std::move(areas));
    data().m_kind = 2;
    EXPECT_EQ(user()->getKindMapAreaId(), 3);
    data().m_kind = 7;
    // No area of kind 7 exists, and 0 is the answer for nothing found.
    EXPECT_EQ(user()->getKindMapAreaId(), 0);

    data().m_myshowDeadCheck = true;
    data().m_oppshowDeadCheck = false;
    EXPECT_TRUE(user()->isDeadShown("my"));
    // Only the exact spelling "my" may reach the flag that is true. "opp" is false here because
    // its own flag was set so above.
    for (const char* side : {"My", "MY", "", "opp"}) EXPECT_FALSE(user()->isDeadShown(side)) << side;

    EXPECT_TRUE(user()->isMapSettingsEmpty());
    EXPECT_FALSE(user()->getMapSetting("x"));
    EXPECT_TRUE(user()->isMapSettingsEmpty());  // reading inserts nothing
    data().m_mode.setInt(3, 6);
    EXPECT_EQ(user()->getChatLangs(), 6);
}

// ---- chest rent -------------------------------------------------------------------------------

TEST_F(UserQueriesTest, ChestRentStatesAndTheirAlerts) {
    // The three houses differ in one field each, so each takes its own branch: a plain personal
    // chest, one with field 12 set and one with field 9 set.
    AmfLongMap<House> houses;
    houses[1];                      // personal chest
    houses[2].m_fields[12] = true;  // always available
    houses[3].m_fields[9] = true;   // clan chest
    World::getInstance()->setHouses(std::move(houses));
    // Makes a houses map with a single record for house 1. Field 0 is the time the rent ends and
    // field 1 marks a purchase when it is not 0.
    auto own = [](double rent, double bought) {
        UserHouse house;
        house.m_fields[0] = rent;
        house.m_fields[1] = bought;
        AmfLongMap<UserHouse> mine;
        mine[1] = house;
        return mine;
    };
    const char* kExpired = "Действие невозможно. Время аренды истекло";
    const char* kNotRented = "Действие невозможно. Сундук не арендован";
    struct Case {
        const char* title;
        int houseId;
        AmfLongMap<UserHouse> mine;
        int state;
        const char* alert;
    };
    // State 3 is free or bought, 2 is rented, 1 is expired and 0 is not available. A purchase wins
    // over a past rent. With the clock at 1000, a rent ending at 1000 still holds and one ending
    // at 999 has expired, while a rent of 0 counts as rented and not as long past. An unknown
    // house and a clan chest also give 0, but without an alert.
    const Case cases[] = {
        {"no static record", 9, {}, 0, nullptr},
        {"always available", 2, {}, 3, nullptr},
        {"clan chest", 3, {}, 0, nullptr},
        {"never rented", 1, {}, 0, kNotRented},
        {"bought, rent past", 1, own(500, 1), 3, nullptr},
        {"rent and purchase 0", 1, own(0, 0), 2, nullptr},
        {"rent ends now", 1, own(1000, 0), 2, nullptr},
        {"rent ended a second ago", 1, own(999, 0), 1, kExpired},
    };
    for (const Case& c : cases) {
        user()->setHouses(c.mine);
        alerts.clear();
        // The first call must stay silent and the second may raise the alert. Both must return the
        // same state, so the flag affects only the message.
        EXPECT_EQ(user()->getChestRentState(c.houseId, false), c.state) << c.title;
        EXPECT_TRUE(alerts.empty()) << c.title;
        EXPECT_EQ(user()->getChestRentState(c.houseId, true), c.state) << c.title;
        if (!c.alert) {
            EXPECT_TRUE(alerts.empty()) << c.title;
            continue;
        }
        ASSERT_EQ(alerts.size(), 1u) << c.title;
        EXPECT_EQ(alerts[0].title, "Сундук");
        EXPECT_EQ(alerts[0].text, c.alert);
        EXPECT_TRUE(alerts[0].buttons.empty());
    }
}

// ---- lists and stored choices -----------------------------------------------------------------

TEST_F(UserQueriesTest, IgnoreListAndMapSettingsAreStoredWhole) {
    // The second call does not add a second entry, yet it sends the list again, which is why two
    // commands are expected.
    user()->addToIgnoreList("Eve");
    user()->addToIgnoreList("Eve");
    EXPECT_EQ(data().m_ignoreList.size(), 1u);
    ASSERT_EQ(sent.size(), 2u);
    for (const Amf& command : sent) {
        EXPECT_EQ(command.get("cmd").toString(), "storeCustomData");
        EXPECT_EQ(command.get("key").toString(), "ignoreList");
        // The encoded forms are compared, so the whole stored value must match, with no extra
        // keys.
        EXPECT_EQ(qm::test::encodeAmf(storedValue(command)),
                  qm::test::encodeAmf(qm::test::object({{"Eve", true}})));
    }

    sent.clear();
    // The last argument decides whether the change is sent. With false the setting changes only in
    // the record.
    user()->setMapSetting("b", true, false);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(user()->getMapSetting("b"));
    user()->setMapSetting("a", false, true);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("key").toString(), "mapSettingsMobile");
    // Storing "a" sends the complete map, so "b", which was set earlier without sending, goes out
    // with it.
    EXPECT_EQ(qm::test::encodeAmf(storedValue(sent[0])),
              qm::test::encodeAmf(qm::test::object({{"a", false}, {"b", true}})));
}

TEST_F(UserQueriesTest, AddToLinkedFillsTheSetOfTheNameAndStoresIt) {
    struct Case {
        const char* name;
        bool first;
    };
    // Only the exact name "linked" selects the first list. Any other name, as "other" shows, falls
    // to the second.
    for (const Case c : {Case{"linked", true}, Case{"linked2", false}, Case{"other", false}}) {
        data().m_linkedArticles.clear();
        data().m_linked2Articles.clear();
        sent.clear();
        posted->events.clear();
        user()->addToLinked(501, c.name);
        flush();
        // These are references to the live lists, so the size check after the repeated call sees
        // what that call did.
        const std::vector<int>& filled = c.first ? data().m_linkedArticles : data().m_linked2Articles;
        const std::vector<int>& other = c.first ? data().m_linked2Articles : data().m_linkedArticles;
        EXPECT_EQ(filled, std::vector<int>{501}) << c.name;
        EXPECT_TRUE(other.empty()) << c.name;
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0].get("key").toString(), c.first ? "linkedArticles" : "linked2Articles") << c.name;
        // The list is stored as an array, so its first id is read under the key "0".
        EXPECT_EQ(storedValue(sent[0]).get("0").toInt(), 501) << c.name;
        EXPECT_EQ(posted->count(BusEvent::kLinkedListsChanged), 1u) << c.name;

        // Already listed: nothing changes, nothing is sent or posted.
        user()->addToLinked(501, c.name);
        flush();
        EXPECT_EQ(filled.size(), 1u) << c.name;
        EXPECT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(posted->count(BusEvent::kLinkedListsChanged), 1u) << c.name;
    }
}

TEST_F(UserQueriesTest, EventTasksKeepOnlyLaterTimes) {
    // The clock is at 1000 and only later times stay: 999 and 1000 go, 1000.5 stays because
    // fractions are kept, and the text "2000" is compared as a number.
    data().m_eventTasks = qm::test::object({{"a", 999.0}, {"b", 1000}, {"c", 1000.5}, {"d", "2000"}});
    user()->pruneEventTasks();
    const Amf& kept = user()->getEventTasksSetting();
    EXPECT_FALSE(kept.hasKey("a"));
    EXPECT_FALSE(kept.hasKey("b"));
    EXPECT_TRUE(kept.hasKey("c"));
    EXPECT_TRUE(kept.hasKey("d"));
}

TEST_F(UserQueriesTest, CurseAndMechanoidOffersSplitByItemKind) {
    AmfLongMap<int> mechanoidKinds;
    mechanoidKinds[1] = 40;  // the kinds are the values
    // Setting 90 holds the mechanoid item kinds and setting 27 the lowest trade level, which the
    // level table further down relies on.
    setSettings({{90, mechanoidKinds}, {27, 12}});
    AmfLongMap<Curse> curses;
    curses[1].m_fields.setInt(1, 10);
    curses[2].m_fields.setInt(1, 20);
    World::getInstance()->setCurses(std::move(curses));
    // Both 10 and 20 are items of a curse, but 20 has kind 40, which is listed as mechanoid. Item
    // 30 has no kind, and 99 in the last bag has no template here.
    setItemTpls({{10, {{ItemTplField::kKindId, 7}}}, {20, {{ItemTplField::kKindId, 40}}}, {30, {}}});

    struct Case {
        std::vector<int> bag;
        bool curse, mechanoid;
    };
    // Item 20 alone allows a mechanoid and no curse, although a curse names it: the kind decides
    // which offer an item belongs to. Unknown item 99 does not disturb the other two.
    const Case cases[] = {
        {{}, false, false},  {{30}, false, false},       {{10}, true, false},
        {{20}, false, true}, {{10, 20, 99}, true, true},
    };
    for (const Case& c : cases) {
        data().m_bag.clear();
        // Items are added with a place in "bag", as the offers are looked up among what the player
        // carries.
        for (int tpl : c.bag) addToBag(item("i" + std::to_string(tpl), tpl, places({{"bag", 1}})));
        EXPECT_EQ(user()->canCurse(), c.curse) << c.bag.size();
        EXPECT_EQ(user()->canSendMechanoid(), c.mechanoid) << c.bag.size();
    }

    PartySettings party;
    party.m_fields.setInt(0, 10);
    World::getInstance()->setPartySettings(std::move(party));
    // With exact set, the level must equal the minimum, so 11 fails for a party minimum of 10.
    // Without it any level from the minimum up passes, so 11 is enough for a party and 13 for
    // trade.
    const std::tuple<int, bool, bool, bool> levels[] = {
        // level, exact, party, trade (minimum 12)
        {9, false, false, false}, {10, true, true, false}, {11, true, false, false},
        {11, false, true, false}, {12, true, false, true}, {13, false, true, true},
    };
    for (const auto& l : levels) {
        data().m_level = std::get<0>(l);
        EXPECT_EQ(user()->isPartyLevel(std::get<1>(l)), std::get<2>(l)) << std::get<0>(l);
        EXPECT_EQ(user()->isTradeLevel(std::get<1>(l)), std::get<3>(l)) << std::get<0>(l);
    }

    data().m_availableGifts = {4};
    // The smile is looked up by its name, which is the value here, and the case must match.
    data().m_availableSmiles = {{1, "smile"}};
    EXPECT_TRUE(user()->isGiftAvailable(4));
    EXPECT_FALSE(user()->isGiftAvailable(5));
    EXPECT_TRUE(user()->isSmileAvailable("smile"));
    EXPECT_FALSE(user()->isSmileAvailable("Smile"));
}

TEST_F(UserQueriesTest, FriendsJoinTheChatFriendsListOnline) {
    // Without a panel the friend still enters the record. The panel made afterwards is not filled
    // from the record, so its list later holds Bob alone.
    user()->addFriend(userNamed("Ann"));  // no chat panel yet
    auto panel = addChatPanel({1});
    user()->addFriend(userNamed("Bob"));
    ASSERT_EQ(data().m_friends.size(), 2u);
    // addFriend sets the online flag, field 16, itself; the user passed in did not have it.
    EXPECT_TRUE(data().m_friends[0].m_fields.getBool(16));
    const auto& rows = panel->getUsersLists().at(1)->getUsers();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].m_fields.getString(2), "Bob");
    EXPECT_TRUE(rows[0].m_fields.getBool(16));

    // The copies leave the record alone.
    std::vector<BaseUser> friends = user()->getFriends();
    // Emptying the returned vector must not touch the record, so getFriends has to return a copy.
    friends.clear();
    EXPECT_EQ(user()->getFriends().size(), 2u);
    data().m_storeFavorites = {1, 2};
    std::vector<int> favorites = user()->getStoreFavorites();
    favorites.push_back(3);
    EXPECT_EQ(data().m_storeFavorites, (std::vector<int>{1, 2}));
}

// ---- resets -----------------------------------------------------------------------------------

TEST_F(UserQueriesTest, ClearCustomDataForgetsOnlyTheTutorials) {
    // Three settings get different values, so the checks can tell which of them the clearing
    // touched.
    data().m_tutorialsSetting = Amf(1);
    data().m_chatSettings = Amf(2);
    data().m_globalSettings = Amf(3);
    user()->clearCustomData();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "clearCustomData");
    EXPECT_TRUE(user()->getTutorialsSetting().isUndefined());
    EXPECT_EQ(user()->getChatSettings().toInt(), 2);
    EXPECT_EQ(user()->getGlobalSettings().toInt(), 3);
}

TEST_F(UserQueriesTest, GroupResetsTellTheChatListsAndPostTheirEvents) {
    data().m_party.setId("p");
    data().m_party.setMembers({userNamed("Ann")});
    data().m_heroRaid.setId("r");
    data().m_mentors.resize(2);

    // Without chat lists only the model's own events.
    user()->resetParty();
    user()->resetRaid();
    user()->clearMentors();
    // Party and mentors each post their own event, 129 and 134. The raid reset posts none of the
    // recorded events when there is no chat list.
    EXPECT_EQ(postedIds(), (std::vector<std::string>{"129", "134"}));
    EXPECT_TRUE(data().m_party.getId().empty());
    EXPECT_TRUE(data().m_party.getMembers().empty());
    EXPECT_TRUE(data().m_heroRaid.getId().empty());
    EXPECT_TRUE(data().m_mentors.empty());

    auto panel = addChatPanel({2, 3});
    posted->events.clear();
    user()->resetParty();
    // The chat group event comes before the party event, and the order is part of the check.
    EXPECT_EQ(postedIds(), (std::vector<std::string>{"383 party=false", "129"}));
    posted->events.clear();
    user()->resetRaid();
    EXPECT_EQ(postedIds(), (std::vector<std::string>{"383 raid=false"}));
    // Each of the two lists was refreshed once in total, so a reset refreshes its own list and
    // leaves the other group's alone.
    EXPECT_EQ(panel->getUsersLists().at(2)->getRefreshCount(), 1);
    EXPECT_EQ(panel->getUsersLists().at(3)->getRefreshCount(), 1);
}

// ---- clan, battleground and farm points ------------------------------------------------------

BaseUser clanUser(const std::string& nick, int clanId, const std::string& clanTitle) {
    BaseUser user = userNamed(nick);
    // The clan sits in the user's field 11, with its id in field 0 and its title in field 3. The
    // hostility check looks at both.
    BaseUser::Clan clan;
    clan.m_fields.setInt(0, clanId);
    clan.m_fields[3] = clanTitle;
    user.m_fields[11] = clan;
    return user;
}

TEST_F(UserQueriesTest, ClanMembershipNeedsAClanId) {
    ClanVO& clan = data().m_clan;
    clan.addMember(userNamed("Ann"));
    clan.addMember(userNamed("Cid", true));
    EXPECT_FALSE(user()->hasClan());
    EXPECT_FALSE(user()->isClanMember(userNamed("Ann")));
    EXPECT_FALSE(user()->isClanLeader());
    // The members were added before the id was set, so this line alone turns the answers from
    // false to true.
    clan.setId(5);
    EXPECT_TRUE(user()->hasClan());
    EXPECT_TRUE(user()->isClanMember(userNamed("Ann")));
    EXPECT_FALSE(user()->isClanMember(userNamed("ann")));
    EXPECT_TRUE(user()->isClanLeader());
    user()->resetClan();
    EXPECT_EQ(user()->getClanId(), 0);
    EXPECT_TRUE(data().m_clan.getMembers().empty());
}

TEST_F(UserQueriesTest, ClanPermissionsComeFromTheLeaderFlagOrTheRoleListing) {
    ClanVO& clan = data().m_clan;
    clan.setId(5);
    BaseUser builder = userNamed("Ann");
    // Field 34 links a member to a role by the role's id, the key used in the roles map below.
    builder.m_fields[34] = std::string("r1");
    BaseUser plain = userNamed("Bob");
    plain.m_fields[34] = std::string("r2");
    clan.addMember(builder);
    clan.addMember(plain);
    clan.addMember(userNamed("Cid", true));
    AmfMap<ClanRole> roles;
    roles["r1"] = ClanRole(
        qm::test::object({{"id", "r1"}, {"permissions", qm::test::object({{"shipwright", false}})}}));
    roles["r2"] =
        ClanRole(qm::test::object({{"id", "r2"}, {"permissions", qm::test::object({{"chest", true}})}}));
    clan.setRoles(roles);
    EXPECT_TRUE(user()->hasClanPermission("Ann", "shipwright"));  // listed as false still counts
    EXPECT_FALSE(user()->hasClanPermission("Bob", "shipwright"));
    EXPECT_TRUE(user()->hasClanPermission("Cid", "anything"));  // the leader
    EXPECT_FALSE(user()->hasClanPermission("ann", "shipwright"));
    // Dan is not a member, so there is no role to read and the answer is false.
    EXPECT_FALSE(user()->hasClanPermission("Dan", "chest"));
}

TEST_F(UserQueriesTest, ExpressionAccessorsReadTheRecord) {
    data().m_id = 11;
    data().m_gender = 1;
    data().m_areaId = 12;
    data().m_botTplId = 13;
    data().m_clan.setId(14);
    // Calls go through the const base reference, so the test covers the interface that expressions
    // see and needs the accessors to be const.
    const ExpressionUser& self = *user();
    EXPECT_EQ(self.getId(), 11);
    EXPECT_EQ(self.getGender(), 1);
    EXPECT_EQ(self.getAreaId(), 12);
    EXPECT_EQ(self.getBotTplId(), 13);
    EXPECT_EQ(self.getClanId(), 14);
    EXPECT_EQ(self.getClan(), &data().m_clan);
    EXPECT_EQ(self.hasDragon(), 0);
    data().m_achievements[3] = 1.0;
    EXPECT_TRUE(self.hasAchievement(3));
    EXPECT_FALSE(self.hasAchievement(4));
}

TEST_F(UserQueriesTest, HostileClanUsersAreThoseAtWarUnlessEventsAreActive) {
    ClanVO& clan = data().m_clan;
    const BaseUser enemy = clanUser("Foe", 77, "Wolves");
    EXPECT_FALSE(user()->isHostileClanUser(enemy));  // the player has no clan
    clan.setId(5);
    clan.setTitle("Bears");
    // Naming the enemy clan is not enough; the war flag set further down is a separate condition.
    clan.getInWar().setId(77);
    EXPECT_FALSE(user()->isHostileClanUser(enemy));  // the war is not on
    clan.setAtWar(true);
    EXPECT_TRUE(user()->isHostileClanUser(enemy));
    // The id matches the enemy, but a user whose clan title equals the player's own is not treated
    // as hostile.
    EXPECT_FALSE(user()->isHostileClanUser(clanUser("Own", 77, "Bears")));  // own clan title
    EXPECT_FALSE(user()->isHostileClanUser(clanUser("NoTitle", 77, "")));
    EXPECT_FALSE(user()->isHostileClanUser(clanUser("Other", 78, "Foxes")));
    EXPECT_FALSE(user()->isHostileClanUser(userNamed("Clanless")));

    // An ally's enemy counts while alliance assaults are allowed.
    AmfLongMap<Alliancer> alliance;
    alliance[9] = Alliancer(qm::test::object({{"id", 9}, {"inWar", qm::test::object({{"id", 78}})}}));
    clan.setAlliance(alliance);
    // Makes sure the ally's war is in place first, so the false that follows can only come from
    // the missing assault permission.
    ASSERT_TRUE(clan.isAllyInWarWith(78));
    EXPECT_FALSE(user()->isHostileClanUser(clanUser("Other", 78, "Foxes")));
    clan.setClanAllianceAssault(true);
    EXPECT_TRUE(user()->isHostileClanUser(clanUser("Other", 78, "Foxes")));

    // Free assaults override both grounds for hostility, the clan's own war and the ally's.
    data().m_activeEvents.setHasFreeAssaults(true);
    EXPECT_FALSE(user()->isHostileClanUser(enemy));
    EXPECT_FALSE(user()->isHostileClanUser(clanUser("Other", 78, "Foxes")));
}

TEST_F(UserQueriesTest, BattlegroundPanelsTeamsAndTheHiddenInterface) {
    AmfLongMap<BgPhase> phases;
    // Field 3 of a phase names its panel, and that name decides which battleground check answers
    // true.
    phases[1].m_fields[3] = std::string("wellFightPanel");
    phases[2].m_fields[3] = std::string("seaFightPanel");
    phases[3].m_fields[3] = std::string("ancientCapitalPanel");
    World::getInstance()->setBgPhases(std::move(phases));
    AmfLongMap<BgTpl> tpls;
    // Field 4 of the template is the flag behind isDropOrSellDenied, which also needs an active
    // battleground.
    tpls[4].m_fields[4] = true;
    World::getInstance()->setBgTpls(std::move(tpls));
    auto checks = [&] {
        return std::vector<bool>{user()->isInWellFightBattleground(), user()->isInSeaFightBattleground(),
                                 user()->isInAncientCapitalBattleground()};
    };
    const std::vector<bool> none{false, false, false};
    EXPECT_EQ(checks(), none);  // no battleground record
    EXPECT_FALSE(user()->isInBattleground());

    Amf users(core::AmfKind::Array);
    users.append(qm::test::object({{"id", 1}, {"nick", "Ann"}}));
    data().m_battleground =
        BgVO(qm::test::object({{"phaseId", 1}, {"tplId", 4}, {"team", 1}, {"users", users}}));
    EXPECT_EQ(checks(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(user()->isInBattleground());
    EXPECT_TRUE(user()->isDropOrSellDenied());
    data().m_battleground.setPhaseId(3);
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, true}));
    // Phase 9 has no record, so no panel matches, but the battleground itself remains active.
    data().m_battleground.setPhaseId(9);
    EXPECT_EQ(checks(), none);
    EXPECT_TRUE(user()->isInBattleground()) << "any phase of an active battleground";
    data().m_battleground.setPhaseId(1);
    data().m_battleground.setFinished(true);
    EXPECT_EQ(checks(), none);
    EXPECT_FALSE(user()->isInBattleground());
    EXPECT_FALSE(user()->isDropOrSellDenied());

    // Teams do not depend on the record being active.
    EXPECT_EQ(user()->getBattlegroundTeam(), 1);
    // Ann is in the record's user list and gets the player's team, 1. Bob is not listed and gets
    // the other one, 2. When the player's team becomes 2, Bob's turns to 1.
    EXPECT_EQ(user()->getBattlegroundTeamOf(userNamed("Ann")), 1);
    EXPECT_EQ(user()->getBattlegroundTeamOf(userNamed("Bob")), 2);
    data().m_battleground.setTeam(2);
    EXPECT_EQ(user()->getBattlegroundTeamOf(userNamed("Bob")), 1);

    EXPECT_FALSE(user()->isInterfaceHiddenForBg());
    data().m_attrs["hideInterfaceAndMorokForBG"] = 1;
    EXPECT_TRUE(user()->isInterfaceHiddenForBg());
    data().m_attrs["hideInterfaceAndMorokForBG"] = 0;
    EXPECT_FALSE(user()->isInterfaceHiddenForBg());

    // TearDown does not empty these tables, so the test does it here.
    World::getInstance()->setBgPhases(AmfLongMap<BgPhase>());
    World::getInstance()->setBgTpls(AmfLongMap<BgTpl>());
    data().m_battleground = BgVO();
}

TEST_F(UserQueriesTest, FarmPointChangesKeepTheHeldObjectAndActivePointsStopAtTheLimit) {
    // Keeping a second pointer to the stored object shows whether a change edits it in place. A
    // replacement would fail the pointer comparison and lose the seed id 44.
    auto held = std::make_shared<UserFarmPointVO>();
    held->setSeedId(44);
    data().m_farmPoints[7] = held;
    user()->setFarmPointNet(7, "net-1");
    EXPECT_EQ(data().m_farmPoints.at(7), held);
    EXPECT_EQ(held->getId(), 7);
    EXPECT_EQ(held->getNetItemId(), "net-1");
    EXPECT_EQ(held->getSeedId(), 44);

    // Point 8 does not exist yet, so the call has to create it.
    user()->setFarmPointNet(8, "net-2");
    ASSERT_NE(data().m_farmPoints.at(8), nullptr);
    EXPECT_EQ(data().m_farmPoints.at(8)->getNetItemId(), "net-2");

    user()->setFarmPointImprovement(7, 3, 1500.0);
    EXPECT_EQ(data().m_farmPoints.at(7), held);
    EXPECT_EQ(held->getImproveId(), 3);
    EXPECT_EQ(held->getImproveTime(), 1500.0);
    EXPECT_EQ(held->getNetItemId(), "net-1");

    // The limit: the active profession's farm allows two active points.
    EXPECT_FALSE(user()->canAddActiveFarmPoint());  // no profession
    data().m_activeFarmProf = 2;
    EXPECT_FALSE(user()->canAddActiveFarmPoint());  // no "profs" record: limit 0
    AmfLongMap<Prof> profs;
    // The limit is found in two steps: field 6 of the profession gives farm 11, and field 14 of
    // that farm gives the limit of 2.
    profs[2].m_fields.setInt(6, 11);
    World::getInstance()->setProfs(std::move(profs));
    AmfLongMap<Farm> farms;
    farms[11].m_fields.setInt(14, 2);
    World::getInstance()->setFarms(std::move(farms));
    // One active point is below the limit of 2, so another may be added. Once point 8 is active
    // too, the count reaches 2 and the answer is false.
    held->setActive(true);
    EXPECT_TRUE(user()->canAddActiveFarmPoint());
    data().m_farmPoints.at(8)->setActive(true);
    EXPECT_FALSE(user()->canAddActiveFarmPoint());
    World::getInstance()->setProfs(AmfLongMap<Prof>());
    World::getInstance()->setFarms(AmfLongMap<Farm>());
}

}  // namespace
