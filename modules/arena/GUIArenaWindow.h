#pragma once
// The arena window (module "battles"): every battle queue of the server in the tabs "Сражения",
// "Инстансы" and "Кости", a list of queue rows on the left and the selected queue's info panel on
// the right. It asks for "getQueuesInfo" on every open and otherwise follows the player's queue
// records through the user model's bus events. Its openings, closings and the main screen's
// calls are written to the window call recorder.

#include <memory>
#include <string>

#include "modules/main_screen/RecordableWindow.h"
#include "user/GoalVO.h"

class GUIArenaInfo;
class GUIArenaWidget;
class GUILabel;
class GUIListPanel;
class GUIProgressBar;
class GUITabPanel;

class GUIArenaWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    static constexpr int kTabsId = -53;
    static constexpr int kRowId = -146;

    GUIArenaWindow();
    ~GUIArenaWindow() override;

    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Points the rows at the task-goal target ("enterToBattle").
    void showQuestTarget(const TargetObjectVO& target);
    /// Forgets the task-goal target.
    void clearQuestTargets();
    /// Selects the queue of that id now or once the list holds it.
    void showEntry(int id);

    void selectTab(int tab);
    void selectQueue(int queueId);
    void rebuildList();
    void refreshQueue(int queueId, bool fromInfo);
    void onQueueUpdated(int queueId);
    void onQueueDeclined(int queueId);
    void applyTarget();
    void applyRequestedQueue();
    void updateSeaMode();
    void updateInstAgil();
    void loadRowImages();
    void unloadRowImages();
    /// The party's ship sails and the screen is not in a fight.
    static bool isAtSea();

    int getTab() const { return m_tab; }
    int getRequestedQueue() const { return m_requestedQueue; }
    int getRememberedQueue() const { return m_rememberedQueue; }
    const TargetObjectVO& getTarget() const { return m_target; }
    std::shared_ptr<GUIArenaInfo> getInfo() const { return m_info; }
    std::shared_ptr<GUITabPanel> getTabs() const { return m_tabs; }
    std::shared_ptr<GUILabel> getTabTitle() const { return m_tabTitle; }
    std::shared_ptr<GUILabel> getQueueTitle() const { return m_queueTitle; }
    std::shared_ptr<GUIFrame> getHeader() const { return m_header; }
    std::shared_ptr<GUIProgressBar> getAgilBar() const { return m_agilBar; }
    std::shared_ptr<GUILabel> getAgilLabel() const { return m_agilLabel; }
    std::shared_ptr<GUIListPanel> getList() const { return m_list; }
    /// The row of the queue; null without one.
    std::shared_ptr<GUIArenaWidget> findRow(int queueId) const;

private:
    void forEachRow(const std::function<void(GUIArenaWidget&)>& action) const;
    void switchTab(int tab);
    void setSeaListening(bool on);

    int m_tab = 1;
    TargetObjectVO m_target;
    int m_requestedQueue = 0;
    int m_rememberedQueue = 0;
    int m_shownAgilMax = 0;
    int m_shownAgil = 0;
    std::shared_ptr<GUIArenaInfo> m_info;
    std::shared_ptr<GUITabPanel> m_tabs;
    std::shared_ptr<GUILabel> m_tabTitle;
    std::shared_ptr<GUILabel> m_queueTitle;
    std::shared_ptr<GUIFrame> m_header;
    std::shared_ptr<GUIProgressBar> m_agilBar;
    std::shared_ptr<GUILabel> m_agilLabel;
    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUIListPanel> m_infoColumn;
    int m_listHeight = 0;
    bool m_dirty = false;
};
