// The shard directory: shard lists built from directory files, the launch game domain, the
// download through the resource manager and the retry after a failed download.

#include <list>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/events/BusEventIds.h"
#include "engine/platform/LaunchArguments.h"
#include "game/account/CrossShard.h"
#include "game/account/tests/AccountTestSupport.h"
#include "modules/main_screen/MainGUI.h"
#include "net/curl/CurlClient.h"
#include "net/manager/NetworkManager.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestCertificates.h"
#include "world/World.h"

using namespace std::chrono_literals;
using qm::test::BusRecorder;
using qm::test::deliverDirectory;
using qm::test::HttpReply;
using qm::test::HttpRequest;
using qm::test::HttpTestServer;
using qm::test::pumpBusUntil;
using qm::test::resetAccountState;
using qm::test::shard;
using Varnok::Shard::Description;

namespace {

// One call of the alert observer, kept by value so that a test can read the texts and run a
// button's callback after the observer has returned.
struct Alert {
    std::string title;
    std::string text;
    std::list<GUIAlertButtonWithTag> buttons;
    bool exclusive;
    bool closeOnButton;
};

// Resets the account state around every test, collects alerts in `alerts` and restores the
// directory hosts. The hosts are remembered when the fixture is constructed, before a test can
// replace them through startDirectoryServer().
class CrossShardTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAccountState();
        World::getInstance()->setMainGUI(std::make_shared<MainGUI>());
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>& buttons, bool exclusive,
                                         bool closeOnButton) {
            alerts.push_back({title, text, buttons, exclusive, closeOnButton});
        });
    }
    void TearDown() override {
        resetAccountState();
        World::getInstance()->setMainGUI(nullptr);
        // Runs for every test; where startDirectoryServer() was not called it just sets the same
        // hosts again. A server held in a local of the test body is already destroyed at this
        // point.
        setShardDirectoryHosts(m_mainHost, m_testHost);
    }

    // A local server for the two directory hosts; requests to it are the downloads.
    std::unique_ptr<HttpTestServer> startDirectoryServer() {
        Varnok::Network::NetworkManager::getInstance();
        // The directory addresses use https, so the client is given the CA file of the test
        // certificates before anything is downloaded from the local server.
        Varnok::Network::CurlClient::setCaFile(qm::test::TestCertificates::shared()->caFile());
        auto server = std::make_unique<HttpTestServer>();
        // The port has to be asked from the running server, so the hosts can be set only after it
        // has been created.
        const std::string host = "127.0.0.1:" + std::to_string(server->port());
        // Two addresses that differ: the test directory lives below "/t" of the same server.
        setShardDirectoryHosts(host, host + "/t");
        return server;
    }

    std::vector<Alert> alerts;

private:
    // Cuts out what lies between the scheme and "/shared/data/", including a path prefix. For the
    // host part "h/t" the marker is found at 11 and the scheme is 8 long, so 11 - 8 = 3 characters
    // are taken. The result has the form that setShardDirectoryHosts() is given above.
    static std::string hostOf(const std::string& address) {
        const std::string scheme = "https://";
        return address.substr(scheme.size(), address.find("/shared/data/") - scheme.size());
    }
    // Initialised before SetUp(). GoogleTest builds a new fixture for each test, so this reads the
    // hosts that the previous TearDown() put back.
    const std::string m_mainHost = hostOf(getShardDirectoryAddress(false));
    const std::string m_testHost = hostOf(getShardDirectoryAddress(true));
};

// A directory with both shapes of shard list: "en" is keyed by shard code, "ru" is an array. Each
// call builds a new value, so a test may erase parts of its copy.
core::Amf keyedDirectory() {
    core::Amf dir;
    dir["shards"]["en"]["s1"] = shard("s1", "game.one.example", "one.example", "One");
    // The nick has mixed case on purpose: the lookup must give "two", which a plain copy of the
    // field would not.
    dir["shards"]["en"]["s2"] = shard("s2", "game.two.example", "two.example", "TwO");
    // Appended entries have no code as their key; they are later found as "0" and "1".
    dir["shards"]["ru"].append(shard("r1", "game.ru1.example", "ru1.example"));
    dir["shards"]["ru"].append(shard("r2", "game.ru2.example", "ru2.example"));
    dir["shardForLang"]["ru"].setString("r1");
    // The entry for languages without one of their own: "ko" gets "s2" from here, while "ru" keeps
    // "r1".
    dir["shardForLang"]["*"].setString("s2");
    return dir;
}

}  // namespace

