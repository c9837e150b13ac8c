// The observer cards and the fight popups: which card shows whom, the close click, the names;
// when the wait popup shows, the action the dead player is offered, the movement buttons and the
// fight-over window.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "data/AchievementToItemRecords.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIWindow2.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight_screen/GUIEffectsList.h"
#include "modules/fight_screen/GUIFightPopups.h"
#include "modules/fight_screen/GUIObsAvatarsPad.h"
#include "modules/fight_screen/GUITeamUser.h"
#include "modules/fight_screen/tests/FightTeamFixture.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace fight_cards_cases {

// The first three are the fighters most tests look at; duel() puts kMe and kAlly in team 1 and the
// two wolves in team 2. kDragon joins team 1 only in the test of the dead player's options.
constexpr int kMe = 10, kWolf = 20, kSheWolf = 21, kAlly = 11, kDragon = 12;

// Records one FightModel event for as long as it lives. The constructor hands the model a raw
// pointer to this object and the destructor takes it back, so a Trail has to stay in place while
// it listens. A test creates it just before the posts it wants to count, so earlier events are not
// in the list.
class Trail : public EventListener {
public:
    explicit Trail(int id) : m_id(id) { FightModel::getInstance()->addListener(id, this); }
    ~Trail() override { FightModel::getInstance()->removeListener(m_id, this); }
    // The parameters are copied, so a test can still read them after the dispatch has ended.
    void onEvent(int, EventDispatcher*, const EventParams& params) override { seen.push_back(params); }
    std::vector<EventParams> seen;

private:
    int m_id;
};

