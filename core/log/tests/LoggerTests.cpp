/*
 * Checks Record on its own, and Logger together with the real main-thread queue and event bus.
 * These are process-wide singletons, so the fixture clears leftovers before a test and restores
 * the logger after it. A logged record passes through MainThreadQueue and Model before it reaches
 * the collecting listener, so tests must call deliver() before they look for it. Stored messages
 * are inflated with zlib directly, which checks the format independently of Record's own reading
 * code.
 */
#include "core/log/Logger.h"

#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "core/events/Model.h"
#include "core/thread/MainThreadQueue.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>
#include <zlib.h>

#include <list>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using Varnok::Log::Logger;
using Varnok::Log::Record;

namespace {

// The 16 spare bytes keep the buffer non-empty when originalSize is 0. uncompress sets outLen to
// the real length, so a result that is slightly too long shows up in the caller's comparison, and
// one that overflows the buffer throws.
std::string inflateWithZlib(const std::string& stream, std::size_t originalSize) {
    std::string out(originalSize + 16, '\0');
    uLongf outLen = static_cast<uLongf>(out.size());
    int rc = uncompress(reinterpret_cast<Bytef*>(&out[0]), &outLen,
                        reinterpret_cast<const Bytef*>(stream.data()), static_cast<uLong>(stream.size()));
    if (rc != Z_OK) throw std::runtime_error("uncompress failed: " + std::to_string(rc));
    out.resize(outLen);
    return out;
}

// Holds shared pointers, so the records stay readable after the event that carried them is gone.
class RecordCollector : public EventListener {
public:
    void onEvent(int eventId, EventDispatcher*, const EventParams& params) override {
        // A failed ASSERT leaves just this callback: the test is marked as failed and the record
        // is not collected.
        ASSERT_EQ(eventId, BusEvent::kLogRecord);
        ASSERT_EQ(params.size(), 1u);
        records.push_back(boost::any_cast<std::shared_ptr<Record>>(params.at("record")));
    }
    std::vector<std::shared_ptr<Record>> records;
};

class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainThreadQueue::getInstance();
        // Delivers what earlier tests left behind before the collector starts listening, so the
        // record counts below start from zero.
        deliver();
        Model::getInstance()->addListener(BusEvent::kLogRecord, &collector);
    }
    void TearDown() override {
        // The collector is a member of the fixture and the bus was given its address, so it must
        // be unregistered before the fixture is destroyed.
        Model::getInstance()->removeListener(BusEvent::kLogRecord, &collector);
        // The enabled flag lives in the singleton; a test that clears it would otherwise silence
        // the tests after it.
        Logger::getInstance()->setEnabled(true);
    }
    // The order matters: draining the queue passes events on to the bus, and the flush then brings
    // them to the listeners. A flush alone does not deliver a record written by another thread.
    static void deliver() {
        MainThreadQueue::getInstance()->drain();
        Model::getInstance()->flush();
    }
    RecordCollector collector;
};

TEST(LogRecord, TimeTextHasThreeDecimals) {
    // 0.0004 rounds down to zero and 65.4321 loses its last digit, while 1.5 is padded with zeros.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0.000"},     {0.0004, "0.000"}, {65.4321, "65.432"},
        {12.345, "12.345"}, {1.5, "1.500"},    {3600.25, "3600.250"},
    };
    for (const auto& c : cases) EXPECT_EQ(Record(c.first).getTime(), c.second) << c.first;
}

// Covers non-ASCII text, a long repetitive text and three zero bytes; the last would come back
// empty if any step treated the message as a C string.
TEST(LogRecord, MessageIsStoredAsAZlibStreamThatInflatesToTheOriginal) {
    std::string longText;
    for (int i = 0; i < 500; ++i)
        longText += "<< CMD: sendChatMessage -sync -seq=" + std::to_string(i) + "\n";
    const std::string texts[] = {"Текст сообщения журнала, message text 0123456789", longText,
                                 std::string(3, '\0')};
    for (const auto& text : texts) {
        Record copied(1.0);
        copied.copyMessage(text);
        // setMessage takes its argument by move, so it gets a copy and text stays intact for the
        // comparisons.
        std::string owned = text;
        Record moved(1.0);
        moved.setMessage(std::move(owned));
        for (const Record* record : {&copied, &moved}) {
            ASSERT_TRUE(record->isMessageCompressed());
            EXPECT_EQ(inflateWithZlib(*record->getStoredMessage(), text.size()), text);
            EXPECT_EQ(record->getMessage(), text);
        }
    }
    // Only the compressed form is kept.
    Record record(1.0);
    record.copyMessage(longText);
    // The 500 nearly equal lines compress far below a quarter, so this bound would fail if the
    // plain text were stored.
    EXPECT_LT(record.getStoredMessage()->size(), longText.size() / 4);
}

