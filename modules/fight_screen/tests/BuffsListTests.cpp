// The buffs list window: the header's user line, the shackles rows, one row per effect outside a
// fight and one per item template in a fight, the time and rounds left, the rebuild keeping the
// scroll, the player's buff changes (154), a fighter's effects list and the clicks.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Hooks.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/buffs/GUIBuffCell.h"
#include "modules/buffs/GUIBuffFrame.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/chat/GUIUserMenu.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight_screen/GUIBuffsList.h"
#include "modules/fight_screen/GUIEffectsList.h"
#include "modules/fight_screen/tests/FightScreenFixture.h"
#include "modules/main_screen/MainGUI.h"
#include "records/BotTpl.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace {

// Drives the buffs list window through its setters, widget events and the event bus, then checks
// its header line, rows and stored buffs. The fixture supplies item templates, a player record and
// a clock the tests can move. Changes pass through two stages: a posted event reaches the window
// at `flush()`, and the rows are made again at the next `update()`, so tests call both before
// reading rows. The header line is different: it is already right when `setBuffs()` returns. Fight
// tests add fighters through a FightSeam and switch the main GUI to its fight state.
constexpr int kRage = 71, kWard = 72, kPoison = 73;
// The first two are fighter ids and the third is a bot template id; the tests look them up in
// different places.
constexpr int kBuffFighter = 30, kBuffBear = 31, kBuffBearTpl = 600;

// With the defaults the effect has no expiry, no drop round and no carrier. `target` matters for
// the rounds text, which is worked out from the round of the fighter with that id.
GUIBuffData buffOf(int id, int tpl, double expire = 0.0, int dropRound = 0, int target = 0) {
    GUIBuffData data;
    data.setId(id);
    data.setItemTplId(tpl);
    data.setExpireTime(expire);
    data.setDropRound(dropRound);
    data.setTargetId(target);
    return data;
}

// Fixture with one window, shackles disabled, built after the templates, player and clock it may
// read. Tests that need shackles or a second window make their own.
class BuffsList : public FightScreenTest {
protected:
    void SetUp() override {
        FightScreenTest::SetUp();
        putTemplate(kRage, object({{"title", "Ярость"}, {"description", "Сила растёт"}}));
        putTemplate(kWard, object({{"title", "Оберег"}, {"description", "Урон меньше"}}));
        putTemplate(kPoison, object({{"title", "Яд"}, {"description", "Жжёт"}}));
        storeTemplates();
        user()->getData().name = "Герой";
        user()->getData().m_level = 7;
        // The lambda reads `now` at each call, so a test moves time by changing the member. It
        // captures the fixture, which is why TearDown has to remove it before the fixture is
        // destroyed.
        Utils::setServerTimeFunction([this] { return now; });
        window = make<GUIBuffsList>(false);
    }
    void TearDown() override {
        // The window goes first, while the clock, player record and templates are still in place.
        window.reset();
        Utils::setServerTimeFunction(nullptr);
        // Name, buffs and punishments are emptied so that nothing a test put there reaches the
        // next one.
        UserVO::Data& data = user()->getData();
        data.name.clear();
        data.m_buffs.clear();
        data.m_punishments.clear();
        World::getInstance()->setEnum({});
        World::getInstance()->setBotTpls(AmfLongMap<BotTpl>());
        FightScreenTest::TearDown();
    }

