/*
 * Builds the generated fighter art in memory as tar archives, and gives the paths that go with
 * them. Each builder describes its pictures as AtlasFrame values, has bodies::atlasFiles turn them
 * into a texture and a plist, and packs both with bodies::ustarArchive into a string of raw bytes.
 * Skeletons and self-contained bodies also carry an "actions.baf", which fightAnimation makes from
 * the one action table. Names and numbers hold the pieces together: a frame's file name must match
 * the image name or decoration number that the animation's tracks refer to. The action table is
 * constant and the builders keep nothing between calls, so they can run in any order.
 */
#include "devserver/content/FighterBodies.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

#include "devserver/content/ItemFacts.h"
#include "devserver/content/bodies/BodyFiles.h"

namespace qm::devcontent {

namespace {

using bodies::Bytes;

// The string is only a container here: the range constructor copies zero bytes too, so binary
// archives keep their full length.
std::string text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

Bytes bytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Cuts at the first dot after the last slash, so "files/items/7_pack.tar" gives "7_pack". A path
// with no slash or no dot is handled by the npos cases, which keep the whole name.
std::string stemOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.substr(0, name.find('.'));
}

/// One record per step of the part at its place; image ids as given.
bodies::BafTrack track(std::int16_t partId, int steps, float x, float y, std::int16_t bodyImage,
                       std::uint8_t decorationImage) {
    bodies::BafTrack t;
    t.partId = partId;
    for (int s = 0; s < steps; ++s) {
        bodies::BafRecord r;
        r.x = x;
        r.y = y;
        r.skewX = r.skewY = 0.f;
        r.decorationImage = decorationImage;
        r.bodyImage = bodyImage;
        // Steps count from 0, so the flag steps in the action table are zero-based as well.
        r.step = static_cast<std::int16_t>(s);
        t.records.push_back(r);
    }
    return t;
}

}  // namespace

// Any value other than kMale selects the female file; the gender is not checked.
const char* skeletonFilePath(int gender) {
    return gender == kMale ? "fighters/skeleton_male.tar" : "fighters/skeleton_female.tar";
}

// The file name matters beyond the path: defaultBodyFile derives its frame name from it.
const char* defaultBodyPath(int gender) {
    return gender == kMale ? "static/data/arena/male_default_body.tar"
                           : "static/data/arena/female_default_body.tar";
}

// Columns follow FighterActionFacts: name, steps, flag step and its flags, second flag step and
// its flags. A step of -1 matches no record, so that flag is never set. The position in the list
// fixes the action's id in fightAnimation, so a row inserted in the middle renumbers the ones
// after it.
const std::vector<FighterActionFacts>& fighterActions() {
    static const std::vector<FighterActionFacts> actions = {
        {"enter", 16, -1, 0, -1, 0},     {"idle", 12, -1, 0, -1, 0},      {"attack_1", 14, 8, 0x02, 5, 0x08},
        {"wound_1", 10, -1, 0, -1, 0},   {"wound_2", 10, -1, 0, -1, 0},   {"block", 10, 4, 0x80, -1, 0},
        {"dodge", 10, 3, 0x80, -1, 0},   {"stun", 8, -1, 0, -1, 0},       {"stun_loop", 8, -1, 0, -1, 0},
        {"reserve", 8, -1, 0, -1, 0},    {"reserve_loop", 8, -1, 0, -1, 0}, {"escape", 12, -1, 0, -1, 0},
        {"die", 14, -1, 0, -1, 0},       {"body_rest", 1, -1, 0, -1, 0},  {"mount_die", 10, -1, 0, -1, 0},
        {"userinfo", 12, -1, 0, -1, 0},
    };
    return actions;
}

