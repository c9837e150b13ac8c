// The world map's contested farm layers over the double's content: the clan-war point of
// location 2 with its resource's crystal, the sea location with its two sidian points, and the
// sidian farm's counter. The double keeps no clans: the clan and its war are put into the
// player's model after the sign-in, the farms, points, resources and maps are the double's.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "devserver/content/WorldFacts.h"
#include "engine/sprites/CCSprite.h"
#include "gui/CheckBox.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/map/GUIMap.h"
#include "modules/map/MapFarmPoints.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace map_farm_layers_e2e {
namespace {

namespace dc = devcontent;

class MapFarmLayersEndToEnd : public EndToEndOnLocation {
protected:
    MapFarmLayersEndToEnd() : EndToEndOnLocation("map_farm_layers", "map_farm_layers_") {}

    std::shared_ptr<GUIMap> openMap() {
        Model::getInstance()->post(BusEvent::kOpenModule, {{"module", std::string("map")}});
        std::shared_ptr<GUIMap> map;
        const bool up = stepsUntil([&] {
            map = gui()->getMap();
            return map && map->isOpen() && map->isBackLoaded() && map->isFrontLoaded();
        });
        EXPECT_TRUE(up);
        return up ? map : nullptr;
    }
    bool backLoaded(GUIMap& map, int mapId) {
        return stepsUntil([&] {
            return map.getShownMap() && map.getShownMap()->getInt(0) == mapId && map.isBackLoaded() &&
                   map.isFrontLoaded();
        });
    }
    static std::vector<int> altPointIds(const GUIWidget& widget) {
        std::vector<int> ids;
        const auto list = widget.getAltParams().find("farmPointIds");
        if (list == widget.getAltParams().end()) return ids;
        const auto& amf = boost::any_cast<const core::Amf&>(list->second);
        for (int i = 0; i < amf.size(); ++i) ids.push_back(amf.get(i).toInt());
        return ids;
    }
    static bool showsPicture(const GUIWidget& widget, const char* path) {
        const auto* sprite = dynamic_cast<const GUISprite*>(&widget);
        auto probe = GUISprite::create(path);
        return sprite && sprite->getSprite() && probe->getSprite() &&
               sprite->getSprite()->getTextureRect().equals(probe->getSprite()->getTextureRect());
    }
};

TEST_F(MapFarmLayersEndToEnd, TheClanWarPointAndTheSidianDepositsOfTheDoublesContent) {
    enterAsNewPlayer("layers@example.org", "secret-pass-7", "Дозорный");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    ClanVO& clan = user()->getData().m_clan;
    clan.setId(5);
    clan.setTitle("Северяне");
    clan.getInWar().setId(6);
    clan.getInWar().setTitle("Южане");
    clan.getInWar().setWarOpponent(true);

    // The main map during the war: the clan-war point of location 2, its purple crystal.
    auto map = openMap();
    ASSERT_TRUE(map);
    ASSERT_TRUE(map->getClanWarsPage());
    const dc::ContestedPointFacts& warPoint = dc::kContestedPoints[0];
    ASSERT_EQ(warPoint.farmId, dc::kFarmCodeClanWar);
    EXPECT_EQ(WorldMap::locationFarmPoints(warPoint.areaId, WorldMap::kFarmPointsOfClanWar),
              (std::vector<int>{warPoint.id}));
    ASSERT_EQ(map->getClanMarkers().size(), 1u);
    const auto* outer = dynamic_cast<GUIFrame*>(map->getClanMarkers().front().get());
    ASSERT_TRUE(outer && !outer->getChildren().empty());
    EXPECT_TRUE(outer->isVisible());
    const auto* inner = dynamic_cast<GUIFrame*>(outer->getChildren().front().get());
    ASSERT_TRUE(inner);
    bool crystal = false;
    for (const auto& child : inner->getChildren())
        crystal = crystal || showsPicture(*child, "static/data/gui/map/crystal_violet.png");
    EXPECT_TRUE(crystal);
    shoot("1_clan_war_point");

    // The sea map: the sea location's title and one deposit for its two points.
    map->showMap(dc::kSeaMapId);
    ASSERT_TRUE(backLoaded(*map, dc::kSeaMapId));
    bool title = false;
    for (const auto& label : map->getAreaLabels())
        if (label->getTag() == dc::seaAreaId())
            title = dynamic_cast<GUILabel*>(label.get())->getText() == dc::kSeaAreaTitle;
    EXPECT_TRUE(title);
    ASSERT_EQ(map->getSidianFrames().size(), 1u);
    const auto& deposit = map->getSidianFrames().front();
    EXPECT_EQ(deposit->getTag(), dc::seaAreaId());
    EXPECT_EQ(altPointIds(*deposit), (std::vector<int>{dc::kContestedPoints[1].id, dc::kContestedPoints[2].id}));
    // "Добыча сидиана": the deposit shows, the counter reads the sidian farm's caption and limit.
    map->setFilterChecked("proffs", false);
    map->setFilterChecked("naviFarm", true);
    map->rebuildMarkers();
    EXPECT_TRUE(map->getSidianMarkers().front()->isVisible());
    ASSERT_TRUE(map->getInfoFrame()->isVisible());
    std::vector<std::string> counter;
    for (const auto& child : map->getInfoFrame()->getChildren())
        if (auto* label = dynamic_cast<GUILabel*>(child.get())) counter.push_back(label->getText());
    const dc::ContestedFarmFacts& sidians = dc::kContestedFarms[1];
    ASSERT_EQ(sidians.id, dc::kFarmCodeSidians);
    EXPECT_EQ(counter, (std::vector<std::string>{std::string(sidians.useCntCaption) + ":",
                                                 "0/" + std::to_string(sidians.maxActivePoints)}));
    shoot("2_sidian_deposit");
    map->close();
    expectNoAlertAndNoErrorLine();
}

}  // namespace
}  // namespace map_farm_layers_e2e
}  // namespace qm::test
