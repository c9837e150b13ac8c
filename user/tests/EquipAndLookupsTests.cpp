// Equipping items (the suitability rules with their alerts and the commands sent), automatic
// use, mounts and item presets, and the timed values and look-ups of the player's model.

#include <memory>
#include <string>

#include "modules/character/GUIPersWindow.h"
#include "modules/character/GUIUserInfo.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "records/MountRecords.h"
#include "records/Settings.h"
#include "user/tests/UserTablesFixture.h"

namespace {

using core::Amf;
using qm::test::object;

// Checks what the player's model decides when an item is equipped and what it answers about worn
// items, auto use, presets, timed values and areas. equip() offers a fresh item "i" to the user
// and turns the result, one alert or one command, into a string, so a rule can be checked in one
// line. The outcome depends on the tables stored in SetUp(), on the items worn in the bag, on the
// dragon and on the mount or ship shown in the open window. The order of the rules matters, since
// the first that fails gives the alert.
constexpr int kLevel = ItemTplBase::kLevel, kQuality = ItemTplBase::kQuality, kSlot = ItemTplBase::kSlotId,
              kTrend = ItemTplBase::kTrend, kJewel = 48, kPure = 49, kMountGroup = ItemTplBase::kMountGroupId;

/// Slots: 1 body (mask 1), 2 ring (mask 2), 3 dragon, 4 mount, 5 ship, 6 dragonform (32),
/// 7 amulet (mask 4). Mounts 40 (quality 2, group 7) and 41 (quality 2, group 8). The player:
/// level 10, class 1, one mount; "mixTrend" lifts the class checks.
class EquipTest : public qm::test::UserTablesFixture {
protected:
    void SetUp() override {
        UserTablesFixture::SetUp();
        AmfLongMap<Slot> slots;
        // Each slot gets a single kind of mask through the setter passed in; which kind is set
        // tells whether the slot belongs to the player, the dragon, a mount, a ship or the
        // dragonform.
        auto slot = [&slots](int id, void (Slot::*setter)(const int&), int mask) {
            slots[id].setId(id);
            (slots[id].*setter)(mask);
        };
        slot(1, &Slot::setMask, 1);
        slot(2, &Slot::setMask, 2);
        slot(3, &Slot::setDragonMask, 4);
        slot(4, &Slot::setMountMask, 8);
        slot(5, &Slot::setShipMask, 16);
        slot(6, &Slot::setDragonFormMask, 32);
        slot(7, &Slot::setMask, 4);
        store(&World::setSlots, std::move(slots));
        setItemTpls({{100, {{kSlot, 1}, {kLevel, 5}, {kTrend, 1}}},    // warrior armour
                     {101, {{kSlot, 1}, {kTrend, 2}}},                 // mage armour
                     {102, {{kSlot, 1}, {kTrend, 2}, {kPure, true}}},  // mage regalia
                     {103, {{kSlot, 2}, {kJewel, 2}}},                 // mage ring
                     {104, {{kSlot, 2}, {kJewel, 1}}},                 // warrior ring
                     {105, {{kSlot, 1}, {kTrend, 1}, {kPure, true}}},  // warrior regalia
                     {106, {{kSlot, 1}, {kTrend, 1}, {kPure, true}, {kJewel, 2}}},
                     {107, {{kSlot, 1}, {kLevel, 11}}},  // too high
                     {110, {{kSlot, 3}, {kLevel, 3}}},   // dragon items
                     {111, {{kSlot, 3}, {kLevel, 12}}},
                     {120, {{kSlot, 4}, {kQuality, 2}, {kMountGroup, 7}}},  // mount items
                     {121, {{kSlot, 4}, {kQuality, 3}}},
                     {130, {{kSlot, 5}}},               // ship item
                     {140, {{kSlot, 6}, {kTrend, 2}}},  // dragonform
                     {141, {{kSlot, 6}, {kTrend, 3}}},
                     {150, {{kSlot, 7}, {kTrend, 1}, {kJewel, 2}}},  // classed amulet
                     {160, {{kSlot, 99}}}});
        // Setting 64 holds the name of an attribute. A player who has that attribute may mix
        // classes.
        setSettings({{64, std::string("mixTrend")}});
        AmfLongMap<MountTpl> mounts;
        mounts[40].setId(40);
        mounts[40].setQuality(2);
        mounts[40].setGroupId(7);
        mounts[41].setId(41);
        mounts[41].setQuality(2);
        mounts[41].setGroupId(8);
        store(&World::setMountTpls, std::move(mounts));
        data().m_level = 10;
        data().m_trend = 1;
        // The map goes from a position to a mount template, so 40 is the mount and 0 just its
        // place in the list.
        data().m_mounts = {{0, 40}};
        persWindow = std::make_shared<GUIPersWindow>();
        userInfo = std::make_shared<GUIUserInfo>(0, 0, false);
        // The selected mount is read through the character window and its user info, so both are
        // linked here before a test sets one.
        persWindow->setUserInfo(userInfo);
        gui->setPersWindow(persWindow);
    }
    void TearDown() override {
        // dragonTpl is a member of this fixture and goes away with it, while the dragon lives in
        // data(); the pointer is taken back first.
        data().m_dragon.setTemplate(nullptr);
        UserTablesFixture::TearDown();
    }

