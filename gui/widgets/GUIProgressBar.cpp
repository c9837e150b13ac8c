#include "gui/widgets/GUIProgressBar.h"

#include <algorithm>

#include "gui/Tileset.h"

GUIProgressBar::GUIProgressBar() = default;
GUIProgressBar::~GUIProgressBar() = default;

std::shared_ptr<GUIProgressBar> GUIProgressBar::createWithTilesets(float width, const std::string& background,
                                                                   const std::string& fill,
                                                                   const std::string& /*third*/) {
    auto bar = std::make_shared<GUIProgressBar>();
    bar->init();
    bar->m_background = Tileset::create(0, background, 8);
    bar->m_fill = Tileset::create(1, fill, 8);
    int height = 0;
    if (bar->m_background)
        height = bar->m_background->getBordersHeight();
    else if (bar->m_fill)
        height = bar->m_fill->getBordersHeight();
    if (bar->m_background) bar->addDecoration(bar->m_background);
    if (bar->m_fill) {
        bar->m_fill->setAnchorPoint(cocos2d::CCPoint(0.f, 0.f));
        bar->cocos2d::CCNode::addChild(bar->m_fill, 1.f);
    }
    bar->setSize(static_cast<int>(width), height);
    return bar;
}

void GUIProgressBar::setSize(int width, int height) {
    GUIFrame::setSize(width, height);
    layoutFill();
}

void GUIProgressBar::setPercent(int percent, bool /*force*/) {
    m_percent = std::clamp(percent, 0, 100);
    layoutFill();
}

void GUIProgressBar::setFillColor(const cocos2d::ccColor3B& colour) {
    if (m_fill) m_fill->setColor(colour);
}

void GUIProgressBar::layoutFill() {
    if (!m_fill) return;
    const float width = static_cast<float>(getWidth() * m_percent / 100);
    m_fill->setVisible(width > 0.f);
    m_fill->setPosition(cocos2d::CCPoint(0.f, 0.f));
    m_fill->setContentSize(cocos2d::CCSize(width, static_cast<float>(getHeight())));
}
