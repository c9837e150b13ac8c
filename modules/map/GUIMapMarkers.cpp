// The world map's markers: the cover scale of the pictures, the area titles and their click
// spots, the chat pictures on the map, the instance skulls and the chest icons.

#include <cstdlib>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/expr/ExpressionContext.h"
#include "core/expr/ExpressionTree.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "data/NameKeyedRecords.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/map/GUIMap.h"
#include "modules/map/MapRecordFields.h"
#include "modules/map/MapWidgets.h"
#include "records/ClanRecords.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;
using namespace MapFields;

namespace {



const char* const kClientDataSeparators = ",{}\n";

// A zero on either axis counts as no point: an area at (0, 300) gets no title, click spot, skull
// or chest frame, just like one at (0, 0).
bool hasMapPoint(const PropertyBag& area) {
    return area.getDouble(kAreaMapPosX) != 0 && area.getDouble(kAreaMapPosY) != 0;
}

// Cuts blanks, tabs and line ends off both ends. For "  12\r\n" first is 2 and last is 3, so
// substr takes 3 - 2 + 1 = 2 characters, "12". A text of blanks alone has no first and comes back
// empty before last is looked for.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The trimming lets buildPictures test a value with empty(): one made of blanks alone counts as
// not given.
std::string clientValue(const std::string& data, const char* key) {
    return trimmed(getCommandLineValue(data, key, kClientDataSeparators));
}

/// The places ("place" keys) that hold some item of the store: one pass over the items, so that
/// each house's chest is looked up, not searched for.
template <class Items>
std::unordered_set<std::string> heldPlaces(const Items& items) {
    std::unordered_set<std::string> places;
    for (const auto& entry : items)
        for (const auto& place : entry.second.getPlaceType().getPlaces())
            if (place.second > 0) places.insert(place.first);
    return places;
}

}  // namespace

// ---- small operations ---------------------------------------------------------------------------

int GUIMap::mapIdOfArea(int areaId) const {
    // Gives 0 for an unknown area. A map id of 0 in the record means the main map, so with a main
    // map of 3 an area storing 0 answers 3 and one storing 5 answers 5; buildInstanceMarkers
    // compares the result with the shown map's id.
    World* world = World::getInstance();
    const Area* area = world->getArea(areaId);
    if (!area) return 0;
    const int mapId = area->m_fields.getInt(kAreaMapId);
    return mapId != 0 ? mapId : world->getSettings().m_fields.getInt(kSettingsMainMapId);
}

// The result points into the Map that the world hands out, not to a copy, so it holds only while
// that record stays in place; the builders store it in m_shownMap. Null when there is no user or
// the map of their area is unknown.
const PropertyBag* GUIMap::findPlayerMap() const {
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    if (!user) return nullptr;
    const Map* map = world->getMap(mapIdOfArea(user->getAreaId()));
    return map ? &map->m_fields : nullptr;
}

bool GUIMap::isSeaMapShown() const {
    return m_shownMap &&
           m_shownMap->getInt(kMapId) == World::getInstance()->getSeaportSettings().m_fields.getInt(kSeaportMapId);
}

void GUIMap::clearMarkers(Layer& list, GUIListPanel* panel) {
    if (!panel) {
        clearMarkerLists({&list});
        return;
    }
    // The latest first: each is then found at the list's end.
    for (auto it = list.rbegin(); it != list.rend(); ++it) panel->removeItem(*it, true);
    list.clear();
}

void GUIMap::clearMarkerLists(std::initializer_list<Layer*> lists) {
    // The markers on the map layer leave it in one pass over its children; the parts of a marker
    // frame leave their frame one by one, the latest first (found at the frame's end).
    std::vector<std::shared_ptr<GUIWidget>> onLayer;
    // The parent decides the way out: a marker on the map layer is gathered for the single pass,
    // one in another frame is removed from it now, and one without a parent just loses its place
    // in the list.
    for (Layer* list : lists)
        for (auto it = list->rbegin(); it != list->rend(); ++it) {
            const auto& marker = *it;
            GUIFrame* parent = marker->getParentFrame();
            if (parent && parent == m_mapLayer.get())
                onLayer.push_back(marker);
            else if (parent)
                parent->removeChild(marker, true);
        }
    if (!onLayer.empty()) m_mapLayer->removeChildren(onLayer);
    for (Layer* list : lists) list->clear();
}

