#pragma once
// Shorthands for the many small event classes: every class takes the event object, runs the
// BaseEvent constructor with its ServerEventType (kType) and reads its own data, if any.

#include "core/props/PropertyBag.h"
#include "protocol/events/BaseEvent.h"

/// An event that reads nothing of its own; consumers read the kept copy of the object.
#define QM_PLAIN_EVENT(Name, Type)                                       \
    class Name : public BaseEvent {                                      \
    public:                                                              \
        static constexpr int kType = Type;                               \
        explicit Name(const core::Amf& data) : BaseEvent(data, kType) {} \
    }

/// An event whose fields live in one bag, read by the constructor in index order.
#define QM_BAG_EVENT(Name, Type)              \
    class Name : public BaseEvent {           \
    public:                                   \
        static constexpr int kType = Type;    \
        explicit Name(const core::Amf& data); \
        PropertyBag m_fields;                 \
    }

/// Defines the constructor of a bag event from a field table.
#define QM_BAG_EVENT_READER(Name, table)                         \
    Name::Name(const core::Amf& data) : BaseEvent(data, kType) { \
        records::readFields(m_fields, data, table);              \
    }

/// An event that reuses a base event class: the base constructor runs (and sets the base's
/// number), then the class sets its own number.
#define QM_DERIVED_EVENT(Name, Base, Type)                                          \
    class Name : public Base {                                                      \
    public:                                                                         \
        static constexpr int kType = Type;                                          \
        explicit Name(const core::Amf& data) : Base(data) { this->setType(kType); } \
    }
