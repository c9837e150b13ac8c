#pragma once
// Item templates of "itemTpls" and the enchant slot groups of "enchantSlotGroups" (field bags).

#include <memory>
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
/// ("<source>/<view>#<source>[:<delay ms>]/<view>"), kept apart and made only for a template that
/// has them (most have none: the record stays small).
class ItemTpl : public ItemTplBase {
public:
    ItemTpl() = default;
    explicit ItemTpl(const core::Amf& source);
    ItemTpl(const ItemTpl& other);
    ItemTpl(ItemTpl&&) noexcept = default;
    ItemTpl& operator=(const ItemTpl& other);
    ItemTpl& operator=(ItemTpl&&) noexcept = default;
    ~ItemTpl() = default;

    const std::string& getSpellAnim1() const { return spellAnims().anim1; }
    void setSpellAnim1(const std::string& value) { spellAnimsToSet().anim1 = value; }
    const std::string& getSpellAnim1Source() const { return spellAnims().anim1Source; }
    void setSpellAnim1Source(const std::string& value) { spellAnimsToSet().anim1Source = value; }
    const std::string& getSpellAnim1View() const { return spellAnims().anim1View; }
    void setSpellAnim1View(const std::string& value) { spellAnimsToSet().anim1View = value; }
    const std::string& getSpellAnim2() const { return spellAnims().anim2; }
    void setSpellAnim2(const std::string& value) { spellAnimsToSet().anim2 = value; }
    const std::string& getSpellAnim2Source() const { return spellAnims().anim2Source; }
    void setSpellAnim2Source(const std::string& value) { spellAnimsToSet().anim2Source = value; }
    const std::string& getSpellAnim2View() const { return spellAnims().anim2View; }
    void setSpellAnim2View(const std::string& value) { spellAnimsToSet().anim2View = value; }
    float getSpellAnim2Delay() const { return spellAnims().anim2Delay; }
    void setSpellAnim2Delay(float value) { spellAnimsToSet().anim2Delay = value; }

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
    struct SpellAnims {
        std::string anim1;
        std::string anim1Source;
        std::string anim1View;
        std::string anim2;
        std::string anim2Source;
        std::string anim2View;
        float anim2Delay = 0.0f;
    };
    /// The template's spell animations, or the shared empty ones.
    const SpellAnims& spellAnims() const { return m_spellAnims ? *m_spellAnims : kNoSpellAnims; }
    /// The template's own spell animations, made empty when it has none yet.
    SpellAnims& spellAnimsToSet();
    void splitSpellAnim();

    static const SpellAnims kNoSpellAnims;
    std::unique_ptr<SpellAnims> m_spellAnims;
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
