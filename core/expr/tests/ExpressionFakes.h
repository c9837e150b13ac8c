/*
 * Lets a test act as the game around the expression evaluator: it sets plain public fields, and
 * the virtual getters that nodes call hand the same values back. Models reach a node through the
 * ExpressionContext, while the tables, the fight and the signed-in player come from the global
 * ExpressionServices slot, which ServicesScope fills and clears. Links between models are raw
 * pointers that own nothing, so a clan or dragon has to outlive the user pointing at it. Numbers
 * and flags left unset answer zero or false, with one exception in FakeDragon. Descriptions are
 * written with fn and num and run through eval.
 */
#pragma once
// Fakes of the queried models, the world tables and the fight model, and helpers that write
// expression descriptions.

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/expr/ExpressionContext.h"
#include "core/expr/ExpressionQueryObjects.h"
#include "core/expr/ExpressionServices.h"
#include "core/expr/ExpressionTree.h"
#include "core/props/PropertyBag.h"

namespace qm::test {

// ---- descriptions ----------------------------------------------------------------------------

/// A function node {"func": name, "a.0": args[0], "a.1": args[1], ...}.
inline core::Amf fn(const std::string& name, std::initializer_list<core::Amf> args = {}) {
    core::Amf node(core::AmfKind::Array);
    node["func"] = core::Amf(name);
    int i = 0;
    // Arguments are numbered from 0 in the order given: fn("cond.persSpellGroup", {Amf(15),
    // Amf(2)}) gets "func", "a.0" = 15 and "a.1" = 2. With no arguments the node holds "func"
    // alone, which is how a test leaves an argument missing.
    for (const core::Amf& arg : args) node["a." + std::to_string(i++)] = arg;
    return node;
}

/// "value.const" of a number.
inline core::Amf num(int value) {
    return fn("value.const", {core::Amf(value)});
}
// The two overloads keep the number's type on its way into Amf: num(20) passes an int, num(0.5) a
// double. A long converts equally well to both and does not compile, so cast it first.
inline core::Amf num(double value) {
    return fn("value.const", {core::Amf(value)});
}

/// A list node of the given elements.
inline core::Amf list(std::initializer_list<core::Amf> elements) {
    // The elements are gathered into a vector first, so that Amf receives one array argument. They
    // are copied, since an initializer_list gives only const access.
    return core::Amf(std::vector<core::Amf>(elements));
}

// Builds the tree anew on each call and drops it on return, so the context is the one argument
// that can carry something over, such as the message of a failed condition. Pass the same context
// again to observe that, or a new one for an independent result.
inline double eval(const core::Amf& description, ExpressionContext& context) {
    return ExpressionTree(description).evaluate(context);
}

// ---- models ----------------------------------------------------------------------------------

class FakeClan : public ExpressionClan {
public:
    int level = 0, id = 0, kind = 0, inWar = 0, real = 0, money = 0;
    double attr = 0.0;
    std::string leaderNick;
    std::vector<int> chestCounts;
    ExpressionObjectData data;

    int getLevel() const override { return level; }
    int getId() const override { return id; }
    int getKind() const override { return kind; }
    int isClanInWar() const override { return inWar; }
    // The name is ignored, so a clan gives the same number for whatever attribute is asked. Use
    // FakeUser where a test has to tell attributes apart by name.
    double getAttr(const std::string&) const override { return attr; }
    int getReal() const override { return real; }
    int getMoney() const override { return money; }
    // A clan is its own clan, so code that asks an object for its clan can treat a user and a clan
    // alike. The const_cast is needed because the getter is const but has to return a mutable
    // pointer.
    ExpressionObject* getClan() const override { return const_cast<FakeClan*>(this); }
    int getClanId() const override { return id; }
    const ExpressionObjectData& getData() const override { return data; }

