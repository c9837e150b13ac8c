// Gifts against the development server: the user menu's "Подарок" opens the gifts window on the
// sweets with the peer's nick; a chosen gift goes out as "gift", the double takes its price and
// the peer receives it; the client's own nick is refused before anything is sent; run with
// --clan_role=member, a clan gift goes to the double's clan.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/content/GiftFacts.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/textures/CCImage.h"
#include "game/script/ScriptClient.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/chat/UserMenuActions.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/service/gifts/GUIGiftPanel.h"
#include "modules/service/gifts/GUIGiftsList.h"
#include "modules/service/gifts/GUIGiftsWindow.h"
#include "records/UserRecords.h"
#include "tests/e2e/EndToEndGLFixture.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/PeerPlayer.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace gifts_e2e {
namespace {

namespace dc = qm::devcontent;

// The two nicks have to differ, because the second half of the first test types this one as the
// recipient to provoke the refusal.
constexpr const char* kGiverNick = "Даритель";
// The expected server line and the expected alert spell this nick out literally, so changing the
// constant alone breaks both checks.
constexpr const char* kReceiverNick = "Получатель";
// Key of the gift entry in the map that UserMenuActions::buildEntries returns; runAction takes the
// same number.
constexpr int kGiftUserMenuEntry = 152;

// Shared by the peer test and the clan test. The helpers judge a gift from two sides: the server's
// log lines show what arrived there, and the alerts show what the client told its player.
class GiftsEndToEnd : public EndToEndOnScreen {
protected:
    GiftsEndToEnd() : EndToEndOnScreen("gifts") {}
    std::shared_ptr<MainGUI> gui() const { return World::getInstance()->getMainGUI(); }
    /// The main screen drawn into a picture beside the test log.
    void shoot(const std::string& name) {
        // These 45 ticks let the effects of the last action reach the screen before it is drawn.
        // They also advance the game, so anything that must be read in its earlier state has to be
        // read before calling shoot.
        for (int i = 0; i < 45; ++i) tick();
        auto rt = cocos2d::CCRenderTexture::create("", kWidth, kHeight, false);
        // A failed ASSERT leaves only this helper, not the test that called it; callers that must
        // stop check HasFatalFailure afterwards.
        ASSERT_TRUE(rt);
        gui()->renderContentTo(rt, cocos2d::CCRect(0.f, 0.f, kWidth, kHeight));
        auto image = std::make_shared<cocos2d::CCImage>();
        ASSERT_TRUE(rt->readToImage(image, 0, 0, 0, 0));
        EXPECT_TRUE(savePicture("gifts_" + name + ".png", *image));
    }
    /// The double's log lines of "gift".
    std::vector<std::string> giftLines() const {
        // Rebuilt from the whole log on every call, so the size counts the gifts of the entire
        // test. Only the prefix is compared, which means a refused gift is listed too and the
        // caller has to look for " ok " itself.
        std::vector<std::string> out;
        for (const std::string& line : server.lines())
            if (line.rfind("cmd gift seq ", 0) == 0) out.push_back(line);
        return out;
    }
    // Collects failures of any command, not only "gift", so an empty result says that no command
    // line in the log so far carries " error ".
    std::vector<std::string> errorLines() const {
        std::vector<std::string> out;
        for (const std::string& line : server.lines())
            if (line.rfind("cmd ", 0) == 0 && line.find(" error ") != std::string::npos) out.push_back(line);
        return out;
    }
    // The whole text must match, not a part of it. Alerts accumulate, so a step that wants only
    // its own has to clear the list first.
    bool alerted(const std::string& text) const {
        return std::find(alerts.begin(), alerts.end(), text) != alerts.end();
    }
    /// The public record of the nick through "getUserPubData".
    BaseUser publicRecord(const std::string& nick) {
        // The returned number ties the answer to this request: replies are searched for the same
        // "seq", so a record that arrived for another request is not picked up by mistake.
        const int seq = ScriptClient::getUserPubData(nick);
        // EXPECT is used because gtest's ASSERT macros can't stand in a function that returns a
        // value. After a timeout the test is marked failed, yet a default BaseUser still comes
        // back to the caller.
        EXPECT_GT(seq, 0);
        BaseUser record;
        EXPECT_TRUE(ticksUntil([&] {
            for (const auto& params : replies.of(BusEvent::kUserPubData))
                if (boost::any_cast<int>(params.at("seq")) == seq) {
                    record = boost::any_cast<BaseUser>(params.at("user"));
                    return true;
                }
            return false;
        }));
        return record;
    }
    /// Presses the cell of the template in the window's list and then "Отправить".
    void chooseAndSend(GUIGiftsWindow& window, int giftTplId, const char* shot = nullptr) {
        // Cells carry their gift template id as the tag. The pointer stays null when the list
        // doesn't show the template, and the next check then ends the helper before the null is
        // used.
        std::shared_ptr<GUIGiftsRoomCell> cell;
        for (const auto& c : window.getList()->getCells())
            if (c->getTag() == giftTplId) cell = c;
        ASSERT_TRUE(cell) << giftTplId;
        // The click is handed straight to the list's handler with the cell event id, so no screen
        // position or hit test is involved.
        window.getList()->onWidgetEvent(cell.get(), GUIGiftsList::kCellEventId, GUIWidget::kUiClicked, UiEventPoint{});
        // The panel must have taken over the chosen template before the send button is pressed;
        // otherwise the send could go out with the previous choice.
        ASSERT_TRUE(ticksUntil([&] { return window.getPanel()->getGiftTplId() == giftTplId; }));
        if (shot) shoot(shot);
        const auto& panel = window.getPanel();
        panel->onWidgetEvent(panel->getSendButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    }

    // A member of the fixture, so it exists before publicRecord sends its first request.
    BusRecorder replies{BusEvent::kUserPubData};
};

TEST_F(GiftsEndToEnd, AGiftFromTheUserMenuReachesThePeer) {
    PeerPlayer peer(server);
    // The peer is registered and in the game before the client enters, since the client asks for
    // the peer's public record by nick and the peer must be there to receive "addGift".
    ASSERT_TRUE(peer.signUp("gift-peer@example.org", kReceiverNick)) << peer.lastError().dump();
    ASSERT_TRUE(peer.enter());
    enterAsNewPlayer("giver@example.org", "gift-pass-5", kGiverNick);
    // enterAsNewPlayer can fail fatally inside itself; without this return the test would go on
    // without a player.
    if (HasFatalFailure()) return;
    UserVO* user = World::getInstance()->getUserVO();
    const auto window = gui()->getGiftsWindow();
    ASSERT_TRUE(window);

    // 1. "Подарок" on the peer: the window opens on the sweets with the peer's nick.
    const BaseUser record = publicRecord(kReceiverNick);
    // The entry has to be offered for this record first; runAction below is called by number and
    // wouldn't show that the menu contains it.
    ASSERT_TRUE(UserMenuActions::buildEntries(record, nullptr).count(kGiftUserMenuEntry));
    UserMenuActions::runAction(kGiftUserMenuEntry, record);
    ASSERT_TRUE(ticksUntil([&] { return window->isOpen(); }));
    EXPECT_EQ(window->getName(), "giftsWindow");
    EXPECT_EQ(window->getSelectedType(), dc::kSweetsGiftTypeId);
    EXPECT_EQ(window->getTypeTitle()->getStoredText(), "Сладости");
    EXPECT_EQ(window->getPanel()->getRecipientEdit()->getText(), kReceiverNick);
    // The sweets in gift order: the rose, the two pastilas by title, the honey cake.
    std::vector<int> shown;
    // Comparing whole vectors checks order and completeness together: a swapped, missing or
    // additional cell fails.
    for (const auto& cell : window->getList()->getCells()) shown.push_back(cell->getTag());
    EXPECT_EQ(shown, (std::vector<int>{dc::kChocolateRoseGiftTplId, dc::kCherryPastilaGiftTplId,
                                       dc::kApplePastilaGiftTplId, dc::kHoneyCakeGiftTplId}));
    // Read before the send, so that the price can be checked as an exact difference.
    const int moneyBefore = user->getMoney();
    chooseAndSend(*window, dc::kApplePastilaGiftTplId, "chosen");
    if (HasFatalFailure()) return;
    // Waits for any gift line, successful or not, so a refusal is reported at once with its text
    // by the next check instead of as a timeout.
    ASSERT_TRUE(ticksUntil([&] { return !giftLines().empty(); })) << testing::PrintToString(server.lines());
    shoot("sent");
    EXPECT_NE(giftLines()[0].find(" ok "), std::string::npos) << giftLines()[0];
    // "ok" must follow the nick directly, so any further field logged between them breaks the
    // match.
    EXPECT_NE(giftLines()[0].find("tpl " + std::to_string(dc::kApplePastilaGiftTplId) + " to Получатель ok"),
              std::string::npos)
        << giftLines()[0] << ": no note and no anonym";
    ASSERT_TRUE(ticksUntil([&] { return alerted("Подарок: Подарок Яблочная пастила отправлен пользователю Получатель"); }))
        << testing::PrintToString(alerts);
    const auto added = peer.waitFor("addGift");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->get("author").toString(), kGiverNick);
    EXPECT_EQ(added->get("giftTplId").toInt(), dc::kApplePastilaGiftTplId);
    // The new balance may arrive later than the alert, hence a wait. With 100 before the gift, it
    // ends at 85.
    EXPECT_TRUE(ticksUntil([&] { return user->getMoney() == moneyBefore - 15; })) << user->getMoney();

