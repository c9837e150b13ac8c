// A trade offered by another player against the development server: the request in the
// notification list, the window opened by accepting it, the opponent's money and condition, the
// own money offer, and the close that cancels the trade at the double for both.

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
#include "tests/e2e/EndToEndGLFixture.h"
#include "tests/support/PeerPlayer.h"
#include "world/World.h"

namespace qm::test {
namespace {

using TradeRequest = Modules::Notifications::Request::Trade::ItemFrame;

constexpr const char* kPlayerNick = "Меняла";
constexpr const char* kPeerNick = "Купец";

core::Amf args(std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf out(core::AmfKind::Array);
    for (const auto& [key, value] : members) out[key] = value;
    return out;
}

class TradeEndToEnd : public EndToEndWithGL {
protected:
    TradeEndToEnd() : EndToEndWithGL("trade") {}

    void tick() {
        frame();
        if (auto g = gui()) g->updateTree(1.f / 30);
    }
    bool ticksUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
        return pumpUntil([this] { tick(); }, done, limit, std::chrono::milliseconds(2));
    }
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

TEST_F(TradeEndToEnd, ARequestedTradeOpensOffersMoneyAndIsCancelledByClosing) {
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

    // 2. The peer's money and condition: the opponent half shows them, the condition as plain
    // text; the opponent has not agreed.
    called(peer, "tradeSetMoney", args({{"amount", 300}}));
    called(peer, "tradeSetNote", args({{"text", "{item 1} <b>x</b>"}}));
    if (HasFatalFailure()) return;
    const auto opp = dialog->getOppFrame();
    ASSERT_TRUE(ticksUntil([&] {
        return opp->getMoney() == 300 && !dialog->getOppCondition()->getTextBox()->getText().empty();
    }));
    EXPECT_EQ(dialog->getOppCondition()->getTextBox()->getText(), "[item 1] [b]x[/b]");
    EXPECT_FALSE(opp->isAgreed());
    EXPECT_EQ(opp->getStatusLabel()->getText(), "Игрок ещё не согласен на сделку");

    // 4. The player offers 150: "tradeSetMoney" reaches the double and the peer.
    const auto mine = dialog->getMyFrame();
    mine->getMoneyInput()->setMoney(150, false);
    mine->onMoneyEntered();
    EXPECT_EQ(mine->getTax(), 1);  // a hundredth of 150, at least 1
    ASSERT_TRUE(ticksUntil([&] { return commandLines("tradeSetMoney").size() == 2; }));  // the peer's, then ours
    const auto offered = peer.waitFor("tradeOppMoney");
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->get("amount").toInt(), 150);

    // 7. Closing the window cancels the trade once; the peer is told it closed.
    dialog->close();
    ASSERT_TRUE(ticksUntil([&] { return commandLines("tradeCancel").size() == 1; }));
    EXPECT_TRUE(peer.waitFor("tradeClose"));
    for (int i = 0; i < 20; ++i) tick();
    EXPECT_FALSE(dialog->isOpen());
    EXPECT_EQ(commandLines("tradeCancel").size(), 1u);
    EXPECT_TRUE(errorLines().empty()) << testing::PrintToString(errorLines());
}

}  // namespace
}  // namespace qm::test
