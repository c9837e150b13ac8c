#include "protocol/events/BaseEvent.h"

namespace {

// A BaseEvent of no derived class, for events built outside the factories.
class PlainEvent final : public BaseEvent {
public:
    PlainEvent(const core::Amf& data, int type) : BaseEvent(data, type) {}
};

}  // namespace

BaseEvent::BaseEvent(const core::Amf& data, int type)
    : m_evt(data.get("evt").toString()), m_data(data), m_type(type), m_seq(data.get("seq").toInt()) {
    if (data.hasKey("status")) m_status = data.get("status").toBool();
}

std::shared_ptr<BaseEvent> BaseEvent::create(const core::Amf& data, int type) {
    return std::make_shared<PlainEvent>(data, type);
}
