/*
 * Holds parsed expressions as plain value nodes, so a tree owns its whole content and needs
 * nothing from the description once built. A caller builds a tree, keeps it and calls evaluate()
 * with a context as often as needed; evaluation changes the context, not the tree. The static
 * evaluators share one signature, so the registry can hold them as function pointers and a node
 * can call any of them alike. Nested evaluations on a thread add to one work counter, which starts
 * again with the next outermost call.
 */
#pragma once
// Conditions and computed values of the static data, as small expression trees.
//
// A description is one core::Amf value: booleans, integers, doubles and strings become
// constants; an array with a member "func" becomes a call of the registered function of that
// name (every other member is an argument, ordered by the number after the key's last "."); an
// array without "func" becomes a list of its elements. Anything else, and a function name the
// registry does not know, becomes an empty node.
//
// Only function nodes are ever evaluated; constants, lists and empty nodes evaluate to 0.0.
// A condition tree that is empty (KindNone) means "no condition": callers let the check pass.

#include <cstdint>
#include <string>
#include <vector>

#include "core/expr/ExpressionContext.h"

namespace core {
// A declaration is enough here because the header only takes references; the parser includes the
// full type.
class Amf;
}

// One class serves all kinds: kind tells which of the public fields counts. Nodes own their
// children by value, so a tree has no shared parts and no cycles, and a copy costs as much as the
// whole subtree.
class ExpressionTree {
public:
    enum Kind : std::int32_t {
        // Its effect depends on its place: callers let such a root pass, while cond.cand fails on
        // such an argument, cond.cor skips it and cond.cnot turns it into 1.0.
        KindNone = 0,
        // The parser leaves this kind only together with a non-null evaluator. As the fields are
        // public, evaluate() still tests both.
        KindFunction = 1,
        KindInt = 2,
        KindDouble = 3,
        // Has no number of its own; an evaluator such as cond.set reads the elements through
        // arguments.
        KindList = 4,
        KindString = 5,
        // Shares intValue with KindInt, so only kind tells a boolean true from the integer 1.
        KindBool = 6,
    };

    using Evaluator = double (*)(std::vector<ExpressionTree> arguments, ExpressionContext& context);

    ExpressionTree() = default;
    /// Parses a description; never fails (what does not fit becomes KindNone). Only reads it.
    explicit ExpressionTree(const core::Amf& description);
    ExpressionTree(const ExpressionTree&) = default;
    // noexcept lets std::vector move nodes instead of copying subtrees when it grows. A moved-from
    // node keeps its kind and evaluator but has lost its arguments, so it should only be assigned
    // to or destroyed.
    ExpressionTree(ExpressionTree&&) noexcept = default;
    ExpressionTree& operator=(const ExpressionTree&) = default;
    ExpressionTree& operator=(ExpressionTree&&) noexcept = default;
    ~ExpressionTree() = default;

    /// A function node calls its evaluator with a copy of its arguments; every other kind
    /// gives 0.0.
    double evaluate(ExpressionContext& context) const;

    /// Limit of nested descriptions; deeper ones become KindNone.
    static constexpr int kMaxDepth = 64;

    /// Node evaluations one outermost evaluate() may make, the expressions of records it reaches
    /// included (see workBudgetSpent).
    static constexpr long kWorkBudget = 100000;
    /// True once the running evaluation has made more than kWorkBudget node evaluations; record
    /// expressions reached after that give 0. The first true of an evaluation writes one error
    /// record (category 1).
    static bool workBudgetSpent();

    // Points to a static function, so copies of a node share it without any ownership. In a parsed
    // tree it is null unless the registry knew the name.
    Evaluator evaluator = nullptr;
    // The value of KindInt, or 0 or 1 for KindBool; parsing leaves it 0 for the other kinds.
    std::int32_t intValue = 0;
    // Filled for KindDouble only. An integer is not mirrored here, so a numeric reader has to look
    // at kind first.
    double doubleValue = 0.0;
    // Filled for KindString only, for instance with a variable name or the text of cond.err.
    std::string stringValue;
    // Call arguments in sorted order, or the elements of a list. The index is the rank, not the
    // number in the key: keys "a.1", "a.5" and "a.9" fill indexes 0, 1 and 2. A vector of the
    // class inside itself relies on the C++17 rule for incomplete element types.
    std::vector<ExpressionTree> arguments;
    // Starts as KindNone, so a parse that returns early leaves a valid empty node.
    Kind kind = KindNone;

