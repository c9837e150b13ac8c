#pragma once
// The plain widget: a node with an integer size and decorations drawn under its content.

#include <memory>
#include <vector>

#include "engine/nodes/CCNode.h"

class GUIWidget : public cocos2d::CCNode {
public:
    static std::shared_ptr<GUIWidget> create();

    virtual void setSize(int width, int height);
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }

    /// Adds a decoration node, sized to the widget, behind the widget's other children.
    virtual void addDecoration(const std::shared_ptr<cocos2d::CCNode>& decoration);
    const std::vector<std::shared_ptr<cocos2d::CCNode>>& getDecorations() const { return m_decorations; }

protected:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::shared_ptr<cocos2d::CCNode>> m_decorations;
};
