// The installed GUI atlas's pictures that one mark on a plate does not show: the language flags,
// the clan emblems and levels, the clan ledger's operations, the login page's logos, the
// portraits' busts, the item cells' shade and the capture-the-flag flags.

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "devserver/content/AtlasFrames.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/content/PortraitArt.h"

namespace qm::devcontent {

namespace {

IconInk inkOf(AtlasColour c) {
    return {c.r, c.g, c.b};
}

void setArt(std::vector<AtlasFrame>& frames, const std::string& name, const Art& art) {
    for (AtlasFrame& f : frames)
        if (f.name == name) f.art = art;
}

/// The frames whose names start with the prefix, each given the art its own face colour makes.
template <typename MakeArt>
void setArtByPrefix(std::vector<AtlasFrame>& frames, const std::string& prefix, MakeArt make) {
    for (AtlasFrame& f : frames)
        if (f.name.compare(0, prefix.size(), prefix) == 0) f.art = make(f);
}

/// The device on the emblem of that id: each emblem its own.
IconShape emblemDevice(int id) {
    static const IconShape kDevices[] = {IconShape::Sword, IconShape::Star, IconShape::Flame,
                                         IconShape::Paw,   IconShape::Leaf, IconShape::Crown,
                                         IconShape::Key,   IconShape::Fish, IconShape::Sun};
    return kDevices[static_cast<std::size_t>(id - 1) % std::size(kDevices)];
}

}  // namespace

void addInstalledArt(std::vector<AtlasFrame>& frames) {
    const std::string gui = "static/data/gui/";
    // The language flags of the login page and of the chat.
    for (const char* code : {"ru", "en", "de", "ja", "ko"}) {
        setArt(frames, gui + "flags/flag_" + code + ".png", flagArt(code));
        setArt(frames, gui + "flags/chat/flag_chat_" + code + ".png", flagArt(code));
    }
    // The clan emblems (the list's icon and the information page's picture) and the clan levels:
    // a shield with as many stars as the level.
    for (const ClanEmblemFacts& emblem : kClanEmblems) {
        const IconInk colour{emblem.r, emblem.g, emblem.b};
        setArt(frames, clanEmblemIconPath(emblem.id), emblemArt(colour, emblemDevice(emblem.id)));
        setArt(frames, clanEmblemPicturePath(emblem.id), emblemArt(colour, emblemDevice(emblem.id)));
    }
    for (const ClanLevelFacts& level : kClanLevels)
        setArt(frames, clanLevelPicturePath(level.level),
               levelArt({level.r, level.g, level.b}, IconShape::Shield, level.level));
    // The clan ledger's deposits and withdrawals of gold, crystals and items: the currency with an
    // arrow in its corner, up for what came in, down for what went out.
    const std::pair<const char*, IconShape> ledger[] = {
        {"gold", IconShape::Coin}, {"real", IconShape::Gem}, {"bag", IconShape::Bag}};
    for (const auto& [stem, shape] : ledger)
        for (const auto& [way, turn] : {std::pair<const char*, int>{"_up", 6}, {"_down", 2}}) {
            const IconShape mark = shape;
            const int arrowTurn = turn;
            setArtByPrefix(frames, gui + "clans/" + stem + way + ".png", [&](const AtlasFrame& f) {
                return cornerMarkArt(inkOf(f.left), mark, IconShape::Arrow, arrowTurn);
            });
        }
    // The login page's faction and gender logos: the sign above the name written over them (a
    // faction's name from 0.55 of the logo's height down, a gender's from 0.43).
    const struct {
        const char* logo;
        IconShape shape;
        double share;
    } logos[] = {{"sadar", IconShape::Moon, 0.45},
                 {"valor", IconShape::Sun, 0.45},
                 {"man", IconShape::Person, 0.34},
                 {"woman", IconShape::Woman, 0.34}};
    for (const auto& logo : logos)
        setArtByPrefix(frames, gui + "login/logo_" + logo.logo + "_", [&](const AtlasFrame& f) {
            return upperMarkArt(inkOf(f.left), logo.shape, logo.share);
        });
    // The portraits' busts ("<gender>_kind<kind>_<stage>.png"): a face over the shoulders in the
    // faction's armour, as many studs on the collar as the stage.
    for (const bool female : {false, true})
        setArtByPrefix(frames, gui + (female ? "avatar/female_" : "avatar/male_"),
                       [female](const AtlasFrame& f) {
                           const std::size_t dot = f.name.rfind('.');
                           const int stage = dot == std::string::npos || dot == 0 ? 1 : f.name[dot - 1] - '0';
                           return bustArt(inkOf(f.left), female, std::clamp(stage, 1, 4));
                       });
    // The item cells' shade over an item the player lacks or cannot buy: a white film the item's
    // picture shows through.
    for (const char* shade : {"userInfo/item_info_overlay.png", "userInfo/item_info_overlay_41_41.png"})
        setArt(frames, gui + shade, filmArt({255, 255, 255}, 150));
    // The capture-the-flag teams' flags: the flag in the team's colour on a pale ground.
    for (const char* team : {"red", "blue"})
        setArtByPrefix(frames, gui + "icons/captureTheFlag/" + team + "Flag", [](const AtlasFrame& f) {
            const IconInk colour = inkOf(f.left);
            return Art([colour](const Canvas& canvas) {
                paintFill(canvas, {236, 230, 214});
                const int side = std::min(canvas.width, canvas.height);
                paintShape(canvas, IconShape::Flag, (canvas.width - side) / 2, (canvas.height - side) / 2,
                           side, colour, {40, 30, 20});
            });
        });
}

}  // namespace qm::devcontent
