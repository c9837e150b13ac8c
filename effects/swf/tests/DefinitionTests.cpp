// The definition cache, the symbol table, the loader and the re-initialiser's bookkeeping, and the
// kit's file opener.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

#include "effects/swf/kit/tu_file.h"
#include "effects/swf/tests/SwfTestContext.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/TempRoots.h"

using namespace swfplay;

namespace {

/// "E" (no labels) holds an unnamed clip whose child is named "name"; "M" holds "m", mirrored.
Bytes nestedMovie() {
    SwfWriter w(64, 64);
    w.rectShape(1, 0, 0, 200, 200);
    Tags inner;
    inner.placeAt(1, 1, 0, 0, "name");
    inner.showFrame();
    w.sprite(2, inner);
    Tags e;
    // Placed without a name, which gives the empty part in the paths below "E".
    e.placeAt(1, 2);
    e.showFrame();
    w.sprite(3, e);
    Tags m;
    Place p;
    p.id = 1;
    p.hasMatrix = true;
    // A horizontal scale of -1 is the mirroring.
    p.matrix.a = -1;
    p.name = "m";
    m.place(p);
    m.showFrame();
    w.sprite(4, m);
    w.exportAssets({{3, "E"}, {4, "M"}});
    w.showFrame();
    return w.finish();
}

// Only the paths, sorted, so a test can look for keys without caring about the symbol data.
std::set<std::string> keysOf(const TSWFDefinition& d) {
    std::set<std::string> keys;
    for (const auto& entry : d.getSymbols()) keys.insert(entry.first);
    return keys;
}

}  // namespace

using SymbolTableTest = SwfTestContext;

TEST_F(SymbolTableTest, LabelsGiveOneSubtreePerLabel) {
    auto d = define(qm::devcontent::swfLabelsMovie());
    ASSERT_TRUE(d->isLoaded());
    const auto keys = keysOf(*d);
    for (const char* key : {"Export", "Export.idle.body", "Export.walk.body"})
        EXPECT_TRUE(keys.count(key)) << key;
    // In a clip with labels a child's path runs through its label, so there is no path straight
    // from the export to the child.
    EXPECT_FALSE(keys.count("Export.body"));
    // The body clips' own unnamed squares continue the path.
    EXPECT_TRUE(keys.count("Export.idle.body."));
    const SWFSymbolInfo* e = d->findSymbol("Export");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->characterId, 10);
    EXPECT_EQ(e->depth, 1);
    // Each label's child is its own character.
    EXPECT_EQ(d->findSymbol("Export.idle.body")->characterId, 3);
    EXPECT_EQ(d->findSymbol("Export.walk.body")->characterId, 4);
}

// An unnamed child adds an empty part to the path: "E" plus a separator gives "E.", and the child
// named "name" inside it gives "E..name". Leaving out the empty part would make that "E.name", the
// path of a direct child.
TEST_F(SymbolTableTest, UnnamedChildrenKeepTheirSeparators) {
    auto d = define(nestedMovie());
    const auto keys = keysOf(*d);
    EXPECT_TRUE(keys.count("E."));
    EXPECT_TRUE(keys.count("E..name"));
    EXPECT_TRUE(keys.count("M.m"));
}

TEST_F(SymbolTableTest, ChildSymbolsAreOneLevelBelowThePrefix) {
    auto d = define(nestedMovie());
    // Fills the table by hand to set up the near misses: "A.b.c" is two levels down, and "AB" and
    // "ABC" start with the same letter but have no separator after it. Only "b" and "d" remain,
    // without the prefix.
    d->getSymbols().clear();
    for (const char* key : {"A", "A.b", "A.b.c", "A.d", "AB", "ABC"}) d->getSymbols()[key] = SWFSymbolInfo();
    std::set<std::string> names;
    d->getChildSymbols("A", names);
    EXPECT_EQ(names, (std::set<std::string>{"b", "d"}));
}

