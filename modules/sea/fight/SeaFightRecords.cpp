/*
 * Ties the three sea-fight record types to tables that pair a field number with an AMF member name
 * and its reader; the numbers must match the SeaFightField constants.
 */
#include "modules/sea/fight/SeaFightRecords.h"

namespace {

using namespace records;

const FieldSpec kRecommendationFields[] = {
    {0, "id", readInt},
    {1, "part", readInt},
    {2, "ammo", readInt},
};
const FieldSpec kTeammateFields[] = {
    {0, "id", readInt},
    {1, "role", readInt},
    {2, "roleIndex", readInt},
    {3, "nick", readString},
};
const FieldSpec kShipFields[] = {
    {0, "tplId", readInt},
};

}  // namespace

QM_TABLE_RECORD_FIELDS(SeaFightRecommendationData, kRecommendationFields)
QM_TABLE_RECORD_FIELDS(SeaFightTeammateData, kTeammateFields)
QM_TABLE_RECORD_FIELDS(SeaFightShipData, kShipFields)
