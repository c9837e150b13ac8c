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

template <class C>
const C& as(const std::shared_ptr<BaseEvent>& event) {
    const C* typed = dynamic_cast<const C*>(event.get());
    if (!typed) throw std::runtime_error("wrong class");
    return *typed;
}

std::shared_ptr<BaseEvent> make(const char* evt, Amf members) {
    members["evt"] = Amf(evt);
    std::shared_ptr<BaseEvent> event = createServerEvent(members);
    if (!event) throw std::runtime_error("no event");
    return event;
}

template <class Map>
std::vector<typename Map::key_type> keysOf(const Map& map) {
    std::vector<typename Map::key_type> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    return keys;
}

TEST(PlainMemberEvents, ItemBuffAndGiftEvents) {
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
             EXPECT_EQ(keysOf(items), (std::vector<std::string>{"i2", "i5"}));
             EXPECT_EQ(items.at("i5").getItemTplId(), 3);
         }},
        {"areaItems", O({{"items", A({O({}), O({})})}}), 4,
         [](const Ev& e) {
             EXPECT_EQ(keysOf(as<AreaItems>(e).getItems()), (std::vector<std::string>{"0", "1"}));
         }},
        {"areaItems", O({{"items", 5}}), 4,
         [](const Ev& e) { EXPECT_TRUE(as<AreaItems>(e).getItems().empty()); }},
        {"itemDrop", O({{"id", "i1"}}), 57, [](const Ev& e) { EXPECT_EQ(as<ItemDrop>(e).getId(), "i1"); }},
        {"areaItemDrop", O({{"id", 42}}), 6,
         [](const Ev& e) { EXPECT_EQ(as<AreaItemDrop>(e).getId(), "42"); }},
        {"addBuff", O({{"id", 4}, {"itemTplId", 9}}), 14,
         [](const Ev& e) {
             const PropertyBag& buff = as<AddBuff>(e).getBuff().m_fields;
             EXPECT_EQ(buff.get<int>(0), 4);
             EXPECT_EQ(buff.get<int>(1), 9);
             EXPECT_EQ(buff.count(3), 0u);
             EXPECT_EQ(buff.get<double>(3), 0.0);
         }},
        {"addDragonBuff", O({{"expireTime", 60}, {"denyDrop", true}}), 16,
         [](const Ev& e) {
             const PropertyBag& buff = as<AddDragonBuff>(e).getBuff().m_fields;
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
             EXPECT_EQ(gift.get<std::string>(6), "addGift");
         }},
        {"dropGift", O({{"id", 6}}), 64, [](const Ev& e) { EXPECT_EQ(as<DropGift>(e).getId(), 6); }},
        {"shipItemInfo", O({{"id", "i3"}, {"shipId", "s7"}, {"tradable", false}}), 210,
         [](const Ev& e) {
             const auto& info = as<ShipItemInfo>(e);
             EXPECT_EQ(info.getShipId(), "s7");
             EXPECT_EQ(info.m_fields.get<std::string>(0), "i3");
             EXPECT_EQ(info.m_fields.get<boost::optional<bool>>(14), boost::optional<bool>(false));
         }},
        {"addShipBuff", O({{"shipId", "s2"}, {"id", 5}, {"itemTplId", 6}}), 217,
         [](const Ev& e) {
             const auto& buff = as<AddShipBuff>(e);
             EXPECT_EQ(buff.getShipId(), "s2");
             EXPECT_EQ(buff.getBuff().m_fields.get<int>(0), 5);
             EXPECT_EQ(buff.getBuff().m_fields.get<int>(1), 6);
         }},
    };
    for (const Case& c : cases) {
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
    EXPECT_EQ(ship.size(), 2u);
    EXPECT_EQ(ship.get<int>(3), 2);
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
    EXPECT_EQ(keysOf(message.getTo()), (std::vector<int>{0, 1}));
    EXPECT_EQ(message.getTo().at(1), "b");
    EXPECT_EQ(message.getSystem(), "SYSTEM");
    EXPECT_TRUE(message.getRed());
    EXPECT_EQ(message.getChannel(), 3);
    EXPECT_EQ(message.getKey(), "k");
    EXPECT_EQ(message.getLang(), "ru");
    EXPECT_FALSE(message.getHighlighted());
    EXPECT_FALSE(message.getFlagged());

    auto bare = make("chatMessage", O({{"to", O({{"12", "c"}})}}));
    const auto& b = as<ChatMessage>(bare);
    EXPECT_EQ(keysOf(b.getTo()), (std::vector<int>{12}));
    EXPECT_EQ(b.getMsgTime(), 0.0);
    EXPECT_FALSE(b.getRed());

    ChatMessage notice;
    EXPECT_EQ(notice.getType(), 144);
    EXPECT_TRUE(notice.getMsg().empty());
    EXPECT_TRUE(notice.getTo().empty());
    EXPECT_FALSE(notice.getHighlighted());
    EXPECT_FALSE(notice.getFlagged());
    notice.setHighlighted(true);
    EXPECT_TRUE(notice.getHighlighted());
}

TEST(PlainMemberEvents, ChatUsers) {
    auto users = make("chatUsers", O({{"users", O({{"4", O({{"nick", "a"}})}})}}));
    EXPECT_EQ(users->getType(), 142);
    EXPECT_EQ(as<ChatUsers>(users).getUsers().at(4).m_fields.get<std::string>(2), "a");
    EXPECT_TRUE(as<ChatUsers>(make("chatUsers", O({}))).getUsers().empty());

    auto diff =
        make("chatUsersDiff", O({{"usersIn", A({O({{"id", 9}})})}, {"usersOut", O({{"5", "x"}, {"7", 0}})}}));
    const auto& d = as<ChatUsersDiff>(diff);
    EXPECT_EQ(diff->getType(), 143);
    EXPECT_EQ(keysOf(d.getUsersOut()), (std::vector<int>{5, 7}));
    EXPECT_EQ(d.getUsersIn().at(0).m_fields.get<int>(0), 9);
}

TEST(BaseUserRecord, GiftKeysAndLevelText) {
    const BaseUser user(O({{"gifts", O({{"17", O({{"note", "n"}})}, {"x1", O({})}})}, {"level", "12"}}));
    const auto& gifts = user.m_fields.get<AmfLongMap<BaseUserGift>>(26);
    EXPECT_EQ(keysOf(gifts), (std::vector<int>{17}));
    EXPECT_EQ(user.m_fields.get<int>(4), 12);
    EXPECT_EQ(BaseUser(O({{"level", "двенадцать"}})).m_fields.get<int>(4), 0);
}

}  // namespace
