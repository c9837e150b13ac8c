// Evaluators that look at the game state: the context's object, the signed-in player, the
// current fight and the world's tables. Every one yields 0 when the object (or activator) is
// null, not of the kind the node needs, or a record it looks up is absent.

#include <algorithm>
#include <memory>

#include "core/expr/ExpressionNodeArgs.h"
#include "core/expr/ExpressionQueryObjects.h"
#include "core/expr/ExpressionServices.h"
#include "core/expr/ExpressionTree.h"
#include "core/props/PropertyBag.h"

using namespace ExpressionArgs;

namespace {

ExpressionServices& services() {
    return ExpressionServices::get();
}

// Returns the signed-in player, whoever the expression is being evaluated for. The result may be
// null, so callers test it before use.
ExpressionUser* player() {
    return services().getUserVO();
}

// Takes any ExpressionUser found in the context, not just the signed-in one that player() returns.
// A dynamic_cast of a null pointer yields null, so these four helpers accept context.getObject()
// unchecked, and one null test afterwards covers both "no object" and "wrong kind".
ExpressionUser* asPlayer(ExpressionObject* object) {
    return dynamic_cast<ExpressionUser*>(object);
}

ExpressionDragon* asDragon(ExpressionObject* object) {
    return dynamic_cast<ExpressionDragon*>(object);
}

ExpressionClan* asClan(ExpressionObject* object) {
    return dynamic_cast<ExpressionClan*>(object);
}

ExpressionFighter* asFighter(ExpressionObject* object) {
    return dynamic_cast<ExpressionFighter*>(object);
}

bool fightOn() {
    return services().isFightInProgress();
}

// Field numbers of the world records the nodes read.
constexpr PropertyBag::Field kAreaGroupId = 28;
// Read by cond_userInGuardiansClan and compared there with the id of the player's clan.
constexpr PropertyBag::Field kSettingsInterKindClan = 9;
// This field holds the name of an attribute, not its value; cond_dragonformTrend passes the text
// on to getAttr.
constexpr PropertyBag::Field kDragonformSettingsAttr = 0;
constexpr PropertyBag::Field kBgRoleId = 0;
// Records from getUserValue, getDropValue and getUserCondition are all read at this one field, so
// the three tables have to keep their expression in the same place.
constexpr PropertyBag::Field kTableExpression = 1;

// "cond.userCond", "value.userValue" and "value.dropValue" evaluate expressions of other
// records, which may name each other; a chain deeper than this, or one reached after the
// evaluation has spent its work budget (records naming each other more than once branch out),
// gives 0 instead of running away.
constexpr int kMaxTableDepth = 32;
// Counts the record evaluations currently nested inside each other. One counter serves user
// values, drop values and user conditions, so a chain that alternates between them is still
// measured as a whole. It is back at 0 once the outermost evaluation returns.
int g_tableDepth = 0;

// Shared tail of value_userValue, value_dropValue and cond_userCond. The caller's context is
// passed on unchanged, so the record's expression sees the same object and activator as the node
// that named it.
double evaluateRecordExpression(const PropertyBag* record, ExpressionContext& context) {
    if (!record) return 0.0;
    const ExpressionTree& tree = record->getExpression(kTableExpression);
    // Only a tree whose root is a function is evaluated; a root of another kind gives 0. The depth
    // test comes before the increment: with the counter at 31 the call proceeds and raises it to
    // 32, and a further record named from inside that one gets 0. So at most 32 record evaluations
    // are nested.
    if (tree.kind != ExpressionTree::KindFunction || g_tableDepth >= kMaxTableDepth ||
        ExpressionTree::workBudgetSpent())
        return 0.0;
    ++g_tableDepth;
    // Restores the counter in a destructor, so it is lowered on return and also when evaluate
    // throws. It is declared after the increment, which keeps the two paired; the early returns
    // above touch neither. Losing a decrement would permanently shorten the depth left for later
    // evaluations.
    struct Leave {
        ~Leave() { --g_tableDepth; }
    } leave;
    // The result is computed before leave is destroyed, so nested record lookups made by evaluate
    // still see the raised counter.
    return tree.evaluate(context);
}

// Runs the query on the context's object and converts the answer to double, which lets the same
// helper serve counts and yes/no questions: a bool true becomes 1 and false becomes 0. The query
// is called before this returns and is not stored, so lambdas may capture the caller's locals by
// reference.
template <class Query>
double objectInt(ExpressionContext& context, Query query) {
    ExpressionObject* object = context.getObject();
    return object ? static_cast<double>(query(*object)) : 0.0;
}

// Counterpart of objectInt for questions about the signed-in player. It ignores the context, so
// nodes built on it give the same answer whichever object the expression is evaluated for.
template <class Query>
double playerTest(Query query) {
    ExpressionUser* user = player();
    return user ? truth(query(*user)) : 0.0;
}

}  // namespace

