#pragma once
// Ship events: ships lost, hold items dropped, ships seen and gone, invitations, ship buffs.

#include "protocol/events/EventMacros.h"

/// "shipDrop": 0 "shipId" string.
QM_BAG_EVENT(ShipDrop, 209);
/// "shipItemDrop": 0 "shipId" string; 1 "id" string.
QM_BAG_EVENT(ShipItemDrop, 211);
/// "shipsDetected": 0 "ships" AmfLongMap<ShipDetectedData>.
QM_BAG_EVENT(ShipsDetected, 212);
/// "shipsDisappeared": 0 "ids" AmfLongMap<int>.
QM_BAG_EVENT(ShipsDisappeared, 213);
/// "shipInviteExpired": 0 "shipId" string; 1 "clan" BaseUser::Clan; 2 "title" string.
QM_BAG_EVENT(ShipInviteExpired, 215);
/// "shipInviteDeclined": 0 "shipId" string; 1 "nick" string.
QM_BAG_EVENT(ShipInviteDeclined, 216);
/// "dropShipBuff": 0 "shipId" string; 1 "id" int.
QM_BAG_EVENT(DropShipBuff, 218);
