/*
 * Holds the client's state of the current fight: its info, fighters, own and watched pairs, marked
 * targets, spell sources and cooldowns. A full state enters through readPersList, which fills the
 * fighters, settles which record is the player's own and then reads the pair state; later messages
 * change single parts. Changes are told by dispatched events or by an item status command, and the
 * player's choices leave as request commands. The reset brings the model back to its start and
 * must break the links between fighters before letting them go.
 */
#include "modules/fight/model/FightModel.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/expr/ExpressionTree.h"
#include "core/utils/ServerNumbers.h"
#include "data/SettingsRecords.h"
#include "game/script/ScriptClient.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/FightRequests.h"
#include "modules/fight/commands/ItemStatusDispatchCmd.h"
#include "modules/fight/scene/CharPair.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/events/BaseEvent.h"
#include "records/AmfContainers.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Record types of the objects the model wraps for FightUsers::updateUser.
constexpr int kDragonType = 10;
constexpr int kObservedType = 34;
constexpr int kTargetType = 35;
constexpr int kPersSelfType = 145;
// This type and the next double as fight modes: applyFightMode stores the type of the event as the
// mode, and readPairState sets one of the two.
constexpr int kAttackNowType = 27;
constexpr int kAttackWaitType = 26;

// Item template fields.
constexpr PropertyBag::Field kTplSpellDragon = 14;
constexpr PropertyBag::Field kTplLevel = 16;
constexpr PropertyBag::Field kTplSpellRestrict = 34;
constexpr PropertyBag::Field kTplStacked = 39;

// "seaFightSettings" field 3.
constexpr PropertyBag::Field kBoardingFightGraphId = 3;

std::map<int, int> intMap(const core::Amf& value) {
    AmfLongMap<int> map(value);
    return std::map<int, int>(map.begin(), map.end());
}

}  // namespace

FightModel* FightModel::getInstance() {
    static FightModel* instance = new FightModel();  // lives until the process exits
    return instance;
}

FightModel::~FightModel() = default;

// Stored as a moment and not as a span: 30 seconds given at server time 1000 become 1030, so the
// value needs no ticking down.
void FightModel::setRemained(double seconds) {
    m_remainedUntil = getServerTime() + seconds;
}

// Taking the result also marks the fight finished, even when the winning team is 0.
void FightModel::setFinishInfo(const FightFinishVO& value) {
    m_finishInfo.setWinnerTeam(value.getWinnerTeam());
    setFinished(true);
}

void FightModel::fileItemStatus() {
    CommandsManager::getInstance()->applyEventFlags(std::make_shared<ItemStatusDispatchCmd>(), core::Amf(), {});
}

// ---- readers ----

void FightModel::readFightInfo(const core::Amf& info) {
    // Members that are absent keep their values, so a partial object changes just what it names.
    if (info.hasKey("closed")) {
        const core::Amf& closed = info.get("closed");
        setClosed(closed.toBool() ? -1 : closed.toInt());
    }
    if (info.hasKey("assaultId")) setAssaultId(info.get("assaultId").toInt());
    if (info.hasKey("id")) setId(info.get("id").toString());
    if (info.hasKey("title")) setTitle(info.get("title").toString());
    if (info.hasKey("vars")) setVars(info.get("vars"));
    if (info.hasKey("bgInfo")) setBgInfo(info.get("bgInfo"));
    if (info.hasKey("areaId")) setAreaId(info.get("areaId").toInt());
    if (info.hasKey("arenaAreaId")) setArenaAreaId(info.get("arenaAreaId").toInt());
    if (info.hasKey("level")) setLevel(info.get("level").toInt());
    if (info.hasKey("noUnbind")) setNoUnbind(info.get("noUnbind").toBool());
    if (info.hasKey("pvp")) setPvp(info.get("pvp").toBool());
    if (info.hasKey("freeAssault")) setFreeAssault(info.get("freeAssault").toBool());
    if (info.hasKey("notClosable")) setNotClosable(info.get("notClosable").toBool());
    if (info.hasKey("noDragonSwitch")) setNoDragonSwitch(info.get("noDragonSwitch").toBool());
    if (info.hasKey("epic")) setEpic(info.get("epic").toBool());
}