TEST_F(SymbolTableTest, SymbolTextureOfABitmapFill) {
    auto d = define(qm::devcontent::swfShapesMovie(), "swf/test/shapes.swf");
    ASSERT_FALSE(d->getTextures().empty());
    // The export's clip: its first entry is the mask, a solid shape: no texture.
    EXPECT_EQ(d->getSymbolTexture("Shapes", "", ""), nullptr);
    EXPECT_EQ(d->getSymbolTexture("Missing", "", ""), nullptr);

    // "Pic" holds "img", a clip whose first entry is a bitmap-filled square.
    SwfWriter w(64, 64);
    // Two by two pixels of four bytes each make the 16 bytes.
    w.lossless2Rgba(1, 2, 2, Bytes(16, 200));
    w.rectShape(2, 0, 0, 640, 640, Fill::bitmap(1));
    Tags img;
    img.placeAt(1, 2);
    img.showFrame();
    w.sprite(3, img);
    Tags pic;
    pic.placeAt(1, 3, 0, 0, "img");
    pic.showFrame();
    w.sprite(4, pic);
    w.exportAssets({{4, "Pic"}});
    w.showFrame();
    auto pictures = define(w.finish(), "swf/pictures.swf");
    ASSERT_EQ(pictures->getTextures().size(), 1u);
    // The path leads from the export to its child "img", and the first entry of that clip is the
    // square filled with the movie's one bitmap.
    EXPECT_EQ(pictures->getSymbolTexture("Pic", "img", ""), pictures->getTextures()[0]);
    EXPECT_EQ(pictures->getSymbolTexture("Pic", "nothing", ""), nullptr);
}

using CacheTest = SwfTestContext;

// Both loaders ask before any bytes have come, so each sends its own read. The two answers carry
// different movies on purpose, which shows whose bytes made the shared definition.
TEST_F(CacheTest, TwoLoadersShareOneDefinitionAndEachCallsBackOnce) {
    TSWFLoader a, b;
    int calledA = 0, calledB = 0;
    a.setCallback([&] { ++calledA; });
    b.setCallback([&] { ++calledB; });
    EXPECT_TRUE(a.load("swf/test/labels.swf"));
    EXPECT_TRUE(b.load("swf/test/labels.swf"));
    EXPECT_EQ(reads, (std::vector<std::string>{"swf/test/labels.swf", "swf/test/labels.swf"}));
    const Bytes first = qm::devcontent::swfLabelsMovie();
    const Bytes second = qm::devcontent::swfButtonMovie();
    deliver("swf/test/labels.swf", &first);
    deliver("swf/test/labels.swf", &second);
    Model::getInstance()->flush();
    ASSERT_NE(a.getDefinition(), nullptr);
    EXPECT_EQ(a.getDefinition(), b.getDefinition());
    EXPECT_EQ(calledA + calledB, 0);  // only after the parse, in update
    // A second tick gives a repeated callback the chance to show up.
    frame({&a, &b});
    frame({&a, &b});
    EXPECT_EQ(calledA, 1);
    EXPECT_EQ(calledB, 1);
    // The first bytes made it: the second download was dropped.
    EXPECT_NE(a.getDefinition()->findSymbol("Export"), nullptr);
    EXPECT_EQ(a.getDefinition()->findSymbol("Button"), nullptr);
}

// With the parse on another thread the definition can exist before it is ready. The callback must
// wait until the symbol table is complete, so the test notes the table's size at the moment of the
// call.
TEST_F(CacheTest, LoaderWaitsForTheParseOnTheLoaderThread) {
    gameswf::player::set_use_separate_thread(true);
    TSWFLoader loader;
    int called = 0;
    std::size_t symbolsAtCallback = 0;
    loader.setCallback([&] {
        ++called;
        symbolsAtCallback = loader.getDefinition()->getSymbols().size();
    });
    loader.load("swf/test/labels.swf");
    const Bytes bytes = qm::devcontent::swfLabelsMovie();
    deliver("swf/test/labels.swf", &bytes);
    // The deadline turns a callback that never comes into a failed check, not a test that hangs.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (called == 0 && std::chrono::steady_clock::now() < until) {
        frame({&loader});
        if (called == 0) {
            // Until the callback there may be no definition yet, or one without textures, but
            // never one with them.
            EXPECT_FALSE(loader.getDefinition() && loader.getDefinition()->hasTextures());
        }
    }
    frame({&loader});
    EXPECT_EQ(called, 1);
    EXPECT_GE(symbolsAtCallback, 3u);
}