    // Sets only the GUI state and adds no fighter. Merging rows by template depends on this state
    // alone, while the rounds text depends on the seam's fight.
    void enterFight() { gui->setState(MainGUI::kStateFight); }
    /// The rows of the list, lowest first as the list keeps them.
    std::vector<std::shared_ptr<GUIBuffListRow>> rows(const GUIBuffsList& list) const {
        std::vector<std::shared_ptr<GUIBuffListRow>> out;
        // Items of other types, such as a shackles row, are passed over, so the result can be
        // shorter than `getItemCount()`.
        for (int k = 0; k < list.getList()->getItemCount(); ++k)
            if (auto row = std::dynamic_pointer_cast<GUIBuffListRow>(list.getList()->getItemAt(k))) out.push_back(row);
        return out;
    }
    // Gives the lowest row of the template, or null if there is none. In a fight a template has
    // one row, so the answer is unique there; outside a fight several may match.
    std::shared_ptr<GUIBuffListRow> rowOf(const GUIBuffsList& list, int tpl) const {
        for (const auto& row : rows(list))
            if (row->getDescription()->getData().getItemTplId() == tpl) return row;
        return nullptr;
    }
    // A missing label reads as an empty string, so a check against "" accepts both no label and a
    // blank one.
    static std::string nickShown(const GUIBuffsList& list) {
        const auto& label = list.getUserLine()->getNickLabel();
        return label ? label->getText() : std::string();
    }
    /// A fighter with effects (id, item template), its top view an effects list over a strip.
    std::shared_ptr<FightUserVO> fighterWith(int persId, std::initializer_list<std::pair<int, int>> effects) {
        // A seam the test has already made is kept, along with its fighters.
        if (!seam) seam = std::make_unique<FightSeam>();
        auto fighter = seam->addFighter(FightStateBuilder::fighter(persId, 2, 100, 50));
        fighter->setNick("Враг");
        std::vector<FightEffectVO> records;
        for (const auto& [id, tpl] : effects) {
            FightEffectVO effect;
            effect.setId(id);
            effect.setItemTplId(tpl);
            // The effects are carried by the fighter itself.
            effect.setTargetId(persId);
            records.push_back(effect);
        }
        fighter->setEffects(records);
        // Strip and list are kept in the fixture so that they outlive this call; a second call
        // replaces both.
        strip = GUIBuffFrame::createFramedRow("static/data/gui/toppanel/buff_frame.png", 2);
        effectsList = GUIEffectsList::create(strip);
        fighter->setTopEffectsView(effectsList);
        return fighter;
    }

    // Server time in seconds: an expiry of `now + 125` reads as 2 min. 5 sec.
    double now = 1000.0;
    std::shared_ptr<GUIBuffsList> window;
    /// The user menus the window opens.
    GUIUserMenu::Recorder menus;
    // Not released in TearDown, so the strip and the effects list are still there when the window
    // is destroyed and leaves the list.
    std::shared_ptr<GUIBuffFrame> strip;
    std::shared_ptr<GUIEffectsList> effectsList;
};

TEST_F(BuffsList, TheWindowStandsUnderTheTopPanelWithItsHeaderAboveTheList) {
    EXPECT_EQ(window->getWidth(), 560);
    EXPECT_EQ(window->getName(), "GUIBuffsList");
    EXPECT_FALSE(window->getFlag());
    ASSERT_TRUE(window->getHeader() && window->getList() && window->getUserLine());
    // The list is narrower than the window by a margin of S(8) on both sides.
    EXPECT_EQ(window->getList()->getWidth(), 560 - 2 * S(8.f));
    // y grows upwards here, so the larger value is the higher widget.
    EXPECT_GT(window->getHeader()->getY(), window->getList()->getY()) << "the header is on top";
    EXPECT_GE(window->getHeader()->getHeight(), S(120.f));
}

TEST_F(BuffsList, AnEmptyMapOutsideAFightShowsThePlayersLineAndNoRows) {
    user()->getClan()->setTitle("Орден");
    window->setBuffs({}, false, false);
    window->open();
    window->update(0.f);
    EXPECT_EQ(window->getUserLine()->getMode(), 1);
    EXPECT_EQ(nickShown(*window), "Герой");
    EXPECT_EQ(window->getUser().m_fields.getInt(4), 7) << "the level";
    EXPECT_EQ(window->getUser().m_fields.get<BaseUser::Clan>(11).m_fields.getString(3), "Орден");
    EXPECT_EQ(window->getList()->getItemCount(), 0);
    EXPECT_FALSE(window->isInFightShown());
    // TearDown leaves the clan alone, so the title is cleared here. A failed EXPECT does not end
    // the test, so this line is still reached.
    user()->getClan()->setTitle("");
}

