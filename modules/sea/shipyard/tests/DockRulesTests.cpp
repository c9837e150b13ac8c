// The dock rules: template order, the buildable list, the berth, repair and upgrade checks and
// the build checks of a construction item, over a small seaport and a clan the player leads.

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "engine/sprites/CCSprite.h"
#include "game/sender/CommandSender.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/item_cells/GUICellForCollections.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/sea/shipyard/DockRules.h"
#include "modules/sea/shipyard/GUISeaDock.h"
#include "modules/sea/shipyard/GUIShipPages.h"
#include "modules/sea/shipyard/GUIShipRows.h"
#include "records/AmfContainers.h"
#include "records/Settings.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/TestAtlas.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include "user/Bag.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

using qm::test::object;
using Gui::Units::S;

// Checks the rules that decide whether a dock may repair, upgrade or build a ship, and the texts a
// refusal shows. The fixture writes templates, a clan, a dock and one ship into the World
// singleton; tests then change single values and call the static rule functions, or build the list
// and item widgets that use them. Widgets hear of a data change through Model, so those tests
// change the data, post an event, flush, and then read the labels. TearDown puts the shared
// records back because the singleton outlives a test.
constexpr int kDockArea = 50, kBerthArea = 51;
// Values 0 to 3 must match the shipStates map given to the seaport settings in SetUp. 9 is absent
// from that map, so it reaches the generic "busy" text.
enum ShipState { kIdle = 0, kConstructing = 1, kRepairing = 2, kSailing = 3, kUnnamed = 9 };

// Starts from a dock where the sloop passes every repair and upgrade check: idle, at the berth, 45
// of 60 durability, with the leader standing in the dock area. A test then breaks what it wants
// refused.
class DockRulesTest : public qm::test::MainScreenToolkitTest {
protected:
    // The base fixture goes first, and the ship goes last, after the template, kind and settings
    // records that its rules look up.
    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        AmfLongMap<ShipTpl> tpls;
        // 60 is the full durability that repair compares with, so the fixture's 45 needs repair
        // and the 59 used later still does.
        tpls[1] = ShipTpl(object({{"id", 1}, {"title", "Шлюп"}, {"order", 2}, {"kind", 1},
                                  {"skills", object({{"maxDurability", 60.0}})}}));
        // prevTplId 1 makes this the sloop's upgrade and keeps it out of the buildable list. No
        // template names 2 as its predecessor, so a ship of template 2 is the best of its line.
        tpls[2] = ShipTpl(object({{"id", 2}, {"title", "Бриг"}, {"prevTplId", 1}, {"kind", 1}}));
        // Order 1 puts the frigate before the sloop's order 2, though its id is larger. Its level
        // of 5 is above the clan's 3.
        tpls[3] = ShipTpl(object({{"id", 3}, {"title", "Фрегат"}, {"order", 1}, {"kind", 2}, {"minClanLevel", 5}}));
        world->setShipTpls(std::move(tpls));
        AmfLongMap<ShipKind> kinds;
        kinds[1] = ShipKind(object({{"id", 1}, {"sectionsCnt", 1}}));
        // Three sections against the sloop's one lets the same dock be too full for a frigate and
        // still have room for a sloop.
        kinds[2] = ShipKind(object({{"id", 2}, {"sectionsCnt", 3}}));
        world->setShipKinds(std::move(kinds));
        AmfLongMap<DockTpl> docks;
        docks[1] = DockTpl(object({{"id", 1}, {"maxSectionsCnt", 10}}));
        world->setDockTpls(std::move(docks));
        // The two areas play different parts: the ship has to lie in defaultAreaTplId, while the
        // player has to stand in dockArea. The state maps give the numbers the names that the
        // rules test for.
        world->setSeaportSettings(SeaportSettings(object(
            {{"dockArea", kDockArea}, {"defaultAreaTplId", kBerthArea},
             {"shipStates", object({{"Idle", 0}, {"Constructing", 1}, {"Repairing", 2}, {"Sailing", 3}})},
             {"dockStates", object({{"Idle", 0}, {"Constructing", 1}, {"Busy", 2}})}})));

