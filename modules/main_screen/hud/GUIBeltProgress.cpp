/*
 * Lays out a caption, a bar and a "used:total" count in one row of changing width. setProgress
 * updates the bar and the text and then calls relayout, since a new text changes the room left for
 * the bar. The owner calls relayout itself when the width changes.
 */
#include "modules/main_screen/hud/GUIBeltProgress.h"

#include <cstdint>
#include <string>

#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIProgressBar.h"

namespace {

/// The count's place at the gauge's right edge.
constexpr std::uint32_t kBeltCountAlign = GUIWidget::kAlignRight | GUIWidget::kAlignCenterY;

}  // namespace

GUIBeltProgress::GUIBeltProgress() : m_minBarWidth(scaleToScreen(80.f)) {
    if (auto back = Tileset::create(0, "static/data/gui/tilesets/bottom/weight_back_", 8)) {
        addDecoration(back);
        setSize(back->getBordersWidth(), back->getBordersHeight());
    }
    const std::string font = "static/data/font/small.fnt";
    // The spaces are part of the label's measured width, so relayout leaves that room around the
    // word.
    m_caption = GUILabel::create(" " + localize(std::string("занято")) + " ", font, 0, 0, false);
    m_caption->setColor(Gui::getNamedColor("white"));
    m_caption->setPosition(0, getHeight() / 2, Gui::Units::kLeftMiddle);
    m_caption->setLayoutIgnored(true);
    addChild(m_caption, 2.f);
    // A placeholder that gives the label a width until setProgress writes the real count.
    m_countLabel = GUILabel::create(" 00:00 ", font, 0, 0, false);
    m_countLabel->setColor(Gui::getNamedColor("white"));
    m_countLabel->setPosition(getWidth() - static_cast<int>(scaleToScreen(4.f)), getHeight() / 2,
                              kBeltCountAlign);
    m_countLabel->setLayoutIgnored(true);
    addChild(m_countLabel, 2.f);
    m_bar = GUIProgressBar::createWithTilesets(
        static_cast<float>(getWidth() - getPaddingLeft() - getPaddingRight()),
        "static/data/gui/tilesets/bottom/weight_empty_", "static/data/gui/tilesets/bottom/weight_full_", "");
    m_bar->setPercent(50, false);
    m_bar->setFillColor(Gui::getNamedColor("yellow"));
    m_bar->setPosition(m_caption->getWidth(), getHeight() / 2, Gui::Units::kLeftMiddle);
    addChild(m_bar);
}

GUIBeltProgress::~GUIBeltProgress() = default;

std::shared_ptr<GUIBeltProgress> GUIBeltProgress::create() {
    auto belt = std::make_shared<GUIBeltProgress>();
    belt->init();
    return belt;
}

void GUIBeltProgress::setProgress(int used, int total) {
    if (total == 0) return;
    // The product is computed in 64 bits, as used * 100 could overflow an int: 30 of 120 gives 25.
    m_bar->setPercent(Utils::clampedInteger<int>(std::int64_t{used} * 100 / total), false);
    m_countLabel->setText(formatString(" %i:%i ", used, total));
    relayout(static_cast<float>(getWidth()));
}

// With labels of 60 and 50, a gap of 4 and a minimum of 80: width 300 leaves 186 and shows both.
// Width 180 leaves 66, so the count goes and the bar gets 50 - 4 + 66 = 112. Width 130 leaves 16,
// then 62, so the caption goes too and the bar gets 118, starting at 4.
void GUIBeltProgress::relayout(float width) {
    setWidth(static_cast<int>(width));
    const float gap = scaleToScreen(4.f);
    const float captionW = static_cast<float>(m_caption->getWidth());
    const float countW = static_cast<float>(m_countLabel->getWidth());
    int barX = m_caption->getWidth();
    int barW = static_cast<int>(width - captionW - countW - gap);
    if (m_minBarWidth > static_cast<float>(barW)) {
        m_countLabel->setVisible(false);
        barW = static_cast<int>(countW - gap + static_cast<float>(barW));
        if (m_minBarWidth > static_cast<float>(barW)) {
            m_caption->setVisible(false);
            barW = static_cast<int>(captionW - gap + static_cast<float>(barW));
            barX = static_cast<int>(gap);
        } else {
            // An earlier, narrower layout may have hidden the caption, so it is shown again here.
            m_caption->setVisible(true);
        }
    } else {
        m_caption->setVisible(true);
        m_countLabel->setVisible(true);
    }
    m_bar->setPosition(barX, getHeight() / 2, Gui::Units::kLeftMiddle);
    m_bar->setSize(barW, m_bar->getHeight());
    m_countLabel->setPosition(getWidth() - static_cast<int>(gap), getHeight() / 2, kBeltCountAlign);
}
