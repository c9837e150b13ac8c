// The double's "useItem" of a special effect whose save fails: the reply reports it, and the bag
// and the buffs stay as they were (the effect can be used afterwards).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "devserver/content/EffectFacts.h"
#include "devserver/server/tests/StateDatabaseTestSupport.h"
#include "devserver/server/tests/DevServerTestSupport.h"
#include "tests/support/DevServerProcess.h"
#include "tests/support/PeerPlayer.h"

namespace {

namespace dc = qm::devcontent;

// Starts a real double with the effects kit and uses the stamina effect twice through a connected
// player. The first use runs while the database refuses the character's row, the second after the
// refusal is lifted. After each use the player enters again, so the bag and the buffs are read
// from what the server sends anew and not from the command's reply.
core::Amf useArgs(const std::string& id) {
    core::Amf args(core::AmfKind::Array);
    args["id"] = id;
    args["place"] = std::string("bag");
    return args;
}

TEST(EffectSave, AFailedSaveLeavesTheBagAndTheBuffsAsTheyWere) {
    qm::test::DevServerProcess server;
    ASSERT_TRUE(server.start({"--kit=effects"})) << server.stderrText();
    qm::test::PeerPlayer peer(server);
    ASSERT_TRUE(peer.signUp("effects@example.ru", "Травница"));
    ASSERT_TRUE(peer.enter());
    const int uid = peer.userInfo().get("id").toInt();
    // A kit item's id is made of the character's uid, "-b" and the template: uid 5 and template 77
    // would give "5-b77".
    const std::string itemId = std::to_string(uid) + "-b" + std::to_string(dc::kStaminaEffectItemTpl);
    ASSERT_TRUE(peer.userInfo().get("items").hasKey(itemId));
    const std::string buffKey = std::to_string(dc::effectBuffId(dc::kEffects[0]));

    // The database refuses every write of the character's row.
    {
        // The refusal lasts as long as this object lives. The closing brace ends it, and the
        // second use below depends on that.
        qm::test::RefusedRow refused(server.dataDir(), "characters", "uid", uid);
        const auto failed = peer.call("useItem", useArgs(itemId));
        // A reply must still arrive: a failed save is answered with an error, not with silence.
        ASSERT_TRUE(failed);
        EXPECT_FALSE(failed->get("status").toBool());
        EXPECT_EQ(failed->get("error").toString(), "Не удалось сохранить данные сервера разработки");
    }

    ASSERT_TRUE(peer.enterAgain());
    // The kit gives one unit, so 1 here means nothing was spent, and the successful use below
    // removes the item altogether.
    EXPECT_EQ(peer.userInfo().get("items").get(itemId).get("place").get("bag").toInt(), 1);
    EXPECT_FALSE(peer.userInfo().get("buffs").hasKey(buffKey));
    const auto used = peer.call("useItem", useArgs(itemId));
    ASSERT_TRUE(used);
    EXPECT_TRUE(used->get("status").toBool()) << used->get("error").toString();
    ASSERT_TRUE(peer.enterAgain());
    EXPECT_FALSE(peer.userInfo().get("items").hasKey(itemId));
    EXPECT_TRUE(peer.userInfo().get("buffs").hasKey(buffKey));
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

}  // namespace
