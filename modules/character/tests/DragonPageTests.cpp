// The dragon tab: whether a dragon is shown, the option grid, the choice or the label without a
// dragon, taking the dragon's items off, the task hints; the dragon's doll and stats.

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "engine/cache/GetParam.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "modules/buffs/GUIBuffFrame.h"
#include "gui/widgets/GUIOptionButtons.h"
#include "gui/widgets/GUIOptionItem.h"
#include "gui/widgets/GUIPageSwitcher.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/character/GUIDragonCreateFrame.h"
#include "modules/character/GUIDragonPage.h"
#include "modules/character/GUIDragonStats.h"
#include "modules/character/GUIDragonTrainingPages.h"
#include "modules/character/GUIDragonView.h"
#include "modules/character/GUIDragonsList.h"
#include "modules/character/GUIDragonAvatar.h"
#include "modules/character/HeroSlotCell.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/main_screen/hud/GUIMountPanel.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/cache/ImageService.h"
#include "engine/sprites/CCSprite.h"
#include "gui/GUISprite.h"
#include "gui/Tileset.h"
#include "gui/cells/GUICell.h"
#include "modules/character/StatsViewImmutable.h"
#include "modules/fight/model/FightModel.h"
#include "modules/inventory/tests/ItemCardFixture.h"
#include "protocol/events/AccountEvents.h"
#include "protocol/events/EventFactory.h"
#include "protocol/events/PayloadRecords.h"
#include "data/AchievementToItemRecords.h"
#include "records/BotTpl.h"
#include "records/Settings.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/world/PictureReads.h"
#include "tests/support/world/RecordedAlerts.h"

