/*
 * Builds stacked panels from a FightResultVO: effects applied, effects received and damaged items,
 * each made only when its list has entries. setResult throws away all children and rebuilds them
 * from a stored copy of the result. While a result is set the panel listens for applied user info,
 * compares the received injuries with the player's present buffs, and runs setResult again when
 * some are gone. Damaged items are looked up in the player's bag on each rebuild, so
 * refreshDamaged brings that part up to date without a new result.
 */
#include "modules/fight_screen/GUINegativeAwards.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "modules/buffs/GUIBuffData.h"
#include "modules/buffs/GUIBuffFrame.h"
#include "modules/item_cells/GUIItemCell.h"
#include "records/UserRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kBuffInjuryId = 5;  // buff "injuryId"
constexpr PropertyBag::Field kBuffDenyDrop = 4;  // buff "denyDrop"
constexpr int kRepairAction = 16;
const char* const kLossCellImage = "static/data/gui/bottom/bottom_cell.png";
const char* const kRedPanel = "static/data/gui/fight/redC.png";
const char* const kGreenPanel = "static/data/gui/fight/greenC.png";
const char* const kSeparator = "static/data/gui/separators/horizontal_yellow.png";

// Null until the world exists or while it has no user, so callers check the pointer before use.
UserVO* lossPlayer() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

std::shared_ptr<GUISeparator> greySeparator() {
    auto line = GUISeparator::create(kSeparator, 0, false);
    line->setColor(cocos2d::ccColor3B{128, 128, 128});
    line->setLineOpacity(128);
    return line;
}

}  // namespace

// ---- GUINegativeAwards ----

GUINegativeAwards::GUINegativeAwards(int width) : GUIFrame(width, 0) {
    // The spacing is negative, so neighbouring parts are pulled 4 units into each other instead of
    // being set apart.
    setLayout(kLayoutVertical, -S(4.f));
    setAutoHeight(true);
    if (auto frame = Tileset::create(0, "static/data/gui/panels/default", 8)) {
        frame->setPiece(5, "", false);
        addDecoration(frame);
    }
    const int pad = S(6.f);
    setPadding(pad, pad, pad, pad);
}

// A panel that was never given a result never subscribed, so there is nothing to remove then.
GUINegativeAwards::~GUINegativeAwards() {
    if (!m_notListening) Model::getInstance()->removeListener(BusEvent::kUserInfoApplied, this);
}

std::shared_ptr<GUINegativeAwards> GUINegativeAwards::create(int width) {
    auto panel = std::make_shared<GUINegativeAwards>(width);
    panel->init();
    return panel;
}

// The listener is taken off before the rebuild and put back at the end, so repeated calls leave
// one subscription. The panel ends up hidden when all three lists are empty, yet it still listens.
void GUINegativeAwards::setResult(const FightResultVO& result) {
    if (!m_notListening) {
        Model::getInstance()->removeListener(BusEvent::kUserInfoApplied, this);
        m_notListening = true;
    }
    // Cleared along with the children, so m_damaged stays null when the new result has no damaged
    // items and refreshDamaged then does nothing.
    m_damaged.reset();
    removeAllChildren(true);
    setVisible(false);
    m_result = result;

    const int width = getInnerWidth();
    // The child count goes in as the last argument, so it rises by one with each part added.
    // Separators get z 1 against 0 for the panels, because the negative spacing makes them
    // overlap.
    auto add = [this](const std::shared_ptr<GUIWidget>& child, float z) {
        addChild(child, z, getChildCount());
    };
    if (!m_result.getAppliedInjuries().empty())
        add(GUIBuffsAwards::create(width, m_result.getAppliedInjuries(), true), 0.f);
    // A separator is added only when something is already in the panel. Applied effects plus
    // damaged items give one line between them; damaged items alone give none.
    if (!m_result.getInjuries().empty()) {
        if (getChildCount() > 0) add(greySeparator(), 1.f);
        add(GUIBuffsAwards::create(width, m_result.getInjuries(), false), 0.f);
    }
    if (!m_result.getDamagedItems().empty()) {
        if (getChildCount() > 0) add(greySeparator(), 1.f);
        m_damaged = GUINegativeDamagedItems::create(width, m_result);
        add(m_damaged, 0.f);
    }
    setVisible(getChildCount() > 0);
    updateLayout();
    Model::getInstance()->addListener(BusEvent::kUserInfoApplied, this);
    m_notListening = false;
}

void GUINegativeAwards::refreshDamaged() {
    if (m_damaged) m_damaged->rebuild();
}

