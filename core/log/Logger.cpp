/*
 * Turns a caller's text into a compressed Record, stamps it with the time since the logger was
 * created and hands it to the main thread's queue as a bus event. The filler runs on the writing
 * thread, so that thread pays for the compression and the main thread receives a finished record.
 * The text is inflated again on each read. Record times rest on two origins: the process start,
 * and the logger's creation measured from it.
 */
#include "core/log/Logger.h"

#include <chrono>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/EventParams.h"
#include "core/thread/MainThreadQueue.h"
#include "core/utils/Compression.h"

namespace Varnok {
namespace Log {

namespace {

// The function-local static is set by the first call, so an initialiser in another file that runs
// before g_processStartAtLoad still gets the same start.
std::chrono::steady_clock::time_point processStart() {
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}

// Fixes the start during static initialisation, i.e. at process start.
const std::chrono::steady_clock::time_point g_processStartAtLoad = processStart();

constexpr int kCompressionLevel = 9;
constexpr std::size_t kRecordOverhead = 80;

}  // namespace

// ---- Record ------------------------------------------------------------------------------

Record::Record(double elapsedSeconds)
    : m_source(std::make_shared<std::string>()), m_message(std::make_shared<std::string>()) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(3) << elapsedSeconds;
    m_time = out.str();
}

// Null is stored as an empty string. A new string replaces the old one, so a holder of the earlier
// pointer keeps its text.
void Record::setSource(const char* source) {
    m_source = std::make_shared<std::string>(source ? source : "");
}

void Record::setSourceString(std::string source) {
    m_source = std::make_shared<std::string>(std::move(source));
}

void Record::setMessage(std::string message) {
    auto stored = std::make_shared<std::string>(std::move(message));
    // The assignment happens after zlibCompress has returned, so a throw leaves the original text
    // in place and Plain describes it correctly.
    try {
        *stored = Utils::zlibCompress(*stored, kCompressionLevel);
        m_storage = Storage::Compressed;
    } catch (const std::exception&) {
        m_storage = Storage::Plain;
    }
    m_message = std::move(stored);
}

void Record::copyMessage(const std::string& message) {
    setMessage(message);
}

std::string Record::getMessage() const {
    switch (m_storage) {
        case Storage::Compressed:
            return Utils::zlibDecompress(*m_message);
        case Storage::Plain:
            return *m_message;
        case Storage::Unset:
            break;
    }
    return std::string();
}

void Record::getMessageLines(std::list<std::string>& lines) const {
    std::string text = getMessage();
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = pos + kLinePieceSize;
        if (end >= text.size()) {
            end = text.size();
        } else {
            // Never cut inside a UTF-8 character: move back to its first byte.
            std::size_t cut = end;
            while (cut > pos && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
            // If the bytes look like continuation bytes all the way back to pos, the cut stays at
            // the full piece size; a cut at pos would loop forever.
            if (cut > pos) end = cut;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end;
    }
}

// Counts capacities, not lengths, and the message in its stored form, plus a flat overhead.
std::size_t Record::getSize() const {
    return m_time.capacity() + m_source->capacity() + m_message->capacity() + kRecordOverhead;
}

// ---- Logger ------------------------------------------------------------------------------

Logger* Logger::getInstance() {
    // Never destroyed: records may be written while other statics are torn down.
    static Logger* instance = new Logger();
    return instance;
}

Logger::Logger() : m_startTime(processClockMs()) {
    m_colors = {
        {0, {255, 0, 255}},   {1, {255, 0, 0}},     {2, {0, 255, 0}},      {3, {0, 0, 255}},
        {4, {255, 255, 255}}, {5, {232, 232, 255}}, {6, {232, 232, 255}},  {7, {132, 193, 255}},
        {8, {204, 170, 255}}, {9, {196, 255, 196}}, {10, {254, 207, 156}}, {11, {255, 255, 204}},
        {12, {255, 255, 0}},
    };
}

std::int64_t Logger::processClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 processStart())
        .count();
}

// A logger created at 250 ms and asked at 1750 ms gives 1.5.
double Logger::secondsSinceStart() const {
    return static_cast<double>(processClockMs() - m_startTime) / 1000.0;
}

const cocos2d::ccColor3B& Logger::getColor(int category) const {
    return m_colors.at(category);
}

void Logger::write(int category, const std::string& source, const std::string& message) {
    // Capturing by reference works because log calls the filler before it returns.
    log([&](Record& record) {
        record.setCategory(category);
        record.setSourceString(source);
        record.copyMessage(message);
    });
}

void Logger::post(std::shared_ptr<Record> record) {
    EventParams params;
    // Receivers must cast to exactly std::shared_ptr<Record>, the type stored here.
    params["record"] = std::move(record);
    MainThreadQueue::getInstance()->postEvent(BusEvent::kLogRecord, params);
}

}  // namespace Log
}  // namespace Varnok
