/*
 * Shows the player's current location as a zoomable map and handles the input on it. setArea()
 * resets the state and starts loading a back movie, which gives the picture and its size, and a
 * front movie, which gives the location's clips. They may finish in either order: m_mapReady and
 * m_frontReady record their arrival, and buildMapClip() acts once both are set. In each frame
 * update() draws the map layer into a surface, to which applyShader() has given an effect. Clicks
 * are resolved to map objects, and bus events bring in sounds, the preloader movie and sea
 * battles.
 */
#include "modules/location/GUIMainArea.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <boost/optional.hpp>

#include "base/CCData.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "effects/fighters/VideoSprite.h"
#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/TSWFAnimation.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "engine/textures/CCTexture2D.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "modules/location/AreaMap.h"
#include "modules/location/LocationFarmPoints.h"
#include "modules/location/MapDescription.h"
#include "modules/location/SwfObject2.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/sea/AreaSeaFight.h"
#include "modules/sea/fight/SeaFightModel.h"
#include "resources/ResourceManager.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Fields of the "areas" record.
constexpr int kAreaIdField = 0;
// Names the child of "Loc.maps" that buildMapClip() looks up in the front movie.
constexpr int kSubAreaField = 3;
constexpr int kMorokField = 12;
constexpr int kFlashlightField = 13;
constexpr int kSoundIntroField = 19;
constexpr int kSoundAmbientField = 20;
constexpr int kPreloaderField = 22;
constexpr int kAreaBackField = 23;
constexpr int kAreaFrontField = 24;
constexpr int kClientDataField = 29;
constexpr int kHideFlagField = 30;
// Fields of the "areaPreloaders" records.
constexpr int kPreloaderSwfField = 0;

constexpr std::uint32_t kAlignCentre = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;
constexpr std::uint32_t kAlignLeftTop = GUIWidget::kAlignLeft | GUIWidget::kAlignTop;
constexpr std::uint32_t kAlignLeftBottom = GUIWidget::kAlignLeft | GUIWidget::kAlignBottom;
constexpr int kPlaying = 1;
constexpr int kPaused = 2;
constexpr int kHandCursor = 1;
constexpr int kArrowCursor = 0;
constexpr int kOverlayBlendMode = 12;
// Side of the spotlight's drag frame at zoom 1; setZoom() scales it along with the map.
constexpr float kFocusFrameSize = 200.f;
// Used together as blend factors, these give source * destination + destination * (1 - source
// alpha), which darkens the picture below. An opaque 0.5 over 0.8 yields 0.4, while a fully
// transparent black pixel leaves 0.8 unchanged.
constexpr std::uint32_t kGlDstColor = 0x0306;
constexpr std::uint32_t kGlOneMinusSrcAlpha = 0x0303;
const char* const kBorderTiles = "static/data/gui/tilesets/arealinks/locFrame";

/// The map layer: its captured box is the picture's, whatever its children reach beyond it (the
/// map's origin is the picture's top-left corner, so the map frame stands above the picture).
class MapLayer : public GUIFrame {
public:
    cocos2d::CCRect getLocalRect(bool) override {
        return cocos2d::CCRect(0.f, 0.f, static_cast<float>(getWidth()), static_cast<float>(getHeight()));
    }
};

// One hook shared by all instances. As a function-local static it is built on first use, so it
// can't be reached before its construction.
GUIMainArea::ReadHook& readHook() {
    static GUIMainArea::ReadHook hook;
    return hook;
}

cocos2d::CCPoint toPoint(const UiEventPoint& point) {
    return cocos2d::CCPoint(static_cast<float>(point.x), static_cast<float>(point.y));
}

std::string trimmed(const std::string& text) {
    // Text made up of blanks alone comes back empty, and " swf\r\n" comes back as "swf".
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

/// A sprite of the texture drawn at the clip's size (image scale 1).
std::shared_ptr<GUISprite> clipSprite(const std::shared_ptr<cocos2d::CCTexture2D>& texture,
                                      const std::pair<float, float>& size) {
    auto sprite = GUISprite::create(texture);
    sprite->setScale(1.f);
    sprite->setIgnoreInput(true);
    sprite->setLayoutIgnored(true);
    const float w = static_cast<float>(texture->getPixelsWide());
    const float h = static_cast<float>(texture->getPixelsHigh());
    // A texture may have another resolution than its clip: 512 pixels for a clip 256 wide gives a
    // scale of 0.5. If any size is 0, the scale stays at 1.
    if (w > 0.f && h > 0.f && size.first > 0.f && size.second > 0.f) {
        sprite->setScaleX(size.first / w);
        sprite->setScaleY(size.second / h);
    }
    return sprite;
}

}  // namespace

void GUIMainArea::setReadHook(ReadHook hook) {
    readHook() = std::move(hook);
}

void GUIMainArea::readFile(const std::string& path, bool asFile) {
    // An empty path is a no-op, which lets playAreaMusic() pass on a location's missing sounds
    // unchecked.
    if (path.empty()) return;
    if (readHook()) {
        readHook()(path, asFile);
        return;
    }
    // The two kinds of read are answered by different events in onEvent(): sounds, read as files,
    // come back under kResourceRead with a full path, and the preloader under kResourceDataRead
    // with its bytes.
    if (asFile)
        ResourceManager::getInstance()->read(path);
    else
        ResourceManager::getInstance()->read(path, getDefaultLoadParams());
}

GUIMainArea::GUIMainArea(std::shared_ptr<AreaMap> map) : GUIArea(std::move(map)) {}

GUIMainArea::~GUIMainArea() {
    // The music player is shared and would otherwise go on playing after the area is gone.
    stopAreaSounds(true);
}