        UserVO::Data& d = data();
        // The right to command the dock comes from this name matching the nick of the clan member
        // marked leader. Tests withdraw it by renaming the player to "Гость".
        d.name = "Глава";
        d.m_areaId = kDockArea;
        d.m_clan.setId(1);
        d.m_clan.setLevel(3);
        d.m_clan.addMember(BaseUser(object({{"nick", "Глава"}, {"leader", true}})));
        dock().setId(1);
        dock().setDockTplId(1);
        dock().setState(0);
        addShip("sloop", 1, kIdle, kBerthArea, 45);
    }
    // Clears the dock and the records before the base fixture goes down. Money, the bag and the
    // ingredients are not reset here, so a test that changes them has to restore them itself.
    void TearDown() override {
        dock().clear();
        data().m_clan = ClanVO();
        data().name.clear();
        data().m_areaId = 0;
        world->setShipTpls({});
        world->setShipKinds({});
        world->setDockTpls({});
        world->setSeaportSettings(SeaportSettings());
        MainScreenToolkitTest::TearDown();
    }

    static UserVO::Data& data() { return World::getInstance()->getUserVO()->getData(); }
    static DockVO& dock() { return data().m_dock; }
    // Tests look the ship up again after each addShip, which hands the dock a whole new map,
    // rather than hold on to the pointer.
    static ShipVO* ship(const std::string& id) { return dock().findShip(id); }
    /// A ship read as from the server, so its next template is known.
    static void addShip(const std::string& id, int tpl, int state, int area, int durability) {
        // The record is keyed by field number, as templates are when read with getInt(0): 0 is the
        // id, 1 the template, 7 the area, 8 the state and 12 the durability.
        PropertyBag record;
        record[0] = id;
        record[1] = tpl;
        record[7] = area;
        record[8] = state;
        record[12] = durability;
        // Works on a copy and stores it back whole. A known id is read over in place, so calling
        // this again for "sloop" changes that ship and leaves the number of ships as it was.
        std::map<std::string, ShipVO> ships = dock().getShips();
        ships[id].readFromRecord(record);
        dock().setShips(ships);
    }
    // Makes one cell for item 71 per amount, in the given order. With none of that item in the
    // bag, 0 counts as held and any larger amount as short.
    static std::list<std::shared_ptr<GUICellForCollections>> cells(std::vector<int> required) {
        std::list<std::shared_ptr<GUICellForCollections>> out;
        for (int amount : required)
            out.push_back(GUICellForCollections::create(71, amount, 0.f, "collections",
                                                        "static/data/gui/userInfo/cellBig.png", true));
        return out;
    }
    // Returns a reference into the stored template and does not check the lookup, so the id must
    // exist. Tests that replace the templates call this after setShipTpls, not before.
    const PropertyBag& tpl(int id) { return world->getShipTpl(id)->m_fields; }


    World* const world = World::getInstance();
};

// Traces the comparator with orders 3, 0, 1, 0 for ids 7, 2, 9, 1. The non-zero orders come first
// as 9 and 7, then the zeros by id as 1 and 2.
TEST_F(DockRulesTest, TemplatesOrderNonZeroFirstThenById) {
    const auto rec = [](int id, int order) { return object({{"id", id}, {"order", order}}); };
    std::vector<PropertyBag> rows{ShipTpl(rec(7, 3)).m_fields, ShipTpl(rec(2, 0)).m_fields,
                                  ShipTpl(rec(9, 1)).m_fields, ShipTpl(rec(1, 0)).m_fields};
    std::stable_sort(rows.begin(), rows.end(), compareByOrder);
    std::vector<int> ids;
    for (const PropertyBag& row : rows) ids.push_back(row.getInt(0));
    EXPECT_EQ(ids, (std::vector<int>{9, 7, 1, 2}));
    // A row must not come before itself; std::stable_sort requires a strict ordering and may
    // misbehave without one.
    EXPECT_FALSE(compareByOrder(rows[2], rows[2]));

    // Only templates without a predecessor and with a kind, in template order.
    std::vector<int> buildable;
    // Of the three templates the brig drops out for having a predecessor, and the frigate leads by
    // its order of 1 against 2.
    for (const PropertyBag& row : getBuildableShipTpls()) buildable.push_back(row.getInt(0));
    EXPECT_EQ(buildable, (std::vector<int>{3, 1}));

    addShip("frigate", 3, kIdle, kBerthArea, 1);
    // Template 99 does not exist. Such a ship comes neither before nor after another, so a stable
    // sort treats the two as equal.
    addShip("lost", 99, kIdle, kBerthArea, 1);
    EXPECT_TRUE(compareShipsByTemplate(*ship("frigate"), *ship("sloop")));
    EXPECT_FALSE(compareShipsByTemplate(*ship("sloop"), *ship("frigate")));
    EXPECT_FALSE(compareShipsByTemplate(*ship("lost"), *ship("sloop")));
    EXPECT_FALSE(compareShipsByTemplate(*ship("sloop"), *ship("lost")));
}