namespace qm::test {
namespace {

// Exercises the dragon tab and its parts: the page, the doll, the stats table, the choice of a
// first dragon and the round avatar. The player's own dragon lives in the user model and another
// player's in the public profile, and the fixture can fill either one. Tests hand widget events
// straight to their target, flush the message queue, then read the recorded commands and alerts.
// The choice tests build on this fixture with templates of their own, while the avatar tests stand
// apart and follow one picture from its read request to the drawn pixels.
class DragonPageTest : public ItemCardTest {
protected:
    static constexpr int kDragonTpl = 705;
    static constexpr int kBuffTpl = 7310;
    void SetUp() override {
        ItemCardTest::SetUp();
        AmfLongMap<BotTpl> bots;
        bots[kDragonTpl] = BotTpl(object({{"id", kDragonTpl}, {"title", "Дракончик"}, {"fightSwfMobile", ""}}));
        store(&World::setBotTpls, std::move(bots));
        AmfMap<AmfMap<int>> enums;
        const char* names[] = {"neck", "brace", "amulet", "head", "accessory", "hand"};
        // Doubling gives neck 1, brace 2, amulet 4, head 8, accessory 16 and hand 32. This order
        // is not alphabetical, so a doll that laid its slots out by name would fail the slot row
        // test.
        int mask = 1;
        for (const char* name : names) {
            enums["dragonSlotMask"][name] = mask;
            mask <<= 1;
        }
        store(&World::setEnum, std::move(enums));
        putTemplate(kBuffTpl, {{"title", "Жар"}, {"picture", "test_white.png"}});
        recordAlerts(alerts);
    }
    void TearDown() override {
        // The observer set by recordAlerts writes into the alerts member, so it has to go before
        // the fixture does.
        MainGUI::setAlertObserver(nullptr);
        // Both sources of a dragon are emptied, the model and the profile, since a leftover in
        // either would make the next page believe there is a dragon.
        user()->getDragon().clear();
        user()->getData().m_pubData = UserFullPubData();
        FightModel::getInstance()->setActive(false);
        // Delivers what the test and the resets above left queued while the fixture still stands.
        flush();
        ItemCardTest::TearDown();
    }
    static core::Amf dragonRecord(int botTplId) {
        // Three buffs keyed by their ids and added out of order; the doll test counts on exactly
        // three of them.
        core::Amf buffs(core::AmfKind::Array);
        for (int id : {3, 1, 2})
            buffs[std::to_string(id)] = object({{"id", id}, {"itemTplId", kBuffTpl}, {"expireTime", 0.0}});
        return object({{"botTplId", botTplId}, {"nick", "Искра"}, {"buffs", buffs},
                       {"skills", object({{"Сила", 14.0}, {"Защита", 6.0}})}});
    }
    // Sends the record through the event factory as a "dragonInfo" message, so parsing is covered
    // too. The ASSERT leaves only this helper, not the calling test, and it needs the void return
    // type.
    static void giveDragon() {
        core::Amf event = dragonRecord(kDragonTpl);
        event["evt"] = "dragonInfo";
        auto parsed = std::dynamic_pointer_cast<DragonInfo>(createServerEvent(event));
        ASSERT_TRUE(parsed);
        user()->getDragon().update(parsed->getDragon().m_fields, false);
    }
    /// The shown player's profile: with its "dragon" record, or without the key.
    static void setProfileDragon(const core::Amf* dragon) {
        core::Amf profile = object({{"nick", "Соседка"}});
        if (dragon) profile["dragon"] = *dragon;
        user()->getData().m_pubData = UserFullPubData(profile);
    }
    // There is no hit testing: the target gets the event with the sender named as its source, so
    // widgets need not be on screen. List items report with their own event id, which the caller
    // has to pass.
    static void click(GUIWidget* target, GUIWidget* sender, int id = 0) {
        target->onWidgetEvent(sender, id, GUIWidget::kUiClicked, UiEventPoint{});
    }
    // With module set the page shows the player in the public profile, otherwise the user's own
    // dragon. No switcher owns this page, so onPageShown is called by hand.
    static std::shared_ptr<GUIDragonPage> shownPage(bool module, bool compare) {
        auto page = std::make_shared<GUIDragonPage>(nullptr, module, compare);
        page->setSize(900, 640);
        page->onPageShown();
        return page;
    }
    // Options the page did not create are null and left out, so the result tells which exist. The
    // order is the one listed here, not their places on the screen.
    static std::vector<std::string> optionTitles(const GUIDragonPage& page) {
        std::vector<std::string> out;
        for (const auto& option : {page.getEquipmentOption(), page.getStatsOption(), page.getTrainingOption(),
                                   page.getTalentsOption(), page.getUndressOption(), page.getPresetsOption()})
            if (option) out.push_back(option->getTitle());
        return out;
    }
    // Checks the place as well as the command, so taking off the items of something other than the
    // dragon does not count.
    int undressSent() const {
        return static_cast<int>(std::count_if(sent.begin(), sent.end(), [](const core::Amf& c) {
            return c.get("cmd").toString() == "undress" && c.get("place").toString() == "dragon";
        }));
    }
    std::vector<RecordedAlert> alerts;
};

TEST_F(DragonPageTest, HasDragonFollowsTheModelOrTheProfilesTemplate) {
    // Neither page is shown: hasDragon looks at the current data when asked, which is why the same
    // object answers false before giveDragon and true after it.
    GUIDragonPage own(nullptr, false, false);
    GUIDragonPage other(nullptr, true, false);
    EXPECT_FALSE(own.hasDragon());
    giveDragon();
    EXPECT_TRUE(own.hasDragon());
    struct Case {
        int botTplId;  // -1: no "botTplId" key
        bool expected;
    };
    // 5 has no template in this fixture and still counts, so a non-zero id is enough. Zero means
    // no dragon, but a record without the key counts as one: -1 skips the assignment below and
    // expects true.
    for (const Case& c : {Case{5, true}, Case{0, false}, Case{-1, true}}) {
        core::Amf dragon = object({{"nick", "Искра"}});
        if (c.botTplId >= 0) dragon["botTplId"] = c.botTplId;
        setProfileDragon(&dragon);
        EXPECT_EQ(other.hasDragon(), c.expected) << c.botTplId;
    }
}

TEST_F(DragonPageTest, WithADragonTheGridAndSubPagesWithoutOneTheChoiceOrTheLabel) {
    giveDragon();
    auto own = shownPage(false, false);
    EXPECT_EQ(optionTitles(*own), (std::vector<std::string>{"Экипировка", "Характеристики", "Тренировка", "Таланты",
                                                             "Снять все", "Комплекты"}));
    ASSERT_TRUE(own->getSwitcher());
    // There are six options but four sub-pages, so at least two options have no page of their own
    // here; the undress option, for one, asks a question instead.
    EXPECT_EQ(own->getSwitcher()->getPageList().size(), 4u);
    EXPECT_FALSE(own->getCreateFrame());
    core::Amf dragon = dragonRecord(kDragonTpl);
    setProfileDragon(&dragon);
    // The compare flag must not change what another player's dragon offers: equipment and stats,
    // and none of the options that act on it.
    for (bool compare : {false, true}) {
        auto other = shownPage(true, compare);
        EXPECT_EQ(optionTitles(*other), (std::vector<std::string>{"Экипировка", "Характеристики"})) << compare;
    }
    user()->getDragon().clear();
    auto choice = shownPage(false, false);
    EXPECT_TRUE(choice->getCreateFrame());
    EXPECT_FALSE(choice->getNoDragonLabel());
    EXPECT_FALSE(choice->getSwitcher());
    // A compare page without a dragon tells the other side each time it is shown.
    flush();
    // Starts listening after the flush, so messages queued by the pages shown earlier are not
    // counted.
    BusRecorder recorder({BusEvent::kCharacterPageShown});
    auto compare = shownPage(false, true);
    EXPECT_TRUE(compare->getNoDragonLabel());
    EXPECT_FALSE(compare->getCreateFrame());
    compare->onPageHidden();
    compare->onPageShown();
    flush();
    const auto posted = recorder.of(BusEvent::kCharacterPageShown);
    // One message from shownPage and one from the second show; hiding the page adds none.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(getParam<std::string>(posted[0], "page", ""), "dragon");
    // The fallback is true while false is expected, so a message that lacks the key fails here
    // instead of passing by default. The same goes for "ext" below.
    EXPECT_FALSE(getParam<bool>(posted[0], "stats", true));
    EXPECT_FALSE(getParam<bool>(posted[0], "ext", true));
    // A dragon arriving while the choice shows replaces it with the sub-pages.
    giveDragon();
    // The page is told of the change directly, without waiting for the message to be delivered.
    choice->refresh(BusEvent::kDragonChanged);
    EXPECT_FALSE(choice->getCreateFrame());
    EXPECT_TRUE(choice->getSwitcher());
}

TEST_F(DragonPageTest, TakingTheDragonsItemsOffAsksAndIsRefusedInAFight) {
    giveDragon();
    auto page = shownPage(false, false);
    // The fight is set up as active and not finished, and switched off right after the click so
    // that the second press below meets no fight.
    FightModel::getInstance()->setActive(true);
    FightModel::getInstance()->setFinished(false);
    click(page.get(), page->getUndressOption().get());
    FightModel::getInstance()->setActive(false);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Дракон");
    EXPECT_EQ(alerts[0].text, "Невозможно выполнить данное действие, находясь в бою");
    // A single button: the refusal is a notice, with nothing to confirm.
    EXPECT_EQ(alerts[0].buttons.size(), 1u);

    click(page.get(), page->getUndressOption().get());
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1].text, "Вы уверены, что хотите снять вещи?");
    ASSERT_EQ(alerts[1].buttons.size(), 2u);
    EXPECT_EQ(alerts[1].buttons.front().tag, -220);
    EXPECT_EQ(alerts[1].buttons.back().tag, 0);
    // Hands in the alert's answer as a button tag. Tag 0 declines and must send nothing; -220
    // confirms and sends one "undress" for the dragon.
    gui->onAction(323, 0);
    flush();
    EXPECT_EQ(undressSent(), 0);
    gui->onAction(323, -220);
    flush();
    EXPECT_EQ(undressSent(), 1);
}

