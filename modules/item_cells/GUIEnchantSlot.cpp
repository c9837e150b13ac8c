/*
 * Draws a socket picture with a gem picture centred over it, and shows or tints the gem by the
 * item set in the slot. Both sprites are made in the constructor with the gem hidden; setItem
 * later changes only the gem's visibility and colour.
 */
#include "modules/item_cells/GUIEnchantSlot.h"

#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "world/World.h"

namespace {

using Gui::Units::kCentre;

}  // namespace

GUIEnchantSlot::GUIEnchantSlot(const std::string& key, float scale) : m_key(key) {
    setAutoWidth(true);
    setAutoHeight(true);
    setLayout(kLayoutVertical, 0);
    m_socket = GUISprite::create("static/data/gui/iteminfo/meta_slot.png");
    m_socket->setScale(scale);
    addChild(m_socket);
    m_gem = GUISprite::create("static/data/gui/iteminfo/meta.png");
    // Left out of the vertical layout, the gem can lie over the socket instead of being stacked
    // after it.
    m_gem->setLayoutIgnored(true);
    m_gem->setScale(scale);
    m_gem->setPosition(m_socket->getWidth() / 2, m_socket->getHeight() / 2, kCentre);
    m_gem->setVisible(false);
    addChild(m_gem, 1.f);
}

GUIEnchantSlot::~GUIEnchantSlot() = default;

std::shared_ptr<GUIEnchantSlot> GUIEnchantSlot::create(const std::string& key, float scale) {
    auto slot = std::make_shared<GUIEnchantSlot>(key, scale);
    slot->init();
    return slot;
}

void GUIEnchantSlot::setItem(int itemTplId) {
    m_itemTplId = itemTplId;
    m_gem->setVisible(itemTplId != 0);
    const ItemTpl* tpl = records::lookupItemTpl(itemTplId);
    // An id without a known template or quality still shows the gem, in the colour it had before.
    if (!tpl) return;
    const Quality* quality = World::getInstance()->getQuality(tpl->m_fields.getInt(ItemTplBase::kQuality));
    if (!quality) return;
    m_gem->setColor(Utils::colorFromInt(quality->getRepRankColor().value));
}
