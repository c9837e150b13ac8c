/*
 * Prepares the shared World and its player for the dress room tests and cleans them up again.
 * SetUp fills the tables, then the player's fields and looks, then flushes the bus and forgets the
 * commands sent so far, so a test starts with an empty command record. World outlives the single
 * test, so whatever a test or helper writes there must be undone in TearDown. Tests can replace
 * the looks, the worn set or the fashions through the helpers, which work on the same tables and
 * player fields.
 */
#pragma once
// The dress room tests' fixture: the toolkit's display context with the look tables (two groups,
// looks of both genders, one without a picture), three skin tints, the colour prices, the money
// types and the head slot, and a player of gender 1 wearing looks 11 and 21 with the hair colour
// 0x102030 and tint 1; the edited looks start as a copy of the current ones. Commands sent and
// alerts shown are recorded; every table and user field is reset after each test.

#include <string>
#include <vector>

#include "core/events/Model.h"
#include "data/AchievementToItemRecords.h"
#include "game/sender/CommandSender.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AmfContainers.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include "tests/support/world/RecordedCommands.h"
#include "tests/support/world/StaticStoreFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {

// StoredTables supplies store() and resetStoredTables(): tables are set through the first so that
// the second can reset them.
class DressRoomTest : public MainScreenToolkitTest, protected StoredTables {
protected:
    static constexpr int kGame = 1, kReal = 2;
    static constexpr int kHair = 1, kHelmet = 2;
    static constexpr int kHairPrice = 10, kTintPrice = 15;
    static constexpr int kHeadMask = 4;

    // One row of the look table in short form; setLooks turns it into a record.
    struct LookRow {
        int id;
        int group;
        int gender;
        int cost;
        int moneyType;
        int order;
        bool picture;
    };

    /// Hair: 11 worn (order 1), 12 free and 13 at 25 game (both order 2: id order), 14 of the
    /// other gender, 15 without a picture. Helmet: 21 worn, 22 at 5000 game, 23 at 300 real.
    static std::vector<LookRow> defaultLooks() {
        // Looks 14 and 15 have order 0, so a list that failed to drop them would show them first.
        // Sorted and filtered for gender 1, the hair group reads 11, 12, 13.
        return {{11, kHair, 1, 0, kGame, 1, true},    {13, kHair, 1, 25, kGame, 2, true},
                {12, kHair, 1, 0, kGame, 2, true},    {14, kHair, 2, 0, kGame, 0, true},
                {15, kHair, 1, 0, kGame, 0, false},   {21, kHelmet, 1, 0, kGame, 1, true},
                {22, kHelmet, 1, 5000, kGame, 2, true}, {23, kHelmet, 1, 300, kReal, 3, true}};
    }

