// The statue window against "statues" and "statueViews": the caption from the current record with
// its date, the holder and its click, the earlier holders, and what a missing template leaves.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/platform/Platform.h"
#include "game/sender/CommandSender.h"
#include "gui/GUILabel.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/map/StatueWindow.h"
#include "modules/map/tests/MapTestSupport.h"
#include "tests/support/world/PictureReads.h"

namespace qm::test {
namespace {

using Modules::Statue::History;

// Fixture for the window filled from one statue template and one view: a record with viewId 2
// finds view 2, which names statue 1, whose description takes the date through %s. Dates are
// formatted in local time, so the fixture pins the time zone to UTC for the length of a test and
// puts the earlier setting back afterwards.
class StatueWindowTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        const char* tz = std::getenv("TZ");
        m_oldTz = tz ? tz : "";
        // Kept apart from the text because an unset TZ and an empty one both leave m_oldTz empty,
        // yet TearDown has to treat them differently.
        m_hadTz = tz != nullptr;
        setenv("TZ", "UTC", 1);
        // The C library takes up the changed variable here; TearDown repeats the call after
        // restoring it.
        tzset();
        qm::test::recordPictureReads([](const std::string&) {});
        storeStatue("Статуя героя, воздвигнута %s");
        AmfLongMap<StatueView> views;
        views[2] = StatueView(object({{"id", 2}, {"statueId", 1}, {"picture", "files/statues/2.png"}}));
        store(&World::setStatueViews, std::move(views));
        window = std::make_shared<Modules::Statue::Window>();
        window->init();
        gui->addChild(window);
    }
    void TearDown() override {
        if (window->isOpen()) window->close();
        gui->removeChild(window, true);
        window.reset();
        qm::test::recordPictureReads(nullptr);
        // Both stores are emptied again, so the template and view of one test do not reach the
        // next.
        store(&World::setStatues, AmfLongMap<::Statue>());
        store(&World::setStatueViews, AmfLongMap<StatueView>());
        if (m_hadTz)
            setenv("TZ", m_oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        MapTest::TearDown();
    }
    void storeStatue(const char* description) {
        AmfLongMap<::Statue> statues;
        statues[1] = ::Statue(object({{"id", 1}, {"description", description}}));
        store(&World::setStatues, std::move(statues));
    }
    // createTime is in seconds since 1970. The level is the same for each record, since these
    // tests compare only dates and nicks.
    static StatueData record(double createTime, int viewId, const std::string& nick) {
        return StatueData(object(
            {{"createTime", createTime}, {"viewId", viewId}, {"chatData", object({{"nick", nick}, {"level", 7}})}}));
    }
    // Flattens each row to its label text plus a space and the nick, such as "13.09.20 Второй".
    // Children that are not frames are skipped.
    static std::vector<std::string> historyTexts(const GUIFrame& list) {
        // The rows stack upwards in insertion order: the last added is the top one.
        std::vector<std::string> rows;
        for (const auto& child : list.getChildren()) {
            auto row = std::dynamic_pointer_cast<GUIFrame>(child);
            if (!row) continue;
            std::string text;
            for (const auto& part : row->getChildren()) {
                if (auto label = std::dynamic_pointer_cast<GUILabel>(part)) text += label->getText();
                if (auto user = std::dynamic_pointer_cast<GUIChatUser>(part))
                    text += " " + user->getUser().m_fields.getString(GUIChatUser::kNickField);
            }
            // Inserting at the front reverses the child order, so the result reads from the top
            // row down.
            rows.insert(rows.begin(), text);
        }
        return rows;
    }
    std::shared_ptr<Modules::Statue::Window> window;
    std::string m_oldTz;
    bool m_hadTz = false;
};

// Runs without the fixture and therefore sets the zone itself. 86399.9 is still the last second of
// 1 January; rounding it to 86400 would give 02.01.70.
TEST(StatueDate, WholeSecondsInTheLocalDayMonthYear) {
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(Modules::Statue::formatStatueDate(0), "01.01.70");
    EXPECT_EQ(Modules::Statue::formatStatueDate(86399.9), "01.01.70");
    EXPECT_EQ(Modules::Statue::formatStatueDate(1700000000.5), "14.11.23");
    unsetenv("TZ");
    tzset();
}

TEST_F(StatueWindowTest, TheWindowStandsCentredAndALittleHigher) {
    gui->setSize(1120, 720);
    // A second window is built after the resize, because the fixture's own was initialised before
    // the GUI had this size. The centre is expected at 1120 / 2 = 560 across and 720 / 2 = 360 up,
    // plus 40 scaled units.
    auto placed = std::make_shared<Modules::Statue::Window>();
    placed->init();
    EXPECT_EQ(placed->getLeft() + placed->getWidth() / 2, 560);
    EXPECT_EQ(placed->getBottom() + placed->getHeight() / 2, 360 + static_cast<int>(scaleToScreen(40.f)));
}

TEST_F(StatueWindowTest, TheFirstRecordGivesTheCaptionAndTheHolderTheOthersTheHistory) {
    History history;
    // The keys go in as 9, 1, 5 to show that insertion order does not matter: key 1 supplies the
    // caption and the holder, while 5 and then 9 fill the history from the top.
    history[9] = record(1700000000, 2, "Третий");
    history[1] = record(0, 2, "Ратибор");
    history[5] = record(1600000000, 2, "Второй");
    window->fill(history);
    EXPECT_EQ(window->getCaptionText(), "Статуя героя, воздвигнута <font color=#1b455d>01.01.70</font>");
    EXPECT_EQ(window->getPicture()->getPath(), "files/statues/2.png");
    EXPECT_EQ(window->getHolderLine()->getUser().m_fields.getString(GUIChatUser::kNickField), "Ратибор");
    EXPECT_EQ(historyTexts(*window->getHistoryList()),
              (std::vector<std::string>{"13.09.20 Второй", "14.11.23 Третий"}));

    // A click on the holder asks for the holder's public data.
    std::vector<core::Amf> commands;
    CommandSender::setSendSink([&](const core::Amf& command, bool) {
        commands.push_back(command);
        return 1;
    });
    // Asserted first, so a row without an action ends the test here and the empty action is not
    // called.
    ASSERT_TRUE(window->getHolderRow()->getAction());
    window->getHolderRow()->getAction()();
    // The count must hold before commands[0] is read.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].get("cmd").toString(), "getUserFullPubData");
    EXPECT_EQ(commands[0].get("nick").toString(), "Ратибор");
}

TEST_F(StatueWindowTest, OneEntryLeavesTheHistoryEmptyAndAPlainDescriptionShowsUnchanged) {
    // Replaces the fixture's template with one that has no %s, so the date has no place in the
    // caption.
    storeStatue("Статуя героя");
    History history;
    history[3] = record(0, 2, "Один");
    window->fill(history);
    EXPECT_EQ(window->getCaptionText(), "Статуя героя");
    EXPECT_TRUE(window->getHistoryList()->getChildren().empty());
}

TEST_F(StatueWindowTest, AMissingViewOrStatueKeepsTheEarlierContentAndTheWindowStillOpens) {
    History shown;
    shown[1] = record(0, 2, "Ратибор");
    // Two days after the epoch, which the history shows as 03.01.70.
    shown[2] = record(86400 * 2, 2, "Второй");
    window->fill(shown);
    const std::string caption = window->getCaptionText();

    History unknownView;
    // View 77 is not stored, so "Чужой" must not turn up as the holder.
    unknownView[1] = record(100, 77, "Чужой");
    window->fill(unknownView);
    window->fill(History());
    // View 2 remains but the statue it names is gone, which makes the next fill fail at the second
    // lookup instead of the first.
    store(&World::setStatues, AmfLongMap<::Statue>());
    window->fill(shown);
    EXPECT_EQ(window->getCaptionText(), caption);
    EXPECT_EQ(window->getHolderLine()->getUser().m_fields.getString(GUIChatUser::kNickField), "Ратибор");
    EXPECT_EQ(historyTexts(*window->getHistoryList()), (std::vector<std::string>{"03.01.70 Второй"}));
    EXPECT_TRUE(window->open());
}

}  // namespace
}  // namespace qm::test
