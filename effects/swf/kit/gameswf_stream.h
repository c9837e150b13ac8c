#pragma once
// Bounded bit and byte reader over a movie's bytes. Every read is checked against the end of the
// current tag (or of the data): a read past it throws parse_error, which fails the movie.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "effects/swf/kit/gameswf_types.h"

namespace gameswf {

struct parse_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class stream {
public:
    stream(const uint8_t* data, std::size_t size) : m_data(data), m_size(size), m_limit(size), m_end(size) {}

    /// Saved bounds of a container tag (DefineSprite) whose body holds tags of its own.
    struct container {
        std::size_t limit, end;
    };
    /// Tags opened from now on must lie inside the current tag.
    container begin_container() {
        container c{m_limit, m_end};
        m_limit = m_end;
        return c;
    }
    void end_container(const container& c) {
        m_limit = c.limit;
        m_end = c.end;
        m_bits_left = 0;
    }
    /// End of the data tags may use (the container's end, or the data's).
    std::size_t get_limit() const { return m_limit; }

    std::size_t get_position() const { return m_pos; }
    /// End of the current tag (or of the data outside a tag).
    std::size_t get_tag_end() const { return m_end; }
    std::size_t get_data_size() const { return m_size; }
    std::size_t left_in_tag() const { return m_end > m_pos ? m_end - m_pos : 0; }
    const uint8_t* data_at(std::size_t pos) const { return m_data + pos; }

    void align() { m_bits_left = 0; }
    uint32_t read_uint(int bits);
    int32_t read_sint(int bits);
    /// 16.16 fixed point of the given bit width.
    float read_fixed_bits(int bits) { return static_cast<float>(read_sint(bits)) / 65536.0f; }
    uint8_t read_u8();
    uint16_t read_u16();
    int16_t read_s16() { return static_cast<int16_t>(read_u16()); }
    uint32_t read_u32();
    float read_float();
    /// A NUL-terminated string inside the tag, at most limits::kMaxStringBytes long.
    std::string read_string();
    /// Skips n bytes inside the tag.
    void skip(std::size_t n);
    /// Reads n bytes inside the tag and returns their start.
    const uint8_t* read_block(std::size_t n);

    void read_rect(rect& r);
    void read_matrix(matrix& m);
    void read_cxform(cxform& cx, bool with_alpha);
    void read_rgb(rgba& c);
    void read_rgba(rgba& c);

    /// Opens the next tag: its code, with the body bounded by the tag length. Throws when the
    /// header or the body passes the end of the data.
    int open_tag();
    /// Moves to the end of the current tag and lifts its bound.
    void close_tag();
    /// Bounds reads to [position, position + n) (for sub-structures); returns the previous end.
    std::size_t push_bound(std::size_t n);
    void pop_bound(std::size_t previous_end);
    void set_position(std::size_t pos) {
        m_pos = pos;
        m_bits_left = 0;
    }

private:
    void need(std::size_t n) const {
        if (n > left_in_tag()) throw parse_error("read past the end of the tag");
    }

    const uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_limit;
    std::size_t m_pos = 0;
    std::size_t m_end;
    uint8_t m_bit_buf = 0;
    int m_bits_left = 0;
};

}  // namespace gameswf
