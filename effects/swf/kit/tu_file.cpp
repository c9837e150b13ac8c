/*
 * Keeps bytes in memory with a read position that never passes their end.
 */
#include "effects/swf/kit/tu_file.h"

#include <cstring>

tu_file::tu_file(const void* data, std::size_t size)
    : m_bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + (data ? size : 0)) {}

tu_file::tu_file(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

std::size_t tu_file::read_bytes(void* dst, std::size_t n) {
    const std::size_t left = m_bytes.size() - m_position;
    if (n > left) n = left;
    if (n) std::memcpy(dst, m_bytes.data() + m_position, n);
    m_position += n;
    return n;
}

void tu_file::release() {
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<uint8_t>().swap(m_bytes);
    m_position = 0;
}
