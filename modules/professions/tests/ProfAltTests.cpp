// The farm point tooltip: its sections by the point's state (free, mastery and slot checks,
// growing with the watering status, ready, dead, fought over), the click actions (gather, clear,
// water, or the tooltip), the watering reply by its seq and status, the placement towards the
// screen's middle, the action button of a net farm, and the lists of tooltips with the summary.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "engine/cache/ImageService.h"
#include "engine/gl/CCGLState.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/textures/CCImage.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/professions/FarmPointsAlt.h"
#include "modules/professions/GUINetWindow.h"
#include "modules/professions/farm/FarmSeedWindow.h"
#include "modules/professions/farm/ProfAlt.h"
#include "modules/professions/tests/ProfessionsTestSupport.h"
#include "records/ReputationRanks.h"
#include "tests/support/BusRecorder.h"
#include "user/UserFarmPointVO.h"

namespace qm::test {
namespace {

using Gui::Units::S;

// Fixture and tests that drive one farm point tooltip against a small professions world held in
// memory. SetUp stores enums, a profession, farms, points and item templates, then creates the
// tooltip and ties its clock to the test's server time. A test puts a user record in place with
// own(), runs build() to lay out the sections or showFor() to act as a click does, and reads the
// labels back through small helpers. Commands to the server end up in the sent list and window
// calls in callRecorder. Tests write straight into the shared user data, so records have to be
// cleared between cases, and bus events take effect only after flush().
class ProfAlt : public ProfessionsTest {
protected:
    /// The window calls, recorded while attached.
    MainScreen::WindowCallRecorder callRecorder;
    // These numbers mean something only because SetUp stores the same ones in the farmPointState
    // enum. Zero is left out, so the click test can use state 0 for a point without any user
    // record.
    static constexpr int kGrow = 1, kReady = 2, kDead = 3, kOccupied = 4;
    static constexpr int kMinerCode = 5, kClanWarCode = 6;
    static constexpr int kGardenFarm = 20, kMineFarm = 21, kWarFarm = 22, kPondFarm = 23, kSlotFarm = 24;
    static constexpr int kGarden = 101, kMine = 102, kWar = 103, kPond = 104;
    static constexpr int kBed = 7, kVein = 8;
    static constexpr int kTomato = 701, kCarrot = 702, kOre = 703, kSeedItem = 704, kNet = 705;
    // The tests set the attribute "rep40" by its literal name, which ends in this number. Changing
    // the constant alone would leave them writing a reputation the profession does not point to.
    static constexpr int kRep = 40;

