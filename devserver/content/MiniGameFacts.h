#pragma once
// The mini-games of the generated world, shared by the content generator and the double: the
// garden hidden-object game ("minigames" record) and the dice table of the first location
// ("diceTpls" record, its stake and its two bots).

#include "devserver/content/WorldFacts.h"

namespace qm::devcontent {

/// "minigames" record of the garden.
constexpr int kGardenMiniGameId = 1;
constexpr const char* kGardenMiniGameTitle = "Сад загадок";
constexpr const char* kGardenMiniGameMovie = "swf/minigames/garden.swf";
constexpr int kGardenMiniGameWidth = 400;
constexpr int kGardenMiniGameHeight = 300;
constexpr const char* kGardenMiniGameDescription = "Найдите в саду яблоко, грушу и ключ.";
constexpr int kGardenHintSeconds = 30;
/// Its exit after a win: the first way from the first location to the second.
constexpr int kGardenWinLinkId = 1;
static_assert(areaLinkFacts(kGardenWinLinkId).fromId == kStartAreaId && areaLinkFacts(kGardenWinLinkId).toId == 2,
              "the garden's exit walks to the second location");
constexpr const char* kGardenWinText = "Все предметы найдены!";
constexpr const char* kGardenExitText = "Выйти";
constexpr const char* kGardenReplayText = "Ещё раз";

/// The area buttons of the first location. The garden's stands clear of the portal (kPortalPlace,
/// its picture above and right of that point), the dice table's clear of the farm point below
/// the clan exchanger: a map click picks pictures before buttons.
constexpr const char* kDiceTableLinkTitle = "Игральный стол";
constexpr int kGardenButtonX = 680, kGardenButtonY = 130;
constexpr int kDiceButtonX = 530, kDiceButtonY = 75;

/// "diceTpls" record 1 and the table's rules.
constexpr int kDiceTplId = 1;
constexpr const char* kDiceTplTitle = "Кости у таверны";
constexpr int kDiceDuration = 120;
constexpr int kDiceMaxDices = 3;
constexpr int kDicePlanes = 6;
constexpr int kDiceRounds = 1;
constexpr int kDiceRoundRolls = 3;
constexpr int kDiceMaxScore = 15;
constexpr int kDiceStake = 50;
/// Bots stop rolling at this score or above.
constexpr int kDiceBotStopScore = 12;
/// The two bots at the table: an empty nick (shown as the cook) and the boatswain.
constexpr const char* kDiceBotNicks[] = {"", "Боцман"};
constexpr int kDiceBotCount = 2;
/// The fund: the character's stake and the bots'.
constexpr int kDiceFund = kDiceStake * (1 + kDiceBotCount);

}  // namespace qm::devcontent