TEST_F(DragonPageTest, TaskHintsPointAtTheirOptionAndReachTheirPage) {
    giveDragon();
    auto page = shownPage(false, false);
    TargetObjectVO talents;
    talents.setSubType("dragonTalents");
    page->setTaskTarget(talents);
    EXPECT_EQ(page->getTalentsPage()->getTaskTarget().getSubType(), "dragonTalents");
    // The talents page has received the target but is not brought to the front: the hint waits
    // there until the player opens it.
    EXPECT_NE(page->getSwitcher()->getCurrentPage(), std::static_pointer_cast<GUIPropertyPage>(page->getTalentsPage()));
    page->clearTaskTarget();
    EXPECT_TRUE(page->getTalentsPage()->getTaskTarget().getSubType().empty());
    // Clearing has to reach both places, the page's own stored target and the copy on the
    // sub-page; a leftover in the first would be applied again on a later show.
    EXPECT_TRUE(page->getTaskTarget().getSubType().empty());

    user()->getDragon().clear();
    auto choice = shownPage(false, false);
    TargetObjectVO select;
    select.setSubType("selectDragon");
    MainScreen::WindowCallRecorder frameCalls;
    frameCalls.attach();
    // Reads the recorder anew on each call and keeps only the create frame's calls, written as the
    // operation followed by its arguments.
    const auto frameHints = [&frameCalls] {
        std::vector<std::string> out;
        for (const MainScreen::WindowCall& call : frameCalls.calls())
            if (call.cls == "GUIDragonCreateFrame")
                out.push_back(call.op + (call.args.empty() ? "" : " " + call.args));
        return out;
    };
    choice->setTaskTarget(select);
    EXPECT_EQ(frameHints(), std::vector<std::string>{"setTaskTarget selectDragon"});
    // The stored target is applied again on the next show.
    frameCalls.clear();
    // The earlier calls were just cleared, so a setTaskTarget found below must come from this hide
    // and show.
    choice->onPageHidden();
    choice->onPageShown();
    ASSERT_FALSE(frameHints().empty());
    // Only the last call is compared; others may come before it while the page is shown again, as
    // long as the target is what remains.
    EXPECT_EQ(frameHints().back(), "setTaskTarget selectDragon");
}

TEST_F(DragonPageTest, TheDollsSlotRowAndBuffs) {
    giveDragon();
    auto view = GUIDragonView::create(false, false, 820, 402);
    std::vector<std::string> names;
    int lastX = -1;
    // Copied so that it can be sorted by position, which makes the names below the order seen on
    // screen and not the order of creation.
    std::vector<std::shared_ptr<HeroSlotCell>> cells(view->getCells().begin(), view->getCells().end());
    std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a->getX() < b->getX(); });
    for (const auto& cell : cells) {
        // Strictly greater, so no two cells share a position; starting from -1 lets the first one
        // stand at 0.
        EXPECT_GT(cell->getX(), lastX);
        lastX = cell->getX();
        names.push_back(cell->getSlotName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"neck", "brace", "amulet", "head", "accessory", "hand"}));
    // Slot ids are the mask bits from SetUp, not running numbers: the first is 1 and the sixth is
    // 32.
    EXPECT_EQ(cells.front()->getSlotId(), 1);
    EXPECT_EQ(cells.back()->getSlotId(), 32);
    EXPECT_EQ(view->getAnimationName(), "idle");
    view->show();
    EXPECT_EQ(view->getBuffFrame()->getBuffCount(), 3);
    view->hide();

    // Another player's dragon: the buffs of the profile's record.
    core::Amf dragon = dragonRecord(kDragonTpl);
    // The user's own dragon still has three buffs at this point, so a count of 0 shows that the
    // doll read the profile and not the model.
    dragon["buffs"] = core::Amf(core::AmfKind::Array);
    setProfileDragon(&dragon);
    auto other = GUIDragonView::create(true, false, 820, 402);
    other->show();
    EXPECT_EQ(other->getBuffFrame()->getBuffCount(), 0);
    other->hide();
}

TEST_F(DragonPageTest, StatsListTheDragonsSkillsAndKeepTheTableForAnEmptyMap) {
    giveDragon();
    GUIDragonStats stats(false, false);
    stats.refresh(401, 300);
    ASSERT_TRUE(stats.getTable());
    // 300 and 100 are three quarters and one quarter of 401, 300.75 and 100.25, cut to whole
    // pixels; one pixel is left over.
    EXPECT_EQ(stats.getTable()->getColumnWidths(), (std::vector<int>{300, 100}));
    const auto shown = stats.getTable();
    user()->getDragon().clear();
    stats.refresh(401, 300);
    // Compares the pointers: the very same table must still be there, not a new one with equal
    // contents.
    EXPECT_EQ(stats.getTable(), shown);
}

