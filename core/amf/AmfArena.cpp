// Blocks of core::Amf payloads and member nodes: tagged heap blocks and the decode arena (also
// the arena of an AmfArenaScope).
#include "core/amf/AmfArena.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

#include "core/amf/Amf.h"

namespace core {
namespace amf_detail {

namespace {

constexpr std::size_t kTag = DecodeArena::kTag;
// A slab's live count starts at this bias; closing the slab takes off the bias less the blocks
// handed out, so the count reaches 0 exactly when the last block is gone and the slab is closed.
constexpr std::size_t kBias = std::size_t(1) << 48;

thread_local DecodeArena* t_arena = nullptr;

// Released full-size slabs kept for the next decodes (any thread), up to kCachedSlabs: a decode
// then reuses memory already mapped instead of faulting in fresh pages (given back to the heap,
// freed slabs tend to be trimmed to the system and faulted in again by the next large decode).
// While a table reader's AmfArenaScope is open on a thread, the slabs released there (the decoded
// value it takes apart) are all kept, for the records it makes; the scope gives back the surplus
// when it ends.
constexpr std::size_t kCachedSlabs = 512;  // 32 MiB
struct SlabCache {
    SlabCache() { slabs.reserve(kCachedSlabs); }
    std::mutex lock;
    std::vector<void*> slabs;
};
SlabCache& slabCache() {
    static SlabCache* cache = new SlabCache;  // never destroyed: values may outlive static destructors
    return *cache;
}

/// AmfArenaScopes open on this thread.
thread_local int t_openScopes = 0;

std::uint64_t readTag(const void* block) {
    std::uint64_t tag;
    std::memcpy(&tag, static_cast<const char*>(block) - kTag, sizeof tag);
    return tag;
}

}  // namespace

struct DecodeArena::Slab {
    std::atomic<std::size_t> live;
    std::size_t size;
};
static_assert(sizeof(DecodeArena::Slab) % 8 == 0, "slab data stays aligned to 8");

DecodeArena::DecodeArena(std::size_t firstSlab) : m_previous(t_arena) {
    if (firstSlab < kSmallestSlab) firstSlab = kSmallestSlab;
    if (firstSlab > kLargestSlab) firstSlab = kLargestSlab;
    m_nextSize = firstSlab;
    t_arena = this;
}

DecodeArena::~DecodeArena() {
    closeSlab();
    t_arena = m_previous;
}

namespace {

void* takeCachedSlab() {
    SlabCache& cache = slabCache();
    std::lock_guard<std::mutex> hold(cache.lock);
    if (cache.slabs.empty()) return nullptr;
    void* slab = cache.slabs.back();
    cache.slabs.pop_back();
    return slab;
}

void freeSlab(DecodeArena::Slab* slab) noexcept {
    if (slab->size == DecodeArena::kLargestSlab) {
        SlabCache& cache = slabCache();
        std::lock_guard<std::mutex> hold(cache.lock);
        if (cache.slabs.size() < kCachedSlabs || t_openScopes > 0) {
            try {
                cache.slabs.push_back(slab);
                QM_AMF_POISON(slab, slab->size);
                return;
            } catch (const std::bad_alloc&) {
                // No room to keep it: freed below.
            }
        }
    }
    QM_AMF_UNPOISON(slab, slab->size);
    ::operator delete(slab);
}

/// Frees cached slabs past `keep`.
void trimCachedSlabs(std::size_t keep) noexcept {
    SlabCache& cache = slabCache();
    std::lock_guard<std::mutex> hold(cache.lock);
    while (cache.slabs.size() > keep) {
        void* slab = cache.slabs.back();
        cache.slabs.pop_back();
        QM_AMF_UNPOISON(slab, DecodeArena::kLargestSlab);
        ::operator delete(slab);
    }
}

}  // namespace

void releaseCachedSlabs() noexcept {
    trimCachedSlabs(0);
}

void DecodeArena::startSlab(std::size_t need) {
    std::size_t size = m_nextSize;
    if (size < need + sizeof(Slab)) size = need + sizeof(Slab);
    void* memory = size == kLargestSlab ? takeCachedSlab() : nullptr;
    if (memory)
        QM_AMF_UNPOISON(memory, size);
    else
        memory = ::operator new(size);
    Slab* slab = new (memory) Slab{{kBias}, size};
    closeSlab();
    m_slab = slab;
    m_next = reinterpret_cast<char*>(slab) + sizeof(Slab);
    m_end = reinterpret_cast<char*>(slab) + size;
    m_count = 0;
    QM_AMF_POISON(m_next, static_cast<std::size_t>(m_end - m_next));
    if (m_nextSize < kLargestSlab) m_nextSize *= 2;
}

void DecodeArena::closeSlab() noexcept {
    if (!m_slab) return;
    const std::size_t handedOut = kBias - m_count;
    if (m_slab->live.fetch_sub(handedOut, std::memory_order_acq_rel) == handedOut) freeSlab(m_slab);
    m_slab = nullptr;
}

namespace {
struct EmptyText {
    Text header;
    char nul[8];
};
EmptyText g_emptyText = {{0, 0}, {0}};
}  // namespace

Text* emptyText() {
    return &g_emptyText.header;
}

Text* makeText(const char* data, std::size_t length) {
    if (length == 0) return emptyText();
    if (length > 0xFFFFFFFEu) throw std::length_error("core::Amf string too long");
    Text* text = static_cast<Text*>(allocateBlock(textBlockSize(length)));
    text->size = static_cast<std::uint32_t>(length);
    text->capacity = static_cast<std::uint32_t>(length);
    std::memcpy(text->data(), data, length);
    text->data()[length] = '\0';
    return text;
}

void* allocateBlock(std::size_t bytes) {
    DecodeArena* arena = t_arena;
    if (arena && bytes <= DecodeArena::kLargestBlock) return arena->allocate(bytes);
    char* raw = static_cast<char*>(::operator new(bytes + kTag));
    const std::uint64_t tag = 0;
    std::memcpy(raw, &tag, sizeof tag);
    return raw + kTag;
}

void releaseBlock(void* block) noexcept {
    if (!block) return;
    const std::uint64_t tag = readTag(block);
    if (tag == 0) {
        ::operator delete(static_cast<char*>(block) - kTag);
        return;
    }
    char* p = static_cast<char*>(block);
    auto* slab = reinterpret_cast<DecodeArena::Slab*>(p - static_cast<std::uint32_t>(tag));
    QM_AMF_POISON(p - kTag, static_cast<std::size_t>(tag >> 32) + kTag);
    if (slab->live.fetch_sub(1, std::memory_order_acq_rel) == 1) freeSlab(slab);
}

}  // namespace amf_detail

AmfArenaScope::AmfArenaScope(std::size_t firstSlab) : m_arena(new amf_detail::DecodeArena(firstSlab)) {
    ++amf_detail::t_openScopes;
}

AmfArenaScope::~AmfArenaScope() {
    delete m_arena;
    if (--amf_detail::t_openScopes == 0) amf_detail::trimCachedSlabs(amf_detail::kCachedSlabs);
}

}  // namespace core
