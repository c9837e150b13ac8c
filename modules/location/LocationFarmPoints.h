#pragma once
// The farm points and farm-point groups a location shows to the player.

#include <map>
#include <string>

/// Id -> description of the location's farm points and groups that belong to a farm of the
/// player: the farms of the active farming profession, and the "sidians" and "lighthouse" farms
/// while the player is in a clan. A point or group belongs to a farm whose "code" equals its
/// "farmId"; points without a description are left out. False (nothing filled) when the player
/// has no such farm.
bool collectLocationFarmPoints(int areaId, std::map<int, std::string>& shown);
