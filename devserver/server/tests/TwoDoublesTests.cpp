// Two doubles in one process share nothing: a trade, a party and a queue bid made in one are not
// seen by the characters of the other, although those have the same uids and nicks.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/amf/Amf.h"
#include "devserver/server/DevServer.h"
#include "devserver/server/Options.h"
#include "tests/support/PeerPlayer.h"
#include "tests/support/TestCertificates.h"

namespace qm::devserver {
namespace {

using core::Amf;
using core::AmfKind;

Amf args(std::initializer_list<std::pair<const char*, Amf>> members) {
    Amf a(AmfKind::Array);
    for (const auto& [k, v] : members) a[k] = v;
    return a;
}

/// A double started in this process on free ports of 127.0.0.1, with a data folder of its own.
struct InProcessDouble {
    InProcessDouble() {
        Options options;
        options.dataDir = folder.path() + "/data";
        server = std::make_unique<DevServer>(options);
    }
    qm::test::PeerPlayer player() const {
        return qm::test::PeerPlayer(server->httpsPort(), server->tcpPort(), server->caFile());
    }
    qm::test::TempDir folder;
    std::unique_ptr<DevServer> server;
};

/// The reply's refusal ("" when accepted; "no reply" when none came).
std::string refusal(const std::optional<Amf>& reply) {
    if (!reply) return "no reply";
    return reply->get("status").toBool() ? std::string() : reply->get("error").toString();
}

TEST(TwoDoubles, ATradeAPartyAndAQueueBidOfOneAreNotSeenByTheOther) {
    InProcessDouble first;
    InProcessDouble second;
    std::string error;
    ASSERT_TRUE(first.server->start(error)) << error;
    ASSERT_TRUE(second.server->start(error)) << error;

    // In the first double: a trade between the two, a party of both and a queue bid.
    qm::test::PeerPlayer leader = first.player();
    qm::test::PeerPlayer partner = first.player();
    ASSERT_TRUE(leader.signUp("lead@example.ru", "Вожак")) << leader.lastError().dump();
    ASSERT_TRUE(partner.signUp("mate@example.ru", "Спутник")) << partner.lastError().dump();
    ASSERT_TRUE(leader.enter());
    ASSERT_TRUE(partner.enter());
    EXPECT_EQ(refusal(leader.call("tradeStart", args({{"nick", Amf("Спутник")}}))), "");
    EXPECT_EQ(refusal(leader.call("sendPartyRequest", args({{"nick", Amf("Вожак")}}))), "");
    EXPECT_EQ(refusal(leader.call("sendPartyRequest", args({{"nick", Amf("Спутник")}}))), "");
    const std::optional<Amf> invited = partner.waitFor("partyRequest");
    ASSERT_TRUE(invited);
    EXPECT_EQ(refusal(partner.call("acceptPartyRequest", args({{"partyId", invited->get("id")}}))), "");
    EXPECT_EQ(refusal(leader.call("queueJoin", args({{"queueTplId", 103}, {"bid", 500}}))), "");

    // The same two in the second double, under the same uids: none of it is theirs.
    qm::test::PeerPlayer otherLeader = second.player();
    qm::test::PeerPlayer otherPartner = second.player();
    ASSERT_TRUE(otherLeader.signUp("lead@example.ru", "Вожак")) << otherLeader.lastError().dump();
    ASSERT_TRUE(otherPartner.signUp("mate@example.ru", "Спутник")) << otherPartner.lastError().dump();
    ASSERT_TRUE(otherLeader.enter());
    ASSERT_TRUE(otherPartner.enter());
    ASSERT_EQ(otherLeader.uid(), leader.uid());
    ASSERT_EQ(otherPartner.uid(), partner.uid());
    EXPECT_TRUE(otherLeader.userInfo().get("queueList").members().empty()) << otherLeader.userInfo().get("queueList").dump();
    EXPECT_EQ(refusal(otherLeader.call("queueDecline", args({{"id", 13}}))), "Вы не в очереди");
    EXPECT_EQ(refusal(otherLeader.call("tradeStart", args({{"nick", Amf("Спутник")}}))), "");
    const std::optional<Amf> ownParty = otherLeader.call("sendPartyRequest", args({{"nick", Amf("Вожак")}}));
    EXPECT_EQ(refusal(ownParty), "");
    const std::optional<Amf> partyInfo = otherLeader.waitFor("partyInfo");
    ASSERT_TRUE(partyInfo);
    EXPECT_EQ(partyInfo->get("members").members().size(), 1u) << partyInfo->dump();

    // The first double's state stands as it was.
    EXPECT_EQ(refusal(leader.call("tradeStart", args({{"nick", Amf("Спутник")}}))), "Игрок уже торгует");
    EXPECT_EQ(refusal(leader.call("sendPartyRequest", args({{"nick", Amf("Вожак")}}))), "Вы уже состоите в группе");
    EXPECT_EQ(refusal(leader.call("queueJoin", args({{"queueTplId", 103}, {"bid", 500}}))), "Ставка слишком мала");

    first.server->stop();
    second.server->stop();
}

}  // namespace
}  // namespace qm::devserver
