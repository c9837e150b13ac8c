#pragma once
// Why an NPC offer cannot be bought.

#include <string>

#include "records/NpcShopRecords.h"

/// For an offer of the global store: the message its "condBuy" leaves when it evaluates to 0 for
/// the player (empty when it holds or there is none); for any other NPC's offer its "restricted"
/// text. Empty: nothing restricts it.
std::string npcItemRestrictionText(const NpcItem& offer);
