// Friendship offers and party invitations of two other players against the development server:
// the notification list shows each offer, its close button declines at the double, "Дружить"
// makes friends, "Состав группы" pops up the inviter's party and "Согласиться" joins it. Every
// answer is decided by the double.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIPopupManager.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/notifications/NotificationKinds.h"
#include "tests/e2e/EndToEndGLFixture.h"
#include "tests/support/PeerPlayer.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace notifications_e2e {
namespace {

namespace R = Modules::Notifications::Request;

constexpr const char* kPlayerNick = "Приглашённый";
constexpr const char* kNickA = "Вестница";
constexpr const char* kNickB = "Гонец";

core::Amf withNick(const std::string& nick) {
    core::Amf args(core::AmfKind::Array);
    args["nick"] = nick;
    return args;
}

class NotificationsEndToEnd : public EndToEndWithGL {
protected:
    NotificationsEndToEnd() : EndToEndWithGL("notifications") {}

    std::shared_ptr<MainGUI> gui() const { return World::getInstance()->getMainGUI(); }
    /// A reply to a request of the client's own ("getUserPubData"): every event the double sent
    /// the client before it has been handled once the reply has.
    bool caughtUp() {
        const int seq = ScriptClient::getUserPubData(kPlayerNick);
        if (seq <= 0) return false;
        return ticksUntil([&] {
            for (const auto& params : pubData.of(BusEvent::kUserPubData))
                if (boost::any_cast<int>(params.at("seq")) == seq) return true;
            return false;
        });
    }

    template <class Kind>
    std::vector<std::shared_ptr<Kind>> items() const {
        std::vector<std::shared_ptr<Kind>> out;
        if (auto list = gui()->getNotifications())
            for (const auto& child : list->getChildren())
                if (auto item = std::dynamic_pointer_cast<Kind>(child)) out.push_back(item);
        return out;
    }
    bool listed(const std::shared_ptr<Gui::Notification::Item::Frame>& item) const {
        for (const auto& child : gui()->getNotifications()->getChildren())
            if (child == item) return true;
        return false;
    }
    /// A click on the widget as the item receives it, then a frame.
    void press(R::ItemFrame& item, GUIWidget* widget, int eventId = 0) {
        ASSERT_TRUE(widget);
        item.onWidgetEvent(widget, eventId, GUIWidget::kUiClicked, UiEventPoint{});
        tick();
    }
    static std::shared_ptr<GUIFrame> textRow(R::ItemFrame& item) {
        return std::dynamic_pointer_cast<GUIFrame>(item.getContent()->getChildren().at(0));
    }
    static std::shared_ptr<GUIChatUser> requesterLine(R::ItemFrame& item) {
        return std::dynamic_pointer_cast<GUIChatUser>(textRow(item)->getChildren().at(0));
    }
    static std::string text(R::ItemFrame& item) {
        auto view = std::dynamic_pointer_cast<GUICustomRichTextView>(textRow(item)->getChildren().at(1));
        return view ? view->getText() : std::string();
    }
    /// The button's caption: its labels' texts joined by blanks.
    static std::string caption(const std::shared_ptr<GUIWidget>& button) {
        std::string out;
        std::function<void(const cocos2d::CCNode&)> collect = [&](const cocos2d::CCNode& node) {
            for (const auto& child : node.getChildren()) {
                if (const auto* label = dynamic_cast<const GUILabel*>(child.get()))
                    out += (out.empty() ? "" : " ") + label->getStoredText();
                collect(*child);
            }
        };
        if (button) collect(*button);
        return out;
    }
    /// The double logged the command with the outcome and, when given, the words.
    bool logged(const std::string& cmd, const std::string& outcome, const std::string& words = {}) {
        return ticksUntil([&] {
            for (const std::string& line : server.lines())
                if (line.rfind("cmd " + cmd + " seq ", 0) == 0 && line.find(" " + outcome + " ") != std::string::npos &&
                    line.find(words) != std::string::npos)
                    return true;
            return false;
        });
    }
    std::vector<std::string> errorLines() const {
        std::vector<std::string> out;
        for (const std::string& line : server.lines())
            if (line.rfind("cmd ", 0) == 0 && line.find(" error ") != std::string::npos) out.push_back(line);
        return out;
    }
    std::vector<std::shared_ptr<Gui::Popup>> openPopups() const {
        std::vector<std::shared_ptr<Gui::Popup>> out;
        for (const auto& child : gui()->getPopupManager()->getChildren())
            if (auto popup = std::dynamic_pointer_cast<Gui::Popup>(child))
                if (popup->isOpen() && popup->getContent()) out.push_back(popup);
        return out;
    }
    BusRecorder pubData{BusEvent::kUserPubData};
    static void called(PeerPlayer& peer, const std::string& cmd, const std::string& nick) {
        const auto reply = peer.call(cmd, withNick(nick));
        ASSERT_TRUE(reply && reply->get("status").toBool()) << cmd << " " << (reply ? reply->dump() : "");
    }
};

TEST_F(NotificationsEndToEnd, FriendshipAndPartyOffersAreAnsweredAtTheDouble) {
    PeerPlayer a(server);
    PeerPlayer b(server);
    ASSERT_TRUE(a.signUp("notices-a@example.org", kNickA)) << a.lastError().dump();
    ASSERT_TRUE(b.signUp("notices-b@example.org", kNickB)) << b.lastError().dump();
    enterAsNewPlayer("notices@example.org", "notices-pass-3", kPlayerNick);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(a.enter());
    ASSERT_TRUE(b.enter());
    UserVO* user = World::getInstance()->getUserVO();
    ASSERT_TRUE(gui()->getNotifications());

    // 1. A offers friendship: A's line, the text and "Дружить"; the close button declines.
    called(a, "sendFriendRequest", kPlayerNick);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ticksUntil([&] { return items<R::Friend::ItemFrame>().size() == 1; }));
    auto offer = items<R::Friend::ItemFrame>()[0];
    EXPECT_EQ(offer->getKey(), kNickA);
    ASSERT_TRUE(requesterLine(*offer));
    EXPECT_EQ(requesterLine(*offer)->getUser().m_fields.getString(2), kNickA);
    EXPECT_EQ(text(*offer), "предлагает дружбу");
    EXPECT_EQ(caption(offer->getAcceptButton()), "Дружить");
    press(*offer, offer->getCloseButton().get());
    EXPECT_FALSE(listed(offer));
    EXPECT_TRUE(logged("declineFriendRequest", "ok", std::string("from ") + kNickA + " declined"))
        << testing::PrintToString(server.lines());

