#include "modules/location/GUIMainAreaFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "gui/GuiUnits.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/sea/AreaSeaFight.h"
#include "modules/sea/fight/SeaFightModel.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

/// The settings field of the area-change wait ("changeAreaDelay", seconds).
constexpr int kAreaLinksDelayField = 34;
constexpr std::uint32_t kFrameAlignLeftBottom = GUIWidget::kAlignLeft | GUIWidget::kAlignBottom;
constexpr std::uint32_t kFrameAlignCentre = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;

bool seaBattleRunning() {
    const SeaFightModel* model = SeaFightModel::getInstance();
    return model->isInProgress() && !model->isFinished();
}

}  // namespace

GUIMainAreaFrame::GUIMainAreaFrame() : GUIMainAreaFrame(makeAreaMap()) {}

GUIMainAreaFrame::GUIMainAreaFrame(std::shared_ptr<AreaMap> map)
    : RecordableFrame("GUIMainAreaFrame", "GUIMainAreaFrame"),
      m_area(std::make_shared<GUIMainArea>(std::move(map))) {}

GUIMainAreaFrame::~GUIMainAreaFrame() = default;

void GUIMainAreaFrame::init() {
    RecordableFrame::init();
    setIgnoreInput(false);
    m_area->init();
    m_area->setLayoutIgnored(true);
    addChild(m_area);
    layout();
    m_area->setPosition(getWidth() / 2, getHeight() / 2, kFrameAlignCentre);
    Model* bus = Model::getInstance();
    for (int id : {BusEvent::kAreaChanged, BusEvent::kAreaLinksChanged, BusEvent::kFarmPointsChanged,
                   BusEvent::kSeaBattleOver, BusEvent::kBottomHudHeight})
        bus->addListener(id, this);
    // The bots' level colours follow the player's level.
    bus->addListener(BusEvent::kLevelChanged, this);
    // A "userInfo" that arrived before the frame was made is not lost.
    if (World::getInstance()->getUserVO()->getAreaId() != 0) {
        switchToPlayerArea();
        refillAreaLinks();
    }
}

void GUIMainAreaFrame::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
        case BusEvent::kAreaChanged:
            if (World::getInstance()->getUserVO()->getAreaId() != m_area->getAreaId() && !seaBattleRunning()) {
                switchToPlayerArea();
                // The status panels follow the location: a battleground's, whose record came with
                // the move ("bgInfo"), shows from its first phase on.
                if (std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI()) gui->refreshLocationStatus(false);
            }
            break;
        case BusEvent::kAreaLinksChanged:
            if (!seaBattleRunning()) refillAreaLinks();
            break;
        case BusEvent::kFarmPointsChanged:
            m_area->refreshFarmPoints();
            break;
        case BusEvent::kSeaBattleOver:
            m_area->getSeaFight()->reset();
            m_area->getSeaFight()->setVisible(false);
            // The battle's HUD (the ships' bar, the notices) and its ammunition panel go with it.
            if (std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI()) gui->hideSeaFightHud();
            switchToPlayerArea();
            refillAreaLinks();
            break;
        case BusEvent::kBottomHudHeight:
            layout();
            break;
        case BusEvent::kLevelChanged:
            if (m_area->getMap()) m_area->getMap()->refreshLevelColours();
            break;
        default:
            break;
    }
    RecordableFrame::onEvent(eventId, sender, params);
}

void GUIMainAreaFrame::switchToPlayerArea() {
    World* world = World::getInstance();
    // The new location's map starts empty: the player's link set is applied once its picture is
    // there (at once for a movie loaded already), whichever of 104 and 170 came first.
    m_area->setRefillPending(true);
    m_instantCamera = m_area->setArea(world->getUserVO()->getAreaId());
    if (std::shared_ptr<MainGUI> gui = world->getMainGUI()) {
        for (const char* module : {"teleportDialog", "bag", "chest", "dressroom"}) gui->closeModule(module);
        gui->setAreaLinksDelay(world->getSettings().m_fields.getInt(kAreaLinksDelayField));
    }
}