// The order matters: the person is read before the dragon, which may take over as the own fighter,
// and the pair state comes last because it works on whichever of them is the own one by then.
void FightModel::readPersList(const core::Amf& state) {
    setActive(true);
    readFightInfo(state);

    core::Amf list = state.get("persList");
    core::Amf dragon = state.get("dragon");
    core::Amf persDragon = state.get("persDragon");
    // The event id and time stand once, at the top of the state; they are put on the objects below
    // so that the events made from them carry both.
    for (const char* key : {"evtId", "evtTime"}) {
        if (!state.hasKey(key)) continue;
        list[key] = state.get(key);
        if (state.hasKey("dragon")) dragon[key] = state.get(key);
        if (state.hasKey("persDragon")) persDragon[key] = state.get(key);
    }
    m_users.readList(list);
    if (state.hasKey("dragon")) m_users.updateUser(BaseEvent::create(dragon, kDragonType));
    readPersSelf(state.get("persSelf"));
    if (state.hasKey("persDragon")) {
        readPersDragon(persDragon);
        // The own fighter is now the dragon, while the person's record stays apart. The dragon
        // takes over the summoned id and the switched mark, so that asking the own fighter gives
        // the same answer as asking the person.
        if (getMyUser() && getPersUser()) {
            getMyUser()->setSummonedDragonId(getPersUser()->getSummonedDragonId());
            getMyUser()->setSwitchedToDragon(getPersUser()->isSwitchedToDragon());
        }
    }
    readPairState();

    const int boardingGraphId =
        World::getInstance()->getSeaFightSettings().m_fields.getInt(kBoardingFightGraphId);
    // A fighter without a graph point (0) is in no boarding fight, whatever the settings hold.
    const int graphPointId = getMyUser() ? getMyUser()->getFightGraphPointId() : 0;
    const bool boarding = graphPointId != 0 && graphPointId == boardingGraphId;
    // The mark is only raised here; the reset takes it down.
    if (boarding || m_users.hasHumanAlly()) {
        setAllyPresent(true);
        dispatch(BusEvent::kFightAllyPresent, EventParams());
    }
}

void FightModel::readPersSelf(const core::Amf& self) {
    setMyUserId(self.get("id").toInt());
    setTeam(self.get("team").toInt());
    std::shared_ptr<FightUserVO> person = m_users.updateUser(BaseEvent::create(self, kPersSelfType));
    // Person and own fighter are one record at this point; readPersDragon later replaces the
    // second and leaves the first.
    setPersUser(person);
    setMyUser(person);
    // Nick, level and honor come from the player's own user record when there is one, and replace
    // what the message brought.
    if (UserVO* user = World::getInstance()->getUserVO()) {
        person->setNick(user->getNick());
        person->setLevel(user->getLevel());
        person->setHonor2(user->getHonor2());
    }
    readOwnTargets();
    // Needs the own fighter set above, since the sources are taken from its spells.
    applySpellSources(self);
    setFightStats(self.get("dmg").toInt(), self.get("statKilledUsers").toInt());
    setNextStands(intMap(self.get("nextStands")));
}

// Makes the dragon the own fighter, with its id, team, targets and statistics. The person's record
// and the spell sources read from it stay as they are.
void FightModel::readPersDragon(const core::Amf& dragon) {
    setMyUserId(dragon.get("id").toInt());
    setTeam(dragon.get("team").toInt());
    setMyUser(m_users.updateUser(BaseEvent::create(dragon, kDragonType)));
    readOwnTargets();
    setFightStats(dragon.get("dmg").toInt(), dragon.get("statKilledUsers").toInt());
}

void FightModel::readPairState() {
    std::shared_ptr<FightUserVO> own = getMyUser();
    if (!own) return;
    // Taken before refreshState, and used for everything below that reads the pair's members.
    const core::Amf pairState = own->getPairState();
    own->refreshState();
    // Without an opponent the mode is left alone. With one, a missing "active" counts as waiting.
    if (own->getOpponent()) {
        const bool active = pairState.hasKey("active") && pairState.get("active").toBool();
        if (active) {
            own->setActive(1);
            setFightMode(kAttackNowType);
        } else {
            setFightMode(kAttackWaitType);
        }
    }
    if (pairState.hasKey("remained")) setRemained(pairState.get("remained").toServerDouble());
    if (pairState.hasKey("obs")) setObserved(pairState.get("obs"), false);
    // Pairs already standing when the state is read need no entrance. The watched one is handled
    // after setObserved, which may just have changed it.
    if (auto opponent = own->getOpponent()) opponent->setNeedsEntrance(false);
    if (auto observed = getObservedUser()) {
        observed->setNeedsEntrance(false);
        if (auto opponent = observed->getOpponent()) opponent->setNeedsEntrance(false);
    }
}

