/*
 * Shows a badge's picture and a yellow count side by side, in a frame that sizes itself to both.
 * The picture comes from the world's badge entry, and afterwards only the number can change.
 */
#include "world/widgets/GUIBadge.h"

#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "world/World.h"

namespace {

// "badges" fields 3 "pictureMobile" and 4 "pictureBigMobile": the pictures of a normal and of a
// big badge.
constexpr PropertyBag::Field kBadgePicture = 3;
constexpr PropertyBag::Field kBadgeBigPicture = 4;

}  // namespace

GUIBadge::GUIBadge(int badgeId, int count, bool big) {
    setLayout(kLayoutHorizontal, static_cast<int>(scaleToScreen(2.f)));
    setLayoutAlign(Gui::Units::kCentre);
    setAutoWidth(true);
    setAutoHeight(true);
    const Badge* badge = World::getInstance()->getBadge(badgeId);
    // Zero is a valid count and is shown as "0". Returning here leaves m_label null.
    if (!badge || count < 0) return;
    auto icon = GUILazySprite::create(badge->m_fields.getString(big ? kBadgeBigPicture : kBadgePicture), 0.f);
    m_label = GUILabel::create(
        Utils::intToString(count),
        big ? "static/data/font/large_outlined.fnt" : "static/data/font/normal_outlined.fnt", 0, 0, false);
    m_label->setColor(cocos2d::ccColor3B{255, 255, 0});
    addChild(icon);
    addChild(m_label);
}

GUIBadge::~GUIBadge() = default;

std::shared_ptr<GUIBadge> GUIBadge::create(int badgeId, int count, bool big) {
    // init() runs only once the object is owned by a shared_ptr.
    auto badge = std::make_shared<GUIBadge>(badgeId, count, big);
    badge->init();
    return badge;
}

// Does nothing on an empty badge, which has no label.
void GUIBadge::setCount(int count) {
    if (m_label) m_label->setText(Utils::intToString(count));
}
