// The trade at the double with two players over framed TCP: the start and its refusals, the
// offered money and condition told to the partner, and the cancel that ends it for both.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "devserver/content/SpellBookFacts.h"
#include "devserver/server/tests/CommandTestSupport.h"
#include "devserver/server/tests/DevServerTestSupport.h"
#include "tests/support/PeerPlayer.h"

namespace qm::test {
namespace {

core::Amf args(std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf out(core::AmfKind::Array);
    for (const auto& [key, value] : members) out[key] = value;
    return out;
}

class TradeCommands : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start({})) << server.stderrText(); }
    void TearDown() override {
        if (server.running()) EXPECT_EQ(server.stop(), 0) << server.stderrText();
    }
    static std::string error(const std::optional<core::Amf>& reply) {
        if (!reply) return "no reply";
        return reply->get("status").toBool() ? std::string() : reply->get("error").toString();
    }
    DevServerProcess server;
};

TEST_F(TradeCommands, StartRefusalsOffersAndCancel) {
    PeerPlayer a(server), b(server), c(server);
    ASSERT_TRUE(a.signUp("ta@example.org", "Торговец"));
    ASSERT_TRUE(b.signUp("tb@example.org", "Покупатель"));
    ASSERT_TRUE(c.signUp("tc@example.org", "Зевака"));
    ASSERT_TRUE(a.enter());
    ASSERT_TRUE(b.enter());

    // Refusals change nothing.
    struct Refusal {
        const char* cmd;
        core::Amf arguments;
        const char* error;
    };
    for (const Refusal& r : {Refusal{"tradeStart", args({{"nick", "Зевака"}}), "Игрок не в игре"},
                             Refusal{"tradeStart", args({{"nick", "Никто"}}), "Игрок не в игре"},
                             Refusal{"tradeStart", args({{"nick", "Торговец"}}), "Нельзя торговать с самим собой"},
                             Refusal{"tradeStart", args({{"nick", 5}}), "Неверные параметры"},
                             Refusal{"tradeSetMoney", args({{"amount", 10}}), "Обмен не начат"},
                             Refusal{"tradeSetNote", args({{"text", "x"}}), "Обмен не начат"},
                             Refusal{"tradeCancel", args({}), "Обмен не начат"}})
        EXPECT_EQ(error(a.call(r.cmd, r.arguments)), r.error) << r.cmd;

    ASSERT_EQ(error(a.call("tradeStart", args({{"nick", "Покупатель"}}))), "");
    const auto own = a.waitFor("tradeInfo");
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->get("ready").toBool());
    EXPECT_EQ(own->get("opp").get("user").get("nick").toString(), "Покупатель");
    const auto other = b.waitFor("tradeInfo");
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->get("ready").toBool());
    EXPECT_EQ(other->get("opp").get("user").get("nick").toString(), "Торговец");
    EXPECT_EQ(error(b.call("tradeStart", args({{"nick", "Торговец"}}))), "Игрок уже торгует");

    const int money = a.userInfo().get("money").get("1").toInt();
    for (const Refusal& r : {Refusal{"tradeSetMoney", args({{"amount", -1}}), "Неверные параметры"},
                             Refusal{"tradeSetMoney", args({{"amount", 1.5}}), "Неверные параметры"},
                             Refusal{"tradeSetMoney", args({{"amount", money}}), "Недостаточно денег для оплаты налога"},
                             Refusal{"tradeSetNote", args({{"text", std::string(257, 'x')}}), "Слишком длинное условие"},
                             Refusal{"tradeSetNote", args({{"text", std::string("\xff")}}), "Неверные параметры"},
                             Refusal{"tradeSetNote", args({{"text", "Условие\r\nСистема"}}), "Неверные параметры"},
                             Refusal{"tradeSetNote", args({{"text", std::string("a\0b\x1b[31mc", 9)}}), "Неверные параметры"}})
        EXPECT_EQ(error(a.call(r.cmd, r.arguments)), r.error) << r.cmd;
    b.poll(200ms);
    EXPECT_TRUE(b.events("tradeOppMoney").empty());

    ASSERT_EQ(error(a.call("tradeSetMoney", args({{"amount", 300}}))), "");
    const auto offered = b.waitFor("tradeOppMoney");
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->get("amount").toInt(), 300);
    ASSERT_EQ(error(a.call("tradeSetNote", args({{"text", "{item 1} <b>x</b>"}}))), "");
    const auto note = b.waitFor("tradeOppNote");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->get("text").toString(), "{item 1} <b>x</b>");

    // The partner's cancel ends the trade for both.
    ASSERT_EQ(error(b.call("tradeCancel")), "");
    EXPECT_TRUE(a.waitFor("tradeClose"));
    EXPECT_TRUE(b.waitFor("tradeClose"));
    EXPECT_EQ(error(a.call("tradeCancel")), "Обмен не начат");
}

