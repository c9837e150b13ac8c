#pragma once
// The client log. Any thread writes through Logger::getInstance()->log(filler): a Record is
// made, filled by the caller and posted to the main thread as bus event 272 {"record"}. The
// logger keeps no records itself and writes no file; the log window's record list keeps them.
//
// Categories (plain ints chosen by the writer): 0 general, 1 errors, 2 windows opened/closed,
// 3 start-up and display, 4 resources, 5 fight events, 6 outgoing commands, 7 responses,
// 8 unrequested server data, 9 fight command results, 10 fight animation and sea-fight damage,
// 11 fight game messages, 12 account request dumps.
//
// Secrets never go into a record in the clear: dump requests and responses through the helpers
// of "core/log/SecretMask.h".

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "base/ccTypes.h"

namespace Varnok {
namespace Log {

/// The log categories the code writes with (rows 0..12 of the colour table).
namespace Category {
constexpr int kGeneral = 0;
constexpr int kErrors = 1;
constexpr int kFightEvents = 5;
constexpr int kCommands = 6;
constexpr int kResponses = 7;
constexpr int kServerData = 8;
constexpr int kFightResults = 9;
constexpr int kFightAnimation = 10;
constexpr int kFightGame = 11;
}  // namespace Category

/// One log entry. Filled by the writing thread, then read-only except for the expanded flag,
/// which only the main thread touches. The message is held zlib-compressed (level 9).
class Record {
public:
    /// `elapsedSeconds` since the logger started; shown as text with 3 decimals.
    explicit Record(double elapsedSeconds);

    void setCategory(int category) { m_category = category; }
    int getCategory() const { return m_category; }

    void setSource(const char* source);
    void setSourceString(std::string source);
    const std::shared_ptr<std::string>& getSource() const { return m_source; }

    /// Stores the text compressed (plain when compression fails).
    void setMessage(std::string message);
    void copyMessage(const std::string& message);
    /// The message text; empty when never set. Throws std::runtime_error when the stored
    /// stream does not inflate.
    std::string getMessage() const;
    /// Appends the message in pieces of at most 16,200 bytes, never cut inside a UTF-8 character;
    /// an empty message appends nothing.
    void getMessageLines(std::list<std::string>& lines) const;

    /// The message as stored: a zlib stream, or the plain text when compression failed.
    const std::shared_ptr<std::string>& getStoredMessage() const { return m_message; }
    bool isMessageCompressed() const { return m_storage == Storage::Compressed; }

    const std::string& getTime() const { return m_time; }
    /// Memory the record list counts for this record.
    std::size_t getSize() const;

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded) { m_expanded = expanded; }

    static constexpr std::size_t kLinePieceSize = 16200;

private:
    enum class Storage : unsigned char { Unset, Compressed, Plain };

    bool m_expanded = false;
    std::string m_time;
    std::shared_ptr<std::string> m_source;
    std::shared_ptr<std::string> m_message;
    int m_category = 0;
    Storage m_storage = Storage::Unset;
};

class Logger {
public:
    /// The one logger, created on first call and never destroyed.
    static Logger* getInstance();

    /// Makes a record stamped with the seconds since start, lets `filler` (any callable taking
    /// Record&) fill it and posts it as event 272. Any thread. Nothing happens while disabled.
    template <class Filler>
    void log(Filler&& filler) {
        if (!isEnabled()) return;
        auto record = std::make_shared<Record>(secondsSinceStart());
        filler(*record);
        post(std::move(record));
    }

    /// Convenience for the common case.
    void write(int category, const std::string& source, const std::string& message);

    /// The colour of a category row; throws std::out_of_range outside 0..12.
    const cocos2d::ccColor3B& getColor(int category) const;
    const std::unordered_map<int, cocos2d::ccColor3B>& getColors() const { return m_colors; }

    /// True after creation; nothing is logged while false.
    bool isEnabled() const { return m_enabled.load(std::memory_order_relaxed); }
    void setEnabled(bool enabled) { m_enabled.store(enabled, std::memory_order_relaxed); }

    /// The process clock (milliseconds, see processClockMs) when the logger was created.
    std::int64_t getStartTime() const { return m_startTime; }
    /// Seconds since the logger was created: the time every record carries. The one helper
    /// for record times; callers that build a Record themselves pass this.
    double secondsSinceStart() const;

    /// Milliseconds since process start on a monotonic clock, 64 bits.
    static std::int64_t processClockMs();

private:
    Logger();
    static void post(std::shared_ptr<Record> record);

    std::unordered_map<int, cocos2d::ccColor3B> m_colors;
    std::int64_t m_startTime;
    std::atomic<bool> m_enabled{true};
};

}  // namespace Log
}  // namespace Varnok
