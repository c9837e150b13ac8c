// The location's monster events and the assault reply, built through the factories.
#include <memory>
#include <stdexcept>
#include <vector>

#include "protocol/events/tests/AllEvents.h"

using core::Amf;
using qm::test::A;
using qm::test::O;
using qm::test::serverEvent;

namespace {

// Downcasts while sharing ownership with the argument, so the result stays valid after a temporary
// event pointer is gone. A null argument casts to null and throws as well, which covers replies
// that come straight from createReply.
template <class C>
std::shared_ptr<C> typed(const std::shared_ptr<BaseEvent>& event) {
    auto result = std::dynamic_pointer_cast<C>(event);
    if (!result) throw std::runtime_error("wrong class");
    return result;
}

TEST(AreaEvents, AreaBotsKeyedByNameOrPosition) {
    auto byName = typed<AreaBotsEvent>(serverEvent(
        "areaBots", O({{"bots", O({{"12", O({{"id", 12}, {"areaBotId", 4}, {"fightId", "f9"}, {"npc", 1}})},
                                   {"x1", O({{"id", 1}})},
                                   {"7", O({{"id", 70}})}})}})));
    EXPECT_EQ(byName->getType(), 2);
    const auto& bots = byName->getBots();
    ASSERT_EQ(bots.size(), 2u);         // "x1" is no id
    EXPECT_EQ(bots.at(7).getId(), 70);  // the key comes from the name, not from "id"
    EXPECT_EQ(bots.at(12).getAreaBotId(), 4);
    EXPECT_EQ(bots.at(12).getFightId(), "f9");
    EXPECT_EQ(bots.at(12).getNpc(), 1);

    // An array has no names, so the positions 0, 1 and 2 become the keys, whatever "id" says. The
    // empty third object still gets an entry, with default fields.
    auto byPosition = typed<AreaBotsEvent>(
        serverEvent("areaBots", O({{"bots", A({O({{"id", 5}}), O({{"id", 6}}), O({})})}})));
    const auto& listed = byPosition->getBots();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed.at(0).getId(), 5);
    EXPECT_EQ(listed.at(1).getId(), 6);
    EXPECT_EQ(listed.at(2).getFightId(), "");
}

TEST(AreaEvents, AreaBotsDeadKeepsIdsInOrder) {
    struct Case {
        Amf ids;
        std::vector<int> expected;
    };
    // Duplicates are kept, the text "4" reads as 4, and 2.9 is cut to 2. An object or a bare
    // number in place of the array gives an empty list, even when the object's name looks like a
    // position.
    const Case cases[] = {
        {A({3, 9, 3}), {3, 9, 3}},
        {A({Amf("4"), Amf(2.9)}), {4, 2}},
        {O({{"0", 1}}), {}},
        {Amf(5), {}},
        {Amf(), {}},
    };
    for (const Case& c : cases) {
        Amf members = O({{"areaId", 17}});
        // The last case leaves "ids" out altogether, so it covers a missing member.
        if (!c.ids.isUndefined()) members["ids"] = c.ids;
        auto event = typed<AreaBotsDead>(serverEvent("areaBotsDead", members));
        EXPECT_EQ(event->getType(), 3);
        EXPECT_EQ(event->getAreaId(), 17);
        EXPECT_EQ(event->getIds(), c.expected) << c.ids.dump();
    }
}

// Both commands must give the same reply class and number. The entry "bad" is dropped although its
// own "assaultId" is valid, because the key is taken from the name.
TEST(AreaEvents, AssaultReplyForBothCommands) {
    for (const char* command : {"assault", "clanAssault"}) {
        auto reply = typed<AssaultReply>(createReply(
            command,
            O({{"assaults", O({{"3", O({{"assaultId", 3}, {"status", true}, {"restricted", "уровень"}})},
                               {"bad", O({{"assaultId", 1}})}})}})));
        EXPECT_EQ(reply->getType(), 152);
        const auto& assaults = reply->getAssaults();
        ASSERT_EQ(assaults.size(), 1u) << command;
        EXPECT_EQ(assaults.at(3).getAssaultId(), 3);
        EXPECT_TRUE(assaults.at(3).getStatus());
        EXPECT_EQ(assaults.at(3).getRestricted(), "уровень");
    }
    // A reply without "assaults" is still built, with an empty map.
    EXPECT_TRUE(typed<AssaultReply>(createReply("assault", O({})))->getAssaults().empty());
}

}  // namespace