// Feeds the same situation to the repair and the upgrade check, as they share the berth rules and
// differ in the opening words and in their own last rules.
TEST_F(DockRulesTest, BerthRepairAndUpgradeMessages) {
    // One row describes the whole situation: dock, ship, player and right. An empty expected text
    // means the action is allowed.
    struct Case {
        const char* name;
        int dockId, dockState, shipTpl, shipState, shipArea, durability, playerArea;
        bool leader;
        const char* repair;
        const char* upgrade;
    };
    // Rows that break two rules fix the order of the checks. A sailing ship in area 77 is reported
    // at sea, not away from the berth, so the state comes before the place; an idle ship in area
    // 77 without the right is reported away, so the place comes before the right. Dock state 7 has
    // no name and still counts as busy, since anything but idle does. In the last row the brig has
    // no maxDurability, so even 0 durability needs no repair.
    const Case cases[] = {
        {"no dock", 0, 0, 1, kIdle, kBerthArea, 45, kDockArea, true, "Причал отсутствует на этой локации.",
         "Причал отсутствует на этой локации."},
        {"dock busy", 1, 2, 1, kIdle, kBerthArea, 45, kDockArea, true, "Починка невозможна. Причал занят.",
         "Улучшение невозможно. Причал занят."},
        {"dock state unnamed", 1, 7, 1, kIdle, kBerthArea, 45, kDockArea, true, "Починка невозможна. Причал занят.",
         "Улучшение невозможно. Причал занят."},
        {"away without the right", 1, 0, 1, kIdle, 77, 45, kDockArea, false,
         "Починка невозможна. Корабль не у причала.", "Улучшение невозможно. Корабль не у причала."},
        {"at the berth without the right", 1, 0, 1, kIdle, kBerthArea, 45, kDockArea, false,
         "Починка невозможна. У Вас недостаточно прав.", "Улучшение невозможно. У Вас недостаточно прав."},
        {"sailing", 1, 0, 1, kSailing, 77, 45, kDockArea, true, "Починка невозможна. Корабль в море",
         "Улучшение невозможно. Корабль в море"},
        {"constructing", 1, 0, 1, kConstructing, kBerthArea, 45, kDockArea, true,
         "Починка невозможна. Корабль строится", "Улучшение невозможно. Корабль строится"},
        {"repairing", 1, 0, 1, kRepairing, kBerthArea, 45, kDockArea, true,
         "Починка невозможна. Корабль ремонтируется", "Улучшение невозможно. Корабль ремонтируется"},
        {"unnamed state", 1, 0, 1, kUnnamed, kBerthArea, 45, kDockArea, true, "Починка невозможна. Корабль занят",
         "Улучшение невозможно. Корабль занят"},
        {"full durability", 1, 0, 1, kIdle, kBerthArea, 60, kDockArea, true, "Корабль не нуждается в починке.", ""},
        {"one below full", 1, 0, 1, kIdle, kBerthArea, 59, kDockArea, true, "", ""},
        {"wrong area", 1, 0, 1, kIdle, kBerthArea, 59, 12, true, "",
         "Корабль нельзя улучшить. Вы находитесь не на той локации."},
        {"best of its line before the area", 1, 0, 2, kIdle, kBerthArea, 0, 12, true, "Корабль не нуждается в починке.",
         "Корабль нельзя улучшить. Это лучший корабль в своей категории."},
    };
    // Each pass writes all the values the two checks depend on, so no row inherits anything from
    // the one before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addShip("sloop", c.shipTpl, c.shipState, c.shipArea, c.durability);
        dock().setId(c.dockId);
        dock().setState(c.dockState);
        data().m_areaId = c.playerArea;
        data().name = c.leader ? "Глава" : "Гость";
        EXPECT_EQ(GUIShipTopPanel::getRepairError(ship("sloop")), c.repair);
        EXPECT_EQ(GUIShipTopPanel::getUpgradeError(ship("sloop")), c.upgrade);
    }
    // The last row leaves an existing, idle dock, so the null ship is what gets reported. The text
    // then comes without the opening words passed in.
    EXPECT_EQ(GUIShipTopPanel::getBerthError("Починка невозможна.", nullptr), "Корабль не выбран.");
    // An empty state name gives the same text as the unnamed state 9 above.
    EXPECT_EQ(GUIShipTopPanel::getBusyText(""), "Корабль занят");
}

