#pragma once
// Facts of the clans that the generator writes ("clanSettings") and the double reads.

namespace qm::devcontent {

/// The clan tax: the amount of game money paid per interval (seconds), and the clan level from
/// which a clan no longer pays it.
constexpr int kClanTaxAmount = 500;
constexpr double kClanTaxInterval = 7 * 86400.0;
constexpr int kClanMinUndissolveableLevel = 5;

}  // namespace qm::devcontent
