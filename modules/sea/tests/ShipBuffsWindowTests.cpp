// The ship buffs window: the crew ship's active buffs, and the ship buff items by kind, quality
// and id, with their counts, store availability and overlays.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/cells/GUICell.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/buffs/GUIBuffFrame.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/sea/GUIShipBuffs.h"
#include "modules/sea/shipyard/GUIShipPages.h"
#include "records/AmfContainers.h"
#include "records/ItemClassRecords.h"
#include "records/ItemRecords.h"
#include "records/NpcShopRecords.h"
#include "records/Settings.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include "user/Bag.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace ship_buffs_window {

using qm::test::object;

// Checks the ship buffs window against a small made-up catalogue: templates, store offers, bag
// contents and one ship with an active buff, all placed in the shared World. The window reads that
// data when it opens and again when a bus event tells it to, so a case changes the data first and
// posts the event after. lines() turns the available block into short strings, which lets one
// comparison cover order, counts and overlays. TearDown closes the window before it empties the
// data.
constexpr int kGroup = 7, kStoreNpc = 90, kCrewParty = 12;
// Armour has the lower kind id, yet wind is expected first: this shows that the lines do not go by
// kind id.
constexpr int kWindKind = 30, kArmourKind = 20, kOtherKind = 40;

class ShipBuffsWindowTest : public qm::test::MainScreenToolkitTest {
protected:
    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        // Each kind below names subtype 1, so that record has to exist too.
        AmfLongMap<ItemSubType> subtypes;
        subtypes[1] = ItemSubType(object({{"id", 1}, {"typeId", 1}}));
        world->setItemSubtypes(std::move(subtypes));
        AmfLongMap<ItemKind> kinds;
        kinds[kWindKind] = ItemKind(object({{"id", kWindKind}, {"title", "Ветра"}, {"subtypeId", 1}}));
        kinds[kArmourKind] = ItemKind(object({{"id", kArmourKind}, {"title", "Обшивка"}, {"subtypeId", 1}}));
        kinds[kOtherKind] = ItemKind(object({{"id", kOtherKind}, {"title", "Прочее"}, {"subtypeId", 1}}));
        world->setItemKinds(std::move(kinds));
        world->setSettings(Settings(object({{"globalStoreNpc", kStoreNpc}})));
        // id, kind, quality, level, group, sold
        AmfLongMap<ItemTpl> tpls;
        AmfLongMap<NpcItem> offers;
        int offerId = 500;
        // 107 differs from the others by its buff group, 8 instead of kGroup, so it stays out of
        // the window although it is sold.
        const std::vector<std::tuple<int, int, int, int, int, bool>> rows = {
            {101, kWindKind, 3, 1, kGroup, true},  {102, kArmourKind, 1, 1, kGroup, true},
            {103, kWindKind, 1, 1, kGroup, true},  {104, kWindKind, 1, 50, kGroup, true},
            {105, kWindKind, 2, 1, kGroup, false}, {106, kWindKind, 0, 1, kGroup, false},
            {107, kOtherKind, 1, 1, 8, true},      {108, kOtherKind, 1, 1, kGroup, false},
            {109, 99, 1, 1, kGroup, true},
        };
        for (const auto& [id, kind, quality, level, group, sold] : rows) {
            tpls[id] = ItemTpl(object({{"id", id}, {"kindId", kind}, {"quality", quality}, {"level", level},
                                       {"buffGroupId", group}, {"title", "Усиление"},
                                       {"picture", "files/items/" + std::to_string(id) + ".png"}}));
            // An unsold template still gets its record above, but no offer; it can then show up
            // only by being owned.
            if (!sold) continue;
            NpcItem& offer = offers[offerId];
            // The map key and field 0 must be the same offer id, so the counter moves on only
            // here, after the key was used. The six sold rows get 500 to 505.
            offer.m_fields.setInt(0, offerId++);
            // The offer belongs to the NPC that the settings name as globalStoreNpc; field 2 below
            // ties it to its template.
            offer.m_fields.setInt(1, kStoreNpc);
            offer.m_fields.setInt(2, id);
            offer.m_fields.setInt(3, 10);
            offer.m_fields.setInt(4, 1);
        }
        world->setItemTpls(std::move(tpls));
        world->setNpcItems(std::move(offers));
        // The index is built from the offers, so it has to follow setNpcItems(); TearDown repeats
        // the pair to empty it.
        world->indexNpcItems();
        world->setSeaportSettings(SeaportSettings(object({{"buffGroupId", kGroup}, {"partyTplId", kCrewParty}})));
        // Level 5 lies between the templates' levels 1 and 50, so 104 alone is out of the player's
        // reach.
        data().m_level = 5;
        // Owned: the unsold 105; 106 is neither sold nor owned.
        bag().addItem(ItemData(object({{"id", "b1"}, {"itemTplId", 105}, {"place", object({{"bag", 2}})}})));
        // The number under "bag" is the count the cell shows: 2 for 105 and 3 for 101.
        bag().addItem(ItemData(object({{"id", "b2"}, {"itemTplId", 101}, {"place", object({{"bag", 3}})}})));

