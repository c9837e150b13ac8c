// The settings files of intro videos and translation tables, tar packs and the mask render
// texture.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/CCData.h"
#include "core/amf/Amf.h"
#include "engine/director/tests/DirectorTestContext.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/sprites/CCSprite.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/platform/LocalSettings.h"
#include "resources/RenderTextureFactory.h"
#include "resources/ResourceManager.h"
#include "resources/TarArchive.h"
#include "tests/support/TempRoots.h"
#include "tests/support/TestCertificates.h"

namespace fs = std::filesystem;

namespace {

// A missing member comes out as "<null>", so it can't pass for an empty one, whose result is "".
std::string bytesOf(const std::shared_ptr<cocos2d::CCData>& data) {
    return data ? std::string(reinterpret_cast<const char*>(data->getBytes()), data->getSize()) : "<null>";
}

// Binary mode keeps the tar's bytes and length unchanged; the block arithmetic of the tests
// depends on both.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A temporary cache root, resource root and writable folder, a game domain, and a manager made
// over them.
class SettingsFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_DATA_HOME");
        // Copied at once, because the pointer from getenv may not survive the setenv that follows.
        if (old) m_oldHome = old;
        setenv("XDG_DATA_HOME", m_home.path().c_str(), 1);
        fs::create_directories(m_home.path() + "/Varnok/settings");
        ResourcePath::setEnterDataLookup([](const std::string&) { return std::string("https://g/"); });
    }
    void TearDown() override {
        ResourcePath::setEnterDataLookup(nullptr);
        // An empty string stands for "was not set". The XDG rules treat an empty value like a
        // missing one, so unsetting covers both cases.
        if (m_oldHome.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", m_oldHome.c_str(), 1);
    }
    /// Caches a requested text (an index entry and its file) and returns the file's path.
    std::string cache(const std::string& text) {
        const ResourcePath rp(text);
        const std::string l = Engine::Resources::FileCache::getCacheFileName(rp);
        m_cached.push_back(Engine::Resources::FileCache::Entry{rp.base, rp.path, rp.query, l});
        return roots.writeCache(l, text);
    }
    /// The manager over what was cached.
    std::shared_ptr<ResourceManager> manager() {
        // The index is written before the manager exists, so the manager finds the entries however
        // early it reads the file. Each element carries the four fields of an entry under
        // one-letter keys, the same layout the manager tests write by hand.
        core::Amf index(core::AmfKind::Array);
        index["version"] = 8;
        for (const auto& e : m_cached) {
            core::Amf el(core::AmfKind::Array);
            el["s"] = e.s;
            el["n"] = e.n;
            el["v"] = e.v;
            el["l"] = e.l;
            index["data"].append(el);
        }
        index.saveToFile(roots.cacheRoot() + "cache/file_cache.amf");
        return std::make_shared<ResourceManager>();
    }
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with the
    // settings file it had.
    void writeSettings(const std::string& name, const core::Amf& value) {
        ASSERT_TRUE(value.saveToFile(m_home.path() + "/Varnok/settings/" + name));
    }

    qm::test::TempRoots roots;

private:
    qm::test::TempDir m_home;
    std::string m_oldHome;
    // Filled by cache() and written out by manager(), so a test calls cache() first: an entry
    // added later is missing from the index already saved.
    std::vector<Engine::Resources::FileCache::Entry> m_cached;
};

