// The socket model: the socket maps, which metas of the bag fit an item, where a meta goes in
// the pending record, the activity of a meta, and the requirements box.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/spellbook/enchants/GUIRequirementsPanel.h"
#include "modules/spellbook/enchants/SocketRules.h"
#include "modules/spellbook/enchants/tests/EnchantTestSupport.h"

using namespace qm::test;

namespace {

// A code stored with 0 and a code missing from the map must read alike: both are free and both
// give meta 0. The case "opal" covers the missing code, since only ruby and topaz are inserted.
TEST(SocketMaps, FreeAndMetaByCode) {
    AmfMap<int> sockets;
    sockets["ruby"] = 9160;
    sockets["topaz"] = 0;
    struct Case {
        const char* code;
        bool free;
        int meta;
    } cases[] = {{"ruby", false, 9160}, {"topaz", true, 0}, {"opal", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(isSocketFree(sockets, c.code), c.free);
        EXPECT_EQ(getSocketMeta(sockets, c.code), c.meta);
    }
}

class SocketRulesTest : public EnchantTest {
protected:
    MetaInsertion place(const ItemData& item, int meta) { return placePendingMeta(item, pending, meta); }
    // The field is counted from 0 while MetaInsertion::row is counted from 1, so row(0) shows the
    // set reported as row 1 and row(1) the one reported as row 2.
    AmfMap<int> row(int field) const { return socketMapOf(pending, static_cast<PropertyBag::Field>(field)); }

    // Carried from one place() call to the next within a test, so an earlier placement decides
    // where the following one goes. Assign a new record where a step must not depend on the steps
    // before it.
    PropertyBag pending;
};

// A meta is listed when its level is at most the item's, its mask shares a bit with the item's
// class and its socket belongs to the item's group. Mask 6 is binary 110: class 1 finds no common
// bit and class 2 does. Class 0 skips the mask test, so it accepts even mask 0. An empty socket
// code means the template is not a meta, and a group without a record accepts nothing.
TEST_F(SocketRulesTest, TheBagListsTheMetasThatFitTheItem) {
    struct Case {
        const char* name;
        int itemLevel, itemTrend, itemGroup;
        int metaLevel, metaMask;
        const char* socket;
        bool listed;
    } cases[] = {
        {"same level", 10, 1, 1, 10, 1, "ruby", true},
        {"one level above", 10, 1, 1, 11, 1, "ruby", false},
        {"class 0 takes any mask", 10, 0, 1, 1, 6, "topaz", true},
        {"class 0 takes mask 0", 10, 0, 1, 1, 0, "ruby", true},
        {"mask without the item's bit", 10, 1, 1, 1, 6, "ruby", false},
        {"mask sharing a bit", 10, 2, 1, 1, 6, "ruby", true},
        {"socket outside the group", 10, 1, 1, 1, 1, "opal", false},
        {"missing group", 10, 1, 7, 1, 1, "ruby", false},
        {"no meta", 10, 1, 1, 1, 1, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        putTemplate(kHelmet, {{"title", "Шлем"}, {"kindId", 10}, {"level", c.itemLevel}, {"trend", c.itemTrend},
                              {"enchantSlotGroupId", c.itemGroup}});
        putTemplate(kRubyMeta, {{"title", "Мета"}, {"kindId", 11}, {"level", c.metaLevel},
                                {"enchantTrendMask", c.metaMask}, {"enchantSlot", c.socket}});
        // The cases reuse the same two template ids with new values, so the bag is emptied and
        // refilled to keep one case's items out of the next.
        user()->getBag().clear();
        addToBag(item("m", kRubyMeta, {{"bag", 2}}));
        // The helmet lies in the bag too. The expected count of 1 therefore also proves that the
        // filter leaves out the item being enchanted.
        addToBag(item("h", kHelmet, {{"bag", 1}}));
        auto grid = GUIItemCells::create(kCellBackground, 6, 5, "bag");
        grid->filterBag(-3, kHelmet, {});
        // A wrong count must end the test here, because the next line reads element 0 and the grid
        // may be empty.
        ASSERT_EQ(grid->getItems().size(), c.listed ? 1u : 0u);
        if (c.listed) EXPECT_EQ(grid->getItems()[0].getItemTplId(), kRubyMeta);
    }
}

// The three metas all go into the ruby socket, so they compete for the same place in the two rows.
// Nothing is installed on the sword, which leaves the pending record alone to decide: row 1 while
// its ruby is free, then row 2, then row 1 again.
TEST_F(SocketRulesTest, ADoubleHandWeaponFillsRowOneThenRowTwoThenReplacesRowOne) {
    const ItemData sword = enchanted("s", kTwoHanded, {}, {});
    MetaInsertion r = place(sword, kRubyMeta);
    EXPECT_EQ(r.outcome, MetaInsertion::Outcome::Placed);
    EXPECT_EQ(r.row, 1);
    EXPECT_EQ(row(0), sockets({{"ruby", kRubyMeta}}));
    EXPECT_TRUE(row(1).empty());

    r = place(sword, kPlainRuby);
    EXPECT_EQ(r.row, 2);
    EXPECT_EQ(row(0), sockets({{"ruby", kRubyMeta}}));
    EXPECT_EQ(row(1), sockets({{"ruby", kPlainRuby}}));

    // Row 2 holds a pending meta now: the third goes to row 1 and replaces its pending one.
    r = place(sword, kGreatRuby);
    EXPECT_EQ(r.row, 1);
    EXPECT_EQ(row(0), sockets({{"ruby", kGreatRuby}}));
    EXPECT_EQ(row(1), sockets({{"ruby", kPlainRuby}}));
    EXPECT_TRUE(r.alertTitle.empty());
}

// Installed metas and pending ones are treated differently. A pending entry may be replaced, but
// an installed one either sends the meta to the other row or, when no row is left, gives Occupied
// and leaves the pending record as it was.
TEST_F(SocketRulesTest, InstalledSocketsSendTheMetaOnOrRaiseTheOccupiedAlert) {
    // Row 1 installed, row 2 empty: row 2 at once.
    const ItemData halfSword = enchanted("s", kTwoHanded, sockets({{"ruby", kGreatRuby}}), {});
    MetaInsertion r = place(halfSword, kRubyMeta);
    EXPECT_EQ(r.row, 2);
    EXPECT_TRUE(row(0).empty());
    EXPECT_EQ(row(1), sockets({{"ruby", kRubyMeta}}));

    // Both rows installed on a double-hand weapon: occupied.
    pending = PropertyBag();
    const ItemData fullSword =
        enchanted("s", kTwoHanded, sockets({{"ruby", kGreatRuby}}), sockets({{"ruby", kGreatRuby}}));
    r = place(fullSword, kRubyMeta);
    EXPECT_EQ(r.outcome, MetaInsertion::Outcome::Occupied);
    EXPECT_TRUE(pending.empty());

    // A single-set item with its socket installed: the alert names the socket, nothing pending.
    pending = pendingOf(sockets({{"topaz", kTopazMeta}}), {});
    // The pending topaz was put in beforehand so that the checks below can show that a refused
    // ruby neither clears nor changes what is already waiting.
    const ItemData helmet = enchanted("h", kHelmet, sockets({{"ruby", kGreatRuby}}), {});
    r = place(helmet, kRubyMeta);
    EXPECT_EQ(r.outcome, MetaInsertion::Outcome::Occupied);
    EXPECT_EQ(r.alertTitle, "Внимание");
    EXPECT_EQ(r.alertText, "Гнездо \"Рубин\" занято, очистите гнездо для добавления новой меты");
    EXPECT_EQ(row(0), sockets({{"topaz", kTopazMeta}}));
    EXPECT_TRUE(row(1).empty());

    // Shown through the main screen, and the caller still refreshes.
    EXPECT_TRUE(insertPendingMeta(helmet, pending, kRubyMeta));
    // One alert is expected although two place() calls have already met occupied sockets.
    // placePendingMeta only returns the text, and insertPendingMeta is the one that shows it.
    EXPECT_EQ(alerts, (std::vector<std::string>{
                          "Внимание|Гнездо \"Рубин\" занято, очистите гнездо для добавления новой меты"}));

    // A socket code without a record: occupied without an alert.
    putMeta(kPlainRuby, "Мета", "opal", 1, {});
    // The alert text needs the socket's title, and "opal" has none to offer. The outcome stays
    // Occupied and the caller is still told to refresh; just the alert is dropped.
    const ItemData opal = enchanted("h", kHelmet, sockets({{"opal", kGreatRuby}}), {});
    alerts.clear();
    r = place(opal, kPlainRuby);
    EXPECT_EQ(r.outcome, MetaInsertion::Outcome::Occupied);
    EXPECT_TRUE(r.alertText.empty());
    EXPECT_TRUE(insertPendingMeta(opal, pending, kPlainRuby));
    EXPECT_TRUE(alerts.empty());
}

// The ruby stands at 0 both on the helmet and in the pending record, and neither zero may block
// the placement. The topaz next to it must survive, so the meta is written into the existing map
// and does not replace it.
TEST_F(SocketRulesTest, APendingEntryBackAtZeroIsFreeAndUnknownMetasChangeNothing) {
    const ItemData helmet = enchanted("h", kHelmet, sockets({{"ruby", 0}}), {});
    pending = pendingOf(sockets({{"ruby", 0}, {"topaz", kTopazMeta}}), {});
    const MetaInsertion r = place(helmet, kRubyMeta);
    EXPECT_EQ(r.row, 1);
    EXPECT_EQ(row(0), sockets({{"ruby", kRubyMeta}, {"topaz", kTopazMeta}}));

    // The double-hand choice reads 0 in row 1's pending set as free too.
    pending = pendingOf(sockets({{"ruby", 0}}), {});
    // If the mere presence of the ruby key counted as taken, this meta would land in row 2.
    EXPECT_EQ(place(enchanted("s", kTwoHanded, {}, {}), kRubyMeta).row, 1);

    // An unknown template or a template without a socket: nothing, no refresh.
    const PropertyBag before = pending;
    putTemplate(kPlainRuby, {{"title", "Не мета"}, {"kindId", 11}});
    // The first id now has a template without a socket and 999 has no template at all. The unary
    // plus turns the constant into a plain int, so both list elements are of type int.
    for (int id : {+kPlainRuby, 999}) {
        SCOPED_TRACE(id);
        const MetaInsertion none = place(helmet, id);
        EXPECT_EQ(none.outcome, MetaInsertion::Outcome::Ignored);
        EXPECT_FALSE(none.needsRefresh());
        EXPECT_EQ(row(0), socketMapOf(before, 0));
        EXPECT_FALSE(insertPendingMeta(helmet, pending, id));
    }
    EXPECT_TRUE(alerts.empty());
}

// Two tests apply to each attribute: the player's value must be above zero and must reach the
// minimum. Wisdom 0 against a minimum of 0 passes the second but fails the first, and a missing
// attribute fails in the same way. One failure is enough: luck 3 meets 2, yet strength 10 misses
// 12.
TEST_F(SocketRulesTest, RequirementsNeedEveryAttributeAboveZeroAndAtItsMinimum) {
    user()->getData().m_attrs = {{"strength", 10}, {"wisdom", 0}, {"luck", 3}};
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> requirements;
        bool met;
    } cases[] = {
        {"empty map", {}, true},
        {"at the minimum", {{"strength", 10}}, true},
        {"below the minimum", {{"strength", 11}}, false},
        {"minimum 0 on an attribute of 0", {{"wisdom", 0}}, false},
        {"an attribute the player lacks", {{"agility", 0}}, false},
        {"one of two fails", {{"luck", 2}, {"strength", 12}}, false},
        {"both met", {{"luck", 2}, {"strength", 9}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AmfMap<int> map;
        for (const auto& r : c.requirements) map[r.first] = r.second;
        EXPECT_EQ(areMetaRequirementsMet(map), c.met);
    }
    // A meta without requirements is active; the topaz needs strength 10.
    EXPECT_TRUE(areMetaRequirementsMet(*world->getItemTpl(kRubyMeta)));
    EXPECT_TRUE(areMetaRequirementsMet(*world->getItemTpl(kTopazMeta)));
    // The same template gives the opposite answer after this change, so the player's attributes
    // must be read anew on each call.
    user()->getData().m_attrs["strength"] = 9;
    EXPECT_FALSE(areMetaRequirementsMet(*world->getItemTpl(kTopazMeta)));
}

TEST_F(SocketRulesTest, TheRequirementsBoxReadsFromTheRedHeadingDown) {
    auto box = make<GUIRequirementsPanel>(300);
    EXPECT_EQ(box->getWidth(), 300);
    ASSERT_EQ(box->getChildCount(), 5);
    // Children from the top of the vertical stack (the last in the list is the highest).
    std::vector<std::string> texts;
    // Starts higher than any child can lie, so the first comparison passes and the later ones
    // demand strictly falling positions.
    int previousBottom = 1 << 30;
    for (int i = box->getChildCount() - 1; i >= 0; --i) {
        auto child = box->getChildAt(i);
        EXPECT_LT(child->getBottom(), previousBottom);
        previousBottom = child->getBottom();
        if (auto* label = dynamic_cast<GUILabel*>(child.get())) {
            texts.push_back(label->getStoredText());
            EXPECT_EQ(label->getWidth() <= box->getInnerWidth(), true);
        } else {
            // The only child that is not a label is the separator under the heading. It is entered
            // as "-" so that its place in the order is checked along with the texts.
            EXPECT_EQ(child->getHeight(), S(4.f));
            texts.push_back("-");
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Требования для использования мет:", "-",
                                                "1. Мета должна соответствовать гнезду на предмете",
                                                "2. Мета должна быть такого же класса, как и предмет",
                                                "3. Уровень меты не должен быть выше уровня предмета"}));
    auto* heading = dynamic_cast<GUILabel*>(box->getChildAt(4).get());
    ASSERT_TRUE(heading);
    // The red darkened in its hue to read on the enchant window's face.
    EXPECT_EQ(rgb(heading->getColor()), rgb(Gui::readableOn(Gui::getNamedColor("red"), cocos2d::ccColor3B{210, 190, 150})));
    // Keeps the check above meaningful: if readableOn returned its colour unchanged, plain red
    // would satisfy that one.
    EXPECT_NE(rgb(heading->getColor()), rgb(Gui::getNamedColor("red")));
    auto* rule = dynamic_cast<GUILabel*>(box->getChildAt(0).get());
    ASSERT_TRUE(rule);
    EXPECT_EQ(rgb(rule->getColor()), rgb(Gui::getNamedColor("standart")));
}

}  // namespace
