/*
 * Builds the fight's scenery from a tar archive holding an atlas texture, sprite frames and an XML
 * description, and moves it with the camera. load() picks the area: with an archive path the work
 * waits in loadFile() until onEvent() gets the bytes, without one build() runs at once. build()
 * turns the description into sprites, adds them and the two pairs to the front and back layers and
 * registers the moving ones with the camera. The change-in-fight flag set by load() runs through
 * all of this: it decides what reset() keeps and whether the intro plays, and the end of build()
 * clears it.
 */
#include "modules/fight/scene/Arena.h"

#include <cmath>
#include <utility>

#include <boost/optional.hpp>

#include "base/CCData.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Plist.h"
#include "effects/particles/MagicEmitter.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/GetParam.h"
#include "engine/cache/ImageService.h"
#include "engine/director/CCDirector.h"
#include "engine/sprites/CCSprite.h"
#include "engine/textures/CCTexture2D.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/MainGUI.h"
#include "resources/ResourceManager.h"
#include "resources/TarArchive.h"
#include "world/World.h"

namespace {

/// Field 4 of the "areas" records: the arena archive path (optional text).
constexpr int kAreaArenaPathField = 4;
constexpr const char* kIntroEffect = "fight_2150ms";
constexpr const char* kIntroSound = "varnok_level_up";
constexpr const char* kNearBand = "near_objects";
constexpr const char* kDistantBand = "distant_objects";

// The hook sits in a function-local static, so it exists from first use and is shared by every
// arena. While it is empty, loadFile() reads through ResourceManager; setting an empty hook brings
// that back.
Arena::ReadHook& readHook() {
    static Arena::ReadHook hook;
    return hook;
}

/// A number of the description: the default when absent or not finite.
float readNumber(const XmlNode& node, const char* name, float defaultValue) {
    const float value = Utils::getXmlFloatAttribute(node, name, defaultValue);
    return std::isfinite(value) ? value : defaultValue;
}

/// The arena's width or height: the default when absent, below 1 (zero and negative included),
/// not finite or larger than a texture side can be.
float readSide(const XmlNode& node, const char* name, float defaultValue) {
    const float value = readNumber(node, name, defaultValue);
    if (!(value >= 1.f) || value > static_cast<float>(cocos2d::CCConfiguration::largestTextureSide()))
        return defaultValue;
    return value;
}

/// The archive path of the area, when it names one.
boost::optional<std::string> arenaPathOf(int areaId) {
    const Area* area = World::getInstance()->getArea(areaId);
    if (!area) return boost::none;
    const auto it = area->m_fields.find(kAreaArenaPathField);
    if (it == area->m_fields.end()) return boost::none;
    // Three things must hold before there is a path: the field holds an optional string, the
    // optional is filled, and the text is not empty.
    const auto* path = it->second.target<boost::optional<std::string>>();
    // An empty path names nothing to read: waiting for it would never end.
    if (!path || !*path || (*path)->empty()) return boost::none;
    return *path;
}

}  // namespace

// Static, so one pair of limits serves all arenas: the latest build() sets it from its own height.
int Arena::s_nearLimit = 0;
int Arena::s_distantLimit = 0;

void Arena::setReadHook(ReadHook hook) {
    readHook() = std::move(hook);
}

// Cuts at the first dot of the whole path, so "fight/a.tar.gz" gives "fight/a/" plus the texture
// member's name. A path without a dot is kept whole, and a dot in a folder name would end the key
// there.
std::string Arena::textureKeyFor(const std::string& archivePath) {
    return archivePath.substr(0, archivePath.find('.')) + "/" + kTextureMember;
}

std::shared_ptr<Arena> Arena::create(std::shared_ptr<cocos2d::CCNode> firstPair,
                                     std::shared_ptr<cocos2d::CCNode> secondPair) {
    return std::make_shared<Arena>(std::move(firstPair), std::move(secondPair));
}

// The front layer (2) draws over the back layer (1), and the intro emitter (10) over both. The
// camera gets the front layer here, before any build() hands it sprites. Sizes and the emitter's
// position wait for build(), since they depend on the description.
Arena::Arena(std::shared_ptr<cocos2d::CCNode> firstPair, std::shared_ptr<cocos2d::CCNode> secondPair)
    : m_firstPair(std::move(firstPair)), m_secondPair(std::move(secondPair)) {
    m_frontLayer = cocos2d::CCNode::create();
    addChild(m_frontLayer, 2.f);
    m_frontLayer->setAnchorPoint(cocos2d::CCPoint(0.f, 0.f));
    m_backLayer = cocos2d::CCNode::create();
    addChild(m_backLayer, 1.f);
    m_backLayer->setAnchorPoint(cocos2d::CCPoint(0.f, 0.f));
    m_camera.init(m_frontLayer);
    m_introEmitter = MagicEmitter::create("", 0.f, 0.f);
    m_introEmitter->setAnchorPoint(cocos2d::CCPoint(0.5f, 0.5f));
    m_introEmitter->setScale(0.5f);
    addChild(m_introEmitter, 10.f);
}

