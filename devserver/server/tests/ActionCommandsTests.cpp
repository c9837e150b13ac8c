// The double's server-asked actions: "useItem" on a scroll asks the dialog with a token, and
// "processAction" refuses what it must (changing nothing), takes the facts' price, uses one piece
// and spends the token.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/content/NoticeFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

// The handlers get their time as an argument, so a token's lifetime is tested by passing a later
// number instead of waiting. The one case that departs from this value is the expired token.
constexpr double kActionNow = 500000.0;

// Two characters and the table of players they stand in, made anew for each test. A test usually
// goes in two steps: use() sends "useItem" and hands back the dialog's token, then
// run(action(token)) sends "processAction" with it. State carries over between the calls of one
// test, so their order matters.
class ActionCommands : public ::testing::Test {
protected:
    void SetUp() override {
        me.uid = 11;
        me.nick = "Автор";
        me.gameMoney = 100;
        me.realMoney = 10;
        other.uid = 12;
        other.nick = "Друг";
        // The table points at the fixture's own characters, so when a test edits me or other, the
        // handlers see the new values through it too.
        players.byUid[me.uid] = &me;
        players.byUid[other.uid] = &other;
        giveScroll(me, devcontent::kActionScrollATpl, "a1", 2);
        giveScroll(me, devcontent::kActionScrollBTpl, "b1", 2);
    }
    // Writes the item under its id, so giving an id that is already held replaces that stack and
    // its count instead of adding to it.
    static void giveScroll(Character& c, int tpl, const std::string& id, int count) {
        core::Amf item(core::AmfKind::Array);
        item["id"] = id;
        item["itemTplId"] = tpl;
        item["place"]["bag"] = count;
        c.items[id] = item;
    }
    // Calls the handler straight from the command table and puts nothing back after a refusal. A
    // character found unchanged afterwards was therefore left alone by the handler itself.
    CommandCall run(Character& c, const core::Amf& msg, double now = kActionNow) {
        CommandCall call = test::commandCall(c, msg, now, test::CallParts().with(&players));
        const CommandHandler* handler = test::gameCommandTable().find(msg.get("cmd").toString());
        EXPECT_NE(handler, nullptr);
        if (handler) (*handler)(call);
        return call;
    }
    /// "useItem" of the bag's item; the dialog's token.
    std::string use(const std::string& id) {
        // A dialog event is looked for only in this call's own events, and the newest one stays in
        // lastDialog. Checks on one scroll's dialog must come before the next use().
        core::Amf msg(core::AmfKind::Array);
        msg["cmd"] = std::string("useItem");
        msg["id"] = id;
        msg["place"] = std::string("bag");
        const auto before = test::storedCharacter(me);
        const CommandCall call = run(me, msg);
        EXPECT_TRUE(call.ok) << call.error;
        EXPECT_FALSE(call.changed);
        EXPECT_EQ(test::storedCharacter(me), before) << "asking uses nothing";
        for (const core::Amf& e : call.events)
            if (e.get("evt").toString() == "actionDialog") {
                lastDialog = e;
                return e.get("token").toString();
            }
        // A fatal assertion needs a function returning void, so a missing dialog is recorded here
        // and the empty token lets the test run on.
        ADD_FAILURE() << "no actionDialog";
        return {};
    }
    // The token is a value of any kind, so that a missing or numeric one can be sent. With params
    // left undefined the message has no "params" key at all, which differs from sending an empty
    // map.
    static core::Amf action(const core::Amf& token, const core::Amf& params = core::Amf()) {
        core::Amf msg(core::AmfKind::Array);
        msg["cmd"] = std::string("processAction");
        msg["token"] = token;
        if (!params.isUndefined()) msg["params"] = params;
        return msg;
    }
    static core::Amf nick(const core::Amf& value) {
        core::Amf params(core::AmfKind::Array);
        params["nick"] = value;
        return params;
    }
    Character me;
    Character other;
    test::TestPlayers players;
    core::Amf lastDialog;
};

