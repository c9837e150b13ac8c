// The map's bus events: zone files arriving, the server's roaming bots appearing and dying, the
// location's statues and its user list; and the battleground slots that user list fills.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/CCData.h"
#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "modules/location/AreaMap.h"
#include "modules/location/BotObject2.h"
#include "modules/location/StatueObject.h"
#include "modules/location/SwfObject2.h"
#include "records/AmfContainers.h"
#include "records/UserRecords.h"
#include "resources/ResourceManager.h"
#include "user/ChatVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

/// "areaBots": 1 "areaId", 2 "botTplId", 4 "zone".
constexpr PropertyBag::Field kEvtAreaBotArea = 1;
constexpr PropertyBag::Field kEvtAreaBotTpl = 2;
constexpr PropertyBag::Field kEvtAreaBotZone = 4;
/// An area's "zones" file.
constexpr PropertyBag::Field kEvtAreaZones = 7;
/// A statue record's "viewId".
constexpr PropertyBag::Field kEvtStatueView = 1;
/// A user record's "fightId".
constexpr PropertyBag::Field kEvtUserFight = 24;

/// The parameter when it is present with exactly that type; null otherwise.
template <class T>
const T* eventParam(const EventParams& params, const char* key) {
    const auto found = params.find(key);
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The result
    // points into params, so it must not be kept after the event has been handled.
    return found == params.end() ? nullptr : boost::any_cast<T>(&found->second);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Bus events

void AreaMap::handleBusEvent(int eventId, const EventParams& params) {
    switch (eventId) {
        case BusEvent::kResourceDataRead:
            onZoneFileRead(params);
            break;
        case BusEvent::kAreaBots:
            onAreaBots(params);
            break;
        case BusEvent::kAreaBotsDead:
            onAreaBotsDead(params);
            break;
        case BusEvent::kStatuesInfo:
            onStatuesInfo(params);
            break;
        case BusEvent::kChatUsers:
        case BusEvent::kChatUsersDiff:
            // Only marks the slots as stale. recomputeBattlegroundSlots clears the flag, so a run
            // of user-list events costs one recompute, not one per event.
            if (World::getInstance()->getUserVO()->isInAncientCapitalBattleground()) m_bgSlotsDirty = true;
            break;
        default:
            break;
    }
}

void AreaMap::onZoneFileRead(const EventParams& params) {
    const auto* url = eventParam<std::string>(params, "url");
    // The event reports resource reads in general; a url without an entry in m_zoneFiles is not a
    // zone file this map waits for.
    if (!url || !m_zoneFiles.count(*url)) return;
    const auto* success = eventParam<bool>(params, "success");
    if (!success || !*success) return;  // the empty entry stays: its bots stay unplaced
    const auto* data = eventParam<std::shared_ptr<cocos2d::CCData>>(params, "data");
    // Two checks, because the parameter can be present with the right type and still hold a null
    // pointer.
    if (!data || !*data) return;
    core::Amf file;
    // A negative result means the bytes did not decode; the entry then stays as it was, as after a
    // failed read.
    if (file.decode((*data)->getBytes(), static_cast<int>((*data)->getSize())) < 0) return;
    applyZoneFile(*url, readAreaZoneMap(file));
}

// The path's entry has three states: absent (nobody asked yet), empty (asked, not arrived) and
// filled. With an empty entry placeInZone finds no zone and changes nothing, so the bot waits for
// applyZoneFile to place it.
void AreaMap::giveZoneFile(BotObject2& bot) {
    const std::string& path = bot.getZonesFilePath();
    if (path.empty()) return;
    const auto found = m_zoneFiles.find(path);
    if (found != m_zoneFiles.end()) {
        bot.placeInZone(found->second);
        return;
    }
    // The entry goes in before the request because onZoneFileRead drops a url without one. It also
    // keeps a second bot with the same path from requesting the file again.
    m_zoneFiles[path];
    ResourceManager::getInstance()->read(path, getDefaultLoadParams());
}

void AreaMap::onAreaBots(const EventParams& params) {
    const auto* bots = eventParam<AmfLongMap<AreaBotInfo>>(params, "bots");
    if (!bots) return;
    World* world = World::getInstance();
    bool added = false;
    bool known = false;  // a record with an "areaBots" template
    for (const auto& entry : *bots) {
        const AreaBotInfo& info = entry.second;
        // The record names an "areaBots" template, and the area comes from that template, not from
        // the record. Without it the bot cannot be looked up or built, so the record is skipped.
        const AreaBot* tpl = world->getAreaBot(info.getAreaBotId());
        if (!tpl) continue;
        const int areaId = tpl->m_fields.getInt(kEvtAreaBotArea);
        // A bot already on the map is updated in place, so a repeated record adds no duplicate.
        // The look-up uses id and area together.
        if (std::shared_ptr<BotObject2> existing = findBot(info.getId(), areaId)) {
            existing->setFightId(info.getFightId());
            existing->refreshActionIcon();
        } else {
            auto bot = std::make_shared<BotObject2>(this);
            // A bot of another area joins only when it walks on this map's zone file.
            if (bot->initFromServer(info) &&
                (bot->getAreaId() == m_areaId ||
                 (!m_zonesFilePath.empty() && bot->getZonesFilePath() == m_zonesFilePath))) {
                giveZoneFile(*bot);
                m_bots.push_back(bot);
                queueActivation(bot);
                added = true;
            }
        }
        // Set for updated and for turned-away bots too, while added counts just the bots that
        // joined the list.
        known = true;
    }
    // Once for the whole list (the result is the same as after each record): the activation of
    // the queue, and the current goal again, so that new bots that are its targets get their
    // follow icons.
    if (known && m_linksApplied && !m_activationHeld) {
        m_activationPending = true;
        sortActivationQueue();
    }
    // applyGoal stores its argument as m_currentGoal, so it is given a temporary copy and not a
    // reference to the member it overwrites.
    if (added) applyGoal(GoalVO(m_currentGoal));
}

void AreaMap::onAreaBotsDead(const EventParams& params) {
    const auto* ids = eventParam<std::vector<int>>(params, "ids");
    if (!ids) return;
    const auto* areaParam = eventParam<int>(params, "areaId");
    const int areaId = areaParam ? *areaParam : 0;
    // The bots are just marked here and stay in the list until sweep drops them, which also clears
    // the picked object and the queue entry. An id that findBot does not know is ignored.
    for (int id : *ids)
        if (std::shared_ptr<BotObject2> bot = findBot(id, areaId)) bot->markRemoved();
}

void AreaMap::onStatuesInfo(const EventParams& params) {
    const auto* statues = eventParam<AmfLongMap<AmfLongMap<StatueData>>>(params, "statues");
    if (!statues) return;
    for (const auto& entry : *statues) {
        auto statue = std::make_shared<StatueObject>(this);
        // One statue is built per outer entry, from a copy of that entry's inner records.
        statue->setData(StatueObject::StatueRecords(entry.second.begin(), entry.second.end()));
        if (statue->getView()) statue->applyConstructionState();
        addSwfObject(statue);
    }
}

// ---------------------------------------------------------------------------------------------
// Battleground slots

void AreaMap::collectBattlegroundUsers(std::vector<BaseUser>& users, std::vector<BaseUser>& flagmen,
                                       std::set<std::string>& fights,
                                       std::set<std::string>& flagFights) const {
    const UserVO* player = World::getInstance()->getUserVO();
    const int myTeam = player->getBattlegroundTeam();
    for (const auto& entry : player->getChat().getUsers()) {
        const BaseUser& user = entry.second;
        // Team matters just for users outside a fight: a fight id is collected whichever side
        // reports it, while a free user counts only as an opponent.
        const bool opponent = player->getBattlegroundTeamOf(user) != myTeam;
        const std::string& fightId = user.m_fields.getString(kEvtUserFight);
        if (ChatVO::isFlagman(user)) {
            if (!fightId.empty())
                flagFights.insert(fightId);
            else if (opponent)
                flagmen.push_back(user);
        } else {
            if (!fightId.empty())
                fights.insert(fightId);
            else if (opponent)
                users.push_back(user);
        }
    }
    // Done after the loop because the carrier may come later than his adversary. If a carrier and
    // an ordinary user both report fight "7", it is in both sets here and stays in flagFights
    // alone, so it fills one slot.
    for (const std::string& fightId : flagFights) fights.erase(fightId);
}

void AreaMap::recomputeBattlegroundSlots() {
    std::vector<BaseUser> users;
    std::vector<BaseUser> flagmen;
    std::set<std::string> fights;
    std::set<std::string> flagFights;
    collectBattlegroundUsers(users, flagmen, fights, flagFights);
    const int myTeam = World::getInstance()->getUserVO()->getBattlegroundTeam();
    // Each taken user leaves the list, so nobody fills two slots. With users A and B and three
    // slots, the first gets B, the second A, and the third is hidden.
    const auto takeUser = [](SwfObject2& slot, std::vector<BaseUser>& from) {
        if (from.empty()) {
            slot.setHidden(true);
            return;
        }
        slot.setPlayerRecord(from.back());
        from.pop_back();
    };
    const auto takeFight = [](SwfObject2& slot, std::set<std::string>& from) {
        if (from.empty()) {
            slot.setHidden(true);
            return;
        }
        slot.setFightId(*from.begin());
        // Erased after the slot has read the id, since the erase destroys the string that begin()
        // refers to.
        from.erase(from.begin());
    };
    for (const auto& object : m_swfObjects) {
        auto* slot = dynamic_cast<SwfObject2*>(object.get());
        if (!slot) continue;
        // Team 0 means the slot serves both sides; a slot of the other team is hidden and uses up
        // no user or fight.
        if (slot->getTeam() != 0 && slot->getTeam() != myTeam) {
            slot->setHidden(true);
            continue;
        }
        // Shown again first, because an earlier run may have hidden it; takeUser and takeFight
        // hide it once more when their list has run out.
        slot->setHidden(false);
        if (slot->isOppTeamUserSlot())
            takeUser(*slot, users);
        else if (slot->isOppTeamFlagmanSlot())
            takeUser(*slot, flagmen);
        else if (slot->isFightSlot())
            takeFight(*slot, fights);
        else if (slot->isFlagFightSlot())
            takeFight(*slot, flagFights);
    }
    m_bgSlotsDirty = false;
}
