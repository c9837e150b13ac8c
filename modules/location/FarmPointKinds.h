#pragma once
// Kinds of farm points told by the "code" of the point's farm.

struct FarmPoint;

/// True when the "code" of the farm of the point's "farmId" equals the "farm" constant
/// "sidians". A missing farm reads as code 0 and a missing constant as 0; the two are compared as
/// they are. A null point is no kind.
bool isSidiansFarmPoint(const FarmPoint* point);

/// The same test against the "farm" constant "clanWar".
bool isClanWarFarmPoint(const FarmPoint* point);

/// The same test against the "farm" constant "lighthouse".
bool isLighthouseFarmPoint(const FarmPoint* point);
