#pragma once
// A strip of tabs with optional scroll buttons at its ends, in a big or a small look. It keeps
// the selected tab, tells its target when the player presses a tab (327 when the selection
// changed, 328 when the selected tab was pressed again; point (0, tag)), scrolls the strip when
// the tabs do not fit, and can point a hint arrow at one tab. Tabs are known by their node tags,
// given when they are added (0 becomes the tab's index); lookups take the first tab with a tag.
// The panel does not own the pages the tabs stand for. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "gui/GUIFrame.h"

class ActionPointer;
class GUITab;

class GUITabPanel : public GUIFrame {
public:
    /// A press on a tab selected another tab.
    static constexpr int kUiTabSelected = 327;
    /// A press on the tab that was already selected.
    static constexpr int kUiSelectedTabPressed = 328;

    static constexpr const char* kBigUnselectedPrefix = "static/data/gui/tilesets/tabpanel/big_unselect_";
    static constexpr const char* kBigSelectedPrefix = "static/data/gui/tilesets/tabpanel/big_select_";
    static constexpr const char* kSmallUnselectedPrefix = "static/data/gui/tilesets/tabpanel/small_unselect_";
    static constexpr const char* kSmallSelectedPrefix = "static/data/gui/tilesets/tabpanel/small_select_";

    /// Any button may be empty. With width 0 or more and both the left and the right button the
    /// panel has that width and scrolls its strip; otherwise it takes its width from its content.
    GUITabPanel(const std::string& unselectedPrefix, const std::string& selectedPrefix, int width,
                const std::shared_ptr<GUIWidget>& left, const std::shared_ptr<GUIWidget>& right,
                const std::shared_ptr<GUIWidget>& leftActive, const std::shared_ptr<GUIWidget>& rightActive);
    ~GUITabPanel() override;

    static std::shared_ptr<GUITabPanel> create(const std::string& unselectedPrefix,
                                               const std::string& selectedPrefix, int width,
                                               const std::shared_ptr<GUIWidget>& left,
                                               const std::shared_ptr<GUIWidget>& right,
                                               const std::shared_ptr<GUIWidget>& leftActive,
                                               const std::shared_ptr<GUIWidget>& rightActive);
    /// The big look with its four scroll buttons.
    static std::shared_ptr<GUITabPanel> createBig(int width);
    /// The small look; without buttons the strip never scrolls and the width follows the tabs.
    static std::shared_ptr<GUITabPanel> createSmall(int width, bool withButtons);

    /// Ignored while the panel is fitting its tabs; otherwise sizes, then fits the tabs.
    void setSize(int width, int height) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    // ---- tabs ----
    /// A tab around the content, inserted as insertTab does.
    std::shared_ptr<GUITab> addTab(const std::shared_ptr<GUIWidget>& content, int tag, bool atFront,
                                   float delay);
    /// The faces are applied after delay seconds (at once for 0). The first tab, or a tab that is
    /// already selected, becomes the selected one.
    void insertTab(const std::shared_ptr<GUITab>& tab, int tag, bool atFront, float delay);
    /// No other tab becomes selected.
    void removeTab(const std::shared_ptr<GUITab>& tab);
    void clearTabs();
    std::shared_ptr<GUITab> getTab(int tag) const;
    /// -1 when no tab has the tag.
    int indexOfTag(int tag) const;
    int getTabCount() const { return static_cast<int>(m_tabs.size()); }
    const std::vector<std::shared_ptr<GUITab>>& getTabs() const { return m_tabs; }
    const std::shared_ptr<GUITab>& getSelectedTab() const { return m_selected; }
    /// Gives tab i the tag i, in strip order; the hint follows its tab.
    void renumberTabs();

    /// True when a tab has the tag; a tab that is not interactive is not selected. Unless keepStrip,
    /// a tab outside the window scrolls into it.
    bool selectTab(int tag, bool keepStrip);
    /// Empty without tabs.
    std::shared_ptr<GUITab> selectFirst();
    void setTabAltText(int tag, const std::string& text);
    void setTabsInteractive(bool on);
    /// The left and right paddings; bottom and top are kept.
    void setSidePaddings(int left, int right);
    void setKeepStripOnResize(bool on) { m_keepStripOnResize = on; }
    /// While set, a pressed tab is selected without scrolling the strip.
    void setKeepScrollOnPress(bool on) { m_keepScrollOnPress = on; }

    // ---- the window of visible tabs ----
    /// Clamps the count to 0 .. tab count and the first to 0 .. tab count - count; a count of 0
    /// shows every tab.
    void setRange(int first, int count);
    int getFirstVisible() const { return m_first; }
    /// 0: every tab is shown.
    int getVisibleCount() const { return m_visibleCount; }
    /// Shows the scroll buttons and the largest window of tabs that fits when the tabs do not.
    void fitTabs();

    // ---- the hint arrow ----
    /// Points the hint arrow at the tab; direction picks the arrow's direction (false 1, true 3).
    void showHint(int tag, bool direction);
    void hideHint();
    void updateHint();
    const std::shared_ptr<ActionPointer>& getHintPointer() const { return m_hintPointer; }
    int getHintTag() const { return m_hintTag; }

    const std::shared_ptr<GUIFrame>& getStrip() const { return m_strip; }
    const std::shared_ptr<GUIWidget>& getLeftButton() const { return m_leftButton; }
    const std::shared_ptr<GUIWidget>& getRightButton() const { return m_rightButton; }
    const std::shared_ptr<GUIWidget>& getLeftActiveButton() const { return m_leftActiveButton; }
    const std::shared_ptr<GUIWidget>& getRightActiveButton() const { return m_rightActiveButton; }

private:
    static void applyTabTilesets(const std::shared_ptr<GUITab>& tab, const std::string& unselectedPrefix,
                                 const std::string& selectedPrefix, float delay);
    /// Earlier tabs are drawn over later ones where they overlap.
    void restackTabs();
    void setButtonsVisible(bool left, bool right, bool leftActive, bool rightActive);

    bool m_fitting = false;
    bool m_keepStripOnResize = false;
    bool m_keepScrollOnPress = false;
    std::vector<std::shared_ptr<GUITab>> m_tabs;
    std::string m_unselectedPrefix;
    std::string m_selectedPrefix;
    int m_first = 0;
    int m_visibleCount = 0;
    std::shared_ptr<GUITab> m_selected;
    std::shared_ptr<GUIFrame> m_strip;
    std::shared_ptr<GUIWidget> m_leftButton;
    std::shared_ptr<GUIWidget> m_rightButton;
    std::shared_ptr<GUIWidget> m_leftActiveButton;
    std::shared_ptr<GUIWidget> m_rightActiveButton;
    std::shared_ptr<ActionPointer> m_hintPointer;
    int m_hintTag = 0;
};
