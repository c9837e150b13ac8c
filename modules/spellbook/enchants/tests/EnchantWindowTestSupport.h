/*
 * Stores a small world of item templates, sockets, enumerations, settings and upgrades before each
 * test, then gives the test helpers to change it. The tables and the player's data sit in
 * process-wide singletons, so whatever a test puts there has to be undone in TearDown. Commands
 * and alerts reach the test through global hooks that fill the vectors sent and alerts. A test
 * usually puts items in the bag with own, acts on a window, and then reads those vectors.
 */
#pragma once
// The enchant window and upgrade page tests' fixture: the toolkit's display context with the item
// templates (the socketed helmet 14 of group 1 with the sockets "ruby" and "topaz", the
// two-handed sword 13 of the same group, the metas 9160 "Рубин силы" (price 40) and 9161 "Топаз
// мудрости" (price 60), the upgrade result 9170 and the ore 9171, a plain ring 20 and a shield 21
// with upgrades only), the upgrade 1 of the helmet (order 1, 30 game money, two ores), the
// enumerations, a refund rate of 0.5 and the player's bag. Commands sent and alerts shown are
// recorded; every table and user field is reset after each test.

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/Model.h"
#include "data/AchievementToItemRecords.h"
#include "game/sender/CommandSender.h"
#include "gui/GUILabel.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AmfContainers.h"
#include "records/ItemClassRecords.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include "tests/support/world/RecordedAlerts.h"
#include "tests/support/world/RecordedCommands.h"
#include "tests/support/world/StaticStoreFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {

class EnchantWindowTest : public MainScreenToolkitTest, protected qm::test::StoredTables {
protected:
    static constexpr int kSword = 13, kHelmet = 14, kRing = 20, kShield = 21;
    // kHelmetPlus is the result of every upgrade that setUpgrades builds, whichever item the
    // upgrade starts from.
    static constexpr int kRubyMeta = 9160, kTopazMeta = 9161, kHelmetPlus = 9170, kOre = 9171;
    // SetUp stores these three numbers in the enumeration table under "moneyType" and
    // "weaponType", so the templates and upgrades built from them agree with lookups by name.
    static constexpr int kGame = 1, kReal = 2, kDoubleHand = 2;

    using Alert = RecordedAlert;
    // The trailing defaults keep rows short: {1, kHelmet, 1, 30} costs 30 of game money and is
    // open to every player. A row for administrators has to spell out the money type to reach the
    // flag, as in {3, kSword, 1, 0, kGame, true}.
    struct Upgrade {
        int id;
        int itemTplId;
        int order;
        int price;
        int moneyType = kGame;
        bool admin = false;
        // Left undefined, it makes setUpgrades omit the "condCraft" key altogether instead of
        // writing an empty value.
        core::Amf condition = core::Amf();
    };
    // The field upgradeId refers to Upgrade::id. For example {1, 1, 1, kOre, 2} is ingredient 1 of
    // upgrade 1, first in order, asking for two ores.
    struct Ingredient {
        int id;
        int upgradeId;
        int order;
        int itemTplId;
        int amount;
    };

