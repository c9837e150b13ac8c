// Item templates (the 74 fields, the spell animation split, the skills total), enchant slot
// groups, the classifying records and the place edits of an item.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "core/expr/ExpressionTree.h"
#include "records/ItemClassRecords.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "tests/support/AmfTestHelpers.h"

namespace qm::test {
namespace {

using core::Amf;

// Checks item templates field by field, then the split of the animation text, the classifying
// records and the places of an item. One table drives both sides of the field test: inputOf
// derives a value from a row's index and kind, the template is built from these values, and
// expectStored derives the same value again and looks for it in the property bag. The switches in
// the two helpers therefore have to be changed together. The remaining tests build small AMF
// objects and compare getters with literal results.
enum class Kind { Int, Bool, String, Double, DoubleMap, IntMap, IntLongMap, Expression };

// A row ties the AMF member name to its index in the property bag and to the type it is stored as.
// The kind picks both the value sent and the type used to read it back.
struct TplRow {
    int index;
    const char* key;
    Kind kind;
};

// Every field of an item template, in index order.
const TplRow kTplRows[] = {
    {0, "id", Kind::Int},
    {1, "title", Kind::String},
    {2, "noParty", Kind::Bool},
    {3, "noAssault", Kind::Bool},
    {4, "noTeleport", Kind::Bool},
    {5, "maxCharge", Kind::Int},
    {6, "autoUseGroupId", Kind::Int},
    {7, "denyDrop", Kind::Bool},
    {8, "description", Kind::String},
    {9, "dropPrice", Kind::Int},
    {10, "durability", Kind::Int},
    {11, "fightUsable", Kind::Bool},
    {12, "haveSpell", Kind::Bool},
    {13, "hidePrice", Kind::Bool},
    {14, "spellDragon", Kind::Bool},
    {15, "kindId", Kind::Int},
    {16, "level", Kind::Int},
    {17, "maxDurability", Kind::Int},
    {18, "maxLevel", Kind::Int},
    {19, "morok", Kind::Bool},
    {20, "noWeight", Kind::Bool},
    {21, "picture", Kind::String},
    {22, "wPicture", Kind::String},
    {23, "pictureSpell", Kind::String},
    {24, "price", Kind::Int},
    {25, "quality", Kind::Int},
    {26, "realPrice", Kind::Int},
    {27, "skills", Kind::DoubleMap},
    {28, "spellAnim", Kind::String},
    {29, "spellChargable", Kind::Int},
    {30, "spellDmgType", Kind::Int},
    {31, "spellGroup", Kind::IntLongMap},
    {32, "spellManaCost", Kind::Int},
    {33, "spellMergeOnly", Kind::Bool},
    {34, "spellRestrict", Kind::Expression},
    {35, "spellTargetType", Kind::Int},
    {36, "spellView1Desktop", Kind::String},
    {37, "spellView2Desktop", Kind::String},
    {38, "spellView3Desktop", Kind::String},
    {39, "stacked", Kind::Bool},
    {40, "toBelt", Kind::Bool},
    {41, "tradable", Kind::Bool},
    {42, "usable", Kind::Bool},
    {43, "validity", Kind::Double},
    {44, "weaponType", Kind::Int},
    {45, "weight", Kind::Int},
    {46, "slotId", Kind::Int},
    {47, "trend", Kind::Int},
    {48, "recomendedTrend", Kind::Int},
    {49, "pureTrend", Kind::Bool},
    {50, "mountId", Kind::Int},
    {51, "mountGroupId", Kind::Int},
    {52, "canDestruct", Kind::Bool},
    {53, "enchantSlotGroupId", Kind::Int},
    {54, "enchantSlot", Kind::String},
    {55, "enchantTrendMask", Kind::Int},
    {56, "enchantAttrRequirements", Kind::IntMap},
    {57, "effectDescription", Kind::String},
    {58, "pack", Kind::String},
    {59, "fPack", Kind::String},
    {60, "packMobile", Kind::String},
    {61, "fPackMobile", Kind::String},
    {62, "oppSpellAnim", Kind::String},
    {63, "packItemTplId", Kind::Int},
    {64, "uniqueItem", Kind::Bool},
    {65, "repairCost", Kind::Int},
    {66, "helmHair", Kind::Bool},
    {67, "spellFinishTurn", Kind::Bool},
    {68, "spells", Kind::IntLongMap},
    {69, "buffGroupId", Kind::Int},
    {70, "hideBag", Kind::Bool},
    {71, "coclanHelp", Kind::Bool},
    {72, "condAuction", Kind::Expression},
    {73, "dragonformActionPoints", Kind::Int},
};

// A value that tells the row apart from its neighbours: numbers and texts carry the index.
Amf inputOf(const TplRow& row) {
    // Row 5 (Int) gives 1005, row 1 (String) gives "s1" and row 27 (DoubleMap) gives a map with
    // "k27" set to 27.25.
    const int i = row.index;
    switch (row.kind) {
        case Kind::Int:
            return Amf(1000 + i);
        case Kind::Bool:
            // A flag holds one bit, so it follows the parity of the index: it differs between
            // adjacent rows, while rows 2 and 4 both send true.
            return Amf(i % 2 == 0);
        case Kind::String:
            return Amf("s" + std::to_string(i));
        case Kind::Double:
            return Amf(i + 0.5);
        case Kind::DoubleMap:
            return object({{"k" + std::to_string(i), Amf(i + 0.25)}});
        case Kind::IntMap:
            return object({{"k" + std::to_string(i), Amf(i)}});
        case Kind::IntLongMap:
            // The key is the index written as text, since object keys are texts. AmfLongMap turns
            // it back into a number, which is why expectStored looks it up with the plain index.
            return object({{std::to_string(i), Amf(i)}});
        case Kind::Expression:
            return Amf("1");
    }
    // Reached only by a value that matches no case. With no default label in the switch, compilers
    // can warn when a new kind lacks its case.
    return Amf();
}

void expectStored(const PropertyBag& bag, const TplRow& row) {
    // The same checks run for 74 rows, so each failure needs the index and key to be traced to its
    // field.
    SCOPED_TRACE(std::to_string(row.index) + " \"" + row.key + "\"");
    const int i = row.index;
    // The rows run from 0 to 73, so narrowing the index to one byte loses nothing.
    const auto index = static_cast<std::uint8_t>(i);
    // A failed ASSERT returns from this helper alone: the typed read below is skipped for the
    // absent field, and the caller's loop goes on with the next row.
    ASSERT_EQ(bag.count(index), 1u);
    switch (row.kind) {
        case Kind::Int:
            EXPECT_EQ(bag.get<int>(index), 1000 + i);
            break;
        case Kind::Bool:
            EXPECT_EQ(bag.get<bool>(index), i % 2 == 0);
            break;
        case Kind::String:
            EXPECT_EQ(bag.get<std::string>(index), "s" + std::to_string(i));
            break;
        case Kind::Double:
            EXPECT_DOUBLE_EQ(bag.get<double>(index), i + 0.5);
            break;
        case Kind::DoubleMap:
            EXPECT_DOUBLE_EQ(bag.get<AmfMap<double>>(index).at("k" + std::to_string(i)), i + 0.25);
            break;
        case Kind::IntMap:
            EXPECT_EQ(bag.get<AmfMap<int>>(index).at("k" + std::to_string(i)), i);
            break;
        case Kind::IntLongMap:
            EXPECT_EQ(bag.get<AmfLongMap<int>>(index).at(i), i);
            break;
        case Kind::Expression:
            // No value is compared for an expression; the count check above and this typed read
            // are what the row gets.
            bag.get<ExpressionTree>(index);
            break;
    }
}

TEST(ItemTplFields, EachFieldHasItsIndexKindAndValue) {
    // Guards the table itself. A row that gets lost or added shows up here, before the bag size is
    // compared with the same number. Adding a field means changing both numbers.
    ASSERT_EQ(std::size(kTplRows), 74u);
    Amf element(core::AmfKind::Array);
    for (const TplRow& row : kTplRows) element[row.key] = inputOf(row);
    const ItemTpl tpl(element);
    // expectStored looks only at indices from the table, so an extra entry in the bag would be
    // noticed by this size alone.
    EXPECT_EQ(tpl.m_fields.size(), 74u);
    for (const TplRow& row : kTplRows) expectStored(tpl.m_fields, row);

    // The field list finds a field by key.
    const records::FieldSpec* title = records::findField(ItemTplBase::fieldList(), "title");
    // findField returns a pointer, and the assertion has to stop the test before a null one is
    // dereferenced.
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->index, 1);
}

TEST(ItemTplFields, MissingOrNullMembersLeaveFieldsAbsent) {
    // The title is sent as null and treated as not sent, so the bag holds one entry, the id, and
    // not two.
    const ItemTpl tpl(object({{"id", Amf(3)}, {"title", Amf(core::AmfKind::Null)}}));
    EXPECT_EQ(tpl.m_fields.size(), 1u);
    // Reading an absent text through getString gives an empty one, and absent skills add up to 0,
    // so these reads need no count check first.
    EXPECT_EQ(tpl.m_fields.getString(ItemTplBase::kTitle), "");
    EXPECT_DOUBLE_EQ(tpl.getSkillsTotal(), 0.0);
}

// "#" parts the two animations, "/" parts a source from its view, and ":" in the second source
// starts the delay. A view named spellView1, spellView2 or spellView3 is replaced by the text of
// the matching Desktop member.
TEST(ItemTplSpellAnim, SplitsSourcesViewsAndDelay) {
    struct Case {
        const char* spellAnim;              // nullptr: member missing
        std::vector<std::string> expected;  // anim1, source1, view1, anim2, source2, view2
        // A thousandth of the number after the colon: 1500 gives 1.5 and 250 gives 0.25. A text
        // such as "soon" gives 0.
        float delay;
    };
    // In the first row the left half has source "A" and view "spellView2", which becomes "fx"; the
    // right half has source "B", view "C" and delay 1.5, while getSpellAnim2 keeps "B:1500/C"
    // whole. Without a slash the source is the whole animation and the view stays empty. With
    // nothing after the colon the source keeps it ("hit:"), but with "soon" after it the source is
    // "hit". The lower-case "spellview1" is an ordinary view name, and text after a second "#" is
    // dropped.
    const Case cases[] = {
        {"A/spellView2#B:1500/C", {"A/spellView2", "A", "fx", "B:1500/C", "B", "C"}, 1.5f},
        {"cast", {"cast", "cast", "", "", "", ""}, 0.0f},
        {"a/b#hit:/x", {"a/b", "a", "b", "hit:/x", "hit:", "x"}, 0.0f},
        {"a/spellview1", {"a/spellview1", "a", "spellview1", "", "", ""}, 0.0f},
        {"a/spellView1", {"a/spellView1", "a", "", "", "", ""}, 0.0f},
        {"a#hit", {"a", "a", "", "hit", "hit", ""}, 0.0f},
        {"a#hit:soon/v", {"a", "a", "", "hit:soon/v", "hit", "v"}, 0.0f},
        {"a#b:250/spellView3#ignored", {"a", "a", "", "b:250/spellView3", "b", "v3"}, 0.25f},
        {"", {"", "", "", "", "", ""}, 0.0f},
        {nullptr, {"", "", "", "", "", ""}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spellAnim ? c.spellAnim : "(missing)");
        // spellView1Desktop is not sent, which is why "a/spellView1" ends with an empty view while
        // spellView3 turns into "v3".
        Amf element = object({{"spellView2Desktop", Amf("fx")}, {"spellView3Desktop", Amf("v3")}});
        // An empty text is still sent as a member and only nullptr leaves it out; both rows must
        // end with the same empty results.
        if (c.spellAnim) element["spellAnim"] = Amf(c.spellAnim);
        const ItemTpl tpl(element);
        // The getters are listed in the order of Case::expected, because the vectors are compared
        // as a whole.
        const std::vector<std::string> got = {tpl.getSpellAnim1(),       tpl.getSpellAnim1Source(),
                                              tpl.getSpellAnim1View(),   tpl.getSpellAnim2(),
                                              tpl.getSpellAnim2Source(), tpl.getSpellAnim2View()};
        EXPECT_EQ(got, c.expected);
        EXPECT_FLOAT_EQ(tpl.getSpellAnim2Delay(), c.delay);
    }
}

TEST(ItemTplSpellAnim, CopiesAndAssignmentsKeepAnimationsOfTheirOwn) {
    const auto animsOf = [](const ItemTpl& tpl) {
        return std::vector<std::string>{tpl.getSpellAnim1(),       tpl.getSpellAnim1Source(),
                                        tpl.getSpellAnim1View(),   tpl.getSpellAnim2(),
                                        tpl.getSpellAnim2Source(), tpl.getSpellAnim2View()};
    };
    const std::vector<std::string> split = {"a/b", "a", "b", "c:500/d", "c", "d"};
    const std::vector<std::string> none(6);
    // Held by pointer so that the source can be destroyed in the middle of the test while its
    // copies live on.
    auto original = std::make_unique<ItemTpl>(object({{"id", Amf(1)}, {"spellAnim", Amf("a/b#c:500/d")}}));
    ItemTpl copy(*original);
    ItemTpl assigned(object({{"id", Amf(2)}}));
    assigned = *original;
    ItemTpl cleared(*original);
    // The target already has animations and receives a template without them. Assignment must drop
    // the old ones, not just take over what the right side has.
    cleared = ItemTpl(object({{"id", Amf(3)}}));
    // The source is changed and then destroyed before the copies are read. A copy that shared its
    // animations with the source would show "changed" or read freed memory.
    original->setSpellAnim1("changed");
    original.reset();
    for (const ItemTpl* tpl : {&copy, &assigned}) {
        EXPECT_EQ(animsOf(*tpl), split);
        EXPECT_FLOAT_EQ(tpl->getSpellAnim2Delay(), 0.5f);
        EXPECT_EQ(tpl->m_fields.getInt(ItemTplBase::kId), 1);
    }
    EXPECT_EQ(animsOf(cleared), none);
    EXPECT_EQ(cleared.m_fields.getInt(ItemTplBase::kId), 3);

    // Setters give a template without animations its own; the shared empty ones stay empty.
    ItemTpl plain;
    // This template was built without animation text, so the setter has to create storage before
    // it can write. The view set here must survive the delay set next, and the first animation
    // must stay empty.
    plain.setSpellAnim2View("v");
    plain.setSpellAnim2Delay(0.75f);
    EXPECT_EQ(plain.getSpellAnim2View(), "v");
    EXPECT_EQ(plain.getSpellAnim1(), "");
    EXPECT_FLOAT_EQ(plain.getSpellAnim2Delay(), 0.75f);
    // New templates are read after the setters ran on another one; had those written into shared
    // defaults, "v" and 0.75 would appear here.
    EXPECT_EQ(ItemTpl().getSpellAnim2View(), "");
    EXPECT_FLOAT_EQ(ItemTpl().getSpellAnim2Delay(), 0.0f);
}

TEST(ItemTplQueries, SkillsTotalAndEnchantSlots) {
    const ItemTpl tpl(object({{"skills", object({{"str", Amf(1.5)}, {"agil", Amf(2.25)}})}}));
    // 1.5 + 2.25 = 3.75: the total runs over the values of the map, whatever their keys.
    EXPECT_DOUBLE_EQ(tpl.getSkillsTotal(), 3.75);

    const EnchantSlotGroup group(
        object({{"id", Amf(2)}, {"slots", Amf(std::vector<Amf>{Amf("ring"), Amf("neck")})}}));
    EXPECT_TRUE(group.hasSlot("ring"));
    EXPECT_TRUE(group.hasSlot("neck"));
    // Names match whole and by case: a prefix, a trailing blank or another capital is enough to
    // miss.
    EXPECT_FALSE(group.hasSlot("rin"));
    EXPECT_FALSE(group.hasSlot("ring "));
    EXPECT_FALSE(group.hasSlot("Ring"));
    EXPECT_FALSE(EnchantSlotGroup().hasSlot(""));
}

TEST(ItemClassRecords, ReadEveryMemberByItsKey) {
    const Quality quality(
        object({{"id", Amf(4)}, {"title", Amf("Эпическое")}, {"code", Amf("7")}, {"color", Amf("#FF8800")}}));
    EXPECT_EQ(quality.getId(), 4);
    EXPECT_EQ(quality.getTitle(), "Эпическое");
    EXPECT_EQ(quality.getCode(), 7);
    // The text "#FF8800" is read as a hexadecimal colour after the "#". The rank colour was not
    // sent and equals colour 0.
    EXPECT_EQ(quality.getColor(), HtmlColor(0xFF8800));
    EXPECT_EQ(quality.getRepRankColor(), HtmlColor(0));

    const Slot slot(object({{"id", Amf(1)},
                            {"mask", Amf(2)},
                            {"dragonMask", Amf(3)},
                            {"mountMask", Amf(4)},
                            {"shipMask", Amf(5)},
                            {"dragonFormMask", Amf(6)},
                            {"parts", Amf(7)},
                            {"order", Amf(8)},
                            {"title", Amf("t")},
                            {"emptyDescr", Amf("e")},
                            {"picture", Amf("p")}}));
    // Eight similar integers carry the values 1 to 8, so two members read from each other's keys
    // would change the vector.
    EXPECT_EQ(
        std::vector<int>({slot.getId(), slot.getMask(), slot.getDragonMask(), slot.getMountMask(),
                          slot.getShipMask(), slot.getDragonFormMask(), slot.getParts(), slot.getOrder()}),
        std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8}));
    // Joining the one-letter texts checks three members at once: "t", "e" and "p" give "tep", and
    // a swap gives another word.
    EXPECT_EQ(slot.getTitle() + slot.getEmptyDescr() + slot.getPicture(), "tep");

    const RepairType repair(object({{"costRate", Amf(0.5)},
                                    {"id", Amf(2)},
                                    {"itemDmg", Amf(3)},
                                    {"title", Amf("r")},
                                    {"type", Amf(4)}}));
    EXPECT_DOUBLE_EQ(repair.getCostRate(), 0.5);
    EXPECT_EQ(repair.getItemDmg(), 3);
    EXPECT_EQ(repair.getType(), 4);

    const ItemSubType sub(
        object({{"id", Amf(9)}, {"order", Amf(1)}, {"typeId", Amf(3)}, {"title", Amf("s")}}));
    EXPECT_EQ(sub.getTypeId(), 3);
    EXPECT_EQ(sub.getBigPicture(), "");
    const Part part(object({{"code", Amf(5)}, {"pair", Amf(1)}, {"replacement", Amf(core::AmfKind::Null)}}));
    EXPECT_EQ(part.getCode(), 5);
    EXPECT_TRUE(part.getPair());
    // One flag is not sent and the next is sent as null; both read as false.
    EXPECT_FALSE(part.getAbove());
    EXPECT_FALSE(part.getReplacement());
}