// Replaces the templates of the page tests with those of a dragon choice, so kDragonTpl does not
// exist here. The user has no dragon and stands at the lowest level allowed to choose. The bag is
// not reset by this fixture; tests that put an egg in it empty it themselves.
class DragonChoiceTest : public DragonPageTest {
protected:
    static constexpr int kEgg = 42;
    void SetUp() override {
        DragonPageTest::SetUp();
        AmfLongMap<BotTpl> bots;
        auto bot = [&bots](int id, const char* title, int dmgType, int gender, int level) {
            bots[id] = BotTpl(object({{"id", id}, {"title", title}, {"groupId", 40}, {"dmgType", dmgType},
                                     {"gender", gender}, {"level", level}}));
        };
        // Arguments are id, title, element, gender (2 female, 1 male) and level. Of the six
        // templates three can be chosen: 801 loses to 805, 804 has the wrong level and 806 belongs
        // to another group.
        bot(801, "Огненная", 1, 2, 1);
        bot(805, "Огненная новая", 1, 2, 1);  // the same kind and gender: the higher id wins
        bot(802, "Огненный", 1, 1, 1);
        bot(803, "Водяная", 2, 2, 1);
        bot(804, "Старшая", 2, 2, 2);  // another rank
        bots[806] = BotTpl(object({{"id", 806}, {"title", "Чужой"}, {"groupId", 7}, {"level", 1}}));
        store(&World::setBotTpls, std::move(bots));
        AmfLongMap<DragonRank> ranks;
        // The rank marked as first decides both the level of the templates on offer, here 1, and
        // the item the choice costs.
        ranks[1] = DragonRank(object({{"id", 1}, {"level", 1}, {"firstLevel", true}, {"itemTplId", kEgg}}));
        store(&World::setDragonRanks, std::move(ranks));
        store(&World::setDragonSettings,
              DragonSettings(object({{"groupId", 40}, {"changePrice", 50}, {"minUserLevel", 5},
                                     {"description", "Выберите дракона."}})));
        putTemplate(kEgg, {{"title", "Драконье яйцо"}, {"picture", "test_white.png"}});
        // Equal to minUserLevel, so the limit itself is allowed; level 4 is the one refused below.
        user()->getData().m_level = 5;
    }
    int sentOf(const std::string& cmd) const {
        return static_cast<int>(
            std::count_if(sent.begin(), sent.end(), [&cmd](const core::Amf& c) { return c.get("cmd").toString() == cmd; }));
    }
};

TEST_F(DragonChoiceTest, KindsAreTheFirstRankOfTheGroupOnePerElementAndGender) {
    // Sorted by element and then by gender, not by id: 802 is fire 1 male, 805 fire female, 803
    // water female. Sorting by id would put 803 before 805.
    EXPECT_EQ(GUIDragonCreateFrame::choiceTemplates(), (std::vector<int>{802, 805, 803}));
    EXPECT_EQ(GUIDragonCreateFrame::choiceItemTplId(), kEgg);
    auto frame = GUIDragonCreateFrame::create(800, 600);
    // One item per element: fire with both genders, water with its female only, in one row.
    const auto& rows = frame->getDragonsList()->getRows();
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 2u);
    const auto& fire = rows[0][0];
    const auto& water = rows[0][1];
    ASSERT_TRUE(fire->getFemale() && fire->getMale());
    EXPECT_EQ(fire->getFemale()->getTag(), 805);
    EXPECT_EQ(fire->getMale()->getTag(), 802);
    EXPECT_EQ(fire->getCaption()->getText(), "Огненный") << "the male template's title";
    EXPECT_FALSE(water->getMale());
    EXPECT_EQ(water->getCaption()->getText(), "Водяная");
    EXPECT_FALSE(frame->getChooseButton()->isInteractive());
    EXPECT_FALSE(frame->getWarning()->isVisible());
    // The item reports the click to the frame, and the item as a whole stands for its kind, so the
    // frame has to pick one of its avatars.
    click(frame.get(), fire.get(), GUIDragonItem::kItemEventId);
    EXPECT_EQ(frame->getSelectedBotTplId(), 805) << "a kind's female avatar is taken first";
    EXPECT_TRUE(frame->getChooseButton()->isInteractive());
    EXPECT_TRUE(frame->getWarning()->isVisible());
    // The 50 is the changePrice of the dragon settings.
    EXPECT_EQ(frame->getWarning()->getText(), "Внимание: Изменить свой выбор можно будет только за {REAL 50}");
    // The male avatar clicked in its item.
    fire->onWidgetEvent(fire->getMale().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_EQ(frame->getSelectedBotTplId(), 802);
    // Rows read left to right in their order: the first two kinds, then the test fight before
    // the choice.
    const auto leftOf = [](GUIWidget& a, GUIWidget& b) {
        // The widgets compared may have different parents, so their own x values would say
        // nothing; both are turned into world coordinates first.
        return a.nodeToWorld(cocos2d::CCPoint(0.f, 0.f)).x < b.nodeToWorld(cocos2d::CCPoint(0.f, 0.f)).x;
    };
    EXPECT_TRUE(leftOf(*fire, *water));
    EXPECT_TRUE(leftOf(*frame->getTestFightButton(), *frame->getChooseButton()));
}

TEST_F(DragonChoiceTest, ChoosingNeedsTheEggInTheBagAndTheLevelAndSendsOneRequest) {
    struct Case {
        const char* what;
        int level;
        bool eggInBag;
        const char* alert;  // null: the request goes out
    } cases[] = {
        {"no egg", 5, false, "Вам необходим {ITEM 42}."},
        {"below the level", 4, true, "Выбрать дракона Вы сможете, достигнув 5 уровня"},
        {"egg and level", 5, true, nullptr},
    };
    // A new frame is made for each case, while the bag, the level and the two recordings are reset
    // by hand so that one case cannot feed the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user()->getBag().clear();
        // An egg on the belt sorts first; the one in the bag makes the item owned.
        addToBag(item("a-belt", kEgg, {{"belt", 1}}, 0));
        if (c.eggInBag) addToBag(item("b-bag", kEgg, {{"bag", 1}}, 0));
        user()->getData().m_level = c.level;
        alerts.clear();
        sent.clear();
        auto frame = GUIDragonCreateFrame::create(800, 600);
        frame->selectKind(803);
        click(frame.get(), frame->getChooseButton().get());
        flush();
        // Holds for the refused cases too: pressing the button drops the selection whether or not
        // a request goes out.
        EXPECT_EQ(frame->getSelectedBotTplId(), 0);
        if (c.alert) {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].title, "Выбор дракона");
            EXPECT_EQ(alerts[0].text, c.alert);
            EXPECT_EQ(sentOf("dragonLevelUp"), 0);
        } else {
            EXPECT_TRUE(alerts.empty());
            // Has to be an ASSERT, since the search below dereferences its result without checking
            // that something was found.
            ASSERT_EQ(sentOf("dragonLevelUp"), 1);
            EXPECT_EQ(std::find_if(sent.begin(), sent.end(), [](const core::Amf& m) {
                          return m.get("cmd").toString() == "dragonLevelUp";
                      })->get("botTplId").toInt(), 803);
        }
        // Nothing is selected any more: a second press sends nothing.
        click(frame.get(), frame->getChooseButton().get());
        flush();
        // Counts both presses together: still 0 after a refusal and still 1 after the request went
        // out.
        EXPECT_LE(sentOf("dragonLevelUp"), 1);
    }
    user()->getBag().clear();
}

