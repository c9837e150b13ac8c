// The world map's pursuit page: trackings by end time before the mark items by expiry, items of
// other kinds left out, the tracking events changing a row in place or rebuilding, the removals
// of the first match only, the offline location, the time text's once-a-second rule and
// "Подробнее" through the URL gate.
#include <gtest/gtest.h>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "game/script/ScriptClient.h"
#include "gui/GuiUnits.h"

#include <set>
#include <string>
#include <vector>

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/sender/CommandSender.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/map/GUIPursuitPage.h"
#include "modules/map/tests/MapTestSupport.h"
#include "protocol/events/PayloadRecords.h"
#include "protocol/session/SessionDescriptor.h"
#include "records/ItemTpl.h"

namespace qm::test {
namespace {

// Puts trackings and mark items straight into the player's data, tells the pursuit page through
// its event handler, the bus or a direct rebuild, and reads the result back from the rows.
// Changing the data alone moves nothing on the page, so a case changes the model first and then
// sends an event or rebuilds. A rebuild asked for by an event waits until the page is shown, while
// a direct call to rebuild fills the list at once, even on a hidden page. Time is pushed forward
// by hand and taken back when a case ends.
constexpr int kMarkKind = 5;

// Compares with the palette entry looked up by name at run time, so a change of the palette's
// values does not break the cases, only a change of which entry a label uses.
bool pursuitColour(const cocos2d::ccColor3B& a, const char* name) {
    const auto b = Gui::getNamedColor(name);
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

class MapPursuitPageTest : public MapTest {
protected:
    // The base set-up has to come first: it makes the map the page is taken from, and it stores a
    // settings record without a mark kind, which would overwrite the one stored here.
    void SetUp() override {
        MapTest::SetUp();
        // A whole new record goes in, so the main map and the catacomb level are repeated with the
        // base fixture's values, 1 and 3.
        store(&World::setSettings,
              Settings(object({{"mainMapId", 1}, {"minLevelCatacomb", 3}, {"invisMarkItemKind", kMarkKind}})));
        AmfLongMap<ItemTpl> tpls;
        // Template 50 is of the mark kind and template 51 is not, which gives the page's filter
        // one item to take and one to leave out.
        tpls[50] = ItemTpl(object({{"id", 50}, {"title", "Метка охотника"}, {"kindId", kMarkKind}}));
        tpls[51] = ItemTpl(object({{"id", 51}, {"title", "Меч"}, {"kindId", 1}}));
        store(&World::setItemTpls, std::move(tpls));
        AmfLongMap<Area> areas;
        // The area where tracking() puts its targets unless told otherwise; its title is what an
        // online row shows as the location.
        areas[2] = Area(object({{"id", 2}, {"mapId", 1}, {"title", "Северный тракт"}}));
        store(&World::setAreas, std::move(areas));
        // A plain pointer that owns nothing: it is good for as long as the map lives, and the base
        // TearDown lets the map go.
        page = map->getPursuitPage().get();
    }
    // Undoes what the base fixture does not know of, before handing over to it. The base clears
    // the bag but not the trackings, and the player's data outlives the case, so trackings left
    // here would turn up as rows in the next one.
    void TearDown() override {
        // Hands back the sum of the steps as one negative step: after the time text case, 40
        // frames of 0.05 and 10 of 0.5 make 7 seconds, so the update gets -7.
        CommandSender::getInstance()->update(static_cast<float>(-m_advanced));
        user().m_userTracking.clear();
        Platform::setUrlOpener(nullptr);
        CommandSender::getInstance()->setSession(nullptr);
        MapTest::TearDown();
    }
    // Cases move time through here and not through the sender directly, since a step missing from
    // the sum would not be taken back at the end.
    void advance(double seconds) {
        CommandSender::getInstance()->update(static_cast<float>(seconds));
        m_advanced += seconds;
    }
    // Makes the bare field bag, the form in which the player's data holds trackings. The end is
    // given in seconds from now and turned into an absolute server time. The targets share id 1
    // and level 5, so the nick is what tells two of them apart.
    static PropertyBag tracking(const std::string& nick, double finishIn, bool online = true, int areaId = 2) {
        return UserTracking(object({{"target", object({{"id", 1}, {"nick", nick}, {"level", 5}})},
                                    {"finishTime", getServerTime() + finishIn},
                                    {"areaId", areaId},
                                    {"fight", false},
                                    {"online", online}}))
            .m_fields;
    }
    // Adds to the bag without posting an event, so the page does not learn of the item until the
    // case posts one or rebuilds.
    void markItem(const std::string& id, int tpl, double expiresIn) {
        user().m_bag.addItem(ItemData(object({{"id", id},
                                              {"itemTplId", tpl},
                                              {"place", object({{"bag", 1}})},
                                              {"expireTime", getServerTime() + expiresIn}})));
    }
    // Gives the rows from the top of the page down. The pointers belong to the list, so fetch them
    // again after a step that may remove or rebuild rows.
    std::vector<GUIPursuitItem*> rows() const {
        std::vector<GUIPursuitItem*> out;
        const auto& list = page->getList();
        // The list holds the top row at its highest index, hence the walk backwards; children of
        // another type are skipped by the cast.
        for (int i = list->getItemCount() - 1; i >= 0; --i)
            if (auto* row = dynamic_cast<GUIPursuitItem*>(list->getItemAt(i).get())) out.push_back(row);
        return out;
    }
    // Uses the formatter itself, so a comparison checks the number of seconds a row counts from
    // and not the wording of durations. The two last arguments must match those the row passes.
    static std::string left(int seconds) {
        return "До окончания: " + Utils::formatDuration(seconds, false, 2);
    }

    GUIPursuitPage* page = nullptr;
    double m_advanced = 0;
};

// The data goes in out of order on purpose: 600 before 300 among the trackings, m3 before m2 among
// the items. Rows that merely kept the order of insertion would fail.
TEST_F(MapPursuitPageTest, TrackingsByEndTimeThenMarkItemsByExpiryOfTheKindOnly) {
    EXPECT_EQ(page->getList()->getItemCount(), 0) << "not filled before its first event";
    user().m_userTracking = {tracking("Дальний", 600), tracking("Ближний", 300)};
    markItem("m1", 50, 3600);
    markItem("m3", 50, 10800);
    markItem("m2", 50, 7200);
    markItem("sword", 51, 60);  // another kind, expiring first
    page->onEvent(BusEvent::kUserInfoApplied, nullptr, {});
    EXPECT_EQ(page->getList()->getItemCount(), 0) << "hidden: the rebuild waits";
    // Showing the page carries out the waiting rebuild before the call returns, so the rows can be
    // read without running a frame.
    map->selectPage(GUIMap::kPagePursuit);
    const auto list = rows();
    // Two trackings and three marks. The sword expires in 60 seconds and would stand before m1 if
    // the kind were not checked.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0]->getTargetNick(), "Ближний");
    EXPECT_EQ(list[1]->getTargetNick(), "Дальний");
    const char* ids[] = {"m1", "m2", "m3"};
    const int times[] = {3600, 7200, 10800};
    // The offset of 2 steps over the trackings. Kind 0 is a mark item's row, kind 1 a tracking's.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list[2 + i]->getPursuitKind(), 0);
        EXPECT_EQ(list[2 + i]->getMarkItem().getId(), ids[i]);
        EXPECT_EQ(list[2 + i]->getTitleLabel()->getText(), "Метка охотника");
        EXPECT_EQ(list[2 + i]->getTimeLabel()->getText(), left(times[i]));
    }
    EXPECT_EQ(list[0]->getTimeLabel()->getText(), left(300));
    EXPECT_EQ(list[0]->getLocationLabel()->getText(), "Северный тракт");
    EXPECT_TRUE(pursuitColour(list[0]->getLocationLabel()->getColor(), "dark"));
    EXPECT_EQ(list[0]->getBackground(), "static/data/gui/panels/panel10");
}

// The updates are told apart by nick: a nick that has a row changes that row, a new one asks for a
// rebuild.
TEST_F(MapPursuitPageTest, TrackingEventsChangeInPlaceOrRebuildAndRemovalsTakeTheFirstMatch) {
    user().m_userTracking = {tracking("Первый", 300), tracking("Второй", 600)};
    markItem("m1", 50, 3600);
    page->rebuild();
    ASSERT_EQ(rows().size(), 3u);
    // Kept to compare addresses later: an equal pointer after the event shows that the row was
    // altered and not replaced.
    GUIPursuitItem* second = rows()[1];

    // A known nick goes offline: the same row, "(вне игры)" in brown.
    EventParams offline{{"user", UserTracking()}};
    UserTracking record;
    // The end moves from 600 to 900 together with the online flag, and the model keeps 600, so the
    // text checked below can come only from the event's record.
    record.m_fields = tracking("Второй", 900, false);
    offline["user"] = record;
    page->onEvent(BusEvent::kUserTrackingUpdated, nullptr, offline);
    ASSERT_EQ(rows().size(), 3u);
    EXPECT_EQ(rows()[1], second) << "changed in place";
    EXPECT_EQ(second->getLocationLabel()->getText(), "(вне игры)");
    EXPECT_TRUE(pursuitColour(second->getLocationLabel()->getColor(), "brown"));
    EXPECT_EQ(second->getTimeLabel()->getText(), left(900));
    // Online again: the area's title in the dark colour.
    record.m_fields = tracking("Второй", 900, true);
    page->onEvent(BusEvent::kUserTrackingUpdated, nullptr, {{"user", record}});
    EXPECT_TRUE(pursuitColour(second->getLocationLabel()->getColor(), "dark"));

    // A new nick rebuilds from the model, in end-time order, at the next frame shown.
    user().m_userTracking.push_back(tracking("Новый", 100));
    record.m_fields = user().m_userTracking.back();
    page->onEvent(BusEvent::kUserTrackingUpdated, nullptr, {{"user", record}});
    EXPECT_TRUE(page->isRebuildPending());
    map->selectPage(GUIMap::kPagePursuit);
    ASSERT_EQ(rows().size(), 4u);
    EXPECT_EQ(rows()[0]->getTargetNick(), "Новый");

    // Two rows of one nick: 223 removes the first only; an unknown nick changes nothing.
    user().m_userTracking.push_back(tracking("Первый", 5000));
    page->rebuild();
    // Four trackings (two of them of one nick) and the mark item.
    ASSERT_EQ(rows().size(), 5u);
    page->onEvent(BusEvent::kUserTrackingFinished, nullptr, {{"nick", std::string("Никто")}});
    EXPECT_EQ(rows().size(), 5u);
    // The model still holds both trackings of the nick. A rebuild would bring back five rows, so a
    // count of four shows that the row itself was taken out.
    page->onEvent(BusEvent::kUserTrackingFinished, nullptr, {{"nick", std::string("Первый")}});
    ASSERT_EQ(rows().size(), 4u);
    int firsts = 0;
    for (auto* row : rows()) firsts += row->getTargetNick() == "Первый" ? 1 : 0;
    EXPECT_EQ(firsts, 1);
    // 146 removes the item's row only.
    page->onEvent(BusEvent::kBagItemDropped, nullptr, {{"itemId", std::string("m1")}, {"itemTplId", 50}});
    EXPECT_EQ(rows().size(), 3u);
    // Item m1 is still in the bag, so again the row went by the id in the event, and what remains
    // are the three trackings.
    for (auto* row : rows()) EXPECT_EQ(row->getPursuitKind(), 1);
}

TEST_F(MapPursuitPageTest, BagEventsMarkOneRebuildForTheNextFrameThePageIsShown) {
    markItem("m1", 50, 3600);
    MainScreen::WindowCallRecorder callRecorder;
    callRecorder.attach();
    // Counts the recorded rebuild calls of the page since the last clear; the numbers expected
    // below are running totals, not counts per step.
    const auto rebuilds = [&callRecorder] {
        int n = 0;
        for (const auto& call : callRecorder.calls())
            n += call.cls == "GUIPursuitPage" && call.op == "rebuild" ? 1 : 0;
        return n;
    };
    // Posts the events and delivers them within the same call, so what is left to wait for
    // afterwards is the page's next frame.
    const auto burst = [](int events) {
        for (int i = 0; i < events; ++i)
            Model::getInstance()->post(BusEvent::kBagItemChanged, {{"itemId", std::string("m1")}, {"itemTplId", 50}});
        Model::getInstance()->flush();
    };
    // Hidden (the map open on another page): the events only mark the page, frames do not
    // rebuild it.
    openMap();
    map->setVisible(true);  // as the screen shows the open window
    map->selectPage(GUIMap::kPageEvents);
    // Drops what opening the map and changing pages recorded, so that the count starts from zero.
    callRecorder.clear();
    burst(50);
    page->update(1.f / 60.f);
    EXPECT_EQ(rebuilds(), 0);
    EXPECT_EQ(page->getList()->getItemCount(), 0);
    // Shown: one rebuild.
    map->selectPage(GUIMap::kPagePursuit);
    EXPECT_EQ(rebuilds(), 1);
    ASSERT_EQ(rows().size(), 1u);
    // While shown, a burst between two frames is one rebuild at the next frame.
    markItem("m3", 50, 10800);
    markItem("m2", 50, 7200);
    burst(100);
    EXPECT_EQ(rows().size(), 1u) << "not before the frame";
    page->update(1.f / 60.f);
    // The second frame shows that the rebuild took the mark away: the total stays at 2, one from
    // showing the page and one for the hundred events.
    page->update(1.f / 60.f);
    EXPECT_EQ(rebuilds(), 2);
    const auto list = rows();
    ASSERT_EQ(list.size(), 3u);
    // Laid out once after the last row: stacked top to bottom without overlap, in expiry order.
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        EXPECT_EQ(list[i]->getMarkItem().getId(), "m" + std::to_string(i + 1));
        // Y grows upwards, so a row's lower edge must lie at or above the upper edge of the row
        // after it.
        EXPECT_GE(list[i]->getY(), list[i + 1]->getY() + list[i + 1]->getHeight());
    }
    EXPECT_EQ(page->getList()->getContentHeight(), list.front()->getY() +
                                                       list.front()->getHeight() +
                                                       Gui::Units::S(10.f))
        << "the content fits the rows and its top padding";
    // A hidden frame above the page holds the rebuild back too.
    map->setVisible(false);
    burst(3);
    page->update(1.f / 60.f);
    EXPECT_EQ(rebuilds(), 2);
    map->setVisible(true);
    page->update(1.f / 60.f);
    EXPECT_EQ(rebuilds(), 3);
    callRecorder.detach();
    callRecorder.clear();
}

TEST_F(MapPursuitPageTest, TheTimeTextChangesAtMostOnceASecondAndAfterShowingAgain) {
    markItem("m1", 50, 100);  // seconds shown
    page->rebuild();
    ASSERT_EQ(rows().size(), 1u);
    GUIPursuitItem* row = rows()[0];
    std::vector<std::string> seen{row->getTimeLabel()->getText()};
    // The clock moves before the row's update, so that the row reads the new time. With the
    // starting text, one or two changes in two seconds make two or three entries.
    for (int frame = 0; frame < 40; ++frame) {  // 2 s in frames of 50 ms
        advance(0.05);
        row->update(0.05f);
        if (row->getTimeLabel()->getText() != seen.back()) seen.push_back(row->getTimeLabel()->getText());
    }
    EXPECT_GE(seen.size(), 2u);
    EXPECT_LE(seen.size(), 3u) << "at most once a second";
    // Hidden, the timer runs down but the text stays; the first frame shown again refreshes it.
    row->setVisible(false);
    const std::string hidden = row->getTimeLabel()->getText();
    // Five seconds pass, more than the refresh interval, so the text is out of date when the row
    // is shown again.
    for (int frame = 0; frame < 10; ++frame) {
        advance(0.5);
        row->update(0.5f);
    }
    EXPECT_EQ(row->getTimeLabel()->getText(), hidden);
    row->setVisible(true);
    // A step of zero adds no time: the refresh comes from the timer that ran down while the row
    // was hidden.
    row->update(0.f);
    EXPECT_NE(row->getTimeLabel()->getText(), hidden);
}

TEST_F(MapPursuitPageTest, DetailsOpenThePursuitPageAndSelectionSwapsTheBackground) {
    std::vector<std::string> urls;
    // Collects the addresses instead of opening them. The closure refers to a local vector, which
    // is why TearDown takes the opener away.
    Platform::setUrlOpener([&](const std::string& url) { urls.push_back(url); });
    auto session = std::make_unique<SessionDescriptor>();
    (*session)[SessionDescriptor::InfoDomain] = std::string("https://site.test/");
    CommandSender::getInstance()->setSession(std::move(session));
    markItem("m1", 50, 7200);
    user().m_userTracking = {tracking("Вор", 300)};
    page->rebuild();
    // The tracking comes first, so list[0] is the target's row and list[1] the mark item's.
    auto list = rows();
    ASSERT_EQ(list.size(), 2u);
    list[1]->onWidgetEvent(list[1]->getDetailsButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_TRUE(urls.empty()) << "no \"pursuit\" entry: nothing";
    AmfMap<Url> table;
    table["pursuit"] = Url(object({{"id", 1}, {"code", "pursuit"}, {"title", "Преследование"},
                                   {"url", "/help/pursuit.html"}}));
    // The rows are not rebuilt after this, so the same buttons now work because the entry is
    // looked up at the click. The domain ends with a slash and the path begins with one; the
    // address expected has a single slash there.
    store(&World::setUrls, std::move(table));
    list[0]->onWidgetEvent(list[0]->getDetailsButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    list[1]->onWidgetEvent(list[1]->getDetailsButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_EQ(urls, (std::vector<std::string>{"https://site.test/help/pursuit.html",
                                              "https://site.test/help/pursuit.html"}));
    // The row keeps a selection flag of its own, which swaps panel10 for panel11 and leaves the
    // widget's flag alone.
    list[0]->setSelected(true);
    EXPECT_TRUE(list[0]->isPursuitSelected());
    EXPECT_EQ(list[0]->getBackground(), "static/data/gui/panels/panel11");
    EXPECT_FALSE(list[0]->isSelected()) << "the toolkit's flag stays";
    // The info button opens the user menu as a kind-17 popup.
    ASSERT_TRUE(list[0]->getTargetInfoButton());
    list[0]->onWidgetEvent(list[0]->getTargetInfoButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    bool menu = false;
    for (auto* popup : openPopups()) menu = menu || popup->getKind() == Gui::kPopupUserMenu;
    EXPECT_TRUE(menu);
}

TEST_F(MapPursuitPageTest, AClickOnAnOnlineTrackingRowSelectsItOnTheMap) {
    AmfLongMap<Area> areas;
    // Replaces the area from SetUp, which has no map position, with one that has a point on the
    // map.
    areas[2] = Area(object({{"id", 2}, {"mapId", 1}, {"title", "Северный тракт"}, {"mapPosX", 100.0}, {"mapPosY", 80.0}}));
    store(&World::setAreas, std::move(areas));
    user().m_userTracking = {tracking("Вор", 300), tracking("Тень", 600, false)};
    page->rebuild();
    const auto list = rows();
    ASSERT_EQ(list.size(), 2u);
    // The click goes to the map with the row as its sender, since the map and not the row decides
    // on the selection.
    map->onWidgetEvent(list[0], 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_TRUE(list[0]->isPursuitSelected());
    map->onWidgetEvent(list[0], 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_FALSE(list[0]->isPursuitSelected()) << "a second click";
    map->onWidgetEvent(list[1], 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_FALSE(list[1]->isPursuitSelected()) << "offline: not chosen";
}

}  // namespace
}  // namespace qm::test
