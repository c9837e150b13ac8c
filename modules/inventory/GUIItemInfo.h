#pragma once
// The item card "itemInfoWindow": one item (an instance or a bare template, a store offer, an
// auction lot, a buff) with its picture, properties, bonuses compared with what the player wears,
// upgrades, texts, durability, charge, healing, the count section and the move section. The main
// screen makes one and fills it anew for every opening. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gui/GUIWindow2.h"
#include "modules/buffs/GUIBuffData.h"
#include "modules/inventory/GUIItemInfoState.h"
#include "records/AuctionRecords.h"
#include "records/ItemRecords.h"
#include "records/NpcShopRecords.h"
#include "user/GoalVO.h"

class GUIDurabilityWidget;
class GUIItemCount;
class GUILabel;
class GUILazySprite;
class GUIListPanel;
class GUIMoveItem;
class GUISeparator;

/// The belt place a bought item of the template goes into, or empty.
std::string getBeltPlaceForPurchase(int itemTplId);

class GUIItemInfo : public GUIWindow2 {
public:
    /// The group of an action button: one green main button first, the yellow list, one red
    /// extra button last.
    enum ButtonGroup : int { Main = 0, List = 1, Extra = 2 };
    /// One action button of the card (a plain value, copied into the registries).
    struct ButtonDesc {
        ButtonDesc() = default;
        ButtonDesc(std::string id, std::string caption, GUIItemInfo* target, int eventId, std::string icon,
                   int group)
            : id(std::move(id)),
              caption(std::move(caption)),
              target(target),
              eventId(eventId),
              icon(std::move(icon)),
              group(group) {}
        /// A check box: no target, event or icon; onToggle runs with the box's state after each toggle.
        ButtonDesc(std::string id, std::string caption, int group, bool initialState,
                   std::function<void(bool)> onToggle)
            : id(std::move(id)),
              caption(std::move(caption)),
              group(group),
              hasInitialState(true),
              initialState(initialState),
              onToggle(std::move(onToggle)) {}

        std::string id;
        std::string caption;
        GUIItemInfo* target = nullptr;
        int eventId = 0;
        std::string icon;
        int group = Main;
        bool hasInitialState = false;
        bool initialState = false;
        std::function<void(bool)> onToggle;
    };
    /// The buttons' event ids (several buttons share one where the action is the same).
    static constexpr int kAllToBagId = -205;       // "item_alltobag": the whole stack at its place to the bag
    static constexpr int kPickUpId = -198;         // "item_tobag" on the ground: into the bag
    static constexpr int kHealId = -183;           // "item_heal": heal another player's injury
    static constexpr int kForgetBeltId = -181;     // "item_tobag" of an empty belt entry
    static constexpr int kFromLinkedId = -180;     // "item_fromlinked"
    static constexpr int kToChatId = -176;         // "item_tochat": an item link into the chat input
    static constexpr int kBestUpgradeId = -153;    // "item_best" of an upgrade slot
    static constexpr int kBestItemId = -152;       // "item_best" of an equipment slot
    static constexpr int kCraftId = -147;          // "item_craft"
    static constexpr int kBuyFromSellerId = -144;  // "item_buy" of an item NPC stores offer
    static constexpr int kCollectionId = -142;     // "item_collection", and the healer's hint
    static constexpr int kAllToTradeId = -137;     // "item_alltotrade"
    static constexpr int kToTradeId = -136;        // "item_totrade"
    static constexpr int kAllFromHouseId = -127;   // "item_allfromhouse"
    static constexpr int kAllToHouseId = -126;     // "item_alltohouse"
    static constexpr int kFromHouseId = -125;      // "item_fromhouse"
    static constexpr int kToHouseId = -124;        // "item_tohouse"
    static constexpr int kEnchantId = -121;        // "item_enchant"
    static constexpr int kRemoveEnchantId = -120;  // "item_remove"
    static constexpr int kEnchantsId = -116;       // "item_enchants"
    static constexpr int kSearchId = -115;         // "item_search"
    static constexpr int kDustId = -111;           // "item_dust"
    static constexpr int kLotId = -103;            // "item_lot"
    static constexpr int kDropBuffId = -101;       // "item_dropbuff"
    static constexpr int kLikeId = -90;            // "item_like"
    static constexpr int kUnlikeId = -89;          // "item_unlike"
    static constexpr int kCancelId = -85;          // "item_cancel"
    static constexpr int kAllId = -84;             // "item_all": the count picker to its maximum
    static constexpr int kConfirmId = -83;         // "item_drop", "item_sell" confirmed, "item_buy" purchased
    static constexpr int kSellId = -82;            // "item_sell": the sell state
    static constexpr int kBuyId = -78;             // "item_buy" of a store: the buy state
    static constexpr int kUseId = -76;             // "item_use", "item_learn"
    static constexpr int kToMorokId = -69;         // "item_tomorok"
    static constexpr int kAutoOffId = -34;         // "item_autooff"
    static constexpr int kAutoOnId = -33;          // "item_autoon"
    static constexpr int kToLinkedId = -31;        // "item_tolinked"
    static constexpr int kRepairId = -28;          // "item_repair"
    static constexpr int kDropId = -27;            // "item_drop": the drop state
    static constexpr int kEquipId = -26;           // "item_equip"
    static constexpr int kToBeltId = -25;          // "item_tobelt"
    static constexpr int kToBagId = -24;           // "item_tobag" of a worn item, a belt stack, a ship's item
    /// The clan chest's confirmation (the main screen hands it back to the card).
    static constexpr int kClanChestConfirmTag = -132;

