/*
 * These tests drive saving and loading of values through real files, checking the bytes on disk,
 * the permission bits and the folder listing as well as the returned flag. Each test works in a
 * fresh temporary folder that the fixture creates before it and deletes after it. Failure cases
 * start from a file with known content and then check that this content survived and that no extra
 * file appeared beside it.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/amf/Amf.h"

using core::Amf;
using core::AmfKind;

namespace {

class AmfFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place and returns a pointer into this array, so
        // it must be writable and the name is copied into dir before the function ends.
        char tmpl[] = "/tmp/qm_amf_file_XXXXXX";
        char* d = ::mkdtemp(tmpl);
        ASSERT_NE(d, nullptr);
        dir = d;
    }
    void TearDown() override {
        // dir stays empty when SetUp failed, and then there is nothing to delete. The mode is
        // restored first because a test that stops early can leave the folder at 0500, where its
        // entries cannot be removed.
        if (!dir.empty()) {
            ::chmod(dir.c_str(), 0700);
            std::filesystem::remove_all(dir);
        }
    }
    // A file that cannot be opened reads as an empty string, so compare the result with non-empty
    // content.
    std::string read(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    void write(const std::string& path, const std::string& bytes) {
        std::ofstream f(path, std::ios::binary);
        f << bytes;
    }
    // The iterator skips "." and "..", so a size of 1 means the target file is alone.
    std::vector<std::string> entries() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        return names;
    }
    std::string dir;
};

Amf sample() {
    Amf v;
    v["version"] = 0;
    v["data"]["fullscreen"] = true;
    v["data"]["ccid"] = "abc";
    v["list"].append(Amf(1.5));
    return v;
}

}  // namespace

TEST_F(AmfFileTest, SaveWritesTheEncodingAndLoadReadsItBack) {
    const std::string path = dir + "/settings.amf";
    Amf v = sample();
    ASSERT_TRUE(v.saveToFile(path));
    std::vector<std::uint8_t> enc = v.encodeToVector();
    EXPECT_EQ(read(path), std::string(enc.begin(), enc.end()));
    EXPECT_EQ(entries().size(), 1u);  // no temporary file left behind

    Amf loaded;
    ASSERT_TRUE(loaded.loadFromFile(path));
    EXPECT_EQ(loaded.dump(), v.dump());

    // Saving again replaces the content.
    Amf small(7);
    // The new file is just 04 07. Any bytes left from the longer first save would make the load
    // below return false.
    ASSERT_TRUE(small.saveToFile(path));
    ASSERT_TRUE(loaded.loadFromFile(path));
    EXPECT_EQ(loaded.toInt(), 7);
}

TEST_F(AmfFileTest, LoadFailures) {
    Amf v("untouched");
    EXPECT_FALSE(v.loadFromFile(dir + "/missing.amf"));
    EXPECT_EQ(v.toString(), "untouched");  // unreadable: value untouched
    EXPECT_FALSE(v.loadFromFile(dir));     // a folder
    EXPECT_EQ(v.toString(), "untouched");

    write(dir + "/empty.amf", "");
    EXPECT_FALSE(v.loadFromFile(dir + "/empty.amf"));
    // Unlike an unreadable path, a file that is read but fails to decode does clear the earlier
    // string.
    EXPECT_TRUE(v.isUndefined());

    write(dir + "/bad.amf", std::string("\x07", 1));
    EXPECT_FALSE(v.loadFromFile(dir + "/bad.amf"));

    // Bytes after the first value: false, the value holds the first value.
    write(dir + "/trailing.amf", std::string("\x04\x05\x04\x06", 4));
    // Decoding uses 04 05 and stops at 2 of 4 bytes.
    EXPECT_FALSE(v.loadFromFile(dir + "/trailing.amf"));
    EXPECT_EQ(v.toInt(), 5);
}

TEST_F(AmfFileTest, SaveKeepsTheTargetsPermissions) {
    const std::string path = dir + "/login.amf";
    write(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(sample().saveToFile(path));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // st_mode also holds the file type, so the mask keeps the permission, set-id and sticky bits
    // alone.
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_TRUE(sample().saveToFile(path));
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);

    // A new file gets the usual creation mode (0666 less the umask).
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const std::string fresh = dir + "/fresh.amf";
    ASSERT_TRUE(sample().saveToFile(fresh));
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    // With a umask of 022 this expects 0644. The umask can be read only by setting it, hence the
    // swap and immediate restore above.
    EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
}

TEST_F(AmfFileTest, SaveWithAModeGivesNewAndOlderFilesExactlyThatMode) {
    struct stat st;
    const std::string fresh = dir + "/secret.amf";
    ASSERT_TRUE(sample().saveToFile(fresh, 0600));
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    const std::string wide = dir + "/wide.amf";
    write(wide, "old");
    ASSERT_EQ(::chmod(wide.c_str(), 0644), 0);
    // The explicit mode wins over the 0644 of the existing target.
    ASSERT_TRUE(sample().saveToFile(wide, 0600));
    ASSERT_EQ(::stat(wide.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    Amf back;
    ASSERT_TRUE(back.loadFromFile(wide));
    EXPECT_EQ(back.dump(), sample().dump());

    // Octal 010000 is the first bit above 07777.
    EXPECT_FALSE(sample().saveToFile(dir + "/bad.amf", 010000));  // not a mode
}

TEST_F(AmfFileTest, FailedSaveLeavesTheOldFile) {
    // The folder must exist; nothing creates it.
    EXPECT_FALSE(sample().saveToFile(dir + "/no/such/folder/x.amf"));
    EXPECT_FALSE(sample().saveToFile(""));
    EXPECT_FALSE(sample().saveToFile(dir));  // a folder is not replaced

    const std::string path = dir + "/keep.amf";
    write(path, "good");
    // Root ignores folder permission bits, so the save would succeed there.
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(dir.c_str(), 0500), 0);  // no temporary file can be created
        EXPECT_FALSE(sample().saveToFile(path));
        ASSERT_EQ(::chmod(dir.c_str(), 0700), 0);
        EXPECT_EQ(read(path), "good");
    }
    EXPECT_EQ(entries().size(), 1u);
}

TEST_F(AmfFileTest, FailedWriteOnAFullDeviceReturnsFalse) {
    // A small tmpfs is not available without privileges; use RLIMIT_FSIZE in a child process:
    // writes beyond the limit fail with EFBIG, which is a failed write like a full disk.
    const std::string path = dir + "/big.amf";
    write(path, "good");
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The limit is set in the child so that the test process keeps its own. SIGXFSZ would kill the
    // child by default; ignored, it lets the write return an error. _exit ends the child without
    // running TearDown, which would delete the folder the parent still checks.
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim = {1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        Amf big(core::AmfKind::ByteArray);
        big.getByteArray().assign(100000, 7);
        bool ok = big.saveToFile(path);
        ::_exit(ok ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child killed by a signal has no exit status to read, so that case fails here. Status 0
    // means saveToFile returned false.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "saveToFile reported success for a failed write";
    EXPECT_EQ(read(path), "good");
    EXPECT_EQ(entries().size(), 1u);  // the temporary file was removed
}
