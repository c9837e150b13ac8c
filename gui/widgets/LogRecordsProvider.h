#pragma once
// The store of log records shown by the in-game log window.

#include <cstddef>

class LogRecordsProvider {
public:
    /// Keeps at most capacity records.
    explicit LogRecordsProvider(std::size_t capacity) : m_capacity(capacity) {}

    std::size_t getCapacity() const { return m_capacity; }

private:
    std::size_t m_capacity;
};
