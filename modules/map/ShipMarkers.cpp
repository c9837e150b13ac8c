/*
 * Turns the sea route text of a map into curves and keeps one marker per docked ship on them.
 * GUIShipAnimation::setMap parses the routes, builds the icons, lets updateShip pick a route and a
 * state for each, then regroups the idle ones by position. From then on dock events repeat
 * updateShip and regroup, while each icon moves itself in update(). Icons store only a ship id and
 * look the ship up in the dock again whenever they need it. The groups hold raw pointers to child
 * icons, so they must be emptied or rebuilt whenever the children are replaced.
 */
#include "modules/map/ShipMarkers.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/ServerNumbers.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "modules/main_screen/MainGUI.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr PropertyBag::Field kShipMapWidth = 2;
constexpr PropertyBag::Field kShipMapHeight = 3;
constexpr PropertyBag::Field kShipMapRoutes = 10;
// 0x21 is 33, the value of MapFields::kAlignBottomMiddle, so the bottom middle of the marker sits
// on the route point.
constexpr std::uint32_t kShipAlign = 0x21;
// Just below 1 because placeAt refuses 1 itself. With two curves 0.99 gives 1.98, which is curve 1
// at u = 0.98, almost its finish.
constexpr double kRestingProgress = 0.99;

using Json = nlohmann::json;

/// The document reader with a nesting limit: deeper text stops the parse.
class LimitedSax : public nlohmann::json_sax<Json> {
public:
    // The false makes the DOM builder record errors instead of throwing them.
    explicit LimitedSax(Json& root) : m_dom(root, false) {}

    bool null() override { return m_dom.null(); }
    bool boolean(bool val) override { return m_dom.boolean(val); }
    bool number_integer(number_integer_t val) override { return m_dom.number_integer(val); }
    bool number_unsigned(number_unsigned_t val) override { return m_dom.number_unsigned(val); }
    bool number_float(number_float_t val, const string_t& s) override { return m_dom.number_float(val, s); }
    bool string(string_t& val) override { return m_dom.string(val); }
    bool binary(binary_t& val) override { return m_dom.binary(val); }
    bool start_object(std::size_t elements) override {
        // Objects and arrays share the counter, and returning false ends the parse. A control
        // point sits at depth 6 (root, route, pathCollection, path, curvePoints, point), so valid
        // routes stay under the limit of 8.
        return ++m_depth <= SeaRoute::kMaxDepth && m_dom.start_object(elements);
    }
    bool key(string_t& val) override { return m_dom.key(val); }
    bool end_object() override {
        // Leaving a container lowers the count again, so only nesting adds up and siblings do not.
        --m_depth;
        return m_dom.end_object();
    }
    bool start_array(std::size_t elements) override {
        return ++m_depth <= SeaRoute::kMaxDepth && m_dom.start_array(elements);
    }
    bool end_array() override {
        --m_depth;
        return m_dom.end_array();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    nlohmann::detail::json_sax_dom_parser<Json> m_dom;
    int m_depth = 0;
};

// Reads a number as an int without overflow; a missing key or another type gives 0. Fractions are
// cut, so 12.9 becomes 12. Whole numbers are clamped to 2000000000 either way, but a float that is
// not finite or reaches 2e9 gives 0.
int routeInt(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return 0;
    if (it->is_number_float()) {
        const double value = it->get<double>();
        return std::isfinite(value) && std::fabs(value) < 2e9 ? static_cast<int>(value) : 0;
    }
    // Unsigned values are handled apart because a large one would not fit the signed 64-bit read
    // below.
    if (it->is_number_unsigned()) return static_cast<int>(std::min<std::uint64_t>(it->get<std::uint64_t>(), 2000000000u));
    const std::int64_t value = it->get<std::int64_t>();
    return static_cast<int>(std::max<std::int64_t>(-2000000000, std::min<std::int64_t>(value, 2000000000)));
}

SeaPoint routePoint(const Json& object, const char* key) {
    SeaPoint point;
    auto it = object.find(key);
    if (it == object.end() || !it->is_object()) return point;
    point.x = static_cast<float>(routeInt(*it, "x"));
    point.y = static_cast<float>(routeInt(*it, "y"));
    return point;
}

// The Bézier formula written relative to s, which works because the three weights add up to 1.
// With s = 0, c = 10, e = 20 and u = 0.5, a is 0.5 and b is 0.25, giving 0 + 5 + 5 = 10.
SeaPoint routeQuadratic(const SeaPoint& s, const SeaPoint& c, const SeaPoint& e, float u) {
    const float a = 2.f * u * (1.f - u);
    const float b = u * u;
    return {s.x + a * (c.x - s.x) + b * (e.x - s.x), s.y + a * (c.y - s.y) + b * (e.y - s.y)};
}

SeaPoint routeMidpoint(const SeaPoint& a, const SeaPoint& b) { return {(a.x + b.x) / 2.f, (a.y + b.y) / 2.f}; }

// The pointer leads into the user object and is null without a world or a user, so it is fetched
// anew for each use and not stored.
const DockVO* shipDock() {
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    return user ? &user->getDock() : nullptr;
}

const ShipVO* dockShip(const std::string& shipId) {
    const DockVO* d = shipDock();
    return d ? d->findShip(shipId) : nullptr;
}

std::string partyShipId() {
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    return user ? user->getPartyShipId() : std::string();
}

}  // namespace

