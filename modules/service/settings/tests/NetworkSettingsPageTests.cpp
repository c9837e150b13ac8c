// The network settings page: the HTTP switch shows and stores the transport as the local settings
// keep it and reconnects; the download switch and its progress bar.

#include <gtest/gtest.h>

#include <cstdint>

#include "core/events/BusEventIds.h"
#include "game/sender/BackgroundDownloader.h"
#include "gui/GUILabel.h"
#include "gui/widgets/GUIProgressBar.h"
#include "resources/LoadFileInfo.h"
#include "modules/service/settings/tests/SettingsTestSupport.h"

namespace qm::test {
namespace {

using Varnok::Network::BackgroundDownloader;

// Clicks the network page's switches and posts download progress, then compares the widgets, the
// stored local settings and the downloader's state. The page exists only after enter(), so a case
// that needs particular settings writes them before that call. Bus events and the actions a click
// queues take effect on flush(), so checks of their results come after it. The downloader is a
// singleton that outlives a case, so the fixture resets it and its stub functions on both sides.
class NetworkSettingsPageTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        BackgroundDownloader::getInstance()->resetForTests();
        // Files wait in the downloader's queue; nothing is read.
        BackgroundDownloader* downloader = BackgroundDownloader::getInstance();
        downloader->setReadFunction([](const std::string&, const ResourcesNeedData&) {});
        downloader->setCachedFunction([](const std::string&) { return false; });
        // Two files are read at a time: the rest stays queued.
        std::vector<LoadFileInfo> files;
        for (const char* name : {"static/data/a.png", "static/data/b.png", "static/data/c.png", "static/data/d.png"})
            files.emplace_back(name, ResourcesNeedData());
        // Started and at once stopped, so the page meets a downloader with files pending that is
        // not running. A later isStopped() of false therefore comes from the page or from a
        // resume() in the case itself.
        downloader->start(files);
        downloader->stop();
    }
    void TearDown() override {
        // Released before the base TearDown resets the window and takes down the main screen, so
        // this fixture does not keep the page alive beyond them.
        network.reset();
        BackgroundDownloader* downloader = BackgroundDownloader::getInstance();
        downloader->resetForTests();
        // The stubs would otherwise stay in the singleton for whatever test runs next.
        downloader->setReadFunction(nullptr);
        downloader->setCachedFunction(nullptr);
        SettingsTest::TearDown();
    }
    void enter() {
        enterWorld();
        network = window->getNetworkPage();
        ASSERT_TRUE(network);
    }
    /// The file's "tcpDisabled" as stored (undefined when missing).
    static core::Amf storedTcpKey() {
        // Parses the file again on each call, so a case sees what was really written and not only
        // what LocalSettings answers from memory.
        core::Amf root;
        LocalSettings::load(root, utf16ToUtf8(LocalSettings::getFilePath()));
        return root.get("data").get("tcpDisabled");
    }
    // The three values go in as std::uint64_t because the page checks the parameter type:
    // MalformedProgressChangesNothing shows an int total being ignored.
    static void progress(std::uint64_t total, std::uint64_t complete, std::uint64_t speed) {
        Model::getInstance()->post(BusEvent::kBackgroundDownloadProgress,
                                   {{"total", total}, {"complete", complete}, {"speed", speed}});
        flush();
    }
    std::string barText() const {
        const auto label = network->getProgressBar()->getLabel();
        // A bar without a label gives an empty string, so a comparison fails instead of
        // dereferencing null.
        return label ? label->getText() : std::string();
    }

    std::shared_ptr<GUINetworkSettingsPage> network;
};

// The bar's text divides by this unit although it prints "MB": 25 * kMiB reads as "25.0 MB".
constexpr std::uint64_t kMiB = 1048576;

