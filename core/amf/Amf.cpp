// core::Amf values.
#include "core/amf/Amf.h"

#include "core/amf/AmfArena.h"
#include "core/utils/ServerNumbers.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <tuple>

namespace core {

namespace {

// Shared, never-modified empty containers and undefined value for reads of non-arrays.
// Function-local statics: created once, thread-safely, on first use.
const AmfMembers& emptyMembers() {
    static const AmfMembers m;
    return m;
}
const AmfElements& emptyElements() {
    static const AmfElements e;
    return e;
}
const Amf& undefinedValue() {
    static const Amf u;
    return u;
}

// Writes v with a fixed number of decimals and a "." whatever the locale. With the 4 decimals used
// here the longest double needs a sign, 309 digits, a point and 4 decimals, which fits the buffer;
// a failure would give "".
std::string fixed(double v, int decimals) {
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) return std::string();
    return std::string(buf, r.ptr);
}

// strtol of the text, base 10, with the 32-bit long of the original platform: out-of-range
// texts clamp to the int range as strtol clamps to LONG_MIN/LONG_MAX there.
int textToInt(const char* s) {
    // Parsing stops at the first character that is no digit: "12abc" gives 12, "abc" gives 0.
    // "3000000000" fits long long and is then clamped to 2147483647.
    long long v = std::strtoll(s, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

// ---- members -----------------------------------------------------------------------------------

namespace {

using Node = AmfMembers::value_type;

// Builds a member in a block from amf_detail, with the key taken by length, so it may hold zero
// bytes, and a default value. If construction throws, the block is given back first.
Node* makeNode(const char* key, std::size_t length) {
    void* block = amf_detail::allocateBlock(sizeof(Node));
    try {
        return new (block)
            Node(std::piecewise_construct, std::forward_as_tuple(key, length), std::forward_as_tuple());
    } catch (...) {
        amf_detail::releaseBlock(block);
        throw;
    }
}

Node* copyNode(const Node& source) {
    void* block = amf_detail::allocateBlock(sizeof(Node));
    try {
        return new (block) Node(source);
    } catch (...) {
        amf_detail::releaseBlock(block);
        throw;
    }
}

// Counterpart of makeNode and copyNode: the memory does not come from plain new, so the destructor
// is run by hand and the block handed back. A delete here would be wrong.
void destroyNode(Node* node) noexcept {
    node->~Node();
    amf_detail::releaseBlock(node);
}

Node** makeSlots(std::size_t count) {
    // Size and capacity are stored in 32 bits, so a larger count is refused before it could be cut
    // off.
    if (count > 0xFFFFFFFFu) throw std::length_error("core::Amf too many members");
    return static_cast<Node**>(amf_detail::allocateBlock(count * sizeof(Node*)));
}

}  // namespace

AmfMembers::AmfMembers(const AmfMembers& other) {
    if (other.m_size == 0) return;
    m_nodes = makeSlots(other.m_size);
    m_capacity = other.m_size;
    try {
        // m_size counts the copies finished so far. If copying the third member throws, it is 2,
        // and release() destroys just those two and the slot array.
        for (; m_size < other.m_size; ++m_size) m_nodes[m_size] = copyNode(*other.m_nodes[m_size]);
    } catch (...) {
        release();
        throw;
    }
}

AmfMembers& AmfMembers::operator=(const AmfMembers& other) {
    if (this != &other) {
        // The copy is complete before anything changes, so an exception leaves this container as
        // it was. The old members go when the local copy ends, which also allows a source that
        // lives inside one of them.
        AmfMembers copy(other);
        swap(copy);
    }
    return *this;
}

AmfMembers& AmfMembers::operator=(AmfMembers&& other) noexcept {
    // The source may live inside one of our members: take it before releasing ours.
    AmfMembers taken(std::move(other));
    swap(taken);
    return *this;
}

void AmfMembers::release() noexcept {
    Node** nodes = m_nodes;
    const std::uint32_t size = m_size;
    // The container is already empty when the members are destroyed, so code reached from their
    // destructors finds no dangling slots.
    m_nodes = nullptr;
    m_size = m_capacity = 0;
    for (std::uint32_t i = 0; i < size; ++i) destroyNode(nodes[i]);
    amf_detail::releaseBlock(nodes);
}

void AmfMembers::clear() noexcept {
    // Released outside the container: a member's destruction never sees it half cleared.
    AmfMembers dropped;
    swap(dropped);
}

// Binary search for the first slot whose key is not less than the given one, or m_size when there
// is none. It needs the slots in amfKeyOrder. With keys ordered a, c, e and a search for d, it
// looks at c, moves low to 2, looks at e and returns 2, which is also where d would be inserted.
std::size_t AmfMembers::lowerBound(const char* key, std::size_t length) const noexcept {
    std::size_t low = 0;
    std::size_t count = m_size;
    while (count > 0) {
        const std::size_t half = count / 2;
        const Node* node = m_nodes[low + half];
        if (amfKeyOrder(node->first.data(), node->first.size(), key, length) < 0) {
            low += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return low;
}

AmfMembers::iterator AmfMembers::find(std::string_view key) noexcept {
    const std::size_t i = lowerBound(key.data(), key.size());
    // lowerBound may stop at a larger key or past the end, so the slot has to exist and hold
    // exactly this key.
    return i < m_size && std::string_view(m_nodes[i]->first) == key ? iterator(m_nodes + i) : end();
}

AmfMembers::const_iterator AmfMembers::find(std::string_view key) const noexcept {
    const std::size_t i = lowerBound(key.data(), key.size());
    return i < m_size && std::string_view(m_nodes[i]->first) == key ? const_iterator(m_nodes + i) : end();
}

void AmfMembers::reserve(std::size_t count) {
    if (count <= m_capacity) return;
    Node** nodes = makeSlots(count);
    // Only the slot pointers move and the nodes stay where they are. References to members
    // therefore survive growth, while iterators, which point into the slot array, do not.
    if (m_size) std::memcpy(nodes, m_nodes, m_size * sizeof(Node*));
    amf_detail::releaseBlock(m_nodes);
    m_nodes = nodes;
    m_capacity = static_cast<std::uint32_t>(count);
}

AmfMembers::value_type* AmfMembers::insertAt(std::size_t index, const char* key, std::size_t length) {
    // Capacity goes 4, 8, 16 and so on, which keeps repeated insertion cheap.
    if (m_size == m_capacity) reserve(m_capacity ? std::size_t(m_capacity) * 2 : 4);
    // The node is made before any slot is shifted; if this throws, the member list is unchanged.
    // The caller must pass the index from lowerBound or restore the order afterwards with
    // sortByKey.
    Node* node = makeNode(key, length);
    if (index < m_size) std::memmove(m_nodes + index + 1, m_nodes + index, (m_size - index) * sizeof(Node*));
    m_nodes[index] = node;
    ++m_size;
    return node;
}

void AmfMembers::sortByKey() noexcept {
    // Sorts the slot pointers, not the members, by the same order lowerBound searches with.
    std::sort(m_nodes, m_nodes + m_size, [](const Node* a, const Node* b) {
        return amfKeyOrder(a->first.data(), a->first.size(), b->first.data(), b->first.size()) < 0;
    });
}

Amf& AmfMembers::operator[](const std::string& key) {
    const std::size_t i = lowerBound(key.data(), key.size());
    // A missing key is inserted with a default value at the position just found, so reading
    // through this operator can add a member.
    if (i < m_size && m_nodes[i]->first == key) return m_nodes[i]->second;
    return insertAt(i, key.data(), key.size())->second;
}

AmfMembers::iterator AmfMembers::erase(const_iterator position) {
    const std::size_t i = static_cast<std::size_t>(position.m_at - m_nodes);
    Node* node = m_nodes[i];
    // The gap is closed before the node is destroyed. The returned iterator points at the member
    // that followed, or equals end() when the last one was removed.
    std::memmove(m_nodes + i, m_nodes + i + 1, (m_size - i - 1) * sizeof(Node*));
    --m_size;
    destroyNode(node);
    return iterator(m_nodes + i);
}

void AmfMembers::eraseFirst(size_type count) noexcept {
    if (count > m_size) count = m_size;
    if (count == 0) return;
    for (size_type i = 0; i < count; ++i) destroyNode(m_nodes[i]);
    // With 5 members and a count of 2, slots 2 to 4 move to 0 to 2 and the size becomes 3. "First"
    // means lowest in key order, not oldest.
    std::memmove(m_nodes, m_nodes + count, (m_size - count) * sizeof(Node*));
    m_size -= static_cast<std::uint32_t>(count);
}

AmfMembers::size_type AmfMembers::erase(const std::string& key) {
    const auto it = find(key);
    if (it == end()) return 0;
    erase(it);
    return 1;
}

// ---- construction ---------------------------------------------------------------------------

Amf::Amf(const std::string& value) : kind(AmfKind::String) {
    m_u.s = amf_detail::makeText(value.data(), value.size());
}
Amf::Amf(std::string&& value) : kind(AmfKind::String) {
    // The text is copied into a block of its own; the argument's buffer is not taken over and its
    // content stays.
    m_u.s = amf_detail::makeText(value.data(), value.size());
}
Amf::Amf(const char* value) : kind(AmfKind::String) {
    m_u.s = value ? amf_detail::makeText(value, std::strlen(value)) : amf_detail::emptyText();
}

Amf::Amf(const std::vector<Amf>& elements) : kind(AmfKind::Array) {
    m_u.a = new AmfArray();
    try {
        m_u.a->elements.assign(elements.begin(), elements.end());
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the array is
        // deleted by hand.
        delete m_u.a;
        throw;
    }
}

Amf::Amf(AmfKind k) : kind(AmfKind::Undefined) {
    // Starts as Undefined with a zeroed payload, so setKind finds nothing to release, and returns
    // at once when k is Undefined.
    m_u.i = 0;
    setKind(k);
}

Amf::Amf(const Amf& other) : kind(AmfKind::Undefined) {
    m_u.i = 0;
    setKind(other.kind);
    copyPayloadFrom(other);
}

Amf& Amf::operator=(const Amf& other) {
    if (this == &other) return *this;
    if (other.hasPayloadObject() && kind == other.kind) {
        // Same kind: assign in place (the source may live inside this value, so copy first when
        // it is an array).
        if (kind == AmfKind::Array) {
            // Copying the whole array first keeps a source nested in our own elements or members
            // alive until its content has been taken; the old content goes with the local copy.
            AmfArray copy(*other.m_u.a);
            m_u.a->members.swap(copy.members);
            m_u.a->elements.swap(copy.elements);
            return *this;
        }
        copyPayloadFrom(other);
        return *this;
    }
    if (other.hasPayloadObject()) {
        // The source may be part of this value: build the new content before releasing ours.
        Amf tmp(other);
        *this = std::move(tmp);
        return *this;
    }
    // A scalar source may live inside this value: take its word before re-kinding.
    const Payload p = other.m_u;
    // The kind is passed by value, so it has been read before setKind releases a payload that may
    // hold the source.
    setKind(other.kind);
    m_u = p;
    return *this;
}

Amf& Amf::operator=(Amf&& other) noexcept {
    if (this == &other) return *this;
    // The source may be owned by this value: detach it before releasing ours.
    Payload p = other.m_u;
    AmfKind k = other.kind;
    // The source is left Undefined and without a payload. If it is owned by our old payload, it is
    // then destroyed together with it without freeing what was just taken.
    other.kind = AmfKind::Undefined;
    other.m_u.i = 0;
    if (hasPayloadObject()) releasePayload();
    kind = k;
    m_u = p;
    return *this;
}

// Frees what the payload points to but leaves the kind as it was, so the caller has to set a
// matching kind and payload straight afterwards.
void Amf::releasePayload() noexcept {
    switch (kind) {
        case AmfKind::String:
            amf_detail::releaseText(m_u.s);
            break;
        case AmfKind::Array:
            delete m_u.a;
            break;
        case AmfKind::ByteArray:
            delete m_u.b;
            break;
        default:
            break;
    }
    m_u.i = 0;
}

// Needs both values to be of the same kind already: the array and byte branches write into the
// object this value holds.
void Amf::copyPayloadFrom(const Amf& other) {
    // Same kind already set.
    switch (kind) {
        case AmfKind::String:
            assignText(other.m_u.s->data(), other.m_u.s->size);
            break;
        case AmfKind::Array:
            m_u.a->members = other.m_u.a->members;
            m_u.a->elements = other.m_u.a->elements;
            break;
        case AmfKind::ByteArray:
            *m_u.b = *other.m_u.b;
            break;
        default:
            m_u = other.m_u;
            break;
    }
}

// Switches the kind and starts with an empty or zero payload, so the old content is lost, except
// when the kind stays the same, where nothing changes. The new object is allocated before the old
// one is released; if that throws, the value is intact.
void Amf::setKind(AmfKind k) {
    if (k == kind) return;
    Payload fresh;
    fresh.i = 0;
    fresh.d = 0.0;
    switch (k) {
        case AmfKind::String:
            fresh.s = amf_detail::emptyText();
            break;
        case AmfKind::Array:
            fresh.a = new AmfArray();
            break;
        case AmfKind::ByteArray:
            fresh.b = new std::vector<std::uint8_t>();
            break;
        default:
            break;
    }
    if (hasPayloadObject()) releasePayload();
    kind = k;
    m_u = fresh;
}

// ---- setters ----------------------------------------------------------------------------------

Amf& Amf::setInt(int value) {
    setKind(AmfKind::Integer);
    m_u.i = value;
    return *this;
}

Amf& Amf::setDouble(double value) {
    setKind(AmfKind::Double);
    m_u.d = value;
    return *this;
}

Amf& Amf::setBool(bool value) {
    // The truth value is the kind itself; there is no payload to store.
    setKind(value ? AmfKind::True : AmfKind::False);
    return *this;
}

void Amf::assignText(const char* data, std::size_t length) {
    if (kind == AmfKind::String && m_u.s->capacity >= length) {
        if (m_u.s == amf_detail::emptyText()) return;  // length 0: already empty
        // memmove, because the bytes may be part of this same text and overlap with the target.
        std::memmove(m_u.s->data(), data, length);
        m_u.s->size = static_cast<std::uint32_t>(length);
        m_u.s->data()[length] = '\0';
        return;
    }
    // The bytes may live inside this value (a member's key): copy them before releasing.
    amf_detail::Text* text = amf_detail::makeText(data, length);
    if (hasPayloadObject()) releasePayload();
    kind = AmfKind::String;
    m_u.s = text;
}

Amf& Amf::setString(const std::string& value) {
    assignText(value.data(), value.size());
    return *this;
}

Amf& Amf::setString(const char* value) {
    if (!value) value = "";
    assignText(value, std::strlen(value));
    return *this;
}

Amf& Amf::setDate(double milliseconds) {
    setKind(AmfKind::Date);
    m_u.d = milliseconds;
    return *this;
}

// ---- access by key or index -------------------------------------------------------------------

Amf& Amf::operator[](const char* key) {
    return (*this)[std::string(key ? key : "")];
}

Amf& Amf::operator[](const std::string& key) {
    // A value of another kind becomes an empty array here, even if the caller only meant to read;
    // find and get leave it alone.
    setKind(AmfKind::Array);
    return m_u.a->members[key];
}

Amf& Amf::operator[](int index) {
    setKind(AmfKind::Array);
    AmfArray& a = *m_u.a;
    if (index >= 0 && static_cast<std::size_t>(index) < a.elements.size()) return a.elements[index];
    // An index outside the elements gives a spare value, reset to Undefined on every such access.
    // With two elements, writing to index 5 leaves the size at 2 and the written value is lost at
    // the next access out of range.
    if (!a.scratch)
        a.scratch = new Amf();
    else
        *a.scratch = Amf();
    return *a.scratch;
}

Amf& Amf::append(const Amf& value) {
    Amf copy(value);  // value may be one of our own elements
    return append(std::move(copy));
}

Amf& Amf::append(Amf&& value) {
    if (kind != AmfKind::Array) {
        // Turning this value into an array releases its old payload, so the argument is moved out
        // first.
        Amf moved(std::move(value));  // value may live inside this value
        setKind(AmfKind::Array);
        m_u.a->elements.push_back(std::move(moved));
        return m_u.a->elements.back();
    }
    m_u.a->elements.push_back(std::move(value));
    return m_u.a->elements.back();
}

void Amf::resize(int count, const Amf& fill) {
    Amf f(fill);  // fill may live inside this value
    setKind(AmfKind::Array);
    // A negative count empties the elements. Growing fills the new places with copies of f, and
    // shrinking drops the tail; members are not touched.
    m_u.a->elements.resize(count > 0 ? static_cast<std::size_t>(count) : 0, f);
}

int Amf::erase(const std::string& key) {
    // Erasing from a value that is no array turns it into an empty one and returns 0, whereas
    // eraseFirstMembers leaves other kinds unchanged.
    setKind(AmfKind::Array);
    auto it = m_u.a->members.find(key);
    if (it == m_u.a->members.end()) return 0;
    Amf dropped(std::move(it->second));  // key may be owned by the member being erased
    m_u.a->members.erase(it);
    return 1;
}

void Amf::eraseFirstMembers(std::size_t count) {
    if (kind == AmfKind::Array) m_u.a->members.eraseFirst(count);
}

// ---- reading -----------------------------------------------------------------------------------

int Amf::size() const {
    // Counts the indexed elements only: an array with three named members and no elements has size
    // 0.
    return kind == AmfKind::Array ? static_cast<int>(m_u.a->elements.size()) : 0;
}

bool Amf::hasKey(std::string_view key) const {
    return kind == AmfKind::Array && m_u.a->members.count(key) != 0;
}

bool Amf::hasValue(std::string_view key) const {
    if (kind != AmfKind::Array) return false;
    auto it = m_u.a->members.find(key);
    // Stricter than hasKey: a member that is present but Undefined or Null does not count.
    return it != m_u.a->members.end() && it->second.kind != AmfKind::Undefined &&
           it->second.kind != AmfKind::Null;
}

bool Amf::isEmpty() const {
    switch (kind) {
        case AmfKind::String:
            return m_u.s->size == 0;
        case AmfKind::Array:
            return m_u.a->members.empty() && m_u.a->elements.empty();
        case AmfKind::ByteArray:
            return m_u.b->empty();
        default:
            // Scalars have no content in this sense, so even Integer 5 or True counts as empty.
            return true;
    }
}

const AmfMembers& Amf::members() const {
    return kind == AmfKind::Array ? m_u.a->members : emptyMembers();
}
const AmfElements& Amf::elements() const {
    return kind == AmfKind::Array ? m_u.a->elements : emptyElements();
}
AmfMembers::const_iterator Amf::membersBegin() const {
    return members().begin();
}
AmfMembers::const_iterator Amf::membersEnd() const {
    return members().end();
}
AmfElements::const_iterator Amf::elementsBegin() const {
    return elements().begin();
}
AmfElements::const_iterator Amf::elementsEnd() const {
    return elements().end();
}

// Looks up a member without adding it. Null means no such key or no array, which sets a missing
// member apart from one that is Undefined; get returns an undefined value for both.
const Amf* Amf::find(std::string_view key) const {
    if (kind != AmfKind::Array) return nullptr;
    auto it = m_u.a->members.find(key);
    return it == m_u.a->members.end() ? nullptr : &it->second;
}

const Amf& Amf::get(std::string_view key) const {
    const Amf* v = find(key);
    return v ? *v : undefinedValue();
}

const Amf& Amf::get(int index) const {
    if (kind != AmfKind::Array || index < 0 || static_cast<std::size_t>(index) >= m_u.a->elements.size())
        return undefinedValue();
    return m_u.a->elements[index];
}

// Empties the content but keeps the kind. True and False keep their value too, because it is the
// kind.
void Amf::clear() {
    switch (kind) {
        case AmfKind::String:
            // The empty text is shared between values and must not be written to. A text of its
            // own keeps its block, so assignText can reuse the capacity.
            if (m_u.s != amf_detail::emptyText()) {
                m_u.s->size = 0;
                m_u.s->data()[0] = '\0';
            }
            break;
        case AmfKind::Array: {
            // Release outside the containers (a value may be cleared from inside itself).
            AmfMembers m;
            AmfElements e;
            m.swap(m_u.a->members);
            e.swap(m_u.a->elements);
            break;
        }
        case AmfKind::ByteArray:
            m_u.b->clear();
            break;
        case AmfKind::Integer:
            m_u.i = 0;
            break;
        case AmfKind::Double:
        case AmfKind::Date:
            m_u.d = 0.0;
            break;
        default:
            break;
    }
}

std::vector<std::uint8_t>& Amf::getByteArray() {
    // Asking for the bytes of any other kind discards that content and returns an empty, writable
    // vector.
    setKind(AmfKind::ByteArray);
    return *m_u.b;
}

// ---- conversions ---------------------------------------------------------------------------

int Amf::toInt() const {
    switch (kind) {
        case AmfKind::True:
            return 1;
        case AmfKind::Integer:
            return m_u.i;
        case AmfKind::Double: {
            // Left to the implementer: NaN gives 0, out of range clamps.
            return Utils::serverInt(m_u.d);
        }
        case AmfKind::String:
            return textToInt(m_u.s->data());
        // False, Undefined, Null, Date, arrays and byte arrays all give 0.
        default:
            return 0;
    }
}

double Amf::toDouble() const {
    switch (kind) {
        case AmfKind::True:
            return 1.0;
        case AmfKind::Integer:
            return m_u.i;
        case AmfKind::Double:
            return m_u.d;
        case AmfKind::String:
            // Reads the leading number and ignores the rest: "1.5x" gives 1.5, and text without a
            // number gives 0.
            return std::strtod(m_u.s->data(), nullptr);
        default:
            return 0.0;
    }
}

double Amf::toServerDouble() const {
    return Utils::serverDouble(toDouble());
}

bool Amf::toBool() const {
    switch (kind) {
        case AmfKind::True:
            return true;
        case AmfKind::Integer:
            return m_u.i != 0;
        case AmfKind::Double:
            // NaN counts as true here, although toInt turns it into 0.
            return m_u.d != 0.0 || std::isnan(m_u.d);
        case AmfKind::String:
            // Only a leading whole number counts: "2" is true, while "0.5" and "true" both parse
            // as 0 and are false.
            return std::strtoll(m_u.s->data(), nullptr, 10) != 0;
        default:
            return false;
    }
}

std::string Amf::toString() const {
    switch (kind) {
        case AmfKind::False:
            return "0";
        case AmfKind::True:
            return "1";
        case AmfKind::Integer:
            return std::to_string(m_u.i);
        case AmfKind::Double:
            // Four decimals are written even for whole numbers: 2 becomes "2.0000", while Integer
            // 2 gives "2".
            return fixed(m_u.d, 4);
        case AmfKind::String:
            // Built from the stored size, so zero bytes inside the text are kept, whereas the
            // number conversions stop at the first one.
            return std::string(m_u.s->data(), m_u.s->size);
        default:
            return std::string();
    }
}

}  // namespace core