// ---- routes --------------------------------------------------------------------------------------

SeaPoint SeaRouteCurve::evaluate(float u) const {
    // With several controls, u is split into equal shares, one per control. For three controls and
    // u = 0.5, k is 1 and local is 0.5: the middle of the segment around controls[1].
    const int n = static_cast<int>(controls.size());
    if (n == 0) return start;
    if (n == 1) return routeQuadratic(start, controls[0], finish, u);
    // The clamp lets u = 1 fall into the last segment with local = 1, which is the finish, instead
    // of indexing past the controls.
    const int k = std::max(0, std::min(n - 1, static_cast<int>(std::floor(static_cast<float>(n) * u))));
    const float local = (u - static_cast<float>(k) / static_cast<float>(n)) * static_cast<float>(n);
    // Neighbouring segments share a midpoint that lies on the line between their controls, so the
    // path passes the joint without a kink.
    const SeaPoint s = k == 0 ? start : routeMidpoint(controls[k - 1], controls[k]);
    const SeaPoint e = k == n - 1 ? finish : routeMidpoint(controls[k], controls[k + 1]);
    return routeQuadratic(s, controls[k], e, local);
}

void SeaRoute::reverse() {
    reversed = !reversed;
    // Order, ends and controls must all turn together. If only the curves changed places, the ship
    // would still run each one in the old direction and jump at every joint. A second call
    // restores the route.
    std::reverse(curves.begin(), curves.end());
    for (SeaRouteCurve& curve : curves) {
        std::swap(curve.start, curve.finish);
        std::reverse(curve.controls.begin(), curve.controls.end());
    }
}

std::vector<SeaRoute> SeaRoute::parseAll(const std::string& text) {
    std::vector<SeaRoute> routes;
    if (text.empty()) return routes;
    // The reader fills root by reference, so root has to outlive it.
    Json root;
    try {
        LimitedSax sax(root);
        // The last argument demands that the whole text is one JSON value, so trailing text fails
        // too. On failure the partly filled root is dropped and no route is returned.
        if (!Json::sax_parse(text, &sax, Json::input_format_t::json, true)) return routes;
    } catch (const std::exception&) {
        return routes;
    }
    if (!root.is_object()) return routes;
    // nlohmann::json keeps object members sorted by key, so routes come out in key order, "10"
    // before "2". The key itself is not used; the route is known by its title.
    for (const auto& member : root.items()) {
        const Json& object = member.value();
        if (!object.is_object()) continue;
        SeaRoute route;
        route.id = routeInt(object, "id");
        route.color = routeInt(object, "color");
        auto title = object.find("title");
        if (title != object.end() && title->is_string()) route.title = title->get<std::string>();
        auto paths = object.find("pathCollection");
        if (paths != object.end() && paths->is_array())
            for (const Json& path : *paths) {
                if (!path.is_object()) continue;
                SeaRouteCurve curve;
                curve.start = routePoint(path, "startPoint");
                curve.finish = routePoint(path, "finishPoint");
                auto points = path.find("curvePoints");
                if (points != path.end() && points->is_array())
                    for (const Json& point : *points) {
                        if (!point.is_object()) continue;
                        curve.controls.push_back(
                            {static_cast<float>(routeInt(point, "x")), static_cast<float>(routeInt(point, "y"))});
                    }
                // evaluate() would hold a curve without controls at its start, and such a curve
                // would still take a full share of the progress in placeAt.
                if (!curve.controls.empty()) route.curves.push_back(std::move(curve));
            }
        if (!route.curves.empty()) routes.push_back(std::move(route));
    }
    return routes;
}