TEST_F(CrossShardTest, LaunchGameDomainMakesOneShardWithoutDownloading) {
    // Started only to count requests: with the hosts pointing here, an unwanted download would
    // show up in requestCount().
    auto server = startDirectoryServer();
    setLaunchArguments("game.x", "", "");
    int called = 0;
    CrossShard::getInstance()->load([&] { ++called; });
    EXPECT_EQ(called, 0);  // arrives at the next bus flush
    Model::getInstance()->flush();
    EXPECT_EQ(called, 1);

    const ShardList& list = getShardList();
    ASSERT_EQ(list.getShards().size(), 1u);
    const Description& only = list.getShards().at("this");
    EXPECT_EQ(only.getString(Description::kCode), "this");
    EXPECT_EQ(only.getString(Description::kGameDomain), "game.x");
    // The info domain is the game domain without its leading "game.", so "game.x" gives "x".
    EXPECT_EQ(only.getString(Description::kInfoDomain), "x");
    EXPECT_EQ(only.getString(Description::kNick), "This");
    EXPECT_EQ(only.getString(Description::kTitle), "This server");
    EXPECT_EQ(only.getString(Description::kDescription), "auto generated from deploy_url");
    // Checks the stored fields themselves, because getString() also gives an empty text for a
    // field that is absent.
    EXPECT_EQ(only.m_fields.count(Description::kLangs), 0u);
    EXPECT_EQ(only.m_fields.count(Description::kFbGameDomain), 0u);
    EXPECT_EQ(list.getSelectedCode(), "this");
    // Compares addresses: the selected shard is the element inside the list, not a copy of it.
    EXPECT_EQ(&list.getSelected(), &only);
    EXPECT_EQ(getShardGameDomain("this"), "game.x");
    EXPECT_EQ(getShardNickLower("this"), "this");

    // Nothing was fetched.
    pumpBusUntil([] { return false; }, 200ms);
    // The predicate above is never true, so the pump runs for its full 200 ms and a late request
    // has time to arrive before the count is read.
    EXPECT_EQ(server->requestCount(), 0u);
}

// A directory holding only "deploy_url" also becomes the single shard "this". With no "game." to
// cut off, both domains are the same text.
TEST_F(CrossShardTest, DeployUrlWithoutGamePrefixKeepsTheHostAsInfoDomain) {
    core::Amf dir;
    dir["deploy_url"].setString("play.example");
    deliverDirectory(dir);
    EXPECT_EQ(getShardInfoDomain("this"), "play.example");
    EXPECT_EQ(getShardGameDomain("this"), "play.example");
}

TEST_F(CrossShardTest, ShardsByLanguageWithFallbacks) {
    deliverDirectory(keyedDirectory());

    // Keyed by code for "en"; the language "de" falls back to "en".
    rebuildShardList(std::string("de"));
    ASSERT_EQ(getShardList().getShards().size(), 2u);
    EXPECT_EQ(getShardList().getShards().begin()->first, "s1");
    EXPECT_EQ(getShardGameDomain("s2"), "game.two.example");
    EXPECT_EQ(getShardInfoDomain("s1"), "one.example");
    // An unknown code gives an empty text here instead of an exception, unlike getSelected() on a
    // list without a selected shard.
    EXPECT_EQ(getShardGameDomain("nope"), "");
    EXPECT_EQ(getShardInfoDomain("nope"), "");

    // An array is keyed by position, not by the shards' codes.
    rebuildShardList(std::string("ru"));
    ASSERT_EQ(getShardList().getShards().size(), 2u);
    EXPECT_EQ(getShardList().getShards().count("0"), 1u);
    EXPECT_EQ(getShardList().getShards().at("1").getString(Description::kCode), "r2");

    // The nick always comes from the English list, in lower case.
    EXPECT_EQ(getShardNickLower("s2"), "two");
    // "0" is a key of the current Russian list but not of the English one, so there is no nick to
    // find. "s2" above is the opposite case: absent from the current list, yet found.
    EXPECT_EQ(getShardNickLower("0"), "");

    // Without "en" an unknown language gets an empty list.
    core::Amf ruOnly = keyedDirectory();
    ruOnly["shards"].erase("en");
    deliverDirectory(ruOnly);
    rebuildShardList(std::string("de"));
    EXPECT_TRUE(getShardList().getShards().empty());
}

