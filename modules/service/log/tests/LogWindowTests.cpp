// The log window: the key chord's button, expanding and collapsing, the collected text, the
// memory figure through the platform's seam and "SEND LOG" on the hook and standard output.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/events/BusEventIds.h"
#include "core/log/Logger.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/widgets/LogRecordsProvider.h"
#include "modules/service/log/LogWindow.h"
#include "user/tests/UserModelFixture.h"

namespace qm::test {
namespace {

// Builds a store for up to 10000 records and a 1120 x 630 window over it for each test. The tests
// reach the window through the event bus and the store through the global logger, so both helpers
// flush right after posting or writing; the assertions that follow see the effect at once.
class LogWindowTest : public UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        records = std::make_shared<LogRecordsProvider>(10000);
        window = std::make_shared<Modules::Log::Window>(records, 1120, 630);
    }
    // The hook and the memory source are static on Platform and would outlast the test, while the
    // hooks set here capture locals by reference, so they are cleared first. The window shares
    // ownership of the store and goes before it.
    void TearDown() override {
        Platform::setLogHook(nullptr);
        Platform::setUsedMemorySource(nullptr);
        window.reset();
        records.reset();
        UserModelFixture::TearDown();
    }
    void write(int category, const std::string& source, const std::string& message) {
        Varnok::Log::Logger::getInstance()->write(category, source, message);
        flush();
    }
    static void chord() {
        Model::getInstance()->post(BusEvent::kLogWindowShortcut, EventParams());
        flush();
    }
    std::shared_ptr<LogRecordsProvider> records;
    std::shared_ptr<Modules::Log::Window> window;
};

// The shown flag goes true, false, true, then false again under the expanded window. Expansion
// keeps the window visible regardless of the flag, and the flag decides what is left after
// collapsing.
TEST_F(LogWindowTest, TheChordShowsTheButtonAndExpandingKeepsItUntilClosed) {
    EXPECT_FALSE(window->isVisible());
    chord();
    ASSERT_TRUE(window->isVisible());
    ASSERT_TRUE(window->getToggleButton());
    EXPECT_EQ(window->getToggleButton()->getOpacity(), 64);
    EXPECT_EQ(window->getWidth(), window->getToggleButton()->getWidth());
    chord();
    EXPECT_FALSE(window->isVisible());

    chord();
    window->toggleExpanded();
    EXPECT_TRUE(window->isExpanded());
    EXPECT_EQ(window->getWidth(), 1120);
    ASSERT_TRUE(window->getContent());
    ASSERT_TRUE(window->getLogLabel());
    chord();  // shown flips, the window stays expanded
    EXPECT_TRUE(window->isExpanded());
    EXPECT_TRUE(window->isVisible());
    window->toggleExpanded();  // "CLOSE LOG" with shown false hides it completely
    EXPECT_FALSE(window->isVisible());
    // Collapsing drops the content instead of just hiding it, so pointers taken from getContent
    // must not be kept across a toggle.
    EXPECT_FALSE(window->getContent());
}

TEST_F(LogWindowTest, TheTextListsEveryRecordNewestFirstWhateverTheFilter) {
    write(1, "First", "one");
    write(2, "", "no source");
    write(3, "Third", "three");
    chord();
    window->toggleExpanded();
    // Puts category 3 into the store's filter, so the text is read with a filter in force.
    records->addCategory(3);
    // The three records give "Third:\n\tthree\n", then a bare "\n" for the one with no source,
    // then "First:\n\tone\n".
    const std::string text = window->getText();
    EXPECT_NE(text.find("Third:\n\t"), std::string::npos) << text;
    EXPECT_LT(text.find("Third"), text.find("First"));
    // The record of no source gives an empty line between the two.
    EXPECT_NE(text.find("three\n\nFirst"), std::string::npos) << text;
}

TEST_F(LogWindowTest, PauseAndClearFollowTheStore) {
    chord();
    window->toggleExpanded();
    window->togglePause();
    EXPECT_TRUE(records->isPaused());
    // Collapses and expands again, which rebuilds the content. The paused state has to come
    // through this because it belongs to the store and not to the button.
    window->toggleExpanded();
    window->toggleExpanded();
    // The re-expanded pause button reads "unpause" while the store stays paused.
    window->togglePause();
    EXPECT_FALSE(records->isPaused());
    write(1, "Kept", "record");
    window->clearLog();
    EXPECT_EQ(records->getCount(), 0);
    EXPECT_EQ(records->getTotalBytes(), 0u);
}

