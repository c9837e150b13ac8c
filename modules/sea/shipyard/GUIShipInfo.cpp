/*
 * Keeps one window filled from two stored ids: show sets them, refresh turns them into title,
 * picture and card, and onClose forgets them. refresh starts from reset, so nothing of the
 * previous ship stays behind. The bus listeners live from onOpen to onClose, and an event's ship
 * id is compared with the stored one before it refreshes or closes the window.
 */
#include "modules/sea/shipyard/GUIShipInfo.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/cache/GetParam.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/sea/shipyard/GUIShipInfoBlock.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {
constexpr PropertyBag::Field kInfoTplPicture = 16;  // "shipTpls"
}

GUIShipInfo::GUIShipInfo() : RecordableWindow<GUIWindow2>("GUIShipInfo", "shipInfoWindow", 1, 100) {
    setWidth(S(880.f));
    setLayout(kLayoutVertical, S(16.f));
    setLayoutAlign(0x24);
    setAutoHeight(true);
    setPadding(S(16.f), S(16.f), S(16.f), S(8.f) + getPaddingTop());
    m_picture = GUILazySprite::create("", 0.f);
    m_picture->setLayoutIgnored(true);
    addChild(m_picture, 0.f, 0);
    // The block takes its width from the inner width, so the window's width and padding must be
    // set first. make_shared does not run init, hence the separate call.
    m_infoBlock = std::make_shared<GUIShipInfoBlock>(getInnerWidth());
    m_infoBlock->init();
    addChild(m_infoBlock, 0.f, 0);
    if (auto gui = World::getInstance()->getMainGUI()) setPosition(gui->getWidth() / 2, gui->getHeight() / 2, 3);
}

GUIShipInfo::~GUIShipInfo() = default;

void GUIShipInfo::setSize(int width, int height) {
    GUIWindow2::setSize(width, height);
    // The picture is null until the constructor has made it, and a size change may come earlier.
    if (m_picture) m_picture->setPosition(0, getHeight() - S(4.f), 0x18);
}

namespace {
// One list serves both subscribing and unsubscribing, which keeps the two in step.
const int kInfoWindowEvents[] = {BusEvent::kShipSelected,    BusEvent::kShipStateChanged, BusEvent::kShipInfo,
                                 BusEvent::kShipBuffAdded,   BusEvent::kShipBuffDropped,  BusEvent::kShipItemChanged,
                                 BusEvent::kShipItemDropped};
}

void GUIShipInfo::onOpen() {
    RecordableWindow<GUIWindow2>::onOpen();
    for (int id : kInfoWindowEvents) Model::getInstance()->addListener(id, this);
}

void GUIShipInfo::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    reset();
    m_templateId = 0;
    m_shipId.clear();
    for (int id : kInfoWindowEvents) Model::getInstance()->removeListener(id, this);
}

void GUIShipInfo::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    const std::string shipId = getParam<std::string>(params, "shipId", std::string());
    if (eventId == BusEvent::kShipSelected) {
        // A selection event without a ship id reads as an empty string, so it also closes a window
        // that shows a dock ship.
        if (shipId != m_shipId && isOpen()) close();
    } else if (eventId == BusEvent::kShipStateChanged || eventId == BusEvent::kShipInfo ||
               eventId == BusEvent::kShipBuffAdded || eventId == BusEvent::kShipBuffDropped ||
               eventId == BusEvent::kShipItemChanged || eventId == BusEvent::kShipItemDropped) {
        // With a bare template shown, m_shipId is empty; the empty check stops an event without an
        // id from matching it.
        if (!shipId.empty() && shipId == m_shipId) refresh();
    }
    GUIWidget::onEvent(eventId, sender, params);
}

void GUIShipInfo::reset() {
    setTitle("", 0);
    if (m_picture) m_picture->load("", 0.f);
    setTitleColor(Gui::getNamedColor("title"));
    if (m_infoBlock) m_infoBlock->removeAllChildren(true);
}

void GUIShipInfo::show(int shipTplId, const std::string& shipId) {
    logCall("show", arg(shipTplId) + "," + shipId);
    m_templateId = shipTplId;
    m_shipId = shipId;
    refresh();
    open();
}

void GUIShipInfo::refresh() {
    reset();
    const ShipTpl* tpl = World::getInstance()->getShipTpl(m_templateId);
    if (!tpl) {
        updateLayout();
        return;
    }
    setTitle(GUIShipInfoBlock::titleOf(m_templateId, m_shipId), 0);
    if (m_picture) m_picture->load(tpl->m_fields.getString(kInfoTplPicture), 0.f);
    // The window's own title already carries the text, so the block is built without its title
    // line.
    if (m_infoBlock) m_infoBlock->setShip(m_templateId, m_shipId, false);
    updateLayout();
}
