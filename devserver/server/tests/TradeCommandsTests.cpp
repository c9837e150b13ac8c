// The trade at the double with two players over framed TCP: the start and its refusals, the
// offered money and condition told to the partner, and the cancel that ends it for both.

#include <gtest/gtest.h>

#include <string>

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
                             Refusal{"tradeSetNote", args({{"text", std::string("\xff")}}), "Неверные параметры"}})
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

}  // namespace
}  // namespace qm::test
