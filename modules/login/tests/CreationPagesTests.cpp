// The pages of a new player: the faction and gender choice, the account form, the character's
// name, the server list and the guest pages.

#include <gtest/gtest.h>

#include "core/events/Model.h"
#include "core/utils/Random.h"
#include "gui/GUIFrameButton.h"
#include "gui/GuiUnits.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/login/LoginWidgets.h"
#include "modules/login/pages/CreateAccount.h"
#include "modules/login/pages/CreateUser.h"
#include "modules/login/pages/Guest.h"
#include "modules/login/pages/GuestRegistration.h"
#include "modules/login/pages/KindSelect.h"
#include "modules/login/pages/Shards.h"
#include "modules/login/tests/LoginScreenTestSupport.h"

namespace {

using namespace Modules::Login;
using Gui::Units::S;
using qm::test::LoginScreenTest;

// Fixture for tests that drive the real pages through a login frame against the base class's test
// server. Tests either take the frame's own pages or build one directly on the frame when they
// need a layout for a given height.
class CreationPages : public LoginScreenTest {
protected:
    void SetUp() override {
        LoginScreenTest::SetUp();
        frame = makeFrame();
    }
    // The frame goes before the recorded frames are cleared, and both go before the base class
    // takes down what its SetUp built.
    void TearDown() override {
        frame.reset();
        frames.clear();
        LoginScreenTest::TearDown();
    }

    // Lists the actions the server has received so far, in order. The bus is pumped for 50 ms
    // first, so a request that was only just triggered has time to arrive; this is what gives the
    // checks for an empty list their meaning.
    std::vector<std::string> actions() {
        qm::test::pumpBusFor(std::chrono::milliseconds(50));
        std::vector<std::string> out;
        for (const auto& request : server->requests()) out.push_back(qm::test::actionOf(request));
        return out;
    }

    /// Sizes the page area so that the pages get an inner height of `height`.
    void setPageHeight(int height) {
        auto area = frame->getPageArea();
        // The page area is higher than the room it gives a page. The difference is measured and
        // added back: with an area of 900 and an inner height of 860 the padding is 40, so asking
        // for 4000 sets the area to 4040.
        const int padding = area->getHeight() - static_cast<int>(frame->getPageSize().second);
        area->setSize(area->getWidth(), height + padding);
    }
    /// An account whose one character is a guest's.
    void setGuestAccount() {
        // The flags value 128 is what makes this character count as a guest; the registered
        // characters in these tests carry 0. Its shard "s1" is the one the test directory names
        // "First".
        Varnok::Login::Account account;
        core::Amf guest;
        guest["uid"] = 2;
        guest["nick"] = "Гость2";
        guest["flags"] = 128;
        guest["shard"] = "s1";
        account.userAmfLongMap.emplace(2, Varnok::Login::User(guest));
        frame->setAccount(account);
    }
    /// True when the widget and every frame above it, up to the page, are visible.
    static bool shownOn(const std::shared_ptr<GUIWidget>& widget, const GUIFrame& page) {
        // The widget's own flag is not enough, because a form step can be hidden through a frame
        // that holds the field. The walk stops at the page without asking whether the page itself
        // is visible.
        if (!widget->isVisible()) return false;
        for (GUIFrame* up = widget->getParentFrame(); up && up != &page; up = up->getParentFrame())
            if (!up->isVisible()) return false;
        return true;
    }
    /// The login text button with that caption under root; null when none.
    static std::shared_ptr<GUIWidget> findButtonIn(const std::shared_ptr<GUIWidget>& root,
                                                   const std::string& caption) {
        // Depth-first search that tests root before its children and returns the first match in
        // child order. A button with another caption is not the end of the branch: if it is also a
        // frame, its children are searched too.
        if (auto button = std::dynamic_pointer_cast<TextButton>(root))
            if (button->getLabel() && button->getLabel()->getStoredText() == caption) return root;
        if (auto node = std::dynamic_pointer_cast<GUIFrame>(root))
            for (const auto& child : node->getChildren())
                if (auto found = findButtonIn(child, caption)) return found;
        return nullptr;
    }
    // Compares the direct parent only. The layout tests use it to tell a separator that was taken
    // out of the page from one that is still in it.
    static bool attachedTo(const std::shared_ptr<GUIWidget>& child, const GUIFrame& parent) {
        return child->getParentFrame() == &parent;
    }