// ---- the marker ----------------------------------------------------------------------------------

GUIShipIcon::GUIShipIcon(const std::string& shipId, float scale, int mapHeight)
    : GUISpriteButton(std::string()), m_scale(scale), m_mapHeight(mapHeight) {
    setShip(shipId);
    Model::getInstance()->addListener(BusEvent::kPartyChanged, this);
    Model::getInstance()->addListener(BusEvent::kPartyReset, this);
}

// The icon registered itself by raw pointer, so both registrations must end before it is gone.
GUIShipIcon::~GUIShipIcon() {
    Model::getInstance()->removeListener(BusEvent::kPartyChanged, this);
    Model::getInstance()->removeListener(BusEvent::kPartyReset, this);
}

// The tooltip is filled and enabled only when the dock holds the ship; the id and the image are
// set in either case.
void GUIShipIcon::setShip(const std::string& shipId) {
    m_shipId = shipId;
    load(shipId == partyShipId() ? kCurrentImage : kImage, 0.f);
    if (const ShipVO* ship = dockShip(shipId)) {
        setAltParams(EventParams{{"type", std::string("ship")}, {"shipId", shipId}, {"shipTplId", ship->getShipTplId()}});
        setAltEnabled(true);
    }
}

namespace {
// One clock shared by all markers, created on first use. While it is empty, voyageProgress falls
// back to getServerTime().
std::function<double()>& shipClock() {
    static std::function<double()> clock;
    return clock;
}
}  // namespace

void GUIShipIcon::setClock(std::function<double()> clock) { shipClock() = std::move(clock); }

double GUIShipIcon::voyageProgress() const {
    const ShipVO* ship = dockShip(m_shipId);
    if (!ship) return 0.0;
    // A pause time above 0 wins over either clock. A voyage from 100 to 300 paused at 150 stays at
    // 0.25. The result is not clamped: before the start it is negative, after the finish above 1.
    const double now = ship->getPauseTime() > 0.0 ? ship->getPauseTime() : (shipClock() ? shipClock()() : getServerTime());
    const double span = ship->getStateFinish() - ship->getStateStart();
    return span > 0.0 ? (now - ship->getStateStart()) / span : 1.0;
}

// Each curve gets the same share of the progress, whatever its length. With four curves, 0.6 gives
// 2.4, which is curve 2 at u = 0.4.
void GUIShipIcon::placeAt(double progress, int angle, int radius) {
    if (progress < 0.0) progress = voyageProgress();
    const int n = static_cast<int>(m_route.curves.size());
    const double index = std::floor(static_cast<double>(n) * progress);
    // Written as a negated range test so that NaN also returns here. An empty route and a progress
    // of 1 or more return too, leaving the marker where it was.
    if (!(index >= 0.0 && index < static_cast<double>(n))) return;
    const int i = static_cast<int>(index);
    const SeaRouteCurve& curve = m_route.curves[static_cast<std::size_t>(i)];
    // The facing follows the ends of the whole curve, so it does not flicker within a bend.
    setFlipX(curve.finish.x < curve.start.x);
    const SeaPoint p = curve.evaluate(static_cast<float>(static_cast<double>(n) * progress - i));
    // Route points count y downwards and the widget upwards: at a map height of 500, y = 120
    // becomes 380. The base stays unscaled and free of the fan offset, because regroup uses it as
    // a key.
    m_base = {p.x, static_cast<float>(m_mapHeight) - p.y};
    float dx = 0.f;
    float dy = 0.f;
    if (angle >= 0) {
        const float theta = static_cast<float>(angle * M_PI / 180.0);
        dx = static_cast<float>(radius) * std::cos(theta);
        dy = static_cast<float>(radius) * std::sin(theta);
    }
    setPosition(static_cast<int>(m_scale * (m_base.x + dx)), static_cast<int>(m_scale * (m_base.y + dy)),
                kShipAlign);
}

