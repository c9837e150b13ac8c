/*
 * Seals short texts with Platform::protectForUser and opens them again with unprotectForUser,
 * working against a real key file on disk. The fixture gives each test a temporary XDG_DATA_HOME
 * and puts the old one back afterwards. One test looks at the sealed bytes, the context string and
 * the file modes. The other changes the key file between calls and checks which earlier values
 * still open.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <boost/optional/optional_io.hpp>
#include <gtest/gtest.h>

#include "base/PlatformFiles.h"
#include "engine/platform/UserDataProtection.h"

namespace {

namespace fs = std::filesystem;

class UserDataProtection : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, since mkdtemp replaces the X characters in place with the name it
        // made.
        char tmpl[] = "/tmp/qm_protect_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        home = tmpl;
        const char* old = std::getenv("XDG_DATA_HOME");
        saved = old ? old : "";
        // Kept beside the copied value because an empty string alone could not tell a variable set
        // to nothing from one that was not set.
        hadHome = old != nullptr;
        setenv("XDG_DATA_HOME", home.c_str(), 1);
    }
    void TearDown() override {
        if (hadHome)
            setenv("XDG_DATA_HOME", saved.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        // The error_code form reports failure without throwing, so a leftover directory does not
        // raise an exception in teardown.
        std::error_code ec;
        fs::remove_all(home, ec);
    }
    std::string keyPath() const { return Platform::getWritablePath() + "settings/login.key"; }

    std::string home;
    std::string saved;
    bool hadHome = false;
};

TEST_F(UserDataProtection, AValueOpensOnlyWithItsContextAndIntactBytes) {
    const std::vector<std::uint8_t> sealed = Platform::protectForUser("cookie-value", "account");
    // 41 bytes in all: "cookie-value" has 12 characters, so sealing adds 29 bytes to the text.
    ASSERT_EQ(sealed.size(), 1u + 12u + 12u + 16u);
    EXPECT_EQ(sealed[0], 0x01);
    EXPECT_EQ(Platform::unprotectForUser(sealed, "account"),
              boost::make_optional(std::string("cookie-value")));
    EXPECT_NE(Platform::protectForUser("cookie-value", "account"), sealed);  // a fresh nonce each time
    EXPECT_FALSE(Platform::unprotectForUser(sealed, "user"));

    struct stat st;
    ASSERT_EQ(::lstat(keyPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(::lstat((Platform::getWritablePath() + "settings").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);

    // One flipped bit is enough to refuse the value, whether in the first byte, in the middle or
    // in the last byte at offset 40.
    for (std::size_t i : {std::size_t{0}, std::size_t{5}, std::size_t{20}, sealed.size() - 1}) {
        auto damaged = sealed;
        damaged[i] ^= 0x40;
        EXPECT_FALSE(Platform::unprotectForUser(damaged, "account")) << i;
    }
    EXPECT_FALSE(Platform::unprotectForUser({0x01, 0x02}, "account"));
    EXPECT_FALSE(Platform::unprotectForUser({}, "account"));
    // An empty text is a real value: the result holds an empty string, unlike the empty optional
    // of a failure.
    EXPECT_EQ(Platform::unprotectForUser(Platform::protectForUser("", "e"), "e"),
              boost::make_optional(std::string()));
}

TEST_F(UserDataProtection, AKeyFileThatIsNotOwnerOnlyOrALinkIsReplacedAndOldValuesDropOut) {
    const auto sealed = Platform::protectForUser("v", "c");
    ASSERT_TRUE(Platform::unprotectForUser(sealed, "c"));

    ASSERT_EQ(::chmod(keyPath().c_str(), 0644), 0);  // readable by others: not used
    EXPECT_FALSE(Platform::unprotectForUser(sealed, "c"));
    const auto again = Platform::protectForUser("v", "c");  // makes a new key
    EXPECT_TRUE(Platform::unprotectForUser(again, "c"));
    EXPECT_FALSE(Platform::unprotectForUser(sealed, "c"));

    // A link in place of the key is not followed, and its target is left alone.
    const std::string target = home + "/elsewhere.key";
    {
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, std::string(32, 'x').data(), 32), 32);
        ::close(fd);
    }
    ASSERT_EQ(::unlink(keyPath().c_str()), 0);
    ASSERT_EQ(::symlink(target.c_str(), keyPath().c_str()), 0);
    EXPECT_FALSE(Platform::unprotectForUser(again, "c"));
    const auto third = Platform::protectForUser("v", "c");
    EXPECT_TRUE(Platform::unprotectForUser(third, "c"));
    struct stat st;
    ASSERT_EQ(::lstat(keyPath().c_str(), &st), 0);
    // lstat looks at the link itself, so a regular file here means the link was replaced and not
    // written through.
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(fs::file_size(target), 32u);
}

}  // namespace
