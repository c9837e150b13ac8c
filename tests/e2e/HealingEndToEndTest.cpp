// Healing between two players against the development server run with --injured: the client
// heals the peer from the user menu ("healInfo", the healer dialog, "healRequest" received by the
// peer), then accepts the peer's offer through the notification and the heal request window
// ("acceptHealRequest"): the money moves by the double's rule and the injury is gone.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/textures/CCImage.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIMoney.h"
#include "modules/chat/UserMenuActions.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/notifications/SocialRequests.h"
#include "modules/service/healing/GUIHealRequested.h"
#include "modules/service/healing/GUIHealerDialog.h"
#include "modules/service/healing/InjuryCheckBox.h"
#include "gui/richtext/GUIRichTextView.h"
#include "records/UserRecords.h"
#include "tests/e2e/EndToEndGLFixture.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/PeerPlayer.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace healing_e2e {
namespace {

using HealRequest = Modules::Notifications::Request::Heal::ItemFrame;

// The client's own nick. In the second part the roles turn round, and the peer names it as the
// patient.
constexpr const char* kHealerNick = "Знахарь";
constexpr const char* kPeerNick = "Травник";
constexpr int kInjuryBuffId = 96010;  // the --injured character's injury buff
// Key of the heal entry in the user menu's map, used both to check that it is offered and to run
// it.
constexpr int kHealUserMenuEntry = 150;

// Builds an AMF array with string keys, the form in which the peer's call below passes its
// arguments.
core::Amf healArgs(std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf out(core::AmfKind::Array);
    for (const auto& [key, value] : members) out[key] = value;
    return out;
}

// Walks the tree depth-first and appends to the vector without clearing it. The starting node's
// own text is not collected, only that of its descendants.
void healTexts(const cocos2d::CCNode& node, std::vector<std::string>& out) {
    for (const auto& child : node.getChildren()) {
        if (auto* view = dynamic_cast<GUIRichTextView*>(child.get())) out.push_back(view->getText());
        healTexts(*child, out);
    }
}

// A view's complete text must be equal, markup included: "{MONEY 108,1}" isn't found inside a
// longer text.
bool hasText(const cocos2d::CCNode& node, const std::string& text) {
    std::vector<std::string> texts;
    healTexts(node, texts);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Both players live on one server started with --injured, so each can be the other's patient. The
// client's side is driven through its windows, the peer's through direct calls.
class HealingEndToEnd : public EndToEndOnScreen {
protected:
    HealingEndToEnd() : EndToEndOnScreen("healing") {}
    std::vector<std::string> extraServerArguments() const override { return {"--injured"}; }

    /// The main screen drawn into a picture beside the test log.
    void shoot(const std::string& name) {
        // Gives the windows 45 ticks to settle before the picture is drawn; the game moves on
        // during that time.
        for (int i = 0; i < 45; ++i) tick();
        auto rt = cocos2d::CCRenderTexture::create("", kWidth, kHeight, false);
        ASSERT_TRUE(rt);
        gui()->renderContentTo(rt, cocos2d::CCRect(0.f, 0.f, kWidth, kHeight));
        auto image = std::make_shared<cocos2d::CCImage>();
        ASSERT_TRUE(rt->readToImage(image, 0, 0, 0, 0));
        EXPECT_TRUE(savePicture("healing_" + name + ".png", *image));
    }
    std::shared_ptr<MainGUI> gui() const { return World::getInstance()->getMainGUI(); }
    /// The double's log lines of the command that it served.
    std::vector<std::string> servedLines(const std::string& cmd) const {
        // Refused commands are left out, so waiting for a line here means waiting for success. A
        // refusal ends in a timeout, and the log printed by some of the waits shows why.
        std::vector<std::string> out;
        for (const std::string& line : server.lines())
            if (line.rfind("cmd " + cmd + " seq ", 0) == 0 && line.find(" ok") != std::string::npos)
                out.push_back(line);
        return out;
    }
    // The counterpart of servedLines: failures of any command, over the whole log so far.
    std::vector<std::string> errorLines() const {
        std::vector<std::string> out;
        for (const std::string& line : server.lines())
            if (line.rfind("cmd ", 0) == 0 && line.find(" error ") != std::string::npos) out.push_back(line);
        return out;
    }
    // Other kinds of notification are skipped by the cast, and a main screen without a
    // notification list gives an empty result.
    std::vector<std::shared_ptr<HealRequest>> requests() const {
        std::vector<std::shared_ptr<HealRequest>> out;
        if (auto list = gui()->getNotifications())
            for (const auto& child : list->getChildren())
                if (auto item = std::dynamic_pointer_cast<HealRequest>(child)) out.push_back(item);
        return out;
    }
    /// The public record of the nick through "getUserPubData" (bus 215 of its number).
    BaseUser publicRecord(const std::string& nick) {
        // The number returned here picks the right answer out of all recorded replies.
        const int seq = ScriptClient::getUserPubData(nick);
        EXPECT_GT(seq, 0);
        BaseUser record;
        const bool arrived = ticksUntil([&] {
            for (const auto& params : replies.of(BusEvent::kUserPubData))
                if (boost::any_cast<int>(params.at("seq")) == seq) {
                    record = boost::any_cast<BaseUser>(params.at("user"));
                    return true;
                }
            return false;
        });
        // Not fatal, since the function has to return a value; on a timeout the caller gets a
        // default record and the test is already marked failed.
        EXPECT_TRUE(arrived);
        return record;
    }
    // Sends the click to the window's own handler with the button as its source. The null check
    // leaves only this helper, so a missing button also shows up in the wait that follows.
    static void press(GUIWidget& window, const std::shared_ptr<GUIWidget>& button) {
        ASSERT_TRUE(button);
        window.onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    }

    BusRecorder replies{BusEvent::kUserPubData};
};

TEST_F(HealingEndToEnd, TheClientHealsThePeerAndAcceptsThePeersHeal) {
    PeerPlayer peer(server);
    // The peer must exist and be in the game before the client asks for its record and later
    // offers it a heal.
    ASSERT_TRUE(peer.signUp("heal-peer@example.org", kPeerNick)) << peer.lastError().dump();
    ASSERT_TRUE(peer.enter());
    enterAsNewPlayer("healer@example.org", "heal-pass-5", kHealerNick);
    if (HasFatalFailure()) return;
    UserVO* user = World::getInstance()->getUserVO();
    // A precondition of the second part: without an injury of its own the client would have
    // nothing for the peer to heal.
    ASSERT_TRUE(user->getBuffs().count(kInjuryBuffId));
    const auto dialog = gui()->getHealerDialog();
    ASSERT_TRUE(dialog);

    // 1. The user menu on the peer's injured record: "Лечить" asks the double and opens the dialog
    // with the one selected row, the two sums, the asked midpoint and no profit.
    const BaseUser record = publicRecord(kPeerNick);
    ASSERT_TRUE(UserMenuActions::buildEntries(record, nullptr).count(kHealUserMenuEntry));
    UserMenuActions::runAction(kHealUserMenuEntry, record);
    // Two separate steps: first the server serves "healInfo", then the client opens the dialog.
    ASSERT_TRUE(ticksUntil([&] { return !servedLines("healInfo").empty(); }))
        << testing::PrintToString(server.lines());
    ASSERT_TRUE(ticksUntil([&] { return dialog->isOpen(); }));
    // Fatal, because the lines below dereference begin() and need an entry to be there.
    ASSERT_EQ(dialog->getEntries().size(), 1u);
    EXPECT_TRUE(dialog->getEntries().begin()->second.row->isChecked());
    EXPECT_TRUE(hasText(*dialog->getCostsSection(), "{MONEY 108,1}"));
    EXPECT_TRUE(hasText(*dialog->getCostsSection(), "{MONEY 45,1}"));
    ASSERT_TRUE(dialog->getRequestedSum());
    // The midpoint of the two sums in whole money: (108 + 45) / 2 is 76.5, which gives 76.
    EXPECT_EQ(dialog->getRequestedSum()->getMoney(), 76);
    EXPECT_EQ(dialog->getProfit(), 0);
    // Taken while the dialog is still open, to compare with the injury id that the server logs for
    // the offer.
    const int peerBuffId = dialog->getEntries().begin()->second.injury.getId();
    shoot("healer_dialog");

    // "Предложить лечение": the double keeps the offer and the peer is told.
    press(*dialog, dialog->getOfferButton());
    ASSERT_TRUE(ticksUntil([&] { return !servedLines("healRequest").empty(); }));
    // The brackets around the id show that the offer names exactly this one injury, at the sum the
    // dialog proposed.
    EXPECT_NE(servedLines("healRequest")[0].find("injuries [" + std::to_string(peerBuffId) + "] cost 76"),
              std::string::npos)
        << servedLines("healRequest")[0];
    EXPECT_FALSE(dialog->isOpen());
    const auto offered = peer.waitFor("healRequested");
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->get("cost").toInt(), 76);
    EXPECT_EQ(offered->get("healer").get("nick").toString(), kHealerNick);

    // 2. The peer offers the client a heal for 50: the notification, its accept opens the window.
    const int moneyBefore = user->getMoney();
    const int peerMoneyBefore = peer.userInfo().get("money").get("1").toInt();
    // A list with one element, the client's own injury. The ids go as a list even when there is
    // only one.
    core::Amf injuries(core::AmfKind::Array);
    injuries.append(core::Amf(kInjuryBuffId));
    const auto sent =
        peer.call("healRequest", healArgs({{"nick", kHealerNick}, {"injuries", injuries}, {"cost", 50}}));
    ASSERT_TRUE(sent && sent->get("status").toBool()) << (sent ? sent->dump() : "no reply");
    ASSERT_TRUE(ticksUntil([&] { return requests().size() == 1; }));
    // Holding the item by shared pointer keeps it alive through the click, even if accepting
    // removes it from the list.
    const auto request = requests()[0];
    request->onWidgetEvent(request->getAcceptButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    const auto window = gui()->getHealRequested();
    ASSERT_TRUE(ticksUntil([&] { return window->isOpen(); }));
    EXPECT_EQ(window->getName(), "healRequestedWindow");
    EXPECT_EQ(window->healerNick(), kPeerNick);
    // The window sets the player's own price of 108 against the 50 the peer asked for.
    EXPECT_TRUE(hasText(*window->getPrices(), "Самому можно излечиться за:{MONEY 108}"));
    EXPECT_TRUE(hasText(*window->getPrices(), "Лекарь предлагает излечиться за:{MONEY 50}"));
    shoot("heal_request");

    // "Согласиться": the double heals and moves the money.
    press(*window, window->getAcceptButton());
    ASSERT_TRUE(ticksUntil([&] { return !servedLines("acceptHealRequest").empty(); }));
    EXPECT_FALSE(window->isOpen());
    // Both effects must hold at the same moment, in whichever order they arrive. With 500 before
    // the heal, the wait ends at 450 with the injury buff gone.
    ASSERT_TRUE(ticksUntil([&] {
        return user->getMoney() == moneyBefore - 50 && !user->getBuffs().count(kInjuryBuffId);
    })) << user->getMoney();
    // The peer gets the 50, less 5 and less the 108 shown above as the price of healing oneself:
    // 1000 becomes 937.
    const int peerAfter = peerMoneyBefore + 50 - 5 - 108;
    // The predicate skips "userInfo" events with another balance and waits up to ten seconds for
    // the expected one.
    EXPECT_TRUE(peer.waitFor("userInfo", std::chrono::seconds(10), [peerAfter](const core::Amf& e) {
        return e.get("money").get("1").toInt() == peerAfter;
    }));
    // Closing the window by accepting must not count as a refusal too.
    EXPECT_TRUE(servedLines("declineHealRequest").empty());
    EXPECT_TRUE(errorLines().empty()) << testing::PrintToString(errorLines());
}

}  // namespace
}  // namespace healing_e2e
}  // namespace qm::test