void GUIShipIcon::followVoyage() {
    const ShipVO* ship = dockShip(m_shipId);
    // The arguments ask for the current voyage progress with no fan offset. Once that progress
    // reaches 1 the marker waits at its last place until the ship's state changes.
    if (ship && ship->isSailing())
        placeAt(-1.0, -1, 0);
    else
        m_moving = false;
}

void GUIShipIcon::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kPartyChanged || eventId == BusEvent::kPartyReset) {
        // The flip is read before the image is loaded and set again afterwards, so the new image
        // faces the same way as the old one.
        const bool flip = isFlipX();
        if (eventId == BusEvent::kPartyChanged && m_shipId == partyShipId()) {
            load(kCurrentImage, 0.f);
            setFlipX(flip);
        } else if (eventId == BusEvent::kPartyReset && getPath() == kCurrentImage) {
            load(kImage, 0.f);
            setFlipX(flip);
        }
    }
    GUISpriteButton::onEvent(eventId, sender, params);
}

void GUIShipIcon::update(float dt) {
    // A moving marker ignores the fan. Otherwise the radius changes by a fixed step per frame,
    // without regard to dt: at a screen factor of 1 it goes from 0 to 60 in steps of 2, which
    // takes 30 frames.
    if (m_moving) {
        followVoyage();
    } else if (m_spreadState != 0) {
        const float full = scaleToScreen(60.f);
        const int fullWhole = static_cast<int>(full);
        float step = scaleToScreen(2.f);
        if (m_spreadState == 1) step = -step;
        m_spreadRadius = std::max(0, static_cast<int>(static_cast<float>(m_spreadRadius) + step));
        if (static_cast<float>(m_spreadRadius) > full) m_spreadRadius = fullWhole;
        // The clamp is whole, so the spread ends at the whole full radius.
        if (m_spreadRadius == 0 || m_spreadRadius == fullWhole) m_spreadState = 0;
        // Runs after the state may have become 0, so the final radius is still applied. The same
        // resting progress keeps the base, and with it the group key, unchanged.
        placeAt(kRestingProgress, m_spreadAngle, m_spreadRadius);
    }
    GUISpriteButton::update(dt);
}

// ---- the layer -----------------------------------------------------------------------------------

GUIShipAnimation::~GUIShipAnimation() {
    Model::getInstance()->removeListener(BusEvent::kShipStateChanged, this);
    Model::getInstance()->removeListener(BusEvent::kShipInfo, this);
}

std::shared_ptr<GUIShipAnimation> GUIShipAnimation::create() {
    auto layer = std::make_shared<GUIShipAnimation>();
    layer->init();
    return layer;
}

// Screen pixels per map unit. setMap sizes the layer by the same doubling and zoom, which keeps
// markers aligned with the picture.
float GUIShipAnimation::iconScale() const { return scaleToScreen(2.f) * m_zoom; }

void GUIShipAnimation::setMap(int mapId, float zoom) {
    if (mapId == m_mapId && zoom == m_zoom) {
        rebuildIcons();
        // Iterates over a copy of the child list, so a change to the children during the updates
        // cannot break the loop.
        for (const auto& child : std::vector<std::shared_ptr<GUIWidget>>(getChildren()))
            if (auto* icon = dynamic_cast<GUIShipIcon*>(child.get())) updateShip(icon->getShipId());
        regroup();
        return;
    }
    m_mapId = mapId;
    m_zoom = zoom;
    World* world = World::getInstance();
    const auto* record = world ? world->getMap(mapId) : nullptr;
    if (!record || record->m_fields.getString(kShipMapRoutes).empty()) return;
    // The height and the zoom must be stored before loadRoutes, because rebuildIcons passes both
    // on to every new icon.
    m_mapHeight = record->m_fields.getInt(kShipMapHeight);
    setSize(Utils::serverInt(scaleToScreen(2.f * static_cast<float>(record->m_fields.getInt(kShipMapWidth))) * zoom),
            Utils::serverInt(scaleToScreen(2.f * static_cast<float>(m_mapHeight)) * zoom));
    loadRoutes(record->m_fields.getString(kShipMapRoutes));
}

// Map id 0 makes a later setMap with the former id read its routes again. The groups go together
// with the children, since they point at them.
void GUIShipAnimation::clear() {
    m_mapId = 0;
    m_routes.clear();
    m_groups.clear();
    m_hovered = {0.f, 0.f};
    removeAllChildren(true);
    Model::getInstance()->removeListener(BusEvent::kShipStateChanged, this);
    Model::getInstance()->removeListener(BusEvent::kShipInfo, this);
}

