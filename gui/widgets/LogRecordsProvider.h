#pragma once
// The store of log records shown by the in-game log window. It listens to the logger's records on
// the bus for as long as it lives, keeps fewer than its capacity of them (newest first) with their
// memory total, and serves each as a row: a header in the category's colour with the time and the
// source which, clicked, expands the record to show its message below. A category set filters the
// rows (a filtered-out record gives an invisible row) and pausing holds back the list's updates.
// Texts are shown as plain labels. Main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>

#include "core/events/EventListener.h"
#include "gui/widgets/ItemsProvider.h"

class GUIWidget;

namespace Varnok::Log {
class Record;
}

class LogRecordsProvider : public ItemsProvider<int, std::shared_ptr<GUIWidget>>, public EventListener {
public:
    /// Keeps at most capacity - 1 records.
    explicit LogRecordsProvider(std::uint64_t capacity);
    ~LogRecordsProvider() override;

    int getCount() override;
    /// The row of record index (0 the newest); empty outside the kept records.
    std::shared_ptr<GUIWidget> getItem(const int& index) override;
    /// Empties the records and the total; the caller sends the reset notification.
    void clear() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    std::uint64_t getCapacity() const { return m_capacity; }
    void setRowWidth(int width) { m_rowWidth = width; }
    int getRowWidth() const { return m_rowWidth; }
    void addCategory(int category);
    void removeCategory(int category);
    void clearCategories();
    const std::set<int>& getCategories() const { return m_categories; }
    /// Resuming sends one reset notification.
    void setPaused(bool paused);
    bool isPaused() const { return m_paused; }
    std::uint64_t getTotalBytes() const { return m_totalBytes; }
    /// Newest first.
    void forEachRecord(const std::function<void(Varnok::Log::Record&)>& visit);

private:
    void reset();
    void toggle(const std::shared_ptr<Varnok::Log::Record>& record);

    std::uint64_t m_totalBytes = 0;
    std::uint64_t m_capacity;
    std::deque<std::shared_ptr<Varnok::Log::Record>> m_records;
    int m_rowWidth = 0;
    bool m_paused = false;
    std::set<int> m_categories;
};
