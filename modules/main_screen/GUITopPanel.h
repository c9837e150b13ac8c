#pragma once
// The bar across the top of the main screen: the player's and the opponent's portraits, the
// progress indicators, the money block with the bank button, the location (or fight) title, the
// wing with the battles and location-fights buttons, the sea-journey buttons and the quest action
// pointer. It follows the player's values through bus events. The calls MainGUI makes on it are
// also written to the window call recorder.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "modules/main_screen/GUIBattleButton.h"
#include "modules/main_screen/GUITopBuffs.h"
#include "modules/main_screen/GUITopIndicators.h"
#include "modules/main_screen/RecordableWindow.h"
#include "modules/main_screen/hud/GUIOppPanel.h"
#include "modules/main_screen/hud/GUIPersPanel.h"
#include "user/GoalVO.h"

class ActionPointer;
class GUIBuffFrame;
class GUILabel;
class GUIMoney;
class GUISpriteButton;

/// The location title (outside fights) or the fight title (in fights).
class GUITopArea : public GUIFrame {
public:
    explicit GUITopArea(int width);
    ~GUITopArea() override;

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    /// The fight's graph point title, else its (arena) area's title; empty without them.
    void updateFightTitle();
    /// Shows the area's title on the location label; nothing when the area is unknown.
    void showAreaTitle(int areaId);

    const std::shared_ptr<GUILabel>& getLocationLabel() const { return m_locationLabel; }
    const std::shared_ptr<GUILabel>& getFightLabel() const { return m_fightLabel; }

private:
    void showText(GUILabel& label, const std::string& text);

    std::shared_ptr<GUILabel> m_locationLabel;
    std::shared_ptr<GUILabel> m_fightLabel;
};

/// One money display of the top panel: the player's money or real currency.
class GUITopMoney : public GUIFrame {
public:
    explicit GUITopMoney(bool real);
    ~GUITopMoney() override;

    void update();
    using GUIFrame::update;
    const std::shared_ptr<GUIMoney>& getDisplay() const { return m_display; }

private:
    bool m_real;
    std::shared_ptr<GUIMoney> m_display;
};

class GUITopPanel : public MainScreen::RecordableWindow<GUIFrame> {
public:
    GUITopPanel();
    ~GUITopPanel() override;

    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// The fight layout (true) or the world layout (false).
    void setFightMode(bool on);
    /// The sea-journey mode: the battle button turns into the dice button.
    void setJourneyMode(bool on);
    void setShipButtonsVisible(bool visible);
    /// The quest target the action pointer serves ("enterToBattle" or "findInVipBuffs").
    void setActionTarget(const TargetObjectVO& target);
    void clearActionTarget();
    /// White while battles are allowed or in journey mode, grey otherwise.
    void updateBattleButtonColor();
    /// The panel's height; withoutBuffs: less the buffs strip while it shows.
    int getPanelHeight(bool withoutBuffs) const;

    // MainGUI's names for the operations above.
    void setSeaJourneyShown(bool shown);
    void refreshBattleButton();
    /// The battle button back to its idle look: no wait, its colour brought up to date.
    void resetBattleButton();
    /// Refreshes what depends on the open modules: the button colour and the action pointer.
    void refreshHighlights();
    /// The height of the buffs strip; 0 while it is hidden.
    int getBuffsHeight() const;
    /// The fight buff frame of the player's (mine) or the opponent's strip; empty without it.
    std::shared_ptr<GUIBuffFrame> getFightBuffFrame(bool mine) const;
    const std::shared_ptr<GUITopBuffsPanel>& getBuffsPanel() const { return m_buffsPanel; }

    const std::shared_ptr<GUIPersPanel>& getPersPanel() const { return m_persPanel; }
    const std::shared_ptr<GUIOppPanel>& getOppPanel() const { return m_oppPanel; }
    const std::shared_ptr<GUIBattleButton>& getBattleButton() const { return m_battleButton; }
    const std::shared_ptr<GUITopArea>& getArea() const { return m_area; }
    const std::shared_ptr<GUITopMoney>& getMoney() const { return m_money; }
    const std::shared_ptr<GUITopMoney>& getRealMoney() const { return m_realMoney; }
    const std::shared_ptr<ActionPointer>& getActionPointer() const { return m_actionPointer; }
    const std::shared_ptr<GUIFrame>& getWing() const { return m_wing; }
    const std::shared_ptr<GUIFrame>& getRightBlock() const { return m_rightBlock; }
    const std::shared_ptr<GUIFrame>& getTopBar() const { return m_topBar; }
    const std::shared_ptr<GUIFrame>& getMiddleBar() const { return m_middleBar; }
    const std::shared_ptr<GUISpriteButton>& getBankButton() const { return m_bankButton; }
    const std::shared_ptr<GUISpriteButton>& getPveButton() const { return m_pveButton; }
    const std::shared_ptr<GUISpriteButton>& getAmmoButton() const { return m_ammoButton; }
    const std::shared_ptr<GUISpriteButton>& getShipBuffsButton() const { return m_shipBuffsButton; }
    bool isFightMode() const { return m_fightMode; }
    bool isJourneyMode() const { return m_journeyMode; }
    int getRightPanelWidth() const { return m_rightPanelWidth; }
    const std::shared_ptr<GUITopIndicators>& getIndicators() const { return m_indicators; }
    /// The width last given to the indicators.
    int getIndicatorsWidth() const { return m_indicatorsWidth; }

private:
    void applyFightMode(bool on);
    void layoutIndicators();
    void updateDetectedShips();
    void updateActionPointer();
    /// Whether the quest pointer shows for the current target.
    bool actionPointerWanted() const;
    void addButtonCaption(const std::shared_ptr<GUISpriteButton>& button, const std::string& text,
                          const std::string& font, const cocos2d::ccColor3B& colour, int offset);
    /// The gated opening of the arena window.
    void openBattles();
    void listen(std::initializer_list<int> ids);
    void unlisten(std::initializer_list<int> ids);

    bool m_fightMode = false;
    bool m_journeyMode = false;
    int m_rightPanelWidth = 0;
    std::shared_ptr<GUITopArea> m_area;
    std::shared_ptr<GUITopMoney> m_realMoney;
    std::shared_ptr<GUITopMoney> m_money;
    std::shared_ptr<GUIPersPanel> m_persPanel;
    std::shared_ptr<GUIOppPanel> m_oppPanel;
    std::shared_ptr<GUIFrame> m_wing;
    std::shared_ptr<GUISpriteButton> m_pveButton;
    std::shared_ptr<GUIBattleButton> m_battleButton;
    std::shared_ptr<GUITopIndicators> m_indicators;
    std::shared_ptr<ActionPointer> m_actionPointer;
    std::shared_ptr<GUIFrame> m_rightBlock;
    std::shared_ptr<GUISpriteButton> m_bankButton;
    std::shared_ptr<GUISpriteButton> m_ammoButton;
    std::shared_ptr<GUISpriteButton> m_shipBuffsButton;
    TargetObjectVO m_actionTarget;
    std::shared_ptr<GUITopBuffsPanel> m_buffsPanel;
    std::shared_ptr<GUIFrame> m_middleBar;
    std::shared_ptr<GUIFrame> m_topBar;
    int m_indicatorsWidth = 0;
};
