/*
 * Runs the auction widgets against a scripted server: commands they send are captured in `sent`,
 * and answers are posted by hand on the Model bus. SetUp installs the hooks and fills World's
 * tables; a test calls putTemplate, setSettings or setOffers again when it needs other data. The
 * usual path is a widget sending a query, the test reading its number with lastSeq(), and reply()
 * posting lots under that number and flushing the bus before it returns. The hooks and the test
 * body share `now`, `refuse`, `sent` and `alerts`.
 */
#pragma once
// The auction tests' fixture: the toolkit's display context (1120 x 720 main screen, the test
// atlas) with a small item world (templates, qualities, the global store's NPC and offers,
// settings, enums), the player's money, commands as sent (each taking the next number from 101)
// and the alerts shown. Every table is reset after each test.

#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Hooks.h"
#include "data/AchievementToItemRecords.h"
#include "game/sender/CommandSender.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AmfContainers.h"
#include "records/AuctionRecords.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "records/NpcShopRecords.h"
#include "records/Settings.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include "tests/support/world/StaticStoreFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {

// The clock, command and alert hooks are global and capture `this`, so they must not outlive the
// fixture object; TearDown clears them.
class AuctionTest : public MainScreenToolkitTest, protected StoredTables {
protected:
    static constexpr int kStoreNpc = 9;
    // The two money types are also stored in the "moneyType" enum below, so code that looks them
    // up by name gets the same numbers the tests put in offers and lots.
    static constexpr int kGame = 1;
    static constexpr int kReal = 2;
    static constexpr int kSword = 201;    // "Меч", level 12, quality 2
    static constexpr int kShield = 202;   // "Щит", level 0, quality 1
    static constexpr int kPotion = 203;   // "Зелье лечения", level 3, quality 1
    static constexpr int kOfferId = 31;   // the store's offer of the sword

    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        world = World::getInstance();
        world->resetSession();
        now = 1000.0;
        // The clock reads `now` at each call, so a test moves time by assigning the field.
        Utils::setServerTimeFunction([this] { return now; });
        // The return value is the command's sequence number: the first recorded one gives 1 + 100
        // = 101. A refusal returns -1 and records nothing, so it uses up no number.
        CommandSender::setSendSink([this](const core::Amf& command, bool) {
            if (refuse) return -1;
            sent.push_back(command);
            return static_cast<int>(sent.size()) + 100;
        });
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>&, bool, bool) {
            alerts.push_back(title + "|" + text);
        });
        putTemplate(kSword, {{"title", "Меч"}, {"picture", "test_white.png"}, {"level", 12}, {"quality", 2},
                             {"kindId", 10}, {"maxDurability", 40}});
        putTemplate(kShield, {{"title", "Щит"}, {"picture", "test_red.png"}, {"quality", 1}, {"kindId", 11}});
        putTemplate(kPotion, {{"title", "Зелье лечения"}, {"picture", "files/items/203.png"}, {"level", 3},
                              {"quality", 1}, {"kindId", 12}});
        // The templates' kinds and subtypes: the global store sells only offers whose exist.
        AmfLongMap<ItemKind> kinds;
        AmfLongMap<ItemSubType> subtypes;
        // Kinds 10, 11 and 12 get subtypes 1, 2 and 3. A new template with another kindId needs
        // its kind and subtype added here before its offers can be sold.
        for (int kind : {10, 11, 12}) {
            kinds[kind] = ItemKind(object({{"id", kind}, {"subtypeId", kind - 9}}));
            subtypes[kind - 9] = ItemSubType(object({{"id", kind - 9}, {"order", kind - 9}}));
        }
        store(&World::setItemKinds, std::move(kinds));
        store(&World::setItemSubtypes, std::move(subtypes));
        AmfLongMap<Quality> qualities;
        qualities[1] = Quality(object({{"id", 1}, {"color", "#808080"}}));
        qualities[2] = Quality(object({{"id", 2}, {"color", "#00FF00"}}));
        store(&World::setQualities, std::move(qualities));
        AmfLongMap<Npc> npcs;
        npcs[kStoreNpc] = Npc(object({{"id", kStoreNpc}, {"title", "Торговец Фрол"}}));
        store(&World::setNpcs, std::move(npcs));
        AmfMap<AmfMap<int>> enums;
        enums["moneyType"]["game"] = kGame;
        enums["moneyType"]["real"] = kReal;
        store(&World::setEnum, std::move(enums));
        setSettings({});
        setOffers({offer(kOfferId, kStoreNpc, kSword, 500, kGame, false)});
        user()->getData().m_money = 123456;
        user()->getBag().clear();
        // Events queued by the setup are delivered now, and whatever they made widgets or the
        // world send is dropped with the clear, so a test's first command is number 101.
        flush();
        sent.clear();
    }
    void TearDown() override {
        user()->getBag().clear();
        // Tables and bag are emptied while the world is still set up, before the base class tears
        // down.
        resetStoredTables();
        MainGUI::setAlertObserver(nullptr);
        CommandSender::setSendSink(nullptr);
        Utils::setServerTimeFunction(nullptr);
        flush();
        MainScreenToolkitTest::TearDown();
    }

    // The whole template table is replaced on each call. The id argument is written last and wins
    // over an "id" among the fields.
    void putTemplate(int id, std::initializer_list<std::pair<std::string, core::Amf>> fields) {
        core::Amf source = object(fields);
        source["id"] = id;
        m_tpls[id] = ItemTpl(source);
        AmfLongMap<ItemTpl> copy = m_tpls;
        store(&World::setItemTpls, std::move(copy));
    }
    // Extras go in after the defaults, so an equal key replaces the default. Each call starts from
    // the defaults again and forgets the extras of the call before.
    void setSettings(std::initializer_list<std::pair<std::string, core::Amf>> extra) {
        core::Amf source = object({{"globalStoreNpc", kStoreNpc},
                                   {"refundRate", 0.5},
                                   {"brokenItemMult", 0.9},
                                   {"minExpireTimeForAuction", 3600}});
        for (const auto& member : extra) source[member.first] = member.second;
        store(&World::setSettings, Settings(source));
    }
    // Group 0 leaves the offer without a purchase limit; another number must name an NpcItemGroup
    // that the test stores itself.
    static NpcItem offer(int id, int npcId, int tplId, int price, int moneyType, bool hidden, int group = 0) {
        return NpcItem(object({{"id", id},
                               {"npcId", npcId},
                               {"itemTplId", tplId},
                               {"price", price},
                               {"moneyType", moneyType},
                               {"hidden", hidden},
                               {"npcItemGroupId", group}}));
    }
    // Replaces all offers, keyed by id, so of two with the same id the later one stays. The index
    // is rebuilt after the table is stored, because it has to be made from the new offers.
    void setOffers(const std::vector<NpcItem>& offers) {
        AmfLongMap<NpcItem> table;
        for (const NpcItem& o : offers) table[o.m_fields.getInt(NpcItem::kId)] = o;
        store(&World::setNpcItems, std::move(table));
        world->indexNpcItems();
    }

    /// A lot as the server sends it.
    static core::Amf lotRecord(int id, int tplId, int count, int price, int buyout,
                               std::initializer_list<std::pair<std::string, core::Amf>> extra = {}) {
        core::Amf place(core::AmfKind::Array);
        // The piece count sits in the item's "place" under the "auction" key, not on the lot
        // itself.
        place["auction"] = count;
        core::Amf lot = object({{"id", id},
                                {"user", object({{"nick", "Продавец" + std::to_string(id)}, {"level", 5}})},
                                {"item", object({{"id", "i" + std::to_string(id)}, {"itemTplId", tplId}, {"place", place}})},
                                {"price", price},
                                {"buyout", buyout},
                                {"time", 3.0}});
        // Applied last, so an extra "time" or "status" replaces or joins the defaults above.
        for (const auto& member : extra) lot[member.first] = member.second;
        return lot;
    }
    static Lot lot(int id, int tplId, int count, int price, int buyout,
                   std::initializer_list<std::pair<std::string, core::Amf>> extra = {}) {
        return Lot(lotRecord(id, tplId, count, price, buyout, extra));
    }
    /// The reply to a query: 205 with the lots in the array's order.
    static void reply(int seq, const std::vector<core::Amf>& lots, bool overflow = false) {
        // Appending keeps the caller's order, which the list test relies on when it sends ids 7,
        // 3, 5 and expects the rows in that order.
        core::Amf array(core::AmfKind::Array);
        for (const core::Amf& lot : lots) array.append(lot);
        Model::getInstance()->post(BusEvent::kAuctionLots,
                                   {{"seq", seq}, {"lots", AmfLongMap<Lot>(array)}, {"overflow", overflow}});
        flush();
    }
    std::vector<core::Amf> sentWith(const std::string& cmd) const {
        std::vector<core::Amf> out;
        for (const auto& command : sent)
            if (command.get("cmd").toString() == cmd) out.push_back(command);
        return out;
    }
    static std::vector<int> ints(const core::Amf& array) {
        std::vector<int> out;
        for (int i = 0; i < static_cast<int>(array.size()); ++i) out.push_back(array.get(i).toInt());
        return out;
    }
    // Number of the last accepted command of whatever kind. With nothing sent it is 100, which no
    // command carries, and after a refusal it still names the command before.
    int lastSeq() const { return static_cast<int>(sent.size()) + 100; }
    static void flush() { Model::getInstance()->flush(); }
    UserVO* user() { return world->getUserVO(); }

    World* world = nullptr;
    double now = 0;
    // While true, the send sink turns every command down with -1.
    bool refuse = false;
    std::vector<core::Amf> sent;
    std::vector<std::string> alerts;

private:
    // The full set built up so far. World's table is replaced as a whole, so each added template
    // needs the earlier ones stored again with it.
    AmfLongMap<ItemTpl> m_tpls;
};

}  // namespace qm::test