TEST_F(NetworkSettingsPageTest, HttpSwitchShowsAndStoresTheTransportInUse) {
    // A file without the key: TCP is allowed ("tcpDisabled" true is the owner's "TCP allowed").
    LocalSettings::setFullscreen(false);
    enter();
    // The kind is checked before the value, so that something else that merely converts to true
    // does not pass.
    ASSERT_TRUE(isBoolean(storedTcpKey()));
    EXPECT_TRUE(storedTcpKey().toBool());
    auto box = network->getHttpBox();
    ASSERT_TRUE(box);
    // The box has the opposite sense of the stored key: true in the file means TCP is allowed,
    // hence HTTP is off.
    EXPECT_FALSE(box->isChecked());

    struct Step {
        bool checkedAfter;
        bool fileValue;
        bool tcpDisabled;
    };
    // The first click turns HTTP on: the file gets false and isTcpDisabled() becomes true. The
    // second click undoes all three. The steps rely on the box starting unchecked.
    const Step steps[] = {{true, false, true}, {false, true, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.checkedAfter);
        // Made anew for each step, so the count of one below belongs to this click alone.
        BusRecorder resets({BusEvent::kConnectionReset});
        const std::size_t deferred = gui->getDeferredActionCount();
        box->onWidgetEvent(box.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
        EXPECT_EQ(box->isChecked(), step.checkedAfter);
        EXPECT_EQ(storedTcpKey().toBool(), step.fileValue);
        EXPECT_EQ(LocalSettings::isTcpDisabled(), step.tcpDisabled);
        // The main screen's reconnection is queued on it.
        EXPECT_EQ(gui->getDeferredActionCount(), deferred + 1);
        flush();
        ASSERT_EQ(resets.count(BusEvent::kConnectionReset), 1u);
        EXPECT_EQ(boost::any_cast<std::string>(resets.of(BusEvent::kConnectionReset)[0].at("reason")),
                  "newLoginAndOldData");
    }
}

TEST_F(NetworkSettingsPageTest, HttpSwitchCheckedWhileTcpIsDisabled) {
    LocalSettings::setTcpDisabled(true);
    enter();
    EXPECT_TRUE(network->getHttpBox()->isChecked());
}

TEST_F(NetworkSettingsPageTest, HttpSwitchCheckedWithoutASettingsFile) {
    // No readable file: the connection goes over HTTP, and the switch says so.
    enter();
    // Contrast with the file that merely lacks the key, where the box starts unchecked: here
    // SettingsTest::SetUp() deleted the file and the case writes none.
    EXPECT_TRUE(network->getHttpBox()->isChecked());
}

TEST_F(NetworkSettingsPageTest, DownloadSwitch) {
    LocalSettings::setUseBackgroundDownloader(true);
    LocalSettings::setForceBackgroundDownloadOn3g(true);
    enter();
    auto box = network->getDownloadBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(network->getProgressBar()->isHidden());
    // The forced download keeps going when the wish is switched off.
    box->onWidgetEvent(box.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(LocalSettings::useBackgroundDownloader());
    // The fixture left the downloader stopped, so this click really sets it running, although the
    // wish has just gone from true to false.
    EXPECT_FALSE(BackgroundDownloader::getInstance()->isStopped());
    EXPECT_FALSE(network->getProgressBar()->isHidden());
    EXPECT_EQ(barText(), "Инициализация...");
    // Without the forced flag it stops and the bar hides.
    LocalSettings::setForceBackgroundDownloadOn3g(false);
    // Running needs the wish or the forced flag. Wish off and forced ran above; this click gives
    // wish on and not forced, which runs too; the next gives neither, which stops it.
    box->onWidgetEvent(box.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_TRUE(LocalSettings::useBackgroundDownloader());
    EXPECT_FALSE(BackgroundDownloader::getInstance()->isStopped());
    box->onWidgetEvent(box.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_TRUE(BackgroundDownloader::getInstance()->isStopped());
    EXPECT_TRUE(network->getProgressBar()->isHidden());
}

TEST_F(NetworkSettingsPageTest, ProgressEvents) {
    enter();
    const auto& bar = network->getProgressBar();
    progress(100 * kMiB, 25 * kMiB, kMiB);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->getPercent(), 25);
    // 25 of 100 MiB is 25.0 %, and a speed of one MiB prints as 1.000. The trailing space belongs
    // to the expected text.
    EXPECT_EQ(barText(), "25.0 MB / 100.0 MB (25.0 % - 1.000 MB/s) ");

    struct Case {
        std::uint64_t total, complete;
        int percent;
    };
    // A total of 0 gives 0 % without a division, 30 of 10 is capped at 100, 1 of 3 drops to 33,
    // and the largest total still gives 0. None has complete equal to total, which would count as
    // finished and hide the bar.
    const Case cases[] = {{0, 5, 0}, {10, 30, 100}, {3, 1, 33}, {UINT64_MAX, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complete);
        progress(c.total, c.complete, 0);
        EXPECT_FALSE(bar->isHidden());
        EXPECT_EQ(bar->getPercent(), c.percent);
    }

    // Complete: hidden, 0 %, the downloader stopped; a second such event does nothing.
    BackgroundDownloader::getInstance()->resume();
    progress(50, 50, 0);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(bar->getPercent(), 0);
    EXPECT_TRUE(BackgroundDownloader::getInstance()->isStopped());
    BackgroundDownloader::getInstance()->resume();
    progress(50, 50, 0);
    // Still running after the repeated event: the bar was already hidden, so the finish was not
    // handled again.
    EXPECT_FALSE(BackgroundDownloader::getInstance()->isStopped());
    EXPECT_TRUE(bar->isHidden());
}

TEST_F(NetworkSettingsPageTest, MalformedProgressChangesNothing) {
    enter();
    const auto& bar = network->getProgressBar();
    progress(100, 40, 1);
    ASSERT_EQ(bar->getPercent(), 40);
    const std::string text = barText();
    // Both events carry complete 60, so using even part of one would move the bar off 40. The
    // first lacks the speed; the second has total as an int.
    const EventParams broken[] = {
        {{"total", std::uint64_t{100}}, {"complete", std::uint64_t{60}}},
        {{"total", 100}, {"complete", std::uint64_t{60}}, {"speed", std::uint64_t{1}}},
    };
    for (const EventParams& params : broken) {
        Model::getInstance()->post(BusEvent::kBackgroundDownloadProgress, params);
        flush();
        EXPECT_EQ(bar->getPercent(), 40);
        EXPECT_EQ(barText(), text);
    }
}

TEST_F(NetworkSettingsPageTest, FormatDoublesFallsBackToTheFormat) {
    EXPECT_EQ(GUINetworkSettingsPage::formatDoubles("%.1f/%.1f/%.1f/%.3f", 1.0, 2.0, 3.0, 4.0),
              "1.0/2.0/3.0/4.000");
    // One placeholder cannot take four values, so the format comes back untouched, with its "%.1f"
    // still in it.
    EXPECT_EQ(GUINetworkSettingsPage::formatDoubles("%.1f only", 1.0, 2.0, 3.0, 4.0), "%.1f only");
}

}  // namespace
}  // namespace qm::test
