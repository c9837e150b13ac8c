// Bot template skills and the looks object a player's appearance is built from.
#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "records/BotTpl.h"

namespace qm::test {
namespace {

// Checks that skills are found by exact name and that the looks object built from a bot template
// carries just the looks, hair colour and skin tint. The tests share this sample row, whose hair
// colour is text while its skin tint is an integer.
core::Amf botRow() {
    core::Amf row;
    row["id"] = core::Amf(4);
    row["skills"]["maxHp"] = core::Amf(120.5);
    row["looks"]["3"] = core::Amf(7);
    row["looks"]["10"] = core::Amf(1);
    row["hairColor"] = core::Amf("0xAA3300");
    row["skinTint"] = core::Amf(5);
    return row;
}

TEST(BotTpl, SkillValueByExactName) {
    const BotTpl bot(botRow());
    EXPECT_DOUBLE_EQ(bot.getSkillValue("maxHp"), 120.5);
    EXPECT_DOUBLE_EQ(bot.getSkillValue("MaxHp"), 0.0);
    EXPECT_DOUBLE_EQ(BotTpl().getSkillValue("maxHp"), 0.0);
}

TEST(BotTpl, LooksObjectCarriesLooksHairAndSkin) {
    const core::Amf looks = BotTpl(botRow()).makeLooksAmf();
    ASSERT_EQ(looks.members().size(), 3u);
    const core::Amf& byId = looks.get("looks");
    ASSERT_EQ(byId.members().size(), 2u);
    EXPECT_EQ(byId.get("10").toInt(), 1);
    EXPECT_EQ(byId.get("3").toInt(), 7);
    // The hair colour must come through as the original text, not converted to a number.
    EXPECT_EQ(looks.get("hairColor").toString(), "0xAA3300");
    EXPECT_EQ(looks.get("skinTint").toInt(), 5);
}

TEST(BotTpl, LooksObjectWithoutLooksLeavesThemUndefined) {
    core::Amf row;
    row["id"] = core::Amf(4);
    row["looks"] = core::Amf(core::AmfKind::Array);
    // A default template and one with an empty "looks" array must give the same result.
    for (const BotTpl& bot : {BotTpl(), BotTpl(row)}) {
        const core::Amf looks = bot.makeLooksAmf();
        // The key has to exist even though its value is undefined, so both are checked.
        ASSERT_TRUE(looks.hasKey("looks"));
        EXPECT_TRUE(looks.get("looks").isUndefined());
        EXPECT_EQ(looks.get("hairColor").toString(), "");
        EXPECT_EQ(looks.get("skinTint").getKind(), core::AmfKind::Integer);
        EXPECT_EQ(looks.get("skinTint").toInt(), 0);
    }
}

}  // namespace
}  // namespace qm::test
