/*
 * Turns one server notice into a row of pictures and plays it as a stepped animation. The
 * constructor builds the children from the notice, lays them out and shows step 0; after that
 * `update` moves `m_step` through the two tables and `applyStep` puts the table entries on screen.
 * The notice ends on its last step with `m_finished` set and does not remove itself: its owner
 * polls `isFinished` and drops it.
 */
#include "modules/sea/fight/GUIDamage.h"

#include <string>

#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "gui/GUIBatchSprite.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"

using Gui::Units::S;

namespace {

// Vertical distance from the anchor at each step, added to `m_y` in `applyStep`. The move is quick
// at first (24.15 by step 5), nearly rests, then speeds up again to 70. It shares its index with
// the alpha table, so both need `kSteps` entries.
const float kNoticeOffsets[GUIDamage::kSteps] = {
    0,     8.7f,  15.45f, 20.3f, 23.2f,  24.15f, 24.15f, 24.3f, 24.4f,  24.65f, 25.05f, 25.35f, 25.85f, 26.4f,
    27,    27.7f, 28.4f,  29.2f, 30.15f, 31.05f, 32.1f,  33.2f, 34.35f, 35.55f, 36.9f,  38.25f, 39.7f,  41.25f,
    42.8f, 44.55f, 46.25f, 48.05f, 49.9f, 51.9f,  53.85f, 55.95f, 58.15f, 60.4f, 62.7f, 65.05f, 67.5f, 70};
// Opacity at each step as a fraction of 1. It starts and ends at 0, so the notice is invisible
// when created and again by the time it counts as finished.
const float kNoticeAlphas[GUIDamage::kSteps] = {
    0,    0.35f, 0.63f, 0.83f, 0.95f, 1,     1,     1,     0.98f, 0.98f, 0.97f, 0.96f, 0.95f, 0.94f,
    0.93f, 0.91f, 0.9f, 0.89f, 0.87f, 0.85f, 0.83f, 0.8f,  0.78f, 0.75f, 0.72f, 0.69f, 0.66f, 0.63f,
    0.59f, 0.55f, 0.52f, 0.48f, 0.44f, 0.39f, 0.35f, 0.3f, 0.26f, 0.21f, 0.16f, 0.11f, 0.05f, 0};

const char* const kNoticeFight = "static/data/gui/fight/";
const char* const kNoticeSea = "static/data/gui/seafight/";
constexpr std::uint32_t kNoticeCentred = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;  // 3
constexpr std::uint32_t kNoticeLeftMiddle = GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY;  // 6

// A missing key reads as false, and `get` is reached only when the key is there.
bool noticeFlag(const core::Amf& notice, const char* key) {
    return notice.hasKey(key) && notice.get(key).toBool();
}

// The banners named here are built as a `GUIBatchSprite`. "right" is not among them, as
// `buildPicture` handles it by flipping.
bool isMirroredBanner(const std::string& picture) {
    return picture == "defence" || picture == "miss_green" || picture == "miss_red" || picture == "round" ||
           picture == "target";
}

}  // namespace

GUIDamage::GUIDamage(const core::Amf& source)
    : m_offsets(kNoticeOffsets, kNoticeOffsets + kSteps), m_alphas(kNoticeAlphas, kNoticeAlphas + kSteps) {
    setAutoWidth(true);
    setAutoHeight(true);
    setLayout(kLayoutHorizontal, 0);
    // The anchor is kept as floats and rounded only in `applyStep`, after the offset is added, so
    // rounding errors do not build up from step to step.
    m_x = static_cast<float>(source.get("x").toServerDouble());
    m_y = static_cast<float>(source.get("y").toServerDouble());
    // Damage wins over a banner: a notice with a non-zero "dmg" never reads "picture", while a
    // missing or zero "dmg" takes the banner path.
    const int dmg = source.hasKey("dmg") ? source.get("dmg").toInt() : 0;
    if (dmg != 0) {
        buildDamage(dmg, source);
    } else {
        buildPicture(source);
    }
    updateLayout();
    applyStep();
}

GUIDamage::~GUIDamage() = default;