        PropertyBag record;
        record[0] = std::string("crew");
        record[1] = 1;
        std::map<std::string, ShipVO> ships;
        ships["crew"].readFromRecord(record);
        // One buff is active from the start, so the crew case begins with a count of 1.
        ships["crew"].getBuffs()[4] = BuffData(object({{"id", 4}, {"itemTplId", 101}}));
        dock().setId(1);
        dock().setShips(ships);
    }
    // Closing comes before the flush, so events still queued find a window that no longer follows
    // them.
    void TearDown() override {
        if (window) window->close();
        window.reset();
        Model::getInstance()->flush();
        bag().clear();
        dock().clear();
        data().m_party = PartyVO();
        data().m_level = 0;
        world->setItemTpls({});
        world->setItemKinds({});
        world->setItemSubtypes({});
        world->setNpcItems({});
        world->indexNpcItems();
        world->setSettings(Settings());
        world->setSeaportSettings(SeaportSettings());
        MainScreenToolkitTest::TearDown();
    }

    static UserVO::Data& data() { return World::getInstance()->getUserVO()->getData(); }
    static DockVO& dock() { return data().m_dock; }
    static Bag& bag() { return World::getInstance()->getUserVO()->getBag(); }
    static ShipVO* ship(const std::string& id) { return dock().findShip(id); }
    // The party is tied to the ship by its id and counts as a crew by its template. SetUp leaves
    // this out, so a case starts outside a crew.
    void joinCrew() {
        data().m_party.setId("crew");
        data().m_party.setTplId(kCrewParty);
    }
    // The event carries ids only, so the ship's buff map must be changed before the call. The
    // flush delivers the event before returning.
    static void buffEvent(int id, int buffId) {
        EventParams params;
        params["shipId"] = std::string("crew");
        params["buffId"] = buffId;
        Model::getInstance()->post(id, params);
        Model::getInstance()->flush();
    }
    /// Per line: the kind's title, then each cell's template, count and overlay ("-" none, "w"
    /// untinted, "r" red).
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        // Top to bottom: the vertical layout's positions.
        std::vector<std::shared_ptr<GUIShipBuffsLine>> shown;
        for (const auto& child : window->getAvailablePanel()->getChildren())
            if (auto line = std::dynamic_pointer_cast<GUIShipBuffsLine>(child)) shown.push_back(line);
        // A greater y is higher on the screen, hence the descending order; the children's own
        // order need not match what the player sees.
        std::stable_sort(shown.begin(), shown.end(),
                         [](const auto& a, const auto& b) { return a->getPosition().y > b->getPosition().y; });
        for (const auto& line : shown) {
            std::string text = line->getTitleLabel()->getStoredText() + ":";
            for (const auto& cellChild : line->getRow()->getChildren()) {
                auto cell = std::dynamic_pointer_cast<GUICell>(cellChild);
                if (!cell) continue;
                std::string overlay = "-";
                // A hidden overlay counts as none. Red is told from untinted by the green channel
                // alone: 0 means red.
                if (auto sprite = cell->getOverlay(); sprite && sprite->isVisible())
                    overlay = sprite->getColor().g == 0 ? "r" : "w";
                // Template 103, not owned and with a plain overlay, becomes "103x0w".
                text += " " + std::to_string(cell->getItemId()) + "x" + std::to_string(cell->getCount()) + overlay;
            }
            out.push_back(text);
        }
        return out;
    }
    void openWindow() {
        window = std::make_shared<GUIShipBuffs>();
        window->init();
        window->open();
    }

    World* const world = World::getInstance();
    std::shared_ptr<GUIShipBuffs> window;
};