    void SetUp() override {
        ProfessionsTest::SetUp();
        AmfMap<AmfMap<int>> enums;
        enums["farmPointState"]["grow"] = kGrow;
        enums["farmPointState"]["ready"] = kReady;
        enums["farmPointState"]["dead"] = kDead;
        enums["farmPointState"]["occupied"] = kOccupied;
        enums["farm"]["miner"] = kMinerCode;
        enums["farm"]["clanWar"] = kClanWarCode;
        // Codes 98 and 99 belong to no farm built below, so none of the test farms can be taken
        // for one of these two kinds.
        enums["farm"]["lighthouse"] = 98;
        enums["farm"]["sidians"] = 99;
        store(&World::setEnum, std::move(enums));
        AmfLongMap<Prof> profs;
        // The slot limit comes through a second farm: maxActivePointsFarmId names kSlotFarm, whose
        // maxActivePointsCnt is 2. Two active records of the user therefore fill the slots.
        profs[kHerbalist] = Prof(object({{"id", kHerbalist},
                                         {"title", "Травник"},
                                         {"type", "farm"},
                                         {"order", 1},
                                         {"reputationId", kRep},
                                         {"maxActivePointsFarmId", kSlotFarm}}));
        store(&World::setProfs, std::move(profs));
        storeHerbalistReputation(kRep);
        // 150 is enough for the quality 1 bed, which shows its button with this value. It is far
        // below the 500 that a quality 2 point needs, as the later case with 497 and a shortfall
        // of 3 shows.
        user()->getData().m_attrs["rep40"] = 150;
        user()->getData().m_activeFarmProf = kHerbalist;

        AmfLongMap<Farm> farms;
        // Builds a farm with a full set of captions, a different text for each key, so a test that
        // reads a label knows which section and state it came from. The argument extra adds the
        // flags in which the farms differ.
        auto farm = [](int id, int code, std::initializer_list<std::pair<const std::string, core::Amf>> extra) {
            core::Amf record = object({{"id", id},
                                       {"code", code},
                                       {"profId", kHerbalist},
                                       {"seedAltCaption", "Свободная грядка"},
                                       {"seedMouseAction", "Посадить"},
                                       {"netAltCaption", "Нужна сеть"},
                                       {"netMouseAction", "Поставить сеть"},
                                       {"growAltCaption", "Растёт"},
                                       {"seedName", "семена"},
                                       {"readyAltCaption", "Созрело"},
                                       {"readyMouseAction", "Собрать"},
                                       {"readyItemsCaption", "Урожай"},
                                       {"deadAltCaption", "Погибло"},
                                       {"deadMouseAction", "Убрать"},
                                       {"deadDescription", "Растение засохло"},
                                       {"badIcon", "test_black.png"},
                                       {"seedItemsCaption", "Ресурсы"}});
            // Written after the defaults, so an extra with the same key replaces the default text.
            for (const auto& [key, value] : extra) record[key] = value;
            return Farm(record);
        };
        // Only the garden farm has watering turned on, which is why the growing, click and reply
        // tests use kGarden.
        farms[kGardenFarm] = farm(kGardenFarm, 20, {{"watering", true}});
        farms[kMineFarm] = farm(kMineFarm, kMinerCode, {});
        farms[kWarFarm] = farm(kWarFarm, kClanWarCode, {});
        farms[kPondFarm] = farm(kPondFarm, 23, {{"needNet", true}});
        // This farm carries nothing but the slot limit. No point refers to it, so it needs no
        // captions.
        farms[kSlotFarm] = Farm(object({{"id", kSlotFarm}, {"maxActivePointsCnt", 2}}));
        store(&World::setFarms, std::move(farms));

        AmfLongMap<FarmPointType> types;
        types[kBed] = FarmPointType(object({{"id", kBed}, {"title", "Грядка"}, {"icon", "test_white.png"}, {"quality", 1}}));
        types[kVein] = FarmPointType(object({{"id", kVein}, {"title", "Жила"}, {"icon", "test_white.png"}, {"quality", 2}}));
        store(&World::setFarmPointTypes, std::move(types));
        AmfLongMap<FarmPoint> points;
        points[kGarden] = FarmPoint(object({{"id", kGarden}, {"areaId", 1}, {"farmId", kGardenFarm}, {"farmPointTypeId", kBed}}));
        // The mining point shares the bed type with the garden but also names resource 1. Its
        // title must then be the ore's, "Руда", and not the type's, "Грядка".
        points[kMine] = FarmPoint(object(
            {{"id", kMine}, {"areaId", 1}, {"farmId", kMineFarm}, {"farmPointTypeId", kBed}, {"resourceId", 1}}));
        // The war point has the quality 2 type on purpose. With reputation 0 it would fall short
        // if mastery were asked for, so an empty status there proves the exemption.
        points[kWar] = FarmPoint(object({{"id", kWar}, {"areaId", 1}, {"farmId", kWarFarm}, {"farmPointTypeId", kVein}}));
        points[kPond] = FarmPoint(object({{"id", kPond}, {"areaId", 1}, {"farmId", kPondFarm}, {"farmPointTypeId", kBed}}));
        store(&World::setFarmPoints, std::move(points));
        AmfLongMap<FarmResource> resources;
        resources[1] = FarmResource(object({{"id", 1}, {"farmId", kMineFarm}, {"itemTplId", kOre}, {"quality", 1}}));
        store(&World::setFarmResources, std::move(resources));
        AmfLongMap<FarmSeed> seeds;
        // The seed item and its product have different titles, so the growing test can tell that
        // the tooltip names the product, "Томат", and not "Семя томата".
        seeds[1] = FarmSeed(object({{"id", 1}, {"farmId", kGardenFarm}, {"itemTplId", kSeedItem}, {"resourceTplId", kTomato}}));
        store(&World::setFarmSeeds, std::move(seeds));
        // Works on a copy of the templates already in the world and puts the enlarged map back, so
        // entries set up by the base fixture stay. Tomato and carrot share a quality but differ in
        // picture, which lets the ready test see whose picture becomes the icon.
        AmfLongMap<ItemTpl> tpls = world->getItemTpls();
        for (const auto& [id, title, quality, picture] : std::vector<std::tuple<int, const char*, int, const char*>>{
                 {kTomato, "Томат", 2, "test_white.png"}, {kCarrot, "Морковь", 2, "test_black.png"},
                 {kOre, "Руда", 2, "test_white.png"}, {kSeedItem, "Семя томата", 2, "test_white.png"},
                 {kNet, "Сеть", 2, "test_black.png"}})
            tpls[id] = ItemTpl(object({{"id", id}, {"title", title}, {"quality", quality}, {"picture", picture}}));
        world->setItemTpls(std::move(tpls));

        tooltip = std::make_shared<GUIProfAlt>();
        tooltip->init();
        gui->addChild(tooltip);
        // Countdowns read the time through this function, so a test moves them with
        // setServerTime() and never waits. The expected durations count from 1000: a watering time
        // of 1010 gives 10 seconds. TearDown removes the function again.
        Utils::setServerTimeFunction([] { return getServerTime(); });
        callRecorder.attach();
        // Empties the record after attaching, so that window counts start from zero in the test
        // body.
        callRecorder.clear();
    }
    // Undoes SetUp before the base class tears down its own part: the recorder and the clock
    // function are released, then the tooltip is closed and dropped. The user's maps are emptied
    // by hand because the tests fill them directly, and leftovers would change the state of points
    // in the next test.
    void TearDown() override {
        callRecorder.detach();
        Utils::setServerTimeFunction(nullptr);
        if (tooltip) tooltip->close();
        tooltip.reset();
        auto& d = user()->getData();
        d.m_farmPoints.clear();
        d.m_areaFarmPoints.clear();
        d.m_attrs.clear();
        d.m_activeFarmProf = 0;
        ProfessionsTest::TearDown();
    }

