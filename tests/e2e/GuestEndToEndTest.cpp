// A guest against the development server, through the lobby's login pages: "Быстрый старт", a
// faction and a gender, "Далее" creates the guest and the game loads; the next start shows the
// Guest page with the trial character; "Регистрация" with e-mail, password and nick turns the
// guest into an account and the game loads again.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "gui/GUILabel.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/login/Frame.h"
#include "modules/login/LoginWidgets.h"
#include "modules/login/pages/Authentication.h"
#include "modules/login/pages/Guest.h"
#include "modules/login/pages/GuestRegistration.h"
#include "modules/login/pages/KindSelect.h"
#include "protocol/account/LoginRecords.h"
#include "tests/e2e/EndToEndFixture.h"
#include "world/World.h"

namespace qm::test {
namespace guest_e2e {
namespace {

using Modules::Login::Page::PageBase;

/// The login page text button with that caption under root; null when none.
std::shared_ptr<Modules::Login::TextButton> findButton(const std::shared_ptr<GUIWidget>& root,
                                                       const std::string& caption) {
    // The root itself is tested before its children, and the label is checked for null before its
    // text is read. A null root passes both casts as null and ends in the null result.
    if (auto button = std::dynamic_pointer_cast<Modules::Login::TextButton>(root))
        if (button->getLabel() && button->getLabel()->getStoredText() == caption) return button;
    // Depth-first in child order, so when two buttons share a caption the first one in the tree
    // wins. Only frames are descended into.
    if (auto frame = std::dynamic_pointer_cast<GUIFrame>(root))
        for (const auto& child : frame->getChildren())
            if (auto found = findButton(child, caption)) return found;
    return nullptr;
}

// Drives the login pages by button caption and reads progress from three places: the bus events,
// the history of client states and the server's "auth" lines.
class GuestEndToEnd : public EndToEnd {
protected:
    /// Runs the action of the button with that caption on the page.
    void press(const std::shared_ptr<GUIWidget>& page, const std::string& caption) {
        // The action is called directly, without a click event, so this doesn't show that the
        // button can be hit on the screen.
        auto button = findButton(page, caption);
        // Covers both a missing button and one without an action. The ASSERT leaves only press,
        // which is why the tests check HasFatalFailure after each call.
        ASSERT_TRUE(button && button->getAction()) << caption;
        button->getAction()();
    }
    // Takes a getter instead of a page because a restart replaces the login frame: every poll
    // fetches the current frame and asks that one for its page. A missing frame or top page counts
    // as "not yet".
    bool topPageIs(const std::function<PageBase*(Modules::Login::Frame&)>& page) {
        auto login = loginFrame();
        return login && login->getTopPage() && login->getTopPage().get() == page(*login);
    }
    // Counts how often the client has been in the state so far. After a restart the same state
    // comes again, so waits compare with an earlier count: if it was 1 before, they pass at 2.
    std::size_t countOf(int state) const {
        const std::vector<int> all = states();
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), state));
    }
    /// The double's account lines of that action.
    std::vector<std::string> authLines(const std::string& action) const {
        // The space after the action keeps out actions whose names merely begin with it.
        std::vector<std::string> out;
        for (const std::string& line : server.lines())
            if (line.rfind("auth " + action + " ", 0) == 0) out.push_back(line);
        return out;
    }
};

