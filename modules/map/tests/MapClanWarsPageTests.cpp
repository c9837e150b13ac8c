// The world map's clan-wars page: own-clan or defence rows by the pretender's clan or membership,
// the captions by the player's area, the price with "teleportCostMult" in "defendFarmPoint",
// the farm point events (one row per point, the mend for a second attack) and the list cleared
// on a connection reset.
#include <gtest/gtest.h>

#include "core/events/BusEventIds.h"
#include "game/script/ScriptClient.h"
#include "gui/GuiUnits.h"

#include <string>
#include <vector>

#include "game/sender/CommandSender.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/map/GUIClanWarsPage.h"
#include "modules/map/tests/MapTestSupport.h"
#include "records/ClanRecords.h"
#include "records/UserRecords.h"
#include "user/UserFarmPointVO.h"

namespace qm::test {
namespace {

// Fixture for a page fed in two ways: from the clan's farm point records, through attacked(), and
// from bus events handed straight to onEvent(). Commands the page sends land in a vector instead
// of a connection, so a test can read their fields.
class MapClanWarsPageTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // The sink copies each command it receives into the fixture, and a test clears that vector
        // before the step it wants to measure.
        CommandSender::setSendSink([this](const core::Amf& command, bool) {
            commands.push_back(command);
            return 1;
        });
        AmfLongMap<FarmPoint> points;
        // Point 3 lies in area 1 and points 1 and 2 in area 4, so one player position gives both
        // kinds of caption.
        for (int id : {1, 2, 3}) points[id] = FarmPoint(object({{"id", id}, {"areaId", id == 3 ? 1 : 4}}));
        store(&World::setFarmPoints, std::move(points));
        AmfLongMap<Area> areas;
        areas[1] = Area(object({{"id", 1}, {"title", "Деревня"}}));
        areas[4] = Area(object({{"id", 4}, {"title", "Гейзер"}}));
        store(&World::setAreas, std::move(areas));
        AmfLongMap<AreaLink> links;
        // The two links form the single route 1 to 2 to 4. It costs 20 + 11 = 31, the base price
        // the defend test works from.
        links[11] = AreaLink(object({{"id", 11}, {"fromId", 1}, {"toId", 2}, {"cost", 20}}));
        links[12] = AreaLink(object({{"id", 12}, {"fromId", 2}, {"toId", 4}, {"cost", 11}}));
        store(&World::setAreaLinks, std::move(links));
        user().m_clan.setId(5);
        // This member's clan id 9 differs from the player's 5, so the nick alone can tie him to
        // the clan.
        user().m_clan.addMember(pretender("Соклановец", 9));
    }
    void TearDown() override {
        // The price test leaves its last multiplier in the player's attributes, so it is removed
        // before the base fixture tears down.
        user().m_attrs.erase("teleportCostMult");
        MapTest::TearDown();
    }
    static BaseUser pretender(const std::string& nick, int clanId) {
        return BaseUser(object({{"id", 3}, {"nick", nick}, {"clan", object({{"id", clanId}})}}));
    }
    void attacked(int pointId, const BaseUser& user) {
        // This writes the clan's record alone, replacing an earlier one of the same point. A page
        // already built shows it after a kClanInfoChanged event; a new page reads it while being
        // built.
        auto vo = std::make_shared<UserFarmPointVO>(pointId, "");
        vo->setPretender(user);
        this->user().m_clan.getClanFarmPoints()[pointId] = vo;
    }
    static std::vector<GUIClanWarsItem*> rows(const GUIClanWarsPage& page) {
        std::vector<GUIClanWarsItem*> out;
        // The panel is walked from its last item to its first, because that yields the rows in the
        // order the tests expect. Items of another type are skipped. The pointers are not owning,
        // so fetch them again after an event that replaces or removes rows.
        for (int i = page.getList()->getItemCount() - 1; i >= 0; --i)
            if (auto* row = dynamic_cast<GUIClanWarsItem*>(page.getList()->getItemAt(i).get())) out.push_back(row);
        return out;
    }
    std::shared_ptr<GUIClanWarsPage> page() {
        return std::make_shared<GUIClanWarsPage>("icon.png", "Клановые войны", 400.f, 600.f);
    }