    std::string getLeaderNick() const override { return leaderNick; }
    // Only the place "chest" is filled; another place gives 0 whatever the counts are. The total
    // is the sum over the entries, so {3, 4} gives 7 and an empty vector 0.
    int getItemsPlaceTotal(const std::string& place) const override {
        if (place != "chest") return 0;
        int total = 0;
        for (int count : chestCounts) total += count;
        return total;
    }
};

// Answers as a dragon from its fields. It overrides neither getAttr nor getMoney, so those
// questions fall through to the base class; the query table relies on this and expects 0 for both.
class FakeDragon : public ExpressionDragon {
public:
    // The only flag here that starts as true: a dragon made without further set-up counts as
    // having a record, and a test has to clear it to get the opposite.
    bool record = true;
    int id = 0, level = 0, trend = 0;
    std::set<int> buffs, buffGroups;
    ExpressionObjectData data;

    int getId() const override { return id; }
    int getLevel() const override { return level; }
    int getTrend() const override { return trend; }
    int hasBuff(int buffId) const override { return buffs.count(buffId) ? 1 : 0; }
    const ExpressionObjectData& getData() const override { return data; }

    bool hasDragonRecord() const override { return record; }
    bool hasBuffGroup(int group) const override { return buffGroups.count(group) > 0; }
};

/// A player model. Every answer is configurable.
class FakeUser : public ExpressionUser {
public:
    int level = 0, hp = 0, maxHp = 0, id = 0, botTplId = 0, allyArea = 0, enemyArea = 0;
    // The dragon flag is independent of dragonObject below, and inWar of the clan's own inWar. A
    // test that wants a consistent player sets both sides itself.
    int dragon = 0, kind = 0, areaId = 0, gender = 0, trend = 0, inWar = 0, rank = 0, rank2 = 0;
    int real = 0, money = 0;
    std::map<std::string, double> attrs;
    std::set<int> buffs;
    // Not owned. Null means a player without a clan, and getClanId then answers 0.
    ExpressionClan* clan = nullptr;
    ExpressionObjectData data;

    // bag: template -> counts per place of its first item
    std::map<int, std::map<std::string, int>> firstItems;
    int moneyBonus = 0, activeFarmProf = 0, inAction = 0, dragonformTrend = 0;
    bool admin = false, prison = false, punished = false, injury = false;
    std::set<int> activeEvents, achievements, buffGroups, recipes, mounts;
    std::string spouse;
    std::vector<int> learnedSpells;
    // Maps an id to its finished state. An id that is not in the map is a third case, different
    // from false: the task or goal is unknown to the player.
    std::map<int, bool> tasks, goals;
    std::set<std::string> clanRights;
    Access access;
    DockInfo dock;
    int bgTplId = 0;
    bool bgFinished = false;
    std::map<std::string, PropertyBag> bgRoles;
    ExpressionDragon* dragonObject = nullptr;

    int getLevel() const override { return level; }
    int getHp() const override { return hp; }
    int getMaxHp() const override { return maxHp; }
    int getId() const override { return id; }
    int getBotTplId() const override { return botTplId; }
    int isAllyArea() const override { return allyArea; }
    int isEnemyArea() const override { return enemyArea; }
    int hasDragon() const override { return dragon; }
    int getKind() const override { return kind; }
    int getAreaId() const override { return areaId; }
    int getGender() const override { return gender; }
    int getTrend() const override { return trend; }
    int isClanInWar() const override { return inWar; }
    // An attribute that was never set reads as 0.0, the same as one set to 0.0, so a test can
    // switch an attribute off either way.
    double getAttr(const std::string& name) const override {
        auto it = attrs.find(name);
        return it == attrs.end() ? 0.0 : it->second;
    }
    int getRank() const override { return rank; }
    int getRank2() const override { return rank2; }
    int getReal() const override { return real; }
    int getMoney() const override { return money; }
    ExpressionObject* getClan() const override { return clan; }
    // Derived from the clan pointer and not stored, so changing the clan's id is seen here at
    // once. Two users without a clan both answer 0 and therefore compare as equal, which one row
    // of the query table counts on.
    int getClanId() const override { return clan ? clan->getId() : 0; }
    int hasBuff(int buffId) const override { return buffs.count(buffId) ? 1 : 0; }
    const ExpressionObjectData& getData() const override { return data; }

