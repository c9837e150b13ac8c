// The saved login file: its layout, owner-only modes, protected cookies, versions, the test-shard
// switch it asks for, and what the log shows of it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "engine/platform/UserDataProtection.h"
#include "game/sender/CommandSender.h"
#include "modules/login/pages/Authentication.h"
#include "modules/login/tests/LoginTestSupport.h"

using Modules::Login::Frame;
using Varnok::Network::Http::Cookie;
using Varnok::Network::Http::CookieSet;
using namespace qm::test;

namespace {

// Writes and reads the saved login through real files in the writable folder, then checks the
// bytes, the file modes and the restored account. A case saves with saveLogin and restores either
// by calling restoreSavedLogin on a bare frame or through makeFrame, whose start does it. The
// fixture deletes the saved login before and after each case, but not the key file beside it, so a
// key can outlive the case that made it. After each case the collected log text is searched for
// the cookie values used here.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Permission bits without the file type, or -1 when the file cannot be examined, so a missing file
// fails a mode check instead of matching it.
int modeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

std::string valueOf(const CookieSet& set, const std::string& name) {
    const auto it = set.find(Cookie{name, ""});
    return it == set.end() ? std::string("<none>") : it->value;
}

class SavedLogin : public LoginFrameFixture {
protected:
    // The values must stay the same strings that TearDown looks for in the log; a new cookie value
    // belongs in both places.
    Varnok::Login::Account signedIn() const {
        Varnok::Login::Account account;
        account.email = "saved@x.ru";
        account.cookieSet.insert({"account", "COOKIE-VALUE-1"});
        account.cookieSet.insert({"user", "COOKIE-VALUE-2"});
        return account;
    }

    void TearDown() override {
        // Nothing the saved login logs shows a cookie value, a password or protected bytes.
        const std::string log = allLogText();
        for (const char* secret : {"COOKIE-VALUE-1", "COOKIE-VALUE-2", "PLAIN-OLD"})
            EXPECT_EQ(log.find(secret), std::string::npos) << secret;
        LoginFrameFixture::TearDown();
    }
};

TEST_F(SavedLogin, TheFileIsOwnerOnlyWithProtectedCookiesAndMembersInNameOrder) {
    ::chmod((Platform::getWritablePath() + "settings").c_str(), 0755);  // an older, wider folder
    // No saved login exists yet, so this start restores nothing and the account set below is the
    // only one.
    auto frame = makeFrame();
    Varnok::Login::Account account = signedIn();
    account.guestShardCode = std::string("s1");
    frame->setAccount(account);
    frame->saveLogin();

    const std::string path = Frame::savedLoginPath();
    const std::string bytes = readFile(path);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x09);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0x01);
    // Searches the raw bytes, so a plain value would be found wherever in the file it stood.
    EXPECT_EQ(bytes.find("COOKIE-VALUE"), std::string::npos);
    EXPECT_EQ(modeOf(path), 0600);
    // The folder was opened to 0755 above; saving has to bring it back to 0700.
    EXPECT_EQ(modeOf(Platform::getWritablePath() + "settings"), 0700);
    EXPECT_EQ(modeOf(Platform::getWritablePath() + "settings/login.key"), 0600);

    core::Amf value;
    ASSERT_TRUE(value.loadFromFile(path));
    std::vector<std::string> names;
    for (const auto& member : value.members()) names.push_back(member.first);
    // "gustShardCode" is the member name as it is stored in the file. Changing its spelling would
    // leave the value in existing files unread.
    EXPECT_EQ(names, (std::vector<std::string>{"data", "gustShardCode", "version"}));
    EXPECT_EQ(value.get("version").toInt(), 2);
    EXPECT_EQ(value.get("data").get("email").toString(), "saved@x.ru");
    for (const char* name : {"account", "user"})
        EXPECT_EQ(value.get("data").get("cookies").get(name).kind, core::AmfKind::ByteArray) << name;
    EXPECT_EQ(CommandSender::getInstance()->getAccountEmail(), "saved@x.ru");

    // A wider mode left on an old file is narrowed by the next save.
    ::chmod(path.c_str(), 0644);
    // A mode passed when a file is created has no effect on one that already exists, so this save
    // must narrow 0644 explicitly or replace the file.
    frame->saveLogin();
    EXPECT_EQ(modeOf(path), 0600);
}

