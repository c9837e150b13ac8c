// The readability audit's fight states (tests/support/world/ReadabilityAudit.h: every visible
// text measured on the drawn frame) against the development server, from the location: a pack
// fight with its stance squares and a spell's tooltip, won to its results window; the troll's
// fight, lost, with the dead player's window, then left to its results. A case fails with one row per text
// a player cannot read whole.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/WorldFacts.h"
#include "gui/GUIMoney.h"
#include "gui/tooltips/GUIAltManager.h"
#include "gui/tooltips/GUIBaseAlt.h"
#include "modules/chat/GUIChatChannelTab.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/FightRequests.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight_screen/GUIFightAttackButtons.h"
#include "modules/fight_screen/GUIFightBaseControl.h"
#include "modules/fight_screen/GUIFightControls.h"
#include "modules/fight_screen/GUIFightPopups.h"
#include "modules/fight_screen/GUIFightResults.h"
#include "modules/fight_screen/GUIFightSpellCell.h"
#include "modules/fight_screen/GUIFightSpellsBar.h"
#include "modules/fight_screen/GUIFightWidgets.h"
#include "modules/notifications/SocialRequests.h"
#include "modules/store/GUIMyTradeFrame.h"
#include "modules/store/GUIOppTradeFrame.h"
#include "modules/store/GUITradeDialog.h"
#include "modules/professions/GUIProcessResults.h"
#include "modules/quests/GUINpcDialog.h"
#include "modules/sea/AreaSeaFight.h"
#include "modules/sea/SeaFightObjects.h"
#include "modules/sea/SelectableObject.h"
#include "modules/sea/fight/GUIAmmoPanel.h"
#include "modules/sea/fight/SeaFightModel.h"
#include "modules/quests/NpcDialogSlots.h"
#include "tests/e2e/QuestFixture.h"
#include "tests/support/PeerPlayer.h"
#include "user/UserVO.h"
#include "tests/e2e/ReadabilityAuditFixture.h"
#include "tests/support/world/ReadabilityAudit.h"
#include "world/World.h"
#include "modules/sea/fight/GUIDamage.h"

namespace qm::test {
namespace readability_audit_e2e {
namespace {

namespace facts = devcontent;

using TradeRequest = Modules::Notifications::Request::Trade::ItemFrame;

// The offset is added to the base that server bot ids count from, which is the form startFight
// expects. It is a server id, not a bot template id.
constexpr int kTroll = facts::kServerBotIdBase + 13;

// Turns a bot template id into the server id of that template's roaming bot, again as base plus
// offset. The result of packRoamingBot is dereferenced directly, so the template must be one that
// has such a bot.
int packId(int botTplId) { return facts::kServerBotIdBase + facts::packRoamingBot(botTplId)->id; }

// Shared steps for the fight cases: start a fight, measure its screen, strike to the end, measure
// the results. An ASSERT inside a helper returns from that helper alone, so each test checks
// HasFatalFailure() after calling one and stops there instead of going on with a half-built state.
class ReadabilityAuditEndToEnd : public ReadabilityAudited<EndToEndWithQuests> {
protected:
    ReadabilityAuditEndToEnd() : ReadabilityAudited<EndToEndWithQuests>("readability audit", "audit_") {
        stepsLimit = std::chrono::seconds(30);
    }
    std::vector<std::string> extraServerArguments() const override { return {"--results_delay=1"}; }

    static FightModel* fight() { return FightModel::getInstance(); }

    /// From the location, a double click on the bot, up to the arena built and the controls shown.
    void startFight(int serverId) {
        // The model reports the fight in progress before the screen's control has to exist, so
        // this wait is followed by a second one on the widgets. Measuring after the first alone
        // could catch a fight screen without its controls.
        attackBot(facts::kStartAreaId, serverId, [&] { return fight()->isInProgress(); });
        if (HasFatalFailure()) return;
        auto screen = gui()->getFightWidgets();
        ASSERT_TRUE(stepsUntil([&] { return screen->getControls()->getControl() != nullptr; }))
            << testing::PrintToString(server.lines());
        for (int i = 0; i < 10; ++i) step();
    }

