// A trade offered by another player against the development server: the request in the
// notification list, the window opened by accepting it, both offers of items and money, the
// exchange once both agree, a change that takes an agreement back, and the close that cancels.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/GUIMoney.h"
#include "gui/GUILabel.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/notifications/SocialRequests.h"
#include "modules/store/GUIMyTradeFrame.h"
#include "modules/store/GUIOppTradeFrame.h"
#include "modules/store/GUITradeCondition.h"
#include "modules/store/GUITradeDialog.h"
#include "modules/store/GUITradeItem.h"
#include "tests/e2e/EndToEndGLFixture.h"
#include "tests/support/PeerPlayer.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace trade_e2e {
namespace {

using TradeRequest = Modules::Notifications::Request::Trade::ItemFrame;

constexpr const char* kPlayerNick = "Меняла";
constexpr const char* kPeerNick = "Купец";

core::Amf args(std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf out(core::AmfKind::Array);
    for (const auto& [key, value] : members) out[key] = value;
    return out;
}

/// The id of the character's item of the template, "" when none.
std::string itemOf(const core::Amf& items, int tplId) {
    for (const auto& [id, item] : items.members())
        if (item.get("itemTplId").toInt() == tplId) return id;
    return std::string();
}

class TradeEndToEnd : public EndToEndWithGL {
protected:
    TradeEndToEnd() : EndToEndWithGL("trade") {}