    // Looks up the template first and the place second; a miss at either level gives 0. With {300:
    // {"bag": 5, "slots": 1}}, asking for 300 in "bag" gives 5, while 300 in an unlisted place or
    // template 301 gives 0.
    int getBagItemCount(int itemTplId, const std::string& place) const override {
        auto item = firstItems.find(itemTplId);
        if (item == firstItems.end()) return 0;
        auto count = item->second.find(place);
        return count == item->second.end() ? 0 : count->second;
    }
    int getMoneyBonusValue() const override { return moneyBonus; }
    int getActiveFarmProf() const override { return activeFarmProf; }
    bool isAdmin() const override { return admin; }
    bool isInPrison() const override { return prison; }
    bool hasPunishments() const override { return punished; }
    bool hasActiveEvent(int eventId) const override { return activeEvents.count(eventId) > 0; }
    bool hasAchievement(int achievementId) const override { return achievements.count(achievementId) > 0; }
    bool hasBuffGroup(int group) const override { return buffGroups.count(group) > 0; }
    int isInAction() const override { return inAction; }
    std::string getSpouseNick() const override { return spouse; }
    bool hasRecipe(int recipeId) const override { return recipes.count(recipeId) > 0; }
    const std::vector<int>& getLearnedSpells() const override { return learnedSpells; }
    std::optional<bool> getTaskFinished(int taskId) const override {
        auto it = tasks.find(taskId);
        // The explicit std::optional<bool> gives both branches of the conditional one type, and it
        // keeps a stored false as a filled optional. An unfinished task thus stays distinct from
        // std::nullopt, the answer for an unknown one.
        return it == tasks.end() ? std::nullopt : std::optional<bool>(it->second);
    }
    std::optional<bool> getTaskGoalDone(int goalId) const override {
        auto it = goals.find(goalId);
        return it == goals.end() ? std::nullopt : std::optional<bool>(it->second);
    }
    bool hasClanAccess(const std::string& right) const override { return clanRights.count(right) > 0; }
    bool hasMount(int mountId) const override { return mounts.count(mountId) > 0; }
    bool hasInjury() const override { return injury; }
    int getDragonformTrend() const override { return dragonformTrend; }
    Access getAccessRights() const override { return access; }
    DockInfo getDockInfo() const override { return dock; }
    int getBattlegroundTplId() const override { return bgTplId; }
    bool isBattlegroundFinished() const override { return bgFinished; }
    // Returns a pointer into the map, or null when the name has no role. The pointer lasts only as
    // long as the entry, so it must not be kept across a change of bgRoles.
    const PropertyBag* findBgRole(const std::string& name) const override {
        auto it = bgRoles.find(name);
        return it == bgRoles.end() ? nullptr : &it->second;
    }
    ExpressionDragon* getDragonObject() const override { return dragonObject; }
};

/// A fighter (or a mount): answers from its fields.
class FakeFighter : public ExpressionFighter {
public:
    // Yes/no answers are int because the getters return int. A test can store a value other than 1
    // to see whether a node passes the number on or reduces it to 1. The fields are not tied
    // together: a fighter may be active, stunned and dead at once.
    int level = 0, hp = 0, maxHp = 0, mp = 0, active = 0, unbound = 0, stunned = 0, dead = 0;
    int team = 0, id = 0, bot = 0, botTplId = 0, allyArea = 0, enemyArea = 0, dragon = 0;
    int kind = 0, opponent = 0, pvp = 0, tournament = 0, areaId = 0, gender = 0, trend = 0;
    int assault = 0, rank = 0, rank2 = 0, notClosable = 0, clanId = 0, mountWeapon = 0;
    std::map<int, int> spellCounts, spellUsed;
    std::set<int> botGroups, buffs;
    std::map<int, int> spellGroups;  // group -> effects carried
    std::map<std::string, int> fightVars;
    std::set<int> activeMounts;  // 0 = any mount alive
    std::set<int> botTplsInTeam, botTplsInOtherTeam;
    // One value for every attribute name, as in FakeClan.
    double attr = 0.0;
    int summonedDragonId = 0, bowTplId = 0;
    bool dragonform = false, dragonformSummoned = false;
    int dragonformBotTplId = 0;
    ExpressionObjectData data;