    /// The fight screen with its stance squares, then each spell cell's tooltip.
    void auditFightScreen(const std::string& name) {
        auto screen = gui()->getFightWidgets();
        audit(name, *gui());
        // The cells are gathered once from the tree under the controls, and the shared pointers
        // keep each one alive while frames run between tooltips.
        std::vector<std::shared_ptr<GUIFightSpellCell>> cells;
        findAll(*screen->getControls(), cells);
        int shown = 0;
        for (const auto& cell : cells) {
            // Hidden cells and cells with empty tooltip parameters have nothing to measure. They
            // are passed over and do not count towards `shown`.
            if (!cell->isVisible() || cell->getAltParams().empty()) continue;
            // The tooltip is asked for directly, without moving the pointer. A few frames then
            // pass before the manager is asked for it, and a cell whose tooltip is not up by then
            // is left uncounted.
            cell->showAlt();
            for (int i = 0; i < 3; ++i) step();
            if (auto alt = gui()->getAltManager()->getAlt()) {
                audit(name + ": подсказка заклинания", *alt);
                ++shown;
            }
            // Hidden again before the next cell, since getAlt() returns whatever tooltip is
            // current and could otherwise hand back this one under the next cell's turn.
            cell->hideAlt(true);
            step();
        }
        // Without this check the case would pass with no tooltip measured at all, for example if
        // every cell were hidden.
        EXPECT_GT(shown, 0) << "no spell tooltip shown";
    }

    /// Strikes with the book's strike until the double ends the fight.
    void strikeUntilTheEnd() {
        // The id is read once, before the first strike, so that the end is recognised by this
        // fight's own finish line in the server's log and not by the client model's later state.
        const std::string id = fight()->getId();
        const auto over = [&] { return !serverLines("fight " + id + " finish").empty(); };
        // At most 20 strikes. The loop does not fail by itself when they run out; a fight still
        // going then shows up in auditResults, whose wait for the results window fails.
        for (int i = 0; i < 20 && !over(); ++i) {
            // Waits for the player's turn, or for the end, because the fight may finish on the
            // other side's move and the turn would then not come back.
            ASSERT_TRUE(stepsUntil([&] { return fight()->getMyUser()->getActive() != 0 || over(); }));
            if (over()) break;
            // Counted before the strike so that the wait below sees this cast and not an earlier
            // one: with 3 casts logged, it goes on at the fourth. This keeps the loop from
            // striking twice in one turn.
            const std::size_t casts = commandsWith("cmd castSpell").size();
            fight()->selectSpellTarget(std::to_string(facts::kStrikeSpell.itemTplId),
                                       World::getInstance()->getItemTpl(facts::kStrikeSpell.itemTplId), "book", false);
            ASSERT_TRUE(stepsUntil([&] {
                return commandsWith("cmd castSpell").size() > casts || over();
            })) << testing::PrintToString(server.lines());
        }
    }

