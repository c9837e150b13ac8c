#pragma once
// The enchanting tests' fixture: the item card fixture's world (display context with the main
// screen and its windows kept for the process, kinds, skills, "weaponType" "doubleHand" = 2) with the sockets "ruby" ("Рубин") and "topaz" ("Топаз") of
// group 1, a socketed helmet (level 10, class 1), a double-hand sword, and metas of both sockets;
// commands sent and alerts shown are recorded, and the window call recorder records. Every table and
// player value is reset after each test.

#include <list>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/props/PropertyBag.h"
#include "game/sender/CommandSender.h"
#include "modules/inventory/tests/ItemCardFixture.h"
#include "modules/item_cells/tests/ItemCellFixture.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "records/AmfContainers.h"
#include "records/ItemRecords.h"

namespace qm::test {

enum EnchantTplIds : int {
    kTwoHanded = 13,    // double-hand, group 1, level 10, class 0 (any)
    kHelmet = 14,       // group 1, level 10, class 1
    kRubyMeta = 9160,   // "ruby", level 1, every class, "Сила" +5, price 40, a description
    kTopazMeta = 9161,  // "topaz", level 1, needs "strength" 10, "Защита" +2, price 60
    kGreatRuby = 9162,  // "ruby", level 50
    kPlainRuby = 9163,  // "ruby", level 1, no stats
};

class EnchantTest : public ItemCardTest {
protected:
    /// The window calls, recorded while attached.
    MainScreen::WindowCallRecorder callRecorder;
    void SetUp() override {
        ItemCardTest::SetUp();
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>&, bool, bool) {
            alerts.push_back(title + "|" + text);
        });
        callRecorder.attach();
        storeEnchantTables();
        setSurvival(0);
        user()->getData().m_slotsSettings = core::Amf();
    }
    void TearDown() override {
        user()->getData().m_slotsSettings = core::Amf();
        callRecorder.detach();
        MainGUI::setAlertObserver(nullptr);
        // The kept screen's windows close after each case.
        for (const char* name : {"enchants", "recEnchantWindow"})
            if (auto window = gui->findChildByName(name, false, false)) window->close();
        ItemCardTest::TearDown();
    }

    void storeEnchantTables() {
        putTemplate(kHelmet, {{"title", "Шлем гнёзд"},
                              {"picture", "test_white.png"},
                              {"level", 10},
                              {"trend", 1},
                              {"kindId", 10},
                              {"quality", 1},
                              {"enchantSlotGroupId", 1}});
        putTemplate(kTwoHanded, {{"title", "Двуручник"},
                                 {"picture", "test_white.png"},
                                 {"level", 10},
                                 {"weaponType", 2},
                                 {"kindId", 10},
                                 {"enchantSlotGroupId", 1}});
        putMeta(kRubyMeta, "Рубин силы", "ruby", 1, {{"Сила", 5.0}});
        putTemplate(kTopazMeta, {{"title", "Топаз мудрости"},
                                 {"picture", "test_blue.png"},
                                 {"kindId", 11},
                                 {"enchantSlot", "topaz"},
                                 {"level", 1},
                                 {"enchantTrendMask", 0xFF},
                                 {"price", 60},
                                 {"description", "Мудрость камня"},
                                 {"enchantAttrRequirements", object({{"strength", 10}})},
                                 {"skills", object({{"Защита", 2.0}})}});
        putMeta(kGreatRuby, "Великий рубин", "ruby", 50, {{"Сила", 9.0}});
        putMeta(kPlainRuby, "Тусклый рубин", "ruby", 1, {});

        core::Amf codes(core::AmfKind::Array);
        codes["1"] = "ruby";
        codes["2"] = "topaz";
        AmfLongMap<EnchantSlotGroup> groups;
        groups[1] = EnchantSlotGroup(object({{"id", 1}, {"slots", codes}}));
        store(&World::setEnchantSlotGroups, std::move(groups));
        AmfMap<EnchantSlot> slots;
        slots["ruby"] = EnchantSlot(object(
            {{"id", 1}, {"title", "Рубин"}, {"code", "ruby"}, {"order", 1}, {"backPictureBig", "test_blue.png"}}));
        slots["topaz"] = EnchantSlot(object(
            {{"id", 2}, {"title", "Топаз"}, {"code", "topaz"}, {"order", 2}, {"backPictureBig", "test_blue.png"}}));
        store(&World::setEnchantSlots, std::move(slots));
    }
    void putMeta(int id, const std::string& title, const std::string& socket, int level,
                 std::initializer_list<std::pair<std::string, core::Amf>> skills) {
        core::Amf stats = object(skills);
        putTemplate(id, {{"title", title},
                         {"picture", "test_red.png"},
                         {"kindId", 11},
                         {"enchantSlot", socket},
                         {"level", level},
                         {"enchantTrendMask", 0xFF},
                         {"price", 40},
                         {"description", "Сила камня"},
                         {"skills", stats}});
    }
    void setSurvival(double survival) {
        setSettings({{"survival", survival}, {"removeEnchantRefundRate", 0.5}});
    }

    /// A socket map {code: meta id}.
    static AmfMap<int> sockets(std::initializer_list<std::pair<const char*, int>> entries) {
        AmfMap<int> map;
        for (const auto& e : entries) map[e.first] = e.second;
        return map;
    }
    /// An item of the template with the installed metas of both sets, one in the bag.
    static ItemData enchanted(const std::string& id, int tplId, const AmfMap<int>& row1, const AmfMap<int>& row2) {
        core::Amf info(core::AmfKind::Array);
        core::Amf first(core::AmfKind::Array), second(core::AmfKind::Array);
        for (const auto& e : row1) first[e.first] = e.second;
        for (const auto& e : row2) second[e.first] = e.second;
        info["enchants"] = first;
        info["enchants2"] = second;
        core::Amf source = object({{"id", id}, {"itemTplId", tplId}, {"place", object({{"bag", 1}})}});
        source["enchantsInfo"] = info;
        return ItemData(source);
    }
    /// A pending record with the two sets.
    static PropertyBag pendingOf(const AmfMap<int>& row1, const AmfMap<int>& row2) {
        PropertyBag bag;
        bag[0] = row1;
        bag[1] = row2;
        return bag;
    }
    std::vector<std::string> calls() const {
        std::vector<std::string> out;
        for (const auto& c : callRecorder.calls())
            out.push_back(c.cls + " " + c.op + (c.args.empty() ? "" : " " + c.args));
        return out;
    }

    std::vector<std::string> alerts;
};

}  // namespace qm::test
