#pragma once
// Quest and task records: the task types of "taskTypes" (plain record).

namespace core {
class Amf;
}

class TaskType {
public:
    TaskType() = default;
    /// Reads nothing yet: its fields come with the record's own reader.
    explicit TaskType(const core::Amf&) {}
};
