// The world map's events page: the rows' level texts and colours (a bound of 0 is none), the
// status, the placeholders of an unknown group, "Подробнее" through the URL gate, the selected
// background and the page selector's highlight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "game/sender/CommandSender.h"
#include "game/script/ScriptClient.h"
#include "protocol/session/SessionDescriptor.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "modules/map/MapPages.h"
#include "modules/map/tests/MapTestSupport.h"
#include "records/GameEventRecords.h"

namespace qm::test {
namespace {

// The title is derived from the id, so a test can tell which group a row was built from.
EventGroup group(int id, int minLevel, int maxLevel, const std::string& url = "") {
    return EventGroup(object(
        {{"id", id}, {"minLevel", minLevel}, {"maxLevel", maxLevel}, {"title", "Событие " + std::to_string(id)},
         {"infoUrl", url}}));
}

// Compares the three channels with the named colour, so the tests hold no colour values of their
// own.
bool sameColour(const cocos2d::ccColor3B& a, const char* name) {
    const auto b = Gui::getNamedColor(name);
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Fixture for single event rows, made directly through row(), and for the rows and page selector
// of an opened map. Its teardown undoes the process-wide hooks the details test installs.
class MapEventsPageTest : public MapTest {
protected:
    void TearDown() override {
        // The opener captures a vector local to the test body, which is gone by the time this
        // runs, so the hook must be dropped before anything can call it again.
        Platform::setUrlOpener(nullptr);
        CommandSender::getInstance()->setSession(nullptr);
        MapTest::TearDown();
    }
    std::shared_ptr<GUIEventFrame> row(int groupId, bool active = false, double next = 0) {
        // A calendar entry holds the group id in slot 0, the start time in slot 1 and the running
        // flag in slot 2. Store the groups and set the player's level before calling this, since
        // the tests read texts and colours right after creation.
        PropertyBag entry;
        entry.setInt(0, groupId);
        entry.setInt(1, static_cast<int>(next));
        entry[2] = active;
        return GUIEventFrame::create(map.get(), entry);
    }
};

TEST_F(MapEventsPageTest, LevelTextsAndTitleColoursTreatABoundOfZeroAsNone) {
    struct Case {
        int minLevel, maxLevel, level;
        const char* text;
        const char* colour;
    };
    // The bounds are inclusive: with a maximum of 20, level 20 is green and 21 is brown. A minimum
    // of 10 without a maximum turns level 9 brown and leaves 11 green, and with neither bound even
    // level 50 fits.
    const Case cases[] = {
        {10, 20, 15, "Уровни: 10-20", "green"}, {10, 0, 11, "Уровни: с 10", "green"},
        {10, 0, 9, "Уровни: с 10", "brown"},    {0, 20, 20, "Уровни: до 20", "green"},
        {0, 20, 21, "Уровни: до 20", "brown"},  {0, 0, 50, "Уровни: все", "green"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(" at level ") + std::to_string(c.level));
        AmfLongMap<EventGroup> groups;
        groups[1] = group(1, c.minLevel, c.maxLevel);
        store(&World::setEventGroups, std::move(groups));
        user().m_level = c.level;
        // A new frame is made for each case after the group and the level are in place, so no text
        // or colour is carried over from the case before.
        auto frame = row(1);
        EXPECT_EQ(frame->getLevelsLabel()->getText(), c.text);
        EXPECT_EQ(frame->getTitleLabel()->getText(), "Событие 1");
        EXPECT_TRUE(sameColour(frame->getTitleLabel()->getColor(), c.colour));
        // The flag and the title's colour must agree, as both tell whether the level lies within
        // the bounds.
        EXPECT_EQ(frame->fitsPlayerLevel(), std::string(c.colour) == "green");
    }
}

TEST_F(MapEventsPageTest, StatusUnknownGroupAndDetailsThroughTheUrlGate) {
    AmfLongMap<EventGroup> groups;
    groups[1] = group(1, 1, 20, "/events/1.html");
    store(&World::setEventGroups, std::move(groups));
    std::vector<std::string> urls;
    // The opener records the address instead of opening it, so the test can check the full string
    // and the number of calls.
    Platform::setUrlOpener([&](const std::string& url) { urls.push_back(url); });
    auto session = std::make_unique<SessionDescriptor>();
    (*session)[SessionDescriptor::InfoDomain] = std::string("https://site.test/");
    // The session supplies the domain that a group's relative address is joined to, so it must be
    // set before the click. Ownership moves to the sender, and TearDown clears it.
    CommandSender::getInstance()->setSession(std::move(session));

    auto running = row(1, true, 0);
    EXPECT_TRUE(running->isEventActive());
    EXPECT_EQ(running->getStatusLabel()->getText(), "Активно");
    EXPECT_TRUE(sameColour(running->getStatusLabel()->getColor(), "green"));
    auto waiting = row(1, false, getServerTime() + 3600);
    EXPECT_FALSE(waiting->isEventActive());
    // A start 3600 seconds ahead gives a countdown that depends on the clock, so just the
    // beginning of the text is compared. Calling rfind with position 0 matches at the start or not
    // at all.
    EXPECT_EQ(waiting->getStatusLabel()->getText().rfind("До старта ", 0), 0u);

    running->onWidgetEvent(running->getDetailsButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    // The domain ends with a slash and the group's address begins with one; the joined result must
    // contain a single slash there.
    EXPECT_EQ(urls, (std::vector<std::string>{"https://site.test/events/1.html"}));

    // Group 9 is not stored. The row must still be built with placeholder texts, count as fitting
    // the player's level and keep an empty status.
    auto unknown = row(9);
    EXPECT_FALSE(unknown->getEventGroup());
    EXPECT_EQ(unknown->getTitleLabel()->getText(), "Undefine");
    EXPECT_EQ(unknown->getLevelsLabel()->getText(), "Levels: ");
    EXPECT_EQ(unknown->getStatusLabel()->getText(), "");
    EXPECT_TRUE(unknown->fitsPlayerLevel());
    unknown->onWidgetEvent(unknown->getDetailsButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    // The count stays at 1 from the earlier click, so a row without a group opens nothing.
    EXPECT_EQ(urls.size(), 1u);
}

TEST_F(MapEventsPageTest, RowsSortRunningFirstAndSelectionSwapsTheBackground) {
    user().m_calendar[1].setInt(0, 1);
    user().m_calendar[1].setInt(1, 500);
    user().m_calendar[2].setInt(0, 2);
    user().m_calendar[2].setInt(1, 100);
    user().m_calendar[3].setInt(0, 3);
    user().m_calendar[3].setInt(1, 900);
    // Event 3 starts last, at 900, but is running, so it leads. The other two follow by start
    // time, 100 before 500, which gives 3, 2, 1.
    user().m_calendar[3][2] = true;
    storeMaps({mapRecord(1, 1, true)});
    storeAreas({{1, 1, 100, 80}});
    cacheMapPictures(1, 400, 250);
    // The calendar and the map records are in place before the map is opened, because the rows are
    // checked right after it without another rebuild.
    openMap();
    EXPECT_EQ(tags(map->getEventFrames()), (std::vector<int>{3, 2, 1}));
    auto first = std::dynamic_pointer_cast<GUIEventFrame>(map->getEventFrames().front());
    EXPECT_EQ(first->getBackground(), "static/data/gui/panels/panel10");
    first->setSelected(true);
    EXPECT_EQ(first->getBackground(), "static/data/gui/panels/panel11");
    first->setSelected(false);
    EXPECT_EQ(first->getBackground(), "static/data/gui/panels/panel10");
    // The map's selection of a row changes the row's own state, never the toolkit's flag.
    map->selectEvent(first);
    EXPECT_TRUE(first->isEventSelected());
    EXPECT_EQ(first->getBackground(), "static/data/gui/panels/panel11");
    EXPECT_FALSE(first->isSelected());
    // Selecting the row that is already selected takes the selection back, so selectEvent works as
    // a toggle on the same row.
    map->selectEvent(first);
    EXPECT_FALSE(first->isEventSelected());
    EXPECT_FALSE(first->isSelected());

    auto selector = map->getPageSelector();
    // Both decorations are checked first, as the lines below dereference them. One is the normal
    // look and the other the highlight, and each press or selection swaps which of them shows.
    ASSERT_TRUE(selector->getDecoration(0) && selector->getDecoration(1));
    EXPECT_TRUE(selector->getDecoration(0)->isVisible());
    EXPECT_FALSE(selector->getDecoration(1)->isVisible());
    selector->setPressed(true);
    EXPECT_TRUE(selector->getDecoration(1)->isVisible());
    EXPECT_FALSE(selector->getDecoration(0)->isVisible());
    selector->setPressed(false);
    // The press was released just before, so here the highlight comes from the selection alone.
    selector->setSelected(true);
    EXPECT_TRUE(selector->getDecoration(1)->isVisible());
    selector->setSelected(false);
    EXPECT_TRUE(selector->getDecoration(0)->isVisible());
}

}  // namespace
}  // namespace qm::test
