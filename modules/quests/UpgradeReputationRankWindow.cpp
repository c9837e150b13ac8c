/*
 * Announces a reached reputation rank: show joins the rank record with its reputation and quality
 * records, builds one coloured sentence from them and passes it to fill as a rich text before
 * opening.
 */
#include "modules/quests/UpgradeReputationRankWindow.h"

#include "core/utils/Format.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/platform/Platform.h"
#include "records/ItemClassRecords.h"
#include "records/ReputationRanks.h"
#include "world/World.h"

namespace Modules {
namespace Upgrade {
namespace ReputationRank {
namespace {

constexpr PropertyBag::Field kRepRankTitle = 1, kRepRankItems = 4;
constexpr PropertyBag::Field kRepTitle = 1, kRepInfoUrl = 6;

// Wraps a text in a rich-text colour element: "A" with "#000000" gives "{sys A, #000000}".
std::string repSys(const std::string& text, const std::string& colour) {
    return "{sys " + text + ", " + colour + "}";
}

}  // namespace

Window::Window(bool flag)
    : WindowBase("Modules::Upgrade::ReputationRank::Window",
                 World::getInstance()->getLocalePath("gui/repUp.png")) {
    m_flag = flag;
    logCall("construct", arg(flag));
}

void Window::show(int id) {
    logCall("show", arg(id));
    World* world = World::getInstance();
    const ::ReputationRank* rank = world->getReputationRank(id);
    if (!rank) return;
    const PropertyBag& fields = rank->m_fields;
    // The rank alone decides whether the window opens. Without a reputation record its name and
    // link are empty, so the details button is hidden.
    const Reputation* reputation = world->getReputation(fields.getInt(::ReputationRank::kReputationId));
    const Quality* quality = world->getQuality(fields.getInt(::ReputationRank::kQuality));
    // Black stands in when the rank has no quality record.
    const std::string colour = quality ? Utils::colorToHtml(quality->getColor().value) : std::string("#000000");
    const std::string reputationTitle = reputation ? reputation->m_fields.getString(kRepTitle) : std::string();
    const std::string text = formatString(localize(std::string("Вы заслужили %s в репутации %s")),
                                          repSys(fields.getString(kRepRankTitle), colour),
                                          repSys(reputationTitle, colour));
    // The icon factory returns null, so the title gets the icon's share of the header row as well.
    fill(localize(std::string("Репутация")), reputation ? reputation->m_fields.getString(kRepInfoUrl) : std::string(),
         richTitle(text), [] { return std::shared_ptr<GUIWidget>(); },
         localize(std::string("Ступень не даёт доступ к новым предметам")), itemsField(fields, kRepRankItems));
    open();
}

}  // namespace ReputationRank
}  // namespace Upgrade
}  // namespace Modules