void GUIMainArea::init() {
    GUIArea::init();
    setName("area");
    setDraggable(true);
    setWheelEnabled(true);
    setClipping(true, true);
    setIgnoreInput(false);
    setTarget(this, 0);
    setEventSound(kUiClicked, "");

    m_seaFight = std::make_shared<AreaSeaFight>();
    m_seaFight->init();
    m_seaFight->setLayoutIgnored(true);
    m_seaFight->setVisible(false);

    m_mapContainer = cocos2d::CCNode::create();
    // Anchored at its centre, the container stays in the middle of the widget when setZoom()
    // scales it.
    m_mapContainer->setAnchorPoint(cocos2d::CCPoint(0.5f, 0.5f));
    cocos2d::CCNode::addChild(m_mapContainer, 0.f);

    m_mapLayer = std::make_shared<MapLayer>();
    m_mapLayer->init();
    m_mapLayer->setLayoutIgnored(true);
    m_mapLayer->setIgnoreInput(true);
    m_mapContainer->addChild(m_mapLayer, 0.f);

    // This sprite is what appears on screen: update() captures the map layer into it, and the
    // shader and colour from applyShader() are set on it.
    m_surface = GUISurfaceSprite::create(true);
    m_surface->setFlipY(true);
    m_surface->setScale(1.f);
    m_surface->setIgnoreInput(true);
    m_surface->setLayoutIgnored(true);
    m_surface->setPosition(getWidth() / 2, getHeight() / 2, kAlignCentre);
    m_mapContainer->addChild(m_surface, 0.f);

    m_border = GUIWidget::create();
    m_border->setIgnoreInput(true);
    m_border->setLayoutIgnored(true);
    if (auto tiles = Tileset::create(0, kBorderTiles, 8)) m_border->addDecoration(tiles);
    // The border reaches past the picture by this inset at the left and bottom; setMapSize() makes
    // it twice the inset larger, so that it overhangs equally on all sides.
    const int inset = static_cast<int>(Gui::Units::S(8.f));
    m_border->setPosition(-inset, -inset, kAlignLeftBottom);
    m_border->setVisible(false);
    m_mapContainer->addChild(m_border, 6.f);

    m_flag = VideoSprite::create();
    // The anchor is the middle of the bottom edge, so the position set in placeFlag() is the
    // flag's foot and scaling doesn't move it.
    m_flag->setAnchorPoint(cocos2d::CCPoint(0.5f, 0.f));
    m_mapLayer->cocos2d::CCNode::addChild(m_flag, 4.f);
    if (std::shared_ptr<AreaMap> map = getMap()) {
        map->setLayoutIgnored(true);
        m_mapLayer->addChild(map, 5.f);
    }
    // Within the map layer the picture has depth 1, the overlay 2, the location's back clip 3 and
    // the flag 4. The map's objects and the sea battle share 5, on top of them all.
    m_mapLayer->addChild(m_seaFight, 5.f);

    m_focusFrame = GUIFrame::create(static_cast<int>(kFocusFrameSize), static_cast<int>(kFocusFrameSize));
    m_focusFrame->setDraggable(true);
    m_focusFrame->setLayoutIgnored(true);
    m_focusFrame->setIgnoreInput(false);
    m_focusFrame->setTarget(this, 0);
    m_focusFrame->setVisible(false);
    // A child of the area and not of the scaled container, so setZoom() has to move and resize it
    // by hand.
    addChild(m_focusFrame, 1.f);

    Model* bus = Model::getInstance();
    for (int id : {BusEvent::kResourceDataRead, BusEvent::kResourceRead, BusEvent::kSeaBattleStarted})
        bus->addListener(id, this);
}

// ---- switching the location ----------------------------------------------------------------

bool GUIMainArea::setArea(int areaId) {
    // Returns true while the back movie is still loading. The state of the last location is
    // dropped before any load starts, because a movie can call back at once and must find both
    // ready flags down. An unknown id empties m_area, passes the id on to the map and returns
    // false.
    stopAreaSounds(true);
    m_frontReady = false;
    m_mapReady = false;
    m_focusFrame->setVisible(false);
    m_area = PropertyBag();
    m_mapsBuilt = false;
    m_pendingObjects.clear();
    m_cameraPriority = kCameraNone;
    stopFlag();
    // The last location's preloader must not show on this one.
    m_preloaderId = 0;
    m_preloader.reset();
    m_preloaderReady = false;

    bool loading = false;
    World* world = World::getInstance();
    std::shared_ptr<MainGUI> gui = world->getMainGUI();
    const Area* area = world->getArea(areaId);
    if (area) {
        m_seaFight->clearObjects();
        if (gui) gui->closeAttackWindows();
        m_preloaderMovie.reset();
        if (m_backSprite) m_mapLayer->removeChild(m_backSprite, false);
        if (m_backSprite2) m_mapLayer->removeChild(m_backSprite2, false);
        m_backSprite.reset();
        m_backSprite2.reset();
        m_area = area->m_fields;
        // The map drops the previous location's objects before either movie calls back.
        if (std::shared_ptr<AreaMap> map = getMap()) map->setArea(areaId);

        // The loaders' callbacks hold a weak pointer, so a movie that arrives late neither keeps a
        // destroyed area alive nor touches it.
        std::weak_ptr<GUIMainArea> self = std::static_pointer_cast<GUIMainArea>(getSharedPtr());
        m_backLoader.setCallback([self] {
            if (auto area = self.lock()) area->onBackMovieLoaded();
        });
        m_movieUrl = m_area.getString(kAreaBackField);
        loading = m_backLoader.load(m_movieUrl);
        if (loading) {
            // The objects stay hidden until onBackMovieLoaded() shows them on the new picture.
            if (std::shared_ptr<AreaMap> map = getMap()) map->setVisible(false);
            if (gui) gui->showLoader("", 0.0, false, nullptr, false);
        } else {
            // With no load under way the picture already in place is used. The link fill held back
            // by m_refillPending, which otherwise waits for onBackMovieLoaded(), is therefore done
            // here.
            m_mapReady = true;
            if (m_refillPending) {
                m_refillPending = false;
                applyAreaLinks(world->getUserVO()->getAreaLinks());
            }
            if (m_background) m_cameraTarget = {m_background->getWidth() / 2, m_background->getHeight() / 2};
        }

        // A location without a front movie leaves m_frontReady false, so buildMapClip() does
        // nothing for it.
        const auto& front = m_area.get<boost::optional<std::string>>(kAreaFrontField);
        if (front) {
            bool called = false;
            // load() may call back before it returns. The flag records that, so that
            // onFrontMovieLoaded() isn't run a second time by hand below.
            m_frontLoader.setCallback([self, &called] {
                called = true;
                if (auto area = self.lock()) area->onFrontMovieLoaded();
            });
            const bool started = m_frontLoader.load(*front);
            // The first callback refers to a local variable, so it has to be replaced before this
            // block ends; a later arrival would otherwise write to a variable that no longer
            // exists.
            m_frontLoader.setCallback([self] {
                if (auto area = self.lock()) area->onFrontMovieLoaded();
            });
            // A movie loaded under the same URL before answers at once without calling back.
            if (!started && !called) onFrontMovieLoaded();
        }

        parseClientData();
        requestPreloader();
        applyShader();
    }
    m_cameraArrived = false;
    if (!area)
        if (std::shared_ptr<AreaMap> map = getMap()) map->setArea(areaId);
    // Cleared after requestPreloader() has read it, so the first location entered shows no
    // preloader and later ones can.
    m_firstArea = false;
    return loading;
}

