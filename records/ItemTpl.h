#pragma once
// Item templates of "itemTpls" and the enchant slot groups of "enchantSlotGroups" (field bags).

#include <string>
#include <vector>

#include "records/FieldReaders.h"

struct Npc;

/// The 74 fields of an item template, read by index (0 "id", 1 "title", ... 73
/// "dragonformActionPoints"; the list is in ItemTpl.cpp).
struct ItemTplBase : records::BagRecord {
    enum : std::uint8_t {
        kId = 0,
        kTitle = 1,
        kKindId = 15,
        kLevel = 16,
        kMaxDurability = 17,
        kQuality = 25,
        kSkills = 27,
        kSpellAnim = 28,
        kSpellTargetType = 35,
        kSpellView1Desktop = 36,
        kSpellView2Desktop = 37,
        kSpellView3Desktop = 38,
        kTradable = 41,
        kSlotId = 46,
        kTrend = 47,
        kMountGroupId = 51,
        kEnchantSlotGroupId = 53,
        kEnchantSlot = 54,
        kEnchantTrendMask = 55,
        kOppSpellAnim = 62,
        kPackItemTplId = 63,
    };
    /// Empties the bag and reads every field from one AMF element.
    static void readFromAmf(PropertyBag& bag, const core::Amf& source);
    static records::FieldList fieldList();
};

/// An item template: the field bag and the two spell animations split from "spellAnim"
/// ("<source>/<view>#<source>[:<delay ms>]/<view>").
class ItemTpl : public ItemTplBase {
public:
    ItemTpl() = default;
    explicit ItemTpl(const core::Amf& source);

    const std::string& getSpellAnim1() const { return m_spellAnim1; }
    void setSpellAnim1(const std::string& value) { m_spellAnim1 = value; }
    const std::string& getSpellAnim1Source() const { return m_spellAnim1Source; }
    void setSpellAnim1Source(const std::string& value) { m_spellAnim1Source = value; }
    const std::string& getSpellAnim1View() const { return m_spellAnim1View; }
    void setSpellAnim1View(const std::string& value) { m_spellAnim1View = value; }
    const std::string& getSpellAnim2() const { return m_spellAnim2; }
    void setSpellAnim2(const std::string& value) { m_spellAnim2 = value; }
    const std::string& getSpellAnim2Source() const { return m_spellAnim2Source; }
    void setSpellAnim2Source(const std::string& value) { m_spellAnim2Source = value; }
    const std::string& getSpellAnim2View() const { return m_spellAnim2View; }
    void setSpellAnim2View(const std::string& value) { m_spellAnim2View = value; }
    float getSpellAnim2Delay() const { return m_spellAnim2Delay; }
    void setSpellAnim2Delay(float value) { m_spellAnim2Delay = value; }

    /// A view name after substitution: "spellView1".."spellView3" (exact) become the fields
    /// "spellView1Desktop".."spellView3Desktop" ("" when absent); other names stay.
    std::string substituteView(const std::string& view) const;

    /// The sum of the "skills" values in key order; 0 when there are none.
    double getSkillsTotal() const;
    /// "spellTargetType" is the fight constant "spellTargetType" "opp" or "self".
    bool targetsOppOrSelf() const;
    /// The NPCs that sell the item or its pack template, one entry per offer in offer order;
    /// none for a quest item kind ("settings" "questItemId"). requireShop leaves out NPCs
    /// without a "shopDescr" (never the global store); excludeGlobalStore leaves the global
    /// store out.
    std::vector<const Npc*> findSellingNpcs(bool requireShop, bool excludeGlobalStore) const;

private:
    void splitSpellAnim();

    std::string m_spellAnim1;
    std::string m_spellAnim1Source;
    std::string m_spellAnim1View;
    std::string m_spellAnim2;
    std::string m_spellAnim2Source;
    std::string m_spellAnim2View;
    float m_spellAnim2Delay = 0.0f;
};

/// A group of enchant slots: 0 "id" int, 1 "title" string, 2 "slots" AmfLongMap<string>.
struct EnchantSlotGroup : records::BagRecord {
    enum : std::uint8_t { kId = 0, kTitle = 1, kSlots = 2 };
    EnchantSlotGroup() = default;
    explicit EnchantSlotGroup(const core::Amf& source);
    static records::FieldList fieldList();
    /// One of the group's slots is exactly `slot`.
    bool hasSlot(const std::string& slot) const;
};
