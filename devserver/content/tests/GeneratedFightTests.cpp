// The generated fights: spells, bars, the spell book, the fighters' bodies and movies, the fight
// scene and its screen.

#include "devserver/content/tests/GeneratedContentFiles.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <vector>
#include <string>
#include <vector>
#include <zlib.h>
#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/AchievementFacts.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/AreaObjectFacts.h"
#include "devserver/content/AtlasFrames.h"
#include "devserver/content/ContentWriter.h"
#include "devserver/content/ProfessionFacts.h"
#include "devserver/content/FighterBodies.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/swf/ObjectMovies.h"
#include "devserver/content/swf/SwfContent.h"

namespace qm::test {
namespace {

using namespace generated;
using qm::devcontent::kLanguages;

// The double's fight: the spells' templates, their groups, the lone monsters' templates and the
// named constants are written from the facts the double decides the fight with; every item
// template id names one template, in the large world too.
TEST(GeneratedContent, TheFightsSpellsGroupsMonstersAndConstantsComeFromTheDoublesFacts) {
    namespace facts = qm::devcontent;
    const core::Amf tpls = load("data/itemTpls.amf");
    const core::Amf spellGroups = load("data/spellGroups.amf");
    for (const facts::FightSpellFact& spell : facts::kFightSpells) {
        SCOPED_TRACE(spell.title);
        const core::Amf& t = tpls.get(std::to_string(spell.itemTplId));
        EXPECT_EQ(t.get("title").toString(), spell.title);
        EXPECT_EQ(t.get("level").toInt(), 1);
        EXPECT_EQ(t.get("spellDmgType").toInt(), facts::kDmgTypePhysical);
        EXPECT_EQ(t.get("spellTargetType").toInt(), facts::kSpellTargetOpp);
        EXPECT_EQ(t.get("spellFinishTurn").kind, core::AmfKind::True);
        EXPECT_EQ(t.get("spellAnim").toString(), "attack_1/#wound_1:0/");
        const core::Amf& group = t.get("spellGroup");
        ASSERT_EQ(group.members().size(), 1u);
        EXPECT_EQ(group.get(std::to_string(spell.groupId)).toInt(), spell.groupRounds);
        EXPECT_TRUE(spellGroups.hasKey(std::to_string(spell.groupId)));
    }
    // The starting belt's potions are cast at the player in the potions' group and end the turn.
    for (const facts::BeltStack& stack : facts::kStartBelt) {
        SCOPED_TRACE(stack.itemTplId);
        const core::Amf& t = tpls.get(std::to_string(stack.itemTplId));
        EXPECT_TRUE(facts::isFightPotion(stack.itemTplId));
        EXPECT_TRUE(t.get("fightUsable").toBool());
        EXPECT_EQ(t.get("spellTargetType").toInt(), facts::kSpellTargetSelf);
        EXPECT_EQ(t.get("spellFinishTurn").kind, core::AmfKind::True);
        EXPECT_TRUE(t.hasKey("spellAnim"));
        EXPECT_EQ(t.get("spellAnim").toString(), "");
        const core::Amf& group = t.get("spellGroup");
        ASSERT_EQ(group.members().size(), 1u);
        EXPECT_EQ(group.get(std::to_string(facts::kPotionSpellGroupId)).toInt(), facts::kPotionGroupRounds);
        EXPECT_TRUE(spellGroups.hasKey(std::to_string(facts::kPotionSpellGroupId)));
    }
    EXPECT_EQ(tpls.get(std::to_string(facts::kStunSpell.itemTplId)).get("spellGroup").get("2").toInt(), 3);
    for (const facts::SpellGroupFact& group : facts::kSpellGroups)
        EXPECT_EQ(spellGroups.get(std::to_string(group.id)).get("title").toString(), group.title) << group.id;
    EXPECT_EQ(spellGroups.members().size(), std::size(facts::kSpellGroups));
    // Every lone monster's template, under the title the double gives the fight.
    const core::Amf bots = load("data/botTpls.amf");
    int lone = 0;
    for (const facts::RoamingBotFacts& bot : facts::kRoamingBots) {
        if (!facts::loneMonster(facts::kServerBotIdBase + bot.id, facts::kFightAreaId)) continue;
        ++lone;
        EXPECT_EQ(bots.get(std::to_string(bot.botTplId)).get("title").toString(),
                  facts::botTplTitle(bot.botTplId))
            << bot.id;
    }
    EXPECT_EQ(lone, 4);  // the three generated monsters and the Тролль
    // Every monster placed on any location shows the level and health the double fights it with.
    for (const facts::RoamingBotFacts& bot : facts::kRoamingBots) {
        const facts::MonsterFightFacts fight = facts::monsterFight(bot);
        const core::Amf& tpl = bots.get(std::to_string(bot.botTplId));
        SCOPED_TRACE(tpl.get("title").toString() + " on location " + std::to_string(bot.areaId));
        EXPECT_EQ(tpl.get("level").toInt(), fight.level);
        if (fight.kind == facts::MonsterFightKind::Lone)
            EXPECT_EQ(tpl.get("skills").get("maxHp").toInt(), fight.hp);
        EXPECT_FALSE(tpl.get("fightPreloader").toString().empty()) << "a body to fight in";
        EXPECT_EQ(facts::loneMonster(facts::kServerBotIdBase + bot.id, bot.areaId) != nullptr ||
                      facts::packBot(facts::kServerBotIdBase + bot.id, bot.areaId) != nullptr,
                  true);
    }
    // Every pack member's template and roaming bot of the fight location, from the same facts.
    const core::Amf areaBots = load("data/areaBots.amf");
    for (const facts::PackMemberFacts& member : facts::kPackMembers) {
        SCOPED_TRACE(member.title);
        const core::Amf& tpl = bots.get(std::to_string(member.botTplId));
        EXPECT_EQ(tpl.get("title").toString(), member.title);
        EXPECT_EQ(tpl.get("title").toString(), facts::botTplTitle(member.botTplId));
        EXPECT_EQ(tpl.get("level").toInt(), facts::kPackLevel);
        EXPECT_EQ(tpl.get("kind").getKind(), core::AmfKind::Integer);
        EXPECT_EQ(tpl.get("kind").toInt(), member.kind);
        EXPECT_FALSE(tpl.get("areaSwf").toString().empty());
        EXPECT_EQ(tpl.get("fightPreloader").toString(), "male");
        // Each member fights in the body of its movie's beast.
        const facts::BotMovieFacts& movie = facts::kBotMovies[facts::kPackBotMovieFirst + (&member - facts::kPackMembers)];
        EXPECT_EQ(tpl.get("areaSwf").toString(), facts::botMoviePath(movie.name));
        EXPECT_EQ(tpl.get("fightSwfMobile").toString(), facts::beastBodyPath(movie.name));
        const facts::RoamingBotFacts* roaming = facts::packRoamingBot(member.botTplId);
        ASSERT_TRUE(roaming);
        const core::Amf& row = areaBots.get(std::to_string(roaming->id));
        EXPECT_EQ(row.get("areaId").toInt(), facts::kFightAreaId);
        EXPECT_EQ(row.get("botTplId").toInt(), member.botTplId);
        EXPECT_EQ(row.get("cloneCnt").toInt(), 1);
        EXPECT_EQ(facts::packBot(facts::kServerBotIdBase + roaming->id, facts::kFightAreaId), roaming);
        EXPECT_FALSE(facts::loneMonster(facts::kServerBotIdBase + roaming->id, facts::kFightAreaId));
    }
    const core::Amf consts = load("data/fightConst.amf");
    for (const facts::FightConstFact& c : facts::kFightConsts)
        EXPECT_EQ(consts.get(c.group).get(c.key).toInt(), c.value) << c.group << " " << c.key;
    EXPECT_EQ(consts.members().size(), 6u);

    // The bear's starting effect: its template with a served picture, in the fight block.
    {
        const core::Amf& skin = tpls.get(std::to_string(facts::kStoneSkinItemTpl));
        EXPECT_EQ(skin.get("title").toString(), "Каменная кожа");
        EXPECT_EQ(skin.get("picture").toString(), "files/items/9120.png");
        EXPECT_EQ(readBytes(bin() + "/devserver/content/files/items/9120.png").substr(1, 3), "PNG");
        EXPECT_TRUE(facts::inFightItemTplBlock(facts::kStoneSkinItemTpl));
        const facts::PackMemberFacts* bear = facts::packMember(facts::kPackBotTplBear);
        ASSERT_TRUE(bear);
        ASSERT_EQ(bear->effectCount, 2);
        EXPECT_EQ(bear->effects[0].itemTplId, facts::kStoneSkinItemTpl);
        EXPECT_EQ(bear->effects[1].itemTplId, 0);
    }
    // One id, one template: each record carries its key as its id, and in the large world, whose
    // repeats run on past it, the fight block holds the fight's templates alone.
    for (auto it = tpls.membersBegin(); it != tpls.membersEnd(); ++it)
        ASSERT_EQ(std::to_string(it->second.get("id").toInt()), it->first);
    ASSERT_GT(qm::devcontent::itemTemplateCount(true), facts::kFightItemTplLast);
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large world" : "world");
        for (int id = facts::kFightItemTplFirst - 1; id <= facts::kFightItemTplLast + 1; ++id) {
            const core::Amf t = qm::devcontent::itemTemplateAt(id, large);
            std::string spell;
            for (const facts::FightSpellFact& fact : facts::kFightSpells)
                if (fact.itemTplId == id) spell = fact.title;
            if (id == facts::kStoneSkinItemTpl) spell = facts::kStoneSkinTitle;
            // The spells bar's block lies inside the fight block.
            for (const facts::BookSpellFact& fact : facts::kBarSpells)
                if (fact.itemTplId == id) spell = fact.title;
            if (id == facts::kResurrectItemTpl) spell = facts::kResurrectTitle;
            const bool repeat = large && !facts::inFightItemTplBlock(id);
            EXPECT_EQ(!t.isUndefined(), repeat || !spell.empty()) << id;
            if (!t.isUndefined()) EXPECT_EQ(t.get("id").toInt(), id);
            if (!spell.empty()) EXPECT_EQ(t.get("title").toString(), spell) << id;
        }
        const int last = qm::devcontent::itemTemplateCount(large);
        EXPECT_EQ(qm::devcontent::itemTemplateAt(last, large).get("id").toInt(), last);
    }
}

// The spells bar's book: each spell's template with its served picture and group, each "spells"
// row naming a template, the stances' types among "standType", the sword granting its spell, and
// the bar's template ids held by those templates alone, in the large world too.
TEST(GeneratedContent, TheBarsSpellsRowsAndStancesReferToEachOther) {
    namespace facts = qm::devcontent;
    const std::string root = bin() + "/devserver/content/";
    const core::Amf tpls = load("data/itemTpls.amf");
    const core::Amf groups = load("data/spellGroups.amf");
    for (const facts::BookSpellFact& spell : facts::kBarSpells) {
        SCOPED_TRACE(spell.title);
        const core::Amf& t = tpls.get(std::to_string(spell.itemTplId));
        EXPECT_EQ(t.get("title").toString(), spell.title);
        EXPECT_EQ(t.get("level").toInt(), spell.level);
        EXPECT_EQ(t.get("spellManaCost").toInt(), spell.mana);
        EXPECT_EQ(t.get("spellTargetType").toInt(), spell.targetType);
        EXPECT_EQ(t.get("spellFinishTurn").toBool(), spell.finishTurn);
        EXPECT_EQ(t.get("spellGroup").get(std::to_string(spell.groupId)).toInt(), spell.groupRounds);
        EXPECT_TRUE(groups.hasKey(std::to_string(spell.groupId)));
        const std::string picture = t.get("pictureSpell").toString();
        EXPECT_EQ(picture, facts::spellPicturePath(spell.itemTplId));
        EXPECT_EQ(readBytes(root + picture).substr(1, 3), "PNG");
    }
    // The fight's spells are cells of the bar too, clicked on their pictures; their tooltips show
    // the mana the double takes for them.
    for (const facts::FightSpellFact& spell : facts::kFightSpells) {
        EXPECT_EQ(tpls.get(std::to_string(spell.itemTplId)).get("spellManaCost").toInt(), spell.mana) << spell.title;
        const std::string picture = tpls.get(std::to_string(spell.itemTplId)).get("pictureSpell").toString();
        EXPECT_EQ(picture, facts::spellPicturePath(spell.itemTplId)) << spell.title;
        EXPECT_EQ(readBytes(root + picture).substr(1, 3), "PNG") << spell.title;
    }
    EXPECT_EQ(tpls.get(std::to_string(facts::kSpellItemTpl)).get("spells").get("0").toInt(), facts::kSpellItemSpell);
    const core::Amf spells = load("data/spells.amf");
    std::set<int> listedTpls;
    for (auto it = spells.membersBegin(); it != spells.membersEnd(); ++it) {
        const int tpl = it->second.get("itemTplId").toInt();
        if (tpl == 0) continue;  // the generated rows 1-4 name no template
        EXPECT_TRUE(tpls.hasKey(std::to_string(tpl))) << it->first;
        // Only the spell book's chains name a first spell.
        bool chained = false;
        for (const facts::BookChainFacts& chain : facts::kBookChains) chained |= chain.spellRowId == std::atoi(it->first.c_str());
        for (const facts::ChainSpellFacts& spell : facts::kHigherRankSpells) chained |= spell.id == std::atoi(it->first.c_str());
        if (!chained) EXPECT_EQ(it->second.get("firstSpellId").toInt(), 0) << it->first;
        listedTpls.insert(tpl);
    }
    EXPECT_EQ(listedTpls, (std::set<int>{9001, 9002, 9101, 9102, 9103, 9104, facts::kMeteorSpell,
                                         facts::kShieldRank2Spell, facts::kCurseRank3Spell}));
    for (const char* key : {"1", "2", "3", "4"}) EXPECT_EQ(spells.get(key).get("itemTplId").toInt(), 0) << key;
    const core::Amf stands = load("data/stands.amf");
    const core::Amf standTypes = load("data/fightConst.amf").get("standType");
    std::set<int> typeValues;
    for (auto it = standTypes.membersBegin(); it != standTypes.membersEnd(); ++it) typeValues.insert(it->second.toInt());
    EXPECT_EQ(stands.members().size(), std::size(facts::kStands));
    for (const facts::StandFact& stand : facts::kStands) {
        const core::Amf& row = stands.get(std::to_string(stand.id));
        EXPECT_EQ(row.get("title").toString(), stand.title);
        EXPECT_EQ(typeValues.count(row.get("type").toInt()), 1u) << stand.id;
        EXPECT_FALSE(row.get("bonus").toString().empty());
    }
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large world" : "world");
        for (int id = facts::kBarSpellTplFirst - 1; id <= facts::kBarSpellTplLast + 1; ++id) {
            const core::Amf t = qm::devcontent::itemTemplateAt(id, large);
            bool spell = false;
            for (const facts::BookSpellFact& fact : facts::kBarSpells) spell = spell || fact.itemTplId == id;
            spell = spell || id == facts::kResurrectItemTpl;
            // The block lies inside the fight block, whose ids are the fight's alone.
            const bool repeat = large && !facts::inBarSpellTplBlock(id) && !facts::inFightItemTplBlock(id);
            EXPECT_EQ(!t.isUndefined(), repeat || spell) << id;
            if (!t.isUndefined()) EXPECT_EQ(t.get("id").toInt(), id);
        }
    }
}