TEST_F(CacheTest, DefinitionHeldOnlyByTheCacheGoesAtTheNextTick) {
    // The shared pointer returned by define is gone at the end of this statement, so from here on
    // only the cache holds the definition.
    std::weak_ptr<TSWFDefinition> weak = define(qm::devcontent::swfLabelsMovie(), "swf/a.swf");
    // Losing its last outside user does not remove the entry at once; the manager's update does
    // that.
    EXPECT_EQ(manager->getDefinitionCount(), 1u);
    manager->update();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(manager->findDefinition("swf/a.swf"), nullptr);
    // The URL is free again: finding "Button" shows that the new bytes were parsed and the old
    // movie was not handed back.
    auto again = define(qm::devcontent::swfButtonMovie(), "swf/a.swf");
    EXPECT_NE(again->findSymbol("Button"), nullptr);
}

TEST_F(CacheTest, ReinitialisersOnEmptyCacheAndAfterClear) {
    manager->reinitDefinitions();
    EXPECT_TRUE(manager->getReiniters().empty());

    auto d = define(qm::devcontent::swfShapesMovie(), "swf/s.swf");
    manager->reinitDefinitions();
    // One cached definition gives one re-initialiser, which sends a new read for the definition's
    // URL.
    ASSERT_EQ(manager->getReiniters().size(), 1u);
    EXPECT_EQ(reads.back(), "swf/s.swf");
    manager->clear();
    EXPECT_TRUE(manager->getReiniters().empty());
    // The bytes arriving later re-read nothing.
    const Bytes bytes = qm::devcontent::swfShapesMovie();
    deliver("swf/s.swf", &bytes);
    frame();
    // The test still holds the definition, so clearing the manager does not take away its
    // contents.
    EXPECT_TRUE(d->isLoaded());
    EXPECT_TRUE(d->hasTextures());
}

using LoaderTest = SwfTestContext;

TEST_F(LoaderTest, CachedPreparedUrlCallsBackInsideLoad) {
    auto d = define(qm::devcontent::swfLabelsMovie(), "swf/l.swf");
    TSWFLoader loader;
    int called = 0;
    loader.setCallback([&] { ++called; });
    // A load that returns false means "ready now": the callback has already run inside the call
    // and no read was sent. The later tick must not call it again.
    EXPECT_FALSE(loader.load("swf/l.swf"));
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(reads.empty());
    EXPECT_EQ(loader.getDefinition(), d);
    frame({&loader});
    EXPECT_EQ(called, 1);
    // Without a callback the answer is "later", and the same URL again is "ready now".
    TSWFLoader quiet;
    EXPECT_TRUE(quiet.load("swf/l.swf"));
    EXPECT_FALSE(quiet.load("swf/l.swf"));
}

// A repeated load is not merged with the one still waiting, so two reads go out, but the first
// answer settles both and the callback runs once.
TEST_F(LoaderTest, LoadTwiceBeforeTheBytesSendsTwoReads) {
    TSWFLoader loader;
    int called = 0;
    loader.setCallback([&] { ++called; });
    EXPECT_TRUE(loader.load("swf/l.swf"));
    EXPECT_TRUE(loader.load("swf/l.swf"));
    EXPECT_EQ(reads.size(), 2u);
    const Bytes bytes = qm::devcontent::swfLabelsMovie();
    deliver("swf/l.swf", &bytes);
    frame({&loader});
    EXPECT_EQ(called, 1);
    EXPECT_EQ(loader.backReferenceCount(), 0u);  // unsubscribed by the first event
    // The answer to the second read finds the loader no longer subscribed.
    deliver("swf/l.swf", &bytes);
    frame({&loader});
    EXPECT_EQ(called, 1);
}

TEST_F(LoaderTest, ResetThenTheOldUrlChangesNothing) {
    TSWFLoader loader;
    int called = 0;
    loader.setCallback([&] { ++called; });
    loader.load("swf/l.swf");
    loader.reset();
    const Bytes bytes = qm::devcontent::swfLabelsMovie();
    deliver("swf/l.swf", &bytes);
    frame({&loader});
    EXPECT_EQ(called, 0);
    EXPECT_EQ(loader.getDefinition(), nullptr);
    // The bytes did arrive, but with no loader waiting for them no definition was made from them.
    EXPECT_EQ(manager->findDefinition("swf/l.swf"), nullptr);
}