    // 2. A again: a click on A's line asks for A's profile and leaves the item; "Дружить" makes
    // the two friends.
    called(a, "sendFriendRequest", kPlayerNick);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ticksUntil([&] { return items<R::Friend::ItemFrame>().size() == 1; }));
    offer = items<R::Friend::ItemFrame>()[0];
    press(*offer, requesterLine(*offer).get(), R::Detail::kRequesterEventId);
    EXPECT_TRUE(logged("getUserFullPubData", "ok", std::string("of ") + kNickA));
    EXPECT_TRUE(listed(offer));
    press(*offer, offer->getAcceptButton().get());
    EXPECT_FALSE(listed(offer));
    EXPECT_TRUE(logged("acceptFriendRequest", "ok"));
    EXPECT_TRUE(ticksUntil([&] {
        for (const BaseUser& f : user->getFriends())
            if (f.m_fields.getString(2) == kNickA) return true;
        return false;
    }));
    EXPECT_TRUE(a.waitFor("friendInfo"));

    // 3. B makes a party and invites the player twice: one item; its close button declines, and
    // a later accept sent by hand is refused.
    called(b, "sendPartyRequest", kNickB);
    if (HasFatalFailure()) return;
    called(b, "sendPartyRequest", kPlayerNick);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ticksUntil([&] { return items<R::Party::ItemFrame>().size() == 1; }));
    called(b, "sendPartyRequest", kPlayerNick);
    if (HasFatalFailure()) return;
    // The repeated invitation has reached the client before the count is read.
    ASSERT_TRUE(caughtUp()) << testing::PrintToString(server.lines());
    ASSERT_EQ(items<R::Party::ItemFrame>().size(), 1u);
    auto partyB = items<R::Party::ItemFrame>()[0];
    const std::string idB = partyB->getKey();
    EXPECT_EQ(idB.rfind("party-", 0), 0u);
    EXPECT_EQ(partyB->getInviter().m_fields.getString(2), kNickB);
    press(*partyB, partyB->getCloseButton().get());
    EXPECT_TRUE(logged("declinePartyRequest", "ok", "group " + idB + " declined"));
    const int late = ScriptClient::acceptPartyRequest(idB);
    EXPECT_TRUE(answered("acceptPartyRequest", late, false));
    // The command layer shows the refusal of that hand-made accept.
    EXPECT_TRUE(ticksUntil([&] { return !alerts.empty(); }));
    EXPECT_EQ(alerts, (std::vector<std::string>{"Информация: \"Приглашение недействительно\""}));
    alerts.clear();

    // 4. A makes a party and invites the player: "Состав группы" left of "Согласиться" shows A
    // at the button and hides again; "Согласиться" joins A's party.
    called(a, "sendPartyRequest", kNickA);
    if (HasFatalFailure()) return;
    called(a, "sendPartyRequest", kPlayerNick);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ticksUntil([&] { return items<R::Party::ItemFrame>().size() == 1; }));
    auto partyA = items<R::Party::ItemFrame>()[0];
    const std::string idA = partyA->getKey();
    EXPECT_NE(idA, idB);
    auto members = partyA->getExtraButton();
    ASSERT_TRUE(members);
    EXPECT_EQ(caption(members), "Состав группы");
    EXPECT_EQ(caption(partyA->getAcceptButton()), "Согласиться");
    EXPECT_LT(members->getX(), partyA->getAcceptButton()->getX());
    press(*partyA, members.get());
    auto popups = openPopups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->getAnchor(), members);
    auto list = std::dynamic_pointer_cast<GUIChatUsersList>(popups[0]->getContent());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->getUsers().size(), 1u);
    EXPECT_EQ(list->getUsers()[0].m_fields.getString(2), kNickA);
    press(*partyA, members.get());
    EXPECT_TRUE(openPopups().empty());
    EXPECT_TRUE(listed(partyA));
    press(*partyA, partyA->getAcceptButton().get());
    EXPECT_FALSE(listed(partyA));
    EXPECT_TRUE(logged("acceptPartyRequest", "ok", "group " + idA + " joined"));
    EXPECT_TRUE(ticksUntil([&] { return user->getParty().getId() == idA; }));

    // 5. The refused hand-made accept is the only refusal; no other alert.
    const std::vector<std::string> errors = errorLines();
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_EQ(errors[0].rfind("cmd acceptPartyRequest seq " + std::to_string(late) + " error", 0), 0u);
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
}

}  // namespace
}  // namespace notifications_e2e
}  // namespace qm::test