void GUIMainAreaFrame::refillAreaLinks() {
    if (!m_area->isMapReady()) {
        m_area->setRefillPending(true);
        return;
    }
    m_area->applyAreaLinks(World::getInstance()->getUserVO()->getAreaLinks());
    m_area->setRefillPending(false);
}

void GUIMainAreaFrame::layout() {
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    if (!gui) return;
    // a: the bottom panel and the open chat; b adds the links bar.
    const int a = gui->getBottomHudHeight(false, true);
    const int b = gui->getBottomHudHeight(true, true);
    setSize(gui->getInnerWidth(), gui->getInnerHeight() - a);
    setPosition(gui->getPaddingLeft(), a + gui->getPaddingBottom(), kFrameAlignLeftBottom);
    setPadding(0, b - a, 0, 0);
    m_area->updateZoomLimits();
    // The location is held where the frame leaves no empty band beside it, as the camera keeps
    // it: left where it was, a frame that grew (the chat closed after the camera moved it in the
    // smaller one) would show it lower than its top with a black band above it.
    if (m_area->getParent() == this) {
        m_area->placeInParentX(kAlignCenterX);
        m_area->placeInParentY(kAlignCenterY);
    }
}

void GUIMainAreaFrame::update(float dt) {
    if (isOpen() && m_area->isMapReady()) moveCamera(dt);
    RecordableFrame::update(dt);
}

void GUIMainAreaFrame::moveCamera(float dt) {
    GUIMainArea& area = *m_area;
    if (area.isCameraArrived()) {
        const int halfFrameW = getWidth() / 2;
        const int halfFrameH = getHeight() / 2;
        const int halfAreaW = area.getWidth() / 2;
        const int halfAreaH = area.getHeight() / 2;
        const int centreX = area.getLeft() + halfAreaW;
        const int centreY = area.getBottom() + halfAreaH;
        const int x = std::clamp(centreX, halfFrameW - halfAreaW, halfAreaW + halfFrameW);
        const int y =
            std::clamp(centreY, halfFrameH - halfAreaH, halfAreaH + halfFrameH + Gui::Units::S(100.f));
        if (x != centreX || y != centreY) area.setPosition(x, y, kFrameAlignCentre);
        return;
    }
    const auto& target = area.getCameraTarget();
    const int dx = getInnerWidth() / 2 + getPaddingLeft() - target.first - area.getLeft();
    const int dy = getInnerHeight() / 2 + getPaddingBottom() - target.second - area.getBottom();
    if (dx == 0 && dy == 0) {
        area.setCameraArrived(true);
        return;
    }
    if (m_instantCamera && !area.isSmoothCamera()) {
        area.setPosition(area.getX() + dx, area.getY() + dy, area.getAlignment());
        area.placeInParentX(kAlignCenterX);
        area.placeInParentY(kAlignCenterY);
        area.setCameraArrived(true);
        return;
    }
    const float step = std::max(1.f, dt * m_cameraSpeed);
    const int istep = static_cast<int>(step);
    int mx = 0;
    if (step >= static_cast<float>(std::abs(dx)))
        mx = dx;
    else if (dx > 1)
        mx = istep;
    else if (dx < 1)
        mx = -istep;
    int my = 0;
    if (step >= static_cast<float>(std::abs(dy)))
        my = dy;
    else if (dy >= 2)
        my = istep;
    else if (dy <= 0)
        my = -istep;
    const int left = area.getLeft();
    const int bottom = area.getBottom();
    area.setPosition(area.getX() + mx, area.getY() + my, area.getAlignment());
    area.placeInParentX(kAlignCenterX);
    area.placeInParentY(kAlignCenterY);
    if (area.getLeft() == left && area.getBottom() == bottom) area.setCameraArrived(true);
}
