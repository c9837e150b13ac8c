#pragma once
// Ship events: ships lost, hold items dropped, ships seen and gone, invitations, ship buffs.

#include "protocol/events/EventMacros.h"

/// "shipDrop": 0 "shipId" String
QM_BAG_EVENT(ShipDrop, 209);
/// "shipItemDrop": 0 "shipId" String; 1 "id" String
QM_BAG_EVENT(ShipItemDrop, 211);
/// "shipsDetected": 0 "ships" ShipDetectedDataLongMap
QM_BAG_EVENT(ShipsDetected, 212);
/// "shipsDisappeared": 0 "ids" IntLongMap
QM_BAG_EVENT(ShipsDisappeared, 213);
/// "shipInviteExpired": 0 "shipId" String; 1 "clan" BaseUserClan; 2 "title" String
QM_BAG_EVENT(ShipInviteExpired, 215);
/// "shipInviteDeclined": 0 "shipId" String; 1 "nick" String
QM_BAG_EVENT(ShipInviteDeclined, 216);
/// "dropShipBuff": 0 "shipId" String; 1 "id" Int
QM_BAG_EVENT(DropShipBuff, 218);