// An unset and an empty message read the same, but the empty one still holds a real zlib stream.
// The same list is used for both and must stay empty.
TEST(LogRecord, EmptyAndUnsetMessages) {
    Record unset(0.0);
    EXPECT_EQ(unset.getMessage(), "");
    std::list<std::string> lines;
    unset.getMessageLines(lines);
    EXPECT_TRUE(lines.empty());

    Record empty(0.0);
    empty.copyMessage("");
    EXPECT_TRUE(empty.isMessageCompressed());
    EXPECT_EQ(inflateWithZlib(*empty.getStoredMessage(), 0), "");
    EXPECT_EQ(empty.getMessage(), "");
    empty.getMessageLines(lines);
    EXPECT_TRUE(lines.empty());
}

// The sizes sit on, just above and well beyond the piece limit; 40000 splits into 16200 + 16200 +
// 7600.
TEST(LogRecord, MessageLinesArePiecesOf16200Bytes) {
    const std::pair<std::size_t, std::vector<std::size_t>> cases[] = {
        {1, {1}},
        {16200, {16200}},
        {16201, {16200, 1}},
        {40000, {16200, 16200, 7600}},
    };
    for (const auto& c : cases) {
        std::string text(c.first, 'x');
        // Varies a letter every 97 bytes so that swapped or repeated pieces would change the
        // joined text.
        for (std::size_t i = 0; i < text.size(); i += 97) text[i] = static_cast<char>('a' + i % 26);
        Record record(0.0);
        record.copyMessage(text);
        // The entry already in the list shows that pieces are appended, which is why one more than
        // the piece count is expected.
        std::list<std::string> lines{"kept"};
        record.getMessageLines(lines);
        ASSERT_EQ(lines.size(), c.second.size() + 1) << c.first;
        EXPECT_EQ(lines.front(), "kept");
        std::string joined;
        auto it = std::next(lines.begin());
        for (std::size_t expected : c.second) {
            EXPECT_EQ(it->size(), expected);
            joined += *it++;
        }
        EXPECT_EQ(joined, text);
    }
}

TEST(LogRecord, FreshRecordDefaults) {
    Record record(2.0);
    EXPECT_EQ(record.getCategory(), 0);
    ASSERT_TRUE(record.getSource());
    EXPECT_EQ(*record.getSource(), "");
    EXPECT_FALSE(record.isExpanded());
    record.setSource("GUIWindow2");
    EXPECT_EQ(*record.getSource(), "GUIWindow2");
    // Null after a real name must clear the source, not leave the old one.
    record.setSource(nullptr);
    EXPECT_EQ(*record.getSource(), "");
    record.setSourceString("ScriptClient::enterReguestCallback");
    EXPECT_EQ(*record.getSource(), "ScriptClient::enterReguestCallback");
}

TEST(LoggerColors, TableOfThirteenCategories) {
    auto* logger = Logger::getInstance();
    EXPECT_EQ(logger->getColors().size(), 13u);
    EXPECT_EQ(logger->getColor(0), cocos2d::ccc3(255, 0, 255));
    EXPECT_EQ(logger->getColor(1), cocos2d::ccc3(255, 0, 0));
    EXPECT_EQ(logger->getColor(7), cocos2d::ccc3(132, 193, 255));
    EXPECT_EQ(logger->getColor(12), cocos2d::ccc3(255, 255, 0));
    EXPECT_EQ(logger->getColor(5), logger->getColor(6));
    // 13 and -1 lie just outside the two ends of the table; at() throws for them instead of adding
    // a row.
    EXPECT_THROW(logger->getColor(13), std::out_of_range);
    EXPECT_THROW(logger->getColor(-1), std::out_of_range);
}

