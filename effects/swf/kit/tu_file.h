#pragma once
// The kit's file: a read-only view of bytes in memory. The kit never opens files itself; paths go
// through the file opener the program registers (gameswf::register_file_opener_callback).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class tu_file {
public:
    /// A file over a copy of the bytes.
    tu_file(const void* data, std::size_t size);
    /// A file over bytes it takes.
    explicit tu_file(std::vector<uint8_t> bytes);

    const uint8_t* data() const { return m_bytes.data(); }
    std::size_t size() const { return m_bytes.size(); }
    std::size_t get_position() const { return m_position; }
    /// Clamped to the end of the file.
    void set_position(std::size_t position) {
        m_position = position < m_bytes.size() ? position : m_bytes.size();
    }
    /// Copies up to n bytes; returns how many were read.
    std::size_t read_bytes(void* dst, std::size_t n);
    bool get_eof() const { return m_position >= m_bytes.size(); }
    /// Frees the bytes (the file reads as empty afterwards).
    void release();

private:
    std::vector<uint8_t> m_bytes;
    std::size_t m_position = 0;
};
