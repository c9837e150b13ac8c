#pragma once
// The kinds of queried objects that the query nodes tell apart by dynamic type, with the
// members those nodes call beyond the common ExpressionObject queries:
//   ExpressionUser    - a player's model (UserVO)
//   ExpressionDragon  - the player's dragon (DragonVO)
//   ExpressionClan    - a clan (ClanVO)
//   ExpressionFighter - a fighter or a fighter's mount (FightUserVO, FightMountVO)
// The model classes implement these; members whose answer is a model object of its own
// (bag, dock, battleground, tasks, ...) are flattened into the one question the nodes ask.
// Like the common queries, every member has an empty default (0, false, empty, null).

#include <optional>
#include <string>
#include <vector>

#include "core/expr/ExpressionObject.h"

class PropertyBag;

class ExpressionDragon : public ExpressionObject {
public:
    /// True when the player owns a dragon (the model holds a dragon record).
    virtual bool hasDragonRecord() const { return false; }
    /// True when one of the dragon's buffs has an item template whose non-zero "buffGroupId"
    /// equals the group.
    virtual bool hasBuffGroup(int group) const {
        (void)group;
        return false;
    }
};

class ExpressionClan : public ExpressionObject {
public:
    /// Nick of the clan's "leader" record (its text field 2); empty when none.
    virtual std::string getLeaderNick() const { return std::string(); }
    /// Sum of the counts in the place (e.g. "chest") over all of the clan's items.
    virtual int getItemsPlaceTotal(const std::string& place) const {
        (void)place;
        return 0;
    }
};

class ExpressionFighter : public ExpressionObject {
public:
    /// The fighter's "summonedDragonId".
    virtual int getSummonedDragonId() const { return 0; }
    /// The fighter's "bowTplId".
    virtual int getBowTplId() const { return 0; }
    /// True when the fighter has a dragonform record (getDragonform is not null).
    virtual bool hasDragonform() const { return false; }
    /// "botTplId" of the dragonform record, 0 without one.
    virtual int getDragonformBotTplId() const { return 0; }
    /// "summoned" of the dragonform record, false without one.
    virtual bool isDragonformSummoned() const { return false; }
    /// True when the dragonform record exists and its "botTplId" is non-zero.
    virtual bool isInDragonform() const { return false; }
};

class ExpressionUser : public ExpressionObject {
public:
    /// Access rights of the player's "access" record.
    struct Access {
        bool gameModerator = false;
        bool gameSuperModerator = false;
        bool guard = false;
        bool superGuard = false;
    };
    /// The integers of the player's dock (as the "dockInfo" event sets them).
    struct DockInfo {
        int id = 0;
        int dockTplId = 0;
        int state = 0;
    };

    /// Count in the place ("bag", "slots", "collections", ...) of the first item of that
    /// template among the player's items (getBag, findByTpl with an empty place); 0 when there
    /// is no such item.
    virtual int getBagItemCount(int itemTplId, const std::string& place) const {
        (void)itemTplId;
        (void)place;
        return 0;
    }
    /// First property of the player's money bonus record.
    virtual int getMoneyBonusValue() const { return 0; }
    virtual int getActiveFarmProf() const { return 0; }
    virtual bool isAdmin() const { return false; }
    virtual bool isInPrison() const { return false; }
    virtual bool hasPunishments() const { return false; }
    /// True when the player's active events hold that event (ActiveEvents::find gives an entry).
    virtual bool hasActiveEvent(int eventId) const {
        (void)eventId;
        return false;
    }
    virtual bool hasAchievement(int achievementId) const {
        (void)achievementId;
        return false;
    }
    virtual bool hasBuffGroup(int group) const {
        (void)group;
        return false;
    }
    virtual int isInAction() const { return 0; }
    /// Spouse's nick (text field 2 of the marriage record), empty when not married.
    virtual std::string getSpouseNick() const { return std::string(); }
    /// True when findRecipe finds the recipe.
    virtual bool hasRecipe(int recipeId) const {
        (void)recipeId;
        return false;
    }
    virtual const std::vector<int>& getLearnedSpells() const {
        static const std::vector<int> none;
        return none;
    }
    /// "finished" flag of the player's task; empty when the player has no such task.
    virtual std::optional<bool> getTaskFinished(int taskId) const {
        (void)taskId;
        return std::nullopt;
    }
    /// Done flag of the goal (findTaskGoal); empty when there is no such goal.
    virtual std::optional<bool> getTaskGoalDone(int goalId) const {
        (void)goalId;
        return std::nullopt;
    }
    virtual bool hasClanAccess(const std::string& right) const {
        (void)right;
        return false;
    }
    virtual bool hasMount(int mountId) const {
        (void)mountId;
        return false;
    }
    virtual bool hasInjury() const { return false; }
    virtual int getDragonformTrend() const { return 0; }
    virtual Access getAccessRights() const { return {}; }
    virtual DockInfo getDockInfo() const { return {}; }
    /// Battleground state: its "tplId" and the finished flag.
    virtual int getBattlegroundTplId() const { return 0; }
    virtual bool isBattlegroundFinished() const { return false; }
    /// The "bgRoles" record (a field bag; "id" is field 0) of the role listed for the name
    /// among the battleground's users (BgVO::findRole); null when not listed or absent.
    virtual const PropertyBag* findBgRole(const std::string& name) const {
        (void)name;
        return nullptr;
    }
    /// The player's dragon model (getDragon); null when there is none.
    virtual ExpressionDragon* getDragonObject() const { return nullptr; }
};
