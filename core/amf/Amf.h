#pragma once
// core::Amf, the one dynamic value type, with its AMF3 codec, files and text dump.
//
// A value is a kind tag and one payload word: an int, a double, or the owning pointer to the
// string, the AmfArray or the byte vector. Scalars never allocate. Copies are deep.
//
// Strings, arrays and member nodes are allocated through amf_detail (core/amf/AmfAllocator.h):
// while a decode runs on a thread they come from that decode's arena (slabs freed once everything
// in them is released, on whichever thread), while an AmfArenaScope is open there from its arena,
// otherwise from the heap.
//
// Convenience additions (read-only helpers, they never change a value):
//   get(key) / get(index) / find(key), members() / elements(), getDate, encodeToVector.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/amf/AmfAllocator.h"

namespace core {

/// The AMF3 type markers. Values 7, 10 and 11 are never stored.
enum class AmfKind : std::int32_t {
    Undefined = 0,
    Null = 1,
    False = 2,
    True = 3,
    Integer = 4,
    Double = 5,
    String = 6,
    Date = 8,
    Array = 9,
    ByteArray = 12,
};

class Amf;
struct AmfArray;
class AmfOutputBuffer;

namespace amf_detail {
/// The text of a String value: its length, its capacity, then the bytes and a terminating NUL.
struct Text {
    std::uint32_t size;
    std::uint32_t capacity;
    char* data() { return reinterpret_cast<char*>(this + 1); }
    const char* data() const { return reinterpret_cast<const char*>(this + 1); }
};
}  // namespace amf_detail

/// The order of two member keys as std::less<std::string> orders them (byte-wise, unsigned, a
/// prefix first): negative, zero or positive. Compares eight bytes at a time inline.
inline __attribute__((always_inline)) int amfKeyOrder(const char* p, std::size_t pl, const char* q,
                                                      std::size_t ql) noexcept {
    const std::size_t n = pl < ql ? pl : ql;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, p + i, 8);
        std::memcpy(&y, q + i, 8);
        if (x != y) return __builtin_bswap64(x) < __builtin_bswap64(y) ? -1 : 1;
    }
    for (; i < n; ++i)
        if (p[i] != q[i]) return static_cast<unsigned char>(p[i]) < static_cast<unsigned char>(q[i]) ? -1 : 1;
    return pl < ql ? -1 : (pl > ql ? 1 : 0);
}

/// Orders member keys as std::less<std::string> does.
struct AmfKeyLess {
    bool operator()(const std::string& a, const std::string& b) const noexcept {
        return amfKeyOrder(a.data(), a.size(), b.data(), b.size()) < 0;
    }
};

/// The string-keyed part of an array: what std::map<std::string, Amf> offers for reading, in
/// the same key order. Each member lives in a node of its own (a reference to a member stays
/// valid until that member is erased); the nodes are reached through one array of pointers
/// sorted by key.
class AmfMembers {
public:
    using key_type = std::string;
    using mapped_type = Amf;
    using value_type = std::pair<const std::string, Amf>;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using key_compare = AmfKeyLess;
    using reference = value_type&;
    using const_reference = const value_type&;

    template <bool Const>
    class Iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = AmfMembers::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const value_type*, value_type*>;
        using reference = std::conditional_t<Const, const value_type&, value_type&>;

        Iterator() noexcept = default;
        template <bool C = Const, std::enable_if_t<C, int> = 0>
        Iterator(const Iterator<false>& other) noexcept : m_at(other.m_at) {}

        reference operator*() const noexcept { return **m_at; }
        pointer operator->() const noexcept { return *m_at; }
        Iterator& operator++() noexcept {
            ++m_at;
            return *this;
        }
        Iterator operator++(int) noexcept {
            Iterator before = *this;
            ++m_at;
            return before;
        }
        Iterator& operator--() noexcept {
            --m_at;
            return *this;
        }
        Iterator operator--(int) noexcept {
            Iterator before = *this;
            --m_at;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) noexcept { return a.m_at == b.m_at; }
        friend bool operator!=(const Iterator& a, const Iterator& b) noexcept { return a.m_at != b.m_at; }

    private:
        friend class AmfMembers;
        template <bool>
        friend class Iterator;
        explicit Iterator(value_type* const* at) noexcept : m_at(at) {}
        value_type* const* m_at = nullptr;
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    AmfMembers() noexcept = default;
    AmfMembers(const AmfMembers& other);
    AmfMembers(AmfMembers&& other) noexcept
        : m_nodes(other.m_nodes), m_size(other.m_size), m_capacity(other.m_capacity) {
        other.m_nodes = nullptr;
        other.m_size = other.m_capacity = 0;
    }
    AmfMembers& operator=(const AmfMembers& other);
    AmfMembers& operator=(AmfMembers&& other) noexcept;
    ~AmfMembers() {
        if (m_nodes) release();
    }
    void swap(AmfMembers& other) noexcept {
        std::swap(m_nodes, other.m_nodes);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
    }