// Applies a change of mode to the own side when the event names the own fighter, and to the
// opponent's side for any other id. The silent flag holds back the own mode event alone: the item
// status is still filed, and the opponent's event is still sent.
void FightModel::applyFightMode(const std::shared_ptr<BaseEvent>& event, double elapsed, bool silent) {
    if (!event) return;
    const int type = event->getType();
    const core::Amf& data = event->getData();
    if (data.get("persId").toInt() == getMyUserId()) {
        setFightMode(type);
        // Time already passed is taken off: 30 seconds remaining with 4 elapsed leave 26.
        setRemained(data.get("remained").toServerDouble() - elapsed);
        if (auto own = getMyUser()) own->setActive(type == kAttackNowType ? 1 : 0);
        setNextStands(intMap(data.get("nextStands")));
        if (!silent) dispatch(BusEvent::kFightOwnModeSet, EventParams());
        fileItemStatus();
        return;
    }
    setOppFightMode(type);
    dispatch(BusEvent::kFightOppModeSet, EventParams());
}

void FightModel::setUserRound(const core::Amf& round) {
    const int persId = round.get("persId").toInt();
    auto user = m_users.findUser(persId);
    if (!user) return;
    user->setRound(round.get("round").toInt());
    // A new round of the own fighter refreshes the items only while it has no opponent.
    if (isMe(persId) && (!getMyUser() || !getMyUser()->getOpponent())) fileItemStatus();
}

// Changes the watched fighter. With byId the object merely names a fighter already listed, and an
// unknown id leaves nobody watched; otherwise the object updates the list. An empty object ends
// the watching.
void FightModel::setObserved(const core::Amf& object, bool byId) {
    std::shared_ptr<FightUserVO> previous = getObservedOpponent();
    // The id is kept, not just the record: the former opponent is looked up again at the end and
    // told only if it is still in the fight.
    const int previousId = previous ? previous->getId() : 0;
    if (object.isEmpty()) {
        setObservedUser(nullptr);
    } else {
        std::shared_ptr<FightUserVO> observed = byId ? m_users.findUser(object.get("id").toInt())
                                                     : m_users.updateUser(BaseEvent::create(object, kObservedType));
        setObservedUser(observed);
        if (observed) {
            observed->setNeedsEntrance(false);
            observed->dispatch(BusEvent::kFighterChanged, EventParams());
        }
    }
    if (previousId != 0)
        if (auto user = m_users.findUser(previousId)) user->dispatch(BusEvent::kFighterChanged, EventParams());
}

void FightModel::readTarget(const core::Amf& entry, bool notify) {
    std::shared_ptr<FightUserVO> own = getMyUser();
    if (!own) return;
    // The team of the entry decides the slot: the own team's entry sets the ally target, another
    // team's the enemy target.
    const bool ownSide = entry.get("team").toInt() == own->getTeam();
    const std::shared_ptr<FightUserVO>& current = ownSide ? getAllyTarget() : getEnemyTarget();
    // Read before the slot is overwritten, because the last event must name the fighter marked
    // until now.
    const int previousId = current ? current->getId() : 0;
    std::shared_ptr<FightUserVO> target;
    // A "persId" of 0 clears the mark; an entry without the member still goes through the fighter
    // list.
    if (!(entry.hasKey("persId") && entry.get("persId").toInt() == 0))
        target = m_users.updateUser(BaseEvent::create(entry, kTargetType));
    if (ownSide)
        setAllyTarget(target);
    else
        setEnemyTarget(target);
    // Only this event depends on notify; the one about the former target is sent whenever there
    // was one.
    if (notify) dispatch(BusEvent::kFightTargetRead, EventParams{{"amf", entry}});
    if (previousId != 0) dispatch(BusEvent::kFightTargetReplaced, EventParams{{"persId", previousId}});
}