// The first location's yard, the mill and its preloader, the backpack boost and the items lying
// on the first location: each record names what exists and each movie or picture is served.

// The spell book's schools, ranks and chains: every chain's first and next spells are "spells"
// rows of its school, every rank's cost is an item template, the schools' mastery attributes are
// distinct, and a new character has nothing to learn at the first sign-in (no unstarted chain
// begins at level 1, no started chain's next rank is within the starting mastery).
TEST(GeneratedContent, SpellBookChainsRanksAndStartAttributes) {
    namespace facts = qm::devcontent;
    const core::Amf spells = load("data/spells.amf");
    const core::Amf tpls = load("data/itemTpls.amf");
    const core::Amf ranks = load("data/spellRanks.amf");
    const core::Amf dmgTypes = load("data/dmgTypes.amf");
    std::set<std::string> attrs;
    for (auto it = dmgTypes.membersBegin(); it != dmgTypes.membersEnd(); ++it) {
        const std::string attr = it->second.get("attr").toString();
        EXPECT_FALSE(attr.empty()) << it->first;
        EXPECT_TRUE(attrs.insert(attr).second) << attr;
        EXPECT_FALSE(it->second.get("title").toString().empty()) << it->first;
        EXPECT_FALSE(readBytes(bin() + "/devserver/content/" + it->second.get("classIcon").toString()).empty())
            << it->first;
    }
    EXPECT_EQ(dmgTypes.get("1").get("title").toString(), "Огонь");
    EXPECT_NE(dmgTypes.get("1").get("trends").toInt() & facts::kStartTrend, 0);
    auto rankLevel = [&ranks](int rank) {
        for (auto it = ranks.membersBegin(); it != ranks.membersEnd(); ++it)
            if (it->second.get("rank").toInt() == rank) return it->second.get("level").toInt();
        return -1;
    };
    auto rankAttr = [&ranks](int rank) {
        for (auto it = ranks.membersBegin(); it != ranks.membersEnd(); ++it)
            if (it->second.get("rank").toInt() == rank) return it->second.get("attr").toInt();
        return -1;
    };
    std::map<std::string, int> start;
    for (const facts::StartAttrFacts& attr : facts::kStartAttrs) start[attr.name] = attr.value;
    const std::set<int> book(std::begin(facts::kStartBook), std::end(facts::kStartBook));
    std::set<int> chainsOfBook;
    for (int id : book) chainsOfBook.insert(spells.get(std::to_string(id)).get("firstSpellId").toInt());
    for (auto it = spells.membersBegin(); it != spells.membersEnd(); ++it) {
        const core::Amf& spell = it->second;
        const int first = spell.get("firstSpellId").toInt();
        if (first == 0) continue;
        SCOPED_TRACE(it->first);
        const int school = spell.get("dmgType").toInt();
        ASSERT_TRUE(spells.hasKey(std::to_string(first)));
        EXPECT_EQ(spells.get(std::to_string(first)).get("dmgType").toInt(), school);
        const int next = spell.get("nextSpellId").toInt();
        if (next != 0) {
            ASSERT_TRUE(spells.hasKey(std::to_string(next)));
            EXPECT_EQ(spells.get(std::to_string(next)).get("dmgType").toInt(), school);
            EXPECT_EQ(spells.get(std::to_string(next)).get("firstSpellId").toInt(), first);
        }
        for (const auto& [key, count] : spell.get("upgradeCost").members()) {
            EXPECT_TRUE(tpls.hasKey(key)) << key;
            EXPECT_GT(count.toInt(), 0) << key;
        }
        EXPECT_TRUE(tpls.hasKey(std::to_string(spell.get("itemTplId").toInt())));
        const std::string attr = dmgTypes.get(std::to_string(school)).get("attr").toString();
        const int mastery = start.count(attr) ? start[attr] : 0;
        if (!chainsOfBook.count(first) && std::atoi(it->first.c_str()) == first) {
            EXPECT_GT(rankLevel(spell.get("rank").toInt()), 1) << "an unstarted chain begins at level 1";
        }
        if (book.count(std::atoi(it->first.c_str())) && next != 0) {
            const int nextRank = spells.get(std::to_string(next)).get("rank").toInt();
            EXPECT_GT(rankAttr(nextRank), mastery) << "the next rank is within the starting mastery";
        }
    }
    EXPECT_TRUE(tpls.get(std::to_string(facts::kFireRuneItemTpl)).get("stacked").toBool());
    // The global store sells the rune, school 1's mastery scroll and the class items; the classes
    // carry their cards' facts and name their offers.
    const core::Amf offers = load("data/npcItems.amf");
    const int storeNpc = load("data/settings.amf").get("globalStoreNpc").toInt();
    for (const auto& entry : facts::kBookShopOffers) {
        const core::Amf& offer = offers.get(std::to_string(entry.id));
        EXPECT_EQ(offer.get("itemTplId").toInt(), entry.offer.itemTplId) << entry.id;
        EXPECT_EQ(offer.get("npcId").toInt(), storeNpc) << entry.id;
        EXPECT_EQ(offer.get("moneyType").toInt(), 1) << entry.id;
        EXPECT_TRUE(offer.get("hidden").toBool()) << entry.id << " is out of the store's list";
        EXPECT_TRUE(tpls.hasKey(std::to_string(entry.offer.itemTplId))) << entry.id;
    }
    EXPECT_EQ(offers.get(std::to_string(facts::kFireRuneOfferId)).get("price").toInt(), facts::kFireRunePrice);
    const core::Amf& fire = dmgTypes.get(std::to_string(facts::kDmgTypePhysical));
    EXPECT_EQ(fire.get("growUpItem").toInt(), facts::kFireMasteryOfferId);
    EXPECT_EQ(fire.get("upItemCapacity").toInt(), 50);
    EXPECT_EQ(offers.get(std::to_string(facts::kFireMasteryOfferId)).get("price").toInt(), 5);
    const core::Amf trends = load("data/trends.amf");
    for (const auto& c : facts::kClasses) {
        const core::Amf& row = trends.get(std::to_string(c.trendId));
        EXPECT_EQ(row.get("itemId").toInt(), c.offerId);
        EXPECT_EQ(tpls.get(std::to_string(c.itemTplId)).get("trend").toInt(), c.trendId);
        EXPECT_EQ(row.get("spellDmgType").toInt(), c.mainSchool);
        EXPECT_EQ(row.get("secondarySpellDmgTypes").members().size(), c.secondarySchool ? 1u : 0u);
        EXPECT_FALSE(row.get("equipment").members().empty());
        EXPECT_EQ(readBytes(bin() + "/devserver/content/" + row.get("classLogo").toString()).substr(1, 3), "PNG");
    }
    const core::Amf urls = load("data/urls.amf");
    for (const char* code : {"info_magic", "info_class", "physical"})
        EXPECT_FALSE(urls.get(code).get("url").toString().empty()) << code;
    EXPECT_EQ(load("data/dragonformSettings.amf").get("attr").toString(), facts::kDragonformAttr);
}

