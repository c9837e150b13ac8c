#pragma once
// Kinds of farm points told by the "code" of the point's farm.

struct FarmPoint;

/// True when the farm of the point's "farmId" has the "code" of the "farm" constant "sidians".
/// A null point or a farm missing from the static data is not sidians.
bool isSidiansFarmPoint(const FarmPoint* point);

/// True when the farm of the point's "farmId" has the "code" of the "farm" constant "clanWar".
/// A null point or a farm missing from the static data is not a clan-war point.
bool isClanWarFarmPoint(const FarmPoint* point);
