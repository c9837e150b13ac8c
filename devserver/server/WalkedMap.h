#pragma once
// A std::map that counts the elements of every walk over it (each begin() counts the whole map),
// so that a test can count what a request walks: a look-up through find() or an index walks
// nothing.

#include <atomic>
#include <cstddef>
#include <map>

namespace qm::devserver {

template <class Key, class Value>
class WalkedMap : public std::map<Key, Value> {
public:
    using Base = std::map<Key, Value>;
    using Base::Base;
    typename Base::iterator begin() {
        noteWalk();
        return Base::begin();
    }
    typename Base::const_iterator begin() const {
        noteWalk();
        return Base::begin();
    }
    typename Base::const_iterator cbegin() const {
        noteWalk();
        return Base::cbegin();
    }
    /// The elements walked over every map of this type since the start.
    static std::size_t walked() { return counter().load(std::memory_order_relaxed); }

private:
    void noteWalk() const { counter().fetch_add(this->size(), std::memory_order_relaxed); }
    static std::atomic<std::size_t>& counter() {
        static std::atomic<std::size_t> walkedSoFar{0};
        return walkedSoFar;
    }
};

}  // namespace qm::devserver