void GUIMap::setMarkersVisible(const Layer& list, bool visible) {
    for (const auto& marker : list) marker->setVisible(visible);
}

void GUIMap::clearClanWarMarkers() {
    clearMarkers(m_clanWarMarkers, nullptr);
}

void GUIMap::clearMapPictures() {
    clearMarkers(m_mapPictures, nullptr);
}

std::pair<float, float> GUIMap::areaMapPosition(int areaId) const {
    const Area* area = World::getInstance()->getArea(areaId);
    if (!area) return {0.f, 0.f};
    return areaMapPosition(area->m_fields);
}

// Record points count from the top left with y downwards, while the layer counts y from the
// bottom, hence height minus y. At m_mapScale 1.5 the point (100, 40) becomes 300 and 120 before
// scaleToScreen, and the second is taken off the picture's height. The result depends on the
// current scale and picture size, so rebuildMarkers settles both before it builds markers.
std::pair<float, float> GUIMap::areaMapPosition(const PropertyBag& area) const {
    const double posX = area.getDouble(kAreaMapPosX);
    const double posY = area.getDouble(kAreaMapPosY);
    float x = 0.f, y = 0.f;
    if (m_shownMap && m_shownMap->getBool(kMapCatacomb) && m_catacombMap) {
        // The catacomb picture has its own scale, and its points are shifted by 15 first: at scale
        // 1 a posX of 115 gives (115 - 15) * 2 = 200.
        const float f = m_catacombMap->getScale();
        x = scaleToScreen(static_cast<float>(f * (posX - 15) * 2));
        y = m_catacombMap->getHeight() - scaleToScreen(static_cast<float>(f * (posY - 15) * 2));
    } else {
        const GUISprite* picture = m_backLoaded ? static_cast<GUISprite*>(m_mapBack.get()) : m_mapFront.get();
        x = scaleToScreen(static_cast<float>(posX * 2 * m_mapScale));
        y = (picture ? picture->getHeight() : 0) - scaleToScreen(static_cast<float>(posY * 2 * m_mapScale));
    }
    return {x + getPaddingLeft(), y + getPaddingTop()};
}

// ---- the rebuild --------------------------------------------------------------------------------

