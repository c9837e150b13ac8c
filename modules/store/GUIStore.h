#pragma once
// The NPC store, module "store": the subtype tabs on the left, the selected tab's offers as
// store slots on the right, the filter panel across the top (search text, level range, class
// buttons, "Показать доступные", item qualities), the player's money and the store's currencies
// in the title bar and the basket beside the slots. The global store ("globalStoreNpc") sells
// the static table's offers and has the tabs "Подарки" and "Избранное"; any other NPC's offers
// are asked from the server on every opening. The tabs "Цели задания" and "Докупка предметов"
// list global-store offers of the current task's goals and of the item that ran out. Calls made
// on the window are also written to the main screen's window call recorder. Main thread only.

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"
#include "records/ItemClassRecords.h"
#include "records/NpcShopRecords.h"
#include "user/GoalVO.h"

class GUIFilterLevel;
class GUILabel;
class GUIListPanel;
class GUIMoneyLabel;
class GUIQualityFiltersButton;
class GUIQualityFiltersFrame;
class GUIRichTextEdit;
class GUIStoreCells;
class GUIStoreFilter;

class GUIStore : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    /// Offers by npc item id.
    using Offers = std::map<int, NpcItem>;
    /// Offers by subtype id, each list in offer order.
    using OfferGroups = std::map<int, std::vector<NpcItem>>;

    // The pseudo-subtypes' ids.
    static constexpr int kGiftsTab = -4;
    static constexpr int kRestockTab = -3;
    static constexpr int kTaskGoalsTab = -2;
    static constexpr int kFavoritesTab = -1;
    // The widget event ids.
    static constexpr int kTabId = -70;
    static constexpr int kClassId = -71;
    static constexpr int kAvailableId = -72;
    static constexpr int kQualityButtonId = -73;
    static constexpr int kQualityFrameId = -49;
    static constexpr int kLevelId = -165;
    static constexpr float kAspect = 2.0f;

    GUIStore();
    ~GUIStore() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Opens on the NPC's whole assortment.
    void openNpc(int npcId);
    /// Switches to the NPC's goods at the subtype, filtered by item kind and slot (0: any), and
    /// opens.
    void setNpc(int npcId, int subtypeId, int kindId, int slotId);
    /// The same without opening.
    void selectNpcGoods(int npcId, int subtypeId, int kindId);
    /// Fills the task goals tab with the global store's offers of the target's item templates.
    void showQuestTarget(const TargetObjectVO& target);
    void clearQuestTargets();
    /// Fills the restock tab with the global store's offers of the target's item templates and
    /// of their pack templates; kept until the window closes.
    void setRestockItems(const TargetObjectVO& target);
    /// The level filter's maximum becomes the level.
    void setLevel(int level);
    /// The favourites changed: their tab is filled again.
    void refreshGoods();
    /// Reads the saved settings ("hide", "basket", "trend").
    void loadSettings();
    /// Shows or hides the basket beside the slots and saves the settings.
    void toggleBasket();

    /// The filter pass: the offers of each subtype (ascending) that pass the search text, the
    /// class list (empty or holding 0: any), the level range (a negative maximum is the player's
    /// level, 0 no bound), the quality list (empty: any) and, when availableOnly, the player's
    /// chance to buy them now. A subtype none of whose offers pass gets no key.
    static void filterOffers(const std::string& text, const OfferGroups& groups, const std::list<int>& classes,
                             int minLevel, int maxLevel, const std::list<int>& qualities, bool availableOnly,
                             OfferGroups& out);

    // ---- state, for the owner and tests ----
    int getNpcId() const { return m_npcId; }
    int getSelectedSubtype() const { return m_selectedSubtypeId; }
    int getContentSeq() const { return m_contentSeq; }
    bool isShowingAvailableOnly() const { return m_showAvailableOnly; }
    bool isBasketVisible() const { return m_basketVisible; }
    int getMinLevel() const { return m_minLevel; }
    int getMaxLevel() const { return m_maxLevel; }
    const std::list<int>& getClassFilter() const { return m_classFilter; }
    const std::list<int>& getQualityFilter() const { return m_qualityFilter; }
    const std::set<int>& getBadgeIds() const { return m_badgeIds; }
    const Offers& getOffers() const { return m_offers; }
    /// Every group in offer order (groups are sorted when first shown or asked for).
    const OfferGroups& getOffersBySubtype() const;
    /// The filter's result as copies in offer order, made when asked for after a change.
    const OfferGroups& getFilteredOffers() const;
    const Offers& getFavoriteOffers() const { return m_favoriteOffers; }
    const Offers& getTaskGoalOffers() const { return m_taskGoalOffers; }
    const Offers& getRestockOffers() const { return m_restockOffers; }
    /// The ids of the tabs shown, top to bottom.
    std::vector<int> getTabIds() const;

    const std::shared_ptr<GUIStoreCells>& getCells() const { return m_cells; }
    const std::shared_ptr<GUIListPanel>& getTabs() const { return m_tabs; }
    const std::shared_ptr<GUIRichTextEdit>& getSearchField() const { return m_search; }
    const std::shared_ptr<GUIFilterLevel>& getLevelFilter() const { return m_levelFilter; }
    const std::shared_ptr<GUIFrame>& getClassRow() const { return m_classRow; }
    const std::shared_ptr<GUIStoreFilter>& getAvailableButton() const { return m_availableButton; }
    const std::shared_ptr<GUIQualityFiltersButton>& getQualityButton() const { return m_qualityButton; }
    const std::shared_ptr<GUIQualityFiltersFrame>& getQualityFrame() const { return m_qualityFrame; }
    const std::shared_ptr<GUIFrame>& getFilterPanel() const { return m_filterPanel; }
    const std::shared_ptr<GUIFrame>& getCellsArea() const { return m_cellsArea; }
    const std::shared_ptr<GUILabel>& getFavoritesHint() const { return m_favoritesHint; }
    const std::shared_ptr<GUIMoneyLabel>& getMoneyLabel() const { return m_moneyLabel; }

