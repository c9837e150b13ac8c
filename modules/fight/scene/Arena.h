#pragma once
// The fight's stage: the background pictures of the fight's location (back layer), the floor,
// the decorative objects in front of and behind the fighters and the two fighter pairs (front
// layer), and the intro effect. Its look comes from the location's arena archive (atlas, frame
// list and "arena.xml"), downloaded through the resource manager; the parallax camera pans the
// layers. Every build ends with event 45 {"changeInFight"}, dispatched on the arena itself first
// (where the loading command waits), then posted on the bus. Main thread only; made with
// Arena::create and held by std::shared_ptr.

#include <functional>
#include <list>
#include <memory>
#include <string>

#include "core/events/EventDispatcher.h"
#include "core/utils/Xml.h"
#include "engine/nodes/CCNode.h"
#include "engine/nodes/CCTouch.h"
#include "modules/fight/scene/Camera.h"

class MagicEmitter;

namespace cocos2d {
class CCSprite;
}

/// One "Layer" element of "arena.xml" that produced a sprite.
struct LibObject {
    std::string file;
    std::string type;
    float x = 0.f;
    float y = 0.f;
    std::shared_ptr<cocos2d::CCSprite> sprite;
};

class Arena : public cocos2d::CCNode, public EventDispatcher {
public:
    /// The archive's members.
    static constexpr const char* kTextureMember = "arena.c4bpp.pvr.ccz";
    static constexpr const char* kFramesMember = "arena.c4bpp.pvr.plist";
    static constexpr const char* kDescriptionMember = "arena.xml";
    /// The size of an arena whose description names none.
    static constexpr float kDefaultWidth = 1060.f;
    static constexpr float kDefaultHeight = 374.f;
    /// The x of both pairs and the bound of a pan.
    static constexpr float kPairX = 530.f;
    static constexpr float kMaxCameraOffset = 180.f;

    static std::shared_ptr<Arena> create(std::shared_ptr<cocos2d::CCNode> firstPair,
                                         std::shared_ptr<cocos2d::CCNode> secondPair);
    Arena(std::shared_ptr<cocos2d::CCNode> firstPair, std::shared_ptr<cocos2d::CCNode> secondPair);
    ~Arena() override;

    /// Handles the awaited archive (bus event 293); ignores every other event.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// Eases the node's x towards the target x.
    void update(float dt) override;

    // ---- drag panning ----
    virtual void touchesBegan(const cocos2d::TouchSet& touches);
    virtual void touchesMoved(const cocos2d::TouchSet& touches);
    virtual void touchesEnded(const cocos2d::TouchSet& touches);

    /// Loads the arena of the fight's location (its "arenaAreaId", else its "areaId"): at once
    /// when the location names no archive, else after the download.
    void load(bool changeInFight);
    void setTargetX(float x) { m_targetX = x; }
    /// Pans the camera (clamped to +-180) unless a drag is in progress.
    void setCameraOffset(float offset);
    /// Clears the scene; outside a change in fight also drops the atlas, the description and the
    /// area id.
    void reset();
    int getAreaId() const { return m_areaId; }

    /// The limits of the object bands, recomputed by every build.
    static int getNearLimit() { return s_nearLimit; }
    static int getDistantLimit() { return s_distantLimit; }
    /// The texture key of an archive path: up to its first "." + "/arena.c4bpp.pvr.ccz".
    static std::string textureKeyFor(const std::string& archivePath);

    float getWidth() const { return m_width; }
    float getHeight() const { return m_height; }
    float getTargetX() const { return m_targetX; }
    float getCurrentX() const { return m_currentX; }
    bool isDragging() const { return m_dragging; }
    const std::list<std::shared_ptr<LibObject>>& getObjects() const { return m_objects; }
    const std::shared_ptr<cocos2d::CCNode>& getBackLayer() const { return m_backLayer; }
    const std::shared_ptr<cocos2d::CCNode>& getFrontLayer() const { return m_frontLayer; }
    const std::shared_ptr<MagicEmitter>& getIntroEmitter() const { return m_introEmitter; }
    const Camera& getCamera() const { return m_camera; }
    const std::string& getPendingPath() const { return m_pendingPath; }
    const std::string& getTextureKey() const { return m_textureKey; }

    /// Test seam: receives the archive reads instead of the resource manager. Null restores it.
    using ReadHook = std::function<void(const std::string& path)>;
    static void setReadHook(ReadHook hook);

private:
    void loadFile(const std::string& path);
    void build();
    void placeLayers();
    void addObjects(const std::string& band);
    void placePair(const std::shared_ptr<cocos2d::CCNode>& pair, float x, float y);
    /// Removes the current texture's frames and drops the textures only the cache holds.
    void releaseTexture();
    void stopListening();

    std::shared_ptr<cocos2d::CCNode> m_firstPair;
    std::shared_ptr<cocos2d::CCNode> m_secondPair;
    Camera m_camera;
    std::shared_ptr<cocos2d::CCNode> m_backLayer;
    std::shared_ptr<cocos2d::CCNode> m_frontLayer;
    float m_width = kDefaultWidth;
    float m_height = kDefaultHeight;
    std::list<std::shared_ptr<LibObject>> m_objects;
    float m_targetX = 0.f;
    float m_currentX = 0.f;
    bool m_dragging = false;
    float m_dragStartX = 0.f;
    XmlNode m_description;
    std::string m_pendingPath;
    std::string m_textureKey;
    bool m_changeInFight = false;
    std::shared_ptr<MagicEmitter> m_introEmitter;
    int m_areaId = 0;

    static int s_nearLimit;
    static int s_distantLimit;
};