void GUIMainArea::parseClientData() {
    const std::string data = m_area.getString(kClientDataField);
    bool overlayMade = false;
    std::size_t pos = 0;
    while (pos < data.size()) {
        // The data is a run of blocks, each with a type. A "swf" block is either a battleground
        // slot or an overlay clip, a "focus" block gives a camera target, and other types are
        // skipped.
        const std::string piece = MapDescription::nextBlock(data, pos);
        const std::string type = trimmed(getCommandLineValue(piece, "type:", ",{}\n"));
        if (type == "swf") {
            auto object = std::make_shared<SwfObject2>(nullptr);
            object->configure(piece);
            if (object->isBattlegroundSlot()) {
                object->setOwner(getMap().get());
                // Slots wait here until applyAreaLinks() has filled the map with the links and can
                // add them after that.
                m_pendingObjects.push_back(object);
                continue;
            }
            overlayMade = true;
            const std::string clip =
                MapDescription::text(piece, "src:") + "\n" + MapDescription::text(piece, "label:");
            // Source and label together identify the clip. If the new location uses the same one,
            // the running overlay is kept and the object just parsed is dropped, so the animation
            // goes on without a restart.
            if (m_frontOverlay && clip == m_overlayClip) continue;
            if (m_frontOverlay) m_mapLayer->removeChild(m_frontOverlay, false);
            m_frontOverlay = object;
            m_overlayClip = clip;
            m_mapLayer->cocos2d::CCNode::addChild(m_frontOverlay, 2.f);
            // Node coordinates grow upwards, so the picture's top-left corner lies at y = height.
            // setMapSize() repeats this once the size of the new picture is known.
            m_frontOverlay->setPosition(cocos2d::CCPoint(0.f, static_cast<float>(m_mapLayer->getHeight())));
            m_frontOverlay->activate();
            m_frontOverlay->setVisible(m_mapReady);
        } else if (type == "focus") {
            const std::string x = trimmed(getCommandLineValue(piece, "focusPointX:", ",{}\n"));
            const std::string y = trimmed(getCommandLineValue(piece, "focusPointY:", ",{}\n"));
            // Both coordinates have to be given; a block with one of them missing has no effect.
            if (!x.empty() && !y.empty())
                applyCameraRule(kCameraFocusEntry, static_cast<float>(Utils::textInt(x)),
                                static_cast<float>(Utils::textInt(y)));
        }
    }
    // A location that names no overlay removes the one left from the location before.
    if (!overlayMade && m_frontOverlay) {
        m_mapLayer->removeChild(m_frontOverlay, false);
        m_frontOverlay.reset();
        m_overlayClip.clear();
    }
}

void GUIMainArea::requestPreloader() {
    const auto& preloader = m_area.get<boost::optional<int>>(kPreloaderField);
    if (!preloader || m_firstArea) return;
    World* world = World::getInstance();
    m_preloaderId = *preloader;
    const AreaPreloader* record = world->getAreaPreloader(m_preloaderId);
    if (!record) {
        m_preloader.reset();
        return;
    }
    m_preloader = *record;
    const core::Amf& setting = world->getUserVO()->getGlobalSettings().get("showLocationPreloader");
    // A setting the player has never stored counts as switched on.
    const bool show = setting.isUndefined() || setting.isNull() || setting.toBool();
    if (show) readFile(m_preloader->m_fields.getString(kPreloaderSwfField), false);
}

void GUIMainArea::applyShader() {
    m_surface->clearShaderParams();
    // The two effects exclude each other, and this one wins if a record has both flags set. The
    // last branch takes off the shader and the tint left by the previous location.
    if (m_area.getBool(kMorokField)) {
        m_surface->setShader("areamorok");
        m_surface->clearShaderParams();
        m_surface->setShaderParam("fPower", 0.66f);
        m_surface->setColor(cocos2d::ccColor3B{127, 127, 223});
    } else if (m_area.getBool(kFlashlightField)) {
        // setArea() has hidden the frame, so it is visible in flashlight locations alone. Its
        // visibility is also what tells setMapSize(), setZoom() and update() to take care of the
        // spot.
        m_focusFrame->setVisible(true);
        // A back movie already loaded sized the map while the frame was hidden: the spot and its
        // frame start at the map's centre, not where the last location left them.
        if (m_mapReady) {
            const cocos2d::CCSize content = m_mapContainer->getContentSize();
            m_focusPoint = cocos2d::CCPoint(content.width / 2.f, content.height / 2.f);
            setZoom(m_zoom);
        }
        m_surface->setShader("areaflashlight");
        m_surface->clearShaderParams();
        // Starting values: update() replaces the centre and the aspect, and adds the radius, as
        // soon as the surface has a captured picture.
        m_surface->setShaderParam("center", 0.5f, 0.5f);
        m_surface->setShaderParam("aspect", 1.f, 1.f);
        m_surface->setShaderParam("redColor", 0.1f, 0.1f, 0.1f);
        m_surface->setShaderParam("width", 0.01f);
        m_surface->setColor(cocos2d::ccColor3B{255, 255, 255});
    } else {
        m_surface->setShader("");
        m_surface->clearShaderParams();
        m_surface->setColor(cocos2d::ccColor3B{255, 255, 255});
    }
}

void GUIMainArea::stopFlag() {
    if (m_flag) m_flag->stop();
}

// The camera's targets are places of the location's objects, which their descriptions give.
void GUIMainArea::applyCameraRule(int priority, float x, float y) {
    // A weaker rule can't move a target set by a stronger one, while a rule of equal priority
    // replaces it.
    if (m_cameraPriority > priority) return;
    m_cameraPriority = priority;
    if (m_mapReady) {
        const float scaleX = m_mapContainer->getScaleX();
        const float scaleY = m_mapContainer->getScaleY();
        // The description's y runs downwards from the top of the picture and is turned round here.
        // With a scale of 0.5 and an inner height of 600, the point (300, 200) becomes (150, 500).
        // Before the picture is ready the point is stored as it is, and onBackMovieLoaded()
        // converts it.
        m_cameraTarget = {Utils::serverInt(scaleX * x),
                          Utils::serverInt(static_cast<float>(getInnerHeight()) - scaleY * y)};
    } else {
        m_cameraTarget = {Utils::serverInt(x), Utils::serverInt(y)};
    }
}

