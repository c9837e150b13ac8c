/*
 * Shows a dragon's portrait cut to a circle inside a ring, with a selection mark and, if created
 * with a nonzero mode, a gender badge. Avatars come from create(), because setDragon() relies on
 * the sprites that build() makes. setDragon() hides the picture and starts its loading; the image
 * event then leads to applyMask(), which cuts the picture and shows it. Pressing and hovering
 * change only the picture's shade.
 */
#include "modules/character/GUIDragonAvatar.h"

#include <boost/any.hpp>

#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"

namespace {

// The mask keeps only the picture's part under its opaque circle (GL_DST_ALPHA, GL_ZERO).
constexpr std::uint32_t kGlDstAlpha = 0x0304;
// The picture's colour is multiplied by the alpha the mask left in the target: 200 stays 200 under
// alpha 1, becomes 100 under 0.5 and 0 under 0.
constexpr std::uint32_t kGlZero = 0;

}  // namespace

GUIDragonAvatar::~GUIDragonAvatar() {
    stopListening();
}

std::shared_ptr<GUIDragonAvatar> GUIDragonAvatar::create(int mode) {
    auto avatar = std::make_shared<GUIDragonAvatar>(mode);
    avatar->init();
    avatar->build();
    return avatar;
}

void GUIDragonAvatar::build() {
    m_ring = GUISprite::create(kRingPath);
    // The ring's image sets the size of the whole widget, and the other sprites are placed from
    // it.
    const int width = static_cast<int>(m_ring->getSize().width);
    const int height = static_cast<int>(m_ring->getSize().height);
    setSize(width, height);
    m_ring->setPosition(0, 0, kAlignDefault);
    addChild(m_ring, 0.f);

    m_picture = GUILazySprite::create("", 0.f);
    m_picture->setPosition(width / 2, height / 2, kAlignCenterX | kAlignCenterY);
    addChild(m_picture, 1.f);

    if (m_mode != 0) {
        m_badge = GUISprite::create();
        m_badge->setPosition(width + Gui::Units::S(4.f), -Gui::Units::S(2.f), kAlignRight | kAlignBottom);
        addChild(m_badge, 3.f);
    }

    m_selection = GUISprite::create();
    m_selection->setPosition(width / 2 + Gui::Units::S(5.f), height / 2 - Gui::Units::S(2.f),
                             kAlignCenterX | kAlignCenterY);
    m_selection->setVisible(false);
    m_selection->setScreenScale(1.18f);
    addChild(m_selection, 2.f);
}

// Can be called repeatedly: the flag lets only the first call after a registration remove the
// listener.
void GUIDragonAvatar::stopListening() {
    if (m_listening && m_picture) m_picture->removeListener(GUISprite::kImageChangedEvent, this);
    m_listening = false;
}

void GUIDragonAvatar::setDragon(const BotTpl& record, int mode) {
    m_record = record;
    // This mode only picks the picture's scale in applyMask(); whether there is a badge was
    // settled by the mode given to create().
    m_large = mode != 0;
    setTag(record.m_fields.count(0) ? record.m_fields.getInt(0) : 0);
    // A record with no gender field, or with any value but the male one, gets the female images.
    const bool male = record.m_fields.count(kGenderField) && record.m_fields.getInt(kGenderField) == kGenderMale;
    if (m_badge)
        m_badge->setImage(male ? "static/data/gui/userInfo/genderMale.png" : "static/data/gui/userInfo/genderFemale.png",
                          false);
    m_selection->setImage(
        male ? "static/data/gui/userInfo/selectGenderMale.png" : "static/data/gui/userInfo/selectGenderFemale.png",
        false);
    // Repeats the scale and offsets of build(), so a change must be made in both places.
    m_selection->setScreenScale(1.18f);
    m_selection->setPosition(getWidth() / 2 + Gui::Units::S(5.f), getHeight() / 2 - Gui::Units::S(2.f),
                             kAlignCenterX | kAlignCenterY);
    if (!m_picture) return;
    // The picture shows once it has arrived and been cut; until then only the ring.
    m_masked = false;
    m_picture->setVisible(false);
    // Undoes the flip and scale that applyMask() left from the previous dragon.
    m_picture->setFlipY(false);
    m_picture->setScale(1.f);
    // applyMask() drops the listener, so each new dragon may need it again; the flag avoids a
    // second one if the last picture never arrived. It is added before load(), so an immediate
    // event is not missed.
    if (!m_listening) {
        m_picture->addListener(GUISprite::kImageChangedEvent, this);
        m_listening = true;
    }
    const std::string path = record.m_fields.count(kAvatarField) ? record.m_fields.getString(kAvatarField) : "";
    m_picture->load(path, 0.f);
}

void GUIDragonAvatar::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == GUISprite::kImageChangedEvent && m_picture && sender == m_picture.get()) {
        const auto found = params.find("success");
        const bool* success = found == params.end() ? nullptr : boost::any_cast<bool>(&found->second);
        // A failed load, or an event without the flag, leaves the picture hidden and the listener
        // in place.
        if (success && *success) applyMask();
        return;
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIDragonAvatar::applyMask() {
    // Comes first because setTexture() below changes the picture again, and an event from that
    // must not lead back here.
    stopListening();
    m_picture->setVisible(true);
    m_picture->setFlipY(false);
    auto mask = GUISprite::create(kMaskPath);
    mask->setScale(1.f);
    m_picture->setScale(m_large ? 1.8f : 1.5f);
    // Render textures hold their picture upside down.
    if (const auto merged = mergeSprites(mask, m_picture, kGlDstAlpha, kGlZero)) {
        m_picture->setTexture(merged, true);
        m_masked = true;
    }
    m_picture->setFlipY(true);
    m_picture->setScreenScale(0.5f);
    updateTint();
}

void GUIDragonAvatar::setSelected(bool on) {
    GUIFrame::setSelected(on);
    // Follows the state the base class ended up with, not the argument.
    if (m_selection) m_selection->setVisible(isSelected());
}

void GUIDragonAvatar::setPressed(bool on) {
    GUIFrame::setPressed(on);
    updateTint();
}

void GUIDragonAvatar::setHovered(bool on) {
    GUIFrame::setHovered(on);
    updateTint();
}

void GUIDragonAvatar::updateTint() {
    if (!m_picture) return;
    // Pressed wins over hovered, and 255 leaves the colours as they are. applyMask() calls this
    // too, so a state that changed during loading shows on the new picture.
    const unsigned char shade = isPressed() ? kPressedShade : isHovered() ? kHoveredShade : 255;
    m_picture->setColor(cocos2d::ccColor3B{shade, shade, shade});
}
