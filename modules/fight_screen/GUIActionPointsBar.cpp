/*
 * Fits a row of action-point icons to the width of a strip. The constructor takes the bar's size
 * from the background image, and both the icons and the caption are placed against that size.
 * setPoints rebuilds the icons inside a frame of their own, so the background and the caption stay
 * as they are. setCaption keeps one label and reuses it while the text is not empty.
 */
#include "modules/fight_screen/GUIActionPointsBar.h"

#include <algorithm>

#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"

namespace {
const char* const kBackground = "static/data/gui/fight/actionPointsBg.png";
const char* const kPoint = "static/data/gui/fight/actionPoint.png";
}  // namespace

GUIActionPointsBar::GUIActionPointsBar() {
    auto background = GUISprite::create(kBackground);
    setSize(background->getWidth(), background->getHeight());
    addChild(background, 0.f);
    m_pointsFrame = GUIFrame::create(getWidth(), getHeight());
    addChild(m_pointsFrame, 0.f);
}

GUIActionPointsBar::~GUIActionPointsBar() = default;

std::shared_ptr<GUIActionPointsBar> GUIActionPointsBar::create() {
    auto bar = std::make_shared<GUIActionPointsBar>();
    bar->init();
    return bar;
}

void GUIActionPointsBar::setPoints(int filled, int total) {
    if (total <= 0) return;
    m_pointsFrame->removeAllChildren(true);
    const int width = getWidth();
    // The total comes from the level table: no more icons than the bar has pixels.
    total = std::min(total, std::max(1, width));
    const int margin = Gui::Units::S(10.f);
    const int gap = Gui::Units::S(2.f);
    // With a width of 200, margin 10, gap 2 and 10 icons, (200 - 20 - 18) / 10 cuts 16.2 down to
    // 16. The tenth icon starts at x = 172 and takes 18, absorbing the lost pixels.
    const int step = static_cast<int>(static_cast<float>(width - 2 * margin - gap * (total - 1)) / total);
    int x = margin;
    for (int i = 0; i < total; ++i) {
        auto icon = GUISprite::create(kPoint);
        // A filled count of total or more dims nothing; zero or less dims every icon.
        if (i >= filled) {
            icon->setColor(cocos2d::ccColor3B{64, 64, 64});
            icon->setOpacity(192);
        }
        // The last icon ends exactly at the right margin.
        const int wanted = i == total - 1 ? width - x - margin : step;
        const int imageWidth = icon->getImageWidth();
        // An image that reports no width keeps its scale, which avoids a division by zero.
        if (imageWidth > 0) icon->setScaleX(static_cast<float>(wanted) / static_cast<float>(imageWidth));
        icon->setPosition(x, getHeight() / 2, kAlignLeft | kAlignCenterY);
        m_pointsFrame->addChild(icon, 0.f);
        x += step + gap;
    }
}

void GUIActionPointsBar::setCaption(const std::string& text, const std::string& fontPath,
                                    const cocos2d::ccColor3B& colour) {
    if (m_caption && text.empty()) {
        removeChild(m_caption, true);
        m_caption.reset();
    } else if (!m_caption && !text.empty()) {
        m_caption = GUILabel::create(text, fontPath, 0, 0, false);
        addChild(m_caption, 0.f);
    }
    if (!m_caption) return;
    m_caption->setText(text);
    m_caption->setColor(colour);
    m_caption->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
}