TEST_F(LoggerTest, LogPostsOneFilledRecordAsEvent272) {
    auto* logger = Logger::getInstance();
    EXPECT_TRUE(logger->isEnabled());
    logger->log([](Record& record) {
        record.setCategory(6);
        record.setSource("<< CMD: enter -sync -seq=1");
        record.copyMessage("{\"cmd\": \"enter\"}");
    });
    // The second record arrives at index 1, so this also checks that records keep the order in
    // which they were logged.
    logger->log([](Record&) {});
    EXPECT_TRUE(collector.records.empty());  // delivered at the bus flush
    deliver();
    ASSERT_EQ(collector.records.size(), 2u);
    EXPECT_EQ(collector.records[0]->getCategory(), 6);
    EXPECT_EQ(*collector.records[0]->getSource(), "<< CMD: enter -sync -seq=1");
    EXPECT_EQ(collector.records[0]->getMessage(), "{\"cmd\": \"enter\"}");
    // A filler that sets nothing still posts a record.
    EXPECT_EQ(collector.records[1]->getCategory(), 0);
    EXPECT_EQ(*collector.records[1]->getSource(), "");
    EXPECT_EQ(collector.records[1]->getMessage(), "");
}

TEST_F(LoggerTest, RecordsFromOtherThreadsWaitForTheMainThreadQueue) {
    std::thread writer([]() { Logger::getInstance()->write(1, "AmfCurlSession", "decode failed"); });
    // Joining first makes sure the record has been posted, so the empty collector below shows that
    // it is waiting in the queue and not that the writer is late.
    writer.join();
    Model::getInstance()->flush();
    EXPECT_TRUE(collector.records.empty());
    deliver();
    ASSERT_EQ(collector.records.size(), 1u);
    EXPECT_EQ(collector.records[0]->getCategory(), 1);
    EXPECT_EQ(collector.records[0]->getMessage(), "decode failed");
}

TEST_F(LoggerTest, NothingIsLoggedWhileDisabled) {
    auto* logger = Logger::getInstance();
    logger->setEnabled(false);
    // Shows that the filler is not even called while logging is off, so callers that build their
    // text inside it skip that work.
    bool called = false;
    logger->log([&called](Record&) { called = true; });
    deliver();
    EXPECT_FALSE(called);
    EXPECT_TRUE(collector.records.empty());
}

TEST_F(LoggerTest, RecordTimesCountFromTheLoggerStart) {
    auto* logger = Logger::getInstance();
    EXPECT_GE(logger->getStartTime(), 0);
    EXPECT_GE(Logger::processClockMs(), logger->getStartTime());
    double before = logger->secondsSinceStart();
    logger->write(0, "t", "m");
    deliver();
    ASSERT_EQ(collector.records.size(), 1u);
    double stamped = std::stod(collector.records[0]->getTime());
    // The stamp is read back from text rounded to three decimals, so it may differ by half a
    // millisecond either way from the value it was made from.
    EXPECT_GE(stamped + 0.0005, before);
    EXPECT_LE(stamped, logger->secondsSinceStart() + 0.0005);
}

// A throwing task must not stop the tasks queued after it, and its error record must arrive within
// the same deliver() call.
TEST_F(LoggerTest, ThrowingMainThreadTaskBecomesAnErrorRecord) {
    bool laterTaskRan = false;
    MainThreadQueue::getInstance()->post([]() { throw std::runtime_error("task exploded"); });
    MainThreadQueue::getInstance()->post([&laterTaskRan]() { laterTaskRan = true; });
    deliver();
    EXPECT_TRUE(laterTaskRan);
    ASSERT_EQ(collector.records.size(), 1u);
    EXPECT_EQ(collector.records[0]->getCategory(), 1);
    EXPECT_EQ(*collector.records[0]->getSource(), "MainThreadQueue");
    // Searches for the exception text, so the queue may put other words around it.
    EXPECT_NE(collector.records[0]->getMessage().find("task exploded"), std::string::npos);
}

}  // namespace

TEST(LogRecord, MessageLinesNeverSplitAUtf8Character) {
    // "Ж" takes two bytes in UTF-8, at offsets 16199 and 16200. A cut at 16200 would fall on its
    // second byte, so it moves back by one: the first piece has 16199 bytes and the second has 12.
    const std::string text = std::string(16199, 'a') + "Ж" + std::string(10, 'b');
    Record record(0.0);
    record.copyMessage(text);
    std::list<std::string> lines;
    record.getMessageLines(lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines.front(), std::string(16199, 'a'));
    EXPECT_EQ(lines.back(), "Ж" + std::string(10, 'b'));
}
