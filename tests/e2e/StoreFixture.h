#pragma once
// The end-to-end fixture of the trader's store: the location screen against a double with the
// store kit, the store window, its offers' slots and the trader's link.

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devserver/content/WorldFacts.h"
#include "gui/GUISprite.h"
#include "gui/cells/GUICell.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/store/GUIStore.h"
#include "modules/store/GUIStoreCell.h"
#include "modules/store/GUIStoreCells.h"
#include "records/ItemTpl.h"
#include "records/NpcShopRecords.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "world/World.h"

namespace qm::test {

class EndToEndInTheStore : public EndToEndOnLocation {
protected:
    /// The location screen's fixture (its window title and picture prefix); the store's waits
    /// last 30 s at most.
    EndToEndInTheStore(const char* windowTitle, std::string picturePrefix)
        : EndToEndOnLocation(windowTitle, std::move(picturePrefix)) {
        stepsLimit = std::chrono::seconds(30);
    }
    std::vector<std::string> extraServerArguments() const override { return {"--kit=store"}; }

    std::shared_ptr<GUIStore> store() const { return window<GUIStore>("store"); }
    /// A click through the world's touch routing on a point of the trader's link (his figure or
    /// his sign), once the location picks one there.
    void clickTheTrader() {
        clickMapLink(2 * devcontent::kAreaCount + devcontent::kShopNpcId, 480.f, 420.f, 200);
    }
    /// The slots of a list of rows (the grid's) or of slots (the basket's), in order.
    static std::vector<std::shared_ptr<GUIStoreCell>> slotsOf(const GUIListPanel& list) {
        std::vector<std::shared_ptr<GUIStoreCell>> out;
        for (int i = 0; i < list.getItemCount(); ++i) {
            auto item = list.getItemAt(i);
            if (auto slot = std::dynamic_pointer_cast<GUIStoreCell>(item)) {
                out.push_back(slot);
                continue;
            }
            // The grid's rows make their slots when first shown or looked into through the frame.
            auto row = std::dynamic_pointer_cast<GUIFrame>(item);
            if (!row) continue;
            for (const auto& child : row->getChildren())
                if (auto slot = std::dynamic_pointer_cast<GUIStoreCell>(child)) out.push_back(slot);
        }
        return out;
    }
    /// The subtype of the offer's template (0 when the world has no such offer).
    static int subtypeOf(int offerId) {
        World* world = World::getInstance();
        const NpcItem* offer = world->getNpcItem(offerId);
        const ItemTpl* tpl = offer ? world->getItemTpl(offer->m_fields.getInt(NpcItem::kItemTplId)) : nullptr;
        const ItemKind* kind = tpl ? world->getItemKind(tpl->m_fields.getInt(ItemTplBase::kKindId)) : nullptr;
        return kind ? kind->m_fields.getInt(2) : 0;
    }
    /// The tab of the offer's subtype clicked; the offer's slot once it shows (null when not).
    std::shared_ptr<GUIStoreCell> showOffer(int offerId) {
        press(store()->getTabs()->findItemByTag(subtypeOf(offerId)));
        for (const auto& slot : slotsOf(*store()->getCells()->getList()))
            if (slot->getOffer().m_fields.getInt(NpcItem::kId) == offerId) return slot;
        return nullptr;
    }
    /// The units of the item template in the bag.
    int held(int itemTplId) const { return user()->getBag().countByTemplate(itemTplId, "bag"); }
    /// After a few frames the slot's overlay is on and red in the picture saved as `shot`.
    void expectMarkedRed(const GUIStoreCell& slot, const std::string& shot) {
        for (int i = 0; i < 10; ++i) step();
        auto overlay = slot.getItemCell()->getOverlay();
        ASSERT_TRUE(overlay);
        EXPECT_TRUE(overlay->isVisible());
        auto picture = shoot(shot);
        ASSERT_TRUE(picture);
        const Rgb red = pixel(*picture, overlay->nodeToWorld(cocos2d::CCPoint(overlay->getWidth() / 2.f,
                                                                               overlay->getHeight() / 2.f)));
        EXPECT_GT(red.r, red.g + 80) << text(red);
        EXPECT_GT(red.r, red.b + 80) << text(red);
    }
    /// How many commands the double refused.
    std::size_t errorReplies() const {
        std::size_t errors = 0;
        for (const std::string& line : commands()) errors += line.find(" error") != std::string::npos;
        return errors;
    }
};

}  // namespace qm::test