TEST_F(LoaderTest, OtherUrlChangesNothing) {
    TSWFLoader loader;
    int called = 0;
    loader.setCallback([&] { ++called; });
    loader.load("swf/l.swf");
    const Bytes bytes = qm::devcontent::swfLabelsMovie();
    // Both a good and a failed answer for another URL pass by; neither may complete the loader or
    // mark it as failed.
    deliver("swf/other.swf", &bytes);
    deliver("swf/other.swf", nullptr, false);
    frame({&loader});
    frame({&loader});
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(loader.hasFailed());
    // Still subscribed, since its own answer has not come.
    EXPECT_EQ(loader.backReferenceCount(), 1u);
}

// However the load goes wrong, the callback still runs, once, so whoever waits for it learns the
// outcome from hasFailed and the null definition.
TEST_F(LoaderTest, LoadThatCannotSucceedIsReportedOnce) {
    const Bytes notAMovie = {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'v', 'i', 'e'};
    struct Case {
        const char* what;
        bool success;
        const Bytes* bytes;
    };
    const Case cases[] = {{"failed read", false, nullptr},
                          {"success without data", true, nullptr},
                          {"not a movie", true, &notAMovie}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so the count of one record below covers that case alone.
        qm::test::BusRecorder log({BusEvent::kLogRecord});
        TSWFLoader loader;
        int called = 0;
        loader.setCallback([&] { ++called; });
        // The distance of the case from the start of the array numbers the URLs: bad_0, bad_1,
        // bad_2.
        const std::string url = std::string("swf/bad_") + std::to_string(&c - cases) + ".swf";
        loader.load(url);
        deliver(url, c.bytes, c.success);
        // More ticks than needed, so a second callback or log record would be seen.
        for (int i = 0; i < 4; ++i) frame({&loader});
        EXPECT_EQ(called, 1);
        EXPECT_EQ(loader.getDefinition(), nullptr);
        EXPECT_TRUE(loader.hasFailed());
        EXPECT_EQ(loader.backReferenceCount(), 0u);
        const auto records = log.records("TSWFLoader");
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0]->getMessage(), "load failed: " + url);
        // Both forms of create accept the null definition of a failed load and answer with null.
        EXPECT_EQ(TSWFPlayer::create(loader.getDefinition(), "x"), nullptr);
        EXPECT_EQ(TSWFPlayer::create(loader.getDefinition(), "x", "", ""), nullptr);
    }
}

using FileOpenerTest = SwfTestContext;

TEST_F(FileOpenerTest, OpensOnlyInsideTheResourceRootOrTheCache) {
    qm::test::TempRoots roots;
    roots.writeCache("cache/swf/in.swf", "FWS");
    roots.writeResource("swf/res.swf", "FWS");
    // The opener returns a raw pointer that the caller must delete, so each result goes straight
    // into a unique_ptr.
    std::unique_ptr<tu_file> inCache(loadSWFFile("cache/swf/in.swf"));
    ASSERT_NE(inCache, nullptr);
    EXPECT_EQ(inCache->size(), 3u);
    std::unique_ptr<tu_file> inResources(loadSWFFile("swf/res.swf"));
    EXPECT_NE(inResources, nullptr);

    // The process id in the name keeps test runs at the same time from sharing the file.
    const std::string outside =
        (std::filesystem::temp_directory_path() / ("swf_outside_" + std::to_string(getpid()) + ".swf"))
            .string();
    { std::ofstream(outside) << "FWS"; }
    // The link lies inside the cache but leads out of it. Its path alone looks allowed, so the
    // opener has to judge where the path really ends.
    ASSERT_EQ(symlink(outside.c_str(), (roots.cacheRoot() + "cache/link.swf").c_str()), 0);
    // An absolute path, one that climbs out, the link, an empty path and a file that does not
    // exist all give null.
    for (const char* path : {"/etc/passwd", "../x.swf", "cache/link.swf", "", "missing.swf"}) {
        SCOPED_TRACE(path);
        std::unique_ptr<tu_file> f(loadSWFFile(path));
        EXPECT_EQ(f, nullptr);
    }
    std::filesystem::remove(outside);
}
