#pragma once
// The equipment services' fixture (repair, quick buy, recommendations): the bank fixture with
// slots (plain equipment, mount, no mask, ship), mount templates, a ship template and kind,
// wearable templates with durability and "repairCost", the player's mounts, buffs and dock, and
// the alerts recorded with their buttons. The best-gear caches are emptied before each test.

#include <map>
#include <string>
#include <vector>

#include "core/events/Model.h"
#include "modules/bank/tests/BankTestSupport.h"
#include "records/MountRecords.h"
#include "records/UserRecords.h"
#include "user/DockVO.h"

namespace qm::test {

class EquipmentTest : public BankTest {
protected:
    // Slots.
    static constexpr int kBodySlot = 1, kMountSlot = 2, kBareSlot = 3, kShipSlot = 4;
    // Item templates: a wearable, mount equipment, an item of a slot without masks, a template
    // without record, and the two summoning templates of mounts 40 and 41.
    static constexpr int kArmour = 301, kSaddle = 302, kBare = 303, kMissing = 399, kSummon40 = 310,
                         kSummon41 = 311;
    static constexpr int kArmourCost = 250, kArmourMax = 10;
    // Mounts: 40 fits the saddle (group 7, quality 3), 41 is of a lower colour (quality 1), 42 of
    // another group.
    static constexpr int kMountGood = 40, kMountPale = 41, kMountOther = 42;
    static constexpr int kShipTpl = 5, kShipKind = 2, kShipPrice = 10, kShipDuration = 60, kShipMax = 100;

