#pragma once
// The dragon's training ("Тренировка") and talents ("Таланты") sub-pages of the own dragon tab.
// The talents page lists the talent branches of the dragon's element (and those of every
// element), one GUIUpgradeLine each: the learned talent, the next one with its cost and
// "Изучить", and "Забыть таланты". The training page shows the mastery against what the next
// level needs, buys the missing mastery, lists the upgrade's requirements and sends the upgrade.
// Both rebuild from the static data and the user model on the bus events of the model; costs and
// conditions only spare refused calls: the server decides. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/GUIFrame.h"
#include "gui/widgets/GUIPropertyPage.h"
#include "records/BotTpl.h"
#include "user/GoalVO.h"

class ActionPointer;
class GUIFrameButton;
class GUIListPanel;
struct DmgType;
struct DragonRank;
struct DragonTalent;
struct NpcItem;

/// One talent branch of the talents page.
class GUIUpgradeLine : public GUIFrame {
public:
    GUIUpgradeLine(int groupId, int width);
    ~GUIUpgradeLine() override;

    static std::shared_ptr<GUIUpgradeLine> create(int groupId, int width);

    /// The talent learned next: the rank after the learned one (-1 when the branch has no such
    /// rank or the learned talent is unknown), or rank 1 when nothing is learned (0 without it).
    int getNextTalentId() const;
    /// With "dragonTalents" a bobbing pointer on "Изучить"; any other target removes it.
    void updateFollowPointer(const TargetObjectVO& target);
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    int getGroupId() const { return m_groupId; }
    bool canLearn() const { return m_canLearn; }
    const std::shared_ptr<GUIFrameButton>& getResetButton() const { return m_resetButton; }
    const std::shared_ptr<GUIFrameButton>& getLearnButton() const { return m_learnButton; }
    const std::shared_ptr<ActionPointer>& getFollowPointer() const { return m_followPointer; }
    const std::shared_ptr<GUIFrame>& getRowFrame() const { return m_rowFrame; }
    /// The texts of the line's labels, top to bottom and left to right (for checks).
    std::vector<std::string> getTexts() const;

private:
    void build();
    bool checkNextTalent();
    void buildLearnSection();
    std::shared_ptr<GUIFrame> createCostCell(int itemTplId, int count);
    std::shared_ptr<GUIWidget> createTalentCell(int itemTplId);

    int m_groupId;
    std::shared_ptr<GUIFrame> m_rowFrame;
    std::shared_ptr<GUIFrame> m_bodyFrame;
    const DragonTalent* m_nextTalent = nullptr;
    bool m_canLearn = true;
    std::shared_ptr<GUIFrameButton> m_resetButton;
    std::shared_ptr<GUIFrameButton> m_learnButton;
    std::shared_ptr<ActionPointer> m_followPointer;
};

class GUIDragonTalentsPage : public GUIPropertyPage {
public:
    GUIDragonTalentsPage();
    ~GUIDragonTalentsPage() override;

    static std::shared_ptr<GUIDragonTalentsPage> create();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onPageShown() override;
    void onPageHidden() override;

    void setTaskTarget(const TargetObjectVO& target);
    void clearTaskTarget();
    void refreshFollowPointers();
    void rebuild();

    const TargetObjectVO& getTaskTarget() const { return m_taskTarget; }
    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    /// The lines in list order.
    std::vector<std::shared_ptr<GUIUpgradeLine>> getLines() const;

private:
    std::map<int, int> m_groupsByOrder;  // signed 16-bit order -> group id
    TargetObjectVO m_taskTarget;
    std::shared_ptr<GUIListPanel> m_list;
    std::vector<std::shared_ptr<GUIUpgradeLine>> m_lines;
    bool m_listening = false;
};

class GUIDragonUpgradePage : public GUIPropertyPage {
public:
    GUIDragonUpgradePage();
    ~GUIDragonUpgradePage() override;

    static std::shared_ptr<GUIDragonUpgradePage> create();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    void onPageShown() override;
    void onPageHidden() override;

    void setTaskTarget(const TargetObjectVO& target);
    void clearTaskTarget();
    void rebuild();
    void loadTemplates();
    bool canUpgrade() const;

    /// Mastery points above the current rank's total, and what the next rank needs above it.
    int getMasteryProgress() const;
    int getMasteryNeeded() const;
    int getState() const { return m_state; }
    int getMissingMastery() const { return m_missingMastery; }
    const TargetObjectVO& getTaskTarget() const { return m_taskTarget; }
    const std::shared_ptr<GUIFrameButton>& getUpgradeButton() const { return m_upgradeButton; }
    const std::shared_ptr<GUIFrameButton>& getBuyButton() const { return m_buyButton; }
    const std::shared_ptr<ActionPointer>& getFollowPointer() const { return m_followPointer; }
    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    int getNextBotTplId() const;
    /// The bar's percent (0 when nothing is needed).
    int getProgressPercent() const;

private:
    void updateFollowPointer();
    void askBuyMastery();
    std::shared_ptr<GUIWidget> createProgressBar(int progress, int needed);
    std::shared_ptr<GUIWidget> createRequirementsRow();
    std::shared_ptr<GUIWidget> createStatsSection();
    void clearPage();

    PropertyBag m_currentTpl;
    PropertyBag m_nextTpl;
    PropertyBag m_currentRank;
    PropertyBag m_nextRank;
    PropertyBag m_dmgType;
    int m_state = 0;
    int m_substanceItemTplId = 0;
    std::shared_ptr<GUIFrameButton> m_upgradeButton;
    std::shared_ptr<GUIFrameButton> m_buyButton;
    TargetObjectVO m_taskTarget;
    std::shared_ptr<ActionPointer> m_followPointer;
    std::shared_ptr<GUIListPanel> m_list;
    int m_missingMastery = 0;
};