    /// The results window once it is open.
    void auditResults(const std::string& name) {
        // The window pointer is tested before isOpen(), as the predicate also runs on frames where
        // there may be no results window yet.
        ASSERT_TRUE(stepsUntil([&] { return gui()->getFightResults() && gui()->getFightResults()->isOpen(); }))
            << testing::PrintToString(server.lines());
        for (int i = 0; i < 20; ++i) step();
        audit(name, *gui()->getFightResults());
    }

};

// The chat is measured first, from the location, because the fight that follows replaces that
// screen. The two parts share one login and one server.
TEST_F(ReadabilityAuditEndToEnd, TheChatOnEveryTabThenAPackFightWonToItsResults) {
    enterAsNewPlayer("audit-pack@example.org", "secret-pass-41", "Чтец");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(facts::kStartAreaId); }));
    auto panel = gui()->getChatPanel();
    ASSERT_TRUE(panel);
    gui()->openModule("chat", EventParams());
    ASSERT_TRUE(stepsUntil([&] { return panel->isOpen(); }));
    for (int i = 0; i < 10; ++i) step();
    auto& tabs = panel->getChannelTabPanel();
    // A copy of the tab list, so the loop does not depend on the panel's own container while
    // selectTab changes the selection.
    const auto all = tabs.getTabs();
    for (const auto& tab : all) {
        auto channel = std::dynamic_pointer_cast<GUIChatChannelTab>(tab);
        // Tabs that are not chat channels are skipped, and so is the one tagged kPlusTabTag, which
        // is left unselected.
        if (!channel || channel->getTag() == GUIChatPanel::kPlusTabTag) continue;
        tabs.selectTab(channel);
        for (int i = 0; i < 6; ++i) step();
        auto title = channel->getTitleLabel();
        // The row's name comes from the tab's title; a channel without a title label is named by
        // its numeric tag, so a failure can still be told apart.
        audit("чат: " + (title ? title->getStoredText() : std::to_string(channel->getTag())), *panel);
    }
    gui()->closeModule("chat");
    for (int i = 0; i < 6; ++i) step();
    startFight(packId(facts::kPackBotTplWolf));
    if (HasFatalFailure()) return;
    auditFightScreen("бой с монстрами");
    strikeUntilTheEnd();
    if (HasFatalFailure()) return;
    auditResults("итоги: победа");
}

// The opposite ending to the pack fight: the player dies, its window is measured, and the flee
// command then leads to the results. auditResults serves both endings because it waits just for
// the window, whatever the outcome.
TEST_F(ReadabilityAuditEndToEnd, TheTrollsFightLostAndLeftToItsResults) {
    enterAsNewPlayer("audit-troll@example.org", "secret-pass-42", "Читатель");
    if (HasFatalFailure()) return;
    startFight(kTroll);
    if (HasFatalFailure()) return;
    // Its two blows kill a new character.
    for (int blow = 0; blow < 2; ++blow) {
        strikeByStance();
        if (HasFatalFailure()) return;
    }
    // The server's word that the player is dead comes first, then the client's popup. Split this
    // way, a failure tells whether the blows did not kill or the window did not open.
    ASSERT_TRUE(stepsUntil([&] { return !serverLines(" waits dead").empty(); })) << testing::PrintToString(server.lines());
    const auto popups = gui()->getFightWidgets()->getPopups();
    ASSERT_TRUE(stepsUntil([&] { return popups->getWindow()->isOpen(); }));
    for (int i = 0; i < 10; ++i) step();
    audit("бой: окно погибшего", *popups->getWindow());
    // The dead player flees, as the state buttons' escape does: the results of a fight left.
    CommandsManager::getInstance()->addCommand(FightUnbindCmd::create(), CommandQueues::pair1);
    auditResults("итоги: вы покинули бой");
}

