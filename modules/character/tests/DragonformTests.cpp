// The dragonform page: availability, the lazy build and bus 158, "Комплекты" falling back,
// "Снять все" and its refusal in a fight, no comparison events; its doll: the cells in name
// order, the body of the dragonform's trend; its stats: the attributes moved to the trend's
// cycle plus the worn items' skills.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "effects/fighters/BinaryBattleManager.h"
#include "effects/fighters/FighterReads.h"
#include "engine/cache/GetParam.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUILabel.h"
#include "gui/widgets/GUIOptionButtons.h"
#include "gui/widgets/GUIOptionItem.h"
#include "gui/widgets/GUIPageSwitcher.h"
#include "modules/character/GUIDragonformPage.h"
#include "modules/character/GUIDragonformView.h"
#include "modules/character/GUIUserInfoInterface.h"
#include "modules/character/HeroSlotCell.h"
#include "modules/fight/model/FightModel.h"
#include "modules/inventory/tests/ItemCardFixture.h"
#include "records/BotTpl.h"
#include "records/Settings.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/world/FightSeam.h"
#include "tests/support/world/RecordedAlerts.h"

namespace qm::test {
namespace {

// Template ids, followed by ids of slot records. An item is not worn by slot id but by the slot's
// mask: the claw goes to mask 1 and both scales to mask 4.
constexpr int kClaw = 301, kScale = 302, kForeignScale = 303;
constexpr int kClawSlot = 41, kArmorSlot = 42;

// Stands in for the window around the page and keeps the kinds the page reports, in order.
class DragonformHost : public GUIUserInfoInterface {
public:
    void setPageKind(int kind, bool, bool) override { kinds.push_back(kind); }
    std::vector<int> kinds;
};

// Fixture for the dragonform page, its doll and its stats. The world holds three slots, a closed
// cycle of three trends and a fourth trend outside it. Requests for fighter files are only noted
// in `reads`, so a test can tell which body the doll asked for.
class DragonformTest : public ItemCardTest {
protected:
    void SetUp() override {
        ItemCardTest::SetUp();
        // Masks that do not follow the name order; "wing" has no slot row.
        core::Amf settings(core::AmfKind::Array);
        settings["attr"] = "dragonform";
        // By mask the order would be zeta, mid, alpha, and by name it is alpha, mid, zeta, so the
        // doll test can tell the two sortings apart.
        settings["slotMask"] = object({{"zeta", 1}, {"alpha", 4}, {"mid", 2}, {"wing", 8}});
        // The weapon's mask is that of "zeta", so an item worn there switches the doll to the
        // trend's weapon body.
        settings["weaponSlotMask"] = 1;
        store(&World::setDragonformSettings, DragonformSettings(settings));
        AmfLongMap<Slot> slots;
        slots[kClawSlot] = Slot(object({{"id", kClawSlot}, {"dragonFormMask", 1}, {"picture", "df/zeta.png"}}));
        slots[kArmorSlot] = Slot(object({{"id", kArmorSlot}, {"dragonFormMask", 4}, {"picture", "df/alpha.png"}}));
        slots[43] = Slot(object({{"id", 43}, {"dragonFormMask", 2}, {"picture", "df/mid.png"}}));
        store(&World::setSlots, std::move(slots));
        AmfLongMap<Trend> trends;
        // The antiCode links make the cycle 1 → 2 → 3 → 1, while trend 4 points to 9, which has no
        // record. Trend 3 has 0 for its weapon body, for the case where there is nothing to load.
        trends[1] = trend(1, 2, "Сила", 71, 72);
        trends[2] = trend(2, 3, "Защита", 73, 74);
        trends[3] = trend(3, 1, "Ловкость", 75, 0);
        trends[4] = trend(4, 9, "Меткость", 77, 78);  // its cycle is incomplete
        store(&World::setTrends, std::move(trends));
        AmfLongMap<BotTpl> bots;
        for (int id : {71, 72, 73, 74, 75, 77, 78})
            bots[id] = BotTpl(object({{"id", id}, {"fightSwfMobile", "df/" + std::to_string(id) + ".tar"}}));
        store(&World::setBotTpls, std::move(bots));
        putTemplate(kClaw, {{"title", "Коготь"}, {"slotId", kClawSlot}, {"skills", object({{"Сила", 2.0}})}});
        putTemplate(kScale, {{"title", "Чешуя"}, {"slotId", kArmorSlot}, {"skills", object({{"Защита", 5.0}})}});
        // The only template with a trend of its own. Wearing it turns the dragonform to trend 2
        // whatever trend the player has.
        putTemplate(kForeignScale,
                    {{"title", "Чужая чешуя"}, {"slotId", kArmorSlot}, {"trend", 2}, {"skills", object({{"Защита", 1.0}})}});
        FighterReads::setReader([this](const std::string& path) { reads.push_back(path); });
        recordAlerts(alerts);
        user()->getData().m_trend = 1;
    }
    void TearDown() override {
        // Both callbacks reach into this fixture, the reader through the captured `this`, so they
        // are removed before it is destroyed.
        MainGUI::setAlertObserver(nullptr);
        FighterReads::setReader(nullptr);
        BinaryBattleManager::getInstance()->clear();
        ItemCardTest::TearDown();
    }
    static Trend trend(int id, int anti, const char* prima, int body, int weaponBody) {
        return Trend(object({{"id", id},
                             {"antiCode", anti},
                             {"primaSkill", prima},
                             {"dragonformBotTplId", body},
                             {"dragonformWeaponBotTplId", weaponBody}}));
    }
    static void setAttr(const std::string& name, int value) { user()->getData().m_attrs[name] = value; }
    // The host may be null, as in the tests that do not look at the page kind, so the page has to
    // cope without one.
    static std::shared_ptr<GUIDragonformPage> shownPage(GUIUserInfoInterface* host, bool compare = false) {
        auto page = std::make_shared<GUIDragonformPage>(host, false, compare);
        page->setSize(820, 620);
        page->onPageShown();
        return page;
    }
    static void click(GUIWidget& target, const std::shared_ptr<GUIOptionItem>& option) {
        target.onWidgetEvent(option.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    }
    std::vector<std::string> reads;
    std::vector<RecordedAlert> alerts;
};

// The parts of the page are built only once the attribute is 1. Until then getOptions() is null,
// and the label is centred in the 820 by 620 page, at 410 and 310.
TEST_F(DragonformTest, WithoutTheDragonformOnlyTheTextShowsUntilTheAttributeComes) {
    DragonformHost host;
    auto page = shownPage(&host);
    EXPECT_TRUE(page->getUnavailableLabel()->isVisible());
    EXPECT_EQ(page->getUnavailableLabel()->getText(), "Нефилим недоступен");
    const auto& label = page->getUnavailableLabel();
    EXPECT_NEAR(label->getPosition().x + label->getWidth() / 2.f, 410.f, 1.f);
    EXPECT_NEAR(label->getPosition().y + label->getHeight() / 2.f, 310.f, 1.f);
    EXPECT_FALSE(page->getOptions());
    // The host hears the page kind once, even though the dragonform is not available yet.
    EXPECT_EQ(host.kinds, std::vector<int>{UserInfoPageKind::kDragonform});

    // The attribute turns 1 while shown: built at once.
    setAttr("dragonform", 1);
    // dispatch is followed by the checks with no flush, so the page has to build itself while the
    // event is being handled.
    Model::getInstance()->dispatch(BusEvent::kAttrsChanged, {});
    ASSERT_TRUE(page->getOptions());
    EXPECT_TRUE(page->getOptions()->isVisible());
    ASSERT_TRUE(page->getEquipmentPage() && page->getStatsPage());
    EXPECT_FALSE(page->getUnavailableLabel()->isVisible());
    EXPECT_TRUE(page->getUndressOption() && page->getPresetsOption());

    // Back to 0 while shown: nothing changes until the next show.
    setAttr("dragonform", 0);
    Model::getInstance()->dispatch(BusEvent::kAttrsChanged, {});
    EXPECT_TRUE(page->getOptions()->isVisible());
    // Availability is read again on showing. The options stay built but hidden, so a null check no
    // longer tells whether the dragonform is available.
    page->onPageHidden();
    page->onPageShown();
    EXPECT_FALSE(page->getOptions()->isVisible());
    EXPECT_TRUE(page->getUnavailableLabel()->isVisible());
    page->onPageHidden();
}

TEST_F(DragonformTest, PresetsFallBackToTheEquipmentAndUndressAsksFirst) {
    setAttr("dragonform", 1);
    // The recorder starts before any page exists, so an announcement made while building or
    // showing one would be caught as well.
    BusRecorder bus({BusEvent::kCharacterPageShown});
    auto page = shownPage(nullptr);
    click(*page, page->getPresetsOption());
    EXPECT_EQ(page->getOptions()->getSelected(), page->getPresetsOption());
    // The presets are not remembered across hiding: both the selected option and the page in the
    // switcher must be back at the equipment, or the two would disagree.
    page->onPageHidden();
    page->onPageShown();
    EXPECT_EQ(page->getOptions()->getSelected(), page->getEquipmentOption());
    EXPECT_EQ(page->getSwitcher()->getCurrentPage(), std::static_pointer_cast<GUIPropertyPage>(page->getEquipmentPage()));

    click(*page, page->getUndressOption());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Нефилим");
    EXPECT_EQ(alerts[0].text, "Вы уверены, что хотите снять вещи?");
    std::vector<std::pair<std::string, int>> buttons;
    for (const auto& b : alerts[0].buttons) buttons.emplace_back(b.text, b.tag);
    EXPECT_EQ(buttons, (std::vector<std::pair<std::string, int>>{{"Снять", -219}, {"Оставить", 0}}));
    // The answer arrives as the tag of the button pressed. 0, the tag of "Оставить", must send
    // nothing, and only -219 sends the request.
    gui->onAction(323, 0);
    EXPECT_TRUE(sentWith("undress").empty());
    gui->onAction(323, -219);
    ASSERT_EQ(sentWith("undress").size(), 1u);
    EXPECT_EQ(sentWith("undress")[0].get("place").toString(), "dragonform");

    // In a fight: refused.
    {
    FightSeam fight;
    fight.setInProgress(true);
    click(*page, page->getUndressOption());
    // One more alert than before, and its single button only closes it: the refusal comes in place
    // of the question.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1].text, "Невозможно выполнить данное действие, находясь в бою");
    ASSERT_EQ(alerts[1].buttons.size(), 1u);
    EXPECT_EQ(alerts[1].buttons.front().text, "Закрыть");
    }

    // The sub-pages never announce themselves to a comparison, in compare mode either.
    auto compare = shownPage(nullptr, true);
    click(*compare, compare->getStatsOption());
    click(*compare, compare->getEquipmentOption());
    flush();
    EXPECT_TRUE(bus.of(BusEvent::kCharacterPageShown).empty());
    compare->onPageHidden();
    page->onPageHidden();
}

TEST_F(DragonformTest, TheCellsStandInNameOrderAndTheBodyFollowsTheTrendAndTheWeapon) {
    GUIDragonformView view(false, false, 410, 402);
    std::vector<std::string> names;
    for (const auto& cell : view.getCells()) names.push_back(cell->getSlotName());
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "mid", "zeta"}));  // "wing" has no slot