/// The id of the character's item of the template, "" when none.
std::string itemOf(const core::Amf& items, int tplId) {
    for (const auto& [id, item] : items.members())
        if (item.get("itemTplId").toInt() == tplId) return id;
    return std::string();
}

TEST_F(TradeCommands, ItemsAndMoneyChangeHandsWhenBothConfirmAnOfferUnchanged) {
    PeerPlayer a(server), b(server);
    ASSERT_TRUE(a.signUp("xa@example.org", "Продавец"));
    ASSERT_TRUE(b.signUp("xb@example.org", "Скупщик"));
    ASSERT_TRUE(a.enter());
    ASSERT_TRUE(b.enter());
    const int moneyA = a.userInfo().get("money").get("1").toInt();
    const int moneyB = b.userInfo().get("money").get("1").toInt();
    const std::string morok = itemOf(a.userInfo().get("items"), 11);
    ASSERT_FALSE(morok.empty());
    const std::string boost = itemOf(a.userInfo().get("items"), 90002);

    ASSERT_EQ(error(a.call("tradeStart", args({{"nick", "Скупщик"}}))), "");
    // Refusals of items change nothing.
    EXPECT_EQ(error(a.call("tradeAddItem", args({{"id", morok}, {"cnt", 4}}))), "Недостаточно предметов");
    EXPECT_EQ(error(a.call("tradeAddItem", args({{"id", morok}, {"cnt", 0}}))), "Неверные параметры");
    EXPECT_EQ(error(a.call("tradeAddItem", args({{"id", "nope"}, {"cnt", 1}}))), "Предмет не найден");
    ASSERT_FALSE(boost.empty());
    EXPECT_EQ(error(a.call("tradeAddItem", args({{"id", boost}, {"cnt", 1}}))), "Предмет нельзя передать");
    EXPECT_EQ(error(a.call("tradeRemoveItem", args({{"id", morok}}))), "Предмет не в обмене");

    ASSERT_EQ(error(a.call("tradeAddItem", args({{"id", morok}, {"cnt", 2}}))), "");
    const auto offered = b.waitFor("tradeOppItemInfo", 10s, [&](const core::Amf& e) { return e.get("id").toString() == morok; });
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->get("place").get("trade").toInt(), 2);
    ASSERT_EQ(error(a.call("tradeSetMoney", args({{"amount", 100}}))), "");
    ASSERT_EQ(error(b.call("tradeSetMoney", args({{"amount", 300}}))), "");

    // A confirms, then B changes its offer: A's confirmation is gone, B's alone exchanges nothing.
    ASSERT_EQ(error(a.call("tradeConfirm")), "");
    ASSERT_TRUE(b.waitFor("tradeOppConfirm"));
    ASSERT_EQ(error(b.call("tradeSetMoney", args({{"amount", 200}}))), "");
    ASSERT_EQ(error(b.call("tradeConfirm")), "");
    a.poll(300ms);
    EXPECT_TRUE(a.events("tradeClose").empty());

    // A confirms again: the exchange. Each pays its own tax: A 1 (100 money) + 2 x 9 x 0.06 floored
    // together = 2; B 2 (200 money).
    ASSERT_EQ(error(a.call("tradeConfirm")), "");
    ASSERT_TRUE(a.waitFor("tradeClose"));
    ASSERT_TRUE(b.waitFor("tradeClose"));
    a.poll(200ms);
    b.poll(200ms);
    ASSERT_FALSE(a.events("userInfo").empty());
    ASSERT_FALSE(b.events("userInfo").empty());
    const core::Amf lastA = a.events("userInfo").back();
    const core::Amf lastB = b.events("userInfo").back();
    const core::Amf* moneyEventA = &lastA;
    const core::Amf* moneyEventB = &lastB;
    EXPECT_EQ(moneyEventA->get("money").get("1").toInt(), moneyA - 100 - 2 + 200);
    EXPECT_EQ(moneyEventB->get("money").get("1").toInt(), moneyB - 200 - 2 + 100);
    // B's bag received the two units.
    bool received = false;
    for (const core::Amf& e : b.events("itemInfo"))
        if (e.get("itemTplId").toInt() == 11 && e.get("place").get("bag").toInt() >= 2) received = true;
    EXPECT_TRUE(received);
    EXPECT_EQ(error(a.call("tradeConfirm")), "Обмен не начат");
}