void FightModel::readOwnTargets() {
    std::shared_ptr<FightUserVO> own = getMyUser();
    if (!own) return;
    const core::Amf pairState = own->getPairState();
    // A pair state without "trg" says nothing about targets, so both marks stay.
    if (!pairState.hasKey("trg")) return;
    const core::Amf& targets = pairState.get("trg");
    for (auto it = targets.membersBegin(); it != targets.membersEnd(); ++it) readTarget(it->second, true);
}

// Puts the player back into the person's record after a time as the dragon. Without a person
// nothing changes.
void FightModel::onResurrect() {
    std::shared_ptr<FightUserVO> person = getPersUser();
    if (!person) return;
    setMyUserId(person->getId());
    setMyUser(person);
    person->setSwitchedToDragon(false);
}

void FightModel::readUsersList(const core::Amf& list) {
    m_users.readList(list);
}

// Sets both numbers before the one event, so listeners never see a new damage beside an old kill
// count; two single setters would send two events.
void FightModel::setFightStats(int dmg, int killedUsers) {
    m_dmg = dmg;
    m_killedUsers = killedUsers;
    dispatch(BusEvent::kFightStatsChanged, EventParams());
}

void FightModel::setDmg(int dmg) {
    m_dmg = dmg;
    dispatch(BusEvent::kFightStatsChanged, EventParams());
}

void FightModel::setKilledUsers(int killedUsers) {
    m_killedUsers = killedUsers;
    dispatch(BusEvent::kFightStatsChanged, EventParams());
}

// The model holds the pairs weakly and does not keep them alive, so their users here must lock
// them first.
void FightModel::setPairs(const std::shared_ptr<CharPair>& pair1, const std::shared_ptr<CharPair>& pair2) {
    m_pair1 = pair1;
    m_pair2 = pair2;
}

// ---- queries ----

std::shared_ptr<FightUserVO> FightModel::getMyOpponent() const {
    return getMyUser() ? getMyUser()->getOpponent() : nullptr;
}

int FightModel::getMyOpponentId() const {
    auto opponent = getMyOpponent();
    return opponent ? opponent->getId() : 0;
}

std::shared_ptr<FightUserVO> FightModel::getObservedOpponent() const {
    return getObservedUser() ? getObservedUser()->getOpponent() : nullptr;
}

// Without an opponent this is false even for id 0, which a comparison with getMyOpponentId would
// accept.
bool FightModel::isMyOpponentId(int persId) const {
    auto opponent = getMyOpponent();
    return opponent && opponent->getId() == persId;
}

bool FightModel::isObservedOpponentId(int persId) const {
    auto opponent = getObservedOpponent();
    return opponent && opponent->getId() == persId;
}

bool FightModel::isInPairOf(const std::shared_ptr<FightUserVO>& base,
                            const std::shared_ptr<FightUserVO>& user) const {
    if (!base || !user) return false;
    // Besides a standing opponent, the pair takes in a fighter that the opponent event names by id
    // or that is among the pending opponents.
    const auto& oppEvent = base->getOppEvent();
    if (oppEvent && oppEvent->getData().hasKey("id") && oppEvent->getData().get("id").toInt() == user->getId())
        return true;
    return base->getPendingOpponents().count(user->getId()) != 0;
}

bool FightModel::isInMyPair(int persId) const {
    auto user = m_users.findUser(persId);
    if (!user) return false;
    return user->isMe() || user->isMyOpponent() || isInPairOf(getMyUser(), user);
}

bool FightModel::isInObservedPair(int persId) const {
    auto user = m_users.findUser(persId);
    if (!user) return false;
    return user->isObserved() || user->isObservedOpponent() || isInPairOf(getObservedUser(), user);
}

// The own pair is asked first, so a fighter that belongs to both pairs gets the queues of the
// first. An id missing from the list is in neither and gets the fallback.
std::list<std::string> FightModel::getQueueNamesFor(int persId, const std::list<std::string>& fallback) const {
    if (isInMyPair(persId)) return CommandQueues::pair1;
    if (isInObservedPair(persId)) return CommandQueues::pair2;
    return fallback;
}

bool FightModel::readTournament(bool anyRound) const {
    const core::Amf& vars = getVars();
    // Tournament 1 with round 0 counts only when anyRound is set; with round 2 it counts either
    // way.
    if (vars.get("tournament").toInt() != 1) return false;
    return anyRound || vars.get("round").toInt() > 0;
}