// ---- numbers ---------------------------------------------------------------------------------

double ExpressionTree::value_level(std::vector<ExpressionTree>, ExpressionContext& context) {
    return objectInt(context, [](const ExpressionObject& o) { return o.getLevel(); });
}

// Gives a fraction, not a percentage: 30 of 120 points yields 0.25. Both operands are converted
// before the division, so no integer division can drop the fractional part.
double ExpressionTree::value_persHP(std::vector<ExpressionTree>, ExpressionContext& context) {
    ExpressionObject* object = context.getObject();
    if (!object) return 0.0;
    return static_cast<double>(object->getHp()) / static_cast<double>(object->getMaxHp());
}

// Unlike value_persHP this is the plain amount, not a share of a maximum.
double ExpressionTree::value_persAbsMP(std::vector<ExpressionTree>, ExpressionContext& context) {
    return objectInt(context, [](const ExpressionObject& o) { return o.getMp(); });
}

double ExpressionTree::value_persSpellCnt(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    int tplId = intOf(arguments, 0);
    return objectInt(context, [tplId](const ExpressionObject& o) { return o.getSpellCount(tplId); });
}

double ExpressionTree::value_persSpellUsedCnt(std::vector<ExpressionTree> arguments,
                                              ExpressionContext& context) {
    int spellId = intOf(arguments, 0);
    return objectInt(context, [spellId](const ExpressionObject& o) { return o.getSpellUsedCount(spellId); });
}

double ExpressionTree::value_persGetFightVar(std::vector<ExpressionTree> arguments,
                                             ExpressionContext& context) {
    // The name stays valid while the lambda uses it by reference, because arguments is this
    // function's own copy and the query finishes before the function returns.
    const std::string& name = stringOf(arguments, 0);
    return objectInt(context, [&name](const ExpressionObject& o) { return o.getFightVar(name); });
}

// Does not go through objectInt, since the attribute is looked up by name and handed back
// directly. The name argument is only read when there is an object.
double ExpressionTree::value_attr(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    ExpressionObject* object = context.getObject();
    return object ? object->getAttr(stringOf(arguments, 0)) : 0.0;
}

double ExpressionTree::value_kind(std::vector<ExpressionTree>, ExpressionContext& context) {
    return objectInt(context, [](const ExpressionObject& o) { return o.getKind(); });
}

double ExpressionTree::value_gender(std::vector<ExpressionTree>, ExpressionContext& context) {
    return objectInt(context, [](const ExpressionObject& o) { return o.getGender(); });
}

double ExpressionTree::value_rank(std::vector<ExpressionTree>, ExpressionContext& context) {
    return objectInt(context, [](const ExpressionObject& o) { return o.getRank(); });
}

double ExpressionTree::value_rank2(std::vector<ExpressionTree>, ExpressionContext& context) {
    return objectInt(context, [](const ExpressionObject& o) { return o.getRank2(); });
}

double ExpressionTree::value_real(std::vector<ExpressionTree>, ExpressionContext& context) {
    return objectInt(context, [](const ExpressionObject& o) { return o.getReal(); });
}

double ExpressionTree::value_money(std::vector<ExpressionTree>, ExpressionContext& context) {
    return objectInt(context, [](const ExpressionObject& o) { return o.getMoney(); });
}

