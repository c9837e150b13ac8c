/*
 * Turns the clan's attribute map into pairs of an icon and a value label. create() fills the row
 * at once, and rebuild() drops all children and starts again, so it can be repeated whenever the
 * values change. The row sizes itself to its content, so its owner has to lay out again
 * afterwards.
 */
#include "modules/service/events/GUIClanWarAttrsPlank.h"

#include <algorithm>
#include <vector>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {
constexpr PropertyBag::Field kAttrIcon = 1;
constexpr PropertyBag::Field kAttrCode = 2;
}  // namespace

GUIClanWarAttrsPlank::GUIClanWarAttrsPlank() {
    setLayout(kLayoutHorizontal, S(8.f));
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    setAutoWidth(true);
    setAutoHeight(true);
}

std::shared_ptr<GUIClanWarAttrsPlank> GUIClanWarAttrsPlank::create() {
    auto plank = std::make_shared<GUIClanWarAttrsPlank>();
    plank->init();
    plank->rebuild();
    return plank;
}

void GUIClanWarAttrsPlank::rebuild() {
    removeAllChildren(true);
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    const ClanVO* clan = user ? user->getClan() : nullptr;
    if (!clan) return updateLayout();
    const auto& values = clan->getInstanceAttrs();
    std::vector<const Attr*> kept;
    for (const auto& entry : values) {
        // world needs no check here: a clan can only have been reached through it.
        const Attr* attr = world->getAttr(entry.first);
        if (attr && !attr->m_fields.getString(kAttrIcon).empty()) kept.push_back(attr);
    }
    // Stable, so attributes with equal codes stay in the order of the map.
    std::stable_sort(kept.begin(), kept.end(), [](const Attr* a, const Attr* b) {
        return a->m_fields.getString(kAttrCode) < b->m_fields.getString(kAttrCode);
    });
    for (const Attr* attr : kept) {
        addChild(GUILazySprite::create(attr->m_fields.getString(kAttrIcon), 0.f));
        // The value is looked up by the attribute's code. If the map has no such key, the label is
        // added empty and the icon still has its partner.
        auto it = values.find(attr->m_fields.getString(kAttrCode));
        const std::string text = it == values.end() ? std::string() : Utils::intToString(Utils::serverInt(it->second));
        addChild(GUILabel::create(text, Gui::getNormalBoldFontPath(), 0, 0, false));
    }
    updateLayout();
}