// The regular members of a ustar archive by name (names up to 100 bytes, octal sizes).
std::map<std::string, std::string> tarMembers(const std::string& bytes) {
    std::map<std::string, std::string> members;
    std::size_t at = 0;
    while (at + 512 <= bytes.size()) {
        const std::string name = bytes.substr(at, 100).c_str();
        if (name.empty()) break;
        const std::size_t size = std::strtoul(bytes.substr(at + 124, 12).c_str(), nullptr, 8);
        if (at + 512 + size > bytes.size()) break;
        members[name] = bytes.substr(at + 512, size);
        at += 512 + (size + 511) / 512 * 512;
    }
    return members;
}

// A new character of either gender wearing the starting kit assembles from the generated files
// as the client's body manager assembles it: the kit names no body file, so the skeleton row is
// the one of weapon type 0 and the default body of the gender dresses the "body" slot's parts.
TEST(GeneratedContent, ANewCharacterWithTheStartingKitAssemblesFromTheGeneratedBodies) {
    const core::Amf items = load("data/itemTpls.amf");
    const core::Amf enums = load("data/enum.amf");
    const core::Amf slots = load("data/slots.amf");
    const int bodySlot = enums.get("slotMask").get("body").toInt();
    int weaponTypes = 0;
    // The kit's sword and jacket dress the figure from served part files of their own ("weapon1",
    // "body"); nothing else of the kit has one.
    std::map<std::string, std::string> kitPacks;
    for (int tpl : qm::devcontent::kStartKit) {
        const core::Amf& item = items.get(std::to_string(tpl));
        for (const char* field : {"pack", "fPack", "fPackMobile"})
            EXPECT_EQ(item.get(field).toString(), "") << tpl << " " << field;
        if (!item.get("packMobile").toString().empty())
            kitPacks[item.get("packMobile").toString()] = qm::devcontent::itemPack(tpl).part;
        weaponTypes |= item.get("weaponType").toInt();
    }
    EXPECT_EQ(kitPacks.size(), 2u);
    std::set<std::string> kitParts;
    for (const auto& [path, part] : kitPacks) {
        kitParts.insert(part);
        const auto pack = tarMembers(readBytes(bin() + "/devserver/content/" + path));
        ASSERT_EQ(pack.count("atlas.pvr.plist"), 1u) << path;
        const std::string stem = path.substr(path.rfind('/') + 1, path.rfind('.') - path.rfind('/') - 1);
        EXPECT_EQ(frameNames(pack.at("atlas.pvr.plist")), std::set<std::string>{stem + "_" + part + "_00.png"});
    }
    EXPECT_EQ(kitParts, (std::set<std::string>{"body", "weapon1"}));
    // The first weapon slot values of the client (2, 4 and 7) are no body or head slot.
    for (const char* slot : {"body", "head"})
        for (int weapon : {2, 4, 7}) EXPECT_NE(enums.get("slotMask").get(slot).toInt(), weapon) << slot;
    int bodyParts = 0;
    for (auto it = slots.membersBegin(); it != slots.membersEnd(); ++it)
        if (it->second.get("mask").toInt() == bodySlot) bodyParts = it->second.get("parts").toInt();
    ASSERT_NE(bodyParts, 0);

    for (int gender : {qm::devcontent::kMale, qm::devcontent::kFemale}) {
        SCOPED_TRACE(gender);
        std::string file;
        const core::Amf skeletons = load("data/skeletons.amf");
        for (auto it = skeletons.membersBegin(); it != skeletons.membersEnd() && file.empty(); ++it)
            if (it->second.get("gender").toInt() == gender && it->second.get("type").toInt() == weaponTypes)
                file = it->second.get("fileAndroid").toString();
        ASSERT_FALSE(file.empty());
        const auto skeleton = tarMembers(readBytes(bin() + "/devserver/content/" + file));
        for (const char* member : {"actions.baf", "skin.pvr.ccz", "skin.pvr.plist"})
            EXPECT_FALSE(skeleton.count(member) == 0 || skeleton.at(member).empty()) << member;
        const std::string baf = skeleton.count("actions.baf") ? skeleton.at("actions.baf") : "";
        for (const char* action : {"idle", "attack_1"})
            EXPECT_NE(baf.find(action), std::string::npos) << action;
        EXPECT_NE(baf.find("weapon1"), std::string::npos);
        EXPECT_EQ(frameNames(skeleton.count("skin.pvr.plist") ? skeleton.at("skin.pvr.plist") : ""),
                  std::set<std::string>{"skin_head.png"});

        const std::string bodyPath = qm::devcontent::defaultBodyPath(gender);
        const auto body = tarMembers(readBytes(bin() + "/" + bodyPath));
        ASSERT_EQ(body.count("atlas.pvr.plist"), 1u) << bodyPath;
        EXPECT_FALSE(body.count("atlas.pvr.ccz") == 0 || body.at("atlas.pvr.ccz").empty());
        // Each part of the body slot finds its images: stem + "_" + part name + "_NN.png".
        const std::string stem =
            bodyPath.substr(bodyPath.rfind('/') + 1, bodyPath.rfind('.') - bodyPath.rfind('/') - 1);
        const std::set<std::string> frames = frameNames(body.at("atlas.pvr.plist"));
        const core::Amf& partMask = enums.get("partMask");
        for (auto it = partMask.membersBegin(); it != partMask.membersEnd(); ++it) {
            if ((bodyParts & it->second.toInt()) == 0) continue;
            EXPECT_EQ(frames.count(stem + "_" + it->first + "_00.png"), 1u) << it->first;
            EXPECT_NE(baf.find(it->first), std::string::npos) << it->first;  // a part of the animation
        }
    }
}

