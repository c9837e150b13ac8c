#pragma once
// The shipyard's journal page ("Корабельный журнал"): the voyages of one ship, newest first under
// date headers, each record with a button that copies its text into the chat input. The rows
// come from ShipJournalProvider, which the page fills from the "getShipJournal" reply (bus 245).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/GUIFrame.h"
#include "gui/widgets/ItemsProvider.h"
#include "records/AmfContainers.h"

class BaseUser;
class GUILabel;
class GUIVirtualizedListPanel;
struct JournalRecord;

/// The journal's rows: one function per row, in display order, each keeping copies of what its
/// row shows so that the reply may go away.
class ShipJournalProvider : public ItemsProvider<int, std::shared_ptr<GUIWidget>> {
public:
    struct RecordInfo {
        bool firstOfDay = false;  // a record row under a new date header
        bool isHeader = false;
        std::string stamp;        // header: "%d.%m.%Y"; record: the local "%02d:%02d"
        std::string text;         // record: the event text; header: empty
    };

    explicit ShipJournalProvider(int rowWidth) : m_rowWidth(rowWidth) {}
    virtual ~ShipJournalProvider() = default;

    int getCount() override { return static_cast<int>(m_rows.size()); }
    /// A date header, or a record row: the time and the text with the copy button.
    std::shared_ptr<GUIWidget> getItem(const int& index) override;
    /// Drops every row and frees the rows' storage.
    void clear() override { std::vector<std::function<RecordInfo()>>().swap(m_rows); }

    /// Rebuilds the rows: records whose actor is missing are left out, the rest newest first
    /// (equal times in key order) under a header for every change of the local date; the
    /// listener is told of a whole change.
    void setRecords(const AmfLongMap<BaseUser>& actors, const AmfLongMap<JournalRecord>& journal);
    /// The row description at the index; an empty one outside the rows.
    RecordInfo getRecordInfo(int index) const;
    /// The confirmation of a row's copy button.
    static void confirmCopyToChat(const std::string& text);
    /// The event text of a record by the actor: the voyage sentences with the areas' titles, or
    /// an empty text for another kind or a missing area. The nick is made safe for the markup.
    static std::string describe(const JournalRecord& record, const std::string& nick);

    int getRowWidth() const { return m_rowWidth; }

private:
    int m_rowWidth;
    std::vector<std::function<RecordInfo()>> m_rows;
};

class GUIShipJournalPage : public GUIFrame {
public:
    GUIShipJournalPage(int width, int height);
    ~GUIShipJournalPage() override;

    /// Bus 245 {"journal", "actors"}: the empty label exactly when the journal is empty, the list
    /// exactly when it is not, then the rows.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// Ends the subscription to 245.
    void onClose() override;

    void setShipId(const std::string& shipId) { m_shipId = shipId; }
    const std::string& getShipId() const { return m_shipId; }
    const std::shared_ptr<ShipJournalProvider>& getProvider() const { return m_provider; }
    const std::shared_ptr<GUIVirtualizedListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUILabel>& getEmptyLabel() const { return m_emptyLabel; }
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_titleLabel; }
    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }

private:
    std::string m_shipId;
    std::shared_ptr<ShipJournalProvider> m_provider;
    std::shared_ptr<GUIVirtualizedListPanel> m_list;
    std::shared_ptr<GUILabel> m_emptyLabel;
    std::shared_ptr<GUILabel> m_titleLabel;
    std::shared_ptr<GUIFrame> m_content;
};