// Two players are needed: the tested client, and a peer driven by direct server calls. The peer
// starts the trade and offers first, the client accepts and offers back, and the dialog is
// measured once both offers have arrived.
TEST_F(ReadabilityAuditEndToEnd, ATradeWithItemsAndMoneyOfferedBothWays) {
    PeerPlayer peer(server);
    ASSERT_TRUE(peer.signUp("audit-peer@example.org", "Купчиха")) << peer.lastError().dump();
    enterAsNewPlayer("audit-trade@example.org", "secret-pass-43", "Меновщик");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(peer.enter());
    const auto dialog = gui()->getTradeDialog();
    ASSERT_TRUE(dialog);
    // A peer's call that must succeed, with the reply in the failure's message. An ASSERT in a
    // lambda leaves just the lambda, hence the HasFatalFailure() checks after its uses.
    const auto called = [&](const std::string& cmd, core::Amf arguments) {
        const auto reply = peer.call(cmd, std::move(arguments));
        ASSERT_TRUE(reply && reply->get("status").toBool()) << cmd << " " << (reply ? reply->dump() : "");
    };
    // The nick must be the one the client's player entered with above, since the server finds the
    // invited player by it.
    called("tradeStart", args({{"nick", "Меновщик"}}));
    if (HasFatalFailure()) return;
    std::shared_ptr<TradeRequest> request;
    // The request appears some frames after the call, so the notification list is searched anew on
    // each check, and the match is kept for use after the wait.
    ASSERT_TRUE(stepsUntil([&] {
        if (auto list = gui()->getNotifications())
            for (const auto& child : list->getChildren())
                if (auto item = std::dynamic_pointer_cast<TradeRequest>(child)) request = item;
        return request != nullptr;
    }));
    audit("заявка на обмен", *request);
    // The accept button's click is delivered straight to the request's handler, without the
    // pointer, so the result does not depend on where the notification lies on the screen.
    request->onWidgetEvent(request->getAcceptButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_TRUE(stepsUntil([&] { return dialog->isOpen(); }));

    // The peer's two units of a stack and its money; the player's unit of the same and money.
    std::string peerItem;
    // Items are keyed by an id that differs from run to run, so the stack is looked up by its
    // template, 11. It must hold at least two units for the offer below.
    for (const auto& [id, item] : peer.userInfo().get("items").members())
        if (item.get("itemTplId").toInt() == 11) peerItem = id;
    ASSERT_FALSE(peerItem.empty());
    called("tradeAddItem", args({{"id", peerItem}, {"cnt", 2}}));
    called("tradeSetMoney", args({{"amount", 320}}));
    if (HasFatalFailure()) return;
    const auto opp = dialog->getOppFrame();
    // Both conditions are needed, as the item and the money are sent by separate calls: 320 with
    // an empty offer list would measure a dialog still lacking its row.
    ASSERT_TRUE(stepsUntil([&] { return opp->getMoney() == 320 && opp->getOfferList()->getItemCount() == 1; }));
    UserVO* user = World::getInstance()->getUserVO();
    std::string ownItem;
    for (const auto& [id, item] : user->getBag().getItems())
        if (item.getItemTplId() == 11) ownItem = id;
    ASSERT_FALSE(ownItem.empty());
    const auto mine = dialog->getMyFrame();
    mine->requestAddItem(*user->getBag().findItem(ownItem), 1);
    ASSERT_TRUE(stepsUntil([&] { return mine->findRow(ownItem) != nullptr; }));
    // Setting the input's value and reporting it as entered are two steps here; onMoneyEntered()
    // is what follows a player's typing.
    mine->getMoneyInput()->setMoney(150, false);
    mine->onMoneyEntered();
    // The amount is awaited on the peer's side, which shows that the player's 150 went through the
    // server and not just into its own input field.
    ASSERT_TRUE(peer.waitFor("tradeOppMoney", std::chrono::seconds(10),
                             [](const core::Amf& e) { return e.get("amount").toInt() == 150; }));
    for (int i = 0; i < 10; ++i) step();
    audit("обмен", *dialog);
}

// Two halves in one login: the elder's dialog at its list and at a task's step, then the task
// window when a task is done and when a step can be paid for. The second half needs the first task
// finished, so the order matters.
TEST_F(ReadabilityAuditEndToEnd, TheEldersDialogAndTheTaskWindowWithItsStepButton) {
    enterAsNewPlayer("audit-elder@example.org", "secret-pass-44", "Странник");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(facts::kStartAreaId); }));
    // The elder's sign on the map opens his dialog with its list of tasks.
    clickMapLink(2 * facts::kAreaCount + facts::kQuestNpcId, 400.f, 390.f, 160);
    if (HasFatalFailure()) return;
    std::shared_ptr<GUINpcDialog> dialog;
    ASSERT_TRUE(stepsUntil([&] {
        dialog = std::dynamic_pointer_cast<GUINpcDialog>(gui()->findChildByName("npcDialog", false, false));
        return dialog && dialog->isOpen();
    }));
    for (int i = 0; i < 10; ++i) step();
    audit("диалог старейшины", *dialog);
    std::shared_ptr<GUIDialogSlot> first;
    for (const auto& child : dialog->getConversation()->getChildren())
        if (auto slot = std::dynamic_pointer_cast<GUIDialogSlot>(child); slot && slot->isInteractive()) first = slot;
    ASSERT_TRUE(first);
    press(first);
    // An answer slot among the answers marks that the pressed entry's page has arrived; until then
    // the dialog still shows the list already measured.
    ASSERT_TRUE(stepsUntil([&] {
        for (const auto& child : dialog->getAnswers()->getChildren())
            if (std::dynamic_pointer_cast<GUIAnswerSlot>(child)) return true;
        return false;
    }));
    for (int i = 0; i < 10; ++i) step();
    audit("диалог старейшины: шаг задания", *dialog);
    dialog->close();

    // The first task done, the second taken: its goals with the paid step's button.
    takeQuest(1, 1, 11, 112);
    ASSERT_TRUE(stepsUntil([&] { return taskWindowOn(1); }));
    for (int i = 0; i < 10; ++i) step();
    audit("задание: выполнено", *taskWindow());
    press(taskWindow()->getContent()->getFinishButton());
    // The server must have closed the first task before the second is taken, so the test waits for
    // its log line and not for the window.
    ASSERT_TRUE(server.waitForLine("task 1 items 0"));
    takeQuest(1, 2, 21, 211);
    // The goal row is tested for null before its button is asked for, since the window can be on
    // task 2 some frames before its rows are built.
    ASSERT_TRUE(stepsUntil([&] { return taskWindowOn(2) && goalRow(2002) && goalRow(2002)->getBuyButton()->isVisible(); }));
    for (int i = 0; i < 10; ++i) step();
    audit("задание с оплатой шага", *taskWindow());
}

