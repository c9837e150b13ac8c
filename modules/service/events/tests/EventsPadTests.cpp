/*
 * Checks the pad that lists the running events as panels, from the user model through to what the
 * player sees and can click. A case changes the model or the static tables, calls refresh() on the
 * pad and reads the panels back by tag. Clicks are handed straight to a widget's handler; toggling
 * a panel and opening a module go over the queued bus, so flush() must run before their result is
 * checked. The second fixture adds a clan war on top, whose panel has the tag -1 and reads the
 * player's clan data.
 */
#include <gtest/gtest.h>

#include "game/sender/CommandSender.h"
#include "protocol/session/SessionDescriptor.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/service/events/GUIClanWarAttrsPlank.h"
#include "modules/service/events/GUIClanWarEventCounter.h"
#include "modules/service/events/GUIClanWarEventPanel.h"
#include "modules/service/events/GUIEventPanel.h"
#include "modules/service/events/GUIEventsPad.h"
#include "modules/service/events/GUIProgressEventCounter.h"
#include "modules/service/events/tests/EventsTestSupport.h"
#include "records/AreaLink.h"
#include "records/ClanRecords.h"

namespace qm::test {
namespace {

// Calls the handler directly with the given child as sender, so no pointer position or hit test is
// involved; target must be the widget that handles the child's clicks.
void click(GUIWidget& target, GUIWidget* sender) {
    target.onWidgetEvent(sender, 0, GUIWidget::kUiClicked, UiEventPoint());
}

class EventsPadTest : public EventsTest {
protected:
    void SetUp() override {
        EventsTest::SetUp();
        storeEvents({{1, "Первое", 0, 0, false, {2}},
                     {2, "Второе", 0, 0, false, {2}},
                     {3, "Третье", 0, 0, false, {2}},
                     {8, "Ярмарка", 0, 0, false, {2}}});
        storeCounters({object({{"id", 11}, {"eventId", 1}, {"type", "text"}, {"title", "один"}}),
                       object({{"id", 12}, {"eventId", 2}, {"type", "text"}, {"title", "два"}}),
                       object({{"id", 13}, {"eventId", 3}, {"type", "text"}, {"title", "три"}}),
                       object({{"id", 21}, {"eventId", 8}, {"type", "progress"}, {"title", "Посещения"},
                               {"attr", "visits"}, {"maxValue", 3}}),
                       object({{"id", 22}, {"eventId", 8}, {"type", "timer"}, {"title", "До конца"}})});
        pad = GUIEventsPad::create();
        flush();
        // Drops what building the pad and the first flush put on the bus, so that cases count only
        // their own events.
        events->events.clear();
    }
    void TearDown() override {
        // The pad goes first, while the user model and the tables it was built on are still in
        // place. The session belongs to a singleton and would otherwise stay set for the next
        // test.
        pad.reset();
        CommandSender::getInstance()->setSession(nullptr);
        EventsTest::TearDown();
    }
    // Panel tags in the order the pad holds them; this is how the cases check the sorting.
    std::vector<int> tags() const {
        std::vector<int> out;
        for (int i = 0; i < pad->getItemCount(); ++i) out.push_back(pad->getItemAt(i)->getTag());
        return out;
    }
    // Null when the pad has no panel for the id, since the cast of a null pointer is null. The pad
    // owns the panel, so the pointer holds only as long as the pad keeps it.
    GUIEventPanel* panel(int id) const { return dynamic_cast<GUIEventPanel*>(pad->findItemByTag(id).get()); }
    /// Delivers the queued 377 to the pad.
    void deliver() { flush(); }
    /// Areas 1..5 with map positions; links 101: 1→2, 102: 2→3, 103: 1→4, 104: 4→5, 105: 5→6.
    void storeWorldMap() {
        AmfLongMap<Area> areas;
        for (int id = 1; id <= 6; ++id)
            areas[id] = Area(object({{"id", id}, {"mapPosX", 10.0 * id}, {"mapPosY", 5.0 * id}}));
        store(&World::setAreas, std::move(areas));
        AmfLongMap<AreaLink> links;
        // From area 1 there are two branches: 1, 2, 3 and 1, 4, 5, 6. With a cost of 1 per link,
        // area 3 lies at distance 2 and area 6 at distance 3.
        const int rows[][3] = {{101, 1, 2}, {102, 2, 3}, {103, 1, 4}, {104, 4, 5}, {105, 5, 6}};
        for (const auto& r : rows)
            links[r[0]] = AreaLink(object({{"id", r[0]}, {"fromId", r[1]}, {"toId", r[2]}, {"cost", 1}}));
        store(&World::setAreaLinks, std::move(links));
    }

