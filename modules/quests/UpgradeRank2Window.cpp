/*
 * Fills the shared upgrade popup from a title record: show finds the record by id, takes its name,
 * icon and items, reads the page address from a separate url record, hands all of it to fill and
 * then opens the window. The constructor picks the ribbon picture and keeps the flag.
 */
#include "modules/quests/UpgradeRank2Window.h"

#include "data/LevelToVipBuffGroupRecords.h"
#include "data/NameKeyedRecords.h"
#include "engine/platform/Platform.h"
#include "gui/GUILazySprite.h"
#include "world/World.h"

namespace Modules {
namespace Upgrade {
namespace Rank2 {
namespace {

constexpr PropertyBag::Field kRank2Title = 3, kRank2BigIcon = 4, kRank2Items = 5;
constexpr PropertyBag::Field kRank2UrlUrl = 3;

}  // namespace

Window::Window(bool flag)
    : WindowBase("Modules::Upgrade::Rank2::Window", World::getInstance()->getLocalePath("gui/titleUp.png")) {
    m_flag = flag;
    logCall("construct", arg(flag));
}

void Window::show(int id) {
    logCall("show", arg(id));
    World* world = World::getInstance();
    const ::Rank2* rank = world->getRank2(id);
    if (!rank) return;
    const PropertyBag& fields = rank->m_fields;
    const std::string& title = fields.getString(kRank2Title);
    // A copy, because the icon factory below captures it by value.
    const std::string icon = fields.getString(kRank2BigIcon);
    // The titles share one page: the "urls" entry "ranks2".
    const Url* url = world->getUrl("ranks2");
    // Without a "ranks2" entry the link is empty, and fill then hides the details button.
    fill(title, url ? url->m_fields.getString(kRank2UrlUrl) : std::string(), labelTitle(title),
         [icon]() -> std::shared_ptr<GUIWidget> { return GUILazySprite::create(icon, 0.f); },
         localize(std::string("Титул не дает доступ к новым предметам")), itemsField(fields, kRank2Items));
    open();
}

}  // namespace Rank2
}  // namespace Upgrade
}  // namespace Modules
