#include "modules/location/GUIMainAreaFrame.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

/// The settings field of the area-change wait ("changeAreaDelay", seconds).
constexpr int kAreaLinksDelayField = 34;
constexpr std::uint32_t kAlignLeftBottom = GUIWidget::kAlignLeft | GUIWidget::kAlignBottom;

}  // namespace

GUIMainAreaFrame::GUIMainAreaFrame() : GUIMainAreaFrame(makeAreaMap()) {}

GUIMainAreaFrame::GUIMainAreaFrame(std::shared_ptr<AreaMap> map)
    : LeastPanel("GUIMainAreaFrame", "GUIMainAreaFrame"),
      m_mainArea(std::make_shared<GUIMainArea>(std::move(map))) {}

GUIMainAreaFrame::~GUIMainAreaFrame() = default;

void GUIMainAreaFrame::init() {
    LeastPanel::init();
    setIgnoreInput(false);
    m_mainArea->init();
    m_mainArea->setLayoutIgnored(true);
    addChild(m_mainArea);
    std::weak_ptr<GUIMainAreaFrame> self = std::static_pointer_cast<GUIMainAreaFrame>(getSharedPtr());
    m_mainArea->setRefillHandler([self] {
        if (auto frame = self.lock()) frame->refillAreaLinks();
    });
    layout();
    Model* bus = Model::getInstance();
    for (int id : {BusEvent::kAreaChanged, BusEvent::kAreaLinksChanged, BusEvent::kBottomHudHeight})
        bus->addListener(id, this);
    bus->addListener(BusEvent::kFarmPointsChanged, this);
    // The bots' level colours follow the player's level.
    bus->addListener(BusEvent::kLevelChanged, this);
    // A "userInfo" that arrived before the frame was made is not lost.
    if (World::getInstance()->getUserVO()->getAreaId() != 0) {
        switchToPlayerArea();
        refillAreaLinks();
    }
}

void GUIMainAreaFrame::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kLevelChanged && m_mainArea && m_mainArea->getMap())
        m_mainArea->getMap()->refreshLevelColours();
    switch (eventId) {
        case BusEvent::kAreaChanged:
            switchToPlayerArea();
            break;
        case BusEvent::kAreaLinksChanged:
            refillAreaLinks();
            break;
        case BusEvent::kBottomHudHeight:
            layout();
            break;
        case BusEvent::kFarmPointsChanged:
            m_mainArea->refreshFarmPoints();
            break;
        default:
            break;
    }
    LeastPanel::onEvent(eventId, sender, params);
}

void GUIMainAreaFrame::switchToPlayerArea() {
    World* world = World::getInstance();
    const int areaId = world->getUserVO()->getAreaId();
    if (areaId == m_mainArea->getAreaId()) return;
    m_mainArea->setArea(areaId);
    // The new location's map starts empty: the player's link set is applied once its picture is
    // there, whichever of the two events came first.
    m_mainArea->setRefillPending(true);
    if (std::shared_ptr<MainGUI> gui = world->getMainGUI())
        gui->setAreaLinksDelay(world->getSettings().m_fields.getInt(kAreaLinksDelayField));
}

void GUIMainAreaFrame::refillAreaLinks() {
    std::shared_ptr<AreaMap> map = m_mainArea->getMap();
    if (!map || !m_mainArea->isMapReady()) {
        m_mainArea->setRefillPending(true);
        return;
    }
    m_mainArea->setRefillPending(false);
    map->applyLinks(World::getInstance()->getUserVO()->getAreaLinks());
    map->refreshTints();
    m_mainArea->refreshFarmPoints();
    if (std::shared_ptr<TSWFDefinition> front = m_mainArea->getFrontMovie()) map->applyLocationClip(front);
}

void GUIMainAreaFrame::layout() {
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    if (!gui) return;
    const int a = gui->getBottomHudHeight(false, true);
    const int b = gui->getBottomHudHeight(true, true);
    setSize(gui->getInnerWidth(), gui->getInnerHeight() - a);
    setPosition(gui->getPaddingLeft(), a + gui->getPaddingTop(), kAlignLeftBottom);
    setPadding(0, 0, 0, b - a);
    m_mainArea->placeInFrame();
}
