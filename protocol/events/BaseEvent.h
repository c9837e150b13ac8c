#pragma once
// The base of every server event and reply: a copy of the AMF object it was built from, its
// ServerEventType number, the "evt" name, "seq", the server time, "status" and the links
// between a reply and the events that came with it.
//
// Objects are always created with std::make_shared of their concrete class, so the shared
// pointer destroys the concrete object (the class has no virtual destructor).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"

class BaseEvent;
using ServerEventType = int;
using BaseEventList = std::vector<std::shared_ptr<BaseEvent>>;
using BaseEventListPtr = std::shared_ptr<BaseEventList>;

class BaseEvent {
public:
    BaseEvent(const core::Amf& data, int type);

    /// A plain BaseEvent (the fight engine builds events of its own with it).
    static std::shared_ptr<BaseEvent> create(const core::Amf& data, int type);

    virtual std::uint8_t getTag() const { return m_tag; }
    virtual void setTag(std::uint8_t value) { m_tag = value; }

    /// The member of the source copy (a missing member is added as undefined).
    core::Amf& getValue(const std::string& key) { return m_data[key]; }
    const core::Amf& getData() const { return m_data; }

    int getType() const { return m_type; }
    void setType(int type) { m_type = type; }
    int getSeq() const { return m_seq; }
    bool getStatus() const { return m_status; }
    double getTime() const { return m_time; }
    void setTime(double time) { m_time = time; }
    int getIndex() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    const BaseEventListPtr& getSubEvents() const { return m_subEvents; }
    void setSubEvents(const BaseEventListPtr& list) { m_subEvents = list; }
    const BaseEventListPtr& getReplyEvents() const { return m_replyEvents; }
    void setReplyEvents(const BaseEventListPtr& list) { m_replyEvents = list; }

    /// The "evt" name; for a reply the command it answers.
    std::string m_evt;
    /// For an event that came with a reply: the reply's command name.
    std::string m_replyTo;

protected:
    // Copies go through the concrete classes only.
    BaseEvent(const BaseEvent&) = default;
    BaseEvent& operator=(const BaseEvent&) = default;
    virtual ~BaseEvent() = default;

private:
    std::uint8_t m_tag = 0;
    core::Amf m_data;
    int m_type = 0;
    int m_seq = 0;
    double m_time = 0.0;
    int m_index = 0;
    bool m_status = true;
    BaseEventListPtr m_subEvents;
    BaseEventListPtr m_replyEvents;
};

/// The reply to every command without a reply class of its own.
class CommonReply : public BaseEvent {
public:
    static constexpr int kType = 188;
    explicit CommonReply(const core::Amf& data) : BaseEvent(data, kType) {}
};
