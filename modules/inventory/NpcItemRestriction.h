#pragma once
// Why an NPC offer cannot be bought.

#include <string>

#include "records/NpcShopRecords.h"

/// The offer's "restricted" text (empty: nothing restricts it).
inline std::string npcItemRestrictionText(const NpcItem& offer) {
    return offer.m_fields.getString(NpcItem::kRestricted);
}