// Counts the object's spells of the given id that come from one source. The source number is not
// hard-coded but looked up by name among the fight constants, so the name "bag" has to exist there
// under "spellSrcType". value_persCollectionsSpellCnt differs only in asking for "collection".
double ExpressionTree::value_persBagSpellCnt(std::vector<ExpressionTree> arguments,
                                             ExpressionContext& context) {
    ExpressionObject* object = context.getObject();
    if (!object) return 0.0;
    int source = services().getFightConst("spellSrcType", "bag");
    return object->getSpellCountBySource(intOf(arguments, 0), source);
}

double ExpressionTree::value_persCollectionsSpellCnt(std::vector<ExpressionTree> arguments,
                                                     ExpressionContext& context) {
    ExpressionObject* object = context.getObject();
    if (!object) return 0.0;
    int source = services().getFightConst("spellSrcType", "collection");
    return object->getSpellCountBySource(intOf(arguments, 0), source);
}

// Reads the signed-in player's items and ignores the context, unlike value_money, which asks the
// context's object. In an expression evaluated for another fighter the two therefore describe
// different characters. The slot and collection variants below differ only in the place name.
double ExpressionTree::value_bagItemCnt(std::vector<ExpressionTree> arguments, ExpressionContext&) {
    ExpressionUser* user = player();
    return user ? user->getBagItemCount(intOf(arguments, 0), "bag") : 0.0;
}

double ExpressionTree::value_slotItemCnt(std::vector<ExpressionTree> arguments, ExpressionContext&) {
    ExpressionUser* user = player();
    return user ? user->getBagItemCount(intOf(arguments, 0), "slots") : 0.0;
}

double ExpressionTree::value_collectionsItemCnt(std::vector<ExpressionTree> arguments, ExpressionContext&) {
    ExpressionUser* user = player();
    return user ? user->getBagItemCount(intOf(arguments, 0), "collections") : 0.0;
}

// The context's object must itself be a clan; a user who belongs to one gives 0. The result is the
// total over all items in the chest, so no item id is taken.
double ExpressionTree::value_clanChestItemCnt(std::vector<ExpressionTree>, ExpressionContext& context) {
    ExpressionClan* clan = asClan(context.getObject());
    return clan ? clan->getItemsPlaceTotal("chest") : 0.0;
}

double ExpressionTree::value_moneyBonus(std::vector<ExpressionTree>, ExpressionContext&) {
    ExpressionUser* user = player();
    return user ? user->getMoneyBonusValue() : 0.0;
}

// The level is asked for only while a fight is running; outside one the node gives 0 without
// querying it.
double ExpressionTree::value_persGetFightLevel(std::vector<ExpressionTree>, ExpressionContext&) {
    return fightOn() ? services().getFightLevel() : 0.0;
}

// The argument is the id of a user value record, and the result is whatever that record's own
// expression evaluates to. An unknown id reaches evaluateRecordExpression as null and gives 0.
double ExpressionTree::value_userValue(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    return evaluateRecordExpression(services().getUserValue(intOf(arguments, 0)), context);
}

double ExpressionTree::value_dropValue(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    return evaluateRecordExpression(services().getDropValue(intOf(arguments, 0)), context);
}

// ---- conditions on the object ----------------------------------------------------------------

double ExpressionTree::cond_persActivator(std::vector<ExpressionTree>, ExpressionContext& context) {
    ExpressionObject* object = context.getObject();
    // Compares identity, not ids: the two pointers must refer to the same object. A null activator
    // needs no test of its own, because it cannot equal the non-null object.
    return object ? truth(object == context.getActivator()) : 0.0;
}

double ExpressionTree::cond_persActivatorTeam(std::vector<ExpressionTree>, ExpressionContext& context) {
    ExpressionObject* object = context.getObject();
    ExpressionObject* activator = context.getActivator();
    return object && activator ? truth(activator->getTeam() == object->getTeam()) : 0.0;
}

// The test runs in one direction, from the activator to the object. If the activator's opponent id
// is 9, the object with id 9 passes, even if that object currently faces somebody else.
double ExpressionTree::cond_persActivatorOpp(std::vector<ExpressionTree>, ExpressionContext& context) {
    ExpressionObject* object = context.getObject();
    ExpressionObject* activator = context.getActivator();
    return object && activator ? truth(activator->getOpponentId() == object->getId()) : 0.0;
}