    // The base fixture comes first, then the recorders, the tables and the player's money. Code in
    // a test may therefore rely on all of them being in place.
    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        world = World::getInstance();
        keepSentCommands(sent);
        recordAlerts(alerts);
        AmfLongMap<ItemTpl> tpls;
        tpls[kHelmet] = tpl(kHelmet, "Шлем", 1, {{"level", 10}});
        tpls[kSword] = tpl(kSword, "Двуручный меч", 1, {{"level", 10}, {"weaponType", kDoubleHand}});
        // The price of 40 is what the removal fee is worked out from: with the refund rate of 0.5
        // it gives 20.
        tpls[kRubyMeta] = tpl(kRubyMeta, "Рубин силы", 0,
                              {{"level", 1}, {"enchantSlot", "ruby"}, {"price", 40}, {"stacked", true},
                               {"skills", object({{"strength", 5}})}, {"description", "Сила"}});
        tpls[kTopazMeta] = tpl(kTopazMeta, "Топаз мудрости", 0,
                               {{"level", 1}, {"enchantSlot", "topaz"}, {"price", 60}, {"stacked", true}});
        tpls[kHelmetPlus] = tpl(kHelmetPlus, "Шлем +1", 0, {{"level", 11}});
        tpls[kOre] = tpl(kOre, "Железная руда", 0, {{"stacked", true}});
        tpls[kRing] = tpl(kRing, "Кольцо", 0, {});
        // The ring and the shield are alike here, both with socket group 0. The shield gains an
        // upgrade only when a test adds one through setUpgrades.
        tpls[kShield] = tpl(kShield, "Щит", 0, {});
        store(&World::setItemTpls, std::move(tpls));
        AmfLongMap<ItemSubType> subtypes;
        // Closes the chain that each template built by tpl starts: kind 1 leads to subtype 1,
        // which leads to type 1.
        subtypes[1] = ItemSubType(object({{"id", 1}, {"typeId", 1}}));
        store(&World::setItemSubtypes, std::move(subtypes));
        AmfLongMap<ItemKind> kinds;
        kinds[1] = ItemKind(object({{"id", 1}, {"title", "Доспехи"}, {"subtypeId", 1}}));
        store(&World::setItemKinds, std::move(kinds));
        AmfLongMap<Quality> qualities;
        qualities[1] = Quality(object({{"id", 1}, {"color", "#3c78ff"}}));
        store(&World::setQualities, std::move(qualities));
        AmfMap<EnchantSlot> slots;
        slots["ruby"] = EnchantSlot(object({{"id", 1}, {"title", "Рубин"}, {"code", "ruby"}, {"order", 1}}));
        slots["topaz"] = EnchantSlot(object({{"id", 2}, {"title", "Топаз"}, {"code", "topaz"}, {"order", 2}}));
        store(&World::setEnchantSlots, std::move(slots));
        core::Amf codes(core::AmfKind::Array);
        // The group lists its sockets by code, and those codes are the keys of the socket table
        // stored above, so a new socket needs an entry in both places.
        codes["1"] = "ruby";
        codes["2"] = "topaz";
        AmfLongMap<EnchantSlotGroup> groups;
        groups[1] = EnchantSlotGroup(object({{"id", 1}, {"slots", codes}}));
        store(&World::setEnchantSlotGroups, std::move(groups));
        AmfMap<AmfMap<int>> enums;
        enums["moneyType"]["game"] = kGame;
        enums["moneyType"]["real"] = kReal;
        enums["weaponType"]["doubleHand"] = kDoubleHand;
        store(&World::setEnum, std::move(enums));
        setRefundRate(0.5);
        setUpgrades({{1, kHelmet, 1, 30}}, {{1, 1, 1, kOre, 2}});
        auto& d = user()->getData();
        d.m_money = 1000;
        d.m_real = 1000;
        d.m_admin = false;
        // Events queued during the setup are delivered first and sent is cleared afterwards, so a
        // command sent by one of their handlers is dropped too and the test starts from an empty
        // list.
        flush();
        sent.clear();
    }
    // The player object outlives the test, so its bag, money and administrator flag are put back
    // by hand. The two hooks are unset while sent and alerts still exist, because the vectors are
    // members and go away with the fixture.
    void TearDown() override {
        resetStoredTables();
        auto& d = user()->getData();
        d.m_bag.clear();
        d.m_money = 0;
        d.m_real = 0;
        d.m_admin = false;
        CommandSender::setSendSink(nullptr);
        MainGUI::setAlertObserver(nullptr);
        flush();
        MainScreenToolkitTest::TearDown();
    }

    // The caller's fields go in first and the common ones are written over them, so passing
    // "quality", "picture" or "kindId" in more has no effect. A socketGroup of 0 matches no stored
    // group and means no sockets.
    static ItemTpl tpl(int id, const std::string& title, int socketGroup,
                       std::initializer_list<std::pair<std::string, core::Amf>> more) {
        core::Amf fields = object(more);
        fields["id"] = id;
        fields["title"] = title;
        fields["picture"] = "test_white.png";
        fields["kindId"] = 1;
        fields["quality"] = 1;
        fields["enchantSlotGroupId"] = socketGroup;
        return ItemTpl(fields);
    }
    // Stores a whole new Settings object holding just the rate. A test that needs another setting
    // as well has to store both together.
    void setRefundRate(double rate) {
        store(&World::setSettings, Settings(object({{"removeEnchantRefundRate", rate}})));
    }
    // Builds both tables from scratch, so a test that calls it must repeat the helmet's upgrade if
    // it still needs it. An empty ingredient list leaves the upgrades without ingredients.
    void setUpgrades(const std::vector<Upgrade>& upgrades, const std::vector<Ingredient>& ingredients) {
        AmfLongMap<ItemUpgrade> table;
        for (const Upgrade& u : upgrades) {
            core::Amf fields = object({{"id", u.id},
                                       {"itemTplId", u.itemTplId},
                                       {"order", u.order},
                                       {"toItemTplId", kHelmetPlus},
                                       {"price", u.price},
                                       {"moneyType", u.moneyType},
                                       {"admin", u.admin}});
            if (!u.condition.isUndefined()) fields["condCraft"] = u.condition;
            table[u.id] = ItemUpgrade(fields);
        }
        store(&World::setItemUpgrades, std::move(table));
        AmfLongMap<ItemUpgradeIngredient> parts;
        for (const Ingredient& i : ingredients)
            parts[i.id] = ItemUpgradeIngredient(object({{"id", i.id},
                                                        {"itemUpgradeId", i.upgradeId},
                                                        {"order", i.order},
                                                        {"itemTplId", i.itemTplId},
                                                        {"amount", i.amount}}));
        store(&World::setItemUpgradeIngredients, std::move(parts));
    }
    /// An item of the template in the bag ("bag" count), with its installed metas.
    ItemData own(const std::string& id, int itemTplId, int count = 1, const std::map<std::string, int>& enchants = {},
                 const std::map<std::string, int>& enchants2 = {}) {
        // Both sets are written even when empty, so an item without metas still carries "enchants"
        // and "enchants2" as empty objects.
        core::Amf row1 = object({});
        for (const auto& [code, meta] : enchants) row1[code] = meta;
        core::Amf row2 = object({});
        for (const auto& [code, meta] : enchants2) row2[code] = meta;
        ItemData item(object({{"id", id},
                              {"itemTplId", itemTplId},
                              {"place", object({{"bag", count}})},
                              {"enchantsInfo", object({{"enchants", row1}, {"enchants2", row2}})}}));
        // The template is looked up at this moment, so the tables must be stored before the item
        // is made.
        item.setItemTpl(world->getItemTpl(itemTplId));
        user()->getBag().addItem(item);
        return item;
    }
    void dropFromBag(const std::string& id) { user()->getBag().removeItem(id); }
    // Posting only queues the event. The flush runs the handlers before returning, so the next
    // line of a test can check their effect.
    static void post(int eventId, const EventParams& params = {}) {
        Model::getInstance()->post(eventId, params);
        flush();
    }
    /// Commands sent with that name.
    std::vector<core::Amf> sentNamed(const std::string& name) const {
        // Keeps the order of sending, so index 0 is the earliest command with that name.
        std::vector<core::Amf> out;
        for (const core::Amf& c : sent)
            if (c.get("cmd").toString() == name) out.push_back(c);
        return out;
    }
    static std::vector<int> ints(const core::Amf& array) {
        std::vector<int> out;
        for (int k = 0; k < array.size(); ++k) out.push_back(array.get(k).toInt());
        return out;
    }

    /// A label with the text somewhere below the widget.
    static bool hasLabel(const GUIWidget& widget, const std::string& text) {
        // Only descendants are examined, never the widget passed in, and a widget that is no
        // GUIFrame ends its branch.
        const auto* frame = dynamic_cast<const GUIFrame*>(&widget);
        if (!frame) return false;
        for (const auto& child : frame->getChildren()) {
            // The whole text has to match. A label with another text is still searched below by
            // the recursive call.
            if (const auto* label = dynamic_cast<const GUILabel*>(child.get()); label && label->getText() == text)
                return true;
            if (hasLabel(*child, text)) return true;
        }
        return false;
    }

    static UserVO* user() { return World::getInstance()->getUserVO(); }
    static void flush() { Model::getInstance()->flush(); }

    World* world = nullptr;
    std::vector<core::Amf> sent;
    std::vector<Alert> alerts;

private:
};

}  // namespace qm::test