std::shared_ptr<Char> FightModel::getPlaceInPair2(const std::shared_ptr<FightUserVO>& user) const {
    std::shared_ptr<CharPair> pair = m_pair2.lock();
    if (!pair || !user) return nullptr;
    // Sides follow the player's team: a teammate stands left, anyone else right.
    return user->getTeam() == getTeam() ? pair->getLeft() : pair->getRight();
}

int FightModel::getGraphPointId() const {
    return getMyUser() ? getMyUser()->getFightGraphPointId() : 0;
}

// ---- actions ----

void FightModel::selectTarget(const std::shared_ptr<FightUserVO>& user) {
    if (isFinishAnnounced() || !user) return;
    // Choosing the fighter already marked sends 0, which readTarget takes as clearing the mark:
    // the first choice of 7 sends 7, and a second one, once the mark is set, sends 0.
    const int persId = user->isTarget() ? 0 : user->getId();
    CommandsManager::getInstance()->addCommand(FightSetTargetCmd::create(persId, user->getTeam()), {});
}

// Picks the caster and the target, runs the checks from level to restriction, and files the cast
// last. True means that the spell passed: with checkOnly, or after the finish is announced,
// nothing is sent and the answer is still true.
bool FightModel::selectSpellTarget(const std::string& key, const ItemTpl* tpl, const std::string& srcTypeName,
                                   bool checkOnly) {
    const std::shared_ptr<FightUserVO> own = getMyUser();
    if (!tpl || !own || !own->isReady()) return false;
    const PropertyBag& fields = tpl->m_fields;
    const UserVO* user = World::getInstance()->getUserVO();
    // The level is that of the player's user record; without one it counts as 0.
    if ((user ? user->getLevel() : 0) < fields.getInt(kTplLevel)) return false;
    const bool dragonSpell = fields.getBool(kTplSpellDragon);
    if (dragonSpell && own->hasDragon() == 0) return false;
    std::shared_ptr<FightUserVO> caster = own;
    // While the own fighter has a dragon, a spell that is not the dragon's is cast by the person.
    // This decides the target of a "self" spell and the caster seen by the restriction.
    if (own->hasDragon() != 0 && !dragonSpell) caster = getPersUser();

    World* world = World::getInstance();
    const int targetType = fields.getInt(ItemTplBase::kSpellTargetType);
    std::shared_ptr<FightUserVO> target;
    // An "ally" spell without a marked ally falls back on the caster, an "enemy" spell without a
    // marked enemy on the duel's opponent. A target type outside these four leaves the target
    // empty, and the spell is refused below.
    if (targetType == world->getFightConst("spellTargetType", "self"))
        target = caster;
    else if (targetType == world->getFightConst("spellTargetType", "opp"))
        target = getMyOpponent();
    else if (targetType == world->getFightConst("spellTargetType", "ally"))
        target = getAllyTarget() ? getAllyTarget() : caster;
    else if (targetType == world->getFightConst("spellTargetType", "enemy"))
        target = getEnemyTarget() ? getEnemyTarget() : getMyOpponent();

    // Spells from these three sources need no stored key; for any other source the key must be
    // among the spell source keys.
    const bool ownSource = srcTypeName == "book" || srcTypeName == "personal" || srcTypeName == "dragonform";
    if (!ownSource && !hasSpellSourceKey(key)) return false;
    if (!target) return false;
    if (target->getFightEffects().isImmune(tpl, own->isBot() != 0)) return false;
    const ExpressionTree& restrict = fields.getExpression(kTplSpellRestrict);
    // A template without a restriction passes; one whose expression gives 0 for this caster and
    // target forbids the cast.
    if (restrict.kind != ExpressionTree::KindNone) {
        ExpressionContext context(caster.get(), target.get(), 0);
        if (restrict.evaluate(context) == 0.0) return false;
    }

    const int srcType = world->getFightConst("spellSrcType", srcTypeName);
    if (!checkOnly && !isFinishAnnounced()) {
        // A book spell is named by its template id, any other by the key of its source.
        std::shared_ptr<CastSpellCmd> cast =
            srcTypeName == "book" ? CastSpellCmd::create(srcType, fields.getInt(ItemTplBase::kId), target->getId())
                                  : CastSpellCmd::create(srcType, key, target->getId());
        cast->setForemost(true);
        CommandsManager::getInstance()->addCommand(cast, CommandQueues::foremost);
    }
    return true;
}