double ExpressionTree::cond_persActivatorCoclan(std::vector<ExpressionTree>, ExpressionContext& context) {
    ExpressionObject* object = context.getObject();
    ExpressionObject* activator = context.getActivator();
    return object && activator ? truth(activator->getClanId() == object->getClanId()) : 0.0;
}

// An opponent id of 0 means that no opponent is set. A missing object still gives 0, so "nobody to
// ask" is not reported as "has no opponent".
double ExpressionTree::cond_persNoOpp(std::vector<ExpressionTree>, ExpressionContext& context) {
    return objectInt(context, [](const ExpressionObject& o) { return o.getOpponentId() == 0; });
}

// Both parts must hold: a fighter flagged active but stunned gives 0.
double ExpressionTree::cond_persActive(std::vector<ExpressionTree>, ExpressionContext& context) {
    return objectInt(context,
                     [](const ExpressionObject& o) { return o.getActive() != 0 && o.isStunned() == 0; });
}

// With no object the result is 0, the same as for a dead one. An expression that negates this node
// therefore cannot tell "dead" from "no object".
double ExpressionTree::cond_persAlive(std::vector<ExpressionTree>, ExpressionContext& context) {
    return objectInt(context, [](const ExpressionObject& o) { return o.isDead() == 0; });
}

double ExpressionTree::cond_persUnbound(std::vector<ExpressionTree>, ExpressionContext& context) {
    return objectInt(context, [](const ExpressionObject& o) { return o.isUnbound() != 0; });
}

double ExpressionTree::cond_persBot(std::vector<ExpressionTree>, ExpressionContext& context) {
    return objectInt(context, [](const ExpressionObject& o) { return o.isBot(); });
}

double ExpressionTree::cond_persBotTplId(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    int tplId = intOf(arguments, 0);
    return objectInt(context, [tplId](const ExpressionObject& o) { return o.getBotTplId() == tplId; });
}

double ExpressionTree::cond_persBotGroupId(std::vector<ExpressionTree> arguments,
                                           ExpressionContext& context) {
    int groupId = intOf(arguments, 0);
    return objectInt(context, [groupId](const ExpressionObject& o) { return o.isInBotGroup(groupId); });
}

// Passes three integers straight to the object: the bot template, then the flags choosing the
// other team and living bots only. They are read once up front and captured by value.
double ExpressionTree::cond_persBotTplIdInTeam(std::vector<ExpressionTree> arguments,
                                               ExpressionContext& context) {
    int tplId = intOf(arguments, 0);
    int otherTeam = intOf(arguments, 1);
    int aliveOnly = intOf(arguments, 2);
    return objectInt(
        context, [=](const ExpressionObject& o) { return o.hasBotTplInTeam(tplId, otherTeam, aliveOnly); });
}

double ExpressionTree::cond_persSpellGroup(std::vector<ExpressionTree> arguments,
                                           ExpressionContext& context) {
    int group = intOf(arguments, 0);
    // The required count is never below 1. An argument of 0 or -2 becomes 1, while 3 stays 3, so
    // the query is never asked for "at least zero" spells.
    int count = std::max(1, intOf(arguments, 1));
    return objectInt(context, [=](const ExpressionObject& o) { return o.hasSpellGroup(group, count); });
}

double ExpressionTree::cond_persPvPFight(std::vector<ExpressionTree>, ExpressionContext& context) {
    return objectInt(context, [](const ExpressionObject& o) { return o.isPvpFight(); });
}

double ExpressionTree::cond_persTournamentFight(std::vector<ExpressionTree>, ExpressionContext& context) {
    return objectInt(context, [](const ExpressionObject& o) { return o.isTournamentFight(); });
}

double ExpressionTree::cond_persAssaultFight(std::vector<ExpressionTree>, ExpressionContext& context) {
    return objectInt(context, [](const ExpressionObject& o) { return o.isAssaultFight(); });
}

double ExpressionTree::cond_persNotClosableFight(std::vector<ExpressionTree>, ExpressionContext& context) {
    return objectInt(context, [](const ExpressionObject& o) { return o.isNotClosableFight(); });
}

double ExpressionTree::cond_persAreaId(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    int areaId = intOf(arguments, 0);
    return objectInt(context, [areaId](const ExpressionObject& o) { return o.getAreaId() == areaId; });
}

