/*
 * Turns a hit description into a row of images and moves it along fixed tables of height and
 * opacity. Building picks the colour, prefix, icon and drift from the keys present in the hit,
 * applies frame 0 and then enters the symbol in a static count per target, which strengthens the
 * motion when a target is crowded. Each later step comes from update, and a symbol leaves the
 * count once, when it finishes or when it is destroyed before that.
 */
#include "modules/fight/scene/FlightSymbols.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/utils/Format.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "world/World.h"

namespace {

constexpr float kSymbolFrameTime = 1.f / 26.f;
constexpr PropertyBag::Field kDmgTypeBigIcon = 7;  // "dmgTypes" "bigIcon"

// Both tables need an entry for each of the kFrameCount frames, as applyFrame indexes them without
// a check.
const std::vector<float> kRise = {0,     8.7f,  15.45f, 20.3f, 23.2f,  24.15f, 24.15f, 24.3f,  24.4f,
                                  24.65f, 25.05f, 25.35f, 25.85f, 26.4f, 27.0f,  27.7f,  28.4f,  29.2f,
                                  30.15f, 31.05f, 32.1f,  33.2f,  34.35f, 35.55f, 36.9f,  38.25f, 39.7f,
                                  41.25f, 42.8f,  44.55f, 46.25f, 48.05f, 49.9f,  51.9f,  53.85f, 55.95f,
                                  58.15f, 60.4f,  62.7f,  65.05f, 67.5f,  70.0f};
const std::vector<float> kOpacity = {0,    0.35f, 0.63f, 0.83f, 0.95f, 1,     1,     1,     0.98f, 0.98f, 0.97f,
                                     0.96f, 0.95f, 0.94f, 0.93f, 0.91f, 0.9f,  0.89f, 0.87f, 0.85f, 0.83f, 0.8f,
                                     0.78f, 0.75f, 0.72f, 0.69f, 0.66f, 0.63f, 0.59f, 0.55f, 0.52f, 0.48f, 0.44f,
                                     0.39f, 0.35f, 0.3f,  0.26f, 0.21f, 0.16f, 0.11f, 0.05f, 0};

}  // namespace

std::map<int, int>& FlightSymbols::counts() {
    static std::map<int, int> table;
    return table;
}

void FlightSymbols::clearCounts() {
    counts().clear();
}

int FlightSymbols::getCount(int targetId) {
    auto it = counts().find(targetId);
    return it == counts().end() ? 0 : it->second;
}

// Symbols are made through here: the constructor alone leaves one without a row and outside the
// count.
std::shared_ptr<FlightSymbols> FlightSymbols::create(const core::Amf& hit, int facing, float baseHeight) {
    auto symbol = std::make_shared<FlightSymbols>(hit, facing, baseHeight);
    symbol->build(hit);
    return symbol;
}

FlightSymbols::FlightSymbols(const core::Amf& hit, int facing, float baseHeight)
    : m_rise(kRise), m_opacity(kOpacity), m_baseHeight(baseHeight), m_facing(facing), m_hit(hit) {
    setAutoWidth(true);
    setAutoHeight(true);
    setLayout(kLayoutHorizontal, 0);
}

FlightSymbols::~FlightSymbols() {
    // A symbol dropped before it finished (its fighter was reset) leaves the count too.
    uncount();
}

// The flag makes this work once, so the destructor of a finished symbol takes nothing more off.
// The entry may be gone already if clearCounts ran meanwhile. An entry that reaches 0 is erased,
// so the map holds only targets with live symbols.
void FlightSymbols::uncount() {
    if (!m_counted) return;
    m_counted = false;
    auto it = counts().find(m_targetId);
    if (it == counts().end()) return;
    if (--it->second <= 0) counts().erase(it);
}

