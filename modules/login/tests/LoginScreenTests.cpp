// The login screen: title, site links, the terms links and the server-error alert; the load frame.

#include <gtest/gtest.h>

#include "gui/GUILabel.h"
#include "modules/login/LoadFrame.h"
#include "modules/login/LoginWidgets.h"
#include "modules/login/tests/LoginScreenTestSupport.h"

namespace {

using qm::test::LoginScreenTest;

// Builds real login frames over the fixture's main screen and checks what they show and what a
// click sends out. Most cases take a frame from makeFrame, which runs init and then setupWidgets,
// so the screen has already started when they look at it. Browser URLs and alerts land in the
// fixture's vectors instead of being opened, and log records are read from its bus recorder. Cases
// that count log records drain the main thread and the bus before the first count and again after
// the click, so that only the click can change the number.
class LoginScreen : public LoginScreenTest {};

TEST_F(LoginScreen, TheScreenShowsTheAuthenticationPageUnderItsTitle) {
    auto frame = makeFrame();
    // This fixture's makeFrame sets no size, so the frame has taken the screen's size by itself.
    EXPECT_EQ(frame->getWidth(), gui->getWidth());
    EXPECT_EQ(frame->getHeight(), gui->getHeight());
    ASSERT_NE(frame->getTitleLabel(), nullptr);
    EXPECT_EQ(frame->getTopPage(), frame->getAuthenticationPage());
    EXPECT_EQ(frame->getTitleLabel()->getText(), localizeCopy("Авторизация"));
    EXPECT_TRUE(frame->getAuthenticationPage()->isVisible());
    // SetUp removed the saved login file and cleared the launch arguments, so the start has
    // nothing to sign in with and waits for no answer.
    EXPECT_FALSE(frame->getBusyIndicator()->isVisible());
    EXPECT_FALSE(frame->getWebWindow()->isOpen());
    EXPECT_GT(frame->getPageArea()->getInnerWidth(), 0);
    EXPECT_GT(frame->getPageArea()->getInnerHeight(), 0);
}

TEST_F(LoginScreen, TheTitleIsASpaceBeforeTheFirstPage) {
    auto frame = std::make_shared<Modules::Login::Frame>(false);
    frame->init();
    // Registered by hand because makeFrame is bypassed: TearDown releases the frames before it
    // drops the server and the main screen.
    frames.push_back(frame);
    // A saved-login start keeps the page hidden; the title changes only with the page stack.
    frame->updateTitle();
    // The label does not exist until setupWidgets, so updateTitle has to cope with a null one.
    EXPECT_EQ(frame->getTitleLabel(), nullptr);
    frame->setupWidgets();
    EXPECT_EQ(frame->getTitleLabel()->getText(), localizeCopy("Авторизация"));
}

TEST_F(LoginScreen, SiteLinksShowUnlessTheLaunchCarriesALogin) {
    const struct {
        const char* domain;
        const char* user;
        std::size_t links;
    } cases[] = {{"", "", 3}, {"127.0.0.1:1", "", 3}, {"", "u1", 3}, {"127.0.0.1:1", "u1", 0}};
    for (const auto& c : cases) {
        // Only a domain together with a user hides the links. Either one alone, as in the second
        // and third rows, still gives three.
        setLaunchArguments(c.domain, "", c.user);
        auto frame = makeFrame();
        EXPECT_EQ(frame->getLinksRow()->getChildren().size(), c.links) << c.domain << " " << c.user;
    }
}

TEST_F(LoginScreen, SiteLinksOpenTheShardSite) {
    auto frame = makeFrame();
    const auto& links = frame->getLinksRow()->getChildren();
    ASSERT_EQ(links.size(), 3u);
    for (const auto& link : links) click(link);
    // SetUp delivered the shard with this host and port as its info domain. The site links use
    // http, while the terms links below use https.
    const std::string site = "http://127.0.0.1:" + std::to_string(server->port());
    EXPECT_EQ(urls, (std::vector<std::string>{site + "/home/news/", site + "/forum/varnok/",
                                              site + "/about/description/"}));
}

TEST_F(LoginScreen, AnInfoDomainThatIsNotAHostOpensNothing) {
    // Replaces the directory from SetUp before the frame exists; the slash and the @ make this
    // info domain invalid.
    qm::test::deliverDirectory(directory("x.org/a@b"));
    auto frame = makeFrame();
    qm::test::drainMainThreadAndBus();
    const std::size_t before = bus.records("Login").size();
    click(frame->getLinksRow()->getChildren().at(0));
    qm::test::drainMainThreadAndBus();
    EXPECT_TRUE(urls.empty());
    // The refused click is not silent: it leaves exactly one more record from this source.
    EXPECT_EQ(bus.records("Login").size(), before + 1);
}

TEST_F(LoginScreen, TermsLinksOpenTheInfoPagesOfTheSelectedShard) {
    auto frame = makeFrame();
    std::shared_ptr<Gui::Default::CheckBox> box;
    auto block = Modules::Login::createTermsAgreement(600, frame.get(), box);
    // Child 0 of the block is the check box, child 1 the frame that holds the two links.
    auto links = std::dynamic_pointer_cast<GUIFrame>(block->getChildren().at(1));
    ASSERT_NE(links, nullptr);
    ASSERT_EQ(links->getChildren().size(), 2u);
    click(links->getChildren()[0]);
    click(links->getChildren()[1]);
    const std::string site = "https://127.0.0.1:" + std::to_string(server->port());
    EXPECT_EQ(urls,
              (std::vector<std::string>{site + "/about/terms_mobile/", site + "/about/agreement_mobile/"}));

    // The selected code missing from the list (a directory without that shard): nothing opens.
    core::Amf other = directory("127.0.0.1");
    // The list still holds "s1", but the language map now selects a code that is not in it.
    other["shardForLang"]["*"].setString("gone");
    qm::test::deliverDirectory(other);
    qm::test::drainMainThreadAndBus();
    const std::size_t before = bus.records("openInfoPage").size();
    urls.clear();
    // The same link object as before now opens nothing, so the shard is looked up at the click and
    // not when the block is built.
    click(links->getChildren()[0]);
    qm::test::drainMainThreadAndBus();
    EXPECT_TRUE(urls.empty());
    EXPECT_EQ(bus.records("openInfoPage").size(), before + 1);
}

TEST_F(LoginScreen, AServerErrorWithoutMessageNamesItselfAndForgetsTheGuestShard) {
    auto frame = makeFrame();
    frame->getAccount().guestShardCode = std::string("s1");
    frame->showServerError(boost::none);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, localizeCopy("Ошибка сервера"));
    // With no message given, the title doubles as the text.
    EXPECT_EQ(alerts[0].text, localizeCopy("Ошибка сервера"));
    EXPECT_FALSE(frame->getAccount().guestShardCode);
    EXPECT_FALSE(frame->getWebWindow()->isOpen());
    // A given message replaces only the text.
    frame->showServerError(std::string("Сервер занят"));
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1].text, "Сервер занят");
}

TEST_F(LoginScreen, TheLoadFrameCoversTheScreenAndCatchesClicks) {
    for (bool stopsLogo : {true, false}) {
        // Both values of the flag must give the same full-size, childless frame with a click
        // action.
        auto load = std::make_shared<Modules::Login::LoadFrame>(stopsLogo);
        load->init();
        EXPECT_EQ(load->getWidth(), gui->getWidth());
        EXPECT_EQ(load->getHeight(), gui->getHeight());
        EXPECT_TRUE(load->getChildren().empty());
        ASSERT_TRUE(load->getAction());
        load->getAction()();  // no logo and no intro here: the click changes nothing visible
    }
}

}  // namespace