    std::vector<core::Amf> commands;
};

// The records go in as 3, 1, 2 and 7, yet the rows come out as 1, 2, 3: the order follows the
// point id, and the record without a pretender gives no row.
TEST_F(MapClanWarsPageTest, RowsTellOwnClanAttacksFromDefenceAndFollowThePlayersArea) {
    attacked(3, pretender("Чужак", 0));     // no clan: defence, even by a member's nick
    attacked(1, pretender("Свой", 5));      // the player's clan
    attacked(2, pretender("Соклановец", 9));  // another clan id, but a member's nick
    user().m_clan.getClanFarmPoints()[7] = std::make_shared<UserFarmPointVO>(7, "");  // no pretender
    auto wars = page();
    const auto list = rows(*wars);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->getFarmPointId(), 1);
    EXPECT_EQ(list[1]->getFarmPointId(), 2);
    EXPECT_EQ(list[2]->getFarmPointId(), 3);
    EXPECT_TRUE(list[0]->isOwnClanAttacks());
    EXPECT_TRUE(list[1]->isOwnClanAttacks());
    EXPECT_FALSE(list[2]->isOwnClanAttacks());
    EXPECT_EQ(list[0]->getHeaderLabel()->getText(), "Ваш клан атакует точку!");
    EXPECT_EQ(list[2]->getHeaderLabel()->getText(), "Ваши работники атакованы!");
    EXPECT_EQ(list[0]->getStyle(), "Green");
    EXPECT_EQ(list[2]->getStyle(), "Red");
    EXPECT_EQ(list[0]->getPlaceLabel()->getText(), "Место: Гейзер");
    // The player stands in area 1, point 3's area.
    EXPECT_EQ(list[0]->getCaption(), "Перейти и помочь");
    EXPECT_EQ(list[2]->getCaption(), "Защитить");
    // The move to area 4 swaps the two captions: point 1 is now where the player stands and point
    // 3 is away. The same row pointers are read again, so the captions change in place, while the
    // style keeps telling attack from defence.
    user().m_areaId = 4;
    wars->updateActionCaptions();
    EXPECT_EQ(list[0]->getCaption(), "Помочь");
    EXPECT_EQ(list[2]->getCaption(), "Перейти и защитить");
    EXPECT_EQ(list[2]->getStyle(), "Red");

    // No clan at all: still the defence row.
    user().m_clan.clear();
    // The pretender's clan id is 0 here, and a player without a clan must not be matched with him
    // as a clan mate.
    attacked(3, pretender("Чужак", 0));
    auto lone = page();
    ASSERT_EQ(rows(*lone).size(), 1u);
    EXPECT_FALSE(rows(*lone)[0]->isOwnClanAttacks());
}

TEST_F(MapClanWarsPageTest, DefendSendsTheRouteAndThePriceWithTheCostMultiplier) {
    attacked(1, pretender("Чужак", 0));
    auto wars = page();
    // One row serves every case below, so the multiplier has to be read at the click and not when
    // the row is built.
    GUIClanWarsItem* row = rows(*wars).at(0);
    struct Case {
        int mult;  // -1: absent
        int cost;
    };
    // The multiplier is a percentage of the route's 31, with the fraction dropped: 50 gives 15.5
    // and sends 15, 150 gives 46.5 and sends 46. Both 0 and an absent attribute leave the full 31,
    // so 0 does not make the trip free.
    for (const Case& c : {Case{50, 15}, Case{0, 31}, Case{-1, 31}, Case{150, 46}}) {
        SCOPED_TRACE(c.mult);
        commands.clear();
        if (c.mult < 0)
            user().m_attrs.erase("teleportCostMult");
        else
            user().m_attrs["teleportCostMult"] = c.mult;
        row->onWidgetEvent(row->getActionButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].get("cmd").toString(), "defendFarmPoint");
        EXPECT_EQ(commands[0].get("farmPointId").toInt(), 1);
        EXPECT_EQ(commands[0].get("cost").toInt(), c.cost);
        // The path holds link ids in travel order, not area ids. The reference points into the
        // recorded command and ends with the next clear().
        const core::Amf& path = commands[0].get("path");
        ASSERT_EQ(path.size(), 2);
        EXPECT_EQ(path.get(0).toInt(), 11);
        EXPECT_EQ(path.get(1).toInt(), 12);
    }
    commands.clear();
    // Same button, another event kind: the handler must test the kind, not just which widget
    // raised the event.
    row->onWidgetEvent(row->getActionButton().get(), 0, 313, UiEventPoint{});
    EXPECT_TRUE(commands.empty()) << "a long press sends nothing";
}

