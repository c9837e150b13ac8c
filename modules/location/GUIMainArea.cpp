#include "modules/location/GUIMainArea.h"

#include <boost/optional.hpp>

#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/TSWFPlayer.h"
#include "engine/platform/Platform.h"
#include "engine/textures/CCTexture2D.h"
#include "gui/GUISprite.h"
#include "modules/location/AreaMap.h"
#include "modules/location/LocationFarmPoints.h"
#include "modules/location/MapObject.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallLog.h"
#include "user/TaskVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr int kAreaIdField = 0;
constexpr int kAreaBackField = 23;
constexpr int kAreaFrontField = 24;
constexpr std::uint32_t kAlignCentre = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;
constexpr std::uint32_t kAlignLeftTop = GUIWidget::kAlignLeft | GUIWidget::kAlignTop;
constexpr int kPlaying = 1;
constexpr int kPaused = 2;
constexpr int kHandCursor = 1;
constexpr int kArrowCursor = 0;

cocos2d::CCPoint toPoint(const UiEventPoint& point) {
    return cocos2d::CCPoint(static_cast<float>(point.x), static_cast<float>(point.y));
}

}  // namespace

GUIMainArea::GUIMainArea(std::shared_ptr<AreaMap> map) : GUIArea(std::move(map)) {}

GUIMainArea::~GUIMainArea() = default;

void GUIMainArea::init() {
    GUIArea::init();
    setName("area");
    setIgnoreInput(false);
    setTarget(this, 0);
    setEventSound(kUiClicked, "");
    m_mapLayer = GUIFrame::create();
    m_mapLayer->setLayoutIgnored(true);
    m_mapLayer->setIgnoreInput(true);
    addChild(m_mapLayer, 0.f);
    if (std::shared_ptr<AreaMap> map = getMap()) {
        map->setLayoutIgnored(true);
        m_mapLayer->addChild(map, 5.f);
    }
}

bool GUIMainArea::setArea(int areaId) {
    m_frontReady = false;
    m_mapReady = false;
    m_area = PropertyBag();
    m_hasFocus = false;
    bool loading = false;
    World* world = World::getInstance();
    std::shared_ptr<AreaMap> map = getMap();
    if (const Area* area = world->getArea(areaId)) {
        m_area = area->m_fields;
        // The map drops the previous location's objects before either movie calls back.
        if (map) map->setArea(areaId);
        // A reset loader forgets its callback: each load is given it again.
        std::weak_ptr<GUIMainArea> self = std::static_pointer_cast<GUIMainArea>(getSharedPtr());
        m_backLoader.reset();
        m_backLoader.setCallback([self] {
            if (auto area = self.lock()) area->onBackMovieLoaded();
        });
        m_frontLoader.reset();
        m_frontLoader.setCallback([self] {
            if (auto area = self.lock()) area->onFrontMovieLoaded();
        });
        const std::string back = m_area.getString(kAreaBackField);
        loading = m_backLoader.load(back);
        const auto& front = m_area.get<boost::optional<std::string>>(kAreaFrontField);
        if (front && !front->empty()) m_frontLoader.load(*front);
        return loading;
    }
    if (map) map->setArea(areaId);
    return loading;
}

int GUIMainArea::getAreaId() const {
    return m_area.getInt(kAreaIdField);
}

std::shared_ptr<TSWFDefinition> GUIMainArea::getFrontMovie() const {
    return m_frontReady ? m_frontLoader.getDefinition() : nullptr;
}

void GUIMainArea::onBackMovieLoaded() {
    std::shared_ptr<TSWFDefinition> definition = m_backLoader.getDefinition();
    if (!definition) return;  // a failed movie shows nothing
    if (m_background) {
        m_mapLayer->removeChild(m_background, false);
        m_background.reset();
    }
    std::shared_ptr<cocos2d::CCTexture2D> texture = definition->getSymbolTexture("Loc", "back", "");
    if (texture) {
        m_background = GUISprite::create(texture);
        m_background->setIgnoreInput(true);
        m_background->setLayoutIgnored(true);
        float width = static_cast<float>(texture->getPixelsWide());
        float height = static_cast<float>(texture->getPixelsHigh());
        if (std::shared_ptr<TSWFPlayer> clip = TSWFPlayer::create(definition, "Loc", "back", "")) {
            const auto size = clip->getSize();
            if (size.first > 0.f && size.second > 0.f && width > 0.f && height > 0.f) {
                m_background->setScaleX(size.first / width);
                m_background->setScaleY(size.second / height);
                width = size.first;
                height = size.second;
            }
        }
        m_mapLayer->addChild(m_background, 1.f);
        setMapSize(static_cast<int>(width), static_cast<int>(height));
        m_mapReady = true;
    }
    if (m_refillPending && m_mapReady) {
        m_refillPending = false;
        if (m_refillHandler) m_refillHandler();
    }
}

void GUIMainArea::onFrontMovieLoaded() {
    std::shared_ptr<TSWFDefinition> definition = m_frontLoader.getDefinition();
    if (!definition) return;
    m_frontReady = true;
    if (std::shared_ptr<AreaMap> map = getMap()) map->applyLocationClip(definition);
    updateTaskTargets();
}

