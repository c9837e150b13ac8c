#pragma once
// How many times the world has stored one of its static tables. A store frees the table it
// replaces, and every pointer into it: a holder of records from the tables notes the count when it
// reads them and reads them again once the count has moved.

namespace WorldTables {

/// Grows at every static table stored (each of World's table setters).
unsigned long storeCount();

/// A record of a static table (not owned), found again once a table has been stored since it was
/// read.
template <class Record>
class HeldRecord {
public:
    HeldRecord() = default;
    /// Holds the record as read now.
    explicit HeldRecord(const Record* record) { hold(record); }

    void hold(const Record* record) {
        m_record = record;
        m_readAt = storeCount();
    }

    /// The record; `find()` reads it again where a table has been stored since.
    template <class Find>
    const Record* get(const Find& find) const {
        if (m_readAt != storeCount()) {
            m_record = find();
            m_readAt = storeCount();
        }
        return m_record;
    }

private:
    mutable const Record* m_record = nullptr;
    mutable unsigned long m_readAt = 0;  // storeCount when it was read
};

}  // namespace WorldTables
