// The character: quests and tasks, levels, ranks and titles, money, looks and skills.

#include "devserver/content/WorldTables.h"

#include <iterator>
#include <utility>

#include "devserver/content/AchievementFacts.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/EnchantFacts.h"
#include "devserver/content/GiftFacts.h"
#include "devserver/content/LevelFacts.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/WorldFacts.h"

namespace qm::devcontent::tables {

// Fills the quest tables, ten level records and everything the window of level kRiseLevel refers
// to. The listed quests go into every world, and a large one gets generated quests on top, up to
// questCount. buildRanksAndMoney writes its kill price into the same level records, so both
// methods have to agree on the level number as the key.
void buildQuestsAndLevels(Tables& t, const Records& r, const WorldSize& w) {
    const int areaCount = w.areaCount;
    const int questCount = w.questCount;
    const bool large = w.large;
    for (const TaskTypeFacts& type : kTaskTypes)
        put(t["taskTypes"], type.id,
            plain({{"id", type.id},
                   {"title", type.title},
                   {"color", type.color},
                   {"iconMobile", taskTypeIconPath(type.id)},
                   {"emptyText", type.emptyText},
                   {"infoUrl", type.infoUrl}}));
    // Each quest gives one task and its goals. All goals of all quests share one table keyed by
    // the goal's id, so a goal id has to be unique over the whole quest list, not just within its
    // quest. The way back from a goal to its quest is its taskId member.
    for (const QuestFacts& quest : kQuests) {
        // The two award texts are each written twice, once as awards and once as impact
        // description, so a change in the quest facts reaches both places.
        put(t["tasks"], quest.taskId,
            r.make("tasks", {{"id", quest.taskId},
                             {"title", quest.title},
                             {"type", quest.type},
                             {"level", quest.level},
                             {"npc", quest.npcId},
                             {"description", quest.description},
                             {"finishText", quest.finishText},
                             {"awards", quest.awards},
                             {"additionalAwards", quest.additionalAwards},
                             {"impactDescription", quest.awards},
                             {"additionalImpactDescription", quest.additionalAwards},
                             {"clan", false},
                             {"optionalAward", quest.optionalAward},
                             {"cancelable", quest.cancelable},
                             {"period", quest.repeatSeconds},
                             {"autoOpenNew", quest.autoOpenNew},
                             {"autoOpenFinished", quest.autoOpenFinished}}));
        for (const QuestGoalFacts& goal : quest.goals) {
            // The title follows from the goal's kind alone, while a description from the facts
            // wins over the stock text. The description, hint and highlight texts are tested by
            // their first character, so "none" has to be an empty string and not a null pointer. A
            // goal with count 2 and a hint gets goalCounterHint 2; the same goal with an empty
            // hint gets 0.
            put(t["taskGoals"], goal.id,
                r.make("taskGoals", {{"id", goal.id},
                                     {"order", goal.order},
                                     {"taskId", quest.taskId},
                                     {"areaId", goal.areaId},
                                     {"title", goal.kind == QuestGoalKind::TalkToNpc   ? "Поговорить"
                                               : goal.kind == QuestGoalKind::BuyItemOfKind ? "Купить припасы"
                                                                                        : "Дойти до места"},
                                     {"description", *goal.description != '\0'                 ? goal.description
                                                     : goal.kind == QuestGoalKind::TalkToNpc ? "Поговорить"
                                                                                             : "Дойти до места"},
                                     // Progress is shown only for a counted thing ("Куплено: 1/2").
                                     {"goalCounterHint", *goal.goalHint != '\0' ? goal.count : 0},
                                     {"goalHint", goal.goalHint},
                                     {"optional", goal.optional},
                                     {"price", goal.price},
                                     {"moneyType", goal.moneyType},
                                     {"notAvailableMobile", goal.notAvailableMobile},
                                     {"additionalParams", goal.additionalParams},
                                     {"noTeleport", goal.noTeleport}}));
            // A talk goal's highlight depends on the size of the world, so it is worked out here:
            // with 10 areas and target 3 the number passed on is 23. Highlights listed in the
            // facts are used for the other kinds only. Making a one-field record and taking the
            // field out again gives the value the form the record maker uses, without touching the
            // goal's other members.
            if (goal.kind == QuestGoalKind::TalkToNpc)
                t["taskGoals"][std::to_string(goal.id)]["hilights"] =
                    r.make("taskGoals", {{"hilights", questGoalHilights(2 * areaCount + goal.target)}})
                        .get("hilights");
            else if (*goal.hilights != '\0')
                t["taskGoals"][std::to_string(goal.id)]["hilights"] =
                    r.make("taskGoals", {{"hilights", goal.hilights}}).get("hilights");
        }
    }
    // The large world's generated extra tasks, each with one goal.
    for (int id = static_cast<int>(kQuests.size()) + 1; large && id <= questCount; ++id) {
        // Numbering goes on from the count of listed quests, not from their highest id: with 5
        // listed quests and a questCount of 8, tasks 6, 7 and 8 are added. Listed task ids
        // therefore need to stay within 1 to the size of the list, or they would share a key with
        // a generated task.
        put(t["tasks"], id,
            r.make("tasks", {{"id", id},
                             {"title", "Дорога на север " + std::to_string(id)},
                             {"type", 1},
                             {"level", 1},
                             {"npc", 1},
                             {"description", "Поговори со старейшиной."}}));
        // The goal takes its task's id, so ids of listed goals must keep clear of this range too.
        // Areas are handed out in turn, starting at 1: with 4 areas, task 6 leads to area 2, task
        // 8 to area 4 and task 9 to area 1 again. The remainder needs an areaCount above zero.
        put(t["taskGoals"], id,
            r.make("taskGoals", {{"id", id},
                                 {"order", 1},
                                 {"taskId", id},
                                 {"areaId", (id - 1) % areaCount + 1},
                                 {"title", "Дойти до места"}}));
    }

    // The norms are 1 at every level: a text's norm factor (the battle-master awards' experience
    // and valour) reads as the amount the double pays.
    for (int level = 1; level <= 10; ++level)
        put(t["levels"], level,
            r.make("levels", {{"id", level},
                              {"level", level},
                              {"exp", levelExperience(level)},
                              {"title", "Уровень " + std::to_string(level)},
                              {"expNorm", kLevelNorm},
                              {"honorNorm", kLevelNorm},
                              {"honor2Norm", kLevelNorm}}));
    // The level the double's --level_up_exp rise reaches: its money award and help link.
    t["levels"][std::to_string(kRiseLevel)]["money"] = kRiseLevelMoney;
    // kRiseLevel has to be one of the ten levels made above. For another number these members
    // would land in a record that has no experience, title or norms.
    t["levels"][std::to_string(kRiseLevel)]["link"] = "levels/" + std::to_string(kRiseLevel);
    {
        // Level 2's window: its NPCs, the items it makes available and its information rows.
        Amf& rise = t["levels"][std::to_string(kRiseLevel)];
        // The reference points into the table itself, so these assignments change the stored level
        // record and nothing has to be put back.
        rise["sadarNpc"] = kLevelupSadarNpcId;
        rise["valorNpc"] = kLevelupValorNpcId;
        // The items form a set: the key is the item template's id and the value is just 1, so an
        // id listed twice counts once. The title's items in buildRanksAndMoney are written in the
        // same form.
        Amf items = object();
        for (const LevelupItemFact& item : kLevelupItems) items[std::to_string(item.id)] = 1;
        rise["items"] = std::move(items);
        // Subtype and group are chosen by asking only whether the kind is the weapon kind. A third
        // entry here would be filed as armour, with subtype 2 and the armour group, unless those
        // choices are extended as well.
        const std::pair<int, const char*> kinds[] = {{kLevelupWeaponKindId, "Оружие ополчения"},
                                                     {kLevelupArmourKindId, "Доспехи ополчения"}};
        for (const auto& [kindId, title] : kinds)
            put(t["itemKinds"], kindId,
                r.make("itemKinds", {{"id", kindId},
                                     {"title", title},
                                     {"subtypeId", kindId == kLevelupWeaponKindId ? 1 : 2},
                                     {"categoryId", 1},
                                     {"groupId", kindId == kLevelupWeaponKindId ? kLevelupWeaponGroupId
                                                                                : kLevelupArmourGroupId}}));
        // These are the templates behind the ids in the level's item set, built from the same list
        // so that no id there lacks its template. Each item's kindId should be one of the two
        // kinds put above, since the kind leads on to the item group.
        for (const LevelupItemFact& item : kLevelupItems)
            put(t["itemTpls"], item.id,
                simpleItemTemplate(item.id, item.kindId, item.title, "Снаряжение второго уровня.",
                                   {{"quality", 1}, {"level", kRiseLevel}, {"price", 100}, {"weight", 1}}));
        // buildSkills puts the groups of kItemGroups into this same table, so the two level-up
        // group ids must differ from the ids in that list.
        put(t["itemGroups"], kLevelupWeaponGroupId,
            r.make("itemGroups", {{"id", kLevelupWeaponGroupId}, {"title", "Оружие"}, {"order", 1}}));
        put(t["itemGroups"], kLevelupArmourGroupId,
            r.make("itemGroups", {{"id", kLevelupArmourGroupId}, {"title", "Защита"}, {"order", 2}}));
        // Every information row shows the icon of reputation 1, so the rows need no pictures of
        // their own.
        for (const LevelInfoFact& info : kLevelInfos)
            put(t["levelsInfo"], info.id,
                r.make("levelsInfo", {{"id", info.id},
                                      {"level", info.level},
                                      {"icon", reputationIconPath(1)},
                                      {"text", info.text},
                                      {"link", info.link},
                                      {"order", info.order}}));
    }
}

// Fills the ranks, hero titles, factions and money, and adds to level records that
// buildQuestsAndLevels makes. A level priced here but not made there would hold nothing but its
// price. The faction records made here get one more member, the empire title, from buildSkills.
void buildRanksAndMoney(Tables& t, const Records& r) {

    // The lone monsters' levels: the price of killing one at once.
    for (int level = 1; level <= kInstantKillPriceLevels; ++level)
        t["levels"][std::to_string(level)]["instantKillPrice"] = kInstantKillPrice;
    const char* const rankTitles[] = {"Новобранец", "Воин", "Ветеран"};
    // The loop bound, the three titles and the honour steps belong together: the ranks stand at 0,
    // 500 and 1000 honour. A fourth rank needs a fourth title as well as a higher bound.
    for (int id = 1; id <= 3; ++id) {
        // There may be fewer pictures than ranks. A rank past the end of the picture list gets an
        // empty path instead of a read beyond the array; the cast keeps the comparison between
        // signed numbers.
        const std::string icon =
            id <= static_cast<int>(std::size(kRankPictures)) ? kRankPictures[id - 1].path : "";
        put(t["ranks"], id,
            r.make("ranks", {{"id", id},
                             {"rank", id},
                             {"honor", (id - 1) * 500},
                             {"title", rankTitles[id - 1]},
                             {"bigIcon", icon}}));
    }
    const char* const heroTitles[] = {"Смельчак", "Герой", "Легенда"};
    // The hero titles stand at 0, 300 and 600 honour. Unlike the ranks, they have no fallback for
    // a picture, so kTitlePictures has to hold at least three entries.
    for (int id = 1; id <= 3; ++id)
        put(t["ranks2"], id,
            r.make("ranks2", {{"id", id},
                              {"rank", id},
                              {"honor", (id - 1) * 300},
                              {"title", heroTitles[id - 1]},
                              {"bigIcon", kTitlePictures[id - 1].path}}));
    {
        // The rise's popups: rank 2's page and no items, title 2's items, quality 4's colour.
        Amf& rank = t["ranks"][std::to_string(kRiseRank)];
        // An empty object is stored on purpose: the member is present and lists nothing, which
        // differs from a rank without the member. kRiseRank and kRiseTitleId both have to lie
        // within 1 to 3, the records made above.
        rank["items"] = object();
        rank["infoUrl"] = kRiseRankInfoUrl;
        Amf titleItems = object();
        for (int item : kRiseTitleItems) titleItems[std::to_string(item)] = 1;
        t["ranks2"][std::to_string(kRiseTitleId)]["items"] = std::move(titleItems);
        // The quality's id serves as its code too, and one colour fills both colour members, so
        // the quality and the reputation rank colour change together.
        put(t["qualities"], kEpicQualityId,
            plain({{"id", kEpicQualityId}, {"title", "Эпическое"}, {"code", kEpicQualityId},
                   {"color", kEpicQualityColour}, {"repRankColor", kEpicQualityColour}}));
    }
    // The faction's number is one more than its index in the fact arrays: kind 1 reads entry 0 of
    // the codes and NPCs, kind 2 reads entry 1. Reordering one of those arrays alone would give a
    // faction the other's code or NPC. Both factions start in the same area.
    put(t["kinds"], 1,
        r.make("kinds", {{"title", "Садар"},
                         {"code", kFactionCodes[0]},
                         {"startArea", kStartAreaId},
                         {"npcId", kFactionNpcs[0].npcId}}));
    put(t["kinds"], 2,
        r.make("kinds", {{"title", "Валор"},
                         {"code", kFactionCodes[1]},
                         {"startArea", kStartAreaId},
                         {"npcId", kFactionNpcs[1].npcId}}));
    put(t["moneyTypes"], 1, r.make("moneyTypes", {{"id", 1}, {"title", "Серебро"}, {"code", 1}}));
    put(t["moneyTypes"], 2, r.make("moneyTypes", {{"id", 2}, {"title", "Кристаллы"}, {"code", 2}}));
    // The currencies use the same codes, 1 and 2, as the money types above, so a new kind of money
    // needs a record in both tables. The format takes the amount as a whole number.
    put(t["currencies"], 1, r.make("currencies", {{"code", 1}, {"format", "%d"}}));
    put(t["currencies"], 2, r.make("currencies", {{"code", 2}, {"format", "%d"}}));
}

// Fills the look groups, the looks and the skin tints, and sets two prices in the shared settings.
// It takes no world size, so the looks are the same in a small and a large world.
void buildLooks(Tables& t, const Records& r) {

    // Looks: the hair group is painted with the hair colour, the helmets are plain; every look's
    // archive and picture are served from the content folder. The start looks (every gender,
    // free) come first, then the dress room's looks of each gender.
    put(t["lookGroups"], kHairLookGroupId,
        r.make("lookGroups", {{"id", kHairLookGroupId},
                              {"title", "Причёска"},
                              {"order", 1},
                              {"layer", 1},
                              {"painted", true},
                              {"tinted", false},
                              {"pictureMobile", std::string(kHairGroupPicture)}}));
    put(t["lookGroups"], kHelmetLookGroupId,
        r.make("lookGroups", {{"id", kHelmetLookGroupId},
                              {"title", "Шлем"},
                              {"order", 2},
                              {"layer", 2},
                              {"painted", false},
                              {"tinted", false},
                              {"pictureMobile", std::string(kHelmetGroupPicture)}}));
    // Start looks are numbered by their place in the list: the first gets order 1, the second 2.
    // Moving an entry in kStartLooks therefore changes its order, while the looks for sale bring
    // their own order from the facts and do not continue this count.
    int lookOrder = 0;
    for (const LookFacts& look : kStartLooks)
        put(t["looks"], look.id,
            r.make("looks", {{"id", look.id},
                             {"title", look.title},
                             {"picture", lookPicturePath(look.id)},
                             {"swfMobile", look.archive},
                             {"lookGroupId", look.groupId},
                             {"gender", 0},
                             {"cost", 0},
                             {"moneyType", kLookGameMoney},
                             {"skin", false},
                             {"order", ++lookOrder}}));
    // Looks for sale go into the same table as the start looks, so their ids must not repeat a
    // start look's id. The picture path is derived from the id, which means a new id also needs a
    // picture under that id.
    for (const SaleLookFacts& sale : kSaleLooks)
        put(t["looks"], sale.look.id,
            r.make("looks", {{"id", sale.look.id},
                             {"title", sale.look.title},
                             {"picture", lookPicturePath(sale.look.id)},
                             {"swfMobile", sale.look.archive},
                             {"lookGroupId", sale.look.groupId},
                             {"gender", sale.gender},
                             {"cost", sale.cost},
                             {"moneyType", sale.moneyType},
                             {"skin", false},
                             {"order", sale.order}}));
    // Only the one member is assigned, because the settings record is shared: buildSkills writes
    // there as well, and assigning a whole record would drop what others had set. The detour
    // through a made record gives the price the form the settings field has.
    t["settings"]["hairColorPrice"] =
        r.make("settings", {{"hairColorPrice", kHairColorPrice}}).get("hairColorPrice");
    t["settings"]["skinTintPrice"] = r.make("settings", {{"skinTintPrice", kSkinTintPrice}}).get("skinTintPrice");
    // The count is raised before use, so the tints are ordered from 1 in list order. The default
    // mark goes to the tint whose id is kStartSkinTintId; if the list lacked that id, no tint
    // would be the default.
    double tintOrder = 0;
    for (const SkinTintFacts& tint : kSkinTints)
        put(t["skinTints"], tint.id,
            r.make("skinTints", {{"id", tint.id},
                                 {"color", tint.color},
                                 {"order", ++tintOrder},
                                 {"defaultColor", tint.id == kStartSkinTintId}}));
}

// Fills the skills, gifts, reputations and achievements. Only the large flag of the world size
// matters here, and it adds generated achievements at the end. The empire titles are written into
// the faction records of buildRanksAndMoney, and settings are shared with buildLooks. A
// reputation's attr may be null and is then written as an empty text.
void buildSkills(Tables& t, const Records& r, const WorldSize& w) {
    const bool large = w.large;
    // The skills the templates carry, in two titled groups: strength shown as a spread, defence
    // as a percentage (the values are whole percents: a display factor of 1); the dragon's characteristics are the defence group. The healer's kit is a
    // kind no template has. The starting gift's template and type.
    {
        put(t["skillGroups"], kStrengthSkillGroup, plain({{"id", kStrengthSkillGroup}, {"title", "Атака"}}));
        put(t["skillGroups"], kDefenceSkillGroup, plain({{"id", kDefenceSkillGroup}, {"title", "Защита"}}));
        // Skills are keyed by their code, not by their number, which is only a member. The key and
        // the code member have to stay the same text.
        t["skills"]["Сила"] = plain({{"id", 1},
                                     {"code", "Сила"},
                                     {"title", "Сила"},
                                     {"groupId", kStrengthSkillGroup},
                                     {"visibility", true},
                                     {"showRange", 0.2}});
        t["skills"]["Защита"] = plain({{"id", 2},
                                       {"code", "Защита"},
                                       {"title", "Защита"},
                                       {"groupId", kDefenceSkillGroup},
                                       {"visibility", true},
                                       {"percent", true},
                                       {"showK", 1.0}});
        put(t["skillGroups"], kStatSkillGroup, plain({{"id", kStatSkillGroup}, {"title", kStatSkillGroupTitle}}));
        // The count is raised before use, so the first characteristic gets id 101, clear of skills
        // 1 and 2. The ids follow the order of kStatAttrs: an entry inserted in the middle shifts
        // the ids of those after it, though their keys, the codes, stay.
        int statSkillId = 100;
        for (const StatAttrFacts& stat : kStatAttrs)
            t["skills"][stat.code] = plain({{"id", ++statSkillId},
                                           {"code", stat.code},
                                           {"title", stat.title},
                                           {"groupId", kStatSkillGroup},
                                           {"visibility", true}});
        // A list is written as an object keyed by position, here from "0". A second group would go
        // under "1".
        Amf dragonGroups = object();
        dragonGroups["0"] = kDefenceSkillGroup;
        const Amf skillSettings =
            r.make("settings", {{"dragonCharGroup", dragonGroups}, {"healerItemKindId", kHealerItemKindId}});
        // The new members are added to the settings, not assigned over them, since buildLooks
        // keeps its prices in the same record.
        addMembers(t["settings"], skillSettings);
        for (const GiftTypeFact& type : kGiftTypes)
            put(t["giftTypes"], type.id,
                r.make("giftTypes", {{"id", type.id},
                                     {"title", type.title},
                                     {"order", type.order},
                                     {"picture", giftTypePicturePath(type.id)},
                                     {"emptyText", type.emptyText},
                                     {"hideInStore", type.hideInStore},
                                     {"clan", type.clan}}));
        // A gift's giftType refers to an id from the gift types above, so a new type has to be
        // added there before a gift can name it.
        for (const GiftTplFact& gift : kGiftTpls)
            put(t["giftTpls"], gift.id,
                r.make("giftTpls", {{"id", gift.id},
                                    {"title", gift.title},
                                    {"giftType", gift.giftType},
                                    {"forClan", gift.forClan},
                                    {"denyAnonym", gift.denyAnonym},
                                    {"validity", gift.validity},
                                    {"description", gift.description},
                                    {"picture", giftPicturePath(gift.id)},
                                    {"quality", gift.quality},
                                    {"price", gift.price},
                                    {"moneyType", gift.moneyType},
                                    {"personal", gift.personal},
                                    {"denyDrop", gift.denyDrop},
                                    {"stacked", gift.stacked}}));
        // Reputations with their ranks and medals, the achievements, the factions' empire titles.
        for (const ReputationFact& rep : kReputations)
            put(t["reputations"], rep.id,
                r.make("reputations", {{"id", rep.id},
                                       {"title", rep.title},
                                       {"order", rep.order},
                                       {"notRep", rep.notRep},
                                       {"isClanReputation", rep.isClanReputation},
                                       {"attr", std::string(rep.attr ? rep.attr : "")},
                                       {"icon", reputationIconPath(rep.id)},
                                       {"infoUrl", reputationInfoUrl(rep.id)},
                                       {"description", reputationDescription(rep)}}));
        Amf help = object();
        help["title"] = "Репутации";
        help["code"] = kReputationsHelpTopic;
        help["description"] = "Репутации растут за дела, которые ценят гильдии. Раскройте репутацию, чтобы увидеть её ранги и награды.";
        help["relativeX"] = 0.5;
        help["relativeY"] = 0.5;
        // The same constant is the key and the code member, so the topic can be found by either.
        // The record is moved into the table, and help must not be read after this.
        t["clientTutorials"][kReputationsHelpTopic] = std::move(help);
        for (const ItemGroupFact& group : kItemGroups)
            put(t["itemGroups"], group.id,
                r.make("itemGroups", {{"id", group.id}, {"title", group.title}, {"order", group.order}}));
        // "reputationRanks" is read by its own reader (no field list): written member by member.
        for (const ReputationRankFact& rank : kReputationRanks) {
            Amf record = object();
            record["id"] = rank.id;
            record["title"] = rank.title;
            record["attrValue"] = rank.attrValue;
            record["medal"] = medalPicturePath(rank.id);
            record["medalTitle"] = rank.medalTitle;
            record["medalDescription"] = rank.medalDescription;
            record["quality"] = rank.quality;
            record["reputationId"] = rank.reputationId;
            // The reward items: position -> item template.
            Amf items = object();
            // Zero marks an unused place and is skipped, but the others keep their position,
            // counted from 1: rewards 501, 0, 503 become "1": 501 and "3": 503. Gaps are not
            // closed up.
            for (std::size_t i = 0; i < std::size(rank.rewardItems); ++i)
                if (rank.rewardItems[i] != 0) items[std::to_string(i + 1)] = rank.rewardItems[i];
            // One rank lists a mark (its group has no record) and an empty id.
            if (rank.id == kOddRewardsRankId) {
                // These two lines replace whatever the loop stored at positions 1 and 2 for this
                // rank; later positions stay. The zero is written directly because the loop would
                // have left it out. Both must come before items is put into the record.
                items["1"] = kMarkItemTpl;
                items["2"] = 0;
            }
            record["items"] = items;
            put(t["reputationRanks"], rank.id, record);
        }
        // Three sources fill the achievements table: this list, the earned ones below and the
        // generated ones of the large world. Their ids have to be distinct across all three. Here
        // the subgroup is looked up from the id, while the earned achievements carry theirs in the
        // facts.
        for (const AchievementFact& achievement : kAchievements)
            put(t["achievements"], achievement.id,
                r.make("achievements", {{"id", achievement.id},
                                        {"title", achievement.title},
                                        {"picture", achievementPicturePath(achievement.id)},
                                        {"description", achievement.description},
                                        {"order", achievement.order},
                                        {"admin", achievement.admin},
                                        {"subGroupId", achievementSubGroupOf(achievement.id)}}));
        // The achievement groups, their subgroups and the achievements the double gives.
        for (const AchievementGroupFact& group : kAchievementGroups)
            put(t["achievementsGroups"], group.id,
                r.make("achievementsGroups", {{"id", group.id},
                                              {"title", group.title},
                                              {"picture", achievementGroupPicturePath(group.id)},
                                              {"description", ""},
                                              {"order", group.order},
                                              {"admin", group.admin}}));
        // The subgroup's groupId is its only tie to a group, so it has to be an id from
        // kAchievementGroups.
        for (const AchievementSubGroupFact& sub : kAchievementSubGroups)
            put(t["achievementsSubGroups"], sub.id,
                r.make("achievementsSubGroups", {{"id", sub.id},
                                                 {"title", sub.title},
                                                 {"picture", ""},
                                                 {"description", ""},
                                                 {"groupId", sub.groupId},
                                                 {"order", sub.order},
                                                 {"admin", sub.admin},
                                                 {"fake", sub.fake}}));
        // A condition that yields the constant 0 and so is never met. Both kinds of withheld
        // achievement below share it.
        const Amf never = plain({{"func", "value.const"}, {"a.0", 0}});
        for (const EarnedAchievementFact& a : kEarnedAchievements) {
            // Unlike the rank rewards, these entries are keyed by their own id, not by position:
            // task ids 3, 0, 7 become "3": 3 and "7": 7. Zero marks an unused place, and an
            // achievement without tasks keeps an empty object.
            Amf tasks = object();
            for (int task : a.tasksIds)
                if (task != 0) tasks[std::to_string(task)] = task;
            Amf subs = object();
            if (a.subAchievementId != 0) subs[std::to_string(a.subAchievementId)] = a.subAchievementId;
            // The fields are gathered in a list first, because the two conditions are appended
            // only for some achievements.
            Members fields{{"id", a.id},
                           {"title", a.title},
                           {"picture", achievementPicturePath(a.id)},
                           {"description", a.description},
                           {"progressAttr", a.progressAttr},
                           {"targetValue", a.targetValue},
                           {"impactDescription", a.impactDescription},
                           {"subGroupId", a.subGroupId},
                           {"order", a.order},
                           {"subAchievementsIds", subs},
                           {"tasksIds", tasks},
                           {"chained", a.chained},
                           {"score", a.score},
                           {"admin", false},
                           {"prevAchievement", a.prevAchievement}};
            // The two flags are independent, so an achievement can get either condition, both or
            // none. Without a flag the condition is not passed on at all, so no always-true
            // condition has to be written.
            if (a.hiddenByCondVisible) fields.push_back({"condVisible", never});
            if (a.keptOutByCondAvailable) fields.push_back({"condAvailable", never});
            put(t["achievements"], a.id, r.make("achievements", fields));
        }
        // The large world's generated achievements, spread over the subgroups.
        for (int k = 0; large && k < kLargeWorldAchievementCount; ++k) {
            const int id = kLargeWorldAchievementFirstId + k;
            // Achievements go to the first four subgroups in turn: k = 0 to 3 use entries 0 to 3
            // and k = 5 uses entry 1. The list needs at least four entries, and a fifth would get
            // none of these unless the 4 is changed.
            const AchievementSubGroupFact& sub = kAchievementSubGroups[k % 4];
            // All of them borrow the picture of one listed achievement, so the number generated
            // can grow without new pictures. Scores run from 1 to 10 and start over: k = 9 gives
            // 10 and k = 10 gives 1.
            put(t["achievements"], id,
                r.make("achievements", {{"id", id},
                                        {"title", "Подвиг " + std::to_string(k + 1)},
                                        {"picture", achievementPicturePath(kRoadAchievementId)},
                                        {"description", "Совершите подвиг номер " + std::to_string(k + 1) + "."},
                                        {"subGroupId", sub.id},
                                        {"order", k},
                                        {"score", 1 + k % 10}}));
        }
        // Kind 1 takes entry 0 of the titles and kind 2 entry 1, the same numbering as the faction
        // codes. Only this member is set, so the rest of the faction record is left as it was.
        for (int kind = 1; kind <= 2; ++kind) t["kinds"][std::to_string(kind)]["empireTitle"] = kEmpireTitles[kind - 1];
    }
}

}  // namespace qm::devcontent::tables