    std::shared_ptr<GUIEventsPad> pad;
};

TEST_F(EventsPadTest, PanelsFollowTheRunningEventsInFinishOrderAndKeepTheirPlaces) {
    pad->refresh();
    EXPECT_EQ(pad->getItemCount(), 0);
    // The finish times are 300, 100 and 200 seconds away, so the order by finish is 2, 3, 1 and
    // differs from the order by id.
    model().replaceAll(list({info(1, true, now + 300), info(2, true, now + 100), info(3, true, now + 200)}));
    pad->refresh();
    EXPECT_EQ(tags(), (std::vector<int>{2, 3, 1}));
    // Event 3 ends: only its panel goes; event 8 starts: appended.
    model().updateOne(info(3, false, boost::none));
    // Event 8 ends in 10 seconds, before all the others. A full sort would put it first; it has to
    // come last because panels already shown keep their places.
    model().updateOne(info(8, true, now + 10));
    pad->refresh();
    EXPECT_EQ(tags(), (std::vector<int>{2, 1, 8}));
    EXPECT_EQ(panel(2)->getTitle()->getText(), "Второе");
}

TEST_F(EventsPadTest, AClickOpensAndFoldsThePanel) {
    model().replaceAll(list({info(8, true, now + 100, {{"visits", 1}})}));
    pad->refresh();
    GUIEventPanel* fair = panel(8);
    ASSERT_NE(fair, nullptr);
    // The counters show top to bottom in template order: the first stands last (highest) in the
    // bottom-up column.
    const int last = fair->getCounters()->getChildCount() - 1;
    // Event 8 has two templates, 21 (progress) and 22 (timer), so the timer is child 0 and the
    // progress counter child 1.
    auto* progress = dynamic_cast<GUIProgressEventCounter*>(fair->getCounters()->getChildAt(last).get());
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(fair->getDetails()->isVisible());
    EXPECT_FALSE(progress->getBigBar()->isVisible());

    click(*fair, fair->getTitle().get());
    // The click only queues the toggle; the panel opens when the event is delivered.
    deliver();
    ASSERT_EQ(events->count(BusEvent::kEventPanelToggled), 1u);
    EXPECT_TRUE(fair->isExpanded());
    EXPECT_TRUE(fair->getDetails()->isVisible());
    EXPECT_TRUE(fair->getArrow()->isFlipY());
    // Fetched again after the toggle, so the checks do not rely on the old counter still being
    // there.
    progress = dynamic_cast<GUIProgressEventCounter*>(fair->getCounters()->getChildAt(last).get());
    EXPECT_TRUE(progress->getBigBar()->isVisible());
    EXPECT_EQ(progress->getCaption()->getText(), "Посещения: <b>{sys 1/3, #bbdc1e}</b>");
    // A refresh rebuilds it open.
    pad->refresh();
    EXPECT_TRUE(panel(8)->isExpanded());
    // The pointer from before the refresh is used on, which requires the pad to keep the same
    // panel object for an event that is still running. A click on the description folds the panel
    // just as one on the title opens it.
    click(*fair, fair->getDescription().get());
    deliver();
    EXPECT_FALSE(fair->isExpanded());
    EXPECT_FALSE(fair->getArrow()->isFlipY());
    // An unknown panel id changes nothing.
    Model::getInstance()->post(BusEvent::kEventPanelToggled, {{"panelId", 77}, {"expanded", true}});
    deliver();
    EXPECT_FALSE(fair->isExpanded());
}

TEST_F(EventsPadTest, AnOpenPanelIsClippedToTheRoomBetweenTopPanelAndBottomHud) {
    std::string longText;
    // Long enough that the list would outgrow the screen; with a short text the height would not
    // reach the limit and the check would mean nothing.
    for (int i = 0; i < 200; ++i) longText += "Очень длинное описание события. ";
    AmfLongMap<Event> table;
    table[8] = Event(object({{"id", 8}, {"title", "Ярмарка"}, {"description", longText}}));
    store(&World::setEvents, std::move(table));
    model().replaceAll(list({info(8, true, now + 100)}));
    pad->refresh();
    GUIEventPanel* fair = panel(8);
    fair->setExpanded(true);
    // The room is the screen height less the top panel, the bottom HUD and the panel's own two
    // paddings.
    const int room = gui->getHeight() - gui->getTopPanelHeight(false) - gui->getBottomHudHeight(true, true) -
                     fair->getPaddingTop() - fair->getPaddingBottom();
    EXPECT_EQ(fair->getList()->getHeight(), room);
}

TEST_F(EventsPadTest, FollowPointsTheWayAlongTheShortestRoute) {
    storeWorldMap();
    AmfLongMap<Event> table;
    // The farther area 6 stands first on purpose: picking the first listed area instead of the
    // nearest would send the player behind link 103 to area 4.
    core::Amf areas = object({{"0", 6}, {"1", 3}});
    table[8] = Event(object({{"id", 8}, {"title", "Ярмарка"}, {"calendarAreas", areas}}));
    core::Amf here = object({{"0", 1}});
    table[9] = Event(object({{"id", 9}, {"title", "Здесь"}, {"calendarAreas", here}}));
    store(&World::setEvents, std::move(table));
    storeCounters({object({{"id", 21}, {"eventId", 8}, {"type", "text"}}),
                   object({{"id", 31}, {"eventId", 9}, {"type", "text"}})});
    data().m_areaId = 1;
    model().replaceAll(list({info(8, true, now + 100), info(9, true, now + 200)}));
    pad->refresh();
    GUIEventPanel* fair = panel(8);
    // Area 3 is two links away (101, 102), area 6 three: the target is behind link 101.
    EXPECT_EQ(fair->getFollowTarget(), 2);
    EXPECT_TRUE(fair->getFollowButton()->isVisible());
    EXPECT_FALSE(fair->getStopButton()->isVisible());
    events->events.clear();
    // No flush follows this click, so both the new target and the bus event must be there when the
    // handler returns.
    click(*fair, fair->getFollowButton().get());
    EXPECT_EQ(user()->getEventFollowTarget(), 2);
    EXPECT_EQ(events->count(BusEvent::kEventFollowTarget), 1u) << "dispatched at once";
    EXPECT_FALSE(fair->getFollowButton()->isVisible());
    EXPECT_TRUE(fair->getStopButton()->isVisible());
    click(*fair, fair->getStopButton().get());
    // Zero means that no area is followed.
    EXPECT_EQ(user()->getEventFollowTarget(), 0);
    EXPECT_TRUE(fair->getFollowButton()->isVisible());

    // Standing in the event's only area: no buttons, the followed area cleared with a notice.
    user()->setEventPanelId(2);
    // Emptied so that the notice found below can only come from this refresh.
    alerts.clear();
    pad->refresh();
    GUIEventPanel* hereEvent = panel(9);
    EXPECT_FALSE(hereEvent->getFollowButton()->isVisible());
    EXPECT_FALSE(hereEvent->getStopButton()->isVisible());
    EXPECT_EQ(user()->getEventFollowTarget(), 0);
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back().text, "Нужное вам событие проходит на этой локации.");
}

TEST_F(EventsPadTest, ATaskOfTheEventReplacesTheLinkAndReadMoreOpensTheEventsPage) {
    model().replaceAll(list({info(8, true, now + 100)}));
    pad->refresh();
    GUIEventPanel* fair = panel(8);
    EXPECT_TRUE(fair->getReadMore()->isVisible());
    EXPECT_FALSE(fair->getTaskButton()->isVisible());
    // The page address is made of the session's info domain and the event's infoUrl, so a session
    // is needed before the click.
    auto session = std::make_unique<SessionDescriptor>();
    (*session)[SessionDescriptor::InfoDomain] = std::string("game.example");
    CommandSender::getInstance()->setSession(std::move(session));
    click(*fair, fair->getReadMore().get());
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0], "https://game.example/events/fair.html");

    AmfLongMap<Task> tasks;
    core::Amf eventIds = object({{"0", 8}});
    tasks[40] = Task(object({{"id", 40}, {"eventId", eventIds}}));
    // The template table must be stored before getTask(40) below can find the template for the
    // user's task.
    store(&World::setTasks, std::move(tasks));
    TaskVO task;
    task.setTemplate(World::getInstance()->getTask(40));
    data().m_tasks[5] = task;
    pad->refresh();
    // The panel keeps the key of the user's task, 5, and not the id of its template, 40. The same
    // 5 is what the task window gets as its id.
    EXPECT_EQ(fair->getTaskId(), 5);
    EXPECT_TRUE(fair->getTaskButton()->isVisible());
    EXPECT_FALSE(fair->getReadMore()->isVisible());
    EXPECT_FALSE(fair->getFollowButton()->isVisible());
    click(*fair, fair->getTaskButton().get());
    // Opening a module is queued, unlike the follow event, so it shows only after a flush.
    flush();
    const auto opened = events->of(BusEvent::kOpenModule);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(boost::any_cast<std::string>(opened[0].at("module")), "taskWindow");
    EXPECT_EQ(boost::any_cast<int>(opened[0].at("id")), 5);
}

// Adds what a war panel needs to the pad: clan levels with their winning scores, attributes for
// the plank, the clan page setting and a session. The case itself sets up the war through war()
// and then refreshes the pad.
class ClanWarPanelTest : public EventsPadTest {
protected:
    void SetUp() override {
        EventsPadTest::SetUp();
        AmfLongMap<ClanLevel> levels;
        // The record ids 1 and 2 differ from the levels 3 and 5, so a winning score looked up by
        // id instead of by level would be missed.
        levels[1] = ClanLevel(object({{"id", 1}, {"level", 3}, {"warWinScore", 500}}));
        levels[2] = ClanLevel(object({{"id", 2}, {"level", 5}, {"warWinScore", 800}}));
        store(&World::setClanLevels, std::move(levels));
        AmfMap<Attr> attrs;
        attrs["warBanner"] = Attr(object({{"title", "Знамя"}, {"icon", "static/data/gui/icons/clock.png"}, {"code", "warBanner"}}));
        attrs["warArrows"] = Attr(object({{"title", "Стрелы"}, {"icon", "static/data/gui/arrowDown.png"}, {"code", "warArrows"}}));
        // Left without an icon, to show that such an attribute stays off the plank even when the
        // clan has a value for it.
        attrs["warSecret"] = Attr(object({{"title", "Тайна"}, {"code", "warSecret"}}));
        store(&World::setAttrs, std::move(attrs));
        // The %s is where the clan's title goes, already percent-encoded.
        setSettings({{45, std::string("clan.php?title=%s")}});
        auto session = std::make_unique<SessionDescriptor>();
        (*session)[SessionDescriptor::InfoDomain] = std::string("game.example");
        CommandSender::getInstance()->setSession(std::move(session));
    }
    /// The player's clan (level 3, score 120) at war with an enemy.
    void war(bool started, int enemyLevel = 3, const std::string& enemyTitle = "Серые волки") {
        ClanVO& clan = data().m_clan;
        clan.setId(1);
        clan.setTitle("Свои");
        clan.setLevel(3);
        clan.setScore(120);
        clan.setClanWarStartTime(now + 3600);
        OppClanType enemy(object({{"id", 2}, {"title", enemyTitle}, {"level", enemyLevel}, {"score", 80}, {"emblemId", 2}}));
        clan.getInWar() = enemy;
        clan.setAtWar(started);
        if (started) clan.setClanWarFinishTime(now + 86400);
    }
    // Null while the pad has no war panel. The pointer must not be used once a refresh has taken
    // the panel away.
    GUIClanWarEventCounter* counter() const {
        return pad->getClanWarPanel() ? pad->getClanWarPanel()->getCounter().get() : nullptr;
    }
};