TEST_F(BuffsList, TheShacklesRowsFollowThePunishmentsOnlyWhileEnabled) {
    AmfMap<AmfMap<int>> enums;
    // Makes 4 the prison's type. A punishment whose field 1 holds 4 therefore gives the prisoner's
    // row, and 5 gives the debtor's.
    enums["punishmentType"]["prison"] = 4;
    World::getInstance()->setEnum(std::move(enums));
    BusRecorder bus({BusEvent::kOpenModule});
    const struct {
        bool enabled;
        int punishment;  // 0: none
        int rows;
        bool prisoner;
        bool debtor;
    } cases[] = {
        {true, 4, 1, true, false},   // in prison: the prisoner's row alone
        {true, 5, 1, false, true},   // punished outside the prison: the debtor's row
        {true, 0, 0, false, false},  // not punished
        {false, 4, 0, false, false}, // shackles disabled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << " " << c.punishment);
        // A new window for each case, because the shackles switch is a constructor argument.
        auto list = make<GUIBuffsList>(c.enabled);
        list->setBuffs({}, false, false);  // subscribes to the player's buff changes
        list->open();
        // The player record is shared by the cases, so the previous punishment is removed first.
        user()->getData().m_punishments.clear();
        if (c.punishment != 0) user()->getData().m_punishments[1].setInt(1, c.punishment);
        // The record changed after `setBuffs()`, so the window has to hear of it through the event
        // before the update builds its rows.
        Model::getInstance()->post(BusEvent::kBuffsChanged, {});
        Model::getInstance()->flush();
        list->update(0.f);
        // No buffs are given, so the shackles row is the only item that can be counted.
        EXPECT_EQ(list->getList()->getItemCount(), c.rows);
        EXPECT_EQ(static_cast<bool>(list->getPrisonIcon()), c.prisoner);
        EXPECT_EQ(static_cast<bool>(list->getDebtorIcon()), c.debtor);
        if (c.prisoner) EXPECT_EQ(list->getPrisonIcon()->getPath(), "static/data/gui/icons/notification/i_alert1.png");
        if (c.debtor) EXPECT_EQ(list->getDebtorIcon()->getPath(), "static/data/gui/icons/no_money.png");
        // The icon's click opens the prison window.
        bus.events.clear();
        // The last two cases have no icon, so the click is tried only in the first two.
        if (auto icon = c.prisoner ? list->getPrisonIcon() : list->getDebtorIcon()) {
            list->onWidgetEvent(icon.get(), 0, GUIWidget::kUiClicked, UiEventPoint());
            Model::getInstance()->flush();
            // ASSERT rather than EXPECT, because the next line reads element 0.
            ASSERT_EQ(bus.count(BusEvent::kOpenModule), 1u);
            EXPECT_EQ(boost::any_cast<std::string>(bus.of(BusEvent::kOpenModule)[0].at("module")), "prisonWindow");
        }
        list->close();
    }
}

TEST_F(BuffsList, InAFightEffectsOfOneTemplateShareARowOutsideEachHasItsOwn) {
    // Ids 3, 5 and 9 share kRage and expire at 1100, 1200 and 1300; id 4 is alone with kWard.
    const std::map<int, GUIBuffData> buffs = {{3, buffOf(3, kRage, now + 100)},
                                              {9, buffOf(9, kRage, now + 300)},
                                              {5, buffOf(5, kRage, now + 200)},
                                              {4, buffOf(4, kWard, now + 50)}};
    // Outside a fight: four rows.
    window->setBuffs(buffs, false, false);
    window->update(0.f);
    EXPECT_EQ(rows(*window).size(), 4u);
    for (const auto& row : rows(*window)) EXPECT_FALSE(row->isTagged());

    // The same four buffs are given again after the state change, and now make two rows: three
    // merged under kRage and one under kWard.
    enterFight();
    window->setBuffs(buffs, false, false);
    window->update(0.f);
    ASSERT_EQ(rows(*window).size(), 2u);
    auto rage = rowOf(*window, kRage);
    ASSERT_TRUE(rage);
    // A merged row is tagged with its template id, while rows outside a fight carry no tag.
    EXPECT_EQ(rage->getTag(), kRage);
    EXPECT_EQ(rage->getCell()->getMergedCount(), 3);
    EXPECT_FALSE(rage->getCell()->getMergeCountLabel()->isHidden());
    EXPECT_EQ(rage->getCell()->getMergeCountLabel()->getText(), "3");
    // The cell takes the latest of the three expiries, 1000 + 300 = 1300.
    EXPECT_EQ(rage->getCell()->getBuffData().getExpireTime(), now + 300) << "the latest expiry";
    EXPECT_EQ(rage->getDescription()->getData().getId(), 9) << "the entry of the highest id";
    EXPECT_EQ(rage->getDescription()->getTitleLabel()->getText(), "Ярость");
    EXPECT_EQ(rage->getDescription()->getDescriptionText()->getText(), "Сила растёт");
    auto ward = rowOf(*window, kWard);
    ASSERT_TRUE(ward);
    EXPECT_EQ(ward->getCell()->getMergedCount(), 1);
}