    GUIItemInfo();
    ~GUIItemInfo() override;

    void init() override;

    /// Reads the opening parameters, rebuilds in the requested state, centres and opens the card.
    void fill(const EventParams& params);
    /// Rebuilds every section for the state.
    void rebuild(GUIItemInfoState state);
    /// The action buttons of the state (the bar stays empty and closed until they are built).
    void rebuildButtons();
    /// Re-reads the item from the player's bag; closes the card when it is gone from its place.
    void refresh();
    /// Remembers the quest goal the card points at (flag 1: "findInBag").
    void showQuestTarget(const TargetObjectVO& target, int flag);
    void clearQuestTargets();
    /// Marks the buttons that the quest goal names.
    void highlightTaskButtons();
    /// Sets or clears the pulse of every frame button of the bar.
    void applyTaskAction(const std::string& action);
    /// Whether a button of the event pulses for the task action.
    bool isTaskButton(const std::string& action, int eventId) const;
    /// Files the description into its group; every call advances the order counter.
    void registerButton(const ButtonDesc& desc);
    void addButton(const std::string& id, const std::string& caption, GUIItemInfo* target, int eventId,
                   const std::string& icon, int group);
    /// Turns the registries into the bar's widgets.
    void layoutButtons();
    /// Makes one widget and appends it to the bar.
    void createButton(const ButtonDesc& desc);
    /// Buys the picked count of the offer in effect (the pack's first).
    void buyNpcItem();
    /// Sizes the list to its content, then fits the card into the main screen.
    void fitListToScreen();
    /// The chest's rent state is above 1 (otherwise the user model shows why not).
    bool isChestAvailable(int houseId) const;
    /// Puts the item into the house chest; the card stays open.
    void confirmClanChest();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    // ---- read access ----
    GUIItemInfoState getState() const { return m_state; }
    int getItemTplId() const { return m_itemTplId; }
    int getBaseItemTplId() const { return m_baseItemTplId; }
    int getPackItemTplId() const { return m_packItemTplId; }
    const NpcItem& getNpcItem() const { return m_npcItem; }
    const ItemData& getItem() const { return m_item; }
    const std::string& getPlace() const { return m_place; }
    int getHouseId() const { return m_houseId; }
    int getMaxLevel() const { return m_maxLevel; }
    int getNpcId() const { return m_npcId; }
    double getExpireTime() const { return m_expireTime; }
    const TargetObjectVO& getTaskTarget() const { return m_taskTarget; }
    int getTaskTargetMode() const { return m_taskTargetMode; }
    int getUserInfoSeq() const { return m_userInfoSeq; }
    void setUserInfoSeq(int seq) { m_userInfoSeq = seq; }
    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }
    const std::shared_ptr<GUILazySprite>& getImage() const { return m_image; }
    const std::shared_ptr<GUIFrame>& getDescriptionFrame() const { return m_descriptionFrame; }
    const std::shared_ptr<GUIFrame>& getBonusesFrame() const { return m_bonusesFrame; }
    const std::shared_ptr<GUIFrame>& getUpgradesFrame() const { return m_upgradesFrame; }
    const std::shared_ptr<GUIFrame>& getConditionsFrame() const { return m_conditionsFrame; }
    const std::shared_ptr<GUIFrame>& getTextFrame() const { return m_textFrame; }
    const std::shared_ptr<GUIFrame>& getMessageFrame() const { return m_messageFrame; }
    const std::shared_ptr<GUIDurabilityWidget>& getDurabilityBar() const { return m_durabilityBar; }
    const std::shared_ptr<GUIItemCount>& getCountPicker() const { return m_countPicker; }
    const std::shared_ptr<GUIMoveItem>& getMoveSection() const { return m_moveSection; }
    const std::shared_ptr<GUIFrame>& getButtonBar() const { return m_buttonBar; }
    const std::shared_ptr<GUIFrame>& getHealingFrame() const { return m_healingFrame; }
    const std::shared_ptr<GUILabel>& getLifetimeLabel() const { return m_lifetimeLabel; }
    const std::shared_ptr<GUIFrame>& getChargeFrame() const { return m_chargeFrame; }
    const std::shared_ptr<GUISeparator>& getSeparator() const { return m_separator; }
    const std::set<int>& getSellerNpcIds() const { return m_sellerNpcIds; }
    const GUIBuffData& getBuff() const { return m_buff; }
    int getNextButtonOrder() const { return m_nextButtonOrder; }
    /// The descriptions of the bar's widgets, in bar order, with the group each was made in.
    const std::vector<ButtonDesc>& getBarButtons() const { return m_barButtons; }

