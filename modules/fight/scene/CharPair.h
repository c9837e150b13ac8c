#pragma once
// One duel on the arena: the left (own team) and the right fighter node. Least form.

#include <memory>

#include "modules/fight/scene/Char.h"

class CharPair {
public:
    CharPair() : m_left(std::make_shared<Char>()), m_right(std::make_shared<Char>()) {}
    virtual ~CharPair() = default;

    const std::shared_ptr<Char>& getLeft() const { return m_left; }
    const std::shared_ptr<Char>& getRight() const { return m_right; }
    /// Clears both nodes.
    virtual void clear() {
        m_left->clear();
        m_right->clear();
    }

private:
    std::shared_ptr<Char> m_left;
    std::shared_ptr<Char> m_right;
};
