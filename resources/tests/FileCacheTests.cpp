// The file cache: read decisions, the index file, the precache import, cache file names and the
// guard that keeps every cache name under the cache root.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <iterator>
#include <memory>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "base/CCData.h"
#include "core/amf/Amf.h"
#include "resources/FileCache.h"
#include "resources/ResourceWorker.h"
#include "tests/support/TempRoots.h"

namespace fs = std::filesystem;
using namespace Engine::Resources::FileCache;

namespace {

using Row = std::tuple<std::string, std::string, std::string, std::string>;

// Turns an entry into a tuple in the order s, n, v, l, which gives it the ordering a multiset
// needs and lets whole indexes be compared with ==.
Row row(const Entry& e) {
    return Row(e.s, e.n, e.v, e.l);
}

// Fixture for tests that work on a real index file under temporary roots. Index files are written
// and read here through core::Amf directly, not through Index, so loading and saving are each
// checked against the file format itself. An Index loads the file, or imports the precache, as
// soon as it is constructed, so a test has to lay out its files first.
class FileCacheTest : public ::testing::Test {
protected:
    std::string indexFile() const { return roots.cacheRoot() + "cache/file_cache.amf"; }

    static core::Amf element(const Entry& e) {
        core::Amf el(core::AmfKind::Array);
        el["s"] = e.s;
        el["n"] = e.n;
        el["v"] = e.v;
        el["l"] = e.l;
        return el;
    }
    // Version 8 is the one the index accepts; tests pass another to provoke a mismatch. With no
    // elements, "data" is not created at all.
    void writeIndex(const std::vector<core::Amf>& elements, const core::Amf& version = core::Amf(8)) const {
        core::Amf root(core::AmfKind::Array);
        root["version"] = version;
        for (const auto& el : elements) root["data"].append(el);
        ASSERT_TRUE(root.saveToFile(indexFile()));
    }
    core::Amf readIndex() const {
        core::Amf root;
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(root.loadFromFile(indexFile()));
        return root;
    }
    /// The entries of the index file on disk.
    std::multiset<Row> rowsOnDisk() const {
        // A multiset ignores the order of the entries but still shows an entry that was saved
        // twice.
        std::multiset<Row> rows;
        // Kept in a named local, because data refers into it for the whole loop.
        const core::Amf root = readIndex();
        const core::Amf& data = root.get("data");
        for (auto it = data.elementsBegin(); it != data.elementsEnd(); ++it)
            rows.insert(Row(it->get("s").toString(), it->get("n").toString(), it->get("v").toString(),
                            it->get("l").toString()));
        return rows;
    }
    /// Saves the index and reads back what it holds.
    std::multiset<Row> rowsOf(Index& index) const {
        index.add(Entry{"x", "x", "x", "cache/x"});  // makes sure there is a change to save
        EXPECT_TRUE(index.save());
        auto rows = rowsOnDisk();
        // Erasing by value takes out all equal rows, so the helper can be called repeatedly on one
        // index, as the read-decision test does.
        rows.erase(Row("x", "x", "x", "cache/x"));
        return rows;
    }