void FlightSymbols::build(const core::Amf& hit) {
    // For a draw of 0.5 the speed is 1.1, the sideways target -50 and the heal target 45. The
    // speed scales both the climb and the opacity.
    m_speed = Utils::randomFloat() * 0.8f + 0.7f;
    m_approach = 0.25f;
    m_targetX = -std::floor(Utils::randomFloat() * 120.f - 10.f);
    m_healX = std::floor(Utils::randomFloat() * 70.f + 10.f);

    std::string prefix, colour, sign, digits, icon;
    // Widened to 64 bits so that negating the lowest int below cannot overflow.
    const std::int64_t hp = hit.hasKey("hp") ? static_cast<std::int64_t>(hit.get("hp").toInt()) : 0;
    if (hp != 0) {
        // For example, hp -125 with evt "damage" and neither inCast nor inDmg gives s_wminus,
        // s_w1, s_w2 and s_w5. A positive hp keeps the empty prefix and drifts to the heal side.
        colour = hit.get("evt").toString() == "damage" ? "w" : "g";
        sign = hp > 0 ? "plus" : "minus";
        if (hp < 1) {
            if (!hit.hasKey("inCast") && !hit.hasKey("inDmg")) prefix = "s_";
        } else {
            m_targetX = m_healX;
        }
        digits = std::to_string(hp < 0 ? -hp : hp);
    }
    if (hit.hasKey("armor")) colour = "y";
    // Armour and crit replace the colour chosen from the event: "y" for armour, "r" for crit, "c"
    // for both.
    if (hit.hasKey("crit")) colour = hit.hasKey("armor") ? "c" : "r";

    const int dmgType = hit.hasKey("dmgType") ? hit.get("dmgType").toInt() : 0;
    if (hit.hasKey("mountHp")) {
        prefix = "s_";
        m_targetX = m_healX;
        m_speed *= 2.f;
    } else {
        // The last match wins, so stun goes before mastery, then block, reflect and dodge.
        if (hit.hasKey("dodge")) icon = "dodge.png";
        if (hit.hasKey("reflect")) icon = "reflection.png";
        if (hit.hasKey("block")) icon = dmgType > 1 ? "absorption.png" : "block.png";
        if (hit.hasKey("mastery")) icon = "mastery.png";
        if (hit.hasKey("stun")) icon = "disorientation.png";
    }

    m_row = GUIFrame::createAutoSized();
    m_row->setLayout(kLayoutHorizontal, 0);

    const std::string numbers = kNumbersFolder;
    World* world = World::getInstance();
    if (!icon.empty()) {
        // A symbol with an icon drops the random motion and rises straight at normal speed, with
        // any digits following the icon.
        m_targetX = 0.f;
        m_speed = 1.f;
        if (hit.hasKey("dragonExp")) addImage("static/data/gui/fight/dragon.png");
        addImage(world->getLocalePath("gui/" + icon));
        if (hit.hasKey("dmgType") && hit.hasKey("mastery")) {
            addImage(numbers + "s_wplus.png");
            addImage(numbers + "s_w1.png");
            if (const DmgType* type = world->getDmgType(dmgType)) {
                m_damageIcon = GUILazySprite::create(type->m_fields.getString(kDmgTypeBigIcon), 0.f);
                if (m_facing == -1) m_damageIcon->setFlipX(true);
                m_damageIcon->setScale(1.f);
                addChild(m_damageIcon, 0.f);
            }
        }
    }
    if (!digits.empty()) {
        if (hit.hasKey("mountHp"))
            addImage("static/data/gui/fight/mount_damage.png");
        else if (hit.hasKey("resist"))
            addImage("static/data/gui/fight/shield.png");
        if (!sign.empty()) addImage(numbers + prefix + colour + sign + ".png");
        for (char digit : digits) addImage(numbers + prefix + colour + digit + ".png");
    }

    addChild(m_row, 0.f);
    // Frame 0 has opacity 0, so nothing shows yet. It uses the drift chosen so far; the crowding
    // below acts from the next frame on.
    applyFrame();
    m_targetId = hit.hasKey("targetId") ? hit.get("targetId").toInt() : 0;
    const int count = ++counts()[m_targetId];
    m_counted = true;
    // The sixth live symbol gets target 20 * facing and speed times 2.4. The ninth is capped at 30
    // and 2.5.
    if (count > 5) {
        m_targetX = static_cast<float>(std::min(4 * count - 4, 30) * m_facing);
        m_speed *= std::min(0.4f * static_cast<float>(count), 2.5f);
    }
}

void FlightSymbols::addImage(const std::string& path) {
    auto image = GUISprite::create(path);
    if (m_facing == -1) image->setFlipX(true);
    image->setScale(1.f);
    // Inside a mirrored fighter the row is built from the right, so that it reads correctly.
    m_row->addChild(image, 0.f, m_facing == -1 ? m_row->getChildCount() : 0);
    m_imagePaths.push_back(path);
}

void FlightSymbols::applyFrame() {
    // Capped at 1 because a speed above 1 would push the product past 255 and wrap in the 8-bit
    // alpha.
    const float opacity = std::min(m_speed * m_opacity[static_cast<std::size_t>(m_frame)], 1.f);
    float x = static_cast<float>(getX());
    // Goes a quarter of the remaining way each frame, from 0 to -12 for a target of -50. The
    // fraction is cut off when the position is set, so the drift can settle a few units short.
    if (std::fabs(x - m_targetX) > 1.f) x -= (x - m_targetX) * m_approach;
    const auto alpha = static_cast<std::uint8_t>(static_cast<int>(opacity * 255.f));
    if (m_row)
        for (const auto& child : m_row->getChildren())
            if (auto* sprite = dynamic_cast<GUISprite*>(child.get())) sprite->setOpacity(alpha);
    if (m_damageIcon) m_damageIcon->setOpacity(alpha);
    const float y = m_speed * m_rise[static_cast<std::size_t>(m_frame)] + m_baseHeight;
    setPosition(static_cast<int>(x), static_cast<int>(y), getAlignment());
}

void FlightSymbols::update(float dt) {
    if (!m_finished) {
        m_frameTimer -= dt;
        if (m_frameTimer <= 0.f) {
            ++m_frame;
            m_frameTimer = kSymbolFrameTime;
            if (m_frame < kFrameCount) {
                applyFrame();
            } else {
                // Put back to the last entry, so the frame stays a valid table index.
                m_frame = kFrameCount - 1;
                m_finished = true;
                // Uncounted at the finish, not at destruction, so a finished symbol its owner
                // still holds no longer crowds new ones.
                uncount();
            }
        }
    }
    GUIFrame::update(dt);
}