// canRepairNow is stricter than getRepairError about the player: from area 12 the error text is
// empty, yet the repair is not live. It is looser about durability, which it ignores.
TEST_F(DockRulesTest, RepairIsLiveOnlyWhenEverythingAllows) {
    EXPECT_TRUE(GUIShipTopPanel::canRepairNow(ship("sloop")));
    EXPECT_FALSE(GUIShipTopPanel::canRepairNow(nullptr));
    // 60 of 60 would make getRepairError say that no repair is needed, but canRepairNow stays
    // true.
    addShip("sloop", 1, kIdle, kBerthArea, 60);
    EXPECT_TRUE(GUIShipTopPanel::canRepairNow(ship("sloop"))) << "durability is the panel's to look at";

    struct Case {
        const char* name;
        int shipState, shipArea, playerArea, dockState;
        bool leader;
    };
    // Each row breaks exactly one condition and keeps the others good, so a false result can be
    // put down to that condition alone.
    const Case refused[] = {{"busy ship", kRepairing, kBerthArea, kDockArea, 0, true},
                            {"away", kIdle, 77, kDockArea, 0, true},
                            {"player elsewhere", kIdle, kBerthArea, 12, 0, true},
                            {"dock busy", kIdle, kBerthArea, kDockArea, 2, true},
                            {"no right", kIdle, kBerthArea, kDockArea, 0, false}};
    for (const Case& c : refused) {
        addShip("sloop", 1, c.shipState, c.shipArea, 45);
        data().m_areaId = c.playerArea;
        dock().setState(c.dockState);
        data().name = c.leader ? "Глава" : "Гость";
        EXPECT_FALSE(GUIShipTopPanel::canRepairNow(ship("sloop"))) << c.name;
    }
}