void GUIMap::rebuildMarkers() {
    // A map chosen before stays; the player's own map is just the fallback. It can still be null
    // afterwards, so isSeaMapShown and the area, picture, instance and chest builders test for
    // that.
    if (!m_shownMap) m_shownMap = findPlayerMap();
    // What the rebuild makes again leaves the layer at once: the builders below then clear empty
    // lists and add to a short child list. The area titles and spots and the chest frames stay:
    // their builders keep those of unchanged areas.
    clearMarkerLists({&m_mapPictures, &m_clanWarMarkers, &m_professionMarkers, &m_clanMarkers, &m_instanceMarkers});
    if (isSeaMapShown())
        clearMarkerLists({&m_sidianMarkers, &m_clanGeyserMarkers, &m_otherGeyserMarkers, &m_sidianFrames});
    // 1. The cover scale: the picture covers the viewport in both directions.
    m_mapScale = 1.f;
    // Both pictures return to scale 1 before they are measured, so the ratios below come from
    // their plain sizes and not from the scale of the last rebuild.
    m_mapBack->setScreenScale(1.f);
    m_mapFront->setScreenScale(1.f);
    GUISprite* picture = m_backLoaded ? static_cast<GUISprite*>(m_mapBack.get()) : m_mapFront.get();
    const int pictureWidth = picture->getWidth();
    const int pictureHeight = picture->getHeight();
    const int viewportWidth = m_viewport->getWidth();
    const int viewportHeight = m_viewport->getHeight();
    // A picture of 800 by 500 in a viewport of 1000 by 800 gives 1.25 for the width and 1.6 for
    // the height; the larger, 1.6, wins, so neither direction stays bare. A picture already large
    // enough keeps scale 1, and a size of 0 is left out so as not to divide by it.
    if (pictureWidth > 0 && pictureWidth < viewportWidth)
        m_mapScale = static_cast<float>(viewportWidth) / pictureWidth;
    if (pictureHeight > 0 && pictureHeight < viewportHeight)
        m_mapScale = std::max(m_mapScale, static_cast<float>(viewportHeight) / pictureHeight);
    m_mapBack->setScreenScale(m_mapScale);
    m_mapFront->setScreenScale(m_mapScale);
    // The layer takes the picture's size after scaling. This comes before the builders because
    // buildPictures measures its y from the layer's height.
    m_mapLayer->setSize(picture->getWidth(), picture->getHeight());
    m_mapLayer->setPosition(0, 0, kAlignBottomLeft);

    // 2, 3. Titles, teleport spots and pictures.
    buildAreaMarkers(m_mapLayer.get());
    setMarkersVisible(m_areaLabels, true);
    clearMapPictures();
    buildMapPictures();
    clearClanWarMarkers();

    // 4, 5. The clan war.
    UserVO* user = World::getInstance()->getUserVO();
    const bool atWar = user && user->isClanAtWar();
    if (atWar) buildClanWarPictures();
    if (atWar && !m_clanWarsPage) onClanWarStarted();

    // 6. The profession default for a player without stored settings.
    if (user && user->isMapSettingsEmpty() && !m_clanWarsPage)
        m_professionsCheck->setChecked(user->getActiveFarmProf() != 0);

    // 7-10. The layers.
    buildProfessionMarkers();
    setMarkersVisible(m_professionMarkers, m_professionsCheck->isChecked());
    buildChestMarkers();
    // buildChestMarkers does not look at the check box, so new and kept frames both take its state
    // here, after the build.
    setMarkersVisible(m_chestMarkers, m_chestsCheck->isChecked());
    buildClanMarkers();
    showClanMarkersAsBox();
    buildInstanceMarkers();
    setMarkersVisible(m_instanceMarkers, false);

    // 11. The sea map's boxes.
    if (isSeaMapShown()) {
        buildSidianMarkers();
        for (const auto& box : {m_sidianCheck, m_clanGeyserCheck, m_otherGeyserCheck}) box->setVisible(true);
        setMarkersVisible(m_sidianMarkers, m_sidianCheck->isChecked());
        setMarkersVisible(m_clanGeyserMarkers, m_clanGeyserCheck->isChecked());
        setMarkersVisible(m_otherGeyserMarkers, m_otherGeyserCheck->isChecked());
        const bool miner = isMinerProfession();
        m_professionsCheck->setVisible(miner);
        if (!miner) setMarkersVisible(m_professionMarkers, false);
    } else {
        for (const auto& box : {m_sidianCheck, m_clanGeyserCheck, m_otherGeyserCheck}) box->setVisible(false);
        setMarkersVisible(m_sidianMarkers, false);
        setMarkersVisible(m_clanGeyserMarkers, false);
        setMarkersVisible(m_otherGeyserMarkers, false);
        m_professionsCheck->setVisible(true);
    }
    m_filterContent->updateLayout();

    // 12.
    updateFarmInfo();
    // Posted last, so that listeners find the markers, boxes and farm info already rebuilt.
    Model::getInstance()->post(BusEvent::kMapFiltersChanged, {});
}

