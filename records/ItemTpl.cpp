// Item templates: the field list, the spell animation split, the skills total; the enchant slot
// groups; the plain records that classify items.
#include "records/ItemTpl.h"

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "records/ItemClassRecords.h"

namespace {

using namespace records;

// The index is the storage key in the bag and the reader fixes the stored type, so both must agree
// with the code that looks the field up: getSkillsTotal() casts "skills" to AmfMap<double>, for
// example. The three spellView rows must keep consecutive indices, because substituteView() steps
// through them from the first. The table must stay static, as readFields() keeps its sorted order
// by address.
const FieldSpec kItemTplFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "noParty", readBool},
    {3, "noAssault", readBool},
    {4, "noTeleport", readBool},
    {5, "maxCharge", readInt},
    {6, "autoUseGroupId", readInt},
    {7, "denyDrop", readBool},
    {8, "description", readString},
    {9, "dropPrice", readInt},
    {10, "durability", readInt},
    {11, "fightUsable", readBool},
    {12, "haveSpell", readBool},
    {13, "hidePrice", readBool},
    {14, "spellDragon", readBool},
    {15, "kindId", readInt},
    {16, "level", readInt},
    {17, "maxDurability", readInt},
    {18, "maxLevel", readInt},
    {19, "morok", readBool},
    {20, "noWeight", readBool},
    {21, "picture", readString},
    {22, "wPicture", readString},
    {23, "pictureSpell", readString},
    {24, "price", readInt},
    {25, "quality", readInt},
    {26, "realPrice", readInt},
    {27, "skills", readDoubleMap},
    {28, "spellAnim", readString},
    {29, "spellChargable", readInt},
    {30, "spellDmgType", readInt},
    {31, "spellGroup", readIntLongMap},
    {32, "spellManaCost", readInt},
    {33, "spellMergeOnly", readBool},
    {34, "spellRestrict", readExpression},
    {35, "spellTargetType", readInt},
    {36, "spellView1Desktop", readString},
    {37, "spellView2Desktop", readString},
    {38, "spellView3Desktop", readString},
    {39, "stacked", readBool},
    {40, "toBelt", readBool},
    {41, "tradable", readBool},
    {42, "usable", readBool},
    {43, "validity", readDouble},
    {44, "weaponType", readInt},
    {45, "weight", readInt},
    {46, "slotId", readInt},
    {47, "trend", readInt},
    {48, "recomendedTrend", readInt},
    {49, "pureTrend", readBool},
    {50, "mountId", readInt},
    {51, "mountGroupId", readInt},
    {52, "canDestruct", readBool},
    {53, "enchantSlotGroupId", readInt},
    {54, "enchantSlot", readString},
    {55, "enchantTrendMask", readInt},
    {56, "enchantAttrRequirements", readIntMap},
    {57, "effectDescription", readString},
    {58, "pack", readString},
    {59, "fPack", readString},
    {60, "packMobile", readString},
    {61, "fPackMobile", readString},
    {62, "oppSpellAnim", readString},
    {63, "packItemTplId", readInt},
    {64, "uniqueItem", readBool},
    {65, "repairCost", readInt},
    {66, "helmHair", readBool},
    {67, "spellFinishTurn", readBool},
    {68, "spells", readIntLongMap},
    {69, "buffGroupId", readInt},
    {70, "hideBag", readBool},
    {71, "coclanHelp", readBool},
    {72, "condAuction", readExpression},
    {73, "dragonformActionPoints", readInt},
};

// hasSlot() casts "slots" to AmfLongMap<std::string>, so changing that row's reader means changing
// the cast as well.
const FieldSpec kEnchantSlotGroupFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "slots", readStringLongMap},
};

}  // namespace

// The bag is cleared first because readers keep a value that is already stored: without it, a bag
// used before would hold on to its old fields, including those the new source lacks.
void ItemTplBase::readFromAmf(PropertyBag& bag, const core::Amf& source) {
    bag.clear();
    readFields(bag, source, kItemTplFields);
}