    int getLevel() const override { return level; }
    int getHp() const override { return hp; }
    int getMaxHp() const override { return maxHp; }
    int getMp() const override { return mp; }
    int getActive() const override { return active; }
    int isUnbound() const override { return unbound; }
    int isStunned() const override { return stunned; }
    int isDead() const override { return dead; }
    int getTeam() const override { return team; }
    int getId() const override { return id; }
    int hasSpellGroup(int groupId, int count) const override {
        // Answering 0 here makes a wrong count visible. With group 15 carrying 2 effects, the
        // comparison below would accept 0 or -3 as satisfied; because of this check, the table
        // rows with a missing, zero or negative count expect 1 and pass only if the node raises
        // the count to at least 1 before asking.
        if (count < 1)  // the nodes never ask for fewer than one effect
            return 0;
        auto it = spellGroups.find(groupId);
        return it != spellGroups.end() && it->second >= count ? 1 : 0;
    }
    int isBot() const override { return bot; }
    int getBotTplId() const override { return botTplId; }
    int isAllyArea() const override { return allyArea; }
    int isEnemyArea() const override { return enemyArea; }
    int getSpellCount(int tpl) const override {
        auto it = spellCounts.find(tpl);
        return it == spellCounts.end() ? 0 : it->second;
    }
    int getSpellUsedCount(int spell) const override {
        auto it = spellUsed.find(spell);
        return it == spellUsed.end() ? 0 : it->second;
    }
    int isInBotGroup(int group) const override { return botGroups.count(group) ? 1 : 0; }
    int hasActiveMountWeapon() const override { return mountWeapon; }
    int hasActiveMount(int mountId) const override {
        // Has to come before the test for 0, which otherwise would report a mount for a fighter
        // that has none. With {12} the answers are 1 for id 0, 1 for 12 and 0 for 13.
        if (activeMounts.empty()) return 0;
        return mountId == 0 || activeMounts.count(mountId) ? 1 : 0;
    }
    int hasDragon() const override { return dragon; }
    int getKind() const override { return kind; }
    int getOpponentId() const override { return opponent; }
    int isPvpFight() const override { return pvp; }
    int isTournamentFight() const override { return tournament; }
    int getAreaId() const override { return areaId; }
    // otherTeam selects which of the two sets is searched; the third argument is ignored. With 66
    // only in the other team's set, asking for 66 gives 1 when otherTeam is 1 and 0 when it is 0.
    int hasBotTplInTeam(int tpl, int otherTeam, int) const override {
        return (otherTeam ? botTplsInOtherTeam : botTplsInTeam).count(tpl) ? 1 : 0;
    }
    int getGender() const override { return gender; }
    int getTrend() const override { return trend; }
    int getFightVar(const std::string& name) const override {
        auto it = fightVars.find(name);
        return it == fightVars.end() ? 0 : it->second;
    }
    int isAssaultFight() const override { return assault; }
    double getAttr(const std::string&) const override { return attr; }
    int getRank() const override { return rank; }
    int getRank2() const override { return rank2; }
    int isNotClosableFight() const override { return notClosable; }
    int getClanId() const override { return clanId; }
    int hasBuff(int buffId) const override { return buffs.count(buffId) ? 1 : 0; }
    const ExpressionObjectData& getData() const override { return data; }

