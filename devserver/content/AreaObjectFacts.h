#pragma once
// The pictures and bots the generated locations show ("areaObjects", the bot templates' movies)
// and where the link descriptions place them; the generator writes them, the content and
// end-to-end tests read them.

#include <cstdint>

#include "devserver/content/FigureShapes.h"

namespace qm::devcontent {

/// One "areaObjects" record: its movie "swf/objects/<name>.swf" of the given size and colour.
struct AreaObjectFacts {
    int id;
    const char* name;
    int width, height;
    std::uint8_t r, g, b;
};
constexpr int kPortalObjectId = 1;
constexpr int kHouseObjectId = 2;
constexpr int kSignObjectId = 3;
constexpr int kRugObjectId = 4;
constexpr AreaObjectFacts kAreaObjects[] = {
    {kPortalObjectId, "portal", 90, 120, 120, 70, 200},
    {kHouseObjectId, "house", 200, 160, 170, 90, 40},
    {kSignObjectId, "sign", 60, 50, 220, 200, 60},
    {kRugObjectId, "rug", 160, 40, 150, 40, 40},
    {5, "questSign", 48, 56, 240, 210, 60},  // kQuestSignObjectId of the world facts
};

/// The movies of the bot templates 1, 2, 3 ("swf/bots/<name>.swf"), their body colours, ring
/// styles and silhouettes; larger worlds repeat them. The pack's three templates follow, from
/// kPackBotMovieFirst, each body in a colour that no other picture of the first location uses (a
/// capture of the window finds them by it).
struct BotMovieFacts {
    const char* name;
    std::uint8_t r, g, b;
    const char* style;
    FigureKind figure = FigureKind::Person;
};
constexpr BotMovieFacts kBotMovies[] = {
    {"upyr", 70, 150, 90, "", FigureKind::Person},
    {"wolf", 130, 130, 140, "elite", FigureKind::Wolf},
    {"guard", 160, 110, 60, "boss", FigureKind::Person},
    {"greyWolf", 20, 20, 200, "elite", FigureKind::Wolf},
    {"sheWolf", 250, 130, 250, "", FigureKind::Wolf},
    {"bear", 140, 250, 0, "boss", FigureKind::Bear},
};
/// The first of the pack's movies, in the order of the pack's members.
constexpr int kPackBotMovieFirst = 3;
/// The body of a generated bot (the selector is 60 x 50 around its feet): a person's box; the
/// beasts stand in boxes wider than tall.
constexpr int kBotBodyWidth = 40;
constexpr int kBotBodyHeight = 60;
struct BotBodyBox {
    int width, height;
};
constexpr BotBodyBox botBodyBox(FigureKind figure) {
    switch (figure) {
        case FigureKind::Wolf:
            return {64, 36};
        case FigureKind::Bear:
            return {72, 48};
        default:
            return {kBotBodyWidth, kBotBodyHeight};
    }
}
/// The one template with its own animation speed.
constexpr int kFastAnimBotTpl = 2;
constexpr double kFastAnimSpeed = 1.5;

/// Where the descriptions put things, in picture pixels (y downwards): each location's portal
/// (on its link to the next location), the NPC bots of the first location (template 1, standing,
/// facing bottom-left), the first location's rug under them and the house and signs.
struct Placement {
    int x, y;
};
constexpr Placement kPortalPlace{880, 300};
constexpr Placement kNpcBotPlaces[] = {{400, 480}, {480, 480}, {560, 480}};
constexpr int kNpcBotTpl = 1;
constexpr Placement kRugPlace{480, 500};
/// The merchant's bot (her link comes after every other link of the first location).
constexpr Placement kMerchantPlace{640, 520};
/// The NPC whose link holds the rug: not the quest giver's, whose objects all show the quest's
/// icon (over the middle NPC's ring, for a rug in the middle).
constexpr int kRugNpc = 3;
constexpr Placement kHousePlace{200, 330};
constexpr Placement kSignPlaces[] = {{680, 300}, {480, 120}};

// ---- the statue of the first location ----
/// Statue 1 and its view 1 on location 1 (the sign's movie at the place); "statuesInfo" gives its
/// history: key 1 the current holder, key 5 the earlier one.
constexpr int kStatueId = 1;
constexpr int kStatueViewId = 1;
constexpr int kStatueAreaId = 1;
constexpr const char* kStatueDescription = "Статуя героя, воздвигнута %s";
constexpr Placement kStatuePlace{300, 420};
struct StatueHolderFacts {
    int key;
    double createTime;
    const char* nick;
    int level, kind;
};
constexpr StatueHolderFacts kStatueHolders[] = {{1, 1767225600.0, "Громобой", 12, 1},
                                               {5, 1735689600.0, "Ветрогон", 9, 2}};
inline std::string statuePicturePath() { return "images/statues/1.png"; }

}  // namespace qm::devcontent
