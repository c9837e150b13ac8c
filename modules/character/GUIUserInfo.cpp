#include "modules/character/GUIUserInfo.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GuiUnits.h"
#include "modules/character/GUIHeroView.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/character/StatsViews.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallLog.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

void showHeroPresets(bool show) {
    World* world = World::getInstance();
    const std::shared_ptr<MainGUI> gui = world ? world->getMainGUI() : nullptr;
    if (const std::shared_ptr<GUIPersWindow> window = gui ? gui->getPersWindow() : nullptr)
        window->showPresets(show, "slots");
}

}  // namespace

GUIUserInfo::GUIUserInfo(int width, int height, bool compare) : GUIFrame(width, height), m_compare(compare) {
    clearFlags(kFlagOpen);
    setVisible(false);
    setLayout(kLayoutVertical, S(6.f));
    setLayoutAlign(kAlignCenterX | kAlignTop);
    if (width <= 0 || height <= 0) return;

    auto buttons = GUIFrame::createAutoSized();
    buttons->setLayout(kLayoutHorizontal, S(12.f));
    m_bagButton = Gui::Default::createLightYellowTextButton(localizeCopy("Сумка"), [] {
        EventParams params;
        params["switch"] = std::string("bag");
        Model::getInstance()->post(BusEvent::kPersWindowSwitch, params);
    });
    m_presetsButton = Gui::Default::createLightYellowTextButton(localizeCopy("Комплекты"), [] { showHeroPresets(true); });
    buttons->addChild(m_presetsButton);
    buttons->addChild(m_bagButton);

    const int viewHeight = std::max(0, height - buttons->getHeight() - S(6.f));
    m_heroView = GUIHeroView::create(width, viewHeight, false, compare);
    m_page = std::make_shared<GUICharacterInfoPage>(m_heroView, "userinfo");
    m_page->setSize(width, viewHeight);
    addChild(buttons, 0.f, 0);
    addChild(m_page, 0.f, 0);
    updateLayout();
}

GUIUserInfo::~GUIUserInfo() { Model::getInstance()->removeListener(BusEvent::kPresetsLeave, this); }

void GUIUserInfo::showQuestTarget(const TargetObjectVO& target) {
    MainScreen::WindowCallLog::record("GUIUserInfo", "showQuestTarget", target.getSubType());
}

void GUIUserInfo::clearQuestTargets() { MainScreen::WindowCallLog::record("GUIUserInfo", "clearQuestTargets"); }

void GUIUserInfo::onOpen() {
    GUIFrame::onOpen();
    if (m_page) m_page->onPageShown();
    Model::getInstance()->addListener(BusEvent::kPresetsLeave, this);
}

void GUIUserInfo::onClose() {
    Model::getInstance()->removeListener(BusEvent::kPresetsLeave, this);
    if (m_page) m_page->onPageHidden();
    GUIFrame::onClose();
}

void GUIUserInfo::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kPresetsLeave && isOpen()) showHeroPresets(false);
    GUIFrame::onEvent(eventId, sender, params);
}