    int getSummonedDragonId() const override { return summonedDragonId; }
    int getBowTplId() const override { return bowTplId; }
    bool hasDragonform() const override { return dragonform; }
    // The dragonform flag gates this answer and the two below. A template id or a summoned flag
    // left in the fields has no effect while dragonform is false, so a test can switch the whole
    // form off with one field.
    int getDragonformBotTplId() const override { return dragonform ? dragonformBotTplId : 0; }
    bool isDragonformSummoned() const override { return dragonform && dragonformSummoned; }
    // Needs a template id as well: a fighter with dragonform set but dragonformBotTplId at 0 has
    // the form without being in it.
    bool isInDragonform() const override { return dragonform && dragonformBotTplId != 0; }
};

/// An object of none of the model kinds.
class PlainObject : public ExpressionObject {
public:
    int level = 0;
    ExpressionObjectData data;
    int getLevel() const override { return level; }
    const ExpressionObjectData& getData() const override { return data; }
};

// ---- world tables and fight model --------------------------------------------------------------

class FakeServices : public ExpressionServices {
public:
    // Not owned. Null stands for a session without a signed-in player, and the player has to
    // outlive its use through the services.
    ExpressionUser* player = nullptr;
    std::map<int, PropertyBag> areas, userConditions, userValues, dropValues;
    // An empty optional makes the getter return null, which lets a test tell a missing settings
    // record from one that is there but has no fields. Resetting it also ends the life of a record
    // whose pointer was handed out before.
    std::optional<PropertyBag> settings, dragonformSettings;
    std::map<std::pair<std::string, std::string>, int> fightConsts;
    bool fightOn = false, freeAssault = false;
    int fightLevel = 0;
    std::shared_ptr<ExpressionFighter> ownFighter;

    ExpressionUser* getUserVO() override { return player; }
    const PropertyBag* getArea(int id) override { return find(areas, id); }
    const PropertyBag* getSettings() override { return settings ? &*settings : nullptr; }
    const PropertyBag* getDragonformSettings() override {
        return dragonformSettings ? &*dragonformSettings : nullptr;
    }
    int getFightConst(const std::string& group, const std::string& key) override {
        // The key is the exact pair of group and key. A pair that is not listed gives 0, so a
        // misspelled constant shows up as source 0 in a test whose constants are all non-zero.
        auto it = fightConsts.find({group, key});
        return it == fightConsts.end() ? 0 : it->second;
    }
    const PropertyBag* getUserCondition(int id) override { return find(userConditions, id); }
    const PropertyBag* getUserValue(int id) override { return find(userValues, id); }
    const PropertyBag* getDropValue(int id) override { return find(dropValues, id); }
    bool isFightInProgress() override { return fightOn; }
    std::shared_ptr<ExpressionFighter> getOwnFighter() override { return ownFighter; }
    int getFightLevel() override { return fightLevel; }
    bool isFreeAssault() override { return freeAssault; }

private:
    // Shared look-up of the id tables. It returns a pointer to the stored record, not a copy, so a
    // test that edits a table between two evaluations changes what the second one sees. An unknown
    // id gives null.
    static const PropertyBag* find(const std::map<int, PropertyBag>& table, int id) {
        auto it = table.find(id);
        return it == table.end() ? nullptr : &it->second;
    }
};

/// Installs fake services for one test and removes them afterwards.
struct ServicesScope {
    // Created before the constructor body runs, so a complete object is installed. The scope
    // shares ownership with the slot, and the operator below keeps giving access to the fields
    // while a test runs.
    std::shared_ptr<FakeServices> services = std::make_shared<FakeServices>();
    ServicesScope() { ExpressionServices::set(services); }
    // Clears the slot and does not bring back what was installed before, so scopes must not be
    // nested: the end of an inner one would leave the outer test without services.
    ~ServicesScope() { ExpressionServices::set(nullptr); }
    FakeServices* operator->() { return services.get(); }
};

}  // namespace qm::test