/// The RGBA picture of a served atlas texture ("CCZ!" over a version 2 PVR of RGBA8888, rows top
/// first) and its width; empty when it does not read.
std::vector<unsigned char> atlasPixels(const std::string& ccz, int& width) {
    width = 0;
    if (ccz.size() < 16 || ccz.compare(0, 4, "CCZ!") != 0) return {};
    uLongf length = 0;
    for (int i = 12; i < 16; ++i) length = (length << 8) | static_cast<unsigned char>(ccz[i]);
    std::vector<unsigned char> pvr(length);
    if (uncompress(pvr.data(), &length, reinterpret_cast<const Bytef*>(ccz.data() + 16), ccz.size() - 16) != Z_OK ||
        length < 52)
        return {};
    const auto le32 = [&pvr](std::size_t at) {
        return static_cast<int>(pvr[at] | pvr[at + 1] << 8 | pvr[at + 2] << 16 | pvr[at + 3] << 24);
    };
    width = le32(8);
    return std::vector<unsigned char>(pvr.begin() + 52, pvr.begin() + static_cast<std::ptrdiff_t>(length));
}

/// The ink mask (opaque or not) of the width x height frame at the top left of an atlas.
std::vector<unsigned char> frameMask(const std::vector<unsigned char>& rgba, int atlasWidth, int width, int height) {
    std::vector<unsigned char> mask(static_cast<std::size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * atlasWidth + x) * 4 + 3;
            if (at < rgba.size() && rgba[at] != 0) mask[static_cast<std::size_t>(y) * width + x] = 255;
        }
    return mask;
}