TEST_F(CrossShardTest, PreselectedShardPerLanguage) {
    EXPECT_EQ(getShardForLanguage(false, "ru"), "");  // no directory yet
    deliverDirectory(keyedDirectory());
    EXPECT_EQ(getShardForLanguage(false, "ru"), "r1");
    EXPECT_EQ(getShardForLanguage(false, "ko"), "s2");
    EXPECT_EQ(getShardForLanguage(true, "ru"), "");  // the test directory is not loaded

    core::Amf noStar = keyedDirectory();
    noStar["shardForLang"].erase("*");
    deliverDirectory(noStar);
    EXPECT_EQ(getShardForLanguage(false, "ko"), "");
    // The list's selected code follows the system language (English here).
    EXPECT_EQ(getShardList().getSelectedCode(), "");
    // EXPECT_THROW checks only the type of the exception. The inner handler therefore checks the
    // text and throws again; without that `throw` the outer check would see no exception and fail.
    EXPECT_THROW(
        {
            try {
                getShardList().getSelected();
            } catch (const std::out_of_range& e) {
                EXPECT_STREQ(e.what(), "invalid map<K, T> key");
                throw;
            }
        },
        std::out_of_range);
}

TEST_F(CrossShardTest, DescriptionFieldsAndLanguageTable) {
    core::Amf value;
    value["code"].setInt(12);  // a number where text is expected becomes its text
    value["langs"].setString("6");
    // An undefined value is not stored at all: the field count stays 0 and getString() falls back
    // to an empty text.
    value["title"].setKind(core::AmfKind::Undefined);
    const Description d(value);
    EXPECT_EQ(d.getString(Description::kCode), "12");
    EXPECT_EQ(d.getLangs(), 6);
    EXPECT_EQ(d.m_fields.count(Description::kTitle), 0u);
    EXPECT_EQ(d.getString(Description::kTitle), "");
    // The language mask is not held as text, so reading it with getString() throws instead of
    // converting; getLangs() is the way to read it.
    EXPECT_THROW(d.getString(Description::kLangs), boost::bad_any_cast);

    const auto& languages = getShardLanguages();
    ASSERT_EQ(languages.size(), 5u);
    // A language missing from the table would stay 0, and 6 & 0 is 0, so the EXPECT_NE checks for
    // English and German would fail.
    int russian = 0, english = 0, german = 0;
    for (const auto& entry : languages) {
        if (entry.first == "ru") russian = entry.second;
        if (entry.first == "en") english = entry.second;
        if (entry.first == "de") german = entry.second;
    }
    // The value is a bit mask: 6 is 4 + 2. The bits of English and German must be among these two,
    // the Russian bit must not.
    EXPECT_EQ(d.getLangs() & russian, 0);
    EXPECT_NE(d.getLangs() & english, 0);
    EXPECT_NE(d.getLangs() & german, 0);
    EXPECT_EQ(languages.back(), std::make_pair(std::string("ja"), 16));
}

TEST_F(CrossShardTest, DirectorySourceChangeDropsTheCachedList) {
    deliverDirectory(keyedDirectory());
    core::Amf test;
    test["deploy_url"].setString("game.test.example");
    // Delivering the test directory does not switch to it: the checks below still find the main
    // list, without a shard "this".
    deliverDirectory(test, true);

    // Kept as an address, since only the identity of the list object shows that it was not
    // rebuilt.
    const ShardList* before = &getShardList();
    setShardDirectorySource(false);  // unchanged: same list
    EXPECT_EQ(&getShardList(), before);
    EXPECT_EQ(getShardList().getShards().count("this"), 0u);

    setShardDirectorySource(true);
    EXPECT_TRUE(getShardDirectorySource());
    EXPECT_EQ(getShardGameDomain("this"), "game.test.example");
    EXPECT_EQ(getShardInfoDomain("this"), "test.example");
}

TEST_F(CrossShardTest, OtherFilesAreIgnored) {
    BusRecorder bus({BusEvent::kResourceAmfRead});
    // Both outcomes matter: a foreign file that was read must not be stored as the directory, and
    // one that failed must not raise the retry alert.
    for (bool success : {true, false}) {
        EventParams params;
        params["url"] = std::string("https://127.0.0.1/shared/data/other.amf");
        params["success"] = success;
        params["amfData"] = std::make_shared<core::Amf>(keyedDirectory());
        Model::getInstance()->post(BusEvent::kResourceAmfRead, params);
    }
    Model::getInstance()->flush();
    // Proves that both events were delivered; otherwise the two checks below would pass without
    // testing anything.
    EXPECT_EQ(bus.count(BusEvent::kResourceAmfRead), 2u);
    EXPECT_FALSE(CrossShard::getInstance()->getShardData());
    EXPECT_TRUE(alerts.empty());
}