/// The units of the item lying in the place (a count map or a single place name).
int unitsIn(const core::Amf& item, const std::string& place) {
    const core::Amf& where = item.get("place");
    if (where.isString()) return where.toString() == place ? 1 : 0;
    return where.get(place).toInt();
}

/// A "processStore" purchase of one unit of the global store's first offer (10 game money).
core::Amf cheapPurchase() {
    core::Amf line(core::AmfKind::Array);
    line["npcItemId"] = 1;
    line["cnt"] = 1;
    core::Amf lines(core::AmfKind::Array);
    lines.append(line);
    return args({{"npcId", 2}, {"npcItems", lines}});
}

/// Two characters in a trade, each offering two units of its morok stack (3 in the kit).
struct OfferedTrade {
    explicit OfferedTrade(DevServerProcess& server) : a(server), b(server) {}
    void begin() {
        ASSERT_TRUE(a.signUp("oa@example.org", "Меняла"));
        ASSERT_TRUE(b.signUp("ob@example.org", "Гость"));
        ASSERT_TRUE(a.enter());
        ASSERT_TRUE(b.enter());
        moneyB = b.userInfo().get("money").get("1").toInt();
        morokA = itemOf(a.userInfo().get("items"), 11);
        morokB = itemOf(b.userInfo().get("items"), 11);
        ASSERT_FALSE(morokA.empty());
        ASSERT_FALSE(morokB.empty());
        ASSERT_TRUE(accepted(a.call("tradeStart", args({{"nick", "Гость"}}))));
        ASSERT_TRUE(accepted(a.call("tradeAddItem", args({{"id", morokA}, {"cnt", 2}}))));
        ASSERT_TRUE(accepted(b.call("tradeAddItem", args({{"id", morokB}, {"cnt", 2}}))));
    }
    static bool accepted(const std::optional<core::Amf>& reply) { return reply && reply->get("status").toBool(); }
    /// Waits for an "itemInfo" of the item with `bag` units in the bag and none offered.
    static bool backInBag(PeerPlayer& p, const std::string& id, int bag) {
        return p.waitFor("itemInfo", 10s, [&](const core::Amf& e) {
            return e.get("id").toString() == id && unitsIn(e, "bag") == bag && unitsIn(e, "trade") == 0;
        }).has_value();
    }
    PeerPlayer a, b;
    int moneyB = 0;
    std::string morokA, morokB;
};

