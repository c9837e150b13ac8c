/*
 * Exercises the file helpers against a real temporary folder that is created for each test and
 * deleted afterwards. The cache root is installed through a hook and lies one level below that
 * folder. A name that climbed out of the cache would therefore land where the test can see it and
 * the teardown removes it.
 */
#include "base/CCData.h"
#include "core/utils/FileUtils.h"
#include "core/utils/Hooks.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes exact. A file that cannot be opened also reads as an empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class FileUtilsTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the template has to be a writable array.
        char tmpl[] = "/tmp/qm_fileutils_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // The trailing slash matters: the expected full paths are this root with the name appended
        // directly.
        root = dir + "/cache-root/";
        fs::create_directories(root);
        Utils::setCacheRootFunction([this] { return root; });
    }
    void TearDown() override {
        Utils::setCacheRootFunction(nullptr);
        std::error_code ec;
        // The overload with an error code does not throw, so a failed cleanup cannot abort the
        // teardown.
        fs::remove_all(dir, ec);
    }
    std::string dir;
    std::string root;
};

TEST_F(FileUtilsTest, WriteFileCreatesFoldersAndReturnsTheFullPath) {
    // The explicit length of 10 keeps the leading zero byte, at which a plain C string would end.
    const std::string bytes("\x00\x01payload\xFF", 10);
    const std::string full =
        Utils::writeFile("cache/a/b/c/file.bin", cocos2d::CCData::createWithCopy(bytes.data(), bytes.size()));
    EXPECT_EQ(full, root + "cache/a/b/c/file.bin");
    EXPECT_EQ(readAll(full), bytes);
    EXPECT_TRUE(Utils::fileExists(full));

    // Rewriting truncates; the second form takes bytes and a length.
    EXPECT_EQ(Utils::writeFile("cache/a/b/c/file.bin", "xy", 2), full);
    EXPECT_EQ(readAll(full), "xy");
    EXPECT_EQ(Utils::writeFile("cache/empty", nullptr, 0), root + "cache/empty");
    EXPECT_EQ(readAll(root + "cache/empty"), "");
}

TEST_F(FileUtilsTest, NamesThatLeaveTheCacheAreRefused) {
    // Names such as "a/../b" would stay inside the root but are refused as well, since any ".."
    // component disqualifies a name.
    for (const char* name : {"", "/etc/passwd", "\\x", "../escape.txt", "cache/../../escape.txt", "a/..",
                             "..", "cache\\..\\..\\escape.txt", "a/../b"}) {
        EXPECT_EQ(Utils::writeFile(name, "x", 1), "") << name;
        EXPECT_EQ(Utils::cachePath(name), "") << name;
    }
    EXPECT_FALSE(fs::exists(dir + "/escape.txt"));
    // The length of 3 keeps the embedded zero byte; a C path call would see only "a".
    EXPECT_EQ(Utils::writeFile(std::string("a\0b", 3), "x", 1), "");
    // Dots that are not ".." are fine.
    EXPECT_EQ(Utils::cachePath("cache/..name/./x..y"), root + "cache/..name/./x..y");

    Utils::setCacheRootFunction(nullptr);  // no cache root installed: nothing is written
    EXPECT_EQ(Utils::writeFile("cache/x", "x", 1), "");
}

TEST_F(FileUtilsTest, CreateDirectories) {
    EXPECT_EQ(Utils::createDirectories(dir + "/x/y/z", 0777), 0);
    EXPECT_TRUE(fs::is_directory(dir + "/x/y/z"));
    EXPECT_EQ(Utils::createDirectories(dir + "/x/y/z/", 0777), 0);
    EXPECT_EQ(Utils::createDirectories("", 0777), 0);

    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next call.
    std::ofstream(dir + "/file") << "f";
    // Clearing errno first ensures that the ENOTDIR below comes from this call and not from an
    // earlier one.
    errno = 0;
    EXPECT_EQ(Utils::createDirectories(dir + "/file/sub/deeper", 0777), -1);
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_FALSE(fs::exists(dir + "/file/sub"));
}

TEST_F(FileUtilsTest, RecreateAndRemove) {
    fs::create_directories(dir + "/r/inner");
    std::ofstream(dir + "/r/a.txt") << "a";
    std::ofstream(dir + "/r/inner/b.txt") << "b";
    Utils::recreateDirectory(dir + "/r");
    EXPECT_TRUE(fs::is_directory(dir + "/r"));
    EXPECT_TRUE(fs::is_empty(dir + "/r"));
    // Only the last folder is ever created, so a missing parent leaves the disk unchanged and
    // raises no error.
    Utils::recreateDirectory(dir + "/missing/parent/r");  // silently nothing
    EXPECT_FALSE(fs::exists(dir + "/missing"));

    std::ofstream(dir + "/gone") << "g";
    EXPECT_EQ(Utils::removeFile(dir + "/gone"), 0);
    EXPECT_FALSE(Utils::fileExists(dir + "/gone"));
    EXPECT_NE(Utils::removeFile(dir + "/gone"), 0);
    // A folder opens for reading on Linux, but it is not a file.
    EXPECT_FALSE(Utils::fileExists(dir + "/r"));
}

}  // namespace
