// Events with plain members (items, buffs, gifts, chat, ship items and buffs), built through the
// factory, and the edge cases of the public player record.
#include <memory>
#include <string>
#include <vector>

#include "protocol/events/tests/AllEvents.h"

using core::Amf;
using qm::test::A;
using qm::test::O;

namespace {

using Ev = std::shared_ptr<BaseEvent>;

// Casts the event to the class a test expects and throws when it is another class or null, so a
// wrong factory result fails the test instead of being dereferenced. The returned reference points
// into the object the shared_ptr owns, so the caller has to keep that pointer alive while using
// it.
template <class C>
const C& as(const std::shared_ptr<BaseEvent>& event) {
    const C* typed = dynamic_cast<const C*>(event.get());
    if (!typed) throw std::runtime_error("wrong class");
    return *typed;
}

// Puts the event name into the members under "evt" and hands the whole object to the factory, so
// name and payload travel together as one message. A null result throws here, which lets callers
// dereference the event without checking it.
std::shared_ptr<BaseEvent> make(const char* evt, Amf members) {
    members["evt"] = Amf(evt);
    std::shared_ptr<BaseEvent> event = createServerEvent(members);
    if (!event) throw std::runtime_error("no event");
    return event;
}

// Collects the keys in the map's own iteration order, so comparing the result with a literal
// vector checks the order and the number of entries as well as the names.
template <class Map>
std::vector<typename Map::key_type> keysOf(const Map& map) {
    std::vector<typename Map::key_type> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    return keys;
}

TEST(PlainMemberEvents, ItemBuffAndGiftEvents) {
    // One row of the table: the name and members to build an event from, the number getType() must
    // give, and the checks that belong to that event alone. What the rows have in common is
    // checked in the loop below.
    struct Case {
        const char* evt;
        Amf members;
        int type;
        std::function<void(const std::shared_ptr<BaseEvent>&)> check;
    };
    const std::vector<Case> cases = {
        {"areaItems", O({{"items", O({{"i5", O({{"itemTplId", 3}})}, {"i2", O({})}})}}), 4,
         [](const Ev& e) {
             const auto& items = as<AreaItems>(e).getItems();
             // The items were sent as "i5" then "i2" and come out as "i2", "i5", so the keys are
             // in sorted order and not in the order of sending.
             EXPECT_EQ(keysOf(items), (std::vector<std::string>{"i2", "i5"}));
             EXPECT_EQ(items.at("i5").getItemTplId(), 3);
         }},
        {"areaItems", O({{"items", A({O({}), O({})})}}), 4,
         [](const Ev& e) {
             // An array has no member names, so the positions serve as keys, written as text: two
             // empty objects give "0" and "1".
             EXPECT_EQ(keysOf(as<AreaItems>(e).getItems()), (std::vector<std::string>{"0", "1"}));
         }},
        {"areaItems", O({{"items", 5}}), 4,
         [](const Ev& e) { EXPECT_TRUE(as<AreaItems>(e).getItems().empty()); }},
        {"itemDrop", O({{"id", "i1"}}), 57, [](const Ev& e) { EXPECT_EQ(as<ItemDrop>(e).getId(), "i1"); }},
        {"areaItemDrop", O({{"id", 42}}), 6,
         [](const Ev& e) { EXPECT_EQ(as<AreaItemDrop>(e).getId(), "42"); }},
        {"addBuff", O({{"id", 4}, {"itemTplId", 9}}), 14,
         [](const Ev& e) {
             // The buff has no members of its own in the message: "id" and "itemTplId" lie
             // directly in the event object, and fields 0 and 1 of the bag are filled from there.
             const PropertyBag& buff = as<AddBuff>(e).getBuff().m_fields;
             EXPECT_EQ(buff.get<int>(0), 4);
             EXPECT_EQ(buff.get<int>(1), 9);
             // A member that was not sent leaves no entry in the bag, yet a typed read still
             // returns zero. Code that has to tell "not sent" from "sent as 0" must therefore ask
             // count() and not get().
             EXPECT_EQ(buff.count(3), 0u);
             EXPECT_EQ(buff.get<double>(3), 0.0);
         }},
        {"addDragonBuff", O({{"expireTime", 60}, {"denyDrop", true}}), 16,
         [](const Ev& e) {
             const PropertyBag& buff = as<AddDragonBuff>(e).getBuff().m_fields;
             // The same field 3 that stayed unset for addBuff is filled here. The whole number 60
             // is read back as a double, so the type given to get() has to be double too.
             EXPECT_EQ(buff.get<double>(3), 60.0);
             EXPECT_TRUE(buff.get<bool>(4));
         }},
        {"dropBuff", O({}), 15, [](const Ev& e) { EXPECT_EQ(as<DropBuff>(e).getId(), 0); }},
        {"dropDragonBuff", O({{"id", "8"}}), 17,
         [](const Ev& e) { EXPECT_EQ(as<DropDragonBuff>(e).getId(), 8); }},
        {"addGift", O({{"id", 3}, {"giftTplId", 11}, {"author", "Ива"}}), 63,
         [](const Ev& e) {
             const PropertyBag& gift = as<AddGift>(e).getGift().m_fields;
             EXPECT_EQ(gift.get<int>(1), 11);
             EXPECT_EQ(gift.get<std::string>(4), "Ива");
             // Field 6 holds the event's own name, which make() put in as "evt". This shows that
             // the gift is read from the event object itself, envelope included, unlike the user
             // records further down.
             EXPECT_EQ(gift.get<std::string>(6), "addGift");
         }},
        {"dropGift", O({{"id", 6}}), 64, [](const Ev& e) { EXPECT_EQ(as<DropGift>(e).getId(), 6); }},
        {"shipItemInfo", O({{"id", "i3"}, {"shipId", "s7"}, {"tradable", false}}), 210,
         [](const Ev& e) {
             const auto& info = as<ShipItemInfo>(e);
             EXPECT_EQ(info.getShipId(), "s7");
             EXPECT_EQ(info.m_fields.get<std::string>(0), "i3");
             // Read as an optional, the flag has three states: unset, false and true. The false
             // sent here must arrive as a set optional holding false, not as an unset one.
             EXPECT_EQ(info.m_fields.get<boost::optional<bool>>(14), boost::optional<bool>(false));
         }},
        {"addShipBuff", O({{"shipId", "s2"}, {"id", 5}, {"itemTplId", 6}}), 217,
         [](const Ev& e) {
             // The ship id and the buff come from the same flat object: getShipId() answers from
             // the event, while "id" and "itemTplId" end up in the nested buff record.
             const auto& buff = as<AddShipBuff>(e);
             EXPECT_EQ(buff.getShipId(), "s2");
             EXPECT_EQ(buff.getBuff().m_fields.get<int>(0), 5);
             EXPECT_EQ(buff.getBuff().m_fields.get<int>(1), 6);
         }},
    };
    // An exception from make() or as() leaves the test body, so the rows after a failing one do
    // not run. A failed EXPECT lets the loop go on.
    for (const Case& c : cases) {
        // The trace adds the event name to each failure message. Rows that share a name, such as
        // the three areaItems ones, print the same trace and have to be told apart by the failing
        // expression.
        SCOPED_TRACE(c.evt);
        auto event = make(c.evt, c.members);
        EXPECT_EQ(event->getType(), c.type);
        EXPECT_EQ(event->m_evt, c.evt);
        c.check(event);
    }
}

TEST(PlainMemberEvents, ShipStateWithOnlyIdAndState) {
    auto event = make("shipStateChanged", O({{"id", "s1"}, {"state", 2}}));
    const PropertyBag& ship = as<ShipStateChanged>(event).getShip();
    // Two members were sent and two are counted, so the "evt" that make() adds does not become a
    // field of the ship.
    EXPECT_EQ(ship.size(), 2u);
    EXPECT_EQ(ship.get<int>(3), 2);
    // Fields 4 and 9 were not sent. Reading them gives the zero value of the requested type, 0.0
    // or an empty string, and does not throw.
    EXPECT_EQ(ship.get<double>(4), 0.0);
    EXPECT_EQ(ship.get<std::string>(9), "");
}

TEST(PlainMemberEvents, ChatMessages) {
    auto event = make("chatMessage", O({{"msg", "Привет"},
                                        {"msgTime", 12.5},
                                        {"from", "Ян"},
                                        {"kind", 2},
                                        {"to", A({"a", "b"})},
                                        {"system", "SYSTEM"},
                                        {"red", true},
                                        {"channel", "3"},
                                        {"key", "k"},
                                        {"lang", "ru"}}));
    const auto& message = as<ChatMessage>(event);
    EXPECT_EQ(event->getType(), 144);
    EXPECT_EQ(message.getMsg(), "Привет");
    EXPECT_EQ(message.getMsgTime(), 12.5);
    EXPECT_EQ(message.getFrom(), "Ян");
    EXPECT_EQ(message.getKind(), 2);
    // The recipients are keyed by int. From an array the keys are positions, so {"a", "b"} becomes
    // 0 and 1.
    EXPECT_EQ(keysOf(message.getTo()), (std::vector<int>{0, 1}));
    EXPECT_EQ(message.getTo().at(1), "b");
    EXPECT_EQ(message.getSystem(), "SYSTEM");
    EXPECT_TRUE(message.getRed());
    // The channel was sent as the text "3" and is read as the number 3.
    EXPECT_EQ(message.getChannel(), 3);
    EXPECT_EQ(message.getKey(), "k");
    EXPECT_EQ(message.getLang(), "ru");
    // Neither flag is among the members sent above, so both must start as false and not be left
    // uninitialized.
    EXPECT_FALSE(message.getHighlighted());
    EXPECT_FALSE(message.getFlagged());

    // Sent as an object, the recipients keep their own numbers: the single entry "12" gets the key
    // 12, not the position 0.
    auto bare = make("chatMessage", O({{"to", O({{"12", "c"}})}}));
    const auto& b = as<ChatMessage>(bare);
    EXPECT_EQ(keysOf(b.getTo()), (std::vector<int>{12}));
    EXPECT_EQ(b.getMsgTime(), 0.0);
    EXPECT_FALSE(b.getRed());

    // Built without the factory or any message, so the type number 144 has to come from the class
    // itself, and the members must have usable defaults.
    ChatMessage notice;
    EXPECT_EQ(notice.getType(), 144);
    EXPECT_TRUE(notice.getMsg().empty());
    EXPECT_TRUE(notice.getTo().empty());
    EXPECT_FALSE(notice.getHighlighted());
    EXPECT_FALSE(notice.getFlagged());
    // The highlight can be turned on after construction, which is why this message, unlike the
    // others in the test, is not const.
    notice.setHighlighted(true);
    EXPECT_TRUE(notice.getHighlighted());
}

TEST(PlainMemberEvents, ChatUsers) {
    auto users = make("chatUsers", O({{"users", O({{"4", O({{"nick", "a"}})}})}}));
    EXPECT_EQ(users->getType(), 142);
    EXPECT_EQ(as<ChatUsers>(users).getUsers().at(4).m_fields.get<std::string>(2), "a");
    // The event is a temporary that lives until the end of this full expression, long enough for
    // the chained calls. Keeping the reference from as() for a later statement would leave it
    // dangling.
    EXPECT_TRUE(as<ChatUsers>(make("chatUsers", O({}))).getUsers().empty());

    auto diff =
        make("chatUsersDiff", O({{"usersIn", A({O({{"id", 9}})})}, {"usersOut", O({{"5", "x"}, {"7", 0}})}}));
    const auto& d = as<ChatUsersDiff>(diff);
    EXPECT_EQ(diff->getType(), 143);
    // For the users who left, the keys carry the information: the values "x" and 0 differ in kind,
    // and both entries are still kept under 5 and 7.
    EXPECT_EQ(keysOf(d.getUsersOut()), (std::vector<int>{5, 7}));
    // The array form keys the user by position 0, while the id 9 stays inside the record. Looking
    // the user up by id in this map would miss it.
    EXPECT_EQ(d.getUsersIn().at(0).m_fields.get<int>(0), 9);
}

TEST(BaseUserRecord, GiftKeysAndLevelText) {
    const BaseUser user(O({{"gifts", O({{"17", O({{"note", "n"}})}, {"x1", O({})}})}, {"level", "12"}}));
    const auto& gifts = user.m_fields.get<AmfLongMap<BaseUserGift>>(26);
    // Names that are not numbers are dropped from an int-keyed map: "17" becomes 17 and "x1"
    // leaves no entry.
    EXPECT_EQ(keysOf(gifts), (std::vector<int>{17}));
    EXPECT_EQ(user.m_fields.get<int>(4), 12);
    // Text that is no number reads as level 0 without an exception, so 0 can mean either a real
    // zero or unreadable input.
    EXPECT_EQ(BaseUser(O({{"level", "двенадцать"}})).m_fields.get<int>(4), 0);
}

// Field 2 of the user bag is the nick. The result refers to the string inside the user, so it is
// valid only as long as that user exists.
const std::string& nickIn(const BaseUser& user) {
    return user.m_fields.get<std::string>(2);
}

TEST(PlainMemberEvents, FriendRaidAndPartyEvents) {
    struct Case {
        const char* evt;
        Amf members;
        int type;
        std::function<void(const Ev&)> check;
    };
    // Shared by reference data only: the records carry a nick and no id, so the friends can be
    // told apart by their position in the array alone.
    const Amf three = A({O({{"nick", "a"}}), O({{"nick", "b"}}), O({{"nick", "c"}})});
    const std::vector<Case> cases = {
        {"friendRequest", O({{"nick", "Борис"}, {"level", 7}, {"seq", 3}}), 74,
         [](const Ev& e) {
             // The user is read from the top level of the event, where its nick and level lie
             // beside "seq" and "evt".
             const PropertyBag& user = as<FriendRequest>(e).getUser().m_fields;
             EXPECT_EQ(user.get<std::string>(2), "Борис");
             EXPECT_EQ(user.get<int>(4), 7);
             EXPECT_EQ(user.size(), 2u);  // the envelope keys are no user fields
         }},
        {"friendList", O({}), 75, [](const Ev& e) { EXPECT_TRUE(as<FriendListEvent>(e).m_friends.empty()); }},
        {"friendList", O({{"friends", three}}), 75,
         [](const Ev& e) {
             const auto& friends = as<FriendListEvent>(e).m_friends;
             EXPECT_EQ(keysOf(friends), (std::vector<int>{0, 1, 2}));
             // Position 2 must still hold the third record, which shows that keys and values stay
             // paired and not just that there are three of them.
             EXPECT_EQ(nickIn(friends.at(2)), "c");
         }},
        {"friendInfo", O({{"nick", "f"}, {"online", true}}), 76,
         [](const Ev& e) { EXPECT_TRUE(as<FriendInfoEvent>(e).getFriend().m_fields.get<bool>(16)); }},
        {"friendRemoved", O({{"nick", "r"}}), 77,
         [](const Ev& e) { EXPECT_EQ(as<FriendRemovedEvent>(e).getNick(), "r"); }},
        {"friendOnline", O({{"nick", "on"}}), 78,
         [](const Ev& e) { EXPECT_EQ(as<FriendOnlineEvent>(e).getNick(), "on"); }},
        {"friendOffline", O({{"nick", 5}}), 79,
         [](const Ev& e) { EXPECT_EQ(as<FriendOfflineEvent>(e).getNick(), "5"); }},
        {"raidInfo", O({{"id", "r1"}, {"members", O({{"9", O({{"nick", "n"}})}, {"x", O({})}})}}), 80,
         [](const Ev& e) {
             const auto& raid = as<RaidInfoEvent>(e);
             EXPECT_EQ(raid.getId(), "r1");
             // Member "x" is left out because its name is not a number, while "9" is kept as key
             // 9.
             EXPECT_EQ(keysOf(raid.getMembers()), (std::vector<int>{9}));
         }},
        {"raidMemberInfo",
         O({{"leader", true},
            {"level", "12"},
            {"nick", "m"},
            {"clan", O({{"title", "Вепри"}})},
            {"online", 1},
            {"chatColor", "#fff"},
            {"punishmentMask", 6},
            {"roleId", 4}}),
         82,
         [](const Ev& e) {
             const auto& m = as<RaidMemberInfoEvent>(e);
             EXPECT_TRUE(m.getLeader());
             // "mentor" was not sent and reads as false, next to "leader", which was. The two
             // flags must not be mixed up.
             EXPECT_FALSE(m.getMentor());
             EXPECT_EQ(m.getLevel(), 12);
             EXPECT_EQ(m.getNick(), "m");
             EXPECT_EQ(m.getClan().m_fields.get<std::string>(3), "Вепри");
             // A nested record that was not sent is an empty record and not a null one, so callers
             // can read its fields without a check.
             EXPECT_TRUE(m.getGag().m_fields.empty());
             // The flag was sent as the number 1 and counts as true.
             EXPECT_TRUE(m.getOnline());
             EXPECT_EQ(m.getChatColor(), "#fff");
             EXPECT_EQ(m.getPunishmentMask(), 6);
         }},
        {"raidMemberRemoved", O({{"nick", "a"}}), 83,
         [](const Ev& e) { EXPECT_EQ(as<RaidMemberRemovedEvent>(e).getNick(), "a"); }},
        {"raidMemberOnline", O({{"nick", "b"}}), 84,
         [](const Ev& e) { EXPECT_EQ(as<RaidMemberOnlineEvent>(e).getNick(), "b"); }},
        {"raidMemberOffline", O({{"nick", "c"}}), 85,
         [](const Ev& e) { EXPECT_EQ(as<RaidMemberOfflineEvent>(e).getNick(), "c"); }},
        {"raidLeaderChanged", O({{"nick", "d"}}), 87,
         [](const Ev& e) { EXPECT_EQ(as<RaidLeaderChangedEvent>(e).getNick(), "d"); }},
        {"partyMemberInfo",
         O({{"mentor", true},
            {"kind", 2},
            {"rank", 3},
            {"rank2", 4},
            {"injured", true},
            {"gag", O({{"period", 60}, {"reason", "флуд"}, {"time", 5}})},
            {"roleId", "7"}}),
         90,
         [](const Ev& e) {
             const auto& m = as<PartyMemberInfoEvent>(e);
             EXPECT_TRUE(m.getMentor());
             EXPECT_EQ(m.getKind(), 2);
             EXPECT_EQ(m.getRank(), 3);
             EXPECT_EQ(m.getRank2(), 4);
             EXPECT_TRUE(m.getInjured());
             EXPECT_EQ(m.getGag().m_fields.get<int>(0), 60);
             EXPECT_EQ(m.getGag().m_fields.get<std::string>(1), "флуд");
             // The gag time goes out as the whole number 5 and is stored as a double in field 3,
             // while the period in field 0 is an int.
             EXPECT_EQ(m.getGag().m_fields.get<double>(3), 5.0);
             EXPECT_TRUE(m.getClan().m_fields.empty());
             EXPECT_EQ(m.getRoleId(), 7);
         }},
        {"partyMemberInfo", O({{"nick", "n"}, {"gag", Amf(core::AmfKind::Null)}}), 90,
         [](const Ev& e) {
             const auto& gag = as<PartyMemberInfoEvent>(e).getGag().m_fields;
             // An explicit null for the gag behaves like a missing member: the bag is empty and
             // its fields read as zero.
             EXPECT_TRUE(gag.empty());
             EXPECT_EQ(gag.get<int>(0), 0);
             EXPECT_EQ(as<PartyMemberInfoEvent>(e).getRoleId(), 0);
         }},
        {"partyMemberRemoved", O({{"nick", "a"}}), 91,
         [](const Ev& e) { EXPECT_EQ(as<PartyMemberRemovedEvent>(e).getNick(), "a"); }},
        {"partyMemberOnline", O({{"nick", "b"}}), 92,
         [](const Ev& e) { EXPECT_EQ(as<PartyMemberOnlineEvent>(e).getNick(), "b"); }},
        {"partyMemberOffline", O({{"nick", "c"}}), 93,
         [](const Ev& e) { EXPECT_EQ(as<PartyMemberOfflineEvent>(e).getNick(), "c"); }},
        {"partyDissolved", O({{"id", "p"}}), 94,
         [](const Ev& e) { EXPECT_NE(dynamic_cast<const PartyDissolvedEvent*>(e.get()), nullptr); }},
        {"partyLeaderChanged", O({{"nick", "d"}}), 95,
         [](const Ev& e) { EXPECT_EQ(as<PartyLeaderChangedEvent>(e).getNick(), "d"); }},
        {"partyDropModeChanged", O({{"dropMode", "2"}}), 96,
         [](const Ev& e) { EXPECT_EQ(as<PartyDropModeChangedEvent>(e).getDropMode(), 2); }},
        {"partyItemInfo", O({{"id", "i4"}, {"itemTplId", 8}, {"place", "party"}, {"vote", 3}}), 97,
         [](const Ev& e) {
             const PartyItem& item = as<PartyItemInfoEvent>(e).getItem();
             EXPECT_EQ(item.getId(), "i4");
             EXPECT_EQ(item.getItemTplId(), 8);
             // The place is asked for by name and answered with a number: a record sent with
             // "party" gives 1 for that name.
             EXPECT_EQ(item.getPlace("party"), 1);
             EXPECT_EQ(item.getVote(), 3);
         }},
        {"partyItemInfo", O({{"id", "i5"}}), 97,
         [](const Ev& e) { EXPECT_EQ(as<PartyItemInfoEvent>(e).getItem().getVote(), 0); }},
        {"partyItemDrop", O({{"id", 42}}), 98,
         [](const Ev& e) { EXPECT_EQ(as<PartyItemDropEvent>(e).getId(), "42"); }},
    };
    // Same loop as for the item events, with the type and name checked before the row's own
    // checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.evt);
        auto event = make(c.evt, c.members);
        EXPECT_EQ(event->getType(), c.type);
        EXPECT_EQ(event->m_evt, c.evt);
        c.check(event);
    }
}

