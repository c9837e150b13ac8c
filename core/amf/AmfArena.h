#pragma once
// The decode arena of core::Amf (internal to the codec).

#include <cstddef>

#include "core/amf/Amf.h"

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

    void* allocate(std::size_t bytes);

    static constexpr std::size_t kLargestBlock = 1024;
    static constexpr std::size_t kSmallestSlab = 1024;
    static constexpr std::size_t kLargestSlab = 64 * 1024;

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
