// Area links, the zones of a location picture and the mount records.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "records/AreaLink.h"
#include "records/AreaRecords.h"
#include "records/MountRecords.h"
#include "tests/support/AmfTestHelpers.h"

namespace qm::test {
namespace {

using Flags = std::vector<std::uint8_t>;

/// One "masks" element: the zone's AMF3 bytes as a byte array.
core::Amf zoneBytes(const core::Amf& zone) {
    core::Amf element;
    // The reference points into the element, so assigning the encoded bytes through it fills the
    // element that is returned.
    std::vector<std::uint8_t>& bytes = element.getByteArray();
    bytes = zone.encodeToVector();
    return element;
}

// Wraps the elements under "masks", the key the reader takes its zones from; EmptySources checks
// that the same elements under "zones" are not found.
core::Amf zoneFile(std::vector<core::Amf> masks) {
    return object({{"masks", core::Amf(masks)}});
}

TEST(AreaLinkRecord, ReadsEveryMemberAndBothAltTexts) {
    // The flags come in different forms on purpose: "noConfirm" is a boolean, "clanChest" the
    // integer 1 and "reverseRoute" the text "1", and all three must read as true. "gardenBed" is
    // left out to check its default of false.
    const AreaLink link(object({{"id", 4},
                                {"order", 2},
                                {"fromId", 10},
                                {"toId", 11},
                                {"cost", 5},
                                {"agilAmount", 3},
                                {"kind", 2},
                                {"miniGameId", 9},
                                {"actionDuration", 30},
                                {"noConfirm", true},
                                {"areaLinkConfirmationId", 8},
                                {"clanChest", 1},
                                {"reverseRoute", "1"},
                                {"title", "Ворота"},
                                {"areObjAlt", "Вход"},
                                {"clientData", "module:map"},
                                {"shipRoute", "r1"}}));
    EXPECT_EQ(link.getId(), 4);
    EXPECT_EQ(link.getOrder(), 2);
    EXPECT_EQ(link.getFromId(), 10);
    EXPECT_EQ(link.getToId(), 11);
    EXPECT_EQ(link.getCost(), 5);
    EXPECT_EQ(link.getAgilAmount(), 3);
    EXPECT_EQ(link.getKind(), 2);
    EXPECT_EQ(link.getMiniGameId(), 9);
    EXPECT_EQ(link.getActionDuration(), 30);
    EXPECT_TRUE(link.getNoConfirm());
    EXPECT_EQ(link.getAreaLinkConfirmationId(), 8);
    EXPECT_TRUE(link.getClanChest());
    EXPECT_TRUE(link.getReverseRoute());
    EXPECT_FALSE(link.getGardenBed());
    EXPECT_EQ(link.getTitle(), "Ворота");
    EXPECT_EQ(link.getClientData(), "module:map");
    EXPECT_EQ(link.getShipRoute(), "r1");
    EXPECT_EQ(link.getAreObjAlt(), "Вход");
    // The source has one "areObjAlt" value and no second key, so both alternative texts must be
    // filled from it.
    EXPECT_EQ(link.getAreObjAlt2(), "Вход");

    // Changing the second text must leave the first alone, which shows that the two are stored
    // separately after being read from the same key. The copy is needed because link is const.
    AreaLink changed = link;
    changed.setAreObjAlt2("другой");
    EXPECT_EQ(changed.getAreObjAlt(), "Вход");

    // With nothing but an id, absent texts read as empty and absent numbers as 0.
    const AreaLink bare(object({{"id", 1}}));
    EXPECT_EQ(bare.getAreObjAlt(), "");
    EXPECT_EQ(bare.getAreObjAlt2(), "");
    EXPECT_EQ(bare.getToId(), 0);
}

TEST(AreaZoneRecord, FillsAreOneFlagPerCharacter) {
    struct Case {
        core::Amf fills;
        Flags expected;
    };
    // Each character of the text gives one flag, so "0100" has four. In "0x0" the letter counts as
    // set, which means a character need not be '1' to give 1. The integer 101 is taken by its
    // decimal digits and gives 1, 0, 1, while empty text and null give no flags at all.
    const Case cases[] = {
        {core::Amf("0100"), {0, 1, 0, 0}},    {core::Amf("0x0"), {0, 1, 0}},
        {core::Amf(101), {1, 0, 1}},          {core::Amf(""), {}},
        {core::Amf(core::AmfKind::Null), {}},
    };
    for (const Case& c : cases) {
        const AreaZone zone(object({{"fills", c.fills}}));
        // The dumped source is added to the failure message, since the loop would otherwise not
        // tell which case failed.
        EXPECT_EQ(zone.getFills(), c.expected) << c.fills.dump();
    }
}

TEST(AreaZoneRecord, NamesAreComparedExactly) {
    // "x" and "X" are both present with different values; a lookup that ignored case could return
    // 9 where 4 is expected.
    const AreaZone zone(object({{"x", 4},
                                {"X", 9},
                                {"y", 5},
                                {"width", 100},
                                {"height", 50},
                                {"subdivs", 10},
                                {"color", 0xFF00},
                                {"id", 3},
                                {"name", "walk"}}));
    EXPECT_EQ(zone.getX(), 4);
    EXPECT_EQ(zone.getY(), 5);
    EXPECT_EQ(zone.getWidth(), 100);
    EXPECT_EQ(zone.getHeight(), 50);
    EXPECT_EQ(zone.getSubdivs(), 10);
    EXPECT_EQ(zone.getColor(), 0xFF00);
    EXPECT_EQ(zone.getId(), 3);
    EXPECT_EQ(zone.getName(), "walk");
}

TEST(AreaZoneMapReader, FirstZoneOfANameWins) {
    // The third zone repeats the name "a" with another id and no "fills". Expecting id 1 together
    // with the flags 0, 1 shows that the later zone neither replaces the first nor is merged into
    // it. Three elements therefore leave two entries.
    const AreaZoneMap zones = readAreaZoneMap(zoneFile({
        zoneBytes(object({{"name", "a"}, {"id", 1}, {"fills", "01"}})),
        zoneBytes(object({{"name", "b"}, {"id", 2}})),
        zoneBytes(object({{"name", "a"}, {"id", 3}})),
    }));
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones.at("a").getId(), 1);
    EXPECT_EQ(zones.at("a").getFills(), (Flags{0, 1}));
    EXPECT_EQ(zones.at("b").getId(), 2);
}

TEST(AreaZoneMapReader, ElementsThatAreNoZoneGiveOneDefaultZone) {
    // Half of a valid encoding is kept, so decoding runs out of bytes; the name "cut" must not
    // turn up in the result.
    core::Amf truncated = zoneBytes(object({{"name", "cut"}, {"id", 5}}));
    truncated.getByteArray().resize(truncated.getByteArray().size() / 2);
    core::Amf emptyBytes;
    // Called for its effect alone: asking for the byte array makes this element an empty byte
    // array instead of leaving it a default value.
    emptyBytes.getByteArray();
    core::Amf deep;  // nested beyond the decoder's depth cap
    // Each pass wraps the previous value in a new one-element array, so the nesting ends eight
    // levels past the cap and the case does not hinge on exactly how the decoder counts depth.
    for (int i = 0; i < core::Amf::kMaxDecodeDepth + 8; ++i) deep = core::Amf(std::vector<core::Amf>{deep});
    // Five elements fail in different ways: an encoded number, plain text, no bytes, cut bytes and
    // excessive nesting. They all fall back to a default zone with the same name, so they share
    // one entry. The valid zone comes last to show that reading goes on after the failures.
    const AreaZoneMap zones = readAreaZoneMap(zoneFile({
        zoneBytes(core::Amf(7)),
        core::Amf("not bytes"),
        emptyBytes,
        truncated,
        zoneBytes(deep),
        zoneBytes(object({{"name", "z"}, {"id", 9}})),
    }));
    // Two entries remain from six elements: the shared default zone and "z".
    ASSERT_EQ(zones.size(), 2u);
    const AreaZone& fallback = zones.at("");
    EXPECT_EQ(fallback.getId(), 0);
    EXPECT_TRUE(fallback.getFills().empty());
    EXPECT_EQ(zones.at("z").getId(), 9);
}

TEST(AreaZoneMapReader, EmptySources) {
    EXPECT_TRUE(readAreaZoneMap(core::Amf()).empty());
    EXPECT_TRUE(
        readAreaZoneMap(
            object({{"zones", core::Amf(std::vector<core::Amf>{zoneBytes(object({{"name", "a"}}))})}}))
            .empty());
    EXPECT_TRUE(readAreaZoneMap(zoneFile({})).empty());
    // Here "masks" is an object with a member "0" instead of an array. The zone inside is valid,
    // so it is the container's shape that makes the result empty.
    EXPECT_TRUE(
        readAreaZoneMap(object({{"masks", object({{"0", zoneBytes(object({{"name", "a"}}))}})}})).empty());
}

TEST(MountRecords, SkillsAndOffsets) {
    const MountTpl mount(object({{"id", 2},
                                 {"title", "Ящер"},
                                 {"quality", 3},
                                 {"femaleUISwfMobile", "f.swf"},
                                 {"skills", object({{"mountMaxHp", 2.5}})},
                                 {"itemTplId", 40}}));
    EXPECT_EQ(mount.getTitle(), "Ящер");
    EXPECT_EQ(mount.getQuality(), 3);
    EXPECT_EQ(mount.getFemaleUISwfMobile(), "f.swf");
    EXPECT_EQ(mount.getItemTplId(), 40);
    EXPECT_DOUBLE_EQ(mount.getSkillValue("mountMaxHp"), 2.5);
    // The name must match in full: "maxHp" does not find "mountMaxHp", and a missing skill reads
    // as 0.
    EXPECT_DOUBLE_EQ(mount.getSkillValue("maxHp"), 0.0);

    // Skills may also come as an array, in which case the positions serve as names: 1.5 is found
    // under "0" and the integer 2 under "1", read as a double.
    const MountTpl listed(object({{"skills", core::Amf(std::vector<core::Amf>{1.5, 2})}}));
    EXPECT_DOUBLE_EQ(listed.getSkillValue("0"), 1.5);
    EXPECT_DOUBLE_EQ(listed.getSkillValue("1"), 2.0);

    // "gender" is left out here, and "dy" in the next record, to check that both default to 0; the
    // negative "dx" must keep its sign.
    const MountEffectOffset offset(object({{"id", 1}, {"animLabel", "run"}, {"dx", -4}, {"dy", 7}}));
    EXPECT_EQ(offset.getAnimLabel(), "run");
    EXPECT_EQ(offset.getGender(), 0);
    EXPECT_EQ(offset.getDx(), -4);
    EXPECT_EQ(offset.getDy(), 7);
    const DragonformEffectOffset form(object({{"id", 2}, {"animLabel", "idle"}, {"dx", 3}}));
    EXPECT_EQ(form.getAnimLabel(), "idle");
    EXPECT_EQ(form.getDx(), 3);
    EXPECT_EQ(form.getDy(), 0);
}

}  // namespace
}  // namespace qm::test
