#include "modules/sea/fight/SeaFightModel.h"

SeaFightModel* SeaFightModel::getInstance() {
    static SeaFightModel instance;
    return &instance;
}