// Another name for cond_persAreaId. The arguments are moved on rather than copied, so they must
// not be read here afterwards.
double ExpressionTree::cond_area(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    return cond_persAreaId(std::move(arguments), context);
}

// Works in two steps: the object gives its area id, and the area record found by it gives the
// group to compare. An object in area 12 whose record has group 3 passes for argument 3, not for
// 12.
double ExpressionTree::cond_inAreaGroup(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    ExpressionObject* object = context.getObject();
    if (!object) return 0.0;
    const PropertyBag* area = services().getArea(object->getAreaId());
    return area ? truth(area->getInt(kAreaGroupId) == intOf(arguments, 0)) : 0.0;
}

double ExpressionTree::cond_allyArea(std::vector<ExpressionTree>, ExpressionContext& context) {
    return objectInt(context, [](const ExpressionObject& o) { return o.isAllyArea(); });
}

double ExpressionTree::cond_enemyArea(std::vector<ExpressionTree>, ExpressionContext& context) {
    return objectInt(context, [](const ExpressionObject& o) { return o.isEnemyArea(); });
}

double ExpressionTree::cond_persDragon(std::vector<ExpressionTree>, ExpressionContext& context) {
    return objectInt(context, [](const ExpressionObject& o) { return o.hasDragon(); });
}

double ExpressionTree::cond_persActiveMountWeapon(std::vector<ExpressionTree>, ExpressionContext& context) {
    return objectInt(context, [](const ExpressionObject& o) { return o.hasActiveMountWeapon() != 0; });
}

double ExpressionTree::cond_persActiveMount(std::vector<ExpressionTree> arguments,
                                            ExpressionContext& context) {
    int mountId = intOf(arguments, 0);
    return objectInt(context,
                     [mountId](const ExpressionObject& o) { return o.hasActiveMount(mountId) != 0; });
}

double ExpressionTree::cond_haveBuff(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    int buffId = intOf(arguments, 0);
    return objectInt(context, [buffId](const ExpressionObject& o) { return o.hasBuff(buffId); });
}

double ExpressionTree::cond_clanInWar(std::vector<ExpressionTree>, ExpressionContext& context) {
    return objectInt(context, [](const ExpressionObject& o) { return o.isClanInWar(); });
}

double ExpressionTree::cond_eventIsActive(std::vector<ExpressionTree>, ExpressionContext& context) {
    return objectInt(context, [](const ExpressionObject& o) { return o.isEventActive(); });
}

double ExpressionTree::cond_gender(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    int gender = intOf(arguments, 0);
    return objectInt(context, [gender](const ExpressionObject& o) { return o.getGender() == gender; });
}

double ExpressionTree::cond_trend(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    int trend = intOf(arguments, 0);
    return objectInt(context, [trend](const ExpressionObject& o) { return o.getTrend() == trend; });
}

double ExpressionTree::cond_kind(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    int kind = intOf(arguments, 0);
    return objectInt(context, [kind](const ExpressionObject& o) { return o.getKind() == kind; });
}

// Achievements are a member of ExpressionUser, not a common object query, so the object is cast
// first. Dragons, clans and fighters give 0 here. The learned spell, marriage and action nodes
// follow the same pattern.
double ExpressionTree::cond_haveAchievement(std::vector<ExpressionTree> arguments,
                                            ExpressionContext& context) {
    ExpressionUser* user = asPlayer(context.getObject());
    return user ? truth(user->hasAchievement(intOf(arguments, 0))) : 0.0;
}

double ExpressionTree::cond_spellLearned(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    ExpressionUser* user = asPlayer(context.getObject());
    if (!user) return 0.0;
    // Bound by reference, so the player's list is searched in place without a copy. With learned
    // spells 3 and 8, argument 8 is found and gives true, while 5 runs to end() and gives false.
    const std::vector<int>& spells = user->getLearnedSpells();
    return truth(std::find(spells.begin(), spells.end(), intOf(arguments, 0)) != spells.end());
}

double ExpressionTree::cond_married(std::vector<ExpressionTree>, ExpressionContext& context) {
    ExpressionUser* user = asPlayer(context.getObject());
    return user ? truth(!user->getSpouseNick().empty()) : 0.0;
}