// Hands out the same table that readFromAmf() uses, so a lookup by AMF key finds the index under
// which the value was stored.
records::FieldList ItemTplBase::fieldList() {
    return makeFieldList(kItemTplFields);
}

const ItemTpl::SpellAnims ItemTpl::kNoSpellAnims;

// The order matters: the split takes the animation text and the view names from the bag, which
// must be filled by then.
ItemTpl::ItemTpl(const core::Amf& source) {
    readFromAmf(m_fields, source);
    splitSpellAnim();
}

// The animation parts are held by a unique_ptr, so a copy gets its own block rather than sharing
// one; a template without parts gives a copy without them.
ItemTpl::ItemTpl(const ItemTpl& other)
    : ItemTplBase(other),
      m_spellAnims(other.m_spellAnims ? std::make_unique<SpellAnims>(*other.m_spellAnims) : nullptr) {}

ItemTpl& ItemTpl::operator=(const ItemTpl& other) {
    if (this != &other) {
        // The copy is made before anything in this object changes, so a failed allocation leaves
        // the template as it was.
        std::unique_ptr<SpellAnims> anims =
            other.m_spellAnims ? std::make_unique<SpellAnims>(*other.m_spellAnims) : nullptr;
        ItemTplBase::operator=(other);
        // Frees the block held before; when the other template has none, this one ends up with
        // none too.
        m_spellAnims = std::move(anims);
    }
    return *this;
}

// Creates the block on first use, so templates without animation text carry just a null pointer.
ItemTpl::SpellAnims& ItemTpl::spellAnimsToSet() {
    if (!m_spellAnims) m_spellAnims = std::make_unique<SpellAnims>();
    return *m_spellAnims;
}

// Replaces a placeholder by the text of the matching field: "spellView2" matches at i = 1 and
// gives the field at kSpellView1Desktop + 1, "spellView2Desktop". The match is exact, and any
// other name comes back unchanged.
std::string ItemTpl::substituteView(const std::string& view) const {
    static const char* const kViews[] = {"spellView1", "spellView2", "spellView3"};
    for (std::uint8_t i = 0; i < 3; ++i)
        if (view == kViews[i]) return m_fields.getString(static_cast<std::uint8_t>(kSpellView1Desktop + i));
    return view;
}

// Splits text of the form source/view#source:delay/view. For "a/spellView1#b:1500/c" the first
// animation gets source "a" and the view named by the "spellView1Desktop" field; the second gets
// source "b", view "c" and its delay from 1500. Parts beyond the second '#' section or the second
// '/' piece are ignored.
void ItemTpl::splitSpellAnim() {
    const std::string& text = m_fields.getString(kSpellAnim);
    // Leaving before spellAnimsToSet() keeps the pointer null for templates without animation
    // text.
    if (text.empty()) return;
    SpellAnims& anims = spellAnimsToSet();
    const std::vector<std::string> parts = Utils::split(text, '#');
    if (!parts.empty()) {
        anims.anim1 = parts[0];
        const std::vector<std::string> pieces = Utils::split(anims.anim1, '/');
        if (!pieces.empty()) anims.anim1Source = pieces[0];
        // Without a '/' there is no second piece, and the view keeps its default.
        if (pieces.size() >= 2) anims.anim1View = substituteView(pieces[1]);
    }
    if (parts.size() >= 2) {
        anims.anim2 = parts[1];
        const std::vector<std::string> pieces = Utils::split(anims.anim2, '/');
        if (!pieces.empty()) {
            // The whole piece is the source unless a ':' splits it below; in that case the delay
            // suffix is cut off.
            anims.anim2Source = pieces[0];
            const std::vector<std::string> timed = Utils::split(pieces[0], ':');
            if (timed.size() >= 2) {
                anims.anim2Source = timed[0];
                // The delay is scaled down by 1000, so a converted value of 1500 is stored as 1.5.
                // atof yields 0 for text that does not start with a number, rather than failing.
                anims.anim2Delay = static_cast<float>(Utils::serverDouble(std::atof(timed[1].c_str())) / 1000.0);
            }
            if (pieces.size() >= 2) anims.anim2View = substituteView(pieces[1]);
        }
    }
}

