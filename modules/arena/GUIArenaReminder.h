#pragma once
// The arena reminder: follows the first of the player's joined queues (the reminder order),
// drives the battle button's queue look, timer and players line, and shortly before a scheduled
// start asks over the shaded screen to confirm the place ("Подтвердить") or to give it up
// ("Отказаться"); an unanswered question gives it up 3 s before the start. Closed, it keeps
// listening and ticking and opens itself. Its lifetime, openings and closings are written to the
// window call recorder.

#include <memory>
#include <string>

#include "modules/arena/QueueQueries.h"
#include "modules/main_screen/RecordableWindow.h"
#include "records/UserRecords.h"

class GUILabel;

class GUIArenaReminder : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIArenaReminder();
    ~GUIArenaReminder() override;

    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void visit() override;
    void update(float dt) override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Follows the queue: the battle button's queue look and the question's content.
    void setQueue(int queueId);

    /// The players text of the queue for the player's own team (the record's "teamId").
    static std::string getPlayersText(int queueId) {
        const UserQueue* queue = findUserQueue(queueId);
        return getQueuePlayersText(queueId, queue ? queue->getTeamId() : 0);
    }

    int getQueueId() const { return m_queueId; }
    bool isPendingConfirm() const { return m_pendingConfirm; }
    bool isScheduled() const { return m_scheduled; }
    std::shared_ptr<GUIFrame> getContent() const { return m_content; }
    std::shared_ptr<GUILabel> getCountdown() const { return m_countdown; }
    std::shared_ptr<GUIWidget> getConfirmButton() const { return m_confirm; }
    std::shared_ptr<GUIWidget> getDeclineButton() const { return m_decline; }

private:
    void chooseQueue(int eventId, int eventQueueId);
    void dropContent();
    void updateInfoLine();

    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUILabel> m_countdown;
    std::shared_ptr<GUIWidget> m_confirm;
    std::shared_ptr<GUIWidget> m_decline;
    double m_leadTime = 60.0;
    double m_declineTime = 3.0;
    double m_tick = 1.0;
    int m_queueId = 0;
    bool m_pendingConfirm = false;
    bool m_scheduled = false;
};