// Only received injuries are checked here; applied ones stay as the result gave them. An injury is
// kept while at least one buff of the player carries its injury id: with injuries 7 and 9 and a
// single buff for 9, injury 7 is erased and the panel is rebuilt.
void GUINegativeAwards::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kUserInfoApplied) {
        std::map<int, BuffData> buffs;
        if (UserVO* user = lossPlayer()) buffs = user->getBuffs();
        AmfLongMap<Injury> kept = m_result.getInjuries();
        bool removed = false;
        for (auto it = kept.begin(); it != kept.end();) {
            const bool held = std::any_of(buffs.begin(), buffs.end(), [&](const auto& entry) {
                return entry.second.m_fields.getInt(kBuffInjuryId) == it->second.getInjuryId();
            });
            if (held) {
                ++it;
            } else {
                it = kept.erase(it);
                removed = true;
            }
        }
        // Without a removal the children are left alone, so a user update that heals nothing costs
        // no rebuild. The changed list goes into a copy of the record, since setResult resets the
        // panel's state and then overwrites m_result.
        if (removed) {
            FightResultVO record = m_result;
            record.setInjuries(kept);
            setResult(record);
        }
    }
    GUIFrame::onEvent(eventId, sender, params);
}

// ---- GUIBuffsAwards ----

GUIBuffsAwards::GUIBuffsAwards(int width, const AmfLongMap<Injury>& injuries, bool given) : GUIFrame(width, 0) {
    setAutoHeight(true);
    setLayout(kLayoutVertical, S(8.f));
    const int pad = S(8.f);
    setPadding(pad, pad, pad, pad);
    if (auto back = Tileset::createSingle(0, given ? kGreenPanel : kRedPanel, 8)) addDecoration(back);

    const int cell = S(160.f);
    // Two units are counted with each cell and two more for the strip. With a width of 500 and
    // cells of 160 this is 498 / 162, so 3 columns. A panel narrower than one cell still gets one
    // column.
    const int columns = std::max(1, (width - 2) / (cell + 2));
    auto strip = GUIBuffFrame::createGrid(columns, 2, cell, cell, false);
    UserVO* user = lossPlayer();
    for (const auto& [key, injury] : injuries) {
        GUIBuffData data(injury);
        // The addition is done in 64 bits before the value is brought into int range, so an int
        // key at its maximum does not overflow. Key 0 gives id 1.
        data.setId(Utils::clampedInteger<int>(std::int64_t{key} + 1));
        data.setNotifyExpiry(given);
        if (given) {
            data.setDenyDrop(false);
        } else {
            // For received effects the flag comes from the player's own buff with the same item
            // template. With no player or no such buff it falls back to true.
            const BuffData* own = user ? user->findBuffByItemTpl(injury.getItemTplId()) : nullptr;
            data.setDenyDrop(own ? own->m_fields.getBool(kBuffDenyDrop) : true);
        }
        strip->addBuff(data);
    }
    addChild(strip, 0.f, 0);
    auto title = GUILabel::create(given ? localize("Вы нанесли эффекты") + ":" : localize("Вы получили эффекты") + ":",
                                  Gui::getSmallBoldFontPath(), 0, 0, false);
    // The plain bold face on the strip's dark plate: an outline there melts into it.
    title->setColor(given ? cocos2d::ccColor3B{184, 255, 93} : cocos2d::ccColor3B{255, 184, 93});
    addChild(title, 0.f, 0);
}

GUIBuffsAwards::~GUIBuffsAwards() = default;

std::shared_ptr<GUIBuffsAwards> GUIBuffsAwards::create(int width, const AmfLongMap<Injury>& injuries, bool given) {
    auto panel = std::make_shared<GUIBuffsAwards>(width, injuries, given);
    panel->init();
    return panel;
}

// ---- GUINegativeDamagedItems ----

GUINegativeDamagedItems::GUINegativeDamagedItems(int width, const std::map<std::string, int>& damagedItems)
    : GUIFrame(width, 0), m_damagedItems(damagedItems) {}

GUINegativeDamagedItems::~GUINegativeDamagedItems() = default;

// Copies the record's entries into a std::map, so the items are later walked in order of their id
// strings.
std::shared_ptr<GUINegativeDamagedItems> GUINegativeDamagedItems::create(int width, const FightResultVO& result) {
    const auto& damaged = result.getDamagedItems();
    return create(width, std::map<std::string, int>(damaged.begin(), damaged.end()));
}