    // 2. The client's own nick: refused at once, nothing reaches the double.
    alerts.clear();
    // Only the recipient changes here; no cell is pressed again between the first send and this
    // one.
    window->getPanel()->getRecipientEdit()->setText(kGiverNick);
    const auto& panel = window->getPanel();
    panel->onWidgetEvent(panel->getSendButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    // Something that must not happen can't be waited for, so 30 ticks give a wrongly sent gift
    // time to show up in the log.
    for (int i = 0; i < 30; ++i) tick();
    EXPECT_TRUE(alerted("Покупка подарка: Отправлять подарок себе нельзя")) << testing::PrintToString(alerts);
    // The single line is the gift from the first part.
    EXPECT_EQ(giftLines().size(), 1u);
    EXPECT_TRUE(errorLines().empty()) << testing::PrintToString(errorLines());
}

class ClanGiftsEndToEnd : public GiftsEndToEnd {
protected:
    std::vector<std::string> extraServerArguments() const override { return {"--clan_role=member"}; }
};

TEST_F(ClanGiftsEndToEnd, AClanGiftGoesToTheClan) {
    enterAsNewPlayer("clan-giver@example.org", "gift-pass-6", kGiverNick);
    if (HasFatalFailure()) return;
    UserVO* user = World::getInstance()->getUserVO();
    const auto window = gui()->getGiftsWindow();
    ASSERT_TRUE(window);
    // Opened directly with the clan's title instead of through the user menu; the checks below
    // expect the clan type and the clan caption from this call.
    gui()->openGiftsWindow(dc::kDevClanTitle, true);
    ASSERT_TRUE(ticksUntil([&] { return window->isOpen(); }));
    EXPECT_EQ(window->getSelectedType(), dc::kClanGiftTypeId) << "the clan type although it is not first";
    const int moneyBefore = user->getMoney();
    chooseAndSend(*window, dc::kClanBannerGiftTplId);
    if (HasFatalFailure()) return;
    EXPECT_EQ(window->getPanel()->getRecipientCaption()->getStoredText(), "Название клана:");
    shoot("clan");
    ASSERT_TRUE(ticksUntil([&] { return !giftLines().empty(); })) << testing::PrintToString(server.lines());
    EXPECT_NE(giftLines()[0].find(" ok "), std::string::npos) << giftLines()[0];
    ASSERT_TRUE(ticksUntil([&] {
        return alerted(std::string("Подарок: Подарок Клановое знамя отправлен клану ") + dc::kDevClanTitle);
    })) << testing::PrintToString(alerts);
    // The banner costs 100: a balance of 1000 has to become 900.
    EXPECT_TRUE(ticksUntil([&] { return user->getMoney() == moneyBefore - 100; })) << user->getMoney();
    EXPECT_TRUE(errorLines().empty()) << testing::PrintToString(errorLines());
}

}  // namespace
}  // namespace gifts_e2e
}  // namespace qm::test
