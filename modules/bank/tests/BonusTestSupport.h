/*
 * Fills the world tables and player records that the bonus windows read, on top of the base bank
 * setup. SetUp() stores enums, item templates and the NPC itself, then takes its remaining
 * defaults from the same helpers a test can call again. setDays(), setAction() and setPayments()
 * each build a new table and hand it to store(), so a test has to list every row it wants, not
 * just the changed ones. The static setters write straight into the user's data and post no event,
 * so a test calls them before it opens a window.
 */
#pragma once
// The bonus windows' fixture: the bank fixture (alerts recorded, commands recorded, a settable
// server time) with seven-day "dailyBonuses", one NPC action (its NPC, its buy offer, seven item
// templates with distinct "trend" and "slotId") and a "mobilePayments" entry per test, the
// "platform" enum and the player's daily, online and money bonus records and attributes.
// Everything is reset after each test.

#include <map>
#include <string>
#include <vector>

#include "core/events/Model.h"
#include "modules/bank/tests/BankTestSupport.h"
#include "protocol/events/PayloadRecords.h"
#include "records/Payment.h"

namespace qm::test {

class BonusTest : public BankTest {
protected:
    // One gift day: "id" is the table key, while "order" is its place in the sequence. The unused
    // half of a reward stays 0: money days have no item, item days have moneyType 0.
    struct Day {
        int id;
        int order;
        int moneyType;
        int money;
        int itemTplId;
        int itemCnt;
    };
    static constexpr int kActionId = 5;
    static constexpr int kActionNpc = 4;
    static constexpr int kBuyOffer = 1;
    static constexpr int kDesktop = 4, kIos = 8;
    // The NPC action names this attribute as its finish, and setActionEnd() writes the same key;
    // both must use this constant or the action would have no end time.
    static constexpr const char* kFinishAttr = "vipAction1";

    void SetUp() override {
        BankTest::SetUp();
        AmfMap<AmfMap<int>> enums;
        enums["moneyType"]["game"] = kGame;
        enums["moneyType"]["real"] = kReal;
        enums["platform"]["desktop"] = kDesktop;
        enums["platform"]["ios"] = kIos;
        store(&World::setEnum, std::move(enums));
        // Templates 201-207: trend and slot pairs in a scrambled order.
        AmfLongMap<ItemTpl> tpls;
        // Sorting by trend and then slot differs from id order: trend 1 gives 207, 201, 203 (slots
        // 3, 5, 7), trend 2 gives 202, 205, and trend 3 gives 204, 206.
        const int trends[] = {1, 2, 1, 3, 2, 3, 1};
        const int slots[] = {5, 1, 7, 2, 9, 4, 3};
        for (int i = 0; i < 7; ++i) {
            core::Amf record = object({{"id", 201 + i},
                                       {"title", "Вещь " + std::to_string(201 + i)},
                                       {"picture", "test_white.png"},
                                       {"kindId", 1},
                                       {"quality", 1},
                                       {"trend", trends[i]},
                                       {"slotId", slots[i]}});
            tpls[201 + i] = ItemTpl(record);
        }
        // A joins the same table because the buy offer and gift days 3, 4 and 7 refer to it.
        tpls[A] = tpl(A, 1);
        store(&World::setItemTpls, std::move(tpls));
        AmfLongMap<Npc> npcs;
        npcs[kActionNpc] = Npc(object({{"id", kActionNpc}, {"title", "Забава"}, {"picture", "images/npcs/4.png"}}));
        store(&World::setNpcs, std::move(npcs));
        setOffers({{A, 300, kReal, 0}});
        setAction({{201, 1}, {202, 2}, {203, 1}, {204, 1}, {205, 1}, {206, 1}, {207, 4}});
        setPayments({});
        // Ids 11-17 differ from orders 1-7, so code that mixes up the two finds no day.
        setDays({{11, 1, kGame, 500, 0, 0},
                  {12, 2, kReal, 150, 0, 0},
                  {13, 3, 0, 0, A, 1},
                  {14, 4, 0, 0, A, 5},
                  {15, 5, kGame, 900, 0, 0},
                  {16, 6, kReal, 300, 0, 0},
                  {17, 7, 0, 0, A, 1}});
    }
    void TearDown() override {
        // The player's records are emptied while the base fixture is still up, the reverse of the
        // order in SetUp(). Clearing m_attrs also drops the finish time from setActionEnd().
        auto& d = user()->getData();
        d.m_dailyBonus = PropertyBag();
        d.m_onlineBonus = PropertyBag();
        d.m_attrs.clear();
        BankTest::TearDown();
    }

