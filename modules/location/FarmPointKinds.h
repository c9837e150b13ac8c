#pragma once
// Kinds of farm points told by the "code" of the point's farm.

struct FarmPoint;

/// True when the "code" of the farm of the point's "farmId" equals the "farm" constant
/// "sidians" (a missing constant reads as 0). A null point, or a farm missing from the static
/// data, is no kind.
bool isSidiansFarmPoint(const FarmPoint* point);

/// The same test against the "farm" constant "clanWar".
bool isClanWarFarmPoint(const FarmPoint* point);

/// The same test against the "farm" constant "lighthouse".
bool isLighthouseFarmPoint(const FarmPoint* point);
