/*
 * Keeps at most one tooltip on a full-screen layer, building it from a parameter bag whose "type"
 * picks the class. showAlt drops the current tooltip, builds the next through createAlt, numbers
 * it, adds it as a child and lets it place itself. Callers keep the returned number and give it
 * back to hideAlt, so a late request cannot close a newer tooltip.
 */
#include "gui/tooltips/GUIAltManager.h"

#include <string>
#include <utility>

#include "engine/cache/GetParam.h"
#include "engine/director/CCDirector.h"
#include "gui/WidgetServices.h"
#include "gui/tooltips/GUIBaseAlt.h"
#include "gui/tooltips/GUITextAlt.h"

int GUIAltManager::s_altCounter = 0;

GUIAltManager::GUIAltManager(KindMaker kindMaker) : m_kindMaker(std::move(kindMaker)) {
    setAlwaysOnTop(true);
    setIgnoreInput(true);
    setRaiseOnActivate(true);
    if (auto gui = WidgetServices::get().getScreen()) {
        setSize(gui->getWidth(), gui->getHeight());
    } else {
        const cocos2d::CCSize size = cocos2d::CCDirector::getInstance()->getWinSize();
        setSize(static_cast<int>(size.width), static_cast<int>(size.height));
    }
}

GUIAltManager::~GUIAltManager() = default;

std::shared_ptr<GUIAltManager> GUIAltManager::create(KindMaker kindMaker) {
    auto manager = std::make_shared<GUIAltManager>(std::move(kindMaker));
    manager->init();
    return manager;
}

void GUIAltManager::dropAlt() {
    // The state is clear before the tooltip goes: its destruction may reach hideAlt again.
    std::shared_ptr<GUIBaseAlt> alt = std::move(m_alt);
    m_alt.reset();
    m_altNumber = 0;
    // The local pointer keeps the tooltip alive until removeChild has returned.
    if (alt) removeChild(alt, false);
}

int GUIAltManager::showAlt(cocos2d::CCNode* anchor, const EventParams& params) {
    if (m_altNumber != 0) dropAlt();
    m_alt = createAlt(params, m_kindMaker);
    if (!m_alt) return 0;
    // Incremented before use, so the first number is 1 and 0 stays free to mean that nothing is
    // shown.
    m_altNumber = ++s_altCounter;
    addChild(m_alt, 0.f, 0);
    m_alt->placeAt(anchor);
    return m_altNumber;
}

void GUIAltManager::hideAlt(int number) {
    // If tooltip 5 was replaced by 6, hideAlt(5) returns here, while hideAlt(6) and hideAlt(-1)
    // both drop it.
    if (number >= 0 && number != m_altNumber) return;
    dropAlt();
}

std::shared_ptr<GUIBaseAlt> GUIAltManager::createAlt(const EventParams& params, const KindMaker& kindMaker) {
    const std::string type = getParam<std::string>(params, "type", std::string());
    std::shared_ptr<GUIBaseAlt> alt;
    if (type == "text")
        alt = std::make_shared<GUITextAlt>(params);
    else if (type == "timer")
        alt = std::make_shared<GUITimerAlt>(params);
    else
        return kindMaker ? kindMaker(type, params) : nullptr;
    // Reached by the two built-in kinds only; a maker's tooltip has already been returned, so the
    // maker must run init itself.
    alt->init();
    return alt;
}