TEST_F(ShipBuffsWindowTest, ItemsGoByKindQualityAndIdWithTheirOverlays) {
    openWindow();
    EXPECT_EQ(window->getName(), "shipBuffsWindow");
    EXPECT_EQ(window->getKind(), 3);
    EXPECT_TRUE(window->getActiveBlock()->isHidden()) << "outside a crew only the available block";
    EXPECT_FALSE(window->getAvailableBlock()->isHidden());
    // Kinds by their first template (101 wind, 102 armour; 108 of the third kind is neither sold
    // nor owned, 109's kind has no record); in a kind by quality, then id; 104 is above the
    // player's level.
    EXPECT_EQ(lines(), (std::vector<std::string>{"Ветра: 103x0w 104x0r 105x2- 101x3-", "Обшивка: 102x0w"}));
}

TEST_F(ShipBuffsWindowTest, TheCrewShipsBuffsFollowTheServer) {
    joinCrew();
    openWindow();
    EXPECT_FALSE(window->getActiveBlock()->isHidden());
    EXPECT_EQ(window->getActivePanel()->getBuffFrame()->getBuffCount(), 1);

    ship("crew")->getBuffs()[6] = BuffData(object({{"id", 6}, {"itemTplId", 102}}));
    buffEvent(BusEvent::kShipBuffAdded, 6);
    EXPECT_EQ(window->getActivePanel()->getBuffFrame()->getBuffCount(), 2);
    // Dropping buff 4 leaves 6 in place; only the second round empties the block and hides it.
    for (int id : {4, 6}) {
        ship("crew")->getBuffs().erase(id);
        buffEvent(BusEvent::kShipBuffDropped, id);
    }
    EXPECT_TRUE(window->getActiveBlock()->isHidden()) << "the last buff gone";

    window->close();
    EXPECT_EQ(window->getActivePanel()->getShipId(), "");
    EXPECT_TRUE(window->getAvailablePanel()->getChildren().empty());
    // The ship really has a new buff here, so the empty frame shows that the event was ignored,
    // not that there was nothing to display.
    ship("crew")->getBuffs()[8] = BuffData(object({{"id", 8}, {"itemTplId", 102}}));
    buffEvent(BusEvent::kShipBuffAdded, 8);
    EXPECT_TRUE(window->getActiveBlock()->isHidden()) << "a closed window follows nothing";
    EXPECT_EQ(window->getActivePanel()->getBuffFrame()->getBuffCount(), 0);
}

TEST_F(ShipBuffsWindowTest, ALineRebuildsOnlyForItsOwnKind) {
    openWindow();
    auto bagEvent = [](int id, int tplId) {
        EventParams params;
        params["itemTplId"] = tplId;
        Model::getInstance()->post(id, params);
        Model::getInstance()->flush();
    };
    // Both items enter the bag with no event of their own, so the window still shows the old
    // counts until bagEvent() names a template.
    bag().addItem(ItemData(object({{"id", "b3"}, {"itemTplId", 102}, {"place", object({{"bag", 1}})}})));
    bag().addItem(ItemData(object({{"id", "b4"}, {"itemTplId", 106}, {"place", object({{"bag", 1}})}})));
    // The event names 103, but the whole wind line is read anew: 106 appears, now owned, and goes
    // first with quality 0. The armour line still says 102x0 although the bag holds one.
    bagEvent(BusEvent::kBagItemChanged, 103);
    EXPECT_EQ(lines(), (std::vector<std::string>{"Ветра: 106x1- 103x0w 104x0r 105x2- 101x3-", "Обшивка: 102x0w"}))
        << "145 for another kind leaves the armour line alone";
    // The count comes from the bag, not from the event's kind: a "dropped" event for 102 raises
    // the shown count from 0 to 1.
    bagEvent(BusEvent::kBagItemDropped, 102);
    EXPECT_EQ(lines(), (std::vector<std::string>{"Ветра: 106x1- 103x0w 104x0r 105x2- 101x3-", "Обшивка: 102x1-"}));
    bag().clear();
    // This event names no template and rebuilds both lines. 105 and 106 vanish, being neither
    // owned nor sold, while 101 stays as a store item.
    Model::getInstance()->post(BusEvent::kUserInfoApplied, {});
    Model::getInstance()->flush();
    EXPECT_EQ(lines(), (std::vector<std::string>{"Ветра: 103x0w 104x0r 101x0w", "Обшивка: 102x0w"}));
    // Quality outweighs id: 9 with quality 1 goes before 2 with quality 2.
    EXPECT_TRUE(compareBuffItemsByQuality(ItemTpl(object({{"id", 9}, {"quality", 1}})).m_fields,
                                          ItemTpl(object({{"id", 2}, {"quality", 2}})).m_fields));
}

}  // namespace ship_buffs_window
