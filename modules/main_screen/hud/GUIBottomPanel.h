#pragma once
// The HUD strip along the bottom of the world and fight screens. From left to right: the chat
// button with its "!" badge, the belt switcher, the belt bar (the active belt, "belt" or "belt2"),
// a slider, the moroks belt bar, a second slider, the quick-access bar (the active preset,
// "linked" or "linked2"), the quick-access switcher and the store button. The sliders share the
// width among the bars in whole cells; weight gauges sit above the two belts. The bars follow the
// player's bag and the ordered article lists of the user model; the keys 1 to 0 use the first ten
// cells of the bar the held modifier selects (none: quick access, Ctrl: the belt, Shift: the
// moroks belt, Alt: no bar). Its calls are also written to the window call recorder. Main thread only.

#include <memory>
#include <string>
#include <unordered_map>

#include "gui/GUILazySprite.h"
#include "modules/main_screen/RecordableWindow.h"

class GUIBeltProgress;
class GUIItemCells;
class GUILabel;
class GUIListPanel;
class GUIShopButton;
class ItemData;
class GUISprite;
class TargetObjectVO;

/// The two-state button that shows which of two presets is active (I or II).
class GUIBeltSwitcher : public GUISpriteButton {
public:
    GUIBeltSwitcher();
    ~GUIBeltSwitcher() override;
    static std::shared_ptr<GUIBeltSwitcher> create();

    /// "belt" / "linked" select I, "belt2" / "linked2" II; the belts and the quick-access presets
    /// have their own tooltip and widget name. Any other name changes nothing but the name kept.
    void setPlace(const std::string& name);
    const std::string& getPlace() const { return m_place; }
    /// Whether preset I is shown as the selected one.
    bool showsFirst() const;

    std::shared_ptr<GUISprite> getISelected() const { return m_iSelected; }
    std::shared_ptr<GUISprite> getIUnselected() const { return m_iUnselected; }
    std::shared_ptr<GUISprite> getIISelected() const { return m_iiSelected; }
    std::shared_ptr<GUISprite> getIIUnselected() const { return m_iiUnselected; }

private:
    std::shared_ptr<GUISprite> m_iSelected;
    std::shared_ptr<GUISprite> m_iUnselected;
    std::shared_ptr<GUISprite> m_iiSelected;
    std::shared_ptr<GUISprite> m_iiUnselected;
    std::string m_place;
};

class GUIBottomPanel : public MainScreen::RecordableFrame {
public:
    /// Widget ids: the sliders report to the panel, the switchers to the main screen.
    static constexpr int kLeftSliderId = -29;
    static constexpr int kRightSliderId = -30;
    static constexpr int kBeltSwitcherId = -47;
    static constexpr int kLinkedSwitcherId = -32;
    static constexpr int kBeltCells = 32;
    static constexpr int kMoroksCells = 24;
    static constexpr int kLinkedCells = 64;

    GUIBottomPanel();
    ~GUIBottomPanel() override;
    static std::shared_ptr<GUIBottomPanel> create();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// A bag change waiting since the last frame rebuilds the belts first.
    void update(float dt) override;
    /// Slider drags and their ends, and the chat button's click.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Rebuilds the belt and moroks belt bars from their article lists and the bag; with autoAdd
    /// a belt item whose template is missing from its list is appended and both lists stored.
    void refreshBelts(bool autoAdd);
    /// Rebuilds the quick-access bar.
    void refreshLinked();
    /// Re-evaluates which cells of the three bars are usable and the store button's access.
    void refreshCellStates();
    /// The quick-access cells' action flags and bonus icons.
    void refreshLinkedIndicators();
    /// Shows the named belt in the belt bar.
    void setBeltPlace(const std::string& belt);
    /// Shows the named quick-access preset in its bar.
    void setLinkedPlace(const std::string& place);
    /// Restores the sliders' left edges (screen pixels); nothing unless both are above 0.
    void setSliders(int left, int right);
    /// Whether the weight gauges may show (false in a fight).
    void setProgressShown(bool shown);
    /// A fight chose the belt of the source type: the belt switcher is locked and the belt set.
    void setActiveBeltSrcType(int srcType);
    /// Makes the belt switcher non-interactive (an item of the belt is being used in the fight).
    void disableBeltSwitch();
    /// Used weight (count x template "weight") of the belt bar and of the moroks belt bar.
    virtual int getBeltUsedWeight() const;
    virtual int getMoroksUsedWeight() const;
    /// The number of items the belt bar and the moroks belt bar show (filled cells).
    int getBeltItemCount() const;
    int getMoroksBeltItemCount() const;

