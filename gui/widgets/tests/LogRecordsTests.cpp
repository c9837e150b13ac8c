/*
 * Posts log records through the shared Model event bus and checks what LogRecordsProvider stores,
 * reports to its listener and builds as row widgets. The fixture gives each test a fresh provider
 * with a recording listener attached, so a test posts records, then reads counts and rows by index
 * or compares the recorded notification types. Index 0 is the newest record, so every post shifts
 * the older ones up by one. Rows are requested again after a filter or expansion change, because
 * the checks concern what the provider builds for the current state.
 */
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "gui/widgets/GUIFilledRect.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "gui/widgets/LogRecordsProvider.h"
#include "gui/widgets/tests/WidgetTestSupport.h"

namespace {

using Varnok::Log::Record;

/// Counts the notifications of a provider.
struct Notifications final : CollectionChangesListener<int> {
    // Keeps the type and ignores the indices, so tests can compare both the number and the order
    // of notifications with one vector.
    void onCollectionChanged(int type, const std::vector<int>& /*indices*/) override {
        types.push_back(type);
    }
    std::vector<int> types;
};

class LogRecordsTest : public qm::test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        provider = std::make_shared<LogRecordsProvider>(10000);
        provider->m_listener = &notes;
        provider->setRowWidth(300);
    }
    // The record reaches the provider through the bus alone, which is why this can be static. The
    // returned pointer shares ownership, so a test can still inspect a record the provider has
    // dropped.
    static std::shared_ptr<Record> post(int category, const std::string& message,
                                        const std::string& source = "src") {
        auto record = std::make_shared<Record>(1.5);
        record->setCategory(category);
        record->setSourceString(source);
        record->setMessage(message);
        EventParams params;
        params["record"] = record;
        Model::getInstance()->dispatch(BusEvent::kLogRecord, params);
        return record;
    }
    std::shared_ptr<LogRecordsProvider> provider;
    Notifications notes;
};

TEST_F(LogRecordsTest, KeepsOneLessThanTheCapacityWithTheirTotal) {
    std::vector<std::shared_ptr<Record>> all;
    // With 10000 posts and a capacity of 10000, the last post leaves 9999 records: message 0 goes,
    // and message 1 becomes the oldest. The modulo spreads the records over categories 0 to 12.
    for (int i = 0; i < 10000; ++i) all.push_back(post(i % 13, "message " + std::to_string(i)));
    ASSERT_EQ(provider->getCount(), 9999);
    std::uint64_t sum = 0;
    std::vector<Record*> kept;
    // The byte total is recomputed from the surviving records, so a total that still counted the
    // dropped one would not match.
    provider->forEachRecord([&](Record& r) {
        sum += r.getSize();
        kept.push_back(&r);
    });
    EXPECT_EQ(provider->getTotalBytes(), sum);
    EXPECT_EQ(kept.front(), all.back().get()) << "index 0 is the newest";
    EXPECT_EQ(kept.back(), all[1].get()) << "the oldest was dropped";
    EXPECT_TRUE(provider->getItem(0));
    EXPECT_FALSE(provider->getItem(-1));
    // Valid indices run from 0 to 9998, so the count itself is already out of range.
    EXPECT_FALSE(provider->getItem(9999));

    provider->clear();
    EXPECT_EQ(provider->getCount(), 0);
    EXPECT_EQ(provider->getTotalBytes(), 0u);
}

TEST_F(LogRecordsTest, FilteredRecordGivesAnInvisibleEmptyRow) {
    post(0, "zero");
    post(1, "one");
    provider->addCategory(1);
    // Filtering keeps the count at 2: a hidden record still occupies its index, which keeps row
    // indices and record indices aligned.
    EXPECT_EQ(provider->getCount(), 2);
    auto one = std::static_pointer_cast<GUIFrame>(provider->getItem(0));
    auto zero = std::static_pointer_cast<GUIFrame>(provider->getItem(1));
    EXPECT_TRUE(one->isVisible());
    EXPECT_EQ(one->getChildCount(), 2);
    EXPECT_EQ(one->getWidth(), 300);
    EXPECT_FALSE(zero->isVisible());
    EXPECT_EQ(zero->getChildCount(), 0);
    provider->removeCategory(1);
    EXPECT_TRUE(provider->getItem(1)->isVisible()) << "an empty set shows every category";
}

