#include "modules/tooltips/GameTooltips.h"

#include "gui/tooltips/GUIAltManager.h"
#include "gui/tooltips/GUIBaseAlt.h"
#include "modules/item_cells/GUICellAlt.h"
#include "modules/tooltips/GUIContentAlts.h"
#include "modules/tooltips/GUIExpAlt.h"
#include "modules/tooltips/GUIHealAlt.h"
#include "modules/tooltips/GUITaskAlt.h"

namespace Tooltips {

// Matching is exact and case-sensitive, and a type that matches no branch falls through with a
// null pointer.
std::shared_ptr<GUIBaseAlt> makeGameTooltip(const std::string& type, const EventParams& params) {
    // The cell card comes complete from its own factory and leaves before the shared init() below.
    if (type == "cell") return GUICellAlt::create(params);
    std::shared_ptr<GUIBaseAlt> alt;
    if (type == "exp" || type == "rank" || type == "rank2")
        alt = std::make_shared<GUIExpAlt>(params);
    else if (type == "userIcon" || type == "dragonIcon" || type == "mountIcon" || type == "fightUser")
        alt = std::make_shared<GUIHealAlt>(params);
    else if (type == "task")
        alt = std::make_shared<GUITaskAlt>(params);
    else if (type == "inst")
        alt = std::make_shared<GUIInstAlt>(params);
    else if (type == "profArea")
        alt = std::make_shared<GUIProfessionAlt>(params);
    else if (type == "ship")
        alt = std::make_shared<GUIShipAlt>(params);
    else if (type == "simpleCell")
        alt = std::make_shared<GUISimpleCellAlt>(params);
    // Called once construction is over, so virtual calls made from init() reach the finished
    // kind's overrides, which they would not do from a base constructor.
    if (alt) alt->init();
    return alt;
}

// The factory goes along as the fallback: the manager makes its own kinds, such as "text", and
// asks this one about the others.
std::shared_ptr<GUIBaseAlt> createAlt(const EventParams& params) {
    return GUIAltManager::createAlt(params, makeGameTooltip);
}

std::shared_ptr<GUIAltManager> createAltManager() {
    return GUIAltManager::create(makeGameTooltip);
}

}  // namespace Tooltips