// Walks the build checks from the first to the last, repairing one refusal before provoking the
// next: right, clan level, capacity, dock, ship, then ingredients.
TEST_F(DockRulesTest, BuildAndUpgradeRulesInOrder) {
    // An empty cell list means a template without ingredients, which takes the resource rule out
    // of the earlier checks.
    const auto none = cells({});
    // The right comes first, before any other rule.
    data().name = "Гость";
    // The busy dock and the clan level of 3 against 5 would both refuse as well, so getting the
    // text about the right proves that it is looked at first.
    dock().setState(2);
    EXPECT_EQ(GUIConstructShipItem::getBuildError(tpl(3), "", none), "У Вас недостаточно прав");
    data().name = "Глава";
    dock().setState(0);

    data().m_clan.setLevel(2);
    EXPECT_EQ(GUIConstructShipItem::getBuildError(tpl(3), "", none),
              "Чтобы построить этот корабль ваш клан должен достигнуть 5 уровня");
    // The same level rule words itself as an upgrade once the id names a ship the dock holds.
    EXPECT_EQ(GUIConstructShipItem::getBuildError(tpl(3), "sloop", none),
              "Чтобы улучшить этот корабль ваш клан должен достигнуть 5 уровня");
    // An upgrade ship id the dock does not hold is a build.
    EXPECT_EQ(GUIConstructShipItem::getBuildError(tpl(3), "gone", none),
              "Чтобы построить этот корабль ваш клан должен достигнуть 5 уровня");
    // Level 5 meets minClanLevel 5 exactly, and reaching it is enough.
    data().m_clan.setLevel(5);

    // 10 sections, 8 taken: a kind of 3 does not fit; an upgrade skips the capacity rule.
    for (int i = 0; i < 7; ++i) addShip("s" + std::to_string(i), 1, kIdle, kBerthArea, 1);
    // The fixture's sloop and the seven added ones take one section each. A frigate would make 8 +
    // 3 = 11 of 10, while another sloop makes 9.
    ASSERT_EQ(dock().getUsedSections(), 8);
    EXPECT_EQ(GUIConstructShipItem::getBuildError(tpl(3), "", none),
              "В данный момент вместимость вашей верфи не позволяет построить данный корабль.");
    // The check does not ask whether template 3 really follows the sloop's own. Pairing the two is
    // up to the caller, such as the list that creates the items.
    EXPECT_EQ(GUIConstructShipItem::getBuildError(tpl(3), "sloop", none), "");
    EXPECT_EQ(GUIConstructShipItem::getBuildError(tpl(1), "", none), "");

    // State 1, constructing, blocks like state 2, and this time the rule applies to building and
    // upgrading alike.
    dock().setState(1);
    EXPECT_EQ(GUIConstructShipItem::getBuildError(tpl(1), "", none), "Вы не можете построить корабль. Док занят.");
    EXPECT_EQ(GUIConstructShipItem::getBuildError(tpl(2), "sloop", none), "Вы не можете улучшить корабль. Док занят.");
    dock().setState(0);
    // The dock is idle again, so the refusal now comes from the ship's own state. Building a new
    // ship has no such check.
    addShip("sloop", 1, kSailing, 77, 45);
    EXPECT_EQ(GUIConstructShipItem::getBuildError(tpl(2), "sloop", none), "Вы не можете улучшить корабль, он занят");
    // Back to idle, so that only the ingredients can refuse in the last two checks.
    addShip("sloop", 1, kIdle, kBerthArea, 45);

    // The first short ingredient cell; a cell needing nothing is held.
    EXPECT_EQ(GUIConstructShipItem::getBuildError(tpl(1), "", cells({0, 0})), "");
    // The first cell needs nothing and passes; the second needs 2 of an item the bag lacks, so one
    // short cell is enough to refuse.
    EXPECT_EQ(GUIConstructShipItem::getBuildError(tpl(1), "", cells({0, 2})), "Недостаточно ресурсов");
}

// A template's buildCond runs before the ingredient check. When it fails with a reason, that
// reason is the answer; when it fails with an empty one, the checks go on as if it had passed.
TEST_F(DockRulesTest, BuildConditionGivesItsOwnTextOrGoesOn) {
    // cond.err takes a condition as a.0 and the reason as a.1. Here the condition is always false,
    // so the reason alone differs between the cases.
    const auto refusing = [](const char* reason) {
        return object({{"id", 5}, {"kind", 1},
                       {"buildCond", object({{"func", "cond.err"}, {"a.0", object({{"func", "cond.cfalse"}})},
                                             {"a.1", reason}})}});
    };
    const PropertyBag named = ShipTpl(refusing("Нужно звание адмирала")).m_fields;
    // The cell needing 5 is short too, so seeing the condition's text shows that it wins over the
    // missing resources.
    EXPECT_EQ(GUIConstructShipItem::getBuildError(named, "", cells({5})), "Нужно звание адмирала");
    const PropertyBag silent = ShipTpl(refusing("")).m_fields;
    EXPECT_EQ(GUIConstructShipItem::getBuildError(silent, "", cells({5})), "Недостаточно ресурсов");
    // With no cells left to be short, the silent failure ends in no error, and the ship could be
    // built.
    EXPECT_EQ(GUIConstructShipItem::getBuildError(silent, "", cells({})), "");
    const PropertyBag passing =
        ShipTpl(object({{"id", 5}, {"kind", 1}, {"buildCond", object({{"func", "cond.ctrue"}})}})).m_fields;
    EXPECT_EQ(GUIConstructShipItem::getBuildError(passing, "", cells({})), "");
}