    /// Wears an item of the template in the place ("slots" by default) in the slot bit.
    static void wear(const std::string& id, int tpl, int slotBit, const char* place = "slots") {
        // There is no separate store for worn items: they lie in the bag like the others, and
        // their place and slot bit say where they are worn.
        addToBag(item(id, tpl, places({{place, 1}}), slotBit));
    }
    void giveDragon(int level, int trend) {
        dragonTpl.m_fields.setInt(4, level);
        data().m_dragon.setTemplate(&dragonTpl);
        data().m_dragon.setTrend(trend);
    }

    /// What equipping an item of the template did: "title|text" of the one alert, the command
    /// ("itemToSlots i", with " mount=N"; "equipShip ship item"), or "" when nothing happened.
    std::string equip(int tpl) {
        alerts.clear();
        sent.clear();
        user()->equipItem(ItemData(item("i", tpl, places({{"bag", 1}}))));
        // An alert together with a command, or two of either, would be an error, so this gets a
        // text that no expectation matches.
        if (alerts.size() + sent.size() > 1) return "more than one result";
        if (!alerts.empty()) return alerts[0].title + "|" + alerts[0].text;
        if (sent.empty()) return "";
        const Amf& cmd = sent[0];
        std::string out = cmd.get("cmd").toString();
        // This command names its item "itemId" and has a ship, while "itemToSlots" names the item
        // "id".
        if (out == "equipShip")
            return out + " " + cmd.get("shipId").toString() + " " + cmd.get("itemId").toString();
        out += " " + cmd.get("id").toString();
        // Optional members are added only when present, so a stray mount or repair flag makes the
        // comparison fail.
        if (cmd.find("mountId")) out += " mount=" + std::to_string(cmd.get("mountId").toInt());
        if (cmd.find("repair")) out += " repair";
        return out;
    }