private:
    void buildTitle();
    void buildProperties();
    void buildBonuses();
    void buildUpgrades();
    void buildTexts();
    void buildCharge();
    void buildHealing();
    void configureCountPicker();
    void clearSections();
    /// The button of a click (UI code 310); false only when the event must not reach the window.
    bool runAction(int eventId);
    void addBuy(int group, bool canBuyHere, bool canBuyElsewhere);
    void addBagButtons(const ItemTpl& tpl, bool owned, int bagCount, int level, bool inFight, bool inWellFight,
                       bool worn, bool broken);
    void addSlotButtons(const ItemTpl& tpl, bool owned, bool inFight, bool inWellFight, bool worn, bool broken);
    void addCommonButtons(const ItemTpl& tpl, bool owned, int bagCount, int level, bool inFight,
                          bool canBuyHere, bool canBuyElsewhere);
    /// Belt space of a move into a belt: false (alert) when the template's weight does not fit.
    bool checkBeltSpace(int freeSpace, const std::string& sizeSkill) const;
    /// Whether the player's level reaches the template's, else the alert with the text.
    bool checkLevel(const std::string& text) const;
    bool checkChest() const;
    void putIntoChest();
    void carryOut();
    void moveToBag();
    void buyFromSeller();
    int pickedCount() const;

    std::set<int> m_sellerNpcIds;
    bool m_fromTrade = false;
    GUIItemInfoState m_state = GUIItemInfoState::Info;
    int m_enchantedItemTplId = 0;
    std::string m_enchantCode;
    int m_npcId = 0;
    int m_houseId = 0;
    bool m_showNpcPrice = false;
    double m_expireTime = 0.0;
    int m_nextButtonOrder = 100;
    bool m_enchantAdd = false;
    int m_enchantLine = 0;
    ItemData m_item;
    ItemData m_compareItem;
    Lot m_lot;
    int m_itemTplId = 0;
    int m_packItemTplId = 0;
    int m_baseItemTplId = 0;
    NpcItem m_npcItem;
    NpcItem m_packNpcItem;
    NpcItem m_baseNpcItem;
    GUIBuffData m_buff;
    int m_collectionItemTplId = 0;
    std::string m_place;
    std::string m_placeByMore;
    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUILazySprite> m_image;
    std::shared_ptr<GUIFrame> m_descriptionFrame;
    std::shared_ptr<GUIFrame> m_bonusesFrame;
    std::shared_ptr<GUIFrame> m_upgradesFrame;
    std::shared_ptr<GUIFrame> m_conditionsFrame;
    std::shared_ptr<GUIFrame> m_textFrame;
    std::shared_ptr<GUIFrame> m_messageFrame;
    std::shared_ptr<GUIDurabilityWidget> m_durabilityBar;
    std::shared_ptr<GUIItemCount> m_countPicker;
    std::shared_ptr<GUIMoveItem> m_moveSection;
    std::shared_ptr<GUIFrame> m_buttonBar;
    std::shared_ptr<GUIFrame> m_healingFrame;
    std::shared_ptr<GUILabel> m_lifetimeLabel;
    std::shared_ptr<GUIFrame> m_chargeFrame;
    std::shared_ptr<GUISeparator> m_separator;
    int m_count = 0;
    TargetObjectVO m_taskTarget;
    int m_taskTargetMode = 0;
    int m_userInfoSeq = 0;
    std::map<int, ButtonDesc> m_mainButtons;
    std::vector<ButtonDesc> m_listButtons;
    std::map<int, ButtonDesc> m_extraButtons;
    std::vector<ButtonDesc> m_barButtons;
    int m_maxLevel = -1;
    std::string m_msgText;
    cocos2d::ccColor3B m_msgColor{0, 0, 0};
    // The picture box, whose size bounds the picture's scale.
    std::shared_ptr<GUIFrame> m_pictureBox;
};
