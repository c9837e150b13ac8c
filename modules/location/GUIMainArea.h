#pragma once
// The main location screen (widget name "area"): the location's background picture from its back
// movie and the area map over it, in a map layer; the regions of the map come from the front
// movie. Clicks pick the map's objects; the map gets the touches first. Main thread only.

#include <memory>
#include <functional>
#include <utility>

#include "effects/swf/TSWFLoader.h"
#include "engine/base/CCGeometry.h"
#include "modules/location/GUIArea.h"
#include "core/props/PropertyBag.h"

class GUISprite;
class TSWFDefinition;

class GUIMainArea : public GUIArea {
public:
    explicit GUIMainArea(std::shared_ptr<AreaMap> map);
    ~GUIMainArea() override;

    void init() override;
    void update(float dt) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    bool onTouchBegan(const cocos2d::TouchSet& touches) override;
    bool onTouchMoved(const cocos2d::TouchSet& touches) override;
    bool onTouchEnded(const cocos2d::TouchSet& touches) override;

    /// Switches to the location: copies its record, gives the map its area and loads the back and
    /// front movies. True when the back movie has to be loaded.
    bool setArea(int areaId);
    /// The id of the shown location (field 0 of its record); 0 while none is shown.
    int getAreaId() const;
    /// Centres the area in its frame on the point of the map (x, y with y up from the top edge).
    void focusOn(const cocos2d::CCPoint& point);
    /// Centres the area in its frame on the last focus point, else on its middle.
    void placeInFrame();

    /// Enters (pause: the map's objects hide) and leaves (resume: they show) the fight mode;
    /// asking for the mode already set does nothing.
    void pause();
    void resume();
    int getPlayState() const { return m_playState; }
    /// Closes and opens the area map.
    void closeMap();
    void openMap();
    /// Refreshes the task marks of the area map; rebuilds its farm objects.
    void updateTaskTargets();
    void refreshFarmPoints();

    /// The back movie arrived and the map is sized.
    bool isMapReady() const { return m_mapReady; }
    bool isFrontReady() const { return m_frontReady; }
    bool isRefillPending() const { return m_refillPending; }
    void setRefillPending(bool on) { m_refillPending = on; }
    /// The loaded front movie; null before it arrived or when it failed.
    std::shared_ptr<TSWFDefinition> getFrontMovie() const;
    const std::shared_ptr<GUIFrame>& getMapLayer() const { return m_mapLayer; }
    const std::shared_ptr<GUISprite>& getBackground() const { return m_background; }
    /// Runs when a refill waited for the back movie (the frame applies the link set then).
    void setRefillHandler(std::function<void()> handler) { m_refillHandler = std::move(handler); }

private:
    void onBackMovieLoaded();
    void onFrontMovieLoaded();
    void setMapSize(int width, int height);

    PropertyBag m_area;
    TSWFLoader m_backLoader;
    TSWFLoader m_frontLoader;
    std::shared_ptr<GUIFrame> m_mapLayer;
    std::shared_ptr<GUISprite> m_background;
    bool m_mapReady = false;
    bool m_frontReady = false;
    bool m_refillPending = false;
    int m_playState = 0;
    bool m_hasFocus = false;
    cocos2d::CCPoint m_focus;
    std::function<void()> m_refillHandler;
};