// ---- the construction items ----

class BusRecorder : public EventListener {
public:
    // Writes the known parameters in a fixed order, whatever order the map holds them in. Casting
    // by value throws when a parameter has an unexpected type, so a wrongly typed event fails the
    // test.
    void onEvent(int eventId, EventDispatcher*, const EventParams& params) override {
        std::string line = std::to_string(eventId);
        auto it = params.find("shipId");
        if (it != params.end()) line += " shipId=" + boost::any_cast<std::string>(it->second);
        it = params.find("mode");
        if (it != params.end()) line += " mode=" + std::to_string(static_cast<int>(boost::any_cast<SeadDockMode>(it->second)));
        it = params.find("upgradeShipId");
        if (it != params.end()) line += " upgradeShipId=" + boost::any_cast<std::string>(it->second);
        events.push_back(line);
    }
    std::vector<std::string> events;
};

// fill takes the id of the ship to upgrade. An empty id lists the buildable templates, a known id
// gives at most one item, and a ship without a next template or an unknown id leaves the list
// empty.
TEST_F(DockRulesTest, CreationListHoldsTheBuildableTemplatesOrTheOneUpgrade) {
    GUICreateShipFrame frame(700, 400);
    // Top to bottom.
    const auto titles = [&frame] {
        // Positions are valid only after the layout has run, and the sort below depends on them.
        frame.getList()->updateLayout();
        std::vector<std::shared_ptr<GUIConstructShipItem>> items;
        for (int i = 0; i < frame.getList()->getItemCount(); ++i)
            items.push_back(std::dynamic_pointer_cast<GUIConstructShipItem>(frame.getList()->getItemAt(i)));
        // y grows upward here, so the larger y is the higher row and comes first.
        std::stable_sort(items.begin(), items.end(),
                         [](const auto& a, const auto& b) { return a->getPosition().y > b->getPosition().y; });
        std::vector<std::string> out;
        // The plus sign marks an item in upgrade mode, so one string shows both the title and the
        // mode.
        for (const auto& item : items) out.push_back(item->getTitleLabel()->getStoredText() + (item->isUpgrading() ? "+" : ""));
        return out;
    };
    frame.fill("");
    EXPECT_EQ(titles(), (std::vector<std::string>{"Фрегат", "Шлюп"}));
    frame.fill("sloop");
    // addShip sets no title, so the upgrade's text is empty before the plus. The name of the next
    // template would show up here if it were used.
    EXPECT_EQ(titles(), (std::vector<std::string>{"+"})) << "the upgrade carries the ship's own title";
    auto upgrade = std::dynamic_pointer_cast<GUIConstructShipItem>(frame.getList()->getItemAt(0));
    ASSERT_NE(upgrade, nullptr);
    EXPECT_NE(upgrade->getFromCell(), nullptr);
    addShip("best", 2, kIdle, kBerthArea, 1);
    frame.fill("best");
    EXPECT_EQ(frame.getList()->getItemCount(), 0) << "the best of its line has no upgrade";
    frame.fill("gone");
    EXPECT_EQ(frame.getList()->getItemCount(), 0);
}

TEST_F(DockRulesTest, ItemShowsTheDurationAndTheCurrentError) {
    // Copies the stored templates and replaces only entry 1, because setShipTpls takes the whole
    // map and the other two have to stay.
    AmfLongMap<ShipTpl> tpls = world->getShipTpls();
    tpls[1] = ShipTpl(object({{"id", 1}, {"title", "Шлюп"}, {"order", 2}, {"kind", 1}, {"buildDuration", 9000.0},
                              {"moneyType", 1}, {"price", 500}}));
    world->setShipTpls(std::move(tpls));
    GUIConstructShipItem item(700, tpl(1), "");
    item.init();
    EXPECT_EQ(item.getTimeLabel()->getStoredText(),
              "Постройка корабля займет:" + Utils::formatDuration(9000, false, 2));
    EXPECT_EQ(item.getRequirements()->getText(), "");
    // Changing the name alone tells the item nothing. The posted event, delivered by flush, makes
    // it ask for the error again.
    data().name = "Гость";
    Model::getInstance()->post(BusEvent::kUserInfoApplied, {});
    Model::getInstance()->flush();
    EXPECT_EQ(item.getRequirements()->getText(), "У Вас недостаточно прав");
    data().name = "Глава";
    // One below the price of 500, yet the requirement line stays empty.
    data().m_money = 499;
    Model::getInstance()->post(BusEvent::kMoneyChanged, {});
    Model::getInstance()->flush();
    EXPECT_EQ(item.getRequirements()->getText(), "") << "the price never refuses";
    data().m_money = 0;
}

