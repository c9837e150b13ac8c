// The level rise of --level_up_exp.

#include "devserver/content/LevelFacts.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

// Stores 0 for a negative value too, so the readers below need one test: above zero means on.
void setLevelUpExperience(SessionState& session, int experience) {
    session.settings.levelUpExperience = experience > 0 ? experience : 0;
}

bool riseOnExperience(const SessionState& session, Character& character, core::Amf& info) {
    const int experience = session.settings.levelUpExperience;
    // Only level 1 rises, and experience equal to the threshold is enough.
    if (experience <= 0 || character.level != 1 || character.exp < experience) return false;
    character.level = devcontent::kRiseLevel;
    character.rank = devcontent::kRiseRank;
    character.rank2 = devcontent::kRiseTitleId;
    // The level, rank and title are set outright, but the money is added, so info carries the new
    // total, not the gain.
    character.gameMoney += devcontent::kRiseLevelMoney;
    info["level"] = character.level;
    info["rank"] = character.rank;
    info["rank2"] = character.rank2;
    info["money"]["1"] = character.gameMoney;
    info["money"]["2"] = character.realMoney;
    return true;
}

// While the setting is on, a stored rank 0 is shown as 1; the character itself stays unchanged.
int shownRank(const SessionState& session, const Character& character) {
    return session.settings.levelUpExperience > 0 && character.rank == 0 ? 1 : character.rank;
}

int shownRank2(const SessionState& session, const Character& character) {
    return session.settings.levelUpExperience > 0 && character.rank2 == 0 ? 1 : character.rank2;
}

}  // namespace qm::devserver