    struct Case {
        const char* name;
        // The second number is the mask of the slot, not the id of its record.
        std::vector<std::pair<int, int>> worn;  // template, slot
        int playerTrend;
        std::string body;  // "" : nothing read
    };
    // The trend comes from a worn item that has one, otherwise from the player, and the weapon
    // then picks between that trend's two bodies. Trend 1 gives 71, the foreign scale turns it to
    // 73, and a claw with it to 74. A weapon body of 0 does not fall back to the plain 75: nothing
    // is read.
    const Case cases[] = {
        {"no trend item: the player's trend", {{kScale, 4}}, 1, "df/71.tar"},
        {"an item of another trend", {{kForeignScale, 4}}, 1, "df/73.tar"},
        {"a weapon worn", {{kForeignScale, 4}, {kClaw, 1}}, 1, "df/74.tar"},
        {"a weapon body of 0", {{kClaw, 1}}, 3, ""},
        {"no trend record", {}, 9, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user()->getBag().clear();
        for (const auto& [tpl, slot] : c.worn) addToBag(item("w" + std::to_string(tpl), tpl, {{"dragonform", 1}}, slot));
        user()->getData().m_trend = c.playerTrend;
        // Emptied before each doll, so that the body is asked for again and does not depend on
        // what the previous case loaded.
        BinaryBattleManager::getInstance()->clear();
        GUIDragonformView doll(false, false, 410, 402);
        // Cleared after the doll is made, so only what show() asks for is compared.
        reads.clear();
        doll.show();
        EXPECT_EQ(reads.empty() ? std::string() : reads.front(), c.body);
        doll.hide();
    }
    // Taking the weapon off brings the plain body back on the next event.
    user()->getBag().clear();
    user()->getData().m_trend = 1;
    addToBag(item("claw", kClaw, {{"dragonform", 1}}, 1));
    GUIDragonformView doll(false, false, 410, 402);
    doll.show();
    // The last cell in name order is "zeta", the weapon's slot, so the claw is found there.
    ASSERT_EQ(doll.getCells().back()->getItemId(), kClaw);
    BinaryBattleManager::getInstance()->clear();
    reads.clear();
    user()->getBag().clear();
    // Called directly in place of an event. It has to refresh the cells as well as the body, since
    // the weapon's cell is checked to be empty right after.
    doll.updateFigure();
    EXPECT_EQ(reads, std::vector<std::string>{"df/71.tar"});
    EXPECT_TRUE(doll.getCells().back()->isEmpty());
    // Module mode keeps the figure's body.
    GUIDragonformView other(true, false, 410, 402);
    reads.clear();
    other.show();
    EXPECT_TRUE(reads.empty());
    doll.hide();
    other.hide();
}

// Each value passes to the main skill of the trend's antiCode. From trend 1 to 2, "Сила" 10 goes
// to "Защита", "Защита" 20 to "Ловкость" and "Ловкость" 30 back to "Сила". "Удача" is no trend's
// main skill and stays. With only "Сила" given, the other two count as 0, and all three appear in
// the result.
TEST_F(DragonformTest, TrendSkillsMoveAlongTheCycles) {
    user()->getData().m_trend = 1;
    const std::map<std::string, double> attrs = {{"Сила", 10}, {"Защита", 20}, {"Ловкость", 30}, {"Удача", 1}};
    struct Case {
        const char* name;
        std::map<std::string, double> in;
        int trend;
        std::map<std::string, double> out;
    };
    const Case cases[] = {
        {"a full cycle moves the three values", attrs, 2,
         {{"Защита", 10}, {"Ловкость", 20}, {"Сила", 30}, {"Удача", 1}}},
        {"an incomplete cycle leaves the map", attrs, 4, attrs},
        {"a missing prima skill becomes 0", {{"Сила", 10}}, 2, {{"Защита", 10}, {"Ловкость", 0}, {"Сила", 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(GUIDragonformStats::remapTrendSkills(c.in, c.trend), c.out) << c.name;
}

TEST_F(DragonformTest, TheStatsAddTheWornSkillsAndRemapOnlyForAnotherTrend) {
    user()->getData().m_trend = 1;
    setAttr("Сила", 10);
    setAttr("Ловкость", 30);
    addToBag(item("scale", kScale, {{"dragonform", 1}}, 4));
    addToBag(item("bagged", kClaw, {{"bag", 1}}));  // not worn
    // No worn item has a trend, so nothing is moved: the scale adds "Защита" 5, and the claw in
    // the bag leaves "Сила" at 10 rather than 12.
    EXPECT_EQ(GUIDragonformStats::dragonformStats(),
              (std::map<std::string, double>{{"Сила", 10}, {"Ловкость", 30}, {"Защита", 5}}));
    user()->getBag().clear();
    addToBag(item("foreign", kForeignScale, {{"dragonform", 1}}, 4));
    // The foreign scale moves the attributes to trend 2 first and adds its own skill after:
    // "Защита" is the moved 10 plus 1. Added before the move, that 1 would end up in "Ловкость".
    EXPECT_EQ(GUIDragonformStats::dragonformStats(),
              (std::map<std::string, double>{{"Сила", 30}, {"Ловкость", 0}, {"Защита", 11}}));

    auto stats = std::make_shared<GUIDragonformStats>(false, false);
    stats->init();
    stats->refresh(400, 300);
    const auto table = stats->getTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(stats->getItemCount(), 1);
    // An empty map keeps the table.
    user()->getBag().clear();
    user()->getData().m_attrs.clear();
    stats->refresh(400, 300);
    // With neither attributes nor worn items there is nothing to show, and refresh leaves the same
    // table object in place rather than removing it.
    EXPECT_EQ(stats->getTable(), table);
    EXPECT_EQ(stats->getItemCount(), 1);
}

}  // namespace
}  // namespace qm::test