    // Gives the user a record for a point and returns the same shared object that sits in the
    // user's map. A test can therefore change the state, times or fight later and only has to
    // build again. A second call with the same id replaces the earlier record. The active flag is
    // not touched here, so a test about slots sets it itself.
    static std::shared_ptr<UserFarmPointVO> own(int id, int state) {
        auto record = std::make_shared<UserFarmPointVO>();
        record->setId(id);
        record->setState(state);
        record->setTemplate(World::getInstance()->getFarmPoint(id));
        user()->getData().m_farmPoints[id] = record;
        return record;
    }
    // Lays out the tooltip without opening it. The id and the list mode have to be set before
    // setup(), which reads them and returns false when there is nothing to show for the point.
    // Repeated calls on the same tooltip are allowed and must replace the previous sections.
    bool build(int id, bool inList = false, bool compact = false) {
        tooltip->setFarmPointId(id);
        tooltip->setInList(inList, compact);
        return tooltip->setup();
    }
    // A missing label and an empty one both give an empty string, so comparing with "" means that
    // the player sees no status text.
    std::string status() const {
        return tooltip->getStatusLabel() ? tooltip->getStatusLabel()->getStoredText() : std::string();
    }
    bool statusBold() const {
        return tooltip->getStatusLabel() && tooltip->getStatusLabel()->getFontPath() == Gui::getNormalBoldFontPath();
    }
    // Needs both the label and the button itself, so a caption left without its button does not
    // count as an offered action.
    std::string button() const {
        return tooltip->getButtonLabel() && tooltip->getActionButton() ? tooltip->getButtonLabel()->getStoredText()
                                                                       : std::string();
    }
    static bool same(const cocos2d::ccColor3B& a, const cocos2d::ccColor3B& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b;
    }
    static std::string colour(int quality) {
        return Utils::colorToString(World::getInstance()->getQuality(quality)->getColor().value, 2);
    }
    // Counts exact matches of class and operation. Checking for 1 rather than for presence also
    // catches a window that is set up twice.
    int windowCalls(const std::string& cls, const std::string& op) const {
        int count = 0;
        for (const auto& call : callRecorder.calls())
            if (call.cls == cls && call.op == op) ++count;
        return count;
    }