TEST_F(TradeCommands, AFailedExchangeEndsTheTradeAndReturnsTheUnits) {
    OfferedTrade t(server);
    ASSERT_NO_FATAL_FAILURE(t.begin());
    PeerPlayer& a = t.a;
    PeerPlayer& b = t.b;
    // B offers nearly all its money, confirms, then spends some: A's confirmation finds B short.
    int amount = t.moneyB;
    // B's tax: a hundredth of the money plus its two morok units (price 9) at the rate 0.06.
    auto tax = [](int money) { return std::max(static_cast<int>(std::floor(money * 0.01 + 18 * 0.06)), 1); };
    while (amount + tax(amount) > t.moneyB) --amount;
    ASSERT_LT(t.moneyB - 10, amount + tax(amount));
    ASSERT_EQ(error(b.call("tradeSetMoney", args({{"amount", amount}}))), "");
    ASSERT_EQ(error(b.call("tradeConfirm")), "");
    ASSERT_EQ(error(b.call("processStore", cheapPurchase())), "");
    const int moneyAfterPurchase = t.moneyB - 10;

    EXPECT_EQ(error(a.call("tradeConfirm")), "Обмен не состоялся");
    EXPECT_TRUE(a.waitFor("tradeClose"));
    EXPECT_TRUE(b.waitFor("tradeClose"));
    EXPECT_TRUE(OfferedTrade::backInBag(a, t.morokA, 3));
    EXPECT_TRUE(OfferedTrade::backInBag(b, t.morokB, 3));
    EXPECT_TRUE(b.events("tradeOppConfirm").empty());
    // The trade is over for both, and the return was stored: a new entry shows the full stacks.
    EXPECT_EQ(error(a.call("tradeCancel")), "Обмен не начат");
    EXPECT_EQ(error(b.call("tradeConfirm")), "Обмен не начат");
    ASSERT_TRUE(a.enterAgain());
    ASSERT_TRUE(b.enterAgain());
    EXPECT_EQ(unitsIn(a.userInfo().get("items").get(t.morokA), "bag"), 3);
    EXPECT_EQ(unitsIn(a.userInfo().get("items").get(t.morokA), "trade"), 0);
    EXPECT_EQ(unitsIn(b.userInfo().get("items").get(t.morokB), "bag"), 3);
    EXPECT_EQ(b.userInfo().get("money").get("1").toInt(), moneyAfterPurchase);
}

TEST_F(TradeCommands, ADroppedConnectionEndsItsTradeForThePartner) {
    OfferedTrade t(server);
    ASSERT_NO_FATAL_FAILURE(t.begin());
    PeerPlayer& a = t.a;
    PeerPlayer& b = t.b;
    ASSERT_EQ(error(a.call("tradeConfirm")), "");
    a.disconnect();
    EXPECT_TRUE(b.waitFor("tradeClose"));
    EXPECT_TRUE(OfferedTrade::backInBag(b, t.morokB, 3));
    EXPECT_EQ(error(b.call("tradeCancel")), "Обмен не начат");
    // The leaver's units are back in its bag, stored; both can trade again.
    ASSERT_TRUE(a.enterAgain());
    EXPECT_EQ(unitsIn(a.userInfo().get("items").get(t.morokA), "bag"), 3);
    EXPECT_EQ(unitsIn(a.userInfo().get("items").get(t.morokA), "trade"), 0);
    EXPECT_EQ(error(b.call("tradeStart", args({{"nick", "Меняла"}}))), "");
}

TEST_F(TradeCommands, UnitsLeftOfferedByACrashAreBackInTheBagAtTheNextStart) {
    OfferedTrade t(server);
    ASSERT_NO_FATAL_FAILURE(t.begin());
    PeerPlayer& a = t.a;
    server.kill();
    ASSERT_TRUE(server.start()) << server.stderrText();
    a.useServer(server);
    ASSERT_TRUE(a.enterAgain());
    const core::Amf& item = a.userInfo().get("items").get(t.morokA);
    EXPECT_EQ(unitsIn(item, "bag"), 3);
    EXPECT_EQ(unitsIn(item, "trade"), 0);
}

}  // namespace
}  // namespace qm::test

