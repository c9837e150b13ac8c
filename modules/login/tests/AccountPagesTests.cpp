// The password reset pages, the game settings page, the account page and the merge page: what
// they send, where they lead and how they lay out.

#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "engine/platform/LocalSettings.h"
#include "gui/CheckBox.h"
#include "gui/GUILabel.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/login/LoginWidgets.h"
#include "modules/login/pages/ConfirmReset.h"
#include "modules/login/pages/GameSettings.h"
#include "modules/login/pages/GetReset.h"
#include "modules/login/pages/Manage.h"
#include "modules/login/pages/Merge.h"
#include "modules/login/pages/Users.h"
#include "modules/login/pages/UsersList.h"
#include "modules/login/tests/LoginScreenTestSupport.h"

namespace account_pages_tests {

using LoginUser = Varnok::Login::User;
using qm::test::LoginScreenTest;

/// The first widget under root (depth first) that the predicate accepts.
std::shared_ptr<GUIWidget> findWidget(const std::shared_ptr<GUIWidget>& root,
                                      const std::function<bool(const std::shared_ptr<GUIWidget>&)>& accept) {
    // A null root gives null, so a lookup in a missing page ends in the caller's own check. The
    // predicate sees the root before its type matters, so a plain widget can match; only frames
    // are searched deeper. Hidden widgets are found too.
    if (!root) return nullptr;
    if (accept(root)) return root;
    auto frame = std::dynamic_pointer_cast<GUIFrame>(root);
    if (!frame) return nullptr;
    for (const auto& child : frame->getChildren())
        if (auto found = findWidget(child, accept)) return found;
    return nullptr;
}

std::shared_ptr<Modules::Login::TextButton> findButton(const std::shared_ptr<GUIWidget>& root,
                                                       const std::string& caption) {
    // The predicate accepts nothing but a TextButton, so this cast fails only when nothing was
    // found, and then gives null. The caption is captured by reference, which holds because the
    // search ends before the function returns.
    return std::dynamic_pointer_cast<Modules::Login::TextButton>(
        findWidget(root, [&](const std::shared_ptr<GUIWidget>& w) {
            auto button = std::dynamic_pointer_cast<Modules::Login::TextButton>(w);
            return button && button->getLabel() && button->getLabel()->getStoredText() == caption;
        }));
}

// Takes the first check box in depth-first order, which is enough for a page whose first box is
// the one under test.
std::shared_ptr<Gui::Default::CheckBox> findCheckBox(const std::shared_ptr<GUIWidget>& root) {
    return std::dynamic_pointer_cast<Gui::Default::CheckBox>(
        findWidget(root, [](const std::shared_ptr<GUIWidget>& w) {
            return std::dynamic_pointer_cast<Gui::Default::CheckBox>(w) != nullptr;
        }));
}

// The writable path is joined without a separator, so it has to end in one. Tests write, read and
// delete this same file, which is also the one the settings page saves to.
std::string settingsFile() {
    return Platform::getWritablePath() + "settings/settings.amf";
}

/// The stored "tcpDisabled": "true", "false" or "" when the key or the file is missing.
std::string storedTcpValue() {
    // Reads the file anew on each call, so it reports what was saved and not a value held in
    // memory. A stored value that isn't a boolean also gives an empty string.
    core::Amf root;
    if (!root.loadFromFile(settingsFile())) return "";
    const core::Amf& value = root.get("data").get("tcpDisabled");
    if (value.kind == core::AmfKind::True) return "true";
    if (value.kind == core::AmfKind::False) return "false";
    return "";
}

// Replaces the whole file: the given data under "data", beside a "version" of 0. It returns void
// because ASSERT_TRUE needs that.
void writeSettings(const core::Amf& data) {
    core::Amf root(core::AmfKind::Array);
    root["version"] = 0;
    root["data"] = data;
    ASSERT_TRUE(root.saveToFile(settingsFile()));
}

// Builds a record with the fields the list reads. The shard code is what the merge test varies: s1
// is in the test directory, zz isn't.
LoginUser character(int uid, const std::string& nick, const std::string& shard) {
    core::Amf record;
    record["uid"].setInt(uid);
    record["nick"].setString(nick);
    record["level"].setInt(3);
    record["kind"].setInt(1);
    record["shard"].setString(shard);
    return LoginUser(record);
}

// Gives each test a frame, a fresh settings file and helpers that count requests. The counts in
// sent() and waitRequests() run from the start of the test, not from the last call.
class AccountPages : public LoginScreenTest {
protected:
    void SetUp() override {
        LoginScreenTest::SetUp();
        // With an error code the call doesn't throw, and an existing directory is no error. If the
        // directory really can't be made, the assertion in writeSettings() reports it.
        std::error_code ec;
        std::filesystem::create_directories(Platform::getWritablePath() + "settings", ec);
        // A settings file without the key (a missing file reads as an unreadable one).
        writeSettings(core::Amf(core::AmfKind::Array));
        // Has to follow the settings file: building the frame reads the key and stores a default
        // when it is missing, which the first check box test depends on.
        frame = makeFrame();
    }
    void TearDown() override {
        // The IME dispatcher is a singleton that outlives the frame. The field being edited is
        // detached while it still exists, so that no later test starts with it as the current
        // delegate.
        auto ime = cocos2d::CCIMEDispatcher::getInstance();
        ime->detachDelegateWithIME(ime->getCurrentDelegate());
        frame.reset();
        LoginScreenTest::TearDown();
        // Deleted after the frame is gone, so the next test begins without this one's settings.
        std::remove(settingsFile().c_str());
    }