// Keeps two signals apart: money colours the price background, and the bag decides the error line.
// The two ingredients are 2 of item 71 and 1 of item 72.
TEST_F(DockRulesTest, PriceBackgroundFollowsTheMoneyAndTheBagClearsTheShortIngredient) {
    AmfLongMap<ShipTpl> tpls = world->getShipTpls();
    tpls[1] = ShipTpl(object({{"id", 1}, {"title", "Шлюп"}, {"order", 2}, {"kind", 1}, {"moneyType", 1}, {"price", 500}}));
    world->setShipTpls(std::move(tpls));
    AmfLongMap<ShipIngredient> ingredients;
    ingredients[11] = ShipIngredient(object({{"id", 11}, {"shipTplId", 1}, {"order", 1}, {"itemTplId", 71}, {"amount", 2}}));
    ingredients[12] = ShipIngredient(object({{"id", 12}, {"shipTplId", 1}, {"order", 0}, {"itemTplId", 72}, {"amount", 1}}));
    world->setShipIngredients(std::move(ingredients));
    // Compares where the two images sit in their texture, since their sprites are separate
    // objects. A missing sprite or texture counts as no match.
    const auto frameOf = [](const std::shared_ptr<GUISprite>& sprite, const char* path) {
        auto expected = GUISprite::create(path);
        return sprite && sprite->getTexture() && expected->getTexture() &&
               sprite->getSprite()->getTextureRect().x == expected->getSprite()->getTextureRect().x &&
               sprite->getSprite()->getTextureRect().y == expected->getSprite()->getTextureRect().y;
    };
    const char* red = "static/data/gui/userInfo/cellBgRed.png";
    const char* green = "static/data/gui/userInfo/cellBgGreen.png";
    ASSERT_FALSE(frameOf(GUISprite::create(red), green)) << "the two backgrounds are told apart";
    Bag& bag = World::getInstance()->getUserVO()->getBag();
    // Two of item 71 cover the first ingredient. Item 72 is left out, so the item starts out
    // short.
    bag.addItem(ItemData(object({{"id", "p1"}, {"itemTplId", 71}, {"place", object({{"bag", 2}})}})));

    GUIConstructShipItem item(700, tpl(1), "");
    item.init();
    const std::string shortText = "Недостаточно ресурсов";
    struct Case {
        int money;
        const char* background;
    } cases[] = {{499, red}, {500, green}, {0, red}, {501, green}};
    // 499 and 500 pin the limit: money equal to the price is enough. The later 0 and 501 show that
    // the colour changes in both directions.
    for (const Case& c : cases) {
        data().m_money = c.money;
        Model::getInstance()->post(BusEvent::kMoneyChanged, {});
        Model::getInstance()->flush();
        EXPECT_TRUE(frameOf(item.getPriceBackground(), c.background)) << c.money;
        EXPECT_EQ(item.getRequirements()->getText(), shortText) << "the price leaves the error line alone, " << c.money;
    }
    // The background fills the price frame less 4 units on each side.
    const auto& back = item.getPriceBackground();
    // Image size times scale is the size on screen; half a unit is allowed for rounding.
    EXPECT_NEAR(back->getImageWidth() * back->getScaleX(), item.getPriceFrame()->getWidth() - 2 * S(4.f), 0.5);
    EXPECT_NEAR(back->getImageHeight() * back->getScaleY(), item.getPriceFrame()->getHeight() - 2 * S(4.f), 0.5);

    // The last missing ingredient arrives: the bag's item change clears the line.
    bag.addItem(ItemData(object({{"id", "c1"}, {"itemTplId", 72}, {"place", object({{"bag", 1}})}})));
    EXPECT_EQ(item.getRequirements()->getText(), shortText) << "nothing before the event";
    Model::getInstance()->post(BusEvent::kBagItemChanged, {});
    Model::getInstance()->flush();
    EXPECT_EQ(item.getRequirements()->getText(), "");
    for (const auto& cell : item.getIngredientCells()) EXPECT_TRUE(cell->isCountSufficient()) << cell->getItemId();
    // One taken away again (an item dropped) brings it back.
    bag.clear();
    // Only 1 of item 71 comes back where 2 are needed, so this ingredient is short now while item
    // 72 is held. The dropped-item event has to refresh the line just as the changed-item one
    // does.
    bag.addItem(ItemData(object({{"id", "p1"}, {"itemTplId", 71}, {"place", object({{"bag", 1}})}})));
    bag.addItem(ItemData(object({{"id", "c1"}, {"itemTplId", 72}, {"place", object({{"bag", 1}})}})));
    Model::getInstance()->post(BusEvent::kBagItemDropped, {});
    Model::getInstance()->flush();
    EXPECT_EQ(item.getRequirements()->getText(), shortText);

    bag.clear();
    data().m_money = 0;
    world->setShipIngredients({});
}

