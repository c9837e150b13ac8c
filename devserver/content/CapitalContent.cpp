// The ancient capital: the location, its ways there and back, the figures of the other team's
// players, the figure's picture and the battleground template.

#include <string>

#include "devserver/content/CapitalFacts.h"
#include "devserver/content/WorldTables.h"
#include "devserver/content/swf/ObjectMovies.h"

namespace qm::devcontent::tables {

namespace {

std::string buttonBlock(const Placement& at) {
    return "{type: button, buttonType: DarkGreen, x: " + std::to_string(at.x) + ", y: " + std::to_string(at.y) + "}";
}

/// One slot for a player of the other team: the figure at its place, facing the middle.
std::string figureSlotBlock(const Placement& at, bool mirrored) {
    return "{type: swf, src: " + std::to_string(kPlayerFigureObjectId) + ", x: " + std::to_string(at.x) +
           ", y: " + std::to_string(at.y) + ", label: idle, oppTeamUser: 1" + (mirrored ? ", mirror: -1" : "") +
           "}";
}

}  // namespace

void buildCapital(Tables& t, const Records& r, int areaCount) {
    putSideArea(t, r,
                SideAreaRow()
                    .setId(capitalAreaId(areaCount))
                    .setTitle(kCapitalAreaTitle)
                    .setMapId(1)
                    .setMapPosX(0.0)
                    .setMapPosY(0.0)
                    .setMapTitled(false)
                    .setFront("")
                    .setPreloader(0));
    Amf& links = t["areaLinks"];
    Amf& there = links[std::to_string(capitalLinkId(areaCount))];
    there["title"] = std::string("Путь: ") + kCapitalAreaTitle;
    there["group"] = std::string("location");
    there["clientData"] = buttonBlock(kCapitalButtonPlace);
    Amf& back = links[std::to_string(capitalBackLinkId(areaCount))];
    back["title"] = std::string("Путь: Туманная гавань");
    back["group"] = std::string("location");
    back["clientData"] = buttonBlock(kCapitalBackButtonPlace);
    // The slots carry no walk: the link is only their holder, of no kind the links bar lists.
    Amf& figures = links[std::to_string(capitalFiguresLinkId(areaCount))];
    figures["title"] = std::string("Игроки другой команды");
    figures["group"] = std::string();
    std::string slots;
    int index = 0;
    for (const Placement& at : kCapitalFigurePlaces) slots += figureSlotBlock(at, index++ % 2 == 1);
    figures["clientData"] = slots;

    put(t["areaObjects"], kPlayerFigureObjectId,
        r.make("areaObjects", {{"swf", areaObjectMoviePath(kPlayerFigureName)}, {"title", "Игрок"}}));
    put(t["bgTpls"], kCapitalBgTplId,
        r.make("bgTpls", {{"id", kCapitalBgTplId}, {"title", kCapitalAreaTitle}, {"denyDropOrSellItems", false}}));
}

}  // namespace qm::devcontent::tables
