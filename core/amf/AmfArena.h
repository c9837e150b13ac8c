#pragma once
// The decode arena of core::Amf (internal to the codec).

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
    void* allocate(std::size_t bytes) {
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
    Text* makeText(const char* data, std::size_t length) {
        Text* text = static_cast<Text*>(allocate(textBlockSize(length)));
        text->size = static_cast<std::uint32_t>(length);
        text->capacity = static_cast<std::uint32_t>(length);
        std::memcpy(text->data(), data, length);
        text->data()[length] = '\0';
        return text;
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