TEST_F(BuffsList, TheRoundsLeftComeFromTheCarryingFighterWhileTheFightRuns) {
    seam = std::make_unique<FightSeam>();
    seam->setInProgress(true);
    auto fighter = seam->addFighter(FightStateBuilder::fighter(kBuffFighter, 1, 100, 50));
    fighter->setRound(3);
    // The drop round is 5, so in round 3 there are 5 - 3 = 2 left. In round 7 the difference is -2
    // and the text stops at 0.
    const struct {
        int round;
        const char* text;
    } cases[] = {{3, "Осталось, раундов: 2"}, {7, "Осталось, раундов: 0"}};
    for (const auto& c : cases) {
        // Set before the description is created, because the text is read straight after
        // `create()` with no update in between.
        fighter->setRound(c.round);
        auto description = GUIBuffDescription::create(buffOf(1, kRage, 0.0, 5, kBuffFighter), 400);
        EXPECT_EQ(description->getTimeLabel()->getText(), c.text);
    }
    // The fighter gone: the label keeps its text; the fight over: no rounds.
    auto description = GUIBuffDescription::create(buffOf(1, kRage, 0.0, 5, 99), 400);
    EXPECT_EQ(description->getTimeLabel()->getText(), "");
    // The fighter is still there with its round; only the running state of the fight changes, and
    // that alone leaves the label empty.
    seam->setInProgress(false);
    description = GUIBuffDescription::create(buffOf(1, kRage, 0.0, 5, kBuffFighter), 400);
    EXPECT_EQ(description->getTimeLabel()->getText(), "");
}

TEST_F(BuffsList, TheTimeLeftIsRewrittenOnlyAfterMoreThanASecond) {
    auto description = GUIBuffDescription::create(buffOf(1, kRage, now + 125), 400);
    EXPECT_EQ(description->getTimeLabel()->getText(), "Осталось: 2 мин. 5 сек.");
    // Leaves 115 seconds, 1 min. 55 sec., but the label shows the old text until its own frame
    // timer lets it refresh.
    now += 10;
    // Sixty frames add up to about one second, which is not yet more than one; the 61st passes it.
    // The new text then comes from the server clock, so it drops by ten seconds although only
    // about one second of frames has run.
    for (int frame = 1; frame <= 60; ++frame) description->update(1.f / 60);
    EXPECT_EQ(description->getTimeLabel()->getText(), "Осталось: 2 мин. 5 сек.") << "60 frames";
    description->update(1.f / 60);
    EXPECT_EQ(description->getTimeLabel()->getText(), "Осталось: 1 мин. 55 сек.") << "the 61st frame";
    // An unknown template: no title nor description, the time still runs.
    auto bare = GUIBuffDescription::create(buffOf(2, 9999, now + 90), 400);
    EXPECT_FALSE(bare->getTitleLabel());
    EXPECT_FALSE(bare->getDescriptionText());
    EXPECT_EQ(bare->getTimeLabel()->getText(), "Осталось: 1 мин. 30 сек.");
}

TEST_F(BuffsList, ARebuildKeepsTheScrollPosition) {
    // `kRage + id % 3` relies on the three template ids being consecutive: id 3 gets 71, id 1 gets
    // 72 and id 2 gets 73. Each template occurs four times, yet outside a fight the twelve buffs
    // keep twelve rows.
    for (int id = 1; id <= 12; ++id)
        user()->getData().m_buffs[id] = BuffData(object({{"id", id}, {"itemTplId", kRage + id % 3}}));
    // Only queued here. `setBuffs()` subscribes the window before the flush below delivers the
    // event.
    Model::getInstance()->post(BusEvent::kBuffsChanged, {});
    window->setBuffs({}, false, false);
    window->open();
    Model::getInstance()->flush();  // 154 fills the window with the player's buffs
    window->update(0.f);
    auto list = window->getList();
    ASSERT_EQ(rows(*window).size(), 12u);
    // Without enough rows to scroll, the positions 100 and 140 used below could not be reached and
    // the test would prove nothing.
    ASSERT_GT(list->getMaxScroll(), 100);
    // A rebuild (an effect added), then a refill (154): the rows are new, the scroll stays.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        list->scrollTo(100 + 40 * pass);
        ASSERT_EQ(list->getScrollPosition(), 100 + 40 * pass);
        // Holding the old row keeps it alive, so a new row cannot get the same address and the
        // comparison below is reliable.
        const auto before = list->getItemAt(0);
        if (pass == 0) {
            FightEffectVO effect;
            effect.setId(50);
            effect.setItemTplId(kWard);
            // The effect lives only to the end of this block, before `update()` runs, so the
            // window must not need the pointer after this call.
            window->onEffectAdded(&effect);
        } else {
            // Id 50 was given to the window, not to the player. The refill takes the player's
            // twelve buffs in place of the window's thirteen.
            user()->getData().m_buffs.erase(50);
            Model::getInstance()->post(BusEvent::kBuffsChanged, {});
            Model::getInstance()->flush();
        }
        window->update(0.f);
        EXPECT_NE(list->getItemAt(0), before) << "the rows were made again";
        EXPECT_EQ(rows(*window).size(), pass == 0 ? 13u : 12u);
        EXPECT_EQ(list->getScrollPosition(), 100 + 40 * pass);
    }
}