double ExpressionTree::cond_inAction(std::vector<ExpressionTree>, ExpressionContext& context) {
    ExpressionUser* user = asPlayer(context.getObject());
    return user ? truth(user->isInAction() != 0) : 0.0;
}

// The user and dragon classes each declare their own hasBuffGroup, so both casts are tried in
// turn. An object of any other kind, or none, falls through to 0.
double ExpressionTree::cond_haveBuffGroup(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    ExpressionObject* object = context.getObject();
    int group = intOf(arguments, 0);
    if (ExpressionUser* user = asPlayer(object)) return truth(user->hasBuffGroup(group));
    if (ExpressionDragon* dragon = asDragon(object)) return truth(dragon->hasBuffGroup(group));
    return 0.0;
}

// The answer depends on the object's kind. For a user it is simply whether a fight is running. For
// a dragon the fight must be running and the dragon must be the one the player's own fighter has
// summoned: with summoned id 40, the dragon with id 40 passes and the one with id 41 does not.
double ExpressionTree::cond_inFight(std::vector<ExpressionTree>, ExpressionContext& context) {
    ExpressionObject* object = context.getObject();
    if (asPlayer(object)) return truth(fightOn());
    if (ExpressionDragon* dragon = asDragon(object)) {
        if (!fightOn()) return 0.0;
        // The shared_ptr is kept in a local so the fighter stays alive while its summoned dragon
        // is compared. It may be empty even during a fight, hence the test below.
        std::shared_ptr<ExpressionFighter> own = services().getOwnFighter();
        return own ? truth(own->getSummonedDragonId() == dragon->getId()) : 0.0;
    }
    return 0.0;
}

// A non-zero battleground template alone is not enough, as the finished flag is checked too; a
// battleground that has ended but still has its template id gives 0.
double ExpressionTree::cond_persBgFight(std::vector<ExpressionTree>, ExpressionContext& context) {
    ExpressionUser* user = asPlayer(context.getObject());
    return user ? truth(user->getBattlegroundTplId() != 0 && !user->isBattlegroundFinished()) : 0.0;
}

// Combines two parties: the name comes from the context's object, while the role list searched is
// that of the signed-in player's battleground. An object not listed there has no role record and
// gives 0, even for argument 0.
double ExpressionTree::cond_isBgRole(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    ExpressionObject* object = context.getObject();
    ExpressionUser* user = player();
    if (!object || !user) return 0.0;
    const PropertyBag* role = user->findBgRole(object->getData().name);
    return role ? truth(role->getInt(kBgRoleId) == intOf(arguments, 0)) : 0.0;
}

// Needs three things in order: a user, the settings record, and a non-zero value of the user
// attribute whose name those settings hold. Only then is the trend compared, so while that
// attribute is 0 the node gives 0 for every argument, including one equal to the stored trend.
double ExpressionTree::cond_dragonformTrend(std::vector<ExpressionTree> arguments,
                                            ExpressionContext& context) {
    ExpressionUser* user = asPlayer(context.getObject());
    if (!user) return 0.0;
    const PropertyBag* settings = services().getDragonformSettings();
    if (!settings) return 0.0;
    if (user->getAttr(settings->getString(kDragonformSettingsAttr)) == 0.0) return 0.0;
    return truth(intOf(arguments, 0) == user->getDragonformTrend());
}

// Argument 0 accepts any dragonform. With a form of bot template 12, arguments 0 and 12 pass and
// 13 fails. The isInDragonform test comes first, so 0 does not match a fighter without a form.
double ExpressionTree::cond_persDragonform(std::vector<ExpressionTree> arguments,
                                           ExpressionContext& context) {
    ExpressionFighter* fighter = asFighter(context.getObject());
    if (!fighter || !fighter->isInDragonform()) return 0.0;
    int tplId = intOf(arguments, 0);
    return truth(tplId == 0 || tplId == fighter->getDragonformBotTplId());
}

