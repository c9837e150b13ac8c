#pragma once
// The bag part of the character window: the items lying in "bag" as a paged grid of item cells,
// split into tabs by item type ("Все предметы", one tab per type the player holds, "Ремонт" while
// an item needs repair). A header shows the tab's title, the slots used against "bagSize", the
// gear of the all-items filter and "Персонаж", which folds the character view (bus 346). Item
// events only mark the bag; an open bag rebuilds at most once per frame, in update. Closing
// removes the cells with their items; the next opening makes them again. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "user/GoalVO.h"

class GUIAllItemsTabSettingsPanel;
class GUIArrowScroll;
class GUICustomRichTextView;
class GUIItemCells;
class GUILabel;
class GUISpriteButton;
class GUITabPanel;

class GUIBag : public GUIFrame {
public:
    static constexpr int kAllItemsTab = -1;
    static constexpr int kRepairTab = -2;
    /// The tab strip's event id.
    static constexpr int kTabsEventId = -123;

    /// tabStripRightInset keeps the tab strip clear of the window's title buttons.
    explicit GUIBag(float width = 0.f, float height = 0.f, int tabStripRightInset = 0);
    ~GUIBag() override;

    /// Marks the bag; an open bag rebuilds at once.
    void invalidate();
    /// Redraws the cells when open; otherwise marks the bag.
    void refreshCells();
    /// Keeps a "findInBag" goal whose templates the grid points out.
    void showQuestTarget(const TargetObjectVO& target);
    void clearQuestTargets();
    /// Switches to the tab of the template's type; an unknown template keeps the tab.
    void showItemTplTab(int itemTplId);
    /// Tabs, cells and the slot text.
    void rebuild();
    void rebuildTabs();
    void rebuildCells();
    void updateWeightText();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    void setParentFrame(GUIFrame* frame) override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Bag items of a type id, or of kRepairTab (damaged items).
    static int countItemsOfTab(int tab);
    /// The weight text for used slots against the capacity.
    static std::string weightText(int used, int capacity);

    int getTab() const { return m_tab; }
    int getPage() const { return m_page; }
    bool isBuilt() const { return m_built; }
    bool isFightStateApplied() const { return m_fightStateApplied; }
    int getUsedSlots() const { return m_usedSlots; }
    const std::string& getTitleText() const { return m_titleText; }
    const TargetObjectVO& getFindTarget() const { return m_findTarget; }
    /// How many times the bag was rebuilt (tabs, cells, text).
    int getRebuildCount() const { return m_rebuildCount; }
    const std::shared_ptr<GUITabPanel>& getTabs() const { return m_tabs; }
    /// The bag's grid (its cells are made on first need).
    const std::shared_ptr<GUIItemCells>& getCells() const;
    const std::shared_ptr<GUIArrowScroll>& getPages() const { return m_pages; }
    const std::shared_ptr<GUISpriteButton>& getSettingsButton() const { return m_settingsButton; }
    const std::shared_ptr<GUIAllItemsTabSettingsPanel>& getSettingsPanel() const { return m_settingsPanel; }
    const std::shared_ptr<GUICustomRichTextView>& getWeightText() const { return m_weightText; }
    const std::shared_ptr<GUIWidget>& getSwitchButton() const { return m_switchButton; }
    const std::shared_ptr<GUIFrame>& getHeader() const { return m_header; }
    const std::shared_ptr<GUILabel>& getTitle() const { return m_title; }

private:
    void applyFindTarget();
    void selectTemplateTab(int itemTplId, bool fallBack);
    void applyFightState();
    void layoutTitle();
    void resetGear();

    int m_tabScroll = 0;
    int m_usedSlots = 0;
    std::shared_ptr<GUIFrame> m_header;
    std::shared_ptr<GUIItemCells> m_cells;
    int m_cellColumns = 1;
    int m_cellRows = 1;
    mutable bool m_cellsMade = false;
    std::shared_ptr<GUILabel> m_title;
    std::string m_titleText;
    std::shared_ptr<GUICustomRichTextView> m_weightText;
    std::shared_ptr<GUITabPanel> m_tabs;
    std::shared_ptr<GUIArrowScroll> m_pages;
    std::shared_ptr<GUISpriteButton> m_settingsButton;
    std::shared_ptr<GUIAllItemsTabSettingsPanel> m_settingsPanel;
    int m_tab = kAllItemsTab;
    int m_page = 0;
    bool m_built = false;
    bool m_fightStateApplied = false;
    TargetObjectVO m_findTarget;

    std::shared_ptr<GUIWidget> m_switchButton;
    std::shared_ptr<GUIFrame> m_grid;
    int m_rebuildCount = 0;
};
