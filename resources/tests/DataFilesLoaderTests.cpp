// The data-file list loader: the list entry it asks for, the parse of the list and its hand-over
// into the target.

#include <memory>
#include <vector>

#include <boost/optional/optional_io.hpp>
#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "resources/DataFilesLoader.h"
#include "tests/support/BusRecorder.h"

namespace {

/// What the resource manager hands back for the loader's request: its parse of the value.
LoadedData parsedBy(const LoadFileInfo& request, const core::Amf& value) {
    // The request carries the loader's own parse function, so running it here tests the real parse
    // without a resource manager. The reference form of boost::get throws if the request is not
    // for AMF.
    const auto& need = boost::get<ResourcesNeedData::Amf>(request.need);
    return LoadedData(need.convert(core::Amf(value)));
}

}  // namespace

TEST(DataFilesLoaderTest, AsksForTheListAndParsesItIntoTheTarget) {
    auto target = std::make_shared<std::vector<LoadFileInfo>>();
    // Must be gone at the end: the parsed list replaces the target's content and is not appended
    // to it.
    target->emplace_back("old.amf", ResourcesNeedData::No{});
    DataFilesLoader loader(
        "Фоновая загрузка файлов", [] { return std::string("data/files.amf"); }, target);
    EXPECT_EQ(loader.getCaption(), "Фоновая загрузка файлов");
    EXPECT_FALSE(loader.isThrottled());
    loader.start();
    ASSERT_EQ(loader.getTotalFiles(), 1u);
    const LoadFileInfo request = *loader.getRequests().begin();
    EXPECT_EQ(request.name, "data/files.amf");
    EXPECT_TRUE(request.need.isAmf());
    EXPECT_FALSE(loader.isFinished());

    core::Amf list;
    // Added as b, a, c but expected as a, b, c, so the result is ordered by name. A size of -1
    // becomes "no size", while 0 stays a known size of zero.
    list["files"]["b.amf"] = 20;
    list["files"]["a.amf"] = -1;
    list["files"]["c.amf"] = 0;
    list["files"].append(core::Amf(5));  // dense elements are not read
    loader.onFileLoaded("data/files.amf", parsedBy(request, list), boost::none);
    EXPECT_TRUE(loader.isFinished());
    ASSERT_EQ(target->size(), 3u);
    EXPECT_EQ((*target)[0].name, "a.amf");
    EXPECT_FALSE((*target)[0].size);
    EXPECT_EQ((*target)[1].name, "b.amf");
    EXPECT_EQ((*target)[1].size, boost::optional<std::uint64_t>(20));
    EXPECT_EQ((*target)[2].size, boost::optional<std::uint64_t>(0));
    EXPECT_TRUE((*target)[2].need.isNo());
}

TEST(DataFilesLoaderTest, NoUrlAsksForNothingAndOddListsParseEmpty) {
    auto target = std::make_shared<std::vector<LoadFileInfo>>();
    DataFilesLoader loader(
        "x", [] { return std::string(); }, target);
    loader.start();
    // An empty URL queues no request, so the loader is finished as soon as it has started.
    EXPECT_EQ(loader.getTotalFiles(), 0u);
    EXPECT_TRUE(loader.isFinished());
    // A plain number, an array without "files" and a "files" that is not an array give an empty
    // list and no error.
    EXPECT_TRUE(DataFilesLoader::parseList(core::Amf(3)).empty());
    EXPECT_TRUE(DataFilesLoader::parseList(core::Amf(core::AmfKind::Array)).empty());
    core::Amf oddFiles;
    oddFiles["files"] = 7;
    EXPECT_TRUE(DataFilesLoader::parseList(oddFiles).empty());
}

TEST(DataFilesLoaderTest, AValueOfAnotherKindIsALoadFailureAndKeepsTheTarget) {
    auto target =
        std::make_shared<std::vector<LoadFileInfo>>(1, LoadFileInfo("kept", ResourcesNeedData::No{}));
    DataFilesLoader loader(
        "x", [] { return std::string("list.amf"); }, target);
    qm::test::BusRecorder bus{BusEvent::kLoadItemFailed};
    loader.start();
    // No error is passed, but the value holds an int where the parsed list is expected, and that
    // alone makes it a failure.
    loader.onFileLoaded("list.amf", LoadedData(boost::any(7)), boost::none);
    // The failure event is queued, so it can be counted only after the flush.
    Model::getInstance()->flush();
    EXPECT_EQ(bus.count(BusEvent::kLoadItemFailed), 1u);
    EXPECT_TRUE(loader.isFailureReported());
    EXPECT_FALSE(loader.isFinished());
    // The target is untouched by a failed load, so the earlier list remains usable.
    ASSERT_EQ(target->size(), 1u);
    EXPECT_EQ(target->front().name, "kept");
}