void GUIMainArea::setMapSize(int width, int height) {
    setSize(width, height);
    m_mapLayer->setSize(width, height);
    m_mapLayer->setPosition(0, height, kAlignLeftTop);
    if (m_background) m_background->setPosition(0, height, kAlignLeftTop);
    if (std::shared_ptr<AreaMap> map = getMap()) {
        // The map's objects stand at (x, -y) from the picture's top-left corner: that corner is
        // the map's origin.
        map->setSize(width, height);
        map->setPosition(0, height, GUIWidget::kAlignDefault);
    }
    placeInFrame();
}

void GUIMainArea::placeInFrame() {
    GUIFrame* frame = getParentFrame();
    if (!frame) return;
    const float centreX = static_cast<float>(frame->getInnerWidth()) / 2.f;
    const float centreY = static_cast<float>(frame->getInnerHeight()) / 2.f;
    if (!m_hasFocus) {
        setPosition(static_cast<int>(centreX), static_cast<int>(centreY), kAlignCentre);
        return;
    }
    // The focus point (y up from the top edge) goes to the frame's centre.
    const float x = centreX - m_focus.x;
    const float y = centreY - (static_cast<float>(getHeight()) + m_focus.y);
    setPosition(static_cast<int>(x), static_cast<int>(y), GUIWidget::kAlignDefault);
}

void GUIMainArea::focusOn(const cocos2d::CCPoint& point) {
    m_focus = point;
    m_hasFocus = true;
    placeInFrame();
}

void GUIMainArea::pause() {
    if (m_playState == kPaused) return;
    m_playState = kPaused;
    MainScreen::WindowCallLog::record("GUIMainArea", "pause");
    if (std::shared_ptr<AreaMap> map = getMap()) map->hideLayer(0);
}

void GUIMainArea::resume() {
    if (m_playState == kPlaying) return;
    m_playState = kPlaying;
    MainScreen::WindowCallLog::record("GUIMainArea", "resume");
    if (std::shared_ptr<AreaMap> map = getMap()) map->showLayer(0);
}

void GUIMainArea::closeMap() {
    MainScreen::WindowCallLog::record("AreaMap", "close");
    if (std::shared_ptr<AreaMap> map = getMap()) map->close();
}

void GUIMainArea::openMap() {
    MainScreen::WindowCallLog::record("AreaMap", "open");
    if (std::shared_ptr<AreaMap> map = getMap()) map->open();
}

void GUIMainArea::updateTaskTargets() {
    MainScreen::WindowCallLog::record("GUIMainArea", "updateTaskTargets");
    std::shared_ptr<AreaMap> map = getMap();
    if (!map) return;
    map->applyGoal(GoalVO());
    // The first unfinished task that follows a goal; its goal shows when it is not reached yet.
    for (const auto& entry : World::getInstance()->getUserVO()->getTasks()) {
        const TaskVO& task = entry.second;
        if (task.isFinished() || task.getFollowedGoalId() == 0) continue;
        const GoalVO* goal = task.findGoal(task.getFollowedGoalId());
        if (goal && !goal->isReached()) {
            map->applyGoal(*goal);
            map->pointAtGoalFarmPoint(*goal);
        }
        return;
    }
}

void GUIMainArea::refreshFarmPoints() {
    MainScreen::WindowCallLog::record("GUIMainArea", "refreshFarmPoints");
    // The location's farm points of the player's farms.
    std::shared_ptr<AreaMap> map = getMap();
    if (!map) return;
    std::map<int, std::string> shown;
    if (!collectLocationFarmPoints(getAreaId(), shown)) return;
    map->syncFarmObjects(shown);
    if (std::shared_ptr<TSWFDefinition> front = getFrontMovie()) map->applyLocationClip(front);
}

void GUIMainArea::update(float dt) {
    m_backLoader.update();
    m_frontLoader.update();

    GUIArea::update(dt);
}

void GUIMainArea::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    std::shared_ptr<AreaMap> map = getMap();
    if (map && (sender == this || sender == nullptr)) {
        if (code == kUiClicked) {
            std::shared_ptr<MapObject> hit = map->pick(toPoint(point), false);
            onMapObjectClick(hit, false);
            return;
        }
        if (code == kUiPressedAgain) {
            std::shared_ptr<MapObject> hit = map->pick(toPoint(point), false);
            if (hit) onMapObjectClick(hit, true);
            return;
        }
        if (code == kUiPointerMoved) {
            Platform::setCursor(map->pick(toPoint(point), true) ? kHandCursor : kArrowCursor);
            return;
        }
    }
    GUIArea::onWidgetEvent(sender, eventId, code, point);
}

bool GUIMainArea::onTouchBegan(const cocos2d::TouchSet& touches) {
    if (std::shared_ptr<AreaMap> map = getMap()) map->onTouchBegan(touches);
    return GUIArea::onTouchBegan(touches);
}

bool GUIMainArea::onTouchMoved(const cocos2d::TouchSet& touches) {
    if (std::shared_ptr<AreaMap> map = getMap()) map->onTouchMoved(touches);
    return GUIArea::onTouchMoved(touches);
}

bool GUIMainArea::onTouchEnded(const cocos2d::TouchSet& touches) {
    if (std::shared_ptr<AreaMap> map = getMap()) map->onTouchEnded(touches);
    return GUIArea::onTouchEnded(touches);
}
