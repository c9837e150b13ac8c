// The pages of a new player: the faction and gender choice, the account form, the character's
// name, the server list and the guest pages.

#include <gtest/gtest.h>

#include "core/events/Model.h"
#include "core/utils/Random.h"
#include "gui/GUILazySprite.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/login/pages/CreateAccount.h"
#include "modules/login/pages/CreateUser.h"
#include "modules/login/pages/Guest.h"
#include "modules/login/pages/KindSelect.h"
#include "modules/login/pages/Shards.h"
#include "modules/login/tests/LoginScreenTestSupport.h"

namespace {

using namespace Modules::Login;
using qm::test::LoginScreenTest;

class CreationPages : public LoginScreenTest {
protected:
    void SetUp() override {
        LoginScreenTest::SetUp();
        frame = makeFrame();
    }
    void TearDown() override {
        frame.reset();
        frames.clear();
        LoginScreenTest::TearDown();
    }

    std::vector<std::string> actions() {
        qm::test::pumpBusFor(std::chrono::milliseconds(50));
        std::vector<std::string> out;
        for (const auto& request : server->requests()) out.push_back(qm::test::actionOf(request));
        return out;
    }

    std::shared_ptr<Frame> frame;
};

TEST_F(CreationPages, KindSelectPreselectsOneOfEachFromTheRandomDrawsAndClicksSwapTheImages) {
    Utils::srand(1);
    const int genderIndex = Utils::rand() % 2;
    const int kindIndex = Utils::rand() % 2;
    Utils::srand(1);
    auto page = std::make_shared<Page::KindSelect::Frame>(frame.get());
    page->init();
    ASSERT_NE(page->getSelectedKind(), nullptr);
    ASSERT_NE(page->getSelectedGender(), nullptr);
    EXPECT_EQ(page->getSelectedGender()->getValue(), genderIndex + 1);
    EXPECT_EQ(page->getSelectedKind()->getValue(), kindIndex + 1);
    int selectedKinds = 0;
    for (const auto& child : page->getKindsRow()->getChildren())
        if (std::dynamic_pointer_cast<Page::KindSelect::KindFrame>(child) && child->isSelected())
            ++selectedKinds;
    EXPECT_EQ(selectedKinds, 1);

    auto other = std::dynamic_pointer_cast<Page::KindSelect::KindFrame>(
        page->getKindsRow()->getChildAt(1 - kindIndex));
    auto before = page->getSelectedKind();
    other->getAction()();
    EXPECT_EQ(page->getSelectedKind(), other);
    EXPECT_TRUE(other->getSelectedImage()->isVisible());
    EXPECT_FALSE(other->getUnselectedImage()->isVisible());
    EXPECT_FALSE(before->getSelectedImage()->isVisible());
    EXPECT_TRUE(before->getUnselectedImage()->isVisible());

    EXPECT_THROW(Page::KindSelect::getKindSelectedImage(3), std::out_of_range);
    EXPECT_THROW(Page::KindSelect::getGenderUnselectedImage(0), std::out_of_range);
}

TEST_F(CreationPages, KindSelectNextStoresTheChoiceBeforeTheCharacterPageIsBuilt) {
    auto page = frame->getKindSelectPage();
    auto valor = std::dynamic_pointer_cast<Page::KindSelect::KindFrame>(page->getKindsRow()->getChildAt(1));
    auto woman =
        std::dynamic_pointer_cast<Page::KindSelect::GenderFrame>(page->getGendersRow()->getChildAt(1));
    valor->getAction()();
    woman->getAction()();
    frame->setGuestMode(false);
    const int setups = frame->getCreateUserPage()->getSetupCount();
    page->next();
    EXPECT_EQ(frame->getKind(), 2);
    EXPECT_EQ(frame->getGender(), 2);
    EXPECT_EQ(frame->getCreateUserPage()->getSetupCount(), setups + 1);
    EXPECT_EQ(frame->getTopPage(), frame->getCreateUserPage());
}

TEST_F(CreationPages, CreateAccountChecksTheConsentThenSendsTheTypedFields) {
    reply("createAccount", core::Amf());
    auto page = frame->getCreateAccountPage();
    page->getEmailEdit()->setText("player@quillmoor.test");
    page->getPasswordEdit()->setText("secret1");
    page->getAgreementCheckBox()->setChecked(false);
    if (page->isTwoStep()) page->next();
    page->next();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Информация");
    EXPECT_TRUE(alerts[0].buttons.empty());
    EXPECT_TRUE(actions().empty());

    page->getAgreementCheckBox()->setChecked(true);
    page->next();
    ASSERT_TRUE(server->waitForRequests(1));
    const auto requests = server->requests();
    EXPECT_EQ(qm::test::actionOf(requests.back()), "createAccount");
    EXPECT_EQ(requests.back().formField("email"), "player@quillmoor.test");
    EXPECT_EQ(requests.back().formField("password"), "secret1");
    EXPECT_EQ(frame->getRegistrationEmail(), "player@quillmoor.test");
}

TEST_F(CreationPages, CreateUserShowsTheServerAndChangeOpensTheServerList) {
    frame->setKind(1);
    frame->setGender(1);
    frame->setShardCode("missing");
    frame->createCharacter();
    auto page = frame->getCreateUserPage();
    EXPECT_EQ(page->getServerNameLabel()->getText(), "");
    frame->setShardCode("s1");
    frame->createCharacter();
    EXPECT_EQ(page->getServerNameLabel()->getText(), "First");
    std::dynamic_pointer_cast<Gui::Button::ClickableTilesetButton>(page->getChangeButton())->getAction()();
    EXPECT_EQ(frame->getTopPage(), frame->getShardsPage());
}

TEST_F(CreationPages, ServerListPutsTheCurrentShardOnTopAndTheRestInKeyOrder) {
    core::Amf dir;
    for (const char* code : {"b", "a", "c"})
        dir["shards"]["en"][code] = qm::test::shardEntry(code, "127.0.0.1:1");
    dir["shardForLang"]["*"].setString("a");
    qm::test::deliverDirectory(dir);
    frame->setShardCode("c");
    frame->showShardsPage();
    auto page = frame->getShardsPage();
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
    page->rebuild();
    EXPECT_EQ(codes().size(), 3u);

    frame->setShardCode("none");
    page->rebuild();
    EXPECT_EQ(codes(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(page->getSelectedItem(), nullptr);
}

TEST_F(CreationPages, GuestPageShowsTheTrialCharacterAndReturnEntersOnlyWhileVisible) {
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
    EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{"Выйти/Red", "Отмена/Green"}));
    EXPECT_EQ(alertButtons.back().back().callback, nullptr);
    ASSERT_TRUE(alertButtons.back().front().callback != nullptr);
}

TEST(TrialCharacter, IsTheFirstGuestCharacterElseTheFirst) {
    Varnok::Login::Account account;
    EXPECT_EQ(Page::findTrialCharacter(account), nullptr);
    core::Amf registered;
    registered["uid"] = 1;
    registered["nick"] = "Registered";
    registered["flags"] = 0;
    registered["shard"] = "s1";
    core::Amf guest = registered;
    guest["uid"] = 2;
    guest["nick"] = "Гость2";
    guest["flags"] = 128;
    account.userAmfLongMap.emplace(1, Varnok::Login::User(registered));
    EXPECT_EQ(Page::findTrialCharacter(account)->getString(Varnok::Login::User::kNick), "Registered");
    account.userAmfLongMap.emplace(2, Varnok::Login::User(guest));
    EXPECT_EQ(Page::findTrialCharacter(account)->getString(Varnok::Login::User::kNick), "Гость2");
}

}  // namespace
