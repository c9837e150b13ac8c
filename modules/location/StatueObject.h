#pragma once
// A statue on the location map: an SWF object built from the server's statue data, filed in the
// SWF list. While under construction it shows the construction view of its statue until the
// construction time has passed, then its own view; the server's statue updates (bus 148) for a
// view of the same statue replace its data.

#include <map>
#include <optional>

#include "core/utils/Countdown.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "modules/location/SwfObject2.h"
#include "protocol/events/PayloadRecords.h"

struct StatueView;

class StatueObject : public SwfObject2 {
public:
    /// The statue's records by key; the first one's "createTime" starts the construction.
    using StatueRecords = std::map<int, StatueData>;

    explicit StatueObject(AreaMap* owner);
    ~StatueObject() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// The view countdown first, then the SWF object's update.
    void update(float dt) override;
    /// Selecting also opens the statue window on the statue data.
    void setSelected(bool on) override;

    /// Keeps the data and the view it names (none when the view does not exist).
    void setData(const StatueRecords& data);
    /// The construction view until the construction ends (with a countdown to it), else the view.
    void applyConstructionState();

    const StatueRecords& getData() const { return m_data; }
    const StatueView* getView() const { return m_view ? &*m_view : nullptr; }
    void setView(const StatueView* view) { m_view = view ? std::optional<StatueView>(*view) : std::nullopt; }
    bool isViewCountdownRunning() const { return m_viewCountdown.isRunning(); }

private:
    StatueRecords m_data;
    /// A copy: the object reads it on events and countdowns, over frames in which the table may
    /// be stored again.
    std::optional<StatueView> m_view;
    Utils::Countdown m_viewCountdown;
};