    /// The "!" badge on the chat button: a count below 1 removes it, as hideChatBadge does.
    void showChatBadge(int count);
    void hideChatBadge();
    /// 1 while the badge shows, else 0.
    int getChatBadge() const { return m_chatBadge ? 1 : 0; }

    /// A "buyInStore" target of the followed task shows its pointer on the store button.
    void showStoreTarget(const TargetObjectVO& target);
    void clearStoreTarget();
    /// Activates the hotkeys of the bar the held modifier selects.
    void applyHotkeyModifiers();
    /// Places the bars and gauges around the slider after it moved (dragging: no snapping to
    /// cells); with store a snapped position is saved on the server.
    void layoutSliders(const std::shared_ptr<GUISpriteButton>& slider, bool dragging, bool store);
    void updateBeltProgress();

    std::shared_ptr<GUISpriteButton> getLeftSlider() const { return m_leftSlider; }
    std::shared_ptr<GUISpriteButton> getRightSlider() const { return m_rightSlider; }
    std::shared_ptr<GUIBeltSwitcher> getBeltSwitcher() const { return m_beltSwitcher; }
    std::shared_ptr<GUIBeltSwitcher> getLinkedSwitcher() const { return m_linkedSwitcher; }
    std::shared_ptr<GUIListPanel> getBeltList() const { return m_beltList; }
    std::shared_ptr<GUIListPanel> getMoroksList() const { return m_moroksList; }
    std::shared_ptr<GUIListPanel> getLinkedList() const { return m_linkedList; }
    std::shared_ptr<GUIItemCells> getBeltCells() const { return m_beltCells; }
    std::shared_ptr<GUIItemCells> getMoroksCells() const { return m_moroksCells; }
    std::shared_ptr<GUIItemCells> getLinkedCells() const { return m_linkedCells; }
    std::shared_ptr<GUIBeltProgress> getBeltProgress() const { return m_beltProgress; }
    std::shared_ptr<GUIBeltProgress> getMoroksProgress() const { return m_moroksProgress; }
    std::shared_ptr<GUIShopButton> getShopButton() const { return m_shopButton; }
    std::shared_ptr<GUISpriteButton> getChatButton() const { return m_chatButton; }
    std::shared_ptr<GUIFrame> getChatFrame() const { return m_chatFrame; }
    std::shared_ptr<GUIFrame> getChatBadgeFrame() const { return m_chatBadge; }
    std::shared_ptr<GUILabel> getChatBadgeLabel() const { return m_chatBadgeLabel; }
    float getCellWidth() const { return m_cellWidth; }
    float getCellHeight() const { return m_cellHeight; }
    bool isProgressShown() const { return m_progressShown; }
    bool needsRefresh() const { return m_needsRefresh; }

private:
    /// Fills the belt cells from the list of their place (missing items as placeholders outside
    /// a fight).
    /// The cells of the belt's list; firstOfTemplate is the bag's first item of each template.
    void fillBelt(GUIItemCells& cells, bool inFight,
                  const std::unordered_map<int, const ItemData*>& firstOfTemplate);
    /// Bus 3 and 2: modifiers, and the digits of a key press.
    void onKey(int eventId, const EventParams& params);
    void onChatClicked();
    /// Moves the slider's left edge to x, keeping its bottom.
    static void moveSlider(GUISpriteButton& slider, int x);
    void clampRightSlider(int rightEdge);

    std::shared_ptr<GUISpriteButton> m_leftSlider;
    std::shared_ptr<GUIBeltSwitcher> m_beltSwitcher;
    std::shared_ptr<GUIBeltSwitcher> m_linkedSwitcher;
    std::shared_ptr<GUISpriteButton> m_rightSlider;
    std::shared_ptr<GUIListPanel> m_beltList;
    std::shared_ptr<GUIListPanel> m_moroksList;
    std::shared_ptr<GUIListPanel> m_linkedList;
    std::shared_ptr<GUIItemCells> m_beltCells;
    std::shared_ptr<GUIItemCells> m_moroksCells;
    std::shared_ptr<GUIItemCells> m_linkedCells;
    std::shared_ptr<GUIBeltProgress> m_beltProgress;
    std::shared_ptr<GUIBeltProgress> m_moroksProgress;
    std::shared_ptr<GUIShopButton> m_shopButton;
    std::shared_ptr<GUISpriteButton> m_chatButton;
    std::shared_ptr<GUIFrame> m_chatFrame;
    std::shared_ptr<GUIFrame> m_chatBadge;
    std::shared_ptr<GUILabel> m_chatBadgeLabel;
    float m_cellWidth = 0.f;
    float m_cellHeight = 0.f;
    bool m_progressShown = true;
    bool m_needsRefresh = false;
    bool m_ctrlHeld = false;
    bool m_shiftHeld = false;
    bool m_altHeld = false;
};
