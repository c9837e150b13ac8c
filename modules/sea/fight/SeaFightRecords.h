#pragma once
// The records inside a sea-fight state: field bags read from one AMF element; a member that is
// absent or null leaves its field unset.

#include <cstdint>

#include "records/TableRecord.h"

/// A captain's recommendation: 0 "id" (the crew member it is meant for), 1 "part", 2 "ammo"
/// (0 = none).
QM_TABLE_RECORD(SeaFightRecommendationData);
/// A member of the player's crew: 0 "id", 1 "role" ("bgRoles" id), 2 "roleIndex", 3 "nick".
QM_TABLE_RECORD(SeaFightTeammateData);
/// A ship of the battle: 0 "tplId" ("shipTpls" id).
QM_TABLE_RECORD(SeaFightShipData);

namespace SeaFightField {
constexpr std::uint8_t kRecommendationId = 0;
constexpr std::uint8_t kRecommendationPart = 1;
constexpr std::uint8_t kRecommendationAmmo = 2;
constexpr std::uint8_t kTeammateId = 0;
constexpr std::uint8_t kTeammateRole = 1;
constexpr std::uint8_t kTeammateRoleIndex = 2;
constexpr std::uint8_t kTeammateNick = 3;
constexpr std::uint8_t kShipTplId = 0;
}  // namespace SeaFightField