    void SetUp() override {
        World::getInstance()->resetSession();  // the best-gear caches of earlier tests
        BankTest::SetUp();
        AmfLongMap<Slot> slots;
        slots[kBodySlot] = Slot(object({{"id", kBodySlot}, {"mask", 1}, {"title", "Плечи"},
                                        {"emptyDescr", "Сюда надевают <b>наплечники</b>"}}));
        slots[kMountSlot] = Slot(object({{"id", kMountSlot}, {"mountMask", 4}, {"title", "Седло"},
                                         {"emptyDescr", "Место седла"}}));
        slots[kBareSlot] = Slot(object({{"id", kBareSlot}, {"title", "Карман"}}));
        slots[kShipSlot] = Slot(object({{"id", kShipSlot}, {"shipMask", 2}, {"title", "Пушки"},
                                        {"emptyDescr", "Место пушек"}}));
        store(&World::setSlots, std::move(slots));
        AmfLongMap<ItemTpl> tpls;
        for (int id = 101; id <= 110; ++id) tpls[id] = tpl(id, 1);
        tpls[kArmour] = wearable(kArmour, "Наплечник", kBodySlot, 2, kArmourCost, {});
        tpls[kSaddle] = wearable(kSaddle, "Седло", kMountSlot, 2, 100, {{"mountGroupId", 7}});
        tpls[kBare] = wearable(kBare, "Камень", kBareSlot, 1, 30, {});
        tpls[kSummon40] = ItemTpl(object({{"id", kSummon40}, {"mountId", kMountGood}}));
        tpls[kSummon41] = ItemTpl(object({{"id", kSummon41}, {"mountId", kMountPale}}));
        extraTemplates(tpls);
        store(&World::setItemTpls, std::move(tpls));
        AmfLongMap<MountTpl> mounts;
        mounts[kMountGood] = MountTpl(object({{"id", kMountGood}, {"quality", 3}, {"groupId", 7}}));
        mounts[kMountPale] = MountTpl(object({{"id", kMountPale}, {"quality", 1}, {"groupId", 7}}));
        mounts[kMountOther] = MountTpl(object({{"id", kMountOther}, {"quality", 3}, {"groupId", 8}}));
        store(&World::setMountTpls, std::move(mounts));
        AmfLongMap<ShipTpl> ships;
        ships[kShipTpl] = ShipTpl(object({{"id", kShipTpl},
                                          {"kind", kShipKind},
                                          {"repairPrice", kShipPrice},
                                          {"repairDuration", double(kShipDuration)},
                                          {"picture", "test_white.png"},
                                          {"skills", object({{"maxDurability", double(kShipMax)}})}}));
        store(&World::setShipTpls, std::move(ships));
        AmfLongMap<ShipKind> kinds;
        kinds[kShipKind] = ShipKind(object({{"id", kShipKind}, {"title", "Фрегат"}}));
        store(&World::setShipKinds, std::move(kinds));
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>& buttons, bool, bool) {
            alerts.emplace_back(title, text);
            std::string line;
            for (const auto& b : buttons) line += b.text + "/" + b.style + "/" + std::to_string(b.tag) + ";";
            alertButtons.push_back(line);
        });
        flush();
    }
    void TearDown() override {
        auto& d = user()->getData();
        d.m_mounts.clear();
        d.m_buffs.clear();
        d.m_dragon.setBuffs({});
        d.m_dock.setShips({});
        BankTest::TearDown();
    }

    /// Further templates of a derived fixture.
    virtual void extraTemplates(AmfLongMap<ItemTpl>& /*tpls*/) {}

    static ItemTpl wearable(int id, const std::string& title, int slotId, int quality, int repairCost,
                            std::initializer_list<std::pair<std::string, core::Amf>> more) {
        core::Amf source = object({{"id", id},
                                   {"title", title},
                                   {"picture", "test_white.png"},
                                   {"kindId", 1},
                                   {"quality", quality},
                                   {"slotId", slotId},
                                   {"maxDurability", kArmourMax},
                                   {"repairCost", repairCost}});
        for (const auto& [key, value] : more) source[key] = value;
        return ItemTpl(source);
    }
    /// A bag item of the template with the durability.
    ItemData bagItem(const std::string& id, int tplId, int durability) {
        ItemData item;
        item.setId(id);
        item.setItemTplId(tplId);
        item.setItemTpl(world->getItemTpl(tplId));
        item.setDurability(durability);
        item.setPlaceCount("bag", 1);
        user()->getBag().addItem(item);
        return item;
    }
    /// The player's mounts (ids as the values of the mounts map) and the summoned one (0: none).
    static void setMounts(const std::vector<int>& ids, int summoned) {
        auto& d = user()->getData();
        d.m_mounts.clear();
        int key = 1;
        for (int id : ids) d.m_mounts[key++] = id;
        d.m_buffs.clear();
        if (summoned != 0)
            d.m_buffs[9] = BuffData(
                object({{"id", 9}, {"itemTplId", summoned == kMountGood ? kSummon40 : kSummon41}}));
    }
    static ShipVO& addShip(const std::string& id, int durability) {
        ShipVO ship;
        ship.setId(id);
        ship.setShipTplId(kShipTpl);
        ship.setTitle("Чайка");
        ship.setDurability(durability);
        auto& ships = user()->getData().m_dock.getShips();
        ships[id] = ship;
        return ships[id];
    }
    /// The sent commands as "cmd" plus their keys of interest.
    std::vector<std::string> sentLines() const {
        std::vector<std::string> out;
        for (const core::Amf& c : sent) {
            std::string line = c.get("cmd").toString();
            for (const char* key : {"id", "shipId", "place"})
                if (c.hasKey(key)) line += std::string(" ") + key + "=" + c.get(key).toString();
            if (c.hasKey("repair")) line += std::string(" repair=") + (c.get("repair").toBool() ? "true" : "false");
            if (c.hasKey("mountId")) line += " mountId=" + std::to_string(c.get("mountId").toInt());
            out.push_back(line);
        }
        return out;
    }
    std::vector<std::string> alertTexts() const {
        std::vector<std::string> out;
        for (const auto& a : alerts) out.push_back(a.second);
        return out;
    }

    std::vector<std::string> alertButtons;
};

}  // namespace qm::test