// A merge of two sorted rows: the world's areas by ascending id and the pairs of the last build by
// tag. With old pairs 3, 5, 9 and areas 3, 7, 9 on the shown map, 3 stays, 5 is dropped, 7 is
// inserted before 9, and 9 stays. As 9 follows the new 7, keptAfterNew is set and the whole set of
// pairs joins the layer again.
void GUIMap::buildAreaMarkers(GUIFrame* layer) {
    if (!m_shownMap) m_shownMap = findPlayerMap();
    if (!m_shownMap || !layer) {
        clearMarkers(m_areaLabels, nullptr);
        clearMarkers(m_teleportMarkers, nullptr);
        return;
    }
    World* world = World::getInstance();
    const int shownId = m_shownMap->getInt(kMapId);
    const int mainMapId = world->getSettings().m_fields.getInt(kSettingsMainMapId);
    const std::string tooltip = localize("Кликните для перемещения");
    const bool cjk = Platform::isCjkLanguage();

    // The titles and spots of the last build stand in the lists a pair an area, in ascending id
    // order. An area whose title reads the same in the same kind of label keeps its pair, moved
    // to its point; the others' pairs are made or dropped in place. So a rebuild makes and frees
    // only what changed.
    bool reusable = tooltip == m_areaTooltip && m_areaLabels.size() == m_teleportMarkers.size();
    const GUIWidget* previous = nullptr;
    // Checks what the merge relies on: equal lengths were tested above, so both lists can be
    // walked with one end test, and tags have to rise strictly, which also rules out a double. A
    // pair that has left this layer spoils the reuse as well.
    for (auto label = m_areaLabels.begin(), marker = m_teleportMarkers.begin();
         reusable && label != m_areaLabels.end(); ++label, ++marker) {
        const int tag = (*label)->getTag();
        reusable = (*marker)->getTag() == tag && (!previous || previous->getTag() < tag) &&
                   (*label)->getParentFrame() == layer && (*marker)->getParentFrame() == layer;
        previous = label->get();
    }
    if (!reusable) clearMarkerLists({&m_areaLabels, &m_teleportMarkers});
    m_areaTooltip = tooltip;

    std::vector<std::shared_ptr<GUIWidget>> gone;
    std::vector<std::shared_ptr<GUIWidget>> added;  // in the order they join the layer
    bool keptAfterNew = false;                      // a kept pair follows a new one
    auto label = m_areaLabels.begin();
    auto marker = m_teleportMarkers.begin();
    // Moves the pair out before erasing, so that `gone` keeps the widgets alive until the one
    // removal from the layer. Both iterators step on together and still point at the same pair.
    const auto drop = [&] {
        gone.push_back(std::move(*label));
        gone.push_back(std::move(*marker));
        label = m_areaLabels.erase(label);
        marker = m_teleportMarkers.erase(marker);
    };
    for (const auto& entry : world->getAreas()) {
        const PropertyBag& area = entry.second.m_fields;
        const int mapId = area.getInt(kAreaMapId);
        // An area with map id 0 belongs to the main map: the rule of mapIdOfArea, written out here
        // for a record already in hand.
        if ((mapId != 0 ? mapId : mainMapId) != shownId || !hasMapPoint(area)) continue;
        const int areaId = area.getInt(kAreaId);
        while (label != m_areaLabels.end() && (*label)->getTag() < areaId) drop();
        if (label != m_areaLabels.end() && (*label)->getTag() == areaId) {
            const auto* title = dynamic_cast<const GUILabel*>(label->get());
            if (title && title->getStoredText() == area.getString(kAreaMapTitle) && title->isTrueType() == cjk) {
                const auto point = areaMapPosition(area);
                placeAreaLabel(**label, area, point);
                placeTeleportMarker(**marker, point);
                keptAfterNew = keptAfterNew || !added.empty();
                ++label;
                ++marker;
                continue;
            }
            drop();
        }
        // The insert goes in front of `label`, which must remain valid for the next area: this
        // needs a container whose iterators survive insertion, as those of std::list do. A vector
        // would break the merge.
        added.push_back(*m_areaLabels.insert(label, createAreaLabel(area)));
        added.push_back(*m_teleportMarkers.insert(marker, createTeleportMarker(area)));
    }
    while (label != m_areaLabels.end()) drop();

    if (!gone.empty()) layer->removeChildren(gone);
    if (keptAfterNew) {
        // A new pair stands between kept ones: all leave the layer and join it again in the
        // areas' order, as a build from nothing adds them.
        added.clear();
        for (label = m_areaLabels.begin(), marker = m_teleportMarkers.begin(); label != m_areaLabels.end();
             ++label, ++marker) {
            added.push_back(*label);
            added.push_back(*marker);
        }
        layer->removeChildren(added);
    }
    for (const auto& widget : added) layer->addChild(widget, 0.5f, 0);
}

