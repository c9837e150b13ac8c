// The dragons (kinds, ranks, substances, talents, settings), the mounts and the dragonform.

#include "devserver/content/WorldTables.h"

#include <iterator>
#include <utility>

#include "devserver/content/AreaObjectFacts.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/EnchantFacts.h"
#include "devserver/content/MountFacts.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/swf/ObjectMovies.h"

namespace qm::devcontent::tables {

/// The dragon settings: the summon condition fails, with its reason, for a character without a
/// dragon.
Amf dragonSettingsRecord(const Records& r) {
    // The description first: a one-record table starts with a member that is not an object.
    Amf settings = r.make("dragonSettings", {{"description", "Дракон сражается рядом с хозяином."},
                                             {"summonCond", std::string()},
                                             {"renamePrice", kDragonRenamePrice},
                                             {"groupId", kDragonGroupId},
                                             {"changePrice", kDragonChangePrice},
                                             {"minUserLevel", kDragonMinUserLevel},
                                             {"dragonTalentItemTplId", kDragonTalentItemTpl},
                                             {"upSkillItemId", kDragonMasteryItemTpl}});
    // Conditions are nested objects. "cond.err" takes the check as "arg.0" and the reason text as
    // "arg.1". The inner check is built first because it is moved into the outer one, so hasDragon
    // must not be read after that.
    Amf hasDragon = object();
    hasDragon["func"] = "cond.userHasDragon";
    Amf condition = object();
    condition["func"] = "cond.err";
    condition["arg.0"] = std::move(hasDragon);
    condition["arg.1"] = kNoDragonSummonText;
    // Replaces the empty string given to make() above, so the finished record carries an object
    // under "summonCond".
    settings["summonCond"] = std::move(condition);
    return settings;
}

namespace {

/// A dragon's bot template: the first bot movie on the location, the avatar and body of its
/// kind's template, and the members of its rank.
Amf dragonBot(const Records& r, int id, const char* title, int kindTplId, const Members& rank) {
    // The row's own id and the kind's id are separate parameters because a higher-rank template
    // borrows its kind's pictures. With id 91113 and kindTplId 7003 the avatar path is
    // images/dragons/7003.png and the body path is fighters/dragon_7003.tar.
    Members fields = {{"id", id},
                      {"title", std::string(title)},
                      {"kind", 0},
                      {"speed", 1.0},
                      {"areaSwf", botMoviePath(kBotMovies[0].name)},
                      {"areaSwfStyle", std::string(kBotMovies[0].style)},
                      {"avatar", dragonAvatarPath(kindTplId)},
                      {"fightSwfMobile", dragonBodyPath(kindTplId)}};
    // The rank's members go after the common ones. They should not repeat a name from the list
    // above, since the vector would then hold that name twice. The callers here pass level,
    // gender, groupId and dmgType at most.
    fields.insert(fields.end(), rank.begin(), rank.end());
    return r.make("botTpls", fields);
}

}  // namespace

// Writes the first-rank templates 7001 to 7006, then the higher-rank ones, then the ranks, items
// and talents that refer to each other by template id. The starting dragon's row has to be stored
// before the loop over the kinds, because that loop extends it and does not create it.
void buildDragons(Tables& t, const Records& r) {
    Amf& bots = t["botTpls"];
    // The starting dragon's template: its title names an unnamed dragon, its avatar is served.
    put(bots, kStartDragonBotTplId,
        dragonBot(r, kStartDragonBotTplId, kStartDragonTitle, kStartDragonBotTplId,
                  {{"level", kStartDragonLevel}, {"gender", 2}}));
    // The kinds of the dragon choice (the starting dragon is the first): their group, rank,
    // element and gender, avatar, body and skills.
    for (const DragonKindFacts& kind : kDragonKinds) {
        // The starting dragon already has its row from above. The other kinds get one here with no
        // rank members, which the merge below supplies.
        if (kind.botTplId != kStartDragonBotTplId)
            put(bots, kind.botTplId, dragonBot(r, kind.botTplId, kind.title, kind.botTplId, {}));
        // Looks the row up by its id as decimal text, "7002" for instance, and keeps a reference
        // so that the changes below land in the table itself.
        Amf& bot = bots[std::to_string(kind.botTplId)];
        const Amf facts = r.make("botTpls", {{"level", kStartDragonLevel},
                                             {"gender", kind.gender},
                                             {"groupId", kDragonGroupId},
                                             {"dmgType", kind.dmgType}});
        // For the starting dragon, level and gender are already in the row. The merged values
        // agree with them (level 1, gender 2), while groupId and dmgType are new to it.
        addMembers(bot, facts);
        // First-rank dragons share one set of skills whatever their element or gender: 14, 6 and a
        // "maxHp" of 120. Health is not part of kStartDragonSkills, so it is added separately,
        // here and again for the higher ranks.
        Amf skills = object();
        for (const DragonSkillFacts& skill : kStartDragonSkills) skills[skill.code] = static_cast<double>(skill.value);
        skills["maxHp"] = static_cast<double>(kStartDragonMaxHp);
        bot["skills"] = std::move(skills);
    }
    // The first rank's id equals its level, 1, and the higher ranks below use their levels 2 and 3
    // as ids, so the three records share one numbering. This rank costs an egg but no mastery or
    // essences.
    put(t["dragonRanks"], kDragonFirstRankId,
        r.make("dragonRanks", {{"id", kDragonFirstRankId},
                               {"level", kStartDragonLevel},
                               {"firstLevel", true},
                               {"itemTplId", kDragonEggItemTpl},
                               {"exp", 0},
                               {"essences", 0}}));
    put(t["itemTpls"], kDragonEggItemTpl,
        simpleItemTemplate(kDragonEggItemTpl, kEggKindId, kDragonEggTitle,
                           "Из него вылупится дракон по вашему выбору.",
                           {{"tradable", false}, {"weight", 0}, {"noWeight", true}, {"stacked", true}}));
    // The dragon's higher ranks: the kinds' templates at levels 2 and 3, the ranks with their rank
    // items, the elements' substances, the mastery scroll and the talent branches.
    for (int k = 0; k < static_cast<int>(std::size(kDragonKinds)); ++k)
        for (const DragonRankFacts& rank : kDragonHigherRanks) {
            const DragonKindFacts& kind = kDragonKinds[k];
            // The id comes from the kind's position in kDragonKinds, hence the index loop. Kind 2
            // at level 3 gives 91101 + (3 - 2) * 10 + 2 = 91113. Levels are ten ids apart, so an
            // eleventh kind would run into the next level's ids, and reordering the kinds would
            // renumber their templates.
            const int id = dragonTplAt(k, rank.level);
            Amf bot = dragonBot(r, id, kind.title, kind.botTplId,
                                {{"level", rank.level},
                                 {"gender", kind.gender},
                                 {"groupId", kDragonGroupId},
                                 {"dmgType", kind.dmgType}});
            // Skills are computed from the first-rank values, not from the previous rank's row.
            // With a step of 3 per rank, 14 becomes 17 at level 2 and 20 at level 3, and 6 becomes
            // 9 and then 12.
            Amf skills = object();
            for (const DragonSkillFacts& skill : kStartDragonSkills)
                skills[skill.code] = static_cast<double>(dragonSkillAt(skill.value, rank.level));
            // Health does not grow with rank: it stays 120 at levels 2 and 3.
            skills["maxHp"] = static_cast<double>(kStartDragonMaxHp);
            bot["skills"] = std::move(skills);
            put(bots, id, bot);
        }
    // Ranks do not depend on the kind, so they have a loop of their own. Level 2 asks for 100
    // mastery, 2 essences and item 91120; level 3 asks for 250, 3 and item 91121.
    for (const DragonRankFacts& rank : kDragonHigherRanks) {
        put(t["dragonRanks"], rank.level,
            r.make("dragonRanks", {{"id", rank.level},
                                   {"level", rank.level},
                                   {"firstLevel", false},
                                   {"itemTplId", rank.itemTplId},
                                   {"exp", rank.exp},
                                   {"essences", rank.essences}}));
        put(t["itemTpls"], rank.itemTplId,
            simpleItemTemplate(rank.itemTplId, kSealKindId, rank.itemTitle,
                               "Нужна, чтобы поднять дракона на новый ранг.",
                               {{"tradable", false}, {"weight", 0}, {"noWeight", true}, {"stacked", true}}));
    }
    for (const DragonSubstanceFacts& substance : kDragonSubstances)
        put(t["itemTpls"], substance.itemTplId,
            simpleItemTemplate(substance.itemTplId, kMaterialKindId, substance.title, "Сила стихии дракона.",
                               {{"tradable", false}, {"weight", 0}, {"noWeight", true}, {"stacked", true}}));
    // The settings' "upSkillItemId" names this template through the same constant, so the two have
    // to change together.
    put(t["itemTpls"], kDragonMasteryItemTpl,
        simpleItemTemplate(kDragonMasteryItemTpl, kScrollKindId, kDragonMasteryItemTitle,
                           "Единица мастерства дракона.",
                           {{"tradable", false}, {"weight", 0}, {"noWeight", true}, {"stacked", true}}));
    put(t["itemTpls"], kDragonTalentItemTpl,
        simpleItemTemplate(kDragonTalentItemTpl, kBadgeKindId, kDragonTalentItemTitle,
                           "Открывает таланты дракона.",
                           {{"tradable", false}, {"weight", 0}, {"noWeight", true}, {"stacked", true}}));
    for (const DragonTalentGroupFacts& group : kDragonTalentGroups)
        put(t["dragonTalentGroups"], group.id,
            r.make("dragonTalentGroups",
                   {{"title", group.title}, {"order", group.order}, {"dmgType", group.dmgType}}));
    for (const DragonTalentFacts& talent : kDragonTalents) {
        // The cost maps an item template id, written as text, to a number of units. Talent 91141
        // gets {"91126": 2, "91122": 2}. The two ids must differ, or the second assignment would
        // overwrite the first.
        Amf cost = object();
        cost[std::to_string(kDragonTalentItemTpl)] = talent.talentItems;
        cost[std::to_string(talent.substanceTpl)] = talent.substances;
        Amf record = r.make("dragonTalents", {{"groupId", talent.groupId},
                                              {"rank", talent.rank},
                                              {"itemTplId", talent.itemTplId}});
        record["cost"] = std::move(cost);
        // A minLevel of 0 leaves "cond" out of the record altogether, as for the first talent of
        // each branch.
        if (talent.minLevel > 0) {
            // "level >= N", failing with its reason.
            const Amf level = plain({{"func", "value.level"}});
            const Amf least = plain({{"func", "value.const"}, {"a.0", talent.minLevel}});
            Amf cond = object();
            cond["func"] = "cond.err";
            // Operand order matters: "a.0" is the character's level and "a.1" the threshold, so
            // swapping them would reverse the test. The comparison numbers its operands "a.N",
            // while the enclosing "cond.err" uses "arg.N".
            cond["arg.0"] = plain({{"func", "cond.ge"}, {"a.0", level}, {"a.1", least}});
            // The reason is built from the same minLevel as the test, so the number shown to the
            // player cannot drift from the one compared.
            cond["arg.1"] = "Нужен " + std::to_string(talent.minLevel) + " уровень персонажа";
            record["cond"] = std::move(cond);
        }
        put(t["dragonTalents"], talent.id, record);
        put(t["itemTpls"], talent.itemTplId,
            simpleItemTemplate(talent.itemTplId, kTalentKindId, talent.title, "Талант дракона.",
                               {{"tradable", false}, {"weight", 0}}));
    }
}

// The mounts (templates, saddle items, equipment slots) and the dragonform (settings, slots,
// the trends' cycle with their bodies, the worn armour).
void buildMountsAndDragonform(std::map<std::string, Amf>& t, const Records& r) {
    put(t["qualities"], 5, plain({{"id", 5}, {"title", "Легендарное"}, {"code", 5}, {"color", "#FF8C00"}, {"repRankColor", "#FF8C00"}}));
    // This table is keyed by the skill's code and not by its number. The third trend names the
    // same code as its "primaSkill".
    t["skills"]["Ловкость"] = plain({{"id", 3},
                                     {"code", "Ловкость"},
                                     {"title", "Ловкость"},
                                     {"groupId", kStrengthSkillGroup},
                                     {"visibility", true}});
    // The tables are a std::map, which keeps references to its elements valid when other keys are
    // inserted. This reference therefore survives the creation of further tables below.
    Amf& items = t["itemTpls"];
    for (const MountFact& mount : kMounts) {
        Amf skills = object();
        skills["Сила"] = mount.strength;
        skills["Защита"] = mount.defence;
        // The mount and its saddle item point at each other: "itemTplId" here, "mountId" in the
        // item below.
        put(t["mountTpls"], mount.id,
            plain({{"id", mount.id},
                   {"title", mount.title},
                   {"picture", mountPicturePath(mount.id)},
                   {"quality", mount.quality},
                   {"maleUISwfMobile", mountBodyPath(mount.id, true)},
                   {"femaleUISwfMobile", mountBodyPath(mount.id, false)},
                   {"skills", skills},
                   {"itemTplId", mount.saddleItemTplId},
                   {"description", mount.description}}));
        put(items, mount.saddleItemTplId,
            simpleItemTemplate(mount.saddleItemTplId, kHarnessKindId, std::string("Поводья: ") + mount.title,
                               "Призывает ездовое животное и седлает его на час.",
                               {{"mountId", mount.id}, {"usable", true}, {"weight", 1}}));
    }
    Amf& enums = t["enum"];
    // Starts the mask list afresh, dropping any earlier entries under this name but leaving the
    // other enums alone.
    enums["mountSlotMask"] = object();
    for (const MountSlotFact& slot : kMountSlots) {
        // The same mask goes into the enum under the slot's name and into the slot row as
        // "mountMask", so that both describe one slot. The row's ordinary "mask" is 0.
        enums["mountSlotMask"][slot.name] = slot.mask;
        put(t["slots"], slot.slotId,
            plain({{"id", slot.slotId}, {"mask", 0}, {"mountMask", slot.mask}, {"parts", 0}, {"title", slot.title}}));
    }
    {
        Amf skills = object();
        skills["Сила"] = kMountSaddleStrength;
        // The saddle's slot is picked by its position in kMountSlots, so reordering that array
        // would move the saddle to another slot.
        put(items, kMountSaddleItemTplId,
            simpleItemTemplate(kMountSaddleItemTplId, kHarnessKindId, "Седло странника",
                               "Седло для дальних дорог.",
                               {{"slotId", kMountSlots[1].slotId}, {"skills", skills}, {"weight", 1}}));
    }

    Amf slotMask = object();
    for (const DragonformSlotFact& slot : kDragonformSlots) {
        slotMask[slot.name] = slot.mask;
        put(t["slots"], slot.slotId,
            plain({{"id", slot.slotId},
                   {"mask", 0},
                   {"dragonFormMask", slot.mask},
                   {"parts", 0},
                   {"title", slot.title},
                   {"picture", dragonformSlotPicture(slot.name)}}));
    }
    // Written after the loop because it needs the complete name-to-mask object: armor 4, claw 1,
    // helm 2. The weapon mask, 1, is the claw slot's.
    t["dragonformSettings"] = r.make("dragonformSettings", {{"attr", std::string(kDragonformAttr)},
                                                             {"slotMask", slotMask},
                                                             {"weaponSlotMask", kDragonformWeaponSlotMask}});
    Amf& bots = t["botTpls"];
    for (const TrendFact& trend : kTrends) {
        Amf& row = t["trends"][std::to_string(trend.id)];
        // A trend row that already exists as an array keeps its members and is only extended.
        // Otherwise a basic row is created, with the id doubling as the code.
        if (!row.isArray()) row = plain({{"id", trend.id}, {"title", trend.title}, {"code", trend.id}});
        row["antiCode"] = trend.antiCode;
        row["primaSkill"] = trend.primaSkill;
        row["dragonformBotTplId"] = trend.dragonformBotTplId;
        row["dragonformWeaponBotTplId"] = trend.dragonformWeaponBotTplId;
        // The class selection's card: order, texts, logo, schools, preview and the class offer.
        for (const ClassFacts& facts : kClasses) {
            // Classes are matched by trend id, not by position. A trend without a class gets none
            // of the card's members, and if two classes named the same trend, the later one would
            // win.
            if (facts.trendId != trend.id) continue;
            row["order"] = facts.order;
            row["shortClassDescription"] = facts.shortDescription;
            row["classDescription"] = facts.description;
            row["classLogo"] = classLogoPath(facts.trendId);
            row["spellDmgType"] = facts.mainSchool;
            Amf secondary = object();
            if (facts.secondarySchool != 0) secondary["0"] = facts.secondarySchool;
            row["secondarySpellDmgTypes"] = secondary;
            Amf equipment = object();
            // The counter advances only for non-zero templates, which keeps the keys consecutive:
            // {5, 0, 8} becomes {"0": 5, "1": 8}.
            int n = 0;
            for (int tpl : facts.equipment)
                if (tpl != 0) equipment[std::to_string(n++)] = tpl;
            row["equipment"] = equipment;
            row["itemId"] = facts.offerId;
        }
        // Creates the two templates whose ids were just written to the trend's row. They differ in
        // id and body file: trend 1 uses bodies/dragonform/7101.tar and 7102.tar.
        for (int bot : {trend.dragonformBotTplId, trend.dragonformWeaponBotTplId})
            put(bots, bot,
                r.make("botTpls", {{"id", bot},
                                   {"title", std::string("Нефилим: ") + trend.title},
                                   {"level", 1},
                                   {"gender", 1},
                                   {"kind", 0},
                                   {"speed", 1.0},
                                   {"areaSwf", botMoviePath(kBotMovies[0].name)},
                                   {"areaSwfStyle", std::string(kBotMovies[0].style)},
                                   {"fightSwfMobile", dragonformBodyPath(bot)}}));
    }
    {
        Amf skills = object();
        skills["Защита"] = 4.0;
        // The slot is the first entry of kDragonformSlots, the armor row 9401, so that entry has
        // to stay first. The armour's trend, 2, is the "antiCode" of trend 1.
        put(items, kDragonformArmorTplId,
            simpleItemTemplate(kDragonformArmorTplId, 2, "Чешуя нефилима", "Броня, что носит нефилим.",
                               {{"slotId", kDragonformSlots[0].slotId},
                                {"trend", kDragonformArmorTrend},
                                {"skills", skills},
                                {"weight", 1}}));
    }
}

}  // namespace qm::devcontent::tables