    std::shared_ptr<GUIPersWindow> persWindow;
    std::shared_ptr<GUIUserInfo> userInfo;
    BotTpl dragonTpl;
};

const std::string kToSlots = "itemToSlots i";
const std::string kAttention = "Внимание|";

TEST_F(EquipTest, LevelAndDragonRules) {
    EXPECT_EQ(equip(100), kToSlots);
    // The item needs level 11 and the player has 10.
    EXPECT_EQ(equip(107), kAttention + "Невозможно надеть вещь, не подходящую по уровню");
    EXPECT_EQ(equip(160), "");  // its slot template is missing
    // Without a dragon the player's level is checked first, then the dragon is asked for.
    EXPECT_EQ(equip(111), kAttention + "Невозможно надеть вещь, не подходящую по уровню");
    EXPECT_EQ(equip(110), kAttention + "Данную вещь можно надеть только на дракона");
    // With a dragon its own level counts: item 110 needs 3 and the dragon has 4.
    giveDragon(4, 2);
    EXPECT_EQ(equip(110), kToSlots);
    // Level 20 would let the player wear the level 12 item; the refusal therefore comes from the
    // dragon's level 4.
    data().m_level = 20;
    EXPECT_EQ(equip(111), kAttention + "Невозможно надеть вещь, не подходящую по уровню");  // dragon's level
}

TEST_F(EquipTest, MountRules) {
    data().m_mounts.clear();
    EXPECT_EQ(equip(120), kAttention + "Вещь подходит только ездовому животному");
    // A mount is owned now, but none is selected in the window, which gives a different alert from
    // owning none.
    data().m_mounts = {{5, 40}};
    EXPECT_EQ(equip(120), kAttention +
                              "Данную вещь можно одеть только на ездовое животное! Откройте интерфейс "
                              "ездовых животных и выберите животное, на которое нужно одеть вещи!");
    // A selected mount whose template is missing ends the attempt with neither alert nor command.
    userInfo->setShownMountTplId(77);  // no such template
    EXPECT_EQ(equip(120), "");
    userInfo->setShownMountTplId(41);
    // Item 120 belongs to mount group 7 and mount 41 to group 8.
    EXPECT_EQ(equip(120), kAttention + "Данная вещь не подходит выбранному животному!");
    userInfo->setShownMountTplId(40);
    EXPECT_EQ(equip(120), kToSlots + " mount=40");  // same group, equal quality
    // Quality 3 is above the mount's 2; the item has no mount group, so the group check does not
    // stop it.
    EXPECT_EQ(equip(121), kAttention + "Цвет вещи должен быть не выше цвета ездового животного.");
    // Mount items skip the level and class checks.
    data().m_level = 0;
    data().m_trend = 5;
    EXPECT_EQ(equip(120), kToSlots + " mount=40");
    // Without the character window there is no selected mount.
    gui->setPersWindow(nullptr);
    // rfind() with start position 0 tests for a prefix, so the rest of the long text is not
    // compared.
    EXPECT_EQ(equip(120).rfind(kAttention + "Данную вещь можно одеть", 0), 0u);
}

TEST_F(EquipTest, ShipRules) {
    // Ship template 2 of kind 3, whose slots take mask 16; template 4 of kind 5 takes none.
    AmfLongMap<ShipTpl> shipTpls;
    shipTpls[2].m_fields.setInt(0, 2);
    shipTpls[2].m_fields.setInt(9, 3);
    shipTpls[4].m_fields.setInt(0, 4);
    shipTpls[4].m_fields.setInt(9, 5);
    store(&World::setShipTpls, std::move(shipTpls));
    AmfLongMap<ShipKind> kinds;
    // The kind's mask 16 shares a bit with the ship mask of slot 5, which item 130 goes into; mask
    // 1 of the other kind does not.
    kinds[3].m_fields.setInt(7, 16);
    kinds[5].m_fields.setInt(7, 1);
    store(&World::setShipKinds, std::move(kinds));
    SeaportSettings seaport;
    AmfMap<int> shipStates;
    shipStates["Idle"] = 0;
    seaport.m_fields[4] = shipStates;
    seaport.m_fields.setInt(1, 50);   // the port
    seaport.m_fields.setInt(10, 51);  // ships at the dock
    store(&World::setSeaportSettings, std::move(seaport));
    ClanVO& clan = data().m_clan;
    // What managing a ship requires: the player leads the clan, is in the port 50, and the dock id
    // 3 matches the ship's.
    clan.setId(1);
    clan.addMember(BaseUser(object({{"nick", "Ари"}, {"leader", true}})));
    data().name = "Ари";
    data().m_areaId = 50;
    data().m_dock.setId(3);
    ShipVO ship;
    ship.setId("s1");
    ship.setDockId(3);
    ship.setShipTplId(2);
    ship.setAreaTplId(51);
    data().m_dock.getShips()["s1"] = ship;

    EXPECT_EQ(equip(130), "");  // no shipyard open
    gui->setSeaDockShipId("s9");
    EXPECT_EQ(equip(130), "");  // a ship the dock does not know
    gui->setSeaDockShipId("s1");
    EXPECT_EQ(equip(130), "equipShip s1 i");
    data().m_level = 0;  // no level check for ships
    EXPECT_EQ(equip(130), "equipShip s1 i");

    // The map holds a copy of the local ship, so changes must go to this element to be seen.
    ShipVO& held = data().m_dock.getShips()["s1"];
    held.setAreaTplId(60);
    EXPECT_EQ(equip(130), "Корабль|Корабль не у причала");
    held.setShipTplId(4);
    // The ship is still away from the dock, yet the alert is about its type: that check comes
    // before the one for the place.
    EXPECT_EQ(equip(130), "Корабль|Вещь не подходит данному типу корабля");
}

TEST_F(EquipTest, ClassChecks) {
    struct Row {
        const char* what;
        std::vector<std::tuple<std::string, int, int>> worn;  // id, template, slot bit
        int tpl;
        std::string expected;
    };
    // The player's class is 1. A plain item of class 2 passes only when no other class item would
    // stay worn: with just item 100 in bit 1, item 101 replaces it, while the same item in bit 2
    // would remain beside it. Regalia are checked against worn jewellery, and jewellery against
    // worn regalia. Item 106 is both, and its jewellery class 2 would clash with the worn regalia
    // 105 if the second walk ran as well.
    const std::vector<Row> rows = {
        {"same class", {}, 100, kToSlots},
        {"other class",
         {{"a", 100, 1}, {"b", 105, 2}},
         101,
         kAttention + "Невозможно надевать вещи разных классов"},
        {"other-class regalia",
         {{"a", 100, 1}, {"b", 105, 2}},
         102,
         kAttention + "Вы не можете экипировать регалию, неподходящую вашему классу"},
        {"replaces the only class item in the slot", {{"a", 100, 1}, {"r", 104, 2}}, 101, kToSlots},
        {"the only class item sits elsewhere",
         {{"a", 100, 2}},
         101,
         kAttention + "Невозможно надевать вещи разных классов"},
        {"regalia with foreign jewellery",
         {{"r", 103, 2}},
         105,
         kAttention +
             "Вы не можете экипировать регалию, потому что на вас надета бижутерия не вашего класса."},
        {"regalia with own jewellery", {{"r", 104, 2}}, 105, kToSlots},
        {"regalia that is also jewellery runs only the regalia walk",
         {{"a", 105, 1}, {"r", 104, 2}},
         106,
         kToSlots},
        {"jewellery with a foreign regalia worn",
         {{"a", 105, 1}},
         103,
         kAttention + "Вы не можете надеть бижутерию другого класса, когда на вас экипирована регалия."},
        {"jewellery with an own-class regalia", {{"a", 102, 1}}, 103, kToSlots},
        {"classed jewellery passes its class, then walks",
         {{"a", 105, 1}},
         150,
         kAttention + "Вы не можете надеть бижутерию другого класса, когда на вас экипирована регалия."},
        {"jewellery with a plain class item", {{"a", 101, 1}}, 103, kToSlots},
    };
    for (const Row& row : rows) {
        // Each row starts with nothing worn, as items left by the row before would change the
        // class checks.
        data().m_bag.clear();
        for (const auto& [id, tpl, bit] : row.worn) wear(id, tpl, bit);
        EXPECT_EQ(equip(row.tpl), row.expected) << row.what;
    }

    // A class-less wearer passes the class check; a regalia still walks the jewellery.
    data().m_bag.clear();
    wear("r", 103, 2);
    // With class 0 item 101 passes, but regalia 105 of class 1 is still measured against the worn
    // ring 103 of class 2.
    data().m_trend = 0;
    EXPECT_EQ(equip(101), kToSlots);
    EXPECT_EQ(equip(105), kAttention +
                              "Вы не можете экипировать регалию, потому что на вас надета бижутерия не "
                              "вашего класса.");
    // "mixTrendAttr" names an attribute the player has: anything goes.
    data().m_trend = 1;
    wear("a", 100, 1);
    wear("b", 105, 4);
    // Having the attribute named by setting 64 lifts both refusals seen in the rows above, for the
    // regalia and for the plain item of another class.
    data().m_attrs["mixTrend"] = 1;
    EXPECT_EQ(equip(102), kToSlots);
    EXPECT_EQ(equip(101), kToSlots);
}

TEST_F(EquipTest, DragonformWearsItsOwnClass) {
    EXPECT_EQ(user()->getDragonformTrend(), 0);
    EXPECT_EQ(equip(140), kToSlots);  // nothing worn: no class yet
    // The place "dragonform" keeps these items apart from the player's own, which lie in "slots".
    wear("d2", 140, 32, "dragonform");
    wear("d1", 107, 0, "dragonform");  // class-less, first in id order
    // The item d1 has no class and is passed over, so the class is that of d2.
    EXPECT_EQ(user()->getDragonformTrend(), 2);
    // The player's own class (1) does not count: the dragonform's (2) does, and its only class
    // item sits in this slot.
    EXPECT_EQ(equip(141), kToSlots);
    // The second item of class 2 sits in bit 64, outside slot 6 with its mask 32, so it would stay
    // worn beside the new one.
    wear("d3", 140, 64, "dragonform");
    EXPECT_EQ(equip(141), kAttention + "Невозможно надевать вещи разных классов");

    DragonformSettings settings;
    settings.m_fields.setInt(2, 32);
    store(&World::setDragonformSettings, std::move(settings));
    // Filled beforehand to show that collecting clears the map, also when it finds nothing and
    // returns false.
    std::map<int, int> out{{1, 1}};
    EXPECT_TRUE(user()->collectDragonformSlots(out));
    // The result is keyed by template, so three worn items give two entries; for template 140 the
    // 32 of d2 stays and the 64 of d3 does not replace it.
    EXPECT_EQ(out, (std::map<int, int>{{107, 0}, {140, 32}}));
    data().m_bag.clear();
    EXPECT_FALSE(user()->collectDragonformSlots(out));
    EXPECT_TRUE(out.empty());
}

TEST_F(EquipTest, WornItemForSlot) {
    wear("a", 100, 1);
    // Items worn by a mount have a place named after the mount's template id, here "mount_40".
    addToBag(item("m", 120, places({{"mount_40", 1}}), 8));
    EXPECT_EQ(user()->getWornItemForSlot(1).getId(), "a");
    // An empty or unknown slot gives an item with an empty id rather than an error.
    EXPECT_EQ(user()->getWornItemForSlot(2).getId(), "");
    EXPECT_EQ(user()->getWornItemForSlot(99).getId(), "");
    EXPECT_EQ(user()->getWornItemForSlot(4).getId(), "");  // no mount selected
    userInfo->setShownMountTplId(40);
    EXPECT_EQ(user()->getWornItemForSlot(4).getId(), "m");
    EXPECT_EQ(user()->getWornItemForSlot(5).getId(), "");  // no shipyard open
}

TEST_F(EquipTest, AutoUseMountsAndPresets) {
    data().m_autoUseItemTpls = {{0, 512}, {3, 7}};
    data().m_mounts = {{0, 40}};
    // Values are compared, never keys.
    EXPECT_TRUE(user()->isAutoUse(512));
    EXPECT_FALSE(user()->isAutoUse(0));
    EXPECT_TRUE(user()->hasMount(40));
    EXPECT_FALSE(user()->hasMount(0));
    const ExpressionUser& asked = *user();  // what the expression language sees
    EXPECT_TRUE(asked.hasMount(40));

    qm::test::BusRecorder autoUse({BusEvent::kAutoUseItemsChanged});
    // Already switched on, so no command is needed; the same goes for switching off template 9,
    // which is not on.
    user()->setAutoUse(512);
    EXPECT_TRUE(sent.empty());
    user()->unsetAutoUse(9);
    EXPECT_TRUE(sent.empty());
    // 160 is queued before the command leaves.
    flush();
    std::size_t queuedAtSend = 0;
    // Replaces the sending function to see how many notices are queued at the moment of sending.
    // It still records the command and returns sendResult, because the checks below rely on both.
    CommandSender::setSendSink([this, &queuedAtSend](const core::Amf& command, bool) {
        queuedAtSend = Model::getInstance()->queuedCount();
        sent.push_back(command);
        return sendResult;
    });
    user()->unsetAutoUse(512);
    EXPECT_EQ(queuedAtSend, 1u);
    flush();
    EXPECT_EQ(autoUse.count(BusEvent::kAutoUseItemsChanged), 1u);
    // Switching off changes the local list at once, unlike switching on.
    EXPECT_EQ(data().m_autoUseItemTpls, (std::map<int, int>{{3, 7}}));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "unsetAutoUse");
    EXPECT_EQ(sent[0].get("itemTplId").toInt(), 512);
    user()->setAutoUse(512);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].get("cmd").toString(), "setAutoUse");
    EXPECT_EQ(data().m_autoUseItemTpls.size(), 1u);  // changes only with the server's answer

    PropertyBag preset;
    preset.setInt(0, 6);
    sent.clear();
    // A send that fails must leave neither a sequence number nor a preset pending, otherwise the
    // next attempt would be blocked.
    sendResult = -1;
    EXPECT_FALSE(user()->equipItemPreset(preset));
    EXPECT_EQ(data().m_pendingPresetSeq, 0);
    EXPECT_TRUE(data().m_pendingPreset.empty());
    sendResult = 4;
    EXPECT_TRUE(user()->equipItemPreset(preset));  // the refusal blocked nothing
    EXPECT_EQ(data().m_pendingPresetSeq, 4);
    EXPECT_EQ(data().m_pendingPreset.getInt(0), 6);
    EXPECT_FALSE(user()->equipItemPreset(preset));  // still waiting for the reply
    PropertyBag noId;
    // Ends the wait by hand, so the refusal that follows is due to the missing id alone.
    data().m_pendingPresetSeq = 0;
    EXPECT_FALSE(user()->equipItemPreset(noId));
    // The failed attempt reached the sending function too, so the accepted one is the second
    // entry; the calls made while waiting and without an id sent nothing.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].get("cmd").toString(), "equipItemPreset");
    EXPECT_EQ(sent[1].get("id").toInt(), 6);
}