namespace {

/// The fight actions over the tracks that the make function gives for a step count; the flags
/// go on the first track's records.
bodies::BafDescription fightAnimation(const std::function<std::vector<bodies::BafTrack>(int)>& tracks) {
    bodies::BafDescription d;
    std::int16_t id = 0;
    for (const FighterActionFacts& facts : fighterActions()) {
        // Ids start at 1: "enter" is 1 and "attack_1" is 3.
        ++id;
        d.actionNames.emplace_back(facts.name, id);
        bodies::BafAction action;
        action.id = id;
        // Called anew for each action because the record count differs: 14 per track for
        // "attack_1", one for "body_rest".
        action.tracks = tracks(facts.steps);
        // front() needs at least one track, so a make function must not return an empty list.
        for (bodies::BafRecord& r : action.tracks.front().records) {
            // Or-ing keeps bits already set, so both flags would survive on one step. For
            // "attack_1" record 8 gains 0x02 and record 5 gains 0x08.
            if (r.step == facts.flagStep) r.flags = static_cast<std::uint8_t>(r.flags | facts.flags);
            if (r.step == facts.secondFlagStep) r.flags = static_cast<std::uint8_t>(r.flags | facts.secondFlags);
        }
        d.actions.push_back(action);
    }
    return d;
}

}  // namespace

// The gender is ignored: both skeleton paths get the same bytes. Only the face has an image of its
// own (image 0, decoration 255). The other parts have body image -1 and a decoration number that
// agrees with the worn files' frame names: 0 with "_body_00.png" and "_weapon1_00.png", 1 with
// "_head_01.png".
std::string skeletonFile(int /*gender*/) {
    bodies::BafDescription d = fightAnimation([](int steps) {
        // The head part shows a look's figure frame over the face; the sword stands upright in
        // the right hand, its grip over the hand at the arm's end.
        return std::vector<bodies::BafTrack>{
            track(0, steps, -16.f, 96.f, -1, 0), track(1, steps, -12.f, 120.f, 0, 255),
            track(2, steps, -12.f, 120.f, -1, kLookFigureImage),
            track(3, steps, kWeaponPartX, kWeaponPartY, -1, 0)};
    });
    // These ids must equal the first arguments of the track calls above.
    d.partNames = {{"body", 0}, {"face", 1}, {"head", 2}, {"weapon1", 3}};
    d.imageNames = {{0, "skin_head.png"}};
    // The face is the round head over the body's neck.
    const bodies::AtlasFiles skin = bodies::atlasFiles({{"skin_head.png", 24, 24, kSkinColour, kSkinColour, true}});
    return text(bodies::ustarArchive({{"actions.baf", bodies::writeBaf(d)},
                                      {"skin.pvr.ccz", skin.texture},
                                      {"skin.pvr.plist", bytes(skin.plist)}}));
}

std::string ghostBodyPath(const std::string& name) {
    return "static/data/arena/ghost_" + name + ".tar";
}

// Takes no name, so every ghost path shares one content. Unlike the skeleton, both parts show
// images from the archive's own skin. The head's top is at 120 and it is 24 high, so it ends at
// 96, where the body begins.
std::string ghostBodyFile() {
    bodies::BafDescription d = fightAnimation([](int steps) {
        return std::vector<bodies::BafTrack>{track(0, steps, -16.f, 96.f, 0, 255),
                                             track(1, steps, -12.f, 120.f, 1, 255)};
    });
    d.partNames = {{"body", 0}, {"face", 1}};
    d.imageNames = {{0, "ghost_body.png"}, {1, "ghost_head.png"}};
    AtlasFrame body{"ghost_body.png", kBodyWidth, kBodyHeight, kGhostBodyColour, kGhostBodyColour};
    body.figure = FigureKind::PersonBody;
    const bodies::AtlasFiles skin =
        bodies::atlasFiles({body, {"ghost_head.png", 24, 24, kGhostHeadColour, kGhostHeadColour, true}});
    return text(bodies::ustarArchive({{"actions.baf", bodies::writeBaf(d)},
                                      {"skin.pvr.ccz", skin.texture},
                                      {"skin.pvr.plist", bytes(skin.plist)}}));
}

std::string dragonBodyFile(const AtlasColour& colour) {
    bodies::BafDescription d = fightAnimation([](int steps) {
        // The -40 is half of kDragonBodyWidth written out, so it has to change with that constant
        // to keep the body centred.
        return std::vector<bodies::BafTrack>{track(0, steps, -40.f, 80.f, 0, 255)};
    });
    d.partNames = {{"body", 0}};
    d.imageNames = {{0, "dragon_body.png"}};
    AtlasFrame body{"dragon_body.png", kDragonBodyWidth, kDragonBodyHeight, colour, colour};
    body.figure = FigureKind::Dragon;
    const bodies::AtlasFiles skin = bodies::atlasFiles({body});
    return text(bodies::ustarArchive({{"actions.baf", bodies::writeBaf(d)},
                                      {"skin.pvr.ccz", skin.texture},
                                      {"skin.pvr.plist", bytes(skin.plist)}}));
}

