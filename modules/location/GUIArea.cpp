/*
 * Turns clicks on the location map into game actions: walking, opening windows, attacking bots or
 * players. onMapObjectClick() sorts a click by the object's kind and usually offers the object's
 * link to runAction() first. The result of runAction() means "handled", not "succeeded"; on false
 * the click handler goes on to a panel or an attack. Links with a duration or a confirmation stop
 * early, and the action has to enter runAction() again with flags that skip the steps already
 * passed. The main screen may be absent, so it is tested before use.
 */
#include "modules/location/GUIArea.h"

#include <list>
#include <string>

#include "core/props/PropertyBag.h"
#include "core/utils/Hooks.h"
#include "core/utils/ServerNumbers.h"
#include "game/script/ScriptClient.h"
#include "gui/ModuleRequests.h"
#include "modules/arena/AttackBot.h"
#include "modules/location/AreaMap.h"
#include "modules/location/BotObject2.h"
#include "modules/location/CommonFarmObject.h"
#include "modules/location/MapDescription.h"
#include "modules/location/MapObject.h"
#include "modules/location/SwfObject2.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AreaRecords.h"
#include "records/UserRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

/// The settings field of the teleport item's template ("teleportItemTplId").
constexpr int kTeleportItemTplField = 26;

// Params that aren't an array count as having no flags, so callers needn't build one.
bool isSet(const core::Amf& params, const char* key) {
    const core::Amf* value = params.isArray() ? params.find(key) : nullptr;
    return value && value->toBool();
}

/// A point of the map's node space in the main screen's node space.
cocos2d::CCPoint toMainScreen(AreaMap& map, const MapObject& object, MainGUI& gui) {
    return gui.worldToNode(map.nodeToWorld(object.getPosition()));
}


}  // namespace

GUIArea::GUIArea(std::shared_ptr<AreaMap> map) : m_map(std::move(map)) {}

GUIArea::~GUIArea() = default;

// The search doesn't stop at the first hit: with several matching goals the last one visited wins.
// Goals without a template are passed over, and 0 means none was found.
int GUIArea::goalTemplateForLink(const UserVO& user, int linkId) {
    int found = 0;
    for (const auto& task : user.getTasks())
        for (const auto& entry : task.second.getGoals()) {
            const GoalVO& goal = entry.second;
            for (const auto& target : goal.getAreaLinks())
                if (target.getId() == linkId && goal.getTemplate())
                    found = goal.getTemplate()->m_fields.getInt(0);
        }
    return found;
}

// The order of the steps decides which one a link with several settings gets: duration,
// confirmation, house, mini game, module or sub-area, component, then the walk itself. False comes
// back for an unknown link, or for a bot that is not an NPC once its link gets as far as
// processLink().
bool GUIArea::runAction(int linkId, const core::Amf& params) {
    const bool ignoreConfirm = isSet(params, "ignoreConfirm");
    const bool ignoreActionDuration = isSet(params, "ignoreActionDuration");
    const bool npc = isSet(params, "npc");
    const bool bot = isSet(params, "bot");
    World* world = World::getInstance();
    const AreaLink* link = world->getAreaLink(linkId);
    if (!link) return false;
    UserVO* user = world->getUserVO();
    // A link that starts in another area than the player's does nothing but still counts as
    // handled, so no panel opens for it. A start of 0 fits every area.
    if (link->getFromId() != 0 && link->getFromId() != user->getAreaId()) return true;
    const std::string& data = link->getClientData();
    const std::string module = MapDescription::text(data, "module:");
    std::shared_ptr<MainGUI> gui = world->getMainGUI();

    if (!ignoreConfirm) {
        if (!ignoreActionDuration && !bot && link->getActionDuration() != 0) {
            if (gui) {
                // The loader finishes after this call has returned, so the handler needs its own
                // copy of the params; it must be an array to take the flag by key.
                core::Amf copy = params;
                if (!copy.isArray()) copy = core::Amf(core::AmfKind::Array);
                // A weak pointer keeps the loader from holding this window alive; if the window is
                // gone when the time is up, the action is dropped.
                std::weak_ptr<GUIArea> self = std::static_pointer_cast<GUIArea>(getSharedPtr());
                gui->showLoader(
                    Utils::localizeText("Выполнение действия"),
                    Utils::serverTime() + link->getActionDuration(), false,
                    [self, linkId, copy]() mutable {
                        // Skips the wait alone. A link with both a duration and a confirmation
                        // shows the loader first and, on this second run, the confirmation.
                        copy["ignoreActionDuration"] = true;
                        if (auto area = self.lock()) area->runAction(linkId, copy);
                    },
                    true);
            }
            return true;
        }
        if (link->getAreaLinkConfirmationId() != 0) {
            if (gui) gui->openAreaLinkConfirm(linkId, PropertyBag());
            return true;
        }
    }
    if (link->getHouseId() != 0) {
        if (gui) gui->openChest(link->getHouseId(), false);
        return true;
    }
    if (link->getMiniGameId() != 0) {
        if (gui) gui->openMiniGame(link->getMiniGameId());
        return true;
    }
    if (module == "dressroom") {
        openModule(module, EventParams());
        return true;
    }
    // Unlike "dressroom", these modules don't end the action: the component and walking steps
    // below still run. They do take precedence over a sub-area on the same link.
    if (module == "seadock") {
        if (gui) gui->openSeaDock();
    } else if (module == "clanexchanger" || module == "selectclass") {
        openModule(module, EventParams());
    } else if (link->getSubAreaId() != 0) {
        if (gui) gui->openSubAreaWindow(link->getSubAreaId(), goalTemplateForLink(*user, linkId));
        return true;
    }

    const std::string component = MapDescription::text(data, "component:");
    // A component ends the action whatever its name, so such a link never reaches the walk.
    if (!component.empty()) {
        if (component == "areaItems" && gui) gui->openAreaItemsWindow();
        return true;
    }

    const Bag& bag = user->getBag();
    const bool overloaded = user->getAttr("bagSize") < bag.countOccupied("bag");
    // The multiplier is a percentage and the division drops the fraction: 150 with an amount of 7
    // gives 1050 / 100 = 10, so a player with 10 agility can still go. The product is taken in
    // long long so that large values don't overflow an int.
    const long long needed =
        static_cast<long long>(Utils::serverInt(user->getAttr("agilCostMult"))) * link->getAgilAmount() / 100;
    const bool tired = Utils::serverInt(user->getAgility()) < needed;
    // Load and tiredness matter only for links that lead somewhere. A bag filled exactly to its
    // size is not overloaded.
    if (link->getToId() != 0 && (overloaded || tired)) {
        if (!gui) return true;
        // A link with a cost offers the teleport item for either obstacle. Without a cost,
        // overload is dealt with before tiredness, so a player with both sees the bag window.
        if (link->getCost() != 0) {
            const int teleportTpl = world->getSettings().m_fields.getInt(kTeleportItemTplField);
            const bool hasItem = teleportTpl != 0 && bag.countByTemplate(teleportTpl, "bag") > 0;
            gui->openTeleportItemBuyDialog(linkId, 0, hasItem ? 1 : 0, overloaded ? 1 : 0, tired ? 1 : 0);
        } else if (overloaded) {
            gui->openBagBoostWindow(linkId);
        } else {
            gui->showAlert(Utils::localizeText("Сообщение"),
                           Utils::localizeText("Перемещение невозможно") + "\n" +
                               Utils::localizeText("Недостаточно бодрости"),
                           {}, false, true, nullptr);
        }
    } else if (link->getConfirmText().empty() || ignoreConfirm) {
        // Returning false hands the click back to onMapObjectClick(), which then attacks the bot
        // or shows its panel.
        if (bot && !npc) return false;
        ScriptClient::processLink(linkId, false);
    } else if (gui) {
        gui->openAreaLinkDialog(linkId);
    }
    return true;
}