TEST_F(BuffsList, ADragonsFirstEffectEmptiesTheLineAndThePlayersChangesAreIgnored) {
    // Id 40 is in the player's record but in none of the maps passed to `setBuffs()`, so its
    // presence shows whether event 154 was applied.
    user()->getData().m_buffs[40] = BuffData(object({{"id", 40}, {"itemTplId", kWard}}));
    // Key 2 sorts before 8 in the map, which makes the dragon's effect the first one.
    GUIBuffData dragon = buffOf(2, kRage);
    dragon.setDragon(true);
    window->setBuffs({{2, dragon}, {8, buffOf(8, kPoison)}}, false, false);
    window->open();
    window->update(0.f);
    EXPECT_TRUE(window->isDragonBuffs());
    EXPECT_EQ(nickShown(*window), "");
    Model::getInstance()->post(BusEvent::kBuffsChanged, {});
    Model::getInstance()->flush();
    window->update(0.f);
    EXPECT_EQ(window->getBuffs().count(40), 0u) << "154 ignored";
    EXPECT_EQ(rows(*window).size(), 2u);

    // Filled again without it: the player's line, and 154 brings the player's buffs.
    window->setBuffs({{8, buffOf(8, kPoison)}}, false, false);
    EXPECT_FALSE(window->isDragonBuffs());
    EXPECT_EQ(nickShown(*window), "Герой");
    Model::getInstance()->post(BusEvent::kBuffsChanged, {});
    Model::getInstance()->flush();
    window->update(0.f);
    // The player's buffs replace the window's contents instead of joining them: 8 is gone and only
    // 40 is left.
    EXPECT_EQ(window->getBuffs().size(), 1u);
    EXPECT_EQ(window->getBuffs().count(40), 1u);
    // Closed: no more changes, no rows.
    window->close();
    // Closing empties the list at once, with no update needed.
    EXPECT_EQ(window->getList()->getItemCount(), 0);
    EXPECT_TRUE(window->getBuffs().empty());
    Model::getInstance()->post(BusEvent::kBuffsChanged, {});
    Model::getInstance()->flush();
    EXPECT_TRUE(window->getBuffs().empty());
}