// ---- spell state ----

void FightModel::resetSpellGroups() {
    // Only groups the world knows get an entry. For others the setters do nothing, and the getters
    // answer with a factor of 1 and a cooldown of 0.
    m_spellGroups.clear();
    for (const auto& group : World::getInstance()->getSpellGroups()) m_spellGroups[group.first] = SpellGroupState();
}

double FightModel::getSpellGroupFactor(int groupId) const {
    auto it = m_spellGroups.find(groupId);
    return it == m_spellGroups.end() ? 1.0 : it->second.costFactor;
}

int FightModel::getSpellGroupCooldown(int groupId) const {
    auto it = m_spellGroups.find(groupId);
    return it == m_spellGroups.end() ? 0 : it->second.cooldown;
}

void FightModel::setSpellGroupFactor(int groupId, double factor) {
    auto it = m_spellGroups.find(groupId);
    if (it != m_spellGroups.end()) it->second.costFactor = factor;
}

void FightModel::raiseSpellGroupCooldown(int groupId, int cooldown) {
    auto it = m_spellGroups.find(groupId);
    // A cooldown only grows here: 2 given over a stored 3 leaves 3. Starting the groups anew is
    // what lowers it.
    if (it != m_spellGroups.end()) it->second.cooldown = std::max(it->second.cooldown, cooldown);
}

void FightModel::addSpellSourceKey(const std::string& key) {
    m_spellSourceKeys[key] = true;
    fileItemStatus();
}

void FightModel::removeSpellSource(const std::string& key, int itemTplId) {
    // The key is tried first. If it is empty or not stored, the template id leads to the key that
    // applySpellSources noted for it. The items are refreshed only when a key was really taken
    // off.
    if (!key.empty() && m_spellSourceKeys.erase(key) != 0) {
        fileItemStatus();
        return;
    }
    if (itemTplId == 0) return;
    auto byTpl = m_sourceKeysByTpl.find(itemTplId);
    if (byTpl != m_sourceKeysByTpl.end() && m_spellSourceKeys.erase(byTpl->second) != 0) fileItemStatus();
}

void FightModel::addToBagPlace(const std::string& key, const std::string& place, long long delta) {
    UserVO* user = World::getInstance()->getUserVO();
    if (!user || delta == 0) return;
    Bag& bag = user->getBag();
    const ItemData* item = bag.findItem(key);
    if (!item) return;
    // A hostile count cannot overflow the stored one.
    const long long current = item->getPlace(place);
    // The sum is made in the wider type and then held to the range of int: 5 plus 2147483647 stops
    // at 2147483647, so the bag is given 2147483642.
    const long long wanted = Utils::clampedInteger<int>(current + delta);
    bag.addPlaceCount(key, place, static_cast<int>(wanted - current));
}

void FightModel::refreshBagViews() {
    ++m_bagViewRefreshes;
    if (auto gui = World::getInstance()->getMainGUI()) gui->refreshBelts();
}

