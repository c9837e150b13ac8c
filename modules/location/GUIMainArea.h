#pragma once
// The main location screen (widget name "area"): the location's background picture from its back
// movie, the area map with its objects, the location's clip from its front movie (a shading
// picture and a waving flag), the sea-battle scene and a full-screen shader, all in a map layer
// drawn through a surface sprite. It pans (drag), zooms (wheel, pinch), keeps a camera target
// for its frame, plays the location's music and asks for the location preloader. The map gets
// the touches first. Main thread only.

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/props/PropertyBag.h"
#include "data/AchievementToItemRecords.h"
#include "effects/swf/TSWFLoader.h"
#include "engine/base/CCGeometry.h"
#include "modules/location/GUIArea.h"

class AreaSeaFight;
class GUISprite;
class GUISurfaceSprite;
class SwfObject2;
class TSWFDefinition;
class VideoSprite;

namespace cocos2d {
class CCNode;
}

class GUIMainArea : public GUIArea {
public:
    /// Which source set the camera target last; a source sets it only when its rank is not lower.
    enum CameraPriority {
        kCameraNone = 0,
        kCameraClip = 1,
        kCameraFocusEntry = 2,
        kCameraMapFocus = 3,
        kCameraFocusOn = 4
    };

    explicit GUIMainArea(std::shared_ptr<AreaMap> map);
    ~GUIMainArea() override;

    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    std::shared_ptr<GUIWidget> findChildByName(const std::string& name, bool recursive,
                                               bool visibleOnly) override;
    bool isTutorialTarget() override;
    void setHovered(bool on) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    bool onTouchBegan(const cocos2d::TouchSet& touches) override;
    bool onTouchMoved(const cocos2d::TouchSet& touches) override;
    bool onTouchEnded(const cocos2d::TouchSet& touches) override;

    /// Switches to the location; true when its back movie has to be loaded.
    bool setArea(int areaId);
    /// Camera request of a map object (a point of the map: x right, y up from its top edge); the
    /// highest rank. Returns the new target's y.
    int focusOn(const cocos2d::CCPoint& point);
    /// The id of the shown location (field 0 of its record); 0 while none is shown.
    int getAreaId() const;

    /// Leaves (resume) and enters (pause) the fight mode: the overlay, the map's objects and the
    /// music follow; asking for the mode already set does nothing.
    void resume();
    void pause();
    /// Closes and opens the area map.
    void closeMap();
    void openMap();
    /// Requests the location's sounds (forced: only when the intro is new, else only the
    /// ambient). Also for the settings window when music is switched on.
    void playAreaMusic(bool force);
    /// Forgets the four sound texts and stops the music (immediately when stopPlayer).
    void stopAreaSounds(bool stopPlayer);
    /// Gives the map the goal of the first followed task, and points at its target here.
    void updateTaskTargets();
    /// Hands the map the farm points of the location that the player's farms show.
    void refreshFarmPoints();
    /// The player's link set reaches the map, then the focus point, the farms, the tints, the
    /// front movie and the objects waiting from the location's client data.
    void applyAreaLinks(const std::map<int, int>& links);
    void updateZoomLimits();
    void setZoom(float zoom);

    // ---- state the frame and tests read ----
    bool isMapReady() const { return m_mapReady; }
    bool isFrontReady() const { return m_frontReady; }
    bool isMapsBuilt() const { return m_mapsBuilt; }
    bool isRefillPending() const { return m_refillPending; }
    void setRefillPending(bool on) { m_refillPending = on; }
    bool isCameraArrived() const { return m_cameraArrived; }
    void setCameraArrived(bool on) { m_cameraArrived = on; }
    bool isSmoothCamera() const { return m_smoothCamera; }
    const std::pair<int, int>& getCameraTarget() const { return m_cameraTarget; }
    int getCameraPriority() const { return m_cameraPriority; }
    int getPlayState() const { return m_playState; }
    float getZoom() const { return m_zoom; }
    float getZoomMin() const { return m_zoomMin; }
    float getZoomMax() const { return m_zoomMax; }
    float getZoomDirection() const { return m_zoomDirection; }
    int getPreloaderId() const { return m_preloaderId; }
    bool isPreloaderReady() const { return m_preloaderReady; }
    const std::shared_ptr<TSWFDefinition>& getPreloaderMovie() const { return m_preloaderMovie; }
    const std::string& getMusicUrl() const { return m_musicUrl; }
    const std::string& getAmbientUrl() const { return m_ambientUrl; }
    const std::string& getPendingMusicPath() const { return m_pendingMusicPath; }
    const std::string& getPendingAmbientPath() const { return m_pendingAmbientPath; }
    const std::list<std::shared_ptr<SwfObject2>>& getPendingObjects() const { return m_pendingObjects; }
    /// The loaded front movie; null before it arrived or when it failed.
    std::shared_ptr<TSWFDefinition> getFrontMovie() const;
    const std::shared_ptr<GUIFrame>& getMapLayer() const { return m_mapLayer; }
    const std::shared_ptr<GUISprite>& getBackground() const { return m_background; }
    const std::shared_ptr<GUISprite>& getBackSprite() const { return m_backSprite; }
    const std::shared_ptr<GUISprite>& getBackSprite2() const { return m_backSprite2; }
    const std::shared_ptr<VideoSprite>& getFlag() const { return m_flag; }
    const std::shared_ptr<SwfObject2>& getFrontOverlay() const { return m_frontOverlay; }
    const std::shared_ptr<GUIFrame>& getFocusFrame() const { return m_focusFrame; }
    const std::shared_ptr<GUISurfaceSprite>& getSurface() const { return m_surface; }
    const std::shared_ptr<GUIWidget>& getBorder() const { return m_border; }
    const std::shared_ptr<AreaSeaFight>& getSeaFight() const { return m_seaFight; }
    const std::shared_ptr<cocos2d::CCNode>& getMapContainer() const { return m_mapContainer; }