std::string beastBodyPath(const std::string& movieName) {
    return "fighters/beast_" + movieName + ".tar";
}

// Every figure except the bear gets the 112 x 63 box.
BeastBodyBox beastBodyBox(FigureKind figure) {
    return figure == FigureKind::Bear ? BeastBodyBox{126, 84} : BeastBodyBox{112, 63};
}

std::string beastBodyFile(FigureKind figure, const AtlasColour& colour) {
    const BeastBodyBox box = beastBodyBox(figure);
    // The place comes from the box: a bear's 126 x 84 starts at (-63, 84), so it is centred and
    // its lower edge is at 0. Capturing by reference works because fightAnimation calls the
    // function before it returns.
    bodies::BafDescription d = fightAnimation([&box](int steps) {
        return std::vector<bodies::BafTrack>{
            track(0, steps, -box.width / 2.f, static_cast<float>(box.height), 0, 255)};
    });
    d.partNames = {{"body", 0}};
    d.imageNames = {{0, "beast_body.png"}};
    AtlasFrame body{"beast_body.png", box.width, box.height, colour, colour};
    body.figure = figure;
    const bodies::AtlasFiles skin = bodies::atlasFiles({body});
    return text(bodies::ustarArchive({{"actions.baf", bodies::writeBaf(d)},
                                      {"skin.pvr.ccz", skin.texture},
                                      {"skin.pvr.plist", bytes(skin.plist)}}));
}

std::string effectVideoFile(const std::string& path) {
    // "magic_shield_flv" becomes "magic_shield". Without "_flv" rfind gives npos and the stem
    // stays whole.
    const std::string stem = stemOf(path).substr(0, stemOf(path).rfind("_flv"));
    const AtlasColour colour = stem.find("shield") != std::string::npos ? AtlasColour{80, 160, 255}
                                                                         : AtlasColour{80, 220, 90};
    std::vector<AtlasFrame> frames;
    for (int n = 1; n <= kEffectVideoFrames; ++n) {
        const std::string number = std::to_string(n);
        // Pads to four digits, "magic_shield0001.png" to "magic_shield0008.png". The subtraction
        // is unsigned, so the frame count must stay below 10000.
        frames.push_back({stem + std::string(4 - number.size(), '0') + number + ".png", 32, 32, colour, colour, true});
    }
    const bodies::AtlasFiles atlas = bodies::atlasFiles(frames);
    // The plist entry is "atlas.plist" here, not "atlas.pvr.plist" as in the default body and item
    // archives.
    return text(bodies::ustarArchive({{"atlas.pvr.ccz", atlas.texture}, {"atlas.plist", bytes(atlas.plist)}}));
}

std::string fightSoundPath(const std::string& title) {
    return "sounds/fight/" + title + ".ogg";
}

std::string defaultBodyFile(int gender) {
    const AtlasColour colour = gender == kMale ? kMaleBodyColour : kFemaleBodyColour;
    // The stem already ends in "body", so the male frame is "male_default_body_body_00.png".
    const std::string name = stemOf(defaultBodyPath(gender)) + "_body_00.png";
    AtlasFrame body{name, kBodyWidth, kBodyHeight, colour, colour};
    body.figure = FigureKind::PersonBody;
    const bodies::AtlasFiles atlas = bodies::atlasFiles({body});
    return text(
        bodies::ustarArchive({{"atlas.pvr.ccz", atlas.texture}, {"atlas.pvr.plist", bytes(atlas.plist)}}));
}

