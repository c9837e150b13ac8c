#pragma once
// Unframing of the game protocol's TCP stream: 4-byte big-endian length, then that many bytes
// of one AMF3 value. Bytes arrive in reads of any size; whole frames are handed on as they
// complete, an incomplete frame (or a partial header) waits for the next read.
//
// A zero length carries no body and is skipped. A length that is negative (as a signed 32-bit
// number) or above the shared cap can never become a message: the reader stops and reports it,
// and its owner closes the connection.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/frame/FrameLimit.h"

namespace Varnok {
namespace Network {

class FrameReader {
public:
    enum class Result { Ok, BadLength };

    /// Takes `length` received bytes and calls onFrame(const char* body, std::size_t size) for
    /// every frame completed by them, in order. onFrame returns false to stop reading (the
    /// connection is going away); the rest is then dropped. Frames that arrive whole are
    /// handed on straight from `data`; only an incomplete tail is copied.
    template <class OnFrame>
    Result feed(const char* data, std::size_t length, OnFrame&& onFrame) {
        if (m_failed) return Result::BadLength;
        if (m_stopped) return Result::Ok;
        if (m_pending.empty()) {
            std::size_t used = 0;
            const Result result = parse(data, length, used, onFrame);
            if (result == Result::Ok && !m_stopped) m_pending.assign(data + used, data + length);
            return result;
        }
        m_pending.insert(m_pending.end(), data, data + length);
        std::size_t used = 0;
        const Result result = parse(m_pending.data(), m_pending.size(), used, onFrame);
        if (result == Result::Ok && !m_stopped)
            m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(used));
        return result;
    }

    /// Bytes received that do not yet form a whole frame.
    std::size_t pendingSize() const { return m_pending.size(); }
    /// Drops the pending bytes and any earlier failure.
    void reset() {
        m_pending.clear();
        m_failed = false;
        m_stopped = false;
    }

private:
    template <class OnFrame>
    Result parse(const char* bytes, std::size_t size, std::size_t& used, OnFrame& onFrame) {
        std::size_t offset = 0;
        while (size - offset >= 4) {
            const std::uint32_t frameLength = readFrameLength(bytes + offset);
            if (frameLength == 0) {
                offset += 4;
                continue;
            }
            // Negative lengths read as unsigned are far above the cap.
            if (!isFrameLengthAllowed(frameLength)) {
                fail();
                return Result::BadLength;
            }
            if (size - offset - 4 < frameLength) break;
            const std::size_t start = offset + 4;
            offset = start + frameLength;
            if (!onFrame(bytes + start, static_cast<std::size_t>(frameLength))) {
                m_stopped = true;
                m_pending.clear();
                used = size;
                return Result::Ok;
            }
        }
        used = offset;
        return Result::Ok;
    }

    void fail() {
        m_failed = true;
        m_pending.clear();
        m_pending.shrink_to_fit();
    }

    std::vector<char> m_pending;
    bool m_failed = false;
    bool m_stopped = false;
};

}  // namespace Network
}  // namespace Varnok
