/*
 * Saves intro video tables through the resource manager and compares the bytes on disk with the
 * expected AMF3 array. The fixture redirects XDG_DATA_HOME to a new temporary folder before each
 * test and puts the old value back afterwards, so the tests share the process environment and
 * cannot run side by side in one process. Each test builds a map of records, saves it and reads
 * the raw file, or checks that no file was made.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "data/IntroVideo.h"
#include "resources/ResourceManager.h"

namespace fs = std::filesystem;

namespace {

/// Points the writable folder at a fresh temporary folder with its "settings" folder.
class IntroVideosFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/qm_intro_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        // The old value is copied before setenv runs, which may invalidate the returned pointer.
        // The flag tells an unset variable from one set to an empty text.
        const char* old = std::getenv("XDG_DATA_HOME");
        m_hadOld = old != nullptr;
        if (old) m_old = old;
        setenv("XDG_DATA_HOME", m_root.c_str(), 1);
        // Saving does not create this folder, as the last test shows, so it has to exist
        // beforehand.
        fs::create_directories(m_root + "/Varnok/settings");
    }
    void TearDown() override {
        if (m_hadOld)
            setenv("XDG_DATA_HOME", m_old.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        fs::remove_all(m_root);
    }

    // A file that cannot be opened yields an empty vector and no error.
    std::vector<std::uint8_t> fileBytes() const {
        std::ifstream in(m_root + "/Varnok/settings/intro_videos.amf", std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>());
    }

    // With a null path the key is left out entirely. The title is always set, and the expected
    // bytes show that it is not written.
    static IntroVideo video(const char* path) {
        IntroVideo v;
        if (path) v.m_fields[IntroVideo::kVideoDesktop] = std::string(path);
        v.m_fields[IntroVideo::kTitle] = std::string("title");
        return v;
    }

    std::string m_root;
    std::string m_old;
    bool m_hadOld = false;
};

}  // namespace

TEST_F(IntroVideosFile, PathIsInTheWritableSettingsFolder) {
    EXPECT_EQ(ResourceManager::getInstance()->getIntroVideosPath(),
              m_root + "/Varnok/settings/intro_videos.amf");
}

TEST_F(IntroVideosFile, OneArrayOfDesktopVideosInIdOrder) {
    // Ids go in as 2, 1, -5, and std::map hands them out as -5, 1, 2, which is the order in the
    // file.
    std::map<int, IntroVideo> table;
    table.emplace(2, video("b.ogv"));
    table.emplace(1, video("a.ogv"));
    table.emplace(-5, video(nullptr));
    ResourceManager::getInstance()->saveIntroVideos(table);

    const std::vector<std::uint8_t> expected = {
        0x09, 0x07, 0x01,                      // array, 3 elements, no members
        0x06, 0x01,                            // "" (id -5, no videoDesktop)
        0x06, 0x0B, 'a',  '.', 'o', 'g', 'v',  // id 1
        0x06, 0x0B, 'b',  '.', 'o', 'g', 'v',  // id 2
    };
    EXPECT_EQ(fileBytes(), expected);

    core::Amf back;
    ASSERT_TRUE(back.loadFromFile(ResourceManager::getInstance()->getIntroVideosPath()));
    ASSERT_EQ(back.size(), 3);
    // Positions start at 0 and id -5 takes the first, so id 1 is found at position 1.
    EXPECT_EQ(back.get(1).toString(), "a.ogv");
}

TEST_F(IntroVideosFile, RepeatedNamesUseStringReferences) {
    std::map<int, IntroVideo> table;
    table.emplace(1, video("x"));
    table.emplace(2, video("x"));
    ResourceManager::getInstance()->saveIntroVideos(table);
    // The second "x" is written as 0x06 0x00, a reference to string 0 of the file, instead of its
    // text again. A length n is stored as 2n+1: two elements give 0x05, one character gives 0x03.
    EXPECT_EQ(fileBytes(), (std::vector<std::uint8_t>{0x09, 0x05, 0x01, 0x06, 0x03, 'x', 0x06, 0x00}));
}

TEST_F(IntroVideosFile, EmptyTableWritesAnEmptyArray) {
    ResourceManager::getInstance()->saveIntroVideos({});
    EXPECT_EQ(fileBytes(), (std::vector<std::uint8_t>{0x09, 0x01, 0x01}));
}

TEST_F(IntroVideosFile, MissingFolderIsIgnored) {
    // The save must neither throw nor bring the folder back.
    fs::remove_all(m_root + "/Varnok/settings");
    std::map<int, IntroVideo> table;
    table.emplace(1, video("a.ogv"));
    ResourceManager::getInstance()->saveIntroVideos(table);
    EXPECT_FALSE(fs::exists(m_root + "/Varnok/settings/intro_videos.amf"));
}