// The fighters are drawn in their kinds' silhouettes: the served beast bodies (a wolf's, a bear's),
// the dragon's and the default bodies read back from their textures hold the kinds' outlines in their movies'
// colours, and resampled to one box the kinds' masks differ, not only their colours.
TEST(GeneratedContent, TheFightersBodiesCarryTheirKindsSilhouettes) {
    namespace dc = qm::devcontent;
    constexpr int kSide = 32;
    // A mask resampled to the common box (nearest pixel).
    const auto resampled = [](const std::vector<unsigned char>& mask, int width, int height) {
        std::vector<unsigned char> out(kSide * kSide, 0);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                out[static_cast<std::size_t>(y) * kSide + x] =
                    mask[static_cast<std::size_t>(y * height / kSide) * width + x * width / kSide];
        return out;
    };
    std::map<dc::FigureKind, std::vector<unsigned char>> kinds;
    for (const dc::BotMovieFacts& movie : dc::kBotMovies) {
        if (movie.figure == dc::FigureKind::Person) continue;
        SCOPED_TRACE(movie.name);
        const auto body = tarMembers(readBytes(bin() + "/devserver/content/" + dc::beastBodyPath(movie.name)));
        ASSERT_EQ(body.count("skin.pvr.ccz"), 1u);
        EXPECT_NE(body.count("actions.baf") ? body.at("actions.baf").find("attack_1") : std::string::npos,
                  std::string::npos);
        int width = 0;
        const std::vector<unsigned char> rgba = atlasPixels(body.at("skin.pvr.ccz"), width);
        ASSERT_GT(width, 0);
        const dc::BeastBodyBox box = dc::beastBodyBox(movie.figure);
        const std::vector<unsigned char> mask = frameMask(rgba, width, box.width, box.height);
        EXPECT_EQ(mask, dc::figureCoverage(movie.figure, box.width, box.height));
        const auto [u, v] = dc::figureBodyPoint(movie.figure);
        const std::size_t at = (static_cast<std::size_t>(v * box.height) * width + static_cast<std::size_t>(u * box.width)) * 4;
        EXPECT_EQ((std::vector<int>{rgba[at], rgba[at + 1], rgba[at + 2]}), (std::vector<int>{movie.r, movie.g, movie.b}));
        kinds[movie.figure] = resampled(mask, box.width, box.height);
    }
    for (int gender : {dc::kMale, dc::kFemale}) {
        const auto body = tarMembers(readBytes(bin() + "/" + dc::defaultBodyPath(gender)));
        ASSERT_EQ(body.count("atlas.pvr.ccz"), 1u) << gender;
        int width = 0;
        const std::vector<unsigned char> rgba = atlasPixels(body.at("atlas.pvr.ccz"), width);
        const std::vector<unsigned char> mask = frameMask(rgba, width, dc::kBodyWidth, dc::kBodyHeight);
        EXPECT_EQ(mask, dc::figureCoverage(dc::FigureKind::PersonBody, dc::kBodyWidth, dc::kBodyHeight)) << gender;
        kinds[dc::FigureKind::PersonBody] = resampled(mask, dc::kBodyWidth, dc::kBodyHeight);
    }
    {
        const auto body = tarMembers(readBytes(bin() + "/devserver/content/" + dc::dragonBodyPath(dc::kStartDragonBotTplId)));
        ASSERT_EQ(body.count("skin.pvr.ccz"), 1u) << "the dragon";
        int width = 0;
        const std::vector<unsigned char> rgba = atlasPixels(body.at("skin.pvr.ccz"), width);
        const std::vector<unsigned char> mask = frameMask(rgba, width, dc::kDragonBodyWidth, dc::kDragonBodyHeight);
        EXPECT_EQ(mask, dc::figureCoverage(dc::FigureKind::Dragon, dc::kDragonBodyWidth, dc::kDragonBodyHeight));
        kinds[dc::FigureKind::Dragon] = resampled(mask, dc::kDragonBodyWidth, dc::kDragonBodyHeight);
    }
    ASSERT_EQ(kinds.size(), 4u) << "a person, a wolf, a bear and a dragon";
    for (const auto& [a, maskA] : kinds)
        for (const auto& [b, maskB] : kinds) {
            if (a >= b) continue;
            int both = 0, either = 0;
            for (std::size_t i = 0; i < maskA.size(); ++i) {
                both += maskA[i] != 0 && maskB[i] != 0;
                either += maskA[i] != 0 || maskB[i] != 0;
            }
            EXPECT_LT(both, either * 7 / 10) << static_cast<int>(a) << " and " << static_cast<int>(b);
        }
}

