#pragma once
// The fixture of the item cell and item card tests: the toolkit's display context (1120 x 720
// main screen with its tooltip manager, solid-colour atlas) with a small item world stored
// through the world's setters (templates, kinds, slots, qualities, trends, enchant slots) and a
// player with a bag; every table, the bag, the player's values and the fight are reset after
// each test.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/utils/Hooks.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "data/NameKeyedRecords.h"
#include "modules/fight/model/FightModel.h"
#include "records/AmfContainers.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "records/SkillRecords.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {

/// The background of the test cells: 40 x 40, drawn at scale s2.
inline constexpr const char* kCellBackground = "static/data/gui/userInfo/cellBig.png";

/// Template ids of the fixture's world.
enum ItemTplIds : int {
    kSword = 101,      // wearable, slot 1, level 20, class 1, kind 10, skills, durability
    kHelm = 102,       // wearable, slot 1 (the worn one), skills
    kAxe = 103,        // two-handed weapon with an enchant slot group and "wPicture"
    kPotion = 104,     // usable in fights, spell group 7, weight 1
    kCharged = 105,    // "maxCharge" 10
    kUnloaded = 106,   // a picture that is not loaded yet
    kElixir = 107,     // "effectDescription" and "skills"
    kUntyped = 108,    // no kind
    kDragonHelm = 109  // a slot with a "dragonMask"
};

