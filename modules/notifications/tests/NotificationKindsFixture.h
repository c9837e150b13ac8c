/*
 * Runs real notification items in a main screen put into its world state and lets a test compare
 * what they did as plain strings. A test builds an item with the helpers, clicks it through its
 * own event handler, then reads the sent commands, the recorded window calls and the list's
 * children. Time comes from a field that the server clock function reads at each call, so a test
 * moves the clock by assignment. Setup attaches the recorder after the world state is entered and
 * clears the sent commands last; teardown undoes the shared state before the fixture goes away.
 */
#pragma once
// The fixture of the notification kind tests: the player's model with its main screen in the
// world state (notification list shown, popups, window call recorder), the commands sent, a settable
// server clock and the records the kinds read.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/utils/Hooks.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GUIPopupManager.h"
#include "gui/GUILazySprite.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/main_screen/tests/KeptWorldWindows.h"
#include "modules/notifications/NotificationKinds.h"
#include "protocol/events/FarmEvents.h"
#include "records/Settings.h"
#include "user/ClanVO.h"
#include "user/tests/UserModelFixture.h"

namespace qm::test {

namespace N = Modules::Notifications;
namespace R = Modules::Notifications::Request;
using core::Amf;
using Gui::Notification::Item::Frame;

constexpr double kNow = 1.7e9;

class NotificationKindsTest : public UserModelFixture {
protected:
    /// The window calls, recorded while attached.
    MainScreen::WindowCallRecorder callRecorder;
    // Order matters: the windows to keep are named before the world state is entered, and the
    // recorder is attached after it, so calls made while entering are not recorded.
    void SetUp() override {
        UserModelFixture::SetUp();
        // The windows named first are those the cases open or read: each case makes them anew.
        KeptWorldWindows::start(
            "NotificationKinds", {"GUITradeDialog", "GUIRepairWindow", "GUIStore", "GUITeleportDialog"},
            {"GUIFightWidgets", "GUIGiftsWindow", "GUIPartyLootDialog", "GUILootDistribution"});
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        flush();
        callRecorder.attach();
        setJoinCost(1500);
        // The lambda captures this fixture, so TearDown has to replace it before the object is
        // destroyed. It reads the field at call time, which lets a test change the time after its
        // items exist.
        Utils::setServerTimeFunction([this] { return now; });
        gui->getNotifications()->showRecent();
        // Cleared last, so commands sent during setup do not show up in a test's expectations.
        sent.clear();
    }
    void TearDown() override {
        Utils::setServerTimeFunction(nullptr);
        callRecorder.detach();
        // The world is shared through getInstance(), so the join cost set here would otherwise
        // remain for the next test.
        World::getInstance()->setClanSettings(ClanSettings());
        gui->setState(MainGUI::kStateTornDown);
        KeptWorldWindows::stop("NotificationKinds");
        UserModelFixture::TearDown();
    }
    // The server time in seconds. Items that take an absolute end are given kNow plus an offset,
    // and a test moves time on by assigning kNow plus another.
    double now = kNow;
    static void setJoinCost(double cost) {
        // Replaces the whole settings record: fields other than the cost fall back to their
        // defaults.
        ClanSettings clan;
        clan.m_fields[4] = cost;  // "joinCost"
        World::getInstance()->setClanSettings(std::move(clan));
    }
    template <class Kind, class... Args>
    std::shared_ptr<Kind> add(Args&&... args) {
        // The returned pointer keeps the item alive after the list drops it, so a test can still
        // ask whether a closed item is listed.
        auto item = std::make_shared<Kind>(std::forward<Args>(args)...);
        item->init();
        gui->addNotification(item);
        return item;
    }
    static BaseUser user(const std::string& nick, int id = 5) {
        return BaseUser(object({{"id", id}, {"nick", nick}, {"level", 7}}));
    }
    static N::MembersMap members(std::initializer_list<std::string> nicks) {
        N::MembersMap out;
        // Ids run from 1 in the order given: Ann, Bob, Cid become 1, 2, 3. A test that wants its
        // inviter to match a member passes that id to user().
        int id = 1;
        for (const std::string& nick : nicks) {
            out[id] = user(nick, id);
            ++id;
        }
        return out;
    }
    /// A click on the widget as its item receives it; buttons that run their own action run it.
    static void press(Frame& item, const std::shared_ptr<GUIWidget>& widget) {
        // A failed ASSERT leaves press() alone; the calling test goes on with its next line.
        ASSERT_TRUE(widget);
        auto* button = dynamic_cast<Gui::Button::ClickableTilesetButton*>(widget.get());
        // A button whose action targets something other than the item would not be answered by the
        // item's handler, so its action is called directly.
        if (button && button->getAction() && button->getTarget() != &item) {
            button->getAction()();
            return;
        }
        item.onWidgetEvent(widget.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    }
    bool listed(const std::shared_ptr<Frame>& item) const {
        // Compares pointers, so another item of the same kind and content does not count.
        for (const auto& child : gui->getNotifications()->getChildren())
            if (child == item) return true;
        return false;
    }
    /// The commands sent, each as "name" or "name field=value".
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (const Amf& command : sent) {
            std::string line = command.get("cmd").toString();
            // Fields are appended in this fixed order, whatever the order in the command. A
            // command with clanId 12 reads "acceptClanRequest clanId=12", and one with none of
            // these fields is its bare name.
            for (const char* field : {"clanId", "nick", "partyId", "raidId", "id", "shipId"}) {
                const Amf& value = command.get(field);
                if (value.isString()) line += std::string(" ") + field + "=" + value.toString();
                else if (!value.isUndefined() && !value.isNull()) line += std::string(" ") + field + "=" + std::to_string(value.toInt());
            }
            out.push_back(line);
        }
        return out;
    }
    std::vector<std::string> windowCalls() const {
        std::vector<std::string> out;
        // Calls to other window classes are dropped, so tests that use this list notice just these
        // two.
        for (const MainScreen::WindowCall& call : callRecorder.calls())
            if (call.cls == "GUITradeDialog" || call.cls == "GUIHealRequested") out.push_back(call.cls + " " + call.op);
        return out;
    }
    static std::shared_ptr<GUICustomRichTextView> textOf(R::ItemFrame& item) {
        // Relies on the item's layout: the content's first child is the row, and the row holds the
        // requester's line at 0 and the text at 1.
        auto row = std::dynamic_pointer_cast<GUIFrame>(item.getContent()->getChildren().at(0));
        return std::dynamic_pointer_cast<GUICustomRichTextView>(row->getChildren().at(1));
    }
    // The expiry here is a duration in seconds, not a time on the server clock.
    std::shared_ptr<HealRequested> healEvent(double expireTime) {
        return std::make_shared<HealRequested>(
            object({{"healer", person("Лекарь")}, {"cost", 30}, {"expireTime", expireTime}}));
    }
    static Alliancer alliance(int id, const std::string& title) {
        Alliancer record;
        record.m_fields.setInt(0, id);
        record.m_fields[1] = title;
        return record;
    }
    /// The open popups of the main screen.
    std::vector<std::shared_ptr<Gui::Popup>> openPopups() const {
        std::vector<std::shared_ptr<Gui::Popup>> out;
        // Being a child of the manager is not enough: a popup that is closed or has no content is
        // left out.
        for (const auto& child : gui->getPopupManager()->getChildren())
            if (auto popup = std::dynamic_pointer_cast<Gui::Popup>(child))
                if (popup->isOpen() && popup->getContent()) out.push_back(popup);
        return out;
    }
};

}  // namespace qm::test