/// A gunner's sea battle on the quick clock, played back quickly.
class ReadabilityAuditAtSea : public ReadabilityAuditEndToEnd {
protected:
    // This replaces the parent's arguments and does not add to them, so the results delay used by
    // the land fights is not passed here.
    std::vector<std::string> extraServerArguments() const override { return {"--sea_role=gunner"}; }
    int clockScale() const override { return 10; }
    int playbackScale() const override { return 4; }
    // The sea model is a singleton that outlives the test, so its state is cleared before the
    // parent takes the rest down.
    void TearDown() override {
        SeaFightModel::getInstance()->reset();
        ReadabilityAuditEndToEnd::TearDown();
    }
    std::shared_ptr<AreaSeaFight> scene() const { return area()->getSeaFight(); }
};

TEST_F(ReadabilityAuditAtSea, TheSeaBattlesScreenShellPickerAndItsResults) {
    enterAsNewPlayer("audit-sea@example.org", "secret-pass-45", "Канонир");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(facts::kStartAreaId); }));
    clickLinkButton(facts::seaBattleLinkId(facts::kAreaCount));
    if (HasFatalFailure()) return;
    SeaFightModel* model = SeaFightModel::getInstance();
    // The model is asked first, so the scene is not touched until the model says it is ready.
    ASSERT_TRUE(stepsUntil([&] { return model->isSceneReady() && scene()->isReady(); }))
        << testing::PrintToString(server.lines());
    const std::shared_ptr<ButtonSeaFightObject> target = shownSeaTarget();
    ASSERT_TRUE(target) << testing::PrintToString(server.lines());
    for (int i = 0; i < 5; ++i) step();
    audit("морской бой", *gui());
    // A click on the target's mark opens the shell picker.
    auto panel = std::dynamic_pointer_cast<GUIAmmoPanel>(gui()->findChildByName("ammoPanel", true, false));
    ASSERT_TRUE(panel);
    const std::shared_ptr<GUISprite> picture = target->getIcon()->getIcon();
    ASSERT_TRUE(picture);
    const cocos2d::CCSize size = picture->getContentSize();
    // Measured once its opening animation has played. A round's start closes it again: when the
    // round that the click came in ends first (on a busy machine the screen's measure can take
    // most of a round), the mark is clicked again in the next one.
    bool shown = false;
    int clicks = 0, openFrames = 0;
    while (clicks < 3 && !shown) {
        // Taken before the click: a different number during the wait means that the round turned
        // over, which is the one case where another click is worth making.
        const int round = model->getRound();
        // The point is worked out anew for every click, as the mark may have moved with its
        // target. It lies at mid-width and three quarters of the height: a 40 by 60 picture is
        // clicked at (20, 45) in its own coordinates.
        click(picture->nodeToWorld(cocos2d::CCPoint(size.width / 2, size.height * 0.75f)));
        ++clicks;
        openFrames = 0;
        bool closed = false;
        shown = stepsUntil(
                    [&] {
                        // Counts checks that find the panel open and succeeds on the 13th. While
                        // it is open the round is not looked at, so `closed` is set just when the
                        // panel is shut.
                        if (panel->isOpen()) return ++openFrames > 12;
                        closed = model->getRound() != round;
                        return closed;
                    },
                    std::chrono::seconds(10)) &&
                !closed;
        // The time ran out within the same round, so the round's change is not to blame and a new
        // click would tell nothing more.
        if (!shown && !closed) break;
    }
    if (shown) {
        audit("морской бой: выбор снаряда", *panel);
    } else {
        ADD_FAILURE() << "the shell picker did not open (" << clicks << " clicks, the last one's picker open for "
                      << openFrames << " frames, round " << model->getRound() << ")";
    }
    // A shot's damage figure floating up, at its full opacity (steps 5 to 7 of its climb).
    GUIDamage* damage = nullptr;
    // Searches the tree afresh on every check and clears the pointer first, so a figure that has
    // since been removed is not carried over from an earlier frame.
    const auto damageAtFull = [&] {
        damage = nullptr;
        const std::function<void(cocos2d::CCNode&)> walk = [&](cocos2d::CCNode& node) {
            if (auto* notice = dynamic_cast<GUIDamage*>(&node))
                if (notice->getStep() >= 5 && notice->getStep() <= 7 &&
                    !qm::test::audit::detail::digitsOf(notice->getPictures()).empty())
                    damage = notice;
            for (const auto& child : node.getChildren()) walk(*child);
        };
        // The whole tree the screen is drawn in.
        cocos2d::CCNode* top = gui().get();
        while (top && top->getParent()) top = top->getParent();
        if (top) walk(*top);
        return damage != nullptr;
    };
    if (stepsUntil(damageAtFull, std::chrono::seconds(60))) {
        // The digits are copied out before the audit, and the raw pointer is not used after this
        // line.
        const std::string figure = qm::test::audit::detail::digitsOf(damage->getPictures());
        audit("морской бой: урон", *gui());
        // The figure is made of pictures, so the audit could pass without having seen it. This
        // check requires its digits, say 125, among the texts measured.
        EXPECT_TRUE(qm::test::audit::measuredText(figure)) << "the damage figure " << figure << " was not measured";
    } else {
        ADD_FAILURE() << "no damage figure rose over the sea battle";
    }
    // The battle played to its end: the results window with its award.
    std::shared_ptr<GUIProcessResults> results;
    // The wait has its own longer limit, because the rest of the battle has to be played out
    // before the window opens.
    ASSERT_TRUE(stepsUntil([&] {
        results = std::dynamic_pointer_cast<GUIProcessResults>(gui()->findChildByName("processResultWindow", true, false));
        return results && results->isOpen();
    }, std::chrono::seconds(90))) << testing::PrintToString(server.lines());
    for (int i = 0; i < 20; ++i) step();
    audit("морской бой: итоги", *results);
}

}  // namespace
}  // namespace readability_audit_e2e
}  // namespace qm::test
