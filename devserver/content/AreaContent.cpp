// The locations: their records, links and buttons, bots and pictures on them, the yard and the
// mill, the port and the sea battles, and the world map.

#include "devserver/content/WorldTables.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/AreaObjectFacts.h"
#include "devserver/content/ArenaContent.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/content/DockFacts.h"
#include "devserver/content/EnchantFacts.h"
#include "devserver/content/EventFacts.h"
#include "devserver/content/HealFacts.h"
#include "devserver/content/HouseFacts.h"
#include "devserver/content/LocationScreenContent.h"
#include "devserver/content/MiniGameFacts.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/SubAreaFacts.h"
#include "devserver/content/TutorialFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/swf/AreaMovies.h"
#include "devserver/content/swf/ObjectMovies.h"

namespace qm::devcontent::tables {

namespace {

const char* const kAreaTitles[] = {"Туманная гавань", "Пепельный лес", "Северный тракт", "Озёрный скит"};

// Every area button of the generated locations has the button type "DarkGreen": its caption is
// drawn in the gradient font's yellow, which reads on that dark face (the default light green
// face carries the dark "title" captions of the text buttons).

/// The button block of a ring link: the link to the next location on the left of the picture,
/// the one back on the right, both in the lower part and apart from the region of the first
/// location.
std::string ringButtonData(int linkId) {
    const int x = linkId % 2 == 1 ? 80 : 700;
    return "{type: button, buttonType: DarkGreen, x: " + std::to_string(x) + ", y: 400}";
}

/// The links bar's grouping: ring and cross links are ways to locations, the NPCs' links "npc",
/// the store "store".
const char* linkGroup(int linkId, int areaCount) {
    if (linkId == storeLinkId(areaCount)) return "store";
    if (areaLinkNpcId(linkId, areaCount) != 0) return "npc";
    return "location";
}

/// The direction icon of a way: the ring runs right and left, up and down; the two links that
/// close the ring are portals, the tiring way a zoom.
const char* linkLocIcon(int linkId, int areaCount) {
    if (linkId == 2 * areaCount - 1 || linkId == 2 * areaCount) return "portal";
    if (linkId <= 2 * areaCount) {
        static const char* const kIcons[] = {"r", "l", "t", "b"};
        return kIcons[(linkId - 1) % 4];
    }
    if (linkId == crossLinkId(areaCount)) return "t";
    if (linkId == tiringLinkId(areaCount)) return "zoom";
    return nullptr;
}

/// The "order" of a link: the two ways of one ring step share it (they differ by direction), the
/// cross link shares the first step's.
int linkListOrder(int linkId, int areaCount) {
    if (linkId <= 2 * areaCount) return (linkId + 1) / 2;
    if (linkId == crossLinkId(areaCount)) return 1;
    return linkId;
}

const char* const kStoreLinkTitle = "Лавка";

/// The kind (1 or 2) whose world-map location this is; 0 for every other location.
int kindOfMapArea(int areaId) {
    for (int kind = 1; kind <= 2; ++kind)
        if (kindMapArea(kind) == areaId) return kind;
    return 0;
}

static_assert(kAreaObjects[4].id == kQuestSignObjectId, "the quest sign is one of the location pictures");
static_assert(kFarmPictureId > static_cast<int>(std::size(kAreaObjects)), "the farm picture has its own id");

/// An SWF object block of a description, standing at the place of the picture.
std::string swfObjectBlock(int areaObjectId, const Placement& at, const std::string& extra = "") {
    return "{type: swf, src: " + std::to_string(areaObjectId) + ", x: " + std::to_string(at.x) +
           ", y: " + std::to_string(at.y) + ", label: idle" + extra + "}";
}

/// A standing bot of a template, facing bottom-left.
std::string standingBotBlock(int botTplId, const Placement& at) {
    return "{type: bot, src: " + std::to_string(botTplId) + ", x: " + std::to_string(at.x) +
           ", y: " + std::to_string(at.y) + ", sector: bl, level: 2}";
}

/// The first location's yard and its links, the items link, the free walk and the mill: the
/// record of such a link (its walk from yardAndMillLinkFacts), with its button block.
void fillYardAndMillLink(Amf& link, int linkId, int areaCount) {
    if (linkId == yardLinkId(areaCount)) {
        link["title"] = std::string("Во двор");
        link["subAreaId"] = kYardSubAreaId;
        link["clientData"] = std::string("{type: button, buttonType: DarkGreen, x: 680, y: 470}");
    } else if (linkId == yardKeeperLinkId(areaCount)) {
        // Inside the yard (its objects' layer), in the yard picture's pixels.
        link["title"] = std::string("Смотритель двора");
        link["clientData"] =
            "{type: button, buttonType: DarkGreen, x: 40, y: 200, sub: " + std::to_string(kYardSubAreaId) +
            "}";
    } else if (linkId == areaItemsLinkId(areaCount)) {
        link["title"] = std::string("Предметы на земле");
        link["clientData"] =
            std::string("{type: button, buttonType: DarkGreen, x: 80, y: 40, component: areaItems}");
    } else if (linkId == freeWalkLinkId(areaCount)) {
        link["title"] = std::string("Тропинка: Пепельный лес");
        link["clientData"] = std::string("{type: button, buttonType: DarkGreen, x: 260, y: 40}");
    } else if (linkId == millLinkId(areaCount)) {
        link["title"] = std::string("Путь: ") + kMillTitle;
        link["locIcon"] = std::string("r");
        link["clientData"] = std::string("{type: button, buttonType: DarkGreen, x: 80, y: 470}");
    } else if (linkId == millBackLinkId(areaCount)) {
        link["title"] = std::string("Путь: Туманная гавань");
        link["locIcon"] = std::string("l");
        link["clientData"] = std::string("{type: button, buttonType: DarkGreen, x: 700, y: 400}");
    }
}

/// The first location's house links, each with its button, opening the house's chest; the paid
/// way of a bought room, without a button of its own (the room's panel offers it).
void fillHouseLink(Amf& link, int linkId, int areaCount) {
    if (const int houseId = linkHouseId(linkId, areaCount)) {
        const HouseFacts* house = houseFacts(houseId);
        link["title"] = std::string(house ? house->title : "");
        link["houseId"] = houseId;
        link["clanChest"] = house && house->clan;
        // A row below the region of the way north that the location's picture draws above it.
        link["clientData"] = "{type: button, buttonType: DarkGreen, x: " + std::to_string(260 + 170 * (houseId - 1)) +
                             ", y: 318}";
    } else if (linkId == boughtRoomLinkId(areaCount)) {
        link["title"] = std::string("Тайный ход: Пепельный лес");
        link["areaObjBtnTitle"] = std::string("Тайный ход");
        link["areObjAlt"] = std::string("Ход из комнаты прямо в Пепельный лес");
    }
}

/// The title of a written location.
std::string areaTitle(const Amf& areas, int id) {
    return areas.get(std::to_string(id)).get("title").toString();
}

}  // namespace

/// The yard, the mill with its preloader, the boost item of the backpack and its setting.
void buildYardAndMill(std::map<std::string, Amf>& t, const Records& r, int areaCount) {
    put(t["subareas"], kYardSubAreaId,
        r.make("subareas", {{"id", kYardSubAreaId},
                            {"title", kYardTitle},
                            {"areaId", kStartAreaId},
                            {"size", std::to_string(kYardWidth) + "," + std::to_string(kYardHeight)},
                            {"description", "Тихий двор за складами гавани."},
                            {"areaBack", kYardMoviePath}}));
    Amf captions = object();
    for (int i = 0; i < static_cast<int>(std::size(kPreloaderCaptions)); ++i)
        captions[std::to_string(i)] = kPreloaderCaptions[i];
    put(t["areaPreloaders"], kMillPreloaderId,
        r.make("areaPreloaders", {{"swf", kPreloaderMoviePath},
                                  {"captions", captions},
                                  {"posX", 0},
                                  {"posY", 0},
                                  {"textPosX", 50},
                                  {"textPosY", 50},
                                  {"buttonPosX", 600},
                                  {"buttonPosY", 400},
                                  {"duration", 0.0}}));
    putSideArea(t, r,
                SideAreaRow()
                    .setId(millAreaId(areaCount))
                    .setTitle(kMillTitle)
                    .setMapId(1)
                    .setMapPosX(0.0)
                    .setMapPosY(0.0)
                    .setMapTitled(false)
                    .setFront("")
                    .setPreloader(kMillPreloaderId));

    put(t["itemTpls"], kBagBoostItemTpl,
        simpleItemTemplate(kBagBoostItemTpl, kSackKindId, "Походный мешок",
                           "Рюкзак вмещает на 30 предметов больше в течение часа.",
                           {{"weight", 0},
                            {"tradable", false},
                            {"usable", true},
                            {"stacked", true},
                            {"realPrice", kBagBoostPrice}}));
    t["settings"]["bagBoostItemTplId"] =
        r.make("settings", {{"bagBoostItemTplId", kBagBoostItemTpl}}).get("bagBoostItemTplId");
}

/// The port "Гавань": a location of its own movies on the main map, no bots.
void buildPort(std::map<std::string, Amf>& t, const Records& r, int areaCount) {
    putSideArea(t, r,
                SideAreaRow()
                    .setId(portAreaId(areaCount))
                    .setTitle(kPortAreaTitle)
                    .setMapId(1)
                    .setMapPosX(0.0)
                    .setMapPosY(0.0)
                    .setMapTitled(false)
                    .setFront("")
                    .setPreloader(0));
}

/// The sea battle location (movies of its own, no links, no bots) and the ship templates with the
/// battle's movies.
void buildSeaBattle(std::map<std::string, Amf>& t, const Records& r, int areaCount) {
    // The sea battle and the fire raid share the front movie; each has its own back movie.
    const std::pair<int, const char*> seaAreas[] = {{seaBattleAreaId(areaCount), kSeaBattleAreaTitle},
                                                    {seaRaidAreaId(areaCount), kSeaRaidAreaTitle}};
    for (const auto& [id, title] : seaAreas)
        putSideArea(t, r,
                    SideAreaRow()
                        .setId(id)
                        .setTitle(title)
                        .setMapId(kSeaAreaMapPoint.mapId)
                        .setMapPosX(0.0)
                        .setMapPosY(0.0)
                        .setMapTitled(false)
                        .setFront(kSeaBattleFrontMoviePath)
                        .setPreloader(0));
    int order = 1;
    for (const ShipTplFacts& ship : kShipTpls)
        put(t["shipTpls"], ship.id,
            r.make("shipTpls", {{"id", ship.id},
                                {"title", ship.title},
                                {"order", order++},
                                {"seafightPlayerShip", ship.playerShip},
                                {"seafightEnemyShip", ship.enemyShip},
                                {"seafightWheel", kSeaWheelMovie},
                                {"seafightWheelPositionX", kSeaWheelPositionX},
                                {"seafightWheelPositionY", kSeaWheelPositionY}}));
}

void buildAreasAndLinks(Tables& t, const Records& r, const WorldSize& w) {
    const int areaCount = w.areaCount;
    Amf& areas = t["areas"];
    for (int id = 1; id <= areaCount; ++id) {
        const std::string title =
            id <= 4 ? kAreaTitles[id - 1] : std::string(kAreaTitles[id % 4]) + " " + std::to_string(id);
        put(areas, id,
            r.make("areas", {{"id", id},
                             {"title", title},
                             {"mapId", mapPointOf(id, areaCount).mapId},
                             {"kind", kindOfMapArea(id)},
                             {"mapPosX", mapPointOf(id, areaCount).x},
                             {"mapPosY", mapPointOf(id, areaCount).y},
                             {"mapTitle", title},
                             {"mapTitleOffsetY", kMapTitleOffsetY},
                             {"subAreaId", ""},
                             {"areaBack", areaBackMoviePath(id)},
                             {"areaFrontSwf", areaFrontMoviePath(id)}}));
    }
    // No player attacks in the second location.
    if (areaCount >= kNoAssaultsAreaId) areas[std::to_string(kNoAssaultsAreaId)]["noAssaults"] = true;
    // The main location screen: the map clip "main" of every front movie, the sounds, and per
    // location of the first four an overlay, a camera focus, the fog and the flashlight.
    for (int id = 1; id <= areaCount; ++id) {
        Amf& area = areas[std::to_string(id)];
        area["subAreaId"] = "main";
        area["soundIntroDesktop"] = kAreaIntroSound;
        area["soundAmbientDesktop"] = areaAmbientSound(id);
        if (id == kStartAreaId) area["fightMusicDesktop"] = kFirstAreaFightMusic;
        if (id == 1)
            area["clientData"] =
                "{type: swf, src: " + std::to_string(kAreaOverlayObjectId) + ", x: 0, y: 0, label: idle}";
        if (id == 2) area["clientData"] = "{type: focus, focusPointX: 700, focusPointY: 300}";
        area["pictureMapMobile"] = areaPicturePath(id);
        const std::string arenaPath = arenaArchivePath(id);
        if (!arenaPath.empty()) area["arenaAndroid"] = arenaPath;
        if (id == 3) area["morok"] = true;
        if (id == 4) {
            area["flashlight"] = true;
            area["hideFlag"] = true;
        }
    }
    put(t["areaObjects"], kAreaOverlayObjectId,
        r.make("areaObjects", {{"swf", kAreaOverlayMoviePath}, {"title", "Туман над гаванью"}}));
    // Locations in a ring, linked both ways; then the NPCs of the first location; then one link
    // from the first location across the ring. The moves come from the facts the double shares.
    Amf& links = t["areaLinks"];
    for (int linkId = 1; linkId <= areaLinkCount(areaCount); ++linkId) {
        const AreaLinkFacts facts = areaLinkFacts(linkId, areaCount);
        if (facts.id == 0) continue;
        Amf link = plain({{"id", linkId},
                          {"order", linkListOrder(linkId, areaCount)},
                          {"fromId", facts.fromId},
                          {"toId", facts.toId},
                          {"cost", facts.cost},
                          {"agilAmount", facts.agilAmount},
                          {"kind", 0}});
        link["group"] = std::string(linkGroup(linkId, areaCount));
        if (const char* icon = linkLocIcon(linkId, areaCount))
            link["locIcon"] = std::string(icon);
        else if (std::string(linkGroup(linkId, areaCount)) == "location")
            link["locIcon"] = std::string("zoom");  // a way into a place of the location has a picture too
        if (yardAndMillLinkFacts(linkId, areaCount).id != 0) {
            fillYardAndMillLink(link, linkId, areaCount);
        } else if (houseLinkFacts(linkId, areaCount).id != 0) {
            fillHouseLink(link, linkId, areaCount);
        } else if (linkId == merchantLinkId(areaCount)) {
            link["npcId"] = kMerchantNpcId;
            link["title"] = kNpcs[static_cast<std::size_t>(kMerchantNpcId - 1)].title;
            link["clientData"] = standingBotBlock(kNpcBotTpl, kMerchantPlace);
        } else if (linkId == seaBattleLinkId(areaCount)) {
            link["title"] = std::string(kSeaBattleAreaTitle);
            link["clientData"] = std::string("{type: button, buttonType: DarkGreen, x: 860, y: 470}");
        } else if (linkId == seaRaidLinkId(areaCount)) {
            link["title"] = std::string(kSeaRaidAreaTitle);
            link["clientData"] = std::string("{type: button, buttonType: DarkGreen, x: 860, y: 130}");
        } else if (linkId == portLinkId(areaCount)) {
            link["title"] = std::string("Путь: ") + kPortAreaTitle;
            link["clientData"] = std::string("{type: button, buttonType: DarkGreen, x: 470, y: 40}");
        } else if (linkId == portBackLinkId(areaCount)) {
            link["title"] = std::string("Путь: Туманная гавань");
            link["clientData"] = std::string("{type: button, buttonType: DarkGreen, x: 700, y: 400}");
        } else if (linkId == clanExchangerLinkId(areaCount)) {
            link["title"] = std::string(kClanExchangerLinkTitle);
            link["clientData"] =
                std::string("{type: button, buttonType: DarkGreen, x: 860, y: 300, module: clanexchanger}");
        } else if (linkId == miniGameLinkId(areaCount)) {
            link["title"] = std::string(kGardenMiniGameTitle);
            link["miniGameId"] = kGardenMiniGameId;
            link["clientData"] = "{type: button, buttonType: DarkGreen, x: " + std::to_string(kGardenButtonX) +
                                 ", y: " + std::to_string(kGardenButtonY) + "}";
        } else if (linkId == diceTableLinkId(areaCount)) {
            link["title"] = std::string(kDiceTableLinkTitle);
            link["clientData"] = "{type: button, buttonType: DarkGreen, x: " + std::to_string(kDiceButtonX) +
                                 ", y: " + std::to_string(kDiceButtonY) + "}";
        } else if (linkId == dressRoomLinkId(areaCount)) {
            link["title"] = std::string(kDressRoomLinkTitle);
            link["clientData"] = "{type: button, buttonType: DarkGreen, x: " + std::to_string(kDressRoomButtonX) +
                                 ", y: " + std::to_string(kDressRoomButtonY) + ", module: dressroom}";
        } else if (linkId == seaDockLinkId(areaCount)) {
            // Clear of the port's way back (700, 400).
            link["title"] = std::string("Верфь");
            link["clientData"] = std::string("{type: button, buttonType: DarkGreen, x: 300, y: 400, module: seadock}");
        } else if (linkId == classSelectionLinkId(areaCount)) {
            link["title"] = std::string(kClassSelectionLinkTitle);
            link["clientData"] = "{type: button, buttonType: DarkGreen, x: " + std::to_string(kClassSelectionButtonX) +
                                 ", y: " + std::to_string(kClassSelectionButtonY) + ", module: selectclass}";
        } else if (linkId == storeLinkId(areaCount)) {
            link["title"] = std::string(kStoreLinkTitle);
            link["clientData"] = std::string("{type: button, buttonType: DarkGreen, x: 860, y: 40}");
        } else if (linkId <= 2 * areaCount) {
            link["title"] = std::string("Путь: ") + areaTitle(areas, facts.toId);
            // The way to the next location also has its portal.
            link["clientData"] =
                ringButtonData(linkId) +
                (linkId % 2 == 1 ? swfObjectBlock(kPortalObjectId, kPortalPlace) : std::string());
        } else if (linkId >= capitalLinkId(areaCount) && linkId <= capitalFiguresLinkId(areaCount)) {
            // The ancient capital's links: buildCapital gives them their titles and objects.
        } else if (facts.toId == 0) {
            const int npc = linkId - 2 * areaCount;
            link["npcId"] = npc;
            link["title"] = kNpcs[static_cast<std::size_t>(npc - 1)].title;
            // The NPC stands as a bot; beside it the rug under the bots, the house and a sign.
            std::string data = standingBotBlock(kNpcBotTpl, kNpcBotPlaces[npc - 1]);
            if (npc == kRugNpc) data += swfObjectBlock(kRugObjectId, kRugPlace, ", underBots: 1");
            if (npc == 2) data += swfObjectBlock(kHouseObjectId, kHousePlace);
            if (npc == 3) data += swfObjectBlock(kSignObjectId, kSignPlaces[0]);
            link["clientData"] = data;
        } else if (linkId == tiringLinkId(areaCount)) {
            link["title"] = std::string("Тропа: ") + areaTitle(areas, facts.toId);
            link["clientData"] = std::string("{type: button, buttonType: DarkGreen, x: 680, y: 40}");
        } else {
            link["title"] = std::string("Путь: ") + areaTitle(areas, facts.toId);
            link["clientData"] = "{type: map, src: 1}" + swfObjectBlock(kSignObjectId, kSignPlaces[1]);
        }
        put(links, linkId, link);
    }
}

void buildAreaPictures(Tables& t, const Records& r, const WorldSize& w) {
    const int areaCount = w.areaCount;
    Amf& areas = t["areas"];
    Amf& links = t["areaLinks"];
    Amf& areaBots = t["areaBots"];
    // The zone files of the locations and their roaming bots (the double hands the same bots
    // out); the quest marks of the links: the "questStatus" values, the quest NPC's sign, and
    // the first quest's goal pointing at that NPC's link.
    for (int id = 1; id <= std::min(areaCount, kAreaCount); ++id)
        areas[std::to_string(id)]["zones"] = r.make("areas", {{"zones", zoneFilePath(id)}}).get("zones");
    for (const RoamingBotFacts& bot : kRoamingBots)
        put(areaBots, bot.id,
            r.make("areaBots", {{"id", bot.id},
                                {"areaId", bot.areaId},
                                {"botTplId", bot.botTplId},
                                {"cloneCnt", 1},
                                {"zone", bot.zone},
                                {"clientData", ""}}));
    {
        Amf& questLink = links[std::to_string(2 * areaCount + kQuestNpcId)];
        // The quest NPC's sign, in the lower middle of the picture.
        questLink["clientData"] =
            questLink.get("clientData").toString() + swfObjectBlock(kQuestSignObjectId, Placement{400, 390});
    }
    // The first location's two ways that ask before the walk, with their buttons (below the
    // roaming zones, above the ring's buttons, apart from the NPCs and the farm points): one shows
    // the quest NPC's confirmation window, the other asks with its "confirmText".
    {
        put(t["areaLinkConfirmations"], kLinkConfirmationId,
            r.make("areaLinkConfirmations",
                   {{"npcId", kQuestNpcId},
                    {"description",
                     "Старейшина Велимир хмурится: \"За переправой начинается Пепельный лес. "
                     "Назад дорога долгая, ты уверен, что готов?\""}}));
        Amf& confirmed = links[std::to_string(confirmedLinkId(areaCount))];
        confirmed["title"] = "Переправа: " + areaTitle(t["areas"], kConfirmedLinkToArea);
        confirmed["areaLinkConfirmationId"] = kLinkConfirmationId;
        confirmed["clientData"] = std::string("{type: button, buttonType: DarkGreen, x: 80, y: 360}");
        Amf& asking = links[std::to_string(askingLinkId(areaCount))];
        asking["title"] = "Брод: " + areaTitle(t["areas"], kAskingLinkToArea);
        asking["confirmText"] = std::string("Брод глубок, вода холодна. Перейти на тот берег?");
        asking["clientData"] = std::string("{type: button, buttonType: DarkGreen, x: 650, y: 360}");
    }
    // The location pictures ("swf/objects/<name>.swf").
    for (const AreaObjectFacts& facts : kAreaObjects)
        put(t["areaObjects"], facts.id,
            r.make("areaObjects",
                   {{"swf", areaObjectMoviePath(facts.name)}, {"title", std::string(facts.name)}}));

    // The icon and the assault of the fights the double lists on its locations (their monsters
    // are generated bots).
    put(t["fightIcons"], kFightIconId, r.make("fightIcons", {{"urlMobile", kFightIconPath}}));
    for (const AssaultFacts& assault : kAssaults)
        put(t["assaults"], assault.id,
            r.make("assaults", {{"id", assault.id},
                                {"itemTplId", assault.itemTplId},
                                {"order", assault.order},
                                {"title", std::string(assault.title)}}));
    // The two assault items of their own (the first assault's is the kit's potion).
    put(t["itemTpls"], kAmbushItemTpl,
        simpleItemTemplate(kAmbushItemTpl, kScrollKindId, "Свиток засады", "Позволяет напасть из засады.",
                           {{"level", kAmbushItemLevel}, {"stacked", true}, {"price", 40}}));
    put(t["itemTpls"], kBackstabItemTpl,
        simpleItemTemplate(kBackstabItemTpl, kDaggerKindId, "Кинжал в спину", "Позволяет напасть со спины.",
                           {{"stacked", true}, {"price", kBackstabItemPrice}}));
}

/// The world map: the maps, the catacomb level, the sea map, the houses, the instance
/// entrances and the chat pictures shown on the map.
void buildWorldMap(std::map<std::string, Amf>& t, const Records& r) {
    for (const MapFacts& map : kMaps)
        put(t["maps"], map.id,
            r.make("maps", {{"id", map.id},
                            {"title", map.title},
                            {"width", map.width},
                            {"height", map.height},
                            {"mapBg", mapBackPath(map.id)},
                            {"mapFg", mapFrontPath(map.id)},
                            {"tabIcon", mapTabIconPath(map.id)},
                            {"publicMap", map.isPublic},
                            {"singleMap", false},
                            {"order", map.order},
                            {"isCatacomb", map.isCatacomb}}));
    {
        const Amf catacombs = r.make("settings", {{"minLevelCatacomb", kMinLevelCatacomb}});
        addMembers(t["settings"], catacombs);
        const Amf sea = r.make("seaportSettings", {{"mapId", kSeaportMapId}});
        addMembers(t["seaportSettings"], sea);
    }
    for (const HouseFacts& house : kHouses) {
        Amf record = r.make("houses", {{"id", house.id},
                                       {"title", house.title},
                                       {"areaId", house.areaId},
                                       {"chest", house.chest},
                                       {"chestSize", house.chestSize},
                                       {"clan", house.clan},
                                       {"availableAlways", house.availableAlways},
                                       {"rentPeriod", house.rentPeriod},
                                       {"rentPrice", house.rentPrice},
                                       {"rentMoneyType", house.rentInReal ? 2 : 1},
                                       {"buyPrice", house.buyPrice},
                                       {"chestDescription", house.description},
                                       {"linkShownInBoughtRoom", roomShownLinkId(house.id)}});
        Amf kinds(core::AmfKind::Array);
        if (house.kindId != 0) kinds["0"] = house.kindId;
        record["itemKinds"] = kinds;
        put(t["houses"], house.id, record);
    }
    for (int id : kInstanceTplIds)
        put(t["instanceTpls"], id,
            r.make("instanceTpls", {{"id", id}, {"enterLocationMap", kInstanceEntranceAreaId}}));
    // The instances' titles, levels, bosses and own locations; map 1's sea routes on the ring links.
    for (const InstanceFacts& instance : kInstances) {
        Amf& tpl = t["instanceTpls"][std::to_string(instance.id)];
        tpl["title"] = std::string(instance.title);
        tpl["minLevel"] = instance.minLevel;
        Amf& bosses = tpl["instanceBoss"];
        bosses = Amf(AmfKind::Array);
        for (int b = 0; b < instance.bossCount; ++b) bosses[std::to_string(instance.bosses[b])] = 1;
        if (t["areas"].find(std::to_string(instance.areaId)))
            t["areas"][std::to_string(instance.areaId)]["instanceTplId"] = instance.id;
    }
    t["maps"][std::to_string(kMainMapId)]["seaRoutesJson"] = seaRoutesJson();
    {
        Amf states(AmfKind::Array);
        for (const ShipStateFacts& state : kShipStates) states[state.name] = state.value;
        t["seaportSettings"]["shipStates"] = states;
    }
    for (int linkId = 1; linkId <= 4; ++linkId) {
        const char* route = seaRouteOfLink(linkId);
        if (!route || !t["areaLinks"].find(std::to_string(linkId))) continue;
        Amf& link = t["areaLinks"][std::to_string(linkId)];
        link["shipRoute"] = std::string(route);
        link["reverseRoute"] = linkId % 2 == 0;
    }
    // The statue of the first location and its view.
    put(t["statues"], kStatueId,
        r.make("statues", {{"id", kStatueId}, {"areaId", kStatueAreaId}, {"description", std::string(kStatueDescription)}}));
    put(t["statueViews"], kStatueViewId,
        r.make("statueViews", {{"id", kStatueViewId},
                               {"statueId", kStatueId},
                               {"clientData", swfObjectBlock(kSignObjectId, kStatuePlace)},
                               {"picture", statuePicturePath()}}));
    t["chatPictures"]["mapFlag"] = r.make("chatPictures", {{"code", "mapFlag"},
                                                           {"urlMobile", mapPicturePath(1)},
                                                           {"userCondition", plain({{"func", "cond.ctrue"}})},
                                                           {"clientData", "{mapId: 1, x: 120, y: 80}"}});
    t["chatPictures"]["clanWarBanner"] = r.make(
        "chatPictures", {{"code", "clanWarBanner"}, {"urlMobile", mapPicturePath(2)}, {"clientData", "clanWar: 1"}});
    // The game events of the calendar (plain records).
    for (const EventGroupFacts& group : kEventGroups)
        put(t["eventGroups"], group.id,
            plain({{"id", group.id},
                   {"title", group.title},
                   {"minLevel", group.minLevel},
                   {"maxLevel", group.maxLevel},
                   {"infoUrl", group.infoUrl}}));
    // The catacomb of the catacomb event, its pictures, and the battleground tables the capture-
    // the-flag status reads (no battleground is generated yet).
    put(t["catacombMaps"], kCatacombGridId,
        r.make("catacombMaps", {{"id", kCatacombGridId},
                                {"mapAttribute", 0},
                                {"width", kCatacombWidth},
                                {"height", kCatacombHeight},
                                {"mapStamp", catacombStamp()},
                                {"eventId", kCatacombEventId}}));
    for (const CatacombImageFacts& image : kCatacombImages)
        t["catacombImages"][image.code] =
            r.make("catacombImages", {{"code", image.code}, {"picture", catacombImagePath(image.code)}});
    put(t["bgPhases"], 1,
        r.make("bgPhases", {{"id", 1}, {"title", "Захват флага"}, {"attr", ""}, {"panelType", "ancientCapitalPanel"}}));
    put(t["bgRoles"], 1, r.make("bgRoles", {{"id", 1}, {"title", "Знаменосец"}, {"order", 1}, {"icon", ""}}));
    // The sea battle: its settings, templates, shells, crew roles, phases and battleground.
    t["seaFightSettings"] = r.make("seaFightSettings", {{"roundDuration", kSeaRoundSeconds},
                                                        {"roundCount", kSeaRoundCount},
                                                        {"shipMaxHp", kSeaShipMaxHp},
                                                        {"shipTplId", kSeaDefaultShipTplId}});
    for (int tplId : {kSeaPracticeTplId, kSeaRealShellsTplId}) {
        Amf ammoIds(core::AmfKind::Array);
        for (const SeaAmmoFacts& ammo : kSeaAmmo) ammoIds.append(Amf(ammo.id));
        Amf tpl = r.make("seaFightTpls", {{"roundDuration", kSeaRoundSeconds},
                                          {"firstRoundDuration", kSeaFirstRoundSeconds},
                                          {"roundCount", kSeaRoundCount},
                                          {"trueAmmo", tplId == kSeaRealShellsTplId},
                                          {"defaultAmmo", kSeaDefaultAmmoId}});
        tpl["ammoTplIds"] = ammoIds;
        put(t["seaFightTpls"], tplId, std::move(tpl));
    }
    for (const SeaAmmoFacts& ammo : kSeaAmmo) {
        Amf record = r.make("seaFightAmmo", {{"id", ammo.id},
                                             {"title", ammo.title},
                                             {"order", ammo.order},
                                             {"picture", ammo.picture},
                                             {"description", ammo.description},
                                             {"dmg", ammo.dmg},
                                             {"holeCnt", ammo.holeCnt},
                                             {"holeStrength", ammo.holeStrength}});
        if (ammo.itemTplId != 0) record["itemTplId"] = ammo.itemTplId;
        put(t["seaFightAmmo"], ammo.id, std::move(record));
        // A real shell is a bag item of its own template: stacked, weightless, not for sale.
        if (ammo.itemTplId != 0)
            put(t["itemTpls"], ammo.itemTplId,
                simpleItemTemplate(ammo.itemTplId, kShellKindId, ammo.title, ammo.description,
                                   {{"weight", 0}, {"tradable", false}, {"stacked", true}}));
    }
    put(t["bgTpls"], kSeaBgTplId,
        r.make("bgTpls", {{"id", kSeaBgTplId},
                          {"title", kSeaBgTitle},
                          {"winnerResultIcon", kSeaWinnerResultIcon},
                          {"defeatResultIcon", kSeaDefeatResultIcon}}));
    t["attrs"][kSeaScoreAttr] = r.make(
        "attrs", {{"title", "Очки морского боя"}, {"icon", kSeaScoreIcon}, {"code", kSeaScoreAttr}, {"visibility", false}});
    for (const SeaRoleFacts& role : kSeaRoles)
        put(t["bgRoles"], role.id,
            r.make("bgRoles", {{"id", role.id}, {"title", role.title}, {"order", role.id - kSeaCaptainRoleId + 2},
                               {"icon", role.icon}}));
    put(t["bgPhases"], kSeaWaitingPhaseId,
        r.make("bgPhases", {{"id", kSeaWaitingPhaseId}, {"title", "Сбор команды"}, {"attr", kSeaScoreAttr},
                            {"panelType", "seaFightPanel"}}));
    put(t["bgPhases"], kSeaBattlePhaseId,
        r.make("bgPhases", {{"id", kSeaBattlePhaseId}, {"title", kSeaBgTitle}, {"attr", kSeaScoreAttr},
                            {"panelType", ""}}));
    // The hunter's mark, the one template of its kind, and the pursuit help page.
    put(t["itemTpls"], kMarkItemTpl,
        simpleItemTemplate(kMarkItemTpl, kMarkItemKindId, kMarkItemTitle, "Показывает охотнику его добычу.",
                           {{"tradable", false}, {"weight", 0}}));
    t["settings"]["invisMarkItemKind"] =
        r.make("settings", {{"invisMarkItemKind", kMarkItemKindId}}).get("invisMarkItemKind");
    t["urls"]["pursuit"] = r.make("urls", {{"id", 100}, {"code", "pursuit"}, {"title", "Преследование"},
                                           {"url", kPursuitHelpUrl}});
    // The store's fair token (badge 1), its own goods and the picture behind discounted offers.
    for (const StoreGoodFacts& good : kStoreGoods)
        put(t["itemTpls"], good.itemTplId,
            simpleItemTemplate(good.itemTplId, good.kindId, good.title, "Товар ярмарочной лавки.",
                               {{"level", good.level},
                                {"quality", good.quality},
                                {"trend", good.trend},
                                {"recomendedTrend", good.recomendedTrend},
                                {"weight", 1},
                                {"tradable", true},
                                {"stacked", good.stacked},
                                {"price", 10}}));
    // The provisions: used outside a fight and automatically, in the food's auto-use group.
    for (const FoodFacts& food : kFoods) {
        Amf& tpl = t["itemTpls"][std::to_string(food.itemTplId)];
        tpl["description"] = "Провиант: восстанавливает " + std::to_string(food.hp) + " ед. здоровья.";
        tpl["usable"] = true;
        tpl["fightUsable"] = false;
        tpl["autoUseGroupId"] = kFoodAutoUseGroupId;
        tpl["price"] = food.price;
    }
    put(t["itemTpls"], kFairTokenItemTpl,
        simpleItemTemplate(kFairTokenItemTpl, kCoinKindId, kFairTokenTitle,
                           "Ярмарочная монета: ею платят в магазине.",
                           {{"weight", 0}, {"tradable", false}, {"stacked", true}}));
    put(t["badges"], kFairBadgeId,
        r.make("badges", {{"id", kFairBadgeId},
                          {"title", std::string(kFairTokenTitle)},
                          {"itemTplId", kFairTokenItemTpl},
                          {"pictureMobile", std::string(kFairBadgePicture)},
                          {"pictureBigMobile", std::string(kFairBadgeBigPicture)}}));
    t["chatPictures"][kDiscountPictureCode] = r.make(
        "chatPictures", {{"code", std::string(kDiscountPictureCode)}, {"urlMobile", std::string(kDiscountPicturePath)}});
    // The character panel: the header line's pages (relative to the site) and its help tutorial.
    {
        const std::pair<const char*, const char*> pages[] = {{"profile", "Профиль"},      {"dragonsInfo", "Драконы"},
                                                             {"mountsInfo", "Ездовые"},   {"dragonform", "Нефилим"},
                                                             {"giftsInfo", "Подарки"},    {"achiev", "Достижения"}};
        int id = 110;
        for (const auto& [code, title] : pages)
            t["urls"][code] = r.make("urls", {{"id", id++}, {"code", code}, {"title", title},
                                              {"url", std::string("info/") + code + ".html"}});
        Amf bagTutorial = object();
        bagTutorial["title"] = "Сумка";
        bagTutorial["code"] = kBagTutorial;
        bagTutorial["description"] = "Здесь ваше снаряжение и сумка. Нажмите в любом месте, чтобы продолжить.";
        bagTutorial["relativeX"] = 0.5;
        bagTutorial["relativeY"] = 0.5;
        t["clientTutorials"]["bag"] = std::move(bagTutorial);
    }
    // The running events of the events pad with their counters, the hunt's quest, and the clan
    // war's attributes, winning scores, emblems and help page.
    for (const RunningEventFacts& event : kRunningEvents) {
        Amf areas = object();
        areas["0"] = event.areaId;
        put(t["events"], event.id,
            plain({{"id", event.id},
                   {"title", event.title},
                   {"description", event.description},
                   {"infoUrl", event.infoUrl},
                   {"minLevel", event.minLevel},
                   {"maxLevel", event.maxLevel},
                   {"freeAssaults", event.freeAssaults},
                   {"calendarAreas", areas}}));
    }
    for (const EventCounterFacts& counter : kEventCounters)
        put(t["eventCounters"], counter.id,
            r.make("eventCounters", {{"id", counter.id},
                                     {"title", counter.title},
                                     {"eventId", counter.eventId},
                                     {"order", counter.order},
                                     {"type", counter.type},
                                     {"maxValue", counter.maxValue},
                                     {"attr", counter.attr},
                                     {"attr2", counter.attr2},
                                     {"label", counter.label},
                                     {"label2", counter.label2},
                                     {"color", counter.color},
                                     {"color2", counter.color2}}));
    {
        Amf eventIds = object();
        eventIds["0"] = kHuntEventId;
        t["tasks"][std::to_string(kHuntQuestTaskId)]["eventId"] = std::move(eventIds);
    }
    // The fair's errand: its event and the fair's offer; the social network; the
    // desktop's rate-the-game setting stays empty.
    {
        Amf eventIds = object();
        eventIds["0"] = kFairQuestEventId;
        t["tasks"][std::to_string(kFairQuestId)]["eventId"] = std::move(eventIds);
        Amf offers = object();
        offers["0"] = kFairOfferId;
        t["tasks"][std::to_string(kFairQuestId)]["sellItems"] = std::move(offers);
        t["socnets"][kSocnetCode] = r.make("socnets", {{"id", 1},
                                                       {"title", kSocnetTitle},
                                                       {"code", kSocnetCode},
                                                       {"smallPicture", kSocnetSmallPicture},
                                                       {"groupUrl", kSocnetGroupUrl}});
        t["settings"]["iosRateGame"] = "";
    }
    for (const WarAttrFacts& attr : kWarAttrs)
        t["attrs"][attr.code] =
            r.make("attrs", {{"title", attr.title}, {"icon", attr.icon}, {"code", attr.code}, {"visibility", false}});
    // The clan levels' winning scores and the two clans' emblems are written with the clans.
    t["urls"]["clanWar"] =
        r.make("urls", {{"id", 150}, {"code", "clanWar"}, {"title", "Клановые войны"}, {"url", kClanWarUrl}});
    // The menu column's site pages (its "Профиль" is the character panel's).
    t["urls"]["forum"] = r.make("urls", {{"id", 160}, {"code", "forum"}, {"title", "Форум"}, {"url", "forum/index.html"}});
    t["urls"]["ratings"] =
        r.make("urls", {{"id", 161}, {"code", "ratings"}, {"title", "Рейтинги"}, {"url", "ratings/index.html"}});
    // The introduction's tutorial chain, its two refusing records and their tips; the pad's
    // darkening.
    {
        const auto steps = [](const auto& ids) {
            Amf map = object();
            int key = 1;
            for (const char* id : ids) map[std::to_string(key++)] = id;
            return map;
        };
        Amf intro = object();
        intro["title"] = "Чат";
        intro["code"] = kIntroTutorial;
        intro["description"] = "Здесь пишут другие игроки. Нажмите на чат, чтобы продолжить.";
        intro["picture"] = "";
        intro["relativeX"] = 0.5;
        intro["relativeY"] = 0.5;
        intro["showTapText"] = true;
        intro["steps"] = steps(kIntroSteps);
        intro["finishedSteps"] = steps(kIntroFinishedSteps);
        intro["nextTutorialId"] = kIntroBagTutorial;
        intro["moduleParams"] = kIntroModuleParams;
        t["clientTutorials"][kIntroTutorial] = std::move(intro);
        Amf bag = object();
        bag["title"] = "Сумка";
        bag["code"] = kIntroBagTutorial;
        bag["description"] = "Это ваша сумка. Нажмите в любом месте, чтобы закрыть её.";
        bag["relativeX"] = 0.5;
        bag["relativeY"] = 0.5;
        bag["textLeft"] = true;
        bag["textBottom"] = true;
        bag["moduleParams"] = kIntroBagModuleParams;
        bag["steps"] = steps(kIntroBagSteps);
        bag["finishedSteps"] = steps(kIntroBagFinishedSteps);
        t["clientTutorials"][kIntroBagTutorial] = std::move(bag);
        Amf admin = object();
        admin["title"] = "Для администраторов";
        admin["code"] = kIntroAdminTutorial;
        admin["admin"] = true;
        t["clientTutorials"][kIntroAdminTutorial] = std::move(admin);
        Amf high = object();
        high["title"] = "Для опытных";
        high["code"] = kIntroHighTutorial;
        high["minLevel"] = kIntroHighMinLevel;
        t["clientTutorials"][kIntroHighTutorial] = std::move(high);

        Amf tip = object();
        tip["title"] = "Чат";
        tip["code"] = kIntroTip;
        tip["tutorialId"] = kIntroTutorial;
        tip["targetCode"] = kIntroTipTarget;
        tip["order"] = 1;
        tip["targetRelativeX"] = 0.5;
        tip["targetRelativeY"] = 0.5;
        tip["clientData"] = kIntroTipClientData;
        t["clientTutorialTips"][kIntroTip] = std::move(tip);
        Amf arrow = object();
        arrow["title"] = "Стрелка";
        arrow["code"] = kIntroArrowTip;
        arrow["tutorialId"] = kIntroTutorial;
        arrow["order"] = 2;
        arrow["picture"] = kIntroArrowPicture;
        arrow["targetRelativeX"] = 0.5;
        arrow["targetRelativeY"] = 0.5;
        arrow["clientData"] = kIntroArrowClientData;
        t["clientTutorialTips"][kIntroArrowTip] = std::move(arrow);

        // The introduction's task: its goal's client script asks for the introduction.
        put(t["tasks"], kIntroTaskId,
            r.make("tasks", {{"id", kIntroTaskId},
                             {"title", kIntroTaskTitle},
                             {"type", 1},
                             {"level", 1},
                             {"npc", kQuestNpcId},
                             {"description", "Осмотритесь в игре."},
                             {"hiddenInTaskList", true}}));
        put(t["taskGoals"], kIntroGoalId,
            r.make("taskGoals", {{"id", kIntroGoalId},
                                 {"order", 1},
                                 {"taskId", kIntroTaskId},
                                 {"areaId", kStartAreaId},
                                 {"title", kIntroTaskTitle},
                                 {"description", "Осмотритесь в игре."},
                                 {"mobileClientData", kIntroGoalClientData}}));

        const Amf background = r.make("settings", {{"tutorialBackground", kTutorialBackground}});
        addMembers(t["settings"], background);
    }
}

}  // namespace qm::devcontent::tables