class ItemCellTest : public MainScreenToolkitTest {
protected:
    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        if (!keepsScreen()) gui->refreshHud();
        world->resetSession();
        Utils::setServerTimeFunction([this] { return now; });
        storeTables();
        UserVO::Data& d = user()->getData();
        d.m_level = 15;
        d.m_trend = 1;
        d.m_attrs.clear();
        user()->getBag().clear();
    }
    void TearDown() override {
        FightModel::getInstance()->reset();
        user()->getBag().clear();
        UserVO::Data& d = user()->getData();
        d.m_level = 0;
        d.m_trend = 0;
        d.m_attrs.clear();
        for (auto it = m_resets.rbegin(); it != m_resets.rend(); ++it) (*it)();
        m_resets.clear();
        Utils::setServerTimeFunction(nullptr);
        MainScreenToolkitTest::TearDown();
    }

    /// True when the fixture keeps its main screen (with its windows) for the process.
    virtual bool keepsScreen() const { return false; }

    template <class Table>
    void store(void (World::*setter)(Table&&), Table table) {
        (world->*setter)(std::move(table));
        World* const target = world;
        m_resets.push_back([target, setter] { (target->*setter)(Table{}); });
    }

    /// Replaces (or adds) one template.
    void putTemplate(int id, std::initializer_list<std::pair<std::string, core::Amf>> fields) {
        core::Amf source = object(fields);
        source["id"] = id;
        m_tpls[id] = ItemTpl(source);
        AmfLongMap<ItemTpl> copy = m_tpls;
        world->setItemTpls(std::move(copy));
    }

    void storeTables() {
        auto stringMap = [](std::initializer_list<std::pair<std::string, core::Amf>> members) {
            return object(members);
        };
        putTemplate(kSword, {{"title", "Меч"},
                             {"picture", "test_white.png"},
                             {"slotId", 1},
                             {"level", 20},
                             {"trend", 1},
                             {"kindId", 10},
                             {"quality", 1},
                             {"price", 100},
                             {"weight", 3},
                             {"tradable", true},
                             {"maxDurability", 50},
                             {"skills", stringMap({{"Сила", 5.0}})}});
        putTemplate(kHelm, {{"title", "Шлем"},
                            {"picture", "test_red.png"},
                            {"slotId", 1},
                            {"kindId", 10},
                            {"quality", 2},
                            {"tradable", true},
                            {"skills", stringMap({{"Сила", 2.0}, {"Защита", 1.0}})}});
        putTemplate(kAxe, {{"title", "Секира"},
                           {"picture", "test_white.png"},
                           {"wPicture", "test_blue.png"},
                           {"weaponType", 2},
                           {"enchantSlotGroupId", 1},
                           {"kindId", 10}});
        core::Amf groups(core::AmfKind::Array);
        groups["7"] = 1;  // spell group 7, locked for a round after a use
        putTemplate(kPotion, {{"title", "Зелье"},
                              {"picture", "test_red.png"},
                              {"usable", true},
                              {"fightUsable", true},
                              {"toBelt", true},
                              {"weight", 1},
                              {"kindId", 11},
                              {"spellGroup", groups}});
        putTemplate(kCharged,
                    {{"title", "Жезл"}, {"picture", "test_white.png"}, {"maxCharge", 10}, {"kindId", 11}});
        putTemplate(kUnloaded, {{"title", "Свиток"}, {"picture", "files/items/106.png"}, {"kindId", 11}});
        putTemplate(kElixir, {{"title", "Эликсир"},
                              {"picture", "test_white.png"},
                              {"kindId", 11},
                              {"effectDescription", "Лечит раны"},
                              {"skills", stringMap({{"Удача", 3.0}})}});
        putTemplate(kUntyped, {{"title", "Аааа"}, {"picture", "test_white.png"}});
        putTemplate(kDragonHelm, {{"title", "Драконий шлем"},
                                  {"picture", "test_white.png"},
                                  {"slotId", 2},
                                  {"level", 20},
                                  {"trend", 1}});
        m_resets.push_back([this] {
            m_tpls.clear();
            world->setItemTpls(AmfLongMap<ItemTpl>{});
        });

        AmfLongMap<ItemKind> kinds;
        kinds[10] = ItemKind(object({{"id", 10}, {"title", "Оружие"}, {"subtypeId", 20}}));
        kinds[11] = ItemKind(object({{"id", 11}, {"title", "Зелья"}, {"subtypeId", 21}}));
        store(&World::setItemKinds, std::move(kinds));
        AmfLongMap<ItemSubType> subtypes;
        subtypes[20] = ItemSubType(object({{"id", 20}, {"typeId", 30}}));
        subtypes[21] = ItemSubType(object({{"id", 21}, {"typeId", 31}}));
        store(&World::setItemSubtypes, std::move(subtypes));
        AmfLongMap<ItemType> types;
        types[30] = ItemType(object({{"id", 30}, {"order", 1}}));
        types[31] = ItemType(object({{"id", 31}, {"order", 2}}));
        store(&World::setItemTypes, std::move(types));
        AmfLongMap<Slot> slots;
        slots[1] = Slot(object({{"id", 1}, {"mask", 1}}));
        slots[2] = Slot(object({{"id", 2}, {"dragonMask", 4}}));
        store(&World::setSlots, std::move(slots));
        AmfLongMap<Quality> qualities;
        qualities[1] = Quality(object({{"id", 1}, {"color", "#00FF00"}}));
        qualities[2] = Quality(object({{"id", 2}, {"color", "#0000FF"}}));
        store(&World::setQualities, std::move(qualities));
        // The skills of the templates, both in group 1 "Атака".
        AmfMap<Skill> skills;
        skills["Сила"] = Skill(object({{"code", "Сила"}, {"title", "Сила"}, {"groupId", 1}, {"visibility", true}}));
        skills["Защита"] =
            Skill(object({{"code", "Защита"}, {"title", "Защита"}, {"groupId", 1}, {"visibility", true}}));
        store(&World::setSkills, std::move(skills));
        AmfLongMap<SkillGroup> skillGroups;
        skillGroups[1] = SkillGroup(object({{"id", 1}, {"title", "Атака"}}));
        store(&World::setSkillGroups, std::move(skillGroups));
        AmfLongMap<Trend> trends;
        trends[1] = Trend(object({{"id", 1}, {"title", "Воин"}}));
        trends[2] = Trend(object({{"id", 2}, {"title", "Маг"}}));
        store(&World::setTrends, std::move(trends));
        AmfMap<AmfMap<int>> enums;
        enums["weaponType"]["doubleHand"] = 2;
        enums["moneyType"]["real"] = 2;
        store(&World::setEnum, std::move(enums));
        store(&World::setSettings, Settings(object({{"mixTrendAttr", "mixTrend"}})));
        core::Amf slotNames(core::AmfKind::Array);
        slotNames["1"] = "ruby";
        slotNames["2"] = "opal";
        AmfLongMap<EnchantSlotGroup> enchantGroups;
        enchantGroups[1] = EnchantSlotGroup(object({{"id", 1}, {"slots", slotNames}}));
        store(&World::setEnchantSlotGroups, std::move(enchantGroups));
        AmfMap<EnchantSlot> enchantSlots;
        enchantSlots["ruby"] = EnchantSlot(object({{"code", "ruby"}, {"order", 1}}));
        enchantSlots["opal"] = EnchantSlot(object({{"code", "opal"}, {"order", 2}}));
        store(&World::setEnchantSlots, std::move(enchantSlots));
    }

    /// An item of the template with its places; slot 0 unless given.
    static ItemData item(const std::string& id, int tplId,
                         std::initializer_list<std::pair<std::string, core::Amf>> places, int slot = 0) {
        return ItemData(
            object({{"id", id}, {"itemTplId", tplId}, {"place", object(places)}, {"slot", slot}}));
    }
    static void addToBag(const ItemData& item) { user()->getBag().addItem(item); }

    /// The pointer at (x, y) of the main screen (y up).
    static void pointAt(float x, float y) {
        const float height = cocos2d::CCDirector::getInstance()->getWinSize().height;
        World::getInstance()->onTouchHover(std::make_shared<cocos2d::CCTouch>(x, height - y));
    }

    static UserVO* user() { return World::getInstance()->getUserVO(); }

    World* const world = World::getInstance();
    double now = 1000.0;

private:
    AmfLongMap<ItemTpl> m_tpls;
    std::vector<std::function<void()>> m_resets;
};

}  // namespace qm::test
