// Two doubles in one process share nothing: a trade, a party and a queue bid made in one are not
// seen by the characters of the other, although those have the same uids and nicks.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/amf/Amf.h"
#include "devserver/server/DevServer.h"
#include "devserver/server/Options.h"
#include "tests/support/PeerPlayer.h"
#include "tests/support/TestCertificates.h"

namespace qm::devserver {
namespace {

using core::Amf;
using core::AmfKind;

/// A double started in this process on free ports of 127.0.0.1, with a data folder of its own.
struct InProcessDouble {
    InProcessDouble() {
        Options options;
        options.dataDir = folder.path() + "/data";
        server = std::make_unique<DevServer>(options);
    }
    /// A player signed up with the e-mail and nick and entered; null (the reason logged by the
    /// test) when either is refused.
    std::unique_ptr<qm::test::PeerPlayer> enteredPlayer(const std::string& email,
                                                        const std::string& nick) const {
        auto player =
            std::make_unique<qm::test::PeerPlayer>(server->httpsPort(), server->tcpPort(), server->caFile());
        if (!player->signUp(email, nick) || !player->enter()) {
            ADD_FAILURE() << nick << ": " << player->lastError().dump();
            return nullptr;
        }
        return player;
    }
    qm::test::TempDir folder;
    std::unique_ptr<DevServer> server;
};

/// The refusal of the player's command with the members ("" when accepted, "no reply" when none
/// came).
std::string refusal(qm::test::PeerPlayer& player, const char* cmd,
                    std::initializer_list<std::pair<const char*, Amf>> members) {
    Amf args(AmfKind::Array);
    for (const auto& [name, value] : members) args[name] = value;
    const std::optional<Amf> reply = player.call(cmd, args);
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
    const auto leader = first.enteredPlayer("lead@example.ru", "Вожак");
    const auto partner = first.enteredPlayer("mate@example.ru", "Спутник");
    ASSERT_TRUE(leader && partner);
    EXPECT_EQ(refusal(*leader, "tradeStart", {{"nick", Amf("Спутник")}}), "");
    EXPECT_EQ(refusal(*leader, "sendPartyRequest", {{"nick", Amf("Вожак")}}), "");
    EXPECT_EQ(refusal(*leader, "sendPartyRequest", {{"nick", Amf("Спутник")}}), "");
    const std::optional<Amf> invited = partner->waitFor("partyRequest");
    ASSERT_TRUE(invited);
    EXPECT_EQ(refusal(*partner, "acceptPartyRequest", {{"partyId", invited->get("id")}}), "");
    EXPECT_EQ(refusal(*leader, "queueJoin", {{"queueTplId", Amf(103)}, {"bid", Amf(500)}}), "");

    // The same two in the second double, under the same uids: none of it is theirs.
    const auto otherLeader = second.enteredPlayer("lead@example.ru", "Вожак");
    const auto otherPartner = second.enteredPlayer("mate@example.ru", "Спутник");
    ASSERT_TRUE(otherLeader && otherPartner);
    ASSERT_EQ(otherLeader->uid(), leader->uid());
    ASSERT_EQ(otherPartner->uid(), partner->uid());
    EXPECT_TRUE(otherLeader->userInfo().get("queueList").members().empty())
        << otherLeader->userInfo().get("queueList").dump();
    EXPECT_EQ(refusal(*otherLeader, "queueDecline", {{"id", Amf(13)}}), "Вы не в очереди");
    EXPECT_EQ(refusal(*otherLeader, "tradeStart", {{"nick", Amf("Спутник")}}), "");
    EXPECT_EQ(refusal(*otherLeader, "sendPartyRequest", {{"nick", Amf("Вожак")}}), "");
    const std::optional<Amf> party = otherLeader->waitFor("partyInfo");
    ASSERT_TRUE(party);
    EXPECT_EQ(party->get("members").members().size(), 1u) << party->dump();

    // The first double's state stands as it was.
    EXPECT_EQ(refusal(*leader, "tradeStart", {{"nick", Amf("Спутник")}}), "Игрок уже торгует");
    EXPECT_EQ(refusal(*leader, "sendPartyRequest", {{"nick", Amf("Вожак")}}), "Вы уже состоите в группе");
    EXPECT_EQ(refusal(*leader, "queueJoin", {{"queueTplId", Amf(103)}, {"bid", Amf(500)}}),
              "Ставка слишком мала");

    first.server->stop();
    second.server->stop();
}

}  // namespace
}  // namespace qm::devserver