    // ---- evaluators, one per registry key (the dot replaced by an underscore) -------------
    static double context_activator(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    // Evaluates argument 0 on the clan of the current object, but only if that object is the
    // signed-in player; otherwise the result is 0.0.
    static double context_clan(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    // Uses the clan of whatever object is current, without the player test of context.clan, and
    // passes a nested error message outwards. No object or no clan gives 0.0.
    static double context_instance(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    // Argument 0 is the event id and argument 1 the expression that asks about it. That expression
    // does not see the caller's object, and a message set inside does not reach the caller.
    static double context_event(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    // Evaluates argument 0 on the player's dragon if it has a record. Otherwise argument 1 is the
    // fallback, evaluated on the current object; without one the result is 0.0.
    static double context_dragon(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    // Unwraps a literal. The call is a function node, so evaluate() runs it and gets the number
    // that the bare constant node would not give.
    static double value_vconst(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_const(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    // This and the other two-operand arithmetic and comparison evaluators compute argument 1
    // before argument 0. Keep that order, since setVar or err inside an operand changes the
    // context.
    static double value_add(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    // Argument 0 minus argument 1, so 7 and 2 give 5.
    static double value_sub(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_mul(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    // Floating-point division, so 7 and 2 give 3.5; value.floor around it gives 3.
    static double value_div(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_neg(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    // Inverts all bits of an integer, so 5 gives -6 and 0 gives -1.
    static double value_vnot(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_vand(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_vor(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_vxor(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    // Sums its own arguments from left to right, not the elements of a list argument; no arguments
    // give 0.0.
    static double value_addArr(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    // Multiplies its own arguments from left to right. The product starts at 1.0, which is also
    // the result without arguments.
    static double value_mulArr(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    // Rounds towards negative infinity, so -1.5 becomes -2, not -1.
    static double value_floor(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_random(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_getVar(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    // Returns the stored value, so an assignment can stand inside a larger expression, for example
    // as an operand of cond.gt.
    static double value_setVar(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_level(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_persHP(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_persSpellCnt(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_persGetVar(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_bagItemCnt(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_slotItemCnt(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_kind(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_gender(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_persGetFightVar(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_persSpellUsedCnt(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_persAbsMP(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_attr(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_collectionsItemCnt(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_rank(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_rank2(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_moneyBonus(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_userValue(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_dropValue(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_real(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_money(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_clanChestItemCnt(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_persBagSpellCnt(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double value_persCollectionsSpellCnt(std::vector<ExpressionTree> arguments,
                                                ExpressionContext& context);
    static double value_persGetFightLevel(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_cfalse(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_ctrue(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_random(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    // True when all arguments are calls with a nonzero result, and also without arguments. For
    // ctrue, cfalse, ctrue it returns 0.0 after the second, having counted three node evaluations:
    // its own and two arguments.
    static double cond_cand(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    // Gives 1.0 at the first nonzero call, even if that call is worth 7, and 0.0 without
    // arguments. Later alternatives are not evaluated.
    static double cond_cor(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    // Turns 0.0 into 1.0 and any other result into 0.0. An argument that is not a call counts as
    // false, so the answer is 1.0.
    static double cond_cnot(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_persBgFight(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_persActive(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_persAlive(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_persActivatorTeam(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_persActivator(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_persNoOpp(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_persActivatorOpp(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_persActivatorCoclan(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_persSpellGroup(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_persPvPFight(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_persTournamentFight(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_persAreaId(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_persBotTplIdInTeam(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_persBot(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_persBotTplId(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_allyArea(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_enemyArea(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    // Compares doubles exactly, without a tolerance: 0.1 + 0.2 does not equal 0.3, while small
    // whole numbers compare as expected.
    static double cond_eq(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    // The exact opposite of cond.eq, NaN included: a NaN operand gives 1.0 here and 0.0 there.
    static double cond_ne(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_lt(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_le(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    // Strict, so 10 against 10 fails here but passes cond.ge.
    static double cond_gt(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_ge(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    // Looks for argument 0 among the children of argument 1, normally a list. With 3 against
    // elements worth 1, 3 and 5 it returns 1.0 at the second and leaves the third unevaluated; an
    // empty list gives 0.0.
    static double cond_set(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    // Both ends belong to the range: for 10 to 20, the values 10 and 20 pass while 9 and 21 fail.
    // A lower bound above the upper one lets nothing pass.
    static double cond_range(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    // Returns argument 0 unchanged and, when it is zero, sets argument 1 as the message. Around
    // the checks of a cond.cand it explains the first one that failed, since the rest do not run.
    static double cond_err(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_persNotClosableFight(std::vector<ExpressionTree> arguments,
                                            ExpressionContext& context);
    static double cond_persBotGroupId(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_persActiveMountWeapon(std::vector<ExpressionTree> arguments,
                                             ExpressionContext& context);
    static double cond_persAssaultFight(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_persDragon(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_taskFinished(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_taskGoalInProgress(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_taskAssigned(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_userAdmin(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_userHasMount(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_recipeLearned(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_clanInWar(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_eventIsActive(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_gender(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_trend(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_kind(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_inAreaGroup(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_haveBuff(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_hasDock(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_userMobile(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_area(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_haveAchievement(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_userCond(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_persFreeAssaultFight(std::vector<ExpressionTree> arguments,
                                            ExpressionContext& context);
    static double cond_persUnbound(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_persSummonedDragon(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_persSwitchedToDragon(std::vector<ExpressionTree> arguments,
                                            ExpressionContext& context);
    static double cond_persActiveMount(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_spellLearned(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_married(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_inAction(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_haveBuffGroup(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_inFight(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_userModerator(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_userGuard(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_userInGuardiansClan(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_userPrisoner(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_userPunished(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_userHasDragon(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_userHaveInjury(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_userHasClanAccess(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_userClanLeader(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_activeFarmProf(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_isBgRole(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_persDragonform(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_dragonformTrend(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_persHasBow(std::vector<ExpressionTree> arguments, ExpressionContext& context);
    static double cond_persDragonformSummonedAtLeastOnce(std::vector<ExpressionTree> arguments,
                                                         ExpressionContext& context);

private:
    // Builds a child one level below its parent. It is private so that outside callers start at
    // depth 0 and get the full nesting limit.
    ExpressionTree(const core::Amf& description, int depth);
    // Expects a freshly constructed node, because it fills fields without clearing old ones: a
    // second call would append to arguments. It recurses through the private constructor, which
    // carries the depth along.
    void parse(const core::Amf& description, int depth);
};