// Looks at the record's summoned flag, whereas cond_persDragonform looks at its bot template. The
// two can therefore differ for the same fighter.
double ExpressionTree::cond_persDragonformSummonedAtLeastOnce(std::vector<ExpressionTree>,
                                                              ExpressionContext& context) {
    ExpressionFighter* fighter = asFighter(context.getObject());
    return fighter ? truth(fighter->hasDragonform() && fighter->isDragonformSummoned()) : 0.0;
}

double ExpressionTree::cond_persHasBow(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    ExpressionFighter* fighter = asFighter(context.getObject());
    if (!fighter) return 0.0;
    int bow = fighter->getBowTplId();
    int wanted = intOf(arguments, 0);
    // The bow >= 1 part keeps the "any bow" case honest: with no bow (0) and argument 0 the result
    // is still false. With bow 7, arguments 0 and 7 pass and 8 fails.
    return truth(bow >= 1 && (wanted == 0 || wanted == bow));
}

// Asks whether the signed-in player leads the clan of the context's object, which need not be the
// player's own character. The match is by name, comparing the clan's leader nick with the
// player's. An object without a clan gives null through the cast, and so 0.
double ExpressionTree::cond_userClanLeader(std::vector<ExpressionTree>, ExpressionContext& context) {
    ExpressionObject* object = context.getObject();
    ExpressionUser* user = player();
    if (!object || !user) return 0.0;
    ExpressionClan* clan = asClan(object->getClan());
    return clan ? truth(clan->getLeaderNick() == user->getData().name) : 0.0;
}

// ---- conditions on the player, the fight and the tables --------------------------------------

double ExpressionTree::cond_activeFarmProf(std::vector<ExpressionTree> arguments, ExpressionContext&) {
    int prof = intOf(arguments, 0);
    return playerTest([prof](const ExpressionUser& u) { return u.getActiveFarmProf() == prof; });
}

// The task lookup has three outcomes: no such task, unfinished and finished. This node accepts
// only the middle one, so it is not the negation of cond_taskFinished: for a task the player does
// not have, both give 0.
double ExpressionTree::cond_taskAssigned(std::vector<ExpressionTree> arguments, ExpressionContext&) {
    int taskId = intOf(arguments, 0);
    return playerTest([taskId](const ExpressionUser& u) {
        std::optional<bool> finished = u.getTaskFinished(taskId);
        // The optional is tested before it is dereferenced. Reversing the operands would read an
        // empty optional for a task the player does not have.
        return finished && !*finished;
    });
}

double ExpressionTree::cond_taskFinished(std::vector<ExpressionTree> arguments, ExpressionContext&) {
    int taskId = intOf(arguments, 0);
    return playerTest([taskId](const ExpressionUser& u) {
        std::optional<bool> finished = u.getTaskFinished(taskId);
        return finished && *finished;
    });
}

// Same three-way reading as the task nodes, applied to a single goal: an unknown goal counts as
// neither done nor in progress.
double ExpressionTree::cond_taskGoalInProgress(std::vector<ExpressionTree> arguments, ExpressionContext&) {
    int goalId = intOf(arguments, 0);
    return playerTest([goalId](const ExpressionUser& u) {
        std::optional<bool> done = u.getTaskGoalDone(goalId);
        return done && !*done;
    });
}

double ExpressionTree::cond_recipeLearned(std::vector<ExpressionTree> arguments, ExpressionContext&) {
    int recipeId = intOf(arguments, 0);
    return playerTest([recipeId](const ExpressionUser& u) { return u.hasRecipe(recipeId); });
}

double ExpressionTree::cond_userHasMount(std::vector<ExpressionTree> arguments, ExpressionContext&) {
    // Called without an id the node is false at once, instead of looking up a mount by whatever
    // number a missing argument would stand for.
    if (arguments.empty()) return 0.0;
    int mountId = intOf(arguments, 0);
    return playerTest([mountId](const ExpressionUser& u) { return u.hasMount(mountId); });
}

// Asks the signed-in player, while cond_persDragon asks the context's object.
double ExpressionTree::cond_userHasDragon(std::vector<ExpressionTree>, ExpressionContext&) {
    ExpressionUser* user = player();
    return user ? user->hasDragon() : 0.0;
}

double ExpressionTree::cond_userHaveInjury(std::vector<ExpressionTree>, ExpressionContext&) {
    return playerTest([](const ExpressionUser& u) { return u.hasInjury(); });
}

