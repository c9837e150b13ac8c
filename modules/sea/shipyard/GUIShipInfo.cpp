#include "modules/sea/shipyard/GUIShipInfo.h"

#include "data/LevelToVipBuffGroupRecords.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/sea/shipyard/GUIShipInfoBlock.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {
constexpr PropertyBag::Field kInfoTplTitle = 1, kInfoTplPicture = 16;  // "shipTpls"
}

GUIShipInfo::GUIShipInfo() : LeastForm<GUIWindow2>("GUIShipInfo", "shipInfoWindow", 1, 100) {
    setWidth(S(880.f));
    setLayout(kLayoutVertical, S(16.f));
    setLayoutAlign(0x24);
    setAutoHeight(true);
    setPadding(S(16.f), S(16.f), S(16.f), S(8.f) + getPaddingTop());
    m_picture = GUILazySprite::create("", 0.f);
    m_picture->setLayoutIgnored(true);
    addChild(m_picture, 0.f, 0);
    m_infoBlock = std::make_shared<GUIShipInfoBlock>(getInnerWidth());
    m_infoBlock->init();
    addChild(m_infoBlock, 0.f, 0);
    if (auto gui = World::getInstance()->getMainGUI()) setPosition(gui->getWidth() / 2, gui->getHeight() / 2, 3);
}

GUIShipInfo::~GUIShipInfo() = default;

void GUIShipInfo::setSize(int width, int height) {
    GUIWindow2::setSize(width, height);
    if (m_picture) m_picture->setPosition(0, getHeight() - S(4.f), 0x18);
}

void GUIShipInfo::onClose() {
    LeastForm<GUIWindow2>::onClose();
    reset();
    m_templateId = 0;
    m_shipId.clear();
}

void GUIShipInfo::reset() {
    setTitle("", 0);
    if (m_picture) m_picture->load("", 0.f);
    setTitleColor(Gui::getNamedColor("title"));
    if (m_infoBlock) m_infoBlock->removeAllChildren(true);
}

void GUIShipInfo::setShip(int shipTplId, const std::string& shipId) {
    logCall("setShip", arg(shipTplId) + "," + shipId);
    reset();
    m_templateId = shipTplId;
    m_shipId = shipId;
    World* world = World::getInstance();
    const ShipTpl* tpl = world->getShipTpl(shipTplId);
    if (!tpl) return;
    std::string title = tpl->m_fields.getString(kInfoTplTitle);
    if (UserVO* user = world->getUserVO()) {
        const auto& ships = user->getDock().getShips();
        auto it = ships.find(shipId);
        if (it != ships.end()) title += " \"" + it->second.getTitle() + "\"";
    }
    setTitle(title, 0);
    if (m_picture) m_picture->load(tpl->m_fields.getString(kInfoTplPicture), 0.f);
    if (m_infoBlock) m_infoBlock->setShip(shipTplId, shipId, true);
    updateLayout();
}