TEST_F(GuestEndToEnd, QuickStartPlaysAsAGuestThenTheGuestPageRegistersTheCharacter) {
    openLobby();
    if (HasFatalFailure()) return;
    auto login = loginFrame();
    press(login->getAuthenticationPage(), "Быстрый старт");
    if (HasFatalFailure()) return;
    // Checked without running a frame in between, so the button's action has to switch the page
    // immediately.
    ASSERT_EQ(login->getTopPage(), login->getKindSelectPage());
    EXPECT_TRUE(login->isGuestMode());
    auto kinds = login->getKindSelectPage();
    // The choice is made by position, the first child of each row. If a row holds another type
    // there, the cast gives null and the ASSERT below stops the test.
    auto sadar = std::dynamic_pointer_cast<Modules::Login::Page::KindSelect::KindFrame>(
        kinds->getKindsRow()->getChildAt(0));
    auto man = std::dynamic_pointer_cast<Modules::Login::Page::KindSelect::GenderFrame>(
        kinds->getGendersRow()->getChildAt(0));
    ASSERT_TRUE(sadar && man);
    // Both choices are made before "Далее", which sends the request.
    sadar->getAction()();
    man->getAction()();
    press(kinds, "Далее");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kAccountEnter) == 1; }))
        << testing::PrintToString(server.lines());
    const std::vector<std::string> created = authLines("createGuest");
    // Exactly one line, so a request sent twice fails as well.
    ASSERT_EQ(created.size(), 1u) << testing::PrintToString(server.lines());
    EXPECT_NE(created[0].find(" ok"), std::string::npos) << created[0];
    // The event count alone doesn't tell success from failure; the status field of the record
    // does.
    auto entered = lastRecord<Varnok::Login::Event::ActionEnter>(BusEvent::kAccountEnter);
    ASSERT_TRUE(entered && entered->m_fields.getBool(Varnok::Login::Event::ActionEnter::kStatus));
    // Kept for two later checks: the trial character's nick contains it, and registration must
    // leave it unchanged.
    const int uid = entered->m_fields.getInt(Varnok::Login::Event::ActionEnter::kCid);
    // Dropped before the game loads, so that these pointers don't keep the login frame and its
    // page alive.
    login.reset();
    kinds.reset();
    ASSERT_TRUE(framesUntil([this] { return reachedState(4); })) << testing::PrintToString(alerts);
    ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kUserStateReloaded) >= 1; }));

    // The next start: the saved guest login shows the Guest page with the trial character.
    const std::size_t lobbies = countOf(2);
    // The count was taken just before this call, because state 2 is already in the history and its
    // mere presence would prove nothing.
    World::getInstance()->restart();
    ASSERT_TRUE(framesUntil([&] { return countOf(2) > lobbies; }));
    ASSERT_TRUE(framesUntil([&] {
        // The explicit return type converts the page pointer to PageBase*, the type topPageIs
        // compares.
        return topPageIs([](Modules::Login::Frame& f) -> PageBase* { return f.getGuestPage().get(); });
    })) << testing::PrintToString(alerts);
    login = loginFrame();
    auto guest = login->getGuestPage();
    // For example, uid 17 gives the nick "Гость17".
    EXPECT_EQ(guest->getCharacterNick(), "Гость" + std::to_string(uid));
    EXPECT_EQ(guest->getCharacterShardCode(), "local");

    // "Регистрация": e-mail, password and nick; "Далее" (twice when the form is split).
    press(guest, "Регистрация");
    if (HasFatalFailure()) return;
    ASSERT_EQ(login->getTopPage(), login->getGuestRegistrationPage());
    auto form = login->getGuestRegistrationPage();
    form->getEmailEdit()->setText("guest@quillmoor.test");
    form->getPasswordEdit()->setText("guest-pass-5");
    form->getNameEdit()->setText("Бывшийгость");
    const std::size_t worlds = countOf(4);
    // On a split form the first next() only moves to the second step and the call below submits;
    // on a single form the call below is the only one.
    if (form->isTwoStep()) form->next();
    form->next();
    // The second enter event of the test; the first came from creating the guest.
    ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kAccountEnter) == 2; }))
        << testing::PrintToString(server.lines());
    const std::vector<std::string> registered = authLines("guestPostRegister");
    ASSERT_EQ(registered.size(), 1u) << testing::PrintToString(server.lines());
    EXPECT_NE(registered[0].find(" ok"), std::string::npos) << registered[0];
    EXPECT_NE(registered[0].find("email=guest"), std::string::npos) << registered[0];
    EXPECT_NE(registered[0].find("cookies"), std::string::npos) << registered[0];
    auto again = lastRecord<Varnok::Login::Event::ActionEnter>(BusEvent::kAccountEnter);
    ASSERT_TRUE(again && again->m_fields.getBool(Varnok::Login::Event::ActionEnter::kStatus));
    // The same id shows that the guest's own character was registered and no new one was made.
    EXPECT_EQ(again->m_fields.getInt(Varnok::Login::Event::ActionEnter::kCid), uid);
    login.reset();
    guest.reset();
    form.reset();
    // State 4 was already reached as a guest, so only a higher count proves that the game loaded
    // again.
    ASSERT_TRUE(framesUntil([&] { return countOf(4) > worlds; })) << testing::PrintToString(alerts);
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
}

}  // namespace
}  // namespace guest_e2e
}  // namespace qm::test