// The kit's sword dresses the fighter as a sword held in the hand: its served part frame is the
// sword's silhouette (the blade's lit half in the item's colour, the other in its shade), and in
// the skeleton its grip lies over the right hand at the end of the body's arm, not beside it.
TEST(GeneratedContent, TheKitsSwordIsASwordHeldInTheFightersHand) {
    namespace dc = qm::devcontent;
    int sword = 0;
    for (int tpl : dc::kStartKit)
        if (std::string(dc::itemPack(tpl).part) == "weapon1") sword = tpl;
    ASSERT_NE(sword, 0);
    const dc::ItemPackFacts pack = dc::itemPack(sword);
    const auto members = tarMembers(readBytes(bin() + "/devserver/content/" + pack.path));
    ASSERT_EQ(members.count("atlas.pvr.ccz"), 1u) << pack.path;
    int atlasWidth = 0;
    const std::vector<unsigned char> rgba = atlasPixels(members.at("atlas.pvr.ccz"), atlasWidth);
    ASSERT_GE(atlasWidth, dc::kWeaponWidth);
    const std::vector<unsigned char> mask = frameMask(rgba, atlasWidth, dc::kWeaponWidth, dc::kWeaponHeight);
    ASSERT_EQ(mask, dc::figureCoverage(dc::FigureKind::Sword, dc::kWeaponWidth, dc::kWeaponHeight));
    const auto colourAt = [&](int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * atlasWidth + x) * 4;
        return std::vector<int>{rgba[at], rgba[at + 1], rgba[at + 2]};
    };
    const dc::AtlasColour shade = dc::weaponShade(pack.colour);
    const int bladeRow = dc::kWeaponHeight / 3, mid = dc::kWeaponWidth / 2;
    EXPECT_EQ(colourAt(mid - 1, bladeRow), (std::vector<int>{pack.colour.r, pack.colour.g, pack.colour.b}));
    EXPECT_EQ(colourAt(mid, bladeRow), (std::vector<int>{shade.r, shade.g, shade.b}));

    // The grip: the rows under the crossguard (the widest rows) narrower than the blade, in
    // fighter coordinates (x right of the feet, y up from them; the frame centred on its record).
    const auto widthOf = [&](const std::vector<unsigned char>& m, int w, int row, int from, int to) {
        int first = -1, last = -1;
        for (int x = from; x < to; ++x)
            if (m[static_cast<std::size_t>(row) * w + x] != 0) {
                if (first < 0) first = x;
                last = x;
            }
        return std::pair<int, int>{first, last};
    };
    const auto inkOf = [&](int row) {
        const auto [first, last] = widthOf(mask, dc::kWeaponWidth, row, 0, dc::kWeaponWidth);
        return first < 0 ? 0 : last - first + 1;
    };
    int guardRow = 0;
    for (int row = 0; row < dc::kWeaponHeight; ++row)
        if (inkOf(row) > inkOf(guardRow)) guardRow = row;
    int gripTop = -1, gripBottom = -1;
    for (int row = guardRow + 1; row < dc::kWeaponHeight; ++row) {
        if (inkOf(row) == 0 || inkOf(row) >= inkOf(bladeRow)) {
            if (gripTop >= 0) break;
            continue;
        }
        if (gripTop < 0) gripTop = row;
        gripBottom = row;
    }
    ASSERT_GE(gripTop, 0);
    const auto [gripFirst, gripLast] = widthOf(mask, dc::kWeaponWidth, gripTop, 0, dc::kWeaponWidth);
    const float left = dc::kWeaponPartX - dc::kWeaponWidth / 2.f, top = dc::kWeaponPartY + dc::kWeaponHeight / 2.f;
    const float gripLeft = left + gripFirst, gripRight = left + gripLast + 1;
    const float gripHigh = top - gripTop, gripLow = top - gripBottom - 1;

    // The hand: the lowest ink of the body's right arm (right of the hips), the body frame's top
    // left at (-16, 96) as the skeleton places it.
    const std::vector<unsigned char> body =
        dc::figureCoverage(dc::FigureKind::PersonBody, dc::kBodyWidth, dc::kBodyHeight);
    const int armFrom = dc::kBodyWidth * 4 / 5;
    int handRow = -1;
    for (int row = 0; row < dc::kBodyHeight; ++row)
        if (widthOf(body, dc::kBodyWidth, row, armFrom, dc::kBodyWidth).first >= 0) handRow = row;
    ASSERT_GE(handRow, 0);
    const auto [handFirst, handLast] = widthOf(body, dc::kBodyWidth, handRow, armFrom, dc::kBodyWidth);
    const float handX = -16.f + (handFirst + handLast + 1) / 2.f, handY = 96.f - handRow - 0.5f;
    EXPECT_GE(handX, gripLeft - 1.f);
    EXPECT_LE(handX, gripRight + 1.f);
    EXPECT_LE(handY, gripHigh);
    EXPECT_GE(handY, gripLow);
}

