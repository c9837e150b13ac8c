#pragma once
// Stand-in values for what a new character gets from the game content (starting location,
// starting kit, currencies, first quest), until the content generator provides them.

namespace qm::devserver::placeholder {

constexpr int kStartAreaId = 1;
constexpr int kFirstQuestId = 1;
constexpr int kMaxHp = 100;
/// Amounts of game money ("1") and real money ("2").
constexpr int kStartGameMoney = 1000;
constexpr int kStartRealMoney = 10;

/// The starting kit: item template ids worn in slots 1, 2, ...
constexpr int kStartKit[] = {1, 2};

}  // namespace qm::devserver::placeholder
