// The bots and the fights: bot templates, spells and the spell book, the fight's constants and
// screens, the classes, and the battle queues.

#include "devserver/content/WorldTables.h"

#include <iterator>
#include <utility>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/AreaObjectFacts.h"
#include "devserver/content/DockFacts.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/EnchantFacts.h"
#include "devserver/content/FighterBodies.h"
#include "devserver/content/HealFacts.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/content/QueueFacts.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/swf/ObjectMovies.h"

namespace qm::devcontent::tables {

/// The fight's named constants, from the fight facts.
void buildFightTables(std::map<std::string, Amf>& t) {
    // The reference points into a std::map, whose elements stay in place when other tables are
    // added, so it holds for the whole loop.
    Amf& consts = t["fightConst"];
    for (const FightConstFact& fact : kFightConsts) {
        Amf& group = consts[fact.group];
        // A group becomes an object only when it is first met. Later facts of the same group then
        // join the earlier ones, so the rows of one group need not stand together in kFightConsts.
        // If a group and key occur twice, the later value stays.
        if (!group.isArray()) group = object();
        group[fact.key] = fact.value;
    }
}

// Builds the bot templates and their placements. The numbered templates come first, then the pack
// and the Тролль write theirs under ids of their own. The loop tests for these ids because the
// numbered range can include them. areaCount must be at least 2, since the placement below takes a
// remainder by areaCount - 1.
void buildBots(Tables& t, const Records& r, const WorldSize& w) {
    const int areaCount = w.areaCount;
    const int botCount = w.botCount;
    Amf& bots = t["botTpls"];
    Amf& areaBots = t["areaBots"];
    for (int id = 1; id <= botCount; ++id) {
        const std::string title = botTplTitle(id);
        // The index is not checked here, so botTplMovie must give a valid position in kBotMovies
        // for every id up to botCount.
        const BotMovieFacts& movie = kBotMovies[botTplMovie(id)];
        Amf bot = r.make("botTpls", {{"id", id},
                                     {"title", title},
                                     {"level", botTplLevel(id)},
                                     {"gender", 1},
                                     {"kind", 0},
                                     {"speed", 1.0},
                                     {"areaSwf", botMoviePath(movie.name)},
                                     {"areaSwfStyle", std::string(movie.style)}});
        if (id == kFastAnimBotTpl) bot["animSpeed"] = kFastAnimSpeed;
        if (roams(id)) {
            // A monster that roams a location: a person is a skeleton with the default body, a
            // beast its own body; each tinted.
            const std::string fightBody = movie.figure == FigureKind::Person ? "" : beastBodyPath(movie.name);
            // The fight body is made as a separate record and merged afterwards, so a template
            // that doesn't roam carries none of these fields. The tint goes round three entries by
            // id: ids 1, 2 and 3 take entries 0, 1 and 2, and id 4 takes entry 0 again.
            const Amf body = r.make("botTpls", {{"fightSwfMobile", fightBody},
                                                {"fightPreloader", "male"},
                                                {"tint", kLoneMonsterTints[(id - 1) % 3]},
                                                {"fightSwfScale", 1.0},
                                                {"noDefaultBody", false}});
            // Copies member by member instead of assigning the record, which would lose the id,
            // title and movie already set on the bot. A name present in both takes the body's
            // value.
            for (auto it = body.membersBegin(); it != body.membersEnd(); ++it) bot[it->first] = it->second;
            // Its health, and the one monster of the location that may be killed at once.
            if (!packMember(id) && id != kTrollBotTplId) {
                // This fixed health is for the lone monsters only. Pack members and the Тролль are
                // left without a skills member here.
                Amf skills = object();
                skills["maxHp"] = kLoneMonsterMaxHp;
                bot["skills"] = std::move(skills);
            }
            // This test sits inside the roaming branch, so the flag and the avatar take effect
            // only if roams() also holds for this template.
            if (id == kInstantKillBotTpl) {
                bot["instantKill"] = true;
                bot["avatar"] = std::string(kInstantKillBotAvatar);
            }
        }
        // The template is stored after all the optional members are set. A member added to bot
        // below this line would not be certain to reach the table.
        put(bots, id, bot);
        // Each template gets one placement with the same id as the template. Locations are dealt
        // out in turn from 2 to areaCount, so location 1 gets none: with areaCount 10, id 1 goes
        // to location 2, id 9 to location 10, and id 10 to location 2 again.
        put(areaBots, id,
            r.make("areaBots", {{"id", id},
                                {"areaId", (id - 1) % (areaCount - 1) + 2},
                                {"botTplId", id},
                                {"cloneCnt", 2},
                                {"zone", ""}}));
    }

    // The pack's templates: bot movies of their own and tinted bodies as the lone monsters have
    // (the beasts' of their own shape).
    static_assert(kPackBotMovieFirst + std::size(kPackMembers) <= std::size(kBotMovies), "a movie per member");
    // Here the tint follows the member's position in kPackMembers, not its template id, so
    // reordering that table recolours the pack. The fourth member, with i = 3, has the same tint
    // as the first.
    for (std::size_t i = 0; i < std::size(kPackMembers); ++i) {
        const PackMemberFacts& member = kPackMembers[i];
        // The assertion above only proves that the movie table is long enough. botTplMovie must
        // still map each member's template id to the movie meant for it.
        const BotMovieFacts& movie = kBotMovies[botTplMovie(member.botTplId)];
        put(bots, member.botTplId,
            r.make("botTpls", {{"id", member.botTplId},
                               {"title", std::string(member.title)},
                               {"level", kPackLevel},
                               {"gender", 1},
                               {"kind", member.kind},
                               {"speed", 1.0},
                               {"areaSwf", botMoviePath(movie.name)},
                               {"areaSwfStyle", std::string(movie.style)},
                               {"fightSwfMobile",
                                movie.figure == FigureKind::Person ? std::string() : beastBodyPath(movie.name)},
                               {"fightPreloader", "male"},
                               {"tint", kLoneMonsterTints[i % 3]},
                               {"fightSwfScale", 1.0},
                               {"noDefaultBody", false}}));
    }

    // The Тролль's template: a bot movie and a tinted skeleton body as the lone monsters have.
    {
        // Unlike the templates above, this one leaves the fight body path empty without looking at
        // movie.figure. The movie chosen for this id therefore has to be a person's, or the
        // location and the fight would show different figures.
        const BotMovieFacts& movie = kBotMovies[botTplMovie(kTrollBotTplId)];
        put(bots, kTrollBotTplId,
            r.make("botTpls", {{"id", kTrollBotTplId},
                               {"title", std::string(kTroll.title)},
                               {"level", kTroll.level},
                               {"gender", 1},
                               {"kind", 0},
                               {"speed", 1.0},
                               {"areaSwf", botMoviePath(movie.name)},
                               {"areaSwfStyle", std::string(movie.style)},
                               {"fightSwfMobile", ""},
                               {"fightPreloader", "male"},
                               {"tint", kLoneMonsterTints[0]},
                               {"fightSwfScale", 1.0},
                               {"noDefaultBody", false}}));
    }
}

// Fills the spell tables together with the items, damage types, sounds and pages they refer to.
// The order matters where a table is built in layers: the rows of spells and dmgTypes are put
// first, and later steps add members to those same rows.
void buildSpells(Tables& t, const Records& r, const WorldSize& w) {
    Amf& items = t["itemTpls"];
    const bool large = w.large;
    const char* const spellTitles[] = {"Удар молнии", "Ледяная игла", "Исцеление", "Каменная кожа"};
    // The four plain spells fall into two damage types by integer division: ids 1 and 2 give (id -
    // 1) / 2 + 1 = 1, ids 3 and 4 give 2. The title array is read at id - 1, so a higher loop
    // limit needs more titles.
    for (int id = 1; id <= 4; ++id)
        put(t["spells"], id,
            r.make("spells", {{"id", id},
                              {"title", spellTitles[id - 1]},
                              {"order", id},
                              {"rank", 1},
                              {"dmgType", (id - 1) / 2 + 1}}));
    // The fighters' book spells; none starts a spell chain ("firstSpellId").
    for (const SpellRowFact& row : kStrikeStunSpellRows) {
        // The title is read from the item's template, so the spell and its item have the same
        // name. The size of the world is passed on because the template is looked up for that
        // size.
        const Amf tpl = itemTemplateAt(row.itemTplId, large);
        put(t["spells"], row.id,
            r.make("spells", {{"id", row.id},
                              {"title", tpl.get("title")},
                              {"itemTplId", row.itemTplId},
                              {"orderInFight", 0},
                              {"order", row.order},
                              {"rank", 1},
                              {"dmgType", kDmgTypePhysical}}));
    }
    for (const BookSpellFact& spell : kMoreBookSpells)
        put(t["spells"], spell.spellRowId,
            r.make("spells", {{"id", spell.spellRowId},
                              {"title", spell.title},
                              {"itemTplId", spell.itemTplId},
                              {"orderInFight", spell.orderInFight},
                              {"order", spell.order},
                              {"rank", spell.rank},
                              {"dmgType", kDmgTypePhysical}}));
    for (const StandFact& stand : kStands)
        put(t["stands"], stand.id,
            r.make("stands", {{"id", stand.id}, {"title", stand.title}, {"type", stand.type}, {"bonus", stand.bonus}}));
    for (const SpellGroupFact& group : kSpellGroups)
        put(t["spellGroups"], group.id, r.make("spellGroups", {{"id", group.id}, {"title", group.title}}));
    buildFightTables(t);
    // The pack fight's results: the drop, the bear's carcass and its skin, the skinning knife
    // worn in the tool slot, the bear's injury; the farm bot of the bear; the sale's rate and
    // the fight's page.
    {
        // Builds an item template from a result fact. The extra members are written last, so they
        // can add fields or replace the common ones such as price.
        auto resultTemplate = [](const ResultItemFacts& fact, const Members& extra) {
            Amf item = simpleItemTemplate(
                fact.itemTplId, fact.kindId, fact.title, std::string("Описание: ") + fact.title + ".",
                {{"price", fact.price}, {"stacked", fact.stacked}, {"tradable", true}});
            for (const auto& [key, value] : extra) item[key] = value;
            return item;
        };
        for (const DropFacts& drop : kPackDrop) put(items, drop.item.itemTplId, resultTemplate(drop.item, {}));
        put(items, kBearCorpse.itemTplId, resultTemplate(kBearCorpse, {}));
        put(items, kBearSkin.itemTplId, resultTemplate(kBearSkin, {}));
        // The knife's slotId is the same constant as the id of the slot put below, which ties the
        // item to the tool slot. Change both together.
        put(items, kSkinningKnife.itemTplId,
            resultTemplate(kSkinningKnife, {{"slotId", kSlotTool}, {"maxDurability", 100}}));
        put(items, kBearInjuryItem.itemTplId, resultTemplate(kBearInjuryItem, {}));
        // Links three tables by id: the farm bot, the bear's bot template from buildBots, and the
        // carcass item put just above.
        put(t["farmBots"], kBearFarmBotId,
            plain({{"id", kBearFarmBotId}, {"botTplId", kPackBotTplBear}, {"corpseItemTplId", kBearCorpse.itemTplId}}));
        put(t["slots"], kSlotTool,
            plain({{"id", kSlotTool}, {"mask", kSlotTool}, {"parts", 0}, {"order", 4}, {"title", "Инструмент"}}));
    }
    // The fight screen: the low-health share, the Тролль fight's graph and the pack's tutorial.
    t["fightSettings"] = r.make("fightSettings", {{"percentLowHpAlert", kPercentLowHpAlert}});
    // The links are independent rows; fromId and toId are what join them into a graph.
    for (const FightGraphLinkFacts& link : kFightGraphLinks)
        put(t["fightGraphLinks"], link.id,
            r.make("fightGraphLinks", {{"id", link.id},
                                       {"title", link.title},
                                       {"order", link.order},
                                       {"fromId", link.fromId},
                                       {"toId", link.toId},
                                       {"icon", link.icon}}));
    {
        // The tutorial is stored under the same name that it carries as its code, so the key and
        // the member must stay equal.
        Amf tutorial = object();
        tutorial["title"] = "Стая";
        tutorial["code"] = kPackTutorialName;
        t["clientTutorials"][kPackTutorialName] = std::move(tutorial);
    }
    t["dragonSettings"] = dragonSettingsRecord(r);
    // These rows have to be put before the substances, the schools and the mastery offer, which
    // all add members to them further down. The number is stored as "code" in the record, not as
    // "id".
    for (const DmgTypeFacts& type : kDmgTypes)
        put(t["dmgTypes"], type.id,
            r.make("dmgTypes", {{"code", type.id}, {"title", type.title}, {"bigIcon", dmgTypeIconPath(type.id)}}));
    // Sets one member on a row that is already there, reached by the damage type as decimal text.
    // The title and the icon of the row are kept.
    for (const DragonSubstanceFacts& substance : kDragonSubstances)
        t["dmgTypes"][std::to_string(substance.dmgType)]["substanceItemTplId"] = substance.itemTplId;
    // The spell book: the damage types are its schools, with their ranks, chains, rune and help pages.
    for (const SchoolFacts& school : kSchools) {
        // The school's fields are merged into the damage type's row instead of being put as a new
        // record, so the big icon and the substance set above remain.
        const Amf fields = r.make("dmgTypes", {{"title", school.title},
                                               {"trends", school.trends},
                                               {"attr", school.attr},
                                               {"color", school.color},
                                               {"hiddenInSpellBook", false},
                                               {"classIcon", schoolClassIconPath(school.code)},
                                               {"classTitle", school.classTitle}});
        addMembers(t["dmgTypes"][std::to_string(school.code)], fields);
    }
    for (const SchoolRankFacts& rank : kSchoolRanks)
        put(t["spellRanks"], rank.rank,
            r.make("spellRanks", {{"rank", rank.rank}, {"attr", rank.attr}, {"level", rank.level}}));
    for (const BookChainFacts& chain : kBookChains) {
        // The row heads its own chain, so firstSpellId is its own id. For example, row 5 followed
        // by row 6 gets firstSpellId 5 and nextSpellId 6. Only the chain fields are made here; the
        // title, order and item come from the row put earlier, so this loop must follow the loops
        // over the book spells.
        const Amf fields = r.make("spells", {{"dmgType", chain.dmgType},
                                             {"firstSpellId", chain.spellRowId},
                                             {"nextSpellId", chain.nextSpellId}});
        addMembers(t["spells"][std::to_string(chain.spellRowId)], fields);
    }
    for (const ChainSpellFacts& spell : kHigherRankSpells) {
        // The price is an object from item template id to count. A spell that costs 3 runes gets
        // one member, the fire rune's id with the value 3. The same rune is charged whatever the
        // spell's damage type is.
        Amf cost = object();
        cost[std::to_string(kFireRuneItemTpl)] = spell.runes;
        put(t["spells"], spell.id,
            r.make("spells", {{"id", spell.id},
                              {"title", spell.title},
                              {"dmgType", spell.dmgType},
                              {"firstSpellId", spell.firstSpellId},
                              {"itemTplId", spell.itemTplId},
                              {"nextSpellId", spell.nextSpellId},
                              {"order", spell.order},
                              {"rank", spell.rank},
                              {"upgradeCost", cost}}));
        // Each higher rank brings its own item template, since the spell row above names it by
        // itemTplId. The title and damage type come from the same fact, so the two records agree.
        put(t["itemTpls"], spell.itemTplId,
            plain({{"id", spell.itemTplId},
                   {"title", spell.title},
                   {"kindId", kSpellKindId},
                   {"level", 1},
                   {"quality", 1},
                   {"trend", kStartTrend},
                   {"picture", spellPicturePath(spell.itemTplId)},
                   {"pictureSpell", spellPicturePath(spell.itemTplId)},
                   {"spellDmgType", spell.dmgType}}));
    }
    // The upgrade costs above name the rune only by its id, so its template can be put after them.
    put(t["itemTpls"], kFireRuneItemTpl,
        simpleItemTemplate(
            kFireRuneItemTpl, kRuneKindId, kFireRuneTitle, "Руна открывает высшие ступени заклинаний огня.",
            {{"weight", 0}, {"tradable", true}, {"stacked", true}, {"price", kFireRunePrice}}));
    // The fire school's mastery scroll (school 1's "growUpItem" offer) and the class items.
    put(t["itemTpls"], kFireMasteryItemTpl,
        simpleItemTemplate(kFireMasteryItemTpl, kScrollKindId, kFireMasteryTitle,
                           "Свиток поднимает мастерство школы огня.",
                           {{"weight", 0}, {"price", kFireMasteryPrice}}));
    // The member holds the id of the offer, not of the scroll's item template. It is set on the
    // finished row, after the schools have been merged in.
    t["dmgTypes"][std::to_string(kDmgTypePhysical)]["growUpItem"] = kFireMasteryOfferId;
    t["dmgTypes"][std::to_string(kDmgTypePhysical)]["upItemCapacity"] = kFireMasteryCapacity;
    for (const ClassFacts& facts : kClasses) {
        // The search runs through the whole table, so the last matching row counts. If no row
        // matches, the pointer stays null and the title ends after the colon, while the item still
        // gets its trend id.
        const TrendFact* trend = nullptr;
        for (const TrendFact& row : kTrends)
            if (row.id == facts.trendId) trend = &row;
        put(t["itemTpls"], facts.itemTplId,
            simpleItemTemplate(facts.itemTplId, kBadgeKindId,
                               std::string("Знак класса: ") + (trend ? trend->title : ""),
                               "Знак открывает класс.", {{"weight", 0}, {"trend", facts.trendId}}));
    }
    {
        // Page ids are handed out in table order from 130, so the second row gets 131, and
        // inserting a row shifts the ids after it. The records are keyed by code; a repeated code
        // replaces the earlier page but still uses up an id.
        int urlId = 130;
        for (const BookUrlFacts& url : kBookUrls)
            t["urls"][url.code] =
                r.make("urls", {{"id", urlId++}, {"code", url.code}, {"title", url.title}, {"url", url.url}});
    }
    {
        // Sound ids are positions in kFightSounds counted from 1. New sounds belong at the end of
        // the table, because a row inserted earlier would renumber the rest while the ids listed
        // in kFightSoundPackSounds stay as they are.
        int soundId = 0;
        for (const FightSoundFacts& sound : kFightSounds) {
            ++soundId;
            put(t["fightSoundsMobile"], soundId,
                r.make("fightSoundsMobile", {{"id", soundId},
                                             {"title", sound.title},
                                             {"label", sound.label},
                                             {"fileDesktop", fightSoundPath(sound.title)}}));
        }
        // The pack's list is an object with the keys "0", "1", "2" and so on, in list order; the
        // values are sound ids, so key "0" does not mean sound 0.
        Amf packSounds = object();
        int index = 0;
        for (int id : kFightSoundPackSounds) packSounds[std::to_string(index++)] = id;
        put(t["fightSoundsPackMobile"], kFightSoundPackId,
            r.make("fightSoundsPackMobile", {{"id", kFightSoundPackId}, {"title", "Звери"}, {"sounds", packSounds}}));
    }
}

/// The battle queues' templates and teams, with their served pictures.
void buildQueues(std::map<std::string, Amf>& t, const Records& r) {
    for (const QueueFacts& q : kQueues) {
        Amf groups = object();
        // A level group is one member, with the lowest level as key and the highest as value:
        // groups 1 to 5 and 6 to 10 become "1": 5 and "6": 10. Two groups of a queue must not
        // start at the same level, or the later one replaces the earlier.
        for (int g = 0; g < q.groupCount; ++g) groups[std::to_string(q.groups[g].lowest)] = q.groups[g].highest;
        // A queue has two ids. The record, its pictures and the wiki page use tplId, so template 7
        // leads to "/wiki/queue7", while the test for the duel's own page compares q.id.
        Amf record = r.make("queueTpls", {{"id", q.tplId},
                                          {"title", q.title},
                                          {"order", q.order},
                                          {"startPriority", q.startPriority},
                                          {"instanceTplId", q.instanceTplId},
                                          {"diceTplId", q.diceTplId},
                                          {"description", std::string("Очередь \"") + q.title + "\""},
                                          {"image", queueImagePath(q.tplId)},
                                          {"thumbnail", queueThumbnailPath(q.tplId)},
                                          {"infoUrl", q.id == kBattleMasterQueueId ? std::string("battles/duel.html")
                                                                                  : "/wiki/queue" + std::to_string(q.tplId)},
                                          {"kind", q.kind},
                                          {"maxTeamSize", q.maxTeamSize},
                                          {"minBidMoneyType", q.minBidMoneyType},
                                          {"minBid", q.minBid},
                                          {"minBidStep", q.minBidStep},
                                          {"notAvailableMobile", q.notAvailableMobile},
                                          {"actionTimeBeforeStart", q.actionTimeBeforeStart},
                                          {"userAttribute", q.userAttribute},
                                          {"queueReminder", true}});
        record["levelGroups"] = std::move(groups);
        // A level of 0 leaves the condition out altogether. Otherwise it is a small tree: "a.0"
        // reads the level and "a.1" is a constant node whose own "a.0" is the number. With
        // condVisibleLevel 5 it compares the level with 5.
        if (q.condVisibleLevel > 0)
            record["condVisible"] = plain({{"func", "cond.ge"},
                                           {"a.0", plain({{"func", "value.level"}})},
                                           {"a.1", plain({{"func", "value.const"}, {"a.0", q.condVisibleLevel}})}});
        put(t["queueTpls"], q.tplId, std::move(record));
    }
    // A team's id serves as its order too, so renumbering teams also changes how they are sorted.
    for (const QueueTeamFacts& team : kQueueTeams)
        put(t["queueTeams"], team.id,
            plain({{"id", team.id}, {"queueTplId", team.tplId}, {"order", team.id}, {"title", team.title}}));

    // The battle-master task of the duel, its goals, their awards and the award items; the skill
    // of the instances header.
    for (const BattleRatingItemFacts& item : kBattleRatingItems)
        put(t["itemTpls"], item.id,
            simpleItemTemplate(item.id, item.kindId, item.title, "Награда Мастера Сражений.",
                               {{"weight", 1}}));
    // The goals further down refer to these awards by id, so an id changed here must be changed in
    // kBattleMasterGoals as well.
    for (const BattleRatingAwardFacts& award : kBattleRatingAwards) {
        Amf record = r.make("battleRatingAwards", {{"id", award.id},
                                                   {"minLevel", award.minLevel},
                                                   {"maxLevel", award.maxLevel},
                                                   {"exp", award.exp},
                                                   {"honor", award.honor},
                                                   {"honor2", 0.0}});
        // An award gives one kind of item, stored as a single member from item template id to
        // count.
        record["items"] = plain({{std::to_string(award.itemTplId), award.itemCount}});
        record["reputations"] = object();
        // The reputations object is present in every award and stays empty when the amount is 0. A
        // nonzero amount goes under the fixed key "1".
        if (award.reputationAmount != 0) record["reputations"]["1"] = award.reputationAmount;
        put(t["battleRatingAwards"], award.id, std::move(record));
    }
    // The task names its queue by the value that buildQueues compares with q.id, not by the tplId
    // under which the queue templates are stored.
    put(t["tasks"], kBattleMasterTaskId,
        r.make("tasks", {{"id", kBattleMasterTaskId},
                         {"title", kBattleMasterTitle},
                         {"type", 2},
                         {"level", 1},
                         {"description", "Побеждайте в дуэлях и получайте звёзды."},
                         {"npc", 1},
                         {"queueId", kBattleMasterQueueId},
                         {"hiddenInTaskList", true}}));
    // All goals belong to the one task and the start location. They share their title and hints,
    // so the description, the order and the awards are what tell them apart.
    for (const BattleMasterGoalFacts& goal : kBattleMasterGoals) {
        Amf record = r.make("taskGoals", {{"id", goal.id},
                                          {"order", goal.order},
                                          {"taskId", kBattleMasterTaskId},
                                          {"areaId", kStartAreaId},
                                          {"title", kBattleMasterGoalHint},
                                          {"description", goal.description},
                                          {"goalCounterHint", kBattleMasterGoalCounterHint},
                                          {"goalHint", kBattleMasterGoalHint}});
        // The awards form a set: the ids are the keys and the value is 0 throughout. A goal with
        // awardId 3 and highAwardId 4 gets "3": 0 and "4": 0; a highAwardId of 0 means there is no
        // second award.
        record["battleRatingAwards"] = object();
        record["battleRatingAwards"][std::to_string(goal.awardId)] = 0;
        if (goal.highAwardId != 0) record["battleRatingAwards"][std::to_string(goal.highAwardId)] = 0;
        put(t["taskGoals"], goal.id, std::move(record));
    }
    // The awards' arrows: their kind (among the other goods) and templates.
    put(t["itemKinds"], kArrowsKindId,
        r.make("itemKinds", {{"id", kArrowsKindId},
                             {"title", kArrowsKindTitle},
                             {"subtypeId", kGoodsSubtypeId},
                             {"categoryId", 2},
                             {"groupId", 0}}));
    // Only this one member is taken from the made record and assigned, so the other settings
    // already in the table are kept.
    t["settings"]["kindSetOfArrows"] = r.make("settings", {{"kindSetOfArrows", kArrowsKindId}}).get("kindSetOfArrows");
    // The arrows differ in id, title and level; their kind, description and weight are common to
    // all of them.
    for (const ArrowItemFacts& arrow : kArrowItems)
        put(t["itemTpls"], arrow.id,
            simpleItemTemplate(
                arrow.id, kArrowsKindId, arrow.title, "Стрелы для сражений.",
                {{"level", arrow.level}, {"weight", 1}}));
    // This row is keyed by the skill's code, which the record repeats, and not by its numeric id.
    t["skills"][kMaxInstAgilSkill] =
        plain({{"id", 93150}, {"code", kMaxInstAgilSkill}, {"title", kMaxInstAgilTitle}, {"visibility", false}});
}

}  // namespace qm::devcontent::tables