void GUIShipAnimation::loadRoutes(const std::string& text) {
    ++m_routeLoads;
    std::vector<SeaRoute> routes = SeaRoute::parseAll(text);
    // Text that yields no routes leaves the present routes and markers as they are.
    if (routes.empty()) return;
    for (SeaRoute& route : routes) {
        const std::string title = route.title;
        // Titles are the names that area links refer to; of two routes with the same title, the
        // later one stays.
        m_routes[title] = std::move(route);
    }
    rebuildIcons();
    regroup();
}

void GUIShipAnimation::rebuildIcons() {
    const DockVO* d = shipDock();
    if (!d || d->getShips().empty()) return;
    // Emptied before the children are removed, so no group is left pointing at a destroyed icon.
    m_groups.clear();
    removeAllChildren(true);
    std::vector<std::string> ids;
    for (const auto& entry : d->getShips()) ids.push_back(entry.first);
    for (const std::string& id : ids) {
        auto icon = std::make_shared<GUIShipIcon>(id, iconScale(), m_mapHeight);
        icon->init();
        icon->setTarget(this, kMarkerTarget);
        // The icon has to be a child before updateShip runs, because updateShip finds it by
        // searching the children.
        addChild(icon, 0.f, 0);
        updateShip(id);
    }
    Model* bus = Model::getInstance();
    // This method runs many times, so the check keeps the layer from being registered twice.
    if (!bus->hasListener(BusEvent::kShipStateChanged, this)) bus->addListener(BusEvent::kShipStateChanged, this);
    if (!bus->hasListener(BusEvent::kShipInfo, this)) bus->addListener(BusEvent::kShipInfo, this);
}

// Finds the route by comparing the links of the ship's current area with those of its previous
// one: the first route name found on both sides is taken, and the previous area's link decides the
// direction.
void GUIShipAnimation::updateShip(const std::string& shipId) {
    const ShipVO* ship = dockShip(shipId);
    if (!ship) return;
    World* world = World::getInstance();
    std::string routeName;
    bool reverse = false;
    const auto outer = world->getAreaLinksFrom(ship->getAreaTplId());
    const auto inner = world->getAreaLinksFrom(ship->getPrevAreaTplId());
    for (const AreaLink* a : outer) {
        for (const AreaLink* b : inner)
            if (a && b && !a->getShipRoute().empty() && a->getShipRoute() == b->getShipRoute()) {
                routeName = a->getShipRoute();
                reverse = b->getReverseRoute();
                break;
            }
        if (!routeName.empty()) break;
    }
    GUIShipIcon* icon = findIcon(shipId);
    if (!icon) return;
    icon->setVisible(true);
    auto route = routeName.empty() ? m_routes.end() : m_routes.find(routeName);
    if (route == m_routes.end()) {
        icon->setMoving(false);
        icon->setVisible(false);
        return;
    }
    // Worked on as a copy, because the stored route serves other ships too and must keep its
    // loaded direction.
    SeaRoute copy = route->second;
    if (copy.reversed != reverse) copy.reverse();
    icon->setRoute(copy);
    icon->setSpread(-1, 0, 0);
    icon->setVisible(true);
    const double progress = icon->voyageProgress();
    if (ship->isSailing() && progress >= 0.0 && progress <= 1.0) {
        icon->setMoving(true);
        icon->followVoyage();
    } else if (ship->isIdle()) {
        // An idle ship rests near the route's end. If the icon was still moving, followVoyage
        // clears that flag on the next frame.
        icon->placeAt(kRestingProgress, -1, 0);
    } else if (ship->isRepairing() || ship->isConstructing()) {
        icon->setVisible(false);
    }
}

GUIShipIcon* GUIShipAnimation::findIcon(const std::string& shipId) const {
    for (const auto& child : getChildren())
        if (auto* icon = dynamic_cast<GUIShipIcon*>(child.get()))
            if (icon->getShipId() == shipId) return icon;
    return nullptr;
}