TEST_F(ActionCommands, ScrollsAskTheDialogWithTheirOwnData) {
    const std::string tokenA = use("a1");
    EXPECT_EQ(lastDialog.get("title").toString(), "использовать свиток?");
    EXPECT_EQ(lastDialog.get("confirmationId").toInt(), 0);
    EXPECT_EQ(lastDialog.get("clientData").toString(),
              "neverShow,itemTplId:" + std::to_string(devcontent::kActionScrollATpl) + ",money:50");
    EXPECT_TRUE(lastDialog.get("params").members().empty());
    const std::string tokenB = use("b1");
    EXPECT_EQ(lastDialog.get("clientData").toString(),
              "itemTplId:" + std::to_string(devcontent::kActionScrollBTpl) + ",real:6");
    EXPECT_TRUE(lastDialog.get("params").get("nick").toBool());
    // Each question gets its own token, and its length has a lower bound of sixteen characters.
    EXPECT_NE(tokenA, tokenB);
    EXPECT_GE(tokenA.size(), 16u);
}

TEST_F(ActionCommands, RefusalsChangeNothing) {
    const std::string tokenA = use("a1");
    const std::string tokenB = use("b1");
    struct Case {
        const char* what;
        core::Amf msg;
        double now;
        const char* error;
    };
    Character poor = me;
    // The cases share two tokens, and this relies on refusals not spending them: if "params not a
    // map" used up tokenB, the nick cases after it would get "Действие недоступно" instead of
    // their own errors. A token that is no string is a parameter error, while a string that
    // matches no question is an unavailable action. Likewise a missing nick is a parameter error,
    // but an empty one is a player not found.
    const Case cases[] = {
        {"no token", action(core::Amf()), kActionNow, "Неверные параметры действия"},
        {"token a number", action(core::Amf(5)), kActionNow, "Неверные параметры действия"},
        {"unknown token", action(core::Amf(std::string("nope"))), kActionNow, "Действие недоступно"},
        {"expired", action(core::Amf(tokenA)), kActionNow + devcontent::kActionTokenSeconds + 1,
         "Действие недоступно"},
        {"params not a map", action(core::Amf(tokenB), core::Amf(std::string("x"))), kActionNow,
         "Неверные параметры действия"},
        {"nick missing", action(core::Amf(tokenB), core::Amf(core::AmfKind::Array)), kActionNow,
         "Неверные параметры действия"},
        {"nick unknown", action(core::Amf(tokenB), nick(core::Amf(std::string("Никто")))), kActionNow,
         "Игрок не найден"},
        {"nick empty", action(core::Amf(tokenB), nick(core::Amf(std::string()))), kActionNow, "Игрок не найден"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = test::storedCharacter(me);
        const CommandCall call = run(me, c.msg, c.now);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, c.error);
        EXPECT_FALSE(call.changed);
        EXPECT_TRUE(call.events.empty());
        EXPECT_EQ(test::storedCharacter(me), before);
    }
    // Another character's token.
    giveScroll(other, devcontent::kActionScrollATpl, "o1", 1);
    // The params are valid and the token has just been accepted as far as its nick check for its
    // owner, so what is left to refuse here is the character sending it.
    const CommandCall foreign = run(other, action(core::Amf(tokenB), nick(core::Amf(std::string("Автор")))));
    EXPECT_EQ(foreign.error, "Действие недоступно");

    // Too little money by the double's balance: refused, the token stays usable.
    me.gameMoney = 49;
    const std::string fresh = use("a1");
    const CommandCall poorCall = run(me, action(core::Amf(fresh)));
    EXPECT_EQ(poorCall.error, "Недостаточно денег");
    EXPECT_EQ(me.gameMoney, 49);
    me.gameMoney = 50;
    EXPECT_TRUE(run(me, action(core::Amf(fresh))).ok);
    EXPECT_EQ(me.gameMoney, 0);
}

