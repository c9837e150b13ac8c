/*
 * Keeps the row of event panels in line with the player's state. A refresh reads the clan war
 * flags and the active events from the user, drops panels that no longer apply, adds the clan war
 * panel when needed, then rebinds or creates the event panels. A refresh and a toggle event both
 * end in the same three steps: lay out the panels, fit the height to them and place the pad again.
 * The listener added in init is taken off in the destructor.
 */
#include "modules/service/events/GUIEventsPad.h"

#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "gui/GuiUnits.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/map/GUICaptureTheFlag.h"
#include "modules/service/events/ActiveEvents.h"
#include "modules/service/events/GUIClanWarEventPanel.h"
#include "modules/service/events/GUIEventPanel.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {
constexpr std::uint32_t kCentredTop = GUIWidget::kAlignCenterX | GUIWidget::kAlignTop;  // 17

// The pointer form of any_cast gives null instead of throwing when the stored type differs, so a
// missing key and a value of another type both end in the fallback. The type must match exactly: a
// bool stored under "panelId" reads as 0.
template <class T>
T paramOr(const EventParams& params, const char* key, T fallback) {
    auto it = params.find(key);
    if (it == params.end()) return fallback;
    const T* value = boost::any_cast<T>(&it->second);
    return value ? *value : fallback;
}
}  // namespace

GUIEventsPad::GUIEventsPad() : RecordableWindow<GUIListPanel>("GUIEventsPad", true, false) {
    setName("GUIEventsPad");
}

GUIEventsPad::~GUIEventsPad() { Model::getInstance()->removeListener(BusEvent::kEventPanelToggled, this); }

std::shared_ptr<GUIEventsPad> GUIEventsPad::create() {
    auto pad = std::make_shared<GUIEventsPad>();
    pad->init();
    return pad;
}

void GUIEventsPad::init() {
    RecordableWindow<GUIListPanel>::init();
    const cocos2d::CCSize screen = MainGUI::screenSize();
    setSize(static_cast<int>(screen.width) * 4 / 5, S(80.f));
    setSpacing(S(4.f));
    setLayoutAlign(kCentredTop);
    setContentAlign(kCentredTop);
    place();
    Model::getInstance()->addListener(BusEvent::kEventPanelToggled, this);
}

void GUIEventsPad::place() {
    World* world = World::getInstance();
    if (world && world->getMainGUI()) {
        positionAtTopCentre(*this);
        return;
    }
    // With no world or no main screen yet, the pad hangs from the top middle of the screen itself.
    const cocos2d::CCSize screen = MainGUI::screenSize();
    setPosition(static_cast<int>(screen.width) / 2, static_cast<int>(screen.height), kCentredTop);
}

void GUIEventsPad::refresh() {
    World* world = World::getInstance();
    // Without a user, war is false and events is null, so the loop below drops the panels of both
    // kinds.
    UserVO* user = world ? world->getUserVO() : nullptr;
    const bool war = user && (user->isClanInWar() || user->isClanWarDeclared());
    const ActiveEvents* events = user ? &user->getActiveEvents() : nullptr;

    // 1. Drop the panels whose event or war is over.
    std::vector<std::shared_ptr<GUIWidget>> dropped;
    // Panels are only collected here and removed afterwards, since removing one inside the loop
    // would shift the indices of those behind it. The collected pointer also keeps the war panel
    // alive once m_clanWarPanel is reset, so that it can still be unbound.
    for (int i = 0; i < getItemCount(); ++i) {
        auto item = getItemAt(i);
        auto* panel = dynamic_cast<GUIBaseEventPanel*>(item.get());
        if (!panel) continue;
        if (panel->getKind() == 1) {
            if (!war) {
                dropped.push_back(item);
                m_clanWarPanel.reset();
            }
        } else if (!events || !events->find(panel->getTag())) {
            dropped.push_back(item);
        }
    }
    for (const auto& item : dropped) {
        if (auto* panel = dynamic_cast<GUIBaseEventPanel*>(item.get())) panel->unbind();
        removeItem(item, true);
    }
    // 2-3. The clan war panel.
    if (war && !m_clanWarPanel) {
        m_clanWarPanel = std::make_shared<GUIClanWarEventPanel>();
        m_clanWarPanel->init();
        m_clanWarPanel->setKind(1);
        m_clanWarPanel->bind(-1);
    }
    if (m_clanWarPanel && !m_clanWarPanel->getParentFrame()) addItem(m_clanWarPanel);
    // 4-6. The event panels, new ones appended by finish time.
    if (events) {
        for (const ActiveEventVO& record : events->sortedByFinishTime()) {
            const int id = record.getId();
            auto existing = findItemByTag(id);
            if (auto* panel = dynamic_cast<GUIBaseEventPanel*>(existing.get()); panel && panel->getKind() == 0) {
                // An existing panel keeps its place whatever its finish time: with a panel
                // finishing at 300 on show, a new one finishing at 100 goes behind it.
                panel->bind(id);
                continue;
            }
            auto panel = std::make_shared<GUIEventPanel>();
            panel->init();
            panel->bind(id);
            addItem(panel);
        }
    }
    relayout();
    // As tall as its panels, so that a click anywhere on an open panel reaches it.
    fitToContent(false, true);
    place();
}

void GUIEventsPad::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kEventPanelToggled) {
        const int panelId = paramOr<int>(params, "panelId", 0);
        const bool expanded = paramOr<bool>(params, "expanded", false);
        if (auto* panel = dynamic_cast<GUIBaseEventPanel*>(findItemByTag(panelId).get())) panel->setExpanded(expanded);
        relayout();
        fitToContent(false, true);
        place();
    }
    RecordableWindow<GUIListPanel>::onEvent(eventId, sender, params);
}