    /// Replaces the resource manager's reads of the preloader movie (asFile false: bytes, bus
    /// 293) and of the sound files (asFile true: a path, bus 295); null restores them (tests).
    using ReadHook = std::function<void(const std::string& path, bool asFile)>;
    static void setReadHook(ReadHook hook);

private:
    void onBackMovieLoaded();
    void onFrontMovieLoaded();
    void buildMapClip();
    void placeBackSprites();
    void placeFlag();
    void setMapSize(int width, int height);
    /// Sets the target from a point of the movie (y down) when the rank allows it.
    void applyCameraRule(int priority, float x, float y);
    void parseClientData();
    void requestPreloader();
    void applyShader();
    void stopFlag();
    bool seaBattleRunning() const;
    void hideWaitLoader();
    static void readFile(const std::string& path, bool asFile);

    bool m_firstArea = true;
    bool m_frontReady = false;
    int m_preloaderId = 0;
    /// A copy: its movie loads over frames in which the table may be stored again.
    std::optional<AreaPreloader> m_preloader;
    bool m_preloaderReady = false;
    std::shared_ptr<TSWFDefinition> m_preloaderMovie;
    TSWFLoader m_backLoader;
    TSWFLoader m_frontLoader;
    std::shared_ptr<AreaSeaFight> m_seaFight;
    std::shared_ptr<GUISprite> m_background;
    std::shared_ptr<VideoSprite> m_flag;
    cocos2d::CCPoint m_flagPos;
    cocos2d::CCPoint m_backPos;
    std::shared_ptr<GUISprite> m_backSprite;
    std::shared_ptr<GUISprite> m_backSprite2;
    std::shared_ptr<SwfObject2> m_frontOverlay;
    std::shared_ptr<GUIWidget> m_border;
    std::string m_movieUrl;
    std::pair<int, int> m_cameraTarget{0, 0};
    float m_zoomDirection = 0.f;
    float m_zoom = 1.f;
    float m_zoomMax = 1.5f;
    float m_zoomMin = 0.75f;
    float m_zoomSpeed = 1.f;
    bool m_cameraArrived = false;
    bool m_mapReady = false;
    bool m_mapsBuilt = false;
    int m_cameraPriority = kCameraNone;
    int m_playState = 0;
    PropertyBag m_area;
    bool m_smoothCamera = false;
    std::string m_ambientUrl;
    std::string m_musicUrl;
    std::string m_pendingMusicPath;
    std::string m_pendingAmbientPath;
    float m_zoomRemaining = 0.f;
    int m_pinchDistance = 0;
    cocos2d::CCPoint m_hoverPoint;
    std::list<std::shared_ptr<SwfObject2>> m_pendingObjects;
    std::shared_ptr<GUIFrame> m_focusFrame;
    cocos2d::CCPoint m_focusPoint;
    std::shared_ptr<GUIFrame> m_mapLayer;
    std::shared_ptr<GUISurfaceSprite> m_surface;
    std::shared_ptr<cocos2d::CCNode> m_mapContainer;
    bool m_refillPending = false;
    /// "src:" and "label:" of the overlay's description: a new overlay showing them keeps it.
    std::string m_overlayClip;
    /// The intro's file is still on its way: an ambient that arrives first waits for it, so the
    /// intro does not cut the ambient off and leave the location silent.
    bool m_introAwaited = false;
};
