#pragma once
// Nine-slice frames stretched over a node's content size.

#include <memory>
#include <string>

#include "engine/nodes/CCNode.h"

class Tileset : public cocos2d::CCNode {
public:
    /// A single-piece, stretched tileset made from one picture.
    static std::shared_ptr<Tileset> createSingle(const std::string& picturePath);

    const std::string& getPicturePath() const { return m_picturePath; }
    bool isSingle() const { return m_single; }

private:
    std::string m_picturePath;
    bool m_single = false;
};
