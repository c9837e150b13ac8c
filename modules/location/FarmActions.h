#pragma once
// Farm-point operations shared by the gathering objects, the location map and the professions
// windows: the tool test, the three farm commands with the checks run before each is sent, the
// teleport offer made when a contested point needs an item the player lacks, and the lists of
// the resource-point tooltip and the net window. Refusals are alerts of the main screen.
// Main thread only; no state is kept.

#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>

struct FarmPoint;
class ItemTpl;
struct Prof;

/// The "maxActivePointsCnt" of the farm the profession's "maxActivePointsFarmId" names; 0 when
/// the profession or that farm is missing.
int getMaxActivePoints(const Prof* prof);

/// Whether the tool the player wears serves the point's farm (its "toolFarmId", else its own
/// id): among the "farmTools" of the worn item's template the last one in table order decides.
bool hasToolForFarmPoint(const FarmPoint* point);

/// "startFarming" after the farm's start condition and tool need; "attack" goes out only when
/// set. Nothing happens for an unknown point.
void requestStartFarming(int farmPointId, int seedId, int seedCnt, bool attack);

/// "gatherFarmPoint" after the farm's tool and item needs. A clan-war point without the needed
/// item gets the teleport offer instead. Nothing happens for an unknown point or farm.
void requestGatherFarmPoint(int farmPointId, bool cleanup);

/// "improveFarmPoint": the sequence number the command carries, or -1 (with an alert) when the
/// point is empty and already improved until a later time.
int requestImproveFarmPoint(int farmPointId, int improveId);

/// An alert with the text and one button that moves the player to the area of the player's kind
/// on the world map for the route's cost; a plain alert when the map has no such area.
void offerTeleportToKindArea(const std::string& text);

/// "teleport" to the destination along the route when the player has the money; the bank offer
/// otherwise.
void teleportIfAffordable(int areaId, int cost, const std::list<int>& path);

/// The teleport cost after the player's "teleportCostMult" percentage (none when 0 or less).
int applyTeleportCostMult(int cost, double multiplier);

/// (quality, "title [level]") of the point's farm bots.
void listFarmPointBots(const FarmPoint* point, std::set<std::pair<int, std::string>>& out);
/// (quality, title) of what the point yields: its own resource on an ordinary point, else the
/// products of the farm's seeds (fromSeeds) or resources that suit the point.
void listFarmPointProducts(const FarmPoint* point, std::set<std::pair<int, std::string>>& out,
                           bool fromSeeds);
/// The nets usable on the point by item quality, in table order within a quality (cleared first).
void listFarmPointNets(const FarmPoint* point, std::multimap<int, const ItemTpl*>& out);
