// Pair states and spell counts from server bytes: fighters named as their own opponent or as
// each other's, taken through the command sender's response path, and counts at the int limit.

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/Model.h"
#include "game/sender/CommandSender.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "protocol/events/BaseEvent.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/world/FightSeam.h"
#include "tests/support/world/StaticStoreFixture.h"

namespace qm::test {
namespace {

using Builder = FightStateBuilder;
using core::Amf;

std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

/// The first "fightState" of a fight: fighter 1 in "persList", and "persSelf" naming fighter 1 as
/// its own opponent (143 bytes as the response path receives them).
const char* const kSelfOpponentHex =
    "09010d6576656e747309030109010765767406156669676874537461746511706572734c697374090103310901056870046405"
    "696404010b6d6178487004640b6d61784d700432056d700432097465616d04010101117065727353656c6609010a04640c0401"
    "0e0464100432120432137061697253746174650901076f707009010c04011804000101140401010101";

/// A pair state whose opponent names the first fighter back, the two alternating `levels` deep.
Amf mutualPairState(int first, int second, int levels) {
    Amf inner = Builder::object({{"id", levels % 2 == 0 ? first : second}, {"pairState", 0}});
    for (int level = levels - 1; level >= 0; --level) {
        const int id = level % 2 == 0 ? first : second;
        inner = Builder::object({{"id", id}, {"team", 1 + level % 2}, {"pairState", Builder::object({{"opp", inner}})}});
    }
    return inner;
}

Amf events(std::initializer_list<Amf> list) {
    Amf out(core::AmfKind::Array);
    for (const Amf& event : list) out.append(event);
    return Builder::object({{"events", out}});
}

class FightPairStateBytesTest : public StaticStoreFixture {
protected:
    void SetUp() override {
        StaticStoreFixture::SetUp();
        clearModel();
    }
    void TearDown() override {
        CommandsManager::getInstance()->clear();
        clearModel();
        StaticStoreFixture::TearDown();
    }
    static void clearModel() {
        FightModel* f = FightModel::getInstance();
        f->reset();
        f->setMyUserId(0);
        f->setTeam(0);
    }
    /// The message through the response path, the bus and the command queues, until the
    /// queues are idle (a bounded number of frames).
    static void receive(const Amf& message) {
        CommandsManager* commands = CommandsManager::getInstance();  // listens from its making on
        CommandSender::getInstance()->onResponse(message);
        Model::getInstance()->flush();
        for (int frame = 0; frame < 20 && !commands->getLive().empty(); ++frame) {
            commands->update(0.1f);
            Model::getInstance()->flush();
        }
    }
    static std::shared_ptr<FightUserVO> fighter(int id) { return FightModel::getInstance()->getUsers().findUser(id); }
};

TEST_F(FightPairStateBytesTest, OpponentsNamingThemselvesOrEachOtherEndWithTheData) {
    bool decoded = false;
    const Amf selfOpponent = decodeAmf(fromHex(kSelfOpponentHex), &decoded);
    ASSERT_TRUE(decoded);

    Amf noIds = selfOpponent;
    Amf& state = noIds["events"][0];
    Amf& self = state["persSelf"];
    self.erase("id");
    self["pairState"]["opp"].erase("id");
    state["persList"]["1"].erase("id");

    // Fighters 5 and 6 in the fight, then a change of 5 whose pair state names 6, whose own names
    // 5 again, and so on.
    Builder mutual;
    mutual.info("id", 9)
        .add(Builder::fighter(5, 1, 100, 0))
        .add(Builder::fighter(6, 2, 100, 0))
        .self(Builder::fighter(1, 1, 100, 50));
    Amf change = mutualPairState(5, 6, 8);
    change["evt"] = "persListChange";

    Builder honest;
    honest.info("id", 10).add(Builder::fighter(20, 2, 60, 0)).self(Builder::fighter(1, 1, 100, 50), 20);

    struct Case {
        const char* what;
        Amf message;
        int fighterId;
        int opponentId;  // the fighter's opponent afterwards (0: none)
    };
    const std::vector<Case> cases = {
        {"its own opponent (the 143 bytes)", selfOpponent, 1, 0},
        {"its own opponent, both without an id", noIds, 0, 0},
        {"two fighters naming each other 8 levels deep", events({mutual.build(), change}), 5, 6},
        {"an honest pair", events({honest.build()}), 1, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        receive(c.message);
        auto subject = fighter(c.fighterId);
        ASSERT_TRUE(subject);
        EXPECT_EQ(subject->getOpponentId(), c.opponentId);
        for (const auto& [id, user] : FightModel::getInstance()->getUsers().getAll())
            EXPECT_NE(user->getOpponent().get(), user.get()) << "fighter " << id << " is its own opponent";
        clearModel();
    }
}

TEST_F(FightPairStateBytesTest, SpellCountsStopAtTheLargestInt) {
    struct Case {
        const char* what;
        Amf count;  // as the server sends it; null: no entry
        int expected;
    };
    const std::vector<Case> cases = {
        {"no count yet", Amf(), 1},
        {"an ordinary count", Amf(5), 6},
        {"one below the limit", Amf(INT_MAX - 1), INT_MAX},
        {"at the limit", Amf(INT_MAX), INT_MAX},
        {"a double far beyond", Amf(1e300), INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Amf counts(core::AmfKind::Array);
        if (!c.count.isUndefined()) counts["7"] = c.count;
        auto user = FightUserVO::create(
            BaseEvent::create(Builder::object({{"id", 3}, {"spellUsedCnt", counts}}), 49));
        user->incSpellUsedCount(7);
        user->incRawSpellUsedCount(7);
        EXPECT_EQ(user->getSpellUsedCount(7), c.expected);
        EXPECT_EQ(user->getRawSpellUsedCnt().get("7").toInt(), c.expected);
    }
}

}  // namespace
}  // namespace qm::test