TEST_F(ActionCommands, AppliedActionsPayUseAPieceAndSpendTheToken) {
    const std::string tokenA = use("a1");
    const CommandCall a = run(me, action(core::Amf(tokenA)));
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_TRUE(a.changed);
    EXPECT_EQ(me.gameMoney, 50);
    EXPECT_EQ(me.items.get("a1").get("place").get("bag").toInt(), 1);
    // The new balance must also reach the client: 100 less 50 is sent as 50 under "money", key
    // "1".
    bool money = false;
    for (const core::Amf& e : a.events)
        money = money || (e.get("evt").toString() == "userInfo" && e.get("money").get("1").toInt() == 50);
    EXPECT_TRUE(money);
    const CommandCall spent = run(me, action(core::Amf(tokenA)));
    EXPECT_EQ(spent.error, "Действие недоступно");

    const std::string tokenB = use("b1");
    const CommandCall b = run(me, action(core::Amf(tokenB), nick(core::Amf(std::string("Друг")))));
    ASSERT_TRUE(b.ok) << b.error;
    // The second scroll costs 6 of the other currency: 10 becomes 4 and the game money stays at
    // 50. The next try finds 4, less than 6, and is refused.
    EXPECT_EQ(me.realMoney, 4);
    EXPECT_EQ(me.gameMoney, 50);
    const std::string again = use("b1");
    const CommandCall poor = run(me, action(core::Amf(again), nick(core::Amf(std::string("Друг")))));
    EXPECT_EQ(poor.error, "Недостаточно денег");
    EXPECT_EQ(me.realMoney, 4);

    // The last piece goes with its item; a token for a scroll no longer held is refused.
    const std::string last = use("a1");
    ASSERT_TRUE(run(me, action(core::Amf(last))).ok);
    EXPECT_FALSE(me.items.hasKey("a1"));
    // Money is filled up again so that the price cannot be the reason for the refusal below, only
    // the item erased after the question was asked.
    me.gameMoney = 100;
    giveScroll(me, devcontent::kActionScrollATpl, "a2", 1);
    const std::string held = use("a2");
    me.items.erase("a2");
    EXPECT_EQ(run(me, action(core::Amf(held))).error, "Действие недоступно");
}

TEST_F(ActionCommands, StandingQuestionsAreBoundedPerCharacter) {
    // Asking costs nothing: a flood keeps the character's newest sixteen questions only.
    std::vector<std::string> tokens;
    // Twenty questions stand on a stack of two, since asking reserves no piece. Tokens 0 to 3 are
    // pushed out and 4 to 19 remain.
    for (int n = 0; n < 20; ++n) tokens.push_back(use("a1"));
    me.gameMoney = 100000;
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        const auto before = test::storedCharacter(me);
        const CommandCall gone = run(me, action(core::Amf(tokens[n])));
        EXPECT_EQ(gone.error, "Действие недоступно");
        EXPECT_EQ(test::storedCharacter(me), before);
    }
    // Sixteen answers need sixteen pieces, so the stack is replaced by one of twenty. The four
    // left over let use("a1") go on asking below.
    giveScroll(me, devcontent::kActionScrollATpl, "a1", 20);
    for (int n = 4; n < 20; ++n) EXPECT_TRUE(run(me, action(core::Amf(tokens[n]))).ok) << n;
    // Another character's questions are its own.
    giveScroll(other, devcontent::kActionScrollATpl, "o1", 1);
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("useItem");
    msg["id"] = std::string("o1");
    msg["place"] = std::string("bag");
    const CommandCall asked = run(other, msg);
    ASSERT_TRUE(asked.ok) << asked.error;
    core::Amf otherToken;
    for (const core::Amf& e : asked.events)
        if (e.get("evt").toString() == "actionDialog") otherToken = e.get("token");
    ASSERT_TRUE(otherToken.isString());
    // Sixteen new questions would push the other character's older one out if the bound were
    // shared between characters.
    for (int n = 0; n < 16; ++n) use("a1");
    other.gameMoney = 100;
    EXPECT_TRUE(run(other, action(otherToken)).ok);
}

}  // namespace
}  // namespace qm::devserver
