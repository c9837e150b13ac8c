// The markers of the map objects: quest statuses (the "talk" icon and the fight icon), the fight
// icon of SWF objects, the battleground player of a slot, and the follow icons of the current
// task goal.
#include <algorithm>
#include <string>

#include "gui/GUISprite.h"
#include "gui/GUIWidget.h"
#include "modules/location/AreaMap.h"
#include "modules/location/BotObject2.h"
#include "modules/location/MapDescription.h"
#include "modules/location/SwfObject2.h"
#include "records/UserRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

const char* const kMarkerQuestStatusGroup = "questStatus";
const char* const kMarkerFightIcon = "static/data/gui/icons/area_fights/pveIcon.png";
/// The goal template's area (0: any).
constexpr PropertyBag::Field kMarkerGoalArea = 3;
/// A user record's "id" and "nick".
constexpr PropertyBag::Field kMarkerUserId = 0;
constexpr PropertyBag::Field kMarkerUserNick = 2;

// Statuses are compared by enum name, so the code below does not depend on their numbers, apart
// from 0 for a bot.
std::string markerStatusName(int status) {
    return World::getInstance()->getEnumName(kMarkerQuestStatusGroup, status);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Quest statuses

void BotObject2::setQuestStatus(int status) {
    // Status 0 ends a fight that is being shown. Other statuses that are not "inFight" leave the
    // bot's fight id as it is, unlike in SwfObject2.
    if (status == 0 && !m_fightId.empty()) {
        setFightId("");
        return;
    }
    // The status number itself serves as the fight id; being non-empty, it marks the fight for the
    // test above on a later call.
    if (markerStatusName(status) == "inFight") setFightId(std::to_string(status));
}

// Fight and quest icon are decided separately from the same status. Any status but "inFight" ends
// the fight, and any but "availableTalk" removes the quest icon, whatever its name. The setters
// are skipped when there is nothing to clear.
void SwfObject2::setQuestStatus(int status) {
    const std::string name = markerStatusName(status);
    if (name == "inFight")
        setFightId(std::to_string(status));
    else if (!m_fightId.empty())
        setFightId("");
    if (name == "availableTalk")
        setQuestIcon("talk");
    else if (!m_questIcon.empty())
        setQuestIcon("");
}

void SwfObject2::setFightId(const std::string& fightId) {
    m_fightId = fightId;
    // An empty id gives an empty image path, so this one call serves both showing and clearing the
    // icon.
    m_fightIcon->setImage(m_fightId.empty() ? std::string() : std::string(kMarkerFightIcon), false);
    m_fightIcon->setPosition(0, 0, GUIWidget::kAlignCenterX | GUIWidget::kAlignBottom);
}

void SwfObject2::setPlayerRecord(const BaseUser& record) {
    m_playerRecord = record.m_fields;
    // A record without a nick still goes through setTooltipText, so the old player's name does not
    // stay in the tooltip.
    setTooltipText(m_playerRecord.count(kMarkerUserNick) ? m_playerRecord.getString(kMarkerUserNick)
                                                         : std::string());
}

// ---------------------------------------------------------------------------------------------
// The map: link statuses and the goal's follow icons

void AreaMap::updateLinkQuestStatus(int linkId, int questStatus) {
    // Scans both lists in full, which suits a change of one link; for a run over many links,
    // indexLinkObjects and collect avoid repeating the scan.
    LinkObjects objects;
    for (const auto& object : m_bots)
        if (auto* bot = dynamic_cast<BotObject2*>(object.get()); bot && bot->getLinkId() == linkId)
            objects.bots.push_back(bot);
    for (const auto& object : m_swfObjects)
        if (auto* swf = dynamic_cast<SwfObject2*>(object.get()); swf && swf->getLinkId() == linkId)
            objects.swfs.push_back(swf);
    applyLinkQuestStatus(linkId, questStatus, objects);
}

// Takes a sorted snapshot of the objects by link id. It holds plain pointers, so it must be used
// up before the object lists change.
AreaMap::LinkIndex AreaMap::indexLinkObjects() const {
    LinkIndex index;
    index.bots.reserve(m_bots.size());
    index.swfs.reserve(m_swfObjects.size());
    for (const auto& object : m_bots)
        if (auto* bot = dynamic_cast<BotObject2*>(object.get()))
            index.bots.emplace_back(bot->getLinkId(), bot);
    for (const auto& object : m_swfObjects)
        if (auto* swf = dynamic_cast<SwfObject2*>(object.get()))
            index.swfs.emplace_back(swf->getLinkId(), swf);
    const auto byLink = [](const auto& a, const auto& b) { return a.first < b.first; };
    // A stable sort keeps objects of the same link in their list order, the order in which
    // updateLinkQuestStatus also visits them.
    std::stable_sort(index.bots.begin(), index.bots.end(), byLink);
    std::stable_sort(index.swfs.begin(), index.swfs.end(), byLink);
    return index;
}

// Walks the sorted lists with cursors that only move forward, so link ids must be asked for in
// ascending order, once each. With bots on links 3, 5 and 5, asking for 5 skips the first and
// takes the other two; asking for 3 afterwards finds none.
void AreaMap::LinkIndex::collect(int linkId, LinkObjects& objects) {
    objects.bots.clear();
    objects.swfs.clear();
    while (nextBot < bots.size() && bots[nextBot].first < linkId) ++nextBot;
    for (; nextBot < bots.size() && bots[nextBot].first == linkId; ++nextBot)
        objects.bots.push_back(bots[nextBot].second);
    while (nextSwf < swfs.size() && swfs[nextSwf].first < linkId) ++nextSwf;
    for (; nextSwf < swfs.size() && swfs[nextSwf].first == linkId; ++nextSwf)
        objects.swfs.push_back(swfs[nextSwf].second);
}

// The blocks of the link's client data decide which objects get the status: a link with only "swf"
// blocks leaves its bots untouched.
void AreaMap::applyLinkQuestStatus(int linkId, int questStatus, const LinkObjects& objects) {
    // Leaves before the link lookup and the parsing when no object would receive the status.
    if (objects.bots.empty() && objects.swfs.empty()) return;
    const AreaLink* link = World::getInstance()->getAreaLink(linkId);
    if (!link) return;
    const std::string& description = link->getClientData();
    // The loop has no step of its own: nextBlock moves pos past at least one character while text
    // remains, so it ends.
    for (std::size_t pos = 0; pos < description.size();) {
        const std::string type = MapDescription::text(MapDescription::nextBlock(description, pos), "type:");
        if (type == "bot") {
            for (BotObject2* bot : objects.bots) bot->setQuestStatus(questStatus);
        } else if (type == "swf") {
            for (SwfObject2* swf : objects.swfs) swf->setQuestStatus(questStatus);
        }
    }
}

void AreaMap::applyGoal(const GoalVO& goal) {
    // The goal may be the map's own current goal: copy it before anything else.
    const GoalVO kept(goal);
    m_currentGoal = kept;
    // Old icons go before the template is looked at, so a goal without one leaves the map with no
    // follow icons.
    for (const ObjectList* list : {&m_swfObjects, &m_razmapObjects, &m_bots, &m_buttons})
        clearFollowIcons(*list);
    const TaskGoal* tpl = kept.getTemplate();
    if (!tpl) return;
    const int goalArea = tpl->m_fields.getInt(kMarkerGoalArea);
    // Bots are matched by template id, which does not tell the area, so the goal must be for any
    // area or for the player's current one. The link targets further down do not depend on this.
    if (goalArea == 0 || goalArea == World::getInstance()->getUserVO()->getAreaId()) {
        for (const TargetObjectVO& target : kept.getBots()) {
            for (const auto& object : m_bots) {
                if (object->getKind() != MapObject::kBot) continue;
                auto* bot = dynamic_cast<BotObject2*>(object.get());
                // Every matching bot gets the icon, and a later target with the same template id
                // replaces an earlier one's icon.
                if (bot && bot->getBotTplId() == target.getSrc())
                    bot->setFollowIcon(target.getStatus(), target.getIconX(), target.getIconY());
            }
        }
    }
    for (const TargetObjectVO& target : kept.getAreaLinks()) {
        // Objects without a link keep link id 0, so a target of 0 would mark them all.
        if (target.getSrc() == 0) continue;
        for (const ObjectList* list : {&m_razmapObjects, &m_swfObjects, &m_bots, &m_buttons})
            setFollowIconForLink(*list, target.getSrc(), target.getStatus(), target.getIconX(),
                                 target.getIconY());
    }
}

void AreaMap::clearFollowIcons(const ObjectList& list) {
    // In the base class an empty name also ends the tracking and lets a status or quest icon show
    // again.
    for (const auto& object : list) object->setFollowIcon("", 0.f, 0.f);
}

void AreaMap::setFollowIconForLink(const ObjectList& list, int linkId, const std::string& name, float x,
                                   float y) {
    for (const auto& object : list)
        if (object->getLinkId() == linkId) object->setFollowIcon(name, x, y);
}