double ExpressionTree::cond_userAdmin(std::vector<ExpressionTree>, ExpressionContext&) {
    return playerTest([](const ExpressionUser& u) { return u.isAdmin(); });
}

// Either of the two moderator flags is enough. isAdmin is not consulted, so an administrator
// passes only when one of these flags is set as well; cond_userGuard works the same way with the
// guard flags.
double ExpressionTree::cond_userModerator(std::vector<ExpressionTree>, ExpressionContext&) {
    return playerTest([](const ExpressionUser& u) {
        ExpressionUser::Access access = u.getAccessRights();
        return access.gameModerator || access.gameSuperModerator;
    });
}

double ExpressionTree::cond_userGuard(std::vector<ExpressionTree>, ExpressionContext&) {
    return playerTest([](const ExpressionUser& u) {
        ExpressionUser::Access access = u.getAccessRights();
        return access.guard || access.superGuard;
    });
}

double ExpressionTree::cond_userPrisoner(std::vector<ExpressionTree>, ExpressionContext&) {
    return playerTest([](const ExpressionUser& u) { return u.isInPrison(); });
}

double ExpressionTree::cond_userPunished(std::vector<ExpressionTree>, ExpressionContext&) {
    return playerTest([](const ExpressionUser& u) { return u.hasPunishments(); });
}

double ExpressionTree::cond_userHasClanAccess(std::vector<ExpressionTree> arguments, ExpressionContext&) {
    // Captured by reference below; it outlives the lambda because playerTest calls it before
    // returning.
    const std::string& right = stringOf(arguments, 0);
    return playerTest([&right](const ExpressionUser& u) { return u.hasClanAccess(right); });
}

double ExpressionTree::cond_userInGuardiansClan(std::vector<ExpressionTree>, ExpressionContext&) {
    ExpressionUser* user = player();
    // A missing player is turned into a null clan here, so the single test below covers no player,
    // no clan and no settings record.
    ExpressionObject* clan = user ? user->getClan() : nullptr;
    const PropertyBag* settings = services().getSettings();
    if (!clan || !settings) return 0.0;
    int clanId = clan->getId();
    // The zero check matters when the setting is 0 too: without it, a clan object with id 0 would
    // equal the unset setting and pass.
    return truth(clanId != 0 && clanId == settings->getInt(kSettingsInterKindClan));
}

double ExpressionTree::cond_userCond(std::vector<ExpressionTree> arguments, ExpressionContext& context) {
    return evaluateRecordExpression(services().getUserCondition(intOf(arguments, 0)), context);
}

// Both arguments are optional filters in which 0 means "any". For a dock with template 7 in state
// 2, the pairs (0, 0), (7, 0) and (7, 2) pass, while (7, 1) fails. The id and template must be
// non-zero first, so (0, 0) means "has some dock" and not "always true".
double ExpressionTree::cond_hasDock(std::vector<ExpressionTree> arguments, ExpressionContext&) {
    int tplId = intOf(arguments, 0);
    int state = intOf(arguments, 1);
    return playerTest([=](const ExpressionUser& u) {
        ExpressionUser::DockInfo dock = u.getDockInfo();
        return dock.id != 0 && dock.dockTplId != 0 && (tplId == 0 || tplId == dock.dockTplId) &&
               (state == 0 || state == dock.state);
    });
}

// Concerns the player's own fighter and ignores the context's object; any non-zero dragon id
// counts. To ask about one particular dragon, cond_inFight compares the id instead.
double ExpressionTree::cond_persSummonedDragon(std::vector<ExpressionTree>, ExpressionContext&) {
    std::shared_ptr<ExpressionFighter> own = services().getOwnFighter();
    return own ? truth(own->getSummonedDragonId() != 0) : 0.0;
}

double ExpressionTree::cond_persFreeAssaultFight(std::vector<ExpressionTree>, ExpressionContext&) {
    // The short circuit means isFreeAssault is asked only during a fight, so its answer outside
    // one has no effect on the result.
    return truth(fightOn() && services().isFreeAssault());
}

double ExpressionTree::cond_persSwitchedToDragon(std::vector<ExpressionTree>, ExpressionContext&) {
    return 0.0;
}