// ---- timed values and look-ups ----------------------------------------------------------------

using LookupsTest = qm::test::UserTablesFixture;

TEST_F(LookupsTest, AgilityGrowsWithTheServerClock) {
    data().m_skills["maxAgil"] = 10.9;
    data().m_skills["maxInstAgil"] = 4;
    data().m_agilT0 = 1000;
    data().m_agilT1 = 1100;
    data().m_instAgilT0 = 1000;
    data().m_instAgilT1 = 1010;
    setServerTime(1000);
    EXPECT_EQ(user()->getAgility(), 0.0);
    setServerTime(1025);
    // At 1025 a quarter of the window from 1000 to 1100 has passed; the shorter window of the
    // other value ended at 1010, so that one is already full.
    EXPECT_DOUBLE_EQ(user()->getAgility(), 2.5);  // a quarter of 10, not of 10.9
    EXPECT_DOUBLE_EQ(user()->getInstAgility(), 4.0);
    setServerTime(1100);
    EXPECT_DOUBLE_EQ(user()->getAgility(), 10.0);
    setServerTime(1101);
    EXPECT_DOUBLE_EQ(user()->getAgility(), 10.0);
    // Without the skill there is no maximum, so the value is 0 even though the window is over.
    data().m_skills.erase("maxAgil");
    EXPECT_EQ(user()->getAgility(), 0.0);
    // A window that ends before it starts never divides: 0 up to the start, full after it.
    data().m_instAgilT1 = 900;
    setServerTime(1000);
    EXPECT_EQ(user()->getInstAgility(), 0.0);
    setServerTime(1000.5);
    EXPECT_DOUBLE_EQ(user()->getInstAgility(), 4.0);
}