/// A label's text with its wrapping undone.
std::string flat(std::string text) {
    // Each line break becomes one space, so the expected sentence can be written in one piece
    // whatever width the label wrapped at.
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// Gives the text under a key, or an empty string when the key is missing or holds another type.
// The pointer form of any_cast returns null on a wrong type where the value form would throw, so a
// bad parameter shows up as a failed comparison and not as an exception.
std::string stringOf(const EventParams& params, const char* key) {
    const auto it = params.find(key);
    if (it == params.end()) return {};
    const std::string* text = boost::any_cast<std::string>(&it->second);
    return text ? *text : std::string();
}

class FightCardsTest : public FightTeamTest {
protected:
    // The order matters: the duels are undone while the fight still knows its users, and the base
    // fixture clears up last. The graph links sit in the World singleton and would otherwise still
    // be there for the next test. One test also calls this by hand between its rows, so it has to
    // stand being run more than once.
    void TearDown() override {
        breakDuels();
        World::getInstance()->setFightGraphLinks(AmfLongMap<FightGraphLink>());
        FightTeamTest::TearDown();
    }
    /// The fighters let go of each other (a duel holds both ways).
    void breakDuels() {
        // An id may no longer belong to a fighter in the fight, hence the check before the call.
        for (int id : ids)
            if (auto fighter = fight()->getUsers().findUser(id)) fighter->clearOpponent();
        // The fixture's own pointers keep these fighters alive even when the fight has dropped
        // them, so they are released separately. They are null until duel() has run.
        for (const auto& fighter : {me, wolf, sheWolf, ally})
            if (fighter) fighter->clearOpponent();
    }
    /// The player (team 1) fights the wolf; the she-wolf (team 2) and an ally wait.
    void duel() {
        // Builds two pairs, each set from both sides: the player with the wolf, the ally with the
        // she-wolf. Both wolves get an empty name, which lets a test see where else a card takes
        // its name from.
        me = addMe(kMe, 1, "Игрок");
        wolf = add(kWolf, 2, "");
        sheWolf = add(kSheWolf, 2, "");
        ally = add(kAlly, 1, "Друг");
        me->setOpponent(wolf);
        wolf->setOpponent(me);
        sheWolf->setOpponent(ally);
        ally->setOpponent(sheWolf);
    }
    // Advances the command manager by one sixtieth of a second. Commands that are not urgent go
    // out only through such steps, so a test has to call this before it looks for them with
    // sentOf.
    static void frame() { CommandsManager::getInstance()->update(1.f / 60); }
    // Stores three links between the points of the fight. Links 1 and 2 start at point 1, link 3
    // at point 2. For a player at point 1 that leaves two moves, and the lower order goes first:
    // link 2 (order 0), then link 1 (order 1). Their ids run the other way, so sorting by id would
    // be noticed.
    void storeLinks() {
        core::Amf table(core::AmfKind::Array);
        const struct {
            int id;
            const char* title;
            int order, from, to;
        } rows[] = {{1, "К воротам", 1, 1, 2}, {2, "На стену", 0, 1, 3}, {3, "Назад", 0, 2, 1}};
        for (const auto& row : rows)
            table[std::to_string(row.id)] = FightStateBuilder::object({{"id", row.id},
                                                                      {"title", row.title},
                                                                      {"order", row.order},
                                                                      {"fromId", row.from},
                                                                      {"toId", row.to},
                                                                      {"icon", "static/data/gui/fight/graph/gate.png"}});
        World::getInstance()->setFightGraphLinks(AmfLongMap<FightGraphLink>(table));
    }
    // Collects the label texts of the movement buttons in the order in which the list holds them.
    // Children that are not frame buttons are skipped; inside a button the search goes down
    // through nested frames, so it does not depend on how deep the label sits.
    std::vector<std::string> buttonTitles(const GUIFightPopups& popups) const {
        std::vector<std::string> titles;
        for (const auto& child : popups.getPointsList()->getChildren()) {
            auto button = std::dynamic_pointer_cast<GUIFrameButton>(child);
            if (!button) continue;
            // A std::function and not a plain auto lambda, because the walk calls itself through
            // the captured name.
            std::function<void(const GUIWidget&)> walk = [&](const GUIWidget& widget) {
                if (auto label = dynamic_cast<const GUILabel*>(&widget)) titles.push_back(label->getText());
                if (auto frame = dynamic_cast<const GUIFrame*>(&widget))
                    for (const auto& inner : frame->getChildren()) walk(*inner);
            };
            walk(*button);
        }
        return titles;
    }

    std::shared_ptr<FightUserVO> me, wolf, sheWolf, ally;
};

// ---- the observer cards ----

TEST_F(FightCardsTest, ObservingAnEnemyFillsTheRightCardWithTheCloseButtonAndItsOpponentTheLeftWithout) {
    duel();
    // The she-wolf is in the other team, so her card is the right one and carries the close
    // button. The ally, her opponent, takes the left card without it.
    fight()->setObservedUser(sheWolf);
    auto pad = GUIObsAvatarsPad::create();
    pad->showFighter(kSheWolf);
    pad->showFighter(kAlly);
    const auto& right = pad->getRightAvatar();
    const auto& left = pad->getLeftAvatar();
    ASSERT_TRUE(right->getFighterLine());
    ASSERT_TRUE(left->getFighterLine());
    EXPECT_EQ(right->getFighterLine()->getFighterId(), kSheWolf);
    EXPECT_EQ(left->getFighterLine()->getFighterId(), kAlly);
    EXPECT_FALSE(right->isHidden());
    EXPECT_FALSE(left->isHidden());
    EXPECT_TRUE(right->getCloseButton()->isVisible());
    EXPECT_FALSE(left->getCloseButton()->isVisible());
    EXPECT_EQ(flat(right->getCaption()->getText()), "Вы наблюдаете за:");
    // The card's strip is the fighter's first effects view.
    EXPECT_EQ(sheWolf->getEffectsView(), right->getEffects());

    // Leaving the duel outside a running fight, or without an own fighter, changes nothing.
    fight()->setActive(false);
    pad->hideFighter(kSheWolf);
    EXPECT_FALSE(right->isHidden());
    fight()->setActive(true);
    pad->hideFighter(999);
    EXPECT_FALSE(right->isHidden());
    pad->hideFighter(kSheWolf);
    EXPECT_TRUE(right->isHidden());
    EXPECT_TRUE(right->getFighterLine()) << "hiding keeps the fighter";

    // Unlike hiding, clearing also drops the fighter from the card and leaves both fighters
    // without an effects view, so the model no longer refers to the strips of the pad.
    pad->clear();
    EXPECT_TRUE(left->isHidden());
    EXPECT_FALSE(right->getFighterLine());
    EXPECT_FALSE(sheWolf->getEffectsView());
    EXPECT_FALSE(ally->getEffectsView());
}

TEST_F(FightCardsTest, TheCloseClickStopsObservingAtOnceAndABotIsNamedAfterItsTemplate) {
    duel();
    AmfLongMap<BotTpl> tpls;
    // World then holds just this template. Its title must come back as the card's nick, since
    // duel() gave the she-wolf no name of her own.
    tpls[7] = BotTpl(FightStateBuilder::object({{"id", 7}, {"title", "Волчица"}}));
    World::getInstance()->setBotTpls(std::move(tpls));
    // Set before showFighter, so the template is already there when the card is filled.
    sheWolf->setBotTemplate(World::getInstance()->getBotTpl(7));
    fight()->setObservedUser(sheWolf);
    auto pad = GUIObsAvatarsPad::create();
    pad->showFighter(kSheWolf);
    const auto& card = pad->getRightAvatar();
    EXPECT_EQ(stringOf(card->getAltParams(), "type"), "fightUser");
    EXPECT_EQ(stringOf(card->getAltParams(), "nick"), "Волчица");
    EXPECT_TRUE(card->hasFlags(GUIWidget::kFlagAltEnabled));

    // The click is delivered straight to the card with its close button as the source, without any
    // pointer position or hit test.
    card->onWidgetEvent(card->getCloseButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    // Urgent: sent without a frame of the command manager.
    const auto observe = sentOf("fightSetObserve");
    ASSERT_EQ(observe.size(), 1u);
    // A persId of 0 stands for observing nobody.
    EXPECT_EQ(observe[0].get("persId").toInt(), 0);
    // One step later the count is still 1, so the urgent command was not left in the queue to go
    // out a second time.
    frame();
    EXPECT_EQ(sentOf("fightSetObserve").size(), 1u);
}

// ---- the popups ----

TEST_F(FightCardsTest, AFinishingFightNeverShowsTheWaitPopup) {
    duel();
    // Without an opponent the player would normally be shown the wait popup; here the announced
    // finish has to outweigh that.
    me->setOpponent(nullptr);
    fight()->setFinishAnnounced(true);
    auto popups = GUIFightPopups::create();
    Trail actions(BusEvent::kFightAction);
    // Each of these events can bring the popup up, and showWaitPopup asks for it directly. All
    // four ways have to respect the announced finish.
    for (int id : {BusEvent::kFightPairsChanged, BusEvent::kFightOwnModeSet, BusEvent::kFightReadyConfirmed})
        post(id);
    popups->showWaitPopup();
    EXPECT_FALSE(popups->getWindow()->isOpen());
    EXPECT_FALSE(popups->getCaption()->isVisible());
    EXPECT_TRUE(actions.seen.empty());
}

TEST_F(FightCardsTest, TheDeadPlayerIsOfferedTheDragonLeavingOrResurrection) {
    // The rows show the order of the choice. A living dragon not yet switched to comes first. If
    // it is dead or already switched to, the player may leave the fight, and only when leaving is
    // barred by noUnbind is the check for resurrection offered. The last row's dragon is alive, so
    // there the switch alone decides.
    const struct {
        const char* name;
        bool dragonDead;
        bool switched;
        bool noUnbind;
        const char* type;
        bool dragonSentence;
    } cases[] = {
        {"a living dragon", false, false, false, "dragonControl", true},
        {"a dead dragon", true, false, false, "exitFight", false},
        {"a dead dragon, no leaving", true, false, true, "checkForResurrection", false},
        {"already switched", false, true, false, "exitFight", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        duel();
        // The dragon is a fighter of its own in the player's team; setSummonedDragonId ties it to
        // the player by id.
        auto dragon = add(kDragon, 1, "");
        me->setSummonedDragonId(kDragon);
        me->setOpponent(nullptr);
        me->setDead(1);
        dragon->setDead(c.dragonDead ? 1 : 0);
        me->setSwitchedToDragon(c.switched);
        fight()->setNoUnbind(c.noUnbind);
        auto popups = GUIFightPopups::create();
        Trail actions(BusEvent::kFightAction);
        post(BusEvent::kFightPairsChanged);
        // An ASSERT, as the next lines read the first entry and would run past the end of an empty
        // list.
        ASSERT_EQ(actions.seen.size(), 1u);
        EXPECT_EQ(stringOf(actions.seen[0], "type"), c.type);
        // Only the dragonControl action is checked for the dragon's id. The value form of any_cast
        // throws if the id is stored as anything but an int.
        if (c.dragonSentence) EXPECT_EQ(boost::any_cast<int>(actions.seen[0].at("dragon")), kDragon);
        std::string hint = popups->getHint()->getText();
        std::replace(hint.begin(), hint.end(), '\n', ' ');
        // Comparing the search result with the expected flag checks both directions: the sentence
        // must be there in its own case and absent in the others.
        EXPECT_EQ(hint.find("переключиться на управление драконом") != std::string::npos, c.dragonSentence);
        EXPECT_EQ(hint.find("покинуть бой") != std::string::npos, std::string(c.type) == "exitFight");
        EXPECT_TRUE(popups->getWindow()->isOpen());
        EXPECT_TRUE(popups->getCaption()->isVisible());
        EXPECT_EQ(popups->getCaption()->getText(), "Ожидайте окончания боя.");
        // Observing someone keeps the window closed, yet the controls still hear of the action.
        popups->hideWaitPopup();
        fight()->setObservedUser(ally);
        post(BusEvent::kFightPairsChanged);
        EXPECT_EQ(actions.seen.size(), 2u);
        EXPECT_FALSE(popups->getWindow()->isOpen());
        fight()->setObservedUser(nullptr);
        fight()->setNoUnbind(false);
        // Run by hand so that each row starts on a fresh fight. The SetUp after the last row is
        // matched by the TearDown that gtest calls at the end of the test.
        TearDown();
        SetUp();
    }
}

TEST_F(FightCardsTest, ALivingFighterWithoutAnOpponentIsNotToldItIsDeadNorOfferedAWayOut) {
    // As right after a resurrection, before the new opponent is announced.
    duel();
    // No opponent but alive: the missing opponent alone must not be taken for death.
    me->setOpponent(nullptr);
    me->setDead(0);
    auto popups = GUIFightPopups::create();
    Trail actions(BusEvent::kFightAction);
    for (int id : {BusEvent::kFightPairsChanged, BusEvent::kFightOwnModeSet, BusEvent::kFightReadyConfirmed})
        post(id);
    popups->showWaitPopup();
    EXPECT_TRUE(actions.seen.empty()) << "the controls keep their fight control";
    std::string hint = popups->getHint()->getText();
    std::replace(hint.begin(), hint.end(), '\n', ' ');
    EXPECT_EQ(hint.find("покинуть бой"), std::string::npos) << hint;
    // Instead of a way out, the hint tells a living fighter that an ally can be chosen as the
    // target.
    EXPECT_NE(hint.find("выбрать в цель союзника"), std::string::npos) << hint;
    EXPECT_TRUE(popups->getWindow()->isOpen());
    EXPECT_EQ(popups->getCaption()->getText(), "Ожидайте окончания боя.");
}

TEST_F(FightCardsTest, MovementButtonsFollowTheOrderAndTakeClicksAfterASecond) {
    duel();
    storeLinks();
    // The fight keeps this reference beyond the popups, so the test sets it back to null at the
    // end.
    fight()->setPersUser(me);
    me->setFightGraphPointId(1);
    me->setOpponent(nullptr);
    me->setDead(1);
    auto popups = GUIFightPopups::create();
    post(BusEvent::kFightPairsChanged);
    // Link 3 is missing because it starts at point 2 and the player stands at point 1.
    EXPECT_EQ(buttonTitles(*popups), (std::vector<std::string>{"На стену", "К воротам"}));
    std::string hint = popups->getHint()->getText();
    std::replace(hint.begin(), hint.end(), '\n', ' ');
    EXPECT_NE(hint.find("Также Вы можете перемещаться внутри боя"), std::string::npos);
    const auto first = popups->getPointsList()->getChildren().at(0);
    // The tag carries the id of the link, not its place in the list: link 2 is shown first.
    EXPECT_EQ(first->getTag(), 2);
    EXPECT_EQ(first->getEventId(), GUIFightPopups::kMoveButtonId);

    // Clicks in the first second do nothing.
    popups->update(0.5f);
    EXPECT_FALSE(first->isInteractive());
    const auto click = [&] {
        // Handing the event to the popups directly goes round the button's own interactive state,
        // so an early click has to be refused by the popups themselves. The three frames then give
        // a queued command time to go out.
        popups->onWidgetEvent(first.get(), GUIFightPopups::kMoveButtonId, GUIWidget::kUiClicked, UiEventPoint{});
        for (int i = 0; i < 3; ++i) frame();
    };
    click();
    EXPECT_TRUE(sentOf("fightChangePoint").empty());
    // 0.5 + 0.6 = 1.1 seconds in all, which is past the first second.
    popups->update(0.6f);
    EXPECT_TRUE(first->isInteractive());
    click();
    const auto moves = sentOf("fightChangePoint");
    ASSERT_EQ(moves.size(), 1u);
    // The command names the link, 2, and not the point it leads to, which is 3.
    EXPECT_EQ(moves[0].get("fightGraphLinkId").toInt(), 2);
    // The fight-over window offers no move.
    popups->scheduleFightOver();
    popups->update(1.6f);
    EXPECT_TRUE(popups->getWindow()->isOpen());
    EXPECT_TRUE(popups->getPointsList()->getChildren().empty());
    fight()->setPersUser(nullptr);
}

TEST_F(FightCardsTest, ResultsWithinTheDelayCancelTheFightOverWindowAndAnotherOpponentChangeIsIgnored) {
    duel();
    auto popups = GUIFightPopups::create();
    popups->scheduleFightOver();
    popups->update(1.0f);
    EXPECT_FALSE(popups->getWindow()->isOpen());
    post(BusEvent::kFightResultsHanded);
    // Together with the first step this makes 2.0 seconds, longer than the 1.6 that open the
    // window further down. It stays closed only because the results cancelled the wait.
    popups->update(1.0f);
    EXPECT_FALSE(popups->getWindow()->isOpen());
    // Zero means that no window is pending.
    EXPECT_EQ(popups->getFightOverDelay(), 0.f);

    popups->scheduleFightOver();
    popups->update(1.6f);
    ASSERT_TRUE(popups->getWindow()->isOpen());
    EXPECT_EQ(flat(popups->getHint()->getText()), "Ожидайте результатов");
    // The event carries the id of the fighter whose opponent was set. For the wolf the window
    // stays; for the player's own id it closes, as a new opponent means the fight goes on for the
    // player.
    post(BusEvent::kFightOpponentSet, {{"amf", FightStateBuilder::object({{"persId", kWolf}})}});
    EXPECT_TRUE(popups->getWindow()->isOpen());
    post(BusEvent::kFightOpponentSet, {{"amf", FightStateBuilder::object({{"persId", kMe}})}});
    EXPECT_FALSE(popups->getWindow()->isOpen());
}

}  // namespace fight_cards_cases
}  // namespace qm::test