int GUIMainArea::focusOn(const cocos2d::CCPoint& point) {
    if (m_mapReady) {
        // Takes a point in the map's object coordinates, where y is negative below the top edge;
        // hence the plus sign. With a scale of 0.5 and an inner height of 600, (300, -200) becomes
        // (150, 500). Before the map is ready the sign is flipped instead, which gives the form
        // that onBackMovieLoaded() expects. Unlike applyCameraRule(), it doesn't look at the
        // current priority.
        m_cameraTarget = {
            Utils::serverInt(m_mapContainer->getScaleX() * point.x),
            Utils::serverInt(static_cast<float>(getInnerHeight()) + m_mapContainer->getScaleY() * point.y)};
    } else {
        m_cameraTarget = {Utils::serverInt(point.x), Utils::serverInt(-point.y)};
    }
    m_cameraPriority = kCameraFocusOn;
    m_cameraArrived = false;
    m_smoothCamera = true;
    return m_cameraTarget.second;
}

int GUIMainArea::getAreaId() const {
    return m_area.getInt(kAreaIdField);
}

std::shared_ptr<TSWFDefinition> GUIMainArea::getFrontMovie() const {
    // Null until onFrontMovieLoaded() has run for this location, so that callers don't apply a
    // movie that the loader still holds from the last one.
    return m_frontReady ? m_frontLoader.getDefinition() : nullptr;
}

bool GUIMainArea::seaBattleRunning() const {
    const SeaFightModel* model = SeaFightModel::getInstance();
    return model->isInProgress() && !model->isFinished();
}

void GUIMainArea::hideWaitLoader() {
    // Both movie callbacks end up here; while a sea battle is running they must not take the
    // loader off the screen.
    if (seaBattleRunning()) return;
    if (auto gui = World::getInstance()->getMainGUI()) gui->hideLoader();
}

// ---- the two movies --------------------------------------------------------------------------

void GUIMainArea::onBackMovieLoaded() {
    if (std::shared_ptr<TSWFDefinition> definition = m_backLoader.getDefinition()) {
        std::set<std::string> names;
        definition->getChildSymbols("Loc", names);
        // The old picture stays until a movie with a definition has arrived. If that movie has no
        // "back" texture, m_mapReady remains false.
        if (m_background) {
            m_mapLayer->removeChild(m_background, false);
            m_background.reset();
        }
        std::shared_ptr<cocos2d::CCTexture2D> texture;
        if (names.count("back")) texture = definition->getSymbolTexture("Loc", "back", "");
        if (texture) {
            m_background = GUISprite::create(texture);
            m_background->setScale(1.f);
            m_background->setTarget(this, 0);
            m_background->setEventSound(kUiClicked, "");
            m_background->setIgnoreInput(true);
            m_background->setLayoutIgnored(true);
            TSWFAnimation animation(definition);
            // The texture's pixel size is the fallback. The clip's own size is preferred, because
            // the positions in the movie are given in its units, whatever the texture's
            // resolution.
            std::pair<float, float> size(static_cast<float>(texture->getPixelsWide()),
                                         static_cast<float>(texture->getPixelsHigh()));
            if (animation.attachClip("Loc", false, true) && animation.attachClipChild("back")) {
                const auto clipSize = animation.getSize();
                if (clipSize.first > 0.f && clipSize.second > 0.f) size = clipSize;
            }
            const float w = static_cast<float>(texture->getPixelsWide());
            const float h = static_cast<float>(texture->getPixelsHigh());
            if (w > 0.f && h > 0.f) {
                m_background->setScaleX(size.first / w);
                m_background->setScaleY(size.second / h);
            }
            m_mapLayer->addChild(m_background, 1.f);
            // The order is fixed: setMapSize() sets the content size and the zoom limits,
            // setZoom() needs both, and the camera conversion below needs the resulting scale and
            // inner height.
            setMapSize(m_background->getWidth(), m_background->getHeight());
            setZoom(m_zoom);
            // A target set before the movie arrived is a point of the movie.
            m_cameraTarget = {
                Utils::serverInt(static_cast<float>(m_cameraTarget.first) * m_mapContainer->getScaleX()),
                Utils::serverInt(static_cast<float>(getInnerHeight()) -
                                 m_mapContainer->getScaleY() * static_cast<float>(m_cameraTarget.second))};
            // Set before buildMapClip(), which checks it, and after the conversion above: from
            // here on, applyCameraRule() stores targets already scaled.
            m_mapReady = true;
            if (m_frontOverlay) m_frontOverlay->setVisible(true);
            // The front movie may have come first and left a flag position that could not be used
            // without the picture's height.
            placeFlag();
            buildMapClip();
        }
    }
    if (m_refillPending && m_mapReady) {
        m_refillPending = false;
        applyAreaLinks(World::getInstance()->getUserVO()->getAreaLinks());
    }
    hideWaitLoader();
    // Done even if the movie gave no picture, since setArea() has hidden the map for the time of
    // loading.
    if (std::shared_ptr<AreaMap> map = getMap()) map->setVisible(true);
    startTaggedTutorial();
    if (MusicPlayer::getInstance()->isMusicOn()) playAreaMusic(false);
}

void GUIMainArea::onFrontMovieLoaded() {
    m_frontReady = true;
    // The point (0, 0) stands for "no flag" in placeFlag(), so the last location's flag position
    // is forgotten here.
    m_flagPos = cocos2d::CCPoint(0.f, 0.f);
    std::shared_ptr<TSWFDefinition> definition = m_frontLoader.getDefinition();
    // Without a running battle, a battle scene still on show is cleared away and the location's
    // own clip is built. During a battle the scene is set up from this movie, and the model is
    // told that it is ready.
    if (!SeaFightModel::getInstance()->isInProgress() || SeaFightModel::getInstance()->isFinished()) {
        if (m_seaFight->isVisible()) {
            m_seaFight->reset();
            m_seaFight->setVisible(false);
        }
        buildMapClip();
    } else {
        if (auto gui = World::getInstance()->getMainGUI()) gui->closeAttackWindows();
        m_seaFight->setup(definition);
        m_seaFight->setVisible(true);
        SeaFightModel::getInstance()->onSceneReady();
    }
    hideWaitLoader();
    if (std::shared_ptr<AreaMap> map = getMap())
        if (definition) map->applyLocationClip(definition);
    updateTaskTargets();
}

