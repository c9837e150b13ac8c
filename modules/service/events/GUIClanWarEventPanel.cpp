/*
 * Runs the panel of the player's clan war. init() has to come first, since rebuild() writes to the
 * widgets it makes. bind() sets the tag and rebuilds, which creates a new counter, chooses the
 * texts and subscribes to the war events; each of these events calls bind(-1), so a change of the
 * war goes through the same full rebuild. unbind() and the destructor end the subscription.
 */
#include "modules/service/events/GUIClanWarEventPanel.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/service/events/EventCounterParts.h"
#include "modules/service/events/GUIClanWarEventCounter.h"
#include "user/UserVO.h"
#include "world/World.h"

using namespace EventCounterParts;

namespace {

constexpr PropertyBag::Field kUrlUrl = 3;
// listenWar() uses this list both to subscribe and to unsubscribe. onEvent() names the same ids
// again, so a new one has to be added in both places.
constexpr int kWarEvents[] = {BusEvent::kClanWarDeclared, BusEvent::kClanWarStarted, BusEvent::kClanWarFinished};

}  // namespace

GUIClanWarEventPanel::GUIClanWarEventPanel() { setKind(1); }

GUIClanWarEventPanel::~GUIClanWarEventPanel() { listenWar(false); }

void GUIClanWarEventPanel::init() {
    GUIBaseEventPanel::init();
    // The counters frame takes no clicks of its own, as the counter inside sorts out which go to
    // itself and which to this panel.
    buildColumn(false);
    using namespace EventCounterParts;
    const int width = m_details->getInnerWidth();
    m_description = makeText(width, Gui::getNormalFontPath(), kDescriptionColor, 0);
    m_separator = GUISeparator::create(kSeparatorImage, width, false);
    m_readMore = makeText(width, Gui::getNormalFontPath(), kLinkColor, 2);
    m_readMore->setText(localize("Читать подробнее") + "...");
    // Listed from the bottom up, as the vertical frame stacks them: the description is on top and
    // the link last.
    const std::shared_ptr<GUIWidget> column[] = {m_readMore, m_separator, m_description};
    for (const auto& widget : column) {
        if (!widget) continue;
        widget->setTarget(this, 0);
        m_details->addChild(widget);
    }
    setExpanded(false);
}

void GUIClanWarEventPanel::listenWar(bool on) {
    // rebuild() asks for the subscription each time, and this check keeps the listeners from being
    // added twice.
    if (on == m_listening) return;
    m_listening = on;
    Model* model = Model::getInstance();
    for (int id : kWarEvents) {
        if (on)
            model->addListener(id, this);
        else
            model->removeListener(id, this);
    }
}

void GUIClanWarEventPanel::clearCounters() {
    // Both references have to go, the frame's and m_counter; otherwise the old counter would live
    // on and keep listening to the bus.
    if (m_counters) m_counters->removeAllChildren(true);
    m_counter.reset();
}

// unbind() resets the tag and the subscription, so the new tag is set after it, and rebuild()
// subscribes again.
void GUIClanWarEventPanel::bind(int id) {
    clearCounters();
    unbind();
    setTag(id);
    rebuild();
}

void GUIClanWarEventPanel::unbind() {
    setTag(0);
    listenWar(false);
}

void GUIClanWarEventPanel::rebuild() {
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    const bool inWar = user && user->isClanInWar();
    m_title->setText(localize("Война кланов"));
    m_description->setText(inWar ? localize("Война в самом разгаре! Спешите зарабатывать очки.")
                                 : localize("Скоро начнется клановая война."));
    clearCounters();
    m_counter = std::make_shared<GUIClanWarEventCounter>(m_counters->getInnerWidth(), this);
    // Has to precede setExpanded() and refreshState(), which need the labels made here.
    m_counter->init();
    m_counter->setExpanded(true);
    m_counters->addChild(m_counter);
    if (inWar) m_counter->refreshState();
    // Gives the new counter the panel's current state and lays everything out, so a rebuild does
    // not fold an open panel.
    setExpanded(m_expanded);
    listenWar(true);
}

void GUIClanWarEventPanel::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kClanWarDeclared || eventId == BusEvent::kClanWarStarted ||
        eventId == BusEvent::kClanWarFinished)
        bind(-1);
    GUIBaseEventPanel::onEvent(eventId, sender, params);
}

void GUIClanWarEventPanel::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code != kUiClicked || !sender) return GUIBaseEventPanel::onWidgetEvent(sender, eventId, code, point);
    // The link is the one widget with an action of its own; other clicks that arrive here fold or
    // open the panel. If the address record is missing, the click has no effect.
    if (sender == m_readMore.get()) {
        World* world = World::getInstance();
        if (const Url* url = world ? world->getUrl("clanWar") : nullptr)
            MainGUI::openUrl(world->getMainGUI(), localize("Клановые войны"), url->m_fields.getString(kUrlUrl), true,
                             true);
        return;
    }
    postToggle();
}
