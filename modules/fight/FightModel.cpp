#include "modules/fight/FightModel.h"

FightModel* FightModel::getInstance() {
    static FightModel instance;
    return &instance;
}