// Adds up the values and ignores the skill names: 1.5, 2 and -0.5 give 3. A missing field and an
// empty map both give 0.
double ItemTpl::getSkillsTotal() const {
    auto it = m_fields.find(kSkills);
    if (it == m_fields.end()) return 0.0;
    double total = 0.0;
    // The cast must name the exact type that the "skills" reader stores.
    for (const auto& skill : core::fieldCast<const AmfMap<double>&>(it->second)) total += skill.second;
    return total;
}

// No clear is needed here, unlike in readFromAmf(), since the bag of an object under construction
// is still empty.
EnchantSlotGroup::EnchantSlotGroup(const core::Amf& source) {
    readFields(m_fields, source, kEnchantSlotGroupFields);
}

records::FieldList EnchantSlotGroup::fieldList() {
    return makeFieldList(kEnchantSlotGroupFields);
}

// Searches the map's values, not its keys, one by one with an exact comparison. A group without
// the "slots" field has no slot at all.
bool EnchantSlotGroup::hasSlot(const std::string& slot) const {
    auto it = m_fields.find(kSlots);
    if (it == m_fields.end()) return false;
    for (const auto& entry : core::fieldCast<const AmfLongMap<std::string>&>(it->second))
        if (entry.second == slot) return true;
    return false;
}

// Classifying records: members read in the listed order.

ItemCategory::ItemCategory(const core::Amf& s)
    : m_id(s.get("id").toInt()),
      m_title(s.get("title").toString()),
      m_bigPicture(s.get("bigPicture").toString()) {}

// Initialisers run in the order the members are declared in the class, so reordering the
// declarations would change the order of reading, whatever this list says.
ItemType::ItemType(const core::Amf& s)
    : m_id(s.get("id").toInt()),
      m_order(s.get("order").toInt()),
      m_title(s.get("title").toString()),
      m_bigPicture(s.get("bigPicture").toString()) {}

ItemSubType::ItemSubType(const core::Amf& s)
    : m_id(s.get("id").toInt()),
      m_order(s.get("order").toInt()),
      m_typeId(s.get("typeId").toInt()),
      m_title(s.get("title").toString()),
      m_bigPicture(s.get("bigPicture").toString()) {}

Part::Part(const core::Amf& s)
    : m_id(s.get("id").toInt()),
      m_code(s.get("code").toInt()),
      m_above(s.get("above").toBool()),
      m_pair(s.get("pair").toBool()),
      m_replacement(s.get("replacement").toBool()) {}

// The colour members go to the parser as AMF values, while the other members are converted here.
Quality::Quality(const core::Amf& s)
    : m_id(s.get("id").toInt()),
      m_title(s.get("title").toString()),
      m_code(s.get("code").toInt()),
      m_color(Utils::parseAmfColor(s.get("color"))),
      m_repRankColor(Utils::parseAmfColor(s.get("repRankColor"))) {}

// The rate is read as a double to keep its fraction; toInt() would lose it.
RepairType::RepairType(const core::Amf& s)
    : m_costRate(s.get("costRate").toServerDouble()),
      m_id(s.get("id").toInt()),
      m_itemDmg(s.get("itemDmg").toInt()),
      m_title(s.get("title").toString()),
      m_type(s.get("type").toInt()) {}

Slot::Slot(const core::Amf& s)
    : m_id(s.get("id").toInt()),
      m_mask(s.get("mask").toInt()),
      m_dragonMask(s.get("dragonMask").toInt()),
      m_mountMask(s.get("mountMask").toInt()),
      m_shipMask(s.get("shipMask").toInt()),
      m_dragonFormMask(s.get("dragonFormMask").toInt()) {
    // "order" is read before "parts".
    m_order = s.get("order").toInt();
    // Assigned in the body because m_parts is declared before m_order: in the initialiser list it
    // would be read first, regardless of the written order.
    m_parts = s.get("parts").toInt();
    m_title = s.get("title").toString();
    m_emptyDescr = s.get("emptyDescr").toString();
    m_picture = s.get("picture").toString();
}
