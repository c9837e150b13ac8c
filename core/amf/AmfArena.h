#pragma once
// The decode arena of core::Amf (internal to the codec; AmfArenaScope opens one for other readers).

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/amf/Amf.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QM_AMF_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QM_AMF_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QM_AMF_POISON(p, n) ((void)(p), (void)(n))
#define QM_AMF_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace core {
namespace amf_detail {

/// Frees the released slabs kept for reuse.
void releaseCachedSlabs() noexcept;

/// The shared empty text (never written, never released).
Text* emptyText();
/// A new text holding a copy of the bytes (the empty text for no bytes).
Text* makeText(const char* data, std::size_t length);
/// The size of the block holding a text of `length` bytes.
inline std::size_t textBlockSize(std::size_t length) {
    return sizeof(Text) + length + 1;
}
inline void releaseText(Text* text) noexcept {
    if (text != emptyText()) releaseBlock(text);
}

/// While alive, allocateBlock on the constructing thread takes small blocks from this arena:
/// bump allocation out of slabs, each slab freed when its last block is released (on any
/// thread) and the arena has moved past it. Larger blocks still come from the heap.
class DecodeArena {
public:
    /// `firstSlab`: the size of the first slab; later ones double up to the largest size.
    explicit DecodeArena(std::size_t firstSlab);
    ~DecodeArena();
    DecodeArena(const DecodeArena&) = delete;
    DecodeArena& operator=(const DecodeArena&) = delete;

    /// A block of up to kLargestBlock bytes, preceded by its tag.
    __attribute__((always_inline)) void* allocate(std::size_t bytes) {
        const std::size_t size = (bytes + 7) & ~std::size_t(7);
        const std::size_t need = size + kTag;
        if (static_cast<std::size_t>(m_end - m_next) < need) startSlab(need);
        char* raw = m_next;
        m_next += need;
        ++m_count;
        QM_AMF_UNPOISON(raw, need);
        const std::uint64_t tag = (static_cast<std::uint64_t>(size) << 32) |
                                  static_cast<std::uint64_t>(raw + kTag - reinterpret_cast<char*>(m_slab));
        std::memcpy(raw, &tag, sizeof tag);
        return raw + kTag;
    }
    /// A text of `length` (1 to kLargestText) bytes holding a copy of the bytes.
    __attribute__((always_inline)) Text* makeText(const char* data, std::size_t length) {
        Text* text = static_cast<Text*>(allocate(textBlockSize(length)));
        text->size = static_cast<std::uint32_t>(length);
        text->capacity = static_cast<std::uint32_t>(length);
        copyShort(text->data(), data, length);
        text->data()[length] = '\0';
        return text;
    }

    /// memcpy without a call for the short lengths of most texts.
    __attribute__((always_inline)) static void copyShort(char* to, const char* from, std::size_t length) {
        if (length > 32) {
            std::memcpy(to, from, length);
        } else if (length >= 8) {
            // Overlapping 8-byte words: the first two, and the last two (all loaded first).
            std::uint64_t a, b, c, d;
            std::memcpy(&a, from, 8);
            std::memcpy(&b, from + (length >= 16 ? 8 : length - 8), 8);
            std::memcpy(&c, from + (length >= 24 ? length - 16 : length - 8), 8);
            std::memcpy(&d, from + length - 8, 8);
            std::memcpy(to, &a, 8);
            std::memcpy(to + (length >= 16 ? 8 : length - 8), &b, 8);
            std::memcpy(to + (length >= 24 ? length - 16 : length - 8), &c, 8);
            std::memcpy(to + length - 8, &d, 8);
        } else if (length >= 4) {
            std::uint32_t a, b;
            std::memcpy(&a, from, 4);
            std::memcpy(&b, from + length - 4, 4);
            std::memcpy(to, &a, 4);
            std::memcpy(to + length - 4, &b, 4);
        } else {
            // 1 to 3 bytes.
            const char first = from[0], middle = from[length >> 1], last = from[length - 1];
            to[0] = first;
            to[length >> 1] = middle;
            to[length - 1] = last;
        }
    }

    /// Every block is preceded by an 8-byte tag: 0 for a heap block; for an arena block, the
    /// block's offset from its slab (low 32 bits) and its size (high 32 bits).
    static constexpr std::size_t kTag = 8;

    static constexpr std::size_t kLargestBlock = 1024;
    static constexpr std::size_t kSmallestSlab = 1024;
    static constexpr std::size_t kLargestSlab = 64 * 1024;
    static constexpr std::size_t kLargestText = kLargestBlock - sizeof(Text) - 1;

    struct Slab;

private:
    void startSlab(std::size_t need);
    void closeSlab() noexcept;

    Slab* m_slab = nullptr;
    char* m_next = nullptr;
    char* m_end = nullptr;
    std::size_t m_count = 0;
    std::size_t m_nextSize;
    DecodeArena* m_previous;
};

}  // namespace amf_detail
}  // namespace core
