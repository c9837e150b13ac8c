// The double's "setMode": the player's switch modes take a boolean, the masks a whole number;
// each lands in the character's mode record and survives the account file; anything else is
// refused with nothing changed.
#include <gtest/gtest.h>

#include <string>

#include "devserver/server/AccountStore.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/tests/CommandTestSupport.h"
#include "tests/support/TestCertificates.h"

namespace qm::devserver {
namespace mode_command_tests {

using core::Amf;

// Both arguments are Amf so that the refusal cases can send values of the wrong kind or none at
// all.
Amf setModeCommand(const Amf& mode, const Amf& toggle) {
    Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("setMode");
    msg["mode"] = mode;
    msg["toggle"] = toggle;
    return msg;
}

// GoogleTest builds a new fixture for each test, so no mode set in one test is seen by the other.
class ModeCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(clans.load(dir.path(), error)) << error;
        player.uid = 1;
        player.nick = "Странник";
        player.kind = 1;
        // The table holds a pointer to the fixture's own player, so commands and assertions look
        // at the same object.
        players.byUid = {{1, &player}};
    }
    CommandCall run(const Amf& mode, const Amf& toggle) {
        return test::runClanCommand(player, setModeCommand(mode, toggle), 1000.0, clans, players);
    }

    // Declared before clans and therefore destroyed after it, so the directory outlives the store
    // loaded from it.
    qm::test::TempDir dir;
    ClanStore clans;
    test::TestPlayers players;
    Character player;
};

TEST_F(ModeCommandTest, EachModeIsKeptWithItsKind) {
    // stored is separate from toggle because the kind may differ: the last row sends a double
    // literal and expects the kind of an int literal.
    const struct Case {
        const char* mode;
        Amf toggle;
        Amf stored;
    } cases[] = {
        {"chatPersonal", Amf(true), Amf(true)},
        {"noHelmet", Amf(true), Amf(true)},
        {"noHelmet", Amf(false), Amf(false)},
        {"noAutoObsDragon", Amf(false), Amf(false)},
        {"hideClanInfo", Amf(true), Amf(true)},
        {"langs", Amf(6), Amf(6)},
        {"langs", Amf(0), Amf(0)},
        {"pushFilter", Amf(2147483647.0), Amf(2147483647)},
    };
    // The cases run on one player, so order matters: noHelmet goes true then false and langs 6
    // then 0, and the later values are the ones looked for in the account file.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.stored.toInt()));
        const CommandCall call = run(Amf(c.mode), c.toggle);
        ASSERT_TRUE(call.ok) << call.error;
        EXPECT_TRUE(call.changed);
        // rfind with start 0 equal to 0 means that the note begins with this text; whatever
        // follows "toggle " is left open.
        EXPECT_EQ(call.note.rfind(std::string("mode ") + c.mode + " toggle ", 0), 0u) << call.note;
        EXPECT_EQ(player.mode.get(c.mode).kind, c.stored.kind);
        EXPECT_EQ(player.mode.get(c.mode).toDouble(), c.stored.toDouble());
    }
    // The record travels in the account file.
    const Character again = AccountStore::characterFromRecord(AccountStore::characterRecord(player));
    EXPECT_FALSE(again.mode.get("noHelmet").toBool());
    EXPECT_TRUE(again.mode.get("chatPersonal").toBool());
    EXPECT_EQ(again.mode.get("langs").toInt(), 0);
    EXPECT_EQ(again.mode.get("pushFilter").toDouble(), 2147483647.0);
}

TEST_F(ModeCommandTest, OtherModesAndTogglesAreRefusedWithNothingChanged) {
    // Gives the refused calls an existing value they could spoil.
    ASSERT_TRUE(run(Amf("langs"), Amf(4)).ok);
    const Amf before = player.mode;
    const struct Case {
        const char* name;
        Amf mode;
        Amf toggle;
    } cases[] = {
        {"an unknown mode", Amf("fly"), Amf(true)},
        {"no mode", Amf(), Amf(true)},
        {"a mode that is no text", Amf(3), Amf(true)},
        {"a switch with a number", Amf("noHelmet"), Amf(1)},
        {"a switch with a text", Amf("noAutoObsDragon"), Amf("true")},
        {"a mask with a boolean", Amf("langs"), Amf(true)},
        {"a negative mask", Amf("langs"), Amf(-1)},
        {"a fractional mask", Amf("pushFilter"), Amf(1.5)},
        {"a mask too large", Amf("pushFilter"), Amf(2147483648.0)},
        {"a mask as text", Amf("langs"), Amf("3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandCall call = run(c.mode, c.toggle);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, "Неизвестный режим");
        EXPECT_FALSE(call.changed);
        // The size shows an added mode, such as "fly", and the next line shows an overwritten
        // mask.
        EXPECT_EQ(player.mode.members().size(), before.members().size());
        EXPECT_EQ(player.mode.get("langs").toInt(), 4);
    }
}

}  // namespace mode_command_tests
}  // namespace qm::devserver