TEST_F(LookupsTest, AreaAndFarmReputation) {
    // Area 3 has the player's kind 1 and area 4 the other kind 2. Area 5 has kind 0 and area 6 is
    // not in the table; both count as neither ally nor enemy.
    setAreaKinds({{3, 1}, {4, 2}, {5, 0}});
    data().m_kind = 1;
    data().m_areaId = 3;
    ASSERT_NE(user()->getCurrentArea(), nullptr);
    EXPECT_TRUE(user()->isAllyArea());
    data().m_areaId = 4;
    EXPECT_TRUE(user()->isEnemyArea());
    for (int area : {5, 6}) {
        data().m_areaId = area;
        EXPECT_FALSE(user()->isAllyArea()) << area;
        EXPECT_FALSE(user()->isEnemyArea()) << area;
    }
    // The loop leaves the player in area 6, which has no record.
    EXPECT_EQ(user()->getCurrentArea(), nullptr);

    // Farm 3 of profession 2, whose reputation 6 counts in "rep6": ranks at 100 and 300.
    storeFarmReputation();
    World* world = World::getInstance();
    const Farm* farm = world->getFarm(3);
    struct Row {
        double points;
        int quality;
    };
    // A rank holds from its own threshold on: 100 points already give quality 2, and 300 give 3.
    // Below the first threshold the answer is -1, as it is for farm 4 and for a null farm.
    for (const Row& row : {Row{0, -1}, Row{99.9, -1}, Row{100, 2}, Row{299, 2}, Row{300, 3}, Row{5000, 3}}) {
        data().m_attrs["rep6"] = static_cast<int>(row.points);
        EXPECT_EQ(user()->getFarmReputationQuality(farm), row.quality) << row.points;
    }
    EXPECT_EQ(user()->getFarmReputationQuality(world->getFarm(4)), -1);
    EXPECT_EQ(user()->getFarmReputationQuality(nullptr), -1);
}

