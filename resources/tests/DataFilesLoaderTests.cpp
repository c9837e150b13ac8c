// The data-file list loader: the list entry it asks for and the parse of the list.

#include <memory>
#include <vector>

#include <boost/optional/optional_io.hpp>
#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "resources/DataFilesLoader.h"

TEST(DataFilesLoaderTest, AsksForTheListAndParsesItIntoTheTarget) {
    auto target = std::make_shared<std::vector<LoadFileInfo>>();
    target->emplace_back("old.amf", ResourcesNeedData::No{});
    DataFilesLoader loader(
        "Фоновая загрузка файлов", [] { return std::string("data/files.amf"); }, target);
    loader.start();
    ASSERT_EQ(loader.getFiles().size(), 1u);
    EXPECT_EQ(loader.getFiles()[0].name, "data/files.amf");
    EXPECT_TRUE(loader.getFiles()[0].need.isAmf());
    EXPECT_FALSE(loader.isComplete());

    core::Amf list;
    list["files"]["b.amf"] = 20;
    list["files"]["a.amf"] = -1;
    list["files"]["c.amf"] = 0;
    list["files"].append(core::Amf(5));      // dense elements are not read
    loader.onFileLoaded("other.amf", list);  // not asked for
    EXPECT_EQ(target->size(), 1u);
    loader.onFileLoaded("data/files.amf", list);
    EXPECT_TRUE(loader.isComplete());
    ASSERT_EQ(target->size(), 3u);
    EXPECT_EQ((*target)[0].name, "a.amf");
    EXPECT_FALSE((*target)[0].size);
    EXPECT_EQ((*target)[1].name, "b.amf");
    EXPECT_EQ((*target)[1].size, boost::optional<std::uint64_t>(20));
    EXPECT_EQ((*target)[2].size, boost::optional<std::uint64_t>(0));
    EXPECT_TRUE((*target)[2].need.isNo());
}

TEST(DataFilesLoaderTest, NoUrlAsksForNothingAndAMissingFilesMemberGivesAnEmptyList) {
    auto target = std::make_shared<std::vector<LoadFileInfo>>();
    DataFilesLoader loader(
        "x", [] { return std::string(); }, target);
    loader.start();
    EXPECT_TRUE(loader.getFiles().empty());
    EXPECT_TRUE(loader.isComplete());
    EXPECT_TRUE(DataFilesLoader::parseList(core::Amf(3)).empty());
    EXPECT_TRUE(DataFilesLoader::parseList(core::Amf(core::AmfKind::Array)).empty());
}