TEST_F(BuffsList, InAFightTheShownFighterBringsItsEffectsAndItsEffectsListFollows) {
    enterFight();
    auto enemy = fighterWith(kBuffFighter, {{11, kRage}, {12, kRage}, {13, kWard}});
    // The id has to be set before `setBuffs()`, which looks up the fighter and fills the header
    // line from it.
    window->setPersId(kBuffFighter);
    window->setBuffs({}, false, false);
    window->open();
    window->update(0.f);
    EXPECT_EQ(nickShown(*window), "Враг");
    EXPECT_EQ(window->getUser().m_fields.getInt(0), kBuffFighter);
    EXPECT_EQ(window->getShownFighter(), enemy);
    // The map passed in was empty, so these three come from the fighter. The two of kRage share a
    // row, which leaves two rows.
    EXPECT_EQ(window->getBuffs().size(), 3u);
    EXPECT_EQ(rows(*window).size(), 2u);
    ASSERT_EQ(window->getEffectsList(), effectsList);
    EXPECT_EQ(effectsList->getListenerCount(), 1u);

    // An effect the list adds and one it drops reach the window; 52 rebuilds.
    auto poison = std::make_shared<FightEffectVO>();
    poison->setId(14);
    poison->setItemTplId(kPoison);
    poison->setTargetId(kBuffFighter);
    // The fighter's own store and the effects list are filled separately. Adding to the list is
    // what notifies the window; the store is read again by `showEffects()` below.
    enemy->getFightEffects().insertEffect(poison);
    effectsList->addEffect(poison);
    // The notification only marks the window; the third row appears at the next update.
    EXPECT_TRUE(window->isDirty());
    window->update(0.f);
    EXPECT_EQ(rows(*window).size(), 3u);
    // Gives the list the fighter's four effects, 11 among them, before the drop of 11 is
    // dispatched.
    effectsList->showEffects(enemy->getEffects(), true);
    enemy->getFightEffects().findEffect(11)->dispatch(BusEvent::kFightEffectDropped, {});
    // The stored buff is gone before any update; only the rows wait for one.
    EXPECT_EQ(window->getBuffs().count(11), 0u);
    window->update(0.f);
    // Checked clean first, so that the mark seen after event 52 can only come from that event.
    EXPECT_FALSE(window->isDirty());
    FightSeam::post(BusEvent::kFightItemStatus);
    EXPECT_TRUE(window->isDirty());

    // Closing lets the effects list go; reopening a refilled window registers again.
    window->close();
    EXPECT_EQ(effectsList->getListenerCount(), 0u);
    EXPECT_FALSE(window->getShownFighter());
    // Closing dropped the fighter but not its id, so the window finds the fighter again without
    // another `setPersId()`.
    window->setBuffs({}, false, false);
    window->open();
    EXPECT_EQ(effectsList->getListenerCount(), 1u);
    {
        auto other = make<GUIBuffsList>(false);
        other->setPersId(kBuffFighter);
        // `setBuffs()` alone registers with the effects list; this window is never opened or
        // closed, so its destruction has to unregister it.
        other->setBuffs({}, false, false);
        EXPECT_EQ(effectsList->getListenerCount(), 2u);
    }
    EXPECT_EQ(effectsList->getListenerCount(), 1u) << "the destroyed window left the list";

    // A click on the line: the fighter's user menu beside it.
    window->onWidgetEvent(window->getUserLine().get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    ASSERT_EQ(menus.calls().size(), 1u);
    EXPECT_EQ(menus.calls()[0].nick, "Враг");
    EXPECT_EQ(menus.calls()[0].anchor.lock().get(), window->getUserLine().get());
}

TEST_F(BuffsList, ABotShowsItsTemplateAndItsLineOpensNoMenu) {
    AmfLongMap<BotTpl> bots;
    bots[kBuffBearTpl] = BotTpl(object({{"id", kBuffBearTpl}, {"title", "Медведь"}, {"level", 9}, {"kind", 2}}));
    // Stored before `getBotTpl()` is called below, which looks the template up by its id.
    World::getInstance()->setBotTpls(std::move(bots));
    enterFight();
    seam = std::make_unique<FightSeam>();
    auto bear = seam->addFighter(FightStateBuilder::fighter(kBuffBear, 2, 100, 0));
    bear->setBot(1);
    bear->setBotTemplate(World::getInstance()->getBotTpl(kBuffBearTpl));
    window->setPersId(kBuffBear);
    window->setBuffs({}, false, false);
    // No update has run, and the line already has the nick, level and kind from the bot's
    // template.
    EXPECT_EQ(nickShown(*window), "Медведь");
    EXPECT_EQ(window->getUser().m_fields.getInt(4), 9);
    EXPECT_EQ(window->getUser().m_fields.getInt(8), 2);
    window->onWidgetEvent(window->getUserLine().get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    // The window is in a fight and shows a fighter, so it is the bot flag that keeps the menu
    // closed.
    EXPECT_TRUE(menus.calls().empty());
    // No fighter of the id: an empty line.
    window->setPersId(77);
    window->setBuffs({}, false, false);
    EXPECT_EQ(nickShown(*window), "");
    // Outside a fight the line opens nothing.
    gui->setState(MainGUI::kStateWorld);
    window->setBuffs({}, false, false);
    window->onWidgetEvent(window->getUserLine().get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    EXPECT_TRUE(menus.calls().empty());
}

}  // namespace
}  // namespace qm::test
