/*
 * Resolves the quality's name once in the constructor and builds both picture paths from it, so
 * switching the selection only swaps the image.
 */
#include "modules/store/GUIQualityButton.h"

#include "world/World.h"

GUIQualityButton::GUIQualityButton(const Quality& quality, bool small) : m_quality(quality), m_small(small) {
    World* world = World::getInstance();
    // Without a World the name stays empty and the paths lose their middle part.
    m_name = world ? world->getEnumName("quality", quality.getCode()) : std::string();
    setTag(quality.getCode());
    setImage(imageName(false), false);
    setColor(cocos2d::ccColor3B{255, 255, 255});
}

GUIQualityButton::~GUIQualityButton() = default;

std::string GUIQualityButton::imageName(bool selected) const {
    return std::string(m_small ? "static/data/gui/auction/small_" : "static/data/gui/auction/quality_") + m_name +
           (selected ? "1.png" : "0.png");
}

void GUIQualityButton::setSelected(bool selected) {
    m_selected = selected;
    setImage(imageName(selected), false);
}