    std::shared_ptr<Frame> frame;
};

TEST_F(CreationPages, KindSelectPreselectsOneOfEachFromTheRandomDrawsAndClicksSwapTheImages) {
    // The expected choice is computed by making the same two draws the page makes, gender first
    // and faction second. The generator is then seeded again with 1 so that the page sees the same
    // sequence; swapping the draws or leaving out the second seed would break the comparison.
    Utils::srand(1);
    const int genderIndex = Utils::rand() % 2;
    const int kindIndex = Utils::rand() % 2;
    Utils::srand(1);
    auto page = std::make_shared<Page::KindSelect::Frame>(frame.get());
    page->init();
    ASSERT_NE(page->getSelectedKind(), nullptr);
    ASSERT_NE(page->getSelectedGender(), nullptr);
    // Draws are 0 or 1 while the values are 1 or 2, so a draw of 1 expects value 2.
    EXPECT_EQ(page->getSelectedGender()->getValue(), genderIndex + 1);
    EXPECT_EQ(page->getSelectedKind()->getValue(), kindIndex + 1);
    // Counting over the whole row catches a second frame left selected, which getSelectedKind()
    // alone would not reveal.
    int selectedKinds = 0;
    for (const auto& child : page->getKindsRow()->getChildren())
        if (std::dynamic_pointer_cast<Page::KindSelect::KindFrame>(child) && child->isSelected())
            ++selectedKinds;
    EXPECT_EQ(selectedKinds, 1);

    // With two factions, 1 - kindIndex is the one that was not drawn: 0 gives 1 and 1 gives 0.
    auto other = std::dynamic_pointer_cast<Page::KindSelect::KindFrame>(
        page->getKindsRow()->getChildAt(1 - kindIndex));
    auto before = page->getSelectedKind();
    // Runs the click handler directly, without a touch. The previously selected frame must switch
    // its images back as well, so both frames are checked.
    other->getAction()();
    EXPECT_EQ(page->getSelectedKind(), other);
    EXPECT_TRUE(other->getSelectedImage()->isVisible());
    EXPECT_FALSE(other->getUnselectedImage()->isVisible());
    EXPECT_FALSE(before->getSelectedImage()->isVisible());
    EXPECT_TRUE(before->getUnselectedImage()->isVisible());

    // Valid values are 1 and 2, so 3 and 0 are the nearest ones outside the range on either side.
    EXPECT_THROW(Page::KindSelect::getKindSelectedImage(3), std::out_of_range);
    EXPECT_THROW(Page::KindSelect::getGenderUnselectedImage(0), std::out_of_range);
}

TEST_F(CreationPages, KindSelectNextStoresTheChoiceBeforeTheCharacterPageIsBuilt) {
    auto page = frame->getKindSelectPage();
    // Child index 1 in each row is the entry with value 2, which is what the frame must hold after
    // next().
    auto valor = std::dynamic_pointer_cast<Page::KindSelect::KindFrame>(page->getKindsRow()->getChildAt(1));
    auto woman =
        std::dynamic_pointer_cast<Page::KindSelect::GenderFrame>(page->getGendersRow()->getChildAt(1));
    valor->getAction()();
    woman->getAction()();
    // Outside guest mode the choice leads on to the character page, which the last check relies
    // on.
    frame->setGuestMode(false);
    // Read before next(), so the later check proves that moving on sets the character page up
    // exactly once more, and not that it had been set up earlier.
    const int setups = frame->getCreateUserPage()->getSetupCount();
    page->next();
    EXPECT_EQ(frame->getKind(), 2);
    EXPECT_EQ(frame->getGender(), 2);
    EXPECT_EQ(frame->getCreateUserPage()->getSetupCount(), setups + 1);
    EXPECT_EQ(frame->getTopPage(), frame->getCreateUserPage());
}

TEST_F(CreationPages, CreateAccountChecksTheConsentThenSendsTheTypedFields) {
    // The answer is prepared before anything is sent, so the request made at the end of the test
    // finds it ready.
    reply("createAccount", core::Amf());
    auto page = frame->getCreateAccountPage();
    page->getEmailEdit()->setText("player@quillmoor.test");
    page->getPasswordEdit()->setText("secret1");
    page->getAgreementCheckBox()->setChecked(false);
    // Whether the form is split depends on the page height. In two steps the first next() only
    // moves to the consent, and it takes the second one to reach the consent check; in one step
    // the single call below does.
    if (page->isTwoStep()) page->next();
    page->next();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Информация");
    EXPECT_TRUE(alerts[0].buttons.empty());
    // The refusal must be local: an alert without buttons is shown and nothing goes to the server.
    EXPECT_TRUE(actions().empty());

    page->getAgreementCheckBox()->setChecked(true);
    page->next();
    // The request travels asynchronously, so the test waits for it before reading its form fields.
    ASSERT_TRUE(server->waitForRequests(1));
    const auto requests = server->requests();
    EXPECT_EQ(qm::test::actionOf(requests.back()), "createAccount");
    EXPECT_EQ(requests.back().formField("email"), "player@quillmoor.test");
    EXPECT_EQ(requests.back().formField("password"), "secret1");
    // The frame keeps the typed address as well, apart from the request that carried it.
    EXPECT_EQ(frame->getRegistrationEmail(), "player@quillmoor.test");
}

TEST_F(CreationPages, CreateUserShowsTheServerAndChangeOpensTheServerList) {
    frame->setKind(1);
    frame->setGender(1);
    // A code the directory does not know must give an empty server name and not an error or a
    // stale one.
    frame->setShardCode("missing");
    frame->createCharacter();
    auto page = frame->getCreateUserPage();
    EXPECT_EQ(page->getServerNameLabel()->getText(), "");
    frame->setShardCode("s1");
    // The label is filled when the character page is set up, so the new code is followed by
    // another createCharacter() before the label is read again.
    frame->createCharacter();
    EXPECT_EQ(page->getServerNameLabel()->getText(), "First");
    // "Изменить" keeps its fixed width, face included, whatever its caption needs.
    auto change = std::dynamic_pointer_cast<GUIFrame>(page->getChangeButton());
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->getWidth(), S(200.f));
    // Both face decorations are measured, since a face sized to its caption would differ from the
    // button's own width. A key without a decoration is skipped.
    for (int key : {0, 1})
        if (auto face = change->getDecoration(key))
            EXPECT_EQ(static_cast<int>(face->getContentSize().width), S(200.f)) << key;
    std::dynamic_pointer_cast<Gui::Button::ClickableTilesetButton>(page->getChangeButton())->getAction()();
    EXPECT_EQ(frame->getTopPage(), frame->getShardsPage());
}

