/*
 * Fills the shared upgrade popup from a rank record: show finds it by id, passes its title, icon,
 * page address and items to fill, and then opens the window.
 */
#include "modules/quests/UpgradeRankWindow.h"

#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/platform/Platform.h"
#include "gui/GUILazySprite.h"
#include "world/World.h"

namespace Modules {
namespace Upgrade {
namespace Rank {
namespace {

constexpr PropertyBag::Field kRankTitle = 3, kRankBigIcon = 4, kRankItems = 5, kRankInfoUrl = 6;

}  // namespace

Window::Window(bool flag)
    : WindowBase("Modules::Upgrade::Rank::Window", World::getInstance()->getLocalePath("gui/rankUp.png")) {
    m_flag = flag;
    logCall("construct", arg(flag));
}

void Window::show(int id) {
    logCall("show", arg(id));
    const ::Rank* rank = World::getInstance()->getRank(id);
    // The call is already logged here, but neither fill nor open runs, so earlier content stays as
    // it was.
    if (!rank) return;
    const PropertyBag& fields = rank->m_fields;
    const std::string& title = fields.getString(kRankTitle);
    const std::string icon = fields.getString(kRankBigIcon);
    // The page address comes from the rank itself; an empty one hides the details button.
    fill(title, fields.getString(kRankInfoUrl), labelTitle(title),
         [icon]() -> std::shared_ptr<GUIWidget> { return GUILazySprite::create(icon, 0.f); },
         localize(std::string("Звание не даёт доступ к новым предметам")), itemsField(fields, kRankItems));
    open();
}

}  // namespace Rank
}  // namespace Upgrade
}  // namespace Modules