// Groups visible idle markers by exact base position. Float keys work here because ships resting
// on the same route in the same direction go through identical arithmetic.
void GUIShipAnimation::regroup() {
    m_groups.clear();
    for (const auto& child : getChildren()) {
        auto* icon = dynamic_cast<GUIShipIcon*>(child.get());
        if (!icon || !icon->isVisible()) continue;
        const ShipVO* ship = dockShip(icon->getShipId());
        if (!ship || !ship->isIdle()) continue;
        m_groups[{icon->getBase().x, icon->getBase().y}].push_back(icon);
    }
    // The old fan is told to close and the hover is forgotten, so the next pointer move can open
    // the new group.
    if (m_hovered != Spot{0.f, 0.f}) {
        spreadGroup(m_hovered, false);
        m_hovered = {0.f, 0.f};
    }
}

void GUIShipAnimation::spreadGroup(const Spot& spot, bool open) {
    auto group = m_groups.find(spot);
    if (group == m_groups.end()) return;
    const std::size_t n = group->second.size();
    // A lone marker has nothing to fan out from, yet closing is allowed for it, as its group may
    // have shrunk while open.
    if (open && n < 2) return;
    const double step = 360.0 / static_cast<double>(n);
    double angle = 0.0;
    for (GUIShipIcon* icon : group->second) {
        // Only the angle and the state are set; update() moves the radius from its present value.
        // Three markers get 0, 120 and 240 degrees; seven get 0, 51, 102, 154 and so on, cut from
        // the exact sum.
        icon->setSpreadTarget(static_cast<int>(angle), open ? 2 : 1);
        angle += step;
    }
}

bool GUIShipAnimation::onMouseMove(const std::shared_ptr<cocos2d::CCTouch>& touch) {
    const bool handled = GUIFrame::onMouseMove(touch);
    if (!touch) return handled;
    const cocos2d::CCPoint gl = cocos2d::CCDirector::getInstance()->convertToGL(touch->getLocation());
    if (!isPointInside(gl)) return handled;
    const cocos2d::CCPoint m = worldToNode(gl);
    const float s = iconScale();
    const float reach = scaleToScreen(60.f) + scaleToScreen(20.f);
    Spot spot{0.f, 0.f};
    for (const auto& group : m_groups) {
        const float dx = s * group.first.first - m.x;
        const float dy = s * group.first.second - m.y;
        // Compares squares to avoid a root. At a screen factor of 1 the reach is 80: for a spot at
        // (200, 760) and a pointer at (260, 800), 3600 + 1600 is below 6400, so it matches. The
        // first spot in key order wins, not the nearest.
        if (dx * dx + dy * dy <= reach * reach) {
            spot = group.first;
            break;
        }
    }
    const Spot none{0.f, 0.f};
    // Acts only when the spot changes, with (0, 0) standing for none, so moving within one spot
    // does not restart its fan.
    if (!(spot == none && m_hovered == none) && spot != m_hovered) {
        if (m_hovered != none) spreadGroup(m_hovered, false);
        if (spot != none) spreadGroup(spot, true);
    }
    m_hovered = spot;
    return handled;
}

bool GUIShipAnimation::onTouchBegan(const cocos2d::TouchSet& touches) {
    if (touches.empty() || !*touches.begin()) return false;
    const cocos2d::CCPoint p = cocos2d::CCDirector::getInstance()->convertToGL((*touches.begin())->getLocation());
    for (const auto& child : getChildren())
        if (child->isVisible() && child->isPointInside(p)) return GUIFrame::onTouchBegan(touches);
    return false;
}

void GUIShipAnimation::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && eventId == kMarkerTarget && sender) {
        if (auto* icon = dynamic_cast<GUIShipIcon*>(sender)) {
            if (const ShipVO* ship = dockShip(icon->getShipId())) {
                World* world = World::getInstance();
                if (auto gui = world ? world->getMainGUI() : nullptr)
                    gui->openShipInfo(ship->getShipTplId(), ship->getId());
            }
            // The click ends here even if the dock no longer holds the ship.
            return;
        }
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

void GUIShipAnimation::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kShipInfo || eventId == BusEvent::kShipStateChanged) {
        auto it = params.find("shipId");
        // The pointer form of any_cast gives null for a value of another type, where the reference
        // form would throw.
        const std::string* shipId = it != params.end() ? boost::any_cast<std::string>(&it->second) : nullptr;
        if (shipId && findIcon(*shipId)) {
            updateShip(*shipId);
            // Must follow updateShip, which may change the marker's base and visibility.
            regroup();
        }
    }
    GUIFrame::onEvent(eventId, sender, params);
}
