// The party loot against the development server (--party_loot): the player makes a party, invites
// a peer through the user menu and, once the peer joins, the party's two items are in the loot
// dialog "Группа". The leader hands the single piece to the peer through the loot popup and the
// three pieces through the distribution window (one, then the rest), and switches the drop mode to
// a vote; under a vote the player's "Нужно" beats the peer's refusal and the item joins the bag.
// Every step waits for the double's answer before the next one.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/EventParams.h"
#include "devserver/content/NoticeFacts.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/ModuleRequests.h"
#include "gui/GUIPopupManager.h"
#include "gui/cells/GUICell.h"
#include "gui/widgets/GUICheckBox.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/chat/GUILootPopup.h"
#include "modules/chat/GUIUserMenu.h"
#include "modules/chat/UserMenuActions.h"
#include "modules/inventory/GUIItemCount.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/party_loot/GUILootDistribution.h"
#include "modules/party_loot/GUIPartyItem.h"
#include "modules/party_loot/GUIPartyLootDialog.h"
#include "modules/party_loot/LootPage.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/PeerPlayer.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace party_loot_e2e {
namespace {

namespace dc = devcontent;
using namespace std::chrono_literals;

// Drives the real client's widgets in the test's own loop while PeerPlayer talks to the same
// server for the second player, without a window. Both tests enter the two players, run formParty,
// and then act on rows looked up by item template. A command step reads the next sequence number,
// triggers the widget, waits for that number's answer, and then polls the client's state until the
// result shows there. The fatal asserts inside a helper leave only that helper, so the tests look
// at HasFatalFailure after calling one.
constexpr const char* kLeader = "Вожак";
constexpr const char* kMate = "Спутница";

// Searches depth first and returns the first text that is not empty. A null widget or one of
// another type gives an empty string, so a failed cast passed in shows up as a mismatch in the
// comparison, not as a crash.
std::string firstLabel(const std::shared_ptr<GUIWidget>& widget) {
    if (auto label = std::dynamic_pointer_cast<GUILabel>(widget)) return label->getText();
    if (auto frame = std::dynamic_pointer_cast<GUIFrame>(widget))
        for (const auto& child : frame->getChildren()) {
            const std::string text = firstLabel(child);
            // A child without text doesn't end the search; the next sibling is tried.
            if (!text.empty()) return text;
        }
    return std::string();
}

class PartyLootEndToEnd : public EndToEndOnLocation {
protected:
    // The mode is stored only after the base constructor has run, so extraServerArguments gives
    // the right value only when called on the finished object.
    explicit PartyLootEndToEnd(int mode = 2) : EndToEndOnLocation("party_loot", "partyloot_"), m_mode(mode) {}
    std::vector<std::string> extraServerArguments() const override {
        return {"--party_loot=" + std::to_string(m_mode)};
    }

    // Looked up by name at each call, so no pointer is kept across closing and reopening. The
    // result is null when the widget is absent or of another type, and the helpers below use it
    // unchecked.
    std::shared_ptr<GUIPartyLootDialog> dialog() const {
        return std::dynamic_pointer_cast<GUIPartyLootDialog>(gui()->findChildByName("partyLootDialog", true, false));
    }
    std::shared_ptr<GUILootDistribution> distribution() const {
        return std::dynamic_pointer_cast<GUILootDistribution>(gui()->findChildByName("lootDistrWindow", true, false));
    }
    // The first row with the template wins. Null means that no such row is left, which the tests
    // poll for as the sign that an item has been given away.
    std::shared_ptr<GUIPartyItem> row(int itemTplId) const {
        for (const auto& r : dialog()->getLootPage()->getRows())
            if (r->getItem().getItemTplId() == itemTplId) return r;
        return nullptr;
    }
    // Counts units, not cells. The vote test compares the result with the whole stack's size,
    // which holds because a new player starts with none of this item.
    int bagUnits(int tpl) const { return user()->getBag().countByTemplate(tpl, "bag"); }

