/*
 * Turns a movie's bytes into integers, floats, strings, rectangles, matrices and colours while
 * moving one shared cursor. Bit reads drain a one-byte buffer from its highest bit down; byte
 * reads first discard what is left in it. open_tag pairs with close_tag and push_bound with
 * pop_bound, each pair moving m_end, the bound that reads are checked against.
 */
#include "effects/swf/kit/gameswf_stream.h"

#include <cstring>

#include "effects/swf/kit/gameswf.h"

namespace gameswf {

uint32_t stream::read_uint(int bits) {
    if (bits < 0 || bits > 32) throw parse_error("bad bit count");
    uint32_t value = 0;
    while (bits > 0) {
        if (m_bits_left == 0) {
            need(1);
            m_bit_buf = m_data[m_pos++];
            m_bits_left = 8;
        }
        // A field may straddle bytes: with 3 bits left, a 5-bit read takes those 3, then the top 2
        // of the next byte.
        const int take = bits < m_bits_left ? bits : m_bits_left;
        const uint32_t chunk =
            (static_cast<uint32_t>(m_bit_buf) >> (m_bits_left - take)) & ((1u << take) - 1u);
        value = static_cast<uint32_t>((static_cast<uint64_t>(value) << take) | chunk);
        m_bits_left -= take;
        bits -= take;
    }
    return value;
}

int32_t stream::read_sint(int bits) {
    // A zero-width field uses no input, and the shift by bits - 1 below would be undefined for it.
    if (bits == 0) return 0;
    const uint32_t raw = read_uint(bits);
    // Copies the sign bit upwards: 5 bits 11101 read as 29, bit 16 is set, and the result is -3. A
    // full 32-bit value skips this, since shifting by 32 is undefined.
    if (bits < 32 && (raw & (1u << (bits - 1)))) return static_cast<int32_t>(raw | ~((1u << bits) - 1u));
    return static_cast<int32_t>(raw);
}

uint8_t stream::read_u8() {
    align();
    need(1);
    return m_data[m_pos++];
}

uint16_t stream::read_u16() {
    align();
    need(2);
    // Low byte first: 0x34 0x12 gives 0x1234.
    const uint16_t v = static_cast<uint16_t>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
    m_pos += 2;
    return v;
}

uint32_t stream::read_u32() {
    align();
    need(4);
    const uint32_t v =
        static_cast<uint32_t>(m_data[m_pos]) | (static_cast<uint32_t>(m_data[m_pos + 1]) << 8) |
        (static_cast<uint32_t>(m_data[m_pos + 2]) << 16) | (static_cast<uint32_t>(m_data[m_pos + 3]) << 24);
    m_pos += 4;
    return v;
}

float stream::read_float() {
    const uint32_t bits = read_u32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

std::string stream::read_string() {
    align();
    const std::size_t left = left_in_tag();
    // The search stops at the tag's end, so a terminator found here also proves that len + 1 bytes
    // may be consumed.
    const void* nul = std::memchr(m_data + m_pos, 0, left);
    if (!nul) throw parse_error("string not terminated inside its tag");
    const std::size_t len = static_cast<const uint8_t*>(nul) - (m_data + m_pos);
    if (len > limits::kMaxStringBytes) throw parse_error("string too long");
    std::string s(reinterpret_cast<const char*>(m_data + m_pos), len);
    m_pos += len + 1;
    return s;
}

void stream::skip(std::size_t n) {
    align();
    need(n);
    m_pos += n;
}

const uint8_t* stream::read_block(std::size_t n) {
    align();
    need(n);
    // Points into the stream's own buffer, not a copy, so it lasts only as long as those bytes.
    const uint8_t* p = m_data + m_pos;
    m_pos += n;
    return p;
}

void stream::read_rect(rect& r) {
    align();
    const int bits = static_cast<int>(read_uint(5));
    r.m_x_min = static_cast<float>(read_sint(bits));
    r.m_x_max = static_cast<float>(read_sint(bits));
    r.m_y_min = static_cast<float>(read_sint(bits));
    r.m_y_max = static_cast<float>(read_sint(bits));
    align();
}

void stream::read_matrix(matrix& m) {
    align();
    // Scale and rotation are optional, so absent parts keep their identity values.
    m.set_identity();
    if (read_uint(1)) {
        const int bits = static_cast<int>(read_uint(5));
        m.m_[0][0] = read_fixed_bits(bits);
        m.m_[1][1] = read_fixed_bits(bits);
    }
    if (read_uint(1)) {
        const int bits = static_cast<int>(read_uint(5));
        m.m_[1][0] = read_fixed_bits(bits);  // RotateSkew0
        m.m_[0][1] = read_fixed_bits(bits);  // RotateSkew1
    }
    const int bits = static_cast<int>(read_uint(5));
    m.m_[0][2] = static_cast<float>(read_sint(bits));
    m.m_[1][2] = static_cast<float>(read_sint(bits));
    align();
}

void stream::read_cxform(cxform& cx, bool with_alpha) {
    align();
    cx.set_identity();
    const bool has_add = read_uint(1) != 0;
    // The add flag comes first, yet the multipliers precede the addends in the data.
    const bool has_mult = read_uint(1) != 0;
    const int bits = static_cast<int>(read_uint(4));
    const int channels = with_alpha ? 4 : 3;
    if (has_mult) {
        // 256 means 1.0, so 128 gives 0.5. Without alpha, row 3 stays identity.
        for (int i = 0; i < channels; ++i) cx.m_[i][0] = static_cast<float>(read_sint(bits)) / 256.0f;
    }
    if (has_add) {
        for (int i = 0; i < channels; ++i) cx.m_[i][1] = static_cast<float>(read_sint(bits));
    }
    align();
}

void stream::read_rgb(rgba& c) {
    const uint8_t* p = read_block(3);
    c = rgba(p[0], p[1], p[2], 255);
}

void stream::read_rgba(rgba& c) {
    const uint8_t* p = read_block(4);
    c = rgba(p[0], p[1], p[2], p[3]);
}

int stream::open_tag() {
    align();
    m_end = m_limit;
    if (left_in_tag() < 2) throw parse_error("tag header cut by the end of the data");
    const uint16_t header = read_u16();
    // Header 0x0085 gives code 2 and length 5; a length of 0x3F means a 32-bit length follows.
    const int code = header >> 6;
    uint32_t length = header & 0x3F;
    if (length == 0x3F) {
        if (left_in_tag() < 4) throw parse_error("tag header cut by the end of the data");
        length = read_u32();
    }
    // Subtracting avoids the overflow that m_pos + length could cause.
    if (length > m_limit - m_pos) throw parse_error("tag cut by the end of the data");
    m_end = m_pos + length;
    return code;
}

void stream::close_tag() {
    // Skips whatever part of the body was left unread.
    m_pos = m_end;
    m_bits_left = 0;
    m_end = m_limit;
}

std::size_t stream::push_bound(std::size_t n) {
    align();
    // Keeps the inner bound within the current one, so bounds nest.
    need(n);
    const std::size_t previous = m_end;
    m_end = m_pos + n;
    return previous;
}

void stream::pop_bound(std::size_t previous_end) {
    m_pos = m_end;
    m_bits_left = 0;
    m_end = previous_end;
}

}  // namespace gameswf