// The first half checks which of two paths setTranslationsPath keeps in the settings file, the
// second what getTranslationsPath makes of a recorded path that is cached, not cached or absent.
TEST_F(SettingsFilesTest, TranslationTables) {
    const std::string ru5 = cache("shared/mob/ru/translation.amf?ux=5");
    const std::string shippedEn = roots.writeResource("precache/shared/mob/en/translation.amf&ux=3", "en");
    auto rm = manager();

    // One call of setTranslationsPath: the path already in the file, the one offered, and the one
    // that must be in the file afterwards.
    struct Record {
        std::string recorded;  // "" none
        std::string fresh;
        std::string kept;
    };
    // The larger query wins, whichever side it is on. In the first row 999 loses to 1000 as a
    // number, although "999" sorts after "1000" as text. In the last row nothing is recorded, so
    // the offered path is taken.
    const std::vector<Record> records = {
        {"t.amf?ux=999", "t.amf?ux=1000", "t.amf?ux=1000"},  // stamps compare as numbers
        {"t.amf?ux=1000", "t.amf?ux=999", "t.amf?ux=1000"},
        {"t.amf?ux=0999", "t.amf?ux=1000", "t.amf?ux=1000"},
        {"t.amf?v=b", "t.amf?v=a", "t.amf?v=b"},  // other queries as bytes
        {"t.amf?v=a", "t.amf?v=b", "t.amf?v=b"},
        {"", "t.amf?ux=1", "t.amf?ux=1"},
    };
    for (const Record& r : records) {
        // The table is rebuilt for each row, so no row sees the result of the one before. "de" is
        // a bystander that must come through every update untouched.
        core::Amf table(core::AmfKind::Array);
        table["de"] = "d.amf?ux=1";
        // With nothing recorded the key is left out altogether, which is a different case from a
        // key with an empty value.
        if (!r.recorded.empty()) table["xx"] = r.recorded;
        writeSettings("translations.amf", table);
        // One manager serves all rows although the file changes beneath it, so the rows pass only
        // if the recorded path is read from the file at each call.
        rm->setTranslationsPath("xx", r.fresh);
        const auto map = rm->readTranslationsMap();
        EXPECT_EQ(map.at("xx"), r.kept) << r.recorded << " -> " << r.fresh;
        EXPECT_EQ(map.at("de"), "d.amf?ux=1");
    }

    // "ru" has an entry and a cached file and gives that file. "de" has an entry without a file
    // and gives "", not the English table. "fr" has no entry and falls back to the shipped English
    // one.
    core::Amf table(core::AmfKind::Array);
    table["ru"] = "shared/mob/ru/translation.amf?ux=5";
    table["de"] = "shared/mob/de/translation.amf?ux=9";  // not cached
    writeSettings("translations.amf", table);
    EXPECT_EQ(rm->getTranslationsPath("ru"), ru5);
    EXPECT_EQ(rm->getTranslationsPath("de"), "");  // nothing shipped for "de"
    EXPECT_EQ(rm->getTranslationsPath("fr"), shippedEn);
    // Takes away the last fallback, so a language without an entry ends at "" too.
    fs::remove_all(roots.resourceRoot() + "/precache");
    EXPECT_EQ(rm->getTranslationsPath("fr"), "");
}

TEST_F(SettingsFilesTest, IntroVideos) {
    const std::string first = cache("shared/video/intro1.ogv?ux=1");
    auto rm = manager();
    // Each call replaces the whole settings file, so the lists don't add up.
    auto list = [&](std::vector<std::string> texts) {
        core::Amf value(core::AmfKind::Array);
        for (const auto& t : texts) value.append(core::Amf(t));
        writeSettings("intro_videos.amf", value);
    };
    // The second video was never cached, so it drops out of the result and the first remains
    // alone.
    list({"shared/video/intro1.ogv?ux=1", "shared/video/intro2.ogv?ux=1"});
    EXPECT_EQ(rm->getIntroVideos(), std::vector<std::string>{first});

    list({"shared/video/intro2.ogv?ux=1"});
    EXPECT_TRUE(rm->getIntroVideos().empty());  // nothing cached or shipped
    // Written after the manager was made and after an empty result, so the shipped folder has to
    // be searched again at the next call. The listed intro2 is still not cached, which is what
    // lets the shipped video through.
    const std::string shipped =
        roots.writeResource("precache/shared/data/introVideos_videoDesktop/intro_03.ogg&ux=4", "v");
    EXPECT_EQ(rm->getIntroVideos(), std::vector<std::string>{shipped});
}

// ---- tar packs ----