// The pictures go into the horizontal layout in reading order. With dmg 120 and "colorize" set,
// the row is yminus.png, y1.png, y2.png, y0.png and then the icon, tinted to go with the yellow
// digits.
void GUIDamage::buildDamage(int dmg, const core::Amf& notice) {
    const bool dot = noticeFlag(notice, "dot");
    const bool colorize = noticeFlag(notice, "colorize");
    const std::string prefix = std::string(kNoticeFight) + "nums/" + (colorize ? "y" : "w");
    addPicture(GUISprite::create(prefix + "minus.png"), prefix + "minus.png");
    for (char c : Utils::intToString(dmg)) addPicture(GUISprite::create(prefix + c + ".png"), prefix + c + ".png");
    const std::string iconPath = std::string(kNoticeFight) + (dot ? "fire.png" : "canon.png");
    auto icon = GUISprite::create(iconPath);
    icon->setColor(colorize ? cocos2d::ccColor3B{254, 189, 82} : cocos2d::ccColor3B{255, 255, 255});
    addPicture(icon, iconPath);
}

void GUIDamage::buildPicture(const core::Amf& source) {
    const std::string picture = source.get("picture").toString();
    std::shared_ptr<GUIWidget> banner;
    std::string bannerPath = kNoticeSea + picture + ".png";
    if (isMirroredBanner(picture)) {
        banner = GUIBatchSprite::create(bannerPath, 1);
    } else if (picture == "right") {
        // There is one arrow image for both directions, so "right" loads left.png and flips it.
        // `getPictures` then reports left.png for the banner, while the caption path still uses
        // "right".
        bannerPath = std::string(kNoticeSea) + "left.png";
        auto arrow = GUISprite::create(bannerPath);
        arrow->setFlipX(true);
        banner = arrow;
    } else {
        banner = GUISprite::create(bannerPath);
    }
    addPicture(banner, bannerPath);

    const std::string captionPath = getLocalePath("gui/seafight_text/" + picture + ".png");
    auto caption = GUISprite::create(captionPath);
    // The caption lies over the banner instead of beside it, so it is kept out of the horizontal
    // row.
    caption->setLayoutIgnored(true);
    addPicture(caption, captionPath);
    // The row is laid out here because the digits below are placed from the measured banner width
    // and frame height.
    updateLayout();

    const std::string digits = source.hasKey("digits") ? source.get("digits").toString() : std::string();
    if (!digits.empty()) {
        // The digits start S(100) before the banner's right edge, and each one moves `px` on by
        // its own width, so digits of unequal width still touch.
        int px = banner->getWidth() - S(100.f);
        const int py = getHeight() / 2 - S(30.f);
        for (char c : digits) {
            const std::string digitPath = std::string(kNoticeFight) + "nums/y" + c + ".png";
            auto digit = GUISprite::create(digitPath);
            digit->setLayoutIgnored(true);
            digit->setPosition(px, py, kNoticeLeftMiddle);
            addPicture(digit, digitPath);
            px += digit->getWidth();
        }
    }
    caption->setPosition(banner->getWidth() / 2, banner->getHeight() / 2, kNoticeCentred);
}

std::shared_ptr<GUIWidget> GUIDamage::addPicture(std::shared_ptr<GUIWidget> picture, const std::string& path) {
    addChild(picture, 0.f, 0);
    m_pictures.push_back(path);
    return picture;
}

void GUIDamage::applyStep() {
    // The product is cut, not rounded: at step 1, 0.35 * 255 = 89.25 gives 89.
    const auto opacity = static_cast<std::uint8_t>(static_cast<int>(m_alphas[m_step] * 255));
    for (const auto& child : getChildren()) {
        // Opacity is set on these three widget types; a child of another type keeps its own.
        if (dynamic_cast<GUISprite*>(child.get()) || dynamic_cast<GUIBatchSprite*>(child.get()) ||
            dynamic_cast<GUILabel*>(child.get()))
            child->setOpacity(opacity);
    }
    setPosition(Utils::serverInt(m_x), Utils::serverInt(m_offsets[m_step] + m_y), kNoticeCentred);
}

// `m_timer` starts at 0, so the first update already moves on to step 1. One call advances at most
// one step and the overshoot is dropped, so a slow frame lengthens the animation instead of
// skipping steps.
void GUIDamage::update(float dt) {
    if (!m_finished) {
        m_timer -= dt;
        if (m_timer <= 0.f) {
            m_timer = kStepSeconds;
            ++m_step;
            if (m_step < kSteps) {
                applyStep();
            } else {
                // `m_step` is put back to 41 so that it stays a valid index into both tables for a
                // later `applyStep`.
                m_step = kSteps - 1;
                m_finished = true;
            }
        }
    }
    GUIFrame::update(dt);
}