    qm::test::TempRoots roots;
};

// ---- read decisions ----

TEST_F(FileCacheTest, ReadDecisionsFollowBasePathAndStamp) {
    // None of the files named below exists yet: prepareRead decides from the entries alone.
    Index index;
    const std::string lA1 = "cache/a/p/x.png&ux=1";
    const std::string lC1 = "cache/c/q.png&ux=1";
    const std::string lD2 = "cache/d/q.png&ux=2";
    index.add({"https://a/", "p/x.png", "ux=1", lA1});
    index.add({"https://c/", "q.png", "ux=1", lC1});
    index.add({"https://d/", "q.png", "ux=2", lD2});

    struct Step {
        ResourcePath request;
        bool hit;
        std::string l;      // the file to read on a hit
        std::string stale;  // the stale file reported ("" none)
    };
    // The order matters, since a call changes the index for the next one. The first hit adds an
    // entry for base b that names lA1. When the third step drops a's entry, b still names the file
    // and nothing is stale; when the sixth drops b's entry, no other is left and lA1 is reported.
    const std::vector<Step> steps = {
        // The same path and stamp from a second base: a hit on the first base's file.
        {ResourcePath("p/x.png", "ux=1", "https://b/"), true, lA1, ""},
        {ResourcePath("p/x.png", "ux=1", "https://a/"), true, lA1, ""},
        // A new stamp drops the old entry at once; the file stays while base b still names it.
        {ResourcePath("p/x.png", "ux=2", "https://a/"), false, "", ""},
        {ResourcePath("p/x.png", "ux=1", "https://a/"), true, lA1, ""},  // reuse of b's entry again
        {ResourcePath("p/x.png", "ux=2", "https://a/"), false, "", ""},
        // The last entry with the old stamp goes: now the file is stale.
        {ResourcePath("p/x.png", "ux=2", "https://b/"), false, "", lA1},
        // A new stamp found under another base: a hit that carries the stale report as well.
        {ResourcePath("q.png", "ux=2", "https://c/"), true, lD2, lC1},
        {ResourcePath("never.png", "ux=1", "https://a/"), false, "", ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.request.getFullUrl());
        const Lookup lookup = index.prepareRead(step.request);
        boost::optional<StaleFile> stale;
        // The pointer form of boost::get gives null for a miss, while the reference form used in
        // the other branch would throw on the wrong alternative.
        if (const Hit* hit = boost::get<Hit>(&lookup)) {
            EXPECT_TRUE(step.hit);
            EXPECT_EQ(hit->l, step.l);
            EXPECT_EQ(hit->v, step.request.query);
            stale = hit->staleFile;
        } else {
            EXPECT_FALSE(step.hit);
            stale = boost::get<Miss>(lookup).staleFile;
        }
        EXPECT_EQ(stale ? stale->l : std::string(), step.stale);
        if (stale) {
            // The report carries the old stamp, not the requested one.
            EXPECT_EQ(stale->v, "ux=1");
        }
    }
    // The p/x.png entries have all been dropped, and the misses added none. The hit for c left it
    // with an entry that names d's file.
    EXPECT_EQ(rowsOf(index), (std::multiset<Row>{Row("https://c/", "q.png", "ux=2", lD2),
                                                 Row("https://d/", "q.png", "ux=2", lD2)}));

    // Another stamp of the same base and path is still found.
    const ResourcePath any = index.findAnyVersion(ResourcePath("q.png", "ux=9", "https://d/"));
    // The result is a local path: the file name as path, no query and "lw" as base.
    EXPECT_EQ(any, ResourcePath(lD2, "", "lw"));
    // The stamp may differ, but the base may not: e has no entry of its own.
    EXPECT_TRUE(index.findAnyVersion(ResourcePath("q.png", "ux=2", "https://e/")).isEmpty());

    // Look-ups by path and stamp, with and without the file.
    const ResourcePath q2("q.png", "ux=2", "https://z/");
    // Base z was never added; contains() goes by path and stamp under any base.
    EXPECT_TRUE(index.contains(q2, false));
    EXPECT_FALSE(index.contains(q2, true));
    EXPECT_EQ(index.getCachedPath(q2), roots.cacheRoot() + lD2);
    // getCachedPath answers from the entry alone, whereas the native path stays empty until the
    // file is on disk.
    EXPECT_EQ(index.getCachedNativePath(q2), "");
    roots.writeCache(lD2, "q");
    EXPECT_TRUE(index.contains(q2, true));
    EXPECT_EQ(index.getCachedNativePath(q2), roots.cacheRoot() + lD2);
    EXPECT_EQ(index.getCachedPath(ResourcePath("q.png", "ux=3", "https://d/")), "");

    // remove drops the first entry of the base and path and deletes its file.
    index.remove(ResourcePath("q.png", "ux=2", "https://d/"));
    EXPECT_FALSE(roots.cacheHas(lD2));
    // The entry of c stays in the index, although it names the file that was just deleted.
    EXPECT_EQ(rowsOf(index), (std::multiset<Row>{Row("https://c/", "q.png", "ux=2", lD2)}));
}

TEST_F(FileCacheTest, AnEntryWithoutVersionIsAHitUntilTheNextReload) {
    // The name ends in "&" with nothing after it, which is how a file without a stamp is named.
    const std::string l = "cache/h/u.png&";
    roots.writeCache(l, "u");
    roots.writeCache("cache/h/kept.png&ux=1", "k");
    {
        Index index;
        index.add({"https://h/", "u.png", "", l});
        index.add({"https://h/", "kept.png", "ux=1", "cache/h/kept.png&ux=1"});
        const Lookup lookup = index.prepareRead(ResourcePath("u.png", "", "https://h/"));
        ASSERT_TRUE(boost::get<Hit>(&lookup));
        EXPECT_EQ(boost::get<Hit>(lookup).l, l);
        // reload() reads from disk, so both entries have to be saved first or they would be lost
        // for the wrong reason.
        EXPECT_TRUE(index.save());
        index.reload();
        EXPECT_EQ(index.size(), 1u);
        EXPECT_FALSE(index.contains(ResourcePath("u.png", "", "https://h/"), false));
    }
    // Dropping the unversioned entry deletes its file too; the versioned one keeps both.
    EXPECT_FALSE(roots.cacheHas(l));
    EXPECT_TRUE(roots.cacheHas("cache/h/kept.png&ux=1"));
}

// ---- the index file ----

TEST_F(FileCacheTest, LoadingAcceptsVersion8InAnyFormAndRecreatesTheFolderOtherwise) {
    roots.writeResource("precache/shipped.txt", "shipped");  // no "&": an entry without version
    struct Case {
        core::Amf version;
        bool loaded;
    };
    // The version is read as an integer: 8.75 and "8" count as 8, while 7, the text "x" and an
    // undefined value do not.
    const std::vector<Case> cases = {
        {core::Amf(8), true},  {core::Amf(8.75), true}, {core::Amf("8"), true},
        {core::Amf(7), false}, {core::Amf("x"), false}, {core::Amf(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version.dump());
        // A row with a mismatch leaves imported files behind, so the folder is cleared before the
        // next one.
        fs::remove_all(roots.cacheRoot() + "cache");
        roots.writeCache("cache/h/a.png&ux=1", "a");
        roots.writeCache("cache/.file_cache.amf.tmp.1.2.3", "a cut save");
        writeIndex({element({"https://h/", "a.png", "ux=1", "cache/h/a.png&ux=1"})}, c.version);

        Index index;
        EXPECT_EQ(index.contains(ResourcePath("a.png", "ux=1", "https://h/"), true), c.loaded);
        EXPECT_EQ(roots.cacheHas("cache/h/a.png&ux=1"), c.loaded);
        // The leftover temporary file serves as a marker: it survives a normal load and disappears
        // when the folder is recreated.
        EXPECT_EQ(roots.cacheHas("cache/.file_cache.amf.tmp.1.2.3"), c.loaded);
        // After a mismatch the precache is imported and nothing is purged, so the shipped entry
        // without version is still there.
        EXPECT_EQ(index.contains(ResourcePath("shipped.txt", "", "https://h/"), false), !c.loaded);
        EXPECT_EQ(roots.cacheHas("cache/anydomain/shipped.txt"), !c.loaded);
    }

    // A file that does not decode at all is a mismatch as well.
    roots.writeCache("cache/file_cache.amf", "\x0A\x0B garbage");
    roots.writeCache("cache/h/b.png&ux=1", "b");
    Index index;
    // The old cache file goes with the folder, since no readable index names it any more.
    EXPECT_FALSE(roots.cacheHas("cache/h/b.png&ux=1"));
    EXPECT_TRUE(index.contains(ResourcePath("shipped.txt", "", "z"), false));
}

TEST_F(FileCacheTest, ElementsAreReadAsTextAndDuplicatesLoadAsOne) {
    core::Amf scalars(core::AmfKind::Array);
    // The number 5 loads as "5", true as "1" and the missing "n" as an empty text.
    scalars["s"] = 5;
    scalars["v"] = true;
    scalars["l"] = "cache/5&1";
    const Entry e{"https://h/", "a.png", "ux=1", "cache/h/a.png&ux=1"};
    writeIndex({element(e), element(e), scalars});
    Index index;
    // Three elements were written, two of them equal, so two entries remain.
    EXPECT_EQ(index.size(), 2u);
    EXPECT_EQ(rowsOf(index), (std::multiset<Row>{row(e), Row("5", "", "1", "cache/5&1")}));
}

TEST_F(FileCacheTest, SavingWritesExactlyTheIndexFormat) {
    Index index;
    // Nothing changed: nothing written.
    EXPECT_FALSE(index.save());
    EXPECT_FALSE(fs::exists(indexFile()));
    // The sentinel shows that an unchanged index leaves an existing file alone as well; a rewrite
    // would replace the text.
    roots.writeCache("cache/file_cache.amf", "sentinel");
    EXPECT_FALSE(index.save());
    EXPECT_EQ(roots.readCache("cache/file_cache.amf"), "sentinel");

    index.add({"https://h/", "a.png", "ux=1", "cache/h/a.png&ux=1"});
    EXPECT_TRUE(index.isChanged());
    EXPECT_TRUE(index.save());
    EXPECT_FALSE(index.isChanged());
    EXPECT_FALSE(index.save());

    core::Amf expected(core::AmfKind::Array);
    expected["version"] = 8;
    core::Amf el(core::AmfKind::Array);
    el["s"] = "https://h/";
    el["n"] = "a.png";
    el["v"] = "ux=1";
    el["l"] = "cache/h/a.png&ux=1";
    expected["data"].append(el);
    // Comparing encoded bytes also checks the kinds of the values, for example that the version is
    // the integer 8 and not the text "8".
    EXPECT_EQ(readIndex().encodeToVector(), expected.encodeToVector()) << readIndex().dump();

    // An empty index: "data" undefined, and it loads back as empty.
    index.remove(ResourcePath("a.png", "ux=1", "https://h/"));
    index.prepareRead(ResourcePath("b.png", "ux=1", "https://h/"));  // a miss still counts as a change
    EXPECT_TRUE(index.save());
    const core::Amf saved = readIndex();
    EXPECT_EQ(saved.get("version").getKind(), core::AmfKind::Integer);
    EXPECT_TRUE(saved.get("data").isUndefined());
    // An undefined "data" is not a mismatch, so load() succeeds and the folder is kept.
    EXPECT_TRUE(index.load());
    EXPECT_EQ(index.size(), 0u);
}

// Makes the next saves fail and undoes it when it goes.
class SaveFailure {
public:
    // Must be virtual: the objects are deleted through a SaveFailure pointer, and the undoing
    // happens in the derived destructors.
    virtual ~SaveFailure() = default;
};

class ReadOnlyFolder : public SaveFailure {
public:
    // Without write permission no file can be created in the folder, while read and execute still
    // let the test look inside.
    explicit ReadOnlyFolder(std::string folder) : m_folder(std::move(folder)) {
        fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec);
    }
    // Gives the owner full access again, which the later save and the removal of the folder need.
    ~ReadOnlyFolder() override { fs::permissions(m_folder, fs::perms::owner_all); }

private:
    std::string m_folder;
};

// For root, which writes into read-only folders: a file-size limit makes every write of more
// than a few bytes fail, like a full disk.
class FileSizeLimit : public SaveFailure {
public:
    // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write returns an error instead, and that is what the save has to handle.
    FileSizeLimit() {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // Only the soft limit is lowered, to 16 bytes. The hard limit keeps its old value, so the
        // destructor may raise the soft one again without special rights.
        struct rlimit small = m_old;
        small.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    // The limit applies to the whole process, so the object should live only around the saves that
    // are meant to fail.
    ~FileSizeLimit() override { ::setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    struct rlimit m_old;
};

TEST_F(FileCacheTest, AFailedSaveKeepsTheOldFileAndTriesAgain) {
    // These are factories, not objects, so that a failure begins only when the loop calls one,
    // after the first good save.
    std::vector<std::function<std::unique_ptr<SaveFailure>()>> failures = {
        [] { return std::make_unique<FileSizeLimit>(); }};
    // Root can write into the folder whatever its permissions say, so this case would not fail
    // there.
    if (::geteuid() != 0)
        failures.push_back([this] { return std::make_unique<ReadOnlyFolder>(roots.cacheRoot() + "cache"); });

    for (std::size_t i = 0; i < failures.size(); ++i) {
        SCOPED_TRACE(i);
        Index index;
        // The stamp comes from i, so the second round, whose index loads the first round's file,
        // still has a change to save.
        index.add({"https://h/", "a.png", "ux=" + std::to_string(i), "cache/h/a.png&ux=1"});
        ASSERT_TRUE(index.save());
        const std::string before = roots.readCache("cache/file_cache.amf");

        index.add({"https://h/", "b.png", "ux=1", "cache/h/b.png&ux=1"});
        {
            auto failure = failures[i]();
            EXPECT_FALSE(index.save());
            // save() returns false both on failure and when there is nothing to save; the change
            // mark tells the two apart.
            EXPECT_TRUE(index.isChanged());
            EXPECT_FALSE(index.save());
        }
        EXPECT_EQ(roots.readCache("cache/file_cache.amf"), before);
        // No temporary file is left beside the index.
        EXPECT_EQ(
            std::distance(fs::directory_iterator(roots.cacheRoot() + "cache"), fs::directory_iterator()), 1);
        // No new entry is added before this retry: the change kept from the failed saves is
        // enough.
        EXPECT_TRUE(index.save());
        // Reads the file back, so the next check is about what was written and not about what was
        // still in memory.
        index.reload();
        EXPECT_TRUE(index.contains(ResourcePath("b.png", "ux=1", "x"), false));
    }
}

// ---- the precache ----

TEST_F(FileCacheTest, ThePrecacheIsCopiedAndIndexedUnderAnydomain) {
    roots.writeResource("precache/img/a.png&ux=5", "A");
    // The second ".mp4" belongs to the file name only: the entry's stamp is "ux=7", while l keeps
    // the full name.
    roots.writeResource("precache/video/intro.mp4&ux=7.mp4", "V");
    roots.writeResource("precache/plain.txt", "P");
    // The name is split at its last "&", giving the path "x&y.png" and the stamp "ux=3".
    roots.writeResource("precache/x&y.png&ux=3", "X");
    fs::create_directories(roots.resourceRoot() + "/precache/empty/folder");
    // A copy cut short by an interrupted import is replaced.
    roots.writeCache("cache/anydomain/img/a.png&ux=5", "");

    Index index;
    // The import fills the index in memory but writes no index file; rowsOf() saves it, so the
    // same check is true further down.
    EXPECT_FALSE(index.hasIndexFile());
    EXPECT_EQ(rowsOf(index),
              (std::multiset<Row>{
                  Row("anydomain", "img/a.png", "ux=5", "cache/anydomain/img/a.png&ux=5"),
                  Row("anydomain", "video/intro.mp4", "ux=7", "cache/anydomain/video/intro.mp4&ux=7.mp4"),
                  Row("anydomain", "plain.txt", "", "cache/anydomain/plain.txt&"),
                  Row("anydomain", "x&y.png", "ux=3", "cache/anydomain/x&y.png&ux=3"),
              }));
    EXPECT_EQ(roots.readCache("cache/anydomain/img/a.png&ux=5"), "A");
    EXPECT_EQ(roots.readCache("cache/anydomain/video/intro.mp4&ux=7.mp4"), "V");
    EXPECT_TRUE(fs::is_directory(roots.cacheRoot() + "cache/anydomain/empty/folder"));
    EXPECT_TRUE(index.hasIndexFile());

    // A download of the same path and stamp from any base reads the shipped copy.
    const Lookup lookup = index.prepareRead(ResourcePath("img/a.png", "ux=5", "https://h/"));
    ASSERT_TRUE(boost::get<Hit>(&lookup));
    EXPECT_EQ(boost::get<Hit>(lookup).l, "cache/anydomain/img/a.png&ux=5");

    // The entry without version goes at the next load (its name names no file).
    index.reload();
    EXPECT_FALSE(index.contains(ResourcePath("plain.txt", "", "anydomain"), false));
    EXPECT_TRUE(roots.cacheHas("cache/anydomain/plain.txt"));
}

// ---- names and the cache guard ----

TEST(FileCacheNames, CacheFileNames) {
    struct Case {
        ResourcePath source;
        std::string name;
    };
    // A name is "cache/", the base without its scheme, the path, "&" and the stamp, with repeated
    // slashes reduced to one. An .mp4 path with a ux= stamp gets ".mp4" once more at the end, as
    // in "x.mp4&ux=5.mp4"; an empty stamp or one such as "v=5" adds nothing.
    const std::vector<Case> cases = {
        {ResourcePath("/a/b.png", "ux=1", "https://h/"), "cache/h/a/b.png&ux=1"},
        {ResourcePath("shared//x.png", "ux=2", "https://h//"), "cache/h/shared/x.png&ux=2"},
        {ResourcePath("data/t.amf", "ux=9", "http://127.0.0.1:8080/"),
         "cache/127.0.0.1:8080/data/t.amf&ux=9"},
        {ResourcePath("v/x.mp4", "ux=5", "https://h/"), "cache/h/v/x.mp4&ux=5.mp4"},
        {ResourcePath("v/x.mp4", "", "https://h/"), "cache/h/v/x.mp4&"},
        {ResourcePath("v/x.mp4", "v=5", "https://h/"), "cache/h/v/x.mp4&v=5"},
        {ResourcePath("a.png", "", "h/"), "cache/h/a.png&"},
    };
    for (const auto& c : cases) EXPECT_EQ(getCacheFileName(c.source), c.name) << c.source.getFullUrl();
    EXPECT_EQ(stripUrlScheme("https://h/x"), "h/x");
    EXPECT_EQ(stripUrlScheme("http://h/x"), "h/x");
    EXPECT_EQ(stripUrlScheme("h/x"), "h/x");
}

class RecordingWriteDelegate : public WriteOperationDelegate {
public:
    // Stores bare addresses, which stay valid only as long as the test holds the operations.
    void onWriteFinished(const WriteOperation& operation) override { finished.push_back(&operation); }
    std::vector<const WriteOperation*> finished;
};

// Runs the operations on a real worker and calls their delegates from this thread, so a delegate
// needs no locking. Polling ends when all are collected or after 20 seconds.
void runOnWorker(const std::vector<std::shared_ptr<Operation>>& ops) {
    ResourceWorker worker;
    for (const auto& op : ops) worker.push(op);
    std::size_t collected = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (collected < ops.size() && std::chrono::steady_clock::now() < end) {
        for (const auto& op : worker.collectDone(100)) {
            op->notifyDelegate();
            ++collected;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Stopped before the assertion, which returns at once when it fails.
    worker.stop();
    ASSERT_EQ(collected, ops.size());
}

TEST_F(FileCacheTest, CacheNamesStayUnderTheCacheRoot) {
    const std::string outside = roots.cacheRoot() + "../qm_escape_" + std::to_string(::getpid());
    const std::string absolute = "/tmp/qm_absolute_" + std::to_string(::getpid());
    RecordingWriteDelegate delegate;
    const auto data = cocos2d::CCData::createWithCopy("bytes", 5);
    std::vector<std::shared_ptr<Operation>> ops;
    // The names climb out of the root, are absolute, contain a null character or are empty. The
    // explicit length 9 keeps the null and the "b" after it; without it the string would end at
    // "cache/a".
    for (const std::string& name : {std::string("cache/../../qm_escape_") + std::to_string(::getpid()),
                                    absolute, std::string("cache/a\0b", 9), std::string()})
        ops.push_back(std::make_shared<WriteOperation>(ResourcePath(name, "", "lw"), ResourcePath("x"), data,
                                                       &delegate, ResourcesNeedData::Yes{}));
    // A download cached and found again under its written name.
    const ResourcePath source("/a/b.png", "ux=1", "https://h/");
    const std::string name = getCacheFileName(source);
    // This form also takes the base, path and stamp of the source, from which getEntry() makes the
    // index entry used below.
    auto write = std::make_shared<Engine::Resources::FileCache::Detail::WriteOperation>(ResourcePath(name, "", "lw"), source, data,
                                                          &delegate, ResourcesNeedData::Yes{}, source.base,
                                                          source.path, source.query, boost::none);
    ops.push_back(write);
    runOnWorker(ops);

    ASSERT_EQ(delegate.finished.size(), ops.size());
    // Relies on the results arriving in the order of the pushes: the last one is the only write
    // that should succeed.
    for (std::size_t i = 0; i + 1 < ops.size(); ++i) EXPECT_FALSE(delegate.finished[i]->succeeded()) << i;
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(fs::exists(absolute));
    // A name cut at its null character would have produced this file.
    EXPECT_FALSE(roots.cacheHas("cache/a"));

    ASSERT_TRUE(write->succeeded());
    EXPECT_EQ(name, "cache/h/a/b.png&ux=1");
    EXPECT_EQ(roots.readCache(name), "bytes");
    {
        // The first index saves and is destroyed, so the one after it has to find the entry
        // through the file on disk.
        Index index;
        index.add(write->getEntry());
        EXPECT_TRUE(index.save());
    }
    Index index;
    EXPECT_EQ(index.getCachedNativePath(source), roots.cacheRoot() + "cache/h/a/b.png&ux=1");
    const Lookup lookup = index.prepareRead(source);
    ASSERT_TRUE(boost::get<Hit>(&lookup));
    EXPECT_EQ(boost::get<Hit>(lookup).l, name);
}

TEST_F(FileCacheTest, EntriesNamingFilesOutsideTheCacheFolderAreDroppedAndNothingIsDeleted) {
    // Directly in the cache root but not in its "cache/" folder, which is already outside the area
    // where entries may name files.
    const std::string victim = roots.writeCache("victim", "v");
    const std::string outside =
        qm::test::TempRoots::writeAt(roots.cacheRoot() + "../qm_victim_" + std::to_string(::getpid()), "v");
    const std::vector<std::string> names = {"../qm_victim_" + std::to_string(::getpid()), "victim", "other/x",
                                            victim, "cache/../victim"};
    std::vector<core::Amf> elements;
    for (const auto& l : names) {
        elements.push_back(element({"https://h/", l, "", l}));      // unversioned: purged at load
        elements.push_back(element({"https://h/", l, "ux=1", l}));  // versioned: would be removed
    }
    writeIndex(elements);
    Index index;
    // All ten entries, two for each of the five names, are refused while loading.
    EXPECT_EQ(index.size(), 0u);
    // With no entries loaded there is nothing to match, and the files must survive the calls.
    for (const auto& l : names) index.remove(ResourcePath(l, "ux=1", "https://h/"));

    // Entries added at run time do not reach outside either.
    for (const auto& l : names) index.add({"https://h/", l, "", l});
    // Purging normally deletes the file of an unversioned entry, so this tries that path with
    // names added after loading.
    index.purgeUnversioned();
    for (const auto& l : names) {
        // The stamped entry takes the other path to a deletion, through remove().
        index.add({"https://h/", l, "ux=1", l});
        index.remove(ResourcePath(l, "ux=1", "https://h/"));
    }
    EXPECT_TRUE(fs::exists(victim));
    EXPECT_TRUE(fs::exists(outside));
    // Beside the temporary cache root, so it would otherwise be left behind.
    fs::remove(outside);
}

}  // namespace