    std::shared_ptr<GUIProfAlt> tooltip;
};

TEST_F(ProfAlt, FreePointsShowTheirResourcesTheMasteryAndTheSlotChecks) {
    // Mastery and a free slot: the seed caption and its button.
    ASSERT_TRUE(build(kGarden));
    EXPECT_EQ(tooltip->getTitleLabel()->getStoredText(), "Грядка");
    EXPECT_EQ(tooltip->getCaptionLabel()->getStoredText(), "Свободная грядка");
    EXPECT_EQ(button(), "Посадить");
    EXPECT_EQ(status(), "");
    EXPECT_EQ(tooltip->getIconPath(), "test_white.png");

    struct Case {
        const char* what;
        int point;
        int reputation;
        int activeSlots;
        std::string text;
    };
    const std::string limit = "Достигнуто максимальное количество мест добычи ресурсов";
    const Case cases[] = {
        {"no free slot", kGarden, 150, 2, limit},
        {"a clan war point never asks for mastery", kWar, 0, 2, ""},
    };
    // The user's records are dropped at the start of each round, since active ones from the round
    // before would go on filling slots. Both cases have two active slots of two: the garden is
    // refused, while the war point passes with full slots and no reputation at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user()->getData().m_farmPoints.clear();
        user()->getData().m_attrs["rep40"] = c.reputation;
        // Ids 900 and 901 match no stored farm point. They are there only to be counted as active,
        // and they leave the point under test free.
        for (int i = 0; i < c.activeSlots; ++i) own(900 + i, kGrow)->setActive(true);
        ASSERT_TRUE(build(c.point));
        EXPECT_EQ(status(), c.text);
        if (!c.text.empty()) {
            EXPECT_TRUE(statusBold());
            EXPECT_TRUE(same(tooltip->getStatusLabel()->getColor(), {128, 0, 0}));
            EXPECT_FALSE(tooltip->getActionButton());
        }
    }
    // A point of quality 2 three points short: the shortfall and the profession's title.
    AmfLongMap<FarmPoint> points = world->getFarmPoints();
    // Swaps the garden's type for the quality 2 vein and leaves the rest of the map as it was. The
    // required mastery rises to 500, so 497 leaves the 3 points named in the message.
    points[kGarden] = FarmPoint(object({{"id", kGarden}, {"farmId", kGardenFarm}, {"farmPointTypeId", kVein}}));
    world->setFarmPoints(std::move(points));
    // With the two active records gone, mastery is the only reason left to refuse the point.
    user()->getData().m_farmPoints.clear();
    user()->getData().m_attrs["rep40"] = 497;
    ASSERT_TRUE(build(kGarden));
    EXPECT_EQ(status(), "Не хватает 3 мастерства\nпрофессии \"Травник\"");
    EXPECT_TRUE(statusBold());
    EXPECT_TRUE(same(tooltip->getStatusLabel()->getColor(), {128, 0, 0}));
    EXPECT_FALSE(tooltip->getActionButton());
}

TEST_F(ProfAlt, LongListsLeaveOutFreeMiningPointsAndListsShowNoButton) {
    // The second argument says that the tooltip stands in a list, the third that the list is long.
    // Only the two together hide a free mining point; in a short list it stays but has no button.
    EXPECT_FALSE(build(kMine, true, true)) << "a free mining point in a list of more than 10";
    EXPECT_TRUE(build(kMine, true, false)) << "in a list of 10";
    EXPECT_FALSE(tooltip->getActionButton());
    EXPECT_TRUE(build(kMine)) << "alone";
    // The mining point takes its resource's title and picture.
    EXPECT_EQ(tooltip->getTitleLabel()->getStoredText(), "Руда");
    // Same point and same flags as the first check, now with a user record, so the record alone
    // makes the difference.
    own(kMine, kGrow);
    EXPECT_TRUE(build(kMine, true, true)) << "a mining point in use stays in a long list";
    EXPECT_FALSE(build(999)) << "no template";
    // Earlier builds of this tooltip made a header. A failed setup must clear it too, otherwise
    // the old point's sections would remain on screen.
    EXPECT_FALSE(tooltip->getHeader());
}

TEST_F(ProfAlt, AGrowingCropCountsDownItsWateringAndItsRipening) {
    auto record = own(kGarden, kGrow);
    record->setSeedId(1);
    // With the clock at 1000 these give 10 seconds to the watering and 40 to the ripening, two
    // different values, so a mix-up of the two countdowns would show.
    record->setWateringTime(1010);
    record->setProcessTime(1040);
    ASSERT_TRUE(build(kGarden));
    EXPECT_EQ(tooltip->getTitleLabel()->getStoredText(), "Томат") << "the seed's product";
    EXPECT_EQ(tooltip->getCaptionLabel()->getStoredText(),
              "Растёт\nОсталось: " + Utils::formatDuration(40, false, 2));
    EXPECT_EQ(status(), "Растение можно полить через " + Utils::formatDuration(10, false, 2));
    EXPECT_FALSE(statusBold());
    // canWater() is already true here, 10 seconds too early, and there is no button yet. It says
    // that the crop can still take its watering, not that the moment has come; after the watering
    // it turns false.
    EXPECT_TRUE(tooltip->canWater());
    EXPECT_FALSE(tooltip->getActionButton());
    // The countdowns tick while the tooltip is open.
    tooltip->open();
    // At 1003.5 the remainders are 6.5 and 36.5 seconds and the texts show 7 and 37, so a started
    // second is not cut off. No build() is called in between: update() alone rewrites both labels.
    setServerTime(1003.5);
    tooltip->update(0.f);
    EXPECT_EQ(status(), "Растение можно полить через " + Utils::formatDuration(7, false, 2));
    EXPECT_EQ(tooltip->getCaptionLabel()->getStoredText(),
              "Растёт\nОсталось: " + Utils::formatDuration(37, false, 2));

    // Exactly the watering time, with 0 seconds left: the boundary already counts as waterable.
    setServerTime(1010.0);
    ASSERT_TRUE(build(kGarden));
    EXPECT_EQ(status(), "Растение можно полить");
    EXPECT_TRUE(statusBold());
    EXPECT_EQ(button(), "Полить");

    record->setWatered(true);
    ASSERT_TRUE(build(kGarden));
    EXPECT_EQ(status(), "Растение уже полито");
    EXPECT_TRUE(statusBold());
    EXPECT_TRUE(same(tooltip->getStatusLabel()->getColor(), Gui::getNamedColor("green")));
    EXPECT_FALSE(tooltip->getActionButton());
    EXPECT_FALSE(tooltip->canWater());
}

TEST_F(ProfAlt, ReadyDeadAndFoughtOverPoints) {
    auto record = own(kGarden, kReady);
    AmfLongMap<int> products;
    // The carrot, 702, has the higher id and the larger count. The text lists it first, yet the
    // icon comes from the tomato, 701, so the order of the text does not decide the picture.
    products[kCarrot] = 3;
    products[kTomato] = 2;
    record->setProducts(products);
    ASSERT_TRUE(build(kGarden));
    EXPECT_EQ(tooltip->getCaptionLabel()->getStoredText(), "Созрело");
    EXPECT_EQ(button(), "Собрать");
    ASSERT_TRUE(tooltip->getResourcesText());
    // Two products of one quality both show, each in its quality's colour.
    EXPECT_EQ(tooltip->getResourcesText()->getText(),
              "<b>Урожай:</b> {sys Морковь (3 шт.), " + colour(2) + "}, {sys Томат (2 шт.), " + colour(2) + "}");
    EXPECT_EQ(tooltip->getIconPath(), "test_white.png") << "the first product's picture (lowest id)";

    // A crop that dies while its ripening counted down: the old countdown writes nothing over it.
    record->setState(kGrow);
    // Starts a live ripening countdown, then the crop dies and the tooltip is rebuilt in place. If
    // the first countdown survived the rebuild, the update at 1005.5 would write the growing
    // caption over "Погибло".
    record->setProcessTime(1040);
    ASSERT_TRUE(build(kGarden));
    tooltip->open();
    record->setState(kDead);
    ASSERT_TRUE(build(kGarden));
    setServerTime(1005.5);
    tooltip->update(0.f);
    EXPECT_EQ(tooltip->getCaptionLabel()->getStoredText(), "Погибло");
    EXPECT_EQ(button(), "Убрать");
    // The farm's badIcon replaces the white picture of the point type once the crop is dead.
    EXPECT_EQ(tooltip->getIconPath(), "test_black.png");
    ASSERT_TRUE(tooltip->getNoteText());
    EXPECT_EQ(tooltip->getNoteText()->getText(), "Растение засохло");

    record->setState(kGrow);
    // The state is growing and the ripening time is still set, but a running fight takes
    // precedence: its caption replaces the growing one and no action is offered.
    record->setFightId("fight-1");
    ASSERT_TRUE(build(kGarden));
    EXPECT_EQ(tooltip->getCaptionLabel()->getStoredText(), "Идет бой за ресурсы!");
    EXPECT_FALSE(tooltip->getActionButton());

    record->setFightId("");
    record->setQuantity(12);
    // An occupied point has a user record and still shows the caption of a free one. What sets it
    // apart is the added line with the remaining quantity.
    record->setState(kOccupied);
    ASSERT_TRUE(build(kGarden));
    EXPECT_EQ(tooltip->getCaptionLabel()->getStoredText(), "Свободная грядка");
    ASSERT_TRUE(tooltip->getQuantityText());
    EXPECT_EQ(tooltip->getQuantityText()->getText(), "Количество ресурса на точке: 12");
}

TEST_F(ProfAlt, AClickActsAtOnceOrShowsTheTooltip) {
    struct Case {
        const char* what;
        int state;
        int wateringTime;
        const char* command;
        bool cleanup;
        bool opens;
    };
    const Case cases[] = {
        {"ripe", kReady, 0, "gatherFarmPoint", false, false},
        {"dead", kDead, 0, "gatherFarmPoint", true, false},
        {"waterable", kGrow, 1000, "waterFarmPoint", false, false},
        {"before its watering time", kGrow, 1005, nullptr, false, true},
        {"free", 0, 0, nullptr, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        tooltip->close();
        user()->getData().m_farmPoints.clear();
        // State 0 creates no record at all, which is how a free point looks. A watering time of
        // 1000 equals the current time and lets the click water at once; 1005 is still ahead, so
        // the same click opens the tooltip.
        if (c.state != 0) own(kGarden, c.state)->setWateringTime(c.wateringTime);
        tooltip->showFor(kGarden, {100.f, 100.f});
        flush();
        // A click does one of two things: it sends a command and leaves the tooltip closed, or it
        // opens the tooltip and sends nothing.
        EXPECT_EQ(tooltip->isOpen(), c.opens);
        if (!c.command) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].get("cmd").toString(), c.command);
        EXPECT_EQ(sent[0].get("farmPointId").toInt(), kGarden);
        // Gathering and clearing share one command and differ only in cleanup: false for a ripe
        // crop, true for a dead one. The flag is not checked for watering.
        if (std::string(c.command) == "gatherFarmPoint") EXPECT_EQ(sent[0].get("cleanup").toBool(), c.cleanup);
    }
}

