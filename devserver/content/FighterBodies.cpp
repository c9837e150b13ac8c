#include "devserver/content/FighterBodies.h"

#include "devserver/content/bodies/BodyFiles.h"

namespace qm::devcontent {

namespace {

using bodies::Bytes;

std::string text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

Bytes bytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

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
        r.step = static_cast<std::int16_t>(s);
        t.records.push_back(r);
    }
    return t;
}

}  // namespace

const char* skeletonFilePath(int gender) {
    return gender == kMale ? "fighters/skeleton_male.tar" : "fighters/skeleton_female.tar";
}

const char* defaultBodyPath(int gender) {
    return gender == kMale ? "static/data/arena/male_default_body.tar"
                           : "static/data/arena/female_default_body.tar";
}

std::string skeletonFile(int /*gender*/) {
    bodies::BafDescription d;
    d.actionNames = {{"idle", 1}, {"attack_1", 2}};
    d.partNames = {{"body", 0}, {"face", 1}, {"head", 2}};
    d.imageNames = {{0, "skin_head.png"}};
    const int stepCounts[] = {2, 3};
    for (std::int16_t id = 1; id <= 2; ++id) {
        bodies::BafAction action;
        action.id = id;
        const int steps = stepCounts[id - 1];
        action.tracks.push_back(track(0, steps, -16.f, 96.f, -1, 0));
        action.tracks.push_back(track(1, steps, -12.f, 120.f, 0, 255));
        action.tracks.push_back(track(2, steps, -12.f, 120.f, -1, 0));
        d.actions.push_back(action);
    }
    const bodies::AtlasFiles skin = bodies::atlasFiles({{"skin_head.png", 24, 24, kSkinColour, kSkinColour}});
    return text(bodies::ustarArchive({{"actions.baf", bodies::writeBaf(d)},
                                      {"skin.pvr.ccz", skin.texture},
                                      {"skin.pvr.plist", bytes(skin.plist)}}));
}

std::string defaultBodyFile(int gender) {
    const AtlasColour colour = gender == kMale ? kMaleBodyColour : kFemaleBodyColour;
    const std::string name = stemOf(defaultBodyPath(gender)) + "_body_00.png";
    const bodies::AtlasFiles atlas = bodies::atlasFiles({{name, 32, 48, colour, colour}});
    return text(
        bodies::ustarArchive({{"atlas.pvr.ccz", atlas.texture}, {"atlas.pvr.plist", bytes(atlas.plist)}}));
}

std::string lookArchiveFile(const std::string& archivePath, bool hair) {
    // The avatar cuts its head render out of the frame at the gender's head offset (about x 44..88,
    // y 20..84 from the top): the hair is a light disc over that region (the hair colour paints
    // it), the helmet a two-tone disc over its upper part; both over a transparent field.
    const std::string name = stemOf(archivePath) + "_head_02.png";
    const AtlasColour hairColour = {235, 235, 235};
    const AtlasColour helmetLeft = {120, 110, 90};
    const AtlasColour helmetRight = {150, 140, 110};
    const bodies::AtlasFiles atlas = hair
                                         ? bodies::atlasFiles({{name, 100, 100, hairColour, hairColour, true}})
                                         : bodies::atlasFiles({{name, 100, 70, helmetLeft, helmetRight, true}});
    return text(
        bodies::ustarArchive({{"./atlas.pvr.ccz", atlas.texture}, {"./atlas.pvr.plist", bytes(atlas.plist)}}));
}

}  // namespace qm::devcontent