// Serves new and kept labels alike, so both land on the same spot. The lift is subtracted: with an
// offset of 0 it is -S(20), which puts the title S(20) above the point, and an offset equal to
// S(20) puts it right on the point. Two areas get a sideways shift of their own, S(22) to the left
// or to the right.
void GUIMap::placeAreaLabel(GUIWidget& label, const PropertyBag& area, const std::pair<float, float>& p) {
    const int areaId = area.getInt(kAreaId);
    int dx = 0;
    if (areaId == 66116) dx = -S(22.f);
    if (areaId == 63259) dx = S(22.f);
    const int lift = Utils::serverInt(area.getDouble(kAreaMapTitleOffsetY) - S(20.f));
    label.setPosition(Utils::serverInt(p.first + dx), Utils::serverInt(p.second - lift), kAlignBottomMiddle);
}

void GUIMap::placeTeleportMarker(GUIWidget& marker, const std::pair<float, float>& p) {
    // The place comes from the map records' positions.
    marker.setPosition(Utils::serverInt(p.first), Utils::serverInt(p.second), Gui::Units::kCentre);
}

std::shared_ptr<GUILabel> GUIMap::createAreaLabel(const PropertyBag& area) {
    const int areaId = area.getInt(kAreaId);
    auto label = GUILabel::create(area.getString(kAreaMapTitle), "static/data/font/normal_gradient.fnt", 0, 1, false);
    label->setTag(areaId);
    label->setTarget(this, kAreaClickId);
    label->setColor(Platform::isCjkLanguage() ? cocos2d::ccColor3B{92, 64, 51} : cocos2d::ccColor3B{255, 250, 147});
    label->setLineSpacing(-8);
    placeAreaLabel(*label, area, areaMapPosition(area));
    // The same text as `tooltip` in buildAreaMarkers, which compares it with that of the last
    // build to find out that kept labels carry an outdated one. Both places have to change
    // together.
    label->setAltText(localize("Кликните для перемещения"), true);
    return label;
}

// An empty frame of S(80) by S(80) that takes clicks at the area's point: it has the title's tag,
// target and event id, so a click on either arrives the same way.
std::shared_ptr<GUIFrame> GUIMap::createTeleportMarker(const PropertyBag& area) {
    auto marker = GUIFrame::create();
    marker->setTag(area.getInt(kAreaId));
    marker->setTarget(this, kAreaClickId);
    marker->setSize(S(80.f), S(80.f));
    placeTeleportMarker(*marker, areaMapPosition(area));
    marker->setAltText(localize("Кликните для перемещения"), true);
    // It draws nothing: the layer's drawing passes it by.
    marker->addFlags(kFlagNotDrawnByParent);
    return marker;
}

// ---- pictures -----------------------------------------------------------------------------------

