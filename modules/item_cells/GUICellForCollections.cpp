/*
 * Shows an item cell with a "have/need" counter, an optional shade for too small a count and an
 * optional tick or cross. updateCounter looks up how many the player has, stores that as the
 * cell's count and rebuilds the counter plate; the shade and the mark then compare this stored
 * count with the required one. After the bag changes, refresh has to be called, and it updates the
 * counter first so that the other two see the new number.
 */
#include "modules/item_cells/GUICellForCollections.h"

#include <cstdint>

#include "core/utils/ServerNumbers.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "modules/item_cells/GUIItemCell.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

const std::string& collections_backPath() {
    static const std::string path = "static/data/gui/userInfo/item_info_counter_back.png";
    return path;
}

const std::string& collections_backGoodPath() {
    static const std::string path = "static/data/gui/userInfo/item_info_counter_back_good.png";
    return path;
}

/// What the player has of the template for a cell of the place.
int collections_haveCount(int itemTplId, const std::string& place) {
    // The source name selects the way of counting. Two places count the template within the bag,
    // while the rest find one item record and read its count; a missing user or item gives 0.
    const UserVO* user = World::getInstance()->getUserVO();
    if (!user) return 0;
    const Bag& bag = user->getBag();
    if (place == "itemUpgrade" || place == "clanItemRegister") return bag.countByTemplate(itemTplId, "bag");
    const ItemData* item = bag.findByTemplate(itemTplId, std::string());
    if (!item) return 0;
    if (place == "professions")
        return Utils::clampedInteger<int>(std::int64_t{item->getPlace("bag")} +
                                          item->getPlace("collections"));
    return item->getPlace("bag");
}

}  // namespace

GUICellForCollections::GUICellForCollections(const std::string& backgroundPath, const std::string& source,
                                             bool ownerFlag)
    : GUIItemCell(backgroundPath, source, Gui::getItemInfoOverlayPath()), m_ownerFlag(ownerFlag) {}

GUICellForCollections::~GUICellForCollections() = default;

std::shared_ptr<GUICellForCollections> GUICellForCollections::create(int itemTplId, int requiredCount,
                                                                     float loadDelay,
                                                                     const std::string& source,
                                                                     const std::string& backgroundPath,
                                                                     bool ownerFlag) {
    auto cell = std::make_shared<GUICellForCollections>(backgroundPath, source, ownerFlag);
    // The required count and the item id must be set before updateCounter, which reads both.
    cell->setRequiredCount(requiredCount);
    cell->setItemId(itemTplId, loadDelay);
    cell->updateCounter();
    cell->init();
    return cell;
}

void GUICellForCollections::refresh() {
    updateCounter();
    if (m_shadeEnabled) updateShade();
    // Calling the setter again with the same value is deliberate: it recreates the mark, so a
    // cross turns into a tick once the count suffices.
    if (m_markVisible) setMarkVisible(true);
}

// The old sprite is removed first, so repeated calls do not stack marks. Reaching the required
// count exactly earns the tick: 5 of 5 passes, 4 of 5 does not.
void GUICellForCollections::setMarkVisible(bool visible) {
    m_markVisible = visible;
    if (m_mark) {
        cocos2d::CCNode::removeChild(m_mark);
        m_mark.reset();
    }
    if (!visible) return;
    m_mark = GUISprite::create(getCount() >= getRequiredCount() ? "static/data/gui/userInfo/userinfo_v.png"
                                                                 : "static/data/gui/userInfo/userinfo_x.png");
    m_mark->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
    cocos2d::CCNode::addChild(m_mark, 10.f);
}

void GUICellForCollections::setShadeEnabled(bool enabled) {
    m_shadeEnabled = enabled;
    if (enabled) {
        // Enabling does not guarantee a shade: updateShade creates one only while the count is too
        // small.
        if (!m_shade) updateShade();
    } else if (m_shade) {
        cocos2d::CCNode::removeChild(m_shade);
        m_shade.reset();
    }
}

void GUICellForCollections::updateCounter() {
    setCount(collections_haveCount(getItemId(), getSource()));
    // The counter's "have/need" stands for the cell's own count, which would lie under it.
    setCountVisible(false);
    auto plate = GUISprite::create(getCount() < getRequiredCount() ? collections_backPath()
                                                                   : collections_backGoodPath());
    // Centres the plate by its left edge: a cell 100 wide and a plate 40 wide give 50 - 20 = 30.
    plate->setPosition(getWidth() / 2 - plate->getWidth() / 2, 0, kAlignLeft | kAlignBottom);
    // The previous label is a child of the previous plate, so removing the plate takes both off
    // the cell.
    if (m_counterBack) cocos2d::CCNode::removeChild(m_counterBack);
    m_counterBack = plate;
    m_counterLabel = createCountLabel();
    // Centred on the plate, which is centred on the cell.
    m_counterLabel->setPosition(plate->getWidth() / 2, 1, kAlignCenterX | kAlignBottom);
    m_counterBack->cocos2d::CCNode::addChild(m_counterLabel, 1.f);
    cocos2d::CCNode::addChild(m_counterBack, 10.f);
}

void GUICellForCollections::updateShade() {
    const bool few = getCount() < getRequiredCount();
    // Acts only when the state changes, so repeated calls neither add a second shade nor remove a
    // missing one.
    if (few && !m_shade) {
        m_shade = GUISprite::create(m_overlayPath);
        m_shade->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
        // Depth 9 keeps the shade beneath the counter and the mark, which are both at 10.
        cocos2d::CCNode::addChild(m_shade, 9.f);
    } else if (!few && m_shade) {
        cocos2d::CCNode::removeChild(m_shade);
        m_shade.reset();
    }
}