// The bus was given a plain pointer to this arena, so it has to be removed as a listener before
// the object goes.
Arena::~Arena() {
    reset();
}

// ---- loading ---------------------------------------------------------------------------------

void Arena::load(bool changeInFight) {
    m_changeInFight = changeInFight;
    FightModel* fight = FightModel::getInstance();
    // An arena area of its own wins over the fight's area: 12 and 5 give 12, while 0 and 5 give 5.
    m_areaId = fight->getArenaAreaId() != 0 ? fight->getArenaAreaId() : fight->getAreaId();
    if (const auto path = arenaPathOf(m_areaId)) {
        loadFile(*path);
        return;
    }
    build();
}

// The pending path and the listener are in place before the read starts, so even a reader that
// answers at once, as a hook may, finds the arena waiting.
void Arena::loadFile(const std::string& path) {
    if (const auto gui = World::getInstance()->getMainGUI()) gui->showLoader("", 0.0, false, nullptr, true);
    m_pendingPath = path;
    Model::getInstance()->addListener(BusEvent::kResourceDataRead, this);
    if (readHook())
        readHook()(path);
    else
        ResourceManager::getInstance()->read(path, getDefaultLoadParams());
}

void Arena::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId != BusEvent::kResourceDataRead) {
        cocos2d::CCNode::onEvent(eventId, sender, params);
        return;
    }
    // Every read on the bus arrives here, so only the one whose "url" equals the pending path
    // counts. With nothing pending, even an empty url is turned away.
    if (m_pendingPath.empty() || getParam<std::string>(params, "url", std::string()) != m_pendingPath) return;
    const auto data = getParam<bool>(params, "success", false)
                          ? getParam<std::shared_ptr<cocos2d::CCData>>(params, "data", nullptr)
                          : nullptr;
    // A failed read skips this block but still reaches build(), which hides the loader and reports
    // the arena as built. The description then stays as it was; after a full reset() that means
    // default sizes and no layers.
    if (data) {
        const TarArchive archive(data);
        const auto texture = archive.getFileCopy(kTextureMember);
        const auto frames = archive.getFileCopy(kFramesMember);
        const auto description = archive.getFileCopy(kDescriptionMember);
        // The old texture is looked up by the old key, so it must be released before the key
        // changes. Its frames leave the frame cache here too, ahead of the new ones being added.
        releaseTexture();
        m_textureKey = textureKeyFor(m_pendingPath);
        const auto atlas = texture ? Image::createTexture(m_textureKey, texture, false) : nullptr;
        if (frames && atlas)
            cocos2d::CCSpriteFrameCache::getInstance()->addSpriteFramesFromDictionary(Utils::parsePlist(frames),
                                                                                        atlas);
        // An archive without a description gives an empty node, not the previous arena's layers.
        m_description = description ? parseXml(description->getBytes(), static_cast<int>(description->getSize()),
                                               "Arena")
                                    : XmlNode::emptyNode();
    }
    build();
}

void Arena::releaseTexture() {
    if (m_textureKey.empty()) return;
    {
        // This local pointer is itself a holder of the texture. The inner braces end its life
        // before the unused textures are dropped; otherwise this one would still count as used.
        const auto texture = Image::getCachedTexture(m_textureKey);
        if (!texture) return;
        cocos2d::CCSpriteFrameCache::getInstance()->removeSpriteFramesFromTexture(texture);
    }
    // Only now is the cache the texture's last holder, unless a sprite still shows it.
    Image::removeUnusedTextures();
}

void Arena::stopListening() {
    Model::getInstance()->removeListener(BusEvent::kResourceDataRead, this);
}

// ---- building --------------------------------------------------------------------------------

