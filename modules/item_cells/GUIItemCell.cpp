/*
 * Ties a cell to one concrete item of the player on top of the template shown by the base class.
 * The setters share one sequence: store the item, set the template, which builds the enchant
 * badges, then update count and stones where they apply, and finish with afterItemChange, which
 * refreshes the alt parameters and the action buttons. The required count feeds both the
 * "have/need" label and the overlay. Check marks and the reward icon are separate sprites, made on
 * first use.
 */
#include "modules/item_cells/GUIItemCell.h"

#include <string>

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "modules/item_cells/GUIEnchantSlot.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AmfContainers.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr PropertyBag::Field kItemCellEnchants = 0;  // of "enchantsInfo"
constexpr PropertyBag::Field kItemCellEnchants2 = 1;
constexpr PropertyBag::Field kItemCellEnchantsQuality = 2;

int itemCell_scaled(float length) {
    return static_cast<int>(scaleToScreen(length));
}

const std::string& itemCell_smallGradientFont() {
    static const std::string path = "static/data/font/small_gradient.fnt";
    return path;
}

const AmfMap<int>* itemCell_intMapField(const PropertyBag& bag, PropertyBag::Field field) {
    auto it = bag.find(field);
    return it == bag.end() ? nullptr : core::fieldCast<AmfMap<int>>(&it->second);
}

}  // namespace

// ---- GUIItemCell --------------------------------------------------------------------------------

GUIItemCell::GUIItemCell(const std::string& backgroundPath, const std::string& source,
                         const std::string& overlayPath)
    : GUIGameCell(backgroundPath, source, overlayPath) {
    setEventId(MainGUI::kItemCellEventId);
    auto gui = World::getInstance()->getMainGUI();
    linkOwnTarget(m_target, gui.get());
    // Without a main screen at construction there is no target for the cell's events, so its input
    // is switched off.
    setIgnoreInput(!gui);
}

GUIItemCell::~GUIItemCell() = default;

std::shared_ptr<GUIItemCell> GUIItemCell::create(const std::string& backgroundPath, const std::string& source,
                                                 const std::string& overlayPath) {
    auto cell = std::make_shared<GUIItemCell>(backgroundPath, source, overlayPath);
    cell->init();
    return cell;
}

// Shared by showItemInfo and openItemInfo, so both open the card with the same data; "maxLevel"
// follows the level override when one is set.
EventParams GUIItemCell::itemInfoParams() const {
    return EventParams{{"place", m_source},    {"itemTplId", getItemId()},       {"itemData", m_item},
                       {"npcItem", m_npcItem}, {"showNpcPrice", m_showNpcPrice}, {"maxLevel", getLevel()}};
}

void GUIItemCell::showItemInfo() {
    if (auto gui = World::getInstance()->getMainGUI()) gui->showItemInfo(itemInfoParams());
}

void GUIItemCell::setSource(const std::string& place) {
    // The item, tick and reward icon belong to the old place, so they are cleared before the
    // source changes.
    m_item.reset();
    showCheck(false);
    setRewardIcon(0);
    GUIGameCell::setSource(place);
}

void GUIItemCell::activate() {
    if (canUseInFight())
        useInFight();
    else
        showItemInfo();
}

// The setters call this last, when template and count are in place, so the buttons are built from
// the new state. It also runs for an empty item.
void GUIItemCell::afterItemChange() {
    changeAltParams([this](EventParams& params) { params["itemData"] = m_item; });
    m_actionsDirty = true;
    showActions();
}

// Has to follow setItemId, because it only fills badges that buildEnchantSlots has already made.
// Stones are matched to badges by slot key, and a stone without a badge is passed over. The rows
// are read as members, not through their getters, so an item without slots creates none.
void GUIItemCell::applyEnchantStones() {
    const PropertyBag& info = m_item.getEnchantsInfo().m_fields;
    if (info.getInt(kItemCellEnchantsQuality) != 0) return;
    auto write = [](const std::shared_ptr<GUIFrame>& row, const AmfMap<int>* stones) {
        if (!row || !stones) return;
        for (const auto& child : row->getChildren())
            if (auto* badge = dynamic_cast<GUIEnchantSlot*>(child.get())) {
                auto it = stones->find(badge->getKey());
                if (it != stones->end()) badge->setItem(it->second);
            }
    };
    write(m_enchantRowA, itemCell_intMapField(info, kItemCellEnchants));
    write(m_enchantRowB, itemCell_intMapField(info, kItemCellEnchants2));
}

// An empty item returns false and leaves the shown template and count as they were.
bool GUIItemCell::setItemData(const ItemData& item, int count, float loadDelay) {
    m_item = item;
    bool result = false;
    if (!m_item.isEmpty()) {
        result = setItemId(m_item.getItemTplId(), loadDelay);
        setCount(count);
        setCountVisible(m_item.getPlaceType().isMap());
        applyEnchantStones();
    }
    afterItemChange();
    return result;
}

// Like setItemData, but the count and its visibility are left to the caller.
bool GUIItemCell::assignItem(const ItemData& item, float loadDelay) {
    m_item = item;
    bool result = false;
    if (!m_item.isEmpty()) {
        result = setItemId(m_item.getItemTplId(), loadDelay);
        applyEnchantStones();
    }
    afterItemChange();
    return result;
}

