#pragma once
// The injury arithmetic both healing windows share: the injury's own item template, the raw price
// of one injury, the healable test and the money check with its bank alert. The server decides
// the healing and the payment; these numbers only decide what the windows show and ask. Main
// thread only.

class ItemTpl;

namespace Healing {

/// The item template of the first of the player's buffs (ascending buff id) whose "injuryId" is
/// the argument; null when no buff matches or its template is unknown.
const ItemTpl* findOwnInjuryItemTpl(int injuryId);

/// The item template's "quality"; 0 without a template.
int qualityOf(const ItemTpl* tpl);

/// The raw price of one injury at the server time: started hours (never below 0) times the base
/// cost times "injuryHealK" to the power of the item's quality. 0 when the item template or the
/// injury template is unknown.
double rawInjuryPrice(double expireTime, int injuryId, const ItemTpl* tpl);

/// Whether a healer of that heal rank may treat an injury of that item template: the rank exists
/// and its "quality" is at least the item's. Never for an unknown item template.
bool isHealable(int healRankId, const ItemTpl* tpl);

/// A price as an int: truncated, within 0 and the largest int.
int toPrice(double amount);
/// The sum of two prices, never past the largest int.
int addPrices(int a, int b);

/// The player's "injuryHealMult" percentage; 0 without one.
int ownHealMult();

/// True when the player's money reaches the amount; otherwise shows the bank alert and returns
/// false.
bool checkHealMoney(int amount);

}  // namespace Healing