    iterator begin() noexcept { return iterator(m_nodes); }
    iterator end() noexcept { return iterator(m_nodes + m_size); }
    const_iterator begin() const noexcept { return const_iterator(m_nodes); }
    const_iterator end() const noexcept { return const_iterator(m_nodes + m_size); }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }
    reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
    reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }

    size_type size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }

    iterator find(const std::string& key) noexcept { return find(std::string_view(key)); }
    const_iterator find(const std::string& key) const noexcept { return find(std::string_view(key)); }
    /// Look-up by any key text (a literal, a view) without making a std::string.
    iterator find(std::string_view key) noexcept;
    const_iterator find(std::string_view key) const noexcept;
    iterator find(const char* key) noexcept { return find(std::string_view(key ? key : "")); }
    const_iterator find(const char* key) const noexcept { return find(std::string_view(key ? key : "")); }
    size_type count(const std::string& key) const noexcept { return find(key) != end() ? 1 : 0; }
    size_type count(std::string_view key) const noexcept { return find(key) != end() ? 1 : 0; }
    size_type count(const char* key) const noexcept { return find(key) != end() ? 1 : 0; }
    /// The member, made (Undefined) when absent.
    Amf& operator[](const std::string& key);
    /// Removes the member; returns the iterator to the one after it.
    iterator erase(const_iterator position);
    size_type erase(const std::string& key);
    /// Removes the first `count` members (all when there are fewer).
    void eraseFirst(size_type count) noexcept;
    void clear() noexcept;

private:
    friend class AmfDecoder;
    friend class AmfEncoder;

    /// The index of the first node whose key is not less than the given one.
    std::size_t lowerBound(const char* key, std::size_t length) const noexcept;
    /// A new member (Undefined) at the index, the nodes from there on moved up one.
    value_type* insertAt(std::size_t index, const char* key, std::size_t length);
    /// Room for at least `count` nodes.
    void reserve(std::size_t count);
    /// Sorts the nodes by key (after nodes were appended out of order; keys are distinct).
    void sortByKey() noexcept;
    void release() noexcept;

    value_type** m_nodes = nullptr;
    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = 0;
};

/// The dense part of an array (its storage taken as member nodes are).
using AmfElements = std::vector<Amf, AmfAllocator<Amf>>;

class Amf {
public:
    /// The kind. Read it freely; change it only through setKind and the setters.
    AmfKind kind;

    // ---- construction, copy, destruction -------------------------------------------------
    Amf() noexcept : kind(AmfKind::Undefined) { m_u.i = 0; }
    Amf(int value) noexcept : kind(AmfKind::Integer) { m_u.i = value; }
    Amf(bool value) noexcept : kind(value ? AmfKind::True : AmfKind::False) { m_u.i = 0; }
    /// Addition: a Double (same as setDouble).
    Amf(double value) noexcept : kind(AmfKind::Double) { m_u.d = value; }
    Amf(const std::string& value);
    Amf(std::string&& value);
    /// Without this a string literal would pick Amf(bool).
    Amf(const char* value);
    /// An Array whose elements are copies of the vector's values, no members.
    Amf(const std::vector<Amf>& elements);
    /// Addition: an empty value of the given kind (as setKind on an Undefined value).
    explicit Amf(AmfKind k);
    Amf(const Amf& other);
    Amf(Amf&& other) noexcept : kind(other.kind), m_u(other.m_u) {
        other.kind = AmfKind::Undefined;
        other.m_u.i = 0;
    }
    Amf& operator=(const Amf& other);
    Amf& operator=(Amf&& other) noexcept;
    ~Amf() {
        if (hasPayloadObject()) releasePayload();
    }

    /// The single place where payloads are made and released. Same kind: nothing
    /// happens. Otherwise the old payload is released and an empty one made.
    void setKind(AmfKind k);
    AmfKind getKind() const { return kind; }

    // ---- setters (each returns *this) ----------------------------------------------------
    Amf& setInt(int value);
    Amf& setDouble(double value);
    Amf& setBool(bool value);
    Amf& setString(const std::string& value);
    Amf& setString(const char* value);
    /// Addition: a Date of milliseconds since 1970-01-01 UTC (the system builds dates only by
    /// decoding; tests need this).
    Amf& setDate(double milliseconds);