TEST_F(ClanWarPanelTest, AStartedWarShowsScoresAgainstTheWinningScoreAndCountsDownToTheEnd) {
    war(true);
    pad->refresh();
    EXPECT_EQ(tags(), (std::vector<int>{-1}));
    GUIClanWarEventCounter* c = counter();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(pad->getClanWarPanel()->getTitle()->getText(), "Война кланов");
    // Both clans are of level 3, whose winning score is 500.
    EXPECT_EQ(c->getOwnScore()->getText(), "120/500");
    EXPECT_EQ(c->getEnemyScore()->getText(), "80/500");
    EXPECT_TRUE(c->getOwnScore()->isVisible());
    EXPECT_EQ(c->getStateLabel()->getText(), "Война идет! До окончания:");
    EXPECT_EQ(c->getTimeLabel()->getText(), Utils::formatDuration(86400, false, 2));
    EXPECT_NE(c->getEnemyTitle()->getText().find("волки"), std::string::npos) << "wrapped, never cut";

    // 385 changes the scores only; 386 rebuilds the attributes ordered by code, icon-less left out.
    data().m_clan.setScore(130);
    // No refresh of the pad here: the counter hears this event itself and changes its label in
    // place, so c stays valid.
    Model::getInstance()->post(BusEvent::kClanWarScoreUpdated, {});
    flush();
    EXPECT_EQ(c->getOwnScore()->getText(), "130/500");
    EXPECT_EQ(c->getPlank()->getChildCount(), 0);
    AmfMap<double> values;
    values["warBanner"] = 3;
    values["warArrows"] = 7.9;
    values["warSecret"] = 1;
    data().m_clan.setInstanceAttrs(values);
    Model::getInstance()->post(BusEvent::kClanInstanceAttrsChanged, {});
    flush();
    const auto& row = c->getPlank()->getChildren();
    // Two attributes are left, each an icon followed by a label, which makes four children. By
    // code warArrows comes before warBanner, so label 1 is 7.9 cut to 7 and label 3 is 3.
    ASSERT_EQ(row.size(), 4u);
    EXPECT_EQ(dynamic_cast<GUILabel*>(row[1].get())->getText(), "7");
    EXPECT_EQ(dynamic_cast<GUILabel*>(row[3].get())->getText(), "3");

    // A click on the pvp icon opens or folds the panel.
    events->events.clear();
    click(*pad->getClanWarPanel(), c->getPvpIcon().get());
    flush();
    ASSERT_EQ(events->count(BusEvent::kEventPanelToggled), 1u);
    // The toggle carries the panel's tag, -1 for the war, so it cannot be taken for one of the
    // events.
    EXPECT_EQ(boost::any_cast<int>(events->of(BusEvent::kEventPanelToggled)[0].at("panelId")), -1);

    // The war ends: the panel goes.
    data().m_clan.clear();
    pad->refresh();
    EXPECT_EQ(pad->getItemCount(), 0);
    EXPECT_EQ(pad->getClanWarPanel(), nullptr);
}