TEST_F(DragonChoiceTest, TheHintWalksTheAvatarsEveryHalfSecondUntilAKindIsClicked) {
    auto frame = GUIDragonCreateFrame::create(800, 600);
    auto list = frame->getDragonsList();
    TargetObjectVO select;
    select.setSubType("selectDragon");
    frame->setTaskTarget(select);
    // Female, male, the next item's (female only), round again; 0.4 s is not yet a step.
    std::vector<int> walk = {frame->getSelectedBotTplId()};
    // Setting the target has already selected 805; this is the first part of a step, kept and
    // completed by the next update.
    list->update(0.4f);
    EXPECT_EQ(frame->getSelectedBotTplId(), walk[0]);
    for (int i = 0; i < 4; ++i) {
        // The first turn adds 0.11 to the 0.4 already passed, making 0.51 s, and later turns pass
        // 0.51 s at once. Each is just over half a second and moves one avatar on.
        list->update(0.11f + (i == 0 ? 0.f : 0.4f));
        walk.push_back(frame->getSelectedBotTplId());
    }
    EXPECT_EQ(walk, (std::vector<int>{805, 802, 803, 805, 802}));
    // A click ends it for good; the target handed in again selects the hint's avatar once.
    click(frame.get(), list->getRows()[0][1].get(), GUIDragonItem::kItemEventId);
    EXPECT_EQ(frame->getSelectedBotTplId(), 803);
    // Two seconds would be four steps if the hint were still running.
    list->update(2.f);
    EXPECT_EQ(frame->getSelectedBotTplId(), 803);
    frame->setTaskTarget(select);
    // The avatar chosen is not fixed here; what matters is that it stays the same after two more
    // seconds, so the walk has not started again.
    const int once = frame->getSelectedBotTplId();
    list->update(2.f);
    EXPECT_EQ(frame->getSelectedBotTplId(), once);
    EXPECT_FALSE(list->isHintAllowed());
}

TEST_F(DragonChoiceTest, FiveKindsMakeRowsOfTwoTwoAndOneAndNoKindsNoRows) {
    AmfLongMap<BotTpl> bots;
    // Five elements with a female only make five items, 901 to 905; with two to a row the last row
    // holds one.
    for (int element = 1; element <= 5; ++element)
        bots[900 + element] = BotTpl(object({{"id", 900 + element}, {"title", "Вид"}, {"groupId", 40},
                                             {"dmgType", element}, {"gender", 2}, {"level", 1}}));
    store(&World::setBotTpls, std::move(bots));
    auto frame = GUIDragonCreateFrame::create(800, 600);
    std::vector<std::size_t> sizes;
    for (const auto& row : frame->getDragonsList()->getRows()) sizes.push_back(row.size());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{2, 2, 1}));
    // The rows stand one above the other, each as high as its items.
    const auto& rows = frame->getDragonsList()->getRows();
    // Written as r + 1 < size because the size is unsigned: size - 1 would wrap to a huge number
    // if there were no rows.
    for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
        const float upper = rows[r][0]->nodeToWorld(cocos2d::CCPoint(0.f, 0.f)).y;
        const float lower = rows[r + 1][0]->nodeToWorld(cocos2d::CCPoint(0.f, 0.f)).y;
        // World y grows upwards, so the upper row has the larger value, and a gap of at least one
        // item height means the rows do not overlap.
        EXPECT_GE(upper - lower, rows[r + 1][0]->getHeight()) << r;
    }
    // The hint starts at the last row.
    EXPECT_EQ(frame->getDragonsList()->getHintRow(), 2);

    store(&World::setBotTpls, AmfLongMap<BotTpl>());
    auto empty = GUIDragonCreateFrame::create(800, 600);
    EXPECT_TRUE(empty->getDragonsList()->getRows().empty());
    TargetObjectVO select;
    select.setSubType("selectDragon");
    // With no rows the hint has nothing to point at; neither the target nor the two steps' worth
    // of time below may select anything.
    empty->setTaskTarget(select);
    empty->getDragonsList()->update(1.f);
    EXPECT_EQ(empty->getSelectedBotTplId(), 0);
}

TEST_F(DragonChoiceTest, TheTestFightSendsTheKindAndLeavesNothingSelected) {
    auto frame = GUIDragonCreateFrame::create(800, 600);
    frame->selectKind(802);
    click(frame.get(), frame->getTestFightButton().get());
    flush();
    EXPECT_EQ(sentOf("startTestFight"), 1);
    // Like a choice attempt, starting the test fight drops the selection, and this button goes
    // inactive with it.
    EXPECT_EQ(frame->getSelectedBotTplId(), 0);
    EXPECT_FALSE(frame->getTestFightButton()->isInteractive());
}