TEST(ItemPlaces, ReadFromTheSourceAndEdited) {
    // A place sent as text means one piece in that place: "bag" counts 1 and the place is not a
    // map.
    const ItemData single(object({{"id", Amf("i1")}, {"place", Amf("bag")}}));
    EXPECT_FALSE(single.getPlaceType().isMap());
    EXPECT_EQ(single.getPlace("bag"), 1);
    EXPECT_EQ(single.getPlaceName(), "bag");

    ItemData item(object({{"id", Amf("i2")}, {"place", object({{"bag", Amf(3)}, {"auction", Amf(2)}})}}));
    EXPECT_TRUE(item.getPlaceType().isMap());
    // "auction" is given although "bag" holds more, 3 against 2. The larger count does not decide;
    // "auction" comes first in key order.
    EXPECT_EQ(item.getPlaceName(), "auction");
    EXPECT_EQ(item.getPlace("chest"), 0);

    const ItemData empty(object({{"id", Amf("i3")}, {"place", object({{"bag", Amf(0)}})}}));
    EXPECT_TRUE(empty.getPlaceType().isMap());
    // The only place has count 0, and a place without pieces does not name the item's place.
    EXPECT_EQ(empty.getPlaceName(), "");

    const ItemData nowhere(object({{"id", Amf("i4")}}));
    // An item without the place member still counts one piece, filed under the empty name.
    EXPECT_EQ(nowhere.getPlace(""), 1);
    EXPECT_EQ(nowhere.getPlaceName(), "");

    ItemData noBag(object({{"id", Amf("i5")}, {"place", object({{"chest", Amf(1)}})}}));
    // Taking a piece from a place the item is not in must not create an entry, or a count of -1
    // would remain. Once setPlaceCount has stored 2, the same call leaves 1.
    noBag.addToPlace("bag", -1);
    EXPECT_EQ(noBag.getPlaceType().getPlaces().count("bag"), 0u);
    noBag.setPlaceCount("bag", 2);
    EXPECT_EQ(noBag.getPlace("bag"), 2);
    noBag.addToPlace("bag", -1);
    EXPECT_EQ(noBag.getPlace("bag"), 1);
    // "bag" and "chest" now hold one piece each, and "bag" is the first of the two in key order.
    EXPECT_EQ(noBag.getPlaceName(), "bag");

    // Without a world the template lookup finds nothing: "tradable" falls back to false.
    EXPECT_EQ(item.getItemTpl(), nullptr);
    EXPECT_FALSE(item.getTradable());
    // Set just before the reset, so that the false below shows the flag was really cleared.
    item.setCountAdjusted(true);
    item.reset();
    EXPECT_TRUE(item.isEmpty());
    EXPECT_FALSE(item.getCountAdjusted());
    EXPECT_TRUE(item.getPlaceType().getPlaces().empty());
    // The item was read with a map of places, so reset must also undo the map form and not merely
    // remove the entries.
    EXPECT_FALSE(item.getPlaceType().isMap());
}

}  // namespace
}  // namespace qm::test
