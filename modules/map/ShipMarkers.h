#pragma once
// The ships of the player's dock on the world map: a transparent layer over the map picture with
// one marker per ship, placed on the sea route the ship travels (routes from the map record's
// "seaRoutesJson"). Sailing ships move frame by frame, idle ones rest at the end of their route and
// fan out around a shared spot while the pointer is near; repaired or unfinished ships are hidden.
// Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/GUIFrame.h"
#include "gui/GUILazySprite.h"

/// A point in map units (origin top left, y down).
struct SeaPoint {
    float x = 0.f;
    float y = 0.f;
};

/// One piece of a route: from start to finish, bent by its controls (at least one).
struct SeaRouteCurve {
    SeaPoint start;
    SeaPoint finish;
    std::vector<SeaPoint> controls;

    /// The point at u (0 <= u < 1): one control, a quadratic Bézier; more, the chain of quadratic
    /// segments through the midpoints of successive controls.
    SeaPoint evaluate(float u) const;
};

struct SeaRoute {
    int id = 0;
    std::string title;
    int color = 0;
    std::vector<SeaRouteCurve> curves;
    bool reversed = false;

    /// Runs the route the other way: curves in reverse order, each with start and finish swapped
    /// and its controls reversed; toggles the reversed flag.
    void reverse();

    /// The routes of a route text, in text order. Text that is not JSON, a top level that is not an
    /// object or nesting deeper than kMaxDepth gives none; curves without controls are left out and
    /// routes without curves are not returned.
    static std::vector<SeaRoute> parseAll(const std::string& text);
    static constexpr int kMaxDepth = 8;
};

class GUIShipIcon : public GUISpriteButton {
public:
    static constexpr const char* kImage = "static/data/gui/icons/ship_map.png";
    static constexpr const char* kCurrentImage = "static/data/gui/icons/ship_cur_map.png";

    GUIShipIcon(const std::string& shipId, float scale, int mapHeight);
    ~GUIShipIcon() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;

    /// Shows that ship: its image (the crew's ship has its own) and its tooltip.
    void setShip(const std::string& shipId);
    /// Puts the marker at that fraction of its whole route (below 0: the voyage's progress), offset
    /// by the radius at the angle (an angle below 0: no offset). Outside the route nothing moves.
    void placeAt(double progress, int angle, int radius);
    /// Follows the voyage while the ship sails; stops moving otherwise.
    void followVoyage();
    /// The voyage's fraction done at the server time ("pauseTime" freezes it); 0 for a ship the dock
    /// does not hold, 1 for a voyage of no length.
    double voyageProgress() const;
    /// Replaces the server clock of every marker (tests); null restores it.
    static void setClock(std::function<double()> clock);

    void setRoute(const SeaRoute& route) { m_route = route; }
    void setMoving(bool on) { m_moving = on; }
    /// Angle, radius and state of the fan (state 0 still, 1 closing, 2 opening).
    void setSpread(int angle, int radius, int state) {
        m_spreadAngle = angle;
        m_spreadRadius = radius;
        m_spreadState = state;
    }
    void setSpreadTarget(int angle, int state) {
        m_spreadAngle = angle;
        m_spreadState = state;
    }

    const std::string& getShipId() const { return m_shipId; }
    const SeaRoute& getRoute() const { return m_route; }
    bool isMoving() const { return m_moving; }
    int getSpreadState() const { return m_spreadState; }
    int getSpreadRadius() const { return m_spreadRadius; }
    int getSpreadAngle() const { return m_spreadAngle; }
    SeaPoint getBase() const { return m_base; }

private:
    std::string m_shipId;
    SeaRoute m_route;
    bool m_moving = false;
    float m_scale = 1.f;
    int m_mapHeight = 0;
    int m_spreadState = 0;
    SeaPoint m_base;
    int m_spreadRadius = 0;
    int m_spreadAngle = -1;
};

class GUIShipAnimation : public GUIFrame {
public:
    static constexpr int kMarkerTarget = -211;
    /// A spot of idle markers (base x, base y), ordered by x, then y.
    using Spot = std::pair<float, float>;

    GUIShipAnimation() = default;
    ~GUIShipAnimation() override;
    static std::shared_ptr<GUIShipAnimation> create();

    /// Shows the ships of the map at the zoom; the same map and zoom again only rebuilds the markers.
    void setMap(int mapId, float zoom);
    /// No map, no routes, no markers, no dock events.
    void clear();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    bool onMouseMove(const std::shared_ptr<cocos2d::CCTouch>& touch) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    /// Only a press on a marker is taken: the rest of the layer lets the map below have it.
    bool onTouchBegan(const cocos2d::TouchSet& touches) override;

    void loadRoutes(const std::string& text);
    void rebuildIcons();
    void updateShip(const std::string& shipId);
    void regroup();
    void spreadGroup(const Spot& spot, bool open);
    GUIShipIcon* findIcon(const std::string& shipId) const;

    int getMapId() const { return m_mapId; }
    float getZoom() const { return m_zoom; }
    const std::map<std::string, SeaRoute>& getRoutes() const { return m_routes; }
    const std::map<Spot, std::vector<GUIShipIcon*>>& getGroups() const { return m_groups; }
    const Spot& getHovered() const { return m_hovered; }
    /// How many times a route text was read (tests).
    int getRouteLoads() const { return m_routeLoads; }

private:
    float iconScale() const;

    int m_mapId = 0;
    std::map<std::string, SeaRoute> m_routes;
    Spot m_hovered{0.f, 0.f};
    int m_mapHeight = 0;
    std::map<Spot, std::vector<GUIShipIcon*>> m_groups;
    float m_zoom = 1.f;
    int m_routeLoads = 0;
};