void GUIMainArea::buildMapClip() {
    // Both movie callbacks call this, and the one that comes second gets through. m_mapsBuilt
    // keeps a later call from adding the sprites twice.
    if (!m_mapReady || !m_frontReady || m_mapsBuilt) return;
    std::shared_ptr<TSWFDefinition> definition = m_frontLoader.getDefinition();
    if (!definition) return;
    std::set<std::string> maps;
    definition->getChildSymbols("Loc.maps", maps);
    const std::string subArea = m_area.getString(kSubAreaField);
    if (subArea.empty() || !maps.count(subArea)) return;

    TSWFAnimation animation(definition);
    if (!animation.attachClip("Loc", false, true) || !animation.attachClipChild("maps") ||
        !animation.attachChild(subArea, true))
        return;
    // The children's positions are relative to the sub-area clip, so its own position is added to
    // them below.
    const auto p0 = animation.getPosition();
    bool built = false;
    {
        // Attaching goes down into the movie, so the search for "back", and the one for "flag"
        // further on, each start from the top with an animation of their own.
        TSWFAnimation back(definition);
        if (back.attachClip("Loc", false, true) && back.attachClipChild("maps") &&
            back.attachChild(subArea, true) && back.attachChild("back", true)) {
            if (std::shared_ptr<cocos2d::CCTexture2D> texture = back.getBitmapTexture()) {
                const auto pb = back.getPosition();
                const auto offset = back.getOffset();
                m_backSprite = clipSprite(texture, back.getSize());
                m_backSprite->setBlendFunc(kGlDstColor, kGlOneMinusSrcAlpha);
                m_backSprite->setVisible(false);
                m_mapLayer->addChild(m_backSprite, 3.f);
                applyCameraRule(kCameraClip, p0.first, p0.second);
                // The parts add up: a sub-area at (100, 50), a clip at (10, 5) and an offset of
                // (-4, -2) give (106, 53), measured down from the picture's top-left corner.
                m_backPos = cocos2d::CCPoint(pb.first + p0.first + offset.first,
                                             pb.second + p0.second + offset.second);
                if (back.getBlendMode() == kOverlayBlendMode) {
                    m_backSprite2 = clipSprite(texture, back.getSize());
                    m_backSprite2->setBlendFunc(kGlDstColor, kGlOneMinusSrcAlpha);
                    m_backSprite2->setOpacity(180);
                    m_backSprite2->setVisible(false);
                    m_mapLayer->addChild(m_backSprite2, 0.f);
                }
                placeBackSprites();
                built = true;
            }
        }
    }
    {
        TSWFAnimation flag(definition);
        if (flag.attachClip("Loc", false, true) && flag.attachClipChild("maps") &&
            flag.attachChild(subArea, true) && flag.attachChild("flag", true)) {
            const auto at = flag.getPosition();
            // The position is stored even if the record hides the flag; in that case just the
            // video isn't loaded.
            m_flagPos = cocos2d::CCPoint(p0.first + at.first, p0.second + at.second);
            if (!m_area.getBool(kHideFlagField)) {
                const int kind = World::getInstance()->getUserVO()->getKind();
                m_flag->load("static/data/flags/flag" + std::to_string(kind) + "_flv.tar", false);
                m_flag->setScaleX(flag.getScaleX());
                m_flag->setScaleY(flag.getScaleY());
                m_flag->play(true, -1.f);
            }
            placeFlag();
        }
    }
    // Set only when the back clip was found. The camera is sent off again because
    // applyCameraRule() may have given it a new target.
    if (built) {
        m_cameraArrived = false;
        m_mapsBuilt = true;
    }
}

void GUIMainArea::placeFlag() {
    // Called from both movie callbacks, as the flag needs the picture's height from one movie and
    // its position from the other.
    if (!m_background || (m_flagPos.x == 0.f && m_flagPos.y == 0.f)) return;
    m_flag->setBasePosition(
        cocos2d::CCPoint(m_flagPos.x, static_cast<float>(m_background->getHeight()) - m_flagPos.y - 8.f));
}

void GUIMainArea::placeBackSprites() {
    if (!m_backSprite || !m_background) return;
    const int x = static_cast<int>(m_backPos.x);
    // The same turn of the y axis: with a height of 600, a top edge at 53 from above lies at 547
    // from below.
    const int y = static_cast<int>(static_cast<float>(m_background->getHeight()) - m_backPos.y);
    for (const auto& sprite : {m_backSprite, m_backSprite2}) {
        if (!sprite) continue;
        sprite->setPosition(x, y, kAlignLeftTop);
        sprite->setVisible(true);
    }
}

void GUIMainArea::setMapSize(int width, int height) {
    // The centre is a default for the camera and gives way to a target set by the clip rule or a
    // stronger one.
    if (m_cameraPriority < kCameraClip) m_cameraTarget = {width / 2, height / 2};
    m_mapContainer->setContentSize(cocos2d::CCSize(static_cast<float>(width), static_cast<float>(height)));
    m_mapLayer->setSize(width, height);
    m_mapLayer->setPosition(0, height, kAlignLeftTop);
    m_surface->setPosition(0, height, kAlignLeftTop);
    const int border = static_cast<int>(Gui::Units::S(16.f));
    m_border->setSize(width + border, height + border);
    m_border->setVisible(true);
    // Must follow setContentSize(), as the limits are worked out from the container's width.
    updateZoomLimits();
    if (m_background) m_background->setPosition(0, height, kAlignLeftTop);
    if (std::shared_ptr<AreaMap> map = getMap()) {
        // The map's objects stand at (x, -y) from the picture's top-left corner: that corner is
        // the map's origin.
        map->setSize(width, height);
        map->setPosition(0, height, GUIWidget::kAlignDefault);
    }
    // The sea battle's objects stand at (x, -y) from the picture's top-left corner too.
    m_seaFight->setSize(width, height);
    m_seaFight->setPosition(0, height, GUIWidget::kAlignDefault);
    if (m_frontOverlay) m_frontOverlay->setPosition(cocos2d::CCPoint(0.f, static_cast<float>(height)));
    // A picture of another size makes the old spot meaningless, so it goes back to the centre.
    if (m_focusFrame->isVisible())
        m_focusPoint = cocos2d::CCPoint(static_cast<float>(width) / 2.f, static_cast<float>(height) / 2.f);
    placeBackSprites();
}

void GUIMainArea::updateZoomLimits() {
    const float width = m_mapContainer ? m_mapContainer->getContentSize().width : 0.f;
    GUIFrame* parent = getParentFrame();
    if (parent && width > 0.f) {
        // The limits depend on how the map compares with its parent. A map 2000 wide in a parent
        // of 1000 has a ratio of 0.5, so the zoom runs from 0.375 to 0.75, that is from 75% to
        // 150% of the parent's width. A current zoom of 1 lies outside and is set to the middle,
        // 0.5625.
        const float ratio = static_cast<float>(parent->getWidth()) / width;
        m_zoomMax = ratio * 1.5f;
        m_zoomMin = ratio * 0.75f;
    } else {
        m_zoomMax = 1.5f;
        m_zoomMin = 0.75f;
    }
    if (m_zoom < m_zoomMin || m_zoom > m_zoomMax) m_zoom = (m_zoomMin + m_zoomMax) / 2.f;
}