TEST_F(SavedLogin, ASecondFrameRestoresTheCookiesAndSignsInWithThemAlone) {
    auto first = makeFrame();
    first->setAccount(signedIn());
    first->saveLogin();

    auto frame = makeFrame();  // its start restores the file and asks for the characters
    // No reply is set for this action, so the server answers 404. The wait ends when that answer
    // hides the busy indicator, and the restored cookies must still be there.
    ASSERT_TRUE(waitIdle(*frame));
    EXPECT_EQ(frame->getAccount().email, "saved@x.ru");
    EXPECT_EQ(valueOf(frame->getAccount().cookieSet, "account"), "COOKIE-VALUE-1");
    EXPECT_EQ(valueOf(frame->getAccount().cookieSet, "user"), "COOKIE-VALUE-2");
    // The one request comes from the second frame; the first found no file at its start and sent
    // nothing.
    ASSERT_EQ(server->requestCount(), 1u);
    const HttpRequest request = server->requests()[0];
    EXPECT_EQ(request.target, "/auth.php?action=getUsers&output=amf");
    EXPECT_NE(request.header("cookie").find("account=COOKIE-VALUE-1"), std::string::npos);
    // The session rests on the cookie header alone: the form carries neither an e-mail nor a
    // password field.
    EXPECT_EQ(request.formField("email"), "");
    for (const auto& field : request.formFields()) EXPECT_NE(field.first, "password");
    EXPECT_FALSE(frame->isStartPending());
}

TEST_F(SavedLogin, PlainCookiesOfAnOlderFileRestoreAndAreProtectedAtTheNextSave) {
    core::Amf value(core::AmfKind::Array);
    value["version"] = core::Amf(2);
    value["data"]["email"] = core::Amf("old@x.ru");
    // Stored as a string, where a protected cookie is a byte array. The version is 2 in both
    // files, so the member's kind is what tells them apart.
    value["data"]["cookies"]["account"] = core::Amf("PLAIN-OLD");
    ASSERT_FALSE(Platform::ownerOnlySettingsFolder().empty());  // and the writable folder above it
    ASSERT_TRUE(value.saveToFile(Frame::savedLoginPath()));

    auto frame = std::make_shared<Frame>(false);
    // Restoring needs only the account part of the frame; neither init nor setupWidgets has run.
    EXPECT_TRUE(frame->restoreSavedLogin());
    EXPECT_EQ(valueOf(frame->getAccount().cookieSet, "account"), "PLAIN-OLD");
    frame->saveLogin();
    core::Amf saved;
    ASSERT_TRUE(saved.loadFromFile(Frame::savedLoginPath()));
    EXPECT_EQ(saved.get("data").get("cookies").get("account").kind, core::AmfKind::ByteArray);
    EXPECT_EQ(readFile(Frame::savedLoginPath()).find("PLAIN-OLD"), std::string::npos);
}

TEST_F(SavedLogin, CookiesSavedUnderAnotherKeyDropOut) {
    auto frame = std::make_shared<Frame>(false);
    frame->setAccount(signedIn());
    frame->saveLogin();
    // Another user's or machine's key in its place.
    const std::string keyPath = Platform::getWritablePath() + "settings/login.key";
    // Every byte differs from the key in use (which an earlier case may have put there as well).
    std::string other = readFile(keyPath);
    // The replacement must have the length of a real key, so that the cookies fail because of its
    // content and not its size.
    ASSERT_EQ(other.size(), 32u);
    for (char& c : other) c = static_cast<char>(~c);
    ASSERT_EQ(::unlink(keyPath.c_str()), 0);
    // With O_EXCL the open fails if the old key is still there, so the bytes below surely go into
    // a new file.
    const int fd = ::open(keyPath.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, other.data(), other.size()), 32);
    ::close(fd);

    auto second = std::make_shared<Frame>(false);
    // The restore still succeeds: the e-mail is not protected by the key and survives, and only
    // the cookies are lost.
    EXPECT_TRUE(second->restoreSavedLogin());
    EXPECT_EQ(second->getAccount().email, "saved@x.ru");
    EXPECT_TRUE(second->getAccount().cookieSet.empty());
}