TEST_F(LogWindowTest, TheMemoryFigureComesFromThePlatformOnTheFirstFrame) {
    EXPECT_EQ(Platform::getUsedMemory(), 0u);
    chord();
    window->toggleExpanded();
    // With no source set the platform reports 0, and the label stays empty even after a step of 3
    // seconds.
    window->update(3.f);
    ASSERT_TRUE(window->getMemLabel());
    EXPECT_EQ(window->getMemLabel()->getText(), "");
    // 1048576 bytes make one Mb, so this source reads as 5.00.
    Platform::setUsedMemorySource([] { return std::uint64_t{5} * 1048576; });
    window->update(3.f);
    EXPECT_EQ(window->formatMemory(), "Mem: 5.00(5.00)Mb");
    Platform::setUsedMemorySource([] { return std::uint64_t{1} * 1048576; });
    window->update(1.f);  // within the two seconds: not read again
    EXPECT_EQ(window->formatMemory(), "Mem: 5.00(5.00)Mb");
    // The steps since the last reading add up to 1 + 1.5 = 2.5 seconds, past the two-second
    // interval, so the source is read again.
    window->update(1.5f);
    EXPECT_EQ(window->formatMemory(), "Mem: 1.00(5.00)Mb");  // the peak stays
}

TEST_F(LogWindowTest, SendLogCollapsesHandsTheLogToTheHookAndPrintsItTwice) {
    write(1, "Source", "message");
    chord();
    window->toggleExpanded();
    std::string title, header, fileName, text;
    Platform::setLogHook([&](const std::string& t, const std::string& h, const std::string& f, const std::string& x) {
        title = t;
        header = h;
        fileName = f;
        text = x;
    });
    testing::internal::CaptureStdout();
    window->sendLog();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(window->isExpanded());
    // Searching backwards from position 0 can match only at 0, so this form of rfind tests for a
    // prefix.
    EXPECT_EQ(title.rfind("Varnok log by ", 0), 0u);
    EXPECT_EQ(header.rfind("userId: ", 0), 0u) << header;
    for (const char* line : {"; username: ", "; level: ", "; time: ", "\ndevice: ", "\ngame_version: ", "\nplatform: desktop\n", "\nlang: "})
        EXPECT_NE(header.find(line), std::string::npos) << line;
    EXPECT_EQ(fileName.rfind("varnok_log_", 0), 0u);
    EXPECT_EQ(fileName.substr(fileName.size() - 4), ".txt");
    // The window is collapsed by now; getText reads the store, so it needs no list on screen.
    EXPECT_EQ(text, window->getText());
    // The comparison is exact: anything else printed to standard output during sendLog would fail
    // it.
    EXPECT_EQ(out, "LOG: " + header + "\nLOG: " + text + "\n");
}

TEST_F(LogWindowTest, TheFileNameKeepsOnlyLettersDigitsUnderscoresAndHyphensOfTheName) {
    struct Case {
        const char* nick;
        const char* part;
    };
    // Each replaced character becomes one underscore: "../../etc" has six before the letters and
    // gives six. Cyrillic letters stay whole although they take several bytes, and an empty name
    // leaves two underscores in a row after "log".
    const Case cases[] = {
        {"Ив/ан", "Ив_ан"},
        {"../../etc", "______etc"},
        {"a b\\c:d", "a_b_c_d"},
        {"Ёж-09_x", "Ёж-09_x"},
        {"", ""},
    };
    std::string fileName;
    Platform::setLogHook([&](const std::string&, const std::string&, const std::string& f, const std::string&) {
        fileName = f;
    });
    for (const Case& c : cases) {
        data().name = c.nick;
        testing::internal::CaptureStdout();
        window->sendLog();
        // Ends the capture even though the text is not needed, as gtest allows one standard output
        // capture at a time and the next pass starts another.
        testing::internal::GetCapturedStdout();
        const std::string prefix = std::string("varnok_log_") + c.part + "_";
        EXPECT_EQ(fileName.rfind(prefix, 0), 0u) << c.nick << " -> " << fileName;
        EXPECT_EQ(fileName.find('/'), std::string::npos) << fileName;
        // The date part: dd_mm_yy, then ".txt".
        EXPECT_EQ(fileName.size(), prefix.size() + 8 + 4) << fileName;
    }
}

}  // namespace
}  // namespace qm::test
