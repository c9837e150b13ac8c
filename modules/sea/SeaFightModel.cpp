/*
 * Creates the single sea-fight model on first use.
 */
#include "modules/sea/SeaFightModel.h"

SeaFightModel* SeaFightModel::getInstance() {
    static SeaFightModel instance;
    return &instance;
}