private:
    /// Offers by subtype as pointers (into m_offers for the window's own groups), subtypes
    /// ascending.
    using OfferRefs = std::map<int, std::vector<const NpcItem*>>;
    /// What the filter pass reads of an offer, kept beside the groups so that a keystroke does not
    /// visit every offer's fields: its template (a place in the keys' template list) and whether
    /// the player's chance to buy it needs its "condBuy" evaluated (kAskCondition), holds
    /// (kAvailable) or never does (kRestricted).
    struct OfferKey {
        enum Availability : std::uint8_t { kAvailable, kAskCondition, kRestricted };
        std::uint32_t tplSlot;
        Availability availability;
    };
    struct OfferKeys {
        /// Per subtype, in the order of the group's offers.
        std::map<int, std::vector<OfferKey>> bySubtype;
        /// The template ids the keys' slots name, each once.
        std::vector<int> templates;
    };
    static void keyOffers(const OfferRefs& groups, OfferKeys& out);
    /// filterOffers without the copies, reading the offers' keys.
    static void filterOfferRefs(const std::string& text, const OfferRefs& groups, const OfferKeys& keys,
                                const std::list<int>& classes, int minLevel, int maxLevel,
                                const std::list<int>& qualities, bool availableOnly, OfferRefs& out);

    void buildPanels();
    void resetPanels();
    void applySettings();
    void loadOffers();
    void requestContent();
    void setOffers(const Offers& offers);
    void groupOffers(int kindFilter, int slotFilter);
    /// Puts the group (still in ascending npc item id) into offer order, its keys and its
    /// filtered offers with it.
    void sortGroup(int subtypeId);
    void sortAllGroups();
    void refresh();
    void updateFavorites();
    void showSelectedSubtype();
    void layoutFavoritesHint();
    void saveSettings();
    void selectClassButton(int code);
    void listenToStore(bool on);

    int m_npcId = 0;
    int m_selectedSubtypeId = 0;
    int m_kindFilter = 0;
    int m_slotFilter = 0;
    bool m_showAvailableOnly = true;
    std::list<int> m_classFilter;
    std::list<int> m_qualityFilter;
    int m_minLevel = 1;
    int m_maxLevel = 0;
    int m_contentSeq = 0;
    bool m_basketVisible = false;
    bool m_listening = false;
    std::set<int> m_badgeIds;
    Offers m_offers;
    Offers m_globalOffers;
    /// m_offers is the copy of m_globalOffers made last.
    bool m_offersAreGlobal = false;
    /// The offers that may be shown: pointers into m_offers, made again whenever it changes.
    OfferRefs m_offersBySubtype;
    mutable OfferGroups m_groupCopies;
    mutable bool m_groupCopiesStale = false;
    /// The groups not sorted yet: only a shown group needs its order.
    std::set<int> m_unsortedGroups;
    OfferKeys m_offerKeys;
    OfferRefs m_filteredRefs;
    mutable OfferGroups m_filteredOffers;
    mutable bool m_filteredCopiesStale = false;
    Offers m_favoriteOffers;
    Offers m_taskGoalOffers;
    Offers m_restockOffers;
    ItemSubType m_giftsSubtype;
    ItemSubType m_taskGoalsSubtype;
    ItemSubType m_restockSubtype;
    ItemSubType m_favoritesSubtype;

    std::shared_ptr<GUIFrame> m_filterPanel;
    std::shared_ptr<GUIRichTextEdit> m_search;
    std::shared_ptr<GUIFilterLevel> m_levelFilter;
    std::shared_ptr<GUIFrame> m_classRow;
    std::shared_ptr<GUIStoreFilter> m_availableButton;
    std::shared_ptr<GUIQualityFiltersButton> m_qualityButton;
    std::shared_ptr<GUIQualityFiltersFrame> m_qualityFrame;
    std::shared_ptr<GUIFrame> m_body;
    std::shared_ptr<GUIListPanel> m_tabs;
    std::shared_ptr<GUIFrame> m_cellsArea;
    std::shared_ptr<GUIStoreCells> m_cells;
    std::shared_ptr<GUILabel> m_favoritesHint;
    std::shared_ptr<GUIMoneyLabel> m_moneyLabel;
};