std::shared_ptr<GUINegativeDamagedItems> GUINegativeDamagedItems::create(int width,
                                                                         const std::map<std::string, int>& damaged) {
    auto panel = std::make_shared<GUINegativeDamagedItems>(width, damaged);
    panel->init();
    return panel;
}

void GUINegativeDamagedItems::init() {
    GUIFrame::init();
    setAutoHeight(true);
    setLayout(kLayoutVertical, S(8.f));
    const int pad = S(8.f);
    setPadding(pad, pad, pad, pad);
    if (auto back = Tileset::createSingle(0, kRedPanel, 8)) addDecoration(back);
    m_grid = GUIFrame::create();
    addChild(m_grid, 0.f, 0);
    auto label = GUILabel::create(localize("Вы сломали следующие вещи:"), Gui::getSmallOutlinedFontPath(), 0, 0, false);
    label->setColor(cocos2d::ccColor3B{255, 184, 93});
    addChild(label, 0.f, 0);
    rebuild();
}

void GUINegativeDamagedItems::setDamagedItems(const std::map<std::string, int>& damaged) {
    m_damagedItems = damaged;
    rebuild();
}

// Needs m_grid, which init makes, so it must not run on a panel built without create. It starts
// from nothing each time: old cells and broken ids go first, then the bag is read again.
void GUINegativeDamagedItems::rebuild() {
    // This sprite is never added to the panel; it only gives the scaled size of a cell. If it
    // can't be made, the size is zero and the divisor below is held at 1 or more.
    auto probe = GUISprite::create(kLossCellImage);
    const int w = probe ? static_cast<int>(probe->getImageWidth() * probe->getScaleX()) : 0;
    const int h = probe ? static_cast<int>(probe->getImageHeight() * probe->getScaleY()) : 0;
    m_grid->removeAllChildren(true);
    m_brokenIds.clear();

    std::list<std::pair<ItemData, int>> kept;
    UserVO* user = lossPlayer();
    for (const auto& [id, lost] : m_damagedItems) {
        const ItemData* item = user ? user->getBag().findItem(id) : nullptr;
        // Items that have left the bag or are back at full durability are skipped, which is how a
        // repaired item disappears on the next rebuild.
        if (!item || item->getDurability() == item->getMaxDurability()) continue;
        // Broken items go to the front and worn ones to the back, so the broken ones come out in
        // reverse id order: broken a, broken b and worn c are shown as b, a, c.
        if (item->getDurability() < 1)
            kept.emplace_front(*item, lost);
        else
            kept.emplace_back(*item, lost);
    }
    if (!kept.empty()) {
        const int g = S(4.f);
        const int n = static_cast<int>(kept.size());
        // One gap is added to the width because the last cell in a row needs none. With cells of
        // 100, a gap of 4 and an inner width of 420, c is 424 / 104 = 4. Six items then use u = 4
        // columns and r = 2 rows, and the grid becomes 412 by 204.
        const int c = std::max(1, (g + getInnerWidth()) / std::max(1, w + g));
        const int u = std::min(c, n);
        const int r = static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(c)));
        const int height = std::max(0, r * (g + h) - g);
        m_grid->setSize(std::max(0, (w + g) * u - g), height);
        // Rows are filled from the top down: y starts at the full height and drops by a cell and a
        // gap after u cells, in the example from 204 to 100.
        int x = 0, y = height, inRow = 0;
        for (const auto& [item, lost] : kept) {
            auto cell =
                GUIItemCell::create(kLossCellImage, item.getPlaceName(), Gui::getItemInfoOverlayPath());
            // The loss is shown negated, so 3 points lost appear as -3 in the corner, and the
            // ordinary count is hidden.
            cell->setItemData(item, -lost, 0.f);
            cell->setCornerNumber(-lost);
            cell->setCountVisible(false);
            // The ids are collected in the order of the cells, so m_brokenIds matches what the
            // grid shows from its start.
            if (item.getDurability() == 0) {
                cell->showOverlay(cocos2d::ccColor3B{255, 0, 0});
                m_brokenIds.push_back(item.getId());
            }
            cell->setActionMask(kRepairAction);
            cell->setDefaultButtonStyle(localize("инф."), "Cyan");
            cell->setPosition(x, y, 0x14);
            m_grid->addChild(cell, 0.f, 0);
            x += g + w;
            if (++inRow == u) {
                inRow = 0;
                x = 0;
                y -= g + h;
            }
        }
    }
    updateLayout();
}
