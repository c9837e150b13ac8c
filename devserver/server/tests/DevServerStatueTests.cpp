// The double's statue: its holders follow the location's record on the first location only, at
// entry and after every move.

#include <gtest/gtest.h>

#include <string>

#include "devserver/content/AreaObjectFacts.h"
#include "devserver/server/tests/DevServerTestSupport.h"
#include "tests/support/PeerPlayer.h"

namespace qm::test {
namespace {

namespace dc = qm::devcontent;

// Checks the holders' values once at entry, then makes a round trip and checks only whether the
// statue's event comes or stays away.
TEST(DevServerStatue, TheHoldersFollowTheFirstLocationsRecordOnly) {
    DevServerProcess server;
    ASSERT_TRUE(server.start({})) << server.stderrText();
    PeerPlayer peer(server);
    ASSERT_TRUE(peer.signUp("statue@example.org", "Ярослава"));
    ASSERT_TRUE(peer.enter());
    const auto info = peer.waitFor("statuesInfo");
    ASSERT_TRUE(info);
    // Both levels are keyed by numbers written as text: first the statue's id, then the holder's
    // key, hence the to_string calls.
    const core::Amf& history = info->get("statues").get(std::to_string(dc::kStatueId));
    for (const dc::StatueHolderFacts& holder : dc::kStatueHolders) {
        const core::Amf& record = history.get(std::to_string(holder.key));
        EXPECT_DOUBLE_EQ(record.get("createTime").toDouble(), holder.createTime);
        EXPECT_EQ(record.get("viewId").toInt(), dc::kStatueViewId);
        EXPECT_EQ(record.get("chatData").get("nick").toString(), holder.nick);
        EXPECT_EQ(record.get("chatData").get("level").toInt(), holder.level);
    }

    // To location 2: its record, no statue. Back to 1: the record, then the statue.
    const struct {
        // The link is the id sent with the move; the area is the areaId the character must then
        // report.
        int link, area;
        bool statue;
    } moves[] = {{1, 2, false}, {2, 1, true}};
    // The moves depend on each other: link 1 leads from location 1 to 2, and link 2 leads back
    // from there, so they cannot be reordered.
    for (const auto& move : moves) {
        // Removes the statuesInfo of the entry, which would break the check that none comes in
        // location 2.
        peer.clearEvents();
        core::Amf args(core::AmfKind::Array);
        args["id"] = move.link;
        args["teleport"] = false;
        const auto reply = peer.call("processLink", args);
        ASSERT_TRUE(reply && reply->get("status").toBool()) << move.link;
        // The condition on areaId skips any userInfo that still tells of another location.
        ASSERT_TRUE(peer.waitFor("userInfo", std::chrono::seconds(10),
                                 [&](const core::Amf& e) { return e.get("areaId").toInt() == move.area; }));
        // Absence can only be shown by waiting, so a late statuesInfo gets 400 ms to arrive before
        // the check, and 100 ms more within it.
        peer.poll(std::chrono::milliseconds(400));
        if (move.statue) {
            EXPECT_TRUE(peer.waitFor("statuesInfo", std::chrono::seconds(5))) << move.area;
        } else {
            EXPECT_FALSE(peer.waitFor("statuesInfo", std::chrono::milliseconds(100))) << move.area;
        }
    }
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

}  // namespace
}  // namespace qm::test