TEST_F(ClanWarPanelTest, ADeclaredWarHidesTheScoresAndCountsDownToTheStart) {
    // The enemy is of level 5 against the own 3, so the winning score is that of level 5, 800.
    war(false, 5);
    pad->refresh();
    GUIClanWarEventCounter* c = counter();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->getOwnScore()->isVisible());
    EXPECT_FALSE(c->getEnemyScore()->isVisible());
    EXPECT_EQ(c->getStateLabel()->getText(), "Война объявлена! До начала:");
    EXPECT_EQ(c->getTimeLabel()->getText(), Utils::formatDuration(3600, false, 2));
    // The text is filled in even while the label is hidden.
    EXPECT_EQ(c->getOwnScore()->getText(), "120/800") << "the greater level decides";
}

TEST_F(ClanWarPanelTest, TheClanBlocksOpenTheClanPageWithTheTitlePlacedInTheAddress) {
    war(true, 3, "Орден Зари");
    pad->refresh();
    GUIClanWarEventCounter* c = counter();
    ASSERT_NE(c, nullptr);
    click(*c, c->getEnemyBlock().get());
    ASSERT_EQ(urls.size(), 1u);
    // The title's first letter is U+041E, in UTF-8 the bytes D0 9E, so it must appear as %D0%9E.
    EXPECT_NE(urls[0].find("title=%D0%9E"), std::string::npos) << urls[0];
    EXPECT_EQ(urls[0].rfind("https://game.example/", 0), 0u) << urls[0];
    // An empty title opens nothing; a title holding a query character opens nothing either.
    for (const char* title : {"", "Зари&admin=1"}) {
        // Removes the address opened before, which would otherwise fail the check for an empty
        // list.
        urls.clear();
        // The title is changed without a refresh, so the click has to read it from the clan data
        // at that moment. In the second title the & would start a query parameter of its own.
        data().m_clan.getInWar().setTitle(title);
        click(*c, c->getEnemyBlock().get());
        EXPECT_TRUE(urls.empty()) << title;
    }
}

}  // namespace
}  // namespace qm::test