TEST_F(CrossShardTest, TwoLoadsBeforeArrivalDownloadOnceAndCallTheLastCallback) {
    BusRecorder bus({BusEvent::kLogRecord});
    auto server = startDirectoryServer();
    server->setHandler([](const HttpRequest& request) {
        if (request.path == "/shared/data/crossshard.amf") return qm::test::amfReply(keyedDirectory());
        // Any other path fails, so a wrongly built address cannot pass as a download.
        return HttpReply::errorPage(404);
    });
    int first = 0, second = 0;
    CrossShard::getInstance()->load([&] { ++first; });
    CrossShard::getInstance()->load([&] { ++second; });
    ASSERT_TRUE(pumpBusUntil([&] { return second > 0; }));
    // Pumps on after the second callback, so that a late first callback or a second request would
    // still be counted below.
    pumpBusUntil([] { return false; }, 200ms);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(server->requestCount(), 1u);
    EXPECT_EQ(server->requests()[0].method, "GET");
    ASSERT_TRUE(CrossShard::getInstance()->getShardData());
    EXPECT_EQ(getShardGameDomain("s1"), "game.one.example");

    // Two loads must leave one fetch record and one dump record, in agreement with the single
    // request seen by the server.
    const auto fetch = bus.records("ResourceManager::readCrossShard");
    ASSERT_EQ(fetch.size(), 1u);
    EXPECT_EQ(fetch[0]->getCategory(), 4);
    EXPECT_EQ(fetch[0]->getMessage(), getShardDirectoryAddress(false));
    const auto dump = bus.records("CrossShard dump: ");
    ASSERT_EQ(dump.size(), 1u);
    EXPECT_EQ(dump[0]->getCategory(), 0);
    EXPECT_NE(dump[0]->getMessage().find("game.two.example"), std::string::npos);

    // Loading a loaded directory fetches it again.
    CrossShard::getInstance()->load([&] { ++second; });
    // `second` is already 1 from the first download, so only the new callback can end this wait.
    ASSERT_TRUE(pumpBusUntil([&] { return second > 1; }));
    EXPECT_EQ(server->requestCount(), 2u);
}

// Walks through a failed download of the test directory: the alert appears, the load callback is
// held back, and the alert's button fetches again and then calls it.
TEST_F(CrossShardTest, FailedTestDirectoryOffersARetryThatFetchesAgain) {
    auto server = startDirectoryServer();
    bool available = false;
    server->setHandler([&available](const HttpRequest& request) {
        // Answers only below "/t", the prefix of the test directory. A request for the main
        // directory would get 503 even once `available` is set.
        if (available && request.path == "/t/shared/data/crossshard.amf") {
            core::Amf dir;
            dir["deploy_url"].setString("game.retry.example");
            return qm::test::amfReply(dir);
        }
        return HttpReply::errorPage(503);
    });
    int loaded = 0;
    CrossShard::getInstance()->loadSecond([&] { ++loaded; });
    ASSERT_TRUE(pumpBusUntil([&] { return !alerts.empty(); }));
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(CrossShard::getInstance()->getSecondShardData());

    // This reference and `retry` point into `alerts`; they are valid only as long as no further
    // alert is added to the vector.
    const Alert& alert = alerts.front();
    EXPECT_EQ(alert.title, "Ошибка");
    EXPECT_EQ(
        alert.text,
        "Не получен файл настроек авторизации\nПроверьте подключение к сети интернет и повторите попытку");
    EXPECT_TRUE(alert.exclusive);
    EXPECT_TRUE(alert.closeOnButton);
    ASSERT_EQ(alert.buttons.size(), 1u);
    const GUIAlertButtonWithTag& retry = alert.buttons.front();
    EXPECT_EQ(retry.text, "Повторить");
    EXPECT_EQ(retry.style, "Green");
    EXPECT_EQ(retry.tag, 0);
    EXPECT_EQ(retry.second, 0);
    ASSERT_TRUE(retry.callback);

    // Nothing is in flight any more: the retry starts a new download, with the stored callback.
    available = true;
    retry.callback();
    ASSERT_TRUE(pumpBusUntil([&] { return loaded == 1; }));
    // One failed request and one from the retry make two.
    EXPECT_EQ(server->requestCount(), 2u);
    // The lookup reads the directory of the current source, so the source must be switched before
    // the downloaded shard can be seen.
    setShardDirectorySource(true);
    EXPECT_EQ(getShardGameDomain("this"), "game.retry.example");
    EXPECT_EQ(alerts.size(), 1u);
}