TEST_F(SavedLogin, AFileOfAnotherVersionIsRemoved) {
    // One below and one above the current version 2; an older file is not converted and a newer
    // one is not read.
    for (int version : {1, 3}) {
        SCOPED_TRACE(version);
        core::Amf value(core::AmfKind::Array);
        value["version"] = core::Amf(version);
        value["data"]["email"] = core::Amf("v@x.ru");
        ASSERT_FALSE(Platform::ownerOnlySettingsFolder().empty());  // and the writable folder above it
        ASSERT_TRUE(value.saveToFile(Frame::savedLoginPath()));
        // Drops the records of the previous pass, or the second version would count two removals.
        bus.events.clear();
        auto frame = std::make_shared<Frame>(false);
        // Set beforehand so that the false below shows that the restore itself cleared it.
        frame->setStartPending(true);
        EXPECT_FALSE(frame->restoreSavedLogin());
        EXPECT_FALSE(frame->isStartPending());
        EXPECT_FALSE(std::ifstream(Frame::savedLoginPath()).good());
        drainMainThreadAndBus();
        const auto records = bus.records("authentication.amf REMOVE");
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0]->getMessage(), "Modules::Login::Frame::operator () result = 1");
        EXPECT_EQ(records[0]->getCategory(), 0);
    }
}

TEST_F(SavedLogin, ALoginThatAsksForTestShardsWaitsForTheirDirectory) {
    auto first = std::make_shared<Frame>(false);
    first->setAccount(signedIn());
    // The save stores which directory is in use, so the switch is on only around it and then goes
    // back, as in a launch that starts on the normal shards.
    setShardDirectorySource(true);  // saved with test shards on
    first->saveLogin();
    setShardDirectorySource(false);

    auto frame = makeFrame();  // restore answers false: the test directory is not here yet
    EXPECT_EQ(frame->getTopPage(), frame->getAuthenticationPage());
    EXPECT_TRUE(frame->isStartPending());
    // Signing in now would reach a shard of the wrong directory, so nothing may be sent yet.
    EXPECT_EQ(server->requestCount(), 0u);

    // The second argument marks this as the test directory, whose one shard is "t1".
    deliverDirectory(directory(true), true);  // it arrives: start runs again and signs in
    ASSERT_TRUE(server->waitForRequests(1));
    EXPECT_EQ(server->requests()[0].target, "/auth.php?action=getUsers&output=amf");
    EXPECT_TRUE(getShardDirectorySource());
    EXPECT_EQ(frame->getShardCode(), "t1");
    EXPECT_FALSE(frame->isStartPending());
    // Lets the answer arrive before TearDown drops the frames and the server.
    ASSERT_TRUE(waitIdle(*frame));
}

TEST_F(SavedLogin, SavingAnEmptyAccountKeepsTheOldFile) {
    auto frame = std::make_shared<Frame>(false);
    frame->setAccount(signedIn());
    frame->saveLogin();
    const std::string before = readFile(Frame::savedLoginPath());
    // An account without e-mail and cookies. Writing it would wipe a login that still works, so
    // the save leaves the file alone and logs that instead.
    frame->setAccount(Varnok::Login::Account());
    frame->saveLogin();
    EXPECT_EQ(readFile(Frame::savedLoginPath()), before);
    drainMainThreadAndBus();
    // One record for two saves: the first, with a filled account, does not log it.
    EXPECT_EQ(bus.records("authentication.amf save EMPTY").size(), 1u);
}

}  // namespace
