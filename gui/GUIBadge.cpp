/*
 * Shows a badge picture beside its count in one auto-sized row. The pictures come from a table
 * shared by all badges, filled by setPictures and read only in the constructor, so badges already
 * built keep their picture when the table is replaced.
 */
#include "gui/GUIBadge.h"

#include <utility>

#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"

namespace {

using Gui::Units::kCentre;

/// The badge templates' pictures the game handed over, by badge id.
std::map<int, GUIBadge::Pictures>& badgePictures() {
    static std::map<int, GUIBadge::Pictures> pictures;
    return pictures;
}

}  // namespace

GUIBadge::GUIBadge(int badgeId, int count, bool big) {
    setLayout(kLayoutHorizontal, static_cast<int>(scaleToScreen(2.f)));
    setLayoutAlign(kCentre);
    setAutoWidth(true);
    setAutoHeight(true);
    const auto& pictures = badgePictures();
    const auto badge = pictures.find(badgeId);
    if (badge == pictures.end() || count < 0) return;
    auto icon = GUILazySprite::create(big ? badge->second.big : badge->second.normal, 0.f);
    m_label = GUILabel::create(
        Utils::intToString(count),
        big ? "static/data/font/large_outlined.fnt" : "static/data/font/normal_outlined.fnt", 0, 0, false);
    m_label->setColor(cocos2d::ccColor3B{255, 255, 0});
    // Children of equal order stand in the order they were added, so the icon comes first, left of
    // the count.
    addChild(icon);
    addChild(m_label);
}

GUIBadge::~GUIBadge() = default;

std::shared_ptr<GUIBadge> GUIBadge::create(int badgeId, int count, bool big) {
    auto badge = std::make_shared<GUIBadge>(badgeId, count, big);
    badge->init();
    return badge;
}

void GUIBadge::setPictures(std::map<int, Pictures> pictures) {
    badgePictures() = std::move(pictures);
}

// Does nothing on a badge built empty, where m_label is null; a later count does not bring the
// icon in.
void GUIBadge::setCount(int count) {
    if (m_label) m_label->setText(Utils::intToString(count));
}