void GUIMainArea::setZoom(float zoom) {
    // Pinch and animated zoom both pass through here, so the limits hold for either. The widget
    // itself takes the size of the scaled map: 2000 by 1200 at a zoom of 0.5 becomes 1000 by 600.
    m_zoom = std::min(m_zoomMax, std::max(m_zoomMin, zoom));
    m_mapContainer->setScale(m_zoom);
    const cocos2d::CCSize content = m_mapContainer->getContentSize();
    setSize(static_cast<int>(m_zoom * content.width), static_cast<int>(content.height * m_zoom));
    m_mapContainer->setPosition(
        cocos2d::CCPoint(static_cast<float>(getWidth()) / 2.f, static_cast<float>(getHeight()) / 2.f));
    if (m_focusFrame->isVisible()) {
        // The spot is kept in map coordinates. Going through world coordinates finds where it now
        // lies in the area, so the frame stays over the same part of the map.
        const cocos2d::CCPoint world = m_mapLayer->nodeToWorld(m_focusPoint);
        const cocos2d::CCPoint local = worldToNode(world);
        m_focusFrame->setPosition(static_cast<int>(local.x), static_cast<int>(local.y), kAlignCentre);
        const int side = static_cast<int>(m_zoom * kFocusFrameSize);
        m_focusFrame->setSize(side, side);
    }
}

// ---- the link set, farms and tasks ---------------------------------------------------------

void GUIMainArea::applyAreaLinks(const std::map<int, int>& links) {
    std::shared_ptr<AreaMap> map = getMap();
    if (!map) return;
    map->applyLinks(links);
    if (auto focus = map->getFocusPoint()) {
        // An equal priority is let through, so a repeated fill can update the focus point, but a
        // stronger rule is left alone. The conversion is the one used in applyCameraRule().
        if (m_cameraPriority <= kCameraMapFocus) {
            if (m_mapReady)
                m_cameraTarget = {Utils::serverInt(focus->x * m_mapContainer->getScaleX()),
                                  Utils::serverInt(static_cast<float>(getInnerHeight()) -
                                                   focus->y * m_mapContainer->getScaleY())};
            else
                m_cameraTarget = {Utils::serverInt(focus->x), Utils::serverInt(focus->y)};
            m_cameraPriority = kCameraMapFocus;
        }
    }
    refreshFarmPoints();
    map->refreshTints();
    // Applied again because applyLinks() may have put new objects on the map since the front movie
    // came in.
    if (std::shared_ptr<TSWFDefinition> front = getFrontMovie())
        if (front->hasTextures()) map->applyLocationClip(front);
    if (!m_pendingObjects.empty()) {
        for (const auto& object : m_pendingObjects) map->addSwfObject(object);
        // Emptied after the hand-over, so the next fill doesn't add the same slots a second time.
        m_pendingObjects.clear();
    }
}

void GUIMainArea::refreshFarmPoints() {
    MainScreen::WindowCallRecorder::record("GUIMainArea", "refreshFarmPoints");
    // The location's farm points of the player's farms.
    std::shared_ptr<AreaMap> map = getMap();
    if (!map) return;
    std::map<int, std::string> shown;
    // A false result leaves the farm objects on the map untouched.
    if (!collectLocationFarmPoints(getAreaId(), shown)) return;
    map->syncFarmObjects(shown);
    if (std::shared_ptr<TSWFDefinition> front = getFrontMovie())
        if (front->hasTextures()) map->applyLocationClip(front);
}

void GUIMainArea::updateTaskTargets() {
    MainScreen::WindowCallRecorder::record("GUIMainArea", "updateTaskTargets");
    std::shared_ptr<AreaMap> map = getMap();
    if (!map) return;
    // An empty goal replaces the one applied before, so that all the early returns below leave no
    // old targets behind.
    map->applyGoal(GoalVO());
    const UserVO* user = World::getInstance()->getUserVO();
    for (const auto& entry : user->getTasks()) {
        const TaskVO& task = entry.second;
        // The first unfinished task with a followed goal decides the outcome. If its goal is
        // missing, reached or without targets, the method returns and later tasks aren't looked
        // at.
        if (task.isFinished() || task.getFollowedGoalId() == 0) continue;
        const GoalVO* goal = task.findGoal(task.getFollowedGoalId());
        if (!goal || goal->isReached()) return;
        const bool targets = !goal->getBots().empty() || !goal->getAreaLinks().empty() ||
                             !goal->getFarmSeeds().empty() || !goal->getFarmItems().empty() ||
                             !goal->getInterfaceTargets().empty();
        if (!targets) return;
        map->applyGoal(*goal);
        map->pointAtGoalFarmPoint(*goal);
        return;
    }
}

// ---- play state and sounds -------------------------------------------------------------------

void GUIMainArea::resume() {
    if (m_playState == kPlaying) return;
    m_playState = kPlaying;
    MainScreen::WindowCallRecorder::record("GUIMainArea", "resume");
    if (m_frontOverlay) m_frontOverlay->activate();
    if (std::shared_ptr<AreaMap> map = getMap()) map->showLayer(0);
    // pause() has cleared the stored sound addresses. The forced call skips the intro and asks for
    // the ambient sound alone.
    if (MusicPlayer::getInstance()->isMusicOn()) playAreaMusic(true);
}

void GUIMainArea::pause() {
    if (m_playState == kPaused) return;
    m_playState = kPaused;
    MainScreen::WindowCallRecorder::record("GUIMainArea", "pause");
    if (m_frontOverlay) m_frontOverlay->deactivate();
    if (std::shared_ptr<AreaMap> map = getMap()) map->hideLayer(0);
    stopAreaSounds(true);
}

void GUIMainArea::closeMap() {
    MainScreen::WindowCallRecorder::record("AreaMap", "close");
    if (std::shared_ptr<AreaMap> map = getMap()) map->close();
}

void GUIMainArea::openMap() {
    MainScreen::WindowCallRecorder::record("AreaMap", "open");
    if (std::shared_ptr<AreaMap> map = getMap()) map->open();
}

