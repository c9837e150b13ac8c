// The level rise of --level_up_exp.

#include "devserver/content/LevelFacts.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {
namespace {

int gLevelUpExperience = 0;

}  // namespace

void setLevelUpExperience(int experience) {
    gLevelUpExperience = experience > 0 ? experience : 0;
}

bool riseOnExperience(Character& character, core::Amf& info) {
    if (gLevelUpExperience <= 0 || character.level != 1 || character.exp < gLevelUpExperience) return false;
    character.level = devcontent::kRiseLevel;
    character.rank = devcontent::kRiseRank;
    character.gameMoney += devcontent::kRiseLevelMoney;
    info["level"] = character.level;
    info["rank"] = character.rank;
    info["money"]["1"] = character.gameMoney;
    info["money"]["2"] = character.realMoney;
    return true;
}

int shownRank(const Character& character) {
    return gLevelUpExperience > 0 && character.rank == 0 ? 1 : character.rank;
}

}  // namespace qm::devserver
