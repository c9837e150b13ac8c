/*
 * Animates a small gain figure by stepping through two parallel tables, one for height and one for
 * opacity. The constructor copies the tables and builds the label and its plate; update then
 * advances one step at a time and raises the finished flag when the entries run out, leaving
 * removal to the owner.
 */
#include "modules/fight/scene/FlightSymbolSmall.h"

#include <algorithm>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "gui/GUIFigurePlate.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"

namespace {

/// The y of each step (entry 0 is never applied).
const std::vector<float>& offsetTable() {
    static const std::vector<float> table{
        0.f,    8.7f,   15.45f, 20.3f,  23.2f,  24.15f, 24.15f, 24.3f,  24.4f,  24.65f, 25.05f,
        25.35f, 25.85f, 26.4f,  27.f,   27.7f,  28.4f,  29.2f,  30.15f, 31.05f, 32.1f,  33.2f,
        34.35f, 35.55f, 36.9f,  38.25f, 39.7f,  41.25f, 42.8f,  44.55f, 46.25f, 48.05f, 49.9f,
        51.9f,  53.85f, 55.95f, 58.15f, 60.4f,  62.7f,  65.05f, 67.5f,  70.f};
    return table;
}

/// The opacity of each step, 0 to 1.
const std::vector<float>& alphaTable() {
    // Must be as long as the offset table: update checks the step against the offsets only and
    // then reads both.
    static const std::vector<float> table{
        0.f,   0.35f, 0.63f, 0.83f, 0.95f, 1.f,   1.f,   1.f,   0.98f, 0.98f, 0.97f, 0.96f, 0.95f, 0.94f,
        0.93f, 0.91f, 0.9f,  0.89f, 0.87f, 0.85f, 0.83f, 0.8f,  0.78f, 0.75f, 0.72f, 0.69f, 0.66f, 0.63f,
        0.59f, 0.55f, 0.52f, 0.48f, 0.44f, 0.39f, 0.35f, 0.3f,  0.26f, 0.21f, 0.16f, 0.11f, 0.05f, 0.f};
    return table;
}

}  // namespace

std::shared_ptr<FlightSymbolSmall> FlightSymbolSmall::create(int value, bool red) {
    return std::make_shared<FlightSymbolSmall>(value, red);
}

FlightSymbolSmall::FlightSymbolSmall(int value, bool red)
    : m_offsets(offsetTable()), m_alphas(alphaTable()), m_red(red) {
    setAutoWidth(true);
    setAutoHeight(true);
    setLayout(2, 0);
    m_label = GUILabel::create("+" + Utils::intToString(value), Gui::getNormalOutlinedFontPath(), 0, 0, false);
    m_label->setColor(Gui::getNamedColor(red ? "red" : "blue"));
    addChild(m_label, 0.f, 0);
    // On a dark plate that fades with it: the arena under it is of any shade.
    m_plate = GUIFigurePlate::createTiles();
    if (m_plate) {
        addDecoration(m_plate);
        // The rim is at least 1, even where the scaled size comes out as 0.
        const int rim = std::max(1, Gui::Units::S(2.f));
        setPadding(rim, rim, rim, rim);
    }
}

FlightSymbolSmall::~FlightSymbolSmall() = default;

void FlightSymbolSmall::update(float dt) {
    if (!m_finished) {
        // The timer starts at 0, so the first update applies step 1 at once. With steady frames of
        // 1/60 s a step then takes three frames (0.0385, 0.0218, 0.0051, below 0), about 20 steps
        // a second.
        m_timer -= dt;
        if (m_timer <= 0.f) {
            // The remainder is dropped: steps fall on frame boundaries.
            m_timer = kStepTime;
            const int i = ++m_step;
            if (i < static_cast<int>(m_offsets.size())) {
                // Step 1 gives 0.35 * 255 = 89 and y 8, both cut to whole numbers. Step 41 ends at
                // opacity 0 and y 70; step 42 only sets the flag.
                const int opacity = static_cast<int>(m_alphas[i] * 255.f);
                m_label->setOpacity(static_cast<std::uint8_t>(opacity));
                if (m_plate) m_plate->setOpacity(opacity, false);
                setPosition(getX(), static_cast<int>(m_offsets[i]), getAlignment());
            } else {
                m_finished = true;
            }
        }
    }
    GUIFrame::update(dt);
}