    // ---- access by key or index: these make the value an Array first -------------------
    Amf& operator[](const char* key);
    Amf& operator[](const std::string& key);
    /// In range: that element. Out of range (negative or too large): the array's scratch value,
    /// reset to Undefined at every such access.
    Amf& operator[](int index);
    Amf& append(const Amf& value);
    Amf& append(Amf&& value);
    void resize(int count, const Amf& fill = Amf());
    int erase(const std::string& key);
    /// Addition: erases the first `count` members in key order (all when there are fewer; not an
    /// Array: nothing) at once, the rest moved down once: a reader that takes a value apart as it
    /// goes drops what it has read.
    void eraseFirstMembers(std::size_t count);

    // ---- reading without change ------------------------------------------------------------
    /// Number of elements; 0 for every kind other than Array.
    int size() const;
    bool hasKey(const std::string& key) const { return hasKey(std::string_view(key)); }
    bool hasKey(std::string_view key) const;
    bool hasKey(const char* key) const { return hasKey(std::string_view(key ? key : "")); }
    bool hasValue(const std::string& key) const { return hasValue(std::string_view(key)); }
    bool hasValue(std::string_view key) const;
    bool hasValue(const char* key) const { return hasValue(std::string_view(key ? key : "")); }
    bool isUndefined() const { return kind == AmfKind::Undefined; }
    bool isNull() const { return kind == AmfKind::Null; }
    bool isArray() const { return kind == AmfKind::Array; }
    bool isString() const { return kind == AmfKind::String; }
    /// String: empty text. Array: no members and no elements. ByteArray: no bytes.
    /// Every other kind (numbers and booleans included): true.
    bool isEmpty() const;

    AmfMembers::const_iterator membersBegin() const;
    AmfMembers::const_iterator membersEnd() const;
    AmfElements::const_iterator elementsBegin() const;
    AmfElements::const_iterator elementsEnd() const;

    /// Additions: the members / elements of an Array, or a shared empty container otherwise.
    const AmfMembers& members() const;
    const AmfElements& elements() const;
    /// Addition: the member, or nullptr when not an Array or absent. Never changes the value.
    /// Every key form looks up without allocating (a null const char* is the empty key).
    const Amf* find(std::string_view key) const;
    const Amf* find(const std::string& key) const { return find(std::string_view(key)); }
    const Amf* find(const char* key) const { return find(std::string_view(key ? key : "")); }
    /// Addition: the member / element, or a shared Undefined value. Never changes the value.
    const Amf& get(std::string_view key) const;
    const Amf& get(const std::string& key) const { return get(std::string_view(key)); }
    const Amf& get(const char* key) const { return get(std::string_view(key ? key : "")); }
    const Amf& get(int index) const;

    /// Empties the content and keeps the kind.
    void clear();
    /// Makes the value a ByteArray (an existing one keeps its bytes) and returns the bytes.
    std::vector<std::uint8_t>& getByteArray();

    // ---- conversions (never fail, never change the value) ------------------------------
    int toInt() const;
    double toDouble() const;
    /// Addition: toDouble made sound for the client's arithmetic (Utils::serverDouble: finite,
    /// NaN as 0, clamped to ±Utils::kServerDoubleLimit). The client's readers use this one.
    double toServerDouble() const;
    bool toBool() const;
    std::string toString() const;
    /// Addition: the milliseconds of a Date, 0.0 for every other kind.
    double getDate() const { return kind == AmfKind::Date ? m_u.d : 0.0; }

