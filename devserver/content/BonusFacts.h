#pragma once
// Facts of the share bonuses, shared by the generator (which writes "shareBonuses" and serves the
// pictures) and the double (which announces a pending bonus and pays it on "getBonus").

#include <cstring>

namespace qm::devcontent {

struct ShareBonusFacts {
    const char* code;  // "killedBots" or "killedUsers"
    int amount;        // the number of defeated opponents the bonus is for
    int moneyType;     // the "moneyType" enum value (1 game money, 2 real)
    int money;
    const char* picture;  // served
};

constexpr const char* kShareBonusCongratulation = "Вы победили %d противников!";

constexpr ShareBonusFacts kShareBonuses[] = {
    {"killedBots", 100, 1, 2500, "files/bonuses/killedBots.png"},
    {"killedUsers", 50, 1, 4000, "files/bonuses/killedUsers.png"},
};

/// The bonus of that code; null when none.
inline const ShareBonusFacts* findShareBonus(const char* code) {
    for (const ShareBonusFacts& bonus : kShareBonuses)
        if (std::strcmp(bonus.code, code) == 0) return &bonus;
    return nullptr;
}

}  // namespace qm::devcontent
