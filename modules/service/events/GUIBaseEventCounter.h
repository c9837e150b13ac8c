#pragma once
// The base of the counters an event panel shows under the event's title: a frame of the given
// width whose height follows its content, with a compact look (panel folded) and an expanded
// one (panel open).

#include <memory>
#include <optional>

#include "base/ccTypes.h"
#include "gui/GUIFrame.h"
#include "data/AchievementToItemRecords.h"

class ActiveEventVO;

class GUIBaseEventCounter : public GUIFrame {
public:
    /// The caption colour of the counters (#8EAD00).
    static constexpr cocos2d::ccColor3B kCaptionColor{142, 173, 0};

    GUIBaseEventCounter(int eventId, const EventCounter* tpl, int width);
    ~GUIBaseEventCounter() override;

    /// Switches between the compact and the expanded look; the base only stores the flag.
    virtual void setExpanded(bool expanded) { m_expanded = expanded; }

    bool isExpanded() const { return m_expanded; }
    int getEventId() const { return m_eventId; }
    const EventCounter* getTemplate() const { return m_template; }

protected:
    /// The player's record of the event; null when it is not running.
    const ActiveEventVO* findEvent() const;

    bool m_expanded = false;
    int m_eventId;
    /// Points into m_record, a copy: the counter lives over frames in which the table may be
    /// stored again.
    const EventCounter* m_template = nullptr;

private:
    std::optional<EventCounter> m_record;
};

/// The counter of the template's "type" ("progress", "balance", "text", "timer"), initialised;
/// null for any other type.
std::shared_ptr<GUIBaseEventCounter> createEventCounter(int eventId, const EventCounter* tpl, int width);