namespace qm::devserver::test {
namespace {

// The receiver gets the item the partner was shown: its lifetime, sockets and clan mark stay
// with it (a trade is no way to make an item that ends into one that does not).
TEST(TradeExchange, TheReceivedItemKeepsWhatThePartnerWasShown) {
    CharacterWorld w({"Даритель", "Получатель"});
    const double now = 1.7e9;
    w.characters[1].gameMoney = w.characters[2].gameMoney = 100;  // the tax
    core::Amf& ring = w.characters[1].items["1-r"];
    ring["id"] = "1-r";
    ring["itemTplId"] = 7;
    ring["place"]["bag"] = 1;
    ring["durability"] = 80;
    ring["createTime"] = now - 100;
    ring["expireTime"] = now + 3600;
    ring["enchantsInfo"]["enchants"]["head"] = 4242;
    ASSERT_TRUE(w.run(1, "tradeStart", {{"nick", std::string("Получатель")}}, now).ok);
    const CommandCall added = w.run(1, "tradeAddItem", {{"id", std::string("1-r")}, {"cnt", 1}}, now);
    ASSERT_TRUE(added.ok) << added.error;
    core::Amf shown;
    for (const auto& [uid, e] : added.othersEvents)
        if (e.get("evt").toString() == "tradeOppItemInfo") shown = e;
    EXPECT_EQ(shown.get("expireTime").toDouble(), now + 3600);
    ASSERT_TRUE(w.run(2, "tradeConfirm", {}, now).ok);
    CommandCall done = w.run(1, "tradeConfirm", {}, now);
    ASSERT_TRUE(done.ok) << done.error;
    ASSERT_EQ(done.othersChanges.size(), 1u);
    done.othersChanges[0].second(w.characters[2]);
    int received = 0;
    for (const auto& [id, item] : w.characters[2].items.members()) {
        if (item.get("itemTplId").toInt() != 7) continue;
        ++received;
        EXPECT_EQ(item.get("expireTime").toDouble(), now + 3600);
        EXPECT_EQ(item.get("createTime").toDouble(), now - 100);
        EXPECT_EQ(item.get("durability").toInt(), 80);
        EXPECT_EQ(item.get("enchantsInfo").get("enchants").get("head").toInt(), 4242);
        EXPECT_EQ(itemUnitsIn(item, "bag"), 1);
        EXPECT_EQ(itemUnitsIn(item, "trade"), 0);
    }
    EXPECT_EQ(received, 1);
}

// Units traded join the stack the receiver holds exactly when the served template stacks: the fire
// rune and the wolf skin join it, the sword comes as an item of its own.
TEST(TradeExchange, TradedUnitsJoinTheReceiversStackWhenTheTemplateStacks) {
    struct Case {
        const char* title;
        int tplId;
        int offered;
        bool joins;
    };
    const Case cases[] = {
        {"Руна огня", devcontent::kFireRuneItemTpl, 2, true},
        {"Волчья шкура", 9131, 3, true},
        {"Клинок зари", 7, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        test::restartTestSession();
        CharacterWorld w({"Даритель", "Получатель"});
        const double now = 1.7e9;
        w.characters[1].gameMoney = w.characters[2].gameMoney = 100;  // the tax
        const auto hold = [&](int uid, const std::string& id, int units) {
            core::Amf& item = w.characters[uid].items[id];
            item["id"] = id;
            item["itemTplId"] = c.tplId;
            item["place"]["bag"] = units;
            item["durability"] = 100;
        };
        hold(1, "1-g", c.offered + 1);
        hold(2, "2-h", c.joins ? 4 : 1);
        ASSERT_TRUE(w.run(1, "tradeStart", {{"nick", std::string("Получатель")}}, now).ok);
        const CommandCall added = w.run(1, "tradeAddItem", {{"id", std::string("1-g")}, {"cnt", c.offered}}, now);
        ASSERT_TRUE(added.ok) << added.error;
        ASSERT_TRUE(w.run(2, "tradeConfirm", {}, now).ok);
        CommandCall done = w.run(1, "tradeConfirm", {}, now);
        ASSERT_TRUE(done.ok) << done.error;
        ASSERT_EQ(done.othersChanges.size(), 1u);
        done.othersChanges[0].second(w.characters[2]);
        const core::Amf& receiver = w.characters[2].items;
        EXPECT_EQ(receiver.members().size(), c.joins ? 1u : 2u);
        EXPECT_EQ(itemUnitsIn(receiver.get("2-h"), "bag"), c.joins ? 4 + c.offered : 1);
        EXPECT_EQ(itemUnitsIn(w.characters[1].items.get("1-g"), "bag"), 1);
        // The receiver is told of the grown stack, or of the new item.
        const core::Amf* told = eventTo(done, 2, "itemInfo");
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->get("id").toString() == "2-h", c.joins);
        EXPECT_EQ(itemUnitsIn(*told, "bag"), c.joins ? 4 + c.offered : c.offered);
    }
}

}  // namespace
}  // namespace qm::devserver::test
