#pragma once
// The world map tests' fixture: a GL context with the test atlas, the main screen with its
// windows (the map in its slot; the costly ones that no map case uses carried from case to case,
// modules/main_screen/tests/KeptWorldWindows.h), the static store filled by the test and emptied afterwards,
// pictures of chosen sizes and colours in the texture cache, and a JSON dump of the markers.

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/events/Model.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "data/NameKeyedRecords.h"
#include "engine/cache/ImageService.h"
#include "engine/director/tests/DirectorTestContext.h"
#include "engine/textures/CCImage.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIPopupManager.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/tests/KeptWorldWindows.h"
#include "modules/map/GUIMap.h"
#include "records/AreaLink.h"
#include "records/Settings.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/TestAtlas.h"
#include "tests/support/world/StaticStoreFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {

class MapTest : public DirectorTestContext, protected StoredTables {
protected:
    void SetUp() override {
        DirectorTestContext::SetUp();
        loadTestAtlas();
        CommandSender::setSendSink([this](const core::Amf& command, bool) {
            sent.push_back(command.get("cmd").toString());
            return 1;
        });
        storeSettings(3, 0);
        // The windows named first are those the map's cases open or read: each case makes them anew.
        KeptWorldWindows::start(
            "Map",
            {"GUIMap", "GUIProfAlt", "GUIShipInfo", "Modules::Statue::Window", "Gui::Professions::Window",
             "Modules::Collections::Window", "Gui::Reputations::Window", "GUIChest", "GUITeleportDialog"},
            {"GUIPersWindow", "GUIFightWidgets", "GUIGiftsWindow", "GUIPartyLootDialog",
             "GUILootDistribution"});
        gui = std::make_shared<MainGUI>();
        gui->rebuildRegistry();
        gui->refreshHud();
        world->setMainGUI(gui);
        map = gui->getMap();
        user().m_areaId = 1;
        user().m_level = 5;
    }
    void TearDown() override {
        if (map && map->isOpen()) map->close();
        map.reset();
        world->setMainGUI(nullptr);
        gui.reset();
        KeptWorldWindows::stop("Map");
        Model::getInstance()->flush();
        resetStoredTables();
        UserVO::Data& d = user();
        d.m_areaId = 0;
        d.m_level = 0;
        d.m_mapSettings.clear();
        d.m_tasks.clear();
        d.m_calendar.clear();
        d.m_houses.clear();
        d.m_bag.clear();
        d.m_clan.clear();
        d.m_party = PartyVO();
        d.m_activeFarmProf = 0;
        CommandSender::setSendSink(nullptr);
        DirectorTestContext::TearDown();
    }

    UserVO::Data& user() { return world->getUserVO()->getData(); }

    void storeSettings(int seaMapId, int clanHallAreaId, int minLevelCatacomb = 3) {
        store(&World::setSettings, Settings(object({{"mainMapId", 1}, {"minLevelCatacomb", minLevelCatacomb}})));
        store(&World::setSeaportSettings, SeaportSettings(object({{"mapId", seaMapId}})));
        store(&World::setClanSettings, ClanSettings(object({{"clanHallAreaTplId", clanHallAreaId}})));
    }

    /// A map record; its pictures are "<id>_bg.png" and "<id>_fg.png" unless empty.
    static Map mapRecord(int id, int order, bool isPublic, bool single = false, bool catacomb = false,
                         bool pictures = true) {
        const std::string stem = "test/map" + std::to_string(id);
        return Map(object({{"id", id},
                           {"title", "Карта " + std::to_string(id)},
                           {"mapBg", pictures ? stem + "_bg.png" : ""},
                           {"mapFg", pictures ? stem + "_fg.png" : ""},
                           {"tabIcon", stem + "_tab.png"},
                           {"publicMap", isPublic},
                           {"singleMap", single},
                           {"order", order},
                           {"isCatacomb", catacomb}}));
    }
    void storeMaps(std::vector<Map> maps) {
        AmfLongMap<Map> table;
        for (Map& m : maps) table[m.m_fields.getInt(0)] = std::move(m);
        store(&World::setMaps, std::move(table));
    }
    struct AreaRow {
        int id;
        int mapId;
        double x, y;
    };
    void storeAreas(std::initializer_list<AreaRow> rows) {
        AmfLongMap<Area> table;
        for (const AreaRow& row : rows)
            table[row.id] = Area(object({{"id", row.id},
                                         {"mapId", row.mapId},
                                         {"mapPosX", row.x},
                                         {"mapPosY", row.y},
                                         {"mapTitle", "Место " + std::to_string(row.id)},
                                         {"mapTitleOffsetY", 0.0}}));
        store(&World::setAreas, std::move(table));
    }

    /// A solid picture of the size cached under the path, so that a sprite shows it at once.
    static void cachePicture(const std::string& path, int width, int height, unsigned char r = 90,
                             unsigned char g = 120, unsigned char b = 60) {
        std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4, 255);
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = r;
            rgba[i + 1] = g;
            rgba[i + 2] = b;
        }
        auto image = std::make_shared<cocos2d::CCImage>();
        image->initWithImageData(rgba.data(), static_cast<int>(rgba.size()), cocos2d::CCImage::RawRGBA, width,
                                 height);
        Image::createTextureFromImage(image, path);
    }
    /// Both pictures of the map, of the size.
    static void cacheMapPictures(int mapId, int width, int height) {
        const std::string stem = "test/map" + std::to_string(mapId);
        cachePicture(stem + "_bg.png", width, height);
        cachePicture(stem + "_fg.png", width, height);
    }

    /// Gives the viewport the size (the pages column stays beside it) and opens the map.
    void openMap(int viewportWidth = 0, int viewportHeight = 0) {
        map->open();
        if (viewportWidth > 0) {
            map->getViewport()->setSize(viewportWidth, viewportHeight);
            // Read the shown map's pictures again at that size.
            if (map->getShownMap()) map->showMap(map->getShownMap()->getInt(0));
        }
    }

    /// The open popups of the main screen.
    std::vector<Gui::Popup*> openPopups() {
        std::vector<Gui::Popup*> out;
        auto manager = gui->getPopupManager();
        if (!manager) return out;
        for (const auto& child : manager->getChildren())
            if (auto* popup = dynamic_cast<Gui::Popup*>(child.get()))
                if (popup->isOpen()) out.push_back(popup);
        return out;
    }

    /// One marker list as JSON: kind, tag, position, visibility.
    static std::string dump(const char* kind, const GUIMap::Layer& layer) {
        std::ostringstream out;
        out << "[";
        bool first = true;
        for (const auto& marker : layer) {
            out << (first ? "" : ",") << "{\"kind\":\"" << kind << "\",\"tag\":" << marker->getTag()
                << ",\"x\":" << marker->getX() << ",\"y\":" << marker->getY()
                << ",\"visible\":" << (marker->isVisible() ? "true" : "false") << "}";
            first = false;
        }
        out << "]";
        return out.str();
    }
    static std::vector<int> tags(const GUIMap::Layer& layer) {
        std::vector<int> out;
        for (const auto& marker : layer) out.push_back(marker->getTag());
        return out;
    }
    static std::vector<int> tabTags(const GUIMap& map);

    World* const world = World::getInstance();
    std::shared_ptr<MainGUI> gui;
    std::shared_ptr<GUIMap> map;
    std::vector<std::string> sent;
};

}  // namespace qm::test
