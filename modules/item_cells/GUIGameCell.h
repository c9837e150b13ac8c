#pragma once
// The game's cell of an item template: the toolkit's cell with what it reads from the world where
// it shows a template: a two-handed weapon (its second picture, a second row of enchant slots),
// the enchant slots of the template's enchant slot group, the global store's offer of the
// template, and the spell source type of its place. The game makes each cell of an item template
// as one or as a subclass (the item cell of the player's bag derives from it). Main thread only.

#include <memory>
#include <string>

#include "gui/cells/GUICell.h"
#include "records/NpcShopRecords.h"

class GUIGameCell : public GUICell {
public:
    GUIGameCell(const std::string& backgroundPath, const std::string& source, const std::string& overlayPath);
    ~GUIGameCell() override;

    static std::shared_ptr<GUIGameCell> create(const std::string& backgroundPath, const std::string& source,
                                               const std::string& overlayPath);

    /// Also finds whether the template is a two-handed weapon ("weaponType" "doubleHand" of the
    /// world's "enum" table), before the picture is chosen.
    bool setItemId(int itemTplId, float loadDelay) override;
    /// The main screen's card of the template ("place": the cell's source).
    void showItemInfo() override;
    /// The second belt and the second linked row share the first's names ("belt_", "linked_").
    std::string getNamePlace() const override;

    /// The spell source type of the cell's source in the world's "fightConst" group
    /// "spellSrcType"; 0 for a source without one.
    int getSpellSourceType() const;

    /// The offer the cell stands for; setItemId sets the global store's offer of the template
    /// that the player sees (real money preferred), or none, without its price.
    void setNpcItem(const NpcItem& offer, bool showPrice);
    NpcItem& getNpcItem() { return m_npcItem; }
    bool isShowNpcPrice() const { return m_showNpcPrice; }

    bool isTwoHanded() const { return m_isTwoHanded; }
    /// A two-handed weapon shows its "wPicture" instead of its "picture".
    void setUseWeaponPicture(bool use) { m_useWeaponPicture = use; }

    /// The badges of the enchant slots of the template's "enchantSlotGroups" group, in the rows
    /// listed by their "enchantSlots" order, lowest first (a slot without a record has order 0),
    /// equal ones in the group's order; the second row only for a two-handed weapon.
    void buildEnchantSlots();
    void setEnchantRowsVisible(bool visible);
    // Made on first need (a bag or store grid holds many cells that show none).
    std::shared_ptr<GUIFrame> getEnchantRowA();
    std::shared_ptr<GUIFrame> getEnchantRowB();

protected:
    const std::string& getTemplatePicture(const ItemTpl& tpl) const override;
    void buildTemplateParts() override { buildEnchantSlots(); }
    /// The global store's offer of the template.
    void completeTemplate(int itemTplId) override;
    void placeTemplateParts() override;
    const cocos2d::CCNode* getPartUnderCentreLabel() const override { return m_enchantColumn.get(); }

    void ensureEnchantRows();

    bool m_isTwoHanded = false;
    bool m_useWeaponPicture = false;
    NpcItem m_npcItem;
    bool m_showNpcPrice = false;
    std::shared_ptr<GUIFrame> m_enchantRowA;
    std::shared_ptr<GUIFrame> m_enchantRowB;
    std::shared_ptr<GUIFrame> m_enchantColumn;
    bool m_enchantRowsHidden = false;
};