TEST_F(ProfAlt, TheWateringReplyCountsOnlyWithItsSeqAndAGoodStatus) {
    auto record = own(kGarden, kGrow);
    record->setWateringTime(1000);
    BusRecorder bus({BusEvent::kFarmPointChanged});
    struct Case {
        const char* what;
        int seqOffset;
        bool status;
        bool watered;
    };
    const Case cases[] = {
        {"another command's reply", 1, true, false},
        {"a refused watering", 0, false, false},
        {"its own good reply", 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every round needs a crop that is not yet watered, or showFor() would open the tooltip
        // instead of sending a new watering. The good reply comes last so that the record stays
        // watered for the check after the loop.
        record->setWatered(false);
        bus.events.clear();
        tooltip->close();
        tooltip->showFor(kGarden, {100.f, 100.f});
        // The click has just sent a watering, and the tooltip keeps that command's number. Adding
        // 1 to it makes a reply that belongs to some other command.
        const int seq = tooltip->getWaterSeq();
        ASSERT_GE(seq, 0);
        Model::getInstance()->post(BusEvent::kWaterFarmPointReply, {{"seq", seq + c.seqOffset}, {"status", c.status}});
        flush();
        EXPECT_EQ(record->isWatered(), c.watered);
        // The change event goes out only when the record really became watered; a foreign or
        // refused reply leaves both the record and the bus untouched.
        EXPECT_EQ(bus.count(BusEvent::kFarmPointChanged), c.watered ? 1u : 0u);
    }
    // The rebuilt tooltip reads watered.
    tooltip->showFor(kGarden, {100.f, 100.f});
    EXPECT_TRUE(tooltip->isOpen());
    EXPECT_EQ(status(), "Растение уже полито");
}

TEST_F(ProfAlt, TheTooltipExtendsTowardsTheMiddleOfTheScreen) {
    // The test points lie 100 units to either side of this middle. Right of it and lower down, the
    // tooltip is held by its right and bottom edges, so it grows left and up; the second case is
    // the mirror image.
    const float midX = gui->getPaddingLeft() + gui->getInnerWidth() / 2.f;
    const float midY = gui->getPaddingTop() + gui->getInnerHeight() / 2.f;
    struct Case {
        float x, y;
        std::uint32_t flags;
    };
    const Case cases[] = {
        {midX + 100, midY - 100, GUIWidget::kAlignRight | GUIWidget::kAlignBottom},
        {midX - 100, midY + 100, GUIWidget::kAlignLeft | GUIWidget::kAlignTop},
    };
    for (const Case& c : cases) {
        tooltip->close();
        // showFor() takes a world position, while the cases are written in the gui's own
        // coordinates. The garden has no record here, so the call opens the tooltip instead of
        // acting.
        const cocos2d::CCPoint world = gui->nodeToWorld({c.x, c.y});
        tooltip->showFor(kGarden, world);
        ASSERT_TRUE(tooltip->isOpen());
        EXPECT_EQ(tooltip->getAlignment(), c.flags);
    }
}

TEST_F(ProfAlt, TheButtonOfAFreeNetPointOpensTheNetOrTheSeedWindow) {
    // This test uses the tooltip owned by the gui, not the fixture's, so the registry and the HUD
    // are refreshed before getProfAlt() is asked for it.
    gui->rebuildRegistry();
    gui->refreshHud();
    struct Case {
        const char* net;
        const char* window;
    };
    for (const Case& c : {Case{"", "GUINetWindow"}, Case{"net-1", "GUIFarmSeedWindow"}}) {
        SCOPED_TRACE(c.window);
        user()->getData().m_farmPoints.clear();
        // Without a net the point gets no record at all and the button must lead to the net
        // window. With "net-1" the record exists but has no state set, so the point is still free
        // for planting and the seed window comes up.
        if (*c.net) {
            auto record = std::make_shared<UserFarmPointVO>(kPond, c.net);
            user()->getData().m_farmPoints[kPond] = record;
        }
        callRecorder.clear();
        auto alt = gui->getProfAlt();
        ASSERT_TRUE(alt);
        alt->showFor(kPond, {100.f, 100.f});
        ASSERT_TRUE(alt->isOpen());
        // Hands the click to the handler directly, with the button's id and the click event, so no
        // pointer position or hit test is involved.
        alt->onWidgetEvent(alt->getActionButton().get(), GUIProfAlt::kActionButtonId, GUIWidget::kUiClicked, {});
        EXPECT_EQ(windowCalls(c.window, "setup"), 1);
        EXPECT_FALSE(alt->isOpen());
    }
    // A free point of a farm without nets: the button does nothing.
    auto alt = gui->getProfAlt();
    user()->getData().m_farmPoints.clear();
    alt->showFor(kGarden, {100.f, 100.f});
    callRecorder.clear();
    alt->onWidgetEvent(alt->getActionButton().get(), GUIProfAlt::kActionButtonId, GUIWidget::kUiClicked, {});
    EXPECT_TRUE(alt->isOpen());
    EXPECT_TRUE(sent.empty());
}

TEST_F(ProfAlt, ListsLayTooltipsInColumnsWithTheSummaryFirst) {
    struct Case {
        int count;
        int columns;
    };
    AmfLongMap<FarmPoint> points = world->getFarmPoints();
    // Seven extra garden points with ids 200 to 206, as many as the longest list below needs.
    for (int i = 0; i < 7; ++i)
        points[200 + i] = FarmPoint(object({{"id", 200 + i}, {"farmId", kGardenFarm}, {"farmPointTypeId", kBed}}));
    world->setFarmPoints(std::move(points));
    // The scaled width is cut to a whole number first and then multiplied, so three columns must
    // measure exactly three times the width of one.
    const int width = static_cast<int>(S(560.f));
    // The counts sit on the edges of the layout: 2 still fits one column, 3 starts the second, 6
    // still fits two and 7 starts the third.
    for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{6, 2}, Case{7, 3}}) {
        SCOPED_TRACE(c.count);
        auto frame = GUIFrame::create();
        std::list<int> ids;
        for (int i = 0; i < c.count; ++i) ids.push_back(200 + i);
        GUIProfAlt::fillContainer(frame, ids);
        ASSERT_EQ(frame->getChildCount(), c.count);
        if (c.columns == 1) {
            EXPECT_EQ(frame->getLayoutMode(), GUIFrame::kLayoutVertical);
        } else {
            EXPECT_EQ(frame->getLayoutMode(), GUIFrame::kLayoutGrid);
            EXPECT_EQ(frame->getWidth(), c.columns * width);
        }
        for (const auto& child : frame->getChildren()) {
            auto alt = std::dynamic_pointer_cast<GUIProfAlt>(child);
            ASSERT_TRUE(alt);
            EXPECT_TRUE(alt->isOpen());
            EXPECT_FALSE(alt->getActionButton()) << "no button in a list";
        }
    }
    // An id 0: the summary first (point id 0), then the others.
    auto frame = GUIFrame::create();
    GUIProfAlt::fillContainer(frame, {0, kGarden, kMine});
    ASSERT_EQ(frame->getChildCount(), 3);
    std::vector<int> shown;
    for (const auto& child : frame->getChildren()) shown.push_back(std::dynamic_pointer_cast<GUIProfAlt>(child)->getFarmPointId());
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 0), 1);
    // A tooltip of the list rebuilds on its point's change.
    GUIProfAlt* garden = nullptr;
    for (const auto& child : frame->getChildren())
        if (auto alt = std::dynamic_pointer_cast<GUIProfAlt>(child); alt->getFarmPointId() == kGarden) garden = alt.get();
    ASSERT_TRUE(garden);
    // The record changes behind the tooltip's back and only the event with the point's id
    // announces it. Nothing here calls setup(), so the new caption proves that the tooltip listens
    // for itself. The raw pointer stays valid because the frame keeps the child.
    own(kGarden, kDead);
    Model::getInstance()->post(BusEvent::kFarmPointChanged, {{"id", kGarden}});
    flush();
    EXPECT_EQ(garden->getCaptionLabel()->getStoredText(), "Погибло");
    // The profession tooltip's filler shows the same tooltips.
    auto profession = GUIFrame::create();
    fillFarmPointsAlt(*profession, {kGarden});
    ASSERT_EQ(profession->getChildCount(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<GUIProfAlt>(profession->getChildAt(0))->getFarmPointId(), kGarden);
}

