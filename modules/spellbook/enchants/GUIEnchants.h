#pragma once
// The enchant window ("enchants"): one item of the player with its upgrade tab (when the item has
// upgrades) and its enchant tab (when it has sockets). The enchant tab lists the fitting metas of
// the bag in a paged grid beside the left column with the item, its sockets and the meta stats;
// metas placed there stay pending until "Применить" sends them, and an installed meta is taken
// out for a fee after a confirmation. The window keeps no server state: every bag event rebuilds
// it from the bag. Main thread only.

#include <memory>
#include <string>

#include "core/props/PropertyBag.h"
#include "gui/widgets/GUIPropertyPage.h"
#include "modules/main_screen/RecordableWindow.h"
#include "records/ItemRecords.h"

class GUIArrowScroll;
class GUIEnchantsLeftPanel;
class GUIFrameButton;
class GUIItemCells;
class GUIPropertySheet;
class GUISeparator;
class GUIUpgradePage;

/// The enchant tab; its content is built by the window.
class GUIMainEnchantsPage : public GUIPropertyPage {
public:
    GUIMainEnchantsPage(const std::string& name, const std::shared_ptr<GUIPropertySheet>& sheet);
    ~GUIMainEnchantsPage() override;

    /// The size of the sheet's page area, a horizontal layout.
    void init() override;
    /// The caption "Улучшение предмета" in the sheet's header; posts the help topic.
    void onPageShown() override;

private:
    std::weak_ptr<GUIPropertySheet> m_sheet;
};

class GUIEnchants : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    /// Alert tag of the confirmed removal.
    static constexpr int kRemoveMetaTag = -122;

    GUIEnchants();
    ~GUIEnchants() override;

    /// Listens to the help topic, builds the window for the item, shows it and opens.
    void openForItem(const ItemData& item);
    /// The tabs and, with a socket group, both columns of the enchant tab.
    void build(const ItemData& item);
    /// Shows the item (a copy), keeping or dropping the pending metas; fills the grid and the
    /// left column.
    void setItem(const ItemData& item, bool dropPending);
    /// Drops the item, the pending metas and every built part.
    void clear();
    /// Sends the pending metas ("enchantItem") and empties the pending record.
    void applyMetas();
    /// "Применить" and "Сбросить" take input and are drawn in full only while a meta is pending.
    void updateButtons();
    /// Places a meta of the bag into a socket (pending).
    void insertMeta(int metaTplId);
    /// A pending meta leaves at once; an installed one asks first, naming the fee.
    void confirmRemoveMeta(int metaTplId, bool pending, int row);
    /// The confirmed removal: checks the fee against the game money and sends "removeEnchant".
    void removeMeta();

    // ---- overrides ----
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    void onClose() override;

    // ---- read-back ----
    const ItemData& getItem() const { return m_item; }
    const PropertyBag& getPending() const { return m_pending; }
    int getRemovalMeta() const { return m_removalMeta; }
    int getRemovalRow() const { return m_removalRow; }
    const std::shared_ptr<GUIPropertySheet>& getSheet() const { return m_sheet; }
    const std::shared_ptr<GUIMainEnchantsPage>& getMainPage() const { return m_mainPage; }
    const std::shared_ptr<GUIUpgradePage>& getUpgradePage() const { return m_upgradePage; }
    const std::shared_ptr<GUIItemCells>& getBagCells() const { return m_bagCells; }
    const std::shared_ptr<GUIEnchantsLeftPanel>& getLeftPanel() const { return m_leftPanel; }
    const std::shared_ptr<GUIArrowScroll>& getPageArrows() const { return m_pageArrows; }
    const std::shared_ptr<GUIFrameButton>& getApplyButton() const { return m_applyButton; }
    const std::shared_ptr<GUIFrameButton>& getResetButton() const { return m_resetButton; }
    const std::shared_ptr<GUIFrameButton>& getBestButton() const { return m_bestButton; }
    const std::shared_ptr<GUIFrame>& getLeftColumn() const { return m_leftColumn; }
    const std::shared_ptr<GUIFrame>& getBagColumn() const { return m_bagColumn; }
    /// The bag grid's columns and rows as the last build sized them.
    int getGridColumns() const { return m_gridColumns; }
    int getGridRows() const { return m_gridRows; }

private:
    void buildBagColumn(int width, int height);
    void buildLeftColumn(int width, int height);
    /// The fee of removing the meta: its "price" times the refund rate, truncated.
    static int removalFee(int metaTplId);
    /// Every bag event: the item again from the bag (pending kept), or the window closes.
    void refreshFromBag();
    void subscribeBagEvents();

    std::shared_ptr<GUIPropertySheet> m_sheet;
    std::shared_ptr<GUIMainEnchantsPage> m_mainPage;
    std::shared_ptr<GUIUpgradePage> m_upgradePage;
    std::shared_ptr<GUIItemCells> m_bagCells;
    std::shared_ptr<GUIEnchantsLeftPanel> m_leftPanel;
    std::shared_ptr<GUIArrowScroll> m_pageArrows;
    std::shared_ptr<GUIFrameButton> m_applyButton;
    std::shared_ptr<GUIFrameButton> m_resetButton;
    std::shared_ptr<GUIFrameButton> m_bestButton;
    std::shared_ptr<GUIFrame> m_leftColumn;
    std::shared_ptr<GUIFrame> m_bagColumn;
    std::shared_ptr<GUISeparator> m_separator;
    ItemData m_item;
    PropertyBag m_pending;
    int m_removalMeta = 0;
    int m_removalRow = 0;
    int m_gridColumns = 0;
    int m_gridRows = 0;
};