// The served bot movies are the figures' movies: each kind's silhouette in its box.
TEST(GeneratedContent, TheBotMoviesAreTheirKindsFigures) {
    namespace dc = qm::devcontent;
    for (const dc::BotMovieFacts& movie : dc::kBotMovies) {
        dc::BotMovieLook look;
        look.width = dc::botBodyBox(movie.figure).width;
        look.height = dc::botBodyBox(movie.figure).height;
        look.r = movie.r;
        look.g = movie.g;
        look.b = movie.b;
        look.figure = movie.figure;
        const auto expected = dc::swfBotMovie(look);
        EXPECT_EQ(readBytes(bin() + "/devserver/content/" + dc::botMoviePath(movie.name)),
                  std::string(expected.begin(), expected.end()))
            << movie.name;
    }
    // The beasts stand in boxes wider than tall, a person taller than wide.
    EXPECT_GT(dc::botBodyBox(dc::FigureKind::Wolf).width, dc::botBodyBox(dc::FigureKind::Wolf).height);
    EXPECT_GT(dc::botBodyBox(dc::FigureKind::Bear).width, dc::botBodyBox(dc::FigureKind::Bear).height);
    EXPECT_LT(dc::botBodyBox(dc::FigureKind::Person).width, dc::botBodyBox(dc::FigureKind::Person).height);
}

// The fight scene's files: a placeholder for every "fightPreloader" (as the body names it), the
// lone monsters drawn as tinted skeletons or beasts, the fight actions with the frame flags the scene times
// its blows by, the floating numbers' locale icons in every locale atlas, the damage types' served
// big icons and every fight sound's served file.
TEST(GeneratedContent, TheFightSceneFindsItsBodiesIconsAndSounds) {
    namespace dc = qm::devcontent;
    const core::Amf bots = load("data/botTpls.amf");
    int loneMonsters = 0;
    for (auto it = bots.membersBegin(); it != bots.membersEnd(); ++it) {
        const core::Amf& bot = it->second;
        if (!bot.hasKey("fightPreloader")) continue;
        std::string ghost = bot.get("fightPreloader").toString();
        ghost = ghost == "male" ? "man" : ghost == "female" ? "woman" : ghost == "mount" ? "man_mount" : ghost;
        EXPECT_FALSE(readBytes(bin() + "/" + dc::ghostBodyPath(ghost)).empty()) << it->first;
        // A person is a skeleton; a beast fights in a body of its own.
        const dc::BotMovieFacts* movie = nullptr;
        for (const dc::BotMovieFacts& m : dc::kBotMovies)
            if (dc::botMoviePath(m.name) == bot.get("areaSwf").toString()) movie = &m;
        ASSERT_TRUE(movie) << it->first;
        EXPECT_EQ(bot.get("fightSwfMobile").toString(),
                  movie->figure == dc::FigureKind::Person ? std::string() : dc::beastBodyPath(movie->name))
            << it->first;
        EXPECT_EQ(bot.get("tint").toString().size(), 7u) << it->first;
        EXPECT_DOUBLE_EQ(bot.get("fightSwfScale").toDouble(), 1.0);
        ++loneMonsters;
    }
    EXPECT_EQ(loneMonsters, 3 + static_cast<int>(std::size(dc::kPackMembers)) + 1);  // and the Тролль
    for (const char* name : dc::kGhostNames) {
        const auto ghost = tarMembers(readBytes(bin() + "/" + dc::ghostBodyPath(name)));
        EXPECT_EQ(frameNames(ghost.count("skin.pvr.plist") ? ghost.at("skin.pvr.plist") : ""),
                  (std::set<std::string>{"ghost_body.png", "ghost_head.png"}))
            << name;
    }
    for (const char* path : dc::kEffectVideoPaths) {
        const auto video = tarMembers(readBytes(bin() + "/" + path));
        EXPECT_EQ(frameNames(video.count("atlas.plist") ? video.at("atlas.plist") : "").size(),
                  static_cast<std::size_t>(dc::kEffectVideoFrames))
            << path;
    }

    // The actions and the flags the scene reads: contact 0x02 and centre 0x08 of the attack, the
    // own contact 0x80 of the block and the dodge.
    struct Flag {
        const char* action;
        int step;
        unsigned flags;
    };
    const Flag flags[] = {{"attack_1", 8, 0x02}, {"attack_1", 5, 0x08}, {"block", 4, 0x80}, {"dodge", 3, 0x80}};
    for (const Flag& flag : flags) {
        bool found = false;
        for (const dc::FighterActionFacts& facts : dc::fighterActions())
            if (facts.name == std::string(flag.action))
                found = (facts.flagStep == flag.step && facts.flags == flag.flags) ||
                        (facts.secondFlagStep == flag.step && facts.secondFlags == flag.flags);
        EXPECT_TRUE(found) << flag.action << " " << flag.step;
    }
    for (int gender : {dc::kMale, dc::kFemale}) {
        const std::string served = readBytes(bin() + "/devserver/content/" + dc::skeletonFilePath(gender));
        EXPECT_EQ(served, dc::skeletonFile(gender)) << gender;
        const auto skeleton = tarMembers(served);
        const std::string baf = skeleton.count("actions.baf") ? skeleton.at("actions.baf") : "";
        for (const dc::FighterActionFacts& facts : dc::fighterActions())
            EXPECT_NE(baf.find(facts.name), std::string::npos) << facts.name;
    }

    for (const char* lang : kLanguages) {
        const std::set<std::string> frames =
            frameNames(readBytes(bin() + "/static/data/atlas_locale_" + lang + ".plist"));
        for (const char* icon : {"dodge.png", "reflection.png", "block.png", "absorption.png", "mastery.png",
                                 "disorientation.png"})
            EXPECT_EQ(frames.count(std::string("static/data/locale_") + lang + "/gui/" + icon), 1u) << lang << icon;
    }
    const std::set<std::string> gui = frameNames(readBytes(bin() + "/static/data/atlas_gui.plist"));
    for (const char* frame : {"static/data/gui/fight/nums/s_wminus.png", "static/data/gui/fight/nums/g4.png",
                              "static/data/gui/fight/nums/s_c9.png", "static/data/gui/fight/shield.png"})
        EXPECT_EQ(gui.count(frame), 1u) << frame;

    const core::Amf dmgTypes = load("data/dmgTypes.amf");
    EXPECT_EQ(idsOf(dmgTypes), (std::set<int>{1, 2, 3}));
    for (auto it = dmgTypes.membersBegin(); it != dmgTypes.membersEnd(); ++it) {
        EXPECT_EQ(it->second.get("code").toInt(), std::atoi(it->first.c_str()));
        EXPECT_FALSE(readBytes(bin() + "/devserver/content/" + it->second.get("bigIcon").toString()).empty())
            << it->first;
    }

    const core::Amf sounds = load("data/fightSoundsMobile.amf");
    std::set<std::string> titles;
    const std::string tone = readBytes(QM_CONTENT_TEST_TONE_FILE);
    for (auto it = sounds.membersBegin(); it != sounds.membersEnd(); ++it) {
        titles.insert(it->second.get("title").toString());
        EXPECT_EQ(readBytes(bin() + "/devserver/content/" + it->second.get("fileDesktop").toString()), tone)
            << it->first;
    }
    for (const char* title : {"enter", "attack_voice_2_female", "attack_swing_body", "wound_3_male",
                              "attack_contact_derm_vs_body", "block_body_vs_body", "die_male"})
        EXPECT_EQ(titles.count(title), 1u) << title;
    const core::Amf packs = load("data/fightSoundsPackMobile.amf");
    const core::Amf& pack = packs.get(std::to_string(dc::kFightSoundPackId));
    int packSounds = 0;
    for (auto it = pack.get("sounds").membersBegin(); it != pack.get("sounds").membersEnd(); ++it, ++packSounds)
        EXPECT_TRUE(sounds.hasKey(std::to_string(it->second.toInt()))) << it->first;
    EXPECT_EQ(packSounds, 3);
}

