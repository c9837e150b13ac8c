#pragma once
// Facts of the seaport that the generator writes ("seaportSettings") and the double reads.

namespace qm::devcontent {

/// The party template of a ship's crew ("seaportSettings" "partyTplId").
constexpr int kSeaportPartyTplId = 2;
/// The sea map ("seaportSettings" "mapId"; "maps" kSeaMapId of WorldFacts.h).
constexpr int kSeaportMapId = 3;

}  // namespace qm::devcontent