    /// The player makes a party, invites the peer through the user menu, the peer accepts; the
    /// party's loot reaches the client; the dialog opens by its module name.
    void formParty(PeerPlayer& mate) {
        // Read before sending: afterwards the next number would belong to a later command, and the
        // wait would look for the wrong answer.
        int seq = getNextCommandSeq();
        // The same command serves both purposes: with the player's own nick it makes the party,
        // with another's (through the menu below) it invites.
        ScriptClient::sendPartyRequest(kLeader);
        ASSERT_TRUE(answered("sendPartyRequest", seq, true)) << testing::PrintToString(commands());
        ASSERT_TRUE(stepsUntil([&] { return user()->isPartyLeader(); }));

        auto anchor = gui()->getChatPanel();
        ASSERT_TRUE(anchor);
        auto menu = GUIUserMenu::create(kMate, 0, anchor.get());
        // Creating the menu already sends its request for the peer's data, so the number comes
        // from the menu and not from getNextCommandSeq. A positive one shows that the request went
        // out.
        ASSERT_GT(menu->getPendingSeq(), 0);
        PopupRequest request(Gui::kPopupUserMenu, menu, anchor);
        request.showLoading = true;
        gui()->showPopup(request);
        ASSERT_TRUE(answered("getUserPubData", menu->getPendingSeq(), true)) << testing::PrintToString(commands());
        ASSERT_TRUE(stepsUntil([&] { return menu->getPanel()->isVisible(); }));
        seq = getNextCommandSeq();
        // The action's number stands in for the widget id and the event goes straight to the menu,
        // so the pointer's path to the item is not exercised.
        menu->onWidgetEvent(nullptr, static_cast<int>(UserMenuAction::InviteToParty), GUIWidget::kUiClicked,
                            UiEventPoint{});
        ASSERT_TRUE(answered("sendPartyRequest", seq, true)) << testing::PrintToString(commands());

        std::optional<core::Amf> asked;
        ASSERT_TRUE(stepsUntil([&] {
            mate.poll();
            // A wait of zero returns at once, which lets the client go on stepping between the
            // polls of the peer.
            asked = mate.waitFor("partyRequest", 0ms);
            return asked.has_value();
        }));
        core::Amf accept(core::AmfKind::Array);
        accept["partyId"] = asked->get("id");
        const auto accepted = mate.call("acceptPartyRequest", accept);
        ASSERT_TRUE(accepted && accepted->get("status").toBool()) << (accepted ? accepted->dump() : "");
        // The accepted call tells only the peer's side. The client learns of the second member and
        // the loot by itself, and the rows are counted while the dialog need not be open yet.
        ASSERT_TRUE(stepsUntil([&] {
            return user()->getParty().getMembersCount() == 2 && dialog()->getLootPage()->getRows().size() == 2;
        })) << testing::PrintToString(server.lines());

        // As the chat panel's party loot button does.
        closeModule("partyLootDialog");
        openModule("partyLootDialog", EventParams{});
        ASSERT_TRUE(stepsUntil([&] { return dialog()->isOpen(); }));
        for (int i = 0; i < 5; ++i) step();
    }
    /// The recipient button of the row, then the peer in the loot popup.
    void giveToMate(const std::shared_ptr<GUIPartyItem>& line) {
        // A row that was not found arrives here as null and fails the step.
        ASSERT_TRUE(line);
        // The cast to the concrete button type is needed to reach its action, which is then called
        // directly.
        auto button = std::dynamic_pointer_cast<Gui::Default::Button::Detail::ButtonWithTextImplFrame>(
            line->getRecipientButton());
        ASSERT_TRUE(button && button->getAction());
        button->getAction()();
        auto popup = gui()->getLootPopup();
        ASSERT_TRUE(stepsUntil([&] { return popup->isOpen(); }));
        const auto& nicks = popup->getNicks();
        const auto at = std::find(nicks.begin(), nicks.end(), kMate);
        ASSERT_NE(at, nicks.end());
        // The popup takes the nick's position in its list as the id: with the peer second in the
        // list, the id is 1.
        popup->onWidgetEvent(popup.get(), static_cast<int>(at - nicks.begin()), GUIWidget::kUiClicked, UiEventPoint{});
        // No answer is awaited here because the outcome depends on the item: a single piece sends
        // dropToPartyMember at once, a stack opens the distribution window first. The caller waits
        // for whichever applies.
        for (int i = 0; i < 3; ++i) step();
    }
    void clickDistribution(const std::shared_ptr<GUIWidget>& button) {
        ASSERT_TRUE(button);
        // Both buttons are sent with id 0, so the sender is what tells the window which one was
        // clicked.
        distribution()->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
        for (int i = 0; i < 3; ++i) step();
    }
    // One flag per option, in the order getOptions yields them. The comparisons cover the length
    // too, so an added option makes them fail.
    std::vector<bool> checks() const {
        std::vector<bool> out;
        for (const auto& [index, option] : dialog()->getOptionPage()->getOptions()) out.push_back(option->isChecked());
        return out;
    }