    /// The account requests sent so far, once the frame is idle again.
    std::vector<qm::test::HttpRequest> sent() {
        // The 50 ms give a request that shouldn't have been sent time to reach the server. Without
        // them a check that the count is still 1 could pass too early.
        qm::test::pumpBusFor(std::chrono::milliseconds(50));
        qm::test::pumpBusUntil([&] { return !frame->getBusyIndicator()->isVisible(); });
        return server->requests();
    }
    bool waitRequests(std::size_t count) {
        // Waits for the server to receive the requests first, then lets the bus run until the
        // reply is taken. False means that one of the two didn't happen in time.
        if (!server->waitForRequests(count)) return false;
        return qm::test::pumpBusUntil([&] { return !frame->getBusyIndicator()->isVisible(); });
    }
    static void type(const std::shared_ptr<GUIRichTextEdit>& edit, const std::string& text) {
        edit->setText(text);
    }
    /// Return in the field: it takes the input, then gets the line end.
    static void pressReturnIn(const std::shared_ptr<GUIRichTextEdit>& edit) {
        // Inserted text goes to the current delegate, so the field has to be attached first. This
        // is the key press alone, without the bus event of the release.
        edit->attachWithIME();
        cocos2d::CCIMEDispatcher::getInstance()->dispatchInsertText("\n", 1);
    }