TEST_F(LookupsTest, BadgesSpellsBuffsAndTheCrewShip) {
    AmfLongMap<Badge> badges;
    badges[1].m_fields.setInt(2, 70);
    store(&World::setBadges, std::move(badges));
    addToBag(item("a", 70, places({{"bag", 2}})));
    addToBag(item("b", 70, places({{"bag", 5}, {"belt", 4}})));
    addToBag(item("c", 70, places({{"belt", 9}})));
    addToBag(item("d", 71, places({{"bag", 8}})));
    // The badge counts items of template 70 in the place "bag": 2 + 5 = 7. The belt and template
    // 71 add nothing.
    EXPECT_EQ(user()->getBadgeCount(1), 7);
    EXPECT_EQ(user()->getBadgeCount(2), 0);

    // The keys are spell ids and the values flags, so an entry set to false does not disable its
    // spell.
    data().m_fightSpellsDisabled = object({{"5", true}, {"-3", 1}, {"6", false}});
    EXPECT_TRUE(user()->isSpellDisabled(5));
    EXPECT_TRUE(user()->isSpellDisabled(-3));
    EXPECT_FALSE(user()->isSpellDisabled(6));
    EXPECT_FALSE(user()->isSpellDisabled(7));
    // A value that is not an object holds no ids and disables nothing.
    data().m_fightSpellsDisabled = Amf(5);
    EXPECT_FALSE(user()->isSpellDisabled(5));

    data().m_buffs[2].m_fields.setInt(1, 33);
    data().m_buffs[8].m_fields.setInt(1, 33);
    // Two buffs come from the same item template; the one with the smaller key is returned.
    EXPECT_EQ(user()->findBuffByItemTpl(33), &data().m_buffs[2]);
    EXPECT_EQ(user()->findBuffByItemTpl(34), nullptr);

    SeaportSettings seaport;
    seaport.m_fields.setInt(12, 9);
    store(&World::setSeaportSettings, std::move(seaport));
    EXPECT_EQ(user()->getPartyShipId(), "");  // no party
    PartyVO party;
    party.setId("s1");
    party.setTplId(9);
    data().m_party = party;
    EXPECT_EQ(user()->getPartyShipId(), "");  // the dock has no ships
    ShipVO ship;
    ship.setId("s1");
    data().m_dock.getShips()["s1"] = ship;
    // Both conditions hold now: the party has template 9 from the seaport settings, and its id
    // names a ship in the dock. The steps below break them one at a time.
    EXPECT_EQ(user()->getPartyShipId(), "s1");
    data().m_party.setTplId(4);  // a party of another template
    EXPECT_EQ(user()->getPartyShipId(), "");
    data().m_party.setTplId(9);
    data().m_party.setId("s2");
    EXPECT_EQ(user()->getPartyShipId(), "");
}

}  // namespace