TEST_F(CreationPages, ServerListPutsTheCurrentShardOnTopAndTheRestInKeyOrder) {
    // The codes go in as b, a, c, so neither the insertion order nor the plain key order matches
    // the expected c, a, b. The language default is "a", which shows that the top place follows
    // the frame's shard code and not that default.
    core::Amf dir;
    for (const char* code : {"b", "a", "c"})
        dir["shards"]["en"][code] = qm::test::shardEntry(code, "127.0.0.1:1");
    dir["shardForLang"]["*"].setString("a");
    qm::test::deliverDirectory(dir);
    frame->setShardCode("c");
    frame->showShardsPage();
    auto page = frame->getShardsPage();
    // Returns the codes as the player reads them, from top to bottom, by walking the list from its
    // last item to its first.
    auto codes = [&] {
        std::vector<std::string> out;
        // The list stacks its first item at the bottom.
        const auto& list = page->getListPanel();
        for (int i = list->getItemCount() - 1; i >= 0; --i)
            out.push_back(std::dynamic_pointer_cast<Page::Shards::ItemFrame>(list->getItemAt(i))->getCode());
        return out;
    };
    EXPECT_EQ(codes(), (std::vector<std::string>{"c", "a", "b"}));
    ASSERT_NE(page->getSelectedItem(), nullptr);
    EXPECT_EQ(page->getSelectedItem()->getCode(), "c");
    // Rebuilding with the same directory must replace the items: three entries stay three and do
    // not become six.
    page->rebuild();
    EXPECT_EQ(codes().size(), 3u);

    // With a code that no entry has, nothing is moved to the top and nothing is selected, so only
    // the key order a, b, c remains.
    frame->setShardCode("none");
    page->rebuild();
    EXPECT_EQ(codes(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(page->getSelectedItem(), nullptr);
}

TEST_F(CreationPages, ServerListOfAnArrayDirectoryWaitsForAChoiceAndBackKeepsTheCode) {
    core::Amf dir;
    core::Amf& shards = dir["shards"]["en"];
    // Eleven entries give the indexes 0 to 10. Index 10 is needed because it is the first one
    // whose place differs between text order and number order.
    for (int i = 0; i <= 10; ++i) shards.append(qm::test::shardEntry("c" + std::to_string(i), "127.0.0.1:1"));
    dir["shardForLang"]["*"].setString("c0");
    qm::test::deliverDirectory(dir);
    frame->setKind(1);
    frame->setGender(1);
    frame->setShardCode("none");
    // The character page is opened first so that it lies behind the server list; both ways out of
    // the list are expected to end there.
    frame->createCharacter();
    frame->showShardsPage();
    auto page = frame->getShardsPage();
    const auto& list = page->getListPanel();
    std::vector<std::string> codes;
    for (int i = list->getItemCount() - 1; i >= 0; --i)
        codes.push_back(std::dynamic_pointer_cast<Page::Shards::ItemFrame>(list->getItemAt(i))->getCode());
    // Index keys in key order: "10" before "2".
    EXPECT_EQ(codes,
              (std::vector<std::string>{"c0", "c1", "c10", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9"}));
    EXPECT_EQ(page->getSelectedItem(), nullptr);

    // "Далее" without a choice does nothing.
    page->next();
    // An unchanged code and an unchanged top page together show that next() neither stored
    // anything nor left the list.
    EXPECT_EQ(frame->getShardCode(), "none");
    EXPECT_EQ(frame->getTopPage(), frame->getShardsPage());
    // "Назад" keeps the code.
    click(findButtonIn(page, "Назад"));
    EXPECT_EQ(frame->getShardCode(), "none");
    EXPECT_EQ(frame->getTopPage(), frame->getCreateUserPage());

    // A click on an item, then "Далее": its code, and the character page shows it.
    frame->showShardsPage();
    // Items are stacked from the bottom, so the third code from the top has index count - 3: with
    // 11 items that is index 8, which holds "c10".
    auto c10 = std::dynamic_pointer_cast<Page::Shards::ItemFrame>(list->getItemAt(list->getItemCount() - 3));
    ASSERT_EQ(c10->getCode(), "c10");
    c10->getAction()();
    // The click only marks the item. The frame's shard code changes when next() is called.
    EXPECT_EQ(page->getSelectedItem(), c10);
    page->next();
    EXPECT_EQ(frame->getShardCode(), "c10");
    EXPECT_EQ(frame->getTopPage(), frame->getCreateUserPage());
}

TEST_F(CreationPages, GuestPageShowsTheTrialCharacterAndReturnEntersOnlyWhileVisible) {
    // The registered character has the lower key and another shard, so the nick and shard checks
    // below both fail if the page simply takes the first character.
    Varnok::Login::Account account;
    core::Amf registered;
    registered["uid"] = 1;
    registered["nick"] = "Registered";
    registered["flags"] = 0;
    registered["shard"] = "elsewhere";
    core::Amf guest;
    guest["uid"] = 2;
    guest["nick"] = "Гость2";
    guest["flags"] = 128;
    guest["shard"] = "s1";
    account.userAmfLongMap.emplace(1, Varnok::Login::User(registered));
    account.userAmfLongMap.emplace(2, Varnok::Login::User(guest));
    frame->setAccount(account);
    frame->showGuestPage();
    auto page = frame->getGuestPage();
    EXPECT_EQ(page->getCharacterNick(), "Гость2");
    EXPECT_EQ(page->getCharacterShardCode(), "s1");
    EXPECT_EQ(page->getShardName(), "First");

    // The key event goes over the shared bus and not to a focused widget, so a hidden page has to
    // ignore it by itself. The reply for "enter" is prepared only after this has been checked.
    page->setVisible(false);
    Model::getInstance()->dispatch(BusEvent::kEnterReleased, EventParams());
    EXPECT_TRUE(actions().empty());
    page->setVisible(true);
    reply("enter", core::Amf());
    Model::getInstance()->dispatch(BusEvent::kEnterReleased, EventParams());
    ASSERT_TRUE(server->waitForRequests(1));
    EXPECT_EQ(actions(), (std::vector<std::string>{"enter"}));

    // The exit question: "Выйти" signs out, "Отмена" only closes it.
    ASSERT_TRUE(qm::test::pumpBusUntil([&] { return !frame->getBusyIndicator()->isVisible(); }));
    alerts.clear();
    page->confirmExit();
    ASSERT_EQ(alerts.size(), 1u);
    // Each recorded button reads as caption, slash, colour. The cancel button is last and has no
    // callback, so pressing it has nothing to run; the exit button is first and must have one.
    EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{"Выйти/Red", "Отмена/Green"}));
    EXPECT_EQ(alertButtons.back().back().callback, nullptr);
    ASSERT_TRUE(alertButtons.back().front().callback != nullptr);
}

TEST_F(CreationPages, KindSelectFitsStepByStepAsThePageGetsLower) {
    // A page with far more room than it needs shows the unreduced layout, from which every height
    // below is derived. Nothing depends on fixed pixel sizes, so the test holds for other
    // interface scales.
    setPageHeight(4000);
    auto tall = std::make_shared<Page::KindSelect::Frame>(frame.get());
    ASSERT_TRUE(attachedTo(tall->getBoxSeparator(), *tall));
    ASSERT_TRUE(attachedTo(tall->getBarSeparator(), *tall));
    // The filler takes all spare height, so the rest is what the full layout needs. With a filler
    // of 3200, used is 800.
    const int used = 4000 - tall->getFiller()->getHeight();
    ASSERT_GT(tall->getFiller()->getHeight(), 0);
    // Removing a separator frees its own height plus one spacing between rows.
    const int separator = tall->getBoxSeparator()->getHeight() + tall->getSpacing();
    const int rowPadding = tall->getKindsRow()->getPaddingTop();
    // A layout is accepted only while its filler stays above 0; at exactly 0 the next reduction is
    // made. With used at 800 and separator at 24 the heights are 805, 800, 776 and 752. At 800 the
    // filler would be 0, so the first separator goes and the filler becomes 24; at 776 that gain
    // is used up again and the second one goes.
    const struct {
        int height;
        bool boxSeparator;
        bool barSeparator;
        bool rowsPulledIn;
        int filler;  // -1: only checked to be above 0
    } cases[] = {
        {used + 5, true, true, false, 5},                    // the filler takes the spare height
        {used, false, true, false, separator},               // the separator between the boxes goes
        {used - separator, false, false, false, separator},  // then the one above the bar
        {used - 2 * separator, false, false, true, -1},      // then the faction row's paddings
        {40, false, false, true, 0},                         // far too low: never negative
    };
    for (const auto& c : cases) {
        setPageHeight(c.height);
        // A new page is built for each height because the fitting is done while the page is
        // constructed, so no case inherits what an earlier one removed.
        auto page = std::make_shared<Page::KindSelect::Frame>(frame.get());
        EXPECT_EQ(attachedTo(page->getBoxSeparator(), *page), c.boxSeparator) << c.height;
        EXPECT_EQ(attachedTo(page->getBarSeparator(), *page), c.barSeparator) << c.height;
        // Once pulled in, the row has negative paddings, so it overlaps its neighbours' space;
        // until then it keeps the paddings measured on the tall page.
        const int padding = c.rowsPulledIn ? S(-30.f) : rowPadding;
        EXPECT_EQ(page->getKindsRow()->getPaddingTop(), padding) << c.height;
        EXPECT_EQ(page->getKindsRow()->getPaddingBottom(), padding) << c.height;
        if (c.filler >= 0)
            EXPECT_EQ(page->getFiller()->getHeight(), c.filler) << c.height;
        else
            EXPECT_GT(page->getFiller()->getHeight(), 0) << c.height;
        // One faction and one gender stay selected whatever the fitting did.
        EXPECT_NE(page->getSelectedKind(), nullptr);
        EXPECT_NE(page->getSelectedGender(), nullptr);
    }
}

TEST_F(CreationPages, CreateAccountCompactsStepByStepAndSplitsIntoTwoStepsWhenLow) {
    setPageHeight(4000);
    // The tall page is the starting point: separator shown, full spacing, one step, and spare
    // height left in the spacer for the loop to take away.
    auto tall = std::make_shared<Page::CreateAccount::Frame>(frame.get());
    EXPECT_TRUE(tall->getSeparator()->isVisible());
    EXPECT_EQ(tall->getSpacing(), S(20.f));
    EXPECT_FALSE(tall->isTwoStep());
    ASSERT_GT(tall->getSpacer()->getHeight(), 0);

    // Each height leaves no room for the step before: that step's spacer is exactly what the
    // next height takes away.
    const struct {
        bool separator;
        int spacing;
        bool twoStep;
    } steps[] = {
        {false, S(20.f), false}, {false, S(6.f), false}, {false, S(2.f), false}, {true, S(20.f), true}};
    // Taking away the whole spacer leaves the full layout with a spacer of 0, which is already too
    // little, so the first reduction has to happen. With a spacer of 3300 the first height is 700.
    int height = 4000 - tall->getSpacer()->getHeight();
    for (const auto& step : steps) {
        setPageHeight(height);
        auto page = std::make_shared<Page::CreateAccount::Frame>(frame.get());
        EXPECT_EQ(page->getSeparator()->isVisible(), step.separator) << height;
        EXPECT_EQ(page->getSpacing(), step.spacing) << height;
        EXPECT_EQ(page->isTwoStep(), step.twoStep) << height;
        EXPECT_GE(page->getSpacer()->getHeight(), 0) << height;
        if (step.twoStep) {
            EXPECT_FALSE(page->getAgreement()->isVisible());
            EXPECT_TRUE(page->getEmailRow()->isVisible());
            break;
        }
        // The spacer must be above 0 here, because it is subtracted to get the next height. At 0
        // the height would repeat and the next step could not be reached.
        ASSERT_GT(page->getSpacer()->getHeight(), 0) << height;
        EXPECT_TRUE(page->getAgreement()->isVisible());
        height -= page->getSpacer()->getHeight();
    }

    // Two steps: "Далее" shows the consent, "Назад" there returns to the e-mail step, and
    // "Назад" on the e-mail step leaves the page.
    frame->showCreateAccountPage();
    auto page = std::make_shared<Page::CreateAccount::Frame>(frame.get());  // as low as the last
    ASSERT_TRUE(page->isTwoStep());
    page->next();
    EXPECT_EQ(page->getStep(), 1);
    EXPECT_TRUE(page->getAgreement()->isVisible());
    EXPECT_FALSE(page->getEmailRow()->isVisible());
    // Moving to the consent step sends nothing, since the account is only requested from the
    // second step.
    EXPECT_TRUE(actions().empty());
    page->back();
    EXPECT_EQ(page->getStep(), 0);
    EXPECT_TRUE(page->getEmailRow()->isVisible());
    EXPECT_FALSE(page->getAgreement()->isVisible());
    EXPECT_EQ(frame->getTopPage(), frame->getCreateAccountPage());
}

TEST_F(CreationPages, ServerListItemIsGreenWhilePressedOrSelectedAndYellowOtherwise) {
    frame->showShardsPage();
    auto list = frame->getShardsPage()->getListPanel();
    // The default test directory holds a single shard, so item 0 is also the current one and
    // starts out selected.
    ASSERT_EQ(list->getItemCount(), 1);
    auto item = std::dynamic_pointer_cast<Page::Shards::ItemFrame>(list->getItemAt(0));
    ASSERT_NE(item, nullptr);
    // Decoration 0 is the yellow face and decoration 1 the green one. Both lambdas look at both
    // faces, so a state that shows two faces or none fails either check.
    const auto yellow = [&] {
        return item->getDecoration(0)->isVisible() && !item->getDecoration(1)->isVisible();
    };
    const auto green = [&] {
        return !item->getDecoration(0)->isVisible() && item->getDecoration(1)->isVisible();
    };
    // The shard of the directory is the current one: selected, so green.
    EXPECT_TRUE(green());
    item->setSelected(false);
    EXPECT_TRUE(yellow());
    item->setPressed(true);
    EXPECT_TRUE(green());
    item->setPressed(false);
    EXPECT_TRUE(yellow());
    // Releasing a selected item must not turn it yellow. Pressed and selected are separate reasons
    // for green, and the second one still holds after the release.
    item->setSelected(true);
    item->setPressed(true);
    item->setPressed(false);
    EXPECT_TRUE(green());
}

TEST_F(CreationPages, GuestRegistrationCompactsAndInTwoStepsReturnStaysOffTheHiddenName) {
    // The account is set before the page is shown, so that the page opens with a guest character
    // present.
    setGuestAccount();
    frame->showGuestRegistrationPage();
    auto page = frame->getGuestRegistrationPage();
    setPageHeight(4000);
    // This page is kept and laid out again for each height, unlike the pages built anew in the
    // other fitting tests. Every relayout() therefore also has to undo what the previous one hid
    // or narrowed.
    page->relayout();
    ASSERT_NE(page->getSpacer(), nullptr);
    EXPECT_TRUE(page->getLowerSeparator()->isVisible());
    EXPECT_EQ(page->getSpacing(), S(20.f));
    EXPECT_FALSE(page->isTwoStep());
    // One form: Return in the password field moves on to the name.
    page->getPasswordEdit()->attachWithIME();
    // An inserted line break stands for the Return key and goes to whichever field is attached to
    // the input method.
    cocos2d::CCIMEDispatcher::getInstance()->dispatchInsertText("\n", 1);
    EXPECT_TRUE(page->getNameEdit()->isAttached());
    // The name field is released so that the later check for an unattached name field does not see
    // the attachment left over from here.
    page->getNameEdit()->detachWithIME();

    // The same scheme as for the account form with one step fewer: after the spacing of 6 the form
    // is split at once, and the separator and the spacing of 20 return.
    const struct {
        bool separator;
        int spacing;
        bool twoStep;
    } steps[] = {{false, S(20.f), false}, {false, S(6.f), false}, {true, S(20.f), true}};
    int height = 4000 - page->getSpacer()->getHeight();
    for (const auto& step : steps) {
        setPageHeight(height);
        page->relayout();
        EXPECT_EQ(page->getLowerSeparator()->isVisible(), step.separator) << height;
        EXPECT_EQ(page->getSpacing(), step.spacing) << height;
        EXPECT_EQ(page->isTwoStep(), step.twoStep) << height;
        EXPECT_GE(page->getSpacer()->getHeight(), 0) << height;
        if (step.twoStep) break;
        ASSERT_GT(page->getSpacer()->getHeight(), 0) << height;
        height -= page->getSpacer()->getHeight();
    }
    ASSERT_TRUE(page->isTwoStep());
    // Checked through the parent frames, because the name can be hidden together with the step
    // that holds it while its own flag stays set.
    EXPECT_FALSE(shownOn(page->getNameEdit(), *page));
    EXPECT_TRUE(shownOn(page->getEmailEdit(), *page));

    // Two steps: Return in the password field no longer jumps to the hidden name field.
    page->getPasswordEdit()->attachWithIME();
    cocos2d::CCIMEDispatcher::getInstance()->dispatchInsertText("\n", 1);
    EXPECT_FALSE(page->getNameEdit()->isAttached());
    page->getPasswordEdit()->detachWithIME();
    // Return must not submit the half-filled form either; only next() leads on to the name.
    EXPECT_TRUE(actions().empty());
    page->next();
    EXPECT_EQ(page->getStep(), 1);
    EXPECT_TRUE(shownOn(page->getNameEdit(), *page));
    page->back();
    EXPECT_EQ(page->getStep(), 0);
}

// Checks the choice without any page: null for an account without characters, the only character
// when none is a guest, and the guest once there is one.
TEST(TrialCharacter, IsTheFirstGuestCharacterElseTheFirst) {
    Varnok::Login::Account account;
    EXPECT_EQ(Page::findTrialCharacter(account), nullptr);
    core::Amf registered;
    registered["uid"] = 1;
    registered["nick"] = "Registered";
    registered["flags"] = 0;
    registered["shard"] = "s1";
    // The guest starts as a copy and then gets its own uid, nick and flags, so the two differ in
    // nothing else that could decide the choice; both are on "s1".
    core::Amf guest = registered;
    guest["uid"] = 2;
    guest["nick"] = "Гость2";
    guest["flags"] = 128;
    account.userAmfLongMap.emplace(1, Varnok::Login::User(registered));
    EXPECT_EQ(Page::findTrialCharacter(account)->getString(Varnok::Login::User::kNick), "Registered");
    // The guest is added under key 2, after the registered character, and still wins. The flag
    // therefore outranks the position.
    account.userAmfLongMap.emplace(2, Varnok::Login::User(guest));
    EXPECT_EQ(Page::findTrialCharacter(account)->getString(Varnok::Login::User::kNick), "Гость2");
}

}  // namespace
