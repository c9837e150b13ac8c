#pragma once
// The value of one field of a PropertyBag: any copyable value, with boost::any's contract (type(),
// empty(), fieldCast<T> like boost::any_cast: a pointer cast gives null on another type, a value
// or reference cast throws boost::bad_any_cast), but values that fit (numbers, flags, pointers,
// std::string and other small types that move without throwing) are kept inside the object
// instead of a heap block of their own. A value kept inside moves with the object: a reference
// to it stays valid as long as the FieldValue is neither moved nor destroyed. A larger value's
// block comes from the thread's open arena when there is one (core::AmfArenaScope), else from the
// heap.

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include <boost/any.hpp>
#include <boost/version.hpp>

#include "core/amf/AmfAllocator.h"

namespace core {

class FieldValue {
public:
    /// Bytes kept inside the object (a std::string fits).
    static constexpr std::size_t kInlineSize = 32;
    static constexpr std::size_t kInlineAlign = alignof(double);

    FieldValue() noexcept {}
    FieldValue(const FieldValue& other) : m_ops(nullptr) {
        if (!other.m_ops) return;
        if (other.m_ops->copy)
            other.m_ops->copy(other, *this);
        else
            std::memcpy(m_storage, other.m_storage, kInlineSize);
        m_ops = other.m_ops;
    }
    /// The other value is left empty.
    FieldValue(FieldValue&& other) noexcept : m_ops(nullptr) { takeFrom(other); }
    template <class Value, class Stored = std::decay_t<Value>,
              std::enable_if_t<!std::is_same<Stored, FieldValue>::value, int> = 0>
    FieldValue(Value&& value) {  // NOLINT: converting, as boost::any
        static_assert(!std::is_same<Stored, boost::any>::value,
                      "a FieldValue holds the value itself, not a boost::any");
        static_assert(std::is_copy_constructible<Stored>::value, "a field value must be copyable");
        if constexpr (isInline<Stored>())
            ::new (static_cast<void*>(m_storage)) Stored(std::forward<Value>(value));
        else
            *reinterpret_cast<Stored**>(m_storage) = makeHeld<Stored>(std::forward<Value>(value));
        m_ops = &kOps<Stored>;
    }
    ~FieldValue() { reset(); }

    FieldValue& operator=(const FieldValue& other) {
        if (this != &other) FieldValue(other).swap(*this);
        return *this;
    }
    FieldValue& operator=(FieldValue&& other) noexcept {
        if (this != &other) {
            reset();
            takeFrom(other);
        }
        return *this;
    }
    template <class Value, std::enable_if_t<!std::is_same<std::decay_t<Value>, FieldValue>::value, int> = 0>
    FieldValue& operator=(Value&& value) {
        FieldValue(std::forward<Value>(value)).swap(*this);
        return *this;
    }

    void swap(FieldValue& other) noexcept {
        FieldValue held(std::move(other));
        other.takeFrom(*this);
        takeFrom(held);
    }

    bool empty() const noexcept { return m_ops == nullptr; }
    void clear() noexcept { reset(); }
    /// The held value's type; typeid(void) when empty.
    const std::type_info& type() const noexcept { return m_ops ? *m_ops->type : typeid(void); }

    /// The held value when it is exactly a T, else null.
    template <class T>
    T* target() noexcept {
        using Stored = std::remove_cv_t<T>;
        if (!holds<Stored>()) return nullptr;
        return address<Stored>();
    }
    template <class T>
    const T* target() const noexcept {
        return const_cast<FieldValue*>(this)->target<T>();
    }

private:
    struct Ops {
        const std::type_info* type;
        /// Copies into an empty value; null: a byte copy.
        void (*copy)(const FieldValue& from, FieldValue& to);
        /// Moves into an empty value and destroys the source's; null: a byte copy.
        void (*relocate)(FieldValue& from, FieldValue& to) noexcept;
        /// Null: nothing to destroy.
        void (*destroy)(FieldValue& value) noexcept;
    };

    template <class T>
    static constexpr bool isInline() {
        return sizeof(T) <= kInlineSize && alignof(T) <= kInlineAlign &&
               std::is_nothrow_move_constructible<T>::value;
    }
    template <class T>
    static constexpr bool isBytes() {
        return isInline<T>() && std::is_trivially_copyable<T>::value;
    }

    /// A value kept out of line: in a block of its own (an arena's when one is open).
    template <class T, class... Args>
    static T* makeHeld(Args&&... args) {
        if constexpr (alignof(T) > 8) {
            return new T(std::forward<Args>(args)...);
        } else {
            void* block = amf_detail::allocateBlock(sizeof(T));
            try {
                return ::new (block) T(std::forward<Args>(args)...);
            } catch (...) {
                amf_detail::releaseBlock(block);
                throw;
            }
        }
    }
    template <class T>
    static void dropHeld(T* value) noexcept {
        if constexpr (alignof(T) > 8) {
            delete value;
        } else {
            value->~T();
            amf_detail::releaseBlock(value);
        }
    }

    template <class T>
    T* address() noexcept {
        if constexpr (isInline<T>())
            return std::launder(reinterpret_cast<T*>(m_storage));
        else
            return *reinterpret_cast<T**>(m_storage);
    }