// Brings the spell sources in line with the own fighter's spells: the source keys, the counts in
// the bag, the group cooldowns and cost factors, and the two personal spells. Without an own
// fighter the keys are emptied and only the cooldowns are applied.
void FightModel::applySpellSources(const core::Amf& self) {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    const std::string beltPlace = user ? user->getBeltName() : std::string();
    // Pairs each source type with the bag place it is counted in. The belt's name is empty without
    // a user, but then the walk over the bag does not run.
    const struct {
        int srcType;
        std::string place;
    } places[] = {{world->getFightConst("spellSrcType", beltPlace), beltPlace},
                  {world->getFightConst("spellSrcType", "moroksBelt"), "moroksBelt"},
                  {world->getFightConst("spellSrcType", "bag"), "bag"}};

    const std::shared_ptr<FightUserVO> own = getMyUser();
    // The keys are built anew while the notes by template stay until the reset; a note left over
    // from before finds no key to take off.
    m_spellSourceKeys.clear();
    if (own)
        for (const auto& [srcType, sources] : own->getSpells())
            for (const auto& source : sources) {
                m_spellSourceKeys[source.first] = true;
                const ItemData* item = user ? user->getBag().findItem(source.first) : nullptr;
                const ItemTpl* tpl = item ? world->getItemTpl(item->getItemTplId()) : nullptr;
                // Stacked items get no note, so a removal by template id reaches just the items
                // that do not stack.
                if (tpl && !tpl->m_fields.getBool(kTplStacked))
                    m_sourceKeysByTpl[tpl->m_fields.getInt(ItemTplBase::kId)] = item->getId();
            }

    bool changed = false;
    if (own && user && !own->getSpells().empty()) {
        const FightUserVO::Spells& spells = own->getSpells();
        // Copied: the counts change under the walk.
        std::vector<std::pair<std::string, ItemData>> items(user->getBag().getItems().begin(),
                                                            user->getBag().getItems().end());
        for (const auto& [itemKey, item] : items)
            for (const auto& place : places) {
                auto type = spells.find(place.srcType);
                if (type == spells.end()) continue;
                auto source = type->second.find(itemKey);
                if (source == type->second.end()) continue;
                // The difference is passed, not the count: a source of 3 against 5 in the belt
                // gives -2. Items with no source of the place's type were skipped above and keep
                // their counts.
                addToBagPlace(itemKey, place.place,
                              static_cast<long long>(source->second.getCnt()) - item.getPlace(place.place));
                changed = true;
            }
    }
    if (changed) refreshBagViews();

    if (self.hasKey("spellCd")) setSpellCd(intMap(self.get("spellCd")));
    // When "spellCd" is absent the cooldowns stored earlier are applied again, which cannot lower
    // a group.
    for (const auto& [group, cooldown] : getSpellCd()) raiseSpellGroupCooldown(group, cooldown);
    if (own)
        for (const auto& [group, cost] : own->getSpellCosts()) setSpellGroupFactor(group, cost);

    if (!own) return;
    const int personal = world->getFightConst("spellSrcType", "personal");
    auto personalSources = own->getSpells().find(personal);
    if (personalSources == own->getSpells().end()) return;
    // Personal sources are keyed by the decimal text of a constant's value, so the name is turned
    // into that number and then into text. A source not found gives null, and the spell id it
    // would set stays as it was.
    auto find = [&](const char* name) -> const SpellSrc* {
        auto it = personalSources->second.find(std::to_string(world->getFightConst("spellPersonalId", name)));
        return it == personalSources->second.end() ? nullptr : &it->second;
    };
    if (const SpellSrc* resurrect = find("resurrect")) own->setResurrectSpellId(resurrect->getItemTplId());
    if (const SpellSrc* dragonform = find("dragonform")) own->setDirectSpellId(dragonform->getItemTplId());
}

// ---- reset ----

void FightModel::reset() {
    resetSpellGroups();
    m_fightMode = 0;
    m_oppFightMode = 0;
    setClosed(0);
    setFinishAnnounced(false);
    setCastItemTplId(0);
    setDragonSwitchPending(false);
    setAnimTimeCarry(0.f);
    setAllyPresent(false);
    setAssaultId(0);
    setId(std::string());
    setTitle(std::string());
    setVars(core::Amf());
    setBgInfo(core::Amf());
    setAreaId(0);
    setArenaAreaId(0);
    setLevel(0);
    setNoUnbind(false);
    setPvp(false);
    setFreeAssault(false);
    setNotClosable(false);
    setNoDragonSwitch(false);
    setEpic(false);
    setAuxValue1(0);
    setOppEscapeCount(0);
    m_sourceKeysByTpl.clear();
    setActive(false);
    setFinished(false);
    setUserStateReloaded(0);
    // The model's own pointers go first; the records themselves remain in the list, where the loop
    // at the end still needs them.
    setMyUser(nullptr);
    setPersUser(nullptr);
    setObservedUser(nullptr);
    setAllyTarget(nullptr);
    setEnemyTarget(nullptr);
    for (std::weak_ptr<CharPair>* pair : {&m_pair1, &m_pair2}) {
        // A pair still alive has both its places cleared; one already gone only needs its pointer
        // forgotten.
        if (auto alive = pair->lock()) {
            alive->getLeft()->clear();
            alive->getRight()->clear();
        }
        pair->reset();
    }
    // A fighter and its opponent hold each other: cut the links so that both can go.
    for (const auto& [id, user] : m_users.getAll()) user->clearOpponent();
    // Must follow the loop above: once the list is empty, the fighters can no longer be reached to
    // cut their links.
    m_users.clear();
    m_ownFighterItems.clear();
}
