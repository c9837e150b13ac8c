#pragma once
// What the expression nodes ask of the world tables and the fight model. The world installs
// the real services at start-up; tests install fakes. Without services every answer is empty
// (no player, no records, no fight). Main thread only.

#include <memory>
#include <string>

class PropertyBag;
class ExpressionUser;
class ExpressionFighter;

class ExpressionServices {
public:
    virtual ~ExpressionServices() = default;

    // ---- world ----
    /// The signed-in player's model, the very object World::getUserVO returns.
    virtual ExpressionUser* getUserVO() { return nullptr; }
    /// The "areas" record ("kind" field 9, "groupId" field 28) or null.
    virtual const PropertyBag* getArea(int id) {
        (void)id;
        return nullptr;
    }
    /// The "settings" record ("interKindClan" field 9) or null.
    virtual const PropertyBag* getSettings() { return nullptr; }
    /// The "dragonformSettings" record ("attr" field 0) or null.
    virtual const PropertyBag* getDragonformSettings() { return nullptr; }
    /// The integer of the "fightConst" table under group and key, 0 when absent.
    virtual int getFightConst(const std::string& group, const std::string& key) {
        (void)group;
        (void)key;
        return 0;
    }
    /// The "userConditions" record (expression "cond", field 1) or null.
    virtual const PropertyBag* getUserCondition(int id) {
        (void)id;
        return nullptr;
    }
    /// The "userValues" record (expression "value", field 1) or null.
    virtual const PropertyBag* getUserValue(int id) {
        (void)id;
        return nullptr;
    }
    /// The "dropValues" record (expression "value", field 1) or null.
    virtual const PropertyBag* getDropValue(int id) {
        (void)id;
        return nullptr;
    }

    // ---- fight model ----
    virtual bool isFightInProgress() { return false; }
    /// The player's own fighter in the current fight, may be empty.
    virtual std::shared_ptr<ExpressionFighter> getOwnFighter() { return nullptr; }
    virtual int getFightLevel() { return 0; }
    virtual bool isFreeAssault() { return false; }

    /// Installs the services (null restores the empty ones).
    static void set(std::shared_ptr<ExpressionServices> services);
    /// The installed services (never null).
    static ExpressionServices& get();
};