TEST_F(LogRecordsTest, PauseHoldsNotificationsAndResumeSendsOneReset) {
    post(2, "a");
    EXPECT_EQ(notes.types, (std::vector<int>{1}));
    notes.types.clear();
    provider->setPaused(true);
    post(2, "b");
    post(2, "c");
    EXPECT_TRUE(notes.types.empty());
    EXPECT_EQ(provider->getCount(), 3);
    // Two records arrived during the pause, yet resuming yields a single notification, not one per
    // record.
    provider->setPaused(false);
    EXPECT_EQ(notes.types, (std::vector<int>{1}));
}

TEST_F(LogRecordsTest, OtherIdsAndForeignRecordsChangeNothing) {
    EventParams params;
    // Covers a payload of the wrong type under the expected key; the next dispatch covers a
    // missing key.
    params["record"] = std::string("not a record");
    Model::getInstance()->dispatch(BusEvent::kLogRecord, params);
    Model::getInstance()->dispatch(BusEvent::kLogRecord, EventParams{});
    provider->onEvent(BusEvent::kLogRecord + 1, nullptr, EventParams{});
    EXPECT_EQ(provider->getCount(), 0);
    EXPECT_TRUE(notes.types.empty());
}

TEST_F(LogRecordsTest, HeaderClicksExpandAndCollapse) {
    auto record = post(12, "the message");
    notes.types.clear();
    auto row = std::static_pointer_cast<GUIFrame>(provider->getItem(0));
    std::shared_ptr<Gui::Button::ActionAdapter::Widget<GUIFilledRect>> header;
    for (const auto& child : row->getChildren())
        if (auto h = std::dynamic_pointer_cast<Gui::Button::ActionAdapter::Widget<GUIFilledRect>>(child))
            header = h;
    ASSERT_TRUE(header);
    EXPECT_EQ(qm::test::rgb(header->getColor()), qm::test::rgb(255, 255, 0));
    send(*header, GUIWidget::kUiClicked);
    EXPECT_TRUE(record->isExpanded());
    auto expanded = std::static_pointer_cast<GUIFrame>(provider->getItem(0));
    int expandedChildren = 0;
    for (const auto& child : expanded->getChildren())
        if (auto f = std::dynamic_pointer_cast<GUIFrame>(child)) expandedChildren += f->getChildCount();
    EXPECT_EQ(expandedChildren, 2) << "the header's label and the message block";
    // This header belongs to the row built before the expansion. Its click still collapses the
    // record, since the expanded state lives in the record and not in the row.
    send(*header, GUIWidget::kUiClicked);
    EXPECT_FALSE(record->isExpanded());
    EXPECT_EQ(notes.types, (std::vector<int>{1, 1}));
}

TEST_F(LogRecordsTest, CategoryOutsideTheColourTableIsWhite) {
    // Category 12 is yellow in the header test, while 13 falls past the last colour and gets the
    // white fallback.
    post(13, "odd");
    auto row = std::static_pointer_cast<GUIFrame>(provider->getItem(0));
    bool found = false;
    for (const auto& child : row->getChildren())
        if (auto h = std::dynamic_pointer_cast<Gui::Button::ActionAdapter::Widget<GUIFilledRect>>(child)) {
            EXPECT_EQ(qm::test::rgb(h->getColor()), qm::test::rgb(255, 255, 255));
            found = true;
        }
    EXPECT_TRUE(found);
}

TEST_F(LogRecordsTest, RecordAfterItsPanelIsGoneCallsNothing) {
    {
        auto panel = GUIVirtualizedListPanel::create(provider, 10, 10, 10, false, false);
        panel->setSize(300, 200);
        post(1, "shown");
        panel->update(0.f);
        EXPECT_NE(provider->m_listener, nullptr);
    }
    // Destroying the panel must reset the listener to null, or the next post would notify a dead
    // object.
    EXPECT_EQ(provider->m_listener, nullptr);
    post(1, "after");  // ASan reports a call into the dead panel
    EXPECT_EQ(provider->getCount(), 2);
}

}  // namespace
