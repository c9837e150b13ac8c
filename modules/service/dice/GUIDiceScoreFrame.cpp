/*
 * Lays the nick and the score side by side and puts a white tileset behind them at opacity 0.
 * flash() arms a step counter and update() turns it into an opacity, one step per call, so a flash
 * is measured in updates and not in dt. The labels and the highlight exist from init() on.
 */
#include "modules/service/dice/GUIDiceScoreFrame.h"

#include <cmath>

#include "core/names/FontPaths.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"

using Gui::Units::S;

namespace {

const char* const kRowTileset = "static/data/gui/panels/panel7";
constexpr int kScoreWidth = 80;
constexpr int kNameGap = 16;
constexpr std::uint32_t kRowAlign = GUIWidget::kAlignCenterY | GUIWidget::kAlignLeft;  // 6

}  // namespace

GUIDiceScoreFrame::GUIDiceScoreFrame(int width) : GUIFrame(width, 0) {}

void GUIDiceScoreFrame::init() {
    GUIFrame::init();
    setAutoHeight(true);
    setLayout(kLayoutHorizontal, S(8.f));
    setLayoutAlign(kRowAlign);
    setPadding(S(8.f), S(8.f), S(8.f), S(8.f));

    const cocos2d::ccColor3B colour = Gui::getNamedColor("lightYellow");
    // The nick gets what the paddings, the score column and the gap leave: where S keeps values
    // unchanged, a row 384 wide gives 384 - 8 - 8 - 80 - 16 = 272.
    m_nameLabel = GUILabel::create("Player", Gui::getNormalOutlinedFontPath(),
                                   getWidth() - getPaddingLeft() - getPaddingRight() - S(kScoreWidth) - S(kNameGap), 0,
                                   true);
    m_nameLabel->setColor(colour);
    addChild(m_nameLabel, 0.f, 0);
    m_scoreLabel = GUILabel::create("0", Gui::getNormalGradientFontPath(), S(kScoreWidth), 2, true);
    m_scoreLabel->setColor(colour);
    addChild(m_scoreLabel, 0.f, 0);

    m_highlight = Tileset::create(0, kRowTileset, 8);
    if (m_highlight) {
        m_highlight->setColor(cocos2d::ccColor3B{255, 255, 255});
        m_highlight->setOpacity(0, false);
        addDecoration(m_highlight);
    }
    updateLayout();
}

void GUIDiceScoreFrame::flash() {
    m_flashing = true;
    m_flashStep = 0;
}

void GUIDiceScoreFrame::update(float dt) {
    if (m_flashing) {
        // Half a sine wave: step 0 gives 0, step 5 gives 255, and step 10 gives a tiny fraction
        // that the cast cuts to 0, so the highlight ends invisible.
        const int opacity = static_cast<int>(std::sin(m_flashStep * M_PI / 10) * 255);
        if (m_highlight) m_highlight->setOpacity(opacity, false);
        if (++m_flashStep > 10) {
            m_flashing = false;
            m_flashStep = 0;
        }
    }
    GUIFrame::update(dt);
}
