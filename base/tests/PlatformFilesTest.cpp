/*
 * Tests the path, file, text encoding, shared data and colour helpers against real folders and
 * files. Path results depend on three pieces of process-wide state, namely the resource root, the
 * environment and the working folder, so a test that changes one of them puts it back before the
 * next test runs. Tests that need files work in a fresh temporary folder and remove it at their
 * end. The encoding tests are tables of input and expected output.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "base/CCData.h"
#include "base/PlatformFiles.h"
#include "base/ccTypes.h"

namespace {

// mkdtemp replaces the six X in place and creates the folder. Failure gives "", which callers must
// check before building paths from it; the caller also removes the folder.
std::string makeTempDir() {
    char tmpl[] = "/tmp/qm_base_test_XXXXXX";
    char* d = ::mkdtemp(tmpl);
    return d ? std::string(d) : std::string();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

// Remembers one environment variable and restores it at scope end, also when a failed ASSERT
// leaves the test early.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : m_name(name) {
        const char* v = std::getenv(name);
        // An unset variable and one set to "" are different states: the first must be unset again,
        // the second set to "".
        m_had = v != nullptr;
        // The value is copied because the pointer from getenv may stop being valid once the
        // variable is changed.
        if (v) m_value = v;
    }
    ~EnvGuard() {
        if (m_had)
            ::setenv(m_name, m_value.c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass string
    // literals.
    const char* m_name;
    bool m_had = false;
    std::string m_value;
};

}  // namespace

TEST(PlatformPaths, FullPathUnderResourceRoot) {
    Platform::setResourcePath("");
    EXPECT_EQ(Platform::getFullPath("static/a.png"), "static/a.png");  // no root: unchanged

    // The trailing "/" is there to be dropped; kept, it would give a double separator in the
    // joined paths below.
    Platform::setResourcePath("/opt/qm/bin/");
    EXPECT_EQ(Platform::getResourcePath(), "/opt/qm/bin");
    EXPECT_EQ(Platform::getFullPath("static/data/shaders/x.vs"), "/opt/qm/bin/static/data/shaders/x.vs");
    // A path that already contains the root anywhere comes back unchanged.
    EXPECT_EQ(Platform::getFullPath("/opt/qm/bin/sounds/a.ogg"), "/opt/qm/bin/sounds/a.ogg");
    // The root is matched in the middle of the text as well, so even this relative path counts as
    // already complete.
    EXPECT_EQ(Platform::getFullPath("x/opt/qm/bin/y"), "x/opt/qm/bin/y");
    // Separators are kept as they are.
    EXPECT_EQ(Platform::getFullPath("a\\b/c"), "/opt/qm/bin/a\\b/c");
    // The root is process-wide and would otherwise leak into later tests.
    Platform::setResourcePath("");
}

TEST(PlatformPaths, ExecutableFolderIsAbsolute) {
    std::string dir = Platform::getExecutableFolder();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir[0], '/');
    // Callers append "/" and a name themselves, so the folder must come without a trailing one.
    EXPECT_NE(dir.back(), '/');
    struct stat st;
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST(PlatformPaths, WritablePathFromXdgDataHome) {
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
    std::string dir = makeTempDir();
    ASSERT_FALSE(dir.empty());
    const std::string base = dir + "/data/share";  // created on demand
    ::setenv("XDG_DATA_HOME", base.c_str(), 1);
    // Neither "data" nor "data/share" exists yet, so this call has to create two levels.
    EXPECT_EQ(Platform::getWritablePath(), base + "/Varnok/");
    EXPECT_EQ(Platform::getWritablePathForCache(), base + "/Varnok/");
    struct stat st;
    EXPECT_EQ(::stat(base.c_str(), &st), 0);

    // Without XDG_DATA_HOME: HOME/.local/share.
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", dir.c_str(), 1);
    // HOME is a folder that exists, but ".local/share" below it does not and is made by the call.
    EXPECT_EQ(Platform::getWritablePath(), dir + "/.local/share/Varnok/");
    std::filesystem::remove_all(dir);
}

// Relative values are read against the working folder, as the shell that set them would.
TEST(PlatformPaths, RelativeHomesAreReadAgainstTheWorkingFolder) {
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
    const std::string dir = makeTempDir();
    ASSERT_FALSE(dir.empty());
    ASSERT_EQ(::mkdir((dir + "/cwd").c_str(), 0700), 0);
    // The working folder belongs to the whole process, so it is saved here and put back at the end
    // of the test.
    const std::string before = std::filesystem::current_path().string();
    std::filesystem::current_path(dir + "/cwd");
    struct Case {
        const char* xdg;   // nullptr: unset
        const char* home;  // nullptr: unset
        std::string expected;
    };
    // Rows with XDG_DATA_HOME set use "/nowhere" as HOME, so a result taken from the wrong
    // variable would show. An empty XDG_DATA_HOME counts as unset. A leading "./" and a lone "."
    // vanish from the result, while ".." stays as written: "../up" gives "/cwd/../up", not a
    // shortened path.
    const Case cases[] = {
        {"data", "/nowhere", dir + "/cwd/data/Varnok/"},
        {"./data/share", "/nowhere", dir + "/cwd/data/share/Varnok/"},
        {"../up", "/nowhere", dir + "/cwd/../up/Varnok/"},
        {nullptr, "../relhome", dir + "/cwd/../relhome/.local/share/Varnok/"},
        {nullptr, "rel/home", dir + "/cwd/rel/home/.local/share/Varnok/"},
        {"", "rel home", dir + "/cwd/rel home/.local/share/Varnok/"},
        {nullptr, ".", dir + "/cwd/.local/share/Varnok/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
        if (c.xdg) ::setenv("XDG_DATA_HOME", c.xdg, 1); else ::unsetenv("XDG_DATA_HOME");
        if (c.home) ::setenv("HOME", c.home, 1); else ::unsetenv("HOME");
        EXPECT_EQ(Platform::getWritablePath(), c.expected);
        struct stat st;
        // Cuts the 7 characters of "Varnok/" off the expected path, leaving the base folder with a
        // trailing "/". The check covers this base folder only, not the "Varnok" folder in it.
        const std::string base = c.expected.substr(0, c.expected.size() - std::strlen("Varnok/"));
        EXPECT_EQ(::stat(base.c_str(), &st), 0) << "the base folder is made";
    }

    // The start-up rewrites both variables for the libraries that read them.
    ::setenv("HOME", "../relhome", 1);
    ::setenv("XDG_DATA_HOME", "data", 1);
    // The variables receive the absolute home and data folders themselves, without ".local/share"
    // or "Varnok" added.
    Platform::makeHomeVariablesAbsolute();
    EXPECT_EQ(std::string(std::getenv("HOME")), dir + "/cwd/../relhome");
    EXPECT_EQ(std::string(std::getenv("XDG_DATA_HOME")), dir + "/cwd/data");
    ::setenv("HOME", "/abs/home", 1);
    // A second call must leave absolute values alone; HOME is the one checked.
    Platform::makeHomeVariablesAbsolute();
    EXPECT_EQ(std::string(std::getenv("HOME")), "/abs/home");

    // Goes back before the removal, since the current working folder lies inside the tree about to
    // be deleted and later tests would inherit it.
    std::filesystem::current_path(before);
    std::filesystem::remove_all(dir);
}

TEST(PlatformPaths, WritablePathFallsBackToResourceRoot) {
    // HOME needs no guard here: XDG_DATA_HOME is set throughout and takes precedence.
    EnvGuard xdg("XDG_DATA_HOME");
    std::string dir = makeTempDir();
    ASSERT_FALSE(dir.empty());
    // A base folder that cannot be created (its parent is a regular file).
    writeFile(dir + "/file", "x");
    ::setenv("XDG_DATA_HOME", (dir + "/file/share").c_str(), 1);
    // The fallback is built from the resource root, so a root must be set for the expected path to
    // be complete.
    Platform::setResourcePath("/opt/qm/bin");
    EXPECT_EQ(Platform::getWritablePath(), "/opt/qm/bin/writable/");
    Platform::setResourcePath("");
    std::filesystem::remove_all(dir);
}

// What the fallback is for: the data folder that could not be made and why; nothing while it can.
TEST(PlatformPaths, TheDataFolderProblemNamesTheFolderAndTheReason) {
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
    const std::string dir = makeTempDir();
    ASSERT_FALSE(dir.empty());
    writeFile(dir + "/file", "x");
    struct Case {
        std::string xdg;  // "": unset
        std::string home;
        std::string folder;
        int error;
    };
    // The first two rows can be created and so report no folder and error 0. The others have a
    // regular file in the way: as a parent, as the home folder, or as the data folder itself. All
    // three give ENOTDIR, which does not depend on the permissions of the user running the test.
    // The folder reported is the base one, without "Varnok".
    const Case cases[] = {
        {dir + "/data", "/nowhere", "", 0},
        {"", dir + "/home", "", 0},
        {dir + "/file/share", "/nowhere", dir + "/file/share", ENOTDIR},
        {"", dir + "/file", dir + "/file/.local/share", ENOTDIR},
        {dir + "/file", "/nowhere", dir + "/file", ENOTDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg + " / " + c.home);
        if (c.xdg.empty()) ::unsetenv("XDG_DATA_HOME"); else ::setenv("XDG_DATA_HOME", c.xdg.c_str(), 1);
        ::setenv("HOME", c.home.c_str(), 1);
        // The call also creates the folder when it can, so the successful rows leave real folders
        // in the temporary one.
        const Platform::DataFolderProblem problem = Platform::getDataFolderProblem();
        EXPECT_EQ(problem.folder, c.folder);
        EXPECT_EQ(problem.error, c.error);
    }
    std::filesystem::remove_all(dir);
}

TEST(PlatformFiles, GetFileData) {
    std::string dir = makeTempDir();
    ASSERT_FALSE(dir.empty());
    const std::string path = dir + "/f.bin";
    // The literal is split after \xff because a hex escape takes every hex digit that follows, and
    // "cd" would be read as part of it. The length 6 is given because the text holds a zero byte,
    // where a plain literal would end.
    const std::string content(
        "ab\0\xff"
        "cd",
        6);
    writeFile(path, content);

    // Starts from a wrong value so that the 6 can only come from the call.
    std::size_t size = 12345;
    auto data = Platform::getFileData(path, "rb", &size);
    ASSERT_TRUE(data);
    ASSERT_EQ(size, 6u);
    EXPECT_EQ(std::memcmp(data.get(), content.data(), 6), 0);

    // Failures leave the size unchanged.
    size = 77;
    EXPECT_FALSE(Platform::getFileData(dir + "/missing", "rb", &size));
    EXPECT_FALSE(Platform::getFileData(nullptr, "rb", &size));
    EXPECT_FALSE(Platform::getFileData(path.c_str(), nullptr, &size));
    // On Linux fopen can open a folder for reading, so this case needs more than a check that
    // opening worked.
    EXPECT_FALSE(Platform::getFileData(dir, "rb", &size));  // a folder is no file
    EXPECT_EQ(size, 77u);

    // Empty file: a buffer of zero bytes.
    writeFile(dir + "/empty", "");
    // The size still holds 77 from the failures above, so the 0 shows that success stores a size
    // even for an empty file.
    auto empty = Platform::getFileData(dir + "/empty", "rb", &size);
    EXPECT_TRUE(empty);
    EXPECT_EQ(size, 0u);
    EXPECT_TRUE(Platform::getFileData(path, "rb", nullptr));  // size is optional
    std::filesystem::remove_all(dir);
}

// One row of the decoding table; the name is printed when the row fails, and a maxLength of 0
// means no limit.
struct Utf8Case {
    const char* name;
    std::string utf8;
    int maxLength;
    std::u16string expected;
};

TEST(TextEncoding, Utf8ToUtf16Table) {
    // In "lead then ASCII", C3 shifted by 6 and masked to 11 bits is 0xC0, and the low six bits of
    // 'A' add 1, giving 0xC1. The 'A' is not used up and appears again as its own unit. In the
    // truncated row, E2 gives 0x2000 and 82 gives 0x80, with the missing third byte counted as
    // zero. In the overlong row, C0 adds nothing and AF gives 0x2F, which is "/".
    const Utf8Case cases[] = {
        {"ascii", "Hello", 0, u"Hello"},
        {"two bytes", "\xC3\xA9", 0, u"\u00E9"},
        {"three bytes", "\xE2\x80\xA6", 0, u"\u2026"},
        {"cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8", 0, u"\u041F\u0440\u0438"},
        {"four bytes give one '?'", "a\xF0\x9F\x98\x80z", 0, u"a?z"},
        {"leading BOM dropped", "\xEF\xBB\xBFok", 0, u"ok"},
        {"BOM in the middle kept", "a\xEF\xBB\xBF", 0, u"a\uFEFF"},
        {"lone continuation skipped", "a\x80\xBFz", 0, u"az"},
        {"F8-FF skipped", "a\xF8\xFFz", 0, u"az"},
        {"lead then ASCII: unit and ASCII",
         "\xC3"
         "A",
         0, std::u16string{char16_t(((0xC3 << 6) & 0x7FF) | (0x41 & 0x3F)), u'A'}},
        {"truncated at end counts zero bits", "\xE2\x82", 0, std::u16string{char16_t(0x2080)}},
        {"overlong decoded as written", "\xC0\xAF", 0, u"/"},
        {"maxLength", "0123456789", 3, u"012"},
        {"maxLength counts units", "\xC3\xA9\xC3\xA9\xC3\xA9", 2, u"\u00E9\u00E9"},
        {"empty", "", 0, u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToUtf16(c.utf8, c.maxLength), c.expected) << c.name;
    }
    // Zero bytes are characters too.
    EXPECT_EQ(utf8ToUtf16(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
}

TEST(TextEncoding, Utf16ToUtf8Table) {
    struct Case {
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {u"A", "A"},
        {u"\u00E9", "\xC3\xA9"},
        {u"\u2026", "\xE2\x80\xA6"},
        {u"\u041F\u0440\u0438", "\xD0\x9F\xD1\x80\xD0\xB8"},
        {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        // Surrogates are encoded one by one, three bytes each.
        {u"\U0001F600", "\xED\xA0\xBD\xED\xB8\x80"},
        {u"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8);
    // Round trip of the 16-bit range that is not surrogates.
    std::u16string all;
    // Steps of 7 sample units with one, two and three byte encodings without testing each of them.
    // The loop stops below D800, where the surrogates begin.
    for (unsigned u = 1; u < 0xD800; u += 7) all.push_back(static_cast<char16_t>(u));
    EXPECT_EQ(utf8ToUtf16(utf16ToUtf8(all)), all);
}

TEST(CCData, OwnershipModes) {
    using cocos2d::CCData;
    // Even without bytes the object exists, with size 0 and mode kDelete.
    auto empty = CCData::create();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getSize(), 0u);
    EXPECT_EQ(empty->getMode(), CCData::kDelete);

    const char text[] = "hello";
    auto copy = CCData::createWithCopy(text, 5);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getSize(), 5u);
    // The addresses must differ, since a copy may not depend on the caller's buffer.
    EXPECT_NE(static_cast<const void*>(copy->getBytes()), static_cast<const void*>(text));
    EXPECT_EQ(std::memcmp(copy->getBytes(), "hello", 5), 0);

    // Mode 0 leaves borrowed bytes alone.
    unsigned char borrowed[4] = {1, 2, 3, 4};
    {
        // The inner scope destroys the object before the array is read again, so a wrong release
        // would have happened by then.
        auto lent = CCData::createWithBuffer(borrowed, 4, CCData::kBorrowed);
        EXPECT_EQ(lent->getBytes(), borrowed);
    }
    EXPECT_EQ(borrowed[3], 4);

    // Modes 1 and 2 release (ASan reports a mismatch or a leak otherwise).
    void* m = std::malloc(8);
    // The returned pointer is a temporary, so the bytes are released at the end of this statement.
    // The mode must match the allocation: kFree for malloc, kDelete for new[].
    CCData::createWithBuffer(m, 8, CCData::kFree);
    CCData::createWithBuffer(new unsigned char[8], 8, CCData::kDelete);

    // Mode 3 keeps the vector alive.
    std::weak_ptr<std::vector<unsigned char>> weak;
    // Declared outside the scope so that it outlives vec and becomes the vector's last owner.
    std::shared_ptr<CCData> shared;
    {
        auto vec = std::make_shared<std::vector<unsigned char>>(std::vector<unsigned char>{9, 8, 7});
        weak = vec;
        shared = CCData::createWithVector(vec);
    }
    EXPECT_FALSE(weak.expired());
    EXPECT_EQ(shared->getSize(), 3u);
    EXPECT_EQ(shared->getBytes()[0], 9);
    shared.reset();
    // With the last owner gone the vector must be freed, which shows that no further reference was
    // kept.
    EXPECT_TRUE(weak.expired());

    // Downloaded bytes (char) are shared the same way, not copied.
    auto chars = std::make_shared<std::vector<char>>(std::vector<char>{'a', 'b'});
    shared = CCData::createWithVector(chars);
    EXPECT_EQ(static_cast<void*>(shared->getBytes()), static_cast<void*>(chars->data()));
    EXPECT_EQ(shared->getSize(), 2u);
    std::weak_ptr<std::vector<char>> weakChars = chars;
    // Drops the test's own reference, leaving the data object as the only owner.
    chars.reset();
    EXPECT_FALSE(weakChars.expired());
    shared.reset();
    EXPECT_TRUE(weakChars.expired());
}

TEST(CCData, CreateWithFile) {
    std::string dir = makeTempDir();
    ASSERT_FALSE(dir.empty());
    writeFile(dir + "/d.bin", std::string("\x01\x02\x03", 3));
    auto data = cocos2d::CCData::createWithFile(dir + "/d.bin");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->getSize(), 3u);
    EXPECT_EQ(data->getBytes()[2], 3);
    // A file that cannot be read gives a null pointer, not an object of size 0.
    EXPECT_FALSE(cocos2d::CCData::createWithFile(dir + "/none.bin"));
    std::filesystem::remove_all(dir);
}

TEST(ColourTypes, Helpers) {
    using namespace cocos2d;
    ccColor3B c = ccc3(1, 2, 3);
    // The extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(c, (ccColor3B{1, 2, 3}));
    EXPECT_NE(c, ccWHITE);
    ccColor4F f = ccc4FFromccc4B(ccc4(255, 0, 51, 255));
    EXPECT_FLOAT_EQ(f.r, 1.f);
    // 51 / 255 is 0.2; the comparison allows for float rounding.
    EXPECT_FLOAT_EQ(f.b, 0.2f);
    EXPECT_EQ(ccc4BFromccc3B(c).a, 255);
}