void GUIMainArea::playAreaMusic(bool force) {
    const std::string& intro = m_area.getString(kSoundIntroField);
    const std::string& ambient = m_area.getString(kSoundAmbientField);
    // A new intro is requested together with the ambient sound, and m_introAwaited holds the
    // ambient back until the intro's read is answered. A location without an intro has nothing to
    // wait for.
    if (!force && intro != m_musicUrl) {
        stopAreaSounds(false);
        m_musicUrl = intro;
        m_ambientUrl = ambient;
        m_introAwaited = !m_musicUrl.empty();
        readFile(m_musicUrl, true);
        readFile(m_ambientUrl, true);
        return;
    }
    // Reached when the call is forced or the intro is unchanged. The same ambient sound keeps
    // playing; a different one replaces it, and the intro is noted as current without being read.
    if (ambient == m_ambientUrl) return;
    stopAreaSounds(false);
    m_musicUrl = intro;
    m_ambientUrl = ambient;
    readFile(m_ambientUrl, true);
}

void GUIMainArea::stopAreaSounds(bool stopPlayer) {
    // Clearing the addresses also cancels reads still under way: onEvent() compares each answer
    // with them and drops one that no longer matches.
    m_introAwaited = false;
    m_ambientUrl.clear();
    m_musicUrl.clear();
    m_pendingAmbientPath.clear();
    m_pendingMusicPath.clear();
    MusicPlayer::getInstance()->stopMusic(stopPlayer);
}

// ---- per frame --------------------------------------------------------------------------------

void GUIMainArea::update(float dt) {
    m_backLoader.update();
    m_frontLoader.update();

    // The movie is opened once it has loaded and if it still belongs to the current location's
    // preloader. The hasTextures() test lets through only a movie that hasn't been prepared yet.
    if (m_preloaderMovie && !m_preloaderMovie->hasTextures() && m_preloader &&
        m_preloaderMovie->getName() == m_preloader->m_fields.getString(kPreloaderSwfField) &&
        m_preloaderMovie->isLoaded()) {
        m_preloaderReady = false;
        m_preloaderMovie->prepare();
        if (auto gui = World::getInstance()->getMainGUI())
            gui->openAreaPreloader(m_preloaderMovie, *m_preloader);
    }

    if (m_zoomDirection > 0.f) {
        const float step = dt * m_zoomSpeed;
        m_zoom += step;
        // A remaining amount above 0 limits the animation to a single notch of the wheel; at 0 it
        // runs on to the limit. The last step is taken whole: with 0.1 to go and steps of 0.03,
        // the zoom stops after the fourth.
        if (m_zoomRemaining > 0.f) {
            m_zoomRemaining -= step;
            if (m_zoomRemaining <= 0.f) {
                m_zoomRemaining = 0.f;
                m_zoomDirection = 0.f;
            }
        }
        if (m_zoom >= m_zoomMax) {
            m_zoom = m_zoomMax;
            m_zoomDirection = 0.f;
        }
        setZoom(m_zoom);
    } else if (m_zoomDirection < 0.f) {
        const float step = dt * m_zoomSpeed;
        m_zoom -= step;
        if (m_zoomRemaining > 0.f) {
            m_zoomRemaining -= step;
            if (m_zoomRemaining <= 0.f) {
                m_zoomRemaining = 0.f;
                m_zoomDirection = 0.f;
            }
        }
        if (m_zoom <= m_zoomMin) {
            m_zoom = m_zoomMin;
            m_zoomDirection = 0.f;
        }
        setZoom(m_zoom);
    }

    // Sounds that arrive while the area isn't playing wait in the pending paths. The intro goes
    // first; the ambient follows when no intro is awaited and the player has fallen silent.
    if (m_playState == kPlaying) {
        MusicPlayer* music = MusicPlayer::getInstance();
        if (!m_pendingMusicPath.empty()) {
            music->playMusicFile(m_pendingMusicPath, false);
            m_pendingMusicPath.clear();
        } else if (!m_pendingAmbientPath.empty() && !m_introAwaited && !music->isMusicActive()) {
            music->playMusicFile(m_pendingAmbientPath, true);
            m_pendingAmbientPath.clear();
        }
    }

    if (isVisible()) {
        // The layer is visible only for the capture. Left visible, it would also be drawn
        // directly, without the shader and on top of or below the surface.
        m_mapLayer->setVisible(true);
        cocos2d::CCRect rect;
        m_surface->capture(m_mapLayer, rect);
        m_mapLayer->setVisible(false);
        if (m_focusFrame && m_focusFrame->isVisible() && m_surface->getRenderTexture()) {
            const float wt = m_surface->getContentSize().width;
            const float ht = m_surface->getContentSize().height;
            if (wt > 0.f && ht > 0.f) {
                // The shader is given fractions of the surface: on 1200 by 600, a spot at (300,
                // 200) becomes (0.25, 0.33), with an aspect of 2 and a radius of 190 / 1200 =
                // 0.16. The checks above keep an empty surface from causing a division by 0.
                m_surface->setShaderParam("center", m_focusPoint.x / wt, m_focusPoint.y / ht);
                m_surface->setShaderParam("aspect", wt / ht, 1.f);
                m_surface->setShaderParam("radius", 190.f / wt);
            }
        }
    }

    GUIArea::update(dt);

    // After the queued pointer moves are delivered: the hover follows this frame's pointer.
    std::shared_ptr<AreaMap> map = getMap();
    if (map && isHovered() && m_hoverPoint.x > 0.f && m_hoverPoint.y > 0.f)
        Platform::setCursor(map->pick(m_hoverPoint, true) ? kHandCursor : kArrowCursor);
}

// ---- input ------------------------------------------------------------------------------------