    std::shared_ptr<Modules::Login::Frame> frame;
};

// ---- password reset -------------------------------------------------------------------------------

TEST_F(AccountPages, ResetInstructionsScrollInALowPageAndTheTallLayoutReturns) {
    auto page = frame->getGetResetPage();
    auto area = frame->getPageArea();
    const int width = area->getWidth();
    const int tall = area->getHeight();
    ASSERT_TRUE(page->getSpacer()->isVisible());
    EXPECT_GE(page->getSpacer()->getHeight(), 1);
    EXPECT_EQ(page->getDescriptionLabel()->getParentFrame(), page->getDescriptionFrame().get());

    // Lower by the spacer and half the instructions: the text no longer fits.
    const int label = page->getDescriptionLabel()->getHeight();
    // With a height of 600, a spacer of 100 and a label of 200 the area becomes 400. Hiding the
    // spacer makes up 100, and the text still lacks about 100, so it has to scroll.
    area->setSize(width, tall - page->getSpacer()->getHeight() - label / 2);
    // The page is laid out explicitly after the area's size changes; the checks below read the
    // result of this call.
    page->relayout();
    EXPECT_FALSE(page->getSpacer()->isVisible());
    ASSERT_EQ(page->getDescriptionFrame()->getChildren().size(), 1u);
    auto list = std::dynamic_pointer_cast<GUIListPanel>(page->getDescriptionFrame()->getChildren()[0]);
    ASSERT_NE(list, nullptr);
    // Exactly the free height: the page's children fill the page.
    int used = page->getSpacing() * -1;
    for (const auto& child : page->getChildren())
        if (child->isVisible()) used += child->getHeight() + page->getSpacing();
    EXPECT_EQ(used, page->getInnerHeight());
    EXPECT_EQ(list->getHeight(), page->getDescriptionFrame()->getInnerHeight());
    EXPECT_GT(list->getHeight(), 0);
    // Lower than its label but above zero: the list really scrolls and hasn't collapsed.
    EXPECT_LT(list->getHeight(), label);

    area->setSize(width, tall);
    page->relayout();
    EXPECT_TRUE(page->getSpacer()->isVisible());
    EXPECT_GE(page->getSpacer()->getHeight(), 1);
    ASSERT_EQ(page->getDescriptionFrame()->getChildren().size(), 1u);
    // The same label object is a direct child again, so the list was taken out and not left empty
    // around it.
    EXPECT_EQ(page->getDescriptionFrame()->getChildren()[0], page->getDescriptionLabel());
}

// One request is expected from the first click and a second from the last; the checks between them
// show that moving from page to page adds none.
TEST_F(AccountPages, ResetPagesSendWhatIsTypedAndMoveWithoutRequests) {
    frame->showGetResetPage();
    auto getReset = frame->getGetResetPage();
    auto confirm = frame->getConfirmResetPage();

    // An empty address is sent empty.
    click(findButton(getReset, "Выслать код"));
    ASSERT_TRUE(waitRequests(1));
    auto requests = sent();
    EXPECT_EQ(qm::test::actionOf(requests.back()), "getResetPasswordCode");
    EXPECT_EQ(requests.back().formField("email"), "");

    // "Ввести код" opens the next page without a request; "Назад" keeps the typed address.
    type(getReset->getEmailEdit(), "me@x.ru");
    click(findButton(getReset, "Ввести код"));
    EXPECT_EQ(frame->getTopPage(), confirm);
    // Still the request of the first click, since the count is for the whole test.
    EXPECT_EQ(sent().size(), 1u);
    click(findButton(confirm, "Назад"));
    EXPECT_EQ(frame->getTopPage(), getReset);
    EXPECT_EQ(getReset->getEmail(), "me@x.ru");

    // Enter in the code field goes on to the password and sends nothing.
    click(findButton(getReset, "Ввести код"));
    ASSERT_TRUE(confirm->getPasswordEdit()->isPassword());
    // Return is pressed in the code field while the password field is unattached, so the
    // attachment checked next comes from this key.
    pressReturnIn(confirm->getCodeEdit());
    EXPECT_TRUE(confirm->getPasswordEdit()->isAttached());
    EXPECT_EQ(sent().size(), 1u);

    type(confirm->getCodeEdit(), "C0DE42");
    type(confirm->getPasswordEdit(), "newpass1");
    click(findButton(confirm, "Далее"));
    ASSERT_TRUE(waitRequests(2));
    requests = sent();
    EXPECT_EQ(qm::test::actionOf(requests.back()), "confirmResetPasswordCode");
    EXPECT_EQ(requests.back().formField("resetCode"), "C0DE42");
    EXPECT_EQ(requests.back().formField("newPassword"), "newpass1");
    // The password has just been checked in the request itself; here it must not turn up in any
    // message recorded on the way.
    for (const auto& record : bus.records(""))
        EXPECT_EQ(record->getMessage().find("newpass1"), std::string::npos) << record->getMessage();
}

// ---- game settings --------------------------------------------------------------------------------

TEST_F(AccountPages, TheHttpBoxStoresEachClickNegated) {
    // The frame of the fixture was built without the key: it was written true (TCP in use).
    EXPECT_EQ(storedTcpValue(), "true");
    auto box = findCheckBox(frame->getGameSettingsPage());
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());

    // The action does the whole click: it flips the box and saves the setting, so the test doesn't
    // toggle the box itself.
    box->getAction()();
    EXPECT_TRUE(box->isChecked());
    // The stored key is the opposite of the box: checked saves false, unchecked saves true.
    // LocalSettings::isTcpDisabled() answers true for a stored false, so the key can't be read by
    // its name.
    EXPECT_EQ(storedTcpValue(), "false");
    EXPECT_TRUE(LocalSettings::isTcpDisabled());
    std::remove(settingsFile().c_str());  // each click saves the file again
    box->getAction()();
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(storedTcpValue(), "true");
}