// The stances the double offers name "stands" records, the personal resurrection's template is
// written, the Тролль has its template and roams the first location, and the dragon settings'
// summon condition fails with its reason for a character without a dragon.
TEST(GeneratedContent, TheStancesTheResurrectionTheTrollAndTheSummonConditionAreWritten) {
    namespace facts = qm::devcontent;
    const core::Amf stands = load("data/stands.amf");
    for (const facts::StanceAttackFact& stance : facts::kStanceAttacks)
        EXPECT_TRUE(stands.hasKey(std::to_string(stance.standId))) << stance.attackId;
    const core::Amf rise = load("data/itemTpls.amf").get(std::to_string(facts::kResurrectItemTpl));
    EXPECT_EQ(rise.get("title").toString(), facts::kResurrectTitle);
    EXPECT_EQ(rise.get("spellTargetType").toInt(), facts::kSpellTargetSelf);
    const core::Amf troll = load("data/botTpls.amf").get(std::to_string(facts::kTrollBotTplId));
    EXPECT_EQ(troll.get("title").toString(), "Тролль");
    EXPECT_EQ(troll.get("level").toInt(), facts::kTroll.level);
    const core::Amf roaming = load("data/areaBots.amf").get("13");
    EXPECT_EQ(roaming.get("botTplId").toInt(), facts::kTrollBotTplId);
    EXPECT_EQ(roaming.get("areaId").toInt(), facts::kFightAreaId);
    const core::Amf condition = load("data/dragonSettings.amf").get("summonCond");
    EXPECT_EQ(condition.get("func").toString(), "cond.err");
    EXPECT_EQ(condition.get("arg.0").get("func").toString(), "cond.userHasDragon");
    EXPECT_EQ(condition.get("arg.1").toString(), facts::kNoDragonSummonText);
}

TEST(GeneratedContent, TheFightScreensGraphTutorialSettingsMusicAndOverlayAreWritten) {
    namespace dc = qm::devcontent;
    // The graph's links leave points of the graph for others, and their icons are served.
    const core::Amf links = load("data/fightGraphLinks.amf");
    EXPECT_EQ(idsOf(links).size(), std::size(dc::kFightGraphLinks));
    std::set<int> points;
    for (const dc::FightGraphLinkFacts& link : dc::kFightGraphLinks) points.insert(link.fromId);
    for (auto it = links.membersBegin(); it != links.membersEnd(); ++it) {
        const core::Amf& link = it->second;
        EXPECT_EQ(points.count(link.get("fromId").toInt()), 1u) << it->first;
        EXPECT_GT(link.get("toId").toInt(), 0) << it->first;
        EXPECT_NE(link.get("toId").toInt(), link.get("fromId").toInt()) << it->first;
        EXPECT_FALSE(link.get("title").toString().empty());
        EXPECT_FALSE(readBytes(bin() + "/devserver/content/" + link.get("icon").toString()).empty()) << it->first;
    }
    EXPECT_EQ(points.count(dc::kTrollStartPoint), 1u);
    // The pack's tutorial is a client tutorial of that name.
    const core::Amf tutorials = load("data/clientTutorials.amf");
    EXPECT_EQ(tutorials.get(dc::kPackTutorialName).get("code").toString(), dc::kPackTutorialName);
    EXPECT_EQ(load("data/fightSettings.amf").get("percentLowHpAlert").toInt(), dc::kPercentLowHpAlert);
    // The first location's fight music is served; the second names none.
    const core::Amf areas = load("data/areas.amf");
    EXPECT_EQ(areas.get("1").get("fightMusicDesktop").toString(), dc::kFirstAreaFightMusic);
    EXPECT_TRUE(areas.get("2").get("fightMusicDesktop").toString().empty());
    EXPECT_EQ(readBytes(bin() + "/devserver/content/" + dc::kFirstAreaFightMusic), readBytes(QM_CONTENT_TEST_TONE_FILE));
    // The start sound and the default music are fight sounds.
    const core::Amf sounds = load("data/fightSoundsMobile.amf");
    std::set<std::string> titles;
    for (auto it = sounds.membersBegin(); it != sounds.membersEnd(); ++it)
        titles.insert(it->second.get("title").toString());
    for (const char* title : {"battle_bg", "start_fight"}) EXPECT_EQ(titles.count(title), 1u) << title;
    // The low-health overlay is installed at its size, and the backdrop's tile is in the atlas.
    EXPECT_EQ(pngSize(readBytes(bin() + "/" + dc::kLowHpAlertPath)),
              (std::pair<int, int>{dc::kLowHpAlertWidth, dc::kLowHpAlertHeight}));
    const std::set<std::string> gui = frameNames(readBytes(bin() + "/static/data/atlas_gui.plist"));
    EXPECT_EQ(gui.count("static/data/gui/fight/tile2.png"), 1u);
}

}  // namespace
}  // namespace qm::test