TEST(TarArchiveTest, MembersOfAnArchiveMadeByTar) {
    // Two source folders, because the archive is to hold sub/c.txt twice with different contents.
    qm::test::TempDir dir;
    qm::test::TempDir other;
    const std::string src = dir.path() + "/src";
    fs::create_directories(src + "/sub");
    // Tar pads data to blocks of 512 bytes. 512 fills one block exactly and 513 takes two, so a
    // wrong rounding in either direction would miss the header that follows. The empty file has a
    // header and no data block.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"a512.bin", std::string(512, 'a')},
        {"b513.bin", std::string(513, 'b')},
        {"sub/c.txt", "c"},
        {"empty.txt", ""},
    };
    for (const auto& f : files) qm::test::TempRoots::writeAt(src + "/" + f.first, f.second);
    qm::test::TempRoots::writeAt(other.path() + "/sub/c.txt", "newer c");
    const std::string tar = dir.path() + "/pack.tar";
    // Without recursion "." and "./sub" add just their directory entries, and each file appears
    // once. The last name has no "./" in front, so both spellings are in the archive.
    ASSERT_EQ(qm::test::runProgram({"tar", "--format=gnu", "-cf", tar, "-C", src, "--no-recursion", ".",
                                    "./sub", "./a512.bin", "./b513.bin", "./sub/c.txt", "empty.txt"}),
              0);
    // Appending with -r leaves the older ./sub/c.txt in place and puts a second member of that
    // name at the end.
    ASSERT_EQ(qm::test::runProgram({"tar", "--format=gnu", "-rf", tar, "-C", other.path(), "./sub/c.txt"}),
              0);
    const std::string bytes = readFile(tar);

    {
        TarArchive archive(cocos2d::CCData::createWithCopy(bytes.data(), bytes.size()));
        // Seven headers give four entries: two are directories, and the two sub/c.txt share one
        // key.
        EXPECT_EQ(archive.getEntries().size(), 4u);  // no directories, no "./"
        EXPECT_EQ(bytesOf(archive.getFileCopy("a512.bin")), files[0].second);
        EXPECT_EQ(bytesOf(archive.getFileCopy("b513.bin")), files[1].second);
        EXPECT_EQ(bytesOf(archive.getFileView("empty.txt")), "");
        EXPECT_EQ(bytesOf(archive.getFileView("sub/c.txt")), "newer c");  // the later one
        // Keys are matched exactly, in the form without "./", and directories have none.
        EXPECT_EQ(archive.getFileCopy("sub/"), nullptr);
        EXPECT_EQ(archive.getFileCopy("sub"), nullptr);
        EXPECT_EQ(archive.getFileCopy("./a512.bin"), nullptr);
    }

    // A size larger than the bytes left ends the parse; the members before it stay.
    std::string damaged = bytes;
    // The name is the first field of a tar header, so a match on a 512-byte boundary is the header
    // itself.
    const std::size_t header = damaged.find("./b513.bin");
    ASSERT_NE(header, std::string::npos);
    ASSERT_EQ(header % 512, 0u);
    // The size field starts at byte 124 and is octal: eleven sevens are 8589934591 bytes, far more
    // than the archive has.
    const std::string huge = "77777777777";
    damaged.replace(header + 124, huge.size(), huge);
    TarArchive cut(cocos2d::CCData::createWithCopy(damaged.data(), damaged.size()));
    EXPECT_EQ(bytesOf(cut.getFileCopy("a512.bin")), files[0].second);
    // Only a512.bin stands before the damaged header; the two directories ahead of it don't count.
    EXPECT_EQ(cut.getEntries().size(), 1u);

    // Too short, or nothing at all: no members.
    EXPECT_TRUE(TarArchive(cocos2d::CCData::createWithCopy(bytes.data(), 511)).getEntries().empty());
    EXPECT_TRUE(TarArchive(nullptr).getEntries().empty());
}

TEST(TarArchiveTest, HeaderFieldsAreReadOnlyWithinTheirBytes) {
    // A name filling all 100 bytes and a size field without a NUL, followed by the data.
    std::string archive(2048, '\0');
    // A name read on to the next NUL would be 136 bytes long: 100 of "n", 24 of "x" and the 12
    // size digits. The checksum field stays zero, so this header is accepted only as long as the
    // parser doesn't compare checksums.
    archive.replace(0, 100, std::string(100, 'n'));
    archive.replace(100, 24, std::string(24, 'x'));  // mode, uid, gid: no NUL either
    archive.replace(124, 12, "000000000005");
    archive[156] = '0';
    archive.replace(512, 5, "hello");
    TarArchive tar(cocos2d::CCData::createWithCopy(archive.data(), archive.size()));
    ASSERT_EQ(tar.getEntries().size(), 1u);
    EXPECT_EQ(tar.getEntries().begin()->first, std::string(100, 'n'));
    EXPECT_EQ(bytesOf(tar.getFileCopy(std::string(100, 'n'))), "hello");
}