TEST_F(AccountPages, TheHttpBoxStartsFromTheStoredSettingAndLeavesItAsItIs) {
    // Each case prepares the file, then states how the box starts and what the file holds once the
    // page is built. A missing key starts unchecked and is written as true; an unreadable file
    // starts checked and isn't overwritten, so its value still reads as an empty string.
    struct Case {
        const char* name;
        std::function<void()> prepare;
        bool checked;
        std::string storedAfter;
    };
    const Case cases[] = {
        {"TCP in use",
         [] {
             core::Amf data(core::AmfKind::Array);
             data["tcpDisabled"] = true;
             writeSettings(data);
         },
         false, "true"},
        {"HTTP in use",
         [] {
             core::Amf data(core::AmfKind::Array);
             data["tcpDisabled"] = false;
             writeSettings(data);
         },
         true, "false"},
        {"no key", [] { writeSettings(core::Amf(core::AmfKind::Array)); }, false, "true"},
        {"unreadable", [] { std::ofstream(settingsFile(), std::ios::binary) << "not amf"; }, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        // A new page per case, built after prepare(), because the box takes its state from the
        // file while the page is set up. The fixture's own settings page was built earlier and
        // wouldn't show the change.
        auto page = std::make_shared<Modules::Login::Page::GameSettings::Frame>(frame.get());
        page->init();
        auto box = findCheckBox(page);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->isChecked(), c.checked);
        EXPECT_EQ(storedTcpValue(), c.storedAfter);
    }
}

TEST_F(AccountPages, TheHttpBoxOutlivedByItsActionDoesNothing) {
    auto page = std::make_shared<Modules::Login::Page::GameSettings::Frame>(frame.get());
    page->init();
    auto box = findCheckBox(page);
    ASSERT_NE(box, nullptr);
    // A copy of the action, which stays callable after the box that held it is gone.
    const std::function<void()> action = box->getAction();
    page.reset();
    box.reset();
    // With the file deleted, any save by the orphaned action would create it again, and the last
    // check would read true or false instead of an empty string.
    std::remove(settingsFile().c_str());
    action();
    EXPECT_EQ(storedTcpValue(), "");
}

// ---- account management ---------------------------------------------------------------------------

TEST_F(AccountPages, TheAccountPageSendsBothPasswordsAsTypedAndLeadsWithoutRequests) {
    // The users page goes under the account page, so the later way back has a page to return to.
    frame->showUsersPage();
    frame->showManagePage();
    auto page = frame->getManagePage();
    EXPECT_TRUE(page->getForm()->isVisible());
    EXPECT_TRUE(page->getOldPasswordEdit()->isPassword());
    EXPECT_TRUE(page->getNewPasswordEdit()->isPassword());

    // Both fields are still empty. The page doesn't check them itself: the request goes out with
    // two empty passwords, and the answer is left to the server.
    click(findButton(page, "Изменить"));
    EXPECT_TRUE(alerts.empty());  // what is shown comes with the reply
    ASSERT_TRUE(waitRequests(1));
    auto requests = sent();
    EXPECT_EQ(qm::test::actionOf(requests.back()), "changePassword");
    EXPECT_EQ(requests.back().formField("oldPassword"), "");
    EXPECT_EQ(requests.back().formField("newPassword"), "");

    // Return in the old password moves on; Return in the new one sends nothing.
    pressReturnIn(page->getOldPasswordEdit());
    EXPECT_TRUE(page->getNewPasswordEdit()->isAttached());
    // The field was attached by the Return before it. The count after this key stays at 1, so
    // changing the password takes the button.
    pressReturnIn(page->getNewPasswordEdit());
    EXPECT_EQ(sent().size(), 1u);

    click(findButton(page, "Настройки игры"));
    EXPECT_EQ(frame->getTopPage(), frame->getGameSettingsPage());
    click(findButton(frame->getGameSettingsPage(), "Назад"));
    EXPECT_EQ(frame->getTopPage(), page);
    click(findButton(page, "Назад"));
    EXPECT_EQ(frame->getTopPage(), frame->getUsersPage());
    // Two pages forward and back again, and still just the request of the first click.
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(AccountPages, ARelayoutEmptiesTheAccountFormAndKeepsItOpen) {
    auto page = frame->getManagePage();
    type(page->getOldPasswordEdit(), "old");
    type(page->getNewPasswordEdit(), "new");
    // A weak pointer, because a shared one would keep the old form alive and the expiry check
    // below could not succeed.
    auto oldForm = std::weak_ptr<GUIFrame>(page->getForm());
    page->relayout();
    EXPECT_TRUE(oldForm.expired());  // the former build is gone with its boxes
    EXPECT_TRUE(page->getForm()->isVisible());
    // The fields are fetched from the page again, since the relayout built new ones; the typed
    // passwords aren't carried over.
    EXPECT_EQ(page->getOldPasswordEdit()->getText(), "");
    EXPECT_EQ(page->getNewPasswordEdit()->getText(), "");
    EXPECT_GE(page->getFiller()->getHeight(), 0);
}

// ---- merge ----------------------------------------------------------------------------------------

TEST_F(AccountPages, TheMergeTextNamesBothAccountsInTheBuiltInColours) {
    auto page = frame->getMergePage();
    // The order of the addresses decides the direction: the first account receives the characters,
    // the second gives them up and is deleted. The expected text names the second twice and the
    // first once.
    page->setAccounts("a@x.ru", "b@y.ru", "pw", {});
    EXPECT_EQ(
        page->getText(),
        "Все персонажи с аккаунта <font color=#006600>b@y.ru</font> будут перенесены на аккаунт "
        "<font color=#006600>a@x.ru</font>.<br><font color=#B10000>Аккаунт b@y.ru будет удалён.</font>");
}

TEST_F(AccountPages, MergeAddressesOpenNoTagOrElement) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    // Angle brackets and braces are shown as square brackets, so a typed address can't start a tag
    // or an element in the rich text: {item 1}@z becomes [item 1]@z. A comma has no such meaning
    // here and stays.
    const Case cases[] = {{"x<b>y@z", "x[b]y@z"}, {"{item 1}@z", "[item 1]@z"}, {"a,b@z", "a,b@z"}};
    auto page = frame->getMergePage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        page->setAccounts("a@x.ru", c.typed, "pw", {});
        const std::string& text = page->getText();
        // The address appears in two places, the coloured sentence and the deletion warning, and
        // the replacement has to hold in both.
        EXPECT_NE(text.find(std::string("аккаунта <font color=#006600>") + c.shown + "</font>"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find(std::string("Аккаунт ") + c.shown + " будет"), std::string::npos) << text;
        // Skipped for the address with the comma: it is shown as typed, so searching for the typed
        // form would rightly find it.
        if (std::string(c.typed) != c.shown) EXPECT_EQ(text.find(c.typed), std::string::npos);
        // The address as sent stays as typed.
        EXPECT_EQ(page->getOtherEmail(), c.typed);
    }
}