bool GUIItemCell::showBagItem(int itemTplId, const std::string& tag, float loadDelay) {
    const ItemData* own =
        World::getInstance()->getUserVO()->getBag().findByTemplate(itemTplId, std::string());
    int count = 0;
    if (own) {
        m_item = *own;
        count = m_item.getPlace(m_source);
    }
    // The template is shown even when the bag has no such item; the count is then 0.
    const bool result = setItemId(itemTplId, loadDelay);
    setCount(count);
    m_tag = tag;
    afterItemChange();
    return result;
}

bool GUIItemCell::showBagItemRequired(int itemTplId, int required, const std::string& place,
                                      float loadDelay) {
    // Stored before setCount, since createCountLabel reads it for the right half of the label.
    m_requiredCount = required;
    // The item of the template held in the place (a belt stack of it may come first), else any.
    const auto& bag = World::getInstance()->getUserVO()->getBag();
    const ItemData* own = bag.findByTemplate(itemTplId, place);
    if (!own) own = bag.findByTemplate(itemTplId, std::string());
    int count = 0;
    if (own) {
        m_item = *own;
        // If the fallback found the item elsewhere, its count in the requested place is what
        // matters, and that can be 0.
        count = m_item.getPlace(place);
    } else {
        m_item.reset();
    }
    const bool result = setItemId(itemTplId, loadDelay);
    setCount(count);
    // -1 means no requirement and leaves the overlay alone. With 5 required, 3 held shows the
    // overlay and 5 hides it.
    if (required != -1) {
        if (count < required)
            showOverlay(cocos2d::ccColor3B{255, 255, 255});
        else
            hideOverlay();
    }
    afterItemChange();
    return result;
}

// Repeats the comparison for a count that changed after the item was shown, without looking the
// item up again.
void GUIItemCell::updateRequiredOverlay() {
    if (m_requiredCount == -1) return;
    if (getCount() < m_requiredCount)
        showOverlay(cocos2d::ccColor3B{255, 255, 255});
    else
        hideOverlay();
}

std::shared_ptr<GUILabel> GUIItemCell::createCountLabel() {
    const std::string have = formatShortNumber(getCount(), 1, true, false);
    std::string need = formatShortNumber(m_requiredCount, 1, true, false);
    // Two different counts can shorten to the same text, which would look like an exact match; the
    // required one is then formatted again with the last flag on.
    if (getCount() != m_requiredCount && have == need)
        need = formatShortNumber(m_requiredCount, 1, true, true);
    return GUILabel::create(have + "/" + need, itemCell_smallGradientFont(), 0, 0, false);
}

int GUIItemCell::getLevel() const {
    // Any negative override means none, so 0 is a valid override.
    return m_levelOverride >= 0 ? m_levelOverride : World::getInstance()->getUserVO()->getLevel();
}

// 0 shows nothing, 1 the tick, 2 the empty box; any other value changes nothing.
void GUIItemCell::setCheckState(int state) {
    switch (state) {
        case 0:
            showCheck(false);
            showCheckBox(false);
            break;
        case 1:
            showCheck(true);
            showCheckBox(false);
            break;
        case 2:
            showCheck(false);
            showCheckBox(true);
            break;
        default:
            break;
    }
}

std::shared_ptr<GUISprite> GUIItemCell::makeNodeSprite(const std::string& path, float z) {
    auto sprite = GUISprite::create(path);
    // The sprite is attached through CCNode directly, so setRewardIcon also removes it through
    // CCNode.
    cocos2d::CCNode::addChild(sprite, z);
    return sprite;
}

void GUIItemCell::showCheck(bool on) {
    if (!m_checkSprite) {
        // Hiding a tick that was never shown creates no sprite.
        if (!on) return;
        m_checkSprite = makeNodeSprite("static/data/gui/checkbox.png", 5.f);
        m_checkSprite->setPosition(itemCell_scaled(4.f), itemCell_scaled(4.f), kAlignLeft | kAlignBottom);
    }
    m_checkSprite->setVisible(on);
}

void GUIItemCell::showCheckBox(bool on) {
    if (!m_checkBoxSprite) {
        if (!on) return;
        m_checkBoxSprite = makeNodeSprite("static/data/gui/checkboxBg.png", 6.f);
        m_checkBoxSprite->setPosition(itemCell_scaled(4.f), itemCell_scaled(4.f), kAlignLeft | kAlignBottom);
    }
    m_checkBoxSprite->setVisible(on);
}

// Only the sign counts: positive shows the experience icon, negative the honour icon upside down,
// and 0 removes the icon.
void GUIItemCell::setRewardIcon(int sign) {
    if (sign == 0) {
        if (m_rewardIcon) {
            cocos2d::CCNode::removeChild(m_rewardIcon);
            m_rewardIcon.reset();
        }
        return;
    }
    const std::string path =
        sign > 0 ? "static/data/gui/icons/expIcon.png" : "static/data/gui/icons/honor2Icon.png";
    if (!m_rewardIcon) {
        m_rewardIcon = makeNodeSprite(path, 5.f);
    } else {
        m_rewardIcon->setImage(path, false);
    }
    // Set on every call, because a reused sprite may still be flipped from a negative sign.
    m_rewardIcon->setFlipY(sign < 0);
    m_rewardIcon->setPosition(getWidth() - itemCell_scaled(8.f), getHeight() - itemCell_scaled(8.f),
                              kAlignRight | kAlignTop);
}