TEST_F(DragonChoiceTest, AfterAChoiceAttemptTheChooseButtonKeepsItsLookAndDoesNothing) {
    // Runs once refused for lack of an egg and once with the request sent, because the look of the
    // buttons afterwards must be the same.
    for (const bool eggInBag : {false, true}) {
        SCOPED_TRACE(eggInBag);
        user()->getBag().clear();
        if (eggInBag) addToBag(item("b-bag", kEgg, {{"bag", 1}}, 0));
        sent.clear();
        auto frame = GUIDragonCreateFrame::create(800, 600);
        click(frame.get(), frame->getDragonsList()->getRows()[0][0].get(), GUIDragonItem::kItemEventId);
        // Makes sure the selection has started the pulse, or finding it still there after the
        // press would prove little.
        ASSERT_TRUE(frame->getChooseButton()->isPulsing());
        click(frame.get(), frame->getChooseButton().get());
        flush();
        EXPECT_EQ(frame->getSelectedBotTplId(), 0);
        // The button stays interactive and pulsing with nothing selected, unlike the test fight
        // button. The empty selection, not the look, is what keeps the second press from sending.
        EXPECT_TRUE(frame->getChooseButton()->isInteractive());
        EXPECT_TRUE(frame->getChooseButton()->isPulsing());
        EXPECT_FALSE(frame->getTestFightButton()->isInteractive());
        EXPECT_FALSE(frame->getWarning()->isVisible());
        click(frame.get(), frame->getChooseButton().get());
        flush();
        EXPECT_EQ(sentOf("dragonLevelUp"), eggInBag ? 1 : 0);
    }
    user()->getBag().clear();
}

TEST_F(DragonChoiceTest, KindRowsAreFaintUntilSelectedAndDarkenWhilePressed) {
    auto frame = GUIDragonCreateFrame::create(800, 600);
    const auto& fire = frame->getDragonsList()->getRows()[0][0];
    const auto& water = frame->getDragonsList()->getRows()[0][1];
    ASSERT_TRUE(fire->getBackground());
    // 64 of 255 is about a quarter; selecting raises the row to full opacity and leaves its
    // neighbour faint.
    EXPECT_EQ(fire->getBackground()->getOpacity(), 64);
    // As high as the face's borders, and the avatars fit in it.
    EXPECT_EQ(fire->getHeight(), fire->getBackground()->getTopBorder() + fire->getBackground()->getBottomBorder());
    EXPECT_GE(fire->getHeight(), fire->getFemale()->getHeight());
    click(frame.get(), fire.get(), GUIDragonItem::kItemEventId);
    EXPECT_EQ(fire->getBackground()->getOpacity(), 255);
    EXPECT_EQ(water->getBackground()->getOpacity(), 64);
    fire->setPressed(true);
    // Pressing tints the background and is separate from the opacity; white, 255 in each channel,
    // means no tint.
    EXPECT_EQ(rgb(fire->getBackground()->getColor()), rgb(192, 192, 192));
    fire->setPressed(false);
    EXPECT_EQ(rgb(fire->getBackground()->getColor()), rgb(255, 255, 255));
    // The choice's avatars wear their gender's badge and halo; the halo shows only on the selected one.
    EXPECT_TRUE(fire->getFemale()->getSelection()->isVisible());
    EXPECT_FALSE(fire->getMale()->getSelection()->isVisible());
    ASSERT_TRUE(fire->getFemale()->getBadge() && fire->getMale()->getBadge());
    // A width above zero shows that a picture was really loaded, not just that the sprite exists.
    EXPECT_GT(fire->getMale()->getBadge()->getImageWidth(), 0);
    EXPECT_GT(fire->getFemale()->getSelection()->getImageWidth(), 0);
}