    template <class T>
    bool holds() const noexcept {
        // The same type instantiated in another module has another table: compare the types then.
        return m_ops == &kOps<T> || (m_ops && *m_ops->type == typeid(T));
    }

    template <class T>
    static void copyValue(const FieldValue& from, FieldValue& to) {
        const T& value = *const_cast<FieldValue&>(from).address<T>();
        if constexpr (isInline<T>())
            ::new (static_cast<void*>(to.m_storage)) T(value);
        else
            *reinterpret_cast<T**>(to.m_storage) = makeHeld<T>(value);
    }
    template <class T>
    static void relocateValue(FieldValue& from, FieldValue& to) noexcept {
        if constexpr (isInline<T>()) {
            T* value = from.address<T>();
            ::new (static_cast<void*>(to.m_storage)) T(std::move(*value));
            value->~T();
        } else {
            std::memcpy(to.m_storage, from.m_storage, sizeof(T*));
        }
    }
    template <class T>
    static void destroyValue(FieldValue& value) noexcept {
        if constexpr (isInline<T>())
            value.address<T>()->~T();
        else
            dropHeld(value.address<T>());
    }

    template <class T>
    static constexpr Ops makeOps() {
        // A value on the heap moves with its pointer.
        return Ops{&typeid(T), isBytes<T>() ? nullptr : &copyValue<T>,
                   isInline<T>() && !isBytes<T>() ? &relocateValue<T> : nullptr,
                   isBytes<T>() ? nullptr : &destroyValue<T>};
    }
    template <class T>
    static constexpr Ops kOps = makeOps<T>();

    void reset() noexcept {
        if (m_ops && m_ops->destroy) m_ops->destroy(*this);
        m_ops = nullptr;
    }
    /// Takes the other's value into this empty one; the other is left empty.
    void takeFrom(FieldValue& other) noexcept {
        if (!other.m_ops) return;
        if (other.m_ops->relocate)
            other.m_ops->relocate(other, *this);
        else
            std::memcpy(m_storage, other.m_storage, kInlineSize);
        m_ops = other.m_ops;
        other.m_ops = nullptr;
    }

    alignas(kInlineAlign) unsigned char m_storage[kInlineSize];
    const Ops* m_ops = nullptr;
};

inline void swap(FieldValue& a, FieldValue& b) noexcept {
    a.swap(b);
}

/// The held T, or null when the value holds something else or nothing (boost::any_cast's
/// pointer form).
template <class T>
T* fieldCast(FieldValue* value) noexcept {
    return value ? value->target<T>() : nullptr;
}
template <class T>
const T* fieldCast(const FieldValue* value) noexcept {
    return value ? value->target<T>() : nullptr;
}

/// The held value as T (a reference type gives a reference to it); boost::bad_any_cast when the
/// value holds another type or nothing.
template <class T>
T fieldCast(FieldValue& value) {
    using Stored = std::remove_cv_t<std::remove_reference_t<T>>;
    Stored* held = value.target<Stored>();
    if (!held) boost::throw_exception(boost::bad_any_cast());
    return static_cast<std::conditional_t<std::is_reference<T>::value, T, Stored&>>(*held);
}
template <class T>
T fieldCast(const FieldValue& value) {
    using Stored = std::remove_cv_t<std::remove_reference_t<T>>;
    static_assert(!std::is_reference<T>::value || std::is_const<std::remove_reference_t<T>>::value,
                  "a const value gives a const reference");
    const Stored* held = value.target<Stored>();
    if (!held) boost::throw_exception(boost::bad_any_cast());
    return static_cast<std::conditional_t<std::is_reference<T>::value, T, const Stored&>>(*held);
}
template <class T>
T fieldCast(FieldValue&& value) {
    static_assert(!std::is_lvalue_reference<T>::value || std::is_const<std::remove_reference_t<T>>::value,
                  "a temporary gives no non-const reference");
    using Stored = std::remove_cv_t<std::remove_reference_t<T>>;
    Stored* held = value.target<Stored>();
    if (!held) boost::throw_exception(boost::bad_any_cast());
    if constexpr (std::is_reference<T>::value)
        return static_cast<T>(*held);
    else
        return std::move(*held);
}

}  // namespace core

#if BOOST_VERSION == 107400
// Nor can a boost::any be made of a FieldValue (a bag's value passed where a boost::any is taken):
// the holder boost::any would allocate for it is declared and never defined.
template <>
class boost::any::holder<::core::FieldValue>;
#endif

namespace boost {
// A FieldValue is no boost::any: casting one with boost::any_cast would go through a temporary
// boost::any holding the FieldValue and always fail. Use core::fieldCast.
template <class T>
T any_cast(const ::core::FieldValue&) = delete;
template <class T>
T any_cast(::core::FieldValue&) = delete;
template <class T>
T any_cast(::core::FieldValue&&) = delete;
template <class T>
T* any_cast(::core::FieldValue*) = delete;
template <class T>
const T* any_cast(const ::core::FieldValue*) = delete;
}  // namespace boost
