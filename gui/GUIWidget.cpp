#include "gui/GUIWidget.h"

std::shared_ptr<GUIWidget> GUIWidget::create() {
    return std::make_shared<GUIWidget>();
}

void GUIWidget::setSize(int width, int height) {
    m_width = width;
    m_height = height;
    setContentSize(cocos2d::CCSize(static_cast<float>(width), static_cast<float>(height)));
    for (const auto& decoration : m_decorations) decoration->setContentSize(getContentSize());
}

void GUIWidget::addDecoration(const std::shared_ptr<cocos2d::CCNode>& decoration) {
    if (!decoration) return;
    decoration->setContentSize(getContentSize());
    m_decorations.push_back(decoration);
    addChild(decoration, -1.f);
}