void Arena::build() {
    // During a change the old sprites and pairs must leave the layers before new ones are added.
    // reset() sees the flag and spares the description and texture that onEvent() has just stored.
    // On a first build it would throw them away, so it is not called.
    if (m_changeInFight) reset();
    stopListening();
    if (const auto gui = World::getInstance()->getMainGUI()) gui->hideLoader();
    m_pendingPath.clear();
    m_objects.clear();

    m_width = readSide(m_description, "width", kDefaultWidth);
    m_height = readSide(m_description, "height", kDefaultHeight);
    // Both limits are heights above the arena's bottom edge, cut to whole numbers. A height of 768
    // gives 394 for the near limit and 474 for the distant one.
    s_nearLimit = static_cast<int>(m_height - 374.f);
    s_distantLimit = static_cast<int>(m_height - 294.f);

    const cocos2d::CCSize size(m_width, m_height);
    setContentSize(size);
    m_backLayer->setContentSize(size);
    m_frontLayer->setContentSize(size);
    m_introEmitter->setPosition(cocos2d::CCPoint(m_width * 0.5f, m_height * 0.5f));

    const auto frameCache = cocos2d::CCSpriteFrameCache::getInstance();
    const int count = m_description.countChildren("Layer");
    for (int i = 0; i < count; ++i) {
        const XmlNode layer = m_description.getChild("Layer", i);
        if (layer.isEmpty()) continue;
        const std::string file = Utils::getXmlStringAttribute(layer, "file", "");
        const float x = readNumber(layer, "x", 0.f);
        const float y = readNumber(layer, "y", 0.f);
        const float anchorX = readNumber(layer, "anchorX", 0.f);
        const float anchorY = readNumber(layer, "anchorY", 0.f);
        const std::string type = Utils::getXmlStringAttribute(layer, "type", "");
        const auto frame = frameCache->getSpriteFrame(file);
        // A layer whose picture is not in the frame cache is left out and the rest are still
        // built.
        if (!frame) continue;
        const auto sprite = cocos2d::CCSprite::createWithSpriteFrame(frame);
        if (!sprite) continue;
        const cocos2d::CCSize picture = sprite->getContentSize();
        // The picture's top-left corner lands anchorX right of and anchorY below (x, y), whose y
        // grows downward. A picture without width or height keeps that side's anchor at 0.
        const float ax = picture.width != 0.f ? -anchorX / picture.width : 0.f;
        // For a 200 by 100 picture with anchorX 50 and anchorY 20, the anchor is (-0.25, 1.2).
        // Placed at x 300, y 100 in an arena 768 high, it sits at (300, 668): its left edge falls
        // at 300 + 50 = 350 and its top at 668 - 120 + 100 = 648, which is 20 below the point.
        const float ay = picture.height != 0.f ? (anchorY + picture.height) / picture.height : 0.f;
        sprite->setAnchorPoint(cocos2d::CCPoint(ax, ay));
        sprite->setPosition(cocos2d::CCPoint(x, m_height - y));
        auto object = std::make_shared<LibObject>();
        object->file = file;
        object->type = type;
        object->x = sprite->getPosition().x;
        object->y = sprite->getPosition().y;
        object->sprite = sprite;
        m_objects.push_back(std::move(object));
    }

    // Children of a layer share depth 0, so the order of adding is the drawing order: floor,
    // distant objects, second pair, first pair, near objects. Swapping these calls changes who
    // covers whom.
    placeLayers();
    addObjects(kDistantBand);
    placePair(m_secondPair, kPairX, static_cast<float>(s_distantLimit));
    placePair(m_firstPair, kPairX, static_cast<float>(s_nearLimit));
    addObjects(kNearBand);

    // The intro effect and sound belong to a fight's first arena; a change during the fight goes
    // without them.
    if (!m_changeInFight) {
        if (m_introEmitter) {
            m_introEmitter->setEffect(kIntroEffect);
            m_introEmitter->load();
            m_introEmitter->setState(1, false);
        }
        MusicPlayer* player = MusicPlayer::getInstance();
        if (player->isSoundOn()) player->playEffect(kIntroSound);
    }

    // The arena's own listeners hear of it first, then the bus. The flag is copied into the
    // parameters before it is cleared below.
    const EventParams params{{"changeInFight", m_changeInFight}};
    dispatch(BusEvent::kArenaBuilt, params);
    Model::getInstance()->post(BusEvent::kArenaBuilt, params);
    // From here on reset() is a full one again, giving up the texture and description.
    m_changeInFight = false;
}

// Places the fixed scenery: the floor goes to the front layer, the backgrounds and sky to the back
// one. Layers of type "objects" are left for addObjects(), and any other type is not shown.
void Arena::placeLayers() {
    for (const auto& object : m_objects) {
        const std::string& type = object->type;
        if (type == "floor") {
            m_camera.setFloor(object->sprite);
            m_frontLayer->addChild(object->sprite, 0.f);
        } else if (type == "bg1") {
            m_camera.setBg1(object->sprite);
            m_backLayer->addChild(object->sprite, 0.f);
        } else if (type == "bg2") {
            m_camera.setBg2(object->sprite);
            m_backLayer->addChild(object->sprite, 0.f);
        } else if (type == "sky") {
            m_camera.setSky(object->sprite);
            m_backLayer->addChild(object->sprite, 0.f);
        }
    }
}

