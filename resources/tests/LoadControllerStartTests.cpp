// The load controller's start: steps without requests end at once, the first with some stays.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "resources/LoadController.h"
#include "resources/LoadItemInterface.h"
#include "resources/LoadViewInterface.h"
#include "resources/LocaleAtlasPreloader.h"
#include "resources/ResourceManager.h"

namespace {

/// A step that adds the given files when it starts and notes the start.
class FilesStep : public LoadItemInterface {
public:
    FilesStep(std::vector<std::string> files, std::vector<std::string>& started)
        : LoadItemInterface("files", false, boost::none, boost::none, false),
          m_files(std::move(files)),
          m_started(started) {}
    void start() override {
        m_started.push_back(getCaption() + std::to_string(m_files.size()));
        for (const auto& file : m_files)
            addRequest(LoadFileInfo(file, ResourcesNeedData::No()), false, false);
    }

private:
    std::vector<std::string> m_files;
    std::vector<std::string>& m_started;
};

class NullView : public LoadViewInterface {
public:
    void showStep(const std::string&, std::size_t, const boost::optional<std::size_t>&, bool,
                  const boost::optional<std::string>&, const boost::optional<std::string>&) override {
        ++calls;
    }
    void showProgress(std::size_t, const boost::optional<std::size_t>&) override { ++calls; }
    int calls = 0;
};

TEST(LoadController, StartDropsStepsWithoutRequestsUpToTheFirstWithSome) {
    std::vector<std::string> started;
    auto view = std::make_shared<NullView>();
    int observed = 0;
    LoadController::setStartObserver(
        [&](const std::weak_ptr<LoadViewInterface>& seen, const LoadController::Items& items) {
            EXPECT_EQ(seen.lock(), view);
            observed = static_cast<int>(items.size());
        });

    LoadController empty;
    // A language outside the client's languages queues no locale atlas.
    empty.start(view, {std::make_shared<FilesStep>(std::vector<std::string>{}, started),
                       std::make_shared<LocaleAtlasPreloader>("../x")});
    EXPECT_TRUE(empty.isIdle());
    EXPECT_EQ(observed, 2);

    LoadController busy;
    busy.start(view, {std::make_shared<FilesStep>(std::vector<std::string>{}, started),
                      std::make_shared<FilesStep>(std::vector<std::string>{"a", "b"}, started),
                      std::make_shared<FilesStep>(std::vector<std::string>{"c"}, started)});
    EXPECT_FALSE(busy.isIdle());
    EXPECT_EQ(started, (std::vector<std::string>{"files0", "files0", "files2"}));
    EXPECT_FALSE(busy.pause());
    EXPECT_EQ(view->calls, 2);  // the running step and its progress
    LoadController::setStartObserver(nullptr);
    // The busy step's reads went to the process's resource manager: they stop here rather than
    // fail later, in the log of whichever case then runs.
    ResourceManager::getInstance()->cancelAll();
}

TEST(LoadItemInterface, CountsFilesAndDeclaredBytes) {
    LoadItemInterface item("step", true, boost::none, boost::none, false);
    item.addRequest(LoadFileInfo("a", ResourcesNeedData::No(), 10), false, false);
    item.addRequest(LoadFileInfo("b", ResourcesNeedData::No(), 0), false, false);
    EXPECT_EQ(item.getTotalFiles(), 2u);
    ASSERT_TRUE(item.getTotalBytes());
    EXPECT_EQ(*item.getTotalBytes(), 10u);
    item.onFileLoaded("a", LoadedData(), std::size_t(10));
    ASSERT_TRUE(item.getBytesDone());
    EXPECT_EQ(*item.getBytesDone(), 10u);
    EXPECT_FALSE(item.findRequest("a"));
    EXPECT_FALSE(item.isFinished());
    item.onFileFailed(std::make_error_condition(std::errc::timed_out), "b", true);
    EXPECT_TRUE(item.isFinished());

    LoadItemInterface unsized("step", false, boost::none, boost::none, false);
    unsized.addRequest(LoadFileInfo("a", ResourcesNeedData::No(), 0), false, false);
    EXPECT_FALSE(unsized.getTotalBytes());
    EXPECT_FALSE(unsized.getBytesDone());
}

}  // namespace
