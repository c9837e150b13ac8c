// The world's answers to the expression language: the player, the static tables and the fight
// model.

#include <memory>
#include <string>

#include "core/expr/ExpressionServices.h"
#include "modules/fight/model/FightModel.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Turns a table look-up into the property bag the expressions read and passes a null record on as
// null. The pointer leads into the record itself, so it is valid only as long as that record.
template <class Record>
const PropertyBag* fieldsOf(const Record* record) {
    return record ? &record->m_fields : nullptr;
}

// Holds no state: each call asks the World or FightModel singleton anew, so an expression sees the
// player, tables and fight as they are at that moment.
class WorldExpressionServices : public ExpressionServices {
public:
    ExpressionUser* getUserVO() override { return World::getInstance()->getUserVO(); }
    const PropertyBag* getArea(int id) override { return fieldsOf(World::getInstance()->getArea(id)); }
    // World gives the settings by reference, so unlike the look-ups by id there is no null case
    // here.
    const PropertyBag* getSettings() override { return &World::getInstance()->getSettings().m_fields; }
    const PropertyBag* getDragonformSettings() override {
        return &World::getInstance()->getDragonformSettings().m_fields;
    }
    int getFightConst(const std::string& group, const std::string& key) override {
        return World::getInstance()->getFightConst(group, key);
    }
    const PropertyBag* getUserCondition(int id) override {
        return fieldsOf(World::getInstance()->getUserCondition(id));
    }
    const PropertyBag* getUserValue(int id) override {
        return fieldsOf(World::getInstance()->getUserValue(id));
    }
    const PropertyBag* getDropValue(int id) override {
        return fieldsOf(World::getInstance()->getDropValue(id));
    }

    bool isFightInProgress() override { return FightModel::getInstance()->isInProgress(); }
    std::shared_ptr<ExpressionFighter> getOwnFighter() override { return FightModel::getInstance()->getMyUser(); }
    int getFightLevel() override { return FightModel::getInstance()->getLevel(); }
    bool isFreeAssault() override { return FightModel::getInstance()->isFreeAssault(); }
};

}  // namespace

void World::installExpressionServices() {
    // Creating the object touches neither singleton; they are first asked when an expression needs
    // a value.
    ExpressionServices::set(std::make_shared<WorldExpressionServices>());
}
