#pragma once
// The ancient capital "Древняя столица": a battleground location of two teams. Whoever stands
// there takes part in its battleground (template kCapitalBgTplId in the phase of the capture-the-
// flag panel); the location's figures are slots that show the players of the other team standing
// there. The generator writes the location, its links, the figure picture and the template; the
// double fills the teams from the players online in the capital.

#include <cstdint>

#include "devserver/content/AreaObjectFacts.h"
#include "devserver/content/WorldFacts.h"

namespace qm::devcontent {

constexpr int kCapitalAreaId = capitalAreaId();
static_assert(areaLinkFacts(capitalLinkId(kAreaCount)).toId == kCapitalAreaId &&
                  areaLinkFacts(capitalBackLinkId(kAreaCount)).fromId == kCapitalAreaId &&
                  areaLinkFacts(capitalFiguresLinkId(kAreaCount)).fromId == kCapitalAreaId,
              "the ways to the capital and back, and its figures");
constexpr const char* kCapitalAreaTitle = "Древняя столица";
constexpr unsigned char kCapitalBackColour[3] = {96, 84, 70};
/// The first location's button to the capital (under the way to the mill, clear of the bots'
/// zones) and the capital's button back (picture pixels).
constexpr Placement kCapitalButtonPlace{80, 505};
constexpr Placement kCapitalBackButtonPlace{700, 470};

/// The battleground: its template ("bgTpls") and the phase the double keeps it in ("bgPhases" 1,
/// whose panel is "ancientCapitalPanel").
constexpr int kCapitalBgTplId = 2;
constexpr int kCapitalBgPhaseId = 1;
constexpr int kCapitalTeamCount = 2;

/// The figure of a player ("areaObjects"): a person seen from the front, head, body, arms and
/// legs, in the colour below; the movie is the usual object movie of its name.
constexpr int kPlayerFigureObjectId = 7;
constexpr const char* kPlayerFigureName = "playerFigure";
constexpr int kPlayerFigureWidth = 44;
constexpr int kPlayerFigureHeight = 96;
constexpr std::uint8_t kPlayerFigureColour[3] = {170, 40, 40};

/// The slots for the players of the other team, in the order the client fills them (it gives
/// the last player of its list to the first slot).
constexpr Placement kCapitalFigurePlaces[] = {{300, 380}, {420, 400}, {540, 380}, {660, 400}};

}  // namespace qm::devcontent