static void buildPictures(GUIMap& map, GUIFrame* layer, const PropertyBag* shownMap, float scale, bool clanWar,
                          GUIMap::Layer& out) {
    // Fills `out` without emptying it, so the two callers clear their list first; otherwise
    // pictures would be doubled.
    if (!layer || !shownMap) return;
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    const int shownId = shownMap->getInt(kMapId);
    for (const auto& entry : world->getChatPictures()) {
        const PropertyBag& picture = entry.second.m_fields;
        const std::string data = picture.getString(kPictureClientData);
        // The two passes use different tests: the war pass wants `clanWar:` equal to 1 and does
        // not look at the condition, while the ordinary pass goes by the condition and does not
        // look at `clanWar:`.
        if (clanWar) {
            const std::string war = clientValue(data, "clanWar:");
            if (war.empty() || Utils::textInt(war) != 1) continue;
        } else {
            const ExpressionTree& condition = picture.getExpression(kPictureCondition);
            // A picture without a condition does not appear in the ordinary pass, nor does one
            // whose condition cannot be asked for lack of a user. A result of 0 means no; other
            // numbers mean yes.
            if (condition.kind == ExpressionTree::KindNone || !user) continue;
            ExpressionContext context(user, user, 0);
            if (condition.evaluate(context) == 0.0) continue;
        }
        const std::string mapValue = clientValue(data, "mapId:");
        if (!mapValue.empty()) {
            const int mapId = Utils::textInt(mapValue);
            if (mapId != -1 && mapId != shownId) continue;
        }
        const long x = std::atol(clientValue(data, "x:").c_str());
        const long y = std::atol(clientValue(data, "y:").c_str());
        auto sprite = GUILazySprite::create("", 0.f);
        sprite->load(picture.getString(kPictureUrl), 0.f);
        // x and y count from the top left and are doubled like area points: x 100 and y 40 at
        // scale 1.5 give S(300) from the left and S(120) below the layer's top.
        sprite->setPosition(S(x * 2 * scale), layer->getHeight() - S(y * 2 * scale), kAlignTopLeft);
        sprite->setScreenScale(scale);
        layer->addChild(sprite, 0.f, 0);
        out.push_back(sprite);
    }
    (void)map;
}

void GUIMap::buildClanWarPictures() {
    clearClanWarMarkers();
    if (!m_shownMap) m_shownMap = findPlayerMap();
    buildPictures(*this, m_mapLayer.get(), m_shownMap, m_mapScale, true, m_clanWarMarkers);
}

void GUIMap::buildMapPictures() {
    clearMapPictures();
    if (!m_shownMap) m_shownMap = findPlayerMap();
    buildPictures(*this, m_mapLayer.get(), m_shownMap, m_mapScale, false, m_mapPictures);
}

// ---- instances and chests -----------------------------------------------------------------------

void GUIMap::buildInstanceMarkers() {
    clearMarkers(m_instanceMarkers, nullptr);
    m_instanceInfos.clear();
    if (!m_shownMap) m_shownMap = findPlayerMap();
    if (!m_shownMap || !m_mapLayer) return;
    World* world = World::getInstance();
    const int shownId = m_shownMap->getInt(kMapId);
    for (const auto& entry : world->getInstanceTpls()) {
        const PropertyBag& tpl = entry.second.m_fields;
        const int areaId = tpl.getInt(kInstanceEnterLocationMap);
        const Area* area = world->getArea(areaId);
        if (!area || mapIdOfArea(areaId) != shownId || !hasMapPoint(area->m_fields)) continue;
        // Instances entered from the same area share a skull: templates 12 and 7 that both name
        // area 40 become one entry, sorted below to 7, 12.
        m_instanceInfos[areaId].push_back(tpl.getInt(kInstanceTplId));
    }
    for (auto& info : m_instanceInfos) {
        std::sort(info.second.begin(), info.second.end());
        auto skull = GUISprite::create("static/data/gui/map/skull.png");
        m_mapLayer->addChild(skull, 2.f, 0);
        m_instanceMarkers.push_back(skull);
        placeAtArea(skull.get(), info.first, false, 0, S(36.f), Gui::Units::kCentre);
        skull->setTag(info.first);
        skull->setTarget(this, kInstanceClickId);
        core::Amf ids(core::AmfKind::Array);
        for (int id : info.second) ids.append(core::Amf(id));
        skull->setAltParams(EventParams{{"type", std::string("inst")}, {"areaId", info.first}, {"instIds", ids}});
        skull->setAltEnabled(true);
    }
}

