// The clan emblem: compact and full forms, the faction colour, a missing emblem record.
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "modules/clans/GUIClanEmblem.h"
#include "modules/clans/tests/ClanTestSupport.h"
#include "records/ClanRecords.h"

namespace qm::test {
namespace {

using Gui::Units::S;

// Builds emblems from small clan records and checks which parts exist, their texts, their colours
// and how they lie relative to each other. The fixture stores one emblem record, number 3, and the
// faction enum in the shared world and clears both afterwards. The records must be in place before
// an emblem is built, as init() is the last step before the checks. The faction numbers here are 2
// for Sadar and 1 for Valor, so colours have to follow the enum and not a fixed number.
class ClanEmblemTest : public ClanTest {
protected:
    void SetUp() override {
        ClanTest::SetUp();
        AmfMap<AmfMap<int>> enums;
        enums["kind"]["sadar"] = 2;
        enums["kind"]["valor"] = 1;
        world->setEnum(std::move(enums));
        core::Amf emblems(core::AmfKind::Array);
        emblems["3"] = object({{"id", 3}, {"icon", "static/data/gui/clans/emblems/icon3.png"},
                               {"picture", "static/data/gui/clans/emblems/picture3.png"}});
        world->setClanEmblems(AmfLongMap<ClanEmblem>(emblems));
    }
    void TearDown() override {
        world->setClanEmblems({});
        world->setEnum({});
        ClanTest::TearDown();
    }
    static bool sameColour(const cocos2d::ccColor3B& a, const cocos2d::ccColor3B& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b;
    }
    // Runs init() as well, because the tests look at the child widgets right after this call.
    static std::shared_ptr<GUIClanEmblem> make(const ClanType& clan, bool compact) {
        auto emblem = std::make_shared<GUIClanEmblem>(clan, compact);
        emblem->init();
        return emblem;
    }
};

TEST_F(ClanEmblemTest, CompactShowsTheTitleAboveThePictureInTheFactionColour) {
    auto emblem = make(ClanType(object({{"id", 4}, {"title", "Сумрак"}, {"kind", 2}, {"emblemId", 3}})), true);
    ASSERT_TRUE(emblem->getPicture());
    ASSERT_TRUE(emblem->getTitleLabel());
    EXPECT_FALSE(emblem->getFactionLabel()) << "the compact form names no faction";
    EXPECT_EQ(emblem->getTitleLabel()->getStoredText(), "Сумрак");
    EXPECT_TRUE(sameColour(emblem->getTitleLabel()->getColor(), Gui::getNamedColor("sadar")));
    // In cocos2d the y axis points upwards, so the greater value is the higher position.
    EXPECT_GT(emblem->getTitleLabel()->getY(), emblem->getPicture()->getY()) << "the title stands above the picture";

    auto longTitle = make(ClanType(object({{"id", 5},
                                           {"title", "Очень длинное название клана, что не влезает в строку"},
                                           {"kind", 2},
                                           {"emblemId", 3}})),
                          true);
    EXPECT_LE(longTitle->getTitleLabel()->getWidth(), S(140.f)) << "a long title keeps within the compact width";
}

TEST_F(ClanEmblemTest, FullShowsThePictureLeftOfTheFactionOverTheTitle) {
    auto emblem = make(ClanType(object({{"id", 4}, {"title", "Дозор"}, {"kind", 1}, {"emblemId", 3}})), false);
    ASSERT_TRUE(emblem->getPicture());
    ASSERT_TRUE(emblem->getFactionLabel());
    EXPECT_EQ(emblem->getFactionLabel()->getStoredText(), localize("Империя Валор"));
    EXPECT_TRUE(sameColour(emblem->getFactionLabel()->getColor(), Gui::getNamedColor("valor")));
    EXPECT_TRUE(sameColour(emblem->getTitleLabel()->getColor(), Gui::getNamedColor("valor")));
    // The picture is compared with the column that holds the texts, not with a single label,
    // because the column is what is placed beside it.
    EXPECT_LT(emblem->getPicture()->getX(), emblem->getColumn()->getX()) << "the picture on the left";
    EXPECT_GT(emblem->getFactionLabel()->getY(), emblem->getTitleLabel()->getY()) << "the faction over the title";
}

TEST_F(ClanEmblemTest, AnUnknownEmblemOrAnAllianceEntryWithoutOneShowsOnlyTheTexts) {
    // Two misses in one record: no emblem is stored under 99, so the picture is left out, and kind
    // 7 is in neither enum entry, so the name falls back to Valor.
    auto unknown = make(ClanType(object({{"id", 4}, {"title", "Без знака"}, {"kind", 7}, {"emblemId", 99}})), false);
    EXPECT_FALSE(unknown->getPicture());
    EXPECT_EQ(unknown->getFactionLabel()->getStoredText(), localize("Империя Валор")) << "any other faction is Valor";

    // An ally entry is passed without the compact flag. It must give the same result for a missing
    // emblem, and kind 2 still gives the Sadar colour.
    auto entry = std::make_shared<GUIClanEmblem>(
        Alliancer(object({{"id", 9}, {"title", "Союзник"}, {"kind", 2}, {"emblemId", 0}})));
    entry->init();
    EXPECT_FALSE(entry->getPicture()) << "emblem 0 is none";
    EXPECT_EQ(entry->getTitleLabel()->getStoredText(), "Союзник");
    EXPECT_TRUE(sameColour(entry->getTitleLabel()->getColor(), Gui::getNamedColor("sadar")));
}

}  // namespace
}  // namespace qm::test
