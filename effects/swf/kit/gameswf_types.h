#pragma once
// Basic kit types: the intrusive reference count shared by kit objects of both threads, the
// smart pointer over it, colours, rectangles, matrices and colour transforms (all in twips where
// they hold coordinates).

#include <atomic>
#include <cstdint>
#include <utility>

namespace gameswf {

/// Intrusive, atomic reference count: the loader thread and the main thread both hold kit objects.
class ref_counted {
public:
    ref_counted() = default;
    ref_counted(const ref_counted&) = delete;
    ref_counted& operator=(const ref_counted&) = delete;
    virtual ~ref_counted() = default;

    void add_ref() const { m_ref_count.fetch_add(1, std::memory_order_relaxed); }
    void drop_ref() const {
        if (m_ref_count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    int get_ref_count() const { return m_ref_count.load(std::memory_order_acquire); }

private:
    mutable std::atomic<int> m_ref_count{0};
};

template <class T>
class smart_ptr {
public:
    smart_ptr() = default;
    smart_ptr(T* p) : m_ptr(p) {  // NOLINT: implicit from a raw pointer, as kit code expects
        if (m_ptr) m_ptr->add_ref();
    }
    smart_ptr(const smart_ptr& o) : smart_ptr(o.m_ptr) {}
    smart_ptr(smart_ptr&& o) noexcept : m_ptr(o.m_ptr) { o.m_ptr = nullptr; }
    template <class U>
    smart_ptr(const smart_ptr<U>& o) : smart_ptr(o.get()) {}
    ~smart_ptr() {
        if (m_ptr) m_ptr->drop_ref();
    }
    smart_ptr& operator=(smart_ptr o) noexcept {
        std::swap(m_ptr, o.m_ptr);
        return *this;
    }
    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    bool operator==(const smart_ptr& o) const { return m_ptr == o.m_ptr; }
    bool operator!=(const smart_ptr& o) const { return m_ptr != o.m_ptr; }

private:
    T* m_ptr = nullptr;
};

struct rgba {
    uint8_t m_r = 255, m_g = 255, m_b = 255, m_a = 255;
    rgba() = default;
    rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : m_r(r), m_g(g), m_b(b), m_a(a) {}
    bool operator==(const rgba& o) const {
        return m_r == o.m_r && m_g == o.m_g && m_b == o.m_b && m_a == o.m_a;
    }
};

/// Axis-aligned rectangle in twips.
struct rect {
    float m_x_min = 0, m_x_max = 0, m_y_min = 0, m_y_max = 0;
    /// Grows the rectangle to hold the other one (an all-zero rectangle counts as empty).
    void expand_to_rect(const rect& r);
    bool is_empty() const { return m_x_min == 0 && m_x_max == 0 && m_y_min == 0 && m_y_max == 0; }
};

/// 2 x 3 affine matrix: x' = m_[0][0] x + m_[0][1] y + m_[0][2], y' = m_[1][0] x + m_[1][1] y + m_[1][2].
struct matrix {
    float m_[2][3] = {{1, 0, 0}, {0, 1, 0}};
    void set_identity() { *this = matrix(); }
    bool is_identity() const;
    /// this = this * m (m is applied first).
    void concatenate(const matrix& m);
    void transform(float& x, float& y) const;
    /// The inverse of m; the identity when m cannot be inverted.
    void set_inverse(const matrix& m);
    /// Bounding box of the transformed corners of r.
    rect transform(const rect& r) const;
    bool operator==(const matrix& o) const;
};

/// Colour transform: per channel (r, g, b, a) a multiplier and an additive term.
struct cxform {
    float m_[4][2] = {{1, 0}, {1, 0}, {1, 0}, {1, 0}};
    void set_identity() { *this = cxform(); }
    bool operator==(const cxform& o) const;
};

}  // namespace gameswf