    int m_mode;
};

// With mode 3 the party votes from the start, so the rows carry vote buttons and the option page
// is not needed.
class PartyLootVoteEndToEnd : public PartyLootEndToEnd {
protected:
    PartyLootVoteEndToEnd() : PartyLootEndToEnd(3) {}
};

TEST_F(PartyLootEndToEnd, TheLeaderHandsOutTheLootAndSwitchesToAVote) {
    PeerPlayer mate(server);
    ASSERT_TRUE(mate.signUp("loot-mate@example.org", kMate)) << mate.lastError().dump();
    enterAsNewPlayer("loot-leader@example.org", "secret-pass-542", kLeader);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(mate.enter());

    // 3. Two rows with the recipient button; "Определяет лидер" checked.
    formParty(mate);
    if (HasFatalFailure()) return;
    for (const auto& r : dialog()->getLootPage()->getRows())
        EXPECT_EQ(firstLabel(r->getRecipientButton()), "Выбрать получателя предмета");
    EXPECT_EQ(checks(), (std::vector<bool>{false, true, false}));
    for (int i = 0; i < 30; ++i) step();
    ASSERT_TRUE(shoot("leader_rows"));

    // 4. The single piece goes to the peer at once.
    int seq = getNextCommandSeq();
    giveToMate(row(dc::kPartyLootSingleTpl));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(answered("dropToPartyMember", seq, true)) << testing::PrintToString(commands());
    // Exactly one command: a click that sent the item twice would fail here.
    EXPECT_EQ(commandsWith("cmd dropToPartyMember").size(), 1u);
    ASSERT_TRUE(stepsUntil([&] { return !row(dc::kPartyLootSingleTpl); }));

    // 5. The three pieces: one through "Распределить", then the two left through "Все(2)".
    giveToMate(row(dc::kPartyLootStackTpl));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return distribution()->isOpen(); }));
    EXPECT_EQ(firstLabel(distribution()->getAllButton()), "Все(3)");
    for (int i = 0; i < 30; ++i) step();
    ASSERT_TRUE(shoot("distribution"));
    // Taken after giveToMate, unlike for the single piece, since the command goes out only with
    // the click in the window.
    seq = getNextCommandSeq();
    clickDistribution(distribution()->getDistributeButton());
    ASSERT_TRUE(answered("dropToPartyMember", seq, true)) << testing::PrintToString(commands());
    // The amount is left as the window opened with it, and that is one.
    EXPECT_NE(commandsWith("cnt 1 to").size(), 0u) << testing::PrintToString(commands());
    // The row is fetched anew on each poll and checked for null before its cell is read. Three
    // pieces less the one given leave 2.
    ASSERT_TRUE(stepsUntil([&] {
        auto r = row(dc::kPartyLootStackTpl);
        return r && r->getCell()->getCount() == 2;
    }));
    giveToMate(row(dc::kPartyLootStackTpl));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return distribution()->isOpen(); }));
    EXPECT_EQ(firstLabel(distribution()->getAllButton()), "Все(2)");
    seq = getNextCommandSeq();
    clickDistribution(distribution()->getAllButton());
    ASSERT_TRUE(answered("dropToPartyMember", seq, true)) << testing::PrintToString(commands());
    EXPECT_NE(commandsWith("cnt 2 to").size(), 0u) << testing::PrintToString(commands());
    ASSERT_TRUE(stepsUntil([&] { return dialog()->getLootPage()->getRows().empty(); }));

    // 6. "Голосование": sent, and checked once the double's event is in.
    dialog()->getSheet()->selectPage(dialog()->getOptionPage());
    for (int i = 0; i < 3; ++i) step();
    seq = getNextCommandSeq();
    auto page = dialog()->getOptionPage();
    // The option's key and the id sent are both 2, the third entry, which is the one expected to
    // be checked below.
    page->onWidgetEvent(page->getOptions().at(2).get(), 2, GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_TRUE(answered("changePartyDropMode", seq, true)) << testing::PrintToString(commands());
    ASSERT_TRUE(stepsUntil([&] { return checks() == std::vector<bool>{false, false, true}; }));
    for (int i = 0; i < 3; ++i) step();
    ASSERT_TRUE(shoot("options"));
    expectNoAlertAndNoErrorReply();
}

