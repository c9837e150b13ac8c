#pragma once
// The blocks of core::Amf values and of the containers that share their allocator: from the
// calling thread's arena while one is open there (a decode's, or a table reader's
// core::AmfArenaScope), else from the heap. A small header: field bags include it.

#include <cstddef>
#include <new>

namespace core {

namespace amf_detail {
class DecodeArena;
/// A block of at least `bytes` bytes aligned to 8: from the calling thread's arena while one is
/// open there, else from the heap. Each block records where it came from.
void* allocateBlock(std::size_t bytes);
/// Releases a block of allocateBlock (nullptr: nothing), on any thread.
void releaseBlock(void* block) noexcept;
}  // namespace amf_detail

/// The allocator of element storage (stateless: every instance is interchangeable).
template <class T>
struct AmfAllocator {
    using value_type = T;
    AmfAllocator() noexcept = default;
    template <class U>
    AmfAllocator(const AmfAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= 8, "blocks are aligned to 8");
        if (n > static_cast<std::size_t>(-1) / 2 / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(amf_detail::allocateBlock(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t) noexcept { amf_detail::releaseBlock(p); }
    template <class U>
    bool operator==(const AmfAllocator<U>&) const noexcept {
        return true;
    }
    template <class U>
    bool operator!=(const AmfAllocator<U>&) const noexcept {
        return false;
    }
};

/// While alive, the blocks allocated on the constructing thread (core::Amf payloads and member
/// nodes, field bags, field values kept out of line, AmfAllocator storage) come from an arena of
/// their own: bump allocation out of slabs that grow from `firstSlab` bytes to 64 KiB (full-size
/// slabs are taken from the ones released decodes left for reuse first), each slab freed once its
/// last block is released, on any thread. Larger blocks still come from the heap. A table reader
/// opens one so that its records take few large blocks instead of a heap block each. Scopes nest
/// (the innermost serves); a scope must end on its thread, in reverse order of opening.
class AmfArenaScope {
public:
    explicit AmfArenaScope(std::size_t firstSlab = 4096);
    ~AmfArenaScope();
    AmfArenaScope(const AmfArenaScope&) = delete;
    AmfArenaScope& operator=(const AmfArenaScope&) = delete;

private:
    amf_detail::DecodeArena* m_arena;
};

}  // namespace core
