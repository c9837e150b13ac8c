#include "modules/sea/shipyard/GUISeaDock.h"

#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/main_screen/WindowCallLog.h"
#include "modules/sea/shipyard/GUIShipPages.h"
#include "modules/sea/shipyard/GUIShipRows.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

// ---- the list frames ----

GUISelectShipList::GUISelectShipList(int width, int height) {
    setSize(width, height);
    m_list = GUIListPanel::create(false, false);
    m_list->setSize(width - getPaddingLeft() - getPaddingRight(), height - getPaddingTop() - getPaddingBottom());
    m_list->setPosition(getPaddingLeft(), getPaddingBottom(), 0x24);
    m_list->setPadding(S(8.f), 0, S(8.f), 0);
    m_list->setSpacing(S(8.f));
    addChild(m_list, 0, 0);
}

void GUISelectShipList::refresh(const std::string& selectedShipId) {
    MainScreen::WindowCallLog::record("GUISelectShipList", "refresh", selectedShipId);
}

GUICreateShipFrame::GUICreateShipFrame(int width, int height) {
    setSize(width, height);
    m_list = GUIListPanel::create(false, false);
    m_list->setSize(width - getPaddingLeft() - getPaddingRight(),
                    height - getPaddingTop() - getPaddingBottom() + S(8.f));
    m_list->setPadding(0, 0, 0, S(8.f));
    addChild(m_list, 0, 0);
}

void GUICreateShipFrame::fill(const std::string& upgradeShipId) {
    MainScreen::WindowCallLog::record("GUICreateShipFrame", "fill", upgradeShipId);
    m_list->clear();
    World* world = World::getInstance();
    const int width = m_list->getItemWidth();
    if (!upgradeShipId.empty()) {
        UserVO* user = world->getUserVO();
        const ShipVO* ship = user ? user->getDock().findShip(upgradeShipId) : nullptr;
        const ShipTpl* next = ship ? world->getShipTpl(ship->getNextTplId()) : nullptr;
        if (next) {
            auto item = std::make_shared<GUIConstructShipItem>(width, next->m_fields, upgradeShipId);
            item->init();
            m_list->addItem(item);
        }
        return;
    }
    for (const PropertyBag& tpl : getBuildableShipTpls()) {
        auto item = std::make_shared<GUIConstructShipItem>(width, tpl, std::string());
        item->init();
        m_list->addItem(item);
    }
}

// ---- the window ----

GUISeaDock::GUISeaDock() : LeastForm<GUIWindow2>("GUISeaDock", "seaDockWindow", 2, 0) {}

GUISeaDock::~GUISeaDock() {
    // The window's own children go with the base.
    dropMembers();
}

void GUISeaDock::dropMembers() {
    // In declaration order.
    m_createFrame.reset();
    m_shipList.reset();
    m_infoPage.reset();
    m_statsPage.reset();
    m_journalPage.reset();
    m_holdPage.reset();
    m_tabs.reset();
    m_content.reset();
    m_caption.reset();
    m_dockLoad.reset();
    m_pagesFrame.reset();
    m_notice.reset();
    m_actionButton.reset();
    m_busyPanel.reset();
    m_renameButton.reset();
}

void GUISeaDock::init() {
    GUIWindow2::init();
    fitToScreen(2.0f);
    setSubtitle(localize(std::string("Верфь")));
    setExclusive(true);
    setLayoutAlign(0x11);
}

void GUISeaDock::onOpen() {
    rebuild();
    GUIWindow2::onOpen();
}

void GUISeaDock::onClose() {
    GUIWindow2::onClose();
    clear();
    m_mode = SeadDockMode::Unavailable;
}

void GUISeaDock::clear() {
    logCall("clear");
    setLayout(kLayoutNone, 0);
    const std::shared_ptr<GUIWidget> shown[] = {m_tabs,      m_content,   m_pagesFrame, m_createFrame,
                                                m_notice,    m_dockLoad,  m_busyPanel,  m_actionButton};
    for (const auto& widget : shown)
        if (widget) removeChild(widget, true);
    dropMembers();
    m_page = 0;
}

void GUISeaDock::rebuild() {
    logCall("rebuild", arg(static_cast<int>(m_mode)));
    clear();
}

void GUISeaDock::showPage() {
    logCall("showPage", arg(m_page));
}

void GUISeaDock::selectShip(const std::string& shipId) {
    logCall("selectShip", shipId);
}

int GUISeaDock::countWidgetMembers() const {
    const bool set[] = {bool(m_createFrame), bool(m_shipList), bool(m_infoPage),   bool(m_statsPage),
                        bool(m_journalPage), bool(m_holdPage), bool(m_tabs),       bool(m_content),
                        bool(m_caption),     bool(m_dockLoad), bool(m_pagesFrame), bool(m_notice),
                        bool(m_actionButton), bool(m_busyPanel), bool(m_renameButton)};
    int count = 0;
    for (bool on : set) count += on ? 1 : 0;
    return count;
}