    std::shared_ptr<MainGUI> gui() const { return World::getInstance()->getMainGUI(); }
    std::vector<std::shared_ptr<TradeRequest>> requests() const {
        std::vector<std::shared_ptr<TradeRequest>> out;
        if (auto list = gui()->getNotifications())
            for (const auto& child : list->getChildren())
                if (auto item = std::dynamic_pointer_cast<TradeRequest>(child)) out.push_back(item);
        return out;
    }
    /// The double's log lines of the command.
    std::vector<std::string> commandLines(const std::string& cmd) const {
        std::vector<std::string> out;
        for (const std::string& line : server.lines())
            if (line.rfind("cmd " + cmd + " seq ", 0) == 0) out.push_back(line);
        return out;
    }
    std::vector<std::string> errorLines() const {
        std::vector<std::string> out;
        for (const std::string& line : server.lines())
            if (line.rfind("cmd ", 0) == 0 && line.find(" error ") != std::string::npos) out.push_back(line);
        return out;
    }
    static void called(PeerPlayer& peer, const std::string& cmd, core::Amf arguments) {
        const auto reply = peer.call(cmd, std::move(arguments));
        ASSERT_TRUE(reply && reply->get("status").toBool()) << cmd << " " << (reply ? reply->dump() : "");
    }
};

TEST_F(TradeEndToEnd, TwoPlayersExchangeItemsAndMoneyAndACloseCancels) {
    PeerPlayer peer(server);
    ASSERT_TRUE(peer.signUp("trade-peer@example.org", kPeerNick)) << peer.lastError().dump();
    enterAsNewPlayer("trade@example.org", "trade-pass-3", kPlayerNick);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(peer.enter());
    const auto dialog = gui()->getTradeDialog();
    ASSERT_TRUE(dialog);

    // 1. The peer offers a trade: the request is listed, the window stays closed; accepting
    // opens it without a command of the client.
    called(peer, "tradeStart", args({{"nick", kPlayerNick}}));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ticksUntil([&] { return requests().size() == 1; }));
    EXPECT_FALSE(dialog->isOpen());
    const std::size_t linesBefore = server.lines().size();
    auto request = requests()[0];
    EXPECT_EQ(request->getOpponent().m_fields.getString(2), kPeerNick);
    request->onWidgetEvent(request->getAcceptButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    tick();
    EXPECT_TRUE(dialog->isOpen());
    for (int i = 0; i < 10; ++i) tick();
    for (std::size_t i = linesBefore; i < server.lines().size(); ++i)
        EXPECT_EQ(server.lines()[i].find("cmd trade"), std::string::npos) << server.lines()[i];

    // 2. The peer's two units of its morok stack, money and condition: one row of count 2, the
    // money, the condition as plain text; the opponent has not agreed.
    const std::string peerMorok = itemOf(peer.userInfo().get("items"), 11);
    ASSERT_FALSE(peerMorok.empty());
    called(peer, "tradeAddItem", args({{"id", peerMorok}, {"cnt", 2}}));
    called(peer, "tradeSetMoney", args({{"amount", 300}}));
    called(peer, "tradeSetNote", args({{"text", "{item 1} <b>x</b>"}}));
    if (HasFatalFailure()) return;
    const auto opp = dialog->getOppFrame();
    ASSERT_TRUE(ticksUntil([&] {
        return opp->getMoney() == 300 && !dialog->getOppCondition()->getTextBox()->getText().empty() &&
               opp->getOfferList()->getItemCount() == 1;
    }));
    EXPECT_EQ(opp->findRow(peerMorok)->getCount(), 2);
    EXPECT_EQ(dialog->getOppCondition()->getTextBox()->getText(), "[item 1] [b]x[/b]");
    EXPECT_FALSE(opp->isAgreed());
    EXPECT_EQ(opp->getStatusLabel()->getText(), "Игрок ещё не согласен на сделку");

    // 3. The player offers one unit of its own morok stack (the card's "Добавить"): the double's
    // "itemInfo" brings the own row, the peer is told.
    UserVO* user = World::getInstance()->getUserVO();
    const int startMoney = user->getMoney();
    std::string ownMorok;
    for (const auto& [id, item] : user->getBag().getItems())
        if (item.getItemTplId() == 11) ownMorok = id;
    ASSERT_FALSE(ownMorok.empty());
    const int ownMorokBefore = user->getBag().findItem(ownMorok)->getPlace("bag");
    const auto mine = dialog->getMyFrame();
    mine->requestAddItem(*user->getBag().findItem(ownMorok), 1);
    ASSERT_TRUE(ticksUntil([&] { return mine->findRow(ownMorok) != nullptr; }));
    EXPECT_EQ(mine->findRow(ownMorok)->getCount(), 1);
    ASSERT_TRUE(peer.waitFor("tradeOppItemInfo"));

    // 4. The player offers 150: "tradeSetMoney" reaches the double and the peer.
    mine->getMoneyInput()->setMoney(150, false);
    mine->onMoneyEntered();
    const int ownTax = mine->getTax();
    EXPECT_EQ(ownTax, 2);  // floor(150 x 0.01 + 9 x 0.06)
    ASSERT_TRUE(ticksUntil([&] { return commandLines("tradeSetMoney").size() == 2; }));  // the peer's, then ours
    ASSERT_TRUE(peer.waitFor("tradeOppMoney", 10s, [](const core::Amf& e) { return e.get("amount").toInt() == 150; }));

    // 5. The peer confirms: the status turns to agreed; "Согласен" exchanges at the double.
    called(peer, "tradeConfirm", args({}));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ticksUntil([&] { return opp->isAgreed(); }));
    EXPECT_EQ(opp->getStatusLabel()->getText(), "Игрок согласен на сделку");
    ASSERT_TRUE(mine->getAgreeButton());
    mine->onWidgetEvent(mine->getAgreeButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_TRUE(ticksUntil([&] { return !dialog->isOpen(); }));
    // The peer's tax: floor(300 x 0.01 + 18 x 0.06) = 4.
    ASSERT_TRUE(ticksUntil([&] { return user->getMoney() == startMoney - 150 - ownTax + 300; }));
    ASSERT_TRUE(ticksUntil([&] {
        const ItemData* stack = user->getBag().findItem(ownMorok);
        return stack && stack->getPlace("bag") == ownMorokBefore - 1 + 2;
    }));
    EXPECT_TRUE(commandLines("tradeCancel").empty());

    // 6. A second trade: the player agrees, the peer changes its money: the own half shows
    // "Закрыть" and "Согласен" again and the opponent has not agreed.
    called(peer, "tradeStart", args({{"nick", kPlayerNick}}));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ticksUntil([&] { return requests().size() == 1; }));
    requests()[0]->onWidgetEvent(requests()[0]->getAcceptButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    tick();
    ASSERT_TRUE(dialog->isOpen());
    mine->requestAddItem(*user->getBag().findItem(ownMorok), 1);
    ASSERT_TRUE(ticksUntil([&] { return mine->findRow(ownMorok) != nullptr; }));
    const std::size_t confirmsBefore = commandLines("tradeConfirm").size();
    mine->onWidgetEvent(mine->getAgreeButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_TRUE(mine->isAgreed());
    // The peer changes its money only once the double holds the player's agreement.
    ASSERT_TRUE(ticksUntil([&] { return commandLines("tradeConfirm").size() == confirmsBefore + 1; }));
    called(peer, "tradeSetMoney", args({{"amount", 10}}));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ticksUntil([&] { return !mine->isAgreed(); }));
    EXPECT_TRUE(mine->getAgreeButton() && mine->getCloseButton());
    EXPECT_EQ(opp->getStatusLabel()->getText(), "Игрок ещё не согласен на сделку");
    called(peer, "tradeConfirm", args({}));
    for (int i = 0; i < 20; ++i) tick();
    EXPECT_TRUE(dialog->isOpen());

    // 7. Closing the window cancels the trade once; the peer is told it closed; the offered unit
    // is back in the bag.
    const int heldBefore = user->getBag().findItem(ownMorok)->getPlace("bag");
    dialog->close();
    ASSERT_TRUE(ticksUntil([&] { return commandLines("tradeCancel").size() == 1; }));
    EXPECT_TRUE(peer.waitFor("tradeClose"));
    ASSERT_TRUE(ticksUntil([&] { return user->getBag().findItem(ownMorok)->getPlace("bag") == heldBefore + 1; }));
    for (int i = 0; i < 20; ++i) tick();
    EXPECT_FALSE(dialog->isOpen());
    EXPECT_EQ(commandLines("tradeCancel").size(), 1u);
    EXPECT_TRUE(errorLines().empty()) << testing::PrintToString(errorLines());
}

}  // namespace
}  // namespace trade_e2e
}  // namespace qm::test