    // ---- AMF3 codec, files, dump ----------------------------------------------------------
    /// Decodes one AMF3 value from the bytes. Returns the bytes consumed, or -1 when the bytes
    /// are not an acceptable value (the value then holds what was decoded so far).
    /// Mends: fails beyond a nesting depth of kMaxDecodeDepth; fails when the number of values
    /// built (reference copies included) exceeds kDecodeValuesPerByte * length +
    /// kDecodeValuesAllowance, or the bytes built (payloads, member nodes and element slots,
    /// reference copies included) would exceed kDecodeBytesPerByte * length +
    /// kDecodeBytesAllowance. A decode stopped by either cap leaves the value Undefined, with
    /// everything it built released.
    int decode(const void* bytes, int length);
    int decode(const std::vector<std::uint8_t>& bytes) {
        return decode(bytes.data(), static_cast<int>(bytes.size()));
    }
    /// Appends the AMF3 form to the buffer; returns the number of bytes appended.
    /// Mend: a string or byte array of kMaxEncodedLength + 1 bytes or more, or an array of as
    /// many elements (or an encoding past INT_MAX bytes), cannot be written: the result is then
    /// -1 and nothing is appended.
    int encode(AmfOutputBuffer& out) const;
    /// Addition: the AMF3 form as one byte vector (empty when the value cannot be encoded).
    std::vector<std::uint8_t> encodeToVector() const;
    /// True only when the whole file is one acceptable value. Unreadable file: false, value untouched.
    bool loadFromFile(const std::string& path);
    /// Atomic save: writes a uniquely named temporary file in the target's folder (with the
    /// target's permissions when it exists), then renames it over the target. False when the
    /// file cannot be created or any write fails; the old file then stays as it was.
    /// The folder must exist already. With a mode (0 to 07777) the temporary file is created
    /// with exactly that mode and the saved file keeps it, whatever mode the target had.
    bool saveToFile(const std::string& path, int mode = -1) const;
    /// The text form of the value (as the in-game log shows it).
    std::string dump() const;

    static constexpr int kMaxDecodeDepth = 64;
    static constexpr int kDecodeValuesPerByte = 64;
    static constexpr int kDecodeValuesAllowance = 4096;
    static constexpr int kDecodeBytesPerByte = 64;
    static constexpr int kDecodeBytesAllowance = 1 << 20;
    /// The largest length or element count a U29 header can carry.
    static constexpr std::uint32_t kMaxEncodedLength = 0x0FFFFFFF;

private:
    friend class AmfDecoder;
    friend class AmfEncoder;

    bool hasPayloadObject() const {
        return kind == AmfKind::String || kind == AmfKind::Array || kind == AmfKind::ByteArray;
    }
    void releasePayload() noexcept;
    void copyPayloadFrom(const Amf& other);
    void assignText(const char* data, std::size_t length);

    union Payload {
        std::int32_t i;
        double d;
        amf_detail::Text* s;
        AmfArray* a;
        std::vector<std::uint8_t>* b;
    } m_u;
};

/// The payload of an Array.
struct AmfArray {
    AmfMembers members;
    AmfElements elements;
    /// Handed out by operator[](int) for an index out of range; never copied with the array.
    Amf* scratch = nullptr;

    static void* operator new(std::size_t bytes) { return amf_detail::allocateBlock(bytes); }
    static void operator delete(void* p) noexcept { amf_detail::releaseBlock(p); }

    AmfArray() = default;
    AmfArray(const AmfArray& other) : members(other.members), elements(other.elements) {}
    AmfArray(AmfArray&& other) noexcept
        : members(std::move(other.members)), elements(std::move(other.elements)) {}
    AmfArray& operator=(const AmfArray& other) {
        if (this != &other) {
            members = other.members;
            elements = other.elements;
        }
        return *this;
    }
    AmfArray& operator=(AmfArray&& other) noexcept {
        if (this != &other) {
            members = std::move(other.members);
            elements = std::move(other.elements);
        }
        return *this;
    }
    ~AmfArray() { delete scratch; }
};

/// The encoder's byte sink: a chain of chunks of up to 1,000 bytes.
class AmfOutputBuffer {
public:
    static constexpr int kChunkSize = 1000;
    struct Chunk {
        std::uint8_t data[kChunkSize];
        std::int32_t fill = 0;
        Chunk* next = nullptr;
    };

    AmfOutputBuffer() = default;
    ~AmfOutputBuffer();
    AmfOutputBuffer(const AmfOutputBuffer&) = delete;
    AmfOutputBuffer& operator=(const AmfOutputBuffer&) = delete;

    /// Appends the bytes, filling the last chunk and linking new ones as needed.
    void write(const void* bytes, int count);
    /// Appends one byte.
    void put(std::uint8_t byte) {
        if (!m_last || m_last->fill == kChunkSize) addChunk();
        m_last->data[m_last->fill++] = byte;
        ++m_size;
    }
    /// Total bytes written.
    int size() const { return m_size; }
    /// Copies every chunk's bytes in chain order into one block of at least size() bytes.
    void copyTo(void* destination) const;
    /// Addition: the bytes as one vector.
    std::vector<std::uint8_t> toVector() const;
    /// The chain, for writing without a copy (nullptr when nothing was written).
    const Chunk* firstChunk() const { return m_first; }

private:
    void addChunk();
    Chunk* m_first = nullptr;
    Chunk* m_last = nullptr;
    std::int32_t m_size = 0;
};

}  // namespace core
