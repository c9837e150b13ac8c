#pragma once
// The item cell: the cell bound to an item record of the player's bag, whose clicks go to the main
// screen; its actions and menu use the item in and out of a fight. Main thread only.

#include <memory>
#include <string>

#include "modules/item_cells/GUIGameCell.h"
#include "modules/inventory/GUIItemInfoState.h"
#include "records/ItemRecords.h"

class GUICellButton;
class GUILabel;
class GUISprite;
class ItemTpl;

class GUIItemCell : public GUIGameCell {
public:
    GUIItemCell(const std::string& backgroundPath, const std::string& source, const std::string& overlayPath);
    ~GUIItemCell() override;

    static std::shared_ptr<GUIItemCell> create(const std::string& backgroundPath, const std::string& source,
                                               const std::string& overlayPath);

    bool runAction(GUICellButton& button) override;
    void showActions() override;
    void showItemInfo() override;
    void setSource(const std::string& place) override;
    /// Uses the item in the fight when it can be, else opens its information.
    void activate() override;

    bool setItemData(const ItemData& item, int count, float loadDelay);
    bool assignItem(const ItemData& item, float loadDelay);
    bool showBagItem(int itemTplId, const std::string& tag, float loadDelay);
    bool showBagItemRequired(int itemTplId, int required, const std::string& place, float loadDelay);
    ItemData& getItemData() { return m_item; }
    const ItemData& getItemData() const { return m_item; }
    std::string& getTag() { return m_tag; }
    void setRequiredCount(int n) { m_requiredCount = n; }
    int getRequiredCount() const { return m_requiredCount; }
    bool isCountSufficient() const { return getCount() >= m_requiredCount; }
    void updateRequiredOverlay();
    std::shared_ptr<GUILabel> createCountLabel();
    void setLevelOverride(int level) { m_levelOverride = level; }
    /// The level override when set, else the player's level.
    int getLevel() const;
    void setCheckState(int state);
    void showCheck(bool on);
    void showCheckBox(bool on);
    void setRewardIcon(int sign);

    /// Whether a use during the fight makes sense now (asked by the menu and by activate).
    bool canUseInFight() const;
    /// Uses the item during a fight; true when a use was started.
    bool useInFight();
    /// Uses the item outside a fight ("useItem"; the panels' items are used from the bag).
    void useOutOfFight();

    std::shared_ptr<GUISprite> getCheckSprite() const { return m_checkSprite; }
    std::shared_ptr<GUISprite> getCheckBoxSprite() const { return m_checkBoxSprite; }
    std::shared_ptr<GUISprite> getRewardIcon() const { return m_rewardIcon; }

private:
    /// The parameters of the item information this cell opens.
    EventParams itemInfoParams() const;
    /// The action steps of runAction.
    void moveToBelt(bool moroksBelt);
    void moveToBag();
    void showBestItems();
    void toggleAutoUse();
    void openItemInfo(GUIItemInfoState state);
    /// Whether the menu offers "buy": the place's condition, then the player's affordable pack
    /// offer or the cell's own offer through the store filter.
    bool buyTest(const ItemTpl& tpl, bool own) const;
    /// Writes the item's stones into the enchant badges.
    void applyEnchantStones();
    /// "itemData" in the tooltip parameters, actions dirty, showActions.
    void afterItemChange();
    std::shared_ptr<GUISprite> makeNodeSprite(const std::string& path, float z);

    int m_requiredCount = -1;
    ItemData m_item;
    std::shared_ptr<GUISprite> m_checkSprite;
    std::shared_ptr<GUISprite> m_checkBoxSprite;
    std::shared_ptr<GUISprite> m_rewardIcon;
    std::string m_tag;
    int m_levelOverride = -1;
};