void GUIMainArea::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (sender && sender == m_focusFrame.get()) {
        if (code == kUiDragged) {
            const int half = m_focusFrame->getWidth() / 2;
            // The frame's centre stays half a frame away from each edge: with an area 1000 wide
            // and a frame of 200, x lies between 100 and 900.
            const int x = std::max(half, std::min(getWidth() - half, m_focusFrame->getLeft() + half));
            const int y = std::max(half, std::min(getHeight() - half, m_focusFrame->getBottom() + half));
            m_focusFrame->setPosition(x, y, kAlignCentre);
            const cocos2d::CCPoint world =
                nodeToWorld(cocos2d::CCPoint(static_cast<float>(x), static_cast<float>(y)));
            // Stored in map coordinates, so that a later zoom can place the frame over the same
            // spot again.
            m_focusPoint = m_mapLayer->worldToNode(world);
        }
        return;
    }
    std::shared_ptr<AreaMap> map = getMap();
    switch (code) {
        case kUiClicked:
        case kUiPressedAgain: {
            // Input from the player counts as the camera having arrived, which ends its way to the
            // last target.
            m_cameraArrived = true;
            std::shared_ptr<MapObject> hit = map ? map->pick(toPoint(point), false) : nullptr;
            if (m_seaFight->isVisible() && m_seaFight->isReady()) m_seaFight->handleTouch(toPoint(point));
            // A plain click is passed on even if nothing was hit, with a null object; a repeated
            // press needs a hit.
            if (code == kUiClicked)
                onMapObjectClick(hit, false);
            else if (hit)
                onMapObjectClick(hit, true);
            m_pinchDistance = 0;
            return;
        }
        case kUiDragged:
        case kUiReleased:
            m_cameraArrived = true;
            m_pinchDistance = 0;
            break;
        case kUiTwoTouches: {
            // A pinch is ignored while an animated zoom is running, since both would change
            // m_zoom.
            if (m_zoomDirection != 0.f) return;
            m_cameraArrived = true;
            const int distance = static_cast<int>(point.value);
            // A distance of 0 means that no pinch is under way: the first event just records where
            // the fingers are. From 200 to 240 the change is -40, and the zoom grows by 0.2. A
            // click, drag or release resets the distance for the next pinch.
            if (m_pinchDistance == 0) {
                m_pinchDistance = distance;
                return;
            }
            const int change = m_pinchDistance - distance;
            if (change != 0) {
                m_pinchDistance = distance;
                setZoom(m_zoom - static_cast<float>(change) / 200.f);
            }
            return;
        }
        case kUiPointerMoved:
            // Only the point is stored; update() uses it for the cursor once the frame's moves
            // have been delivered.
            if (isHovered()) m_hoverPoint = toPoint(point);
            return;
        case kUiWheel:
            m_cameraArrived = true;
            // Starts an animation of 0.1 in zoom, which update() carries out over the next frames.
            m_zoomDirection = point.value > 0.f ? 1.f : -1.f;
            m_zoomRemaining = 0.1f;
            return;
        default:
            break;
    }
    GUIArea::onWidgetEvent(sender, eventId, code, point);
}

bool GUIMainArea::onTouchBegan(const cocos2d::TouchSet& touches) {
    // update() leaves the map layer hidden after the capture, so touches are handed to it, the map
    // and the sea battle directly. The same is done for moves and ends. The results of these calls
    // are dropped; the base class decides the return value.
    if (std::shared_ptr<AreaMap> map = getMap()) map->onTouchBegan(touches);
    if (m_seaFight) m_seaFight->onTouchBegan(touches);
    m_mapLayer->onTouchBegan(touches);
    return GUIArea::onTouchBegan(touches);
}

bool GUIMainArea::onTouchMoved(const cocos2d::TouchSet& touches) {
    if (std::shared_ptr<AreaMap> map = getMap()) map->onTouchMoved(touches);
    if (m_seaFight) m_seaFight->onTouchMoved(touches);
    m_mapLayer->onTouchMoved(touches);
    return GUIArea::onTouchMoved(touches);
}

bool GUIMainArea::onTouchEnded(const cocos2d::TouchSet& touches) {
    if (std::shared_ptr<AreaMap> map = getMap()) map->onTouchEnded(touches);
    if (m_seaFight) m_seaFight->onTouchEnded(touches);
    m_mapLayer->onTouchEnded(touches);
    return GUIArea::onTouchEnded(touches);
}

void GUIMainArea::setHovered(bool on) {
    GUIArea::setHovered(on);
    if (on) return;
    // The point (0, 0) stands for "no pointer" and stops update() from setting the cursor for an
    // area that the pointer has left.
    m_hoverPoint = cocos2d::CCPoint(0.f, 0.f);
    Platform::setCursor(kArrowCursor);
    if (std::shared_ptr<AreaMap> map = getMap()) map->pick(cocos2d::CCPoint(0.f, 0.f), true);
}

std::shared_ptr<GUIWidget> GUIMainArea::findChildByName(const std::string& name, bool recursive,
                                                        bool visibleOnly) {
    // Objects on the map take precedence over other children with the same name.
    if (std::shared_ptr<AreaMap> map = getMap())
        if (auto found = map->findChildByName(name, recursive, visibleOnly)) return found;
    return GUIArea::findChildByName(name, recursive, visibleOnly);
}

bool GUIMainArea::isTutorialTarget() {
    // No target before the picture is in place, because the map's size and scale aren't settled
    // until then.
    return m_mapReady && GUIArea::isTutorialTarget();
}

// ---- bus events -------------------------------------------------------------------------------

void GUIMainArea::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
        case BusEvent::kResourceDataRead: {
            if (!getParam<bool>(params, "success", false) || m_preloaderId < 1 || !m_preloader) break;
            const std::string url = getParam<std::string>(params, "url", std::string());
            // An answer for a preloader requested by an earlier location has a different address
            // and is ignored.
            if (url != m_preloader->m_fields.getString(kPreloaderSwfField)) break;
            auto bytes = getParam<std::shared_ptr<cocos2d::CCData>>(params, "data", nullptr);
            if (!bytes) break;
            // The movie is only stored here; update() opens it when it has finished loading.
            m_preloaderMovie = TAnimationsManager::getInstance()->getDefinition(bytes, url);
            m_preloaderReady = true;
            break;
        }
        case BusEvent::kResourceRead: {
            const std::string url = getParam<std::string>(params, "url", std::string());
            // The intro's answer, whatever it is, frees the ambient to play.
            if (!m_musicUrl.empty() && url == m_musicUrl) m_introAwaited = false;
            if (!getParam<bool>(params, "success", false)) break;
            const std::string path = getParam<std::string>(params, "fullPath", std::string());
            // The paths are left for update(), which starts the sounds in the right order and only
            // while the area is playing.
            if (!m_musicUrl.empty() && url == m_musicUrl)
                m_pendingMusicPath = path;
            else if (!m_ambientUrl.empty() && url == m_ambientUrl)
                m_pendingAmbientPath = path;
            break;
        }
        case BusEvent::kSeaBattleStarted: {
            SeaFightModel* model = SeaFightModel::getInstance();
            // The id is shared with the end of an ordinary fight: only a sea battle whose scene
            // is not shown yet sets it up.
            if (!m_frontReady || !model->isInProgress() || model->isSceneReady()) break;
            // If the front movie isn't ready when the battle starts, this is skipped and
            // onFrontMovieLoaded() does the same set-up when the movie arrives.
            m_seaFight->setup(m_frontLoader.getDefinition());
            m_seaFight->setVisible(true);
            model->onSceneReady();
            break;
        }
        default:
            break;
    }
    GUIArea::onEvent(eventId, sender, params);
}