// confirm runs the build check again at the click. A refusal ends in an alert, an allowed upgrade
// is sent at once, and a new build first has to be named.
TEST_F(DockRulesTest, ConfirmAlertsUpgradesOrAsksForTheName) {
    std::vector<std::string> sent;
    // The sink takes the place of the real sending and holds a reference to a local vector, so it
    // has to be removed before the test returns.
    CommandSender::setSendSink([&sent](const core::Amf& envelope, bool) {
        sent.push_back(envelope.get("cmd").toString() + " " + envelope.get("shipId").toString() + " " +
                       envelope.get("shipTplId").toString());
        return 1;
    });
    std::vector<std::string> alerts;
    MainGUI::setAlertObserver([&alerts](const std::string& title, const std::string& text,
                                        const std::list<GUIAlertButtonWithTag>& buttons, bool, bool) {
        // Joins the title, the text and the first button into one string, so one comparison covers
        // the whole alert.
        alerts.push_back(title + "|" + text + "|" + (buttons.empty() ? "" : buttons.front().text + "/" + buttons.front().style));
    });
    BusRecorder recorder;
    Model::getInstance()->addListener(BusEvent::kShipSelected, &recorder);
    Model::getInstance()->addListener(BusEvent::kSeaDockModeRequested, &recorder);

    GUIConstructShipItem upgrade(700, tpl(2), "sloop");
    upgrade.init();
    dock().setState(2);
    upgrade.confirm();
    EXPECT_EQ(alerts, (std::vector<std::string>{"Верфь|Вы не можете улучшить корабль. Док занят.|Закрыть/Green"}));
    EXPECT_TRUE(sent.empty());
    dock().setState(0);
    upgrade.confirm();
    Model::getInstance()->flush();
    ASSERT_EQ(sent.size(), 1u);
    // The first 26 characters are exactly the command, the ship and the digit 2. Anything the
    // number's text adds after that digit is left out of the comparison.
    EXPECT_EQ(sent[0].substr(0, 26), "startShipUpgrading sloop 2");
    // The request for the ship list comes before the selection, so the ship is chosen in the view
    // that shows it. The refused attempt posted neither event.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"365 mode=0 upgradeShipId=", "364 shipId=sloop"}));

    sent.clear();
    GUIConstructShipItem build(700, tpl(1), "");
    build.init();
    build.confirm();
    EXPECT_TRUE(sent.empty()) << "the naming window sends the build";

    // The recorder is a local too; Model would be left with a dangling pointer if it stayed
    // registered.
    Model::getInstance()->removeListener(BusEvent::kShipSelected, &recorder);
    Model::getInstance()->removeListener(BusEvent::kSeaDockModeRequested, &recorder);
    MainGUI::setAlertObserver(nullptr);
    CommandSender::setSendSink(nullptr);
}

}  // namespace
