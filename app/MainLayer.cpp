/*
 * Mirrors a few children of the scene (the login picture, the border frame, a queue of fading
 * nodes) in members, so a child and its member must change together. init() seeds the random
 * source and puts up the picture; World can later take it down or rebuild the frame through the
 * callbacks from installWorldAccess(). Touches go straight on to the World singleton, and update()
 * tends the overlays before it advances World.
 */
#include "app/MainLayer.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "core/utils/Random.h"
#include "engine/platform/LaunchArguments.h"
#include "engine/sprites/CCProtocols.h"
#include "engine/sprites/CCSprite.h"
#include "gui/GUIWidget.h"
#include "gui/Tileset.h"
#include "world/World.h"

namespace {

/// The random source's seed at start: the time, unless QM_RANDOM_SEED fixes it (the tests
/// replay the same draws on every run).
unsigned int startSeed() {
    if (const char* fixed = std::getenv("QM_RANDOM_SEED"); fixed && *fixed) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(fixed, &end, 10);
        // The whole text must be a number: "42x" leaves end at the x and falls through to the
        // time, as an unset or empty variable does.
        if (*end == '\0' && value <= 0xffffffffUL) return static_cast<unsigned int>(value);
    }
    return static_cast<unsigned int>(std::time(nullptr));
}

}  // namespace

// Only constructs the scene; the seeding and the login picture come with a separate call of
// init().
std::shared_ptr<MainLayer> MainLayer::create() {
    return std::make_shared<MainLayer>();
}

void MainLayer::installWorldAccess() {
    World::MainLayerAccess access;
    access.node = [](MainLayer& layer) -> cocos2d::CCNode* { return &layer; };
    access.removeLoginBackground = [](MainLayer& layer) { layer.removeLoginBackground(); };
    access.updateScreenMargins = [](MainLayer& layer) { layer.updateScreenMargins(); };
    World::setMainLayerAccess(std::move(access));
}

bool MainLayer::init() {
    Utils::srand(startSeed());
    cocos2d::CCScene::init();
    m_loginBackground.reset();
    setAnchorPoint(cocos2d::kZeroPoint);
    setPosition(cocos2d::kZeroPoint);
    // Comes last because it scales the picture to the content size and adds a child, so the base
    // scene must be set up by then.
    showLoginBackground();
    return true;
}

void MainLayer::showLoginBackground() {
    if (m_loginBackground) {
        removeChild(m_loginBackground);
        m_loginBackground.reset();
    }
    const std::string path = formatString("static/data/login/screen%i.jpg", getLoginScreenIndex());
    auto sprite = cocos2d::CCSprite::createWithFile(path);
    if (!sprite) return;
    const cocos2d::CCSize& layer = getContentSize();
    const cocos2d::CCSize& picture = sprite->getContentSize();
    sprite->setPosition(cocos2d::CCPoint(layer.width * 0.5f, layer.height * 0.5f));
    // The larger ratio makes the picture cover the layer: 1024 x 768 on 1120 x 720 gives
    // max(1.094, 0.9375), so it becomes 1120 x 840 and overhangs in height. The check keeps an
    // empty picture from dividing by zero.
    if (picture.width > 0.f && picture.height > 0.f)
        sprite->setScale(std::max(layer.width / picture.width, layer.height / picture.height));
    addChild(sprite, 10000.f);
    m_loginBackground = sprite;
}

void MainLayer::removeLoginBackground() {
    if (m_loginBackground) removeChild(m_loginBackground);
    m_loginBackground.reset();
}

void MainLayer::updateScreenMargins() {
    // The old frame goes first, so repeated calls leave one frame, built for the content size of
    // the moment.
    if (m_borderFrame) {
        removeChild(m_borderFrame);
        m_borderFrame.reset();
    }
    auto frame = GUIWidget::create();
    const cocos2d::CCSize& size = getContentSize();
    frame->setSize(static_cast<int>(size.width), static_cast<int>(size.height));
    frame->addDecoration(Tileset::createSingle(0, "static/data/gui/fight/tile2.png", 8));
    addChild(frame, -1.f);
    m_borderFrame = frame;
}

void MainLayer::addOverlay(const std::shared_ptr<cocos2d::CCNode>& node, float z) {
    if (!node) return;
    addChild(node, z);
    m_overlays.push_back(node);
}

void MainLayer::update(float dt) {
    auto opacityOf = [](const std::shared_ptr<cocos2d::CCNode>& node) -> cocos2d::CCRGBAProtocol* {
        return dynamic_cast<cocos2d::CCRGBAProtocol*>(node.get());
    };
    // Stops at the first overlay that is still visible, so a spent one queued behind it waits its
    // turn.
    while (!m_overlays.empty()) {
        const auto* rgba = opacityOf(m_overlays.front());
        if (rgba != nullptr && rgba->getOpacity() != 0) break;
        removeChild(m_overlays.front());
        m_overlays.pop_front();
    }
    for (const auto& overlay : m_overlays) {
        if (auto* rgba = opacityOf(overlay)) {
            // The cast cuts the fraction off: at dt = 1/60 a step takes 255 to 250.75, stored as
            // 250, so the fade lasts 51 updates. The floor of 0 keeps a long dt from giving a
            // negative value; an overlay that reaches 0 here is removed by the next update.
            const float opacity = std::max(0.f, rgba->getOpacity() / 255.f - dt);
            rgba->setOpacity(static_cast<unsigned char>(static_cast<int>(opacity * 255.f)));
        }
    }
    World::getInstance()->update(dt);
}

void MainLayer::touchesBegan(const cocos2d::TouchSet& touches) {
    World::getInstance()->onTouchesBegan(touches);
}

void MainLayer::touchesMoved(const cocos2d::TouchSet& touches) {
    World::getInstance()->onTouchesMoved(touches);
}

void MainLayer::touchesEnded(const cocos2d::TouchSet& touches) {
    World::getInstance()->onTouchesEnded(touches);
}

void MainLayer::touchHover(const std::shared_ptr<cocos2d::CCTouch>& touch) {
    World::getInstance()->onTouchHover(touch);
}

void MainLayer::touchWheel(const std::shared_ptr<cocos2d::CCTouch>& touch) {
    World::getInstance()->onTouchWheel(touch);
}

void MainLayer::keyBackClicked() {
    Model::getInstance()->dispatch(BusEvent::kEscape, EventParams());
}