    // Rows are keyed by id, so of two rows with one id the later replaces the earlier. Two rows
    // may share an order.
    void setDays(const std::vector<Day>& days) {
        AmfLongMap<DailyBonus> table;
        for (const Day& day : days)
            table[day.id] = DailyBonus(object({{"id", day.id},
                                               {"order", day.order},
                                               {"moneyType", day.moneyType},
                                               {"money", day.money},
                                               {"itemTplId", day.itemTplId},
                                               {"itemCnt", day.itemCnt}}));
        store(&World::setDailyBonuses, std::move(table));
    }
    void setAction(const std::map<int, int>& items) {
        core::Amf map = object({});
        // Template ids become string keys, as in a decoded record: {207, 4} is stored as "207"
        // with count 4.
        for (const auto& [tplId, count] : items) map[std::to_string(tplId)] = count;
        AmfLongMap<NpcAction> table;
        table[kActionId] = NpcAction(object({{"id", kActionId},
                                             {"npc", kActionNpc},
                                             {"actionText", "Только сейчас!"},
                                             {"buyItem", kBuyOffer},
                                             {"items", map},
                                             {"attrActionFinish", kFinishAttr}}));
        store(&World::setNpcActions, std::move(table));
    }
    struct PaymentRow {
        const char* bundleId;
        int platform;
        int price;
        int action;
    };
    void setPayments(const std::vector<PaymentRow>& rows) {
        AmfMap<Payment> table;
        for (const PaymentRow& row : rows)
            table[row.bundleId] = Payment(object({{"platform", row.platform},
                                                  {"bundleId", row.bundleId},
                                                  {"price", row.price},
                                                  {"npcAction", row.action}}));
        store(&World::setMobilePayments, std::move(table));
    }
    // The number passed to readInt() and readDouble() is the field's slot in the bag. Here "id" is
    // slot 0 and "time" slot 1; setOnlineBonus() has them the other way round, so the two bags
    // can't be swapped.
    static void setDailyBonus(int id, double time) {
        PropertyBag bag;
        const core::Amf record = object({{"id", id}, {"time", time}});
        PropertyBag::readInt(bag, record, 0, "id");
        PropertyBag::readDouble(bag, record, 1, "time");
        user()->getData().m_dailyBonus = bag;
    }
    static void setOnlineBonus(double time) {
        PropertyBag bag;
        const core::Amf record = object({{"time", time}, {"id", 1}});
        PropertyBag::readDouble(bag, record, 0, "time");
        PropertyBag::readInt(bag, record, 1, "id");
        user()->getData().m_onlineBonus = bag;
    }
    // The attribute holds whole numbers, so a fraction is cut off: 1000.9 is stored as 1000.
    static void setActionEnd(double time) { user()->getData().m_attrs[kFinishAttr] = static_cast<int>(time); }
    /// The parameters of bus 228 as the user model posts them.
    static EventParams offerEvent(int bonus, double expireTime, const boost::optional<int>& limit, bool delay) {
        core::Amf record = object({{"bonus", bonus}, {"expireTime", expireTime}});
        // No limit leaves the key out, while a limit of 0 is written as 0. The offer window tells
        // the two apart: it opens without a limit and closes at 0.
        if (limit) record["limit"] = *limit;
        return {{"moneyBonus", MoneyBonus(record)}, {"delay", delay}};
    }
};

}  // namespace qm::test