// Works in two steps: first it gathers (area, house) pairs for the houses that get an icon, then
// it merges them with the frames of the last build as buildAreaMarkers does with its pairs.
// m_chestAreas runs parallel to m_chestMarkers, entry for entry, so the two are changed together
// here.
void GUIMap::buildChestMarkers() {
    if (!m_shownMap) m_shownMap = findPlayerMap();
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    if (!m_shownMap || !m_mapLayer || !user) {
        clearMarkers(m_chestMarkers, nullptr);
        m_chestAreas.clear();
        return;
    }
    const ClanVO* clan = user->getClan();
    const int shownId = m_shownMap->getInt(kMapId);
    const int mainMapId = world->getSettings().m_fields.getInt(kSettingsMainMapId);
    const int hallId = world->getClanSettings().m_fields.getInt(kClanHallAreaTplId);

    // The houses of each location, in the world's order: one pass over the houses, not one a location.
    std::unordered_map<int, std::vector<const PropertyBag*>> housesByArea;
    for (const auto& houseEntry : world->getHouses())
        housesByArea[houseEntry.second.m_fields.getInt(kHouseAreaId)].push_back(&houseEntry.second.m_fields);

    // The places that hold items, read once for each store asked.
    std::unordered_set<std::string> bagPlaces, clanPlaces;
    // Flags rather than a test for an empty set: a store that holds nothing would otherwise be
    // read again for each house.
    bool bagRead = false, clanRead = false;
    auto holdsItems = [&](bool hall, const std::string& chest) {
        if (chest.empty()) return false;
        if (hall) {
            if (!clanRead) clanPlaces = heldPlaces(clan->getItems());
            clanRead = true;
            return clanPlaces.count(chest) > 0;
        }
        if (!bagRead) bagPlaces = heldPlaces(user->getBag().getItems());
        bagRead = true;
        return bagPlaces.count(chest) > 0;
    };

    std::vector<std::pair<int, int>> pairs;  // (area, house)
    for (const auto& areaEntry : world->getAreas()) {
        const PropertyBag& area = areaEntry.second.m_fields;
        const int mapId = area.getInt(kAreaMapId);
        if (!(mapId == shownId || (mapId == 0 && shownId == mainMapId)) || !hasMapPoint(area)) continue;
        const int areaId = area.getInt(kAreaId);
        const bool hall = areaId == hallId;
        // Without a clan, or with clan id 0, the hall is passed over. holdsItems and the choice of
        // houses below rely on this when they use `clan`.
        if (hall && (!clan || clan->getId() == 0)) continue;
        const auto areaHouses = housesByArea.find(areaId);
        if (areaHouses == housesByArea.end()) continue;
        const auto& houses = hall ? clan->getHouses() : user->getHouses();
        for (const PropertyBag* housePointer : areaHouses->second) {
            const PropertyBag& house = *housePointer;
            const std::string chest = house.getString(kHouseChest);
            // Items in the chest are enough for an icon, even if the house is not in the owner's
            // list; otherwise the house must be there as bought or rented, with a value above 0.
            bool taken = holdsItems(hall, chest);
            if (!taken) {
                auto own = houses.find(house.getInt(kHouseId));
                taken = own != houses.end() && (own->second.m_fields.getDouble(kUserHouseBought) > 0 ||
                                                own->second.m_fields.getDouble(kUserHouseRent) > 0);
            }
            if (taken) pairs.emplace_back(areaId, house.getInt(kHouseId));
        }
    }

    // The frames of the last build stand in the list one an area, in ascending id order (their
    // areas in m_chestAreas): an area whose icons are of the same houses keeps its frame, moved
    // to its point; the others' frames are made or dropped in place. So a rebuild makes and
    // frees only what changed.
    const std::string tooltip = localize("Кликните, чтобы отобразить содержимое");
    std::vector<int> oldAreas;
    oldAreas.swap(m_chestAreas);
    bool reusable = tooltip == m_chestTooltip && m_chestMarkers.size() == oldAreas.size();
    std::size_t index = 0;
    for (auto it = m_chestMarkers.begin(); reusable && it != m_chestMarkers.end(); ++it, ++index)
        reusable = (*it)->getParentFrame() == m_mapLayer.get() && (index == 0 || oldAreas[index - 1] < oldAreas[index]);
    if (!reusable) {
        clearMarkers(m_chestMarkers, nullptr);
        oldAreas.clear();
    }
    m_chestTooltip = tooltip;
    m_chestAreas.reserve(pairs.size());

    // Compares the icons' tags with the house ids of pairs[first, last) in order: for houses 7, 9
    // a frame tagged 7, 9 matches, while 9, 7 or a lone 7 does not and is built again.
    const auto sameHouses = [&pairs](const GUIWidget& widget, std::size_t first, std::size_t last) {
        const auto* frame = dynamic_cast<const GUIFrame*>(&widget);
        if (!frame || frame->getChildCount() != static_cast<int>(last - first)) return false;
        for (std::size_t k = first; k < last; ++k) {
            const auto icon = frame->getChildAt(static_cast<int>(k - first));
            if (!icon || icon->getTag() != pairs[k].second) return false;
        }
        return true;
    };
    std::vector<std::shared_ptr<GUIWidget>> gone;
    std::vector<std::shared_ptr<GUIWidget>> added;
    bool keptAfterNew = false;
    auto old = m_chestMarkers.begin();
    index = 0;
    // `index` goes on with `old`, so that oldAreas[index] stays the area of the frame under `old`.
    const auto drop = [&] {
        gone.push_back(std::move(*old));
        old = m_chestMarkers.erase(old);
        ++index;
    };
    // There is no step in the header: both paths set first to last, the end of the area's run.
    // Pairs (40, 7), (40, 9), (52, 3) give the run 0 to 2 for area 40, then 2 to 3 for area 52.
    for (std::size_t first = 0; first < pairs.size();) {
        const int areaId = pairs[first].first;
        std::size_t last = first;
        while (last < pairs.size() && pairs[last].first == areaId) ++last;
        while (old != m_chestMarkers.end() && oldAreas[index] < areaId) drop();
        if (old != m_chestMarkers.end() && oldAreas[index] == areaId) {
            if (sameHouses(**old, first, last)) {
                placeAtArea(old->get(), areaId, false, 0, S(36.f), Gui::Units::kCentre);
                keptAfterNew = keptAfterNew || !added.empty();
                m_chestAreas.push_back(areaId);
                ++old;
                ++index;
                first = last;
                continue;
            }
            drop();
        }
        auto frame = GUIFrame::createAutoSized();
        frame->setLayout(kLayoutHorizontal, S(8.f));
        frame->setLayoutAlign(Gui::Units::kCentre);
        frame->setLayoutIgnored(true);
        for (std::size_t k = first; k < last; ++k) {
            auto icon = GUISprite::create("static/data/gui/map/chest_icon.png");
            icon->setTag(pairs[k].second);
            icon->setTarget(this, kChestClickId);
            icon->setAltText(tooltip, true);
            frame->addChild(icon, 0.f, 0);
        }
        // The frame takes its size from the icons, so it is laid out before placeAtArea centres it
        // on the point.
        frame->updateLayout();
        placeAtArea(frame.get(), areaId, false, 0, S(36.f), Gui::Units::kCentre);
        m_chestMarkers.insert(old, frame);
        m_chestAreas.push_back(areaId);
        added.push_back(std::move(frame));
        first = last;
    }
    while (old != m_chestMarkers.end()) drop();

    if (!gone.empty()) m_mapLayer->removeChildren(gone);
    if (keptAfterNew) {
        // A new frame stands between kept ones: all join the layer again in the areas' order.
        added.assign(m_chestMarkers.begin(), m_chestMarkers.end());
        m_mapLayer->removeChildren(added);
    }
    for (const auto& frame : added) m_mapLayer->addChild(frame, 1.f, 0);
}