// The header's icon drawn alone: the picture (its top quarter red, the rest green) masked to the
// round frame, scaled to the avatar circle and turned upright again after the merge.
TEST_F(ProfAlt, TheIconIsMaskedToTheCircleAndDrawnUpright) {
    // With 32 rows the red quarter covers rows 0 to 7. The picture is deliberately uneven from top
    // to bottom: drawn upside down, it would show red below the centre and the checks would fail.
    constexpr int kSide = 32;
    std::vector<unsigned char> rgba(static_cast<std::size_t>(kSide) * kSide * 4);
    for (int row = 0; row < kSide; ++row)
        for (int col = 0; col < kSide; ++col) {
            unsigned char* p = &rgba[(static_cast<std::size_t>(row) * kSide + col) * 4];
            const bool top = row < kSide / 4;  // image rows run top to bottom
            p[0] = top ? 255 : 0;
            p[1] = top ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        }
    auto picture = std::make_shared<cocos2d::CCImage>();
    ASSERT_TRUE(picture->initWithImageData(rgba.data(), static_cast<int>(rgba.size()), cocos2d::CCImage::RawRGBA,
                                           kSide, kSide));
    // Registers the picture under a name, which the bed type then uses as its icon path just like
    // a file name.
    ASSERT_TRUE(Image::createTextureFromImage(picture, "test_top_red.png"));
    AmfLongMap<FarmPointType> types;
    types[kBed] = FarmPointType(object({{"id", kBed}, {"title", "Грядка"}, {"icon", "test_top_red.png"}, {"quality", 1}}));
    // The map is stored as a whole, so the vein has to be listed again even though only the bed's
    // icon changes.
    types[kVein] = FarmPointType(object({{"id", kVein}, {"title", "Жила"}, {"icon", "test_white.png"}, {"quality", 2}}));
    store(&World::setFarmPointTypes, std::move(types));

    ASSERT_TRUE(build(kGarden));
    // The icon is a lazy sprite, so pending events and one update are run before its visibility
    // and size are read.
    Model::getInstance()->flush();
    tooltip->update(0.f);
    const auto& icon = tooltip->getIcon();
    ASSERT_TRUE(icon && icon->isVisible());
    ASSERT_TRUE(tooltip->getAvatarCircle());
    const float radius = static_cast<float>(tooltip->getAvatarCircle()->getWidth()) / 2.f;
    cocos2d::CCRect box = icon->getBoundingBox();
    EXPECT_NEAR(box.width, 2.f * radius, 1.f) << "scaled to the circle";

    // The circle hangs over the tooltip's corner: the icon is drawn shifted into a larger picture,
    // the way the tooltip draws its children.
    const float pad = 2.f * radius;
    // The margin is one circle's diameter on every side, so even an icon hanging over the corner
    // lies fully inside the target and none of its edge is cut off.
    const int width = tooltip->getWidth() + static_cast<int>(2.f * pad), height = tooltip->getHeight() + static_cast<int>(2.f * pad);
    auto rt = cocos2d::CCRenderTexture::create("", width, height, false);
    ASSERT_TRUE(rt);
    // Cleared to full transparency, so alpha remains 0 wherever the masked icon draws nothing; the
    // corner check depends on this.
    rt->beginWithClear(0.f, 0.f, 0.f, 0.f);
    cocos2d::CCGLState& gl = cocos2d::CCGLState::getInstance();
    gl.translate(pad, pad, 0.f);
    icon->visit();
    // Takes back the shift before the target is closed, so later drawing is not moved by it.
    gl.translate(-pad, -pad, 0.f);
    rt->end();
    // The box gets the same shift as the drawing, otherwise the samples would be taken beside the
    // icon.
    box.x += pad;
    box.y += pad;
    auto image = std::make_shared<cocos2d::CCImage>();
    ASSERT_TRUE(rt->readToImage(image, 0, 0, 0, 0));
    // RGBA at a point of the tooltip, y up.
    auto at = [&image](float x, float y) {
        // Image rows run downwards while y runs upwards, so y 0 is read from the last row: with a
        // height of 100 that is row 99.
        const int col = static_cast<int>(x), row = image->getHeight() - 1 - static_cast<int>(y);
        if (col < 0 || row < 0 || col >= image->getWidth() || row >= image->getHeight())
            return std::array<int, 4>{-1, -1, -1, -1};
        const unsigned char* p = image->getData() + (static_cast<std::size_t>(row) * image->getWidth() + col) * 4;
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    auto print = [](const std::array<int, 4>& c) {
        return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + "," +
               std::to_string(c[3]);
    };
    SCOPED_TRACE("icon box " + std::to_string(box.x) + "," + std::to_string(box.y) + " " + std::to_string(box.width) +
                 "x" + std::to_string(box.height) + " in " + std::to_string(width) + "x" + std::to_string(height));
    const float cx = box.x + box.width / 2.f, cy = box.y + box.height / 2.f;
    const auto centre = at(cx, cy);
    // The limits 40 and 215 leave room for blending and scaling, while pure red and pure green
    // remain far apart.
    EXPECT_TRUE(centre[0] < 40 && centre[1] > 215 && centre[3] > 215) << "green at the centre: " << print(centre);
    // Three quarters of the radius above the centre is one eighth of the picture from its top,
    // about row 4 of 32 and so well inside the red rows. The mirrored point below falls near row
    // 28, which is green.
    const auto high = at(cx, cy + 0.75f * radius);
    EXPECT_TRUE(high[0] > 215 && high[1] < 40 && high[3] > 215) << "red above the centre: " << print(high);
    const auto low = at(cx, cy - 0.75f * radius);
    EXPECT_TRUE(low[0] < 40 && low[1] > 215 && low[3] > 215) << "green below the centre: " << print(low);
    // Three units inside the box's corners: well outside the disc, inside the square picture.
    for (const auto& corner : {at(box.getMinX() + 3.f, box.getMaxY() - 3.f), at(box.getMaxX() - 3.f, box.getMinY() + 3.f)})
        EXPECT_LT(corner[3], 40) << "a transparent corner: " << print(corner);
}

}  // namespace
}  // namespace qm::test
