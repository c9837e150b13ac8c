#pragma once
// A statue on the location map: an SWF object built from server data, filed in the SWF list.

#include <map>

#include "modules/location/SwfObject2.h"
#include "protocol/events/PayloadRecords.h"

struct StatueView;

class StatueObject : public SwfObject2 {
public:
    explicit StatueObject(AreaMap* owner) : SwfObject2(owner) {}

    // ---- the server's statue data ----
    /// The statue's records by key; the first one names the view.
    using StatueRecords = std::map<int, StatueData>;
    /// Keeps the data and the view it names (none when the view does not exist).
    void setData(const StatueRecords& data);
    const StatueRecords& getData() const { return m_data; }
    const StatueView* getView() const { return m_view; }
    /// Shows the statue's view (its construction view while it is built).
    void applyConstructionState() {}

private:
    StatueRecords m_data;
    const StatueView* m_view = nullptr;
};