    void SetUp() override {
        // The base comes first, as the rest needs the context it builds.
        MainScreenToolkitTest::SetUp();
        world = World::getInstance();
        keepSentCommands(sent);
        // The observer holds this fixture's pointer, so TearDown has to remove it before the
        // object goes.
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>& buttons, bool, bool) {
            alerts.push_back(title + "|" + text);
            alertButtons = buttons;
        });
        setLooks(defaultLooks());
        AmfLongMap<LookGroup> groups;
        groups[kHair] = LookGroup(object({{"id", kHair}, {"title", "Причёска"}, {"order", 1}, {"layer", 1}}));
        groups[kHelmet] = LookGroup(object({{"id", kHelmet}, {"title", "Шлем"}, {"order", 2}, {"layer", 2}}));
        store(&World::setLookGroups, std::move(groups));
        // Orders 2, 1, 2 test both sorting rules: the colours must come out as tint 2, then 1,
        // then 3, the tie falling to the lower id.
        AmfLongMap<SkinTint> tints;
        tints[1] = SkinTint(object({{"id", 1}, {"color", "#F1C27D"}, {"order", 2.0}}));
        tints[2] = SkinTint(object({{"id", 2}, {"color", "#C68642"}, {"order", 1.0}}));
        tints[3] = SkinTint(object({{"id", 3}, {"color", "#8D5524"}, {"order", 2.0}}));
        store(&World::setSkinTints, std::move(tints));
        store(&World::setSettings,
              Settings(object({{"hairColorPrice", kHairPrice}, {"skinTintPrice", kTintPrice}})));
        // Cells compare a look's money type with the "real" value from here, which makes look 23
        // the one priced in real money.
        AmfMap<AmfMap<int>> enums;
        enums["moneyType"]["game"] = kGame;
        enums["moneyType"]["real"] = kReal;
        enums["slotMask"]["head"] = kHeadMask;
        store(&World::setEnum, std::move(enums));
        // Templates for three of the four worn parts below; 302 differs from the others in its
        // weapon type.
        AmfLongMap<ItemTpl> tpls;
        tpls[301] = ItemTpl(object({{"id", 301}, {"title", "Шапка"}, {"weaponType", 0}}));
        tpls[302] = ItemTpl(object({{"id", 302}, {"title", "Меч"}, {"weaponType", 1}}));
        tpls[303] = ItemTpl(object({{"id", 303}, {"title", "Куртка"}, {"weaponType", 0}}));
        store(&World::setItemTpls, std::move(tpls));

        auto& d = user()->getData();
        d.m_gender = 1;
        // Enough for look 13 at 25 game and look 23 at 300 real, but not for look 22 at 5000 game.
        d.m_money = 1000;
        d.m_real = 1000;
        d.m_botTplId = 0;
        // Item id to slot mask. Only 301 sits in the head slot, and 399 has no template, so code
        // that looks it up meets an unknown item.
        d.m_parts = {{301, kHeadMask}, {302, 16}, {303, 2}, {399, 2}};
        // One look of each group, so both groups start with a choice.
        wear({11, 21}, 0x102030, 1);
        // Delivers what the setup itself posted, then drops the commands recorded until now; in
        // the other sequence, a command sent during delivery would remain in the record.
        flush();
        sent.clear();
    }
    void TearDown() override {
        resetStoredTables();
        // The player is not one of the stored tables, so its fields are put back by hand. A test
        // that changes a further field has to add it here.
        auto& d = user()->getData();
        d.m_gender = 0;
        d.m_money = 0;
        d.m_real = 0;
        d.m_botTplId = 0;
        d.m_parts.clear();
        d.m_fashionId = d.m_fashionBgId = 0;
        d.m_fashionIds.clear();
        d.m_fashionBgIds.clear();
        d.m_pendingFashionId = d.m_pendingFashionBgId = d.m_pendingFashionSeq = 0;
        d.m_looks.clear();
        d.m_previewLooks.clear();
        // Both hooks write into this fixture and must be gone before it is destroyed.
        CommandSender::setSendSink(nullptr);
        MainGUI::setAlertObserver(nullptr);
        // Empties the bus queue while the base context still stands, so that no event of this test
        // reaches the next one.
        flush();
        MainScreenToolkitTest::TearDown();
    }

    // Replaces the whole look table; rows of an earlier call do not remain.
    void setLooks(const std::vector<LookRow>& rows) {
        AmfLongMap<Look> looks;
        for (const LookRow& l : rows) {
            core::Amf fields = object({{"id", l.id},
                                       {"title", "Образ " + std::to_string(l.id)},
                                       {"lookGroupId", l.group},
                                       {"gender", l.gender},
                                       {"cost", l.cost},
                                       {"moneyType", l.moneyType},
                                       {"order", l.order}});
            // For a row without a picture the field is left out altogether, not set to an empty
            // text.
            if (l.picture) fields["picture"] = "test_white.png";
            looks[l.id] = Look(fields);
        }
        // Hands the table over by move; the local map is not to be used afterwards.
        store(&World::setLooks, std::move(looks));
    }
    /// The current looks; the edited looks become a copy of them.
    static void wear(const std::vector<int>& ids, int hairColor, int skinTint) {
        // The ids are wrapped one by one, because the "looks" field is a list of Amf values.
        std::vector<core::Amf> list;
        for (int id : ids) list.emplace_back(id);
        core::Amf source = object({{"hairColor", hairColor}, {"skinTint", skinTint}});
        source["looks"] = core::Amf(list);
        auto& d = user()->getData();
        // Both objects read the same source but stay separate, so a test can change the edited
        // looks and still compare them with the current ones.
        d.m_looks.readFromAmf(source);
        d.m_previewLooks.readFromAmf(source);
    }
    // Shared by fashions and backgrounds.
    struct FashionRow {
        int id;
        int order;
        bool unique;
        int gender;
        int price;
        int moneyType;
    };
    /// Fashions: 1 free, 2 at 30 game, 3 of the other gender, 4 unique, 5 at 5 real. Backgrounds
    /// (gender unused): 1 free, 2 at 100 game, 3 unique, 4 free. The player owns and wears 1 and 1.
    static std::vector<FashionRow> defaultFashions() {
        // The player is of gender 1: row 5 names that gender, row 3 the other, and the remaining
        // rows hold 0.
        return {{1, 1, false, 0, 0, kGame}, {2, 2, false, 0, 30, kGame}, {3, 3, false, 2, 40, kGame},
                {4, 4, true, 0, 0, kGame},  {5, 5, false, 1, 5, kReal}};
    }
    static std::vector<FashionRow> defaultFashionBgs() {
        return {{1, 1, false, 0, 0, kGame}, {2, 2, false, 0, 100, kGame}, {3, 3, true, 0, 0, kGame},
                {4, 4, false, 0, 0, kGame}};
    }
    // SetUp does not call this, so a fashion test calls it together with wearFashion. Fashions get
    // a red picture and a white icon, which lets a test tell the two apart by colour.
    void setFashions(const std::vector<FashionRow>& fashions, const std::vector<FashionRow>& backgrounds) {
        AmfLongMap<FashionTpl> f;
        for (const FashionRow& r : fashions)
            f[r.id] = FashionTpl(object({{"id", r.id},
                                         {"title", "Образ " + std::to_string(r.id)},
                                         {"order", r.order},
                                         {"unique", r.unique},
                                         {"picture", "test_red.png"},
                                         {"icon", "test_white.png"},
                                         {"gender", r.gender},
                                         {"price", r.price},
                                         {"moneyType", r.moneyType}}));
        store(&World::setFashionTpls, std::move(f));
        AmfLongMap<FashionBgTpl> b;
        // The row's gender is dropped here, since the background record is built without one.
        for (const FashionRow& r : backgrounds)
            b[r.id] = FashionBgTpl(object({{"id", r.id},
                                           {"title", "Фон " + std::to_string(r.id)},
                                           {"order", r.order},
                                           {"unique", r.unique},
                                           {"picture", "test_white.png"},
                                           {"icon", "test_white.png"},
                                           {"price", r.price},
                                           {"moneyType", r.moneyType}}));
        store(&World::setFashionBgTpls, std::move(b));
    }
    // Sets what is worn and what is owned independently, so a test can also set up a player who
    // wears something not owned. The pending fields are not touched.
    static void wearFashion(int fashionId, int bgId, std::vector<int> owned, std::vector<int> ownedBgs) {
        auto& d = user()->getData();
        d.m_fashionId = fashionId;
        d.m_fashionBgId = bgId;
        d.m_fashionIds = std::move(owned);
        d.m_fashionBgIds = std::move(ownedBgs);
    }
    // Goes through the singleton, not the member below, so the static helpers can use it.
    static UserVO* user() { return World::getInstance()->getUserVO(); }
    static UserLooks& edited() { return user()->getData().m_previewLooks; }
    static void flush() { Model::getInstance()->flush(); }

    // Null until SetUp has run.
    World* world = nullptr;
    std::vector<core::Amf> sent;
    // Each entry is "title|text", in the sequence shown.
    std::vector<std::string> alerts;
    // Holds the buttons of the latest alert only; each new alert overwrites them.
    std::list<GUIAlertButtonWithTag> alertButtons;
};

}  // namespace qm::test
