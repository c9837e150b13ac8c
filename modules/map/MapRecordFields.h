/*
 * Names the numeric positions by which map code picks values out of PropertyBag records, plus a
 * few ready alignment masks. A position has meaning only within its own record kind: 0 is the id
 * of a map, an area or a house, and also the rent entry of a player's house record. The constants
 * share one Field type, so the compiler does not notice when one is used on the wrong kind of
 * record.
 */
#pragma once
// The fields of the static records the world map reads, and its alignments (map sources only).

#include <cstdint>

#include "core/props/PropertyBag.h"
#include "gui/GUIWidget.h"

namespace MapFields {

// "maps"
constexpr PropertyBag::Field kMapId = 0;
constexpr PropertyBag::Field kMapTitle = 1;
// Positions 2, 3 and 10 of this record (width, height and sea routes) are declared in
// ShipMarkers.cpp.
constexpr PropertyBag::Field kMapBg = 4;
constexpr PropertyBag::Field kMapFg = 5;
constexpr PropertyBag::Field kMapTabIcon = 6;
constexpr PropertyBag::Field kMapPublic = 7;
constexpr PropertyBag::Field kMapSingle = 8;
constexpr PropertyBag::Field kMapOrder = 9;
constexpr PropertyBag::Field kMapCatacomb = 11;
// "areas"
constexpr PropertyBag::Field kAreaId = 0;
constexpr PropertyBag::Field kAreaMapId = 1;
constexpr PropertyBag::Field kAreaInstanceTplId = 14;
constexpr PropertyBag::Field kAreaMapTitle = 15;
constexpr PropertyBag::Field kAreaMapTitleOffsetY = 16;
constexpr PropertyBag::Field kAreaMapPosX = 17;
constexpr PropertyBag::Field kAreaMapPosY = 18;
// "settings", "seaportSettings", "clanSettings"
constexpr PropertyBag::Field kSettingsMainMapId = 37;
constexpr PropertyBag::Field kSettingsMinLevelCatacomb = 87;
constexpr PropertyBag::Field kSeaportMapId = 0;
constexpr PropertyBag::Field kClanHallAreaTplId = 13;
// "houses" and the player's house records
constexpr PropertyBag::Field kHouseId = 0;
constexpr PropertyBag::Field kHouseAreaId = 6;
constexpr PropertyBag::Field kHouseChest = 7;
constexpr PropertyBag::Field kUserHouseRent = 0;
constexpr PropertyBag::Field kUserHouseBought = 1;
// "instanceTpls", "chatPictures", "taskGoals"
constexpr PropertyBag::Field kInstanceTplId = 0;
constexpr PropertyBag::Field kInstanceEnterLocationMap = 7;
constexpr PropertyBag::Field kPictureUrl = 1;
constexpr PropertyBag::Field kPictureCondition = 4;
constexpr PropertyBag::Field kPictureClientData = 5;
constexpr PropertyBag::Field kGoalAreaId = 3;
// pursuit rows (user-tracking records: 0 "target", 2 "areaId", 4 "online")
constexpr PropertyBag::Field kPursuitRecordId = 0;
constexpr PropertyBag::Field kPursuitAreaId = 2;
// This is the position listed as "online" above.
constexpr PropertyBag::Field kPursuitSelectable = 4;

// The masks are sums of separate bits: centre x is 1, left 4, right 8, top 16 and bottom 32.
constexpr std::uint32_t kAlignBottomLeft = GUIWidget::kAlignLeft | GUIWidget::kAlignBottom;       // 36
constexpr std::uint32_t kAlignTopLeft = GUIWidget::kAlignLeft | GUIWidget::kAlignTop;             // 20
constexpr std::uint32_t kAlignTopRight = GUIWidget::kAlignRight | GUIWidget::kAlignTop;           // 24
constexpr std::uint32_t kAlignBottomMiddle = GUIWidget::kAlignCenterX | GUIWidget::kAlignBottom;  // 33

}  // namespace MapFields
