#pragma once
// The world's record of static game data: one member per delivered table (world/StaticTables.def)
// and the indexes derived from them. World's setters move the tables in and its accessors read
// them.

#include <list>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "data/AchievementToItemRecords.h"
#include "data/IntroVideo.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "data/NameKeyedRecords.h"
#include "data/SettingsRecords.h"
#include "protocol/events/PayloadRecords.h"
#include "records/AmfContainers.h"
#include "records/AreaLink.h"
#include "records/BotTpl.h"
#include "records/GameEventRecords.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "records/MountRecords.h"
#include "records/NpcShopRecords.h"
#include "records/Payment.h"
#include "records/QuestRecords.h"
#include "records/ReputationRanks.h"
#include "records/Settings.h"
#include "records/SkillRecords.h"
#include "records/Tutorial.h"
#include "world/StaticTableMacros.h"

struct WorldStaticData {
#define QM_STATIC_MEMBER_PLAIN(Kind, Record, member) QM_STATIC_CONTAINER(Kind, Record) member;
#define QM_STATIC_MEMBER_CUSTOM QM_STATIC_MEMBER_PLAIN
#define QM_STATIC_MEMBER_EXTERNAL(Kind, Record, member)
#define QM_STATIC_TABLE(key, member, Suffix, Kind, Record, Name, Access, Store) \
    QM_STATIC_MEMBER_##Store(Kind, Record, member)
#include "world/StaticTables.def"
#undef QM_STATIC_TABLE
#undef QM_STATIC_MEMBER_EXTERNAL
#undef QM_STATIC_MEMBER_CUSTOM
#undef QM_STATIC_MEMBER_PLAIN

    /// Area id -> ids of the bot templates placed there ("areaBots" fields 1 and 2); grows with
    /// every store of "areaBots" until the session is reset.
    std::map<int, std::set<int>> m_areaBotTplIds;
    /// NPC id -> item template id -> the "npcItems" offers of that pair, ascending record id.
    std::unordered_map<int, std::unordered_map<int, std::vector<const NpcItem*>>> m_npcItemIndex;
    /// Item template id -> its "npcItems" offers at every NPC, ascending record id; built with
    /// m_npcItemIndex (empty while that index is not built).
    std::unordered_map<int, std::vector<const NpcItem*>> m_npcItemsByTpl;

    /// Area id -> ids of the "areaLinks" that leave it and cost something, ascending link id.
    std::map<int, std::list<int>> m_areaLinksByArea;
    /// "slots" by non-zero "mask", filled on first use of a mask query.
    mutable std::map<int, const Slot*> m_slotsByMask;
    /// Item template id -> the "recipes" that make it, ascending record id; built on first use
    /// after the table is stored (m_recipesIndexed).
    mutable std::unordered_map<int, std::vector<const Recipe*>> m_recipesByTpl;
    mutable bool m_recipesIndexed = false;
};