TEST(PlainMemberEvents, ProcessResultsMoneyAndWinner) {
    // The bag is copied because the event is a temporary destroyed at the end of this statement,
    // and a reference into it would not outlive it.
    const PropertyBag noMoney =
        as<ProcessResultsEvent>(make("processResults", O({{"type", "t"}}))).getResults();
    EXPECT_EQ(noMoney.count(11), 0u);
    // Reading an unsent field as an optional gives an empty optional, so missing money can be told
    // from an amount of zero.
    EXPECT_FALSE(noMoney.get<boost::optional<Money>>(11));
    EXPECT_FALSE(noMoney.get<boost::optional<bool>>(3));

    const PropertyBag lost =
        as<ProcessResultsEvent>(make("processResults", O({{"winner", false}, {"money", O({{"2", 3}})}})))
            .getResults();
    // This has to be an ASSERT: the next line dereferences the optional, which is not allowed when
    // it is empty. The value inside is false, so testing the optional alone would not tell a loss
    // from a win.
    ASSERT_TRUE(lost.get<boost::optional<bool>>(3));
    EXPECT_FALSE(*lost.get<boost::optional<bool>>(3));
    const auto& money = lost.get<boost::optional<Money>>(11);
    ASSERT_TRUE(money);
    // Only the entry "2" was sent, with the value 3. It answers getReal(), and the amount that was
    // left out reads as 0.
    EXPECT_EQ(money->getGame(), 0);
    EXPECT_EQ(money->getReal(), 3);
}

