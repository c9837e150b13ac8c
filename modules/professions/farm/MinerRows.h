#pragma once
// A row of the miner window: one farm point of a mine with its resource, the item put in, who
// holds it, the countdown to the end of the mining, why the player cannot act and one action.
// Each refresh rebuilds the row from the point's two records (the player's and the location's)
// and chooses the tab the row belongs on. Main thread.

#include <memory>
#include <optional>

#include "core/utils/Countdown.h"
#include "gui/GUIFrame.h"
#include "records/UserRecords.h"

struct FarmPoint;
class ActionPointer;
class GUIChatUser;
class GUILabel;
class GUIMinerWindow;
class GUISpriteButton;

/// The miner window's tabs, in tab order.
enum MinerTab : int { kMinerTabNone = -1, kMinerTabMined = 0, kMinerTabInProgress = 1, kMinerTabDeposits = 2 };

/// What a row's action button does.
enum class MinerRowAction : int { None = -1, StartMining = 0, Take = 1, Attack = 2, JoinFight = 3, Defend = 4 };

class GUIMinerListItem : public GUIFrame {
public:
    static constexpr int kUiAction = -160;

    GUIMinerListItem(GUIMinerWindow* window, const FarmPoint* point, int width);
    void init() override;
    void update(float dt) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Rebuilds the content from the current records.
    void refresh();

    const FarmPoint* getFarmPoint() const { return point(); }
    int getFarmPointId() const;
    MinerTab getTab() const { return m_tab; }
    MinerRowAction getAction() const { return m_action; }
    const std::shared_ptr<GUIWidget>& getActionButton() const { return m_actionButton; }
    const std::shared_ptr<GUIChatUser>& getHolderLine() const { return m_holderLine; }
    const std::shared_ptr<GUISpriteButton>& getInfoButton() const { return m_infoButton; }
    const std::shared_ptr<GUILabel>& getCountdownLabel() const { return m_countdownLabel; }
    const std::shared_ptr<ActionPointer>& getTaskPointer() const { return m_taskPointer; }
    const std::shared_ptr<GUIFrame>& getContentBar() const { return m_contentBar; }
    const std::shared_ptr<GUIFrame>& getRightPart() const { return m_rightPart; }
    const std::shared_ptr<GUIFrame>& getMiddleColumn() const { return m_middle; }
    bool hasHolder() const { return m_hasHolder; }
    const BaseUser& getHolder() const { return m_holder; }
    const Utils::Countdown& getCountdown() const { return m_countdown; }
    /// The texts of the middle column as last built (empty when not shown).
    const std::string& getMinedText() const { return m_minedText; }
    const std::string& getFightText() const { return m_fightText; }
    const std::string& getMasteryText() const { return m_masteryText; }

private:
    std::shared_ptr<GUIWidget> makeActionButton(const std::string& text, const std::string& style);
    void showTaskPointer(const std::shared_ptr<GUIFrame>& middle, const std::shared_ptr<GUIWidget>& button);
    void showCellItem(int itemTplId);

    /// The point, as the table holds it now (its id is kept: the table may be stored again).
    const FarmPoint* point() const;

    GUIMinerWindow* m_window;
    std::optional<int> m_pointId;
    int m_width;
    MinerRowAction m_action = MinerRowAction::None;
    MinerTab m_tab = kMinerTabNone;
    std::shared_ptr<GUIFrame> m_contentBar;
    std::shared_ptr<GUIFrame> m_titleBar;
    std::shared_ptr<GUIFrame> m_rightPart;
    std::shared_ptr<GUIFrame> m_middle;
    std::shared_ptr<GUIWidget> m_actionButton;
    // A copy of the holder's record: the server replaces the point records between refreshes.
    bool m_hasHolder = false;
    BaseUser m_holder;
    std::shared_ptr<GUIChatUser> m_holderLine;
    std::shared_ptr<GUISpriteButton> m_infoButton;
    Utils::Countdown m_countdown;
    std::shared_ptr<GUILabel> m_countdownLabel;
    std::shared_ptr<ActionPointer> m_taskPointer;
    std::string m_minedText;
    std::string m_fightText;
    std::string m_masteryText;
};
