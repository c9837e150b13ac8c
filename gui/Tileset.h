#pragma once
// Nine-slice frames stretched over a node's content size.

#include <memory>
#include <string>

#include "engine/nodes/CCNode.h"

class Tileset : public cocos2d::CCNode {
public:
    /// key: the key under which a widget files the tileset as a decoration.
    explicit Tileset(int key = 0) : m_key(key) {}

    /// A tileset without pieces.
    static std::shared_ptr<Tileset> create(int key, int capacity);
    /// A single-piece, stretched tileset made from one picture (key 0).
    static std::shared_ptr<Tileset> createSingle(const std::string& picturePath);

    int getKey() const { return m_key; }
    int getCapacity() const { return m_capacity; }
    const std::string& getPicturePath() const { return m_picturePath; }
    bool isSingle() const { return m_single; }

private:
    int m_key = 0;
    int m_capacity = 0;
    std::string m_picturePath;
    bool m_single = false;
};