TEST_F(AccountPages, TheMergeListIsReadOnlyAndLeavesOutUnknownShards) {
    auto page = frame->getMergePage();
    AmfLongMap<LoginUser> users;
    // Two characters, one on the directory's shard and one on a shard it doesn't list. Just the
    // first gets a group, so one group with one item is left.
    users[0] = character(11, "Listed", "s1");
    users[1] = character(12, "Elsewhere", "zz");
    page->setAccounts("a@x.ru", "b@y.ru", "pw", users);
    const auto groups = page->getListPanel()->getGroups();
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0]->getItems().size(), 1u);
    auto item = groups[0]->getItems()[0];
    EXPECT_EQ(item->getUserId(), 11);
    EXPECT_TRUE(groups[0]->getUserItemsFrame()->isVisible());
    // A read-only item may have no action at all. If it has one, running it must change neither
    // the list's selection nor the item's own state.
    if (item->getAction()) item->getAction()();
    EXPECT_EQ(page->getListPanel()->getSelectedItem(), nullptr);
    EXPECT_FALSE(item->isSelected());

    // A second account without characters: the text, an empty list, and "Далее" still sends.
    page->setAccounts("a@x.ru", "c@y.ru", "pw2", {});
    // isEmpty() is true here because no characters were passed in. It stays false when characters
    // were given but all left out for their shard.
    EXPECT_TRUE(page->getListPanel()->isEmpty());
    EXPECT_NE(page->getText().find("c@y.ru"), std::string::npos);
    frame->showMergePage();
    click(findButton(page, "Далее"));
    ASSERT_TRUE(waitRequests(1));
    const auto requests = sent();
    EXPECT_EQ(qm::test::actionOf(requests.back()), "mergeAccount");
    // The address and password of the latest setAccounts() call are sent, not those of the first.
    EXPECT_EQ(requests.back().formField("email"), "c@y.ru");
    EXPECT_EQ(requests.back().formField("password"), "pw2");
    for (const auto& record : bus.records(""))
        EXPECT_EQ(record->getMessage().find("pw2"), std::string::npos) << record->getMessage();
}

}  // namespace account_pages_tests