void Arena::addObjects(const std::string& band) {
    // Only the near band's name is compared; any other text selects the distant band.
    const bool near = band == kNearBand;
    for (const auto& object : m_objects) {
        if (object->type != "objects" || !object->sprite) continue;
        // Both comparisons are strict. With limits 394 and 474, an object at 393 is near and one
        // at 475 distant, while those from 394 to 474 join neither band. No object can be in both,
        // so none is added twice.
        const bool qualifies = near ? object->y < static_cast<float>(s_nearLimit)
                                    : object->y > static_cast<float>(s_distantLimit);
        if (!qualifies) continue;
        m_frontLayer->addChild(object->sprite, 0.f);
        m_camera.addObject(object->sprite, object->x, object->y);
    }
}

void Arena::placePair(const std::shared_ptr<cocos2d::CCNode>& pair, float x, float y) {
    if (!pair) return;
    // The anchor is the middle of the bottom edge, so the pair stands on y instead of being
    // centred on it.
    pair->setAnchorPoint(cocos2d::CCPoint(0.5f, 0.f));
    pair->setPosition(cocos2d::CCPoint(x, y));
    m_frontLayer->addChild(pair, 0.f);
    m_camera.addObject(pair, x, y);
}

// ---- motion ----------------------------------------------------------------------------------

void Arena::update(float dt) {
    // Each call closes about a tenth of the gap, plus a small step that grows with dt. From 0
    // towards 100 with dt 0.1 it gives 0.9 * 0.01 + 10 = 10.009. Within 0.05 it jumps to the
    // target, which ends the repositioning. The y position is left alone.
    if (m_currentX != m_targetX) {
        const float d = m_targetX - m_currentX;
        if (std::fabs(d) < 0.05f)
            m_currentX = m_targetX;
        else if (d > 0.f)
            m_currentX = 0.9f * (m_currentX + 0.1f * dt) + 0.1f * m_targetX;
        else
            m_currentX = 0.9f * (m_currentX - 0.1f * dt) + 0.1f * m_targetX;
        setPosition(cocos2d::CCPoint(m_currentX, getPosition().y));
    }
    cocos2d::CCNode::update(dt);
}

void Arena::touchesBegan(const cocos2d::TouchSet& touches) {
    m_dragging = true;
    if (!touches.empty())
        m_dragStartX = cocos2d::CCDirector::getInstance()->convertToGL((*touches.begin())->getLocation()).x;
}

void Arena::touchesMoved(const cocos2d::TouchSet& touches) {
    if (!m_dragging || touches.empty()) return;
    const float x = cocos2d::CCDirector::getInstance()->convertToGL((*touches.begin())->getLocation()).x;
    // The offset is measured from where the drag began, not from the last move, and held within
    // kMaxCameraOffset on either side.
    const float offset = std::fmax(-kMaxCameraOffset, std::fmin(kMaxCameraOffset, x - m_dragStartX));
    m_camera.setOffset(offset);
}

void Arena::touchesEnded(const cocos2d::TouchSet& /*touches*/) {
    m_dragging = false;
    m_camera.setOffset(0.f);
}

void Arena::setCameraOffset(float offset) {
    // A finger on the screen has priority: offsets from elsewhere are dropped until
    // touchesEnded().
    if (m_dragging) return;
    m_camera.setOffset(std::fmax(-kMaxCameraOffset, std::fmin(kMaxCameraOffset, offset)));
}

void Arena::reset() {
    // Only a full reset forgets the arena's data. The key is cleared after releaseTexture(), which
    // needs it to find the texture.
    if (!m_changeInFight) {
        releaseTexture();
        m_description = XmlNode::emptyNode();
        m_textureKey.clear();
        m_areaId = 0;
    }
    m_pendingPath.clear();
    m_backLayer->removeAllChildren();
    // This also detaches the two pairs. The arena's own pointers keep them alive, so the next
    // build() can add them again.
    m_frontLayer->removeAllChildren();
    m_objects.clear();
    m_targetX = 0.f;
    m_currentX = 0.f;
    m_camera.reset();
    if (m_introEmitter) m_introEmitter->unload();
    // With the listener gone and the pending path empty, a read still under way can no longer
    // trigger a build.
    stopListening();
}