// ---- the mask render texture ----

class RenderTextureFactoryTest : public qm::test::DirectorTestContext {};

// The texture gets whole pixels by cutting the fraction, 100.9 to 100 where rounding would give
// 101, while node and sprite keep the size asked for. GL_ONE for both factors adds the sprite's
// colour to what is already drawn.
TEST_F(RenderTextureFactoryTest, AHiddenAdditiveMaskOfWholePixels) {
    auto mask = createRenderTexture("m", 100.9f, 50.2f, cocos2d::CCTexture2D::kFormatRGBA8888);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getTexture()->getPixelsWide(), 100u);
    EXPECT_EQ(mask->getTexture()->getPixelsHigh(), 50u);
    EXPECT_FLOAT_EQ(mask->getContentSize().width, 100.9f);
    EXPECT_FLOAT_EQ(mask->getContentSize().height, 50.2f);
    EXPECT_FALSE(mask->isVisible());
    EXPECT_EQ(mask->getAnchorPoint().x, 0.f);
    EXPECT_EQ(mask->getAnchorPoint().y, 0.f);
    const auto sprite = mask->getSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_FLOAT_EQ(sprite->getContentSize().width, 100.9f);
    EXPECT_FLOAT_EQ(sprite->getContentSize().height, 50.2f);
    EXPECT_EQ(sprite->getAnchorPoint().x, 0.f);
    EXPECT_EQ(sprite->getBlendFunc().src, GL_ONE);
    EXPECT_EQ(sprite->getBlendFunc().dst, GL_ONE);

    // 0.5 is cut to a width of 0 pixels, so there is no texture to make. NaN needs its own case,
    // because comparisons such as width < 1 are false for it.
    EXPECT_EQ(createRenderTexture("m2", 0.5f, 10.f, cocos2d::CCTexture2D::kFormatRGBA8888), nullptr);
    EXPECT_EQ(createRenderTexture("m3", std::nanf(""), 10.f, cocos2d::CCTexture2D::kFormatRGBA8888), nullptr);
}

}  // namespace

namespace {

// One run with the flag set must empty the cache, reset the flag and then fill the cache from the
// shipped files; a second run must leave things alone.
TEST_F(SettingsFilesTest, PrepareCacheClearsTheCacheWhenTheSettingsAskAndSeedsIt) {
    cache("shared/a.png?ux=1");
    roots.writeResource("precache/img/p.png&ux=2", "P");
    auto rm = manager();
    EXPECT_TRUE(rm->hasCachedFile("shared/a.png?ux=1", true));

    LocalSettings::setNeedToClearCache(true);
    rm->prepareCache();
    EXPECT_FALSE(LocalSettings::needToClearCache());
    EXPECT_FALSE(rm->hasCachedFile("shared/a.png?ux=1", false));
    // The index entry and the file are checked separately, since either could be left behind
    // without the other.
    EXPECT_FALSE(
        roots.cacheHas(Engine::Resources::FileCache::getCacheFileName(ResourcePath("shared/a.png?ux=1"))));
    EXPECT_TRUE(rm->hasCachedFile("img/p.png?ux=2", true));

    // Without the flag and with an index file, nothing changes.
    EXPECT_TRUE(rm->saveCacheIndex());
    // Seeded files lie under "anydomain" instead of a host. With this one deleted, a second
    // seeding would show by bringing it back.
    fs::remove(roots.cacheRoot() + "cache/anydomain/img/p.png&ux=2");
    rm->prepareCache();
    EXPECT_FALSE(rm->hasCachedFile("img/p.png?ux=2", true));
}

}  // namespace