TEST_F(MapClanWarsPageTest, FarmPointEventsKeepOneRowPerPoint) {
    auto wars = page();
    // Builds a changed-point event. With an empty nick the pretender's field stays unset, which
    // the page takes as the attack being over.
    auto changed = [&](int id, const std::string& nick) {
        HeroFarmPoint record;
        if (!nick.empty()) record.m_fields[13] = pretender(nick, 0);
        wars->onEvent(BusEvent::kAreaFarmPointChanged, nullptr, {{"id", id}, {"farmPoint", record}});
    };
    changed(2, "");
    EXPECT_TRUE(rows(*wars).empty()) << "no row, no pretender: nothing";
    changed(2, "Первый");
    changed(3, "Второй");
    ASSERT_EQ(rows(*wars).size(), 2u);
    // A second attack on point 2 replaces its row in its place.
    wars->onEvent(BusEvent::kFarmPointAttacked, nullptr, {{"id", 2}, {"user", pretender("Третий", 0)}});
    // Two attacks in a row on point 2 must leave its row first in the list with the latest nick,
    // so the replacement goes in at the old index and not at the end.
    wars->onEvent(BusEvent::kFarmPointAttacked, nullptr, {{"id", 2}, {"user", pretender("Четвёртый", 0)}});
    ASSERT_EQ(rows(*wars).size(), 2u);
    EXPECT_EQ(rows(*wars)[0]->getFarmPointId(), 2);
    EXPECT_EQ(rows(*wars)[0]->getPretenderNick(), "Четвёртый");
    EXPECT_EQ(rows(*wars)[1]->getPretenderNick(), "Второй");
    // A new point's attack appends; a pretender gone removes the row.
    wars->onEvent(BusEvent::kFarmPointAttacked, nullptr, {{"id", 1}, {"user", pretender("Пятый", 0)}});
    ASSERT_EQ(rows(*wars).size(), 3u);
    EXPECT_EQ(rows(*wars)[2]->getFarmPointId(), 1);
    // Removing point 3's row from the middle moves point 1 up from index 2 to index 1.
    changed(3, "");
    ASSERT_EQ(rows(*wars).size(), 2u);
    EXPECT_EQ(rows(*wars)[1]->getFarmPointId(), 1);
    // The clan info rebuilds from the clan's points; a reset empties the list.
    attacked(1, pretender("Шестой", 0));
    // Before this event the list shows points 2 and 1, both from bus events. The rebuild drops
    // point 2, which has no clan record, and takes point 1's new nick from the record just stored.
    wars->onEvent(BusEvent::kClanInfoChanged, nullptr, {});
    ASSERT_EQ(rows(*wars).size(), 1u);
    EXPECT_EQ(rows(*wars)[0]->getPretenderNick(), "Шестой");
    // The clan's record of point 1 is still stored by this test, so the reset has to empty the
    // list itself and not rebuild it from the records.
    wars->onEvent(BusEvent::kConnectionReset, nullptr, {});
    EXPECT_TRUE(rows(*wars).empty());
}

}  // namespace
}  // namespace qm::test