TEST(PlainMemberEvents, ComplaintSender) {
    auto nullFrom = make("complaint", O({{"author", "a"}, {"from", Amf(core::AmfKind::Null)}}));
    // A null sender is not stored at all, so count() is 0 just as if "from" were missing.
    EXPECT_EQ(as<Complaint>(nullFrom).getComplaint().count(1), 0u);

    Amf from = O({{"nick", "x"}, {"to", A({"y"})}});
    auto withFrom = make("complaint", O({{"from", from}}));
    from["nick"] = Amf("changed");  // the event keeps its own copy
    // Refers into the event held by withFrom, which stays in scope until the end of the test.
    const Amf& kept = as<Complaint>(withFrom).getComplaint().get<Amf>(1);
    EXPECT_EQ(kept.get("nick").toString(), "x");
    EXPECT_EQ(kept.get("to").size(), 1);
}

// Counterpart of make() for replies: the command name is passed beside the members instead of
// inside them. A null reply throws, so the tests can dereference the result at once.
std::shared_ptr<BaseEvent> reply(const char* cmd, const Amf& members) {
    std::shared_ptr<BaseEvent> event = createReply(cmd, members);
    if (!event) throw std::runtime_error("no reply");
    return event;
}

TEST(PlainMemberReplies, AuctionHealAndPublicUserData) {
    const Amf lot = O({{"id", 31}, {"price", 5}});
    // The reply is kept in a variable of its own because the references taken below point into it.
    const auto byIdReply =
        reply("auctionQuery", O({{"lots", O({{"31", lot}, {"12", O({{"id", 12}})}, {"lot7", lot}})}}));
    const auto& byId = as<AuctionQueryReply>(byIdReply);
    EXPECT_EQ(byId.getType(), 159);
    // Of the three names, "lot7" is no number and is dropped. The others come out in numeric
    // order, 12 before 31, although 31 was sent first.
    EXPECT_EQ(keysOf(byId.getLots()), (std::vector<int>{12, 31}));
    EXPECT_EQ(byId.getLots().at(31).getPrice(), 5);
    EXPECT_FALSE(byId.getOverflow());

    const auto byPositionReply = reply("auctionQuery", O({{"lots", A({lot, lot})}, {"overflow", "1"}}));
    const auto& byPosition = as<AuctionQueryReply>(byPositionReply);
    EXPECT_EQ(keysOf(byPosition.getLots()), (std::vector<int>{0, 1}));
    // The same lot is sent twice and both copies survive, as the key is the position and not the
    // id: entry 1 still has the id 31.
    EXPECT_EQ(byPosition.getLots().at(1).getId(), 31);
    EXPECT_TRUE(byPosition.getOverflow());

    const auto noLots = reply("auctionQuery", O({{"lots", Amf(core::AmfKind::Null)}}));
    // Null instead of a list gives an empty map, so callers can loop over it without a special
    // case.
    EXPECT_TRUE(as<AuctionQueryReply>(noLots).getLots().empty());

    // These commands share one reply class and one type number, so the type does not tell which
    // command was answered.
    for (const char* cmd :
         {"auctionStart", "auctionBid", "auctionBuyout", "auctionCancel", "auctionGetItem", "auctionClean"}) {
        SCOPED_TRACE(cmd);
        auto cmdReply = reply(cmd, O({{"status", false}}));
        EXPECT_EQ(cmdReply->getType(), 160);
        EXPECT_NE(dynamic_cast<const AuctionCmdReply*>(cmdReply.get()), nullptr);
        // A refused command still yields a reply object, and the refusal shows in getStatus().
        EXPECT_FALSE(cmdReply->getStatus());
    }

    const auto noInjuries = reply("healInfo", O({{"seq", 3}}));
    EXPECT_EQ(noInjuries->getType(), 55);
    const auto& none = as<HealInfoReply>(noInjuries);
    EXPECT_TRUE(none.getInjuries().empty());
    // No multiplier or rank was sent, and the getters give a plain 0 that cannot be told from a
    // sent zero.
    EXPECT_EQ(none.getHealMult(), 0);
    EXPECT_EQ(none.getHealRank(), 0);
    EXPECT_EQ(none.getMyHealRank(), 0);
    const auto injured =
        reply("healInfo", O({{"injuries", O({{"7", O({{"injuryId", 3}, {"targetNick", "t"}})}})},
                             {"healMult", 2},
                             {"healRank", "4"},
                             {"myHealRank", 5}}));
    const auto& heal = as<HealInfoReply>(injured);
    // The map key 7 comes from the member name and is independent of the injuryId 3 inside the
    // record.
    EXPECT_EQ(heal.getInjuries().at(7).getInjuryId(), 3);
    EXPECT_EQ(heal.getInjuries().at(7).getTargetNick(), "t");
    EXPECT_EQ(heal.getHealMult(), 2);
    EXPECT_EQ(heal.getHealRank(), 4);
    EXPECT_EQ(heal.getMyHealRank(), 5);

    auto pub = reply("getUserPubData", O({{"nick", "p"}, {"level", 9}, {"seq", 2}}));
    EXPECT_EQ(pub->getType(), 164);
    const PropertyBag& user = as<UserPubDataReply>(pub).getUser().m_fields;
    EXPECT_EQ(user.get<std::string>(2), "p");
    EXPECT_EQ(user.get<int>(4), 9);
    // "seq" was sent as well, but the bag counts two fields: nick and level.
    EXPECT_EQ(user.size(), 2u);
}

}  // namespace