TEST_F(DragonChoiceTest, TheItemCellShowsTheFirstRanksItemWithItsOverlayWhileTheBagHasNone) {
    struct Case {
        const char* what;
        bool firstRank;
        const char* place;  // where the egg lies; null: none
        int shownItem;
        bool overlay;
        // Without a first rank the level looked for falls to 0, so 807 is the one kind offered,
        // the item id is 0 and the overlay stays although an egg lies in the bag.
        std::vector<int> kinds;  // the templates offered
    } cases[] = {
        {"no egg", true, nullptr, kEgg, true, {802, 805, 803}},
        {"on the belt only", true, "belt", kEgg, true, {802, 805, 803}},
        {"in the bag", true, "bag", kEgg, false, {802, 805, 803}},
        {"no first rank", false, "bag", 0, true, {807}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AmfLongMap<DragonRank> ranks;
        ranks[1] = DragonRank(object({{"id", 1}, {"level", 1}, {"firstLevel", c.firstRank}, {"itemTplId", kEgg}}));
        store(&World::setDragonRanks, std::move(ranks));
        // Works on a copy of the stored templates and adds 807 at level 0. It is there in all four
        // cases, so the first three also show that it is kept out while a first rank exists.
        AmfLongMap<BotTpl> bots = World::getInstance()->getBotTpls();
        bots[807] = BotTpl(object({{"id", 807}, {"title", "Малыш"}, {"groupId", 40}, {"dmgType", 1}, {"gender", 2},
                                   {"level", 0}}));
        store(&World::setBotTpls, std::move(bots));
        user()->getBag().clear();
        if (c.place) addToBag(item("an-egg", kEgg, {{c.place, 1}}, 0));
        auto frame = GUIDragonCreateFrame::create(800, 600);
        ASSERT_TRUE(frame->getItemCell());
        EXPECT_EQ(frame->getItemCell()->getItemId(), c.shownItem);
        EXPECT_EQ(frame->getItemCell()->getOverlay() != nullptr, c.overlay);
        EXPECT_EQ(GUIDragonCreateFrame::choiceTemplates(), c.kinds);
        // The null test comes first because a std::string cannot be made from a null pointer. The
        // case without a first rank is left out, as its overlay was never gone.
        if (c.place && std::string(c.place) == "bag" && c.firstRank) {
            // The egg taken out of the bag: shown again, the overlay returns.
            user()->getBag().clear();
            // Nothing is flushed here, so the cell is asked directly to look at the bag again.
            frame->updateItemCell();
            EXPECT_TRUE(frame->getItemCell()->getOverlay());
        }
    }
    user()->getBag().clear();
}

/// The avatar on its own: a picture (a square of one colour with a white corner) read lazily,
/// its arrival, the mask and the states.
class DragonAvatarTest : public ToolkitTest {
protected:
    // One path serves as the avatar field, the texture's cache key and the url of the arrival
    // message; the three have to agree for the avatar to find its picture.
    static constexpr const char* kPath = "images/dragons/avatar-test.png";
    static constexpr int kSide = 96;
    void SetUp() override {
        ToolkitTest::SetUp();
        qm::test::recordPictureReads([this](const std::string& path) { reads.push_back(path); });
    }
    void TearDown() override {
        qm::test::recordPictureReads(nullptr);
        // Taken out of the cache so that the next test's avatar starts without the picture and has
        // to ask for it again.
        if (auto texture = cocos2d::CCTextureCache::getInstance()->getTexture(kPath))
            cocos2d::CCTextureCache::getInstance()->removeTexture(texture);
        Model::getInstance()->flush();
        ToolkitTest::TearDown();
    }
    // Fills the fields by index; the id in field 0 is what the avatar later returns as its tag.
    static BotTpl record(int id, int gender) {
        BotTpl tpl;
        tpl.m_fields[0] = id;
        tpl.m_fields[GUIDragonAvatar::kAvatarField] = std::string(kPath);
        tpl.m_fields[GUIDragonAvatar::kGenderField] = gender;
        return tpl;
    }
    /// The picture arrives: green with a white corner, opaque everywhere.
    static void arrive(bool success = true) {
        if (success) {
            std::vector<unsigned char> rgba(kSide * kSide * 4, 255);
            // The buffer starts out white and opaque. Green goes wherever x or y is at least 96 /
            // 3 = 32, which leaves a white square of 32 by 32 in one corner.
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    if (x >= kSide / 3 || y >= kSide / 3) {
                        unsigned char* p = &rgba[static_cast<std::size_t>(y * kSide + x) * 4];
                        p[0] = 30;
                        p[1] = 160;
                        p[2] = 60;
                    }
            auto image = std::make_shared<cocos2d::CCImage>();
            ASSERT_TRUE(image->initWithImageData(rgba.data(), static_cast<int>(rgba.size()), cocos2d::CCImage::RawRGBA,
                                                 kSide, kSide, 8));
            ASSERT_TRUE(Image::createTextureFromImage(image, kPath));
        }
        // Posted after the texture is in the cache, since the avatar looks for its picture when
        // the message comes. A failed arrival sends the message alone, with success false.
        Model::getInstance()->post(BusEvent::kResourceDataRead,
                                   EventParams{{"url", std::string(kPath)}, {"success", success}});
        Model::getInstance()->flush();
    }
    /// Draws the picture's texture alone, unscaled, on a transparent ground.
    void renderPicture(const GUIDragonAvatar& avatar) {
        auto texture = avatar.getPicture()->getTexture();
        ASSERT_TRUE(texture);
        auto sprite = GUISprite::create(texture);
        // At scale 1 one texture pixel falls on one drawn pixel, so the checks can name exact
        // positions.
        sprite->setScale(1.f);
        const int w = sprite->getImageWidth(), h = sprite->getImageHeight();
        auto frame = GUIFrame::create(w, h);
        sprite->setPosition(0, 0, GUIWidget::kAlignDefault);
        frame->addChild(sprite, 0.f);
        render(*frame, w, h);
    }
    int alphaAt(int x, int y) const {
        // Turns y around, so y = 0 reads the last stored row, then takes the fourth byte of the
        // pixel. In a 40 by 40 image the point 2, 2 is (37 * 40 + 2) * 4 + 3 = 5931.
        return image->getData()[(static_cast<std::size_t>(image->getHeight() - 1 - y) * image->getWidth() + x) * 4 + 3];
    }
    std::vector<std::string> reads;
};

TEST_F(DragonAvatarTest, TheArrivedPictureIsCutToTheMasksCircle) {
    auto avatar = GUIDragonAvatar::create(1);
    avatar->setDragon(record(7001, 2), 0);
    EXPECT_EQ(avatar->getTag(), 7001);
    // Until the picture arrives only the ring shows.
    EXPECT_EQ(reads, std::vector<std::string>{kPath});
    // The picture stays hidden until it has arrived and been cut, and the avatar takes its size
    // from the ring, so the layout does not depend on the load.
    EXPECT_FALSE(avatar->getPicture()->isVisible());
    EXPECT_FALSE(avatar->isMasked());
    EXPECT_EQ(avatar->getWidth(), avatar->getRing()->getWidth());
    arrive();
    ASSERT_TRUE(avatar->isMasked());
    EXPECT_TRUE(avatar->getPicture()->isVisible());
    EXPECT_TRUE(avatar->getPicture()->isFlipY());
    // The cut picture is the mask's size; outside its circle nothing is left, the white corner
    // included; inside, the picture's colour.
    renderPicture(*avatar);
    const int w = image->getWidth(), h = image->getHeight();
    EXPECT_EQ(w, GUISprite::create(GUIDragonAvatar::kMaskPath)->getImageWidth());
    // Points at and near the corners, which a circle touching the sides leaves outside; the
    // picture itself is opaque there, so zero alpha can come only from the cut.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {2, 2}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w - 3, h - 3}})
        EXPECT_EQ(alphaAt(x, y), 0) << x << "," << y;
    // The centre, two points close to the edge and one on a diagonal: full alpha and the exact
    // green show that the cut leaves the inside unblended.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{w / 2, h / 2}, {6, h / 2}, {w / 2, h - 7}, {w / 4 + 2, h / 4 + 2}}) {
        EXPECT_EQ(alphaAt(x, y), 255) << x << "," << y;
        EXPECT_EQ(at(x, y), rgb(30, 160, 60)) << x << "," << y;
    }
    // On the ring: its colour in the avatar's corner, the picture in its middle.
    render(*avatar, avatar->getWidth(), avatar->getHeight());
    EXPECT_EQ(at(avatar->getWidth() / 2, avatar->getHeight() / 2), rgb(30, 160, 60));
    const std::array<int, 3> ring = at(1, avatar->getHeight() - 2);
    // Rules out both colours of the picture, so what is seen in the corner is the ring and not an
    // uncut part of the picture.
    EXPECT_NE(ring, rgb(30, 160, 60));
    EXPECT_NE(ring, rgb(255, 255, 255));
}