std::string itemPackFile(const std::string& packPath, const std::string& partName, const AtlasColour& colour) {
    // Any part name other than "weapon1" is drawn with the body's size and silhouette.
    const bool weapon = partName == "weapon1";
    const std::string name = stemOf(packPath) + "_" + partName + "_00.png";
    AtlasFrame frame{name, weapon ? kWeaponWidth : kBodyWidth, weapon ? kWeaponHeight : kBodyHeight, colour,
                     colour};
    // A body item is worn over the whole figure; a weapon is a sword, its right half in shadow.
    frame.figure = weapon ? FigureKind::Sword : FigureKind::PersonBody;
    if (weapon) frame.right = weaponShade(colour);
    const bodies::AtlasFiles atlas = bodies::atlasFiles({frame});
    return text(
        bodies::ustarArchive({{"atlas.pvr.ccz", atlas.texture}, {"atlas.pvr.plist", bytes(atlas.plist)}}));
}

AtlasColour weaponShade(const AtlasColour& colour) {
    // The product is computed as int, so it does not wrap at 255; multiplying before dividing
    // loses less: 235 gives 705 / 4 = 176.
    const auto dim = [](unsigned char c) { return static_cast<unsigned char>(c * 3 / 4); };
    return {dim(colour.r), dim(colour.g), dim(colour.b)};
}

ItemPackFacts itemPack(int itemTplId) {
    // The range check must come before the lookups, since kItems is indexed by id - 1. Callers
    // recognise a template without a part file by the empty path.
    if (itemTplId < 1 || itemTplId > kGeneratedItemTpls || itemTplId == kTwoHandedItemTpl)
        return {"", "", {0, 0, 0}};
    const int slot = kItems[itemTplId - 1].slot;
    const int level = kItems[itemTplId - 1].level;
    const std::string path = "files/items/" + std::to_string(itemTplId) + "_pack.tar";
    // Brighter with the level.
    const unsigned char shade = static_cast<unsigned char>(std::min(255, 150 + 15 * level));
    if (slot == 1) return {path, "weapon1", {shade, shade, 235}};
    if (slot == 2) return {path, "body", {40, 70, shade}};
    return {"", "", {0, 0, 0}};
}

std::string lookArchiveFile(const std::string& archivePath, HeadLook look) {
    // The avatar's head frame: the look over the bust's head (PortraitArt.h) on a transparent
    // field; the figure's band over the face's top, light for hair (the hair colour paints it).
    const bool hair = look == HeadLook::ShortHair || look == HeadLook::Braid || look == HeadLook::Mohawk;
    // The fixed "0" before the number makes two digits only while the image constants stay below
    // 10.
    const std::string name = stemOf(archivePath) + "_head_0" + std::to_string(kLookHeadImage) + ".png";
    AtlasFrame head{name, kHeadFrameWidth, kHeadFrameHeight, {0, 0, 0}, {0, 0, 0}};
    head.clearRows = kHeadFrameHeight;
    head.art = headFrameArt(look);
    const AtlasColour hairColour = {235, 235, 235};
    const AtlasColour helmetLeft = {120, 110, 90};
    const AtlasColour helmetRight = {150, 140, 110};
    const std::string figure = stemOf(archivePath) + "_head_0" + std::to_string(kLookFigureImage) + ".png";
    const bodies::AtlasFiles atlas =
        bodies::atlasFiles({head, hair ? AtlasFrame{figure, 24, 12, hairColour, hairColour}
                                       : AtlasFrame{figure, 24, 7, helmetLeft, helmetRight}});
    return text(
        bodies::ustarArchive({{"./atlas.pvr.ccz", atlas.texture}, {"./atlas.pvr.plist", bytes(atlas.plist)}}));
}

// The group decides first, so a guard helmet id inside the hair group still counts as hair. Each
// look kind has two ids, and unlisted ids fall back to short hair or the leather helmet.
HeadLook headLookOf(const LookFacts& look) {
    const auto among = [&](const int(&ids)[2]) { return look.id == ids[0] || look.id == ids[1]; };
    if (look.groupId == kHairLookGroupId)
        return among(kBraidLookId)    ? HeadLook::Braid
               : among(kMohawkLookId) ? HeadLook::Mohawk
                                      : HeadLook::ShortHair;
    return among(kGuardHelmLookId) ? HeadLook::GuardHelmet : HeadLook::LeatherHelmet;
}

}  // namespace qm::devcontent
