#pragma once
// The clan ledger's rows: the page's records (newest first) filtered by player, date range and
// operation kind, one header row per day, each record row with its time, its text and a copy
// button. The rows are built in slices of at most 50 records a call; a row's widget and text are
// made only when the list asks for it. Main thread only.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/widgets/ItemsProvider.h"
#include "protocol/events/PayloadRecords.h"

class GUIWidget;

class ClanChestProvider : public ItemsProvider<int, std::shared_ptr<GUIWidget>> {
public:
    /// The records examined by one buildNextRows call.
    static constexpr int kSliceRecords = 50;
    static constexpr int kKindCount = 9;

    /// What the page filters by: a nick (empty: anyone), the bounds as "%02d.%02d.%04d" (day,
    /// month, year; empty: none) and the nine kind flags (none set: every record).
    struct Filter {
        std::string nick;
        std::string from;
        std::string to;
        std::array<bool, kKindCount> kinds{};
    };
    /// One row: a day header (caption the date "%d.%m.%Y") or a record (caption its time).
    struct RecordInfo {
        bool isFirstInGroup = false;
        bool isHeader = false;
        std::string caption;
        std::string text;
    };

    ClanChestProvider(int rowWidth, std::function<void()> onComplete);
    virtual ~ClanChestProvider();

    /// The rows built so far.
    int getCount() override { return static_cast<int>(m_rows.size()); }
    /// A new row widget; null outside the rows.
    std::shared_ptr<GUIWidget> getItem(const int& index) override;
    /// Drops the rows and starts the build again from the first record; the records stay.
    void clear() override;

    /// Stores the filter (the bounds as "%Y-%m-%d", the nick upper-cased) and starts a build.
    void setFilter(const Filter& filter);
    /// Examines up to 50 records from the cursor; after the last one the list is told and the
    /// completion callback runs. Nothing when the cursor is at the end.
    void buildNextRows();
    /// Whether the record falls under one of the set kind flags (all pass when none is set).
    static bool matchesKinds(const Filter& filter, const ClanLedgerRecord& record);
    /// The row of a record: its rich text (player, operation, item or amount, location).
    static RecordInfo makeRecordInfo(const ClanLedgerRecord& record, const std::string& time, bool firstInGroup);
    /// The row description at the index; an empty one outside the rows.
    RecordInfo getRecordInfo(int index) const;

    /// The records, sorted by the page; replacing or emptying them is the page's.
    std::vector<ClanLedgerRecord>& records() { return m_records; }
    const std::vector<ClanLedgerRecord>& records() const { return m_records; }
    void setCursor(int cursor) { m_cursor = cursor; }
    int getCursor() const { return m_cursor; }
    const Filter& getFilter() const { return m_filter; }
    std::size_t getReservedRows() const { return m_rows.capacity(); }
    /// Tells the attached list that everything changed.
    void notify() { notifyChanged(CollectionChangesListener<int>::kReset, {}); }

private:
    std::function<void()> m_onComplete;
    int m_rowWidth;
    std::vector<std::function<RecordInfo()>> m_rows;
    std::vector<ClanLedgerRecord> m_records;
    int m_cursor = 0;
    Filter m_filter;
    std::string m_currentDay;
    std::string m_recordDate;
    std::string m_fromDate;
    std::string m_toDate;
    std::string m_upperNick;
    std::string m_recordTime;
};