TEST_F(DragonAvatarTest, APictureThatNeverArrivesLeavesTheRingAlone) {
    auto avatar = GUIDragonAvatar::create(0);
    avatar->setDragon(record(3, 1), 1);
    // No texture is created, only the failure message is sent; the avatar must not try to cut a
    // picture it does not have.
    arrive(false);
    EXPECT_FALSE(avatar->getPicture()->isVisible());
    EXPECT_FALSE(avatar->isMasked());
    EXPECT_TRUE(avatar->getRing()->isVisible());
}

TEST_F(DragonAvatarTest, StatesTintThePictureAndTheHaloFollowsTheSelection) {
    auto avatar = GUIDragonAvatar::create(1);
    avatar->setDragon(record(7002, 1), 0);
    arrive();
    struct Case {
        bool pressed, hovered;
        int shade;
    };
    // Pressed wins over hovered: both together give 164, the same as pressed alone, and not 192.
    // The last case has neither and checks that the tint goes away again.
    for (const Case& c : {Case{true, false, 164}, Case{true, true, 164}, Case{false, true, 192}, Case{false, false, 255}}) {
        avatar->setPressed(c.pressed);
        avatar->setHovered(c.hovered);
        EXPECT_EQ(rgb(avatar->getPicture()->getColor()), rgb(c.shade, c.shade, c.shade)) << c.pressed << c.hovered;
    }
    EXPECT_FALSE(avatar->getSelection()->isVisible());
    avatar->setSelected(true);
    EXPECT_TRUE(avatar->getSelection()->isVisible());
    avatar->setSelected(false);
    EXPECT_FALSE(avatar->getSelection()->isVisible());
    // The halo stands around the picture at 1.18 of the screen scale.
    EXPECT_FLOAT_EQ(avatar->getSelection()->getScale(), scaleToScreen(2.f * 1.18f));
}

TEST_F(DragonAvatarTest, TheBadgeAndHaloFollowTheGenderAndTheFiledCallersHaveNoBadge) {
    auto female = GUIDragonAvatar::create(1);
    female->setDragon(record(1, 2), 0);
    auto male = GUIDragonAvatar::create(1);
    male->setDragon(record(2, 1), 0);
    // Compares the width and the origin of the texture rectangle, because two pictures cut from
    // one sheet would share a texture. The null checks come first, so a missing sprite gives false
    // instead of a crash.
    const auto frameOf = [](const std::shared_ptr<GUISprite>& sprite, const char* path) {
        auto expected = GUISprite::create(path);
        return sprite && sprite->getTexture() && sprite->getImageWidth() == expected->getImageWidth() &&
               sprite->getSprite()->getTextureRect().x == expected->getSprite()->getTextureRect().x &&
               sprite->getSprite()->getTextureRect().y == expected->getSprite()->getTextureRect().y;
    };
    EXPECT_TRUE(frameOf(female->getBadge(), "static/data/gui/userInfo/genderFemale.png"));
    EXPECT_TRUE(frameOf(male->getBadge(), "static/data/gui/userInfo/genderMale.png"));
    EXPECT_TRUE(frameOf(female->getSelection(), "static/data/gui/userInfo/selectGenderFemale.png"));
    EXPECT_TRUE(frameOf(male->getSelection(), "static/data/gui/userInfo/selectGenderMale.png"));
    // The badge stands at the ring's lower right corner, its right edge beyond the ring.
    const auto& badge = female->getBadge();
    // Taken from the badge's own width in world coordinates, as the badge and the avatar measure
    // from different origins.
    const float badgeRight = badge->nodeToWorld(cocos2d::CCPoint(static_cast<float>(badge->getWidth()), 0.f)).x;
    const float badgeBottom = badge->nodeToWorld(cocos2d::CCPoint(0.f, 0.f)).y;
    const cocos2d::CCPoint ringCorner = female->nodeToWorld(cocos2d::CCPoint(static_cast<float>(female->getWidth()), 0.f));
    EXPECT_GT(badgeRight, ringCorner.x);
    // World y grows upwards, so the badge's bottom edge lies level with the ring's corner or below
    // it.
    EXPECT_LE(badgeBottom, ringCorner.y);
    // The portrait's dragon bar and the fight's dragon button make theirs without one, large.
    auto panel = GUIMountPanel::create(true);
    EXPECT_EQ(panel->getIcon()->getBadge(), nullptr);
    // The record is a female like the first one above, yet there is no badge: the arguments to
    // create and setDragon decide on it, not the gender.
    auto plain = GUIDragonAvatar::create(0);
    plain->setDragon(record(3, 2), 1);
    EXPECT_EQ(plain->getBadge(), nullptr);
    EXPECT_TRUE(plain->isLarge());
}

}  // namespace
}  // namespace qm::test