void GUIArea::onMapObjectClick(const std::shared_ptr<MapObject>& object, bool alternate) {
    if (!m_map || !object) return;
    World* world = World::getInstance();
    std::shared_ptr<MainGUI> gui = world->getMainGUI();
    switch (object->getKind()) {
        case MapObject::kBot: {
            auto bot = std::dynamic_pointer_cast<BotObject2>(object);
            if (!bot) return;
            // The bot's link goes first, and its flags make runAction() skip the duration and
            // refuse the final step unless the bot is an NPC.
            if (bot->getLinkId() != 0) {
                core::Amf params(core::AmfKind::Array);
                params["bot"] = true;
                params["npc"] = bot->getNpc();
                if (runAction(bot->getLinkId(), params)) return;
            }
            if (alternate) {
                const int shown = gui ? gui->getCurrentAreaId() : 0;
                const AreaLink* link = world->getAreaLink(bot->getLinkId());
                // The attack needs the bot to belong to the area on screen, judged by the start of
                // its link or, without a link, by the bot's own area.
                const bool here = link ? link->getFromId() == shown : bot->getAreaId() == shown;
                if (here) attackBotWithHealthCheck(bot->getFightId(), bot->getBotId(), bot->getLinkId());
            } else if (gui) {
                gui->showBotPanel(bot, toMainScreen(*m_map, *bot, *gui));
            }
            return;
        }
        case MapObject::kGathering:
            if (auto* farm = dynamic_cast<CommonFarmObject*>(object.get()))
                farm->onClick(m_map->nodeToWorld(object->getPosition()));
            return;
        default:
            break;
    }
    auto swf = std::dynamic_pointer_cast<SwfObject2>(object);
    // A battleground slot's link only holds the slots: the player or fight it shows decides, and
    // the link's own action (a walk to nowhere) is not run.
    if (!(swf && swf->isBattlegroundSlot()) && runAction(object->getLinkId(), core::Amf(core::AmfKind::Array)))
        return;
    if (!swf) return;
    // Reached when the link did nothing or the object is a battleground slot. A shown player takes
    // precedence over a fight, and the panel gets a temporary user built from the record the
    // object carries.
    if (swf->getPlayerRecordId() != 0) {
        if (!gui) return;
        BaseUser player;
        player.m_fields = swf->getPlayerRecord();
        gui->showAttackPanel(player, toMainScreen(*m_map, *swf, *gui));
    } else if (!swf->getFightId().empty()) {
        openModule("areaFightsDialog", EventParams());
    }
}

// The id is a link id, and true means that an object was found and clicked, not that the click had
// an effect.
bool GUIArea::clickObjectById(int id) {
    std::shared_ptr<MapObject> object = m_map ? m_map->findObjectByLink(id) : nullptr;
    if (!object) return false;
    onMapObjectClick(object, false);
    return true;
}

// The result is in the main screen's space, or in world space while there is no main screen. When
// no object has the link, out is left untouched.
bool GUIArea::getObjectPositionById(int id, cocos2d::CCPoint& out) {
    std::shared_ptr<MapObject> object = m_map ? m_map->findObjectByLink(id) : nullptr;
    if (!object) return false;
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    const cocos2d::CCPoint world = m_map->nodeToWorld(object->getPosition());
    out = gui ? gui->worldToNode(world) : world;
    return true;
}

void GUIArea::refreshObjects() {
    if (m_map) m_map->refreshTints();
}

void GUIArea::resetObjectStates() {
    if (m_map) m_map->clearStates(false);
}
