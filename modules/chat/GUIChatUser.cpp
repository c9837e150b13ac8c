#include "modules/chat/GUIChatUser.h"

#include "core/utils/Format.h"
#include "gui/NamedColors.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr PropertyBag::Field kKindField = 8;
constexpr PropertyBag::Field kChatColorField = 14;

}  // namespace

cocos2d::ccColor3B GUIChatUser::nickColour(const BaseUser& user, const std::string& fontPath) {
    if (fontPath == "static/data/font/normal_gradient.fnt") return Gui::getNamedColor("white");
    const std::string nick = user.m_fields.getString(kNickField);
    World* world = World::getInstance();
    const UserVO* own = world ? world->getUserVO() : nullptr;
    if (own && own->isMyNick(nick)) return cocos2d::ccColor3B{0, 56, 0};
    const std::string chatColor = user.m_fields.getString(kChatColorField);
    if (!chatColor.empty()) return Utils::colorFromInt(Utils::parseColor(chatColor));
    const int kind = user.m_fields.getInt(kKindField);
    if (world && kind == world->getEnumValue("kind", "sadar")) return Gui::getNamedColor("sadar");
    if (world && kind == world->getEnumValue("kind", "valor")) return Gui::getNamedColor("valor");
    return Gui::getNamedColor("dark");
}
