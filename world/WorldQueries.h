// World's queries over the static tables (selections, template look-ups by another field and
// the area route search), included inside class World (no include guard). They never change a
// table; records come back as const pointers into the tables (null for none), lists in the
// tables' key order.

public:
// ---- selections ----
/// The links leaving the area, ascending link id.
std::vector<const AreaLink*> getAreaLinksFrom(int areaId) const;
/// Replaces `out` by copies of the links entering the area, ascending link id.
void getAreaLinksTo(int areaId, std::list<AreaLink>& out) const;
/// The greatest "spellRanks" rank whose "level" is at most the level; -1 when none.
int getSpellRankByLevel(int level) const;
/// The greatest "spellRanks" rank whose "attr" is at most the value; 0 when none.
int getSpellRankByAttr(int value) const;
/// The event's "eventCounters", by ascending "order" (equal orders by ascending id).
std::list<const EventCounter*> getEventCounters(int eventId) const;
/// Appends the group's "farmPoints" (ascending id), then puts the whole list, earlier entries
/// included, in display order: resource quality, item title, point id (a stable merge sort).
void getFarmPointsOfGroup(int groupId, std::list<const FarmPoint*>& out) const;
/// The item template of the first "healRanks" record of that quality; null when none.
const ItemTpl* getHealItemTplForQuality(int quality) const;
/// The first "socnets" record (by name) whose "code" is the code; null when none.
const Socnet* getSocnet(const std::string& code) const;

// ---- template queries: the first record in key order whose field matches ----
const Level* findLevel(int level) const;
const ClanLevel* findClanLevel(int level) const;
const FightStand* findFightStandByType(int type) const;
const DragonRank* findDragonRankByLevel(int level) const;
const RecomendedItem* findRecomendedItem(int itemTplId) const;
const Smile* findSmileById(int id) const;
/// The channel whose "channel" is the "chatChannel" constant of the name (0 for an unknown name).
const ChatChannel* findChatChannel(const std::string& name) const;
/// The skin tint whose colour is the 0xRRGGBB value.
const SkinTint* findSkinTintByColor(int color) const;
const Part* findPartByCode(int code) const;
const Slot* findSlotByDragonMask(int mask) const;
const Slot* findSlotByDragonFormMask(int mask) const;
const Slot* findSlotByMountMask(int mask) const;
const Slot* findSlotByShipMask(int mask) const;
const MountEffectOffset* findMountEffectOffset(const std::string& animLabel, int gender) const;
const DragonformEffectOffset* findDragonformEffectOffset(const std::string& animLabel) const;
/// The "fileDesktop" of the first "fightSoundsMobile" entry (in key order) with that "title"; empty
/// when there is none.
std::string findFightSoundFile(const std::string& title) const;
const TutorialTip* getClientTutorialTip(const std::string& name) const;
/// The "id" of the first catacomb map of the event; 0 when none.
int findCatacombMapIdByEvent(int eventId) const;
std::vector<const Recipe*> findRecipeByItemTpl(int itemTplId) const;
std::list<const TutorialTip*> findTutorialTips(const std::string& tutorialId) const;
/// Ids of the collections whose "items" hold the item template.
std::unordered_set<int> findCollectionsByItem(int itemTplId) const;
/// Ids of the collections whose "targetItem" is the item template.
std::unordered_set<int> findCollectionsByTargetItem(int itemTplId) const;
/// Some "itemUpgrades" record of the item template is open to the player (records marked
/// "admin" only to administrators).
bool findItemUpgrades(int itemTplId);

// ---- the slot mask index: "slots" by non-zero "mask" (a later slot of a mask replaces an
// ---- earlier one), built on first use and kept until the session is reset ----
const Slot* findSlotByMask(int mask) const;
/// Every indexed slot whose mask holds all the bits, ascending mask.
std::vector<const Slot*> findSlotsByMaskBits(int bits) const;

// ---- area routes: the cheapest chain of links under the player's kind. The total weight
// ---- (saturating at INT_MAX), 0 when there is no route; `path` gets the link ids in travel
// ---- order (empty without a route or from an area to itself) ----
int findAreaPathByCost(int startAreaId, int targetAreaId, int kind, std::list<int>& path) const;
int findAreaPathByAgilAmount(int startAreaId, int targetAreaId, int kind, std::list<int>& path) const;
/// Area id -> ids of the links that leave it and cost something, ascending link id.
const std::map<int, std::list<int>>& getAreaLinksByArea() const {
    return m_data.m_areaLinksByArea;
}

private:
int findAreaPath(int startAreaId, int targetAreaId, int kind, std::list<int>& path, bool byCost) const;
const std::map<int, const Slot*>& slotsByMask() const;

public:
