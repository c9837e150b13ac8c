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

}  // namespace
}  // namespace qm::test