TEST_F(PartyLootVoteEndToEnd, TheNeedVoteWinsTheItem) {
    PeerPlayer mate(server);
    ASSERT_TRUE(mate.signUp("vote-mate@example.org", kMate)) << mate.lastError().dump();
    enterAsNewPlayer("vote-leader@example.org", "secret-pass-542", kLeader);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(mate.enter());
    formParty(mate);
    if (HasFatalFailure()) return;

    // 7. "Нужно" on the three pieces; the peer refuses on the wire; the item joins the bag.
    auto stack = row(dc::kPartyLootStackTpl);
    ASSERT_TRUE(stack);
    EXPECT_EQ(firstLabel(std::dynamic_pointer_cast<GUIWidget>(stack->getControls()->getChildAt(0))), "Нужно");
    for (int i = 0; i < 30; ++i) step();
    ASSERT_TRUE(shoot("vote_rows"));
    // Kept as a copy, because the peer's vote further down must name the same item.
    const std::string itemId = stack->getItem().getId();
    int seq = getNextCommandSeq();
    auto need = std::dynamic_pointer_cast<GUIWidget>(stack->getControls()->getChildAt(0));
    need->onWidgetEvent(need.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_TRUE(answered("voteForItem", seq, true)) << testing::PrintToString(commands());
    EXPECT_NE(commandsWith("vote 2").size(), 0u) << testing::PrintToString(commands());
    // The size is tested first, so the label is read only once the buttons have given way to a
    // single child. Its text also names the vote cast.
    ASSERT_TRUE(stepsUntil([&] {
        return stack->getControls()->getChildren().size() == 1 &&
               firstLabel(std::dynamic_pointer_cast<GUIWidget>(stack->getControls()->getChildAt(0))) ==
                   "Вы уже проголосовали: Нужно";
    }));
    core::Amf vote(core::AmfKind::Array);
    vote["itemId"] = itemId;
    // The refusal is 1, against the 2 that the player's button sent.
    vote["vote"] = 1;
    const auto voted = mate.call("voteForItem", vote);
    ASSERT_TRUE(voted && voted->get("status").toBool()) << (voted ? voted->dump() : "");
    ASSERT_TRUE(stepsUntil([&] { return !row(dc::kPartyLootStackTpl); }));
    // The bag is awaited separately from the row's removal, and the winner must get the whole
    // stack, not one piece of it.
    ASSERT_TRUE(stepsUntil([&] { return bagUnits(dc::kPartyLootStackTpl) == dc::kPartyLootStackCount; }));
    expectNoAlertAndNoErrorReply();
}

}  // namespace
}  // namespace party_loot_e2e
}  // namespace qm::test
